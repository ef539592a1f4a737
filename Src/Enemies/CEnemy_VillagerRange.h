#pragma once

// The villager that stays in place and throws at the hero: stones (actor
// type 29) or fire brands (type 209, which also blows itself up next to the
// hero); and the thrown stone, a ballistic actor with a red trail that hurts
// the hero it touches and lies briefly where it lands.

#include "CActor_Enemy.h"

class CSfxTrailSceneNode;
class IActor_AI;

class CEnemy_VillagerRange : public CActor_Enemy {
public:
    enum { SAVE_SIZE = RECORD_SIZE };
    static const int FIRE_BRAND_TYPE = 209;
    static constexpr float THROW_HALF_SIZE = 24.9649f * 2.52865f;

    CEnemy_VillagerRange() = default;
    ~CEnemy_VillagerRange() override;

    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The throw box on frames 147-149 of the throw clip, else null.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void SetEnemyState(int state, int arg) override;
    void Init() override;
    void InitEx() override;
    virtual void AddDieFlyingEffect();

    /// The 30 Hz frame of the current clip time, rounded; -1 without a timeline.
    int CurrentAttackFrame() const;

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;

private:
    void ReleaseTrail();
    int ThrowMode() const;
};

class CActor_Stone : public CActorBase {
public:
    CActor_Stone();
    ~CActor_Stone() override;

    /// The position ± 40 on every axis.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The flight: moves along the arc, lands on the ground, hits the hero;
    /// once landed it lies 30 updates, blinking from the 16th.
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void InitForTemp() override;
    /// Throws the stone from start at the target (aimed 200 above it), with
    /// a random spread per axis.
    virtual void InitForCreate(const zoz::core::vector3df& start, const zoz::core::vector3df& target,
                               zoz::core::vector3df spread);
    void InitEffect();

    zoz::core::vector3df m_vAimPoint;
    bool m_bLanded = false;
    int m_nLandedCount = 0;
    zoz::core::aabbox3df m_StoneBox;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    int m_nTrailSlot = 0;
    IActor_AI* m_pFlight = nullptr;

private:
    void LoadModel();
    void ReleaseTrail();
    CActorBase* Hero() const;
};
