/*
 * Runs an egg through two state machines at once: m_nState says how it moves, m_nLifeState how
 * near it is to exploding. Update steps the life first and the motion only up to LIFE_GLOWING, so
 * an exploding egg no longer travels. A boss's egg waits, flies its arc, lands, cracks, glows,
 * explodes and is retired; STATE_HELD and STATE_LEAVE_HAND are entered by calls from outside the
 * class. InitForCreate loads no model, box or trail, so Initialize or InitForTemp goes before it.
 * The scene node hangs either under the root, placed from m_vPosition, or under the hero's hand
 * bone.
 */
#include "CActor_WeaponEgg.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"
#include "SFX_TrailSceneNode.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::matrix4;
using zoz::core::vector3df;

namespace {

// Given both to the parabola mover and to the aim calculation; with two different values the
// planned arc would miss its target.
const float kGravity = 0.0049f;
const float kWorldScale = 1.2f;
const float kHandScale = 5.0f;
const float kBoxSize = 100.0f;
const int kExplodeSound = 447;
const STrailStartParam kTrail = {150, 0, 30, 40.0f};

// Times in ms. The timer starts at first when the egg cracks, the glow begins once less than
// switchAt is left, and the first pick-up sets the timer to onPick. A pickable egg starts at 20000
// and glows below 2000, so it stays merely cracked for about 18 seconds.
struct Fuse {
    float first, switchAt, onPick;
};
const Fuse kFuses[] = {{1000.0f, 990.0f, 10.0f}, {20000.0f, 2000.0f, 20000.0f}};

// Relies on the order of the hero's state enum: a state inserted between these two counts as a
// weapon state too.
bool isHeroWeaponState(int state) { return state >= HERO_STATE_WAITWITHWEAPON && state <= HERO_STATE_WEAPONATTACK; }

} // namespace

CActor_WeaponEgg::CActor_WeaponEgg()
{
    float gravity = kGravity;
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
    // Without a scene manager m_pTrail stays null, hence the null tests wherever the trail is
    // used.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(smgr->getRootSceneNode(), smgr, -1);
}

CActor_WeaponEgg::~CActor_WeaponEgg()
{
    delete m_pParabola;
    props::ReleaseTrail(this, m_pTrail, m_bTrailRegistered);
}

CActor_Hero* CActor_WeaponEgg::Hero() const { return HeroOf(this); }

void CActor_WeaponEgg::MoveUnderRoot()
{
    if (!m_pSceneNode)
        return;
    props::MoveUnderRoot(m_pSceneNode);
    // Wipes the offset and scale that UpdateHeld gave the node in the hand. The scale goes with
    // them, so a call to SetWorldScale has to follow, as it does at each call here.
    m_pSceneNode->setRelativeTransformation(matrix4());
}

void CActor_WeaponEgg::SetWorldScale()
{
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(kWorldScale, kWorldScale, kWorldScale));
}

void CActor_WeaponEgg::EndTrail()
{
    // Only asks the trail to fade; the object is kept until the destructor releases it.
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
}

// ---------------------------------------------------------------------------
// Start-up

void CActor_WeaponEgg::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/egg_anim.bdae");
    SetWorldScale();
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, kBoxSize, kBoxSize, kBoxSize);
    AddNodeToScene();
    if (m_pTrail) {
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
        m_pTrail->Start(kTrail);
        props::RegisterTrailOnce(this, m_pTrail, m_bTrailRegistered);
    }
    m_fThrowSpeed = DEFAULT_THROW_SPEED;
}

void CActor_WeaponEgg::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    EnterState(STATE_REST);
}

void CActor_WeaponEgg::InitForTemp()
{
    InitForAll();
    // Leaves both states as they are; InitForCreate then sets the position, the fuse and the first
    // states.
    SetActive(true);
}

void CActor_WeaponEgg::InitForCreate(vector3df& start, vector3df& target, float delay, int kind)
{
    m_vStart = start;
    m_vTarget = target;
    m_fLaunchDelay = delay;
    m_vPosition = start;
    SetVisiable(true);
    UpdateRotateAndPosition();
    m_nKind = kind;
    // A kind outside the two fuses burns as a plain egg.
    const Fuse& fuse = kFuses[kind == KIND_PICKABLE ? 1 : 0];
    m_fFuseFirst = fuse.first;
    m_fFuseSwitch = fuse.switchAt;
    m_fFuseOnPick = fuse.onPick;
    EnterLifeState(LIFE_WHOLE);
    EnterState(STATE_WAIT_LAUNCH);
}

