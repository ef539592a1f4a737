/*
 * Merges small draws into one interleaved vertex stream and one 16-bit triangle list, moving
 * vertices to world space on the CPU so that draws with different world matrices can share a
 * batch. A component mask fixes the record layout and Stride, blocks are attached for vertices and
 * indices, and a draw then appends its indices first and its vertices second. That order matters
 * because the index offset comes from the vertex count before the draw. Arrays holds pointers into
 * the vertex block and must move with it.
 */
#include "CBatchBuffer.h"


#include <cstring>

namespace zoz {
namespace scene {

using video::EVC_COLOR;
using video::EVC_NORMAL;
using video::EVC_POSITION;
using video::EVC_TEXCOORD0;
using video::S3DVertexComponentArrays;

CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver) : Driver(driver)
{
    Arrays.Position = {S3DVertexComponentArrays::ECT_FLOAT, nullptr, 12};
    Arrays.Normal = {S3DVertexComponentArrays::ECT_FLOAT, nullptr, 12};
    for (auto& t : Arrays.TexCoord) {
        t.Type = S3DVertexComponentArrays::ECT_FLOAT;
        t.Pointer = nullptr;
        t.Stride = 8;
    }
    Arrays.Color = {S3DVertexComponentArrays::ECT_UNSIGNED_BYTE, nullptr, 4};
    Arrays.Color2 = {S3DVertexComponentArrays::ECT_UNSIGNED_BYTE, nullptr, 4};
    for (int i = 0; i < 3; ++i) {
        Arrays.PositionScale[i] = 0.f;
        Arrays.PositionOffset[i] = 0.f;
    }
}

// Capacity equals the used size, so a snapshot has no free room to append to.
CBatchBuffer::CBatchBuffer(const CBatchBuffer* other) : CBatchBuffer(other->Driver)
{
    Material = other->Material;
    // This brings over pointers into the other batch's block. The commit below sets them to null,
    // as VertexStart is still null, and setVertexBuffer then points them at the new block.
    Arrays = other->Arrays;
    // The batch's layout always follows its material (the driver commits the
    // material's mask), so the snapshot keeps the same layout.
    commitMaterialChanges(other->VertexMask);
    const u32 vertexBytes = other->getVertexCount() * Stride;
    setVertexBuffer(nullptr, vertexBytes, true, false);
    if (vertexBytes)
        std::memcpy(VertexStart, other->VertexStart, vertexBytes);
    VertexWrite = VertexStart + vertexBytes;
    const u32 indexBytes = other->getIndexCount() * 2;
    setIndexBuffer(nullptr, indexBytes, true, false);
    if (indexBytes)
        std::memcpy(IndexStart, other->IndexStart, indexBytes);
    IndexWrite = IndexStart + indexBytes / 2;
}

CBatchBuffer::~CBatchBuffer()
{
    if (OwnVertices)
        delete[] VertexStart;
    if (OwnIndices)
        delete[] IndexStart;
}

// Places the fields of a record in the order position, normal, colour, texture sets, skipping
// those absent from the mask. With normal, colour and set 0 the offsets are 12, 24 and 28 and
// Stride is 36. The vertex append walks the same order with its own offset, so the two must be
// changed together. With no block the pointers become null, yet Stride is still computed.
void CBatchBuffer::applyLayout()
{
    u32 offset = 12;
    Arrays.Position.Pointer = VertexStart;
    if (VertexMask & EVC_NORMAL) {
        Arrays.Normal.Pointer = VertexStart ? VertexStart + offset : nullptr;
        offset += 12;
    } else {
        Arrays.Normal.Pointer = nullptr;
    }
    if (VertexMask & EVC_COLOR) {
        Arrays.Color.Pointer = VertexStart ? VertexStart + offset : nullptr;
        offset += 4;
    } else {
        Arrays.Color.Pointer = nullptr;
    }
    for (u32 i = 0; i < 2; ++i) {
        if (VertexMask & (EVC_TEXCOORD0 << i)) {
            Arrays.TexCoord[i].Pointer = VertexStart ? VertexStart + offset : nullptr;
            offset += 8;
        } else {
            Arrays.TexCoord[i].Pointer = nullptr;
        }
    }
    // Units 2 and 3 have no stream in the record but still take their room.
    for (u32 i = 2; i < 4; ++i)
        if (VertexMask & (EVC_TEXCOORD0 << i))
            offset += 8;
    Stride = offset;
    Arrays.Position.Stride = Arrays.Normal.Stride = Arrays.Color.Stride = Arrays.Color2.Stride = Stride;
    Arrays.TexCoord[0].Stride = Arrays.TexCoord[1].Stride = Stride;
}

// Position is forced into the mask because a record always starts with its 12 bytes. Vertices
// already stored are not rearranged, and getVertexCount divides by the new Stride, so change the
// mask only while the batch is empty.
u32 CBatchBuffer::commitMaterialChanges(u32 mask)
{
    VertexMask = mask | EVC_POSITION;
    applyLayout();
    return VertexMask;
}

void CBatchBuffer::clear()
{
    VertexWrite = VertexStart;
    IndexWrite = IndexStart;
}

// Turns a list, strip or fan into separate triangles and renumbers them for the batch. Call it
// before the matching vertex append, with room for 3 * p indices, since it writes straight to
// IndexWrite.
u32 CBatchBuffer::append(const u16* I, u32 vertexStart, u32 p, E_PRIMITIVE_TYPE type)
{
    const u32 first = static_cast<u32>(IndexWrite - IndexStart);
    // Maps the draw's vertexStart to the next free batch vertex: with 100 stored and vertexStart
    // 20 the offset is 80, so index 20 becomes 100. A vertexStart above the count works through
    // 16-bit wraparound: 10 stored and vertexStart 20 give 65526, and index 25 becomes 15.
    const u16 d = static_cast<u16>(getVertexCount() - vertexStart);
    u16* out = IndexWrite;
    switch (type) {
    case EPT_TRIANGLES:
        if (d == 0) {
            std::memcpy(out, I, 3 * p * sizeof(u16));
        } else {
            for (u32 k = 0; k < 3 * p; ++k)
                out[k] = static_cast<u16>(I[k] + d);
        }
        break;
    case EPT_TRIANGLE_STRIP:
        for (u32 j = 0; j < p; ++j) {
            // Odd strip triangles swap their first two corners to keep the winding of the even
            // ones: indices 0, 1, 2, 3 become 0, 1, 2 and 2, 1, 3.
            if (j & 1) {
                out[3 * j] = static_cast<u16>(I[j + 1] + d);
                out[3 * j + 1] = static_cast<u16>(I[j] + d);
            } else {
                out[3 * j] = static_cast<u16>(I[j] + d);
                out[3 * j + 1] = static_cast<u16>(I[j + 1] + d);
            }
            out[3 * j + 2] = static_cast<u16>(I[j + 2] + d);
        }
        break;
    case EPT_TRIANGLE_FAN:
        for (u32 j = 0; j < p; ++j) {
            out[3 * j] = static_cast<u16>(I[0] + d);
            out[3 * j + 1] = static_cast<u16>(I[j + 1] + d);
            out[3 * j + 2] = static_cast<u16>(I[j + 2] + d);
        }
        break;
    default:
        return first;
    }
    IndexWrite += 3 * p;
    return first;
}

namespace {

// Affine transform with the translation in elements 12 to 14. out must not overlap p, because p is
// read again after the first component is written.
inline void transformPoint(const f32* W, const f32* p, f32* out)
{
    for (int j = 0; j < 3; ++j)
        out[j] = W[j] * p[0] + W[4 + j] * p[1] + W[8 + j] * p[2] + W[12 + j];
}

} // namespace

// Writes n records at VertexWrite, one field at a time across all of them, so the caller must have
// n * Stride bytes free. A field in the mask without a usable source keeps whatever bytes the
// block held, except colour, which falls back to the diffuse colour.
u32 CBatchBuffer::append(const S3DVertexComponentArrays& A, u16 vertexStart, u16 vertexEnd)
{
    const u32 first = getVertexCount();
    const u32 n = vertexEnd > vertexStart ? static_cast<u32>(vertexEnd - vertexStart) : 0u;
    const core::CMatrix4<f32>& world = Driver->getTransform(video::ETS_WORLD);
    const bool worldIdentity = world.getDefinitelyIdentityMatrix();
    const f32* W = world.pointer();
    u8* base = VertexWrite;

    // Positions.
    if (A.Position.Pointer) {
        if (A.Position.Type == S3DVertexComponentArrays::ECT_FLOAT) {
            for (u32 i = 0; i < n; ++i) {
                const f32* p = reinterpret_cast<const f32*>(A.Position.Pointer + (vertexStart + i) * A.Position.Stride);
                f32* o = reinterpret_cast<f32*>(base + i * Stride);
                if (worldIdentity)
                    std::memcpy(o, p, 12);
                else
                    transformPoint(W, p, o);
            }
        } else if (A.Position.Type == S3DVertexComponentArrays::ECT_SHORT) {
            f32 Wq[16];
            // Decoding q * scale + offset is folded into the world matrix, so a quantised vertex
            // costs one transform. With an identity world, scale 0.01 and offset 5, a stored 200
            // becomes 0.01 * 200 + 5 = 7.
            if (worldIdentity) {
                std::memset(Wq, 0, sizeof(Wq));
                for (int k = 0; k < 3; ++k) {
                    Wq[5 * k] = A.PositionScale[k];
                    Wq[12 + k] = A.PositionOffset[k];
                }
                Wq[15] = 1.f;
            } else {
                std::memcpy(Wq, W, sizeof(Wq));
                // The offset goes through the unscaled world axes into the translation; the scale
                // applies to the axes alone.
                for (int j = 0; j < 3; ++j)
                    Wq[12 + j] = W[12 + j] + W[j] * A.PositionOffset[0] + W[4 + j] * A.PositionOffset[1] +
                                 W[8 + j] * A.PositionOffset[2];
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 3; ++j)
                        Wq[4 * k + j] = W[4 * k + j] * A.PositionScale[k];
            }
            for (u32 i = 0; i < n; ++i) {
                const s16* q = reinterpret_cast<const s16*>(A.Position.Pointer + (vertexStart + i) * A.Position.Stride);
                const f32 p[3] = {static_cast<f32>(q[0]), static_cast<f32>(q[1]), static_cast<f32>(q[2])};
                transformPoint(Wq, p, reinterpret_cast<f32*>(base + i * Stride));
            }
        }
    }

