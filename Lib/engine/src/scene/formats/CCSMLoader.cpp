/*
 * Turns a level file into a static mesh in two steps: the file is read into a plain in-memory
 * model, and that model then becomes driver textures and mesh buffers. A file rejected while
 * reading has therefore touched neither the driver nor a mesh. The fields are read strictly one
 * after another, so even values that are thrown away must be consumed in file order, or everything
 * after them is misplaced. Lightmaps and surfaces meet only through a texture name, so the
 * lightmaps have to be registered with the driver before the surfaces look them up.
 */
#include "CCSMLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

// Strings from the file keep at most this many characters.
const size_t MaxStringLength = 4096;

/// Little-endian values from the file; reads past the end give 0 and mark
/// the reader as ended.
class BinaryFileReader {
public:
    explicit BinaryFileReader(io::IReadFile* file) : File(file) {}

    // Returns the number of bytes read, which readString compares with 1 to notice the end of the
    // file.
    s32 readBuffer(void* buffer, s32 length) { return File->read(buffer, u32(length)); }

    bool ended() const { return File->getPos() >= File->getSize(); }
    long remaining() const { return File->getSize() - File->getPos(); }

    s32 readLong()
    {
        // Zeroed first, so that bytes a short read does not deliver count as 0. The bytes 01 02 00
        // 00 give 1 + 2 * 256 = 513 on a host of either byte order.
        u8 b[4] = {0, 0, 0, 0};
        readBuffer(b, 4);
        return s32(u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24));
    }

    f32 readFloat()
    {
        const u32 bits = u32(readLong());
        f32 f;
        // The bits are copied, because reading them through a cast pointer would break the
        // aliasing rules.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    core::vector3df readVec3()
    {
        // X and Y are read into variables first, because C++ leaves the order in which arguments
        // are evaluated open.
        const f32 x = readFloat(), y = readFloat();
        return core::vector3df(x, y, readFloat());
    }

    /// Bytes up to a zero byte or the end of the file.
    std::string readString()
    {
        std::string s;
        c8 c = 0;
        // Characters beyond the limit are still consumed, so the next field starts right after the
        // zero byte.
        while (readBuffer(&c, 1) == 1 && c != 0)
            if (s.size() < MaxStringLength)
                s += c;
        return s;
    }

    /// A colour of three 32-bit channels, of which the low bytes count.
    video::SColor readColor()
    {
        // The file stores no alpha here, so the colour is made opaque. Red and green are read
        // ahead for the same reason as in readVec3.
        const s32 r = readLong(), g = readLong();
        return video::SColor(255, u32(r) & 0xFF, u32(g) & 0xFF, u32(readLong()) & 0xFF);
    }

private:
    // Borrowed from the caller; no reference is taken.
    io::IReadFile* File;
};

} // namespace

/// The file as read: only what reaches the mesh is kept (lightmaps and the
/// meshes' surfaces); groups, visibility groups, entities and the camera
/// are read through.
struct CSMFile {
    struct Vertex {
        core::vector3df pos, normal;
        video::SColor color;
        core::vector2df uv, lightmapUv;
    };
    struct Surface {
        std::string textureName;
        s32 lightmapIndex = 0;
        std::vector<Vertex> vertices;
        std::vector<s32> triangles; // three vertex indices each
    };
    struct LightMap {
        s32 width = 0, height = 0;
        std::vector<u8> pixels;
    };
    s32 version = 0;
    std::vector<LightMap> lightmaps;
    std::vector<std::vector<Surface>> meshes;

    /// False when a lightmap announces more pixels than the file holds.
    bool load(BinaryFileReader& in);
};

