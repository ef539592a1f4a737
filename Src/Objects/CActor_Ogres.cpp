/*
 * Runs the ogre as a state machine that Update steps while the ogre is visible, outside cinematics
 * and the static mode. UpdateState picks the next state from the clip's end, the hero's distance
 * and the wait timer, and EnterState starts the clip whose index is the state's number. Inside the
 * walk state MoveOgres runs a smaller machine of turns and straight walks, advanced by RotateOgres
 * and WalkTo and measured by m_fWalked. The body is placed after the state step, so it takes the
 * size and position just decided.
 */
#include "CActor_Ogres.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using zoz::core::vector3df;

namespace {

const float kRoarReach = 1500.0f;
const float kCarryReach = 1000.0f;
const float kWaitMs = 10000.0f;
const float kWalkStep = 60.0f;
// A walk ends inside this band around its full length. The band is 200 wide, so an unhindered step
// of 60 cannot pass over it.
const float kArrival = 100.0f;
// Yaw runs 65536 to the full turn: a step is about 5.5 degrees and a half turn takes 33 updates.
const int kTurnStep = 1000;
const float kLift = 500.0f;
const float kRadius = 270.0f, kShortHalfHeight = 470.0f, kTallHalfHeight = 1000.0f;

// These are WAIT, CARRY, THROW, WAIT2 and READY. A state not listed gets the tall body, so a new
// state that needs a low one must be added here.
bool isShortState(int state)
{
    return state == 3 || state == 4 || state == 5 || state == 7 || state == 9;
}

} // namespace

CActor_Ogres::~CActor_Ogres() { RemoveBody(this); }

void CActor_Ogres::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/ogres01_anim.bdae");
    SetScale(1.0f, 1.0f, 1.0f);
    AddNodeToScene();
    AddBody(this, CTavrixPhysicsGeom::TYPE_CYLINDER, kRadius, kShortHalfHeight, kRadius, BODY_FLAGS_LIGHT);
    m_nMode = PROPERTY_GET(1);
    if (m_nMode == MODE_WALKER) {
        CGameObject_WayPoint* home = WayPointOf(this, m_nWayPoint);
        if (home) {
            m_vHome = WayPointPosition(home);
            if (CGameObject_WayPoint* far = home->GetLinkWayPoint())
                m_vFar = WayPointPosition(far);
        }
    }
    UpdateRotateAndPosition();
    switch (m_nMode) {
    case MODE_WALKER: EnterState(STATE_HOME); break;
    case MODE_CATAPULT: EnterState(STATE_WAIT); break;
    // The caged ogre is parked at the start of its roused clip. Once it is active and the clip
    // ends, UpdateState sends it to WAIT instead of on a walk.
    case MODE_CAGED:
        EnterState(STATE_ROUSED);
        SetActive(false);
        break;
    case MODE_STATIC:
        SetCurrentAnimation(7, true);
        LogState("stands");
        break;
    default: break;
    }
}

void CActor_Ogres::LogState(const char* what) const
{
    // One line a change, so that a run's log shows what each ogre did.
    char message[96];
    std::snprintf(message, sizeof(message), "ogre mode %d %s at %.0f %.0f %.0f", m_nMode, what, m_vPosition.X,
                  m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
}

void CActor_Ogres::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    CTavrixPhysicsGeom* body = m_pPhysicsGeom;
    if (!body)
        return;
    body->m_vPosition = m_vPosition;
    // The size follows the state on each call and the bounds are refreshed after it. EnterState
    // alone does not resize the body.
    body->SetSize(kRadius, isShortState(m_nState) ? kShortHalfHeight : kTallHalfHeight, kRadius);
    body->UpdateAABB();
    body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
}

