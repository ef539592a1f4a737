/*
 * Loads a Quake 2 MD2 model from one block of bytes and plays it back by blending pairs of its key
 * frames. loadFile checks the header, counts, offsets and indices first, then unpacks each key
 * frame into unindexed triangle corners with a box per frame and gathers named ranges from the
 * frame names. getMesh maps a frame number to two key frames and has updateInterpolationBuffer
 * write their blend into the single interpolationBuffer, which every query shares. Frame numbers
 * outside the class run at four per key frame, so values are shifted by two bits wherever they
 * cross that line.
 */
#include "CAnimatedMeshMD2.h"

#include <cstring>
#include <vector>

#include "IReadFile.h"
#include "MeshLoadBudget.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// The header fields read by loadFile end at byte 60, so a block of at least this size covers them
// all.
const u32 HeaderSize = 68;
// Three floats of scale, three of translation and a 16-byte name make 12 + 12 + 16 = 40 bytes; the
// packed vertices follow directly.
const u32 FrameHeadSize = 40;
// A frame record never holds more than the head and 2,048 packed vertices
// (with a little spare); larger ones are refused.
const u32 MaxFrameSize = 8320;
// This bound is tested before 4 * vertexCount is computed, which keeps that product small: at most
// 40 + 4 * 2048 = 8232 bytes.
const u32 MaxVertices = 2048;
// Triangle corners are numbered with 16-bit indices.
const u32 MaxTriangles = 65536 / 3;
// Every key frame holds a vertex for each corner of every triangle, so a file
// of many tiny frames over many triangles would ask for their product. A
// model's frames hold its vertices, and models keep well below two corners
// for each byte of the file; eight per byte is allowed.
const u64 CornersPerFileByte = 8;

// Key frame numbers, both ends inclusive, with a rate in key frames per second. getFrameLoop turns
// them into the finer frame numbers that getMesh takes.
struct SBuiltInAnimation {
    s32 first;
    s32 last;
    s32 fps;
};

/// Key frame ranges of the Quake 2 player model layout, by animation type.
const SBuiltInAnimation MD2AnimationTypeList[EMAT_COUNT] = {
    {0, 39, 9},     {40, 45, 10},   {46, 53, 10},   {54, 57, 7},    {58, 61, 7},    {62, 65, 7},
    {66, 71, 7},    {72, 83, 7},    {84, 94, 7},    {95, 111, 10},  {112, 122, 7},  {123, 134, 6},
    {135, 153, 10}, {154, 159, 7},  {160, 168, 10}, {169, 172, 7},  {173, 177, 5},  {178, 183, 7},
    {184, 189, 7},  {190, 197, 7},  {198, 198, 5},
};

