/*
 * Runs the shackles as a state machine: EnterState does the one-off set-up of a state and
 * UpdateState its work per frame. Picking up and throwing are started by the caller; the rest
 * follows from timers, the hero's state and the movers. A parabola mover carries the throw and a
 * constant mover the reel, and both write the head into m_vPosition. m_vPrevHead links one frame
 * to the next, as the start of the hit segment in flight and the base of the pull while reeling,
 * so it may only be overwritten after that use.
 */
#include "CActor_WeaponChain.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CObjectChain.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::matrix4;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float kGravity = 0.00686f;
const float kPi = 3.14159265f;
const float kBoxSize = 40.0f;
const float kReelSpeed = 4.0f;
// Radians per update: 1.5 degrees a step up to a limit of 15, so about ten updates lead from the
// middle to either end.
const float kSwingStep = 0.02618f;
const float kSwingLimit = 0.2618f;
const int kSampleMs = 20;
const int kHintOnPickUp = 34;
const int kHintWhileHeld = 33;
const int kShackledState = 7;
/// The axis along which the shackles' model points.
const vector3df kModelAxis(0.0f, 0.0f, 1.0f);

bool isHeroWeaponState(int state) { return state >= HERO_STATE_WAITWITHWEAPON && state <= HERO_STATE_WEAPONATTACK; }

quaternion turnAbout(const vector3df& axis, float angle)
{
    quaternion q;
    q.fromAngleAxis(angle, axis);
    return q;
}

/// Where a throw at the boss aims: the middle of his body box, which rides
/// well above his position (the goose's feet); aimed at the position itself
/// the arc passes under the body and could never shackle him.
vector3df BodyAim(CActor_Boss_QuibbetZuzzi* boss)
{
    return boss->m_pPhysicsGeom ? boss->GetBeAttackBox()->getCenter() : boss->m_vPosition;
}

HUD* HudOf(const CActorBase* actor)
{
    CGame* game = GameOf(actor);
    return game && game->m_pGamePlay ? game->m_pGamePlay->m_pHUD : nullptr;
}

} // namespace

CActor_WeaponChain::CActor_WeaponChain()
{
    float gravity = kGravity;
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
    m_pReel = static_cast<CActor_AIConstantMove*>(IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr));
    m_pChain = new CObjectChain;
    m_pChain->m_pVideoDriver = CZozDevice::GetVideoDriver();
    m_pChain->SetTexture("Actors/Chains.tga");
}

// The hand node is not released here: it is a bone borrowed from the hero's model, looked up by
// name.
CActor_WeaponChain::~CActor_WeaponChain()
{
    delete m_pParabola;
    delete m_pReel;
    delete m_pChain;
    props::ReleaseNode(m_pHintNode);
}

CActor_Hero* CActor_WeaponChain::Hero() const { return HeroOf(this); }

// Falls back from the hand bone to the hero's position and then to the weapon's own, so a throw
// has a starting point even when the bone was not found.
vector3df CActor_WeaponChain::HandPosition() const
{
    if (m_pHandNode)
        return NodeWorldPosition(m_pHandNode);
    const CActor_Hero* hero = Hero();
    return hero ? hero->m_vPosition : m_vPosition;
}

void CActor_WeaponChain::MoveUnderRoot()
{
    if (!m_pSceneNode)
        return;
    // The transform left over from hanging on the bone is relative to the hand and would be wrong
    // under the root, so it is cleared. Callers must set the position and run
    // UpdateRotateAndPosition afterwards to place the node again.
    props::MoveUnderRoot(m_pSceneNode);
    m_pSceneNode->setRelativeTransformation(matrix4());
    m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
}

void CActor_WeaponChain::ShowHint(float x, float y, float z)
{
    if (!m_pHintNode)
        return;
    m_pHintNode->setPosition(vector3df(x, y, z));
    m_pHintNode->setVisible(true);
}

