/*
 * Builds a static mesh from a MY3D file, a sequence of blocks that each start with a 16-bit
 * identifier. createMesh reads the bytes into a Reader, then the scene header, then the materials
 * with their textures, then the meshes through readMesh. Lightmaps stored inside the file are
 * unpacked by readEmbeddedLightmap. MaterialEntry and MeshBufferEntry hold the state of the
 * running load: meshes find their material by its index, and meshes of one material may share a
 * buffer. Materials therefore have to be read before meshes. Both lists are emptied at the start
 * of a load and when it ends.
 */
#include "CMY3DMeshFileLoader.h"

#include <algorithm>
#include <cstring>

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

using Buffer = CMeshBuffer<video::S3DVertex2TCoords>;

// The identifiers that announce blocks. The loader expects them in a fixed order and does not
// search for them.
enum : u16 {
    MY3D_SCENE_HEADER_ID = 0x1000,
    MY3D_MAT_LIST_ID = 0x2000,
    MY3D_MAT_HEADER_ID = 0x2100,
    MY3D_TEXNAME_ID = 0x2101,
    MY3D_TEXDATA_HEADER_ID = 0x2501,
    MY3D_TEXDATA_RLE_HEADER_ID = 0x2502,
    MY3D_MESH_LIST_ID = 0x3000,
    MY3D_MESH_HEADER_ID = 0x3100,
    MY3D_VERTS_ID = 0x3101,
    MY3D_FACES_ID = 0x3102,
    MY3D_TVERTS_ID = 0x3103,
    MY3D_TFACES_ID = 0x3104,
    MY3D_FILE_END_ID = 0xFFFF,
};

// Byte sizes of two fixed records. In a material header the name is at 0, the index at 256, four
// colours from 260, the transparency at 328 and the texture count at 332. In a mesh header the
// material index is at 256 and the number of texture channels at 260.
const u32 MaterialHeaderSize = 336;
const u32 MeshHeaderSize = 264;
// Values compared with the format and method fields in the header of an embedded lightmap.
const u32 Format24 = 0x5F32345F, Format16 = 0x5F31365F;
const u32 CompressNone = 0x4E4F4E45, CompressRle = 0x20524C45, CompressRuns = 0x53494D50;

u32 u32At(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
// Copies the bits through memcpy, since reading a u32 through a float pointer breaks the aliasing
// rules.
f32 f32At(const u8* p)
{
    const u32 bits = u32At(p);
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

/// A colour record of four 32-bit channels, of which the low bytes count.
video::SColor colorAt(const u8* p) { return video::SColor(p[12], p[0], p[4], p[8]); }

// The text ends at the first zero byte, or at size when the field is full.
std::string textAt(const u8* p, size_t size) { return std::string(reinterpret_cast<const c8*>(p), strnlen(reinterpret_cast<const c8*>(p), size)); }

void logError(const std::string& text) { os::Printer::log(text.c_str(), ELL_ERROR); }

// Tests the characters just before the last dot: "LightingMap.png" has its dot at 11 and matches
// from 0, and "room_lm.png" has "_lm" right before its dot at 7. "LightingMap1.png" does not
// match, as the 11 characters before its dot start at the "i". Without a dot the name is tested
// from its start.
bool isLightmapName(const std::string& n)
{
    const size_t dot = n.rfind('.');
    const long p = dot == std::string::npos ? -1 : long(dot);
    const size_t from = size_t(std::max(p - 11, 0L));
    if (n.compare(from, 11, "LightingMap") == 0 && n.size() - from >= 11)
        return true;
    return p >= 3 && n.compare(size_t(p) - 3, 3, "_lm") == 0;
}

} // namespace

/// The file's bytes; reads past the end give zero bytes.
struct CMY3DMeshFileLoader::Reader {
    std::vector<u8> Data;
    size_t Pos = 0;
    // The last identifier read. Loops look at it after reading one ahead, so it also tells what
    // ended them.
    u16 Id = 0;

    // Pos may run past the end, so the difference is taken only when it cannot wrap.
    size_t remaining() const { return Pos < Data.size() ? Data.size() - Pos : 0; }
    /// The next n bytes, zero-filled past the end.
    std::vector<u8> bytes(size_t n)
    {
        std::vector<u8> out(n, 0);
        const size_t have = std::min(n, remaining());
        if (have)
            std::memcpy(out.data(), &Data[Pos], have);
        Pos += n;
        return out;
    }
    u32 readU32() { return u32At(bytes(4).data()); }
    f32 readF32() { return f32At(bytes(4).data()); }
    /// The next identifier; one that cannot be read keeps the previous value.
    u16 readId()
    {
        // Pos moves on even when nothing could be read. In a file cut short the old identifier
        // stays, and it then fails to match the block expected next.
        if (remaining() >= 2)
            Id = u16(Data[Pos] | (Data[Pos + 1] << 8));
        Pos += 2;
        return Id;
    }
};

CMY3DMeshFileLoader::CMY3DMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
    // The reference is held for the loader's lifetime and given back in the destructor; none is
    // taken on the scene manager.
    if (FileSystem)
        FileSystem->grab();
}

