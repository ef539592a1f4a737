/*
 * Moves a raft by adding an accumulated push offset to a bob on the water. Each update first
 * releases a rider who has left, then refreshes the passenger, runs the state and copies the
 * position to the body. While carrying, the raft tests its move for obstacles, takes the passenger
 * along and tells the hero whether he stands where he can push. PlatformBeThrash adds to the
 * offset, which the next carrying update applies. A blocked move or push leads to sinking, and
 * METHOD_ACTIVATE can restore the start.
 */
#include "CActor_PlatformRaft.h"

#include "ActorPatterns.h"
#include "CActor_AISystems.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this source.
const vector3df PLATFORM_RAFT_SIZE(400.0f, 80.0f, 800.0f);

namespace {

const float kWaveAmplitude = 60.0f;
const int kWavePeriod = 3000;
const float kSinkStep = 200.0f;
const int kSinkFrames = 10;
// A replayed move covers its length but for the rounding of the sums; only
// a shortening beyond this counts as running into something.
const float kCoverTolerance = 0.01f;

float horizontalLength(const vector3df& v) { return std::sqrt(v.X * v.X + v.Z * v.Z); }

} // namespace

CActor_PlatformRaft::CActor_PlatformRaft() : m_pBuoyancy(IActor_AI::CreateActorAI(EAAI_BUOYANCE_SYSTEM, nullptr)) {}

CActor_PlatformRaft::~CActor_PlatformRaft() { delete m_pBuoyancy; }

void CActor_PlatformRaft::Initialize()
{
    CActorBase::Initialize();
    // Kept from before the lift of 100, so that the axis is measured from the record's own height.
    // A direction point level with the record then gives a horizontal axis.
    const vector3df recordPosition = m_vPosition;
    m_vPosition.Y += 100.0f;
    m_vPrevPosition = m_vPosition;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/raft.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(2.0f, 2.0f, 2.0f));
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition, PLATFORM_RAFT_SIZE.X, PLATFORM_RAFT_SIZE.Y, PLATFORM_RAFT_SIZE.Z,
                      BODY_FLAGS_SOLID);
    m_bNoCameraClip = true;
    m_vStartPosition = m_vPosition;
    m_vBaseAxis = m_vDirectionPoint - recordPosition;
    m_vBaseAxis.normalize();
    m_fPushStep = (float)PROPERTY_GET(2);
    m_bPushRequestSent = false;
    m_vPushOffset = vector3df(0.0f, 0.0f, 0.0f);
    // Must be set before EnterState, which reads it when it starts the bob.
    m_vAxis[0] = m_vBaseAxis;
    EnterState(STATE_FLOATING);
    UpdateRotateAndPosition();
}

void CActor_PlatformRaft::StartBuoyancy()
{
    if (!m_pBuoyancy)
        return;
    // No drift: the raft only bobs, and goes anywhere only when the hero
    // pushes it (the push offset).
    CActor_AIBuoyanceSystem::InitParam p;
    // The rest is wherever the raft is now, so callers must place it before they enter a state
    // that starts the bob.
    p.rest = m_vPosition;
    p.driftDirection = m_vAxis[0];
    p.driftSpeed = 0.0f;
    p.waveAmplitude = kWaveAmplitude;
    p.wavePhase = CRandom::Random(0, kWavePeriod);
    p.wavePeriod = kWavePeriod;
    p.waveDirection = vector3df(0.0f, 1.0f, 0.0f);
    m_pBuoyancy->Initialize(&p);
}

vector3df CActor_PlatformRaft::AdvanceBuoyancy()
{
    if (!m_pBuoyancy)
        return m_vPosition;
    m_pBuoyancy->Update((int)m_fFrameTime);
    IAIStateData data;
    m_pBuoyancy->GetAIStateData(&data);
    return data.vec(0);
}

void CActor_PlatformRaft::SetHeroThrashFlag(bool need)
{
    if (m_Passenger.hero)
        m_Passenger.hero->SetThrashFlag(need, m_bPushSide);
}

void CActor_PlatformRaft::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_FLOATING:
    case STATE_CARRYING: StartBuoyancy(); break;
    case STATE_HELD:
        m_vHeldPosition = m_vPosition;
        SetHeroThrashFlag(false);
        break;
    case STATE_GONE:
        SetActive(false);
        SetVisiable(false);
        break;
    default: break;
    }
}

