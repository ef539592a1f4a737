#pragma once

// A lotus leaf on the water: it dips when the hero lands on it, stays down
// while he stands there and springs back when he jumps off. It does not move.

#include "CActorBase.h"

class CActor_Hero;

class CActor_Lotus : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_DIPPING = 1, STATE_LOADED = 2, STATE_SPRINGING = 3 };

    void Render() override {}
    void Update() override;
    /// The body follows the leaf.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();

    int m_nState = STATE_IDLE;
    /// The hero while he stands on the leaf.
    CActor_Hero* m_pOccupant = nullptr;
};
