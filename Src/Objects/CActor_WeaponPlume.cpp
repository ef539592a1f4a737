/*
 * Runs one thrown feather through rise, flight, rest and end as a small state machine that Update
 * steps once a frame. InitForAll must have built the nodes and the box before InitForCreate stores
 * the aim and starts the rise; the end of the rise clip then starts the flight. EnterState does
 * the one-time work of a change, UpdateState the work of each frame. The parabola component
 * computes the arc, and its result goes into m_vPosition, which the model, box, ribbon and glow
 * follow.
 */
#include "CActor_WeaponPlume.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// Goes both to the parabola component when it is made and to the aim in ReInitMoveAI. The two must
// agree, or the arc flown is not the arc planned and the feather misses its target.
const float kGravity = 0.0049f;
const float kScale = 5.2f;
const float kBoxLift = 100.0f;
const STrailStartParam kRestingTrail = {100, 0, 30, 40.0f};
const STrailStartParam kFlightTrail = {150, 0, 60, 40.0f};
/// The axis along which the feather's model points.
const vector3df kModelAxis(0.0f, 0.0f, 1.0f);

} // namespace

CActor_WeaponPlume::CActor_WeaponPlume()
{
    float gravity = kGravity;
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager()) {
        m_pTrail = new CSfxTrailSceneNode(smgr->getRootSceneNode(), smgr, -1);
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/bule_trace.tga"));
    }
}

CActor_WeaponPlume::~CActor_WeaponPlume()
{
    delete m_pParabola;
    props::ReleaseTrail(this, m_pTrail, m_bTrailRegistered);
    props::ReleaseNode(m_pGlow);
}

// ---------------------------------------------------------------------------
// Start-up

void CActor_WeaponPlume::InitForAll()
{
    // Initialize and InitForTemp both come through here, so the null tests on the model and the
    // glow keep a second pass from loading them again.
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/featherbig_anim.bdae");
        if (m_pSceneNode)
            m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
    }
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 70.0f, 150.0f, 70.0f);
    AddNodeToScene();
    if (m_pTrail) {
        m_pTrail->Start(kRestingTrail);
        props::RegisterTrailOnce(this, m_pTrail, m_bTrailRegistered);
    }
    // Loaded hidden whatever the kind, which is known only at InitForCreate; the start of the
    // flight shows it for GLOWING_KIND alone.
    if (!m_pGlow) {
        m_pGlow = LoadActorScene("Actors/feather_effect.bdae");
        props::AddToSceneRoot(m_pGlow);
        if (m_pGlow) {
            m_pGlow->setScale(vector3df(2.0f, 2.0f, 2.0f));
            m_pGlow->setVisible(false);
        }
    }
    m_pBone = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
}

void CActor_WeaponPlume::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
}

void CActor_WeaponPlume::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CActor_WeaponPlume::InitForCreate(vector3df& start, vector3df& target, vector3df& heroPosition, float,
                                       int kind)
{
    m_vStart = start;
    m_vTarget = target;
    m_vHeroPosition = heroPosition;
    m_nKind = kind;
    const int towardsHero = CVectorHelper::DegreeFromCoordinate(heroPosition.X - start.X, heroPosition.Z - start.Z);
    // The mask brings a negative result into 0 to 65535: -1 becomes 65535.
    m_nRotY = CVectorHelper::DegreeDiff(towardsHero, m_nRotY) & 0xFFFF;
    m_vPosition = start;
    SetVisiable(true);
    UpdateRotateAndPosition();
    EnterState(LIFE_RISING);
}

// ---------------------------------------------------------------------------
// Flight

aabbox3df* CActor_WeaponPlume::GetAttackBox()
{
    m_AttackBox = props::BodyBoxOr(this, m_vPosition + vector3df(0.0f, kBoxLift, 0.0f), vector3df(35, 75, 35));
    return &m_AttackBox;
}

int CActor_WeaponPlume::CheckAttackToHero()
{
    // Any contact result but none counts as a hit. UpdateFlying ignores the answer, so a hit does
    // not stop the feather.
    return HitHeroIfTouching(HeroOf(this), *GetAttackBox(), this, 0, 0, 10) != HERO_CONTACT_NONE ? 1 : 0;
}

void CActor_WeaponPlume::ReInitMoveAI()
{
    if (!m_pParabola)
        return;
    vector3df velocity;
    CActor_AIParabolaMove::CalcAimAt_HThrow(m_vPosition, m_vTarget, velocity, kGravity);
    CActor_AIParabolaMove::InitParam flight;
    // The component takes direction and speed apart, so the planned velocity is split: (0.3, 0,
    // 0.4) becomes direction (0.6, 0, 0.8) and speed 0.5.
    flight.start = m_vPosition;
    flight.direction = props::UnitOrZero(velocity);
    flight.speed = velocity.getLength();
    m_pParabola->Initialize(&flight);
}

void CActor_WeaponPlume::EndTrail()
{
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
}

