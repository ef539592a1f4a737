#pragma once

// A bat that hangs until the hero comes near, then flies its loop of way
// points on a straight path of its own (not through the stage's collision),
// swoops on a hero who comes inside a leash around its home and nibbles at
// him every two seconds while it is close. The hero's blows pass through
// it; only his roar frightens it to death.

#include "ActorPatterns.h"
#include "CActor_Enemy.h"

class CGameObject_WayPoint;

class CEnemy_Bats : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_HANG = 0, STATE_PATROL = 1, STATE_CHASE = 2, STATE_FRIGHTENED = 6, STATE_DYING = 7 };
    enum { RECORD_SIZE = 16 };

    // CActorBase
    void Initialize() override;
    /// The hero's attacks never reach it.
    zoz::core::aabbox3df* GetBeAttackBox() override { return nullptr; }
    /// x +-200, y -100 to +600, z +-200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// Not while frightened or dying; else within 600 of the hero.
    bool IsCanbeScare() override;
    int GetScareDistance() override { return 1000; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// {active flag, x, y, z}.
    void Save(void* buffer, int* size) override;
    /// A bat alive at the checkpoint and gone now hangs again where its
    /// record placed it; otherwise nothing changes.
    void Load(void* buffer, int* size) override;

    // CActor_Enemy
    void Init() override;
    /// Only the roar (11) does something: the bat is frightened.
    void SetEnemyState(int state, int arg) override;
    bool IsInFrontOfHero() override { return true; }
    /// The camera's route test, not the enemies' distance rule.
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    void EnterState(int state);
    void UpdateState();
    /// Close to the hero: a bite every contact interval while he lives.
    void UpdateAttack();

    int m_nState = STATE_HANG;
    CGameObject_WayPoint* m_pCurWayPoint = nullptr;
    CGameObject_WayPoint* m_pNextWayPoint = nullptr;
    zoz::core::vector3df m_vHome;
    SStraightMover m_Path;
    int m_nDetectRadius = 0;
    int m_nLeashRadius = 0;
    float m_fScale = 0.0f;
    unsigned m_nScareStartTime = 0;
    int m_nContactInterval = 2000;
    /// The clock at the last bite; 0 until the chase first comes close.
    unsigned m_nLastContactTime = 0;

private:
    /// The way points, home and first leg of the loop from the record's way point.
    void StartLoop();
    void PatrolStep();
    void ChaseStep();
    zoz::core::aabbox3df m_Box;
};
