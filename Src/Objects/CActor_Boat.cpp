/*
 * Moves a boat and its passenger through waiting, rocking, sailing and arrival. Each update first
 * finds out who is aboard and whether he has just landed, then advances the state, then places the
 * model and the body, so a landing takes effect in the same frame. The way comes from the path
 * component m_pTrace, from which the boat copies position and heading while it sails. The
 * passenger is carried in one of two places, by the anchor's motion for a rocking boat or by
 * MovePassenger for a sailing one.
 */
#include "CActor_Boat.h"

#include "ActorPatterns.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Hero.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <string>

using zoz::core::vector3df;

namespace {

const float kHalfPi = 1.57079633f;
// 65536 units to a full turn of 2 pi: a turn of 0.1 radians becomes 1043 units.
const float kRadiansToAngle = 10430.378f;
const int kLapSound = 374;
const int kLandSounds[2] = {353, 352};
const int kDepartureMs = 4000;
const float kRockTimeScale = 0.15f;

float headingAngle(const vector3df& h) { return CVectorHelper::RadiusFromCoofdinate(h.X, -h.Z); }

/// A path component that found way points to follow.
bool hasPath(const IActor_AI* trace)
{
    // The cast yields null both for a missing component and for one of another type, so either
    // counts as having no path.
    const CActor_AIDecidedTraceMove* t = dynamic_cast<const CActor_AIDecidedTraceMove*>(trace);
    return t && t->m_nCount > 0;
}

/// The path ran out: a one-way trace says so, a back-and-forth one has come
/// to its far end, where it would pause before turning back.
bool reachedEnd(const IActor_AI* trace, const IAIStateData& state)
{
    const CActor_AIDecidedTraceMove* t = dynamic_cast<const CActor_AIDecidedTraceMove*>(trace);
    return state.flags[0] || (t && t->m_nCurrent >= t->m_nLast);
}

} // namespace

CActor_Boat::CActor_Boat() : m_pTrace(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr)) {}

CActor_Boat::~CActor_Boat() { delete m_pTrace; }

void CActor_Boat::StartTrace()
{
    if (!m_pTrace)
        return;
    CActor_AIDecidedTraceMove::InitParam path;
    path.game = GameOf(this);
    // The path begins at the boat's present place, so m_vPosition must be settled before this
    // call.
    path.origin = m_vPosition;
    path.firstWayPoint = m_nWayPoint;
    path.speed = (float)m_nSailSpeed;
    path.tripType = CActor_AIDecidedTraceMove::TRIP_BACK_AND_FORTH_PAUSED;
    m_pTrace->Initialize(&path);
    m_bPathStarted = true;
}

vector3df CActor_Boat::ReadAnchor()
{
    // Falls back to the boat's own position, so that the body still has a place to sit.
    if (!m_pSceneNode || !m_pSceneNode->getSceneNodeFromName("Dummy01"))
        return m_vPosition;
    return props::ChildPosition(m_pSceneNode, "Dummy01");
}

void CActor_Boat::SetTimeScale(float scale)
{
    if (m_pTimeline)
        m_pTimeline->setScale(scale);
}

void CActor_Boat::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/boat.bdae");
    AddNodeToScene();
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 500.0f, 200.0f, 1200.0f);
    m_nSailSpeed = PROPERTY_GET(2);
    switch (PROPERTY_GET(1)) {
    case 1: m_nMode = MODE_SAILING; break;
    case 2: m_nMode = MODE_PASSIVE; break;
    default: m_nMode = MODE_ROCKING; break;
    }
    m_vHeading = m_vDirectionPoint - m_vPosition;
    if (m_nMode == MODE_SAILING)
        StartTrace();
    // A sailing boat stands on its path from the start, heading the way it
    // will sail; without a path, or a path it cannot sail, it keeps the
    // heading of its record.
    if (m_nMode == MODE_SAILING && hasPath(m_pTrace)) {
        IAIStateData path;
        m_pTrace->GetAIStateData(&path);
        // The position is taken before the trial step below, so the boat stands at the start of
        // its path and not a step along it. The step serves to obtain a heading.
        m_vPosition = path.vec(0);
        m_pTrace->Update(60);
        m_pTrace->GetAIStateData(&path);
        if (path.vec(6).getLengthSQ() != 0.0f)
            m_vHeading = path.vec(6);
    }
    // StartTrace has set this, but the path was used only to place the boat. Left set, the first
    // rocking would end in arrival instead of departure.
    m_bPathStarted = false;
    m_vHeading.normalize();
    m_vPrevHeading = m_vHeading;
    m_vStartHeading = m_vHeading;
    m_vStartPosition = m_vPosition;
    m_vPrevPosition = m_vPosition;
    // Cleared before the placing below, so that no earlier passenger is carried along by the jump
    // of the anchor.
    m_Passenger.Clear();
    m_bLandingHandled = false;
    UpdateRotateAndPosition();
    m_vPrevAnchor = m_vAnchor;
    m_nState = STATE_WAITING;
    SetTimeScale(1.0f);
}

void CActor_Boat::Update()
{
    // Unlike the trunk and the board, the boat has no visibility test here and sails on out of
    // view.
    UpdatePassenger();
    UpdateState();
    UpdateRotateAndPosition();
    m_bNoCameraClip = true;
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

void CActor_Boat::UpdateRotateAndPosition()
{
    const float yaw = kHalfPi - headingAngle(m_vHeading);
    if (m_pSceneNode) {
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f)));
        m_pSceneNode->setPosition(m_vPosition);
    }
    m_vPrevAnchor = m_vAnchor;
    // Read after the model has been turned and placed, since the anchor is a point of the model.
    // The old value is kept first so that the difference gives this frame's motion.
    m_vAnchor = ReadAnchor();
    if (CTavrixPhysicsGeom* body = m_pPhysicsGeom) {
        body->m_vPosition = m_vAnchor;
        body->SetRotationY(yaw * 180.0f / 3.14159265f);
        body->UpdateAABB();
    }
    // The other modes must not carry here: a sailing boat already does so in MovePassenger, and
    // its passenger would be moved twice.
    if (m_nMode == MODE_ROCKING)
        m_Passenger.Carry(m_vAnchor - m_vPrevAnchor, 0);
}

