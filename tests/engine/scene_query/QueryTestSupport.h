#pragma once

// Small meshes, nodes and comparisons shared by the scene query tests.

#include "CMeshBuffer.h"
#include "ISceneNode.h"
#include "S3DVertexComponentArrays.h"
#include "SMesh.h"
#include "aabbox3d.h"
#include "triangle3d.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace querytest {

using namespace zoz;

inline video::S3DVertex vertex(f32 x, f32 y, f32 z, f32 u = 0, f32 v = 0)
{
    return video::S3DVertex(core::vector3df(x, y, z), core::vector3df(0, 1, 0), video::SColor(0xffffffff),
                            core::vector2df(u, v));
}

/// A mesh of one standard buffer holding the given vertices and indices.
inline scene::SMesh* makeMesh(const std::vector<video::S3DVertex>& vertices, const std::vector<u16>& indices)
{
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    for (const video::S3DVertex& v : vertices)
        mb->Vertices.push_back(v);
    for (u16 i : indices)
        mb->Indices.push_back(i);
    mb->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(mb);
    mb->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

/// A flat grid of cells x cells squares of the given size in the plane y = height(x, z),
/// centred on the origin; each square is two triangles. Several buffers are used
/// when one would pass 65,536 vertices.
template <class Height>
scene::SMesh* makeGrid(u32 cells, f32 cellSize, Height height)
{
    scene::SMesh* mesh = new scene::SMesh();
    const f32 half = cells * cellSize * 0.5f;
    const u32 rowsPerBuffer = 65535 / (cells + 1) - 1;
    for (u32 row0 = 0; row0 < cells; row0 += rowsPerBuffer) {
        const u32 rows = std::min(rowsPerBuffer, cells - row0);
        scene::SMeshBuffer* mb = new scene::SMeshBuffer();
        for (u32 z = 0; z <= rows; ++z)
            for (u32 x = 0; x <= cells; ++x) {
                const f32 px = x * cellSize - half, pz = (row0 + z) * cellSize - half;
                mb->Vertices.push_back(vertex(px, height(px, pz), pz));
            }
        for (u32 z = 0; z < rows; ++z)
            for (u32 x = 0; x < cells; ++x) {
                const u16 a = (u16)(z * (cells + 1) + x), b = (u16)(a + 1), c = (u16)(a + cells + 1),
                          d = (u16)(c + 1);
                // Wound so that collide-and-slide meets the upper side.
                const u16 idx[6] = {a, c, b, b, c, d};
                for (u16 i : idx)
                    mb->Indices.push_back(i);
            }
        mb->recalculateBoundingBox();
        mesh->addMeshBuffer(mb);
        mb->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

inline scene::SMesh* makeFlatGrid(u32 cells, f32 cellSize)
{
    return makeGrid(cells, cellSize, [](f32, f32) { return 0.f; });
}

/// A buffer whose vertices are component arrays over caller-owned data.
class ComponentArrayBuffer : public scene::SMeshBuffer
{
public:
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override { return Count; }
    video::S3DVertexComponentArrays Arrays;
    u32 Count = 0;
};

/// A plain node with a box the test chooses.
class BoxNode : public scene::ISceneNode
{
public:
    explicit BoxNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
        : scene::ISceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
          Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1))
    {
        updateAbsolutePosition(false);
    }
    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    core::aabbox3d<f32> Box;
};

inline bool near(const core::vector3df& a, const core::vector3df& b, f32 eps = 1e-4f)
{
    return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps && std::fabs(a.Z - b.Z) <= eps;
}

inline bool near(const core::triangle3df& a, const core::triangle3df& b, f32 eps = 1e-4f)
{
    return near(a.pointA, b.pointA, eps) && near(a.pointB, b.pointB, eps) && near(a.pointC, b.pointC, eps);
}

/// The smallest box holding the triangle.
inline core::aabbox3df boxOf(const core::triangle3df& t)
{
    core::aabbox3df b(t.pointA);
    b.addInternalPoint(t.pointB);
    b.addInternalPoint(t.pointC);
    return b;
}

} // namespace querytest

namespace zoz {
namespace core {
inline std::ostream& operator<<(std::ostream& os, const vector3df& v)
{
    return os << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const triangle3df& t)
{
    return os << "[" << t.pointA << " " << t.pointB << " " << t.pointC << "]";
}
} // namespace core
} // namespace zoz
