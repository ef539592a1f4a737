#pragma once

// A speed-up pad: the first time the hero's body touches it, he gets a
// speed boost and the pad is gone.

#include "CActorBase.h"

class CActor_AcceleAid : public CActorBase {
public:
    enum { REACH = 200, BOOST = 10 };

    void Render() override {}
    void Update() override;
    void Initialize() override;

    /// Boosts a hero whose body box overlaps the pad's cube, then hides and
    /// switches the pad off; true then.
    bool UpdateTrigger();

    /// Minimum then maximum corner.
    zoz::core::vector3df m_vTrigger[2];
};
