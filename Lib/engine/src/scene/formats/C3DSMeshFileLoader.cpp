/*
 * Turns a 3DS file, a tree of length-prefixed chunks, into a mesh whose buffers are split by
 * material. createMesh loads the bytes into a LoadState, whose cursor is shared by the chunk
 * readers, and descends from the main chunk. Materials are collected as they are met. Each named
 * object gathers positions, texture coordinates, faces and material groups, which composeObject
 * turns into triangles before the next object reuses the same lists. A chunk that overruns its
 * parent sets a lasting failure flag, and the load then returns null.
 */
#include "C3DSMeshFileLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTangents.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// Compared with the two bytes that open each chunk. Ids that a reader's switch does not name reach
// its default branch, and their content is passed over by length.
enum : u16 {
    C3DS_MAIN = 0x4D4D,
    C3DS_VERSION = 0x0002,
    C3DS_EDITOR = 0x3D3D,
    C3DS_MESH_VERSION = 0x3D3E,
    C3DS_MASTER_SCALE = 0x0001,
    C3DS_MATERIAL = 0xAFFF,
    C3DS_NAMED_OBJECT = 0x4000,
    C3DS_KEYFRAME = 0xB000,
    C3DS_TRIANGLE_MESH = 0x4100,
    C3DS_VERTICES = 0x4110,
    C3DS_VERTEX_FLAGS = 0x4111,
    C3DS_FACES = 0x4120,
    C3DS_MATERIAL_GROUP = 0x4130,
    C3DS_TEXCOORDS = 0x4140,
    C3DS_SMOOTHING = 0x4150,
    C3DS_LOCAL_MATRIX = 0x4160,
    C3DS_OBJECT_COLOR = 0x4165,
    C3DS_MAT_NAME = 0xA000,
    C3DS_MAT_AMBIENT = 0xA010,
    C3DS_MAT_DIFFUSE = 0xA020,
    C3DS_MAT_SPECULAR = 0xA030,
    C3DS_MAT_SHININESS = 0xA040,
    C3DS_MAT_TRANSPARENCY = 0xA050,
    C3DS_MAT_TWO_SIDED = 0xA081,
    C3DS_MAT_WIREFRAME = 0xA085,
    C3DS_MAT_SHADING = 0xA100,
    C3DS_MAT_TEXTURE_MAP = 0xA200,
    C3DS_MAT_SPECULAR_MAP = 0xA204,
    C3DS_MAT_OPACITY_MAP = 0xA210,
    C3DS_MAT_REFLECTION_MAP = 0xA220,
    C3DS_MAT_BUMP_MAP = 0xA230,
    C3DS_MAP_FILE = 0xA300,
    C3DS_COLOR_F = 0x0010,
    C3DS_COLOR_24 = 0x0011,
    C3DS_COLOR_LIN_24 = 0x0012,
    C3DS_COLOR_LIN_F = 0x0013,
    C3DS_PERCENT_I = 0x0030,
    C3DS_PERCENT_F = 0x0031,
    C3DS_KF_HEADER = 0xB00A,
    C3DS_KF_OBJECT_TAG = 0xB002,
};

// Indices into a material's Filename and Strength arrays, so they must stay below the 5 that
// clear() loops over.
enum { MapTexture = 0, MapSpecular = 1, MapOpacity = 2, MapReflection = 3, MapBump = 4 };

// Object chunks may nest (triangle meshes, face lists); deeper files are refused.
const u32 MaxObjectDepth = 16;

