#pragma once

// A small carriage that the crashing carriage sends at the hero: it flies in
// an arc to a target point or rolls straight at it, hurts the hero on
// contact and breaks. It is never saved and never gives awards.

#include "CActor_DestoryAble.h"

class CGame;

class CActor_CarriageWheel : public CActor_DestoryAble {
public:
    enum ACTOR_TYPE { TYPE_ROLLING = 0, TYPE_THROWN = 1 };
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_FLYING = 1, STATE_ROLLING = 2, STATE_BREAKING = 3, STATE_GONE = 4,
                       STATE_HIT = 5 };

    CActor_CarriageWheel();
    ~CActor_CarriageWheel() override;

    /// A new one in the running stage (run-time id 9992), or null.
    static CActor_CarriageWheel* CreateTempWheel(CGame* game);

    void InitForTemp() override;
    void Initialize() override;
    void SetType(int type) { m_nWheelType = type; }
    /// Starts from start towards target, scaled: rolling or flying by its type.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target, float scale);
    /// Every hit breaks it (its hit points start at 0); true then.
    bool BeAttacked(ATTACK_PARAM* attack) override;
    /// The position +- 200 on every axis.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Update() override;

    void EnterState(int state);
    void UpdateState();
    void UpdateAttack();

    int m_nWheelType = TYPE_ROLLING;
    int m_nState = STATE_IDLE;
    int m_nHP = 0;
    zoz::core::vector3df m_vStart, m_vTarget;
    zoz::core::aabbox3df m_AttackBox;
    /// Owned: the straight roll and the thrown arc.
    IActor_AI* m_pRollAI = nullptr;
    IActor_AI* m_pFlyAI = nullptr;

private:
    void Prepare();
};