// ---------------------------------------------------------------------------
// The hero's calls

bool CActor_WeaponEgg::IsWeaponActor()
{
    return m_nKind == KIND_PICKABLE && m_nState == STATE_REST && m_nLifeState <= LIFE_GLOWING;
}

aabbox3df* CActor_WeaponEgg::GetAttackBox()
{
    // The box is a member refilled on each call, so a pointer returned earlier sees the new
    // bounds.
    m_AttackBox = props::BodyBoxOr(this, m_vPosition, vector3df(kBoxSize / 2, kBoxSize / 2, kBoxSize / 2));
    return &m_AttackBox;
}

void CActor_WeaponEgg::SetThrowToTarget(int on)
{
    if (!on || !m_pTarget) {
        m_nThrowToTarget = 0;
        return;
    }
    zoz::scene::ISceneNode* spine =
        m_pTarget->m_pSceneNode ? m_pTarget->m_pSceneNode->getSceneNodeFromName("Bip01_Spine") : nullptr;
    // This point serves the plan made on entering STATE_THROWN_AT_BOSS; from then on UpdateArc
    // replaces it with the target's current position.
    m_vTarget = spine ? NodeWorldPosition(spine) : m_pTarget->m_vPosition;
    m_nThrowToTarget = 1;
}

void CActor_WeaponEgg::SetThrowSpeed(float speed)
{
    if (speed < MIN_THROW_SPEED)
        speed = MIN_THROW_SPEED;
    if (speed > MAX_THROW_SPEED)
        speed = MAX_THROW_SPEED;
    m_fThrowSpeed = speed;
}

// ---------------------------------------------------------------------------
// States

void CActor_WeaponEgg::ReInitMoveAI()
{
    if (!m_pParabola)
        return;
    vector3df velocity;
    m_pParabola->CalcAimAt1(m_vStart, m_vTarget, velocity, kGravity, 0.5f, m_fArcOffset + 100.0f, 1, 1);
    CActor_AIParabolaMove::InitParam arc;
    arc.start = m_vStart;
    // The mover takes direction and speed apart, so the velocity is split; a zero velocity gives a
    // zero direction instead of a division by zero.
    arc.direction = props::UnitOrZero(velocity);
    arc.speed = velocity.getLength();
    m_pParabola->Initialize(&arc);
}

void CActor_WeaponEgg::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_REST: {
        // Held: it comes down where the hand is, facing as the hand does.
        if (m_pHolderBone && m_pSceneNode && !props::HangsUnderRoot(m_pSceneNode)) {
            // Read before MoveUnderRoot, which takes the node out of the hand and loses this
            // position.
            m_vPosition = NodeWorldPosition(m_pSceneNode);
            const zoz::core::CMatrix4<float>& m = m_pSceneNode->getAbsoluteTransformation();
            // Elements 8 and 10 are the X and Z of the node's forward axis in the world. A quarter
            // turn is taken off and the mask wraps negatives: 10000 becomes -6384 and then 59152.
            m_nRotY = (CVectorHelper::DegreeFromCoordinate(m[8], m[10]) - 16384) & 0xFFFF;
        }
        float ground = 0.0f;
        // Height, parent and scale change only when ground is found under the egg.
        if (props::GroundUnder(this, m_vPosition.X, m_vPosition.Z, &ground)) {
            m_vPosition.Y = ground;
            MoveUnderRoot();
            SetWorldScale();
        }
        m_fSlideSpeed = 0.0f;
        UpdateRotateAndPosition();
        break;
    }
    case STATE_WAIT_LAUNCH: m_fFlightTime = 0.0f; break;
    case STATE_LEAVE_HAND: m_fThrowTime = 0.0f; break;
    case STATE_SLIDE: m_fSlideSpeed = 100.0f; break;
    case STATE_THROWN_AT_BOSS:
    case STATE_THROWN_BY_BOSS:
        m_fArcOffset = 0.0f;
        m_fFlightTime = 0.0f;
        if (state == STATE_THROWN_BY_BOSS) {
            // A start at height 1000 gives 600, so ReInitMoveAI passes 700 to the aim calculation;
            // an egg thrown back passes 100.
            m_fArcOffset = m_vStart.Y - 400.0f;
        } else {
            // Thrown back from where the hero let go of it.
            m_vStart = m_vPosition;
        }
        // Start and arc offset must be set by now, since the plan is made from them.
        ReInitMoveAI();
        break;
    case STATE_HELD:
        // The life state is not touched, so an egg picked up while glowing goes on glowing for the
        // whole new time.
        if (!m_bFuseSetOnPick) {
            m_bFuseSetOnPick = true;
            m_fFuseTimer = m_fFuseOnPick;
        }
        if (!m_pHolderBone)
            if (CActor_Hero* hero = Hero())
                if (hero->m_pSceneNode)
                    m_pHolderBone = hero->m_pSceneNode->getSceneNodeFromName("weapon01");
        break;
    case STATE_DROP: {
        vector3df at = m_pSceneNode ? NodeWorldPosition(m_pSceneNode) : m_vPosition;
        if (CActor_Hero* hero = Hero()) {
            // Takes the hand's height but the hero's own X and Z, so the egg falls where the hero
            // stands and not below an outstretched hand.
            at.X = hero->m_vPosition.X;
            at.Z = hero->m_vPosition.Z;
        }
        m_vPosition = at;
        MoveUnderRoot();
        SetWorldScale();
        m_fSlideSpeed = 0.0f;
        UpdateRotateAndPosition();
        break;
    }
    default: break;
    }
}

