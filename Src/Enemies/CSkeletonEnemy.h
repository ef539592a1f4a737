#pragma once

// What the four skeletons (defender, rogue, swordsman, mage) share on top of
// the component enemy: the model set-up, the body box, the life taken by a
// hit, the wandering step, the flight of a beaten skeleton away from the hero
// and its defeat.

#include "CComponentEnemy.h"

class CSkeletonEnemy : public CComponentEnemy {
public:
    /// The skeletons' body box: -200..200 × 0..600 × -80..80, turned and moved.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Not while hurt, flying or beaten.
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// Life − damage: hurt while some remains, else the flight with the
    /// rewards. True only when hurt.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// The common entry, then the flight (away from the hero, the body
    /// removed, the death cry) or the defeat (hidden, inactive, counted).
    void EnterState(int state, void* arg = nullptr) override;

protected:
    virtual int HurtState() const = 0;

    /// Loads the model (drawn scale times as large when scale is not 1), its
    /// additive parts, the shadow, and takes the position as home.
    void InitSkeleton(const char* model, float scale);
    static void PlaySoundChannel(int id);
};
