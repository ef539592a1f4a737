#pragma once

// The jumping pumpkin, which hops towards the hero under the jump brain,
// plays a puff as it takes off and bursts when it is destroyed; its burst
// (a short additive chip animation that removes itself); and what it shares
// with its sibling, the rolling wheel.

#include "CActor_Enemy.h"
#include "SFX_3DSprite.h"

/// Places a jumping enemy's node and shadow: the node faces the direction
/// point of its level record (plus a half turn) and stands at the position,
/// or at the flight height in the air (state 3); there the shadow shrinks
/// with the height over the ground, to nothing at shadowRange.
void PlaceJumpingEnemy(CActor_Enemy* enemy, float shadowRange);

/// The box (x + dx0, h, z + dz0)-(x + dx1, h + height, z + dz1), h being the
/// flight height in the air (state 3) and y otherwise, its two corners turned
/// about (x, z) by the facing plus turn (16-bit units), each axis sorted.
zoz::core::aabbox3df JumpingEnemyBox(const CActor_Enemy* enemy, float dx0, float dz0, float dx1, float dz1,
                                     float height, int turn);

class CEnemy_Pumpkin : public CActor_Enemy {
public:
    enum { CLIP_HURT = 3, CLIP_HOP = 5 };
    enum { TEMP_ID_BLAST = 9997 };

    CEnemy_Pumpkin();
    ~CEnemy_Pumpkin() override;

    // CActorBase
    void Save(void* buffer, int* size) override;
    /// Restarts a living pumpkin at its way point; the stored position is not used.
    void Load(void* buffer, int* size) override;
    /// (-100, 0, -100)-(100, 200, 100) half-turned with the facing, at the
    /// position (in the air at the flight height).
    zoz::core::aabbox3df* GetAttackBox() override;
    zoz::core::aabbox3df* GetBeAttackBox() override { return GetAttackBox(); }
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Sets it off (state 5) before it is awake or when property 6 is 0;
    /// otherwise kills it at once. Always false.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void InitForTemp() override {}

    // CActor_Enemy
    void SetEnemyState(int state, int arg) override;
    void MoveEnemy() override;
    void InitForCreate(zoz::core::vector3df position) override;

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    /// The take-off puff, owned.
    SSfx3DSprite* m_pEffect = nullptr;

private:
    void StartBrainAtWayPoint();
    void PlayHopSound();
};

/// The pumpkin's burst: plays its clip once where it is created, then
/// removes itself.
class CActor_Expore : public CActorBase {
public:
    CActor_Expore() = default;
    ~CActor_Expore() override = default;

    void Update() override;
    void Render() override {}
    void InitForTemp() override;
    void Initialize() override;
    /// Shows the burst at position and plays its clip once; other is unused.
    void InitForCreate(zoz::core::vector3df& position, zoz::core::vector3df& other);

private:
    void LoadModel();
};