void CActor_Boat::LogState(const char* what) const
{
    // One line a change, so that a run's log shows the rides.
    char message[96];
    std::snprintf(message, sizeof(message), "boat mode %d %s at %.0f %.0f %.0f", m_nMode, what, m_vPosition.X,
                  m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
}

void CActor_Boat::EnterState(int state)
{
    m_nPrevState = m_nState;
    m_nState = state;
    const std::string what = "state " + std::to_string(state);
    LogState(what.c_str());
    switch (state) {
    case STATE_ROCKING:
        // The timer starts anew with each rocking, so the pause before departure is counted from
        // the landing that began it.
        m_nRockTimer = 0;
        SetCurrentAnimation(1, false);
        SetTimeScale(kRockTimeScale);
        break;
    default: SetTimeScale(1.0f); break;
    }
}

void CActor_Boat::UpdatePassenger()
{
    CActor_Hero* hero = HeroStandingOn(this);
    if (!hero) {
        // Forgetting the hero lets the next boarding play its landing sound and be logged again.
        m_Passenger.Clear();
        props::StopSound(kLapSound);
        m_bLoopSoundPlaying = false;
        return;
    }
    if (!m_Passenger.hero) {
        props::PlaySound(kLandSounds[CRandom::Random(0, 100) <= 49 ? 0 : 1]);
        if (!m_bLoopSoundPlaying) {
            props::PlaySound(kLapSound, true);
            m_bLoopSoundPlaying = true;
        }
        m_Passenger.hero = hero;
        LogState("boarded");
    }
    const bool landing = hero->state == HERO_STATE_JUMP && (hero->subState == 0 || hero->subState == 2);
    if (!landing) {
        m_bLandingHandled = false;
        return;
    }
    // One landing lasts several frames; the flag lets it start a single rocking and is cleared
    // once the hero leaves the landing state.
    if (m_bLandingHandled)
        return;
    // A boat under way ignores landings, so a jump on deck does not interrupt the trip. A passive
    // boat never rocks.
    if (m_nMode == MODE_ROCKING || (m_nMode == MODE_SAILING && (m_nState == STATE_WAITING || m_nState == STATE_ARRIVED)))
        EnterState(STATE_ROCKING);
    m_bLandingHandled = true;
}

void CActor_Boat::UpdateState()
{
    switch (m_nState) {
    case STATE_ROCKING:
        if (m_nMode == MODE_ROCKING) {
            if (IsAnimationEnd())
                EnterState(STATE_WAITING);
        } else if (!m_bPathStarted) {
            // A sailing boat leaves by the clock and not at the end of its animation: it sets off
            // once the sum passes 4000 ms.
            m_nRockTimer += (int)m_fFrameTime;
            if (m_nRockTimer > kDepartureMs) {
                EnterState(STATE_SAILING);
                StartTrace();
            }
        } else if (IsAnimationEnd()) {
            // The path was already sailed, so this rocking leads back to arrival. Only
            // METHOD_ACTIVATE clears m_bPathStarted for another trip.
            EnterState(STATE_ARRIVED);
        }
        break;
    case STATE_SAILING2:
    case STATE_SAILING: {
        if (!m_pTrace)
            break;
        m_pTrace->Update((int)m_fFrameTime);
        IAIStateData path;
        m_pTrace->GetAIStateData(&path);
        // Both previous values must be stored before the new ones are taken, as MovePassenger
        // works from the differences.
        m_vPrevPosition = m_vPosition;
        m_vPrevHeading = m_vHeading;
        // A boat without a path stays where it is; one that cannot sail its
        // path keeps its heading. Either has arrived at once.
        if (hasPath(m_pTrace))
            m_vPosition = path.vec(0);
        // The second flag tells whether the path's direction is used as it is or reversed. A zero
        // direction is skipped, since it would leave the boat without a heading.
        if (path.vec(6).getLengthSQ() != 0.0f)
            m_vHeading = path.flags[1] ? path.vec(6) : -path.vec(6);
        // Done before the arrival check, so the last step of the path carries the passenger too.
        MovePassenger();
        // The boat stays where its path ends: it does not sail back.
        if (reachedEnd(m_pTrace, path))
            EnterState(STATE_ARRIVED);
        break;
    }
    default: break;
    }
}

void CActor_Boat::MovePassenger()
{
    const float turn = headingAngle(m_vHeading) - headingAngle(m_vPrevHeading);
    // A false result returns before m_Passenger.hero is used below.
    if (!m_Passenger.CarryTurning(m_vPosition - m_vPrevPosition, m_vPrevPosition, turn, (int)(turn * kRadiansToAngle)))
        return;
    m_Passenger.hero->speed = 0.0f;
}

void CActor_Boat::METHOD_ACTIVATE(int on)
{
    if (on < 1)
        return;
    m_vAnchor = ReadAnchor();
    m_vHeading = m_vStartHeading;
    m_vPosition = m_vStartPosition;
    // With the passenger forgotten, the jump back to the start does not drag him along. The model
    // and body follow at the next update.
    m_Passenger.Clear();
    m_bLandingHandled = false;
    m_bPathStarted = false;
    EnterState(STATE_WAITING);
}
