/*
 * Moves the platform along its stored way points and keeps model, body, shadow and passenger in
 * step with it. Each update first runs the motion, where UpdatePosition chooses a step and
 * MoveBySpeed applies it and carries the passenger, then places the shadow and the body, and last
 * updates the passenger record. That record feeds back into the motion, since a resting platform
 * starts when it shows a rider. m_nCurPoint is the point last reached, and m_nPrevState remembers
 * the direction through a wait at either end.
 */
#include "CActor_Platform.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

#include <cmath>
#include <cstring>

using zoz::core::vector3df;

namespace {

const float kBodyX = 400.0f, kBodyY = 300.0f, kBodyZ = 500.0f;
// Where the body's centre stands below the platform: at rest, when placed
// on a way point, and while a move carries the passenger.
const float kBodyDrop = 300.0f, kBodyDropPlaced = 220.0f, kBodyDropMoving = 200.0f;
const int kAnimation = 1;
// A way point's wait counts 30 Hz frames.
const float kWaitUnitMs = 33.3333f;
// The last stretch is taken whole when it is shorter than 1.1 steps: with a step of 30, any rest
// below 33. This avoids a tiny extra move before the point.
const float kArriveSteps = 1.1f;

} // namespace

CActor_Platform::CActor_Platform() = default;

CActor_Platform::~CActor_Platform() { props::ReleaseNode(m_pShadowNode); }

// The turn is set before UpdateAABB because the bounds of a turned box depend on it.
void CActor_Platform::PlaceBody(float dy)
{
    CTavrixPhysicsGeom* body = m_pPhysicsGeom;
    if (!body)
        return;
    body->m_vPosition = m_vPosition - vector3df(0.0f, dy, 0.0f);
    body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

// All states share one clip. m_nPrevState is not touched here, so callers that need it must store
// it before the call.
void CActor_Platform::EnterState(int state)
{
    m_nState = state;
    SetCurrentAnimation(kAnimation, true);
}

void CActor_Platform::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/platform.bdae");
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            m_pShadowNode->setVisible(false);
            props::AddToSceneRoot(m_pShadowNode);
        }
    }
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, kBodyX, kBodyY, kBodyZ);
    PlaceBody(kBodyDrop);
    AddNodeToScene();
    // m_nMoving changes when the hero boards, while m_nStartsMoving keeps the level's setting,
    // which Save, Load and METHOD_ACTIVATE go by.
    m_nStartsMoving = m_nMoving = PROPERTY_GET(2);
    EnterState(m_nStartsMoving ? STATE_FORWARD : STATE_REST);
    UpdateShadow();

    // A looped route is followed round again up to the last slot; the
    // platform shuttles between the first and the last point read.
    const SWayPointChain chain
        = ReadWayPointChain(WayPointOf(this, m_nWayPoint), MAX_POINTS, WAYPOINT_LOOP_GOES_ROUND);
    for (size_t i = 0; i < chain.points.size(); ++i) {
        m_vPoint[i] = WayPointPosition(chain.points[i]);
        m_nWait[i] = chain.points[i]->m_nParameter;
        m_nLastPoint = (int)i;
    }
    m_nCurPoint = 0;
    InitiRotateAndPosition();
}

void CActor_Platform::InitiRotateAndPosition()
{
    // Without way points the platform stays where the level put it.
    if (m_nLastPoint != -1)
        m_vPosition = m_vPoint[m_nCurPoint];
    CActorBase::UpdateRotateAndPosition();
    PlaceBody(kBodyDropPlaced);
    m_vMoveDir = CVectorHelper::Vec3FromDegreeAndLen(1.0f, m_nRotY);
}

void CActor_Platform::Update()
{
    UpdateForCameraClip();
    UpdateRotateAndPosition();
    m_Passenger.Update(this);
}

void CActor_Platform::UpdateRotateAndPosition()
{
    UpdatePosition();
    UpdateShadow();
    // Brings the body back to 300 below, after MoveBySpeed held it at 200 while carrying the
    // passenger.
    PlaceBody(kBodyDrop);
}

