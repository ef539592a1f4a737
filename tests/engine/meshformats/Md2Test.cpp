// MD2 models: packed vertices and normals, texture coordinates, animation
// names, built-in frame ranges, interpolation between key frames, and files
// whose counts or indices do not fit what they hold.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CAnimatedMeshMD2.h"
#include "CMD2MeshFileLoader.h"
#include "IAnimatedMeshSceneNode.h"
#include "Md2Writer.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::Md2File;
using fixtures::Md2Frame;

namespace {

/// One triangle over vertices 0, 1, 2; frame k is the same packed vertices
/// moved by (8k, 0, 0), so its positions tell which key frames were mixed.
Md2File model(const std::vector<std::string>& frameNames)
{
    // The number of names sets the number of key frames, so two names give a model of 2 key
    // frames. Skin size and scale keep the defaults of the fixture structs.
    Md2File f;
    f.texCoords = {{0, 0}, {128, 0}, {0, 64}};
    f.triangles = {{{0, 1, 2}, {0, 1, 2}}};
    for (size_t k = 0; k < frameNames.size(); ++k) {
        Md2Frame frame;
        frame.name = frameNames[k];
        frame.translate[0] = 8.f * float(k);
        // Each vertex is three position bytes followed by an index into the normal table. With y
        // and z exchanged the loaded positions are (1, 3, 2), (4, 0, 0) and (0, 6, 0), so key
        // frame k spans x from 8k to 8k + 4. The index 200 lies past the table and exercises the
        // loader's fallback for normals.
        frame.vertices = {{{1, 2, 3, 0}}, {{4, 0, 0, 5}}, {{0, 0, 6, 200}}};
        f.frames.push_back(frame);
    }
    return f;
}

// Writes the model to bytes and loads them from memory under the given name, which also appears as
// the hint in the loader's log lines. The caller owns the mesh and must drop it.
scene::CAnimatedMeshMD2* load(const Md2File& f, const char* name = "models/a.md2")
{
    scene::CMD2MeshFileLoader loader;
    io::IReadFile* file = memoryFile(asString(fixtures::makeMd2(f)), name);
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    // The mesh is used after this drop and after the loader has gone out of scope, so it has to
    // hold its own data.
    file->drop();
    // A refused file gives null, and the cast keeps null as null, so tests can compare the result
    // with nullptr.
    return static_cast<scene::CAnimatedMeshMD2*>(mesh);
}

// Gives the numbered names from..to, both included. Numbers below 10 get a leading zero only if
// the range reaches 10: names("stand", 1, 40) starts at "stand01", while names("run", 1, 6) starts
// at "run1".
std::vector<std::string> names(const char* stem, int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(stem + (i < 10 && to >= 10 ? "0" + std::to_string(i) : std::to_string(i)));
    return out;
}

} // namespace

