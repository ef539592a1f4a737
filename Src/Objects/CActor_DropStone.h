#pragma once

// A stone that falls from rest under gravity with a ground shadow growing
// under it and hurts the hero it touches; it either lands, breaks with a puff
// of smoke and is gone, or falls on into a pit until it is far below its
// start. Its dropper, invisible, lets one fall at a fixed period while it is
// on and the camera sees it.

#include "ActorPatterns.h"
#include "CActorBase.h"

class CGame;
class IActor_AI;
class ISfxParticle;

class CActor_DropStone : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_FALLING = 1, STATE_BREAKING = 2, STATE_GONE = 3 };
    enum { MODE_LANDING = 0, MODE_FREE_FALL = 1 };

    CActor_DropStone();
    ~CActor_DropStone() override;

    /// A new stone in the running stage (run-time id 202), or null.
    static CActor_DropStone* CreateTempDropStone(CGame* game);

    void Initialize() override;
    void InitForTemp() override;
    /// The model, the body, the fall and the shadow.
    void InitData();
    /// Falls from pos, facing at random; mode 0 lands, 1 falls freely.
    void InitForCreate(zoz::core::vector3df& pos, int mode);
    /// The body's box; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The node, and the body at the stone's position.
    void UpdateRotateAndPosition() override;

    void EnterState(int state);
    void UpdateState();
    /// Hurts the hero the stone's box meets: 1 when it did, else 0.
    int UpdateAttackActor();

    int m_nState = STATE_IDLE;
    zoz::core::aabbox3df m_AttackBox;
    /// The fall; owned.
    IActor_AI* m_pFallAI = nullptr;
    zoz::core::vector3df m_vStart;
    /// Borrowed from the effects manager's pool.
    ISfxParticle* m_pSmoke = nullptr;
    /// Under the scene root; owned.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    float m_fShadowScale = 0.0f;
    int m_nMode = MODE_LANDING;

private:
    /// The shadow grows and lies on the ground under the stone.
    void ShadowStep(float ground);
};

/// Lets a stone fall from its own position every period while it is on and
/// the camera sees it.
class CActor_DropStoneEmitter : public CActorBase {
public:
    void Initialize() override;
    /// 0 off; 1 on, the first stone at the next visible update; others nothing.
    void METHOD_ACTIVATE(int v) override;
    void Render() override {}
    void Update() override;

    /// The period (ms), the timer and the on flag.
    SIntervalEmitter m_Emitter;
    int m_nMode = CActor_DropStone::MODE_LANDING;
};
