/*
 * Turns a lightmapped level file into a static mesh whose buffers each hold the faces of one
 * texture and lightmap pair. createMesh reads the file whole, checks the header's counts against
 * its length, then decodes the blocks with one moving pointer, so the order of vertices, faces,
 * textures and lightmaps is fixed. Faces go into buffers first; textures are made afterwards and
 * matched to buffers by decoding the number that keyed them. Buffers that end up without triangles
 * or a first texture are left out.
 */
#include "COCTLoader.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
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

// Sizes in bytes of the header and of one record of each block. They are also the steps the read
// pointer takes, so they count bytes that are not decoded: a face takes 32 and only its first 16
// are read.
const u32 HeaderSize = 20;
const u32 VertexSize = 28;
const u32 FaceSize = 32;
const u32 TextureSize = 68;
const u32 LightmapSide = 128;
const u32 LightmapSize = 4 + LightmapSide * LightmapSide * 3;
const u32 LightSize = 28;

struct OctVertex {
    f32 tc[2];
    f32 lc[2];
    f32 pos[3];
};

struct OctFace {
    u32 firstVert;
    u32 numVerts;
    s32 textureID;
    s32 lightmapID;
};

// Builds the value lowest byte first, so neither the host's byte order nor the alignment of p
// matters.
u32 u32At(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

f32 f32At(const u8* p)
{
    const u32 bits = u32At(p);
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

COCTLoader::COCTLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

COCTLoader::~COCTLoader()
{
    if (FileSystem)
        FileSystem->drop();
}

bool COCTLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".oct") != 0;
}

