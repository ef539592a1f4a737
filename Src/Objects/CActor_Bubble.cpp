/*
 * Runs a ball that hits the hero on contact while it glows and, once burst, waits for its clip to
 * end before it loses its body and its node is hidden. One scale, taken from property 1, sizes the
 * model, the body and the height at which the ball floats. Save and Load only matter for a glowing
 * ball, which gets its body back.
 */
#include "CActor_Bubble.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstring>

using zoz::core::vector3df;

void CActor_Bubble::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/light_ball.bdae");
    // Property 1 is a percentage: 240 gives 2.4, so the ball is raised by 816 and its body
    // measures 720 x 1680 x 720.
    m_fScale = (float)PROPERTY_GET(1) / 100.0f;
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    AddNodeToScene();
    m_vPosition.Y += 340.0f * m_fScale;
    addBody();
    UpdateRotateAndPosition();
    m_nState = STATE_GLOWING;
    SetCurrentAnimation(0, true);
}

void CActor_Bubble::addBody()
{
    const float s = m_fScale;
    AddBody(this, 4, 300.0f * s, 700.0f * s, 300.0f * s, BODY_FLAGS_LIGHT);
}

void CActor_Bubble::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

zoz::core::aabbox3df* CActor_Bubble::GetBeAttackBox()
{
    // Without a body the box keeps its last value, which is why CheckHit tests for the body first.
    if (m_pPhysicsGeom)
        m_BeAttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_BeAttackBox;
}

void CActor_Bubble::CheckHit()
{
    CActor_Hero* hero = HeroOf(this);
    // A ball of no size (property 1 of 0) stings nobody.
    if (!hero || !m_pPhysicsGeom || !(m_fScale > 0.0f))
        return;
    HitHeroIfTouching(hero, *GetBeAttackBox(), this, 0, 0, 10);
}

void CActor_Bubble::METHOD_ACTIVATE(int on)
{
    if (on != 0)
        return;
    m_nState = STATE_BURSTING;
    SetCurrentAnimation(1, false);
}

void CActor_Bubble::Update()
{
    // Nothing but the camera test runs while the ball is hidden: it hits nobody, and a burst is
    // not finished until it is shown again.
    if (!IsVisiable()) {
        UpdateForCameraClip();
        return;
    }
    CActorBase::Update();
    // A bursting ball no longer hits; it only waits for clip 1 to end.
    if (m_nState == STATE_GLOWING) {
        CheckHit();
    } else if (IsAnimationEnd()) {
        SetActive(false);
        RemoveBody(this);
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
    }
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CActor_Bubble::Save(void* buffer, int* size)
{
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    // Clears all five words first, so the three not written below are saved as zero.
    std::memset(buffer, 0, RECORD_SIZE);
    SetStatusRecordInt(buffer, 0, PROPERTY_GET(0));
    SetStatusRecordInt(buffer, 1, m_nState);
}

void CActor_Bubble::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    if (StatusRecordInt(buffer, 1) != STATE_GLOWING)
        return;
    PROPERTY_SET(0, StatusRecordInt(buffer, 0));
    // At the position already raised by Initialize.
    addBody();
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    m_nState = STATE_GLOWING;
    SetCurrentAnimation(0, true);
}