void CActor_WeaponEgg::EnterLifeState(int life)
{
    m_nLifeState = life;
    switch (life) {
    case LIFE_WHOLE: SetCurrentAnimation(3, true); break;
    // Sets the fuse but no animation: UpdateArc starts the cracking one right after the landing.
    case LIFE_CRACKED: m_fFuseTimer = m_fFuseFirst; break;
    case LIFE_GLOWING: SetCurrentAnimation(1, true); break;
    case LIFE_EXPLODING: {
        SetCurrentAnimation(0, false);
        CSpecialFXManager* fx = EffectsOf(this);
        SSfx3DSprite* burst = fx ? fx->GetLavaBombEffectSprite() : nullptr;
        if (PlayPoolSprite(burst, CameraOf(this), m_vPosition) && burst->pTimeline)
            burst->pTimeline->setScale(2.0f);
        props::PlaySound(kExplodeSound);
        break;
    }
    case LIFE_GONE: {
        CActor_Hero* hero = Hero();
        // Cleared before the egg is retired, so the hero is not left holding a pointer to it.
        if (hero && hero->heldWeapon == this)
            hero->heldWeapon = nullptr;
        EndTrail();
        Retire(this);
        break;
    }
    default: break;
    }
}

void CActor_WeaponEgg::HitHero()
{
    // Makes no touch or distance test; UpdateLifeState decides that before calling.
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.damage = 10;
    hit.attacker = this;
    hero->BeAttacked(&hit);
}

int CActor_WeaponEgg::CheckForAttack()
{
    if (m_nState == STATE_THROWN_BY_BOSS) {
        HitHeroIfTouching(Hero(), *GetAttackBox(), this, 0, 0, 10);
        return 0;
    }
    if (m_nState != STATE_THROWN_AT_BOSS)
        return 0;
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return 0;
    aabbox3df* box = GetAttackBox();
    ATTACK_PARAM hit = props::AttackAtCentre(*box, 13, 100, this);
    return actors->CheckAttckByAttackBox(box, Hero(), &hit, nullptr, -1, -1) != 0 ? 1 : 0;
}

