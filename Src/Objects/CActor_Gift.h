#pragma once

// The gift pick-up: each stage hides some; taking them all sets the stage's
// gift flag, and the flags of all nineteen gift stages unlock an
// achievement. Gifts are placed in stages or thrown out at run time.

#include "CActorBase.h"
#include "quaternion.h"

class CSfxBonusParticle;

class CActor_Gift : public CActorBase {
public:
    enum { PHASE_IDLE = 0, PHASE_POP = 1 };
    enum { SOUND_COLLECTIBLE = 341, ACHIEVEMENT_ALL_GIFTS = 6, GIFT_STAGE_COUNT = 19 };
    /// The stages that hold gifts.
    static const int STAGEID_GIFT[GIFT_STAGE_COUNT];

    ~CActor_Gift() override;

    /// A placed gift: 4 bytes, its active flag; a run-time gift nothing.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void RemoveSceneNode() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// A placed gift counts in the stage's gifts.
    void Initialize() override;
    void InitForTemp() override;

    virtual void Init();
    virtual void InitForCreate(float x, float y, float z, int kind, zoz::core::vector3df velocity);
    virtual void SetCurAnimaByState();
    virtual void InitShadow();
    /// Counts the gift for the stage (its flag, the achievement, the counter).
    virtual void SetUnable();

    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    /// 0: collected within 300 of the hero's body; 1: within 1,000,000.
    int m_nCollectMode = 0;
    int m_nPhase = PHASE_IDLE;
    zoz::core::quaternion m_qRotation;
    int m_nVelocityX = 0, m_nVelocityZ = 0;
    CSfxBonusParticle* m_pSparkle = nullptr;
    zoz::scene::ISceneNode* m_pSparkleAnchor = nullptr;

private:
    void createSparkle();
    void deleteSparkle();
};
