/*
 * Moves a plank through a cycle of slide out, pause, slide back and, for endless kinds, a second
 * pause. Initialize picks model, body and travel from the kind; UpdateState then runs the cycle,
 * with Slide moving the plank and its passenger together. m_nDistance and m_nTimer start from zero
 * in each state, so every transition resets both.
 */
#include "CActor_CompandFlat.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "os.h"
#include "SaturatingMath.h"

using zoz::core::vector3df;

void CActor_CompandFlat::Initialize()
{
    CActorBase::Initialize();
    m_nKind = PROPERTY_GET(1);
    if (m_nKind < 1 || m_nKind > 4) {
        zoz::os::Printer::log("Stretching plank refused: its kind is not 1 to 4", "Design.lev", zoz::ELL_WARNING);
        SetActive(false);
        return;
    }
    const bool small = m_nKind <= 2;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(small ? "Actors/bat.bdae" : "Actors/bat2.bdae");
    AddNodeToScene();
    m_nTravel = small ? 800 : 1600;
    m_vBodyOffset = vector3df(-150.0f, 50.0f, 230.0f);
    if (small)
        props::AddBoxBody(this, m_vPosition + m_vBodyOffset, 300.0f, 50.0f, 560.0f, BODY_FLAGS_LIGHT);
    else
        props::AddBoxBody(this, m_vPosition + m_vBodyOffset, 700.0f, 200.0f, 1200.0f, BODY_FLAGS_LIGHT);
    m_pDummy = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    m_nSpeed = PROPERTY_GET(2);
    m_nPause = PROPERTY_GET(3);
    m_nFirstShortening = PROPERTY_GET(4);
    m_vDirection = m_vDirectionPoint - m_vPosition;
    m_vDirection.normalize();
    m_nState = IsEndless() ? STATE_OUT : STATE_IDLE;
    m_nTimer = m_nDistance = 0;
    UpdateRotateAndPosition();
}

int CActor_CompandFlat::TravelLimit(bool out) const
{
    // The start counts as lying part of the way out. With a travel of 800 and a shortening of 300
    // the first slide is limited to 500, but the way back to the full 800, about 300 behind the
    // start; later slides use 800 both ways.
    return out && !m_bFirstRunDone ? SaturatingSub(m_nTravel, m_nFirstShortening) : m_nTravel;
}

bool CActor_CompandFlat::Slide(int sign, int limit)
{
    // The frame time is in milliseconds: speed 300 over a 20 ms frame gives a step of 6.
    int step = FloatToInt((float)m_nSpeed * m_fFrameTime / 1000.0f);
    m_nDistance = SaturatingAdd(m_nDistance, step);
    const bool passed = m_nDistance > limit;
    if (passed)
        step = SaturatingSub(m_nDistance, limit);
    const float signed_ = (float)SaturatingMul(sign, step);
    m_vPosition += m_vDirection * signed_;
    m_Passenger.Carry(vector3df(signed_ * m_vDirection.X, 0.0f, signed_ * m_vDirection.Z), 1);
    return passed;
}

void CActor_CompandFlat::UpdateState()
{
    switch (m_nState) {
    case STATE_OUT:
        if (Slide(1, TravelLimit(true))) {
            m_nState = STATE_PAUSED_OUT;
            m_nTimer = m_nDistance = 0;
            m_bFirstRunDone = true;
        }
        break;
    case STATE_PAUSED_OUT:
        m_nTimer = SaturatingAdd(m_nTimer, (int)m_fFrameTime);
        if (m_nTimer > m_nPause) {
            m_nState = STATE_BACK;
            m_nTimer = m_nDistance = 0;
        }
        break;
    case STATE_BACK:
        if (Slide(-1, TravelLimit(false))) {
            m_nState = IsEndless() ? STATE_PAUSED_IN : STATE_IDLE;
            m_nTimer = m_nDistance = 0;
        }
        break;
    case STATE_PAUSED_IN:
        m_nTimer = SaturatingAdd(m_nTimer, (int)m_fFrameTime);
        if (m_nTimer > m_nPause) {
            m_nState = STATE_OUT;
            m_nTimer = m_nDistance = 0;
        }
        break;
    default: break;
    }
}

void CActor_CompandFlat::Update()
{
    if (IsVisiable()) {
        CActorBase::Update();
        // Moves the plank before the model and body are placed, so both take this frame's
        // position. A hidden plank stands still, its pause timer included.
        UpdateState();
        UpdateRotateAndPosition();
    }
    m_Passenger.Update(this);
    UpdateForCameraClip();
}

void CActor_CompandFlat::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    CTavrixPhysicsGeom* body = m_pPhysicsGeom;
    if (!body)
        return;
    if (m_pDummy) {
        // The dummy's absolute position is read next and would lag behind the plank's move without
        // this refresh.
        m_pSceneNode->updateAbsolutePosition(true);
        body->m_vPosition = m_pDummy->getAbsolutePosition();
    } else {
        body->m_vPosition = m_vPosition + m_vBodyOffset;
    }
    body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

void CActor_CompandFlat::METHOD_ACTIVATE(int)
{
    // The argument is not read. A call while the plank is moving or pausing changes nothing, so
    // calls do not queue up.
    if ((m_nKind == 2 || m_nKind == 4) && m_nState == STATE_IDLE) {
        m_nState = STATE_OUT;
        m_nTimer = m_nDistance = 0;
    }
}
