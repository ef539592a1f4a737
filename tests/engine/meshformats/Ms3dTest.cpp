// Milkshape 3D models: mirrored geometry and reversed winding, buffers per
// material, welding, joints with keys and parents, weights from bones and
// percentages, a posed frame, and files whose counts or numbers do not fit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CMS3DMeshFileLoader.h"
#include "ChildProcess.h"
#include "CSkinnedMesh.h"
#include "IAnimatedMeshSceneNode.h"
#include "IBoneSceneNode.h"
#include "MeshFormatTestSupport.h"
#include "Ms3dWriter.h"

using namespace zoz;
using namespace meshtest;
using fixtures::Ms3dFile;
using fixtures::Ms3dJoint;
using fixtures::Ms3dTriangle;

namespace {

using Joint = scene::ISkinnedMesh::SJoint;

/// Two triangles over four vertices in one group and one material.
Ms3dFile quad()
{
    Ms3dFile f;
    // The number after each position is the bone: 0 for vertices 0 and 1, none (-1) for vertex 2,
    // and 1 for vertex 3. The z values run from 1 to 4, so the negated z of a loaded vertex tells
    // which file vertex it came from.
    f.vertices = {{{0, 0, 1}, 0}, {{1, 0, 2}, 0}, {{0, 1, 3}, -1}, {{1, 1, 4}, 1}};
    Ms3dTriangle a;
    a.vertex[0] = 0, a.vertex[1] = 1, a.vertex[2] = 2;
    // Corner 0 belongs to this triangle alone, so its odd normal and coordinates leave the welding
    // of the shared vertices 1 and 2 as it is.
    a.normal[0][2] = 0.5f;
    a.s[0] = 0.25f, a.t[0] = 0.75f;
    Ms3dTriangle b;
    b.vertex[0] = 2, b.vertex[1] = 1, b.vertex[2] = 3;
    f.triangles = {a, b};
    f.groups = {{"body", {0, 1}, 0}};
    f.materials = {fixtures::Ms3dMaterial()};
    return f;
}

// Goes through the writer and a file in memory, so the loader sees real bytes. The directory in
// the name is where textures are looked for. The caller owns the mesh and has to drop it; a
// refused file gives null, which the cast keeps.
scene::CSkinnedMesh* load(const Ms3dFile& f, video::IVideoDriver* driver = nullptr, const char* name = "models/man.ms3d")
{
    scene::CMS3DMeshFileLoader loader(driver);
    io::IReadFile* file = memoryFile(asString(fixtures::makeMs3d(f)), name);
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    // Dropped before the mesh is used, as the loader is gone by then too: a finished mesh may
    // depend on neither.
    file->drop();
    return static_cast<scene::CSkinnedMesh*>(mesh);
}

// Copies the index list into a vector, so that a whole buffer is compared, and printed on failure,
// in one expectation.
std::vector<u16> indices(scene::SSkinMeshBuffer* b)
{
    return std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + b->Indices.size());
}

/// "joint buffer:vertex=strength" for every weight, joint by joint.
std::vector<std::string> weights(scene::CSkinnedMesh* mesh)
{
    std::vector<std::string> out;
    const core::array<Joint*>& joints = mesh->getAllJoints();
    // The loop inside runs once for a joint and not at all for a null entry; it is there to skip
    // nulls and give the joint a short name.
    for (u32 k = 0; k < joints.size(); ++k)
        for (const Joint* j = joints[k]; j; j = nullptr)
            for (u32 i = 0; i < j->Weights.size(); ++i) {
            char text[64];
            // Two decimals hide rounding in the strengths, so the texts can be compared exactly.
            std::snprintf(text, sizeof text, "%s %u:%u=%.2f", j->Name.c_str(), j->Weights[i].BufferIndex,
                          j->Weights[i].VertexIndex, j->Weights[i].Strength);
            out.push_back(text);
        }
    return out;
}

// Compares component by component, so the sign counts: q and -q are the same rotation, yet one
// does not pass for the other here.
void expectQuaternion(const core::quaternion& q, f32 x, f32 y, f32 z, f32 w)
{
    EXPECT_NEAR(q.X, x, 1e-5f);
    EXPECT_NEAR(q.Y, y, 1e-5f);
    EXPECT_NEAR(q.Z, z, 1e-5f);
    EXPECT_NEAR(q.W, w, 1e-5f);
}

} // namespace

