#pragma once

// The rake that the villager farmer lets fall: it drops from his hands to
// the ground, topples over there and then lies as scenery. It can be
// neither picked up nor hit, and it keeps no record in the save.

#include "CActorBase.h"

class CActor_DropWeapon : public CActorBase {
public:
    enum { START_FALL = 50, FALL_STEP = 10, MAX_FALL = 180, REST_HEIGHT = 10 };
    /// Where the stage's height queries stop looking: a rake that falls past
    /// it without finding ground stops there.
    static constexpr float LOWEST_GROUND = -40000.0f;

    /// Drops from drop; the second point is not used.
    void InitForCreate(zoz::core::vector3df& drop, zoz::core::vector3df& unused);
    void InitForTemp() override;
    void Initialize() override;
    /// Only the fall and the placement: no level events, no clip clock.
    void Update() override;
    /// One step of the fall until it lands, the node at the position, and
    /// shown only while the camera sees it.
    void UpdateRotateAndPosition() override;
    void Render() override {}

    /// Units an update; x and z stay 0.
    zoz::core::vector3df m_vVelocity;
    bool m_bLanded = false;

private:
    void LoadModel();
};