/// The 162 unit normals a packed vertex's normal byte picks from.
const f32 Q2_VERTEX_NORMAL_TABLE[162][3] = {
    {-0.525731f, 0.000000f, 0.850651f},
    {-0.442863f, 0.238856f, 0.864188f},
    {-0.295242f, 0.000000f, 0.955423f},
    {-0.309017f, 0.500000f, 0.809017f},
    {-0.162460f, 0.262866f, 0.951056f},
    {0.000000f, 0.000000f, 1.000000f},
    {0.000000f, 0.850651f, 0.525731f},
    {-0.147621f, 0.716567f, 0.681718f},
    {0.147621f, 0.716567f, 0.681718f},
    {0.000000f, 0.525731f, 0.850651f},
    {0.309017f, 0.500000f, 0.809017f},
    {0.525731f, 0.000000f, 0.850651f},
    {0.295242f, 0.000000f, 0.955423f},
    {0.442863f, 0.238856f, 0.864188f},
    {0.162460f, 0.262866f, 0.951056f},
    {-0.681718f, 0.147621f, 0.716567f},
    {-0.809017f, 0.309017f, 0.500000f},
    {-0.587785f, 0.425325f, 0.688191f},
    {-0.850651f, 0.525731f, 0.000000f},
    {-0.864188f, 0.442863f, 0.238856f},
    {-0.716567f, 0.681718f, 0.147621f},
    {-0.688191f, 0.587785f, 0.425325f},
    {-0.500000f, 0.809017f, 0.309017f},
    {-0.238856f, 0.864188f, 0.442863f},
    {-0.425325f, 0.688191f, 0.587785f},
    {-0.716567f, 0.681718f, -0.147621f},
    {-0.500000f, 0.809017f, -0.309017f},
    {-0.525731f, 0.850651f, 0.000000f},
    {0.000000f, 0.850651f, -0.525731f},
    {-0.238856f, 0.864188f, -0.442863f},
    {0.000000f, 0.955423f, -0.295242f},
    {-0.262866f, 0.951056f, -0.162460f},
    {0.000000f, 1.000000f, 0.000000f},
    {0.000000f, 0.955423f, 0.295242f},
    {-0.262866f, 0.951056f, 0.162460f},
    {0.238856f, 0.864188f, 0.442863f},
    {0.262866f, 0.951056f, 0.162460f},
    {0.500000f, 0.809017f, 0.309017f},
    {0.238856f, 0.864188f, -0.442863f},
    {0.262866f, 0.951056f, -0.162460f},
    {0.500000f, 0.809017f, -0.309017f},
    {0.850651f, 0.525731f, 0.000000f},
    {0.716567f, 0.681718f, 0.147621f},
    {0.716567f, 0.681718f, -0.147621f},
    {0.525731f, 0.850651f, 0.000000f},
    {0.425325f, 0.688191f, 0.587785f},
    {0.864188f, 0.442863f, 0.238856f},
    {0.688191f, 0.587785f, 0.425325f},
    {0.809017f, 0.309017f, 0.500000f},
    {0.681718f, 0.147621f, 0.716567f},
    {0.587785f, 0.425325f, 0.688191f},
    {0.955423f, 0.295242f, 0.000000f},
    {1.000000f, 0.000000f, 0.000000f},
    {0.951056f, 0.162460f, 0.262866f},
    {0.850651f, -0.525731f, 0.000000f},
    {0.955423f, -0.295242f, 0.000000f},
    {0.864188f, -0.442863f, 0.238856f},
    {0.951056f, -0.162460f, 0.262866f},
    {0.809017f, -0.309017f, 0.500000f},
    {0.681718f, -0.147621f, 0.716567f},
    {0.850651f, 0.000000f, 0.525731f},
    {0.864188f, 0.442863f, -0.238856f},
    {0.809017f, 0.309017f, -0.500000f},
    {0.951056f, 0.162460f, -0.262866f},
    {0.525731f, 0.000000f, -0.850651f},
    {0.681718f, 0.147621f, -0.716567f},
    {0.681718f, -0.147621f, -0.716567f},
    {0.850651f, 0.000000f, -0.525731f},
    {0.809017f, -0.309017f, -0.500000f},
    {0.864188f, -0.442863f, -0.238856f},
    {0.951056f, -0.162460f, -0.262866f},
    {0.147621f, 0.716567f, -0.681718f},
    {0.309017f, 0.500000f, -0.809017f},
    {0.425325f, 0.688191f, -0.587785f},
    {0.442863f, 0.238856f, -0.864188f},
    {0.587785f, 0.425325f, -0.688191f},
    {0.688191f, 0.587785f, -0.425325f},
    {-0.147621f, 0.716567f, -0.681718f},
    {-0.309017f, 0.500000f, -0.809017f},
    {0.000000f, 0.525731f, -0.850651f},
    {-0.525731f, 0.000000f, -0.850651f},
    {-0.442863f, 0.238856f, -0.864188f},
    {-0.295242f, 0.000000f, -0.955423f},
    {-0.162460f, 0.262866f, -0.951056f},
    {0.000000f, 0.000000f, -1.000000f},
    {0.295242f, 0.000000f, -0.955423f},
    {0.162460f, 0.262866f, -0.951056f},
    {-0.442863f, -0.238856f, -0.864188f},
    {-0.309017f, -0.500000f, -0.809017f},
    {-0.162460f, -0.262866f, -0.951056f},
    {0.000000f, -0.850651f, -0.525731f},
    {-0.147621f, -0.716567f, -0.681718f},
    {0.147621f, -0.716567f, -0.681718f},
    {0.000000f, -0.525731f, -0.850651f},
    {0.309017f, -0.500000f, -0.809017f},
    {0.442863f, -0.238856f, -0.864188f},
    {0.162460f, -0.262866f, -0.951056f},
    {0.238856f, -0.864188f, -0.442863f},
    {0.500000f, -0.809017f, -0.309017f},
    {0.425325f, -0.688191f, -0.587785f},
    {0.716567f, -0.681718f, -0.147621f},
    {0.688191f, -0.587785f, -0.425325f},
    {0.587785f, -0.425325f, -0.688191f},
    {0.000000f, -0.955423f, -0.295242f},
    {0.000000f, -1.000000f, 0.000000f},
    {0.262866f, -0.951056f, -0.162460f},
    {0.000000f, -0.850651f, 0.525731f},
    {0.000000f, -0.955423f, 0.295242f},
    {0.238856f, -0.864188f, 0.442863f},
    {0.262866f, -0.951056f, 0.162460f},
    {0.500000f, -0.809017f, 0.309017f},
    {0.716567f, -0.681718f, 0.147621f},
    {0.525731f, -0.850651f, 0.000000f},
    {-0.238856f, -0.864188f, -0.442863f},
    {-0.500000f, -0.809017f, -0.309017f},
    {-0.262866f, -0.951056f, -0.162460f},
    {-0.850651f, -0.525731f, 0.000000f},
    {-0.716567f, -0.681718f, -0.147621f},
    {-0.716567f, -0.681718f, 0.147621f},
    {-0.525731f, -0.850651f, 0.000000f},
    {-0.500000f, -0.809017f, 0.309017f},
    {-0.238856f, -0.864188f, 0.442863f},
    {-0.262866f, -0.951056f, 0.162460f},
    {-0.864188f, -0.442863f, 0.238856f},
    {-0.809017f, -0.309017f, 0.500000f},
    {-0.688191f, -0.587785f, 0.425325f},
    {-0.681718f, -0.147621f, 0.716567f},
    {-0.442863f, -0.238856f, 0.864188f},
    {-0.587785f, -0.425325f, 0.688191f},
    {-0.309017f, -0.500000f, 0.809017f},
    {-0.147621f, -0.716567f, 0.681718f},
    {-0.425325f, -0.688191f, 0.587785f},
    {-0.162460f, -0.262866f, 0.951056f},
    {0.442863f, -0.238856f, 0.864188f},
    {0.162460f, -0.262866f, 0.951056f},
    {0.309017f, -0.500000f, 0.809017f},
    {0.147621f, -0.716567f, 0.681718f},
    {0.000000f, -0.525731f, 0.850651f},
    {0.425325f, -0.688191f, 0.587785f},
    {0.587785f, -0.425325f, 0.688191f},
    {0.688191f, -0.587785f, 0.425325f},
    {-0.955423f, 0.295242f, 0.000000f},
    {-0.951056f, 0.162460f, 0.262866f},
    {-1.000000f, 0.000000f, 0.000000f},
    {-0.850651f, 0.000000f, 0.525731f},
    {-0.955423f, -0.295242f, 0.000000f},
    {-0.951056f, -0.162460f, 0.262866f},
    {-0.864188f, 0.442863f, -0.238856f},
    {-0.951056f, 0.162460f, -0.262866f},
    {-0.809017f, 0.309017f, -0.500000f},
    {-0.864188f, -0.442863f, -0.238856f},
    {-0.951056f, -0.162460f, -0.262866f},
    {-0.809017f, -0.309017f, -0.500000f},
    {-0.681718f, 0.147621f, -0.716567f},
    {-0.681718f, -0.147621f, -0.716567f},
    {-0.850651f, 0.000000f, -0.525731f},
    {-0.688191f, 0.587785f, -0.425325f},
    {-0.587785f, 0.425325f, -0.688191f},
    {-0.425325f, 0.688191f, -0.587785f},
    {-0.425325f, -0.688191f, -0.587785f},
    {-0.587785f, -0.425325f, -0.688191f},
    {-0.688191f, -0.587785f, -0.425325f},
};

