/*
 * Loads a Quake 3 MD3 model and blends two of its key frames into one reusable mesh and tag list.
 * Loading checks the packed records and makes one drawable buffer per surface in the same order,
 * so the two lists pair up by position. A frame request becomes two key frames and a weight, from
 * which positions, normals and tags are rewritten in place. The mesh and tag list belong to the
 * object and hold the frame built last, so a later request overwrites what an earlier caller
 * received. Loading has to succeed before frames are requested.
 */
#include "CAnimatedMeshMD3.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "IReadFile.h"
#include "MeshLoadBudget.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

const u32 HeaderSize = 108;
const u32 TagSize = 112;
const u32 SurfaceHeaderSize = 108;
const u32 ShaderSize = 68;
const u32 TexCoordSize = 8;
const u32 VertexSize = 8;
const u32 TriangleSize = 12;

s32 s32At(const u8* p)
{
    // Puts the bytes together lowest first, so the result depends neither on the host's byte order
    // nor on the alignment of p.
    return s32(u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24));
}
f32 f32At(const u8* p)
{
    const u32 bits = u32(s32At(p));
    f32 f;
    // Copies the bit pattern; reading the integer through a float pointer would break the aliasing
    // rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

core::stringc nameAt(const u8* p, u32 room)
{
    const c8* text = reinterpret_cast<const c8*>(p);
    // A name may fill its whole field with no zero byte, so the length is capped at room.
    return core::stringc(text, u32(strnlen(text, room)));
}

/// A packed normal's two angles as a direction.
core::vector3df decodeNormal(const u8* angles)
{
    // A full turn is split into 255 steps. Angle bytes (0, 0) give (0, 1, 0): the first angle
    // leans away from Y, which matches the Y and Z swap done for positions.
    const f32 step = 2.f * 3.1415927f / 255.f;
    const f32 p = angles[0] * step;
    const f32 q = angles[1] * step;
    return core::vector3df(std::sin(p) * std::cos(q), std::cos(p), std::sin(p) * std::sin(q));
}

} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3()
    : fileMesh(new SMD3Mesh()), interpolationShift(0), loopMode(0), cachedRequest{-1, -1, -1}
{
}

CAnimatedMeshMD3::~CAnimatedMeshMD3()
{
    if (fileMesh)
        fileMesh->drop();
}

u32 CAnimatedMeshMD3::getFrameCount() const
{
    // 10 key frames and a shift of 2 give 40 frames, four steps for each key frame.
    return u32(fileMesh->MD3Header.numFrames) << interpolationShift;
}

void CAnimatedMeshMD3::setInterpolationShift(u32 shift, u32 loop)
{
    // Frame counts are 32-bit: a larger shift would leave no frames.
    interpolationShift = core::min_(shift, 31u);
    loopMode = loop;
    cachedRequest = SCacheInfo{-1, -1, -1};
}

IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!fileMesh)
        return 0;
    const SCacheInfo request{frame, startFrameLoop, endFrameLoop};
    // An unchanged request returns the mesh as it stands, so getTagList after getMesh for the same
    // frame builds nothing twice.
    if (request == cachedRequest)
        return &interpolatedMesh;

    const u32 shift = interpolationShift;
    const s64 steps = s64(1) << shift;
    const s64 frameCount = fileMesh->MD3Header.numFrames;
    // Loop bounds arrive in interpolated frames and are shifted down to key frames: with a shift
    // of 2, bounds 8 and 19 become keys 2 and 4. A start of -1 is still -1 after the shift and is
    // raised to 0.
    const s64 endKey = endFrameLoop < 0 ? frameCount - 1 : s64(endFrameLoop >> shift);
    const s64 startKey = core::max_(s64(startFrameLoop >> shift), s64(0));
    // The request moves back by half a key frame before it is split into key and weight. With a
    // shift of 2, frame 9 gives f = 7, so key 1 and weight 3/4; with a shift of 0, f is the frame
    // itself and the weight is 0. The 64-bit type keeps the subtraction from overflowing.
    const s64 f = s64(frame) - steps / 2;
    const f32 weight = f32(f & (steps - 1)) * (1.f / f32(steps));
    const s64 k = f >> shift;

    s64 a, b;
    // Without looping, both keys stop at the ends of the range. With looping, the end key blends
    // into the start key, and a key below the start counts as the end key: over the whole range,
    // frame 0 at a shift of 2 (f = -2, k = -1) is half way from the last key to the first.
    if (!loopMode) {
        a = core::clamp(k, startKey, endKey);
        b = core::min_(a + 1, endKey);
    } else {
        a = k < startKey ? endKey : k;
        b = a + 1 <= endKey ? a + 1 : startKey;
    }
    // Whatever loop was asked for, only the file's key frames are read.
    a = core::clamp(a, s64(0), frameCount - 1);
    b = core::clamp(b, s64(0), frameCount - 1);

    for (u32 i = 0; i < fileMesh->Buffer.size(); ++i)
        buildVertexArray(u32(a), u32(b), weight, fileMesh->Buffer[i],
                         static_cast<CMeshBuffer<video::S3DVertex>*>(interpolatedMesh.getMeshBuffer(i)));
    // Has to follow the loop, which moves the vertices and renews each buffer's own box.
    // getBoundingBox returns the result.
    interpolatedMesh.recalculateBoundingBox();
    buildTagArray(u32(a), u32(b), weight);
    cachedRequest = request;
    return &interpolatedMesh;
}

