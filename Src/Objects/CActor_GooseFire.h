#pragma once

// A stationary goose that spits lava balls along straight lines while the
// hero is near: one ball an interval, each along the next direction of a fan
// of 22.5-degree steps, the whole fan turned with the head, which follows
// the hero within 60 degrees either side of its resting heading. Touching
// its body burns the hero. It keeps no record in the save.

#include "CActorBase.h"
#include "quaternion.h"

class CActor_GooseFire : public CActorBase {
public:
    enum ACTOR_STATE { STATE_RELOADING = 0, STATE_FIRING = 1, STATE_WAITING = 2 };
    /// Run-time id of the balls.
    enum { BALL_ID = 9985, SIGHT = 18000, SPIT_SOUND = 398 };
    /// Radians: a step of the fan and the head's reach either side.
    static constexpr float FAN_STEP = 0.392699082f;
    static constexpr float HEAD_REACH = 1.0472f;

    /// Model, fan, interval and aim from the record; waiting for the hero.
    void Initialize() override;
    void EnterState(int state);
    /// Turns the head towards the hero while he is within its reach.
    void RotateToHero();
    /// Burns the hero touching the body (kind 8, damage 10).
    void CheckAttackByCollision();
    void UpdateState();
    /// Camera clipping; only while seen the head turns and the goose fires.
    void Update() override;
    void Render() override {}

    int m_nState = STATE_WAITING;
    zoz::core::vector3df m_vShotStart, m_vShotEnd;
    /// The first shot of the fan before any head turn, and the fan's axis.
    zoz::core::vector3df m_vRestDirection;
    zoz::core::vector3df m_vFanAxis;
    int m_nShotIndex = 0;
    /// Shots in a sweep, at least 1.
    int m_nFanSize = 1;
    /// Radians, measured as the hero's bearing is.
    float m_fRestHeading = 0.0f;
    zoz::core::quaternion m_qRestRotation;
    zoz::core::quaternion m_qHeadRotation;
    /// Milliseconds between shots, and the time spent reloading.
    int m_nInterval = 0;
    int m_nReloadTimer = 0;

private:
    /// The world position of the model's node of that name, or the goose's
    /// own position when the model has none.
    zoz::core::vector3df NodePosition(const char* name) const;
};
