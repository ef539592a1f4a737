#pragma once

// Every effect that actors and level objects borrow while a stage runs:
// pools of particle effects and animated effect meshes, ribbon trails of its
// own and a registry of those that actors own, the lens flare, the hero's
// bow wave, a shock-wave ring, the trochoid lines, the screen shake and the
// 2D overlays. Everything is built when the stage loads; callers ask for the
// next object of a kind and get the pool's objects in turn, a busy one
// stopped first, so nothing is allocated while the stage plays.

#include "vector3d.h"

class ASprite;
class ASpriteInstance;
class CActor_Hero;
class CGame;
class CGameObject_WayPoint;
class CLensFlare;
class CSfxBaleFireParticle;
class CSfxCastleDoorParticle;
class CSfxFootSmokeParticle;
class CSfxFootWaterWave;
class CSfxHitChipParticle;
class CSfxJumpSmokeParticle;
class CSfxObjectTrochoid;
class CSfxRollSmokeParticle;
class CSfxShockSmokeParticle;
class CSfxShockWave;
class CSfxTrailSceneNode;
class ISfxParticle;
struct SSfx3DSprite;

/// 0 a decaying table, 1 a sustained swing, 2 an alternating swing.
typedef int SHAKE_SCREEN_TYPE;
/// 0 the attack-failed mark.
typedef int SFX_2DTYPE;
typedef int HINT_EFFECT_TYPE;

/// The camera shake's running state.
struct SSfxShakeScreen {
    bool bOn = false;
    int nSwing[3] = { 0, 0, 0 };
    int nSwingIndex = 0;
    int nSwingLength = 3;
    int nAlternateDuration = 0;
    int nAlternateAmplitude = 0;
    int nAlternateCounter = 0;
    int nDecay[15] = { 20, 0, -20, 16, 0, -16, 10, 0, -10, 5, 0, -5, 0, 0, 0 };
    int nDecayLength = 15;
    int nDecayCounter = 0;
    int nFramesPerDecayStep = 1;
    // The envelope shake: direction, peak, start, attack, hold and release frames.
    float fEnvelopeDir[3] = { 0, 1, 0 };
    int nEnvelopePeak = 20;
    int nEnvelopeStart = 0;
    int nEnvelopeAttack = 0;
    int nEnvelopeHold = 4;
    int nEnvelopeRelease = 16;
    int nEnvelopeCounter = 0;
    bool bEnvelopeOn = false;
};

/// An envelope shake along a direction: rise to the peak over the attack
/// frames, hold it, fall back over the release frames.
struct SShakeScreenNewStartPrarm {
    float x, y, z;
    int peak;
    int start;
    int attack;
    int hold;
    int release;
};

class CSpecialFXManager {
public:
    enum {
        SPRITE_POOL_SIZE = 125,
        SPRITE_CURSORS = 17,
        PARTICLE_POOL_SIZE = 120,
        PARTICLE_CURSORS = 10,
        OWN_TRAILS = 16,
        TRAIL_REGISTRY_SIZE = 512,
        INSTANCE_COUNT = 10,
        WATERFALL_COUNT = 32,
        TROCHOID_COUNT = 4,
    };

    explicit CSpecialFXManager(CGame* game);
    ~CSpecialFXManager();

    CSpecialFXManager(const CSpecialFXManager&) = delete;
    CSpecialFXManager& operator=(const CSpecialFXManager&) = delete;

    void Load();
    void Unload();
    /// Rescales the pooled particle effects' frame counts to the AI frame-rate mode.
    void SetFPS();

    void Update();
    void Render();
    void Render2D();

    // Particle effects, in turn within each kind's range; null for an empty slot.
    CSfxFootSmokeParticle* GetFootSmokeParticle();
    CSfxJumpSmokeParticle* GetJumpSmokeParticle();
    CSfxRollSmokeParticle* GetRollSmokeParticle();
    CSfxHitChipParticle* GetHitChipParticle();
    CSfxCastleDoorParticle* GetCastleDoorParticle();
    CSfxBaleFireParticle* GetBaleFireParticle();
    CSfxShockSmokeParticle* GetShockSmokeParticle();