// Assembles the value byte by byte, lowest byte first, so neither the host's byte order nor the
// pointer's alignment matters.
s32 s32At(const u8* p)
{
    // Each byte is widened to u32 before its shift; shifting a promoted int by 24 could run into
    // the sign bit.
    return s32(u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24));
}
// Lowest byte first: the bytes 0x34 0x12 give 0x1234.
u16 u16At(const u8* p) { return u16(p[0] | (p[1] << 8)); }
// The same bits read as signed, so the bytes 0xFF 0xFF give -1 rather than 65535.
s16 s16At(const u8* p) { return s16(u16At(p)); }
f32 f32At(const u8* p)
{
    // The bits are copied rather than the pointer cast, because frame data may be unaligned and
    // reading bytes through a float pointer breaks the aliasing rules.
    const u32 bits = u32(s32At(p));
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

/// Whether count records of the given size starting at offset lie within
/// the file; negative counts and offsets do not.
bool fits(s32 offset, s32 count, u32 recordSize, u64 fileSize)
{
    // The signs are tested before the casts, since a negative value would turn into a huge
    // unsigned one. The sum is done in 64 bits and cannot wrap: offset 100 with 10 records of 12
    // bytes needs a file of at least 220 bytes.
    return offset >= 0 && count >= 0 && u64(offset) + u64(count) * recordSize <= fileSize;
}

} // namespace

