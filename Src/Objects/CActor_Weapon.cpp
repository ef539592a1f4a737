/*
 * Takes a weapon from lying on the ground into a hand and back: held, it hangs on a bone of its
 * holder; thrown, it flies flat and then slides, or follows an arc to a point; at the end it
 * rests, shatters or is gone. EnterState does the work of a change once, and Update runs the step
 * of the current state. The scene node moves between the scene root and a bone, and its scale has
 * to change with its parent. Finding no ground below ends the weapon in most of these moves.
 */
#include "CActor_Weapon.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CBoss_Dragon.h"
#include "CVectorHelper.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "quaternion.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::matrix4;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float kGravity = 0.0049f;
const float kPi = 3.14159265f;
// Stones are drawn this far above m_vPosition, which itself stays at ground level when they rest.
const float kStoneLift = 80.0f;
const int kShatterSound = 409;
const int kBroomType = 241;
const int kShacklesType = 250;

// The hero states in which he may keep a weapon; UpdateHeld drops it as soon as he is in another.
bool isHeroWeaponState(int state)
{
    return state == HERO_STATE_WAITWITHWEAPON || state == HERO_STATE_PICKWEAPON || state == HERO_STATE_RUNWITHWEAPON
           || state == HERO_STATE_WEAPONATTACK || state == HERO_STATE_HOLDBESOM;
}

quaternion turnAbout(const vector3df& axis, float angle)
{
    quaternion q;
    q.fromAngleAxis(angle, axis);
    return q;
}

/// A quarter turn about z moved by translation.
matrix4 quarterTurnAboutZ(const vector3df& translation)
{
    matrix4 m = turnAbout(vector3df(0.0f, 0.0f, 1.0f), kPi / 2.0f).getMatrix();
    m.setTranslation(translation);
    return m;
}

matrix4 translation(const vector3df& t)
{
    matrix4 m;
    m.setTranslation(t);
    return m;
}

} // namespace

CActor_Weapon::CActor_Weapon()
{
    float gravity = kGravity;
    // Owned and deleted by the destructor. It is created with the same gravity that StartArc aims
    // with; if the two differed, the arc would miss its point.
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
}

CActor_Weapon::~CActor_Weapon()
{
    delete m_pParabola;
    if (m_pHeldTimeline)
        m_pHeldTimeline->drop();
}

// Keeps one counted reference to the current timeline. An unchanged timeline returns early, so
// repeated calls do not add references, and a new one replaces the old after that is dropped.
void CActor_Weapon::HoldTimeline()
{
    if (!m_pTimeline || m_pTimeline == m_pHeldTimeline)
        return;
    if (m_pHeldTimeline)
        m_pHeldTimeline->drop();
    m_pHeldTimeline = m_pTimeline;
    m_pHeldTimeline->grab();
}

const char* CActor_Weapon::ModelOf(int type)
{
    switch (type) {
    case 133: case 200: return "Actors/weapons_stone.bdae";
    case kBroomType: return "Actors/saoba_2.bdae";
    case kShacklesType: return "Actors/dragon_kao_shou.bdae";
    default: return "Actors/w_tree.bdae";
    }
}

float CActor_Weapon::WorldScaleOf(int type) { return type == kShacklesType ? 1.0f : 0.2f; }

float CActor_Weapon::GetWeaponSize() { return m_nType == kShacklesType ? 1500.0f : 400.0f; }

int CActor_Weapon::GetWeaponDirection()
{
    return IsStone(m_nType) || m_nType == kShacklesType ? -1 : m_nRotY;
}

CActor_Hero* CActor_Weapon::Hero() const { return HeroOf(this); }

// A weapon in the dragon's hand stays there until m_bAttachedToBoss is cleared.
void CActor_Weapon::MoveUnderRoot()
{
    if (!m_bAttachedToBoss)
        props::MoveUnderRoot(m_pSceneNode);
}

void CActor_Weapon::ApplyWorldScale()
{
    if (m_pSceneNode) {
        const float s = WorldScaleOf(m_nType);
        m_pSceneNode->setScale(vector3df(s, s, s));
    }
}

// ---------------------------------------------------------------------------
// Start-up, save and scripts

void CActor_Weapon::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(ModelOf(m_nType));
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(false);
        if (m_nType != kShacklesType)
            m_pSceneNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
    }
    ReadyAtRest();
    m_bAttachedToBoss = false;
}

void CActor_Weapon::InitForTemp()
{
    // 96 has no case in ModelOf and so takes the default model, which is what a type other than a
    // stone gets here.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(IsStone(m_nType) ? ModelOf(133) : ModelOf(96));
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
    ReadyAtRest();
    SetActive(true);
}

