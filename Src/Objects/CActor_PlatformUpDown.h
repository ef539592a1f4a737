#pragma once

// A box pillar that rises 1200 units out of the ground and sinks back,
// pausing at both ends; the hero rides on its top by following the ground.
// It starts by itself after a delay or, in start mode 1, when a level
// script starts it. Its clock counts 60 ms a frame whatever the frame time.

#include "CActorBase.h"

class CActor_PlatformUpDown : public CActorBase {
public:
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_RISING = 1, STATE_TOP = 2, STATE_SINKING = 3, STATE_BOTTOM = 4 };
    enum { RISE = 1200, CLOCK_STEP = 60 };

    /// A value above 0 starts a pillar of start mode 1 rising at once.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model and the body follow the pillar.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);

    int m_nState = STATE_WAITING;
    /// 0 starts by itself after the delay, 1 when a script starts it.
    int m_nStartMode = 0;
    int m_nStartDelay = 0;
    int m_nPause = 0;
    /// Units per ms.
    float m_fSpeed = 0.0f;
    zoz::core::vector3df m_vBottom;
    /// Only y is used.
    zoz::core::vector3df m_vOffset;
    int m_nTimer = 0;
};