    // Position of the current field in the record. It must advance for a field in the mask even
    // when no data is written, or the later fields would land in the wrong place.
    u32 offset = 12;
    // Normals (not renormalised; no translation).
    if (VertexMask & EVC_NORMAL) {
        if (A.Normal.Pointer) {
            // Integer normals are brought to about -1 to 1: the factors are 1/127 and 1/32767, so
            // a byte of 127 becomes 1.
            f32 scale = 1.f;
            if (A.Normal.Type == S3DVertexComponentArrays::ECT_BYTE)
                scale = 0.007874016f;
            else if (A.Normal.Type == S3DVertexComponentArrays::ECT_SHORT)
                scale = 3.0518509e-5f;
            f32 N[9];
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    N[3 * k + j] = (worldIdentity ? (k == j ? 1.f : 0.f) : W[4 * k + j]) * scale;
            for (u32 i = 0; i < n; ++i) {
                const u8* src = A.Normal.Pointer + (vertexStart + i) * A.Normal.Stride;
                f32* o = reinterpret_cast<f32*>(base + i * Stride + offset);
                f32 v[3];
                if (A.Normal.Type == S3DVertexComponentArrays::ECT_FLOAT) {
                    if (worldIdentity) {
                        std::memcpy(o, src, 12);
                        continue;
                    }
                    std::memcpy(v, src, 12);
                } else if (A.Normal.Type == S3DVertexComponentArrays::ECT_BYTE) {
                    const s8* b = reinterpret_cast<const s8*>(src);
                    v[0] = b[0];
                    v[1] = b[1];
                    v[2] = b[2];
                } else if (A.Normal.Type == S3DVertexComponentArrays::ECT_SHORT) {
                    const s16* s = reinterpret_cast<const s16*>(src);
                    v[0] = s[0];
                    v[1] = s[1];
                    v[2] = s[2];
                } else {
                    continue;
                }
                for (int j = 0; j < 3; ++j)
                    o[j] = N[j] * v[0] + N[3 + j] * v[1] + N[6 + j] * v[2];
            }
        }
        offset += 12;
    }