// ---------------------------------------------------------------------------
// Start-up

void CActor_WeaponChain::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/shackles_Thorsk.bdae");
    // The body is added before UpdateRotateAndPosition, which ends by making the body follow the
    // actor.
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, kBoxSize, kBoxSize, kBoxSize);
    UpdateRotateAndPosition();
    AddNodeToScene();
    EnterState(STATE_LYING);
    m_fLyingTime = (float)LYING_TIME;
}

void CActor_WeaponChain::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
}

void CActor_WeaponChain::InitForTemp()
{
    InitForAll();
    SetActive(true);
    SetVisiable(true);
}

void CActor_WeaponChain::InitWeapon(vector3df& position, CActor_Boss_QuibbetZuzzi* boss)
{
    m_vPosition = position;
    UpdateRotateAndPosition();
    m_pBoss.Hold(ActorsManagerOf(this), boss);
    // The marker is loaded once and then reused; later calls only move it and show it again.
    if (!m_pHintNode) {
        m_pHintNode = LoadActorScene("Actors/chest_hint.bdae");
        props::AddToSceneRoot(m_pHintNode);
        if (m_pHintNode) {
            m_pHintNode->setScale(vector3df(0.7f, 0.7f, 0.7f));
            if (zoz::scene::ITimelineController* t = props::FirstTimeline(m_pHintNode))
                t->setLoop(true);
        }
    }
    ShowHint(position.X, position.Y + 20.0f, position.Z);
    if (HUD* hud = HudOf(this))
        hud->SetTextOutActive(true, kHintOnPickUp, -1, -1, 0);
}

// ---------------------------------------------------------------------------
// The hero's calls

aabbox3df* CActor_WeaponChain::GetAttackBox()
{
    m_AttackBox = props::BodyBoxOr(this, m_vPosition, vector3df(kBoxSize / 2, kBoxSize / 2, kBoxSize / 2));
    return &m_AttackBox;
}

// Aiming is granted to type 213 only. The flag is set even if the boss is gone, but the flight
// tests both flag and boss and otherwise goes straight ahead. The point stored here is
// provisional, since entering the flight replaces it with the middle of his body.
void CActor_WeaponChain::SetThrowToTarget(int on)
{
    if (!on || m_nType != 213) {
        m_nThrowToTarget = 0;
        return;
    }
    if (CActor_Boss_QuibbetZuzzi* boss = m_pBoss.Get())
        m_vAimTarget = boss->m_pSceneNode ? NodeWorldPosition(boss->m_pSceneNode) : boss->m_vPosition;
    m_nThrowToTarget = 1;
}