// The node is in the scene and placed before the rest state is entered, because entering it looks
// for the ground and may end in the gone state instead.
void CActor_Weapon::ReadyAtRest()
{
    AddNodeToScene();
    HoldTimeline();
    UpdateRotateAndPosition();
    m_nThrowToTarget = 0;
    EnterState(STATE_REST);
    m_fThrowSpeed = DEFAULT_THROW_SPEED;
}

// Keeps the position but not the state or the facing, so a weapon saved in flight is at rest after
// loading.
void CActor_Weapon::Save(void* buffer, int* size)
{
    *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, 1);
    SetStatusRecordFloat(buffer, 1, m_vPosition.X);
    SetStatusRecordFloat(buffer, 2, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Z);
}

void CActor_Weapon::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    const vector3df at(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    // A weapon restored nowhere would ask the ground under no number: the
    // record is refused.
    if (!(std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z))) {
        *size = -1;
        return;
    }
    SetActive(true);
    SetVisiable(true);
    m_bInView = 1;
    m_bAttachedToBoss = false;
    // The flag must be cleared first, or this call would leave the node in the dragon's hand.
    MoveUnderRoot();
    m_vPosition = at;
    m_nThrowToTarget = 0;
    UpdateRotateAndPosition();
    if (m_pSceneNode && m_nType != kShacklesType)
        m_pSceneNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
    // Puts the weapon on the ground under the saved point, or makes it gone if there is none.
    EnterState(STATE_REST);
}

// Of the weapons, the shackles alone answer scripts. Method 8 is swallowed, method 9 hangs them in
// the dragon's hand, the left one for a first parameter above 0 and the right one otherwise, and
// other methods go to the base class.
void CActor_Weapon::ExecuteMethod(int method, int count, int* params)
{
    if (m_nType != kShacklesType)
        return;
    if (method == 8)
        return;
    if (method != 9) {
        CActorBase::ExecuteMethod(method, count, params);
        return;
    }
    if (count < 1 || !params)
        return;
    CActorsManager* actors = ActorsManagerOf(this);
    CBoss_Dragon* dragon = actors ? actors->GetBossDragon() : nullptr;
    if (!dragon)
        return;
    zoz::scene::ISceneNode* hand = nullptr;
    if (dragon->m_pSceneNode)
        hand = dragon->m_pSceneNode->getSceneNodeFromName(params[0] > 0 ? "Bip01_L_Hand" : "Bip01_R_Hand");
    if (m_pSceneNode) {
        m_pSceneNode->setRelativeTransformation(quarterTurnAboutZ(vector3df(0.0f, 0.0f, 0.0f)));
        m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
        if (hand)
            hand->addChild(m_pSceneNode);
    }
    // From here MoveUnderRoot and UpdateHeld leave the node's parent alone.
    m_bAttachedToBoss = true;
    EnterState(STATE_IN_DRAGON_HAND);
}

// ---------------------------------------------------------------------------
// The holders' calls

void CActor_Weapon::SetThrowSpeed(float speed)
{
    if (speed < MIN_THROW_SPEED)
        speed = MIN_THROW_SPEED;
    if (speed > MAX_THROW_SPEED)
        speed = MAX_THROW_SPEED;
    m_fThrowSpeed = speed;
}

// Only type 200 can aim at its target this way; other types forget the target. The point is read
// once, at this call, so a target that moves afterwards is not followed.
void CActor_Weapon::SetThrowToTarget(int on)
{
    if (!on) {
        m_nThrowToTarget = 0;
        return;
    }
    if (m_nType == 200) {
        zoz::scene::ISceneNode* aim = nullptr;
        if (m_pTarget && m_pTarget->m_pSceneNode)
            aim = m_pTarget->m_pSceneNode->getSceneNodeFromName("Bip01_Spine");
        // Prefers the spine bone, then the target's position, then the weapon's own position if it
        // has no target.
        m_vTargetPoint = aim ? NodeWorldPosition(aim) : (m_pTarget ? m_pTarget->m_vPosition : m_vPosition);
        m_vTargetPoint.Y += 100.0f;
        m_nThrowToTarget = 1;
    } else {
        m_pTarget = nullptr;
        m_nThrowToTarget = 0;
    }
}

void CActor_Weapon::SetThrowToTarget(int on, vector3df point)
{
    m_nThrowToTarget = on;
    if (on)
        m_vTargetPoint = point;
}