// Low byte first, whatever the byte order of the host: 0x34, 0x12 gives 0x1234. There is no bounds
// check in these helpers; the size has to be tested before the call.
u16 u16At(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 u32At(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
f32 f32At(const u8* p)
{
    const u32 bits = u32At(p);
    f32 f;
    // Copying the bits reinterprets them without breaking the aliasing rules that a pointer cast
    // would.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

/// A float component times 255, truncated toward zero, of which the low 8 bits count.
u32 channel(f32 v)
{
    const f64 scaled = f64(v) * 255.0;
    // Converting a double outside the s32 range is undefined. The test is negated so that NaN, for
    // which both comparisons are false, also ends up as 0.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return 0;
    // Values above 1 wrap instead of clamping: 1.0 gives 255, but 1.5 gives 382, which becomes
    // 126.
    return u32(s32(scaled)) & 0xFF;
}

} // namespace

// Everything that belongs to one load. It lives on createMesh's stack, so each early return there
// releases the buffers through the destructor.
struct C3DSMeshFileLoader::LoadState {
    ~LoadState()
    {
        // Gives up the reference that came with new. Buffers placed in the finished mesh live on
        // through the mesh's own reference.
        for (Buffer* b : Buffers)
            b->drop();
    }

    std::vector<u8> Data;
    // Absolute offset into Data. A reader may stop before the end of its chunk; the loop that
    // called it then sets the cursor to c.end, which is how unread content is skipped.
    u32 Pos = 0;
    // Not reset during a load. Once it is set, nextChunk returns false at each level, so the
    // nested loops all run out.
    bool Failed = false;
    std::string FileName;
    // Highest vertex count at which a buffer still accepts a face: 65532 plus 3 makes 65535
    // vertices, whose last index, 65534, fits in 16 bits.
    u32 VertexLimit = 65532;

    // The material being read; it is copied into Materials and cleared when its chunk ends.
    SCurrentMaterial Working;
    std::vector<SCurrentMaterial> Materials;
    // The mesh's buffers in list order, and the buffer each material fills now.
    std::vector<Buffer*> Buffers;
    // Runs parallel to Materials, slot i serving material i. The pointers are borrowed, as the
    // reference is held through Buffers.
    std::vector<Buffer*> MaterialBuffer;
    std::set<video::ITexture*> NormalMapped;

    // The current object.
    std::vector<core::vector3df> Positions;
    std::vector<u16> Faces; // four words per face: a, b, c, flags
    u32 FaceCount = 0;
    std::vector<core::vector2df> TCoords;
    std::vector<SMaterialGroup> Groups;

    // Forgets the finished object's geometry but keeps the materials and their buffers, which
    // later objects go on filling.
    void cleanUp()
    {
        Positions.clear();
        Faces.clear();
        FaceCount = 0;
        TCoords.clear();
        Groups.clear();
    }

    /// The next chunk inside parent, its header consumed; false at the end
    /// of the parent, or when the chunk does not fit it (the file is then refused).
    bool nextChunk(const ChunkData& parent, ChunkData& c)
    {
        // A cursor at the parent's end means the parent is used up, which is a normal end and not
        // a failure.
        if (Failed || Pos >= parent.end)
            return false;
        if (parent.end - Pos < 6)
            return fail();
        c.start = Pos;
        c.id = u16At(&Data[Pos]);
        c.length = u32At(&Data[Pos + 2]);
        // The length includes the 6 header bytes, so a smaller one is impossible. Comparing it
        // with the room left avoids a sum that could overflow: with start 90 and parent end 100, a
        // length of 12 is refused because only 10 bytes remain.
        if (c.length < 6 || c.length > parent.end - c.start)
            return fail();
        c.end = c.start + c.length;
        Pos += 6;
        return true;
    }

    // Returns false so that a reader can record the failure and leave in one statement.
    bool fail()
    {
        Failed = true;
        return false;
    }

    /// Whether `bytes` more bytes lie inside the chunk.
    bool fits(const ChunkData& c, u64 bytes) const { return Pos <= c.end && bytes <= u64(c.end - Pos); }

    bool readU16(const ChunkData& c, u16& v)
    {
        if (!fits(c, 2))
            return fail();
        v = u16At(&Data[Pos]);
        Pos += 2;
        return true;
    }

    /// A zero-terminated string; one that reaches the chunk's end ends there.
    std::string readString(const ChunkData& c)
    {
        const u32 begin = Pos;
        while (Pos < c.end && Data[Pos] != 0)
            ++Pos;
        // Uses data() plus an offset because begin may equal the size of Data when the chunk is
        // empty and last, and indexing there would be invalid.
        std::string s(reinterpret_cast<const c8*>(Data.data()) + begin, Pos - begin);
        // Steps over the terminator only if one was found; otherwise the cursor already stands at
        // the chunk's end.
        if (Pos < c.end)
            ++Pos;
        return s;
    }

    /// The zero-terminated text at the start of the rest of the chunk, which is consumed.
    std::string restAsText(const ChunkData& c)
    {
        const std::string s = readString(c);
        Pos = c.end;
        return s;
    }
};

// Replaces the whole material, flags and type included, so that nothing of one material carries
// over into the next.
void C3DSMeshFileLoader::SCurrentMaterial::clear()
{
    Material = video::SMaterial();
    Name.clear();
    for (int i = 0; i < 5; ++i) {
        Filename[i].clear();
        Strength[i] = 0.f;
    }
}

C3DSMeshFileLoader::C3DSMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
    // This reference is held until the destructor. The scene manager is kept as a plain pointer
    // without a grab, so it has to outlive the loader.
    if (FileSystem)
        FileSystem->grab();
}

C3DSMeshFileLoader::~C3DSMeshFileLoader()
{
    if (FileSystem)
        FileSystem->drop();
}

bool C3DSMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".3ds") || std::strstr(fileName, ".3DS"));
}

