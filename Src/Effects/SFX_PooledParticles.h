#pragma once

// The particle effects that the effects manager keeps in its pool: dust and
// spray at a foot, a ring of puffs, smoke around a rolling object, the hit
// flash, a castle door's dust, a fire that hurts and a ground shock's smoke.

#include "SFX_BaseParticle.h"

struct SSfx3DSprite;

/// A pooled effect that builds each system's emission itself. Playing gives
/// a system stopped before its end back the emitter it was loaded with (a
/// stop takes the emitter away), sets the effect's rates and starts; while
/// it plays, an update counts the frames and cuts the emission when its
/// frames are over.
class CSfxEmissionParticle : public ISfxParticle {
public:
    using ISfxParticle::ISfxParticle;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;

protected:
    /// Sets system i's emitter and affectors as loaded.
    virtual void BuildEmission(int i) = 0;
    /// Builds the emission again for every system that has a node but lost its emitter.
    void RestoreEmissions();
};

class CSfxFootSmokeParticle : public CSfxEmissionParticle {
public:
    typedef int EFOOTSMOKE_TYPE;
    typedef int EFOOTSMOKE_STRATEGY;

    CSfxFootSmokeParticle();
    void Load() override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;

    /// 0 and 1: 0.5 units per ms, 12 to 15 per second; 2: 1.2, 16 to 20; others change nothing.
    void SetType(EFOOTSMOKE_TYPE type);
    /// 0 dust textures at 100 x 100; 1 water at 10 x 10; others change nothing.
    void SetStrategy(EFOOTSMOKE_STRATEGY strategy);

private:
    void BuildEmission(int i) override;
};

class CSfxJumpSmokeParticle : public ISfxParticle {
public:
    typedef int JUMPSMOKE_TYPE;
    typedef int EJUMPSMOKE_STRATEGY;

    CSfxJumpSmokeParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;

    void SetType(JUMPSMOKE_TYPE type);
    void SetStrategy(EJUMPSMOKE_STRATEGY strategy);

    JUMPSMOKE_TYPE m_nType = 0;
    zoz::core::aabbox3d<float> m_EmitBox;
};

class CSfxRollSmokeParticle : public ISfxParticle {
public:
    CSfxRollSmokeParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;
};

class CSfxHitChipParticle : public ISfxParticle {
public:
    CSfxHitChipParticle();
    ~CSfxHitChipParticle() override;
    void Load() override;
    void Unload() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override {}
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>&) override {}

    void SetScale(const zoz::core::vector3d<float>& scale);

    SSfx3DSprite* m_pHitBlast = nullptr;
    /// The second look, which a breakable prop asks for under a kind-2 blow.
    bool m_bAlternative = false;
};

class CSfxCastleDoorParticle : public CSfxEmissionParticle {
public:
    CSfxCastleDoorParticle();
    void Load() override;
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;

private:
    void BuildEmission(int i) override;
};

class CSfxBaleFireParticle : public CSfxEmissionParticle {
public:
    CSfxBaleFireParticle();
    zoz::core::aabbox3d<float>* GetBoundingBox() override;
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;

    zoz::core::vector3d<float> m_vPlayPos;
    zoz::core::aabbox3d<float> m_HurtBox;
    /// While set, Update leaves the play to its owner, who stops it.
    int m_bOwnerDriven = 0;

private:
    void BuildEmission(int i) override;
    bool Is2G() const;
};

class CSfxShockSmokeParticle : public ISfxParticle {
public:
    CSfxShockSmokeParticle();
    void Load() override;
    void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
              bool flag) override;
    void Update() override;
    void SetPosition(const zoz::core::vector3d<float>& position) override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;
};
