/*
 * Turns a Milkshape 3D file, read whole into memory, into a skinned mesh. The load walks the
 * sections in file order (vertices, triangles, groups, materials, joints with keys, version 4
 * extras), since each starts where the one before it ended. Joints are then linked by parent name,
 * triangle corners are welded into vertices with bone weights, and the groups decide which
 * triangles are indexed. While a load runs, the mesh under construction sits in the SkinnedMesh
 * member; createMesh finalizes it on success and drops it on failure.
 */
#include "CMS3DMeshFileLoader.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "CSkinnedMesh.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

const c8* const Corrupted = "Loading failed. Corrupted data found.";
// Sizes in bytes of the packed file records. The structs below are not laid out like them, so
// fields are picked by offset and the position advances by these constants.
const u32 VertexSize = 15;
const u32 TriangleSize = 70;
const u32 MaterialSize = 361;
const u32 JointSize = 93;
const u32 KeySize = 16;
// A joint's bone scene node goes below its parent's, and the scene walks
// its nodes by recursion, a level of the stack for each: a file cannot ask
// for more levels of joints than this.
const u32 MaxJointDepth = 256;

/// Little-endian reads within the file; every read is tested by the caller
/// with has() first.
struct Reader {
    const u8* data;
    u64 size;
    u64 pos;

    // Compares n with what is left instead of adding it to pos, so a huge n cannot wrap around and
    // pass.
    bool has(u64 n) const { return pos <= size && n <= size - pos; }
    u8 u8At(u64 at) const { return data[at]; }
    u16 u16At(u64 at) const { return u16(data[at] | (data[at + 1] << 8)); }
    u32 u32At(u64 at) const
    {
        return u32(data[at]) | (u32(data[at + 1]) << 8) | (u32(data[at + 2]) << 16) | (u32(data[at + 3]) << 24);
    }
    f32 f32At(u64 at) const
    {
        const u32 bits = u32At(at);
        f32 f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A name field may fill its whole width without a terminator, so the length stops at the first
    // zero byte or at width.
    core::stringc text(u64 at, u32 width) const
    {
        const c8* t = reinterpret_cast<const c8*>(data + at);
        return core::stringc(t, u32(strnlen(t, width)));
    }
};

// The bone is a signed byte: a negative number, or one not below the joint count, means the vertex
// has no bone of its own.
struct Vertex {
    core::vector3df pos;
    s8 bone;
};

struct Triangle {
    u16 vertex[3];
    core::vector3df normal[3];
    f32 s[3];
    f32 t[3];
    u8 group;
};

struct Group {
    u32 triangleCount;
    u8 material;
};

/// Four weight records of a vertex from the version 4 extra section.
struct VertexExtra {
    s8 bones[3];
    u8 weights[3];
};

/// A colour channel: the float times 255, truncated toward zero (0 when
/// negative), its low 8 bits.
u32 channel(f32 f)
{
    // For example 0.5 gives 127.5 and so 127, 1.0 gives 255, and 2.0 gives 510, whose low 8 bits
    // are 254.
    f64 v = f64(f) * 255.0;
    // Not a number and infinities read as 0, like negative values.
    if (!(v > 0.0) || std::isinf(v))
        return 0;
    // Converting a double beyond the range of u32 is undefined in C++; the remainder by 2^32 keeps
    // the same low bits and fits.
    if (v >= 4294967296.0)
        v = std::fmod(v, 4294967296.0);
    return u32(v) & 0xFF;
}

// The file stores red, green, blue, alpha as four floats, while SColor takes alpha first.
video::SColor colourAt(const Reader& r, u64 at)
{
    return video::SColor(channel(r.f32At(at + 12)), channel(r.f32At(at)), channel(r.f32At(at + 4)),
                         channel(r.f32At(at + 8)));
}

/// The rotation of a file joint or key: the engine's rotation from x, y, z
/// in radians with the elements that mirror z negated.
core::CMatrix4<f32> mirroredRotation(const core::vector3df& rotation)
{
    // Mirroring z on both sides of a rotation changes the sign of the elements that involve z
    // once. Element 10 involves it twice, so its sign stays, and it is not touched here.
    core::CMatrix4<f32> m;
    m.setRotationRadians(rotation);
    m[2] = -m[2];
    m[6] = -m[6];
    m[8] = -m[8];
    m[9] = -m[9];
    return m;
}

// Compares component by component with a fixed tolerance, so that corners differing by rounding
// alone still weld.
bool nearlyEqual(const core::vector3df& a, const core::vector3df& b)
{
    return std::fabs(a.X - b.X) <= 0.000001f && std::fabs(a.Y - b.Y) <= 0.000001f &&
           std::fabs(a.Z - b.Z) <= 0.000001f;
}

core::stringc trimmed(const core::stringc& s)
{
    const c8* t = s.c_str();
    u32 begin = 0, end = s.size();
    auto blank = [](c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && blank(t[begin]))
        ++begin;
    while (end > begin && blank(t[end - 1]))
        --end;
    return core::stringc(t + begin, end - begin);
}

} // namespace

