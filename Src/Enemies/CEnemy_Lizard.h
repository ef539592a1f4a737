#pragma once

// A lizard that crawls along a wall from way point to way point on a
// straight path of its own, turning and pausing at each, bites the hero on
// contact and vanishes at the end of its chain. The hero cannot hurt or
// frighten it; a lizard out of the camera's view stands still.

#include "ActorPatterns.h"
#include "CActor_Enemy.h"

class CGameObject_WayPoint;

class CEnemy_Lizard : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_CRAWL = 1, STATE_TURN = 4, STATE_DYING = 6, STATE_GONE = 8 };

    // CActorBase
    void Initialize() override;
    zoz::core::aabbox3df* GetBeAttackBox() override { return nullptr; }
    /// x +-300, y +-100, z +-200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    bool IsCanbeScare() override { return false; }
    int GetScareDistance() override { return 1000; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void Update() override;
    /// Turned by its yaw about the wall's normal, then laid along the wall.
    void UpdateRotateAndPosition() override;

    // CActor_Enemy
    void Init() override;
    /// Only 11 does something: the lizard dies.
    void SetEnemyState(int state, int arg) override;
    bool IsInFrontOfHero() override { return true; }
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    void EnterState(int state);
    void UpdateState();
    /// Bites the hero it touches while he lives and is not protected by a recent hit.
    void UpdateAttack();

    int m_nState = STATE_TURN;
    CGameObject_WayPoint* m_pCurWayPoint = nullptr;
    CGameObject_WayPoint* m_pNextWayPoint = nullptr;
    zoz::core::vector3df m_vHome;
    SStraightMover m_Path;
    /// Milliseconds the lizard rests at a way point.
    int m_nPauseTime = 0;
    unsigned m_nPauseStartTime = 0;
    /// The climb axis and the wall's side vector, fixed by Init.
    zoz::core::vector3df m_vAxis;
    zoz::core::vector3df m_vSide;

private:
    /// The heading along the new leg, in 16-bit units.
    int PathYaw() const;
    zoz::core::aabbox3df m_Box;
};