SMD3QuaterionTagList* CAnimatedMeshMD3::getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!fileMesh)
        return 0;
    // Called for its side effect: tags are rebuilt together with the mesh, from the same keys and
    // weight.
    getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
    return &interpolatedTags;
}

void CAnimatedMeshMD3::buildVertexArray(u32 frameA, u32 frameB, f32 interpolate, const SMD3MeshBuffer* source,
                                        CMeshBuffer<video::S3DVertex>* dest)
{
    const u32 count = u32(source->MeshHeader.numVertices);
    if (count == 0) {
        dest->recalculateBoundingBox();
        return;
    }
    // A surface stores its vertices key frame after key frame, so key frame 2 of a surface with
    // 100 vertices starts at entry 200. The destination already has count vertices from
    // createMeshBuffer.
    const SMD3Vertex* a = &source->Vertices[frameA * count];
    const SMD3Vertex* b = &source->Vertices[frameB * count];
    // Positions are whole numbers in units of 1/64: 128 and 192 at a weight of 0.5 give 160, which
    // becomes 2.5. The file's third component goes to Y and its second to Z.
    const f32 scale = 1.f / 64.f;
    for (u32 i = 0; i < count; ++i) {
        video::S3DVertex& v = dest->Vertices[i];
        v.Pos.X = scale * (a[i].position[0] + (s32(b[i].position[0]) - a[i].position[0]) * interpolate);
        v.Pos.Y = scale * (a[i].position[2] + (s32(b[i].position[2]) - a[i].position[2]) * interpolate);
        v.Pos.Z = scale * (a[i].position[1] + (s32(b[i].position[1]) - a[i].position[1]) * interpolate);
        const core::vector3df na = decodeNormal(a[i].normal);
        const core::vector3df nb = decodeNormal(b[i].normal);
        v.Normal = na + (nb - na) * interpolate;
    }
    dest->recalculateBoundingBox();
}

void CAnimatedMeshMD3::buildTagArray(u32 frameA, u32 frameB, f32 interpolate)
{
    const u32 count = u32(fileMesh->MD3Header.numTags);
    // Only position and rotation are written; the names stay as loadModelFile put them. With 3
    // tags per key frame, tag 1 of key frame 2 is entry 7.
    for (u32 i = 0; i < count && i < interpolatedTags.size(); ++i) {
        const SMD3TagEntry& a = fileMesh->TagList[frameA * count + i];
        const SMD3TagEntry& b = fileMesh->TagList[frameB * count + i];
        SMD3TagEntry& d = interpolatedTags[i];
        d.position = a.position + (b.position - a.position) * interpolate;
        d.rotation.slerp(a.rotation, b.rotation, interpolate);
    }
}

CMeshBuffer<video::S3DVertex>* CAnimatedMeshMD3::createMeshBuffer(const SMD3MeshBuffer* source)
{
    CMeshBuffer<video::S3DVertex>* dest = new CMeshBuffer<video::S3DVertex>();
    const u32 count = u32(source->MeshHeader.numVertices);
    dest->Vertices.reallocate(count);
    // Colour and texture coordinates are the same in all key frames, so they are set once here.
    // Position and normal are placeholders until buildVertexArray fills them.
    for (u32 i = 0; i < count; ++i)
        dest->Vertices.push_back(video::S3DVertex(core::vector3df(), core::vector3df(), video::SColor(255, 255, 255, 255),
                                                  core::vector2df(source->Tex[i].u, source->Tex[i].v)));
    dest->Indices.reallocate(source->Indices.size());
    // Indices keep their low 16 bits.
    for (u32 i = 0; i < source->Indices.size(); ++i)
        dest->Indices.push_back(u16(source->Indices[i]));
    return dest;
}

