/*
 * Plays a door's slide clip on command and then holds an open clip, while the solid body tracks a
 * node of the model. State changes go through EnterState, which keeps the clip in step with
 * m_nState. Update ends the slide and moves the body only while the hero is near.
 */
#include "CActor_SildeDoor.h"

#include "ActorPatterns.h"
#include "CTavrixPhysicsGeom.h"
#include "DoorSupport.h"
#include "ISceneNode.h"
#include "PropSupport.h"

namespace {

const float kShownWithin = 20000.0f;

} // namespace

CActor_SildeDoor::~CActor_SildeDoor() { RemoveBody(this); }

void CActor_SildeDoor::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/slidedoor_anim.bdae");
    AddNodeToScene();
    m_pDummyNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    props::AddBoxBody(this, m_vPosition, 800.0f, 2000.0f, 200.0f, BODY_FLAGS_SOLID);
    EnterState(STATE_CLOSED);
}

void CActor_SildeDoor::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    if (!m_pPhysicsGeom)
        return;
    // The body keeps the rotation it was made with; its bounds follow the
    // slide, so that the open door no longer stands in the way.
    m_pPhysicsGeom->m_vPosition = doors::NodePosition(this, m_pDummyNode);
    m_pPhysicsGeom->UpdateAABB();
}

void CActor_SildeDoor::EnterState(int state)
{
    m_nState = state;
    // Property 1 picks a pair of clips, slide then open: 1 and 2 when it is non-zero, 3 and 4 when
    // it is zero.
    const bool second = PROPERTY_GET(1) != 0;
    switch (state) {
    case STATE_CLOSED: SetCurrentAnimation(0, true); break;
    case STATE_SLIDING: SetCurrentAnimation(second ? 1 : 3, false); break;
    case STATE_OPEN: SetCurrentAnimation(second ? 2 : 4, true); break;
    default: break;
    }
}

void CActor_SildeDoor::METHOD_ACTIVATE(int on)
{
    if (on > 0)
        EnterState(STATE_SLIDING);
}

void CActor_SildeDoor::Update()
{
    CalculateToHeroDistance();
    if (m_fDistanceToHero > kShownWithin) {
        SetVisiable(false);
        m_bInView = 0;
        // The early return also holds the state: a door whose slide is under way stays in
        // STATE_SLIDING until the hero is back within 20000.
        return;
    }
    SetVisiable(true);
    m_bInView = 1;
    if (m_nState == STATE_SLIDING && IsAnimationEnd())
        EnterState(STATE_OPEN);
    UpdateRotateAndPosition();
}

void CActor_SildeDoor::Save(void*, int* size) { *size = 0; }

void CActor_SildeDoor::Load(void*, int* size)
{
    *size = 0;
    EnterState(STATE_CLOSED);
}