CMS3DMeshFileLoader::CMS3DMeshFileLoader(video::IVideoDriver* driver) : Driver(driver), SkinnedMesh(0) {}

bool CMS3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".ms3d") != 0;
}

IAnimatedMesh* CMS3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    // load() and its helpers reach the mesh through the member. It is cleared straight after, so
    // the loader keeps no pointer to a mesh that the caller owns or that has been dropped.
    SkinnedMesh = new CSkinnedMesh();
    CSkinnedMesh* mesh = SkinnedMesh;
    const bool loaded = load(file);
    SkinnedMesh = 0;
    if (!loaded) {
        mesh->drop();
        return 0;
    }
    // Comes last because the joints, keys, weights and buffers must be in place before the mesh is
    // prepared for use.
    mesh->finalize();
    return mesh;
}

core::stringc CMS3DMeshFileLoader::stripPathFromString(const core::stringc& path, bool directory)
{
    // For "tex/a.bmp" the last separator is at 3: the directory is "tex/" and the name "a.bmp".
    // Without a separator the directory is empty and the name is the whole path.
    const c8* p = path.c_str();
    s32 separator = -1;
    for (u32 i = 0; i < path.size(); ++i)
        if (p[i] == '/' || p[i] == '\\')
            separator = s32(i);
    if (directory)
        return separator < 0 ? core::stringc() : core::stringc(p, u32(separator + 1));
    return separator < 0 ? path : core::stringc(p + separator + 1, path.size() - u32(separator + 1));
}