    // Animated effect meshes, in turn within each range.
    SSfx3DSprite* Get3DSpriteFromRange(int first, int last, int& cursor);
    SSfx3DSprite* GetDestroySprite();
    SSfx3DSprite* GetFruitDestroySprite();
    SSfx3DSprite* GetWatermelonDestroySprite();
    SSfx3DSprite* GetStoneDestroySprite();
    SSfx3DSprite* GetCoinEffectSprite();
    SSfx3DSprite* GetLifeEffectSprite();
    SSfx3DSprite* GetWaterWaveSprite();
    SSfx3DSprite* GetCreateEnemyEffectSprite();
    SSfx3DSprite* GetBombEffectSprite();
    SSfx3DSprite* GetMulrowSmokeEffectSprite();
    SSfx3DSprite* GetDefendEffectSprite();
    SSfx3DSprite* GetLavaBombEffectSprite();
    SSfx3DSprite* GetSprayEffectSprite();
    SSfx3DSprite* GetWaterWaveYellowEffectSprite();
    SSfx3DSprite* GetHitChipSprite();

    ASpriteInstance* Get2DSfx(SFX_2DTYPE type);
    CSfxTrailSceneNode* GetTrailNode();

    void AddTrailSfx(CSfxTrailSceneNode* node);
    void RemoveTrailSfx(CSfxTrailSceneNode* node);

    void OpenFootWaterWave();
    void CloseFootWaterWave();
    void CloseBeadEffect();
    bool IsInBeadEffectRange();
    void ReloadWayPoint();
    void OpenHintEffect(HINT_EFFECT_TYPE) {}
    void CloseHintEffect(HINT_EFFECT_TYPE) {}

    // Screen shake.
    void OpenSfxShakeScreen(SHAKE_SCREEN_TYPE type, int amplitude, int duration);
    void SetSfxShakeScreenSwingForSustainType(int amplitude);
    void OpenSfxShakeScreenNew(SShakeScreenNewStartPrarm param);
    void CloseSfxShakeScreen();
    void UpdateShakeScreenSfx();

    /// The hero while a stage has one, else null.
    CActor_Hero* GetHero() const;

    int m_nLensFlareOn = 1;
    CGame* m_pGame = nullptr;
    /// Halo, water drops, attack failed.
    ASprite* m_p2DSprites[3] = {};
    ASpriteInstance* m_p2DInstances[INSTANCE_COUNT] = {};
    bool m_bBeadEffect = false;
    SSfx3DSprite* m_p3DSprites[SPRITE_POOL_SIZE] = {};
    int m_n3DCursors[SPRITE_CURSORS] = {};
    CLensFlare* m_pLensFlare = nullptr;
    SHAKE_SCREEN_TYPE m_nShakeType = 0;
    SSfxShakeScreen m_Shake;
    /// Written every frame by the hero: true while it slides.
    bool m_bSlideSmoke = false;
    CSfxObjectTrochoid* m_pTrochoids[TROCHOID_COUNT] = {};
    CSfxTrailSceneNode* m_pTrails[OWN_TRAILS] = {};
    CSfxTrailSceneNode* m_pTrailRegistry[TRAIL_REGISTRY_SIZE] = {};
    int m_nTrailCursor = 0;
    CSfxFootWaterWave* m_pFootWaterWave = nullptr;
    bool m_bFootWaterWave = false;
    ISfxParticle* m_pParticles[PARTICLE_POOL_SIZE] = {};
    int m_nParticleCursors[PARTICLE_CURSORS] = {};
    CGameObject_WayPoint* m_pWaterfalls[WATERFALL_COUNT] = {};
    CSfxShockWave* m_pShockWave = nullptr;
    /// The camera's shake offset, which the camera adds to its view.
    zoz::core::vector3df m_vShakeOffset;

private:
    ISfxParticle* TakeParticle(int first, int last, int& cursor);
    SSfx3DSprite* Range(int cursorIndex, int first, int last);
};
