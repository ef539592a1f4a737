/*
 * Turns a Blitz3D b3d file into a skinned mesh by walking its nested chunks in memory. The readers
 * share one read position and a stack of open chunks, whose top entry limits how far a record may
 * reach. Order in the file matters: brushes refer to textures already read, meshes to brushes,
 * triangles to vertices, and bone weights to the links that triangles leave behind. Vertices are
 * first gathered for the whole file, then copied into one buffer per triangle chunk. A reader that
 * fails logs its reason and returns false, which passes up until the half-built mesh is dropped.
 */
#include "CB3DMeshFileLoader.h"

#include <cmath>
#include <cstring>

#include "CSkinnedMesh.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

const c8* const Truncated = "B3dMeshLoader: Loading failed. A chunk ends inside one of its records.";
// Nodes nest by recursion; a file cannot ask for more levels than this.
const u32 MaxNodeDepth = 256;

bool tagIs(const c8* tag, const c8* name)
{
    // Tags in the file are four bytes with no closing zero, so exactly four are compared.
    return std::memcmp(tag, name, 4) == 0;
}

/// A colour channel: the float times 255 as an unsigned integer (0 when
/// negative), its low 8 bits.
u32 channel(f32 f)
{
    // 1.0 gives 255, 0.5 gives 127, and 2.0 gives 510, whose low 8 bits are 254.
    f64 v = f64(f) * 255.0;
    // Not a number and infinities read as 0, like negative values.
    if (!(v > 0.0) || std::isinf(v))
        return 0;
    // Converting a float beyond the range of u32 is undefined. The remainder by 2^32 is in range
    // and has the same low 8 bits.
    if (v >= 4294967296.0)
        v = std::fmod(v, 4294967296.0);
    return u32(v) & 0xFF;
}

} // namespace

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* smgr)
    : SceneManager(smgr), AnimatedMesh(0), Data(0), Size(0), Pos(0), NormalsInFile(false), ShowWarning(true)
{
}

CB3DMeshFileLoader::~CB3DMeshFileLoader()
{
    clear();
}

bool CB3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".b3d") != 0;
}

core::stringc CB3DMeshFileLoader::stripPathFromString(const core::stringc& path, bool directory)
{
    // For "models/a/b.b3d" the directory is "models/a/" and the rest is "b.b3d". Without a
    // separator the directory is empty and the rest is the whole path. Both kinds of slash count,
    // and the last one decides.
    const c8* p = path.c_str();
    s32 separator = -1;
    for (u32 i = 0; i < path.size(); ++i)
        if (p[i] == '/' || p[i] == '\\')
            separator = s32(i);
    if (directory)
        return separator < 0 ? core::stringc() : core::stringc(p, u32(separator + 1));
    return separator < 0 ? path : core::stringc(p + separator + 1, path.size() - u32(separator + 1));
}

IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    FileName = file->getFileName() ? file->getFileName() : "";
    const long available = file->getSize() - file->getPos();
    std::vector<u8> data(available > 0 ? size_t(available) : 0);
    // A short read empties the data, so load finds no header and fails in the usual way.
    if (!data.empty() && file->read(data.data(), u32(data.size())) != s32(data.size()))
        data.clear();
    // Data points into the local vector and is good only during this call; clear resets it before
    // the vector goes.
    Data = data.data();
    Size = data.size();
    Pos = 0;
    ShowWarning = true;
    AnimatedMesh = new CSkinnedMesh();
    // Kept apart from the member, because clear sets AnimatedMesh to null before the mesh is
    // dropped or returned.
    CSkinnedMesh* mesh = AnimatedMesh;
    const bool loaded = load();
    clear();
    if (!loaded) {
        mesh->drop();
        return 0;
    }
    // Runs only after a complete load. The caller receives the reference made by new and has to
    // drop it.
    mesh->finalize();
    return mesh;
}

void CB3DMeshFileLoader::clear()
{
    B3dStack.clear();
    BaseVertices.clear();
    VerticesLinkIndex.clear();
    VerticesLinkBuffer.clear();
    Materials.clear();
    Textures.clear();
    TrisSources.clear();
    AnimatedMesh = 0;
    Data = 0;
    Size = 0;
    Pos = 0;
}

