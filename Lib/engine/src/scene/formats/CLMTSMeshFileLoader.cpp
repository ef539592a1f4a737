/*
 * Reads a binary lightmapped mesh into memory and builds at least one buffer per subset.
 * createMesh moves a single offset through the header and the TEXT, SUBS and TRIS sections in that
 * fixed order, checking each section's tag and size before reading it. Geometry is then copied,
 * textures are looked up through the subsets' ids, and the buffers are handed to the mesh. All
 * checks that can refuse the file come before the first buffer is allocated, so the early returns
 * have nothing to release.
 */
#include "CLMTSMeshFileLoader.h"

#include <cstring>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshLoadBudget.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

using Buffer = CMeshBuffer<video::S3DVertex2TCoords>;

// Record sizes in bytes: a texture is a 256-byte name and 2 bytes of flags, a subset two 32-bit
// and two 16-bit numbers, and a vertex seven floats.
const u32 HeaderSize = 24;
const u32 TextureSize = 258;
const u32 SubsetSize = 12;
const u32 VertexSize = 28;
const u32 TriangleSize = 3 * VertexSize;

// Packs the first letter into the lowest byte, matching u32At, so "TEXT" compares as 0x54584554 on
// any host.
u32 magic(const char* letters) { return u32(u8(letters[0])) | u32(u8(letters[1])) << 8 | u32(u8(letters[2])) << 16 | u32(u8(letters[3])) << 24; }
u16 u16At(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 u32At(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
// Copying the bits avoids reading a float through a pointer that may be misaligned.
f32 f32At(const u8* p)
{
    const u32 bits = u32At(p);
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A run of consecutive triangles. Both ids index the file's whole texture table, not the separate
// lists of plain textures and lightmaps.
struct Subset {
    u32 firstTriangle;
    u32 triangleCount;
    u16 textureId;
    u16 lightmapId;
};

// kindIndex counts only records of the same kind: plain, lightmap, plain are numbered 0, 0, 1.
struct TextureRecord {
    std::string name;
    bool lightmap;
    u32 kindIndex;
};

} // namespace

CLMTSMeshFileLoader::CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                         io::IAttributes* parameters)
    : FileSystem(fileSystem), Driver(driver), Parameters(parameters)
{
    // The driver and file system are held by reference count until the destructor. The parameters
    // are not, so they must outlive the loader.
    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
}

CLMTSMeshFileLoader::~CLMTSMeshFileLoader()
{
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
}

bool CLMTSMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".lmts") != 0;
}

