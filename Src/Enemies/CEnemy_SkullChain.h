#pragma once

// Two stationary enemies that wait in place and strike at the hero when he
// comes near, under the strike brain: the snapping plant (type 63) and the
// skull on a chain (type 102). Any hit kills them; the skull bursts into
// bone particles when it disappears.

#include "CActor_Enemy.h"

class CSFX_SkullDieParticle;

/// The plant head's offset from the plant at a 30 Hz frame of its clip
/// (frames 0 to 320); the rest offset outside the bite, frames 108 to 129.
zoz::core::vector3df Enemy_Plant_ATTACK_POSITION(int frame);

class CEnemy_SkullChain : public CActor_Enemy {
public:
    enum { TYPE_PLANT = 63, TYPE_SKULL = 102 };
    enum { PLANT_FRAMES = 321 };

    CEnemy_SkullChain();
    ~CEnemy_SkullChain() override;

    // CActorBase
    void Render() override {}
    void InitForTemp() override {}
    /// Any hit kills it; always false.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    bool IsAttackAble(ATTACKTER_TYPE who) override { return CActor_Enemy::IsAttackAble(who); }
    void Update() override;
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    /// Plant: its attack box. Skull: only while striking, the body's
    /// position +-200.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Plant: the head's box at the clip's frame (none past frame 320).
    /// Skull: only while striking between 1001 and 3199 ms of the clip.
    zoz::core::aabbox3df* GetAttackBox() override;

    // CActor_Enemy
    void SetEnemyState(int state, int arg) override;
    void InitForCreate(zoz::core::vector3df) override {}

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    /// The skull's bone burst, owned.
    CSFX_SkullDieParticle* m_pSkullDie = nullptr;
    /// The current strike has hit; cleared when a strike starts.
    bool m_bStrikeHit = false;

private:
    bool IsSkull() const { return m_nType == TYPE_SKULL; }
    void RegisterBoxBody();
    /// Where the body stands: the "beattack" node for the skull, the attack
    /// box's centre for the plant (the position when either is missing).
    zoz::core::vector3df BodyPosition();
    zoz::core::aabbox3df m_HurtBox;
};
