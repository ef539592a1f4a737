#pragma once

#include "SColor.h"
#include "vector3d.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

/// One particle of a particle system scene node. Emitters fill the fields
/// from `position` to `birthVelocity`; the size and spin affectors own the
/// last four.
struct SParticle {
    /// Node-local, or world space when the node's particles are global.
    core::vector3df position;
    /// Units per millisecond; added to the position at every step.
    core::vector3df velocity;
    /// Birth and death time in milliseconds; alive while deathTime >= now.
    u32 birthTime = 0;
    u32 deathTime = 0;
    video::SColor currentColor;
    video::SColor birthColor;
    /// Travel vector at birth, turned into world orientation at emission.
    core::vector3df birthVelocity;
    /// Quad edge length, written by the size affector.
    f32 quadSize = 0.f;
    /// Size reduction in percent, drawn at birth by the size affector.
    f32 sizeVariation = 0.f;
    /// Spin angle in radians, written by the spin affector.
    f32 spinAngle = 0.f;
    /// Spin-period reduction in percent, drawn at birth by the spin affector.
    f32 spinVariation = 0.f;
};

} // namespace scene
} // namespace zoz