// A negative count runs its loop zero times, and a file that ends early still gives true with the
// records read so far.
bool CSMFile::load(BinaryFileReader& in)
{
    version = in.readLong();
    // Only version 5 has the visibility group list and the extra integer in each mesh; reading
    // them for another version would shift all later fields.
    const bool v5 = version == 5;
    // Counts are followed only while the file lasts: records past its end
    // would read as empty ones.
    for (s32 n = in.readLong(), i = 0; i < n && !in.ended(); ++i) { // groups
        in.readLong();
        in.readLong();
        in.readString();
        in.readColor();
    }
    if (v5)
        for (s32 n = in.readLong(), i = 0; i < n && !in.ended(); ++i) { // visibility groups
            in.readString();
            in.readLong();
            in.readColor();
        }
    for (s32 n = in.readLong(), i = 0; i < n && !in.ended(); ++i) {
        LightMap lm;
        lm.width = in.readLong();
        lm.height = in.readLong();
        // Checked before the allocation, so a false size cannot request huge memory. A 128 x 128
        // map needs 128 * 128 * 4 = 65536 bytes. With both sides below 2^31 the product stays
        // under 2^64, so it cannot wrap.
        if (lm.width < 0 || lm.height < 0 || u64(lm.width) * u64(lm.height) * 4 > u64(in.remaining()))
            return false;
        lm.pixels.resize(size_t(lm.width) * size_t(lm.height) * 4);
        if (!lm.pixels.empty())
            in.readBuffer(lm.pixels.data(), s32(lm.pixels.size()));
        // A map without pixels is stored too, because surfaces refer to lightmaps by position.
        lightmaps.push_back(std::move(lm));
    }
    for (s32 n = in.readLong(), i = 0; i < n && !in.ended(); ++i) {
        in.readLong();   // flags
        in.readLong();   // group
        in.readString(); // properties
        in.readColor();
        in.readVec3(); // position
        if (v5)
            in.readLong(); // visibility group
        std::vector<Surface> surfaces;
        for (s32 sn = in.readLong(), s = 0; s < sn && !in.ended(); ++s) {
            Surface surface;
            in.readLong(); // flags
            surface.textureName = in.readString();
            surface.lightmapIndex = in.readLong();
            for (int k = 0; k < 5; ++k) // offset, scale, rotation
                in.readFloat();
            // The three counts stand together ahead of the data, and the declarators are evaluated
            // from left to right, which matches the file.
            const s32 vertexCount = in.readLong(), triangleCount = in.readLong(), lineCount = in.readLong();
            for (s32 v = 0; v < vertexCount && !in.ended(); ++v) {
                Vertex vx;
                vx.pos = in.readVec3();
                vx.normal = in.readVec3();
                vx.color = in.readColor();
                // Both coordinate pairs are stored as three floats; the third is read and dropped.
                const core::vector3df uv = in.readVec3(), luv = in.readVec3();
                vx.uv = core::vector2df(uv.X, uv.Y);
                vx.lightmapUv = core::vector2df(luv.X, luv.Y);
                surface.vertices.push_back(vx);
            }
            // Three indices are added per record even when the file ends inside it, so the list
            // stays a multiple of three.
            for (s32 t = 0; t < triangleCount && !in.ended(); ++t)
                for (int k = 0; k < 3; ++k)
                    surface.triangles.push_back(in.readLong());
            // Line records are two integers each, read only to reach the next surface.
            for (s32 l = 0; l < lineCount && !in.ended(); ++l) {
                in.readLong();
                in.readLong();
            }
            surfaces.push_back(std::move(surface));
        }
        meshes.push_back(std::move(surfaces));
    }
    // Entities and the camera do not reach the mesh.
    return true;
}

// Both pointers are kept without a reference, so they must outlive the loader. Either may be null,
// which costs textures or the directory lookup but not the geometry.
CCSMLoader::CCSMLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : FileSystem(fileSystem), SceneManager(manager)
{
}

bool CCSMLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".csm") != 0;
}

// The caller owns the returned mesh. The reference to the inner mesh is given up once the animated
// wrapper has it.
IAnimatedMesh* CCSMLoader::createMesh(io::IReadFile* file)
{
    SMesh* mesh = createCSMMesh(file);
    if (!mesh)
        return 0;
    SAnimatedMesh* result = new SAnimatedMesh(mesh, EAMT_CSM);
    result->recalculateBoundingBox();
    mesh->drop();
    return result;
}

SMesh* CCSMLoader::createCSMMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    CSMFile csm;
    BinaryFileReader reader(file);
    const c8* name = file->getFileName() ? file->getFileName() : "";
    if (!csm.load(reader)) {
        os::Printer::log("CSM file does not fit its lightmap sizes.", name, ELL_ERROR);
        return 0;
    }
    io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : 0;
    // The text is copied into a std::string within this statement, before a temporary engine
    // string behind c_str() can go away.
    const std::string path = parameters ? parameters->getAttributeAsString("CSM_TexturePath").c_str() : "";
    const std::string dir = FileSystem ? FileSystem->getFileDir(name).c_str() : ".";
    return createVudoredeMesh(csm, path, name, dir);
}