void CActor_WeaponEgg::UpdateArc()
{
    bool finished = false;
    vector3df next = m_vPosition;
    if (m_nState == STATE_THROWN_AT_BOSS) {
        // Homes on the boss: the arc is planned anew from where it was
        // thrown to where he is now, and run to the time flown.
        if (m_pTarget)
            m_vTarget = m_pTarget->m_vPosition;
        // The clock runs at 1.25 times real time: a 40 ms frame adds 50. The whole time is passed
        // on below because each new plan starts again from zero.
        m_fFlightTime += m_fFrameTime + 0.25f * m_fFrameTime;
        ReInitMoveAI();
        if (m_pParabola)
            finished = m_pParabola->Update_Check((int)m_fFlightTime);
    } else {
        m_fFlightTime += m_fFrameTime;
        // Planned once: the arc runs on by this frame, to the time flown.
        if (m_pParabola)
            finished = m_pParabola->Update_Check((int)m_fFrameTime);
    }
    if (m_pParabola)
        next = m_pParabola->m_vPosition;
    // Kept for the trail's direction and for stepping back when the egg lands.
    const vector3df previous = m_vPosition;
    m_vPosition = next;
    const bool hit = CheckForAttack() != 0;
    // An egg thrown back explodes at the end of its arc even if it hit nothing.
    if (hit || (finished && m_nState == STATE_THROWN_AT_BOSS)) {
        // Raised before the explosion starts, because EnterLifeState plays the burst at
        // m_vPosition.
        m_vPosition.Y += 200.0f;
        SetVisiable(false);
        EndTrail();
        UpdateRotateAndPosition();
        EnterLifeState(LIFE_EXPLODING);
        return;
    }
    float ground = 0.0f;
    if (!props::GroundUnder(this, next.X, next.Z, &ground)) {
        if (finished) {
            // A boss egg that came down over no ground is lost in the depth.
            EnterLifeState(LIFE_GONE);
            return;
        }
        // Over a gap in mid-flight a ground 1000 below is assumed, so the next test finds the egg
        // still in the air.
        ground = next.Y - 1000.0f;
    }
    // Within 10 units counts as landed: over ground at 200 the egg flies on at 211 and lands at
    // 210.
    if (next.Y - ground > 10.0f) {
        if (m_pTrail)
            m_pTrail->AddTrackPointWithNormal(next + vector3df(0.0f, 100.0f, 0.0f), props::RibbonSide(next - previous));
        UpdateRotateAndPosition();
        return;
    }
    // Goes back to the last point in the air; STATE_REST then sets the egg on the ground below it.
    m_vPosition = previous;
    EndTrail();
    // Only the boss's throw cracks the egg. One thrown back keeps its life state, and its fuse
    // runs on.
    if (m_nState == STATE_THROWN_BY_BOSS)
        EnterLifeState(LIFE_CRACKED);
    EnterState(STATE_REST);
    // Comes last, so that LIFE_CRACKED waits for the end of this animation before it burns the
    // fuse.
    SetCurrentAnimation(2, false);
}

void CActor_WeaponEgg::UpdateLeaveHand()
{
    CActor_Hero* hero = Hero();
    if (hero && hero->heldWeapon == this && hero->m_nAnimTime > 200) {
        // Lets go 200 ms into the hero's throw.
        hero->heldWeapon = nullptr;
        // The hand's position has to be taken over before the node moves under the root.
        if (m_pSceneNode)
            m_vPosition = NodeWorldPosition(m_pSceneNode);
        MoveUnderRoot();
        SetWorldScale();
        m_nRotY = hero->m_nRotY;
        UpdateRotateAndPosition();
        // Changing the state here also skips the straight flight below; without a target that
        // flight starts in this same update.
        if (m_nThrowToTarget)
            EnterState(STATE_THROWN_AT_BOSS);
    }
    if (m_nState == STATE_LEAVE_HAND && (!hero || hero->heldWeapon != this)) {
        const float factor = GetCurFrameUseTimeScaleFactor();
        vector3df moved = m_vPosition;
        props::MoveAlongFacing(this, moved, m_fThrowSpeed * factor, hero, 0);
        float ground = 0.0f;
        if (!props::GroundUnder(this, moved.X, moved.Z, &ground)) {
            // With no ground ahead the throw ends and the egg comes to rest at the hero's
            // position.
            if (hero)
                m_vPosition = hero->m_vPosition;
            EnterState(STATE_REST);
        } else {
            m_vPosition.X = moved.X;
            m_vPosition.Z = moved.Z;
            // The fall quickens with time: 36 per frame at 300 ms, 72 at 600. The clock starts
            // with the state, not the release, so an egg let go at about 200 ms already falls at
            // 24.
            m_vPosition.Y -= 36.0f * factor * m_fThrowTime / 300.0f;
            UpdateRotateAndPosition();
            if (m_vPosition.Y <= ground + 50.0f)
                EnterState(STATE_SLIDE);
        }
    }
    m_fThrowTime += m_fFrameTime;
}

void CActor_WeaponEgg::UpdateSlide()
{
    const float factor = GetCurFrameUseTimeScaleFactor();
    props::MoveAlongFacing(this, m_vPosition, m_fSlideSpeed * factor, Hero(), 1);
    UpdateRotateAndPosition();
    // With a factor of 1 the slide from 100 takes 20 updates and covers 100 + 95 + ... + 5 = 1050
    // units, if nothing blocks it.
    m_fSlideSpeed -= 5.0f * factor;
    if (m_fSlideSpeed <= 0.0f) {
        m_fSlideSpeed = 0.0f;
        EnterState(STATE_REST);
    }
}