    // Colours.
    if (VertexMask & EVC_COLOR) {
        // Source colours are used for unlit draws, or for lit ones whose material requests colour
        // material. Otherwise the diffuse colour is baked into the new vertices, so a later
        // material change does not alter them.
        const bool lit = Material.getFlag(video::EMF_LIGHTING);
        if (A.Color.Pointer && (!lit || Material.getColorMaterialRequest())) {
            for (u32 i = 0; i < n; ++i)
                std::memcpy(base + i * Stride + offset, A.Color.Pointer + (vertexStart + i) * A.Color.Stride, 4);
        } else {
            // Lit geometry without vertex colours is drawn with GL colour
            // material fed by the diffuse colour.
            Material.setFlag(video::EMF_COLOR_MATERIAL, true);
            const video::SColor diffuse = Material.DiffuseColor;
            for (u32 i = 0; i < n; ++i)
                std::memcpy(base + i * Stride + offset, &diffuse.color, 4);
        }
        offset += 4;
    }

    // Texture sets, transformed by the driver's texture matrices.
    for (u32 t = 0; t < 4; ++t) {
        if (!(VertexMask & (EVC_TEXCOORD0 << t)))
            continue;
        if (t < 2 && A.TexCoord[t].Pointer) {
            const S3DVertexComponentArrays::STexCoordStream& s = A.TexCoord[t];
            const core::CMatrix4<f32>& tm = Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(video::ETS_TEXTURE_0 + t));
            const bool tIdentity = tm.getDefinitelyIdentityMatrix();
            f32 T[16];
            std::memcpy(T, tm.pointer(), sizeof(T));
            if (s.Type == S3DVertexComponentArrays::ECT_SHORT) {
                if (tIdentity) {
                    std::memset(T, 0, sizeof(T));
                    T[0] = s.Scale[0];
                    T[5] = s.Scale[1];
                    T[8] = s.Offset[0];
                    T[9] = s.Offset[1];
                } else {
                    // The offsets must be folded in before the scales change the axes. On the u
                    // axis alone, with T[0] = 2, T[8] = 1, scale 0.5 and offset 3, T[8] becomes 7
                    // and T[0] becomes 1. A stored 4 then gives 11, the same as 2 * (4 * 0.5 + 3)
                    // + 1.
                    T[8] = T[8] + T[0] * s.Offset[0] + T[4] * s.Offset[1];
                    T[9] = T[9] + T[1] * s.Offset[0] + T[5] * s.Offset[1];
                    T[0] *= s.Scale[0];
                    T[1] *= s.Scale[0];
                    T[4] *= s.Scale[1];
                    T[5] *= s.Scale[1];
                }
            }
            for (u32 i = 0; i < n; ++i) {
                const u8* src = s.Pointer + (vertexStart + i) * s.Stride;
                f32* o = reinterpret_cast<f32*>(base + i * Stride + offset);
                f32 u, v;
                if (s.Type == S3DVertexComponentArrays::ECT_FLOAT) {
                    if (tIdentity) {
                        std::memcpy(o, src, 8);
                        continue;
                    }
                    std::memcpy(&u, src, 4);
                    std::memcpy(&v, src + 4, 4);
                } else if (s.Type == S3DVertexComponentArrays::ECT_SHORT) {
                    const s16* q = reinterpret_cast<const s16*>(src);
                    u = q[0];
                    v = q[1];
                } else {
                    continue;
                }
                // The translation of a texture matrix sits in elements 8 and 9, not 12 and 13 as
                // for positions.
                o[0] = u * T[0] + v * T[4] + T[8];
                o[1] = u * T[1] + v * T[5] + T[9];
            }
        }
        offset += 8;
    }

    VertexWrite += Stride * n;
    return first;
}