void CActor_Ogres::EnterState(int state)
{
    const int previous = m_nState;
    m_nState = state;
    const std::string what = "state " + std::to_string(state);
    LogState(what.c_str());
    // Only home, walk and carry loop. The other clips must play once, because UpdateState leaves
    // those states on IsAnimationEnd.
    static const bool kLooped[10] = {true, false, true, false, true, false, false, false, false, false};
    if (state >= 0 && state <= 9)
        SetCurrentAnimation(state, kLooped[state]);
    if (state == STATE_THROW)
        m_fWaitTimer = 0.0f;
    // Where the ogre comes from decides the first turn: roused at home it heads out, after waiting
    // it heads back. ROUSED_AGAIN matches neither branch, so UpdateState sets its turn itself.
    if (state == STATE_WALK) {
        if (previous == STATE_ROUSED) {
            m_nWalkPhase = PHASE_TURN;
            m_nTurn = TURN_TO_FAR;
        } else if (previous == STATE_WAIT || previous == STATE_THROW || previous == STATE_WAIT2) {
            m_nWalkPhase = PHASE_TURN;
            m_nTurn = TURN_TO_HOME;
        }
    }
}

void CActor_Ogres::METHOD_ACTIVATE(int on)
{
    if (on == 1)
        SetActive(true);
}

void CActor_Ogres::ProcessHeorRoar()
{
    if (m_fDistanceToHero > kRoarReach)
        return;
    // Standing at home and the straight walk home answer a roar; during a turn or the walk out it
    // changes nothing.
    if (m_nState == STATE_HOME)
        EnterState(STATE_ROUSED);
    else if (m_nState == STATE_WALK && m_nWalkPhase == PHASE_TO_HOME)
        EnterState(STATE_ROUSED_AGAIN);
}

bool CActor_Ogres::RotateOgres(int turn)
{
    int target = 0;
    switch (turn) {
    case TURN_TO_FAR:
    // The difference is start minus destination, opposite to the walk itself. Back at home the
    // ogre takes the same heading as for setting out.
    case TURN_AT_HOME: target = CVectorHelper::DegreeFromCoordinate(m_vHome.X - m_vFar.X, m_vHome.Z - m_vFar.Z); break;
    case TURN_TO_HOME: target = CVectorHelper::DegreeFromCoordinate(m_vFar.X - m_vHome.X, m_vFar.Z - m_vHome.Z); break;
    case TURN_TO_CAMERA: {
        CGameCamera* camera = CameraOf(this);
        target = camera ? camera->m_nCameraYaw : 0;
        break;
    }
    default: break;
    }
    // A negative difference means the yaw has to grow. At -2500 two calls add 1000 each, and the
    // third finds -500 and snaps to the target, so the ogre cannot swing to and fro around it.
    const int d = CVectorHelper::DegreeDiff(target, m_nRotY);
    if (d < -kTurnStep) {
        // The mask keeps the yaw within 0 to 65535: 65000 + 1000 becomes 464.
        m_nRotY = (m_nRotY + kTurnStep) & 0xFFFF;
        return false;
    }
    if (d > kTurnStep) {
        m_nRotY = (m_nRotY - kTurnStep) & 0xFFFF;
        return false;
    }
    m_nRotY = target;
    return true;
}

// With the points 3000 apart and the target 1200 away this gives 1800. An ogre further from the
// target than the whole walk gets 0, not a negative length.
float CActor_Ogres::WalkedTowards(const vector3df& target) const
{
    const float behind = m_vHome.getDistanceFrom(m_vFar) - m_vPosition.getDistanceFrom(target);
    return behind > 0.0f ? behind : 0.0f;
}

bool CActor_Ogres::WalkTo(const vector3df& target)
{
    const float whole = m_vHome.getDistanceFrom(m_vFar);
    // Arrival is judged by the length walked, not by the distance left. Over 3000 in free steps of
    // 60, the 49th step makes 2940 and the next call puts the ogre exactly on the target.
    if (std::fabs(m_fWalked - whole) < kArrival) {
        m_vPosition = target;
        return true;
    }
    m_vWalkDir = target - m_vPosition;
    // An ogre already standing on the target has no direction to normalize, so it gets a zero
    // step.
    if (m_vWalkDir.getLength() != 0.0f)
        m_vWalkDir.normalize();
    else
        m_vWalkDir.set(0.0f, 0.0f, 0.0f);
    const vector3df before = m_vPosition;
    if (m_pBackGround) {
        _TavrixIntersect_Info info;
        int kind = 0;
        vector3df normal;
        // The ogre's own cylinder never stands in its way, out or home.
        m_pBackGround->MoveWithSpeed(m_vPosition, m_vWalkDir * kWalkStep, this, 1, &info, &kind, &normal);
    } else {
        m_vPosition += m_vWalkDir * kWalkStep;
    }
    // Adds the ground really covered, which may be less than a full step when the background
    // hinders the move.
    m_fWalked += m_vPosition.getDistanceFrom(before);
    return false;
}

