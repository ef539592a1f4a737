/*
 * Swings between two states, a plank in place and a plank fallen, and keeps the scene node and the
 * physics body in step with them. Scripts and Load both end in SetState, which lowers the body
 * from wherever it is at that moment. UpdateRotateAndPosition sets the body to an absolute place,
 * so it runs before a plank is put back.
 */
#include "CActor_BridgePiece.h"

#include "CGameObjects.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float kFallenDrop = 10000.0f;

} // namespace

void CActor_BridgePiece::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/hanging_bridge.bdae");
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition, 700.0f, 40.0f, 400.0f, BODY_FLAGS_SOLID);
    UpdateRotateAndPosition();
}

void CActor_BridgePiece::SetState(int state, int silent)
{
    m_nPlankState = state;
    if (state == STATE_IN_PLACE) {
        SetCurrentAnimation(0, true);
    } else if (state == STATE_FALLEN) {
        SetCurrentAnimation(1, false);
        // The position is written directly, so the bounding box has to be refreshed here or it
        // would stay at the bridge.
        if (m_pPhysicsGeom) {
            m_pPhysicsGeom->m_vPosition.Y -= kFallenDrop;
            m_pPhysicsGeom->UpdateAABB();
        }
        if (silent != 1)
            props::PlaySound(CRandom::Random(0, 1) == 0 ? 361 : 360);
    }
}

void CActor_BridgePiece::METHOD_ACTIVATE(int n)
{
    // 2 puts the plank back and still leaves the actor active; a value such as 3 sets the flag but
    // leaves the plank as it is.
    m_bActive = n > 0 ? 1 : 0;
    if (n == 1) {
        SetState(STATE_FALLEN, 0);
    } else if (n == 2) {
        UpdateRotateAndPosition();
        SetState(STATE_IN_PLACE, 0);
    }
}

void CActor_BridgePiece::UpdateRotateAndPosition()
{
    vector3df d(1.0f, 0.0f, 0.0f);
    if (m_pRecord) {
        // Widened to 64 bits before subtracting, so coordinates far apart do not overflow on the
        // way to float.
        d.set((float)((long long)m_pRecord->m_DirectionPoint[0] - m_pRecord->m_Position[0]),
              (float)((long long)m_pRecord->m_DirectionPoint[1] - m_pRecord->m_Position[1]),
              (float)((long long)m_pRecord->m_DirectionPoint[2] - m_pRecord->m_Position[2]));
    }
    // Z is mirrored: a direction point 500 below the position on Z gives facing (0, 0, 1), hence
    // no turn, and the body sits at +100 X, -200 Z from the plank.
    vector3df facing(d.X, d.Y, -d.Z);
    facing.normalize();
    const quaternion turn = RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), facing);
    if (m_pSceneNode) {
        m_pSceneNode->setRotation(turn);
        m_pSceneNode->setPosition(m_vPosition);
    }
    props::FollowBodyAt(this, m_vPosition + turn * vector3df(100.0f, 0.0f, -200.0f));
}

void CActor_BridgePiece::Update()
{
    UpdateForCameraClip();
    if (IsVisiable())
        CActor_DestoryAble::Update();
}

void CActor_BridgePiece::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    // Load reads only the second word.
    SetStatusRecordInt(buffer, 0, m_nPlankState != STATE_FALLEN ? 1 : 0);
    SetStatusRecordInt(buffer, 1, m_nPlankState);
}

void CActor_BridgePiece::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    // The body goes back under the plank before the state is set: after a
    // fall it lies 10,000 below, so a plank restored in place would carry no
    // one, and one restored fallen would sink another 10,000 each time.
    UpdateRotateAndPosition();
    SetState(StatusRecordInt(buffer, 1), 1);
}
