#pragma once

// A light spot: a small glowing square laid across a normal at a point,
// where a light beam starts or arrives. Its owner writes the centre, the
// normal, the size and the visible byte and rebuilds it.

#include "IObject.h"
#include "vector3d.h"

class CObjectSpot : public IObject {
public:
    /// Draws the square, both faces, while visible.
    void Render() override;
    void Update(int) override {}

    /// Builds the square from the centre, the normal and the size. Its edges
    /// are as long as the normal's part in the XY plane, so a spot facing
    /// along z has no area.
    void CalcMeshBuff();

    unsigned char m_bVisible = 0;
    zoz::core::vector3df m_vCenter;
    zoz::core::vector3df m_vNormal{0.0f, 1.0f, 0.0f};
    int m_nSize = 10;
    zoz::video::S3DVertex m_Vertices[6];
    zoz::u16 m_Indices[6] = {0, 1, 2, 3, 4, 5};
};