bool CAnimatedMeshMD3::loadModelFile(u32, io::IReadFile* file)
{
    if (!file)
        return false;
    // Blocks are read straight from the file into their arrays, each after
    // a test that it lies within the file.
    const long base = file->getPos();
    // Offsets count from base, the position on entry, so the model need not start at byte 0.
    const u64 size = file->getSize() > base ? u64(file->getSize() - base) : 0;
    auto readBlock = [&](s64 at, u64 bytes, void* out) {
        // The offset is tested first, so size - at cannot wrap round.
        if (at < 0 || u64(at) > size || bytes > size - u64(at))
            return false;
        if (bytes == 0)
            return true;
        return file->seek(long(base + at)) && file->read(out, u32(bytes)) == s32(bytes);
    };
    u8 p[HeaderSize];
    if (!readBlock(0, HeaderSize, p) || std::memcmp(p, "IDP3", 4) != 0) {
        os::Printer::log("MD3 Loader: invalid header");
        return false;
    }
    const c8* fileName = file->getFileName() ? file->getFileName() : "";
    auto misfit = [&]() {
        os::Printer::log("MD3 Loader: counts or offsets do not fit the file.", fileName, ELL_ERROR);
        return false;
    };

    SMD3Header& h = fileMesh->MD3Header;
    std::memcpy(h.headerID, p, 4);
    h.version = s32At(p + 4);
    std::memcpy(h.fileName, p + 8, 64);
    h.flags = s32At(p + 72);
    h.numFrames = s32At(p + 76);
    h.numTags = s32At(p + 80);
    h.numMeshes = s32At(p + 84);
    h.numMaxSkins = s32At(p + 88);
    h.offsetFrames = s32At(p + 92);
    h.offsetTags = s32At(p + 96);
    h.offsetSurfaces = s32At(p + 100);
    h.offsetEnd = s32At(p + 104);
    fileMesh->Name = fileName;

    // Every request reads at least one key frame.
    const s64 frames = h.numFrames;
    if (frames <= 0 || h.numTags < 0 || h.numMeshes < 0)
        return misfit();
    // Blocks of a file lie in their own bytes: the blocks read may add up to
    // no more than the file holds, however often surfaces name one block.
    meshformats::SLoadBudget budget(size, 1);
    const s64 tagCount = frames * h.numTags;
    // The count is bounded by the file size before it sizes an allocation.
    if (u64(tagCount) > u64(size) / TagSize || !budget.take(u64(tagCount), TagSize))
        return misfit();
    std::vector<u8> tags(size_t(tagCount) * TagSize);
    if (tagCount > 0 && !readBlock(h.offsetTags, tags.size(), tags.data()))
        return misfit();
    fileMesh->TagList.Container.reallocate(u32(tagCount));
    for (s64 i = 0; i < tagCount; ++i) {
        const u8* tag = tags.data() + i * TagSize;
        // The shortest turn from the up axis to the tag's third axis, with Y and Z swapped: the
        // cross product gives x and z, and 1 plus the dot product gives w. A third axis of (0, 0,
        // 1) gives (0, 0, 0, 2), which normalizes to no turn.
        core::quaternion rotation(f32At(tag + 104), 0.f, -f32At(tag + 100), f32At(tag + 108) + 1.f);
        // The third axis pointing straight down leaves no shortest arc; a
        // half turn about x takes up to down.
        if (rotation.dotProduct(rotation) == 0.f)
            rotation.set(1.f, 0.f, 0.f, 0.f);
        rotation.normalize();
        fileMesh->TagList.push_back(SMD3TagEntry(nameAt(tag, 64),
                                                 core::vector3df(f32At(tag + 64), f32At(tag + 72), f32At(tag + 68)),
                                                 rotation));
    }

    // The packed records are read as they lie in the file, which matches
    // their layout on a little-endian host.
    static_assert(sizeof(SMD3Vertex) == VertexSize && sizeof(SMD3TexCoord) == TexCoordSize, "packed records");
    // Surfaces form a chain: offsetEnd leads from one to the next, and the block offsets in a
    // surface header count from the start of that surface.
    s64 at = h.offsetSurfaces;
    std::vector<u8> shaders;
    for (s32 m = 0; m < h.numMeshes; ++m) {
        u8 s[SurfaceHeaderSize];
        if (!readBlock(at, SurfaceHeaderSize, s))
            return misfit();
        SMD3MeshBuffer* buffer = new SMD3MeshBuffer();
        fileMesh->Buffer.push_back(buffer);
        SMD3MeshHeader& mh = buffer->MeshHeader;
        std::memcpy(mh.meshID, s, 4);
        std::memcpy(mh.meshName, s + 4, 64);
        mh.flags = s32At(s + 68);
        mh.numFrames = s32At(s + 72);
        mh.numShader = s32At(s + 76);
        mh.numVertices = s32At(s + 80);
        mh.numTriangles = s32At(s + 84);
        mh.offsetTriangles = s32At(s + 88);
        mh.offsetShaders = s32At(s + 92);
        mh.offsetTexCoords = s32At(s + 96);
        mh.offsetVertices = s32At(s + 100);
        mh.offsetEnd = s32At(s + 104);

        // Uses the frame count of the file header, not the surface's own, because getMesh picks
        // its key frames by the header's count.
        const s64 packed = s64(mh.numVertices) * frames;
        // Negative counts are refused before the casts to unsigned. An offsetEnd below the header
        // size would let the chain stand still or run backwards; the last surface leads nowhere,
        // so its value is not tested.
        if (mh.numShader < 0 || mh.numVertices < 0 || mh.numTriangles < 0 ||
            u64(mh.numShader) * ShaderSize > size || u64(packed) > u64(size) / VertexSize ||
            u64(mh.numTriangles) * TriangleSize > size ||
            (m + 1 < h.numMeshes && mh.offsetEnd < s32(SurfaceHeaderSize)) ||
            !budget.take(u64(mh.numShader) * ShaderSize + u64(mh.numVertices) * TexCoordSize +
                         u64(packed) * VertexSize + u64(mh.numTriangles) * TriangleSize))
            return misfit();

        shaders.resize(size_t(mh.numShader) * ShaderSize);
        if (!readBlock(at + mh.offsetShaders, shaders.size(), shaders.data()))
            return misfit();
        for (s32 i = 0; i < mh.numShader; ++i)
            buffer->Shader.push_back(nameAt(shaders.data() + size_t(i) * ShaderSize, 64));
        buffer->Tex.set_used(u32(mh.numVertices));
        buffer->Vertices.set_used(u32(packed));
        buffer->Indices.set_used(u32(mh.numTriangles) * 3);
        // Blocks are read straight into the arrays: only into the room they got.
        if (buffer->Tex.size() != u32(mh.numVertices) || buffer->Vertices.size() != u32(packed) ||
            buffer->Indices.size() != u32(mh.numTriangles) * 3 ||
            !readBlock(at + mh.offsetTexCoords, u64(mh.numVertices) * TexCoordSize, buffer->Tex.pointer()) ||
            !readBlock(at + mh.offsetVertices, u64(packed) * VertexSize, buffer->Vertices.pointer()) ||
            !readBlock(at + mh.offsetTriangles, u64(mh.numTriangles) * TriangleSize, buffer->Indices.pointer()))
            return misfit();
        // With 4 vertices only indices 0 to 3 pass, so the drawn buffers never point outside their
        // vertices.
        for (u32 i = 0; i < buffer->Indices.size(); ++i)
            if (buffer->Indices[i] < 0 || buffer->Indices[i] >= mh.numVertices)
                return misfit();
        at += mh.offsetEnd;
    }

    for (u32 i = 0; i < fileMesh->Buffer.size(); ++i) {
        CMeshBuffer<video::S3DVertex>* buffer = createMeshBuffer(fileMesh->Buffer[i]);
        interpolatedMesh.addMeshBuffer(buffer);
        buffer->drop();
    }
    // Starts from the tags of key frame 0, which supplies the names and the length that
    // buildTagArray relies on.
    interpolatedTags.Container.clear();
    for (s32 i = 0; i < h.numTags; ++i)
        interpolatedTags.push_back(fileMesh->TagList[u32(i)]);
    return true;
}

} // namespace scene
} // namespace zoz
