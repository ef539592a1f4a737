#pragma once

// Two brains that ignore chase radii and home points and run a fixed cycle
// of charges and dizzy spells: the strong villager's (charges along a chain
// of way points, or swings on the spot, then stands dizzy) and the villager
// boss's (a line charge at the hero and a track charge along five arena
// points, each after a charge-up, dizzy after the track charge).

#include "CEnemyAI.h"

class CActorBase;
class CGameObject_WayPoint;

class CEnemyAI_Strong : public CEnemyAI {
public:
    void UpdateEnemyState() override;
    /// wayPointId: the id of the enemy's start way point in the stage's way
    /// points, or -1 for none (the charges are then swings on the spot).
    void Init(void* properties, int wayPointId) override;
    /// Speeds up along the way-point chain and turns to the next point.
    void UpdateEnemyMove();

    int m_nDizzyCount = 0;
    int m_nDizzyTimes = 0;
    int m_nChargeLeft = 0;
    int m_nMoveSpeed = 0;
    CGameObject_WayPoint* m_pWayPoint = nullptr;
};

class CEnemyAI_StrongBoss : public CEnemyAI {
public:
    enum { TRACK_POINTS = 5 };

    void UpdateEnemyState() override;
    void Init(void* properties, int unused) override;
    void UpdateBossAttackLine();
    void UpdateBossAttackTrack();
    /// The charge hit on the target.
    void CheckAttackToHero(CActorBase* target);

    int m_nDizzyCount = 0;
    int m_nDizzyTimes = 0;
    /// 0 line charge at the hero, 1 track charge along the points.
    int m_nChargeMode = 0;
    zoz::core::vector3df m_aTrackPoint[TRACK_POINTS];
    int m_nTrackLegs = 0;
    int m_nChargeUpCount = 0;
    int m_nTrackIndex = 0;
    int m_nStepTimer = 0;

private:
    void FootstepDust();
    /// The roar that starts the next round of attacks; a destroyed boss idles instead.
    void NextRound(int arg);
};