// The mesh starts without key frames. In that state getMesh returns it untouched, and the buffer
// already exists for the material and box calls.
CAnimatedMeshMD2::CAnimatedMeshMD2()
    : interpolationBuffer(new CMeshBuffer<video::S3DVertex>()), keyFrameCount(0), triangleCount(0)
{
}

CAnimatedMeshMD2::~CAnimatedMeshMD2()
{
    // Gives back the reference obtained with new in the constructor; a holder that grabbed the
    // buffer keeps it alive.
    interpolationBuffer->drop();
}

// There is one buffer and so one material: the result is that buffer on an equal material and null
// otherwise.
IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
    return interpolationBuffer->Material == material ? interpolationBuffer : 0;
}

const core::aabbox3d<f32>& CAnimatedMeshMD2::getBoundingBox() const
{
    return interpolationBuffer->BoundingBox;
}

// The box set here lasts only until the next getMesh call that has key frames, because the blend
// writes its own box.
void CAnimatedMeshMD2::setBoundingBox(const core::aabbox3d<f32>& box)
{
    interpolationBuffer->BoundingBox = box;
}

void CAnimatedMeshMD2::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    interpolationBuffer->Material.setFlag(flag, newvalue);
}

u32 CAnimatedMeshMD2::getFrameCount() const
{
    // Four frame numbers per key frame: 198 key frames give 792, and the three numbers between two
    // key frames are blends at quarter steps.
    return keyFrameCount << 2;
}

// Returns this same object each time, so the result of one call is overwritten by the next. The
// second argument is ignored. The early return for an empty mesh also keeps the modulo below from
// dividing by zero.
IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
    // A mesh without key frames has nothing to interpolate.
    if (keyFrameCount == 0)
        return this;
    // Numbers past the end wrap round: with 40 key frames the count is 160, and frame 165 becomes
    // 5.
    if (u32(frame) > getFrameCount())
        frame = s32(u32(frame) % getFrameCount());
    // Only when both ends are -1 does the loop become the whole file; otherwise the values are
    // passed on as given.
    if (startFrameLoop == -1 && endFrameLoop == -1) {
        startFrameLoop = 0;
        endFrameLoop = s32(getFrameCount());
    }
    updateInterpolationBuffer(frame, startFrameLoop, endFrameLoop);
    return this;
}

