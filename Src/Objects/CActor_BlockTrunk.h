#pragma once

// A tree trunk that a level script knocks over: it falls, hurts the hero
// standing where it comes down, shakes the screen and then lies as a log
// the hero can walk on.

#include "CActorBase.h"

class CActor_BlockTrunk : public CActorBase {
public:
    enum ACTOR_STATE { STATE_STANDING = 0, STATE_FALLING = 1, STATE_FALLEN = 2 };

    /// 1 asks the trunk to fall; 0 stands it up again; anything else nothing.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The body takes the trunk's place and yaw.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    /// One frame of the fall: the hit on a hero under it, and the landing.
    void ProcessFalling();

    int m_nState = STATE_STANDING;
    bool m_bFallRequest = false;
};