void CActor_Ogres::MoveOgres()
{
    switch (m_nWalkPhase) {
    case PHASE_TURN:
        switch (m_nTurn) {
        case TURN_TO_FAR:
            if (RotateOgres(TURN_TO_FAR)) {
                // The length must be set anew before each straight walk, or WalkTo would go on
                // from the previous walk's sum and arrive at once. It need not be 0, since a roar
                // can turn the ogre round midway.
                m_fWalked = WalkedTowards(m_vFar);
                m_nWalkPhase = PHASE_TO_FAR;
            }
            break;
        case TURN_TO_CAMERA:
            if (RotateOgres(TURN_TO_CAMERA)) {
                // EnterState clears the timer only for a throw, so arrival has to clear it here.
                m_fWaitTimer = 0.0f;
                EnterState(STATE_WAIT2);
            }
            break;
        case TURN_TO_HOME:
            if (RotateOgres(TURN_TO_HOME)) {
                m_fWalked = WalkedTowards(m_vHome);
                m_nWalkPhase = PHASE_TO_HOME;
            }
            break;
        case TURN_AT_HOME:
            if (RotateOgres(TURN_AT_HOME))
                EnterState(STATE_SETTLE);
            break;
        default: break;
        }
        break;
    case PHASE_TO_FAR:
        if (WalkTo(m_vFar)) {
            m_nWalkPhase = PHASE_TURN;
            m_nTurn = TURN_TO_CAMERA;
        }
        break;
    case PHASE_TO_HOME:
        if (WalkTo(m_vHome)) {
            m_nWalkPhase = PHASE_TURN;
            m_nTurn = TURN_AT_HOME;
        }
        break;
    default: break;
    }
}

void CActor_Ogres::UpdateCarryActor()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* heroBox = hero ? hero->GetBeAttackBox() : nullptr;
    if (!heroBox || !m_pPhysicsGeom || !BoxesOverlap(*heroBox, props::BodyBox(m_pPhysicsGeom, 0.0f)))
        return;
    // A standing hero is first raised by 500; one in sub-state 2 of his jump is thrown from his
    // present height. In other states he is left alone.
    if (hero->m_nState == HERO_STATE_WAIT)
        hero->m_vPosition.Y += kLift;
    else if (hero->m_nState != HERO_STATE_JUMP || hero->subState != 2)
        return;
    hero->SetState(HERO_STATE_JUMP, 0, 0);
    hero->springLaunched = 1;
    // Set after SetState, so that these launch values are the ones that stand. A frame constant of
    // 100 would give 230 in frame mode 1 and 200 otherwise.
    hero->verticalSpeed = hero->frameConstants[8] * (props::FrameMode(this) == 1 ? 2.3f : 2.0f);
    hero->speed = 0.0f;
    hero->m_vPosition.X = m_vPosition.X;
    hero->m_vPosition.Z = m_vPosition.Z;
    EnterState(STATE_THROW);
}