// Splits the frame number into a key frame (upper bits) and a quarter step (lowest two bits), then
// blends positions, normals and boxes. Texture coordinates and colours are left as loadFile stored
// them. Frame 5 in the loop 0 to 159 gives key frames 1 and 2 with weight 0.25.
void CAnimatedMeshMD2::updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame)
{
    s32 first = frame >> 2;
    s32 second = first;
    f32 weight = 1.f;
    // With a loop of a single frame both key frames are the same, so the weight has no effect on
    // the result.
    if (startFrame != endFrame) {
        second = first + 1;
        // Past the loop's last key frame the blend heads back to its first one. In the loop 0 to
        // 159, frame 158 gives first 39 and a next of 40, which lies beyond 159 >> 2 = 39, so
        // second becomes 0 with weight 0.5.
        if (u32(endFrame >> 2) < u32(first + 1))
            second = startFrame >> 2;
        weight = f32(frame & 3) * 0.25f;
    }
    // Both key frames stay within the file's, whatever loop was asked for.
    const s32 last = s32(keyFrameCount) - 1;
    // The loop ends come from the caller and may lie beyond the loaded frames; without the clamp
    // they would index past keyFrames and keyFrameBoxes.
    first = core::clamp(first, 0, last);
    second = core::clamp(second, 0, last);

    const core::array<video::S3DVertex>& a = keyFrames[u32(first)];
    const core::array<video::S3DVertex>& b = keyFrames[u32(second)];
    video::S3DVertex* target = interpolationBuffer->Vertices.pointer();
    // loadFile gives every key frame and the buffer three vertices per triangle, so the sizes
    // agree and b needs no check of its own.
    const u32 count = core::min_(a.size(), interpolationBuffer->Vertices.size());
    for (u32 i = 0; i < count; ++i) {
        target[i].Pos = a[i].Pos + (b[i].Pos - a[i].Pos) * weight;
        target[i].Normal = a[i].Normal + (b[i].Normal - a[i].Normal) * weight;
    }

    const core::aabbox3d<f32>& boxA = keyFrameBoxes[u32(first)];
    const core::aabbox3d<f32>& boxB = keyFrameBoxes[u32(second)];
    // Blending the two stored boxes with the same weight encloses every blended vertex, without
    // visiting the vertices again.
    interpolationBuffer->BoundingBox = core::aabbox3d<f32>(boxB.MinEdge * weight + boxA.MinEdge * (1.f - weight),
                                                           boxB.MaxEdge * weight + boxA.MaxEdge * (1.f - weight));
    // The vertices were written through a raw pointer, which the buffer cannot notice by itself.
    interpolationBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

// The type is a direct index into the table, so the table's order must follow the enumeration. An
// out-of-range type, negative ones included through the cast, leaves the three outputs unchanged.
void CAnimatedMeshMD2::getFrameLoop(EMD2_ANIMATION_TYPE type, s32& outBegin, s32& outEnd, s32& outFPS) const
{
    if (u32(type) >= u32(EMAT_COUNT))
        return;
    const SBuiltInAnimation& a = MD2AnimationTypeList[type];
    outBegin = a.first << 2;
    // The + 3 takes in the quarter steps after the last key frame. The first entry, {0, 39, 9},
    // gives begin 0, end 159 and 36 frames per second.
    outEnd = (a.last << 2) + 3;
    outFPS = a.fps << 2;
}

// Looks through the ranges loadFile found, with the same conversion as the overload by type. The
// first range of that name wins, and the outputs stay unchanged when false is returned.
bool CAnimatedMeshMD2::getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const
{
    if (!name)
        return false;
    for (u32 i = 0; i < animations.size(); ++i) {
        if (animations[i].name == name) {
            outBegin = animations[i].begin << 2;
            outEnd = (animations[i].end << 2) + 3;
            outFPS = animations[i].fps << 2;
            return true;
        }
    }
    return false;
}

s32 CAnimatedMeshMD2::getAnimationCount() const
{
    return s32(animations.size());
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 nr) const
{
    // The cast turns a negative number into a large one, so a single comparison rejects both ends.
    // The pointer belongs to the stored name and does not outlive a reload of the mesh.
    return u32(nr) < animations.size() ? animations[u32(nr)].name.c_str() : 0;
}

// Works in two stages: everything is validated against the block in memory, then the members are
// replaced. A refused file therefore leaves the previously loaded mesh as it was.
bool CAnimatedMeshMD2::loadFile(io::IReadFile* file)
{
    if (!file)
        return false;
    const c8* fileName = file->getFileName() ? file->getFileName() : "";
    // Reading starts at the file's current position, so the header's offsets count from there and
    // not from the start of the file.
    const long available = file->getSize() - file->getPos();
    std::vector<u8> data(available > 0 ? size_t(available) : 0);
    // A short read empties the block, which the header check then refuses.
    if (!data.empty() && file->read(data.data(), u32(data.size())) != s32(data.size()))
        data.resize(0);
    const u64 size = data.size();

    // The size is tested first, so that the comparisons and the field reads below stay inside the
    // block.
    if (size < HeaderSize || std::memcmp(data.data(), "IDP2", 4) != 0 || s32At(&data[4]) != 8) {
        os::Printer::log("MD2 Loader: Wrong file header", fileName, ELL_WARNING);
        return false;
    }
    const u8* h = data.data();
    const s32 skinWidth = s32At(h + 8);
    const s32 skinHeight = s32At(h + 12);
    const s32 frameSize = s32At(h + 16);
    const s32 vertexCount = s32At(h + 24);
    const s32 texCoordCount = s32At(h + 28);
    const s32 fileTriangles = s32At(h + 32);
    const s32 frameCount = s32At(h + 40);
    const s32 texCoordOffset = s32At(h + 48);
    const s32 triangleOffset = s32At(h + 52);
    const s32 frameOffset = s32At(h + 56);

    // A texture coordinate is two 16-bit values, hence 4 bytes. Requiring at least one also
    // guarantees that the offset names an existing byte when its address is taken below.
    if (texCoordCount <= 0 || !fits(texCoordOffset, texCoordCount, 4, size)) {
        os::Printer::log("MD2 Loader: Error reading TextureCoords.", fileName, ELL_ERROR);
        return false;
    }
    // A triangle takes 12 bytes: three 16-bit vertex indices, then three 16-bit texture coordinate
    // indices.
    if (fileTriangles <= 0 || !fits(triangleOffset, fileTriangles, 12, size)) {
        os::Printer::log("MD2 Loader: Error reading triangles.", fileName, ELL_ERROR);
        return false;
    }
    const u8* texCoords = &data[size_t(texCoordOffset)];
    const u8* triangles = &data[size_t(triangleOffset)];

    // Every frame must hold its vertices within the frame record, and every
    // corner must name a vertex and a texture coordinate the file has.
    bool sound = frameCount > 0 && vertexCount > 0 && u32(vertexCount) <= MaxVertices &&
                 frameSize >= s32(FrameHeadSize + 4 * u32(vertexCount)) && u32(frameSize) <= MaxFrameSize &&
                 u32(fileTriangles) <= MaxTriangles && fits(frameOffset, frameCount, u32(frameSize), size) &&
                 meshformats::SLoadBudget(size, CornersPerFileByte).take(u64(frameCount) * u64(fileTriangles), 3);
    // The filling loop further down uses these indices unchecked, so each one is compared here
    // with its count. The first bad one ends the scan after its triangle.
    for (s32 t = 0; sound && t < fileTriangles; ++t)
        for (u32 k = 0; k < 3; ++k)
            if (u16At(triangles + 12 * t + 2 * k) >= u32(vertexCount) ||
                u16At(triangles + 12 * t + 6 + 2 * k) >= u32(texCoordCount))
                sound = false;
    if (!sound) {
        os::Printer::log("MD2 Loader: counts or indices do not fit the file.", fileName, ELL_ERROR);
        return false;
    }

    triangleCount = fileTriangles;
    keyFrameCount = u32(frameCount);
    // Loading again replaces the earlier frames and ranges instead of appending to them.
    keyFrames.clear();
    keyFrameBoxes.clear();
    animations.clear();
    keyFrames.reallocate(keyFrameCount);
    keyFrameBoxes.reallocate(keyFrameCount);

    std::vector<core::vector3df> positions(static_cast<size_t>(vertexCount));
    std::vector<core::vector3df> normals(static_cast<size_t>(vertexCount));
    const f32 du = 1.f / f32(skinWidth);
    const f32 dv = 1.f / f32(skinHeight);
    for (u32 i = 0; i < keyFrameCount; ++i) {
        // The product is formed in size_t, because a frame number times the frame size could
        // exceed 32 bits in a large file.
        const u8* frame = &data[size_t(frameOffset) + size_t(i) * size_t(frameSize)];
        const core::vector3df scale(f32At(frame), f32At(frame + 4), f32At(frame + 8));
        const core::vector3df translate(f32At(frame + 12), f32At(frame + 16), f32At(frame + 20));

        // The animation's name is the frame's name up to its first digit;
        // consecutive frames of one name make one range.
        const c8* frameName = reinterpret_cast<const c8*>(frame + 24);
        if (frameName[0] != 0) {
            u32 length = 0;
            // The name field has 16 bytes and may fill them without a terminator, so the length is
            // bounded too.
            while (length < 16 && frameName[length] != 0 && !(frameName[length] >= '0' && frameName[length] <= '9'))
                ++length;
            const core::stringc name(frameName, length);
            // Only the latest range can grow. Frames run1 to run6 followed by jump1 give run with
            // six key frames and then a new range jump, which starts with begin and end both at
            // its own index.
            if (animations.size() && animations.getLast().name == name)
                ++animations.getLast().end;
            else
                animations.push_back(SMD2Animation{name, s32(i), s32(i), 7});
        }

        // The file's y and z axes are exchanged.
        for (s32 v = 0; v < vertexCount; ++v) {
            const u8* packed = frame + FrameHeadSize + 4 * v;
            // Each byte is scaled and shifted with the factors of its own file axis before the
            // exchange. With scale.Z 0.5 and translate.Z -24, a third byte of 100 gives 26, which
            // becomes the engine's Y.
            positions[size_t(v)] = core::vector3df(packed[0] * scale.X + translate.X, packed[2] * scale.Z + translate.Z,
                                                   packed[1] * scale.Y + translate.Y);
            // The byte can hold up to 255 but the table ends at 161; for larger values the vertex
            // position stands in as the normal, without being normalised.
            if (packed[3] < 162) {
                const f32* n = Q2_VERTEX_NORMAL_TABLE[packed[3]];
                normals[size_t(v)] = core::vector3df(n[0], n[2], n[1]);
            } else {
                normals[size_t(v)] = positions[size_t(v)];
            }
        }
        // Starting from a real vertex keeps the origin out of the box unless the model reaches it.
        // The first vertex exists because vertexCount was checked to be positive.
        core::aabbox3d<f32> box(positions[0]);
        for (s32 v = 1; v < vertexCount; ++v)
            box.addInternalPoint(positions[size_t(v)]);
        keyFrameBoxes.push_back(box);

        keyFrames.push_back(core::array<video::S3DVertex>());
        // The reference stays valid while it is filled, as nothing is added to keyFrames until the
        // next frame.
        core::array<video::S3DVertex>& vertices = keyFrames.getLast();
        vertices.reallocate(u32(triangleCount) * 3);
        // Corners are written out separately, since one vertex may carry different texture
        // coordinates in different triangles.
        for (s32 t = 0; t < triangleCount; ++t) {
            for (u32 k = 0; k < 3; ++k) {
                const u16 vertex = u16At(triangles + 12 * t + 2 * k);
                const u8* uv = texCoords + 4 * u16At(triangles + 12 * t + 6 + 2 * k);
                // Coordinates are in texels, and the half addresses the texel's centre: texel 64
                // of a 256 wide skin gives 64.5 / 256, about 0.252.
                vertices.push_back(video::S3DVertex(positions[vertex], normals[vertex], video::SColor(255, 255, 255, 255),
                                                    core::vector2df((f32(s16At(uv)) + 0.5f) * du,
                                                                    (f32(s16At(uv + 2)) + 0.5f) * dv)));
            }
        }
    }

    interpolationBuffer->Indices.clear();
    interpolationBuffer->Vertices.clear();
    // Corners are already in drawing order, so the indices just count up. MaxTriangles is 21845,
    // which makes the highest index 65534 and keeps the cast to u16 exact.
    for (u32 i = 0; i < u32(triangleCount) * 3; ++i)
        interpolationBuffer->Indices.push_back(u16(i));
    // Only the texture coordinates and colour matter here; positions and normals stay zero until
    // getMesh writes the first blend. The coordinates are the same in every key frame, so taking
    // them from frame 0 is enough.
    const core::array<video::S3DVertex>& first = keyFrames[0];
    for (u32 i = 0; i < first.size(); ++i)
        interpolationBuffer->Vertices.push_back(video::S3DVertex(core::vector3df(), core::vector3df(),
                                                                 video::SColor(255, 255, 255, 255), first[i].TCoords));
    calculateBoundingBox();
    return true;
}

// Gives the box to report before the first blend. It grows from the origin, so it contains that
// point, and it measures the second key frame when there is one, otherwise the only one.
void CAnimatedMeshMD2::calculateBoundingBox()
{
    interpolationBuffer->BoundingBox.reset(0.f, 0.f, 0.f);
    if (keyFrameCount == 0)
        return;
    const core::array<video::S3DVertex>& frame = keyFrames[keyFrameCount > 1 ? 1 : 0];
    for (u32 i = 0; i < frame.size(); ++i)
        interpolationBuffer->BoundingBox.addInternalPoint(frame[i].Pos);
}

} // namespace scene
} // namespace zoz
