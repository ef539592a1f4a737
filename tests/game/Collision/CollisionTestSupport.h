#pragma once

// Helpers of the collision tests: a flat floor mesh and a check of vectors
// axis by axis.

#include "PhysicsWriter.h"
#include "vector3d.h"

#include <gtest/gtest.h>

namespace collisiontest {

/// A flat floor from (x0, z0) to (x1, z1) at height y, in group kind.
inline fixtures::PhysMesh Floor(int x0, int z0, int x1, int z1, int y = 0, int kind = 0)
{
    fixtures::PhysMesh mesh;
    mesh.floor(x0, z0, x1, z1, y, kind);
    return mesh;
}

/// Expects each axis of actual within tolerance of expected.
inline void ExpectNear(const zoz::core::vector3df& expected, const zoz::core::vector3df& actual,
                       float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

} // namespace collisiontest