void CActor_Platform::UpdatePosition()
{
    // Boarding only switches the state; the first step follows on the next update.
    if (m_nMoving == 0) {
        if (m_Passenger.IsRiding()) {
            m_nMoving = 1;
            m_nPrevState = m_nState;
            EnterState(STATE_FORWARD);
        }
        return;
    }
    // A path of fewer than two points leads nowhere: the platform stays.
    if (!HasRoute())
        return;
    if (m_nState == STATE_WAIT) {
        // A way point's wait may outlast the int range of ms: the timer
        // stops at its top.
        m_nWaitTimer = FloatToInt((float)m_nWaitTimer + m_fFrameTime);
        // A wait of 30 units comes to about 1000 ms.
        if ((float)m_nWaitTimer >= (float)m_nWait[m_nCurPoint] * kWaitUnitMs) {
            // The stored direction is the one the platform arrived with, so it leaves the opposite
            // way. The code below then moves it in this same update.
            if (m_nPrevState == STATE_FORWARD || m_nPrevState == STATE_BACKWARD) {
                const int next = m_nPrevState == STATE_FORWARD ? STATE_BACKWARD : STATE_FORWARD;
                m_nPrevState = STATE_WAIT;
                EnterState(next);
            }
            m_nWaitTimer = 0;
        }
    }
    // Property 3 is the distance per 66.6667 ms: a value of 20 gives a step of 10 in a frame of
    // 33.3333 ms.
    const float step = (float)PROPERTY_GET(3) * (m_fFrameTime / 66.6667f);
    if (m_nState != STATE_FORWARD && m_nState != STATE_BACKWARD)
        return;
    const bool forward = m_nState == STATE_FORWARD;
    const int target = m_nCurPoint + (forward ? 1 : -1);
    // Keeps the index inside the points that were read.
    if (target < 0 || target > m_nLastPoint)
        return;
    vector3df d = m_vPoint[target] - m_vPosition;
    const float length = d.getLength();
    if (length < kArriveSteps * step) {
        m_nCurPoint = target;
        // Moving by the whole remainder lands the platform on the point, so no error builds up
        // from trip to trip.
        MoveBySpeed(d);
        // Points between the ends are passed without a wait, whatever wait they hold.
        const bool atEnd = forward ? m_nCurPoint >= m_nLastPoint : m_nCurPoint <= 0;
        if (atEnd) {
            m_nPrevState = m_nState;
            EnterState(STATE_WAIT);
        }
        return;
    }
    // With a speed of 0 the platform can stand on its target with a length of 0; the test avoids
    // dividing by it.
    vector3df move = length > 0.0f ? d * (step / length) : vector3df(0.0f, 0.0f, 0.0f);
    MoveBySpeed(move);
}

void CActor_Platform::MoveBySpeed(vector3df& delta)
{
    m_vPosition += delta;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    PlaceBody(kBodyDropMoving);
    m_vMoveDir = delta;
    if (delta.getLength() > 0.0f)
        m_vMoveDir.normalize();
    // Only the level part of the move is handed to the passenger; the height is left out.
    m_Passenger.Carry(vector3df(delta.X, 0.0f, delta.Z), 1);
}

void CActor_Platform::UpdateShadow()
{
    if (!m_pShadowNode || !m_pBackGround)
        return;
    _TavrixIntersect_Info info;
    float ground = 0.0f;
    // When no ground is found the shadow keeps its last place.
    if (!m_pBackGround->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y - 100.0f, &ground, this, 1,
                                           &info))
        return;
    m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 20.0f, m_vPosition.Z));
    m_pShadowNode->setScale(vector3df(3.0f, 3.0f, 3.0f));
    // A normal of zero length gives no slope, so the shadow keeps its rotation.
    if (info.normal.getLength() > 0.0f)
        m_pShadowNode->setRotation(RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), info.normal));
}

void CActor_Platform::UpdateForCameraClip()
{
    CGameCamera* camera = CameraOf(this);
    CActor_Hero* hero = HeroOf(this);
    for (int route = 0; route < 3; ++route)
        m_pCameraRouteNode[route] =
            camera && hero ? camera->FindNearestNodeFromRoute(hero->m_vPosition, 90000.0f, route) : nullptr;
    const int inView = camera && camera->IsActorInView(this) ? 1 : 0;
    // Model and shadow are switched only when the answer changes.
    if (inView == m_bInView)
        return;
    SetVisiable(inView != 0);
    if (m_pShadowNode)
        m_pShadowNode->setVisible(inView != 0);
    m_bInView = inView;
}

void CActor_Platform::METHOD_ACTIVATE(int on)
{
    if (on != 1 || m_nStartsMoving != 0)
        return;
    // Clearing this makes UpdatePosition wait for a rider again.
    m_nMoving = 0;
    EnterState(STATE_REST);
    m_nCurPoint = 0;
    if (m_nLastPoint != -1)
        m_vPosition = m_vPoint[0];
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    PlaceBody(kBodyDropPlaced);
}

void CActor_Platform::Save(void* buffer, int* size)
{
    if (m_nStartsMoving) {
        *size = 0;
        return;
    }
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    m_SaveBlock[0] = 0;
    m_SaveBlock[1] = m_nState;
    std::memcpy(&m_SaveBlock[2], &m_vPosition.X, 4);
    std::memcpy(&m_SaveBlock[3], &m_vPosition.Y, 4);
    std::memcpy(&m_SaveBlock[4], &m_vPosition.Z, 4);
    for (int i = 0; i < SAVE_SIZE / 4; ++i)
        SetStatusRecordInt(buffer, i, m_SaveBlock[i]);
}

void CActor_Platform::Load(void* buffer, int* size)
{
    if (m_nStartsMoving) {
        *size = 0;
        return;
    }
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    for (int i = 0; i < SAVE_SIZE / 4; ++i)
        m_SaveBlock[i] = StatusRecordInt(buffer, i);
    // The saved position is not applied: a platform at rest goes back to its first point.
    if (m_SaveBlock[1] != STATE_REST)
        return;
    METHOD_ACTIVATE(1);
    // A rider still remembered here would set the platform off again at the next update.
    m_Passenger.Clear();
}