CMY3DMeshFileLoader::~CMY3DMeshFileLoader()
{
    for (SMy3DMeshBufferEntry& e : MeshBufferEntry)
        if (e.MeshBuffer)
            e.MeshBuffer->drop();
    if (FileSystem)
        FileSystem->drop();
}

bool CMY3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".my3d") != 0;
}

IAnimatedMesh* CMY3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    // Results of an earlier load must not mix with this one: material indices are matched by
    // value, so leftovers could be picked up by mistake.
    MaterialEntry.clear();
    for (SMy3DMeshBufferEntry& e : MeshBufferEntry)
        if (e.MeshBuffer)
            e.MeshBuffer->drop();
    MeshBufferEntry.clear();

    Reader in;
    // Reads from the file's current position, not from its start.
    const long available = file->getSize() - file->getPos();
    in.Data.resize(available > 0 ? size_t(available) : 0);
    if (!in.Data.empty() && file->read(in.Data.data(), u32(in.Data.size())) != s32(in.Data.size()))
        return 0;
    const c8* name = file->getFileName() ? file->getFileName() : "";
    const std::string baseDir = std::string(FileSystem ? FileSystem->getFileDir(name).c_str() : ".") + "/";

    // What was built goes when a load fails.
    auto failed = [&](const std::string& message) -> IAnimatedMesh* {
        if (!message.empty()) // else the failing step logged its own line
            logError(message);
        for (SMy3DMeshBufferEntry& e : MeshBufferEntry)
            if (e.MeshBuffer)
                e.MeshBuffer->drop();
        MeshBufferEntry.clear();
        MaterialEntry.clear();
        return 0;
    };

    // The comma reads the identifier only when the magic matched; that identifier is the version,
    // which must be 3.
    if (in.readU32() != 0x4D593344 || (in.readId(), in.Id != 3))
        return failed("Bad MY3D file header, loading failed!");
    if (in.readId() != MY3D_SCENE_HEADER_ID)
        return failed("Cannot find MY3D_SCENE_HEADER_ID, loading failed!");
    // Of the 40 bytes only the counts at 32 and 36 are used. They are signed, and a negative count
    // makes its loop run zero times.
    const std::vector<u8> scene = in.bytes(40);
    const s32 materialCount = s32(u32At(&scene[32]));
    const s32 meshCount = s32(u32At(&scene[36]));
    if (in.readId() != MY3D_MAT_LIST_ID)
        return failed("Can not find MY3D_MAT_LIST_ID, loading failed!");

    io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : 0;
    const std::string texturePath = parameters ? parameters->getAttributeAsString("MY3D_TexturePath").c_str() : "";
    // The scene parameter replaces the model's folder for second textures. No separator is added
    // to it, so its value must end with one.
    const std::string lightmapDir = texturePath.empty() ? baseDir : texturePath;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    auto texture = [&](const std::string& path, bool noMipMaps) -> video::ITexture* {
        if (!driver)
            return 0;
        // The option belongs to the driver and affects later textures as well, so the old value is
        // put back after the call.
        const bool mipmaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
        if (noMipMaps)
            driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
        video::ITexture* t = driver->getTexture(path.c_str());
        if (noMipMaps)
            driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
        return t;
    };

    // From here on the next identifier is read ahead: an iteration starts with it in in.Id and
    // must leave the following one there.
    in.readId();
    for (s32 m = 0; m < materialCount; ++m) {
        if (in.Id != MY3D_MAT_HEADER_ID)
            return failed("Cannot find MY3D_MAT_HEADER_ID, loading failed!");
        if (in.remaining() < MaterialHeaderSize)
            return failed("MY3D file does not fit its counts, loading failed!");
        MaterialEntry.emplace_back();
        SMy3DMaterialEntry& entry = MaterialEntry.back();
        entry.Header = in.bytes(MaterialHeaderSize);
        in.readId();
        bool lightmapSeen = false, mainSeen = false;
        const u32 textureCount = u32At(&entry.Header[332]);
        for (u32 t = 0; t < textureCount; ++t) {
            // The count can be any 32-bit number. Each round uses up at least an identifier, so
            // this test ends the loop once the data runs out.
            if (in.remaining() == 0)
                return failed("MY3D file does not fit its counts, loading failed!");
            if (in.Id == MY3D_TEXNAME_ID) {
                // Names are confined to the folders they are looked up in.
                const std::string n = meshformats::confinedName(textAt(in.bytes(256).data(), 256));
                // The order of names decides their roles: "wall.jpg" then "wall_lm.png" gives a
                // base texture and a lightmap, while "wall.jpg" then "chrome.jpg" gives a base
                // texture and a reflection layer. Names after a lightmap are read past and not
                // loaded.
                if (isLightmapName(n) && !lightmapSeen) {
                    entry.Texture2FileName = lightmapDir + "Lightmaps/" + n;
                    if (!n.empty())
                        entry.Texture2 = texture(entry.Texture2FileName, true);
                    entry.MaterialType = video::EMT_LIGHTMAP_M2;
                    lightmapSeen = true;
                } else if (lightmapSeen) {
                    entry.MaterialType = video::EMT_LIGHTMAP_M2;
                } else if (!mainSeen) {
                    entry.Texture1FileName = baseDir + n;
                    if (!n.empty())
                        entry.Texture1 = texture(entry.Texture1FileName, false);
                    entry.MaterialType = video::EMT_SOLID;
                    mainSeen = true;
                } else {
                    entry.Texture2FileName = lightmapDir + n;
                    if (!n.empty())
                        entry.Texture2 = texture(entry.Texture2FileName, false);
                    entry.MaterialType = video::EMT_REFLECTION_2_LAYER;
                }
            } else {
                c8 unused[1] = {0};
                // Any identifier other than a texture name is taken as embedded image data. A null
                // result gives up the whole load.
                entry.Texture2 = readEmbeddedLightmap(in, unused);
                if (!entry.Texture2)
                    return failed("");
                lightmapSeen = true;
                entry.MaterialType = video::EMT_LIGHTMAP_M2;
            }
            in.readId();
        }
        // Prefixes of the material's name override the type worked out from its textures, so this
        // must follow the texture loop.
        const std::string materialName = textAt(entry.Header.data(), 256);
        if (materialName.compare(0, 13, "AlphaChannel-") == 0)
            entry.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        else if (materialName.compare(0, 10, "SphereMap-") == 0)
            entry.MaterialType = video::EMT_SPHERE_MAP;
    }
    if (in.Id != MY3D_MESH_LIST_ID)
        return failed("Can not find MY3D_MESH_LIST_ID, loading failed!");

    in.readId();
    // Another identifier ends the list early without failing: the meshes read so far are kept, and
    // the check for the end token below decides whether a warning is logged.
    for (s32 m = 0; m < meshCount && in.Id == MY3D_MESH_HEADER_ID; ++m) {
        if (!readMesh(in))
            return failed("");
        in.readId();
    }

    SMesh* mesh = new SMesh();
    for (SMy3DMeshBufferEntry& e : MeshBufferEntry) {
        if (!e.MeshBuffer)
            continue;
        // The loader gives up its own reference once the mesh has the buffer, and clears the
        // pointer so that the entry no longer names a buffer it does not own.
        mesh->addMeshBuffer(e.MeshBuffer);
        e.MeshBuffer->recalculateBoundingBox();
        e.MeshBuffer->drop();
        e.MeshBuffer = 0;
    }
    MeshBufferEntry.clear();
    // Boxes are computed from the inside out: buffers first, then the mesh, then the animated mesh
    // around it.
    mesh->recalculateBoundingBox();
    if (in.Id != MY3D_FILE_END_ID)
        os::Printer::log("Loading finished, but can not find MY3D_FILE_END_ID token.", ELL_WARNING);
    SAnimatedMesh* result = new SAnimatedMesh();
    result->addMesh(mesh);
    mesh->drop();
    result->recalculateBoundingBox();
    return result;
}