// Tests the whole step from m_vPrevHead to m_vPosition, not just its end, so a fast head cannot
// skip a thin body: a step from 0 to 150 still hits a body lying between 40 and 100. The caller
// must have moved m_vPosition already and must not yet have updated m_vPrevHead.
int CActor_WeaponChain::CheckIfLockBoss()
{
    CActor_Boss_QuibbetZuzzi* boss = m_pBoss.Get();
    const aabbox3df* body = boss ? boss->GetBeAttackBox() : nullptr;
    if (!body || !SegmentIntersectsBox(zoz::core::line3df(m_vPrevHead, m_vPosition), *body))
        return 0;
    m_pHoldBoss.Hold(ActorsManagerOf(this), boss);
    boss->EnterState((CActor_Boss_QuibbetZuzzi::BOSS_QUIBBET_ZUZZI_STATE)kShackledState, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// States

void CActor_WeaponChain::AimThrow()
{
    // Can be called again at any time in a flight: it restarts the mover from the present hand and
    // target, which discards the mover's current position.
    if (!m_pParabola)
        return;
    vector3df velocity;
    m_pParabola->CalcAimAt1(m_vThrowStart, m_vAimTarget, velocity, kGravity, 0.5f, m_vAimTarget.Y + 50.0f, 0, 1);
    CActor_AIParabolaMove::InitParam arc;
    arc.start = m_vThrowStart;
    // The mover takes direction and speed apart, so the planned velocity is split into its unit
    // vector and its length.
    arc.direction = props::UnitOrZero(velocity);
    arc.speed = velocity.getLength();
    m_pParabola->Initialize(&arc);
}

// Uses the same mover as the flight and leaves it at the last sample, which is why the head is
// passed in and must be read from the mover before this call.
void CActor_WeaponChain::BuildFlyingChain(const vector3df& head)
{
    if (!m_pChain)
        return;
    m_pChain->Clear();
    if (!m_pParabola) {
        m_pChain->AddPoint(m_vThrowStart);
        m_pChain->AddPoint(head);
        return;
    }
    // The same throw run again from the hand; the head keeps the last ring
    // when the chain has no room for every sample.
    AimThrow();
    // The first pass advances by 0 and so adds the hand itself. A flight time of 70 gives samples
    // at 0, 20, 40 and 60 ms, and then the head closes the chain.
    for (int t = 0; t <= m_nFlightTime; t += kSampleMs) {
        if (m_pChain->RingCount() >= CObjectChain::MAX_RINGS - 1)
            break;
        m_pParabola->Update(t == 0 ? 0 : kSampleMs);
        m_pChain->AddPoint(m_pParabola->m_vPosition);
    }
    m_pChain->AddPoint(head);
}

// Timers are cleared on entry, so shackles that were dropped and lie down again get their full
// lying time anew.
void CActor_WeaponChain::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_LYING: m_fTimer = 0.0f; break;
    case STATE_HELD:
        m_fTimer = 0.0f;
        if (m_pHintNode)
            m_pHintNode->setVisible(false);
        // The bone is searched for once and kept for later pick-ups.
        if (!m_pHandNode)
            if (CActor_Hero* hero = Hero())
                if (hero->m_pSceneNode)
                    m_pHandNode = hero->m_pSceneNode->getSceneNodeFromName("weapon01");
        break;
    case STATE_THROWN: m_fThrowTime = 0.0f; break;
    case STATE_FLYING: {
        // Drops any hold left from before, so that only a hit in this flight can give the reel
        // someone to pull.
        m_pHoldBoss.Reset();
        m_vThrowStart = HandPosition();
        // The first hit segment starts at the hand, so a boss standing right in front of the hero
        // is caught by the first step.
        m_vPrevHead = m_vThrowStart;
        m_vChainPoint = m_vThrowStart;
        CActor_Boss_QuibbetZuzzi* boss = m_pBoss.Get();
        if (m_nThrowToTarget && boss) {
            m_vAimTarget = BodyAim(boss);
        } else {
            const CActor_Hero* hero = Hero();
            const vector3df from = hero ? hero->m_vPosition : m_vPosition;
            // Without a target the throw aims 1000 units along the hero's yaw, at the height of
            // his position.
            m_vAimTarget = from + CVectorHelper::Vec3FromDegreeAndLen(1000.0f, hero ? hero->m_nRotY : m_nRotY);
        }
        AimThrow();
        if (m_pChain) {
            m_pChain->Clear();
            m_pChain->AddPoint(m_vThrowStart);
        }
        m_nFlightTime = 0;
        UpdateRotateAndPosition();
        break;
    }
    case STATE_REELING:
        // Only a throw that shackled the boss holds him: an empty reel drags nobody.
        m_vReelTarget = m_vAimTarget + vector3df(0.0f, 400.0f, 0.0f);
        // The reel starts 400 above the aim point, not where the head stopped, and its direction
        // is fixed here, towards the hand as it is at this moment.
        if (m_pReel) {
            CActor_AIConstantMove::InitParam reel;
            reel.start = m_vReelTarget;
            reel.direction = props::UnitOrZero(m_vThrowStart - m_vReelTarget);
            reel.speed = kReelSpeed;
            m_pReel->Initialize(&reel);
        }
        m_vChainPoint = m_vReelTarget;
        // Set to the start of the reel so that the first pull is the reel's own step alone.
        // Keeping the last flight position would add the jump to the raised start and drag the
        // boss along by it.
        m_vPrevHead = m_vReelTarget;
        break;
    case STATE_FALLING: {
        CActor_Hero* hero = Hero();
        if (hero) {
            // Falls from the hero's X and Z but from the height of the hand.
            m_vPosition = hero->m_vPosition;
            m_vPosition.Y = HandPosition().Y;
            // Cleared only if he still holds this weapon, so another one he has taken meanwhile
            // stays in his hand.
            if (hero->heldWeapon == this)
                hero->heldWeapon = nullptr;
        }
        MoveUnderRoot();
        UpdateRotateAndPosition();
        break;
    }
    case STATE_BLINKING:
        m_fTimer = 0.0f;
        m_nBlinkCount = 0;
        if (m_pSceneNode)
            m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
        break;
    case STATE_SPENT:
        m_fTimer = 0.0f;
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        // Stops the hint only if it is this weapon's own; a different hint on screen is left
        // running.
        if (HUD* hud = HudOf(this))
            if (hud->m_nHintType == kHintWhileHeld)
                hud->StopRenderHintAnim();
        break;
    case STATE_REMOVED:
        if (m_pHintNode)
            m_pHintNode->setVisible(false);
        m_pHoldBoss.Reset();
        Retire(this);
        break;
    default: break;
    }
}