void CActor_Ogres::UpdateState()
{
    switch (m_nState) {
    case STATE_ROUSED:
        if (IsAnimationEnd())
            EnterState(m_nMode == MODE_CAGED ? STATE_WAIT : STATE_WALK);
        break;
    case STATE_WALK: MoveOgres(); break;
    // The two waiting states play their clips once and hand over to each other. The timer runs on
    // across both, and a hero who comes and goes without a throw pauses it but does not reset it.
    case STATE_WAIT:
    case STATE_WAIT2:
        if (m_nMode != MODE_CATAPULT && m_nMode != MODE_CAGED) {
            // The cast drops the fraction of a millisecond: a frame of 16.7 adds 16, so the real
            // wait lasts somewhat longer than ten seconds.
            m_fWaitTimer += (float)(int)m_fFrameTime;
            if (m_fWaitTimer > kWaitMs)
                EnterState(STATE_WALK);
        }
        // A hero in reach holds the ogre back, even from a walk just begun.
        if (m_fDistanceToHero < kCarryReach)
            EnterState(STATE_READY);
        else if (m_nState == STATE_WAIT && IsAnimationEnd())
            EnterState(STATE_WAIT2);
        else if (m_nState == STATE_WAIT2 && IsAnimationEnd())
            EnterState(STATE_WAIT);
        break;
    case STATE_CARRY:
        // Entering needs a distance below 1000 and leaving one above it, so a hero at exactly 1000
        // does not make the ogre switch back and forth.
        if (m_fDistanceToHero > kCarryReach)
            EnterState(STATE_WAIT2);
        else
            UpdateCarryActor();
        break;
    case STATE_THROW:
    case STATE_READY:
        if (IsAnimationEnd())
            EnterState(STATE_CARRY);
        break;
    case STATE_ROUSED_AGAIN:
        if (IsAnimationEnd()) {
            EnterState(STATE_WALK);
            m_nWalkPhase = PHASE_TURN;
            m_nTurn = TURN_TO_FAR;
        }
        break;
    case STATE_SETTLE:
        if (IsAnimationEnd())
            EnterState(STATE_HOME);
        break;
    default: break;
    }
}

void CActor_Ogres::Update()
{
    if (m_bInCinematic) {
        UpdateCinematic();
        if (m_pSceneNode) {
            // A quaternion about Y takes the sine and cosine of half the angle, hence pi and not
            // two pi. Adding 32767 turns the model by practically half a turn.
            const double half = (double)(m_nRotY + 32767) * 3.14159265358979323846 / 65536.0;
            m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
            m_pSceneNode->setPosition(m_vPosition);
        }
        return;
    }
    UpdateForCameraClip();
    // Out of sight the whole machine stands still, wait timer and walk included.
    if (!IsVisiable())
        return;
    if (m_nMode == MODE_STATIC) {
        CActorBase::Update();
        UpdateRotateAndPosition();
        return;
    }
    UpdateState();
    CActorBase::Update();
    UpdateRotateAndPosition();
    // The button is requested only in the states in which ProcessHeorRoar would answer a roar.
    if (m_nMode != MODE_WALKER || m_fDistanceToHero >= kRoarReach)
        return;
    if (m_nState != STATE_HOME && !(m_nState == STATE_WALK && m_nWalkPhase == PHASE_TO_HOME))
        return;
    CGame* game = GameOf(this);
    if (CGamePad* pad = game && game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr)
        pad->m_bButton3Request = 1;
}

void CActor_Ogres::Save(void* buffer, int* size)
{
    if (m_nMode != MODE_CAGED) {
        *size = 0;
        return;
    }
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(m_SaveRecord, 1, m_nState);
    SetStatusRecordFloat(m_SaveRecord, 2, m_vPosition.X);
    SetStatusRecordFloat(m_SaveRecord, 3, m_vPosition.Y);
    SetStatusRecordFloat(m_SaveRecord, 4, m_vPosition.Z);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_Ogres::Load(void* buffer, int* size)
{
    if (m_nMode != MODE_CAGED) {
        *size = 0;
        return;
    }
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    vector3df at;
    // A position that is no finite number would carry the object (and what
    // it measures from it) out of every sum: the record is refused.
    if (!StatusRecordPosition(buffer, 2, at)) {
        *size = -1;
        return;
    }
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    // The record is kept in m_SaveRecord whatever its state, but only one saved as ROUSED moves
    // and hides the ogre.
    if (StatusRecordInt(m_SaveRecord, 1) != STATE_ROUSED)
        return;
    m_vPosition = at;
    m_bInView = 0;
    SetVisiable(false);
    SetActive(false);
    EnterState(STATE_ROUSED);
}
