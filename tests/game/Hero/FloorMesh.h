#pragma once

// A flat floor mesh for the hero tests' collision worlds.

#include "PhysicsWriter.h"

/// A flat floor over the rectangle (x0, z0)-(x1, z1) at height y, in group kind.
inline fixtures::PhysMesh Floor(int x0, int z0, int x1, int z1, int y = 0, int kind = 0)
{
    fixtures::PhysMesh mesh;
    mesh.floor(x0, z0, x1, z1, y, kind);
    return mesh;
}
