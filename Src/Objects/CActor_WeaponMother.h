#pragma once

// An invisible emitter that flies on a straight line and, at a fixed
// interval, sends out a ring of twelve spiral bolts that fan out around its
// path. No model and no hit test of its own; made only at run time, keeps
// no record in the save.

#include "CActorBase.h"

class CActor_WeaponMother : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_FLYING = 1, STATE_ENDED = 2 };
    enum { RING_BOLTS = 12, BOLT_ID = 9989, BOLT_LIFETIME = 10000 };

    void InitForTemp() override { SetActive(true); }
    void Initialize() override;
    void Render() override {}
    void Update() override;

    /// Starts at start with velocity (units per ms); timing's x is the
    /// lifetime and its y the emission interval, in ms.
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& velocity, zoz::core::vector3df timing);
    /// One ring of bolts from the mother's position.
    void EmitterChildWeapon();

    int m_nState = STATE_IDLE;
    zoz::core::vector3df m_vStart;
    zoz::core::vector3df m_vVelocity;
    int m_nTime = 0;
    int m_nLifeTime = 0;
    int m_nInterval = 0;
    int m_nEmitTimer = 0;
};
