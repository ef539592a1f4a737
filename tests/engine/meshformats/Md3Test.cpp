// MD3 models: packed vertices and normals, surfaces into buffers, tags and
// their rotations, key frame choice and interpolation with and without loop
// mode, the cache of the last frame built, and files whose counts or
// offsets do not fit what they hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CAnimatedMeshMD3.h"
#include "CMD3MeshFileLoader.h"
#include "Md3Writer.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::Md3File;
using fixtures::Md3Surface;
using fixtures::Md3Tag;

namespace {

/// One surface of one triangle; in key frame k vertex 0 lies at x = k
/// (64k in file units) and the tag "tag_weapon" at z = 2k.
Md3File model(int frames)
{
    // The model is built so that the requested frame can be read back: with key frames mixed,
    // vertex 0's x is the fractional key frame number and the tag's z is twice that.
    Md3File f;
    f.frameCount = frames;
    Md3Surface s;
    s.shaders = {"models/skin.tga", "other"};
    // The order 0, 2, 1 shows whether the loader keeps the stored order of the corners.
    s.triangles = {{0, 2, 1}};
    s.texCoords = {{0.f, 0.25f}, {1.f, 0.5f}, {0.75f, 1.f}};
    for (int k = 0; k < frames; ++k) {
        // Positions are 16-bit values in units of 1/64, followed by the two angle bytes of the
        // normal. Vertices 1 and 2 stay the same in each key frame.
        s.frames.push_back({{int16_t(64 * k), 0, 0, {0, 0}}, {64, 128, -64, {64, 0}}, {0, 64, 0, {0, 0}}});
        Md3Tag tag;
        tag.name = "tag_weapon";
        tag.origin[1] = 2.f * float(k); // the file's y is our z
        // Tags are stored per key frame, so f.tags[k][i] is tag i of key frame k.
        f.tags.push_back({tag});
    }
    f.surfaces.push_back(s);
    return f;
}

// Writes the model to bytes and loads them from memory. The result is null for a refused file;
// otherwise the caller owns the mesh and must drop it.
scene::CAnimatedMeshMD3* load(const Md3File& f, const char* name = "models/a.md3")
{
    scene::CMD3MeshFileLoader loader;
    io::IReadFile* file = memoryFile(asString(fixtures::makeMd3(f)), name);
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    return static_cast<scene::CAnimatedMeshMD3*>(mesh);
}

} // namespace

TEST(Md3Loader, TakesNamesContainingItsExtension)
{
    scene::CMD3MeshFileLoader loader;
    EXPECT_TRUE(loader.isALoadableFileExtension("models/head.md3"));
    EXPECT_FALSE(loader.isALoadableFileExtension("models/head.md2"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(Md3Loader, SurfaceVerticesNormalsAndShaders)
{
    RecordingLogger log;
    scene::CAnimatedMeshMD3* mesh = load(model(2));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD3);
    EXPECT_EQ(mesh->getFrameCount(), 2u);
    // The animated mesh has no buffers of its own. Geometry is reached through getMesh(), which
    // builds the buffers for the requested frame.
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(0), nullptr);

    scene::IMesh* frame = mesh->getMesh(1, 255, 0, -1); // key frame 0
    ASSERT_EQ(frame->getMeshBufferCount(), 1u);
    StandardBuffer* b = meshBuffer(frame);
    ASSERT_EQ(b->getVertexCount(), 3u);
    EXPECT_EQ(std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + 3), (std::vector<u16>{0, 2, 1}));
    // (64, 128, -64) in 1/64 units with y and z exchanged.
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(1, -1, 2));
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 0, 1));
    // Angles (0, 0) point up; (64, 0) nearly along x (p = 1.577 rad).
    expectNear(b->Vertices[0].Normal, core::vector3df(0, 1, 0));
    // An angle byte counts in steps of 2 pi / 255, so 64 gives 1.577 rad, slightly more than a
    // quarter turn. Its cosine is about -0.006, which the tolerance of 0.001 still tells apart
    // from the 0 that a divisor of 256 would give.
    expectNear(b->Vertices[1].Normal, core::vector3df(std::sin(1.5769f), std::cos(1.5769f), 0), 1e-3f);
    EXPECT_EQ(b->Vertices[1].TCoords, core::vector2df(1.f, 0.5f));
    EXPECT_EQ(b->Vertices[2].Color, video::SColor(255, 255, 255, 255));
    // Vertex 0 moves between x = 0 and x = 1, inside the span of the other two vertices, so both
    // key frames have this box.
    EXPECT_EQ(b->getBoundingBox(), core::aabbox3d<f32>(0, -1, 0, 1, 0, 2));
    EXPECT_EQ(frame->getBoundingBox(), b->getBoundingBox());
    EXPECT_EQ(mesh->getBoundingBox(), b->getBoundingBox());

    // The original mesh keeps what the built frames do not show: the shader names of each surface
    // and the file name the mesh was loaded from.
    scene::SMD3Mesh* original = mesh->getOriginalMesh();
    ASSERT_EQ(original->Buffer.size(), 1u);
    ASSERT_EQ(original->Buffer[0]->Shader.size(), 2u);
    EXPECT_EQ(original->Buffer[0]->Shader[0], "models/skin.tga");
    EXPECT_EQ(original->Name, "models/a.md3");
    EXPECT_TRUE(log.Lines.empty());
    mesh->drop();
}

