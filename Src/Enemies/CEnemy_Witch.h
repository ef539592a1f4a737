#pragma once

// The witch on foot: keeps her distance under the throwing brain and casts
// fans of three witch lights at the hero; she can come down from a height
// when an emitter summons her, and the villain boss can summon her too. A
// witch light skims along the ground towards its target for two and a half
// seconds, leaving a red trail and sparks, and hurts the hero when it
// touches him.

#include "CActor_Enemy.h"

class CSFX_SpiderSpitParticle;
class CSfxTrailSceneNode;

class CEnemy_Witch : public CActor_Enemy {
public:
    enum { CLIP_IDLE = 0, CLIP_CAST = 1, CLIP_HURT = 2, CLIP_FLIGHT = 3, CLIP_FALLING = 4, CLIP_LANDING = 5,
           CLIP_KNOCKED_OVER = 6, CLIP_DESCENT = 8, CLIP_DESCENT_LAND = 9 };

    CEnemy_Witch() = default;
    ~CEnemy_Witch() override;

    // CActorBase
    void Render() override {}
    void Initialize() override;
    void Update() override { CActor_Enemy::Update(); }
    void UpdateRotateAndPosition() override;
    /// {life, unused word, x, y, z}.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// Her casting hand in clip frames 106-110 and 120-125; none otherwise.
    zoz::core::aabbox3df* GetAttackBox() override;

    // CActor_Enemy
    void Init() override;
    void InitEx() override;
    void SetEnemyState(int state, int arg) override;

    /// Starts the white death-flight trail.
    void AddDieFlyingEffect();
    /// Set-up of a witch the villain boss created at position.
    void InitForCreateByZuzzi(zoz::core::vector3df& position);

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    /// She entered the fall (state 16); her landing plays its own clip.
    bool m_bFalling = false;
    int m_bSummoned = 0;

private:
    void StartBrain();
};

class CActor_WitchLight : public CActorBase {
public:
    enum { LIFE_MS = 2500 };

    CActor_WitchLight();
    ~CActor_WitchLight() override;

    void Update() override { UpdateRotateAndPosition(); }
    void Render() override {}
    /// Fades, skims on along the ground and hits the hero it touches.
    void UpdateRotateAndPosition() override;
    /// The position -(80, 0, 80) to +(80, 80, 80).
    zoz::core::aabbox3df* GetAttackBox() override;
    void InitForTemp() override;
    void Initialize() override;

    /// Starts the trail and loads the sparks.
    void InitEffect();
    /// Launches the light at start towards target (with a random offset).
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target);

    zoz::core::vector3df m_vTarget;
    /// Movement per frame; the vertical part is 0.
    zoz::core::vector3df m_vVelocity;
    /// Milliseconds left.
    float m_fLife = 0.0f;
    zoz::core::aabbox3df m_vAttackBox;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    CSFX_SpiderSpitParticle* m_pSpark = nullptr;

private:
    void LoadModel();
    /// The light goes out: inactive, its trail and sparks stopped.
    void GoOut();
    bool m_bTrailRegistered = false;
};
