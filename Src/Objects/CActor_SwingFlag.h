#pragma once

// Three small street props that answer the hero walking into them: the
// swinging flag turns him round, the candle holder's flame burns him, and the
// trolley shatters and hurts him once. None is saved and none draws itself.

#include "CActorBase.h"

class CActor_SwingFlag : public CActorBase {
public:
    enum ACTOR_STATE { STATE_HANGING = 0, STATE_SWINGING = 1 };

    zoz::core::aabbox3df* GetAttackBox() override { return &m_AttackBox; }
    void Render() override {}
    void Update() override;
    void Initialize() override;
    /// Turns an attackable hero whose body box touches the flag; true then.
    bool CheckHitHeroActor();

    int m_nState = STATE_HANGING;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
};

class CActor_CandleHolder : public CActorBase {
public:
    zoz::core::aabbox3df* GetAttackBox() override { return &m_AttackBox; }
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    /// Burns an attackable hero whose body box touches the flame.
    void UpdateAttackActor();

    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    /// 1 while the hit animation plays.
    int m_nHit = 0;
};

class CActor_Trolley : public CActorBase {
public:
    /// The body's box; null once shattered.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    /// Shatters on an attackable hero touching it, hurting him once.
    void CheckHit();

    zoz::core::aabbox3df m_BeAttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    /// 1 once shattered.
    int m_nHit = 0;
};
