#pragma once

// How the things the hero stands on carry him. The hero says what he stands
// on (his standing-on actor); a platform takes him as its passenger when he
// stands on it at rest or lands on it from a jump, and lets him go the
// moment he stands on anything else. While he rides, the platform hands him
// its own moves and turns, except while he is in the air or hip-attacking.

#include "vector3d.h"

class CActorBase;
class CActor_Hero;

/// Whether the hero stands still (Wait) or comes down from a jump (Jump in
/// its landing sub-state 2): the two ways of boarding a platform.
bool IsHeroBoarding(const CActor_Hero* hero);
/// Whether a platform's move takes the hero along: not in a Jump outside its
/// landing sub-state, nor in a HipAttack.
bool IsHeroCarriable(const CActor_Hero* hero);
/// The running stage's hero when he stands on actor, else null.
CActor_Hero* HeroStandingOn(const CActorBase* actor);

/// The passenger of a platform.
struct SPlatformPassenger {
    /// What an update did to the passenger.
    enum CHANGE { KEPT = 0, BOARDED = 1, LEFT = 2 };

    /// Null while nobody rides.
    CActor_Hero* hero = nullptr;

    /// The passenger test, once an update: the hero standing on platform
    /// becomes its passenger when none is recorded and he is boarding; a
    /// recorded passenger stays whatever he does while he stands on it, and
    /// is let go when the hero stands on anything else or on nothing.
    int Update(const CActorBase* platform);
    void Clear() { hero = nullptr; }
    bool IsRiding() const { return hero != nullptr; }
    /// A passenger is recorded and carriable now.
    bool IsCarried() const;
    /// Moves a carried passenger by displacement through the hero's own
    /// carried move (which keeps his height; the camera finds its route node
    /// again when cameraFlag is non-zero). False when nobody was carried.
    bool Carry(const zoz::core::vector3df& displacement, int cameraFlag = 1) const;
    /// Carries the passenger along a platform that moved by displacement and
    /// turned about the vertical axis through centre (its place before the
    /// move) by radians, the way a scene node turns by that angle about -Y:
    /// his offset from centre turns with it, and his heading turns by
    /// heroTurn 16-bit units. False when nobody was carried.
    bool CarryTurning(const zoz::core::vector3df& displacement, const zoz::core::vector3df& centre, float radians,
                      int heroTurn) const;
};

/// An offset turned about the vertical axis by radians the way a scene
/// node's model turns when it is rotated by that angle about -Y: (1, 0, 0)
/// goes to (cos a, 0, -sin a).
zoz::core::vector3df TurnAboutVertical(const zoz::core::vector3df& offset, float radians);
