/*
 * Sets up an enemy that bounds about under the jump brain and turns the brain's states into clips
 * and movement. Initialize puts it on its way point and hands that point to the brain;
 * SetEnemyState then picks the clip, and MoveEnemy turns speed and facing into a step. Placement
 * and the attack box come from helpers for jumping enemies.
 */
#include "CEnemy_Wheel.h"

#include "ActorPatterns.h"
#include "CEnemyAI.h"
#include "CEnemy_Pumpkin.h"
#include "CGameObjects.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

void CEnemy_Wheel::Initialize()
{
    CActor_Enemy::Initialize();
    LoadModelWithFirstAnimator("Actors/wheel_anim.bdae");
    // A wheel whose record names no way point bounds from where its record
    // put it, on the spot (the brain finds no chain to follow).
    CGameObject_WayPoint* wayPoint = WayPointOf(this, m_nWayPoint);
    if (wayPoint)
        m_vPosition = m_vPrevPosition = WayPointPosition(wayPoint);
    SetEnemyAI(ENEMY_AI_JUMP);
    // The brain gets the address of a local pointer, null when no way point was found, so that
    // address is valid only during this call.
    if (m_pEnemyAI)
        m_pEnemyAI->Init(&wayPoint, 0);
    UpdateRotateAndPosition();
}

void CEnemy_Wheel::InitForCreate(vector3df position)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(position);
    }
    m_vPosition = position;
    LoadShadow();
}

void CEnemy_Wheel::UpdateRotateAndPosition() { PlaceJumpingEnemy(this, 1000.0f); }

aabbox3df* CEnemy_Wheel::GetAttackBox()
{
    m_AttackBox = JumpingEnemyBox(this, -300.0f, -80.0f, 300.0f, 80.0f, 600.0f, 0x4000);
    return &m_AttackBox;
}

void CEnemy_Wheel::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    m_vPosition += m_vVelocity * GetCurFrameUseTimeScaleFactor();
}

void CEnemy_Wheel::SetEnemyState(int state, int arg)
{
    (void)arg;
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    // The states handled here all set the speed to 0, so MoveEnemy covers ground only after
    // something sets m_nSpeed again. Other states keep the current speed and clip.
    switch (state) {
    case ENEMY_STATE_IDLE: m_nSpeed = 0; break;
    case ENEMY_STATE_WALK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_ROLL, true);
        break;
    case ENEMY_STATE_TAKE_OFF:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_TAKE_OFF, false);
        break;
    case ENEMY_STATE_LANDING:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_LANDING, false);
        break;
    default: break;
    }
}
