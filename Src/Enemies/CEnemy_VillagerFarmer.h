#pragma once

// The farmer: a villager that blows cannot beat. The hero's roar scares it
// into a flight with a trail, it drops its weapon while falling and
// vanishes, counted as scared to death; while it is near, the game pad
// offers the roar button instead of the attack button.

#include "CEnemy_VillagerNormal.h"

class CEnemy_VillagerFarmer : public CEnemy_VillagerNormal {
public:
    CEnemy_VillagerFarmer();
    ~CEnemy_VillagerFarmer() override;

    /// Onto the ground found from 1000 above it.
    void PutOnGround() override;
    /// Refreshes only the life word of the record.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// Idle, walking, running or attacking.
    bool IsCanbeScare() override;
    void Update() override;
    void SetEnemyState(int state, int arg) override;
    /// As the villager's, but any overlapping box answers 0.
    int CheckAttackTo(CActorBase* target) override;
    void Init() override;
    void InitEx() override;
    /// The hero faces it (within a quarter turn).
    bool IsInFrontOfHero() override;
};
