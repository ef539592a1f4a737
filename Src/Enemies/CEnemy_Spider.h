#pragma once

// A spider that hangs on its thread at its level position. When the hero
// has been near long enough it spits venom at him (three shots at most each
// time it is down), then climbs its thread and lets itself down again for
// as long as he stays. One hit bursts it. The venom shot flies straight on
// past its target until it hits the hero or the ground, or is far from him.

#include "ActorPatterns.h"
#include "CActor_Enemy.h"
#include "SFX_3DSprite.h"

class CGame;
class CObjectSilk;
class CSFX_SpiderBombParticle;
class CSFX_SpiderSpitParticle;

class CEnemy_Spider : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_WAITING = 0,
        STATE_ON_THREAD = 1,
        STATE_AT_TOP = 2,
        STATE_SPITTING = 3,
        STATE_BURSTING = 8,
        STATE_BURST = 9,
        STATE_GONE = 10,
    };
    enum { RECORD_SIZE = 16 };

    CEnemy_Spider();
    ~CEnemy_Spider() override;

    // CActorBase
    void Initialize() override;
    bool IsAttackAble(ATTACKTER_TYPE) override;
    /// x +-300, y -150 to +200, z +-300 around the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// x +-200, y -100 to +600, z +-200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Any hit bursts it.
    bool BeAttacked(ATTACK_PARAM*) override;
    void Update() override;
    /// Always facing the hero.
    void UpdateRotateAndPosition() override;
    /// Its thread, from 200 above it up to 5000 above it.
    void Render() override;
    /// {active flag, x, y, z}.
    void Save(void* buffer, int* size) override;
    /// A spider alive at the checkpoint and gone now waits again where its
    /// record placed it; otherwise nothing changes.
    void Load(void* buffer, int* size) override;

    // CActor_Enemy
    void Init() override;
    void UpdateForCameraClip() override { CActorBase::UpdateForCameraClip(); }

    void EnterState(int state);
    void UpdateState();

    /// Owned; drawn by Render.
    CObjectSilk* m_pThread = nullptr;
    int m_nState = STATE_WAITING;
    int m_nDetectRadius = 0;
    /// Units an update up or down the thread.
    int m_nClimbSpeed = 40;
    /// Milliseconds at the top, of a spit phase and of nearness before the first drop.
    int m_nTopWait = 10;
    int m_nSpitPhase = 8000;
    int m_nDropDelay = 0;
    zoz::core::vector3df m_vTop, m_vLow;
    SStraightMover m_Path;
    /// Milliseconds the hero has spent within the detect radius while the
    /// spider waited; never reset, so a spider that dropped once drops at
    /// once the next time he comes near.
    int m_nNearness = 0;
    unsigned m_nStateStartTime = 0;
    unsigned m_nLastSpitTime = 0;
    int m_nSpitCount = 0;
    /// Owned.
    CSFX_SpiderBombParticle* m_pBurstParticle = nullptr;
    /// The blast mesh; its node is owned.
    SSfx3DSprite m_Blast;
    int m_nBurstFrames = 0;

private:
    void StartBlast();
    zoz::core::aabbox3df m_Box;
};

class CEnemy_SpiderSilk : public CActor_Enemy {
public:
    enum ACTOR_STATE { STATE_POISED = 0, STATE_FLYING = 1, STATE_STOPPED = 7, STATE_GONE = 8 };

    CEnemy_SpiderSilk();
    ~CEnemy_SpiderSilk() override;

    /// A new shot in the running stage (run-time id 9987), or null.
    static CEnemy_SpiderSilk* CreateTempActor(CGame* game);

    // CActorBase
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    /// Stops it where it is.
    bool BeAttacked(ATTACK_PARAM*) override;
    /// +-50 on every axis around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// x +-200, y -100 to +150, z +-200 around the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void RemoveSceneNode() override;
    void Update() override;
    void UpdateRotateAndPosition() override;

    // CActor_Enemy
    using CActor_Enemy::InitForTemp;
    void Init() override;
    /// Never clipped.
    void UpdateForCameraClip() override {}
    /// Moves on along the line past its end; true once past it.
    bool UpdatePos() override;

    /// Starts the shot at start, poised, aimed at target, speed units an update.
    void InitForTemp(zoz::core::vector3df start, zoz::core::vector3df target, float speed);
    void EnterState(int state);
    void UpdateState();
    /// Touching a hero who can be hit and does not stand on it: he is hurt and the shot ends.
    void UpdateAttack();

    int m_nState = STATE_POISED;
    zoz::core::vector3df m_vStart, m_vTarget;
    int m_nFlySpeed = 0;
    SStraightMover m_Path;
    unsigned m_nStateStartTime = 0;
    /// Owned.
    CSFX_SpiderSpitParticle* m_pSpit = nullptr;
};
