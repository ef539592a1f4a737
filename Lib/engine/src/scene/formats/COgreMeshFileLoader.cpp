/*
 * Reads a chunked binary mesh file into a static mesh with one buffer for each sub-mesh.
 * createMesh takes in the whole file, settles the byte order and version from its start, then does
 * two steps for each mesh chunk: the read methods fill plain records, and composeObject turns
 * those records into buffers. Chunk data is read through one Reader whose failure flag stays set,
 * so a broken length ends the load with null. The loader object carries the state of the current
 * load, including NumUV, which reading a vertex declaration sets and composing uses, so the two
 * steps must keep their order.
 */
#include "COgreMeshFileLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>

#include "CMeshBuffer.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshLoadBudget.h"
#include "MeshTextNumber.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// Chunk ids. A chunk starts with its id and a 32-bit length that counts those six bytes too.
// M_HEADER is the exception: createMesh reads the version string right after it, without a length.
enum : u16 {
    M_HEADER = 0x1000,
    M_MESH = 0x3000,
    M_SUBMESH = 0x4000,
    M_SUBMESH_OPERATION = 0x4010,
    M_SUBMESH_BONE_ASSIGNMENT = 0x4100,
    M_SUBMESH_TEXTURE_ALIAS = 0x4200,
    M_GEOMETRY = 0x5000,
    M_GEOMETRY_VERTEX_DECLARATION = 0x5100,
    M_GEOMETRY_VERTEX_ELEMENT = 0x5110,
    M_GEOMETRY_VERTEX_BUFFER = 0x5200,
    M_GEOMETRY_VERTEX_BUFFER_DATA = 0x5210,
    M_MESH_SKELETON_LINK = 0x6000,
    M_MESH_BONE_ASSIGNMENT = 0x7000,
    M_MESH_LOD = 0x8000,
    M_MESH_BOUNDS = 0x9000,
    M_SUBMESH_NAME_TABLE = 0xA000,
    M_EDGE_LISTS = 0xB000,
};

// Vertices a buffer can address with 16-bit indices.
const s32 MaxVertices = 65536;
// Every sub-mesh copies the vertices of its geometry, and every vertex
// element reads them once more, so a few bytes of sub-meshes or elements
// can ask again and again for a geometry's whole vertex count, backed by
// data or not. Vertices made and read are counted against eight for each
// byte of the file; models keep well below one.
const u64 VerticesPerFileByte = 8;

} // namespace

/// The file's bytes in its byte order; a read past the end marks the file bad.
struct COgreMeshFileLoader::Reader {
    // Pos never passes the end of Data: reads check the bytes left before moving it, and chunk
    // ends come from header, which checks them.
    std::vector<u8> Data;
    u32 Pos = 0;
    bool Swap = false;
    bool Failed = false;

    u32 size() const { return u32(Data.size()); }
    // Compares with the bytes left instead of adding to Pos, so a huge request cannot wrap. After
    // the first failure it stays false, which makes later numeric reads give zero without moving.
    bool fits(u64 bytes) const { return !Failed && bytes <= u64(size() - Pos); }
    bool fail()
    {
        Failed = true;
        return false;
    }

    // Ignores Swap, because createMesh uses it to read the id that decides Swap.
    u16 u16le()
    {
        if (!fits(2))
            return u16(fail());
        const u16 v = u16(Data[Pos] | (Data[Pos + 1] << 8));
        Pos += 2;
        return v;
    }
    u16 readU16()
    {
        const u16 v = u16le();
        return Swap ? u16((v >> 8) | (v << 8)) : v;
    }
    u32 readU32()
    {
        if (!fits(4))
            return u32(fail());
        u32 v = u32(Data[Pos]) | (u32(Data[Pos + 1]) << 8) | (u32(Data[Pos + 2]) << 16) | (u32(Data[Pos + 3]) << 24);
        Pos += 4;
        if (Swap)
            v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
        return v;
    }
    f32 readF32()
    {
        const u32 bits = readU32();
        f32 f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool readBool()
    {
        if (!fits(1))
            return fail();
        return Data[Pos++] != 0;
    }
    /// Bytes up to a line feed, which is consumed and not kept.
    std::string readString()
    {
        // A string with no line feed before the end of the data marks the file bad, though the
        // text so far is still returned.
        std::string s;
        while (Pos < size() && Data[Pos] != '\n')
            s += c8(Data[Pos++]);
        if (Pos < size())
            ++Pos;
        else
            fail();
        return s;
    }
    /// A chunk header: id and the offset past the chunk; a length that does
    /// not cover its header or runs past the file marks the file bad.
    bool header(u16& id, u32& end)
    {
        const u32 start = Pos;
        id = readU16();
        const u32 length = readU32();
        // Six is the header's own size; a smaller length could make a loop over chunks stand still
        // or go back. The test against size() - start also keeps start + length from overflowing.
        if (Failed || length < 6 || length > size() - start)
            return fail();
        end = start + length;
        return true;
    }
};

COgreMeshFileLoader::COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver)
    : FileSystem(fileSystem), Driver(driver)
{
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
}