// Returns null on failure, otherwise a new mesh whose reference belongs to the caller. Reading
// starts at the file's current position, not necessarily at its beginning.
IAnimatedMesh* C3DSMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    LoadState s;
    s.FileName = file->getFileName() ? file->getFileName() : "";
    const long available = file->getSize() - file->getPos();
    if (available < 6)
        return 0;
    s.Data.resize(size_t(available));
    if (file->read(s.Data.data(), u32(s.Data.size())) != s32(s.Data.size()))
        return 0;
    // Only looks at the id; the cursor stays at 0, so nextChunk below reads this same header again
    // with its length.
    if (u16At(s.Data.data()) != C3DS_MAIN)
        return 0;

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // A driver with a lower cap makes buffers split earlier: a cap of 3000 gives 2997, and one
    // more triangle then fills the buffer to exactly 3000 vertices.
    if (driver)
        s.VertexLimit = std::min<u32>(driver->getMaximalPrimitiveCount(), 65535) - 3;

    ChunkData whole;
    // An artificial parent spanning the data, so that the main chunk's length is checked like any
    // other. It is capped because chunk offsets are 32 bits wide.
    whole.end = u32(std::min<size_t>(s.Data.size(), 0xFFFFFFFFu));
    ChunkData main;
    if (!s.nextChunk(whole, main) || !readChunk(s, main) || s.Failed) {
        os::Printer::log("3ds file does not fit its chunk lengths.", s.FileName.c_str(), ELL_ERROR);
        return 0;
    }

    SMesh* mesh = new SMesh();
    for (Buffer* b : s.Buffers) {
        // Buffers are made for each material whether or not a face uses it; those left empty stay
        // out of the mesh.
        if (b->getIndexCount() == 0 || b->getVertexCount() == 0)
            continue;
        if (b->Material.getMaterialType() == video::EMT_PARALLAX_MAP_SOLID) {
            // A parallax material needs tangents in its vertices, so the converted buffer goes in
            // instead. If the conversion returns null, the plain buffer is added below.
            if (IMeshBuffer* tangents = meshformats::createTangentBuffer(SceneManager, b)) {
                tangents->recalculateBoundingBox();
                mesh->addMeshBuffer(tangents);
                tangents->drop();
                continue;
            }
        }
        b->recalculateBoundingBox();
        mesh->addMeshBuffer(b);
    }
    mesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_3DS);
    result->recalculateBoundingBox();
    // The animated mesh holds its own reference by now, so the local one is given up.
    mesh->drop();
    return result;
}

// Handles the chunks below the main one. A break leads to the jump to c.end, however much was
// read; a continue leaves the cursor just behind the header, so the next pass reads the first
// sub-chunk, checked against the outer parent's end.
bool C3DSMeshFileLoader::readChunk(LoadState& s, ChunkData& parent)
{
    ChunkData c;
    while (s.nextChunk(parent, c)) {
        switch (c.id) {
        case C3DS_VERSION: {
            u16 version = 0;
            if (!s.readU16(c, version))
                return false;
            // Another version is only logged, and the load goes on.
            if (version != 3)
                os::Printer::log("3ds file version is other than 3.", ELL_ERROR);
            break;
        }
        case C3DS_EDITOR:
            continue; // entered: its sub-chunks are read as siblings
        case C3DS_MATERIAL:
            if (!readMaterialChunk(s, c))
                return false;
            break;
        case C3DS_NAMED_OBJECT: {
            // The name stands before the sub-chunks and must be consumed first, or its characters
            // would be taken for a chunk header.
            const std::string name = s.readString(c);
            if (!readObjectChunk(s, c, 0))
                return false;
            // Has to run before the next object is read, because its chunks overwrite or extend
            // the same lists.
            composeObject(s, name);
            break;
        }
        case C3DS_KEYFRAME:
            if (!readFrameChunk(s, c))
                return false;
            break;
        default: // the mesh version and master scale values are not used either
            break;
        }
        s.Pos = c.end;
    }
    return !s.Failed;
}