TEST(Md3Loader, TriangleIndicesKeepTheirLow16Bits)
{
    Md3File f = model(1);
    Md3Surface& s = f.surfaces[0];
    // The index 65537 must lie within the vertex count, or the file would be refused. Texture
    // coordinates are stored one per vertex, so both arrays grow together.
    s.texCoords.assign(65538, {0.f, 0.f});
    s.frames[0].resize(65538, {1, 1, 1, {0, 0}});
    s.triangles = {{65537, 0, 2}};
    scene::CAnimatedMeshMD3* mesh = load(f);
    ASSERT_TRUE(mesh);
    // 65537 is 0x10001, and its low 16 bits are 1.
    EXPECT_EQ(meshBuffer(mesh->getMesh(0))->Indices[0], 1);
    mesh->drop();
}

TEST(Md3Loader, SurfacesGiveBuffersAndTheirUnionBox)
{
    Md3File f = model(1);
    Md3Surface second = f.surfaces[0];
    // In units of 1/64, -128 gives x = -2, and 320 in the file's z gives y = 5. Joined with the
    // first surface's box, (0, -1, 0) to (1, 0, 2), this makes (-2, -1, 0) to (1, 5, 2).
    second.frames[0] = {{-128, 0, 0, {0, 0}}, {0, 0, 320, {0, 0}}, {0, 0, 0, {0, 0}}};
    f.surfaces.push_back(second);
    scene::CAnimatedMeshMD3* mesh = load(f);
    ASSERT_TRUE(mesh);
    scene::IMesh* frame = mesh->getMesh(0);
    ASSERT_EQ(frame->getMeshBufferCount(), 2u);
    EXPECT_EQ(meshBuffer(frame, 1)->getBoundingBox(), core::aabbox3d<f32>(-2, 0, 0, 0, 5, 0));
    EXPECT_EQ(frame->getBoundingBox(), core::aabbox3d<f32>(-2, -1, 0, 1, 5, 2));
    mesh->drop();

    Md3File none = model(1);
    // A file without surfaces is still valid. Its frame has no buffers to take a box from, so the
    // box must be the zero box.
    none.surfaces.clear();
    mesh = load(none);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMesh(0)->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
    mesh->drop();
}