TEST(Ms3dLoader, TakesNamesContainingItsExtension)
{
    // Neither the name check nor a null file needs a driver.
    scene::CMS3DMeshFileLoader loader(nullptr);
    EXPECT_TRUE(loader.isALoadableFileExtension("models/man.ms3d"));
    EXPECT_FALSE(loader.isALoadableFileExtension("models/man.ms3"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(Ms3dLoader, StripPathFromString)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // The last separator of either kind splits the path and stays with the directory. A bare name
    // has an empty directory, and a path ending in a separator has an empty name.
    const Case cases[] = {
        {"a/b/c.png", "a/b/", "c.png"}, {"a\\b/c.png", "a\\b/", "c.png"}, {"a/b\\c.png", "a/b\\", "c.png"},
        {"c.png", "", "c.png"},         {"/c.png", "/", "c.png"},         {"dir/", "dir/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(scene::CMS3DMeshFileLoader::stripPathFromString(c.path, true), c.directory);
        EXPECT_EQ(scene::CMS3DMeshFileLoader::stripPathFromString(c.path, false), c.name);
    }
}

TEST(Ms3dLoader, MirroredGeometryReversedCornersAndWelding)
{
    // Has to exist before the load, so that a line logged by the loader is caught and the check
    // for an empty log below means something.
    RecordingLogger log;
    Ms3dFile f = quad();
    // 255 x 0.5 is 127.5, cut to 127 in the vertex colour expected below; the other channels keep
    // the writer's default, which gives 204.
    f.materials[0].diffuse[0] = 0.5f;
    scene::CSkinnedMesh* mesh = load(f);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    ASSERT_EQ(mesh->getMeshBuffers().size(), 1u);
    scene::SSkinMeshBuffer* b = mesh->getMeshBuffers()[0];
    // Corners 2, 1, 0 of the first triangle, then 3, 1, 2 of the second,
    // which shares vertices 1 and 2 with equal normals and coordinates.
    ASSERT_EQ(b->StandardVertices.size(), 4u);
    // File vertices 2, 1 and 0 become buffer vertices 0, 1 and 2. Of the second triangle, 3 is new
    // and becomes 3, while 1 and 2 are found again as 1 and 0.
    EXPECT_EQ(indices(b), (std::vector<u16>{0, 1, 2, 3, 1, 0}));
    EXPECT_EQ(b->StandardVertices[0].Pos, core::vector3df(0, 1, -3));
    EXPECT_EQ(b->StandardVertices[2].Pos, core::vector3df(0, 0, -1));
    // Normals are mirrored like positions: the file's z of 0.5 becomes -0.5. The texture
    // coordinates are taken as they stand.
    EXPECT_EQ(b->StandardVertices[2].Normal, core::vector3df(0, 1, -0.5f));
    EXPECT_EQ(b->StandardVertices[2].TCoords, core::vector2df(0.25f, 0.75f));
    EXPECT_EQ(b->StandardVertices[2].Color, video::SColor(255, 127, 204, 204));
    EXPECT_TRUE(log.Lines.empty());
    mesh->drop();

    // The same corner with another normal is a second vertex.
    f.triangles[1].normal[1][0] = 1.f;
    mesh = load(f);
    ASSERT_TRUE(mesh);
    // Six corners, of which just file vertex 2 is still shared: vertex 1 now stands in the buffer
    // twice, once for each normal.
    EXPECT_EQ(mesh->getMeshBuffers()[0]->StandardVertices.size(), 5u);
    mesh->drop();
}

TEST(Ms3dLoader, BuffersByGroupMaterial)
{
    // A change is made to a fresh quad, which has two triangles in one group. The triangle counts
    // are listed in buffer order, and the colour tells whether a material was applied to buffer 0.
    struct Case {
        const char* what;
        std::function<void(Ms3dFile&)> change;
        std::vector<u32> trianglesPerBuffer;
        video::SColor colour; // of buffer 0's first vertex
    };
    // Grey is the default diffuse colour of the writer's material; white is what vertices get when
    // no material applies.
    const video::SColor grey(255, 204, 204, 204), white(255, 255, 255, 255);
    const std::vector<Case> cases = {
        {"one group, one material", [](Ms3dFile&) {}, {2}, grey},
        {"no materials: one default buffer, white", [](Ms3dFile& f) { f.materials.clear(); }, {2}, white},
        {"material 255 is material 0", [](Ms3dFile& f) { f.groups[0].material = 255; }, {2}, grey},
        {"two groups into two buffers",
         [](Ms3dFile& f) {
             f.materials.push_back(fixtures::Ms3dMaterial());
             // The numbers are crossed: group a goes to material 1 and group b to material 0, so
             // buffer 0 is filled by the second triangle.
             f.groups = {{"a", {0}, 1}, {"b", {1}, 0}};
             f.triangles[1].group = 1;
         },
         {1, 1}, grey},
        {"a material naming no buffer uses buffer 0, white", [](Ms3dFile& f) { f.groups[0].material = 7; }, {2}, white},
        {"a group number naming no group uses buffer 0, white",
         [](Ms3dFile& f) {
             // The group still lists both triangles and has a valid material, but the result is
             // white: the group number stored in the triangle decides, not the group's list.
             f.triangles[0].group = 9;
             f.triangles[1].group = 9;
         },
         {2}, white},
        {"triangles not stored by group keep their own buffer",
         [](Ms3dFile& f) {
             f.materials.push_back(fixtures::Ms3dMaterial());
             // Walking the groups meets triangle 1 before triangle 0, the reverse of the stored
             // order. Each triangle has to end up in the buffer of its own group's material all
             // the same.
             f.groups = {{"a", {1}, 1}, {"b", {0}, 0}};
             f.triangles[0].group = 1;
         },
         {1, 1}, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ms3dFile f = quad();
        c.change(f);
        scene::CSkinnedMesh* mesh = load(f);
        ASSERT_TRUE(mesh);
        std::vector<u32> triangles;
        for (u32 n = 0; n < mesh->getMeshBuffers().size(); ++n) {
            scene::SSkinMeshBuffer* b = mesh->getMeshBuffers()[n];
            triangles.push_back(b->Indices.size() / 3);
            // Indices count from the start of their own buffer, so with two buffers an index
            // running on from the first would be out of range here.
            for (u32 i = 0; i < b->Indices.size(); ++i)
                EXPECT_LT(b->Indices[i], b->StandardVertices.size());
        }
        EXPECT_EQ(triangles, c.trianglesPerBuffer);
        EXPECT_EQ(mesh->getMeshBuffers()[0]->StandardVertices[0].Color, c.colour);
        mesh->drop();
    }
}

TEST(Ms3dLoader, MaterialColoursAndTextures)
{
    // Declared before the mesh is loaded and alive until it is dropped, since the mesh's material
    // refers to textures this driver made.
    TextureDriver driver;
    for (const char* name : {"models/skin.png", "models/mask.png"})
        driver.Present.insert(name);
    Ms3dFile f = quad();
    fixtures::Ms3dMaterial& m = f.materials[0];
    // The file order is red, green, blue, alpha, while SColor takes alpha first: 0.1 gives the
    // leading 25, -0.5 gives 0, 1.0 gives 255, and 1.5 gives the 126.
    const float ambient[4] = {-0.5f, 1.0f, 1.5f, 0.1f};
    std::copy(ambient, ambient + 4, m.ambient);
    m.shininess = 30.f;
    // Blanks and line ends around the name are removed, then its whole path. What is left,
    // skin.png, is looked for beside the model, in models/. The absolute path of the alpha map is
    // cut in the same way.
    m.texture = " \t../art\\textures/skin.png\r\n";
    m.alphaMap = "/abs/mask.png";
    scene::CSkinnedMesh* mesh = load(f, &driver);
    ASSERT_TRUE(mesh);
    const video::SMaterial& material = mesh->getMeshBuffers()[0]->Material;
    EXPECT_EQ(material.getMaterialType(), video::EMT_SOLID);
    // Channels: 255 x value truncated, 0 below zero, low 8 bits (382 -> 126).
    EXPECT_EQ(material.getAmbientColor(), video::SColor(25, 0, 255, 126));
    EXPECT_FLOAT_EQ(material.getShininess(), 30.f);
    // One request for each name, the texture before the alpha map: the paths as written in the
    // file are not tried.
    EXPECT_EQ(driver.Asked, (std::vector<std::string>{"models/skin.png", "models/mask.png"}));
    EXPECT_EQ(material.getTexture(0), driver.Made["models/skin.png"]);
    EXPECT_EQ(material.getTexture(1), nullptr);
    // The alpha map goes to layer 2 and leaves layer 1 empty; the material type stays solid in
    // spite of it.
    EXPECT_EQ(material.getTexture(2), driver.Made["models/mask.png"]);
    mesh->drop();
}

TEST(Ms3dLoader, JointsKeysAndParents)
{
    Ms3dFile f = quad();
    // Angles are in radians, and this is half of pi.
    const f32 quarter = 1.5707964f;
    Ms3dJoint root;
    root.name = "root";
    root.position[0] = 1, root.position[1] = 2, root.position[2] = 3;
    // Key times are in seconds. The later key, at 1.0 s, is the last of the whole file and so sets
    // the end of the animation at frame 24.
    root.rotationKeys = {{0.5f, {0, 0, quarter}}, {1.0f, {quarter, 0, 0}}};
    root.positionKeys = {{0.25f, {0, 0, 1}}};
    Ms3dJoint arm;
    arm.name = "arm";
    arm.parent = "root";
    // A key's rotation is relative to the joint's own, so this joint, turned by a quarter and
    // keyed with another, ends up at a half turn.
    arm.rotation[2] = quarter;
    arm.rotationKeys = {{0, {0, 0, quarter}}};
    Ms3dJoint self;
    self.name = "self";
    // A joint that names itself as its parent, and one whose parent does not exist, are both
    // loaded, but become nobody's child.
    self.parent = "self";
    Ms3dJoint lost;
    lost.name = "lost";
    lost.parent = "nobody";
    // The mesh keeps the joints in file order; the checks below find them by these positions.
    f.joints = {root, arm, self, lost};
    scene::CSkinnedMesh* mesh = load(f);
    ASSERT_TRUE(mesh);
    const core::array<Joint*>& joints = mesh->getAllJoints();
    ASSERT_EQ(joints.size(), 4u);
    EXPECT_EQ(joints[0]->Name, "root");
    // Just arm is below root, so neither self nor lost was attached to the first joint for want of
    // a parent.
    ASSERT_EQ(joints[0]->Children.size(), 1u);
    EXPECT_EQ(joints[0]->Children[0], joints[1]);
    EXPECT_TRUE(joints[2]->Children.empty());
    EXPECT_TRUE(joints[3]->Children.empty());

    // Translation (1, 2, -3); the key (0, 0, 1) lands at (1, 2, -4).
    EXPECT_EQ(joints[0]->LocalMatrix.getTranslation(), core::vector3df(1, 2, -3));
    // The finished mesh pads every key list with copies at frame 0 and at
    // the animation's end (frame 24), so the file's keys stand between.
    ASSERT_EQ(joints[0]->PositionKeys.size(), 3u);
    EXPECT_FLOAT_EQ(joints[0]->PositionKeys[1].Frame, 6.f);
    EXPECT_EQ(joints[0]->PositionKeys[1].Position, core::vector3df(1, 2, -4));

    // 24 frames per second: 0.5 s is frame 12. A quarter turn about z keeps
    // its sense, one about x is mirrored: (0, 0, -s, c) and (s, 0, 0, c).
    const f32 s = std::sqrt(0.5f);
    // Two keys from the file and one copy at frame 0. The key at 1.0 s already stands at the end,
    // so no copy follows it, unlike the single position key above, which gets a copy on both
    // sides.
    ASSERT_EQ(joints[0]->RotationKeys.size(), 3u);
    EXPECT_FLOAT_EQ(joints[0]->RotationKeys[1].Frame, 12.f);
    EXPECT_FLOAT_EQ(joints[0]->RotationKeys[2].Frame, 24.f);
    expectQuaternion(joints[0]->RotationKeys[1].Rotation, 0, 0, -s, s);
    expectQuaternion(joints[0]->RotationKeys[2].Rotation, s, 0, 0, s);
    // The joint's own quarter turn and the key's make a half turn about z.
    expectQuaternion(joints[1]->RotationKeys[0].Rotation, 0, 0, 1, 0);
    mesh->drop();

    // A rate of 0 counts as one frame per second: the key at 0.5 s then stands at frame 0.5
    // instead of collapsing onto frame 0.
    f.framesPerSecond = 0;
    mesh = load(f);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getAllJoints()[0]->RotationKeys.size(), 3u);
    EXPECT_FLOAT_EQ(mesh->getAllJoints()[0]->RotationKeys[1].Frame, 0.5f);
    mesh->drop();
}

TEST(Ms3dLoader, WeightsFromBonesAndPercentages)
{
    struct Case {
        const char* what;
        int version;
        bool extras;
        // Three extra bones, then three percentages. The first percentage belongs to the vertex's
        // own bone and the next two to the first two extra bones; the third extra bone has none of
        // its own and takes what is left of 100.
        fixtures::Ms3dVertexExtra extra; // for vertex 0 (own bone 0)
        std::vector<std::string> weights; // of the buffer vertex made from file vertex 0
    };
    // For 50, 20, 10 the rest is 20, which goes to b3. In the last case bone -1 and bone 4, past
    // the four joints, take nothing and their shares count as unused, so b2 gets 100 - 30 = 70.
    // With nothing shared out at all, the own bone gets the full weight.
    const std::vector<Case> cases = {
        {"version 3: the own bone", 3, false, {}, {"b0 0:2=1.00"}},
        {"version 4 ending after the joints", 4, false, {}, {"b0 0:2=1.00"}},
        {"100, 0, 0: the own bone alone", 4, true, {{1, 2, 3}, {100, 0, 0}}, {"b0 0:2=1.00"}},
        {"50, 50, 0 over two bones", 4, true, {{1, 2, 3}, {50, 50, 0}}, {"b0 0:2=0.50", "b1 0:2=0.50"}},
        {"50, 20, 10: the rest to the third extra", 4, true, {{1, 2, 3}, {50, 20, 10}},
         {"b0 0:2=0.50", "b1 0:2=0.20", "b2 0:2=0.10", "b3 0:2=0.20"}},
        {"all 0, third extra valid: it alone, never doubled", 4, true, {{1, 2, 3}, {0, 0, 0}}, {"b3 0:2=1.00"}},
        {"all 0, no valid extra: the own bone", 4, true, {{-1, 9, -1}, {0, 0, 0}}, {"b0 0:2=1.00"}},
        {"invalid extra bones take nothing", 4, true, {{-1, 4, 2}, {30, 50, 20}}, {"b0 0:2=0.30", "b2 0:2=0.70"}},
    };
    for (const Case& c : cases) {
        // Both layouts of the vertex extras have to give the same weights.
        for (uint32_t subVersion : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.what) + " / sub-version " + std::to_string(subVersion));
            Ms3dFile f = quad();
            f.version = c.version;
            f.vertices[0].bone = 0;
            // Four joints make bones 0 to 3 valid, and 4 and 9 in the cases invalid.
            for (const char* name : {"b0", "b1", "b2", "b3"}) {
                Ms3dJoint j;
                j.name = name;
                f.joints.push_back(j);
            }
            f.comments = c.version == 4;
            // The comments stand before the vertex extras, so the loader has to step over them
            // exactly, the empty one included, to read the right percentages.
            f.commentLists[1] = {"a comment", ""};
            f.vertexExtras = c.extras;
            f.vertexExtraSubVersion = subVersion;
            f.extras.resize(4);
            f.extras[0] = c.extra;
            f.jointExtras = c.extras;
            scene::CSkinnedMesh* mesh = load(f);
            ASSERT_TRUE(mesh);
            std::vector<std::string> got;
            // File vertex 0 is buffer vertex 2, because the first triangle's corners are taken in
            // reverse. The blank before the text and the equals sign after it keep longer numbers
            // from matching.
            for (const std::string& w : weights(mesh))
                if (w.find(" 0:2=") != std::string::npos)
                    got.push_back(w);
            EXPECT_EQ(got, c.weights);
            mesh->drop();
        }
    }
    // A bone of -1 gives no weight.
    Ms3dFile f = quad();
    Ms3dJoint j;
    j.name = "b0";
    // Two joints, so that bone 1 of file vertex 3 is valid. They share a name, hence three lines
    // starting with b0 below.
    f.joints = {j, j};
    scene::CSkinnedMesh* mesh = load(f);
    ASSERT_TRUE(mesh);
    // The first two lines come from joint 0, for file vertices 1 and 0, and the third from joint
    // 1, for file vertex 3. Buffer vertex 0 is file vertex 2, whose bone is -1, and is missing.
    EXPECT_EQ(weights(mesh), (std::vector<std::string>{"b0 0:1=1.00", "b0 0:2=1.00", "b0 0:3=1.00"}));
    mesh->drop();
}

TEST(Ms3dLoader, PosedFrameMovesWeightedVertices)
{
    // Joint "hip" at the origin moves along the file's z by 2 over frames
    // 0 to 2 (mirrored: -2 along ours); vertices 0 and 1 follow it, the
    // others have no bone.
    Ms3dFile f = quad();
    Ms3dJoint hip;
    hip.name = "hip";
    // At one frame per second the times 0 and 2 are also the frame numbers, and frame 1 lies
    // halfway, where the joint has moved by 1.
    hip.positionKeys = {{0.f, {0, 0, 0}}, {2.f, {0, 0, 2}}};
    f.joints = {hip};
    f.framesPerSecond = 1;
    scene::CSkinnedMesh* mesh = load(f);
    ASSERT_TRUE(mesh);
    scene::SSkinMeshBuffer* b = static_cast<scene::SSkinMeshBuffer*>(mesh->getMesh(1)->getMeshBuffer(0));
    // Buffer vertices: 0 <- file 2, 1 <- file 1, 2 <- file 0, 3 <- file 3.
    EXPECT_EQ(b->StandardVertices[2].Pos, core::vector3df(0, 0, -2));
    EXPECT_EQ(b->StandardVertices[1].Pos, core::vector3df(1, 0, -3));
    EXPECT_EQ(b->StandardVertices[0].Pos, core::vector3df(0, 1, -3));
    // Posed from the rest position again, not from the last frame: -1 - 2 gives -3, where adding
    // to frame 1 would give -4.
    b = static_cast<scene::SSkinMeshBuffer*>(mesh->getMesh(2)->getMeshBuffer(0));
    EXPECT_EQ(b->StandardVertices[2].Pos, core::vector3df(0, 0, -3));
    mesh->drop();
}

TEST(Ms3dLoader, RefusesFilesThatDoNotFit)
{
    const std::string corrupted = "2 Loading failed. Corrupted data found. | bad.ms3d";
    struct Case {
        const char* what;
        std::function<void(fixtures::Bytes&, Ms3dFile&)> damage; // on the file, then on its bytes
        std::string line;
    };
    // The size is captured by value, as the inner function runs long after this call has returned.
    auto cutAt = [](size_t size) { return [size](fixtures::Bytes& b, Ms3dFile&) { b.resize(size); }; };
    // Changes the model and writes it anew, replacing the intact bytes, so the file is well formed
    // apart from the one value that does not fit.
    auto file = [](std::function<void(Ms3dFile&)> change) {
        return [change](fixtures::Bytes& b, Ms3dFile& f) {
            change(f);
            b = fixtures::makeMs3d(f);
        };
    };
    // Offsets of the first record of each section, just behind its two-byte count: 16, then 16 +
    // 60 + 2 = 78, then 78 + 140 + 2 = 220. They hold for quad() with its four vertices and two
    // triangles and have to change with it.
    const size_t vertices = 16, triangles = vertices + 4 * 15 + 2, groups = triangles + 2 * 70 + 2;
    const std::vector<Case> cases = {
        {"wrong magic", [](fixtures::Bytes& b, Ms3dFile&) { b[3] = 'X'; },
         "2 Not a valid Milkshape3D Model File. Loading failed | bad.ms3d"},
        {"too short for a header", cutAt(12), "2 Not a valid Milkshape3D Model File. Loading failed | bad.ms3d"},
        {"version 5", file([](Ms3dFile& f) { f.version = 5; }),
         "2 Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed | bad.ms3d"},
        {"no vertex count", cutAt(15), corrupted},
        {"vertices past the end", cutAt(vertices + 20), corrupted},
        {"triangles past the end", cutAt(triangles + 100), corrupted},
        {"corner past the vertices", file([](Ms3dFile& f) { f.triangles[1].vertex[2] = 4; }), corrupted},
        {"group past the end", cutAt(groups + 10), corrupted},
        {"group triangle list past the end", cutAt(groups + 36), corrupted},
        {"groups naming more triangles than stored", file([](Ms3dFile& f) { f.groups[0].triangles.push_back(2); }),
         corrupted},
        {"material past the end", cutAt(groups + 2 + 40 + 2 + 100), corrupted},
        {"no animation header", file([](Ms3dFile&) {}), ""},
        {"joint past the end",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             Ms3dJoint j;
             j.name = "j";
             f.joints = {j};
             b = fixtures::makeMs3d(f);
             // A joint without keys is the last thing in the file, so the cut falls inside its
             // record.
             b.resize(b.size() - 10);
         },
         corrupted},
        {"keys past the end",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             Ms3dJoint j;
             j.name = "j";
             j.positionKeys = {{0, {0, 0, 0}}, {1, {0, 0, 0}}};
             f.joints = {j};
             b = fixtures::makeMs3d(f);
             // Takes the last number of the second key; the key count still says two.
             b.resize(b.size() - 4);
         },
         corrupted},
        {"comment list past the end",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             // The comment section belongs to version 4, so the version is raised along with the
             // flag.
             f.version = 4;
             f.comments = true;
             f.commentLists[2] = {"hello world"};
             b = fixtures::makeMs3d(f);
             b.resize(b.size() - 12);
         },
         corrupted},
        {"huge comment length",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             f.version = 4;
             f.comments = true;
             f.commentLists[3] = {"x"};
             b = fixtures::makeMs3d(f);
             // The file ends with a four-byte length and the single byte of text, so the length
             // starts 5 bytes from the end. Read as a signed number the new value is -16, and
             // added to a 32-bit position it wraps around to one before the text.
             fixtures::setLE32(b, b.size() - 5, 0xFFFFFFF0u);
         },
         corrupted},
        {"vertex extras past the end",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             f.version = 4;
             f.comments = f.vertexExtras = true;
             b = fixtures::makeMs3d(f);
             b.resize(b.size() - 3);
         },
         corrupted},
        {"joint extras cut short",
         [](fixtures::Bytes& b, Ms3dFile& f) {
             Ms3dJoint j;
             j.name = "j";
             f.joints = {j};
             f.version = 4;
             // The three sections follow one another, so the last byte of the file belongs to the
             // joint extras. The line expected for this case has no full stop after "found",
             // unlike the shared one.
             f.comments = f.vertexExtras = f.jointExtras = true;
             b = fixtures::makeMs3d(f);
             b.resize(b.size() - 1);
         },
         "2 Loading failed. Corrupted data found | bad.ms3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ms3dFile f = quad();
        fixtures::Bytes bytes = fixtures::makeMs3d(f);
        c.damage(bytes, f);
        // A case without a line is cut here, by the last 14 bytes of the finished file, and is
        // expected to be refused with the shared line like most others.
        if (c.line.empty()) // the intact file, as a control
            bytes.resize(bytes.size() - 14);
        RecordingLogger log;
        scene::CMS3DMeshFileLoader loader(nullptr);
        io::IReadFile* in = memoryFile(asString(bytes), "bad.ms3d");
        scene::IAnimatedMesh* mesh = loader.createMesh(in);
        in->drop();
        // Not an assertion, so that the log is still compared, and the mesh dropped, when a file
        // is wrongly accepted.
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(log.Lines, std::vector<std::string>{c.line.empty() ? corrupted : c.line});
        if (mesh)
            mesh->drop();
    }
}

