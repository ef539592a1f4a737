#pragma once

// The base of the game's particle effects: a fixed number of particle nodes
// built once by Load, played at a point and a direction, counted in game
// frames by Update, stopped by Stop and torn down by Unload.

#include "SColor.h"
#include "aabbox3d.h"
#include "vector3d.h"

class CGame;

namespace zoz {
namespace scene {
class IParticleEmitter;
class IParticleSystemSceneNode;
}
namespace video {
class ITexture;
}
} // namespace zoz

class ISfxParticle {
public:
    struct SSystem {
        zoz::scene::IParticleSystemSceneNode* pNode = nullptr;
    };

    explicit ISfxParticle(int systemCount);
    virtual ~ISfxParticle();

    ISfxParticle(const ISfxParticle&) = delete;
    ISfxParticle& operator=(const ISfxParticle&) = delete;

    /// The box that hurts, in world coordinates, or null.
    virtual zoz::core::aabbox3d<float>* GetBoundingBox();
    virtual void Load() = 0;
    virtual void Unload();
    virtual void Play(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
                      bool flag);
    virtual void Stop();
    virtual void Update();
    virtual void SetPosition(const zoz::core::vector3d<float>& position);
    virtual void SetDirection(const zoz::core::vector3d<float>& direction);

    /// The node of system i, or null.
    zoz::scene::IParticleSystemSceneNode* GetNode(int i) const;
    /// The emitter of system i, or null.
    zoz::scene::IParticleEmitter* GetEmitter(int i) const;

    CGame* m_pGame = nullptr;
    int m_nSystemCount = 0;
    SSystem* m_pSystems = nullptr;
    bool m_bPlaying = false;
    bool m_bStopped = false;
    bool m_bPlayFlag = false;
    int m_nFrame = 0;
    int m_nDuration = 30;
    int m_nEmitFrames = 0;
    float m_fSpeed = 1.0f;
    unsigned int m_nMinRate = 20;
    unsigned int m_nMaxRate = 20;
    int m_nFPSMode = 0;

protected:
    /// Parameters of a box or point emitter.
    struct SEmitterDesc {
        zoz::core::aabbox3d<float> box;
        zoz::core::vector3d<float> direction;
        unsigned int minRate, maxRate;
        zoz::video::SColor minColor, maxColor;
        unsigned int lifeMin, lifeMax;
        int maxAngle;
    };

    /// Creates system i's node under the scene root, hidden, with the
    /// material type, lighting off, the texture and the particle size.
    /// Nothing without a scene manager.
    void BuildSystem(int i, int materialType, const char* texture, float width, float height);
    /// Replaces system i's emitter with a new box emitter.
    void SetBoxEmitter(int i, const SEmitterDesc& desc);
    /// Replaces system i's emitter with a new point emitter.
    void SetPointEmitter(int i, const SEmitterDesc& desc);
    /// Affectors of system i, appended in call order.
    void AddFadeOut(int i, zoz::video::SColor target, unsigned int ms);
    void AddSize(int i, float target, float variation, unsigned int growMs, unsigned int fadeMs);
    void AddSpin(int i, unsigned int ms, float variation);
    void AddGravity(int i, const zoz::core::vector3d<float>& gravity, unsigned int ms);
    void AddRotation(int i, const zoz::core::vector3d<float>& degreesPerSecond,
                     const zoz::core::vector3d<float>& pivot);
    void AddAttraction(int i, const zoz::core::vector3d<float>& point, float speed);
    /// Removes every affector of system i.
    void ClearAffectors(int i);
    /// Clears every system's emitter and stops playing, leaving the nodes and affectors as they are.
    void StopEmitting();
    /// Sets both rates of every system's emitter (systems without one are skipped).
    void SetRates(unsigned int minRate, unsigned int maxRate);
    void SetSystemRates(int i, unsigned int minRate, unsigned int maxRate);
    /// Sets system i's emitter direction (skipped without emitter).
    void SetSystemDirection(int i, const zoz::core::vector3d<float>& direction);
    /// Points every system i along directions[i], normalised, at the effect's speed.
    void SetSystemDirections(const zoz::core::vector3d<float>* directions);
    /// Shows or hides every node.
    void ShowAll(bool visible);
    /// The base frame count: one more frame, the end of the play after the
    /// duration, then every node shown while still playing.
    void CountFrame();
    /// CountFrame, after cutting every emitter's rates to 0 on the frame that
    /// ends the emission; true on that frame.
    bool CountFrameCutEmission();
    /// Play's common part after an effect's own preparations.
    void BasePlay(const zoz::core::vector3d<float>& position, const zoz::core::vector3d<float>& direction,
                  bool flag);
};

/// Copies a texture name into a buffer of 128 bytes, cut to 127 characters.
void SfxCopyTextureName(char (&buffer)[128], const char* name);

/// The base's normalisation: a vector of length 0 is left as it is.
zoz::core::vector3d<float> SfxNormalized(const zoz::core::vector3d<float>& v);

/// The sparkle of a bonus: three systems of coloured stars.
class CSfxBonusParticle : public ISfxParticle {
public:
    CSfxBonusParticle();
    void Load() override;
    void SetDirection(const zoz::core::vector3d<float>& direction) override;
};