// Swings to and fro between the two limits. Clamping to the limit before turning round keeps the
// angle from creeping past it.
void CActor_WeaponChain::UpdateRotateAngle()
{
    m_fSwingAngle += kSwingStep * (float)m_nSwingDirection;
    if (m_fSwingAngle >= kSwingLimit) {
        m_fSwingAngle = kSwingLimit;
        m_nSwingDirection = -1;
    } else if (m_fSwingAngle <= -kSwingLimit) {
        m_fSwingAngle = -kSwingLimit;
        m_nSwingDirection = 1;
    }
    // Under the root the rotation belongs to UpdateRotateAndPosition, so the dangle is applied
    // only while the node hangs from the hand.
    if (!m_pSceneNode || props::HangsUnderRoot(m_pSceneNode))
        return;
    m_pSceneNode->setRotation(turnAbout(vector3df(1.0f, 0.0f, 0.0f), m_fSwingAngle)
                              * turnAbout(vector3df(0.0f, 0.0f, 1.0f), 0.6545f)
                              * turnAbout(vector3df(1.0f, 0.0f, 0.0f), 0.2618f));
}

void CActor_WeaponChain::UpdateHeld()
{
    CActor_Hero* hero = Hero();
    const int clip = hero ? hero->m_nCurAnimation : -1;
    // During the first 100 ms of clips 67 and 82 the shackles stay where they lie. Without a hero
    // the clip is -1, so the hero pointer is not read.
    const bool picking = (clip == 67 || clip == 82) && hero->m_nAnimTime < 100;
    // Happens once per pick-up, because after addChild the node no longer hangs under the root.
    // The transform is cleared first so that the shackles sit at the bone and do not add their
    // world position to it.
    if (!picking && m_pHandNode && m_pSceneNode && props::HangsUnderRoot(m_pSceneNode)) {
        m_pSceneNode->setRelativeTransformation(matrix4());
        m_pHandNode->addChild(m_pSceneNode);
    }
    m_fTimer += m_fFrameTime;
    if (m_fTimer > (float)HELD_HINT_TIME) {
        if (HUD* hud = HudOf(this))
            hud->SetTextOutActive(true, kHintWhileHeld, -1, -1, 0);
        m_fTimer = 0.0f;
    }
    UpdateRotateAngle();
    // This is how the hero loses the weapon: as soon as his state leaves the weapon range, the
    // shackles fall.
    if (hero && !isHeroWeaponState(hero->state))
        EnterState(STATE_FALLING);
}

