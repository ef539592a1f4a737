#pragma once

// Rotations the effects share, and what they ask of the active camera.

#include "quaternion.h"
#include "vector3d.h"

/// The shortest rotation turning the normalised `from` onto the unit `to`: none
/// when they agree, a half turn about a perpendicular axis when they are
/// opposite, none for a zero `from`.
zoz::core::quaternion SfxShortestArc(const zoz::core::vector3df& from, const zoz::core::vector3df& to);

/// Unit vector from the active camera's position to its target; (0, 0, 1)
/// without a camera or when the two coincide.
zoz::core::vector3df SfxCameraCurView();

/// The rotation that turns a flat effect at `position` (facing +Z) toward the
/// active camera; none without a camera.
zoz::core::quaternion SfxBillboardRotation(const zoz::core::vector3df& position);
