/*
 * Cycles a board through timed states: a first delay, then solid, warning and open, and back to
 * solid. UpdateState adds the frame time to m_nTimer and compares it with the limit of the current
 * state, while EnterState resets the timer and switches the animation, the sand and the body
 * together. State changes should therefore go through EnterState, or these fall out of step.
 */
#include "CActor_Board.h"

#include "ActorPatterns.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

#include <cmath>

using zoz::core::vector3df;

// The sand is a second node beside the actor's own model, so it is let go here.
CActor_Board::~CActor_Board() { props::ReleaseNode(m_pSandNode); }

void CActor_Board::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/board3.bdae");
    AddNodeToScene();
    if (!m_pPhysicsGeom)
        if (CTavrixPhysicsGeom* body = props::AddBoxBody(this, m_vPosition + vector3df(0.0f, 0.0f, 65.0f), 340.0f,
                                                          40.0f, 400.0f, BODY_FLAGS_SOLID)) {
            // Whole degrees, set once: the board's body never moves.
            body->SetRotationY((float)(m_nRotY * 360 / 65536));
            body->UpdateAABB();
        }
    if (!m_pSandNode) {
        m_pSandNode = LoadActorScene("Actors/sand_effect1.bdae");
        if (m_pSandNode) {
            m_pSandNode->setPosition(m_vPosition);
            m_pSandNode->setVisible(false);
            props::AddToSceneRoot(m_pSandNode);
            if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pSandNode))
                timeline->setLoop(true);
        }
    }
    m_nFirstDelay = PROPERTY_GET(1);
    m_nSolidTime = PROPERTY_GET(2);
    m_nOpenTime = PROPERTY_GET(3);
    // Set directly, because the start state has no animation or body change of its own in
    // EnterState.
    m_nState = STATE_START;
    m_nTimer = 0;
    UpdateRotateAndPosition();
}

void CActor_Board::EnterState(int state)
{
    m_nState = state;
    // Each state counts from zero; time beyond the last limit is not carried over.
    m_nTimer = 0;
    switch (state) {
    case STATE_SOLID:
        SetCurrentAnimation(0, false);
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = 1;
        break;
    case STATE_WARNING:
        if (m_pSandNode)
            m_pSandNode->setVisible(true);
        SetCurrentAnimation(3, true);
        break;
    case STATE_OPEN:
        if (m_pSandNode)
            m_pSandNode->setVisible(false);
        SetCurrentAnimation(1, false);
        // The body is switched off and not removed, so that the solid state can switch it on
        // again.
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = 0;
        break;
    default: break;
    }
}

void CActor_Board::Update()
{
    UpdateForCameraClip();
    // The timer stands still out of view, and the cycle resumes where it stopped.
    if (!IsVisiable())
        return;
    UpdateState();
    UpdateRotateAndPosition();
}

void CActor_Board::UpdateState()
{
    // The cast drops the fraction, so a frame of 16.7 ms counts as 16. The limits below must be
    // exceeded, not just met: at 16 a frame, the 1000 ms warning ends on frame 63, at 1008.
    m_nTimer = SaturatingAdd(m_nTimer, (int)m_fFrameTime);
    switch (m_nState) {
    case STATE_START:
        if (m_nTimer > m_nFirstDelay)
            EnterState(STATE_SOLID);
        break;
    case STATE_SOLID:
        if (m_nTimer > m_nSolidTime)
            EnterState(STATE_WARNING);
        break;
    case STATE_WARNING:
        if (m_nTimer > WARNING_MS)
            EnterState(STATE_OPEN);
        break;
    case STATE_OPEN:
        if (m_nTimer > m_nOpenTime)
            EnterState(STATE_SOLID);
        break;
    default: break;
    }
}

void CActor_Board::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!m_pSandNode)
        return;
    // A full turn is 65536 units. For m_nRotY 16384, a is a quarter turn, which puts the sand at X
    // + 350 with Z unchanged; for 0 it lies at Z - 350.
    const float a = (float)m_nRotY * 6.2831853f / 65536.0f;
    m_pSandNode->setRotation(zoz::core::quaternion(0.0f, std::sin(a / 2.0f), 0.0f, std::cos(a / 2.0f)));
    m_pSandNode->setPosition(vector3df(m_vPosition.X + 350.0f * std::sin(a), m_vPosition.Y,
                                       m_vPosition.Z - 350.0f * std::cos(a)));
}