// Plans the whole arc again each frame and evaluates it at the total flight time, so the throw
// bends after a moving hand and a moving boss. A new aim with only the frame's time would put the
// head back near the hand.
void CActor_WeaponChain::UpdateFlying()
{
    m_nFlightTime += (int)m_fFrameTime;
    m_vThrowStart = HandPosition();
    CActor_Boss_QuibbetZuzzi* boss = m_pBoss.Get();
    if (m_nThrowToTarget && boss)
        m_vAimTarget = BodyAim(boss);
    AimThrow();
    bool finished = true;
    vector3df head = m_vPosition;
    if (m_pParabola) {
        finished = m_pParabola->Update_Check(m_nFlightTime);
        // Must be read before BuildFlyingChain, which runs the same mover again from the start.
        head = m_pParabola->m_vPosition;
    }
    BuildFlyingChain(head);
    // A head that has not moved has no direction, so the last one is kept and the shackles do not
    // lose their heading.
    if (head != m_vPrevHead)
        m_vHeadDirection = props::UnitOrZero(head - m_vPrevHead);
    m_vPosition = head;
    UpdateRotateAndPosition();
    // The last step is tested too: a throw aimed at the body's middle ends
    // inside it, and its final step is the one that crosses a thin body.
    const bool locked = CheckIfLockBoss() != 0;
    m_vPrevHead = head;
    // A hit and a miss both go on to the reel; the difference is only whether m_pHoldBoss is set.
    if (locked || finished)
        EnterState(STATE_REELING);
}

void CActor_WeaponChain::UpdateReeling()
{
    vector3df head = m_vPosition;
    vector3df direction;
    if (m_pReel) {
        m_pReel->Update((int)m_fFrameTime);
        head = m_pReel->m_vPosition;
        direction = m_pReel->m_Param.direction;
    }
    m_vThrowStart = HandPosition();
    if (m_pChain) {
        m_pChain->Clear();
        m_pChain->AddPoint(m_vThrowStart);
        m_pChain->AddPoint(head);
    }
    // The head's step in this frame is handed to the boss as his own move, so he keeps his offset
    // to the shackles instead of snapping to them. It has to be taken before m_vPrevHead is
    // overwritten.
    const vector3df pull = head - m_vPrevHead;
    m_vPrevHead = head;
    m_vChainPoint = head;
    m_vPosition = head;
    if (m_vThrowStart != head)
        m_vHeadDirection = props::UnitOrZero(head - m_vThrowStart);
    UpdateRotateAndPosition();
    CActor_Boss_QuibbetZuzzi* boss = m_pHoldBoss.Get();
    if (boss)
        boss->MoveByPull(pull);
    // Past the hand once the hand lies behind the head along the reel.
    if ((m_vThrowStart - head).dotProduct(direction) >= 0.0f)
        return;
    // With the hand at X 0 and a reel running towards -X, a head at 10 gives (0 - 10) * -1 = 10
    // and the reel goes on; a head at -6 gives 6 * -1 = -6 and the reel ends here.
    EnterState(STATE_SPENT);
    if (boss) {
        boss->StartQTEFlag();
        m_pHoldBoss.Reset();
    }
}

void CActor_WeaponChain::UpdateFalling()
{
    float ground = 0.0f;
    if (props::GroundUnder(this, m_vPosition.X, m_vPosition.Z, &ground)) {
        // Falls 80 per unit of the time scale factor and is then clamped to the ground. From 150
        // above ground at 0 with factor 1 it goes to 70, then to -10, which becomes 0 and lies
        // down.
        m_vPosition.Y += -80.0f * GetCurFrameUseTimeScaleFactor();
        if (m_vPosition.Y < ground) {
            m_vPosition.Y = ground;
            ShowHint(m_vPosition.X, ground + 20.0f, m_vPosition.Z);
            EnterState(STATE_LYING);
        }
    } else {
        // With no ground below there is nothing to fall to, so the shackles lie down at once at
        // the hero's height, where he can reach them.
        if (const CActor_Hero* hero = Hero())
            m_vPosition.Y = hero->m_vPosition.Y;
        ShowHint(m_vPosition.X, m_vPosition.Y + 20.0f, m_vPosition.Z);
        EnterState(STATE_LYING);
    }
    // Comes after the state change because the rotation depends on the state: in the frame of
    // landing the shackles are already turned on their side.
    UpdateRotateAndPosition();
}