bool CMS3DMeshFileLoader::load(io::IReadFile* file)
{
    const c8* fileName = file->getFileName() ? file->getFileName() : "";
    auto fail = [&](const c8* message) {
        os::Printer::log(message, fileName, ELL_ERROR);
        return false;
    };
    const long fileSize = file->getSize();
    // An empty or negative size leaves the buffer empty, and the signature test below then refuses
    // the file.
    std::vector<u8> data(fileSize > 0 ? size_t(fileSize) : 0);
    if (!data.empty() && file->read(data.data(), u32(data.size())) != s32(data.size()))
        return fail("Could not read full file. Loading failed");
    Reader r{data.data(), data.size(), 0};

    // 14 bytes are the 10 of the signature and the 4 of the version, so the version read needs no
    // test of its own.
    if (!r.has(14) || std::memcmp(data.data(), "MS3D000000", 10) != 0)
        return fail("Not a valid Milkshape3D Model File. Loading failed");
    const s32 version = s32(r.u32At(10));
    if (version != 3 && version != 4)
        return fail("Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed");
    r.pos = 14;

    // Vertices, with z negated.
    if (!r.has(2))
        return fail(Corrupted);
    const u32 vertexCount = r.u16At(r.pos);
    r.pos += 2;
    // The whole table is tested at once, in 64 bits and before allocating, so the loop can read
    // its records without further tests. The later tables follow the same pattern.
    if (!r.has(u64(vertexCount) * VertexSize))
        return fail(Corrupted);
    std::vector<Vertex> vertices(vertexCount);
    for (Vertex& v : vertices) {
        v.pos = core::vector3df(r.f32At(r.pos + 1), r.f32At(r.pos + 5), -r.f32At(r.pos + 9));
        v.bone = s8(r.u8At(r.pos + 13));
        r.pos += VertexSize;
    }

    // Triangles, with the normals' z negated.
    if (!r.has(2))
        return fail(Corrupted);
    const u32 triangleCount = r.u16At(r.pos);
    r.pos += 2;
    if (!r.has(u64(triangleCount) * TriangleSize))
        return fail(Corrupted);
    std::vector<Triangle> triangles(triangleCount);
    for (Triangle& t : triangles) {
        for (u32 k = 0; k < 3; ++k) {
            t.vertex[k] = r.u16At(r.pos + 2 + 2 * k);
            // Refused here so that later code can index the vertices and their extras by corner
            // without a test.
            if (t.vertex[k] >= vertexCount)
                return fail(Corrupted);
            // Within a triangle record the normals start at 8, the s values at 44, the t values at
            // 56, and the group is the byte at 69.
            const u64 n = r.pos + 8 + 12 * k;
            t.normal[k] = core::vector3df(r.f32At(n), r.f32At(n + 4), -r.f32At(n + 8));
            t.s[k] = r.f32At(r.pos + 44 + 4 * k);
            t.t[k] = r.f32At(r.pos + 56 + 4 * k);
        }
        t.group = r.u8At(r.pos + 69);
        r.pos += TriangleSize;
    }

    // Groups: only their triangle counts and materials are used.
    if (!r.has(2))
        return fail(Corrupted);
    const u32 groupCount = r.u16At(r.pos);
    r.pos += 2;
    std::vector<Group> groups(groupCount);
    for (Group& g : groups) {
        if (!r.has(1 + 32 + 2))
            return fail(Corrupted);
        g.triangleCount = r.u16At(r.pos + 33);
        r.pos += 35;
        // The group's own list of triangle numbers is stepped over; the extra byte is the material
        // number behind it.
        if (!r.has(u64(g.triangleCount) * 2 + 1))
            return fail(Corrupted);
        r.pos += u64(g.triangleCount) * 2;
        g.material = r.u8At(r.pos);
        // 255 falls back to the first material, and so to buffer 0.
        if (g.material == 255)
            g.material = 0;
        r.pos += 1;
    }

    // Materials: a buffer each, or one default buffer without any.
    if (!r.has(2))
        return fail(Corrupted);
    const u32 materialCount = r.u16At(r.pos);
    r.pos += 2;
    // Triangles without a usable material go to buffer 0, so at least one buffer has to exist.
    if (materialCount == 0)
        SkinnedMesh->createBuffer();
    const core::stringc directory = stripPathFromString(fileName, true);
    for (u32 i = 0; i < materialCount; ++i) {
        if (!r.has(MaterialSize))
            return fail(Corrupted);
        video::SMaterial& m = SkinnedMesh->createBuffer()->Material;
        m.setMaterialType(video::EMT_SOLID);
        m.setAmbientColor(colourAt(r, r.pos + 32));
        m.setDiffuseColor(colourAt(r, r.pos + 48));
        m.setSpecularColor(colourAt(r, r.pos + 64));
        m.setEmissiveColor(colourAt(r, r.pos + 80));
        m.setShininess(r.f32At(r.pos + 96));
        // Texture names keep only their file name, found beside the model.
        const core::stringc texture = trimmed(r.text(r.pos + 105, 128));
        if (texture.size() && Driver)
            m.setTexture(0, Driver->getTexture((directory + stripPathFromString(texture, false)).c_str()));
        // The second name goes to texture layer 2; layer 1 is not set here.
        const core::stringc alpha = trimmed(r.text(r.pos + 233, 128));
        if (alpha.size() && Driver)
            m.setTexture(2, Driver->getTexture((directory + stripPathFromString(alpha, false)).c_str()));
        r.pos += MaterialSize;
    }

    // Animation header and joints.
    if (!r.has(4 + 4 + 4 + 2))
        return fail(Corrupted);
    f32 framesPerSecond = r.f32At(r.pos);
    // Written as a negated test so that a rate that is not a number also becomes 1, as do zero and
    // negative rates.
    if (!(framesPerSecond >= 1.f))
        framesPerSecond = 1.f;
    const u32 jointCount = r.u16At(r.pos + 12);
    r.pos += 14;
    std::vector<core::stringc> parentNames;
    for (u32 j = 0; j < jointCount; ++j) {
        if (!r.has(JointSize))
            return fail(Corrupted);
        // Created without a parent, because the parent may stand later in the file; the names
        // gathered here are resolved once the joints are read.
        ISkinnedMesh::SJoint* joint = SkinnedMesh->createJoint(0);
        joint->Name = r.text(r.pos + 1, 32);
        parentNames.push_back(r.text(r.pos + 33, 32));
        const core::vector3df rotation(r.f32At(r.pos + 65), r.f32At(r.pos + 69), r.f32At(r.pos + 73));
        const core::vector3df position(r.f32At(r.pos + 77), r.f32At(r.pos + 81), r.f32At(r.pos + 85));
        joint->LocalMatrix = mirroredRotation(rotation);
        // Elements 12 to 14 hold the translation, with z mirrored like the vertices.
        joint->LocalMatrix[12] = position.X;
        joint->LocalMatrix[13] = position.Y;
        joint->LocalMatrix[14] = -position.Z;
        const u32 rotationKeys = r.u16At(r.pos + 89);
        const u32 positionKeys = r.u16At(r.pos + 91);
        r.pos += JointSize;

        // Both key lists are tested together; two 16-bit counts cannot overflow the 32-bit sum.
        if (!r.has(u64(rotationKeys + positionKeys) * KeySize))
            return fail(Corrupted);
        for (u32 k = 0; k < rotationKeys; ++k) {
            ISkinnedMesh::SJointRotationKey* key = SkinnedMesh->createRotationKey(joint);
            // Key times are multiplied by the frame rate to give frames: a time of 0.5 at 24
            // frames per second is frame 12.
            key->Frame = r.f32At(r.pos) * framesPerSecond;
            const core::CMatrix4<f32> rot =
                mirroredRotation(core::vector3df(r.f32At(r.pos + 4), r.f32At(r.pos + 8), r.f32At(r.pos + 12)));
            core::CMatrix4<f32> product;
            // File keys are relative to the joint's rest pose. The product turns by the key first
            // and by the joint's local matrix after it, which gives a rotation relative to the
            // parent.
            for (u32 a = 0; a < 4; ++a)
                for (u32 b = 0; b < 4; ++b) {
                    f32 sum = 0.f;
                    for (u32 i = 0; i < 4; ++i)
                        sum += joint->LocalMatrix[4 * i + b] * rot[4 * a + i];
                    product[4 * a + b] = sum;
                }
            key->Rotation = CSkinnedMesh::rotationFromMatrix(product);
            r.pos += KeySize;
        }
        for (u32 k = 0; k < positionKeys; ++k) {
            ISkinnedMesh::SJointPositionKey* key = SkinnedMesh->createPositionKey(joint);
            key->Frame = r.f32At(r.pos) * framesPerSecond;
            // Key positions are offsets from the rest position. The last term is the negated sum
            // of both z values, which matches the mirrored rest translation.
            key->Position = core::vector3df(r.f32At(r.pos + 4) + position.X, r.f32At(r.pos + 8) + position.Y,
                                            -r.f32At(r.pos + 12) - position.Z);
            r.pos += KeySize;
        }
    }

    // Version 4 extras, each only when data remains.
    std::vector<VertexExtra> extras;
    if (version == 4 && r.has(1)) {
        if (!r.has(4))
            return fail(Corrupted);
        r.pos += 4; // comment sub-version
        // Four lists of comments are skipped. A comment has an 8-byte head with its text length at
        // offset 4. An inflated count ends in failure as soon as the bytes run out.
        for (u32 list = 0; list < 4; ++list) {
            if (!r.has(4))
                return fail(Corrupted);
            const u32 comments = r.u32At(r.pos);
            r.pos += 4;
            for (u32 c = 0; c < comments; ++c) {
                if (!r.has(8))
                    return fail(Corrupted);
                const u32 length = r.u32At(r.pos + 4);
                r.pos += 8;
                if (!r.has(length))
                    return fail(Corrupted);
                r.pos += length;
            }
        }
        if (r.has(1)) {
            if (!r.has(4))
                return fail(Corrupted);
            const u32 subVersion = r.u32At(r.pos);
            r.pos += 4;
            // A record starts with three bone bytes and three weight bytes; in the 10-byte form
            // the other four are skipped.
            const u32 recordSize = subVersion == 1 ? 6 : 10;
            if (!r.has(u64(vertexCount) * recordSize))
                return fail(Corrupted);
            extras.resize(vertexCount);
            for (VertexExtra& e : extras) {
                for (u32 k = 0; k < 3; ++k) {
                    e.bones[k] = s8(r.u8At(r.pos + k));
                    e.weights[k] = r.u8At(r.pos + 3 + k);
                }
                r.pos += recordSize;
            }
            // The joint block behind the weights is not read, but a file that has further bytes
            // must have enough for it.
            if (r.has(1) && !r.has(4 + 12 * u64(jointCount)))
                return fail("Loading failed. Corrupted data found");
        }
    }

    // Parents by name, the first joint of that name; a joint never becomes
    // its own child.
    core::array<ISkinnedMesh::SJoint*>& joints = SkinnedMesh->getAllJoints();
    // Two are kept so that a joint whose parent name equals its own can be given the other joint
    // of that name.
    std::unordered_map<std::string, std::pair<s32, s32>> byName; // the first two joints of each name
    for (u32 b = 0; b < joints.size(); ++b) {
        auto entry = byName.emplace(std::string(joints[b]->Name.c_str()), std::make_pair(s32(b), s32(-1)));
        if (!entry.second && entry.first->second.second < 0)
            entry.first->second.second = s32(b);
    }
    std::vector<s32> parentOf(joints.size(), -1);
    for (u32 a = 0; a < joints.size(); ++a) {
        const auto found = byName.find(std::string(parentNames[a].c_str()));
        if (found == byName.end())
            continue;
        // When the first joint of the name is this one, the second is taken, or -1 when there is
        // none, which leaves the joint a root.
        parentOf[a] = found->second.first != s32(a) ? found->second.first : found->second.second;
    }
    // Past MaxJointDepth a chain of parents is refused, and so is one
    // without end (a joint among its own ancestors).
    for (u32 a = 0; a < joints.size(); ++a) {
        u32 depth = 1;
        for (s32 p = parentOf[a]; p >= 0; p = parentOf[p])
            if (++depth > MaxJointDepth)
                return fail("Loading failed. Joints nest too deeply.");
    }
    for (u32 a = 0; a < joints.size(); ++a)
        if (parentOf[a] >= 0)
            joints[parentOf[a]]->Children.push_back(joints[a]);

    // Vertices of every corner, welded within each buffer, corners 2, 1, 0.
    core::array<SSkinMeshBuffer*>& buffers = SkinnedMesh->getMeshBuffers();
    // The cast makes negative bones huge, -1 becoming 4294967295, so one comparison refuses both
    // ends.
    auto valid = [&](s8 bone) { return u32(s32(bone)) < jointCount; };
    auto weigh = [&](ISkinnedMesh::SJoint* joint, u32 buffer, u32 vertex, f32 strength) {
        ISkinnedMesh::SVertexWeight* w = SkinnedMesh->createWeight(joint);
        w->BufferIndex = u16(buffer);
        w->VertexIndex = vertex;
        w->Strength = strength;
    };
    std::vector<u32> triangleBuffer(triangleCount);
    std::vector<u16> cornerIndices;
    cornerIndices.reserve(size_t(triangleCount) * 3);
    for (u32 t = 0; t < triangleCount; ++t) {
        const Triangle& tri = triangles[t];
        // A group number past the groups, or a material past the buffers, sends the triangle to
        // buffer 0 in opaque white rather than failing the load.
        const bool hasGroup = tri.group < groupCount;
        const u32 material = hasGroup ? groups[tri.group].material : 0;
        const bool hasMaterial = hasGroup && material < buffers.size();
        const u32 bufferNumber = hasMaterial ? material : 0;
        triangleBuffer[t] = bufferNumber;
        SSkinMeshBuffer* buffer = buffers[bufferNumber];
        const video::SColor colour =
            hasMaterial ? buffer->Material.getDiffuseColor() : video::SColor(255, 255, 255, 255);
        // Mirroring one axis turns a triangle's winding over; taking the corners backwards turns
        // it back, so front faces stay front faces.
        for (s32 k = 2; k >= 0; --k) {
            const Vertex& source = vertices[tri.vertex[k]];
            const video::S3DVertex v(source.pos, tri.normal[k], colour, core::vector2df(tri.s[k], tri.t[k]));
            core::array<video::S3DVertex>& list = buffer->StandardVertices;
            // A linear search through the buffer's vertices, so the time grows with corners times
            // distinct vertices. Weights are made just for a newly added vertex, and a reused one
            // does not gain strength twice.
            u32 index = 0;
            while (index < list.size() && !(nearlyEqual(list[index].Pos, v.Pos) &&
                                            nearlyEqual(list[index].Normal, v.Normal) &&
                                            list[index].Color == v.Color && list[index].TCoords == v.TCoords))
                ++index;
            if (index == list.size()) {
                // 16-bit indices reach no further.
                if (index >= 65536)
                    return fail(Corrupted);
                list.push_back(v);
                const u32 vertexNumber = tri.vertex[k];
                if (extras.empty()) {
                    if (valid(source.bone))
                        weigh(joints[u32(s32(source.bone))], bufferNumber, index, 1.f);
                } else {
                    // Weights are percentages for the own bone and the first two extra bones; the
                    // third extra bone takes the rest. Weights 50, 30 and 10 give strengths 0.5,
                    // 0.3 and 0.1 and leave about 0.1.
                    const VertexExtra& e = extras[vertexNumber];
                    f32 sum = 1.f;
                    bool made = false;
                    const s8 bones[3] = {source.bone, e.bones[0], e.bones[1]};
                    for (u32 i = 0; i < 3; ++i)
                        if (valid(bones[i]) && e.weights[i] != 0) {
                            const f32 strength = f32(e.weights[i]) / 100.f;
                            weigh(joints[u32(s32(bones[i]))], bufferNumber, index, strength);
                            sum -= strength;
                            made = true;
                        }
                    // With no weight given to the others the sum is still 1, so a valid third
                    // extra bone takes the whole vertex.
                    if (valid(e.bones[2]) && sum > 0.f) {
                        weigh(joints[u32(s32(e.bones[2]))], bufferNumber, index, sum);
                        made = true;
                    }
                    // The own bone takes the whole vertex only when no
                    // other bone has taken any of it.
                    if (!made && sum == 1.f && valid(source.bone))
                        weigh(joints[u32(s32(source.bone))], bufferNumber, index, 1.f);
                }
            }
            // Three entries per triangle in reversed corner order, so triangle t owns entries 3t
            // to 3t + 2.
            cornerIndices.push_back(u16(index));
        }
    }

    // Triangles go to buffers group by group, in file order; each keeps the
    // buffer its vertices were placed in, so its indices name that buffer's
    // vertices even when the file does not store triangles by group.
    u64 cursor = 0;
    for (const Group& g : groups) {
        for (u32 i = 0; i < g.triangleCount; ++i) {
            // Group counts that add up to more triangles than the file holds fail the load. If
            // they add up to fewer, the remaining triangles get no indices.
            if (cursor >= triangleCount)
                return fail(Corrupted);
            core::array<u16>& indices = buffers[triangleBuffer[size_t(cursor)]]->Indices;
            for (u32 k = 0; k < 3; ++k)
                indices.push_back(cornerIndices[size_t(cursor) * 3 + k]);
            ++cursor;
        }
    }
    return true;
}

} // namespace scene
} // namespace zoz
