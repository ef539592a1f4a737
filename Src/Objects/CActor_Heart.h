#pragma once

// One class for the pick-ups that pop, idle and fly like the coin but do
// different things when taken: the heart (31) heals the hero, the life (44)
// adds a life, the key (196) is recorded for the level and carried, the
// bread (172) speeds up a riding hero and the letters (173) fill the HUD's
// letter slots.

#include "CActorBase.h"
#include "quaternion.h"

namespace zoz {
namespace scene {
class IBillboardSceneNode;
} // namespace scene
namespace video {
class ITexture;
} // namespace video
} // namespace zoz

class CActor_Heart : public CActorBase {
public:
    enum { TYPE_HEART = 31, TYPE_LIFE = 44, TYPE_BREAD = 172, TYPE_LETTER = 173, TYPE_KEY = 196 };
    enum { PHASE_IDLE = 0, PHASE_POP = 1 };
    enum { SOUND_HEART = 441, SOUND_COLLECTIBLE = 341, SOUND_KEY = 340 };

    ~CActor_Heart() override;

    /// 20 bytes {active, x, y, z, letter taken}; the key saves nothing.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void SetUpActor() override { InitShadow(); }
    void RemoveSceneNode() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// A pick-up placed in the stage; a life counts in the stage's lives.
    void Initialize() override;
    /// A run-time heart or life.
    void InitForTemp() override;

    /// The model of the type, hidden, 150 higher, with its shadow.
    virtual void Init();
    virtual void InitForCreate(float x, float y, float z, int kind, zoz::core::vector3df velocity);
    virtual void SetCurAnimaByState();
    /// The key's glow.
    virtual void InitEffect();
    virtual void UpdateEffect();
    virtual void InitShadow();
    /// Bread and letters collect themselves near the hero.
    virtual void CheckFly();
    virtual void Fly();
    virtual void UpdateForFly();
    /// Applies the pick-up and takes it out of play.
    virtual void SetUnable();

    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    int m_nLetterTaken = 0;
    /// 0: collected within the type's reach; 1: within 100,000.
    int m_nCollectMode = 0;
    int m_nPhase = PHASE_IDLE;
    zoz::core::quaternion m_qRotation;
    bool m_bFlying = false;
    int m_nFlyFrame = 0;
    int m_nFlyStep = 0;
    int m_FlyStart[2] = {0, 0};
    int m_FlyTarget[2] = {0, 0};
    int m_nVelocityX = 0, m_nVelocityZ = 0;
    zoz::scene::IBillboardSceneNode* m_pGlow = nullptr;
    zoz::video::ITexture* m_pGlowTexture = nullptr;
    int m_nGlowMax = 250, m_nGlowMin = 60, m_nGlowValue = 5;
    bool m_bGlowRising = false;

private:
    void updateCameraClip();
    void applyTaken();
    /// Removes the key's glow texture from the driver once and hides the glow.
    void dropGlow();
    /// The letter's HUD flag follows m_nLetterTaken.
    void showLetter(bool raiseIndicator);
};
