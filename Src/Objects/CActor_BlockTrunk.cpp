/*
 * Runs a three-state machine in which each state has its own animation. METHOD_ACTIVATE leaves a
 * fall request in m_bFallRequest, and Update acts on it in the standing state, so a request made
 * out of view waits until the trunk is visible. ProcessFalling then runs once a visible frame
 * until the animation ends, and the fallen state gives the box body its size and place.
 */
#include "CActor_BlockTrunk.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const float kAlongReach = 250.0f, kSideReach = 300.0f;
const int kDamage = 10;

} // namespace

void CActor_BlockTrunk::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/push_trunk.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    // A body of no size while the trunk stands: it blocks nothing.
    props::AddBoxBody(this, m_vPosition, 0.0f, 0.0f, 0.0f, BODY_FLAGS_SOLID);
    // The node joins the scene before it is placed and before EnterState starts its first
    // animation.
    AddNodeToScene();
    UpdateRotateAndPosition();
    EnterState(STATE_STANDING);
    m_bFallRequest = false;
}

void CActor_BlockTrunk::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_STANDING: SetCurrentAnimation(0, true); break;
    case STATE_FALLING: SetCurrentAnimation(1, false); break;
    case STATE_FALLEN: SetCurrentAnimation(2, true); break;
    default: break;
    }
}

void CActor_BlockTrunk::METHOD_ACTIVATE(int on)
{
    switch (on) {
    case 1: m_bFallRequest = true; break;
    case 0:
        EnterState(STATE_STANDING);
        m_bFallRequest = false;
        break;
    default: break;
    }
}

void CActor_BlockTrunk::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_BlockTrunk::Update()
{
    UpdateForCameraClip();
    // Out of view nothing advances: neither a waiting request nor a fall in progress.
    if (!IsVisiable())
        return;
    switch (m_nState) {
    case STATE_STANDING:
        if (m_bFallRequest)
            EnterState(STATE_FALLING);
        break;
    case STATE_FALLING: ProcessFalling(); break;
    case STATE_FALLEN:
        // The fallen trunk is a log along the world's axes, whatever its yaw.
        if (CTavrixPhysicsGeom* body = m_pPhysicsGeom) {
            body->SetSize(800.0f, 100.0f, 150.0f);
            body->m_vPosition = m_vPosition + vector3df(800.0f, 100.0f, 150.0f);
            body->UpdateAABB();
        }
        break;
    default: break;
    }
}

void CActor_BlockTrunk::ProcessFalling()
{
    const vector3df head = props::ChildPosition(m_pSceneNode, "DummyHead");
    const vector3df tail = props::ChildPosition(m_pSceneNode, "DummyTail");
    vector3df axis = head - tail;
    CActor_Hero* hero = HeroOf(this);
    // A model without its two end points gives the trunk no length to hit with.
    if (hero && axis.getLength() > 0.0f) {
        axis.normalize();
        const vector3df middle = (head + tail) * 0.5f;
        const vector3df r = middle - hero->m_vPosition;
        // A quarter turn of the axis in the ground plane: an axis of (1, 0, 0) gives a side of (0,
        // 0, 1). An upright axis gives zero, which must not be normalised.
        vector3df side(-axis.Z, 0.0f, axis.X);
        if (side.getLength() > 0.0f)
            side.normalize();
        // Distances are measured from the trunk's middle as projections: a hero 200 along and 100
        // aside is within reach, one 260 along is not. No earlier hit is remembered here, so
        // IsAttackAble is asked again on each frame of the fall.
        if (std::fabs(r.dotProduct(axis)) < kAlongReach && std::fabs(r.dotProduct(side)) < kSideReach
            && hero->IsAttackAble(0))
            props::HitHero(hero, this, 0, kDamage);
    }
    if (IsAnimationEnd()) {
        EnterState(STATE_FALLEN);
        // Drops a request repeated during the fall.
        m_bFallRequest = false;
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->OpenSfxShakeScreen(0, 0, 0);
    }
}