TEST(Md2Loader, TakesNamesContainingItsExtension)
{
    scene::CMD2MeshFileLoader loader;
    EXPECT_TRUE(loader.isALoadableFileExtension("models/tris.md2"));
    // The extension is looked for anywhere in the name, so a further suffix after it does not
    // matter.
    EXPECT_TRUE(loader.isALoadableFileExtension("a.md2.bak"));
    EXPECT_FALSE(loader.isALoadableFileExtension("a.md3"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(Md2Loader, PackedVerticesNormalsAndTextureCoordinates)
{
    // The recorder has to be in place before load(), or lines logged while loading would be missed
    // by the check at the end.
    RecordingLogger log;
    Md2File f = model({"stand1", "stand2"});
    // Uneven scale and translation per axis make a mixed-up axis visible. Vertex 0 is stored as
    // (1, 2, 3): x = 1 * 2 = 2, y = 3 - 1 = 2 from the stored z, and z = 2 * 0.5 = 1 from the
    // stored y.
    f.frames[0].scale[0] = 2.f;
    f.frames[0].scale[1] = 0.5f;
    f.frames[0].translate[2] = -1.f;
    f.frames[1].vertices[0][3] = 161;
    scene::CAnimatedMeshMD2* mesh = load(f);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD2);
    // Each key frame counts as four steps, so 2 key frames give 8 frames.
    EXPECT_EQ(mesh->getFrameCount(), 8u);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);

    StandardBuffer* b = meshBuffer(mesh->getMesh(0, 255, 0, 0)); // key frame 0 alone
    ASSERT_EQ(b->getVertexCount(), 3u);
    ASSERT_EQ(b->getIndexCount(), 3u);
    EXPECT_EQ(b->Indices[0], 0);
    EXPECT_EQ(b->Indices[2], 2);
    // (x, y, z) bytes become (x sx + tx, z sz + tz, y sy + ty).
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(2, 2, 1));
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(8, -1, 0));
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 5, 0));
    // Table entry 0 (-0.525731, 0, 0.850651) with y and z exchanged; an
    // index past the table leaves the normal at the position.
    EXPECT_NEAR(b->Vertices[0].Normal.X, -0.525731f, 1e-6f);
    EXPECT_NEAR(b->Vertices[0].Normal.Y, 0.850651f, 1e-6f);
    EXPECT_NEAR(b->Vertices[0].Normal.Z, 0.f, 1e-6f);
    EXPECT_EQ(b->Vertices[2].Normal, b->Vertices[2].Pos);
    // Texture coordinates are taken at the middle of a texel: (0 + 0.5) / 256 here, and (128 +
    // 0.5) / 256 for the next vertex.
    EXPECT_NEAR(b->Vertices[0].TCoords.X, 0.5f / 256, 1e-7f);
    EXPECT_NEAR(b->Vertices[1].TCoords.X, 128.5f / 256, 1e-7f);
    EXPECT_NEAR(b->Vertices[2].TCoords.Y, 64.5f / 256, 1e-7f);
    EXPECT_EQ(b->Vertices[1].Color, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(b->getBoundingBox(), core::aabbox3d<f32>(0, -1, 0, 8, 5, 1)); // key frame 0's box

    // Frame numbers are steps, four to a key frame, so step 4 is key frame 1. Equal start and end
    // ask for that key frame without mixing.
    b = meshBuffer(mesh->getMesh(4, 255, 4, 4)); // key frame 1 alone
    // Key frame 1 kept unit scale and its shift of 8, so the stored (1, 2, 3) becomes (1 + 8, 3,
    // 2).
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(9, 3, 2));
    // Entry 161 (-0.688191, -0.587785, -0.425325), y and z exchanged.
    EXPECT_NEAR(b->Vertices[0].Normal.Y, -0.425325f, 1e-6f);
    EXPECT_NEAR(b->Vertices[0].Normal.Z, -0.587785f, 1e-6f);
    EXPECT_TRUE(log.Lines.empty());
    mesh->drop();
}