void CActor_WeaponPlume::TurnAlong(const vector3df& direction)
{
    // Without motion there is no direction to point along, so the last turn stays.
    if (direction.getLength() == 0.0f)
        return;
    m_bTurned = true;
    m_qTurn = RotationFromTo(kModelAxis, props::UnitOrZero(direction));
}

void CActor_WeaponPlume::EnterState(int state)
{
    m_nState = state;
    m_fTimer = 0.0f;
    switch (state) {
    case LIFE_RISING: SetCurrentAnimation(1, false); break;
    case LIFE_FLYING: {
        // The clip has carried the bone away from the actor's own position, so the flight takes
        // over from the bone. This has to come before the clip changes and before ReInitMoveAI,
        // which plans from m_vPosition. Without the bone the flight starts where the actor stands.
        if (m_pBone)
            m_vPosition = NodeWorldPosition(m_pBone);
        UpdateRotateAndPosition();
        SetCurrentAnimation(0, true);
        // The aim moves on with the hero since the throw.
        if (const CActor_Hero* hero = HeroOf(this))
            m_vTarget += hero->m_vPosition - m_vHeroPosition;
        // Planned only now that both ends of the arc are final: a hero who walked 50 along X
        // during the rise has moved the target by 50 too.
        ReInitMoveAI();
        if (m_pTrail)
            m_pTrail->Start(kFlightTrail);
        if (m_nKind == GLOWING_KIND && m_pGlow) {
            m_pGlow->setPosition(m_vPosition);
            m_pGlow->setVisible(true);
        }
        break;
    }
    case LIFE_GONE:
        if (m_pTrail)
            m_pTrail->setVisible(false);
        if (m_pGlow) {
            m_pGlow->setVisible(false);
            m_pGlow->remove();
        }
        Retire(this);
        break;
    default: break;
    }
}

void CActor_WeaponPlume::UpdateFlying()
{
    if (m_pParabola) {
        m_pParabola->Update_Check((int)m_fFrameTime);
        m_vPosition = m_pParabola->m_vPosition;
    }
    const vector3df next = m_vPosition;
    // Update saved the previous position just before this step, so the difference is this frame's
    // movement alone; it gives the ribbon its side and the feather its turn.
    const vector3df motion = next - m_vPrevPosition;
    // Tested before the landing, so the hero can still be hurt in the frame in which the feather
    // comes down.
    CheckAttackToHero();
    float ground = 0.0f;
    const bool hasGround = props::GroundUnder(this, next.X, next.Z, &ground);
    // Lands once it is 10 or less above the ground: over ground at 100 it still flies at 111 and
    // sticks at 110. A spot with no ground under it also ends the flight at once.
    if (hasGround && next.Y - ground > 10.0f) {
        if (m_pTrail)
            m_pTrail->AddTrackPointWithNormal(next, props::RibbonSide(motion));
        TurnAlong(motion);
    } else {
        if (hasGround) {
            // Snapped to the ground so that it neither floats nor sinks; with no ground the hero's
            // height stands in, and without a hero the height stays as it is.
            m_vPosition.Y = ground;
        } else if (const CActor_Hero* hero = HeroOf(this)) {
            m_vPosition.Y = hero->m_vPosition.Y;
        }
        EndTrail();
        EnterState(LIFE_STUCK);
    }
    UpdateRotateAndPosition();
    if (m_pGlow && m_pGlow->isVisible())
        m_pGlow->setPosition(m_vPosition);
}

void CActor_WeaponPlume::UpdateState()
{
    ++m_nFrameCount;
    switch (m_nState) {
    case LIFE_RISING: {
        if (m_pBone) {
            const vector3df bone = NodeWorldPosition(m_pBone);
            // Compared with the bone's world height, not its height above the start. Below it the
            // feather keeps its yaw.
            if (bone.Y > 200.0f) {
                TurnAlong(bone - m_vStart);
                UpdateRotateAndPosition();
            }
        }
        if (IsAnimationEnd())
            EnterState(LIFE_FLYING);
        break;
    }
    case LIFE_FLYING: UpdateFlying(); break;
    case LIFE_STUCK:
        m_fTimer += m_fFrameTime;
        // Strictly more than the limit: at 40 ms a frame, 25 frames give exactly 1000 and the 26th
        // ends it.
        if (m_fTimer > (float)STUCK_TIME)
            EnterState(LIFE_GONE);
        break;
    default: break;
    }
}

void CActor_WeaponPlume::Update()
{
    // The position before this update's step; CActorBase::Update keeps it
    // again for the next.
    m_vPrevPosition = m_vPosition;
    UpdateState();
    CalculateToHeroDistance();
    CActorBase::Update();
}

void CActor_WeaponPlume::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    // Must follow the base call, which places the node by its yaw and would otherwise overwrite
    // this turn.
    if (m_bTurned && m_pSceneNode)
        m_pSceneNode->setRotation(m_qTurn);
    props::FollowBodyAt(this, m_vPosition + vector3df(0.0f, kBoxLift, 0.0f));
}
