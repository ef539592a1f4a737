#pragma once

#include "S3DVertex.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

/// Bits of a vertex component mask.
enum E_VERTEX_COMPONENT {
    EVC_POSITION = 1,
    EVC_NORMAL = 2,
    EVC_COLOR = 4,
    /// Texture set i is EVC_TEXCOORD0 << i (i = 0 ... 3).
    EVC_TEXCOORD0 = 16,
    EVC_TEXCOORD1 = 32,
    EVC_TEXCOORD2 = 64,
    EVC_TEXCOORD3 = 128,
    EVC_TEXCOORDS = 0xF0
};

/// Vertices described as separate or interleaved streams, each with its own
/// element type, pointer and stride. Positions and texture coordinates may be
/// quantised to 16-bit integers with a scale and an offset.
struct S3DVertexComponentArrays {
    /// Element type codes of a stream (VertexComponentTypeMap gives the GL type).
    enum E_COMPONENT_TYPE {
        ECT_BYTE = 0,
        ECT_UNSIGNED_BYTE = 1,
        ECT_SHORT = 2,
        ECT_UNSIGNED_SHORT = 3,
        ECT_FLOAT_4 = 4,
        ECT_FLOAT_5 = 5,
        /// The float type the engine writes.
        ECT_FLOAT = 6
    };

    struct SStream {
        u32 Type = ECT_FLOAT;
        u8* Pointer = nullptr;
        u32 Stride = 0;
    };

    struct STexCoordStream : SStream {
        /// u and v are Scale x value + Offset (the third values are not used).
        f32 Scale[3] = {1.f, 1.f, 1.f};
        f32 Offset[3] = {0.f, 0.f, 0.f};
    };

    /// A typed view of one stream.
    template <class T>
    struct SAccessorEx {
        u32 Type = 0;
        u32 Stride = 0;
        T* Pointer = nullptr;
        f32 Scale[3] = {1.f, 1.f, 1.f};
        f32 Offset[3] = {0.f, 0.f, 0.f};
    };

    SStream Position;
    SStream Normal;
    STexCoordStream TexCoord[2];
    SStream Color;
    /// Described and rebased like the others; nothing draws it.
    SStream Color2;
    f32 PositionScale[3] = {1.f, 1.f, 1.f};
    f32 PositionOffset[3] = {0.f, 0.f, 0.f};

    /// Describes fixed-layout vertices; for the component-array type the
    /// record pointed at is copied. Other types leave everything unchanged.
    void assign(const void* vertices, E_VERTEX_TYPE type);

    /// Float positions: 0 and the accessor filled, else -1.
    s32 getPositionAccessor(SAccessorEx<f32>& accessor) const;
    /// 16-bit positions with the position scale and offset: 0, else -1.
    s32 getPositionAccessor(SAccessorEx<s16>& accessor) const;
};

namespace detail {

/// The interleaved stride for the components; the component pointers receive
/// their byte offsets within one vertex (turned into addresses by assignPointers).
u32 getStrides(u32 components, S3DVertexComponentArrays& arrays);

/// Points the requested components into a block whose vertex 0 lies at base.
void assignPointers(u8* base, u32 stride, u32 components, S3DVertexComponentArrays& arrays);

} // namespace detail

} // namespace video
} // namespace zoz