// Attaches the caller's block, or allocates one when data is null and own is true. An owned block
// is freed with delete[], so one passed in must come from new u8[]. No bytes are copied: with
// keepContents a passed block must already hold the old contents, as just the write position and
// stream pointers are carried over.
void CBatchBuffer::setVertexBuffer(void* data, u32 size, bool own, bool keepContents)
{
    u8* oldStart = VertexStart;
    const u32 used = getUsedVertexBytes();
    u8* block = static_cast<u8*>(data);
    bool reused = false;
    if (!data) {
        if (own && size > 0) {
            if (OwnVertices && VertexStart && getVertexBytesCapacity() == size) {
                block = VertexStart;
                reused = true;
            } else {
                block = new (std::nothrow) u8[size];
            }
        }
    }
    // A smaller block caps the used size: 300 used bytes moved to a block of 200 leave 200.
    const u32 kept = size < used ? size : used;
    // A reused block is the old block, so freeing it here would leave VertexStart dangling.
    if (OwnVertices && oldStart && !reused)
        delete[] oldStart;
    // Without data this is reached for size 0, when own is false, or when the allocation fails.
    // The batch then keeps its layout but has no storage.
    if (!block) {
        VertexStart = VertexWrite = VertexEnd = nullptr;
        OwnVertices = false;
        applyLayout();
        return;
    }
    VertexStart = block;
    VertexEnd = block + size;
    OwnVertices = own;
    if (keepContents) {
        VertexWrite = block + kept;
        // Shifting a stream by the distance between the blocks keeps its offset in the record.
        // Null streams stay null, which marks them as absent.
        const ptrdiff_t move = block - oldStart;
        auto shift = [move](u8*& p) {
            if (p)
                p += move;
        };
        shift(Arrays.Position.Pointer);
        shift(Arrays.Normal.Pointer);
        shift(Arrays.Color.Pointer);
        shift(Arrays.TexCoord[0].Pointer);
        shift(Arrays.TexCoord[1].Pointer);
    } else {
        VertexWrite = block;
        applyLayout();
    }
}