TEST(Md3Loader, KeyFramesAndWeightsByShiftAndLoopMode)
{
    // Ten key frames; vertex 0 of key frame k lies at x = k, the tag at z = 2k.
    scene::CAnimatedMeshMD3* mesh = load(model(10));
    ASSERT_TRUE(mesh);
    struct Case {
        const char* what;
        u32 shift, loop;
        s32 frame, start, end;
        f32 x;
    };
    // A shift s gives 2^s steps per key frame, and half a key frame's steps are subtracted from
    // the frame first. Shift 2, frame 7: 7 - 2 = 5, key frame 1 with weight 1/4, so x = 1.25.
    // Shift 1, frame 20: 20 - 1 = 19, key frame 9 with weight 0.5; with loop mode the partner is
    // key frame 0, giving 4.5, and without it the partner is 9 again.
    const Case cases[] = {
        {"shift 0, no end: 7 and 8, weight 0", 0, 0, 7, 0, -1, 7.f},
        {"shift 2, frame 6: 1 and 2, weight 0", 2, 0, 6, 0, 39, 1.f},
        {"shift 2, frame 7: weight 0.25", 2, 0, 7, 0, 39, 1.25f},
        {"shift 2, frame 0: k = -1 held at 0, weight 0.5", 2, 0, 0, 0, 39, 0.5f},
        {"loop: past the end wraps to the start", 1, 1, 20, 0, 19, 4.5f},
        {"no loop: past the end holds the end", 1, 0, 20, 0, 19, 9.f},
        {"loop: before the start goes to the end", 0, 1, 1, 3, 6, 6.f},
        {"no loop: before the start holds the start", 0, 0, 1, 3, 6, 3.f},
        {"loop: frame far past the loop stays in the file", 0, 1, 50, 0, 5, 9.f},
        {"no loop: loop end past the file stays in the file", 0, 0, 60, 0, 100, 9.f},
        {"negative frame holds key frame 0", 0, 0, -3, 0, -1, 0.f},
        {"loop: negative frame and start", 1, 1, -7, -4, 19, 9.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one mesh, so each has to set its own shift and loop mode before it asks
        // for a frame.
        mesh->setInterpolationShift(c.shift, c.loop);
        EXPECT_EQ(mesh->getFrameCount(), 10u << c.shift);
        EXPECT_FLOAT_EQ(meshBuffer(mesh->getMesh(c.frame, 255, c.start, c.end))->Vertices[0].Pos.X, c.x);
        // Tags are asked for with the same arguments and must use the same key frames and weight
        // as the vertices. The tag's z is 2k where vertex 0's x is k, so it comes out as twice the
        // expected x in each case.
        scene::SMD3QuaterionTagList* tags = mesh->getTagList(c.frame, 255, c.start, c.end);
        ASSERT_TRUE(tags);
        ASSERT_EQ(tags->size(), 1u);
        EXPECT_FLOAT_EQ((*tags)[0].position.Z, 2 * c.x);
        EXPECT_EQ((*tags)[0].name, "tag_weapon");
    }
    mesh->drop();
}

TEST(Md3Loader, ChangingTheShiftRebuildsTheSameRequest)
{
    scene::CAnimatedMeshMD3* mesh = load(model(10));
    ASSERT_TRUE(mesh);
    StandardBuffer* b = meshBuffer(mesh->getMesh(4, 255, 0, -1));
    EXPECT_FLOAT_EQ(b->Vertices[0].Pos.X, 4.f);
    // The same request again is answered from what was built.
    b->Vertices[0].Pos.X = 100.f;
    EXPECT_FLOAT_EQ(meshBuffer(mesh->getMesh(4, 255, 0, -1))->Vertices[0].Pos.X, 100.f);
    // Two steps per key frame: frame 4 is f = 3, key frames 1 and 2, weight 0.5.
    mesh->setInterpolationShift(1, 0);
    EXPECT_FLOAT_EQ(meshBuffer(mesh->getMesh(4, 255, 0, -1))->Vertices[0].Pos.X, 1.5f);
    mesh->drop();
}

TEST(Md3Loader, TagRotationsFromTheThirdAxis)
{
    struct Case {
        const char* what;
        float axis[3];
        core::quaternion rotation;
    };
    // The sine and cosine of 45 degrees, the quaternion parts of a quarter turn.
    const f32 h = std::sqrt(0.5f);
    // The expected rotation turns the engine's up axis, y, onto the tag's third axis after y and z
    // are exchanged. The file's (0, 0, 1) is already up and gives the identity. For the opposite
    // direction the two vectors do not determine an axis, and the result must be a half turn about
    // x.
    const Case cases[] = {
        {"up", {0, 0, 1}, core::quaternion(0, 0, 0, 1)},
        {"along x", {1, 0, 0}, core::quaternion(0, 0, -h, h)},
        {"along the file's y", {0, 1, 0}, core::quaternion(h, 0, 0, h)},
        {"down: a half turn about x", {0, 0, -1}, core::quaternion(1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Md3File f = model(1);
        // Only the third axis is replaced; the other two keep their defaults and so do not always
        // match it. The expected values depend on the third axis alone.
        std::copy(c.axis, c.axis + 3, f.tags[0][0].axis[2]);
        f.tags[0][0].origin[0] = 3.f;
        f.tags[0][0].origin[1] = 4.f;
        f.tags[0][0].origin[2] = 5.f;
        scene::CAnimatedMeshMD3* mesh = load(f);
        ASSERT_TRUE(mesh);
        // The reference points into the mesh's own tag list, so the checks have to come before the
        // drop.
        const scene::SMD3TagEntry& tag = (*mesh->getTagList(0, 255, 0, -1))[0];
        EXPECT_EQ(tag.position, core::vector3df(3, 5, 4));
        EXPECT_NEAR(tag.rotation.X, c.rotation.X, 1e-6f);
        EXPECT_NEAR(tag.rotation.Y, c.rotation.Y, 1e-6f);
        EXPECT_NEAR(tag.rotation.Z, c.rotation.Z, 1e-6f);
        EXPECT_NEAR(tag.rotation.W, c.rotation.W, 1e-6f);
        mesh->drop();
    }
}

TEST(Md3Loader, TagRotationsInterpolateAlongTheArc)
{
    // A quarter turn about -z between key frames 0 and 1: half way is an
    // eighth of a turn, (0, 0, -sin 22.5, cos 22.5).
    Md3File f = model(2);
    // The third axis moves from the file's z to its x, which is the "along x" rotation of the
    // previous test.
    f.tags[1][0].axis[2][0] = 1.f;
    f.tags[1][0].axis[2][2] = 0.f;
    scene::CAnimatedMeshMD3* mesh = load(f);
    ASSERT_TRUE(mesh);
    mesh->setInterpolationShift(1, 0);
    const scene::SMD3TagEntry& tag = (*mesh->getTagList(2, 255, 0, -1))[0]; // f = 1: weight 0.5
    EXPECT_NEAR(tag.rotation.X, 0.f, 1e-6f);
    // A plain average of the two quaternions would give Z = -0.354 and W = 0.854, so these values
    // show that the result has unit length.
    EXPECT_NEAR(tag.rotation.Z, -0.3826834f, 1e-6f);
    EXPECT_NEAR(tag.rotation.W, 0.9238795f, 1e-6f);
    EXPECT_FLOAT_EQ(tag.position.Z, 1.f);
    mesh->drop();
}

TEST(Md3Loader, RefusesFilesThatDoNotFitTheirCounts)
{
    struct Case {
        const char* what;
        std::function<void(Md3File&)> damage;
        bool header; // refused for its header rather than its counts
    };
    // The keys of headerOverrides are byte offsets. In the file header 76, 80 and 84 count frames,
    // tags and surfaces, and 96 and 100 locate tags and surfaces. In a surface header 76, 80 and
    // 84 count shaders, vertices and triangles, 88 and 100 locate triangles and vertices, and 104
    // is the surface's size. Offsets in a surface count from its own start, so -1000 lies before
    // the file.
    const std::vector<Case> cases = {
        {"wrong magic", [](Md3File& f) { f.magic = "IDP2"; }, true},
        {"no frames", [](Md3File& f) { f.headerOverrides[76] = 0; }, false},
        {"more frames than stored", [](Md3File& f) { f.headerOverrides[76] = 3; }, false},
        {"negative tag count", [](Md3File& f) { f.headerOverrides[80] = -1; }, false},
        {"huge tag count", [](Md3File& f) { f.headerOverrides[80] = 0x7fffffff; }, false},
        {"tags past the end", [](Md3File& f) { f.headerOverrides[96] = 1 << 24; }, false},
        {"tags before the start", [](Md3File& f) { f.headerOverrides[96] = -112; }, false},
        {"negative surface count", [](Md3File& f) { f.headerOverrides[84] = -1; }, false},
        {"more surfaces than stored", [](Md3File& f) { f.headerOverrides[84] = 2; }, false},
        {"surface past the end", [](Md3File& f) { f.headerOverrides[100] = 1 << 20; }, false},
        {"shaders past the end", [](Md3File& f) { f.surfaces[0].headerOverrides[76] = 1000; }, false},
        {"negative vertex count", [](Md3File& f) { f.surfaces[0].headerOverrides[80] = -3; }, false},
        {"vertices past the end", [](Md3File& f) { f.surfaces[0].headerOverrides[100] = 1 << 16; }, false},
        {"triangles past the end", [](Md3File& f) { f.surfaces[0].headerOverrides[84] = 1 << 20; }, false},
        {"triangles before the file", [](Md3File& f) { f.surfaces[0].headerOverrides[88] = -1000; }, false},
        {"triangle index past the vertices", [](Md3File& f) { f.surfaces[0].triangles[0][1] = 3; }, false},
        {"negative triangle index", [](Md3File& f) { f.surfaces[0].triangles[0][2] = -1; }, false},
        {"surface size that does not move on",
         [](Md3File& f) {
             // A second surface is needed here because the size of one surface leads to the next.
             // With size 0 the loader would read the first surface again in place of the second.
             f.surfaces.push_back(f.surfaces[0]);
             f.surfaces[0].headerOverrides[104] = 0;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Md3File f = model(2);
        c.damage(f);
        RecordingLogger log;
        scene::CAnimatedMeshMD3* mesh = load(f, "bad.md3");
        EXPECT_EQ(mesh, nullptr);
        // A bad header is logged at level 0 without the file name, while bad counts are logged at
        // level 2 with it.
        EXPECT_EQ(log.Lines, std::vector<std::string>{c.header ? "0 MD3 Loader: invalid header"
                                                                : "2 MD3 Loader: counts or offsets do not fit the file. | bad.md3"});
        if (mesh)
            mesh->drop();
    }
    // Nothing at all, four bytes, and one byte less than the 108-byte header.
    for (size_t cut : {size_t(0), size_t(4), size_t(107)}) {
        SCOPED_TRACE(cut);
        fixtures::Bytes bytes = fixtures::makeMd3(model(1));
        bytes.resize(cut);
        io::IReadFile* file = memoryFile(asString(bytes), "bad.md3");
        scene::CMD3MeshFileLoader loader;
        EXPECT_EQ(loader.createMesh(file), nullptr);
        file->drop();
    }
}

TEST(Md3Loader, RefusesSurfacesThatReadOneBlockOverAndOver)
{
    // The first surface holds 64 vertices; each further surface is a bare
    // header whose offsets point back at the first surface's blocks.
    Md3File f = model(1);
    // This reference is good only until the loop below: push_back can move the surfaces to new
    // memory.
    Md3Surface& first = f.surfaces[0];
    // Without shaders the first surface is header, triangle, texture coordinates and vertices in a
    // row, which the offsets below rely on.
    first.shaders.clear();
    first.texCoords.assign(64, {0.f, 0.f});
    first.frames[0].assign(64, fixtures::Md3Vertex{0, 0, 0, {0, 0}});
    // 108 bytes of header, 12 for one triangle, and 8 each for 64 texture coordinates and 64
    // vertices: 1144 in all.
    const int32_t firstSize = 108 + 12 + 8 * 64 + 8 * 64;
    for (int k = 1; k <= 8; ++k) {
        Md3Surface echo;
        echo.name = "echo";
        // Surface k starts after the first surface and k - 1 bare headers. For k = 1 the distance
        // back is 1144 bytes, for k = 2 it is 1144 + 108 = 1252.
        const int32_t back = -(firstSize + 108 * (k - 1)); // from this surface to the first
        // Relative to the first surface, the triangle lies at 108, the texture coordinates at 108
        // + 12 = 120 and the vertices at 120 + 512 = 632. Each offset is inside the file, but the
        // nine surfaces together claim 576 vertices where 64 are stored.
        echo.headerOverrides = {{80, 64},          {84, 1},    {88, back + 108}, {96, back + 120},
                                {100, back + 632}, {104, 108}};
        f.surfaces.push_back(echo);
    }
    {
        // The ordinary model must load, so the refusal below is not simply a loader that refuses
        // everything.
        scene::CAnimatedMeshMD3* plain = load(model(1));
        ASSERT_NE(plain, nullptr);
        plain->drop();
    }
    RecordingLogger log;
    scene::CAnimatedMeshMD3* mesh = load(f, "bad.md3");
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"2 MD3 Loader: counts or offsets do not fit the file. | bad.md3"});
    if (mesh)
        mesh->drop();
}

TEST(Md3Loader, SceneManagerOpensIt)
{
    SceneFixture scene;
    io::IReadFile* file = memoryFile(asString(fixtures::makeMd3(model(3))), "models/head.md3");
    // The file is passed in directly because the fixture's scene manager has no file system to
    // open names with. The returned mesh belongs to the manager's cache and is not dropped here.
    scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD3);
    // At the initial shift of 0 the frame count equals the number of key frames.
    EXPECT_EQ(mesh->getFrameCount(), 3u);
}
