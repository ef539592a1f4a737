#pragma once

// A pit from which a column of fire bursts once a script starts it: after a
// first delay one pooled fire burns for its own length, then the pit falls
// quiet or, repeating, bursts again after a fixed pause, for ever. The fire
// is the effects manager's, which hurts what stands in it; the pit makes no
// attack test of its own and freezes while the camera does not see it.

#include "CActorBase.h"

class ISfxParticle;

class CActor_FireHole : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_FIRST_DELAY = 1, STATE_BURNING = 2, STATE_BURNT_OUT = 4,
                       STATE_PAUSE = 5 };

    CActor_FireHole();

    void Initialize() override;
    /// Repeats while v is above 0; starts the first delay (again). No event
    /// script runs and the active flag stays.
    void METHOD_ACTIVATE(int v) override;
    /// (x - 50s, y - 50s, z - 100s) .. (x + 50s, y + 150s, z + 100s) for the scale s.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;

    void EnterState(int state);
    void UpdateState();

    int m_nState = STATE_IDLE;
    bool m_bRepeat = false;
    int m_nTimer = 0;
    int m_nFirstDelay = 0;
    int m_nPauseUnit = 0;
    float m_fScale = 0.0f;
    zoz::core::aabbox3df m_AttackBox;
    /// Borrowed from the effects manager's pool while it burns.
    ISfxParticle* m_pFire = nullptr;
};
