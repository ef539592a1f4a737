#pragma once

// A row of spikes: a hero who walks onto it is hurt once and the trap
// breaks; the hero can also smash it.

#include "CActor_DestoryAble.h"

class CActor_Spike : public CActor_DestoryAble {
public:
    enum { SAVE_SIZE = 16 };

    /// Always.
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    /// Takes the damage from its own hit points: false while it stands,
    /// true when this hit broke it (no awards).
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// The body's box shrunk by 50; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Initialize() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// 16 bytes: the active flag and the position.
    void Save(void* buffer, int* size) override;
    /// A trap saved whole and broken now stands again (without a new body).
    /// A record whose position is no number is refused (*size -1).
    void Load(void* buffer, int* size) override;

    /// Hurts the hero standing in the row, then breaks.
    void UpdateAttack();

    int m_nHP = 0;
    float m_fScale = 0.0f;
    /// The unit vector from the record's position to its direction point;
    /// the row runs across it.
    zoz::core::vector3df m_vAxis;
    zoz::core::aabbox3df m_AttackBox;
};
