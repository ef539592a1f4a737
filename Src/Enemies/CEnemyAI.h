#pragma once

// The brains of the enemies: a small object owned by one enemy that decides
// once per frame what the enemy does in its current state (speed, target
// facing, attacks, the next state), through the enemy's SetEnemyState whose
// entry actions belong to the enemy's class. The base holds the hurt and
// death handlers that every brain shares.

#include "vector3d.h"

class CActorBase;
class CActor_Enemy;

class CEnemyAI {
public:
    CEnemyAI() = default;
    /// Brains are deleted through the base by their enemy.
    virtual ~CEnemyAI() = default;
    CEnemyAI(const CEnemyAI&) = delete;
    CEnemyAI& operator=(const CEnemyAI&) = delete;

    /// Makes the brain of kind type (ENEMY_AI_TYPE) for enemy and stores it
    /// as the enemy's brain; null, and no brain stored, for another type.
    static CEnemyAI* CreateEnemyAI(int type, CActor_Enemy* enemy);

    /// Nothing under a cinematic; else targets the hero when the enemy has
    /// no target and runs the state logic.
    virtual void Update();
    virtual void UpdateEnemyState() {}
    /// properties: the enemy's int property array; tempSpawn: it was made at run time.
    virtual void Init(void* properties, int tempSpawn)
    {
        (void)properties;
        (void)tempSpawn;
    }
    virtual void InitPlus(void* data, int n)
    {
        (void)data;
        (void)n;
    }
    virtual void UpdateEnemyHurt();
    virtual void UpdateEnemyDie();
    virtual void UpdateEnemyPreDie();
    virtual void UpdateEnemyDieFall();
    virtual void UpdateEnemyDieDisappear();
    virtual void SetDestVec(zoz::core::vector3df dest) { m_vDest = dest; }

    CActor_Enemy* m_pEnemy = nullptr;
    /// Updates spent in the disappear state.
    int m_nCounter = 0;
    zoz::core::vector3df m_vDest;
    /// Gravity factor of the death fall.
    float m_fGravity = 1.0f;

protected:
    /// The enemy's frame time factor (1 at 15 Hz).
    float FrameFactor() const;
    /// The hero is within the chase radius and inside the home radius.
    bool IsHeroNear() const;
    /// The enemy stands at or beyond its home radius.
    bool IsAwayFromHome() const;
    /// The attack variant the enemy can use now, started; false for none.
    bool TryAttack();
    /// 16-bit angle from the enemy to a point (x and z).
    int AngleTo(const zoz::core::vector3df& point) const;
};

/// The melee brain: idle or patrol, chase the hero inside the home radius,
/// attack when the enemy predicts a hit, and walk home.
class CEnemyAI_Normal : public CEnemyAI {
public:
    void UpdateEnemyState() override;
    void Init(void* properties, int tempSpawn) override;
    void UpdateEnemyWalk(CActorBase* target);
    void UpdateEnemyRun(CActorBase* target);

    bool m_bGuard = false;
    bool m_bTempSpawn = false;

private:
    void BackToIdle();
    /// Snap home and turn to the home facing when close enough.
    void HomeCheck();
};