// Reads one mesh block and appends its faces to buffers of its material. It logs its own error
// before returning false, so the caller fails with an empty message.
bool CMY3DMeshFileLoader::readMesh(Reader& in)
{
    const std::vector<u8> header = in.bytes(MeshHeaderSize);
    const u32 materialIndex = u32At(&header[256]);
    const s32 channels = s32(u32At(&header[260]));
    // Multiplies in 64 bits, so a large count cannot wrap to a small size. It runs before the
    // arrays are allocated, which ties their size to what the file really holds.
    auto tooMany = [&](u64 count, u64 size) {
        if (count * size <= in.remaining())
            return false;
        logError("MY3D file does not fit its counts, loading failed!");
        return true;
    };

    if (in.readId() != MY3D_VERTS_ID) {
        logError("Can not find MY3D_VERTS_ID, loading failed!");
        return false;
    }
    const u32 vertexCount = in.readU32();
    if (tooMany(vertexCount, 40))
        return false;
    std::vector<core::vector3df> positions(vertexCount), normals(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i) {
        // The position is at 0 and the normal at 28; the 16 bytes between them are not used.
        const std::vector<u8> v = in.bytes(40);
        positions[i] = core::vector3df(f32At(&v[0]), f32At(&v[4]), f32At(&v[8]));
        normals[i] = core::vector3df(f32At(&v[28]), f32At(&v[32]), f32At(&v[36]));
    }
    if (in.readId() != MY3D_FACES_ID) {
        logError("Can not find MY3D_FACES_ID, loading failed!");
        return false;
    }
    const u32 faceCount = in.readU32();
    if (tooMany(faceCount, 12))
        return false;
    std::vector<u32> faces(size_t(faceCount) * 3);
    for (u32& f : faces)
        f = in.readU32();

    std::vector<core::vector2df> tverts[2];
    std::vector<u32> tfaces[2];
    // Channels past the second are read to keep the position right, but their values are not
    // stored.
    for (s32 c = 0; c < channels; ++c) {
        if (in.readId() != MY3D_TVERTS_ID) {
            logError("Can not find MY3D_TVERTS_ID (" + std::to_string(c) + "texture channel), loading failed!");
            return false;
        }
        const u32 tvertCount = in.readU32();
        if (tooMany(tvertCount, 8))
            return false;
        for (u32 i = 0; i < tvertCount; ++i) {
            const f32 u = in.readF32();
            const f32 v = in.readF32();
            if (c < 2)
                tverts[c].emplace_back(u, v);
        }
        if (in.readId() != MY3D_TFACES_ID) {
            logError("Can not find MY3D_TFACES_ID (" + std::to_string(c) + "texture channel), loading failed!");
            return false;
        }
        const u32 tfaceCount = in.readU32();
        if (tooMany(tfaceCount, 12))
            return false;
        for (u32 i = 0; i < tfaceCount * 3; ++i) {
            const u32 t = in.readU32();
            if (c < 2)
                tfaces[c].push_back(t);
        }
    }

    const SMy3DMaterialEntry* material = 0;
    // Matches the index stored in the material's header, not its place in the list. Without a
    // match the mesh gets plain white material colours.
    for (const SMy3DMaterialEntry& e : MaterialEntry)
        if (u32At(&e.Header[256]) == materialIndex) {
            material = &e;
            break;
        }

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    // Buffers address their vertices with 16 bits.
    const u64 limit = std::min<u64>(driver ? driver->getMaximalPrimitiveCount() : 65535, 65535);
    // Sets up the material in steps, later ones overriding earlier ones: the base type, the type
    // taken from the textures, then transparency or the plain fallback. Listing the buffer at once
    // means a failing load also drops it.
    auto newBuffer = [&]() {
        Buffer* b = new Buffer();
        video::SMaterial& m = b->Material;
        m.setMaterialType(video::EMT_LIGHTMAP_M2);
        m.setFlag(video::EMF_WIREFRAME, false);
        m.setFlag(video::EMF_LIGHTING, false);
        if (material) {
            const video::E_MATERIAL_TYPE type = material->MaterialType;
            m.setMaterialType(type);
            // A reflection puts the second texture in layer 0 and the base texture in layer 1; the
            // other types keep the base texture first.
            if (type == video::EMT_REFLECTION_2_LAYER) {
                m.setFlag(video::EMF_LIGHTING, true);
                m.setTexture(0, material->Texture2);
                m.setTexture(1, material->Texture1);
            } else {
                m.setTexture(0, material->Texture1);
                m.setTexture(1, material->Texture2);
            }
            if (type == video::EMT_TRANSPARENT_ALPHA_CHANNEL) {
                m.setFlag(video::EMF_BACK_FACE_CULLING, true);
                m.setFlag(video::EMF_LIGHTING, true);
            } else if (type == video::EMT_SPHERE_MAP) {
                m.setFlag(video::EMF_LIGHTING, true);
            }
            const u8* h = material->Header.data();
            m.setAmbientColor(colorAt(h + 260));
            m.setDiffuseColor(colorAt(h + 276));
            m.setEmissiveColor(colorAt(h + 292));
            m.setSpecularColor(colorAt(h + 308));
        } else {
            m.setAmbientColor(video::SColor(255, 255, 255, 255));
            m.setDiffuseColor(video::SColor(255, 255, 255, 255));
            m.setEmissiveColor(video::SColor(0, 0, 0, 0));
            m.setSpecularColor(video::SColor(0, 0, 0, 0));
        }
        // A transparency other than zero turns a reflection into its transparent form and other
        // types into vertex alpha, unlit and visible from both sides.
        if (material && f32At(&material->Header[328]) != 0.f) {
            if (m.getMaterialType() == video::EMT_REFLECTION_2_LAYER) {
                m.setMaterialType(video::EMT_TRANSPARENT_REFLECTION_2_LAYER);
                m.setFlag(video::EMF_LIGHTING, true);
                m.setFlag(video::EMF_BACK_FACE_CULLING, true);
            } else {
                m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
                m.setFlag(video::EMF_LIGHTING, false);
                m.setFlag(video::EMF_BACK_FACE_CULLING, false);
            }
        } else if (!m.getTexture(1) && m.getMaterialType() != video::EMT_TRANSPARENT_ALPHA_CHANNEL &&
                   m.getMaterialType() != video::EMT_SPHERE_MAP) {
            m.setMaterialType(video::EMT_SOLID);
            m.setFlag(video::EMF_LIGHTING, true);
        }
        MeshBufferEntry.push_back({materialIndex, b});
        return b;
    };

    Buffer* buffer = 0;
    // Looks at the first buffer of this material and stops there. The sum is a first estimate,
    // since faces below write a vertex per corner; the test at each face keeps the bound.
    for (const SMy3DMeshBufferEntry& e : MeshBufferEntry)
        if (e.MaterialIndex == materialIndex) {
            if (u64(e.MeshBuffer->getVertexCount()) + vertexCount <= limit)
                buffer = e.MeshBuffer;
            break;
        }
    if (!buffer)
        buffer = newBuffer();

    const video::E_MATERIAL_TYPE type = buffer->Material.getMaterialType();
    video::SColor color = buffer->Material.getDiffuseColor();
    if (material && (type == video::EMT_TRANSPARENT_VERTEX_ALPHA || type == video::EMT_TRANSPARENT_REFLECTION_2_LAYER)) {
        // Transparency scales the four channels of the diffuse colour, alpha included: 0.25 gives
        // a factor of 0.75, which turns 200 into 150.
        const f32 f = 1.f - std::min(1.f, std::max(0.f, f32At(&material->Header[328])));
        const u8* d = &material->Header[276];
        auto scale = [f](u8 channel) { return u32(std::min(255.f, std::max(0.f, channel * f))); };
        color = video::SColor(scale(d[12]), scale(d[0]), scale(d[4]), scale(d[8]));
    }
    // Alpha-channel materials cull back faces, so such a face is written twice, the second time
    // turned over, to be visible from both sides.
    const bool doubled = type == video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    const u32 perFace = doubled ? 6 : 3;

    for (u32 i = 0; i < faceCount; ++i) {
        // Corners are taken backwards, which reverses the winding of the file's faces.
        const u32 corners[3] = {faces[3 * i + 2], faces[3 * i + 1], faces[3 * i]}; // C, B, A
        // A face naming a vertex the mesh lacks is left out.
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount)
            continue;
        // Tested before a face is written, so a face is not split over two buffers. With the limit
        // at 65535, a buffer already holding 65535 vertices takes no further face, and its indices
        // still fit 16 bits.
        if (buffer->getVertexCount() + perFace > limit + 1)
            buffer = newBuffer(); // the same material goes on in a fresh buffer
        video::S3DVertex2TCoords made[3];
        for (int k = 0; k < 3; ++k) {
            video::S3DVertex2TCoords& v = made[k];
            const u32 x = corners[k];
            const int corner = 2 - k; // the texture face's corner of the same file corner
            v.Pos = positions[x];
            v.Normal = normals[x];
            v.Color = color;
            v.TCoords = core::vector2df(0.f, 0.f);
            v.TCoords2 = core::vector2df(0.f, 0.f);
            for (int c = 0; c < 2 && c < channels; ++c) {
                const size_t at = size_t(i) * 3 + size_t(corner);
                // Texture faces have their own indices, separate from the vertex ones. Where a
                // face or coordinate is missing, the coordinates stay 0, 0.
                if (at < tfaces[c].size() && tfaces[c][at] < tverts[c].size())
                    (c == 0 ? v.TCoords : v.TCoords2) = tverts[c][tfaces[c][at]];
            }
            // Corners are not shared between faces. The index goes in first, while the vertex
            // count still equals the number the new vertex will get.
            buffer->Indices.push_back(u16(buffer->getVertexCount()));
            buffer->Vertices.push_back(v);
        }
        if (doubled)
            for (int k = 2; k >= 0; --k) {
                video::S3DVertex2TCoords v = made[k];
                v.Normal = -v.Normal;
                buffer->Indices.push_back(u16(buffer->getVertexCount()));
                buffer->Vertices.push_back(v);
            }
    }
    return true;
}