IAnimatedMesh* CLMTSMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const long available = file->getSize() - file->getPos();
    std::vector<u8> data(available > 0 ? size_t(available) : 0);
    if (!data.empty() && file->read(data.data(), u32(data.size())) != s32(data.size()))
        return 0;
    const c8* fileName = file->getFileName() ? file->getFileName() : "";
    // Kept in 64 bits so that an offset plus a 32-bit count times a record size cannot wrap in the
    // checks below.
    const u64 size = data.size();
    auto tooShort = [&]() -> IAnimatedMesh* {
        os::Printer::log("LMTS ERROR: file does not fit its counts!", fileName, ELL_ERROR);
        return 0;
    };
    auto magicAt = [&](u64 at, const char* letters) { return at + 4 <= size && u32At(&data[size_t(at)]) == magic(letters); };

    // Passing both tests makes the header fields up to byte 19 readable.
    if (!magicAt(0, "LMTS") || size < HeaderSize) {
        os::Printer::log("LMTS ERROR: wrong header magic id!", ELL_ERROR);
        return 0;
    }
    const u32 textureCount = u16At(&data[12]);
    const u32 subsetCount = u16At(&data[14]);
    const u32 triangleCount = u32At(&data[16]);

    u64 at = HeaderSize;
    if (!magicAt(at, "TEXT")) {
        os::Printer::log("LMTS ERROR: wrong texture magic id!", ELL_ERROR);
        return 0;
    }
    at += 4;
    if (at + u64(textureCount) * TextureSize > size)
        return tooShort();
    std::vector<TextureRecord> textures(textureCount);
    u32 lightmapCount = 0, plainCount = 0;
    for (TextureRecord& t : textures) {
        const c8* name = reinterpret_cast<const c8*>(&data[size_t(at)]);
        // A name may fill all 256 bytes without a terminating zero, so the length is bounded.
        t.name.assign(name, strnlen(name, 256));
        t.lightmap = (u16At(&data[size_t(at) + 256]) & 1) != 0;
        t.kindIndex = t.lightmap ? lightmapCount++ : plainCount++;
        at += TextureSize;
    }
    if (!magicAt(at, "SUBS")) {
        os::Printer::log("LMTS ERROR: wrong subset magic id!", ELL_ERROR);
        return 0;
    }
    at += 4;
    if (at + u64(subsetCount) * SubsetSize > size)
        return tooShort();
    std::vector<Subset> subsets(subsetCount);
    // Subsets share out the file's triangles: together they may take no more
    // triangle records than the file holds bytes, however often one range is named.
    meshformats::SLoadBudget budget(size, 1);
    for (Subset& s : subsets) {
        const u8* p = &data[size_t(at)];
        s = {u32At(p), u32At(p + 4), u16At(p + 8), u16At(p + 10)};
        at += SubsetSize;
        // A subset names only triangles the file holds.
        if (u64(s.firstTriangle) + s.triangleCount > triangleCount || !budget.take(s.triangleCount, TriangleSize))
            return tooShort();
    }
    if (!magicAt(at, "TRIS")) {
        os::Printer::log("LMTS ERROR: wrong triangle magic id!", ELL_ERROR);
        return 0;
    }
    at += 4;
    if (at + u64(triangleCount) * TriangleSize > size)
        return tooShort();
    const u8* triangles = &data[size_t(at)];

    // Buffer i belongs to subset i; triangles past what 16-bit indices reach
    // go on in further buffers of the same subset after all of those.
    std::vector<std::pair<Buffer*, u32>> buffers;
    std::vector<std::pair<Buffer*, u32>> overflow;
    for (u32 i = 0; i < subsetCount; ++i) {
        const Subset& s = subsets[i];
        Buffer* b = 0;
        for (u32 t = 0; t < s.triangleCount; ++t) {
            // A buffer takes 21845 triangles, or 65535 vertices, before three more would pass the
            // limit. A subset of 30000 triangles puts the other 8155 in a second buffer. Only a
            // subset's first buffer finds the list's size equal to i; later ones go to overflow.
            if (!b || b->getVertexCount() + 3 > 65536) {
                b = new Buffer();
                b->Material.setMaterialType(video::EMT_LIGHTMAP);
                b->Material.setFlag(video::EMF_WIREFRAME, false);
                b->Material.setFlag(video::EMF_LIGHTING, false);
                (buffers.size() == i ? buffers : overflow).push_back({b, i});
            }
            const u8* tri = triangles + size_t(s.firstTriangle + t) * TriangleSize;
            const u16 base = u16(b->getVertexCount());
            for (u32 k = 0; k < 3; ++k) {
                const u8* v = tri + k * VertexSize;
                video::S3DVertex2TCoords vertex;
                vertex.Pos = core::vector3df(f32At(v), f32At(v + 4), f32At(v + 8));
                vertex.Normal = core::vector3df(0.f, 0.f, 0.f);
                vertex.Color = video::SColor(255, 255, 255, 255);
                vertex.TCoords = core::vector2df(f32At(v + 12), f32At(v + 16));
                vertex.TCoords2 = core::vector2df(f32At(v + 20), f32At(v + 24));
                b->Vertices.push_back(vertex);
            }
            video::S3DVertex2TCoords* vs = &b->Vertices[base];
            // Each triangle has its own three vertices, so it can carry one flat normal. A
            // triangle without area keeps a zero normal instead of being normalized.
            core::vector3df n = (vs[2].Pos - vs[0].Pos).crossProduct(vs[1].Pos - vs[0].Pos);
            if (n.getLength() != 0.f)
                n.normalize();
            vs[0].Normal = vs[1].Normal = vs[2].Normal = n;
            b->Indices.push_back(base);
            b->Indices.push_back(u16(base + 1));
            b->Indices.push_back(u16(base + 2));
        }
        // Without this placeholder the list would fall behind, and the first buffers of later
        // subsets would all land in overflow.
        if (buffers.size() == i) { // a subset without triangles keeps its empty buffer
            b = new Buffer();
            b->Material.setMaterialType(video::EMT_LIGHTMAP);
            b->Material.setFlag(video::EMF_WIREFRAME, false);
            b->Material.setFlag(video::EMF_LIGHTING, false);
            buffers.push_back({b, i});
        }
    }
    // Appended buffers still find their subset through the number stored beside them.
    buffers.insert(buffers.end(), overflow.begin(), overflow.end());

    if (Driver && FileSystem) {
        // Names are confined, then put behind the configured texture path,
        // or into the mesh's folder when there is none.
        const std::string path = Parameters ? Parameters->getAttributeAsString("LMTS_TexturePath").c_str() : "";
        const std::string dir = FileSystem->getFileDir(fileName).c_str();
        std::vector<video::ITexture*> plain(plainCount, nullptr), lightmaps(lightmapCount, nullptr);
        for (const TextureRecord& t : textures) {
            const std::string name = meshformats::confinedName(t.name);
            // The configured path is joined as it stands, so it must end with its own separator.
            std::string full = path + name;
            if (path.empty() && dir != ".")
                full = dir + "/" + name;
            video::ITexture* texture = 0;
            if (!name.empty() && FileSystem->existFile(full.c_str()))
                texture = Driver->getTexture(full.c_str());
            else
                os::Printer::log(("LMTS WARNING: Texture does not exist: " + full).c_str(), ELL_WARNING);
            (t.lightmap ? lightmaps : plain)[t.kindIndex] = texture;
        }
        for (const auto& entry : buffers) {
            const Subset& s = subsets[entry.second];
            video::SMaterial& m = entry.first->Material;
            // An id naming a record of the other kind may point past this kind's list.
            if (s.textureId < textureCount && textures[s.textureId].kindIndex < plain.size())
                m.setTexture(0, plain[textures[s.textureId].kindIndex]);
            if (s.lightmapId < textureCount && textures[s.lightmapId].kindIndex < lightmaps.size())
                m.setTexture(1, lightmaps[textures[s.lightmapId].kindIndex]);
            // Subsets left without a lightmap are drawn with their plain texture alone.
            if (!m.getTexture(1))
                m.setMaterialType(video::EMT_SOLID);
        }
    }

    SMesh* mesh = new SMesh();
    for (const auto& entry : buffers) {
        entry.first->recalculateBoundingBox();
        mesh->addMeshBuffer(entry.first);
        // The mesh now keeps the buffer, so the loader gives up its own reference.
        entry.first->drop();
    }
    mesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_LMTS);
    result->recalculateBoundingBox();
    mesh->drop();
    return result;
}

} // namespace scene
} // namespace zoz
