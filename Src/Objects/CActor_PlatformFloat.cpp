/*
 * Runs a floating board as a small state machine whose position is the sum of a way-point path and
 * a bob on the water, each computed by its own helper. A level board starts in Initialize and
 * waits for a rider, while an emitted one is set drifting by InitForCreate. EnterState starts the
 * helpers a state needs, and UpdateState advances them and moves the board and its passenger.
 * UpdateRotateAndPosition must come after that, since it copies the new position to the body.
 */
#include "CActor_PlatformFloat.h"

#include "ActorPatterns.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_AISystems.h"
#include "CActor_Hero.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"

using zoz::core::vector3df;

namespace {

const float kWaveAmplitude = 60.0f;
const int kWavePeriod = 3000;
// Applied per update and not per ms: 10 updates of 200 lower the board by 2000 units before it is
// retired.
const float kSinkStep = 200.0f;
const int kSinkFrames = 10;
const float kRingDistance = 4000.0f;
const int kRingInterval = 1000;
const float kRingBehind = 300.0f;
const int kDipStrength = 12;

bool isBoardTwo(int type) { return type == 140; }

} // namespace

CActor_PlatformFloat::CActor_PlatformFloat()
    : m_pBuoyancy(IActor_AI::CreateActorAI(EAAI_BUOYANCE_SYSTEM, nullptr)),
      m_pTrace(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr))
{
}

CActor_PlatformFloat::~CActor_PlatformFloat()
{
    delete m_pBuoyancy;
    delete m_pTrace;
}

CActor_PlatformFloat* CActor_PlatformFloat::CreateTempPlatform(CGame* game, int id)
{
    // The cast gives null both when no actor was made and when the id made some other class, so
    // callers have one case to test.
    return dynamic_cast<CActor_PlatformFloat*>(SpawnTempActor(game, id));
}

void CActor_PlatformFloat::InitForAll()
{
    const bool two = isBoardTwo(m_nType);
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(two ? "Actors/board2.bdae" : "Actors/board1.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(2.5f, 1.0f, 2.5f));
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 425.0f, 40.0f, two ? 325.0f : 375.0f);
    AddNodeToScene();
    SetVisiable(true);
}

void CActor_PlatformFloat::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    m_vStartPosition = m_vPosition;
    m_nDriftSpeed = PROPERTY_GET(2);
    const int endMode = PROPERTY_GET(1);
    // Any value other than 0 or 1 falls back to 0, so such a board sinks at the end of its path.
    m_nEndMode = endMode == 0 || endMode == 1 ? endMode : 0;
    // A valid way point replaces the record's position as the start. A negative index, or one that
    // finds no way point, leaves the board where the record put it.
    if (m_nWayPoint >= 0)
        if (CGameObject_WayPoint* first = WayPointOf(this, m_nWayPoint))
            m_vPosition = m_vStartPosition = WayPointPosition(first);
    m_bNoCameraClip = true;
    EnterState(STATE_WAITING);
    UpdateRotateAndPosition();
}

void CActor_PlatformFloat::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

// The position is only read, although it is passed by non-const reference. End mode 0 is fixed
// here, so an emitted board sinks and is retired when its path ends.
void CActor_PlatformFloat::InitForCreate(vector3df& position, int wayPoint, int speed)
{
    m_vPosition = m_vStartPosition = position;
    m_bNoCameraClip = true;
    m_nWayPoint = wayPoint;
    m_nDriftSpeed = speed;
    m_nEndMode = 0;
    if (wayPoint >= 0)
        if (CGameObject_WayPoint* first = WayPointOf(this, wayPoint))
            m_vPosition = m_vStartPosition = WayPointPosition(first);
    EnterState(STATE_DRIFTING);
    UpdateRotateAndPosition();
}

void CActor_PlatformFloat::EnterState(int state)
{
    m_nState = state;
    // The bob is restarted about the current position on entering either state. While drifting,
    // that position must equal m_vStartPosition, because UpdateState subtracts the start to get
    // the bob alone.
    if ((state == STATE_DRIFTING || state == STATE_FLOATING) && m_pBuoyancy) {
        CActor_AIBuoyanceSystem::InitParam bob;
        bob.rest = m_vPosition;
        bob.driftDirection = vector3df(0.0f, 0.0f, 1.0f);
        bob.driftSpeed = 0.0f;
        bob.waveAmplitude = kWaveAmplitude;
        // A random phase keeps boards that start together from bobbing in step.
        bob.wavePhase = CRandom::Random(0, kWavePeriod);
        bob.wavePeriod = kWavePeriod;
        bob.waveDirection = vector3df(0.0f, 1.0f, 0.0f);
        m_pBuoyancy->Initialize(&bob);
    }
    switch (state) {
    case STATE_DRIFTING:
        if (m_pTrace) {
            CActor_AIDecidedTraceMove::InitParam path;
            path.game = GameOf(this);
            path.origin = m_vPosition;
            path.firstWayPoint = m_nWayPoint;
            path.speed = (float)m_nDriftSpeed;
            path.tripType = CActor_AIDecidedTraceMove::TRIP_ONE_WAY;
            m_pTrace->Initialize(&path);
        }
        m_nWaveTimer = 0;
        break;
    case STATE_GONE: Retire(this); break;
    default: break;
    }
}

void CActor_PlatformFloat::Update()
{
    // The passenger is refreshed before the state, so a waiting board can start drifting in the
    // same update in which the hero steps on.
    m_Passenger.Update(this);
    UpdateState();
    UpdateRotateAndPosition();
}