// Looks at the first sub-chunk only. With none, or one of an unknown kind, out keeps the caller's
// value. A size error shows up only in s.Failed, which the caller must test.
void C3DSMeshFileLoader::readColorChunk(LoadState& s, ChunkData& parent, video::SColor& out)
{
    os::Printer::log("Load color chunk.", ELL_INFORMATION);
    ChunkData c;
    if (!s.nextChunk(parent, c))
        return;
    // Just an address so far: the sub-chunk may be empty, so each case checks the size before
    // reading through it.
    const u8* p = s.Data.data() + s.Pos;
    switch (c.id) {
    case C3DS_COLOR_F:
    case C3DS_COLOR_LIN_F:
        if (!s.fits(c, 12)) {
            s.fail();
            return;
        }
        out = video::SColor(255, channel(f32At(p)), channel(f32At(p + 4)), channel(f32At(p + 8)));
        break;
    case C3DS_COLOR_24:
    case C3DS_COLOR_LIN_24:
        if (!s.fits(c, 3)) {
            s.fail();
            return;
        }
        out = video::SColor(255, p[0], p[1], p[2]);
        break;
    default:
        os::Printer::log("Unknown size of color chunk in 3Ds file.", ELL_WARNING);
        break;
    }
    s.Pos = c.end;
}

// Follows the same contract as readColorChunk: out is untouched unless a known percentage is read,
// and errors are left in s.Failed.
void C3DSMeshFileLoader::readPercentageChunk(LoadState& s, ChunkData& parent, f32& out)
{
    os::Printer::log("Load percentage chunk.", ELL_INFORMATION);
    ChunkData c;
    if (!s.nextChunk(parent, c))
        return;
    const u8* p = s.Data.data() + s.Pos;
    switch (c.id) {
    case C3DS_PERCENT_I:
        if (!s.fits(c, 2)) {
            s.fail();
            return;
        }
        // The integer form is a signed count of hundredths, so 50 becomes 0.5. The float form
        // below is stored unscaled.
        out = f32(s16(u16At(p)) / 100.0);
        break;
    case C3DS_PERCENT_F:
        if (!s.fits(c, 4)) {
            s.fail();
            return;
        }
        out = f32At(p);
        break;
    default:
        os::Printer::log("Unknown percentage chunk in 3Ds file.", ELL_WARNING);
        break;
    }
    s.Pos = c.end;
}

