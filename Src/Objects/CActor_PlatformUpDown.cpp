/*
 * Cycles a platform between a bottom, RISE units below its placed position, and the top, pausing
 * at both ends. Update counts the timer, moves the offset in the current state and then lets the
 * body follow. Start mode 0 begins after a delay, mode 1 waits for METHOD_ACTIVATE.
 */
#include "CActor_PlatformUpDown.h"

#include "ActorPatterns.h"
#include "CTavrixPhysicsGeom.h"
#include "SaturatingMath.h"

using zoz::core::vector3df;

void CActor_PlatformUpDown::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/box_02.bdae");
    AddNodeToScene();
    const int mode = PROPERTY_GET(4);
    m_nStartMode = mode == 0 || mode == 1 ? mode : 0;
    m_nStartDelay = PROPERTY_GET(1);
    m_nPause = PROPERTY_GET(2);
    // A property of 100 gives about 1.5 units per ms.
    m_fSpeed = (float)PROPERTY_GET(3) / 66.6667f;
    m_vBottom = m_vPosition - vector3df(0.0f, (float)RISE, 0.0f);
    m_vOffset = vector3df(0.0f, 0.0f, 0.0f);
    m_vPosition = m_vBottom;
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 360.0f, (float)RISE, 360.0f);
    m_nState = STATE_WAITING;
    m_nTimer = 0;
    UpdateRotateAndPosition();
}

void CActor_PlatformUpDown::EnterState(int state)
{
    m_nState = state;
    // Restarted on every entry, so each pause counts from the moment its state began.
    m_nTimer = 0;
}

void CActor_PlatformUpDown::Update()
{
    // Counts a fixed step per update, not the frame time. Saturating keeps a platform that waits
    // long for a script from overflowing the timer.
    m_nTimer = SaturatingAdd(m_nTimer, CLOCK_STEP);
    const float step = (float)FloatToInt(m_fSpeed * m_fFrameTime);
    switch (m_nState) {
    case STATE_WAITING:
        if (m_nStartMode == 0 && m_nTimer >= m_nStartDelay)
            EnterState(STATE_RISING);
        break;
    case STATE_RISING:
        m_vOffset.Y += step;
        m_vPosition = m_vBottom + m_vOffset;
        // Tested with >= because whole steps need not land exactly on RISE.
        if (m_vOffset.Y >= (float)RISE)
            EnterState(STATE_TOP);
        break;
    case STATE_TOP:
        if (m_nTimer >= m_nPause)
            EnterState(STATE_SINKING);
        break;
    case STATE_SINKING:
        m_vOffset.Y -= step;
        m_vPosition = m_vBottom + m_vOffset;
        if (m_vOffset.Y <= 0.0f)
            EnterState(STATE_BOTTOM);
        break;
    case STATE_BOTTOM:
        if (m_nTimer >= m_nPause)
            EnterState(STATE_RISING);
        break;
    default: break;
    }
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CActor_PlatformUpDown::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_PlatformUpDown::METHOD_ACTIVATE(int on)
{
    // The offset is kept, so a call while sinking turns the platform upward from where it is.
    if (m_nStartMode == 1 && on > 0)
        EnterState(STATE_RISING);
}
