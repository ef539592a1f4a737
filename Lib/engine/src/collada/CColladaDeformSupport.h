#pragma once

// Reading and writing the vertices of deforming Collada meshes: sources may
// hold quantised positions, outputs are always three floats per element.

#include "S3DVertexComponentArrays.h"

#include <cstring>

namespace zoz {
namespace collada {

typedef video::S3DVertexComponentArrays SArrays;

/// Element i of a stream of three components of its type (with the scale and
/// offset for integer types); false when the stream is absent or untyped.
inline bool readVector3(const SArrays::SStream& s, const f32* scale, const f32* offset, u32 i, f32 out[3])
{
    if (!s.Pointer)
        return false;
    const u8* p = s.Pointer + (size_t)i * s.Stride;
    f32 raw[3];
    switch (s.Type) {
    case SArrays::ECT_FLOAT_4:
    case SArrays::ECT_FLOAT_5:
    case SArrays::ECT_FLOAT:
        std::memcpy(out, p, 12);
        return true;
    case SArrays::ECT_BYTE:
        for (int k = 0; k < 3; ++k)
            raw[k] = (f32)(s8)p[k];
        break;
    case SArrays::ECT_UNSIGNED_BYTE:
        for (int k = 0; k < 3; ++k)
            raw[k] = (f32)p[k];
        break;
    case SArrays::ECT_SHORT:
        for (int k = 0; k < 3; ++k) {
            s16 v;
            std::memcpy(&v, p + 2 * k, 2);
            raw[k] = (f32)v;
        }
        break;
    case SArrays::ECT_UNSIGNED_SHORT:
        for (int k = 0; k < 3; ++k) {
            u16 v;
            std::memcpy(&v, p + 2 * k, 2);
            raw[k] = (f32)v;
        }
        break;
    default:
        return false;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = scale ? raw[k] * scale[k] + offset[k] : raw[k];
    return true;
}

inline bool readPosition(const SArrays& a, u32 i, f32 out[3])
{
    return readVector3(a.Position, a.PositionScale, a.PositionOffset, i, out);
}

inline bool readNormal(const SArrays& a, u32 i, f32 out[3]) { return readVector3(a.Normal, nullptr, nullptr, i, out); }

/// The float triple of element i of an output stream.
inline f32* outputAt(const SArrays::SStream& s, u32 i) { return reinterpret_cast<f32*>(s.Pointer + (size_t)i * s.Stride); }

/// Outputs hold plain float positions and normals whatever the source holds.
inline void makeFloatOutput(SArrays& a)
{
    a.Position.Type = SArrays::ECT_FLOAT;
    a.Position.Stride = 12;
    a.Normal.Type = SArrays::ECT_FLOAT;
    a.Normal.Stride = 12;
    for (int k = 0; k < 3; ++k) {
        a.PositionScale[k] = 1.f;
        a.PositionOffset[k] = 0.f;
    }
}

} // namespace collada
} // namespace zoz