bool C3DSMeshFileLoader::readMaterialChunk(LoadState& s, ChunkData& chunk)
{
    os::Printer::log("Load material chunk.", ELL_INFORMATION);
    video::SMaterial& m = s.Working.Material;
    // The map slot that the next file name belongs to. It stays -1 until a map chunk is met, so a
    // name before that is dropped.
    int section = -1;
    ChunkData c;
    while (s.nextChunk(chunk, c)) {
        switch (c.id) {
        case C3DS_MAT_NAME: {
            const std::string name = s.restAsText(c);
            if (!name.empty())
                s.Working.Name = name;
            break;
        }
        case C3DS_MAT_AMBIENT:
        case C3DS_MAT_DIFFUSE:
        case C3DS_MAT_SPECULAR: {
            // Starts from the present colour, so a chunk without a usable colour writes the same
            // value back.
            video::SColor color = c.id == C3DS_MAT_AMBIENT   ? m.getAmbientColor()
                                  : c.id == C3DS_MAT_DIFFUSE ? m.getDiffuseColor()
                                                             : m.getSpecularColor();
            readColorChunk(s, c, color);
            if (c.id == C3DS_MAT_AMBIENT)
                m.setAmbientColor(color);
            else if (c.id == C3DS_MAT_DIFFUSE)
                m.setDiffuseColor(color);
            else
                m.setSpecularColor(color);
            break;
        }
        case C3DS_MAT_SHININESS: {
            f32 v = m.getShininess();
            readPercentageChunk(s, c, v);
            m.setShininess(v);
            break;
        }
        case C3DS_MAT_TRANSPARENCY: {
            f32 t = -1.f;
            readPercentageChunk(s, c, t);
            if (t == -1.f)
                break; // no percentage read
            // The fraction is stored as the type parameter, from which composeObject derives the
            // vertex alpha: 0.5 gives 127.
            if (t > 0.f) {
                m.setMaterialTypeParam(t);
                m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
            } else {
                m.setMaterialType(video::EMT_SOLID);
            }
            break;
        }
        case C3DS_MAT_TWO_SIDED:
            m.setFlag(video::EMF_BACK_FACE_CULLING, false);
            break;
        case C3DS_MAT_WIREFRAME:
            m.setFlag(video::EMF_WIREFRAME, true);
            break;
        case C3DS_MAT_SHADING: {
            u16 mode = 0;
            if (!s.readU16(c, mode))
                return false;
            // Modes other than 0, 1 and 2 leave the flags as they are.
            switch (s16(mode)) {
            case 0:
                m.setFlag(video::EMF_WIREFRAME, true);
                break;
            case 1:
                m.setFlag(video::EMF_WIREFRAME, false);
                m.setFlag(video::EMF_GOURAUD_SHADING, false);
                break;
            case 2:
                m.setFlag(video::EMF_WIREFRAME, false);
                m.setFlag(video::EMF_GOURAUD_SHADING, true);
                break;
            default:
                break;
            }
            break;
        }
        case C3DS_MAT_TEXTURE_MAP:
        case C3DS_MAT_SPECULAR_MAP:
        case C3DS_MAT_OPACITY_MAP:
        case C3DS_MAT_REFLECTION_MAP:
        case C3DS_MAT_BUMP_MAP: {
            section = c.id == C3DS_MAT_TEXTURE_MAP    ? MapTexture
                      : c.id == C3DS_MAT_SPECULAR_MAP ? MapSpecular
                      : c.id == C3DS_MAT_OPACITY_MAP  ? MapOpacity
                      : c.id == C3DS_MAT_REFLECTION_MAP ? MapReflection
                                                        : MapBump;
            // Entered: the map's sub-chunks follow as siblings, a leading
            // percentage being its strength (the reflection map has none).
            if (section != MapReflection && s.fits(c, 2)) {
                // Only peeks at the id, so that without a percentage the cursor still stands on
                // the sub-chunk the loop reads next.
                const u16 next = u16At(&s.Data[s.Pos]);
                if (next == C3DS_PERCENT_I || next == C3DS_PERCENT_F)
                    readPercentageChunk(s, c, s.Working.Strength[section]);
            }
            // A break would jump to the end of the map chunk and skip the file name inside it.
            continue;
        }
        case C3DS_MAP_FILE: {
            const std::string name = s.restAsText(c);
            if (section >= 0)
                s.Working.Filename[section] = name;
            break;
        }
        default: // map tiling, scales and offsets are not applied
            break;
        }
        // The colour and percentage readers return nothing, so their failures are picked up here.
        if (s.Failed)
            return false;
        s.Pos = c.end;
    }
    if (s.Failed)
        return false;
    s.Materials.push_back(s.Working);
    s.Working.clear();
    return true;
}

// Collects geometry from nested levels into the same LoadState lists. In the usual layout depth is
// 0 in the named object, 1 in its triangle mesh and 2 in the face list; the limit bounds the
// recursion when a file nests these chunks further.
bool C3DSMeshFileLoader::readObjectChunk(LoadState& s, ChunkData& chunk, u32 depth)
{
    if (depth > MaxObjectDepth)
        return s.fail();
    os::Printer::log("Load object chunk.", ELL_INFORMATION);
    ChunkData c;
    while (s.nextChunk(chunk, c)) {
        switch (c.id) {
        case C3DS_TRIANGLE_MESH:
            if (!readObjectChunk(s, c, depth + 1))
                return false;
            break;
        case C3DS_VERTICES:
            readVertices(s, c);
            break;
        case C3DS_FACES: {
            os::Printer::log("Load indices.", ELL_INFORMATION);
            u16 count = 0;
            // Tested before the list is sized and read: each face takes 8 bytes, so 3 faces need
            // 24 bytes behind the count.
            if (!s.readU16(c, count) || !s.fits(c, u64(count) * 8))
                return s.fail();
            s.FaceCount = count;
            s.Faces.resize(size_t(count) * 4);
            for (u32 i = 0; i < u32(count) * 4; ++i)
                s.Faces[i] = u16At(&s.Data[s.Pos + 2 * i]);
            s.Pos += u32(count) * 8;
            // Sub-chunks such as material groups follow the face words within this same chunk, so
            // the reading goes on from the cursor up to c.end.
            if (!readObjectChunk(s, c, depth + 1))
                return false;
            break;
        }
        case C3DS_MATERIAL_GROUP:
            if (!readMaterialGroup(s, c))
                return false;
            break;
        case C3DS_TEXCOORDS:
            readTextureCoords(s, c);
            break;
        default: // vertex flags, smoothing groups, the local matrix and the
                 // object colour are not used
            break;
        }
        if (s.Failed)
            return false;
        s.Pos = c.end;
    }
    return !s.Failed;
}