void CActor_WeaponEgg::UpdateHeld()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    if (!isHeroWeaponState(hero->state)) {
        EnterState(STATE_DROP);
        return;
    }
    const int anim = hero->m_nCurAnimation;
    // For the first 99 ms of these two animations the egg stays where it is and is not yet hung in
    // the hand.
    if ((anim == 67 || anim == 82) && hero->m_nAnimTime <= 99)
        return;
    // Once the egg hangs in the hand this test returns, so the attachment below happens once per
    // pick-up.
    if (!m_pSceneNode || !m_pHolderBone || !props::HangsUnderRoot(m_pSceneNode))
        return;
    matrix4 hang;
    hang.setTranslation(vector3df(0.0f, -200.0f, 0.0f));
    m_pSceneNode->setRelativeTransformation(hang);
    // Set after the transformation, which replaces the node's whole local transform, scale
    // included.
    m_pSceneNode->setScale(vector3df(kHandScale, kHandScale, kHandScale));
    m_pHolderBone->addChild(m_pSceneNode);
}

void CActor_WeaponEgg::UpdateDrop()
{
    m_vPosition.Y -= 80.0f * GetCurFrameUseTimeScaleFactor();
    float ground = 0.0f;
    if (props::GroundUnder(this, m_vPosition.X, m_vPosition.Z, &ground) && m_vPosition.Y <= ground) {
        // The last step may pass the ground, so the height is put back: from 150, a step of 80
        // over ground at 100 gives 70, then 100.
        m_vPosition.Y = ground;
        EnterState(STATE_REST);
    }
    UpdateRotateAndPosition();
}

void CActor_WeaponEgg::UpdateState()
{
    switch (m_nState) {
    case STATE_WAIT_LAUNCH:
        m_fFlightTime += m_fFrameTime;
        if (m_fFlightTime >= m_fLaunchDelay)
            EnterState(STATE_THROWN_BY_BOSS);
        break;
    case STATE_THROWN_AT_BOSS:
    case STATE_THROWN_BY_BOSS: UpdateArc(); break;
    case STATE_LEAVE_HAND: UpdateLeaveHand(); break;
    case STATE_SLIDE: UpdateSlide(); break;
    case STATE_HELD: UpdateHeld(); break;
    case STATE_DROP: UpdateDrop(); break;
    default: break;
    }
}

void CActor_WeaponEgg::UpdateLifeState()
{
    switch (m_nLifeState) {
    case LIFE_CRACKED:
        // The fuse does not burn until the cracking animation has played out.
        if (!IsAnimationEnd())
            break;
        m_fFuseTimer -= m_fFrameTime;
        // A plain egg glows almost at once: one 40 ms frame takes its timer from 1000 to 960,
        // below 990.
        if (m_fFuseTimer < m_fFuseSwitch)
            EnterLifeState(LIFE_GLOWING);
        break;
    case LIFE_GLOWING:
        m_fFuseTimer -= m_fFrameTime;
        if (m_fFuseTimer < 0.0f)
            EnterLifeState(LIFE_EXPLODING);
        break;
    case LIFE_EXPLODING:
        if (m_nState == STATE_HELD || m_nState == STATE_LEAVE_HAND) {
            // Bursts in the hero's hand: it falls where the hand is.
            EnterState(STATE_REST);
            HitHero();
        } else if (m_fDistanceToHero < (float)m_nBlastRadius) {
            HitHero();
        }
        if (m_nAnimTime > 800)
            EnterLifeState(LIFE_GONE);
        break;
    default: break;
    }
}

void CActor_WeaponEgg::Update()
{
    UpdateLifeState();
    // An egg whose fuse ends in the hand keeps its held state through this test, and the next
    // UpdateLifeState recognises the burst in the hand by it.
    if (m_nLifeState <= LIFE_GLOWING)
        UpdateState();
    CalculateToHeroDistance();
    CActorBase::Update();
}

void CActor_WeaponEgg::UpdateRotateAndPosition()
{
    // In the hand the bone carries the node; placing it from m_vPosition as well would overwrite
    // its offset from the hand.
    if (props::HangsUnderRoot(m_pSceneNode))
        CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}