TEST(Md2Loader, LoadedBoxComesFromKeyFrameOneAndHoldsTheOrigin)
{
    struct Case {
        const char* what;
        size_t frames;
        core::aabbox3d<f32> box;
    };
    // Key frame 1 spans x from 8 to 12, yet the expected box starts at 0 because the origin is
    // included. In the single-frame case the vertices already touch 0 on each axis, so the origin
    // changes nothing there.
    const Case cases[] = {
        {"single key frame: its own", 1, core::aabbox3d<f32>(0, 0, 0, 4, 6, 2)},
        {"key frame 1 (moved by 8)", 3, core::aabbox3d<f32>(0, 0, 0, 12, 6, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::CAnimatedMeshMD2* mesh = load(model(std::vector<std::string>(c.frames, "pose")));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getBoundingBox(), c.box);
        mesh->drop();
    }
}

TEST(Md2Loader, AnimationsFromFrameNames)
{
    // Begin and end are key frame numbers, both included. The checks below turn them into steps.
    struct Record {
        std::string name;
        s32 begin, end;
    };
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        std::vector<Record> expected; // fps is 7 for each
    };
    // The 40 stand frames are key frames 0 to 39 and the 6 run frames are 40 to 45.
    std::vector<std::string> standRun = names("stand", 1, 40);
    for (const std::string& n : names("run", 1, 6))
        standRun.push_back(n);
    // A record's name is the frame name up to its first digit, and neighbouring frames with the
    // same result share one record. The name field holds 16 characters, so the 17-letter name is
    // cut to the same text as the 16-letter one, and neither has room for a terminating zero.
    const std::vector<Case> cases = {
        {"stand and run", standRun, {{"stand", 0, 39}, {"run", 40, 45}}},
        {"only consecutive frames merge", {"a1", "b1", "a2"}, {{"a", 0, 0}, {"b", 1, 1}, {"a", 2, 2}}},
        {"an empty name adds nothing", {"walk1", "", "walk2"}, {{"walk", 0, 1}}},
        {"a leading digit gives the empty name", {"1x", "2y"}, {{"", 0, 1}}},
        {"sixteen letters without an end", {"abcdefghijklmnopq", "abcdefghijklmnop"}, {{"abcdefghijklmnop", 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::CAnimatedMeshMD2* mesh = load(model(c.frames));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getAnimationCount(), s32(c.expected.size()));
        // Lookup by name returns the first match. For "a1", "b1", "a2" the name "a" occurs twice,
        // and its second record, key frame 2, can be checked by index but not through
        // getFrameLoop.
        std::set<std::string> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Record& r = c.expected[i];
            ASSERT_TRUE(mesh->getAnimationName(s32(i)));
            EXPECT_EQ(std::string(mesh->getAnimationName(s32(i))), r.name);
            if (!seen.insert(r.name).second)
                continue; // a name asked for answers with its first record
            // None of the expected results is -9, so a value the call left unwritten shows up as a
            // mismatch.
            s32 begin = -9, end = -9, fps = -9;
            ASSERT_TRUE(mesh->getFrameLoop(r.name.c_str(), begin, end, fps));
            // A key frame covers four steps, so a range begins at the first step of its first key
            // frame and ends at the last step of its last one: key frames 40 to 45 become 160 to
            // 183. The speed scales alike, 7 * 4 = 28.
            EXPECT_EQ(begin, r.begin * 4);
            EXPECT_EQ(end, r.end * 4 + 3);
            EXPECT_EQ(fps, 28);
        }
        // The count itself is the first index past the end, so this and -1 check both sides of the
        // valid range.
        EXPECT_EQ(mesh->getAnimationName(mesh->getAnimationCount()), nullptr);
        EXPECT_EQ(mesh->getAnimationName(-1), nullptr);
        mesh->drop();
    }
}

TEST(Md2Loader, FrameLoopsByNameAndByType)
{
    std::vector<std::string> frames = names("stand", 1, 40);
    for (const std::string& n : names("run", 1, 6))
        frames.push_back(n);
    scene::CAnimatedMeshMD2* mesh = load(model(frames));
    ASSERT_TRUE(mesh);
    // Name lookups are exact, so neither other case nor a prefix matches. Type lookups use fixed
    // ranges that do not depend on the loaded file: this model has 46 key frames, or 184 steps,
    // yet the point and boom ranges start at 492 and 792.
    struct Case {
        const char* name; // null: by type
        int type;
        // Compared for lookups by name only. For lookups by type the three output values tell
        // whether a range was found.
        bool found;
        s32 begin, end, fps;
    };
    const Case cases[] = {
        {"run", 0, true, 160, 183, 28},
        {"stand", 0, true, 0, 159, 28},
        {"Run", 0, false, -1, -1, -1},
        {"ru", 0, false, -1, -1, -1},
        {nullptr, scene::EMAT_STAND, true, 0, 159, 36},
        {nullptr, scene::EMAT_RUN, true, 160, 183, 40},
        {nullptr, scene::EMAT_POINT, true, 492, 539, 24},
        {nullptr, scene::EMAT_BOOM, true, 792, 795, 20},
        {nullptr, 21, false, -1, -1, -1},
        {nullptr, -1, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : std::to_string(c.type));
        // A failed lookup must leave its outputs as they were, which is why the rows that are not
        // found expect -1 again.
        s32 begin = -1, end = -1, fps = -1;
        if (c.name)
            EXPECT_EQ(mesh->getFrameLoop(c.name, begin, end, fps), c.found);
        else
            mesh->getFrameLoop(scene::EMD2_ANIMATION_TYPE(c.type), begin, end, fps);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(fps, c.fps);
    }
    s32 begin = 5, end = 6, fps = 7;
    // A null name has to be refused before it is compared with anything, again without touching
    // the outputs.
    EXPECT_FALSE(mesh->getFrameLoop(static_cast<const c8*>(nullptr), begin, end, fps));
    EXPECT_EQ(begin, 5);
    mesh->drop();
}

TEST(Md2Loader, InterpolatesBetweenKeyFrames)
{
    // Vertex 0 of key frame k lies at x = 1 + 8k; its box's MaxEdge.X is 4 + 8k.
    scene::CAnimatedMeshMD2* mesh = load(model({"a1", "a2", "a3", "a4"}));
    ASSERT_TRUE(mesh);
    struct Case {
        const char* what;
        s32 frame, start, end;
        f32 x;    // vertex 0
        f32 boxX; // MaxEdge.X
    };
    // A step splits into key frame = step / 4 and weight = remainder / 4 towards the next key
    // frame. Step 5 is key frame 1 with weight 0.25: 9 * 0.75 + 17 * 0.25 = 11. Step 7 in the loop
    // 0 to 7 has weight 0.75 and its next key frame is the loop start: 9 * 0.25 + 1 * 0.75 = 3. A
    // start and end of -1 stand for the whole range.
    const Case cases[] = {
        {"a quarter from 1 to 2", 5, 0, 15, 11, 14},
        {"three quarters from 1 back to 0 past the loop end", 7, 0, 7, 3, 6},
        {"whole range, half from 2 to 3", 10, -1, -1, 21, 24},
        {"last key frame holds at the end", 15, -1, -1, 25, 28},
        {"start equals end: the key frame itself", 6, 6, 6, 9, 12},
        {"frame past the count wraps", 16 + 5, -1, -1, 11, 14},
        {"frame equal to the count stays on the last", 16, -1, -1, 25, 28},
        {"negative frame wraps", -1, -1, -1, 25, 28},
        {"wrap to a negative start holds key frame 0", 7, -8, 4, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandardBuffer* b = meshBuffer(mesh->getMesh(c.frame, 255, c.start, c.end));
        EXPECT_FLOAT_EQ(b->Vertices[0].Pos.X, c.x);
        EXPECT_FLOAT_EQ(b->Vertices[0].Pos.Y, 3.f);
        // The box is mixed with the same weight as the vertices: at step 5 its edge is 12 * 0.75 +
        // 20 * 0.25 = 14. Each key frame's box is 4 wide, so the mixed box keeps that width.
        EXPECT_FLOAT_EQ(b->getBoundingBox().MaxEdge.X, c.boxX);
        EXPECT_FLOAT_EQ(b->getBoundingBox().MinEdge.X, c.boxX - 4);
        // Texture coordinates and indices never move.
        EXPECT_NEAR(b->Vertices[1].TCoords.X, 128.5f / 256, 1e-7f);
        EXPECT_EQ(b->Indices[1], 1);
    }
    mesh->drop();
}

TEST(Md2Loader, InterpolatesNormalsWithoutRenormalising)
{
    Md2File f = model({"a1", "a2"});
    f.frames[0].vertices[1][3] = 5;  // (0, 0, 1), stored as (0, 1, 0)
    f.frames[1].vertices[1][3] = 11; // (0.525731, 0, 0.850651), stored as (0.525731, 0.850651, 0)
    scene::CAnimatedMeshMD2* mesh = load(f);
    ASSERT_TRUE(mesh);
    // Step 2 has weight 0.5, so the result is the plain average of the two normals. Its length is
    // about 0.962; scaling it back to 1 would give (0.273, 0.962, 0) and fail the checks below.
    const core::vector3df half = meshBuffer(mesh->getMesh(2, 255, 0, 7))->Vertices[1].Normal;
    EXPECT_NEAR(half.X, 0.2628655f, 1e-6f);
    EXPECT_NEAR(half.Y, 0.9253255f, 1e-6f);
    EXPECT_NEAR(half.Z, 0.f, 1e-6f);
    mesh->drop();
}

TEST(Md2Loader, RefusesFilesThatDoNotFitTheirCounts)
{
    // Each case changes one thing in a valid two-frame model and names the complete log line
    // expected, which starts with the numeric log level.
    struct Case {
        const char* what;
        std::function<void(Md2File&)> damage;
        const char* line;
    };
    const char* header = "1 MD2 Loader: Wrong file header | bad.md2";
    const char* texCoords = "2 MD2 Loader: Error reading TextureCoords. | bad.md2";
    const char* triangles = "2 MD2 Loader: Error reading triangles. | bad.md2";
    const char* counts = "2 MD2 Loader: counts or indices do not fit the file. | bad.md2";
    // The keys of headerOverrides are byte offsets into the MD2 header: 4 version, 16 frame size,
    // 24 vertices, 28 texture coordinates, 40 frames, 48 and 52 the offsets of texture coordinates
    // and triangles. In the corner case, 21846 * 3 = 65538 corners, while 16-bit indices reach
    // 65536.
    const std::vector<Case> cases = {
        {"wrong magic", [](Md2File& f) { f.magic = "IDP3"; }, header},
        {"wrong version", [](Md2File& f) { f.headerOverrides[4] = 7; }, header},
        {"no texture coordinates", [](Md2File& f) { f.texCoords.clear(); }, texCoords},
        {"negative texture coordinate count", [](Md2File& f) { f.headerOverrides[28] = -1; }, texCoords},
        {"texture coordinates past the end", [](Md2File& f) { f.headerOverrides[48] = 1 << 20; }, texCoords},
        {"huge texture coordinate count", [](Md2File& f) { f.headerOverrides[28] = 0x7fffffff; }, texCoords},
        {"no triangles", [](Md2File& f) { f.triangles.clear(); }, triangles},
        {"triangles past the end", [](Md2File& f) { f.headerOverrides[52] = -12; }, triangles},
        {"no frames", [](Md2File& f) { f.headerOverrides[40] = 0; }, counts},
        {"frames past the end", [](Md2File& f) { f.headerOverrides[40] = 3; }, counts},
        {"no vertices", [](Md2File& f) { f.headerOverrides[24] = 0; }, counts},
        {"more vertices than a frame holds", [](Md2File& f) { f.headerOverrides[24] = 4; }, counts},
        {"more than 2048 vertices", [](Md2File& f) { f.headerOverrides[24] = 2049; }, counts},
        {"frame larger than its buffer", [](Md2File& f) { f.headerOverrides[16] = 8324; }, counts},
        {"negative frame size", [](Md2File& f) { f.headerOverrides[16] = -52; }, counts},
        {"vertex index past the vertices", [](Md2File& f) { f.triangles[0].vertex[2] = 3; }, counts},
        {"texture coordinate index past the table", [](Md2File& f) { f.triangles[0].texCoord[1] = 3; }, counts},
        {"more corners than 16-bit indices reach",
         [](Md2File& f) { f.triangles.assign(21846, f.triangles[0]); }, counts},
        {"many small frames over many triangles",
         [](Md2File& f) {
             // Each index here is valid and the file is small, but every triangle corner becomes a
             // vertex of its own: 1000 * 3 corners in 100 frames would expand to 300000 vertices.
             // The refusal therefore depends on the product of the counts.
             f.triangles.assign(1000, f.triangles[0]);
             f.frames.resize(100, f.frames[0]);
         },
         counts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Md2File f = model({"a1", "a2"});
        c.damage(f);
        RecordingLogger log;
        scene::CAnimatedMeshMD2* mesh = load(f, "bad.md2");
        EXPECT_EQ(mesh, nullptr);
        // The whole list is compared, so a refusal must log exactly one line and no follow-up
        // messages.
        EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
        if (mesh)
            mesh->drop();
    }
    // An empty file, one shorter than the magic, and one a single byte short of the 68-byte
    // header. Each must be refused as a bad header.
    for (size_t cut : {size_t(0), size_t(3), size_t(67)}) {
        SCOPED_TRACE(cut);
        fixtures::Bytes bytes = fixtures::makeMd2(model({"a1"}));
        bytes.resize(cut);
        RecordingLogger log;
        io::IReadFile* file = memoryFile(asString(bytes), "bad.md2");
        scene::CMD2MeshFileLoader loader;
        EXPECT_EQ(loader.createMesh(file), nullptr);
        file->drop();
        EXPECT_EQ(log.Lines, std::vector<std::string>{header});
    }
}

TEST(Md2Loader, MeshWithoutKeyFramesAnswersWithoutDividing)
{
    // A mesh built by hand has no key frames, so wrapping a frame number by the frame count would
    // divide by zero. The mesh returns itself instead, with one empty buffer.
    scene::CAnimatedMeshMD2* mesh = new scene::CAnimatedMeshMD2();
    EXPECT_EQ(mesh->getFrameCount(), 0u);
    EXPECT_EQ(mesh->getMesh(5), mesh);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 0u);
    mesh->drop();
}

TEST(Md2Loader, SceneManagerOpensItAndTheNodePlaysNamedRanges)
{
    // The variable shares its name with the namespace. Before :: the compiler looks up only
    // namespaces and types, so scene::IAnimatedMesh below still names the namespace.
    SceneFixture scene;
    io::IReadFile* file = memoryFile(asString(fixtures::makeMd2(model({"idle1", "idle2", "jump1", "jump2"}))),
                                     "models/hero.md2");
    // The scene manager keeps the loaded mesh in its own cache, so the test does not drop it,
    // unlike a mesh that comes straight from the loader.
    scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD2);
    scene::IAnimatedMeshSceneNode* node = static_cast<scene::ISceneManager*>(scene.Smgr)->addAnimatedMeshSceneNode(mesh);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->setMD2Animation("jump"));
    // "jump" is key frames 2 and 3, which are steps 2 * 4 = 8 to 3 * 4 + 3 = 15.
    EXPECT_EQ(node->getStartFrame(), 8);
    EXPECT_EQ(node->getEndFrame(), 15);
    EXPECT_FALSE(node->setMD2Animation("fly"));
}
