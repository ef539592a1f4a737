#pragma once

// Particle effects that enemies and projectiles own one by one: a glowing
// trail behind flying fire, the spider's green burst, a spit or light glow
// and the rising burst of a dying skull. Each builds its emitter and
// affectors in Play, so it may be stopped and played again at will.

#include "SFX_BaseParticle.h"

class CSFX_FireTailParticle : public ISfxParticle {
public:
    CSFX_FireTailParticle();
    /// While playing, the box of half-size 200 around the node; otherwise null.
    zoz::core::aabbox3d<float>* GetBoundingBox() override;
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    /// Ends the emission; the particles already out finish their lives.
    void Stop() override;
    void Update() override {}

    zoz::core::aabbox3d<float> m_BoundingBox;
};

class CSFX_SpiderBombParticle : public ISfxParticle {
public:
    CSFX_SpiderBombParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Stop() override;
    void Update() override;
    void SetDirection(const zoz::core::vector3d<float>&) override {}
};

class CSFX_SpiderSpitParticle : public ISfxParticle {
public:
    CSFX_SpiderSpitParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}
    /// Index 0 or 1 names the texture of that system; other indices are ignored.
    void SetTexture(const char* name, int index);

    char m_szTextureName[2][128];
    int m_bLightVariant = 0;
};

class CSFX_SkullDieParticle : public ISfxParticle {
public:
    CSFX_SkullDieParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;
};