COgreMeshFileLoader::~COgreMeshFileLoader()
{
    if (FileSystem)
        FileSystem->drop();
    if (Driver)
        Driver->drop();
    if (Mesh)
        Mesh->drop();
}

bool COgreMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".mesh") != 0;
}

IAnimatedMesh* COgreMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    Reader in;
    const long available = file->getSize() - file->getPos();
    in.Data.resize(available > 0 ? size_t(available) : 0);
    if (!in.Data.empty() && file->read(in.Data.data(), u32(in.Data.size())) != s32(in.Data.size()))
        return 0;
    // Read low byte first, a file in the other byte order shows 0x1000 as 0x0010. An empty file
    // reads as 0 and is turned away here.
    const u16 id = in.u16le();
    if (id == 0x0010)
        in.Swap = true;
    else if (id != M_HEADER)
        return 0;
    SwapEndian = in.Swap;
    Version = in.readString();
    if (Version != "[MeshSerializer_v1.30]" && Version != "[MeshSerializer_v1.40]")
        return 0;

    // Nothing of an earlier load is kept: records, materials, the mesh.
    Meshes.clear();
    Materials.clear();
    if (Mesh)
        Mesh->drop();
    Mesh = new SMesh();
    NumUV = 0;
    const c8* name = file->getFileName() ? file->getFileName() : "";
    // The folder of the mesh file ("." when its name has none).
    CurrentlyLoadingPath = FileSystem ? FileSystem->getFileDir(name).c_str() : ".";
    // Materials are loaded before the loop because composing assigns them to each buffer as it
    // goes.
    loadMaterials(file);

    // One budget is shared by every mesh of the file, so their costs add up.
    meshformats::SLoadBudget budget(in.size(), VerticesPerFileByte);
    while (in.Pos < in.size() && !in.Failed) {
        u16 chunk = 0;
        u32 end = 0;
        const u32 start = in.Pos;
        if (!in.header(chunk, end))
            break;
        // Another kind of chunk at this level ends the reading without an error, and the meshes
        // found so far are kept.
        if (chunk != M_MESH) {
            in.Pos = start;
            break;
        }
        Meshes.emplace_back();
        if (!readObjectChunk(in, end, Meshes.back()))
            break;
        // Each mesh is composed once, right after its chunk.
        if (!composeObject(Meshes.back(), budget)) {
            // A spent budget is treated like a broken file, so the cleanup below drops the partly
            // built mesh.
            in.fail();
            break;
        }
    }
    if (in.Failed) {
        os::Printer::log("Ogre mesh file does not fit its chunk lengths.", name, ELL_ERROR);
        Mesh->drop();
        Mesh = 0;
        Meshes.clear();
        return 0;
    }

    SAnimatedMesh* result = new SAnimatedMesh(0, EAMT_3DS);
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        Mesh->getMeshBuffer(i)->recalculateBoundingBox();
    Mesh->recalculateBoundingBox();
    result->addMesh(Mesh);
    result->recalculateBoundingBox();
    // Gives up the loader's own reference. Clearing the pointer keeps the destructor and the next
    // load from dropping the mesh a second time.
    Mesh->drop();
    Mesh = 0;
    return result;
}