void C3DSMeshFileLoader::readVertices(LoadState& s, ChunkData& c)
{
    os::Printer::log("Load vertices.", ELL_INFORMATION);
    u16 count = 0;
    if (!s.readU16(c, count))
        return;
    s.Positions.clear();
    // The size must match exactly, 36 bytes for 3 vertices. A mismatch leaves the list empty
    // without refusing the file, and the calling loop moves on to the next chunk.
    if (u64(c.end - s.Pos) != u64(count) * 12) {
        os::Printer::log("Invalid size of vertices found in 3ds file.", ELL_WARNING);
        return;
    }
    for (u32 i = 0; i < count; ++i, s.Pos += 12) {
        const u8* p = &s.Data[s.Pos];
        s.Positions.emplace_back(f32At(p), f32At(p + 4), f32At(p + 8));
    }
}

void C3DSMeshFileLoader::readTextureCoords(LoadState& s, ChunkData& c)
{
    os::Printer::log("Load texture coords.", ELL_INFORMATION);
    u16 count = 0;
    if (!s.readU16(c, count))
        return;
    s.TCoords.clear();
    // Same rule as for vertices, with 8 bytes for each pair: 4 pairs need exactly 32 bytes.
    if (u64(c.end - s.Pos) != u64(count) * 8) {
        os::Printer::log("Invalid size of tcoords found in 3ds file.", ELL_WARNING);
        return;
    }
    for (u32 i = 0; i < count; ++i, s.Pos += 8) {
        const u8* p = &s.Data[s.Pos];
        s.TCoords.emplace_back(f32At(p), f32At(p + 4));
    }
}

// Reads a material name, a count and that many face numbers. The numbers are not compared with the
// face list here; composeObject does that when it uses them.
bool C3DSMeshFileLoader::readMaterialGroup(LoadState& s, ChunkData& c)
{
    os::Printer::log("Load material group.", ELL_INFORMATION);
    SMaterialGroup group;
    group.MaterialName = s.readString(c);
    u16 count = 0;
    if (!s.readU16(c, count) || !s.fits(c, u64(count) * 2))
        return s.fail();
    group.faces.resize(count);
    for (u32 i = 0; i < count; ++i)
        group.faces[i] = u16At(&s.Data[s.Pos + 2 * i]);
    s.Pos += u32(count) * 2;
    s.Groups.push_back(std::move(group));
    return true;
}

bool C3DSMeshFileLoader::readFrameChunk(LoadState& s, ChunkData& chunk)
{
    os::Printer::log("Load frame chunk.", ELL_INFORMATION);
    ChunkData c;
    if (!s.nextChunk(chunk, c))
        return !s.Failed;
    // A section that does not begin with its header is passed over whole.
    if (c.id != C3DS_KF_HEADER)
        return true;
    os::Printer::log("Load keyframe header.", ELL_INFORMATION);
    // The header's content is not needed, but the cursor must pass it before the loop looks for
    // the next chunk.
    s.Pos = c.end;
    // Nothing of the keyframe section changes the mesh: each node chunk is
    // named in the log and passed over.
    while (s.nextChunk(chunk, c)) {
        const c8* what = 0;
        switch (c.id) {
        case C3DS_KF_OBJECT_TAG:
            os::Printer::log("Load object tag.", ELL_INFORMATION);
            continue; // entered
        case 0xB008:
            what = "Load keyframe segment.";
            break;
        case 0xB009:
            what = "Load keyframe current time.";
            break;
        case 0xB010:
            what = "Load keyframe node header.";
            break;
        case 0xB013:
            what = "Load pivot point.";
            break;
        case 0xB014:
            what = "Load bounding box.";
            break;
        case 0xB015:
            what = "Load morph smooth.";
            break;
        case 0xB020:
        case 0xB021:
        case 0xB022:
            what = "Load track chunk.";
            break;
        case 0xB030:
            what = "Load node ID.";
            break;
        default:
            break;
        }
        if (what)
            os::Printer::log(what, ELL_INFORMATION);
        s.Pos = c.end;
    }
    return !s.Failed;
}