void CActor_PlatformFloat::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (CTavrixPhysicsGeom* body = m_pPhysicsGeom) {
        // The second kind's box is centred 100 units along X from the board's position; the first
        // kind's is centred on it.
        body->m_vPosition = m_vPosition + vector3df(isBoardTwo(m_nType) ? 100.0f : 0.0f, 0.0f, 0.0f);
        // Yaw is held in 65536ths of a turn: 16384 becomes 90 degrees.
        body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
        body->UpdateAABB();
    }
}

void CActor_PlatformFloat::UpdateState()
{
    const int ms = (int)m_fFrameTime;
    IAIStateData bob, path;
    // Each helper is advanced only in the states for which EnterState has initialised it.
    if (m_pBuoyancy && (m_nState == STATE_DRIFTING || m_nState == STATE_FLOATING)) {
        m_pBuoyancy->Update(ms);
        m_pBuoyancy->GetAIStateData(&bob);
    }
    if (m_pTrace && m_nState == STATE_DRIFTING) {
        m_pTrace->Update(ms);
        m_pTrace->GetAIStateData(&path);
    }
    switch (m_nState) {
    case STATE_WAITING:
        if (m_Passenger.IsRiding())
            EnterState(STATE_DRIFTING);
        break;
    case STATE_DRIFTING: {
        const vector3df previous = m_vPosition;
        // A board without a path drifts nowhere: it bobs where it started.
        const CActor_AIDecidedTraceMove* trace = dynamic_cast<CActor_AIDecidedTraceMove*>(m_pTrace);
        const vector3df along = trace && trace->m_nCount > 0 ? path.vec(0) : m_vStartPosition;
        m_vPrevPosition = previous;
        // The bob's offset from the start is laid over the path: with a start Y of 100, a bob Y of
        // 130 and a path Y of 90, the board is at 90 + 30 = 120.
        m_vPosition = along + (bob.vec(0) - m_vStartPosition);
        CarryAndDip(previous);
        // A board the level places without a path, or without a speed to
        // drift along it, has no end of its path to come to: it floats where
        // it is and carries the hero. An emitted board that cannot drift ends
        // at once and sinks, so that such boards do not pile up.
        const bool hasNoEnd = !m_bTempActor && trace && trace->IsStuck();
        if (path.flags[0] && !hasNoEnd)
            EnterState(m_nEndMode == 0 ? STATE_SINKING : STATE_FLOATING);
        UpdateWaterRings();
        break;
    }
    // The passenger is not carried down, as this state never calls Carry.
    case STATE_SINKING:
        m_vPosition.Y -= kSinkStep;
        if (++m_nSinkFrames >= kSinkFrames) {
            m_nSinkFrames = 0;
            EnterState(STATE_GONE);
        }
        break;
    case STATE_FLOATING: {
        const vector3df previous = m_vPosition;
        m_vPrevPosition = previous;
        // The bob is used directly here, since entering this state set its rest to the place where
        // the board stopped.
        m_vPosition = bob.vec(0);
        CarryAndDip(previous);
        break;
    }
    default: break;
    }
}

void CActor_PlatformFloat::CarryAndDip(const vector3df& previous)
{
    // Only the horizontal move is handed on; the rise and fall of the bob is left out.
    m_Passenger.Carry(vector3df(m_vPosition.X - previous.X, 0.0f, m_vPosition.Z - previous.Z), 1);
    CActor_Hero* hero = m_Passenger.hero;
    if (!hero || hero->state != HERO_STATE_HIPATTACK || hero->subState != 2 || !m_pBuoyancy)
        return;
    IAIStateData bob;
    m_pBuoyancy->GetAIStateData(&bob);
    // The push is given only while the helper's first flag is set. This frame's position has
    // already been taken, so a dip shows from the next buoyancy update at the earliest.
    if (!bob.flags[0])
        return;
    CBuoyancePush push;
    push.direction = vector3df(0.0f, -1.0f, 0.0f);
    push.force = kDipStrength;
    m_pBuoyancy->SetExternalData(&push);
}

void CActor_PlatformFloat::UpdateWaterRings()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || hero->m_vPosition.getDistanceFrom(m_vPosition) >= kRingDistance) {
        // Clearing the timer out of range means that the first ring comes a full interval after
        // the hero is near again.
        m_nWaveTimer = 0;
        return;
    }
    m_nWaveTimer += (int)m_fFrameTime;
    // A long frame catches up: 2500 ms sends two rings and leaves 500. The interval is taken off
    // before anything can fail, so the loop ends even when no sprite is available.
    while (m_nWaveTimer > kRingInterval - 1) {
        m_nWaveTimer -= kRingInterval;
        vector3df moved = m_vPosition - m_vPrevPosition;
        vector3df at = m_vPosition;
        // A board that did not move has no direction to normalise, so its ring appears at the
        // board itself.
        if (moved.getLength() > 0.0f)
            at -= moved.normalize() * kRingBehind;
        CSpecialFXManager* fx = EffectsOf(this);
        SSfx3DSprite* ring = fx ? fx->GetWaterWaveSprite() : nullptr;
        if (!ring)
            continue;
        if (ring->pNode)
            ring->pNode->setScale(vector3df(8.0f, 1.0f, 8.0f));
        if (ring->pTimeline)
            ring->pTimeline->setScale(0.1f);
        ring->PlayAt(at.X, at.Y, at.Z);
    }
}

void CActor_PlatformFloat::METHOD_ACTIVATE(int on)
{
    if (on != 1)
        return;
    // The old rider is dropped before the board waits again, so that only a newly found one starts
    // the drift. The position goes back to the start because the next bob takes its rest from it.
    m_Passenger.Clear();
    m_vPosition = m_vStartPosition;
    SetActive(true);
    SetVisiable(true);
    EnterState(STATE_WAITING);
}