// Returns a new mesh that the caller must drop. Without a driver the buffers are still built, only
// with no textures set.
SMesh* CCSMLoader::createVudoredeMesh(const CSMFile& csm, const std::string& texturePath, const c8* lightmapPrefix,
                                      const std::string& meshDir)
{
    SMesh* mesh = new SMesh();
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // The level's own name is part of every lightmap name, which keeps levels apart in the driver:
    // "a.csm" gives "a.csmLMAP_1", "a.csmLMAP_2" and so on.
    const std::string prefix = std::string(lightmapPrefix) + "LMAP_";

    if (driver)
        for (size_t n = 0; n < csm.lightmaps.size(); ++n) {
            const CSMFile::LightMap& lm = csm.lightmaps[n];
            // Numbered from 1 by position, so a skipped map leaves a gap and the later ones keep
            // the numbers that surfaces use.
            const std::string name = prefix + std::to_string(n + 1);
            os::Printer::log("CCSMLoader loading light map", name.c_str(), ELL_INFORMATION);
            if (lm.pixels.empty())
                continue; // an image without pixels makes no texture
            video::IImage* image = driver->createImageFromData(
                video::ECF_A8R8G8B8, core::dimension2d<s32>(lm.width, lm.height),
                const_cast<u8*>(lm.pixels.data()), false);
            if (!image)
                continue;
            driver->addTexture(name.c_str(), image);
            image->drop();
        }

    for (const std::vector<CSMFile::Surface>& surfaces : csm.meshes)
        for (const CSMFile::Surface& surface : surfaces) {
            CMeshBuffer<video::S3DVertex2TCoords>* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
            video::SMaterial& m = buffer->Material;
            if (driver) {
                // Texture names stay below the texture path, or beside the
                // level when none is set.
                const std::string textureName = meshformats::confinedName(surface.textureName);
                // A surface without a usable name keeps layer 0 empty.
                if (!textureName.empty()) {
                    std::string full = textureName;
                    if (!texturePath.empty())
                        full = texturePath + "/" + textureName;
                    else if (meshDir != ".")
                        full = meshDir + "/" + textureName;
                    m.setTexture(0, driver->getTexture(full.c_str()));
                }
                // The file's index goes into the name unchanged: 1 finds the first lightmap
                // registered above.
                m.setTexture(1, driver->getTexture((prefix + std::to_string(surface.lightmapIndex)).c_str()));
            }
            m.setFlag(video::EMF_LIGHTING, false);
            m.setMaterialType(video::EMT_LIGHTMAP_M4);

            // Vertices past what 16-bit indices reach are left out, and with
            // them every triangle that names a vertex the buffer lacks.
            const size_t kept = std::min<size_t>(surface.vertices.size(), 65536);
            for (size_t i = 0; i < kept; ++i) {
                const CSMFile::Vertex& v = surface.vertices[i];
                video::S3DVertex2TCoords out;
                out.Pos = v.pos;
                out.Normal = v.normal;
                out.Color = v.color;
                out.TCoords = v.uv;
                // Only the second V is negated; the first coordinate pair goes through as stored.
                out.TCoords2 = core::vector2df(v.lightmapUv.X, -v.lightmapUv.Y);
                buffer->Vertices.push_back(out);
            }
            for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3) {
                const s32 a = surface.triangles[t], b = surface.triangles[t + 1], c = surface.triangles[t + 2];
                // With 70000 vertices in a surface, 65536 are kept, so a triangle naming vertex
                // 66000 is dropped whole. What passes lies in 0 to 65535, so the u16 casts below
                // lose nothing.
                if (a < 0 || b < 0 || c < 0 || size_t(a) >= kept || size_t(b) >= kept || size_t(c) >= kept)
                    continue;
                // The last two corners are swapped, which reverses the winding: 0, 1, 2 becomes 0,
                // 2, 1.
                buffer->Indices.push_back(u16(a));
                buffer->Indices.push_back(u16(c));
                buffer->Indices.push_back(u16(b));
            }
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
            // Gives up the creating reference, leaving the buffer to the mesh.
            buffer->drop();
        }
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace scene
} // namespace zoz
