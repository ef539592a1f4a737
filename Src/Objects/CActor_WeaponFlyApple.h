#pragma once

// The apple the hero throws in the flying stage. The hero owns a ring of
// eight and updates them himself: one waits in his hand while he winds up,
// then flies straight along the throw or homes on the actor he aims at,
// hurts every attackable actor it touches but him and is gone on the first
// touch or after four seconds.

#include "CActorBase.h"

/// 0 in the hand, 1 flying, 2 gone.
typedef int WEAPON_FLYAPPLE_STATE;
/// 0 straight, any other value homing on the target.
typedef int WEAPON_FLYAPPLE_TYPE;

class CActor_WeaponFlyApple : public CActorBase {
public:
    enum { FLYAPPLE_HELD = 0, FLYAPPLE_FLYING = 1, FLYAPPLE_GONE = 2 };
    enum { FLYAPPLE_STRAIGHT = 0, FLYAPPLE_HOMING = 1 };
    /// Units per 1/15-second frame.
    enum { SPEED = 800, REACH = 400, DAMAGE = 30, FLIGHT_TIME = 4000, HIT_SOUND = 277 };

    /// The model, the roll at 0, in the scene, placed; gone.
    void Initialize() override;
    /// Into the hero's hand (0), off on its flight (1) or gone (2).
    virtual void EnterState(WEAPON_FLYAPPLE_STATE state);
    /// Launches along direction; a non-zero kind homes on target.
    virtual void SetTarget(CActorBase* target, zoz::core::vector3df direction, WEAPON_FLYAPPLE_TYPE kind);
    /// Only while active: the flight step in flight, then the counters.
    void Update() override;
    /// The base's placement, then the node turned along the flight and
    /// rolled by the distance flown.
    void UpdateRotateAndPosition() override;
    void Render() override {}
    /// Forgets the target when it is that actor (the actor is going away).
    void ForgetTarget(const CActorBase* actor);

    WEAPON_FLYAPPLE_STATE m_nState = FLYAPPLE_GONE;
    /// Updates since the state was entered.
    int m_nStateFrames = 0;
    zoz::core::vector3df m_vDirection;
    CActorBase* m_pTarget = nullptr;
    /// Radians.
    float m_fRollAngle = 0.0f;
    /// Milliseconds since the launch.
    float m_fFlightTime = 0.0f;
    WEAPON_FLYAPPLE_TYPE m_nPathKind = FLYAPPLE_STRAIGHT;
    zoz::core::aabbox3df m_HitBox;

private:
    void FlightStep();
};