// Joints name their parents, and each joint's bone scene node goes below its
// parent's, which the scene then walks by recursion: a file whose joints nest
// deeper than 256 levels, or without end, is refused. Each file is loaded,
// its bone nodes made and animated in a child process, so that a stack
// overflowing is a failure of the case.
TEST(Ms3dLoader, JointsNestedTooDeeplyAreRefused)
{
    // Joint j0 has an empty parent name and is the root; any other joint hangs below the one
    // before it, so the last is as many levels deep as there are joints.
    auto chain = [](u32 depth) {
        std::vector<Ms3dJoint> joints(depth);
        for (u32 i = 0; i < depth; ++i) {
            joints[i].name = "j" + std::to_string(i);
            joints[i].parent = i ? "j" + std::to_string(i - 1) : "";
        }
        return joints;
    };
    std::vector<Ms3dJoint> loop = chain(3);
    // j0 is below j2, j2 below j1 and j1 below j0: a ring with no root, where following parents
    // does not end.
    loop[0].parent = "j2";
    // Of two joints of one name, the first is the parent: the second below
    // the joint below the first.
    std::vector<Ms3dJoint> twice = chain(2);
    // The joints are now j0, j1 and again j0. As j1 finds the first j0, the three form a plain
    // chain; if it found the last one, j1 and that joint would be each other's parent.
    twice.push_back(twice[0]);
    twice[2].parent = "j1";
    const std::string refused = "refused: 2 Loading failed. Joints nest too deeply. | deep.ms3d";
    struct Case {
        const char* what;
        std::vector<Ms3dJoint> joints;
        // The text the child process hands back: either the refusal with the logged lines, or the
        // joint count and the depth reached.
        std::string outcome;
    } cases[] = {
        {"a chain 256 deep", chain(256), "256 joints, the last 256 nodes deep"},
        {"a chain 257 deep", chain(257), refused},
        {"a chain 30,000 deep", chain(30000), refused},
        {"joints each an ancestor of the one before", loop, refused},
        {"a joint named as its grandparent", twice, "3 joints, the last 3 nodes deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ms3dFile f = quad();
        f.joints = c.joints;
        const std::string bytes = asString(fixtures::makeMs3d(f));
        EXPECT_EQ(inChildProcess([&] {
                      // Made inside the child, as are the loader and the scene, so the log holds
                      // what this load wrote and the outcome returns as text.
                      RecordingLogger log;
                      scene::CMS3DMeshFileLoader loader(nullptr);
                      io::IReadFile* in = memoryFile(bytes, "deep.ms3d");
                      scene::IAnimatedMesh* mesh = loader.createMesh(in);
                      in->drop();
                      if (!mesh) {
                          std::string lines = "refused:";
                          for (const std::string& line : log.Lines)
                              lines += " " + line;
                          return lines;
                      }
                      SceneFixture scene;
                      scene::IAnimatedMeshSceneNode* node =
                          static_cast<scene::ISceneManager*>(scene.Smgr)->addAnimatedMeshSceneNode(mesh);
                      // The scene node holds its own reference, so the mesh lives on with it.
                      mesh->drop();
                      node->setJointMode(scene::JOINT_UPDATE_READ);
                      const u32 count = node->getJointCount();
                      // Counted at most a little past the joints: nodes may loop.
                      u32 depth = 0;
                      // Climbs from the last joint's node to the mesh node, which is not counted:
                      // for the chain of 256 it passes j255 down to j0 and gives 256.
                      for (scene::ISceneNode* n = node->getJointNode(count - 1); n && n != node && depth <= count;
                           n = n->getParent())
                          ++depth;
                      // Animating and drawing both descend through the bone nodes, so an accepted
                      // file has to get through these two calls before its outcome is reported.
                      scene.Smgr->getRootSceneNode()->OnAnimate(40);
                      scene.Smgr->drawAll();
                      return std::to_string(count) + " joints, the last " + std::to_string(depth) + " nodes deep";
                  }),
                  c.outcome);
    }
}

TEST(Ms3dLoader, SceneManagerOpensIt)
{
    SceneFixture scene;
    io::IReadFile* file = memoryFile(asString(fixtures::makeMs3d(quad())), "models/man.ms3d");
    // Goes through the scene manager's own choice of loader. The mesh stays in its cache and is
    // not dropped here.
    scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
}