// Always returns false, so a reader can log and leave in one statement.
bool CB3DMeshFileLoader::fail(const c8* message)
{
    os::Printer::log(message, FileName.c_str(), ELL_ERROR);
    return false;
}

bool CB3DMeshFileLoader::fits(u64 bytes) const
{
    const u64 end = B3dStack.empty() ? Size : B3dStack.back().end;
    // The first test keeps end - Pos from wrapping round. The limit is the end of the innermost
    // open chunk, or of the data when none is open.
    return Pos <= end && bytes <= end - Pos;
}

// Neither this nor readFloat tests bounds: callers first ask fits for all the bytes they are about
// to read.
s32 CB3DMeshFileLoader::readInt()
{
    const u8* p = Data + Pos;
    Pos += 4;
    return s32(u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24));
}

f32 CB3DMeshFileLoader::readFloat()
{
    const u32 bits = u32(readInt());
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool CB3DMeshFileLoader::readString(core::stringc& out)
{
    // A string ends at its zero byte or at the end of its chunk.
    const u64 end = B3dStack.empty() ? Size : B3dStack.back().end;
    const u64 start = Pos;
    while (Pos < end && Data[Pos] != 0)
        ++Pos;
    out = core::stringc(reinterpret_cast<const c8*>(Data + start), u32(Pos - start));
    if (Pos < end)
        ++Pos;
    return true;
}

bool CB3DMeshFileLoader::openChunk()
{
    // A chunk never reaches past the one holding it.
    SChunk chunk;
    // The caller has made sure that 8 bytes remain for the tag and the size. The entry stays on
    // the stack until the caller moves Pos to its end and pops it.
    chunk.start = Pos;
    std::memcpy(chunk.name, Data + Pos, 4);
    Pos += 4;
    const s32 size = readInt();
    const u64 parentEnd = B3dStack.empty() ? Size : B3dStack.back().end;
    // A negative size counts as 0. If the contents start at 60, the stored size is 80 and the
    // parent ends at 100, the chunk ends at 100, not 140.
    chunk.end = std::min<u64>(Pos + u64(size > 0 ? size : 0), parentEnd);
    B3dStack.push_back(chunk);
    return true;
}

bool CB3DMeshFileLoader::load()
{
    B3dStack.clear();
    NormalsInFile = false;
    if (Size < 8 || !tagIs(reinterpret_cast<const c8*>(Data), "BB3D"))
        return fail("File is not a b3d file. Loading failed (No header found)");
    // The outer chunk stays open for the whole load, so the stack is never empty in the loop
    // below.
    openChunk();
    if (fits(4))
        readInt(); // version
    while (Pos < B3dStack.back().end) {
        if (!fits(8))
            break;
        openChunk();
        // Points into the top stack entry, so it is compared only before a reader opens further
        // chunks.
        const c8* tag = B3dStack.back().name;
        bool read = true;
        if (tagIs(tag, "TEXS"))
            read = readChunkTEXS();
        else if (tagIs(tag, "BRUS"))
            read = readChunkBRUS();
        else if (tagIs(tag, "NODE"))
            read = readChunkNODE(0, 0);
        else
            os::Printer::log("Unknown chunk found in mesh base - skipping");
        if (!read)
            return false;
        // Skips whatever the reader left unread, which is also how unknown chunks are passed over,
        // and makes the parent the limit again.
        Pos = B3dStack.back().end;
        B3dStack.pop_back();
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkTEXS()
{
    const core::stringc directory = stripPathFromString(FileName, true);
    while (Pos < B3dStack.back().end) {
        STexture t;
        core::stringc name;
        readString(name);
        // Textures are looked for beside the model, whatever path was stored.
        t.TextureName = directory + stripPathFromString(name, false);
        if (!fits(7 * 4))
            return fail(Truncated);
        t.Flags = readInt();
        t.Blend = readInt();
        t.Xpos = readFloat();
        t.Ypos = readFloat();
        t.Xscale = readFloat();
        t.Yscale = readFloat();
        t.Angle = readFloat();
        // Kept in file order, because brushes name a texture by its position in this list.
        Textures.push_back(t);
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkBRUS()
{
    if (!fits(4))
        return fail(Truncated);
    const s32 count = readInt();
    if (count < 0)
        return fail(Truncated);
    // The count says how many texture numbers each brush record carries; a material keeps no more
    // than it has slots for.
    const u32 kept = u32(std::min<s32>(count, s32(video::MATERIAL_MAX_TEXTURES)));
    while (Pos < B3dStack.back().end) {
        core::stringc name;
        readString(name);
        // The count is widened before the multiplication, so a large one fails here instead of
        // wrapping round.
        if (!fits(7 * 4 + u64(count) * 4))
            return fail(Truncated);
        SB3dMaterial b;
        b.red = readFloat();
        b.green = readFloat();
        b.blue = readFloat();
        b.alpha = readFloat();
        b.shininess = readFloat();
        b.blend = readInt();
        b.fx = readInt();
        for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
            b.Textures[i] = -1;
        // Numbers beyond the kept ones are read as well, so that Pos ends at the next brush. A
        // number naming no texture leaves its slot at -1, so later lookups in this file's lists
        // need to test only for -1.
        for (s32 i = 0; i < count; ++i) {
            const s32 number = readInt();
            if (u32(i) < kept) {
                if (number >= 0 && u32(number) < Textures.size())
                    b.Textures[i] = number;
            } else if (number != -1 && ShowWarning && count > 4) {
                os::Printer::log("Too many textures used in one material", FileName.c_str(), ELL_WARNING);
                ShowWarning = false;
            }
        }

        // A first texture with bit 0x10000 set goes to the second slot, so that the other one
        // becomes the base. If the other slot was empty, the loop below can bring it back to the
        // front.
        if (b.Textures[0] != -1 && (Textures[u32(b.Textures[0])].Flags & 0x10000))
            std::swap(b.Textures[0], b.Textures[1]);
        // Closes gaps while keeping the order of the textures, because the choice of material type
        // looks only at slots 0 and 1. With four kept slots, (-1, 5, -1, 7) becomes (-1, 5, 7,
        // -1), then (5, -1, 7, -1), then (5, 7, -1, -1).
        for (s32 i = s32(kept); i >= 1; --i)
            for (s32 j = i - 1; j <= s32(kept) - 2; ++j)
                if (b.Textures[j + 1] != -1 && b.Textures[j] == -1) {
                    b.Textures[j] = b.Textures[j + 1];
                    b.Textures[j + 1] = -1;
                }

        video::SMaterial& m = b.Material;
        const STexture* first = b.Textures[0] != -1 ? &Textures[u32(b.Textures[0])] : 0;
        const STexture* second = b.Textures[1] != -1 ? &Textures[u32(b.Textures[1])] : 0;
        // The first match wins: a second texture outranks the flags of the first, and those
        // outrank the brush's alpha. The blended types turn depth writes off, so that surfaces
        // drawn later behind them are not hidden.
        if (second && b.alpha == 1.f && second->Blend == 5) {
            m.setMaterialType(video::EMT_LIGHTMAP_M2);
            m.setFlag(video::EMF_LIGHTING, false);
        } else if (second && b.alpha == 1.f) {
            m.setMaterialType(video::EMT_LIGHTMAP);
            m.setFlag(video::EMF_LIGHTING, false);
        } else if (second) {
            m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
            m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        } else if (first && (first->Flags & 2)) {
            m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        } else if (first && (first->Flags & 4)) {
            m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        } else if (first && (first->Flags & (0x40 | 0x80))) {
            m.setMaterialType(video::EMT_SPHERE_MAP);
        } else if (b.alpha == 1.f) {
            m.setMaterialType(video::EMT_SOLID);
        } else {
            m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
            m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        }
        m.setDiffuseColor(video::SColor(channel(b.alpha), channel(b.red), channel(b.green), channel(b.blue)));
        // The fx bits are independent of each other: 1 turns lighting off and makes ambient white,
        // 4 gives flat shading, 0x10 shows back faces.
        if (b.fx & 1) {
            m.setAmbientColor(video::SColor(255, 255, 255, 255));
            m.setFlag(video::EMF_LIGHTING, false);
        } else {
            m.setAmbientColor(m.getDiffuseColor());
        }
        if (b.fx & 4)
            m.setFlag(video::EMF_GOURAUD_SHADING, false);
        if (b.fx & 0x10)
            m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setShininess(b.shininess);
        // No image is loaded yet. loadTextures does that when a mesh uses the brush, so unused
        // brushes load nothing.
        Materials.push_back(b);
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkNODE(Joint* parent, u32 depth)
{
    // Each nested node is one more level of recursion, so this limit bounds the call stack. The
    // outermost node has depth 0: 256 nested nodes pass and one more fails.
    if (depth >= MaxNodeDepth)
        return fail("B3dMeshLoader: Loading failed. Nodes nest too deeply.");
    core::stringc name;
    readString(name);
    if (!fits(10 * 4))
        return fail(Truncated);
    core::vector3df position, scale;
    position.X = readFloat();
    position.Y = readFloat();
    position.Z = readFloat();
    scale.X = readFloat();
    scale.Y = readFloat();
    scale.Z = readFloat();
    // The file stores w first. Separate declarators are evaluated from left to right; calls to
    // readFloat placed directly in the constructor's arguments would run in no fixed order.
    const f32 w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
    const core::quaternion rotation(x, y, z, w);

    Joint* joint = AnimatedMesh->createJoint(parent);
    joint->Name = name;
    joint->AnimatedPosition = position;
    joint->AnimatedScale = scale;
    joint->AnimatedRotation = rotation;
    core::CMatrix4<f32> t, s;
    t.setTranslation(position);
    s.setScale(scale);
    // A point is scaled first, then rotated, then moved. The global matrix has to be ready before
    // the child chunks are read, because child nodes multiply onto it and vertices are transformed
    // by it. A parent moved by (10, 0, 0) and a child by (0, 5, 0), with no turn or scaling, give
    // a child at (10, 5, 0).
    joint->LocalMatrix = t * rotation.getMatrix() * s;
    joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

    while (Pos < B3dStack.back().end) {
        if (!fits(8))
            break;
        openChunk();
        const c8* tag = B3dStack.back().name;
        bool read = true;
        if (tagIs(tag, "NODE"))
            read = readChunkNODE(joint, depth + 1);
        else if (tagIs(tag, "MESH"))
            read = readChunkMESH(joint);
        else if (tagIs(tag, "BONE"))
            read = readChunkBONE(joint);
        else if (tagIs(tag, "KEYS"))
            read = readChunkKEYS(joint);
        else if (tagIs(tag, "ANIM")) {
            if (fits(12))
                Pos += 12; // flags, frame count, speed: not used
        } else
            os::Printer::log("Unknown chunk found in node chunk - skipping");
        if (!read)
            return false;
        Pos = B3dStack.back().end;
        B3dStack.pop_back();
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkMESH(Joint* joint)
{
    if (!fits(4))
        return fail(Truncated);
    const s32 brush = readInt();
    // Triangle chunks number vertices from the start of their own mesh, while BaseVertices runs on
    // over all meshes; this is the offset between the two.
    const s32 firstVertex = s32(BaseVertices.size());
    NormalsInFile = false;
    while (Pos < B3dStack.back().end) {
        if (!fits(8))
            break;
        openChunk();
        const c8* tag = B3dStack.back().name;
        bool read = true;
        if (tagIs(tag, "VRTS")) {
            read = readChunkVRTS(joint);
        } else if (tagIs(tag, "TRIS")) {
            // Each TRIS chunk gets a buffer of its own. The mesh's brush serves as the default
            // material, which a valid brush in the TRIS chunk replaces.
            SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
            // A brush number naming no brush gives no material.
            if (brush >= 0 && u32(brush) < Materials.size()) {
                loadTextures(Materials[u32(brush)]);
                buffer->Material = Materials[u32(brush)].Material;
            }
            // The new buffer is the last one, and this number is what the vertex links store for
            // it.
            const u32 bufferNumber = AnimatedMesh->getMeshBuffers().size() - 1;
            read = readChunkTRIS(buffer, bufferNumber, firstVertex);
            if (read && !NormalsInFile) {
                const u32 count = buffer->getVertexCount();
                std::vector<core::vector3df> normals(count);
                // The sum starts from the normal the vertex already has: zero for a fresh one, or
                // the result an earlier TRIS chunk of this mesh wrote back. Smoothing thus carries
                // on across buffers.
                for (u32 i = 0; i < count; ++i)
                    normals[i] = buffer->getVertex(i)->Normal;
                for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3) {
                    const u16 c[3] = {buffer->Indices[i], buffer->Indices[i + 1], buffer->Indices[i + 2]};
                    const core::vector3df p1 = buffer->getVertex(c[0])->Pos;
                    const core::vector3df a = buffer->getVertex(c[1])->Pos - p1;
                    const core::vector3df b = buffer->getVertex(c[2])->Pos - p1;
                    // The cross product of b and a: edges a = (1, 0, 0) and b = (0, 1, 0) give (0,
                    // 0, -1). It is brought to length 1, so large and small triangles weigh the
                    // same, and a triangle without area adds nothing.
                    core::vector3df n(a.Z * b.Y - a.Y * b.Z, a.X * b.Z - a.Z * b.X, a.Y * b.X - a.X * b.Y);
                    if (n.getLength() != 0.f)
                        n /= n.getLength();
                    for (u16 k : c)
                        normals[k] += n;
                }
                for (u32 i = 0; i < count; ++i) {
                    core::vector3df n = normals[i];
                    if (n.getLength() != 0.f)
                        n /= n.getLength();
                    buffer->getVertex(i)->Normal = n;
                    // Back into the base vertex this buffer vertex was made from.
                    BaseVertices[u32(TrisSources[i])].Normal = n;
                }
            }
        } else {
            os::Printer::log("Unknown chunk found in mesh - skipping");
        }
        if (!read)
            return false;
        Pos = B3dStack.back().end;
        B3dStack.pop_back();
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkVRTS(Joint* joint)
{
    if (!fits(12))
        return fail(Truncated);
    const s32 flags = readInt();
    const s32 sets = readInt();
    const s32 setSize = readInt();
    // Two sets of three are what the coords array below can hold. The test also keeps the product
    // in the next step small and non-negative.
    if (sets > 2 || setSize > 3 || sets < 0 || setSize < 0)
        return fail("tex_coord_sets or tex_coord_set_size too big");
    // Floats per vertex record: flags of 3 with one set of two coordinates give 2 + 3 + 3 + 4 =
    // 12, or 48 bytes. The result is at least 3, so the division below is sound.
    const u32 floats = u32(sets * setSize) + 3 + ((flags & 1) ? 3 : 0) + ((flags & 2) ? 4 : 0);
    // The number of whole records left in the chunk, so the reservation is bounded by bytes that
    // are really there.
    const u64 reserve = (B3dStack.back().end - Pos) / 4 / floats;
    BaseVertices.reserve(BaseVertices.size() + size_t(reserve));
    VerticesLinkIndex.reserve(BaseVertices.capacity());
    VerticesLinkBuffer.reserve(BaseVertices.capacity());

    // Vertices are stored already moved by the node's global matrix. The translation in elements
    // 12 to 14 applies to positions but not to normals.
    const core::CMatrix4<f32>& m = joint->GlobalMatrix;
    while (Pos < B3dStack.back().end) {
        if (!fits(u64(floats) * 4))
            return fail(Truncated);
        core::vector3df p, n;
        p.X = readFloat();
        p.Y = readFloat();
        p.Z = readFloat();
        if (flags & 1) {
            NormalsInFile = true;
            n.X = readFloat();
            n.Y = readFloat();
            n.Z = readFloat();
        }
        f32 colour[4] = {1.f, 1.f, 1.f, 1.f};
        if (flags & 2)
            for (f32& c : colour)
                c = readFloat();
        f32 coords[2][3] = {{0, 0, 0}, {0, 0, 0}};
        for (s32 set = 0; set < sets; ++set)
            for (s32 k = 0; k < setSize; ++k)
                coords[set][k] = readFloat();
        // Sets with fewer than two coordinates count as (0, 0). A third coordinate is read to keep
        // Pos in step, but is not used.
        const core::vector2df uv1 = sets >= 1 && setSize >= 2 ? core::vector2df(coords[0][0], coords[0][1]) : core::vector2df(0, 0);
        const core::vector2df uv2 = sets >= 2 && setSize >= 2 ? core::vector2df(coords[1][0], coords[1][1]) : core::vector2df(0, 0);

        const core::vector3df position(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12],
                                       p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
                                       p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
        const core::vector3df normal(n.X * m[0] + n.Y * m[4] + n.Z * m[8], n.X * m[1] + n.Y * m[5] + n.Z * m[9],
                                     n.X * m[2] + n.Y * m[6] + n.Z * m[10]);
        const video::SColor c(channel(colour[3]), channel(colour[0]), channel(colour[1]), channel(colour[2]));
        BaseVertices.push_back(video::S3DVertex2TCoords(position, normal, c, uv1, uv2));
        // The two link lists run parallel to BaseVertices and have to grow with it. They hold the
        // vertex number and the buffer number of the copy made last, or -1 when there is none.
        VerticesLinkIndex.push_back(-1);
        VerticesLinkBuffer.push_back(-1);
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferNumber, s32 firstVertex)
{
    if (!fits(4))
        return fail(Truncated);
    const s32 brushNumber = readInt();
    const SB3dMaterial* brush = 0;
    if (brushNumber >= 0 && u32(brushNumber) < Materials.size()) {
        // Loading comes before the copy, so that the buffer's material receives the texture
        // pointers.
        loadTextures(Materials[u32(brushNumber)]);
        buffer->Material = Materials[u32(brushNumber)].Material;
        brush = &Materials[u32(brushNumber)];
    }
    buffer->Indices.reallocate(buffer->Indices.size() + u32((B3dStack.back().end - Pos) / 4) + 1);
    TrisSources.clear();
    bool shared = false;
    while (Pos < B3dStack.back().end) {
        if (!fits(12))
            return fail(Truncated);
        u32 corners[3];
        for (u32& corner : corners) {
            // Summed in 64 bits, so an extreme stored number fails the range test instead of
            // overflowing. With 100 vertices from earlier meshes, a stored 5 means base vertex
            // 105.
            const s64 v = s64(firstVertex) + readInt();
            if (v < 0 || u64(v) >= BaseVertices.size())
                return fail("Illegal vertex index found");
            const u32 base = u32(v);
            // A corner already copied into this buffer is reused, so triangles that share a base
            // vertex share its copy.
            if (VerticesLinkIndex[base] != -1 && VerticesLinkBuffer[base] == s32(bufferNumber)) {
                corner = u32(VerticesLinkIndex[base]);
                continue;
            }
            // The link pointed to another buffer and now moves to this one. Bone weights find only
            // the copy linked last, which is what the warning at the end is about.
            if (VerticesLinkIndex[base] != -1) {
                VerticesLinkIndex[base] = -1;
                VerticesLinkBuffer[base] = -1;
                shared = true;
            }
            // Indices are 16 bits wide, so 65535 is the last vertex number that can be stored.
            if (buffer->getVertexCount() >= 65536)
                return fail("B3dMeshLoader: Loading failed. A mesh buffer passes 65536 vertices.");
            const video::S3DVertex2TCoords& source = BaseVertices[base];
            // The first vertex with a second texture coordinate switches the whole buffer to the
            // wider type, since a buffer keeps its vertices in one list. Later vertices then go
            // there even when their own second coordinate is (0, 0).
            if (source.TCoords2 != core::vector2df(0, 0))
                buffer->MoveTo_2TCoords();
            if (buffer->VertexType == video::EVT_2TCOORDS)
                buffer->TwoTCoordVertices.push_back(source);
            else
                buffer->StandardVertices.push_back(video::S3DVertex(source.Pos, source.Normal, source.Color, source.TCoords));
            corner = buffer->getVertexCount() - 1;
            VerticesLinkIndex[base] = s32(corner);
            VerticesLinkBuffer[base] = s32(bufferNumber);
            // One entry for each vertex made, in the same order, so entry i names the base vertex
            // of buffer vertex i. readChunkMESH needs this to write normals back.
            TrisSources.push_back(s32(base));
            if (brush) {
                video::S3DVertex* made = buffer->getVertex(corner);
                // The brush's alpha applies only to fully opaque vertices; any other alpha from
                // the file is kept. A brush alpha of 0.5 turns 255 into 127.
                if (made->Color.getAlpha() == 255)
                    made->Color.setAlpha(channel(brush->alpha));
                if (brush->Textures[0] != -1) {
                    // The scale of the first texture is worked into the coordinates themselves: u
                    // = 0.5 with a scale of 2 becomes 1. The base vertex keeps the unscaled value
                    // for other buffers.
                    made->TCoords.X *= Textures[u32(brush->Textures[0])].Xscale;
                    made->TCoords.Y *= Textures[u32(brush->Textures[0])].Yscale;
                }
            }
        }
        for (u32 corner : corners)
            buffer->Indices.push_back(u16(corner));
    }
    if (shared)
        os::Printer::log("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause "
                         "problems with animated meshes");
    return true;
}

bool CB3DMeshFileLoader::readChunkBONE(Joint* joint)
{
    while (Pos < B3dStack.back().end) {
        if (!fits(8))
            return fail(Truncated);
        const s32 vertex = readInt();
        const f32 strength = readFloat();
        ISkinnedMesh::SVertexWeight* w = AnimatedMesh->createWeight(joint);
        w->Strength = strength;
        // The number is looked up among all base vertices read so far, and the link leads to the
        // copy in a buffer. Triangles therefore have to be read before the bones that refer to
        // them.
        if (vertex >= 0 && u32(vertex) < BaseVertices.size() && VerticesLinkIndex[u32(vertex)] != -1) {
            w->BufferIndex = u16(VerticesLinkBuffer[u32(vertex)]);
            w->VertexIndex = u32(VerticesLinkIndex[u32(vertex)]);
        } else {
            // The weight stays on the joint with its strength, and loading goes on.
            os::Printer::log("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)");
        }
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkKEYS(Joint* joint)
{
    if (!fits(4))
        return fail(Truncated);
    const s32 flags = readInt();
    // Bytes per record, with 4 for the frame number: flags of 5 (position and rotation) give 4 +
    // 12 + 16 = 32. One record can thus make up to three keys with the same frame.
    const u32 size = 4 + ((flags & 1) ? 12 : 0) + ((flags & 2) ? 12 : 0) + ((flags & 4) ? 16 : 0);
    while (Pos < B3dStack.back().end) {
        if (!fits(size))
            return fail(Truncated);
        const f32 frame = f32(readInt());
        if (flags & 1) {
            ISkinnedMesh::SJointPositionKey* key = AnimatedMesh->createPositionKey(joint);
            key->Frame = frame;
            key->Position.X = readFloat();
            key->Position.Y = readFloat();
            key->Position.Z = readFloat();
        }
        if (flags & 2) {
            ISkinnedMesh::SJointScaleKey* key = AnimatedMesh->createScaleKey(joint);
            key->Frame = frame;
            key->Scale.X = readFloat();
            key->Scale.Y = readFloat();
            key->Scale.Z = readFloat();
        }
        if (flags & 4) {
            ISkinnedMesh::SJointRotationKey* key = AnimatedMesh->createRotationKey(joint);
            key->Frame = frame;
            // Stored with w first, as in a node, and read in separate declarators to fix the
            // order.
            const f32 w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
            key->Rotation = core::quaternion(x, y, z, w);
        }
    }
    return true;
}

void CB3DMeshFileLoader::loadTextures(SB3dMaterial& material) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;
    // The driver's options are shared by its other users, so both are saved here and put back
    // after the loop.
    const bool always32 = driver->getOption(video::EDO_ALWAYS_32_BIT);
    const bool mipMaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
    driver->setOption(video::EDO_ALWAYS_32_BIT, true);
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) {
        const s32 number = material.Textures[i];
        if (number < 0 || u32(number) >= Textures.size())
            continue;
        const STexture& entry = Textures[u32(number)];
        // The material passed in is the brush itself, so textures set by an earlier chunk are
        // found here and not requested again. One that failed to load is still null and is tried
        // again.
        if (entry.TextureName.size() == 0 || material.Material.getTexture(i))
            continue;
        // Set anew for each texture, because bit 8 of its own flags decides on mip maps, and
        // before getTexture, which creates the image under the current options.
        driver->setOption(video::EDO_CREATE_MIP_MAPS, (entry.Flags & 8) != 0);
        video::ITexture* texture = driver->getTexture(entry.TextureName.c_str());
        material.Material.setTexture(i, texture);
        if (texture) {
            if (entry.Flags & 0x10)
                texture->setWrapS(video::ETW_CLAMP);
            if (entry.Flags & 0x20)
                texture->setWrapT(video::ETW_CLAMP);
        }
    }
    driver->setOption(video::EDO_CREATE_MIP_MAPS, mipMaps);
    driver->setOption(video::EDO_ALWAYS_32_BIT, always32);
}

} // namespace scene
} // namespace zoz