void CActor_WeaponChain::UpdateState()
{
    switch (m_nState) {
    case STATE_LYING:
        m_fTimer += m_fFrameTime;
        if (m_fTimer > m_fLyingTime)
            EnterState(STATE_BLINKING);
        UpdateRotateAndPosition();
        break;
    case STATE_HELD: UpdateHeld(); break;
    case STATE_THROWN: {
        CActor_Hero* hero = Hero();
        if (hero && hero->m_nAnimTime > 350 && hero->heldWeapon) {
            // Leaves the hand 350 ms into the hero's throw.
            m_vPosition = HandPosition();
            MoveUnderRoot();
            // The weapon takes over the hero's yaw before the flight begins, as its own yaw from
            // lying on the ground is out of date.
            m_nRotY = hero->m_nRotY;
            EnterState(STATE_FLYING);
        }
        m_fThrowTime += m_fFrameTime;
        break;
    }
    case STATE_FLYING: UpdateFlying(); break;
    case STATE_REELING: UpdateReeling(); break;
    case STATE_FALLING: UpdateFalling(); break;
    case STATE_BLINKING:
        m_fTimer += m_fFrameTime;
        if (m_fTimer >= (float)BLINK_PERIOD) {
            m_fTimer = 0.0f;
            ++m_nBlinkCount;
            if (m_pSceneNode)
                m_pSceneNode->setVisible(!m_pSceneNode->isVisible());
            // The count is raised before the test, so removal comes with the sixth toggle, about 3
            // s after blinking began. During that time the weapon is no longer offered to the
            // hero, since only the lying state is.
            if (m_nBlinkCount > BLINKS)
                EnterState(STATE_REMOVED);
        }
        break;
    case STATE_SPENT:
        m_fTimer += m_fFrameTime;
        if (m_fTimer > (float)SPENT_TIME)
            EnterState(STATE_REMOVED);
        break;
    default: break;
    }
}

void CActor_WeaponChain::Update()
{
    UpdateState();
    CalculateToHeroDistance();
    CActorBase::Update();
}

void CActor_WeaponChain::Render()
{
    if ((m_nState == STATE_FLYING || m_nState == STATE_REELING) && m_pChain)
        m_pChain->Render();
}

void CActor_WeaponChain::UpdateRotateAndPosition()
{
    // In the hand the node's transform is relative to the bone, so writing a world position would
    // tear it away; only the body is updated then.
    if (props::HangsUnderRoot(m_pSceneNode)) {
        CActorBase::UpdateRotateAndPosition();
        if (m_pSceneNode) {
            // Yaw counts 65536 to a full turn, so 16384 becomes a quarter turn, about 1.571
            // radians.
            const float yaw = (float)m_nRotY * 2.0f * kPi / 65536.0f;
            if (m_nState == STATE_LYING || m_nState == STATE_BLINKING)
                m_pSceneNode->setRotation(turnAbout(vector3df(0.0f, 0.0f, 1.0f), kPi / 2.0f)
                                          * turnAbout(vector3df(0.0f, 1.0f, 0.0f), yaw));
            else if (m_nState == STATE_FLYING || m_nState == STATE_REELING)
                m_pSceneNode->setRotation(RotationFromTo(kModelAxis, m_vHeadDirection));
        }
    }
    FollowBody(this);
}
