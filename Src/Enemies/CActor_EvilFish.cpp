#include "CActor_EvilFish.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "ISceneNode.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979323846f;
const float kGravity = 0.00196f;
const int kSplashSound = 383;
// The body sits this far below the fish's point.
const float kBodyDrop = 20.0f;
// Rising, or falling slower than this an update, the fish spins by kSpin.
const float kDiveFall = 4.0f;
const int kSpin = 5000;
// Each dip update the fish sinks or rises this much.
const float kDipStep = 50.0f;

} // namespace

CActor_EvilFish::CActor_EvilFish()
{
    float gravity = kGravity;
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
}

// The body stays with the collision world, which deletes it with the stage.
CActor_EvilFish::~CActor_EvilFish() { delete m_pParabola; }

void CActor_EvilFish::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/evilfish_anim.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(2.0f, 2.0f, 2.0f));
    AddNodeToScene();
    if (AddBody(this, 4, 80.0f, 150.0f, 80.0f, BODY_FLAGS_LIGHT))
        props::FollowBodyAt(this, m_vPosition - vector3df(0.0f, kBodyDrop, 0.0f));
    m_nTriggerDistance = PROPERTY_GET(1);
    m_nLeapDelay = PROPERTY_GET(2);
    m_fArc = (float)PROPERTY_GET(3);
    // Its way point and up to three more along the links; a ring of way
    // points is followed round again until the four are read.
    const SWayPointChain chain
        = ReadWayPointChain(WayPointOf(this, m_nWayPoint), MAX_TARGETS, WAYPOINT_LOOP_GOES_ROUND);
    m_nTargetCount = (int)chain.points.size();
    for (int i = 0; i < m_nTargetCount; ++i)
        m_vTargets[i] = WayPointPosition(chain.points[(size_t)i]);
    SetCurrentAnimation(0, true);
    UpdateRotateAndPosition();
    EnterState(STATE_WAITING);
}

zoz::core::aabbox3df* CActor_EvilFish::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_AttackBox;
}

void CActor_EvilFish::EnterState(int state)
{
    m_nState = state;
    m_nStateTime = 0;
    CSpecialFXManager* fx = EffectsOf(this);
    switch (state) {
    case STATE_LEAPING: {
        vector3df velocity;
        m_pParabola->CalcAimAt1(m_vPosition, m_vTargets[m_nTarget], velocity, kGravity, m_fArc / 100.0f, 100.0f, 1,
                                1);
        CActor_AIParabolaMove::InitParam arc;
        arc.start = m_vPosition;
        arc.speed = velocity.getLength();
        arc.direction = velocity;
        if (arc.speed != 0.0f)
            arc.direction.normalize();
        m_pParabola->Initialize(&arc);
        m_fFlipAngle = 0.0f;
        m_bFlipDone = false;
        PlayPoolSprite(fx ? fx->GetSprayEffectSprite() : nullptr, CameraOf(this), m_vPosition);
        break;
    }
    case STATE_DIPPING: {
        m_fFlipAngle = kPi;
        m_bFlipDone = false;
        m_nPrevTarget = (m_nPrevTarget + 1) % m_nTargetCount;
        m_nTarget = (m_nTarget + 1) % m_nTargetCount;
        PlayPoolSprite(fx ? fx->GetSprayEffectSprite() : nullptr, CameraOf(this), m_vPosition);
        const zoz::core::position2di screen = pickup::ScreenPointOf(m_vPosition);
        if (screen.X >= 1 && screen.X <= 479 && screen.Y >= 1 && screen.Y <= 319)
            props::PlaySound(kSplashSound);
        break;
    }
    default: break;
    }
}

void CActor_EvilFish::CheckAttack()
{
    zoz::core::aabbox3df* box = GetAttackBox();
    if (box)
        HitHeroIfTouching(HeroOf(this), *box, this, 1, 0, 10);
}

void CActor_EvilFish::UpdateState()
{
    switch (m_nState) {
    case STATE_WAITING:
        // Without a way point to leap to the fish stays under.
        if (m_nTargetCount > 0 && m_fDistanceToHero < (float)m_nTriggerDistance)
            EnterState(STATE_LEAPING);
        break;
    case STATE_LEAPING: {
        CheckAttack();
        bool landed = m_pParabola->Update_Check((int)m_fFrameTime);
        IAIStateData arc;
        m_pParabola->GetAIStateData(&arc);
        // A leap to a point straight above or below (a chain of one way
        // point, after the first leap) has no horizontal distance to cover:
        // it ends when the fish comes down to the point's height.
        if (!landed && m_pParabola->m_fTravelLimit <= 0.0f)
            landed = arc.vec(6).Y <= 0.0f && arc.vec(0).Y <= m_vTargets[m_nTarget].Y;
        if (!landed) {
            m_vPosition = arc.vec(0);
        } else {
            m_vPosition = m_vTargets[m_nTarget];
            EnterState(STATE_DIPPING);
        }
        break;
    }
    case STATE_DIPPING:
        m_nStateTime += (int)m_fFrameTime;
        if (m_nStateTime > m_nLeapDelay && m_bFlipDone)
            EnterState(STATE_LEAPING);
        break;
    default: break;
    }
}

vector3df CActor_EvilFish::FlipAxis() const
{
    if (m_nTargetCount < 2)
        return vector3df();
    const vector3df& p0 = m_vTargets[0];
    const vector3df& p1 = m_vTargets[1];
    vector3df axis(p1.Z - p0.Z, 0.0f, p0.X - p1.X);
    if (axis.getLength() != 0.0f)
        axis.normalize();
    return axis;
}

void CActor_EvilFish::UpdateRotateAndPosition()
{
    quaternion flip;
    flip.makeIdentity();
    if (m_nState == STATE_LEAPING) {
        if (m_vPrevPosition.Y - m_vPosition.Y < kDiveFall) {
            m_nRotY = (m_nRotY + kSpin) & 0xFFFF;
        } else if (!m_bFlipDone) {
            m_fFlipAngle += kPi / 12.0f;
            if (m_fFlipAngle >= kPi) {
                m_fFlipAngle = kPi;
                m_bFlipDone = true;
            }
        }
    } else if (m_nState == STATE_DIPPING && !m_bFlipDone) {
        m_fFlipAngle -= kPi / 18.0f;
        if (m_fFlipAngle > kPi / 2.0f) {
            m_vPosition.Y -= kDipStep;
        } else if (m_fFlipAngle >= 0.0f) {
            m_vPosition.Y += kDipStep;
        } else {
            m_fFlipAngle = 0.0f;
            m_bFlipDone = true;
            m_vPosition.Y += kDipStep;
        }
    }
    const vector3df axis = FlipAxis();
    if (m_nState != STATE_WAITING && axis.getLength() != 0.0f)
        flip.fromAngleAxis(m_fFlipAngle, axis);
    if (m_pSceneNode) {
        quaternion yaw;
        yaw.fromAngleAxis((float)m_nRotY * 2.0f * kPi / 65536.0f, vector3df(0.0f, 1.0f, 0.0f));
        // Turned by its heading first, then pitched over about the path's perpendicular.
        m_pSceneNode->setRotation(yaw * flip);
        m_pSceneNode->setPosition(m_vPosition);
    }
    props::FollowBodyAt(this, m_vPosition - vector3df(0.0f, kBodyDrop, 0.0f));
}

void CActor_EvilFish::Update()
{
    CActorBase::UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
}
