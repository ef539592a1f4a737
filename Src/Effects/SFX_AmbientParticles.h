#pragma once

// Particle effects that pick-ups, treasure, decorations, the title and the
// mini-games own one by one: glitter around the hero and a chest, a smoke
// vent, glitter of four looks, drifting catkins or leaves, a gold fountain
// and the mini-games' petals.

#include "SFX_BaseParticle.h"

namespace zoz { namespace scene { class ISceneNode; } }

class CSfxBonusGiftParticle : public ISfxParticle {
public:
    CSfxBonusGiftParticle();
    void Load() override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;
    /// 0: heart textures; any other value: the blue glitter.
    void SetTextrueFlag(int flag) { m_nTextureFlag = flag; }

    int m_nTextureFlag = 0;
};

class CSfxChestHaloParticle : public ISfxParticle {
public:
    CSfxChestHaloParticle();
    void Load() override;
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;
};

class CSFX_Smoke2Particle : public ISfxParticle {
public:
    CSFX_Smoke2Particle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}

    zoz::core::aabbox3d<float> m_EmitBox;
};

class CSFX_ButterflyParticle : public ISfxParticle {
public:
    CSFX_ButterflyParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}
    void SetDirection(const zoz::core::vector3d<float>&) override {}

    /// The look, 0 to 3; written by the owner before Load.
    int m_nMode = 0;
};

class CSFX_CatkinsParticle : public ISfxParticle {
public:
    CSFX_CatkinsParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}
    /// Index 0 or 1 names the texture of that system; other indices are ignored.
    void SetTextureName(const char* name, int index);
    /// The tint switch and mode, read by Play.
    void SetFixedMode(bool tinted, int mode)
    {
        m_bTinted = tinted;
        m_nTintMode = mode;
    }

    char m_szTextureName[2][128];
    int m_nTintMode = 0;
    bool m_bTinted = false;
};

class CSFX_FountainParticle : public ISfxParticle {
public:
    CSFX_FountainParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}
    void SetTextureName(const char* name, int index);

    char m_szTextureName[2][128];
};

class CSFX_PetalBombParticle : public ISfxParticle {
public:
    typedef int SFX_PETAL_STATE;

    CSFX_PetalBombParticle();
    void Load() override;
    void Unload() override;
    void Stop() override;
    void SetDirection(const zoz::core::vector3d<float>&) override {}
    /// State 4 stops the effect.
    void EnterState(SFX_PETAL_STATE state);

    zoz::scene::ISceneNode* m_pSphere = nullptr;
};