// Reads one flag byte, then child chunks until end or until an id that does not belong to a mesh.
// Chunks the loader has no use for are skipped by their length.
bool COgreMeshFileLoader::readObjectChunk(Reader& in, u32 end, OgreMesh& mesh)
{
    mesh.SkeletalAnimation = in.readBool();
    while (!in.Failed && in.Pos < end && in.Pos < in.size()) {
        const u32 start = in.Pos;
        u16 id = 0;
        u32 childEnd = 0;
        if (!in.header(id, childEnd))
            return false;
        switch (id) {
        case M_SUBMESH:
            mesh.SubMeshes.emplace_back();
            if (!readSubMesh(in, childEnd, mesh.SubMeshes.back()))
                return false;
            break;
        case M_GEOMETRY:
            if (!readGeometry(in, childEnd, mesh.Geometry))
                return false;
            break;
        case M_MESH_SKELETON_LINK:
        case M_MESH_BONE_ASSIGNMENT:
        case M_MESH_LOD:
        case M_SUBMESH_NAME_TABLE:
        case M_EDGE_LISTS:
            in.Pos = childEnd;
            break;
        case M_MESH_BOUNDS:
            for (f32& f : mesh.BBoxMinEdge)
                f = in.readF32();
            for (f32& f : mesh.BBoxMaxEdge)
                f = in.readF32();
            mesh.BBoxRadius = in.readF32();
            in.Pos = std::max(in.Pos, childEnd);
            break;
        default:
            // Another id ends the mesh; the level above reads its header again.
            in.Pos = start;
            return !in.Failed;
        }
    }
    return !in.Failed;
}

// The leading fields have no ids of their own, so they must be read in exactly this order:
// material name, shared flag, index count, index width, indices. Only after them do chunks follow.
bool COgreMeshFileLoader::readSubMesh(Reader& in, u32 end, OgreSubMesh& subMesh)
{
    subMesh.Material = in.readString();
    subMesh.SharedVertices = in.readBool();
    const u32 count = in.readU32();
    subMesh.Indices32Bit = in.readBool();
    // Checked before the resize so that a count the file cannot back never becomes an allocation:
    // 1000 indices need 2000 bytes at 16 bits and 4000 at 32.
    if (!in.fits(u64(count) * (subMesh.Indices32Bit ? 4 : 2)))
        return in.fail();
    subMesh.Indices.resize(count);
    for (s32& index : subMesh.Indices)
        index = subMesh.Indices32Bit ? s32(in.readU32()) : s32(in.readU16());
    if (!subMesh.SharedVertices) {
        u16 id = 0;
        u32 childEnd = 0;
        if (!in.header(id, childEnd))
            return false;
        if (id == M_GEOMETRY && !readGeometry(in, childEnd, subMesh.Geometry))
            return false;
    }
    while (!in.Failed && in.Pos < end) {
        const u32 start = in.Pos;
        u16 id = 0;
        u32 childEnd = 0;
        if (!in.header(id, childEnd))
            return false;
        switch (id) {
        case M_SUBMESH_BONE_ASSIGNMENT:
            in.Pos = childEnd;
            break;
        case M_SUBMESH_TEXTURE_ALIAS: {
            OgreTextureAlias alias;
            alias.Alias = in.readString();
            alias.Texture = in.readString();
            subMesh.TextureAliases.push_back(alias);
            break;
        }
        case M_SUBMESH_OPERATION:
            subMesh.Operation = in.readU16();
            break;
        default:
            // Steps back to the header just read, so readObjectChunk meets this chunk as one of
            // its own.
            in.Pos = start;
            return !in.Failed;
        }
    }
    return !in.Failed;
}

bool COgreMeshFileLoader::readGeometry(Reader& in, u32 end, OgreGeometry& geometry)
{
    // Has to be known before the vertex buffers, which take their length from it. A value above
    // the signed range turns negative, and later uses treat that as no vertices.
    geometry.NumVertex = s32(in.readU32());
    while (!in.Failed && in.Pos < end) {
        u16 id = 0;
        u32 childEnd = 0;
        if (!in.header(id, childEnd))
            return false;
        if (id == M_GEOMETRY_VERTEX_DECLARATION) {
            if (!readVertexDeclaration(in, childEnd, geometry))
                return false;
        } else if (id == M_GEOMETRY_VERTEX_BUFFER) {
            if (!readVertexBuffer(in, childEnd, geometry))
                return false;
        } else {
            in.Pos = childEnd;
        }
    }
    return !in.Failed;
}