// Returns the first candidate that exists and that the driver can load, or null after a warning.
// Without a driver or file system it returns null silently.
video::ITexture* C3DSMeshFileLoader::findTexture(LoadState& s, const std::string& name)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || !FileSystem)
        return 0;
    // Names stay inside the model's folder: the name as written below it,
    // then its bare file name there.
    const std::string dir = FileSystem->getFileDir(s.FileName.c_str()).c_str();
    const std::string confined = meshformats::confinedName(name);
    const std::string candidates[2] = {
        confined.empty() ? std::string() : dir + "/" + confined,
        dir + "/" + FileSystem->getFileBasename(meshformats::confinedName(name).c_str(), true).c_str()};
    for (int i = 0; i < 2; ++i) {
        // A name without a folder part gives the same path twice, so a second lookup would be
        // pointless.
        if (i == 1 && candidates[1] == candidates[0])
            break;
        const std::string& c = candidates[i];
        // Nothing was left of the name, so the path would be empty or just the folder.
        if (c.empty() || c == dir + "/")
            continue;
        if (FileSystem->existFile(c.c_str()))
            if (video::ITexture* t = driver->getTexture(c.c_str()))
                return t;
    }
    os::Printer::log("Could not load a texture for entry in 3ds file", name.c_str(), ELL_WARNING);
    return 0;
}

// The maps are applied in a fixed order, and later ones override earlier ones. With texture D,
// reflection R and bump B all found, layer 0 goes from D to R, layer 1 from D to B, and the type
// ends as parallax.
void C3DSMeshFileLoader::loadMaterials(LoadState& s)
{
    if (s.Materials.empty()) {
        os::Printer::log("No materials found in 3ds file.", ELL_INFORMATION);
        return;
    }
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // Each material gets its buffer once; materials read after earlier
    // objects get theirs when the next object needs them.
    for (size_t k = s.MaterialBuffer.size(); k < s.Materials.size(); ++k) {
        const SCurrentMaterial& cm = s.Materials[k];
        Buffer* b = new Buffer();
        s.Buffers.push_back(b);
        s.MaterialBuffer.push_back(b);
        video::SMaterial& m = b->Material;
        m = cm.Material;
        if (!cm.Filename[MapTexture].empty())
            if (video::ITexture* t = findTexture(s, cm.Filename[MapTexture]))
                m.setTexture(0, t);
        if (!cm.Filename[MapOpacity].empty())
            if (video::ITexture* t = findTexture(s, cm.Filename[MapOpacity])) {
                // Takes the place of the texture map in layer 0 and replaces the type set from the
                // transparency chunk.
                m.setTexture(0, t);
                m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
            }
        if (!cm.Filename[MapReflection].empty())
            if (video::ITexture* t = findTexture(s, cm.Filename[MapReflection])) {
                // The base texture must move to layer 1 first, since the next call overwrites
                // layer 0.
                m.setTexture(1, m.getTexture(0));
                m.setTexture(0, t);
                m.setMaterialType(video::EMT_REFLECTION_2_LAYER);
            }
        if (!cm.Filename[MapBump].empty())
            if (video::ITexture* t = findTexture(s, cm.Filename[MapBump])) {
                m.setTexture(1, t);
                // A texture shared by several bump maps becomes a normal map once.
                if (driver && s.NormalMapped.insert(t).second)
                    driver->makeNormalMapTexture(t, cm.Strength[MapBump] * 10.0f);
                m.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
                m.setMaterialTypeParam(0.035f);
            }
    }
}

