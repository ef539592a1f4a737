/*
 * Describes vertex data as separate streams, each with a type, a pointer and a stride, and
 * computes sphere-map texture coordinates from such streams. assign points the streams into an
 * interleaved vertex array without copying vertices. For packed layouts, getStrides first works
 * out offsets and the vertex size, then assignPointers turns the offsets into addresses. The two
 * generators walk positions and normals by stride and share writeOriented for the final turn with
 * the screen.
 */
#include "S3DVertexComponentArrays.h"

#include "CSphereMapTexGen.h"

#include <cmath>
#include <cstring>

namespace zoz {
namespace video {

void S3DVertexComponentArrays::assign(const void* vertices, E_VERTEX_TYPE type)
{
    u8* v = static_cast<u8*>(const_cast<void*>(vertices));
    u32 stride = 0;
    // A standard vertex is position 12, normal 12, colour 4 and one coordinate pair 8, which makes
    // 36 bytes. A second pair gives 44, and the tangent type carries 24 bytes more than the
    // standard one, 60.
    switch (type) {
    case EVT_STANDARD:
        stride = 36;
        break;
    case EVT_2TCOORDS:
        stride = 44;
        break;
    case EVT_TANGENTS:
        stride = 60;
        break;
    case EVT_COMPONENT_ARRAYS:
        if (vertices)
            *this = *static_cast<const S3DVertexComponentArrays*>(vertices);
        return;
    default:
        return;
    }
    Position = {ECT_FLOAT, v, stride};
    Normal = {ECT_FLOAT, v + 12, stride};
    TexCoord[0].Type = ECT_FLOAT;
    TexCoord[0].Pointer = v + 28;
    TexCoord[0].Stride = stride;
    TexCoord[1].Type = ECT_FLOAT;
    // A standard vertex has no second pair, so both coordinate streams read the one at byte 28.
    // The tangent type leaves the second stream null.
    TexCoord[1].Pointer = type == EVT_TANGENTS ? nullptr : (type == EVT_2TCOORDS ? v + 36 : v + 28);
    TexCoord[1].Stride = stride;
    Color = {ECT_UNSIGNED_BYTE, v + 24, stride};
    Color2 = {ECT_UNSIGNED_BYTE, nullptr, stride};
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<f32>& a) const
{
    // The overload must match the stored type: float positions are refused by the s16 version and
    // the other way round. On -1 the accessor is left untouched.
    if (!Position.Pointer || Position.Type != ECT_FLOAT)
        return -1;
    a.Type = ECT_FLOAT;
    a.Stride = Position.Stride;
    a.Pointer = reinterpret_cast<f32*>(Position.Pointer);
    for (int i = 0; i < 3; ++i) {
        a.Scale[i] = 1.f;
        a.Offset[i] = 0.f;
    }
    return 0;
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<s16>& a) const
{
    if (!Position.Pointer || Position.Type != ECT_SHORT)
        return -1;
    a.Type = ECT_SHORT;
    a.Stride = Position.Stride;
    a.Pointer = reinterpret_cast<s16*>(Position.Pointer);
    for (int i = 0; i < 3; ++i) {
        // Short positions carry the scale and offset of the arrays, where the float version
        // reports the neutral 1 and 0.
        a.Scale[i] = PositionScale[i];
        a.Offset[i] = PositionOffset[i];
    }
    return 0;
}

namespace detail {

// Offsets are kept in the pointers until assignPointers adds the base.
static u8* offsetPointer(u32 offset) { return reinterpret_cast<u8*>(static_cast<uintptr_t>(offset)); }

// Returns the size of one packed vertex. Position, colour and the first coordinate pair give
// offsets 0, 12 and 16 and a size of 24. The position offset is not stored, since it is 0 whenever
// there is a position.
u32 getStrides(u32 components, S3DVertexComponentArrays& a)
{
    if (components == EVC_POSITION) {
        a.Position.Stride = 12;
        return 12;
    }
    if (components == (EVC_POSITION | EVC_NORMAL)) {
        a.Position.Stride = 24;
        a.Normal.Stride = 24;
        return 24;
    }
    u32 offset = (components & EVC_POSITION) ? 12 : 0;
    if (components & EVC_NORMAL) {
        a.Normal.Pointer = offsetPointer(offset);
        offset += 12;
    }
    if (components & EVC_COLOR) {
        a.Color.Pointer = offsetPointer(offset);
        offset += 4;
    }
    for (u32 i = 0; i < 2; ++i) {
        if (components & (EVC_TEXCOORD0 << i)) {
            a.TexCoord[i].Pointer = offsetPointer(offset);
            offset += 8;
        }
    }
    return offset;
}

// Needs the offsets left by getStrides for the same components, and must run once per such call: a
// second run would add the base to finished addresses. The two short cases at the top ignore the
// stride argument, because getStrides has already set theirs.
void assignPointers(u8* base, u32 stride, u32 components, S3DVertexComponentArrays& a)
{
    if (components == EVC_POSITION) {
        a.Position.Pointer = base;
        return;
    }
    if (components == (EVC_POSITION | EVC_NORMAL)) {
        a.Position.Pointer = base;
        a.Normal.Pointer = base + 12;
        return;
    }
    if (components & EVC_POSITION) {
        a.Position.Pointer = base;
        a.Position.Stride = stride;
    }
    auto rebase = [base, stride](S3DVertexComponentArrays::SStream& s) {
        s.Stride = stride;
        s.Pointer = base + reinterpret_cast<uintptr_t>(s.Pointer);
    };
    if (components & EVC_NORMAL)
        rebase(a.Normal);
    if (components & EVC_COLOR)
        rebase(a.Color);
    for (u32 i = 0; i < 2; ++i)
        if (components & (EVC_TEXCOORD0 << i))
            rebase(a.TexCoord[i]);
}

} // namespace detail

namespace {

// Takes x and y in -0.5 to 0.5 and moves them to 0 to 1. For x = 0.5, y = 0 the orientations 0 to
// 3 give (1, 0.5), (0.5, 0), (1, 0.5) and (0.5, 1). Other values write nothing.
void writeOriented(f32* out, f32 x, f32 y, u32 orientation)
{
    switch (orientation) {
    case 0:
        out[0] = 0.5f + x;
        out[1] = 0.5f + y;
        break;
    case 1:
        out[0] = 0.5f + y;
        out[1] = 0.5f - x;
        break;
    case 2:
        out[0] = 0.5f + x;
        out[1] = 0.5f - y;
        break;
    case 3:
        out[0] = 0.5f + y;
        out[1] = 0.5f + x;
        break;
    default:
        break;
    }
}

} // namespace

void computeSimpleSphereMapTexCoords(const f32* M, u32 start, u32 end, const u8* normals, u32 normalStride,
                                     u8* out, u32 outStride, bool normalize, u32 orientation)
{
    for (u32 i = start; i < end; ++i) {
        const f32* n = reinterpret_cast<const f32*>(normals + i * normalStride);
        f32 ex = n[0] * M[0] + n[1] * M[4] + n[2] * M[8];
        f32 ey = n[0] * M[1] + n[1] * M[5] + n[2] * M[9];
        if (normalize) {
            const f32 z = n[0] * M[2] + n[1] * M[6] + n[2] * M[10];
            const f32 l = ex * ex + ey * ey + z * z;
            // A zero normal is not divided, so it ends at the centre, (0.5, 0.5).
            if (l != 0.f) {
                const f32 inv = 1.f / std::sqrt(l);
                ex *= inv;
                ey *= inv;
            }
        }
        // The index counts from the start of the arrays, so vertex 5 lands at out + 5 * outStride
        // even when start is 5.
        writeOriented(reinterpret_cast<f32*>(out + i * outStride), 0.5f * ex, 0.5f * ey, orientation);
    }
}

void computeSphereMapTexCoords(const f32* M, const f32* normalMatrix, u32 start, u32 end, const u8* positions,
                               u32 positionStride, const u8* normals, u32 normalStride, u8* out, u32 outStride,
                               u32 orientation)
{
    const f32* N = normalMatrix ? normalMatrix : M;
    for (u32 i = start; i < end; ++i) {
        const f32* p = reinterpret_cast<const f32*>(positions + i * positionStride);
        const f32* n = reinterpret_cast<const f32*>(normals + i * normalStride);
        f32 e[3];
        // Column-major: elements 12 to 14 hold the translation, which positions need and normals
        // must not get.
        for (int j = 0; j < 3; ++j)
            e[j] = M[j] * p[0] + M[4 + j] * p[1] + M[8 + j] * p[2] + M[12 + j];
        f32 l = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        if (l != 0.f) {
            const f32 inv = 1.f / std::sqrt(l);
            for (f32& c : e)
                c *= inv;
        }
        f32 nn[3];
        for (int j = 0; j < 3; ++j)
            nn[j] = N[j] * n[0] + N[4 + j] * n[1] + N[8 + j] * n[2];
        if (normalMatrix) {
            const f32 nl = nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2];
            if (nl != 0.f) {
                const f32 inv = 1.f / std::sqrt(nl);
                for (f32& c : nn)
                    c *= inv;
            }
        }
        // Reflects the eye vector about the normal. For e = (0, 0, -1) and nn = (0.6, 0, 0.8), d
        // is -1.6, r is (0.96, 0, 0.28) and m is 0.5 / 1.6 = 0.3125, so x becomes 0.3 and
        // orientation 0 writes 0.8.
        const f32 d = 2.f * (e[0] * nn[0] + e[1] * nn[1] + e[2] * nn[2]);
        const f32 r[3] = {e[0] - d * nn[0], e[1] - d * nn[1], e[2] - d * nn[2]};
        const f32 m = 0.5f / std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.f) * (r[2] + 1.f));
        writeOriented(reinterpret_cast<f32*>(out + i * outStride), r[0] * m, r[1] * m, orientation);
    }
}

} // namespace video
} // namespace zoz