bool COgreMeshFileLoader::readVertexDeclaration(Reader& in, u32 end, OgreGeometry& geometry)
{
    // Counts anew for each declaration, so the last one read before composing decides whether
    // buffers get two coordinate sets.
    NumUV = 0;
    while (!in.Failed && in.Pos < end) {
        u16 id = 0;
        u32 childEnd = 0;
        if (!in.header(id, childEnd))
            return false;
        if (id != M_GEOMETRY_VERTEX_ELEMENT) {
            in.Pos = childEnd;
            continue;
        }
        OgreVertexElement e;
        e.Source = in.readU16();
        e.Type = in.readU16();
        e.Semantic = in.readU16();
        // Offsets are kept in floats, not bytes: 12 bytes become 3.
        e.Offset = u16(in.readU16() / 4);
        e.Index = in.readU16();
        if (e.Semantic == 7)
            ++NumUV;
        geometry.Elements.push_back(e);
    }
    return !in.Failed;
}

bool COgreMeshFileLoader::readVertexBuffer(Reader& in, u32, OgreGeometry& geometry)
{
    OgreVertexBuffer buffer;
    buffer.BindIndex = in.readU16();
    buffer.VertexSize = u16(in.readU16() / 4);
    u16 id = 0;
    u32 childEnd = 0;
    if (!in.header(id, childEnd))
        return false;
    if (id == M_GEOMETRY_VERTEX_BUFFER_DATA) {
        // The announced vertices must lie in the file before they are read.
        const u64 floats = u64(std::max(geometry.NumVertex, 0)) * buffer.VertexSize;
        // VertexSize is in floats, so 100 vertices of 32 bytes give 100 x 8 = 800 floats and need
        // 3200 bytes.
        if (!in.fits(floats * 4))
            return in.fail();
        buffer.Data.resize(size_t(floats));
        for (f32& f : buffer.Data)
            f = in.readF32();
    }
    // Without a data chunk the buffer has no data, and the body of the chunk
    // met instead stays unread.
    geometry.Buffers.push_back(std::move(buffer));
    return !in.Failed;
}

namespace {

/// The vertices a buffer of the geometry holds.
s32 bufferVertexCount(const COgreMeshFileLoader::OgreGeometry& geometry)
{
    // A negative count gives 0 and 70000 gives 65536; vertices past the limit are not made.
    return std::min(std::max(geometry.NumVertex, 0), MaxVertices);
}

/// The geometry's buffers by bind index, each list in file order.
std::map<u16, std::vector<const COgreMeshFileLoader::OgreVertexBuffer*>>
buffersByBinding(const COgreMeshFileLoader::OgreGeometry& geometry)
{
    // The pointers refer into geometry.Buffers, so the map is good only while that vector stays
    // unchanged.
    std::map<u16, std::vector<const COgreMeshFileLoader::OgreVertexBuffer*>> out;
    for (const COgreMeshFileLoader::OgreVertexBuffer& vb : geometry.Buffers)
        out[vb.BindIndex].push_back(&vb);
    return out;
}

/// The vertices made for the geometry and read by its elements.
u64 composeCost(const COgreMeshFileLoader::OgreGeometry& geometry)
{
    const auto bound = buffersByBinding(geometry);
    // Starts at one for making the vertices and adds one for each buffer an element would read.
    // With 100 vertices and three elements bound to one buffer each, the cost is (1 + 3) x 100 =
    // 400. Elements that fillBuffer passes over count too, so this is an upper bound.
    u64 passes = 1;
    for (const COgreMeshFileLoader::OgreVertexElement& e : geometry.Elements) {
        const auto it = bound.find(e.Index);
        passes += it == bound.end() ? 0 : it->second.size();
    }
    return passes * u64(bufferVertexCount(geometry));
}

} // namespace

