#pragma once

// A large carriage standing in the level. When the hero comes near it
// crashes over and throws a fixed number of small carriages at its way
// point, one each interval, in an arc or rolling. It is solid from the start
// and hurts the hero who touches it.

#include "CActorBase.h"

class CActor_CrashCarriage : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_CRASHING = 1, STATE_CRASHED = 2 };

    /// The body's box grown by 50; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    /// Throws the next small carriage once the interval has passed.
    void UpdateEmitter();
    /// Hurts the hero touching the carriage (kind 6, damage 10).
    void UpdateAttack();

    int m_nState = STATE_IDLE;
    /// The way point's position.
    zoz::core::vector3df m_vTarget;
    int m_nTriggerDistance = 0;
    /// 1 throws in an arc, anything else rolls.
    int m_nWheelKind = 0;
    int m_nWheelCount = 0;
    /// Milliseconds.
    int m_nThrowInterval = 0;
    float m_fScale = 1.0f;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    // The thrower.
    zoz::core::vector3df m_vThrowTarget;
    bool m_bThrowing = false;
    int m_nThrowTotal = 0;
    int m_nThrown = 0;
    int m_nInterval = 0;
    int m_nTimer = 0;
};
