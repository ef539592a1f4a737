#pragma once

// A thin thread between two points (the spider's silk): two quads from an
// edge offset along +x to one along +z and from there to one along -x,
// always along the world axes whatever the thread's direction.

#include "IObject.h"
#include "vector3d.h"

class CObjectSilk : public IObject {
public:
    void Render() override;
    void Update(int) override {}

    /// Keeps the two ends and rebuilds the mesh.
    void SetPosition(const zoz::core::vector3df& a, const zoz::core::vector3df& b);
    void CalcMeshBuff();

    zoz::core::vector3df m_vEndA, m_vEndB;
    int m_nWidth = 20;
    /// Given to every vertex.
    zoz::core::vector3df m_vNormal{0.0f, 0.0f, 1.0f};
    zoz::video::S3DVertex m_Vertices[6];
    zoz::u16 m_Indices[12] = {0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4};
};