// Reads an image block, unpacks it by one of three methods into plain pixels and registers it with
// the driver as a texture. Null means failure, or that there is no driver or no pixel to make a
// texture from.
video::ITexture* CMY3DMeshFileLoader::readEmbeddedLightmap(Reader& in, const c8*)
{
    if (in.readId() != MY3D_TEXDATA_HEADER_ID) {
        logError("Can not find MY3D_TEXDATA_HEADER_ID, loading failed!");
        return 0;
    }
    const std::vector<u8> header = in.bytes(272);
    // The counter is a member and keeps counting across loads, so lightmaps from one loader get
    // different texture names.
    const std::string name = "My3D.Lightmap." + std::to_string(++LightMapIndex);
    const u32 method = u32At(&header[256]), format = u32At(&header[260]);
    const u32 width = u32At(&header[264]), height = u32At(&header[268]);
    // Bytes per pixel, which together with the colour format must agree with how the image reads
    // the buffer.
    u32 bpp = 0;
    video::ECOLOR_FORMAT colorFormat = video::ECF_R8G8B8;
    if (format == Format24) {
        bpp = 3;
    } else if (format == Format16) {
        bpp = 2;
        colorFormat = video::ECF_A1R5G5B5;
    } else {
        logError("Unknown format of image data (" + name + "), loading failed!");
        return 0;
    }
    // The pixels must fit what the rest of the file could hold.
    const u64 pixelCount = u64(width) * height;
    const u64 size = pixelCount * bpp;
    std::vector<u8> pixels;
    if (method == CompressNone) {
        if (size > in.remaining()) {
            logError("Image data seems to be corrupted, loading failed!");
            return 0;
        }
        pixels = in.bytes(size_t(size));
    } else if (method == CompressRle) {
        if (in.readId() != MY3D_TEXDATA_RLE_HEADER_ID) {
            logError("Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!");
            return 0;
        }
        const u32 packedSize = in.readU32(), unpackedSize = in.readU32();
        // The unpacked bytes must be exactly the image's pixels, and no
        // packet of two bytes stands for more than 128.
        if (packedSize > in.remaining() || unpackedSize != size || u64(unpackedSize) > u64(packedSize) * 64 + 128) {
            logError("Error extracting data from RLE compression, loading failed!");
            return 0;
        }
        const std::vector<u8> packed = in.bytes(packedSize);
        pixels.assign(unpackedSize, 0);
        size_t i = 0, d = 0;
        while (i < packed.size()) {
            const u8 c = packed[i++];
            // A control byte from 0x80 up repeats the next byte c - 127 times: 0x80 once, 0xFF 128
            // times. Below 0x80, c + 1 plain bytes follow, from 1 to 128.
            if (c >= 0x80) {
                if (i >= packed.size())
                    break;
                const u8 b = packed[i++];
                for (u32 k = 0; k < u32(c) - 127; ++k, ++d)
                    if (d < unpackedSize)
                        pixels[d] = b;
            } else {
                for (u32 k = 0; k <= c && i < packed.size(); ++k, ++d)
                    if (d < unpackedSize)
                        pixels[d] = packed[i++];
                    else
                        ++i;
            }
        }
        if (d != unpackedSize) {
            logError("Error extracting data from RLE compression, loading failed!");
            return 0;
        }
    } else if (method == CompressRuns) {
        // A run list can describe any size in a few bytes; lightmaps larger
        // than 4096 x 4096 are refused before anything is allocated.
        if (pixelCount > u64(4096) * 4096) {
            logError("Image data seems to be corrupted, loading failed!");
            return 0;
        }
        pixels.assign(size_t(size), 0);
        u64 a = 0;
        // A run is a 32-bit count followed by one pixel: for a 2 x 2 image, runs of 3 and 1 bring
        // a to 4. A run reaching past the image stops the loop early, and the test below then
        // refuses the data.
        while (a < pixelCount && in.remaining() >= 4) {
            const u32 n = in.readU32();
            if (a + n > pixelCount)
                break;
            const std::vector<u8> pixel = in.bytes(bpp);
            for (u32 k = 0; k < n; ++k)
                std::memcpy(&pixels[size_t((a + k) * bpp)], pixel.data(), bpp);
            a += n;
        }
        if (a != pixelCount) {
            logError("Image data seems to be corrupted, loading failed!");
            return 0;
        }
    } else {
        logError("Unknown method of compression image data, loading failed!");
        return 0;
    }

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || pixels.empty())
        return 0;
    // The image is handed this array to own, so it needs a heap copy that outlives the vector. If
    // no image is made, the array is still ours and is freed below.
    u8* owned = new u8[pixels.size()];
    std::memcpy(owned, pixels.data(), pixels.size());
    video::IImage* image = driver->createImageFromData(colorFormat, core::dimension2d<s32>(s32(width), s32(height)),
                                                       owned, true, true);
    if (!image) {
        delete[] owned;
        return 0;
    }
    // The lightmap is added without mip maps, like the lightmaps loaded by name, and the driver's
    // setting is then restored.
    const bool mipmaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
    driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->addTexture(name.c_str(), image);
    driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
    // Gives back the reference from creating the image, which is not needed once the texture has
    // been added.
    image->drop();
    return texture;
}

} // namespace scene
} // namespace zoz