void CActor_Weapon::ResetTranslation(int mode)
{
    // Applies to a broom that hangs on a bone; one lying in the world would be thrown to the
    // origin by a new relative transformation.
    if (m_nType != kBroomType || !m_pSceneNode || !m_pHolderBone || props::HangsUnderRoot(m_pSceneNode))
        return;
    switch (mode) {
    case 0: m_pSceneNode->setRelativeTransformation(translation(vector3df(0.0f, 0.0f, 0.0f))); break;
    case 1: m_pSceneNode->setRelativeTransformation(translation(vector3df(0.0f, 0.0f, -1000.0f))); break;
    default: m_pSceneNode->setRelativeTransformation(matrix4()); break;
    }
}

// ---------------------------------------------------------------------------
// States

void CActor_Weapon::EnterRest()
{
    // A weapon that has been held takes its height and facing from where its node really is. The
    // facing is a quarter turn back from the node's direction, wrapped into 0 to 65535: 10000 -
    // 16384 = -6384 becomes 59152.
    if (m_pHolderBone && m_pSceneNode) {
        const vector3df world = NodeWorldPosition(m_pSceneNode);
        m_vPosition.Y = world.Y;
        const zoz::core::CMatrix4<float>& m = m_pSceneNode->getAbsoluteTransformation();
        m_nRotY = (CVectorHelper::DegreeFromCoordinate(m[8], m[10]) - 16384) & 0xFFFF;
    }
    float ground = 0.0f;
    if (!props::GroundUnder(this, m_vPosition.X, m_vPosition.Z, &ground)) {
        EnterState(STATE_GONE);
        return;
    }
    m_vPosition.Y = ground;
    SettleAtPosition();
}

// Shared by rest and drop. The world scale is set again because a weapon in the hand has scale 1,
// and the slide speed is cleared before the update because a stone's roll is computed from it.
void CActor_Weapon::SettleAtPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    MoveUnderRoot();
    ApplyWorldScale();
    m_fSlideSpeed = 0.0f;
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, false);
}

// Splits the computed velocity into a unit direction and a speed, the form in which the move takes
// it. m_vTargetPoint has to be set before the arc state is entered.
void CActor_Weapon::StartArc()
{
    vector3df velocity;
    if (!m_pParabola)
        return;
    m_pParabola->CalcAimAt1(m_vPosition, m_vTargetPoint, velocity, kGravity, 0.5f, 100.0f, 1, 1);
    CActor_AIParabolaMove::InitParam arc;
    arc.start = m_vPosition;
    arc.direction = props::UnitOrZero(velocity);
    arc.speed = velocity.getLength();
    m_pParabola->Initialize(&arc);
}