void CActor_PlatformRaft::Update()
{
    // The rider is read before the passenger is refreshed, so that a hero who has stepped off can
    // still be told to stop pushing.
    CActor_Hero* rider = m_Passenger.hero;
    if (!HeroStandingOn(this)) {
        if (rider)
            rider->SetThrashFlag(false, m_bPushSide);
        m_bPushRequestSent = false;
    }
    m_Passenger.Update(this);
    UpdateState();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
    // A raft that went under in this update stays hidden: it is no longer
    // updated once inactive.
    if (IsActivate() && m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

void CActor_PlatformRaft::UpdateState()
{
    // The bob advances in every state, so a held raft keeps rising and falling; a sinking one
    // ignores the result.
    const vector3df bob = AdvanceBuoyancy();
    switch (m_nState) {
    case STATE_FLOATING:
        m_vPrevPosition = m_vPosition;
        m_vPosition = bob;
        if (m_Passenger.IsRiding())
            EnterState(STATE_CARRYING);
        break;
    case STATE_CARRYING:
        m_vPrevPosition = m_vPosition;
        m_vPosition = bob + m_vPushOffset;
        // Runs before the passenger is carried because it may shorten the move. On a hit the raft
        // starts to sink and the passenger is not carried in this update.
        if (IsPhysicsCollision()) {
            EnterState(STATE_SINKING);
            break;
        }
        m_Passenger.Carry(vector3df(m_vPosition.X - m_vPrevPosition.X, 0.0f, m_vPosition.Z - m_vPrevPosition.Z), 1);
        if (!m_bPushRequestSent) {
            // This call also sets the side and the push direction, so it has to run before the
            // flag is handed to the hero. Repeating it lets the request follow him to and from the
            // edge.
            if (IsPassengerNeededThrash())
                SetHeroThrashFlag(true);
            else
                SetHeroThrashFlag(false);
        }
        if (m_Passenger.hero && m_Passenger.hero->state != HERO_STATE_THRASH)
            m_bPushRequestSent = false;
        break;
    case STATE_HELD:
        m_vPrevPosition = m_vPosition;
        // Only the height follows the bob; X and Z stay where the script stopped the raft.
        m_vPosition.Y = bob.Y;
        m_Passenger.Carry(vector3df(0.0f, 0.0f, 0.0f), 1);
        break;
    case STATE_SINKING:
        m_vPosition.Y -= kSinkStep;
        if (++m_nSinkFrames >= kSinkFrames) {
            m_nSinkFrames = 0;
            EnterState(STATE_GONE);
        }
        break;
    default: break;
    }
}

void CActor_PlatformRaft::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (CTavrixPhysicsGeom* body = m_pPhysicsGeom) {
        body->m_vPosition = m_vPosition;
        // A yaw of 0 turns the box by 90 degrees, and 16384 by 180.
        body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f + 90.0f);
        body->UpdateAABB();
    }
}

void CActor_PlatformRaft::METHOD_ACTIVATE(int on)
{
    switch (on) {
    case 0: EnterState(STATE_HELD); break;
    case 1:
        // Axis, offset and position are restored before the state is entered, since the new bob
        // rests at the position and is directed by the axis.
        m_vAxis[0] = m_vBaseAxis;
        m_vPushOffset = vector3df(0.0f, 0.0f, 0.0f);
        m_vPosition = m_vPrevPosition = m_vStartPosition;
        SetActive(true);
        SetVisiable(true);
        EnterState(STATE_FLOATING);
        break;
    default: break;
    }
}

// Relies on IsPassengerNeededThrash having set the push direction and side. A hero on the negative
// side pushes toward the positive one, and the other way round.
void CActor_PlatformRaft::PlatformBeThrash(bool, float)
{
    vector3df step = m_vAxis[1] * m_fPushStep;
    if (!m_bPushSide)
        step = -step;
    vector3df moved = m_vPosition;
    // A trial on a copy: the raft itself does not move here. The result only tells whether any
    // movement is possible; the step goes into the offset.
    if (m_pBackGround)
        m_pBackGround->MoveWithSpeed(moved, step, HeroOf(this), 1, nullptr, nullptr, nullptr);
    else
        moved += step;
    const vector3df d = moved - m_vPosition;
    if (std::fabs(d.X) <= 1e-6f && std::fabs(d.Y) <= 1e-6f && std::fabs(d.Z) <= 1e-6f) {
        EnterState(STATE_SINKING);
        return;
    }
    m_vPushOffset += step;
}

bool CActor_PlatformRaft::IsPassengerNeededThrash()
{
    CActor_Hero* hero = m_Passenger.hero;
    if (!hero)
        return false;
    // The hero's offset is split into a part t along the axis and a sideways part. He must be
    // ahead of the centre and more than 400 / 3, about 133, to the side. With axis (0, 0, 1) and
    // offset (150, 0, 300), t is 300 and the sideways part 150, so he qualifies. The push
    // direction is then (-1, 0, 0) and he is on its negative side, so the raft moves toward -X,
    // away from him.
    const vector3df& axis = m_vAxis[0];
    const vector3df d = hero->m_vPosition - m_vPosition;
    const float t = d.dotProduct(axis);
    const float lateral = horizontalLength(vector3df(d.X - t * axis.X, 0.0f, d.Z - t * axis.Z));
    if (lateral <= PLATFORM_RAFT_SIZE.X / 3.0f || t <= 0.0f)
        return false;
    m_vAxis[1] = vector3df(-axis.Z, 0.0f, axis.X);
    vector3df n = d;
    if (n.getLength() > 0.0f)
        n.normalize();
    m_bPushSide = n.dotProduct(m_vAxis[1]) < 0.0f;
    return true;
}

bool CActor_PlatformRaft::IsPhysicsCollision()
{
    const vector3df requested = m_vPosition - m_vPrevPosition;
    vector3df reached = m_vPrevPosition;
    if (m_pBackGround)
        m_pBackGround->MoveWithSpeed(reached, requested, HeroOf(this), 0, nullptr, nullptr, nullptr);
    else
        reached += requested;
    const float covered = horizontalLength(reached - m_vPrevPosition);
    // Compares horizontal lengths only, so a pure bob never counts as a hit. A requested 30 that
    // covers 20 is below 29.99 and does; the raft is then set back to the X and Z it reached,
    // keeping its new height.
    if (covered >= horizontalLength(requested) - kCoverTolerance)
        return false;
    m_vPosition.X = reached.X;
    m_vPosition.Z = reached.Z;
    return true;
}
