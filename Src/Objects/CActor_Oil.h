#pragma once

// A patch of oil on the ground: whenever the hero's body box touches its flat
// box the hero slides. It is always shown and never runs out.

#include "CActorBase.h"

class CActor_Hero;

class CActor_Oil : public CActorBase {
public:
    /// The enabled flag widened to 4 bytes.
    void Save(void* buffer, int* size) override;
    /// Consumes the 4 bytes; the patch stays as it is.
    void Load(void* buffer, int* size) override;
    /// 260 x 20 x 260 around the position at scale 1; width and depth follow the scale.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Update() override;
    void Initialize() override;
    /// Puts the hero into his slide while his body box touches the patch.
    void CheckMulrow();

    zoz::core::aabbox3df m_Box{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    CActor_Hero* m_pHero = nullptr;
    bool m_bEnabled = true;
    float m_fScale = 0.0f;
};
