/*
 * Runs a four-clip cycle from the hero's presence and jump phase. Update finds the hero on the
 * leaf first, then lets UpdateState judge him, then moves the body along. The states follow one
 * another in a fixed ring.
 */
#include "CActor_Lotus.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CTavrixPhysicsGeom.h"
#include "PlatformPassenger.h"

void CActor_Lotus::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/lotus.bdae");
    AddNodeToScene();
    AddBody(this, CTavrixPhysicsGeom::TYPE_CYLINDER, 500.0f, 100.0f, 300.0f);
    UpdateRotateAndPosition();
    EnterState(STATE_IDLE);
}

void CActor_Lotus::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_DIPPING: SetCurrentAnimation(1, false); break;
    case STATE_LOADED: SetCurrentAnimation(2, true); break;
    case STATE_SPRINGING: SetCurrentAnimation(3, false); break;
    default: break;
    }
}

void CActor_Lotus::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    m_pOccupant = HeroStandingOn(this);
    UpdateState();
    UpdateRotateAndPosition();
}

void CActor_Lotus::UpdateState()
{
    const CActor_Hero* hero = m_pOccupant;
    const bool jumping = hero && hero->state == HERO_STATE_JUMP;
    switch (m_nState) {
    case STATE_IDLE:
        // Only a hero in a jump's subState 2 starts the dip; one who walks on leaves the leaf
        // idle.
        if (jumping && hero->subState == 2)
            EnterState(STATE_DIPPING);
        break;
    case STATE_DIPPING:
        // A jump made during the dip is not looked at until this clip has ended.
        if (IsAnimationEnd())
            EnterState(STATE_LOADED);
        break;
    case STATE_LOADED:
        // SubState 0 marks the take-off, seen while he still counts as standing here.
        if (jumping && hero->subState == 0)
            EnterState(STATE_SPRINGING);
        break;
    case STATE_SPRINGING:
        if (IsAnimationEnd())
            EnterState(STATE_IDLE);
        break;
    default: break;
    }
}

void CActor_Lotus::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}