// Follows the same ownership and no-copy rules as setVertexBuffer, but has no stream pointers to
// move. An owned block must come from new u16[].
void CBatchBuffer::setIndexBuffer(void* data, u32 size, bool own, bool keepContents)
{
    size = (size + 1) & ~1u;
    u16* oldStart = IndexStart;
    const u32 used = getIndexCount() * 2;
    u16* block = static_cast<u16*>(data);
    bool reused = false;
    if (!data && own && size > 0) {
        if (OwnIndices && IndexStart && getIndexBytesCapacity() == size) {
            block = IndexStart;
            reused = true;
        } else {
            block = new (std::nothrow) u16[size / 2];
        }
    }
    const u32 kept = (size < used ? size : used) & ~1u;
    if (OwnIndices && oldStart && !reused)
        delete[] oldStart;
    if (!block) {
        IndexStart = IndexWrite = IndexEnd = nullptr;
        OwnIndices = false;
        return;
    }
    IndexStart = block;
    IndexEnd = block + size / 2;
    OwnIndices = own;
    IndexWrite = keepContents ? block + kept / 2 : block;
}

// Bounds the vertices from start up to but not including end. Without storage the box is left as
// it was; for float positions an empty range gives a box at the origin.
void CBatchBuffer::getBoundingBox(u32 start, u32 end, core::aabbox3d<f32>& box) const
{
    if (!VertexStart)
        return;
    if (Arrays.Position.Type == S3DVertexComponentArrays::ECT_FLOAT) {
        if (start == end) {
            box.reset(core::vector3d<f32>(0, 0, 0));
            return;
        }
        const f32* p = reinterpret_cast<const f32*>(Arrays.Position.Pointer + start * Stride);
        box.reset(core::vector3d<f32>(p[0], p[1], p[2]));
        for (u32 i = start + 1; i < end; ++i) {
            p = reinterpret_cast<const f32*>(Arrays.Position.Pointer + i * Stride);
            box.addInternalPoint(core::vector3d<f32>(p[0], p[1], p[2]));
        }
    } else if (Arrays.Position.Type == S3DVertexComponentArrays::ECT_SHORT && start < end) {
        // The integer extremes are found first and decoded once: a minimum of -100 with scale 0.5
        // and offset 10 becomes -40. This relies on scales that are not negative, as a negative
        // one would swap minimum and maximum.
        s16 mn[3] = {32767, 32767, 32767}, mx[3] = {-32768, -32768, -32768};
        for (u32 i = start; i < end; ++i) {
            const s16* q = reinterpret_cast<const s16*>(Arrays.Position.Pointer + i * Stride);
            for (int k = 0; k < 3; ++k) {
                if (q[k] < mn[k])
                    mn[k] = q[k];
                if (q[k] > mx[k])
                    mx[k] = q[k];
            }
        }
        box.MinEdge.set(mn[0] * Arrays.PositionScale[0] + Arrays.PositionOffset[0],
                        mn[1] * Arrays.PositionScale[1] + Arrays.PositionOffset[1],
                        mn[2] * Arrays.PositionScale[2] + Arrays.PositionOffset[2]);
        box.MaxEdge.set(mx[0] * Arrays.PositionScale[0] + Arrays.PositionOffset[0],
                        mx[1] * Arrays.PositionScale[1] + Arrays.PositionOffset[1],
                        mx[2] * Arrays.PositionScale[2] + Arrays.PositionOffset[2]);
    }
}