// Turns the gathered object into triangles, group by group, in the buffers of the matching
// materials, and then empties the object's lists.
void C3DSMeshFileLoader::composeObject(LoadState& s, const std::string&)
{
    // The sizes differ when materials were read since the last object; their buffers must exist
    // before faces are sorted into them.
    if (s.MaterialBuffer.size() != s.Materials.size())
        loadMaterials(s);

    // Without groups, one unnamed group covers all faces. If the file has given no material yet, a
    // default one is added, whose empty name matches that group.
    if (s.Groups.empty()) {
        SMaterialGroup all;
        for (u32 f = 0; f < s.FaceCount; ++f)
            all.faces.push_back(u16(f));
        s.Groups.push_back(std::move(all));
        if (s.Materials.empty()) {
            SCurrentMaterial def;
            s.Materials.push_back(def);
            Buffer* b = new Buffer();
            b->Material = def.Material;
            s.Buffers.push_back(b);
            s.MaterialBuffer.push_back(b);
        }
    }

    for (const SMaterialGroup& group : s.Groups) {
        // A linear search in which the first material of that name wins. A group without a match
        // is logged and left out, while the others go on.
        size_t mat = 0;
        while (mat < s.Materials.size() && s.Materials[mat].Name != group.MaterialName)
            ++mat;
        if (mat == s.Materials.size() || mat >= s.MaterialBuffer.size()) {
            os::Printer::log("Found no matching material for Group in 3ds file.", ELL_WARNING);
            continue;
        }
        Buffer* buffer = s.MaterialBuffer[mat];
        video::SColor color = s.Materials[mat].Material.getDiffuseColor();
        // Asks the material as read, not the buffer's copy, whose type and parameter loadMaterials
        // may have changed for a texture map.
        if (s.Materials[mat].Material.getMaterialType() == video::EMT_TRANSPARENT_VERTEX_ALPHA) {
            const f64 a = f64(s.Materials[mat].Material.getMaterialTypeParam()) * 255.0;
            color.setAlpha(a > -2147483648.0 && a < 2147483648.0 ? u32(s32(a)) & 0xFF : 0);
        }
        // Shared by all corners of the group: an index beyond the positions or texture coordinates
        // leaves the previous corner's value in place, or zero at the start.
        video::S3DVertex v;
        v.Pos = core::vector3df(0.f, 0.f, 0.f);
        v.TCoords = core::vector2df(0.f, 0.f);
        v.Color = color;
        for (u16 f : group.faces) {
            // Face numbers past the stored faces name nothing.
            if (f >= s.FaceCount)
                continue;
            if (buffer->getVertexCount() > s.VertexLimit) {
                // The fresh buffer takes the material's place; the full one
                // moves to the end of the list.
                Buffer* fresh = new Buffer();
                fresh->Material = buffer->Material;
                // The slot is replaced before the full buffer is appended. In the other order both
                // entries would name the fresh buffer, and the full one would be lost.
                for (Buffer*& slot : s.Buffers)
                    if (slot == buffer)
                        slot = fresh;
                s.Buffers.push_back(buffer);
                // Later groups and objects with this material must also go on in the fresh buffer.
                s.MaterialBuffer[mat] = fresh;
                buffer = fresh;
            }
            // Fits in 16 bits, because the check above leaves at most 65532 vertices here.
            const u16 base = u16(buffer->getVertexCount());
            for (int k = 0; k < 3; ++k) {
                const u16 idx = s.Faces[size_t(f) * 4 + k];
                if (idx < s.Positions.size()) {
                    const core::vector3df& p = s.Positions[idx];
                    // The file's Y and Z axes trade places.
                    v.Pos = core::vector3df(p.X, p.Z, p.Y);
                }
                // The vertical texture coordinate is turned over: 0.25 becomes 0.75.
                if (idx < s.TCoords.size())
                    v.TCoords = core::vector2df(s.TCoords[idx].X, 1.f - s.TCoords[idx].Y);
                v.Normal = core::vector3df(0.f, 0.f, 0.f);
                buffer->Vertices.push_back(v);
            }
            // Taken only after the three vertices are added, since growing the array can move its
            // storage.
            video::S3DVertex* tri = &buffer->Vertices[base];
            core::vector3df n = (tri[1].Pos - tri[0].Pos).crossProduct(tri[2].Pos - tri[0].Pos);
            const f32 lengthSq = n.dotProduct(n);
            // A triangle without area has a zero cross product; it keeps a zero normal instead of
            // dividing by zero.
            if (lengthSq != 0.f)
                n /= std::sqrt(lengthSq);
            tri[0].Normal = tri[1].Normal = tri[2].Normal = n;
            // Exchanging Y and Z mirrors the shape and with it the turning direction of each face,
            // so the last two corners are swapped.
            buffer->Indices.push_back(base);
            buffer->Indices.push_back(u16(base + 2));
            buffer->Indices.push_back(u16(base + 1));
        }
    }
    // Groups are appended while reading, so leftovers would be applied to the next object's faces.
    s.cleanUp();
}

} // namespace scene
} // namespace zoz
