#pragma once

// A long spear that slides to and fro along one axis between two stops,
// either on a fixed rhythm or once each time a script triggers it. The type
// gives its orientation, model, body and hit box; a hero whose body box
// meets the hit box is hurt, whatever the spear is doing.

#include "CActorBase.h"

class CActor_Spear : public CActorBase {
public:
    enum {
        STATE_FIRST_WAIT = 0,
        STATE_TO_STOP_A = 1,
        STATE_AT_STOP_A = 2,
        STATE_TO_STOP_B = 3,
        STATE_AT_STOP_B = 4
    };
    enum { KIND_RHYTHMIC = 0, KIND_TRIGGERED = 1 };
    /// The timer's units added on every update, whatever the frame time.
    enum { TIMER_STEP = 60 };

    /// What a type fixes: the axis (0 x, 1 y), the two stops on it, the
    /// body's size and centre offset and the hit box around the position.
    struct Orientation {
        int type;
        const char* model;
        int axis;
        float stopA, stopB;
        zoz::core::vector3df bodySize, bodyOffset, hitMin, hitMax;
    };
    /// The orientation of a type, or null for a type that is no spear.
    static const Orientation* OrientationOf(int type);

    CActor_Spear();

    void Initialize() override;
    /// A triggered spear given v above 100 strikes from stop A and then
    /// holds v at stop B; every other call does nothing.
    void METHOD_ACTIVATE(int v) override;
    /// The type's hit box around the current position.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The node, and the body at the type's centre turned by the yaw.
    void UpdateRotateAndPosition() override;

    void EnterState(int state);
    /// A rhythmic spear waits first, then shuttles between the stops, holding at each;
    /// a triggered one leaves stop A only when activated.
    void UpdateMotion();
    /// Whether the spear resting at stop A sets off now (a trigger is used up).
    bool LeavesStopA();
    /// One step towards the stop of state; true once there.
    bool MoveToStop(int state);
    void UpdateAttack();

    zoz::core::aabbox3df m_HitBox;
    int m_nState = STATE_FIRST_WAIT;
    int m_nKind = KIND_RHYTHMIC;
    int m_nFirstWait = 0;
    int m_nHoldTime = 0;
    /// Units per ms.
    float m_fSpeed = 0.0f;
    zoz::core::vector3df m_vPlaced;
    int m_nTimer = 0;
    zoz::core::vector3df m_vOffset;
    bool m_bTrigger = false;
};
