#pragma once

// The coin, placed in a stage or thrown out at run time, and the one
// operation that throws every reward out of broken props, beaten enemies,
// opened chests and bosses. A coin spins in place; once the hero comes near
// it flies to him, then across the screen to the HUD's counter, and counts.

#include "CActorBase.h"

class CActor_Bonus : public CActorBase {
public:
    /// Award kinds and the run-time ids that carry them.
    enum { AWARD_COIN = 0, AWARD_HEART = 1, AWARD_GIFT = 2, AWARD_LIFE = 3 };
    enum { PHASE_IDLE = 0, PHASE_POP = 1 };
    /// Where collected coins fly on the 480 x 320 screen.
    enum { HUD_X = 403, HUD_Y = 52 };
    enum { SOUND_COIN = 294 };

    ~CActor_Bonus() override;

    /// Throws count pick-ups of kind (0 coin, 1 heart, 2 gift, 3 life) from
    /// position along direction (normalised in place); any other kind or a
    /// count below 1 throws nothing. The sixth argument is not read;
    /// coinLifetime (ms, 0 none) reaches coins only.
    static void CreateAwardBouns(CGame* game, int kind, int count, zoz::core::vector3df position,
                                 zoz::core::vector3df direction, int ignored, int coinLifetime);

    /// 4 bytes: 1 while not collected.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void SetPosition(int x, int y, int z, bool apply) override;
    void SetLookAt(int x, int y, int z, bool apply) override;
    void SetUpActor() override { UpdateRotateAndPosition(); }
    /// Takes the coin and its shadow out of the scene root.
    void RemoveSceneNode() override;
    void Render() override {}
    void Update() override;
    /// Turned towards the record's direction point, placed, shadow on the ground.
    void UpdateRotateAndPosition() override;
    /// A coin placed in the stage: counted in the stage's coins, idle.
    void Initialize() override;
    /// A run-time coin: active, popping, collected from anywhere.
    void InitForTemp() override;

    /// The models, hidden, spinning from a random time.
    virtual void Init();
    /// Starts a spawned coin at (x, y, z) drifting by velocity's x and z each
    /// update; a lifetime other than 0 (ms) makes it vanish that long after
    /// and be collected only near the hero.
    virtual void InitForCreate(float x, float y, float z, int kind, zoz::core::vector3df velocity, int lifetime);
    virtual void SetCurAnimaByState();
    /// Starts the flight to the hero and the HUD.
    virtual void Fly();
    /// Counts a collected coin and takes it out of play.
    virtual void SetUnable();
    virtual void InitShadow();

    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    /// 0: collected within 450 of the hero's body; 1: from anywhere below
    /// 1,000,000; other values never.
    int m_nCollectMode = 0;
    int m_nPhase = PHASE_IDLE;
    int m_nVelocityX = 0, m_nVelocityZ = 0;
    int m_nLifeTime = 0;
    unsigned m_nSpawnTime = 0;
    bool m_bFlying = false;
    int m_nFlyFrame = 0;
    int m_nFlyStep = 0;
    int m_FlyStart[2] = {0, 0};
    int m_FlyTarget[2] = {HUD_X, HUD_Y};
    zoz::core::vector3df m_vLookDirection;

private:
    void updateFlight();
    void updateCameraClip();
};