IAnimatedMesh* COCTLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const c8* fileName = file->getFileName() ? file->getFileName() : "";
    const long available = file->getSize() - file->getPos();
    std::vector<u8> data(available > 0 ? static_cast<size_t>(available) : 0);
    if (!data.empty() && file->read(data.data(), u32(data.size())) != s32(data.size()))
        return 0;
    auto refuse = [&]() -> IAnimatedMesh* {
        os::Printer::log("OCT file does not fit its counts", fileName, ELL_ERROR);
        return 0;
    };
    if (data.size() < HeaderSize)
        return refuse();

    // Every block must lie within the file before anything is allocated.
    const u64 counts[5] = {u32At(&data[0]), u32At(&data[4]), u32At(&data[8]), u32At(&data[12]), u32At(&data[16])};
    // The sum is made in 64 bits, because a large 32-bit count times 49156 would wrap in 32 bits
    // and seem to fit. One vertex, one face and nothing else need 20 + 28 + 32 = 80 bytes. Bytes
    // beyond the sum are accepted.
    const u64 need = HeaderSize + counts[0] * VertexSize + counts[1] * FaceSize + counts[2] * TextureSize +
                     counts[3] * LightmapSize + counts[4] * LightSize;
    if (need > data.size())
        return refuse();
    const u32 numVerts = u32(counts[0]), numFaces = u32(counts[1]);
    const u32 numTextures = u32(counts[2]), numLightmaps = u32(counts[3]);

    const u8* p = data.data() + HeaderSize;
    std::vector<OctVertex> verts(numVerts);
    for (OctVertex& v : verts) {
        v.tc[0] = f32At(p);
        v.tc[1] = f32At(p + 4);
        v.lc[0] = f32At(p + 8);
        v.lc[1] = f32At(p + 12);
        for (int k = 0; k < 3; ++k)
            v.pos[k] = f32At(p + 16 + 4 * k);
        p += VertexSize;
    }
    std::vector<OctFace> faces(numFaces);
    for (OctFace& f : faces) {
        f.firstVert = u32At(p);
        f.numVerts = u32At(p + 4);
        f.textureID = s32(u32At(p + 8));
        f.lightmapID = s32(u32At(p + 12));
        p += FaceSize;
    }
    // Records land in their table slot by id; an id outside the table refuses the file.
    std::vector<std::string> textureNames(numTextures);
    for (u32 i = 0; i < numTextures; ++i, p += TextureSize) {
        const u32 id = u32At(p);
        if (id >= numTextures)
            return refuse();
        const c8* name = reinterpret_cast<const c8*>(p + 4);
        // The name field is 64 bytes and need not end in a zero, so the length is capped. A
        // repeated id replaces the earlier name.
        textureNames[id].assign(name, strnlen(name, 64));
    }
    std::vector<const u8*> lightmaps(numLightmaps);
    for (u32 i = 0; i < numLightmaps; ++i, p += LightmapSize) {
        const u32 id = u32At(p);
        if (id >= numLightmaps)
            return refuse();
        // Points into data, which must stay unchanged until the images are filled. Slots no record
        // names stay null.
        lightmaps[id] = p + 4;
    }
    // The lights that follow are not used.

    const u32 T = numTextures;
    SMesh* mesh = new SMesh();
    // Buffers by number (lightmap + 1) x (textures + 1) + texture + 1, made
    // only for numbers a face lands in: the empty ones are never kept, and
    // tables of many textures and lightmaps would otherwise ask for their product.
    std::map<u64, Buffer*> buffers;
    // Faces share out the file's vertices: together they may take no more
    // vertex records than the file holds bytes, however often one range is named.
    meshformats::SLoadBudget budget(data.size(), 1);
    for (const OctFace& f : faces) {
        if (f.numVerts <= 2)
            continue;
        // The sum is 64-bit so that a large firstVert cannot wrap back into range. Such a face is
        // dropped alone; the rest of the file still loads.
        if (u64(f.firstVert) + f.numVerts > numVerts || f.textureID < -1 || f.lightmapID < -1)
            continue;
        // An id past the table falls back to its last entry, and -1 means none. With an empty
        // table the limit is -1 too, so every face then counts as having none.
        const s32 t = std::min(f.textureID, s32(T) - 1);
        const s32 m = std::min(f.lightmapID, s32(numLightmaps) - 1);
        // With 3 textures, lightmap 1 and texture 2 give 2 x 4 + 3 = 11, which the material loop
        // splits again into 11 / 4 = 2 and 11 % 4 = 3.
        Buffer*& b = buffers[u64(m + 1) * (T + 1) + u64(t + 1)];
        if (!b) {
            b = new Buffer();
            b->Material.setMaterialType(video::EMT_LIGHTMAP);
            b->Material.setFlag(video::EMF_LIGHTING, false);
        }
        // Indices are 16 bits wide: a face that would pass them is skipped.
        if (b->Vertices.size() + f.numVerts > 65536)
            continue;
        if (!budget.take(f.numVerts, VertexSize)) {
            // The mesh has no buffers yet, so those in the map are released here one by one.
            for (auto& entry : buffers)
                entry.second->drop();
            mesh->drop();
            return refuse();
        }
        const OctVertex* fv = &verts[f.firstVert];
        const core::vector3df a(fv[0].pos[0], fv[0].pos[1], fv[0].pos[2]);
        const core::vector3df bb(fv[1].pos[0], fv[1].pos[1], fv[1].pos[2]);
        const core::vector3df c(fv[2].pos[0], fv[2].pos[1], fv[2].pos[2]);
        core::vector3df normal = (c - a).crossProduct(bb - a);
        // A face whose first three points lie on one line has a zero normal, which is kept as it
        // is to avoid dividing by zero.
        if (normal.getLength() != 0.f)
            normal /= normal.getLength();

        const u32 base = b->Vertices.size();
        for (u32 k = 0; k < f.numVerts; ++k) {
            const OctVertex& v = fv[k];
            video::S3DVertex2TCoords out;
            out.Pos = core::vector3df(v.pos[0], v.pos[1], v.pos[2]);
            out.Normal = normal;
            out.Color = video::SColor(0, 255, 255, 255);
            // Without a texture the lightmap becomes the only layer, so its coordinates go in the
            // first set.
            if (t + 1 != 0) {
                out.TCoords = core::vector2df(v.tc[0], v.tc[1]);
                out.TCoords2 = core::vector2df(v.lc[0], v.lc[1]);
            } else {
                out.TCoords = core::vector2df(v.lc[0], v.lc[1]);
                out.TCoords2 = core::vector2df(0.f, 0.f);
            }
            b->Vertices.push_back(out);
        }
        // Cuts the convex face into numVerts - 2 triangles by walking inward from both ends in
        // turn. Five vertices give (4,0,1), (4,1,3) and (3,1,2), all with the same winding.
        u32 back = f.numVerts - 1, front = 0;
        for (u32 k = 0; k + 2 < f.numVerts; ++k) {
            const u32 next = (k & 1) ? back - 1 : front + 1;
            b->Indices.push_back(u16(base + back));
            b->Indices.push_back(u16(base + front));
            b->Indices.push_back(u16(base + next));
            if (k & 1)
                back = next;
            else
                front = next;
        }
    }

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // Slot 0 stays null for "none", so entry n + 1 holds texture or lightmap n.
    std::vector<video::ITexture*> textures(T + 1, nullptr);
    std::vector<video::ITexture*> lightmapTextures(numLightmaps + 1, nullptr);
    if (driver) {
        const std::string dir = FileSystem ? FileSystem->getFileDir(fileName).c_str() : ".";
        for (u32 i = 0; i < T; ++i) {
            // Texture names stay inside the level's folder.
            const std::string name = meshformats::confinedName(textureNames[i]);
            if (!name.empty())
                textures[i + 1] = driver->getTexture((dir + "/" + name).c_str());
        }
        // Mip maps are switched off only while lightmaps are added, and the previous setting is
        // put back after the loop.
        const bool mipmaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
        driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
        for (u32 l = 0; l < numLightmaps; ++l) {
            if (!lightmaps[l])
                continue; // no record gave this id
            video::IImage* image =
                driver->createImage(video::ECF_R8G8B8, core::dimension2d<s32>(LightmapSide, LightmapSide));
            if (!image)
                continue;
            for (u32 i = 0; i < LightmapSide; ++i)
                for (u32 j = 0; j < LightmapSide; ++j) {
                    // The outer index is x and the inner one y, so the file's texels run column by
                    // column.
                    const u8* px = lightmaps[l] + 3 * (LightmapSide * i + j);
                    image->setPixel(i, j, video::SColor(255, px[0], px[1], px[2]));
                }
            const std::string name = std::string(fileName) + ".lightmap." + std::to_string(l + 1);
            lightmapTextures[l + 1] = driver->addTexture(name.c_str(), image);
            image->drop();
        }
        driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
    }

    for (auto& entry : buffers) {
        const size_t m = size_t(entry.first / (u64(T) + 1)), t = size_t(entry.first % (u64(T) + 1));
        video::SMaterial& mat = entry.second->Material;
        mat.setTexture(0, textures[t]);
        mat.setTexture(1, lightmapTextures[m]);
        // With both layers present the lightmap material set at creation stays. Otherwise the
        // buffer becomes a plain lit one, with the lightmap moved to layer 0 if that is the layer
        // that exists.
        if (textures[t] && lightmapTextures[m])
            continue;
        if (lightmapTextures[m]) {
            mat.setTexture(0, lightmapTextures[m]);
            mat.setTexture(1, 0);
        }
        mat.setMaterialType(video::EMT_SOLID);
        mat.setFlag(video::EMF_LIGHTING, true);
    }

    for (auto& entry : buffers) {
        Buffer* b = entry.second;
        // With no driver every texture is null, so the result is a mesh without buffers. A buffer
        // can also be empty because its first face alone passed the 16-bit limit.
        if (b->Vertices.size() && b->Indices.size() && b->Material.getTexture(0)) {
            b->recalculateBoundingBox();
            mesh->addMeshBuffer(b);
        }
        b->drop();
    }
    mesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_OCT);
    result->recalculateBoundingBox();
    mesh->drop();
    return result;
}

} // namespace scene
} // namespace zoz
