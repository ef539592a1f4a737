#pragma once

// An invisible source of lava stones, as from a volcano or a wall opening:
// it throws one stone at a fixed interval along the direction to its
// record's direction point, each stone at the speed, gravity and size its
// properties give. It has no model, no body and no record in the save.

#include "ActorPatterns.h"
#include "CActorBase.h"

class CActor_FireStoneEmitter : public CActorBase {
public:
    enum ACTOR_STATE { STATE_EMITTING = 1 };
    /// Run-time id of the stones.
    enum { STONE_ID = 9986 };

    /// Direction, interval (property 3); emitting with the first stone due
    /// in the next update.
    void Initialize() override;
    /// 0 and 1 (re)start the emitting; other states are stored as they are.
    void EnterState(int state);
    /// 0 and 1 (re)start the emitting; other values do nothing.
    void METHOD_ACTIVATE(int on) override;
    void Update() override;
    void Render() override {}
    /// One stone: speed property 1 x 0.1, gravity property 2 / 10000 (0.0098
    /// for none), size property 4 percent (full size for none).
    void EmitFireBottle();

    int m_nState = 0;
    /// The interval (ms) and the time since the last stone.
    SIntervalEmitter m_Clock;
    /// Unit, from the position to the direction point; zero when they coincide.
    zoz::core::vector3df m_vDirection;
};
