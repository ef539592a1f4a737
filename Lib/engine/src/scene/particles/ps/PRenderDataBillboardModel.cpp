/*
 * Turns the live particles into vertices and 16-bit indices, one copy of the render mesh's
 * vertices per particle, interleaved in a single buffer. initPRenderDataModel takes the vertex
 * layout from the mesh and sizes the buffer, and getRenderData fills it for a frame.
 * pointComponents ties VertexDescription to the buffer, so it has to run after a change of buffer
 * or layout. The buffer is either a block the model allocated or one handed in through
 * setRenderBuffer, which the model does not free.
 */
#include "IMeshBuffer.h"
#include "PSParticleSystem.h"
#include "zozAllocHook.h"

#include <cstring>

namespace zoz {
namespace ps {

namespace {

/// Sizes of the components, in the order position, normal, first and second
/// texture coordinates, colour, second colour.
const s32 kComponentSize[6] = {12, 12, 8, 8, 4, 4};

// The numbering of c must match kComponentSize and the bits of ComponentMask; 5 and other values
// give Color2.
video::S3DVertexComponentArrays::SStream* stream(video::S3DVertexComponentArrays& d, int c)
{
    switch (c) {
    case 0:
        return &d.Position;
    case 1:
        return &d.Normal;
    case 2:
        return &d.TexCoord[0];
    case 3:
        return &d.TexCoord[1];
    case 4:
        return &d.Color;
    default:
        return &d.Color2;
    }
}

const video::S3DVertexComponentArrays::SStream* stream(const video::S3DVertexComponentArrays& d, int c)
{
    return stream(const_cast<video::S3DVertexComponentArrays&>(d), c);
}

void put(u8* at, const void* value, s32 size) { std::memcpy(at, value, (size_t)size); }

} // namespace

PRenderDataBillboardModel::PRenderDataBillboardModel()
{
    registerPParameter(&AllocateBuffer, "AllocateBuffer");
    registerPParameter(&RenderMesh, "RenderMesh");
    registerPParameter(&RenderBuffer, "RenderBuffer");
    registerPParameter(&SizeNeeded, "RBufferSizeNeeded");
    registerPParameter(&Interleave, "Interleave");
    registerPParameter(&ViewMatrix, "ViewMatrix");
    VertexDescription.Position.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    VertexDescription.Position.Stride = 12;
    VertexDescription.Normal.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    VertexDescription.Normal.Stride = 12;
    VertexDescription.TexCoord[0].Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    VertexDescription.TexCoord[0].Stride = 8;
    VertexDescription.TexCoord[1].Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    VertexDescription.TexCoord[1].Stride = 8;
    VertexDescription.Color.Type = video::S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
    VertexDescription.Color.Stride = 4;
    VertexDescription.Color2.Type = video::S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
    VertexDescription.Color2.Stride = 4;
}

PRenderDataBillboardModel::~PRenderDataBillboardModel()
{
    if (OwnsBuffer)
        ZozFree(RenderBuffer);
}

void PRenderDataBillboardModel::pointComponents()
{
    s32 offset = 0;
    for (int c = 0; c < 6; ++c) {
        video::S3DVertexComponentArrays::SStream* s = stream(VertexDescription, c);
        // A null pointer marks an absent component, and getRenderData skips it. Offsets grow only
        // for present ones: position, first texture coordinates and colour land at 0, 12 and 20
        // with a stride of 24.
        if (!(ComponentMask & (1u << c)) || !RenderBuffer) {
            s->Pointer = nullptr;
            continue;
        }
        s->Pointer = static_cast<u8*>(RenderBuffer) + offset;
        s->Stride = (u32)VertexStride;
        offset += kComponentSize[c];
    }
}

bool PRenderDataBillboardModel::ensureCapacity(s32 bytes)
{
    if (bytes <= BufferCapacity && RenderBuffer)
        return true;
    if (!AllocateBuffer || bytes <= 0)
        return false;
    // The new block is obtained before the old one goes, so a failed allocation leaves the current
    // buffer usable. Old contents are not copied, because getRenderData writes the vertices from
    // the start.
    void* block = ZozAlloc((unsigned long)bytes, EMH_DEFAULT);
    if (!block)
        return false;
    if (OwnsBuffer)
        ZozFree(RenderBuffer);
    RenderBuffer = block;
    OwnsBuffer = true;
    BufferCapacity = bytes;
    pointComponents();
    return true;
}

void PRenderDataBillboardModel::initPRenderDataModel()
{
    if (RenderMesh) {
        VerticesPerParticle = (s32)RenderMesh->getVertexCount();
        ComponentMask = 0;
        VertexStride = 0;
        if (RenderMesh->getVertexType() == video::EVT_COMPONENT_ARRAYS) {
            const video::S3DVertexComponentArrays* d =
                static_cast<const video::S3DVertexComponentArrays*>(RenderMesh->getVertices());
            for (int c = 0; c < 6; ++c) {
                if (stream(*d, c)->Pointer) {
                    ComponentMask |= 1u << c;
                    VertexStride += kComponentSize[c];
                }
            }
        }
        BytesPerParticle = VertexStride * VerticesPerParticle;
    }
    const s32* maxParticles = static_cast<const s32*>(getParameter("MaxParticles"));
    // Only the particles 16-bit indices reach are ever written.
    s64 particles = maxParticles && *maxParticles > 0 ? *maxParticles : 0;
    if (VerticesPerParticle > 0 && particles > 65536 / VerticesPerParticle)
        particles = 65536 / VerticesPerParticle;
    // With 4 vertices of 24 bytes a particle takes 96 bytes, so 100 particles need 9600. A
    // MaxParticles of 0 gives 0 here, and an owned buffer then grows in getRenderData.
    const s64 needed = particles * BytesPerParticle;
    SizeNeeded = needed > 0x7fffffff ? 0x7fffffff : (s32)needed;
    // ensureCapacity returns early for a large enough buffer, so the pointers are set here in that
    // case, since the layout may have changed.
    if (AllocateBuffer && BufferCapacity < SizeNeeded)
        ensureCapacity(SizeNeeded);
    else
        pointComponents();
    // -1 stands for no cached frame, so a real frame id has to differ from it.
    CachedFrame = -1;
}

void PRenderDataBillboardModel::setRenderBuffer(void* buffer, s32 size)
{
    if (!buffer)
        return;
    if (OwnsBuffer)
        ZozFree(RenderBuffer);
    OwnsBuffer = false;
    // Later shortfalls then cut the particle count instead of replacing the client's buffer.
    AllocateBuffer = false;
    RenderBuffer = buffer;
    BufferCapacity = size;
    pointComponents();
    CachedFrame = -1;
}

SRenderData PRenderDataBillboardModel::getRenderData(s32 frameId)
{
    SRenderData out;
    out.Vertices = &VertexDescription;
    out.VerticesPerParticle = VerticesPerParticle;
    // A repeated id returns the previous result, so a changed ViewMatrix shows only with a new id
    // or after an update, which resets CachedFrame.
    if (frameId == CachedFrame) {
        out.Indices = IndexList.empty() ? nullptr : IndexList.data();
        out.IndexCount = (u32)IndexList.size();
        out.ParticleCount = DrawnCount;
        return out;
    }
    IndexList.clear();

    // Only as many particles as the buffer holds and as 16-bit indices reach
    // are written; the buffer grows with the particles when this model owns it.
    u32 count = (u32)Particles.size();
    if (RenderMesh && VerticesPerParticle > 0 && BytesPerParticle > 0) {
        const u32 reachable = 65536u / (u32)VerticesPerParticle;
        if (count > reachable)
            count = reachable;
        // At most 65536 vertices of 48 bytes are possible, 3145728 bytes, so the cast to s32 below
        // loses nothing. When the buffer cannot grow, the count drops to what fits: 1000 bytes at
        // 96 per particle hold 10.
        const s64 bytes = (s64)count * BytesPerParticle;
        if (bytes > BufferCapacity && !ensureCapacity((s32)bytes))
            count = BufferCapacity > 0 && RenderBuffer ? (u32)(BufferCapacity / BytesPerParticle) : 0;
    } else {
        count = 0;
    }

    const f32* m = ViewMatrix.pointer();
    // The rows of the view rotation are the camera axes in world space. Halving them makes p.size
    // the full edge length: a size of 2 puts the corners 1 unit from the centre along each axis.
    const core::vector3df R = core::vector3df(m[0], m[4], m[8]) / 2.f;
    const core::vector3df U = core::vector3df(m[1], m[5], m[9]) / 2.f;
    const core::vector3df corners[4] = {U - R, -R - U, R - U, R + U};
    const core::vector3df N(m[2], m[6], m[10]);
    const video::SColor defaultColor = count ? RenderMesh->getMaterial().DiffuseColor : video::SColor();

    const u16* meshIndices = count ? static_cast<const u16*>(RenderMesh->getIndices()) : nullptr;
    const u32 meshIndexCount = count ? RenderMesh->getIndexCount() : 0;
    IndexList.reserve((size_t)VerticesPerParticle * count);

    // The mesh's own texture coordinates, vertex by vertex.
    const u8* meshTc = nullptr;
    u32 meshTcStride = 8;
    if (count && RenderMesh->getVertexType() == video::EVT_COMPONENT_ARRAYS) {
        const video::S3DVertexComponentArrays* d =
            static_cast<const video::S3DVertexComponentArrays*>(RenderMesh->getVertices());
        meshTc = d->TexCoord[0].Pointer;
        meshTcStride = d->TexCoord[0].Stride;
    }

    // Read after ensureCapacity, which may have moved the buffer.
    u8* ptr[6];
    for (int c = 0; c < 6; ++c)
        ptr[c] = stream(VertexDescription, c)->Pointer;
    for (u32 k = 0; k < count; ++k) {
        const SParticle& p = Particles[k];
        // Zero offset and zero length together count as no animation, and the diffuse colour of
        // the mesh's material then replaces p.color.
        const bool untouched = p.animOffset == 0.f && p.animLength == 0.f;
        const video::SColor colour = untouched ? defaultColor : p.color;
        for (s32 j = 0; j < VerticesPerParticle; ++j) {
            if (ptr[0]) {
                // j & 3 picks the corner, so the mesh's vertices have to run in the order of
                // corners: up-left, down-left, down-right, up-right.
                const core::vector3df pos = p.position + corners[j & 3] * p.size;
                put(ptr[0], &pos, 12);
                ptr[0] += VertexStride;
            }
            if (ptr[1]) {
                put(ptr[1], &N, 12);
                ptr[1] += VertexStride;
            }
            if (ptr[2]) {
                f32 uv[2] = {0.f, 0.f};
                if (meshTc) {
                    std::memcpy(uv, meshTc + (size_t)j * meshTcStride, 8);
                } else if (const core::vector2d<f32>* tc = RenderMesh->getTCoords((u32)j)) {
                    uv[0] = tc->X;
                    uv[1] = tc->Y;
                }
                const f32 u = uv[0];
                const f32 v = uv[1];
                // With texMatrix {0.5, 0, 0.25, 0, 1, 0} the point (1, 1) becomes (0.75, 1).
                const f32 t[2] = {p.texMatrix[0] * u + p.texMatrix[1] * v + p.texMatrix[2],
                                  p.texMatrix[3] * u + p.texMatrix[4] * v + p.texMatrix[5]};
                put(ptr[2], t, 8);
                ptr[2] += VertexStride;
            }
            if (ptr[3])
                ptr[3] += VertexStride;
            if (ptr[4]) {
                put(ptr[4], &colour, 4);
                ptr[4] += VertexStride;
            }
            if (ptr[5])
                ptr[5] += VertexStride;
        }
        // Moves the mesh's indices to this particle's vertices: index 3 of particle 2 with 4
        // vertices each becomes 11. The cap on count keeps the highest vertex number at 65535.
        for (u32 i = 0; i < meshIndexCount; ++i)
            IndexList.push_back((u16)(meshIndices[i] + k * (u32)VerticesPerParticle));
    }

    CachedFrame = frameId;
    DrawnCount = count;
    out.Indices = IndexList.empty() ? nullptr : IndexList.data();
    out.IndexCount = (u32)IndexList.size();
    out.ParticleCount = count;
    return out;
}

} // namespace ps
} // namespace zoz
