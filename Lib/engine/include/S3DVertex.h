/*
 * Defines the three fixed vertex layouts and the run-time tag that tells them apart. The two
 * larger records derive from the standard one, so code that knows only the shared leading part can
 * work on any of them through a base reference. Such code must step through an array by the pitch
 * for the tag, since pointer arithmetic on the base type advances 36 bytes whatever the real
 * layout is.
 */
#pragma once

// Vertex records of 36, 44 and 60 bytes, copied word by word.

#include "SColor.h"
#include "vector2d.h"
#include "vector3d.h"

namespace zoz {
namespace video {

/// The vertex layout of a mesh buffer.
enum E_VERTEX_TYPE {
    // The values index sBuiltInVertexTypeNames, so the order here and there must stay the same;
    // value 3 lands on that table's null end marker.
    EVT_STANDARD = 0,
    EVT_2TCOORDS = 1,
    EVT_TANGENTS = 2,
    /// Separate component arrays (S3DVertexComponentArrays).
    EVT_COMPONENT_ARRAYS = 3
};

/// Names of the vertex layouts in text files, by E_VERTEX_TYPE; the
/// component-array layout has none.
const char* const sBuiltInVertexTypeNames[] = {"standard", "2tcoords", "tangents", 0};

/// Position, normal, colour and one pair of texture coordinates.
struct S3DVertex {
    S3DVertex() {}
    S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
        : Pos(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv) {}
    S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color, const core::vector2df& tcoords)
        : Pos(pos), Normal(normal), Color(color), TCoords(tcoords) {}

    bool operator==(const S3DVertex& other) const
    {
        return Pos == other.Pos && Normal == other.Normal && Color == other.Color && TCoords == other.TCoords;
    }
    bool operator!=(const S3DVertex& other) const { return !(*this == other); }

    // Not virtual: the answer follows the static type, so a tangent vertex seen through an
    // S3DVertex reference reports EVT_STANDARD. A virtual method would add a hidden pointer and
    // break the fixed size.
    E_VERTEX_TYPE getType() const { return EVT_STANDARD; }

    // Field order fixes the byte offsets: position 0, normal 12, colour 24, texture coordinates
    // 28, end 36.
    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
};

/// A vertex with a second pair of texture coordinates.
struct S3DVertex2TCoords : public S3DVertex {
    S3DVertex2TCoords() {}
    // Takes no normal and stores a zero one, so lit geometry needs its normals set afterwards.
    S3DVertex2TCoords(f32 x, f32 y, f32 z, SColor c, f32 tu, f32 tv, f32 tu2, f32 tv2)
        : S3DVertex(x, y, z, 0.0f, 0.0f, 0.0f, c, tu, tv), TCoords2(tu2, tv2) {}
    S3DVertex2TCoords(const core::vector3df& pos, SColor color, const core::vector2df& tcoords, const core::vector2df& tcoords2)
        : S3DVertex(pos, core::vector3df(), color, tcoords), TCoords2(tcoords2) {}
    S3DVertex2TCoords(const core::vector3df& pos, const core::vector3df& normal, SColor color, const core::vector2df& tcoords,
                      const core::vector2df& tcoords2)
        : S3DVertex(pos, normal, color, tcoords), TCoords2(tcoords2) {}
    S3DVertex2TCoords(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv, f32 tu2, f32 tv2)
        : S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), TCoords2(tu2, tv2) {}
    // Not explicit, so a standard vertex converts implicitly; the second pair is merely
    // default-constructed, not copied from the first.
    S3DVertex2TCoords(const S3DVertex& o) : S3DVertex(o) {}

    bool operator==(const S3DVertex2TCoords& other) const
    {
        // The cast selects the base comparison; without it this operator would call itself without
        // end.
        return static_cast<const S3DVertex&>(*this) == other && TCoords2 == other.TCoords2;
    }
    bool operator!=(const S3DVertex2TCoords& other) const { return !(*this == other); }

    E_VERTEX_TYPE getType() const { return EVT_2TCOORDS; }

    core::vector2df TCoords2;
};

/// A vertex with tangent and binormal.
struct S3DVertexTangents : public S3DVertex {
    S3DVertexTangents() {}
    // Only the position is required; the colour defaults to opaque white and the remaining vectors
    // to zero.
    S3DVertexTangents(f32 x, f32 y, f32 z, f32 nx = 0.0f, f32 ny = 0.0f, f32 nz = 0.0f, SColor c = 0xFFFFFFFF, f32 tu = 0.0f,
                      f32 tv = 0.0f, f32 tanx = 0.0f, f32 tany = 0.0f, f32 tanz = 0.0f, f32 bx = 0.0f, f32 by = 0.0f, f32 bz = 0.0f)
        : S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), Tangent(tanx, tany, tanz), Binormal(bx, by, bz) {}
    S3DVertexTangents(const core::vector3df& pos, const core::vector3df& normal, SColor c, const core::vector2df& tcoords,
                      const core::vector3df& tangent = core::vector3df(), const core::vector3df& binormal = core::vector3df())
        : S3DVertex(pos, normal, c, tcoords), Tangent(tangent), Binormal(binormal) {}

    bool operator==(const S3DVertexTangents& other) const
    {
        return static_cast<const S3DVertex&>(*this) == other && Tangent == other.Tangent && Binormal == other.Binormal;
    }
    bool operator!=(const S3DVertexTangents& other) const { return !(*this == other); }

    E_VERTEX_TYPE getType() const { return EVT_TANGENTS; }

    core::vector3df Tangent;
    core::vector3df Binormal;
};

// Catches padding or an added field at compile time: 36 + 8 = 44 and 36 + 12 + 12 = 60.
static_assert(sizeof(S3DVertex) == 36, "S3DVertex is 36 bytes");
static_assert(sizeof(S3DVertex2TCoords) == 44, "S3DVertex2TCoords is 44 bytes");
static_assert(sizeof(S3DVertexTangents) == 60, "S3DVertexTangents is 60 bytes");

/// Size in bytes of a vertex of the given layout (0 for component arrays).
inline u32 getVertexPitchFromType(E_VERTEX_TYPE vertexType)
{
    switch (vertexType) {
    case EVT_2TCOORDS:
        return sizeof(S3DVertex2TCoords);
    case EVT_TANGENTS:
        return sizeof(S3DVertexTangents);
    case EVT_STANDARD:
        return sizeof(S3DVertex);
    // Callers must expect 0 here before dividing by the pitch or stepping with it; for tangents,
    // vertex 10 starts at byte 600.
    default:
        return 0;
    }
}

} // namespace video
} // namespace zoz