const core::vector3d<f32>* CBatchBuffer::getPosition(u32 i) const
{
    // Null means there are no float positions to point at. The caller must keep i below
    // getVertexCount.
    if (Arrays.Position.Type != S3DVertexComponentArrays::ECT_FLOAT || !Arrays.Position.Pointer)
        return nullptr;
    return reinterpret_cast<const core::vector3d<f32>*>(Arrays.Position.Pointer + i * Stride);
}

core::vector3d<f32>* CBatchBuffer::getPosition(u32 i)
{
    return const_cast<core::vector3d<f32>*>(static_cast<const CBatchBuffer*>(this)->getPosition(i));
}

const core::vector3d<f32>* CBatchBuffer::getNormal(u32 i) const
{
    if (Arrays.Normal.Type != S3DVertexComponentArrays::ECT_FLOAT || !Arrays.Normal.Pointer)
        return nullptr;
    return reinterpret_cast<const core::vector3d<f32>*>(Arrays.Normal.Pointer + i * Stride);
}

core::vector3d<f32>* CBatchBuffer::getNormal(u32 i)
{
    return const_cast<core::vector3d<f32>*>(static_cast<const CBatchBuffer*>(this)->getNormal(i));
}

const core::vector2d<f32>* CBatchBuffer::getTCoords(u32 i, u32 set) const
{
    if (set > 1 || Arrays.TexCoord[set].Type != S3DVertexComponentArrays::ECT_FLOAT || !Arrays.TexCoord[set].Pointer)
        return nullptr;
    return reinterpret_cast<const core::vector2d<f32>*>(Arrays.TexCoord[set].Pointer + i * Stride);
}

core::vector2d<f32>* CBatchBuffer::getTCoords(u32 i, u32 set)
{
    return const_cast<core::vector2d<f32>*>(static_cast<const CBatchBuffer*>(this)->getTCoords(i, set));
}

// vertices must point to an S3DVertexComponentArrays, not to raw vertex data, and the count must
// fit in 16 bits. Leftover indices are dropped: 7 indices make 2 triangles.
void CBatchBuffer::append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
    // Indices go first, while getVertexCount still gives the place where the new vertices will
    // land.
    if (indices)
        append(indices, 0, numIndices / 3, EPT_TRIANGLES);
    append(*static_cast<const S3DVertexComponentArrays*>(vertices), 0, static_cast<u16>(numVertices));
}

// Null is ignored. The indices are read as a 16-bit triangle list, so the mesh buffer must hold
// one.
void CBatchBuffer::append(const IMeshBuffer* mb)
{
    if (!mb)
        return;
    S3DVertexComponentArrays arrays;
    if (mb->getVertexType() == video::EVT_COMPONENT_ARRAYS)
        arrays = *static_cast<const S3DVertexComponentArrays*>(mb->getVertices());
    else
        arrays.assign(mb->getVertices(), mb->getVertexType());
    if (mb->getIndices())
        append(static_cast<const u16*>(mb->getIndices()), 0, mb->getIndexCount() / 3, EPT_TRIANGLES);
    append(arrays, 0, static_cast<u16>(mb->getVertexCount()));
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        MappingHint = hint;
}

void CBatchBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++ChangedID_Vertex;
}

} // namespace scene
} // namespace zoz