void CActor_Weapon::EnterState(int state)
{
    // Set before the switch, because entering rest can go on to the gone state from inside it, and
    // that later state must stand.
    m_nState = state;
    switch (state) {
    case STATE_REST: EnterRest(); break;
    case STATE_HELD:
        // Looked up once and kept until the weapon shatters or is gone, so picking it up again
        // uses the same bone.
        if (!m_pHolderBone) {
            CActor_Hero* hero = Hero();
            if (hero && hero->m_pSceneNode)
                m_pHolderBone = hero->m_pSceneNode->getSceneNodeFromName(m_nType == kShacklesType ? "chain" : "weapon01");
        }
        break;
    case STATE_THROWN:
    case STATE_PRINCESS_READY: m_fFlightTime = 0.0f; break;
    case STATE_SLIDE:
        // At a time factor of 1 the slide loses 5 a step, so it lasts 20 steps and covers at most
        // 100 + 95 + ... + 5 = 1050.
        m_fSlideSpeed = 100.0f;
        SetCurrentAnimation(0, true);
        break;
    case STATE_DROP: {
        vector3df world = NodeWorldPosition(m_pSceneNode);
        // Falls from the height of the hand, but straight down at the hero's own spot, where he
        // stands.
        if (CActor_Hero* hero = Hero()) {
            world.X = hero->m_vPosition.X;
            world.Z = hero->m_vPosition.Z;
        }
        m_vPosition = m_pSceneNode ? world : m_vPosition;
        SettleAtPosition();
        break;
    }
    case STATE_ARC_AT_TARGET:
    case STATE_PRINCESS_ARC: StartArc(); break;
    case STATE_SHATTERED:
        m_pHolderBone = nullptr;
        SetVisiable(false);
        props::PlaySound(kShatterSound);
        break;
    case STATE_GONE:
        m_pHolderBone = nullptr;
        SetVisiable(false);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Updates

int CActor_Weapon::HitTest()
{
    // Hits whatever lies in a cube around m_vPosition, so the position has to be up to date. A
    // thrown or sliding weapon ignores the result and goes on; an arc at a target shatters on it.
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return 0;
    const vector3df half((float)HIT_HALF_SIZE, (float)HIT_HALF_SIZE, (float)HIT_HALF_SIZE);
    aabbox3df box(m_vPosition - half, m_vPosition + half);
    ATTACK_PARAM attack;
    attack.kind = 0;
    attack.x = m_vPosition.X;
    attack.y = m_vPosition.Y;
    attack.z = m_vPosition.Z;
    attack.damage = HIT_DAMAGE;
    attack.extra = 0;
    attack.attacker = this;
    return actors->CheckAttckByAttackBox(&box, Hero(), &attack, nullptr, -1, -1);
}

void CActor_Weapon::UpdateHeld()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    if (!isHeroWeaponState(hero->state)) {
        EnterState(STATE_DROP);
        return;
    }
    // A cinematic takes ordinary weapons out of his hand; the broom and the shackles stay.
    if (hero->m_bInCinematic && m_nType != kBroomType && m_nType != kShacklesType) {
        EnterState(STATE_DROP);
        return;
    }
    const int anim = hero->m_nCurAnimation;
    // In these two clips the weapon stays where it is for the first 99 ms, until the hand has had
    // time to reach it.
    if ((anim == 67 || anim == 82) && hero->m_nAnimTime <= 99)
        return;
    // Once the node has left the root this returns, so the hanging below is done one time per
    // pick-up.
    if (!m_pSceneNode || !props::HangsUnderRoot(m_pSceneNode))
        return;
    if (m_nType == kBroomType)
        m_pSceneNode->setRelativeTransformation(translation(vector3df(0.0f, -140.0f, -1000.0f)));
    else if (m_nType == kShacklesType)
        m_pSceneNode->setRelativeTransformation(quarterTurnAboutZ(vector3df(400.0f, -300.0f, -800.0f)));
    else
        m_pSceneNode->setRelativeTransformation(matrix4());
    m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    if (!m_bAttachedToBoss && m_pHolderBone)
        m_pHolderBone->addChild(m_pSceneNode);
}

// Has two phases. Until the hero lets go, only the flight time runs and the weapon stays on his
// bone; after that it moves along its facing and falls.
void CActor_Weapon::UpdateThrown()
{
    CActor_Hero* hero = Hero();
    if (hero && hero->heldWeapon && hero->m_nAnimTime > 200) {
        // Lets go 200 ms into the hero's throw.
        hero->heldWeapon = nullptr;
        // The world position has to be read while the node still hangs on the bone; under the root
        // it would no longer be that of the hand.
        m_vPosition = NodeWorldPosition(m_pSceneNode);
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
        MoveUnderRoot();
        ApplyWorldScale();
        m_nRotY = hero->m_nRotY;
        UpdateRotateAndPosition();
        if (m_nThrowToTarget)
            EnterState(STATE_ARC_AT_TARGET);
    }
    if (!hero || !hero->heldWeapon) {
        const float factor = GetCurFrameUseTimeScaleFactor();
        // The move only decides where it gets across; its height is the flight's own.
        vector3df moved = m_vPosition;
        props::MoveAlongFacing(this, moved, m_fThrowSpeed * factor, hero, 0);
        float ground = 0.0f;
        // Past the edge of the stage there is no height to fall to, so the weapon goes back to the
        // hero's position and is gone.
        if (!props::GroundUnder(this, moved.X, moved.Z, &ground)) {
            if (hero)
                m_vPosition = hero->m_vPosition;
            UpdateRotateAndPosition();
            EnterState(STATE_GONE);
        } else {
            m_vPosition.X = moved.X;
            m_vPosition.Z = moved.Z;
            // The fall grows with the flight time: at a factor of 1 it is 12 a step after 100 ms
            // and 36 after 300 ms.
            m_vPosition.Y -= 36.0f * factor * m_fFlightTime / 300.0f;
            if (m_vPosition.Y <= ground + 200.0f)
                EnterState(STATE_SLIDE);
        }
        UpdateRotateAndPosition();
        HitTest();
    }
    // Counts from the start of the throw, the time in the hand included, so the weapon already
    // falls by 24 or more a step when it is released at 200 ms.
    m_fFlightTime += m_fFrameTime;
}

void CActor_Weapon::UpdateSlide()
{
    const float factor = GetCurFrameUseTimeScaleFactor();
    props::MoveAlongFacing(this, m_vPosition, m_fSlideSpeed * factor, Hero(), 1);
    UpdateRotateAndPosition();
    HitTest();
    m_fSlideSpeed -= 5.0f * factor;
    if (m_fSlideSpeed <= 0.0f) {
        m_fSlideSpeed = 0.0f;
        EnterState(STATE_REST);
    }
}

void CActor_Weapon::UpdateDrop()
{
    // Falls at an even speed, unlike a throw, and is set exactly on the ground once it has passed
    // below it.
    m_vPosition.Y -= 80.0f * GetCurFrameUseTimeScaleFactor();
    float ground = 0.0f;
    if (!props::GroundUnder(this, m_vPosition.X, m_vPosition.Z, &ground)) {
        EnterState(STATE_GONE);
    } else if (m_vPosition.Y < ground) {
        m_vPosition.Y = ground;
        EnterState(STATE_REST);
    }
    UpdateRotateAndPosition();
}

void CActor_Weapon::UpdateArc()
{
    bool done = false;
    if (m_pParabola) {
        done = m_pParabola->Update_Check((int)m_fFrameTime);
        m_vPosition = m_pParabola->m_vPosition;
    }
    // An arc at a target ends by hitting something or by falling below -2000. The other arc does
    // no damage and ends when the move reports that it is done.
    if (m_nState == STATE_ARC_AT_TARGET) {
        if (m_vPosition.Y < -2000.0f)
            EnterState(STATE_SHATTERED);
        if (HitTest() != 0)
            EnterState(STATE_SHATTERED);
    } else if (done) {
        // Sets the weapon on the exact point, so the size of the last time step does not shift
        // where it lands.
        m_vPosition = m_vTargetPoint;
        UpdateRotateAndPosition();
        EnterState(STATE_REST);
    }
    UpdateRotateAndPosition();
}

void CActor_Weapon::Update()
{
    switch (m_nState) {
    case STATE_HELD: UpdateHeld(); break;
    case STATE_THROWN: UpdateThrown(); break;
    case STATE_SLIDE: UpdateSlide(); break;
    case STATE_DROP: UpdateDrop(); break;
    case STATE_ARC_AT_TARGET:
    case STATE_PRINCESS_ARC: UpdateArc(); break;
    // The shattered state lasts until the next update, which makes the weapon gone.
    case STATE_SHATTERED: EnterState(STATE_GONE); break;
    default: break;
    }
    if (m_nState != STATE_GONE && !m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
    }
    CalculateToHeroDistance();
    CActorBase::Update();
    // The rest chooses the scale of the shackles from what they hang on. It comes after the
    // state's step because UpdateHeld sets the scale to 1 when it hangs them on the hero.
    if (m_nType != kShacklesType)
        return;
    SetVisiable(true);
    if (!m_pSceneNode)
        return;
    zoz::scene::ISceneNode* parent = m_pSceneNode->getParent();
    bool worldSized = props::HangsUnderRoot(m_pSceneNode);
    CActorsManager* actors = ActorsManagerOf(this);
    CBoss_Dragon* dragon = actors ? actors->GetBossDragon() : nullptr;
    if (!worldSized && dragon && dragon->m_pSceneNode && parent)
        worldSized = parent == dragon->m_pSceneNode->getSceneNodeFromName("Bip01_L_Hand")
                     || parent == dragon->m_pSceneNode->getSceneNodeFromName("Bip01_R_Hand");
    // Under the root or in a hand of the dragon they have scale 1; on another bone, such as the
    // hero's, they need 5.
    const float s = worldSized ? 1.0f : 5.0f;
    m_pSceneNode->setScale(vector3df(s, s, s));
}

void CActor_Weapon::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!IsStone(m_nType) || !m_pSceneNode)
        return;
    m_pSceneNode->setPosition(m_vPosition + vector3df(0.0f, kStoneLift, 0.0f));
    // 65536 units make a full turn, with half a turn added: a facing of 16384 gives 3 pi / 2. The
    // roll below is the slide speed over 20, so it goes from 5 radians at speed 100 back to 0 as
    // the stone stops.
    const float yaw = (float)m_nRotY * 2.0f * kPi / 65536.0f + kPi;
    // Rolled about its own x axis first, then turned about y.
    m_pSceneNode->setRotation(turnAbout(vector3df(1.0f, 0.0f, 0.0f), m_fSlideSpeed / 20.0f)
                              * turnAbout(vector3df(0.0f, 1.0f, 0.0f), yaw));
}
