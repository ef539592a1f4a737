#pragma once

// The melee villager: an enemy with the Normal brain, a collision cylinder,
// a shadow, two attack clips whose hit boxes come from fixed tables keyed by
// animation frame, a prediction of whether an attack would hit, a death
// flight with a white trail and a 20-byte save record.

#include "CActor_Enemy.h"

class CSfxTrailSceneNode;

/// A hit box of an attack frame: centre in the model's local frame and the
/// scale of the common half-size.
struct SEnemyAttackFrame {
    int frame;
    float x, y, z;
    float scale;
};

class CEnemy_VillagerNormal : public CActor_Enemy {
public:
    enum { SAVE_SIZE = RECORD_SIZE };
    /// Half-size of every attack box before its scale.
    static constexpr float ATTACK_HALF_SIZE = 53.8316f;

    CEnemy_VillagerNormal() = default;
    ~CEnemy_VillagerNormal() override;

    /// Life, active flag and the set-up point, little-endian (20 bytes).
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The box of the current attack frame (172-174, 222-224), else null.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void SetEnemyState(int state, int arg) override;
    int CheckAttackTo(CActorBase* target) override;
    void Init() override;
    void InitEx() override;
    virtual void AddDieFlyingEffect();

    /// The 30 Hz frame of the current clip time, rounded; -1 without a timeline.
    int CurrentAttackFrame() const;
    /// The six attack frames: entries 0-2 belong to clip 3, 3-5 to clip 4.
    static const SEnemyAttackFrame ATTACK_FRAMES[6];

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;

protected:
    /// The world box of attack table entry i at the current facing and position.
    zoz::core::aabbox3df AttackFrameBox(const SEnemyAttackFrame& entry) const;
    /// Frees a running death trail.
    void ReleaseTrail();
};
