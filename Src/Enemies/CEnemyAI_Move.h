#pragma once

// Three small brains, each made for one enemy family: the rat's run to a
// fixed point with one charge at the hero, the ballistic hops of the
// pumpkin and the wheel along way points or on the spot, and the plant's
// and skull's strikes at the hero.

#include "CEnemyAI.h"

class CActorBase;
class CGameObject_WayPoint;

class CEnemyAI_RunTo : public CEnemyAI {
public:
    void UpdateEnemyState() override;
    /// point: three ints x, y, z, where the run ends.
    void Init(void* point, int unused) override;

    zoz::core::vector3df m_vFinalDest;
    bool m_bCharged = false;

private:
    void BackToRun();
};

class CEnemyAI_Jump : public CEnemyAI {
public:
    void UpdateEnemyState() override;
    /// wayPointRef points at the start way point (a CGameObject_WayPoint*,
    /// null allowed outside mode 0); mode 0 hops along the way points,
    /// 1 and 2 jump on the spot (2 also waits in state 9).
    void Init(void* wayPointRef, int mode) override;
    /// flagRef points at an int: non-zero makes a hit end in a fall and a burst.
    void InitPlus(void* flagRef, int value) override;
    /// Prepares a jump to m_vDest and takes off.
    void CountAcc();
    /// Hits the target when the attack box, scaled about the enemy's
    /// position by scale, meets its body.
    void CheckAttackTohero(float scale);
    /// The target can be hit and its body meets the attack box.
    bool CheckToExplore();

    zoz::core::vector3df m_vJumpBase;
    int m_nJumpMode = 0;
    CGameObject_WayPoint* m_pNextWayPoint = nullptr;
    CGameObject_WayPoint* m_pWayPoint = nullptr;
    CGameObject_WayPoint* m_pFirstWayPoint = nullptr;
    float m_fJumpTime = 0.0f;
    float m_fJumpDuration = 0.0f;
    float m_fJumpAcc = 0.0f;
    bool m_bDieOnHit = false;
    float m_fBurstTimer = 0.0f;
    bool m_bBackward = false;
    float m_fWaitTime = 0.0f;

private:
    /// Height of the current jump for this update; true when it ended.
    bool UpdateFlight(float s);
    void MoveAlongChain();
};

class CEnemyAI_PreAttack : public CEnemyAI {
public:
    void UpdateEnemyState() override;
    void Init(void* unused, int unusedToo) override;
    void CheckAttackTohero(float scale);
};
