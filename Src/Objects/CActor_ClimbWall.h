#pragma once

// A stretch of wall the hero can climb. It has no model: an invisible box in
// the collision world tells the hero's movement that it ran into the wall,
// and the hero climbs within its height and between its two ends.

#include "CActorBase.h"

class CActor_ClimbWall : public CActorBase {
public:
    void Initialize() override;
    /// Keeps the in-view flag and the distance to the hero; shows nothing.
    void Update() override;
    /// Turns the body to the facing; there is no node to place.
    void UpdateRotateAndPosition() override;
    void Render() override {}

    /// Level property 1.
    float m_fWidth = 0.0f;
    /// Level property 2: how far above its position the wall reaches.
    float m_fHeight = 0.0f;
    /// The left and the right end, 100 inside the width on either side along the wall.
    zoz::core::vector3df m_vEnd[2];
};