bool COgreMeshFileLoader::composeObject(const OgreMesh& mesh, meshformats::SLoadBudget& budget)
{
    for (const OgreSubMesh& sub : mesh.SubMeshes) {
        const OgreGeometry& geometry = sub.SharedVertices ? mesh.Geometry : sub.Geometry;
        // Paid before anything is allocated for the sub-mesh. Buffers already added belong to
        // Mesh, which createMesh drops on failure.
        if (!budget.take(composeCost(geometry)))
            return false;
        IMeshBuffer* buffer = composeMeshBuffer(sub.Indices, geometry, NumUV >= 2);
        composeMeshBufferMaterial(buffer, sub.Material);
        Mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    return true;
}

namespace {

template <class Vertex>
void fillBuffer(CMeshBuffer<Vertex>* b, const std::vector<s32>& indices,
                const COgreMeshFileLoader::OgreGeometry& geometry, bool twoCoords)
{
    s32 vertexCount = bufferVertexCount(geometry);
    // Only the vertices the buffer got storage for are written.
    b->Vertices.set_used(u32(vertexCount));
    // With the count at 0 every triangle below is left out and no vertex is written.
    if (b->Vertices.size() < u32(vertexCount))
        vertexCount = 0;
    // Triangles keep the file's winding; indices keep their low 16 bits, and
    // a triangle naming a vertex the buffer lacks is left out.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const u16 tri[3] = {u16(indices[t]), u16(indices[t + 1]), u16(indices[t + 2])};
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount)
            continue;
        for (u16 i : tri)
            b->Indices.push_back(i);
    }
    for (s32 k = 0; k < vertexCount; ++k) {
        Vertex& v = b->Vertices[u32(k)];
        // Defaults come first, so parts no element supplies stay zero and the colour stays white.
        v.Pos = core::vector3df(0.f, 0.f, 0.f);
        v.Normal = core::vector3df(0.f, 0.f, 0.f);
        v.Color = video::SColor(255, 255, 255, 255);
        v.TCoords = core::vector2df(0.f, 0.f);
        // Decided at compile time, since S3DVertex has no TCoords2 to assign.
        if constexpr (std::is_same<Vertex, video::S3DVertex2TCoords>::value)
            v.TCoords2 = core::vector2df(0.f, 0.f);
    }
    const auto bound = buffersByBinding(geometry);
    for (const COgreMeshFileLoader::OgreVertexElement& e : geometry.Elements) {
        // The floats an element needs: three for a position (1) or normal (4), two or four for
        // coordinates (7). Other semantics give 0 and are ignored.
        const u32 floats = e.Semantic == 1 || e.Semantic == 4 ? 3 : e.Semantic == 7 ? (twoCoords ? 4 : 2) : 0;
        if (!floats)
            continue;
        const auto it = bound.find(e.Index);
        if (it == bound.end())
            continue;
        for (const COgreMeshFileLoader::OgreVertexBuffer* buffer : it->second) {
            // With two coordinate sets, one element reads both pairs at once. At 10 floats a
            // vertex, an element at offset 6 needs 6 + 4 = 10 and fits, while one at offset 8
            // needs 12 and is passed over.
            const COgreMeshFileLoader::OgreVertexBuffer& vb = *buffer;
            // Every read stays inside the buffer's data.
            if (u32(e.Offset) + floats > vb.VertexSize ||
                vb.Data.size() < size_t(vertexCount) * vb.VertexSize)
                continue;
            for (s32 k = 0; k < vertexCount; ++k) {
                // Vertices lie VertexSize floats apart. At 8 floats each, offset 3 in vertex 2 is
                // Data[3 + 2 x 8] = Data[19].
                const f32* p = &vb.Data[size_t(e.Offset) + size_t(k) * vb.VertexSize];
                Vertex& v = b->Vertices[u32(k)];
                if (e.Semantic == 1) {
                    v.Pos = core::vector3df(p[0], p[1], p[2]);
                    v.Color = b->Material.getDiffuseColor();
                } else if (e.Semantic == 4) {
                    v.Normal = core::vector3df(p[0], p[1], p[2]);
                } else {
                    v.TCoords = core::vector2df(p[0], p[1]);
                    if constexpr (std::is_same<Vertex, video::S3DVertex2TCoords>::value)
                        v.TCoords2 = core::vector2df(p[2], p[3]);
                }
            }
        }
    }
}

} // namespace

IMeshBuffer* COgreMeshFileLoader::composeMeshBuffer(const std::vector<s32>& indices, const OgreGeometry& geometry,
                                                    bool twoCoords)
{
    // The flag passed to fillBuffer has to match the vertex type chosen here: the flag sets how
    // many floats the bounds check covers, while the type alone decides whether the second pair is
    // read.
    if (twoCoords) {
        auto* b = new CMeshBuffer<video::S3DVertex2TCoords>();
        fillBuffer(b, indices, geometry, true);
        return b;
    }
    auto* b = new CMeshBuffer<video::S3DVertex>();
    fillBuffer(b, indices, geometry, false);
    return b;
}

} // namespace scene
} // namespace zoz
