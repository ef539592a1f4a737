// X meshes into skinned meshes: frames and their matrices, polygons split
// into triangles, normals, texture coordinates, colours, material lists and
// template materials, textures, skin weights, animation keys, a posed
// frame, damaged files that keep what was read, and numbers that name
// nothing.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "CFileSystem.h"
#include "CSkinnedMesh.h"
#include "CXMeshFileLoader.h"
#include "ChildProcess.h"
#include "IAnimatedMeshSceneNode.h"
#include "IBoneSceneNode.h"
#include "MeshFormatTestSupport.h"
#include "XFileWriter.h"

using namespace zoz;
using namespace meshtest;

namespace {

using Joint = scene::ISkinnedMesh::SJoint;

struct XFixture {
    XFixture() : Smgr(new scene::CSceneManager(&Driver, 0, 0, 0, 0)), Loader(Smgr, nullptr) {}
    ~XFixture() { Smgr->drop(); }
    scene::CSkinnedMesh* load(const std::string& body, const char* name = "models/m.x")
    {
        fixtures::Bytes b = fixtures::xHeader();
        fixtures::putText(b, "\n" + body);
        return loadBytes(b, name);
    }
    scene::CSkinnedMesh* loadBytes(const fixtures::Bytes& b, const char* name = "models/m.x")
    {
        io::IReadFile* file = memoryFile(asString(b), name);
        scene::IAnimatedMesh* mesh = Loader.createMesh(file);
        file->drop();
        return static_cast<scene::CSkinnedMesh*>(mesh);
    }
    TextureDriver Driver;
    scene::CSceneManager* Smgr;
    scene::CXMeshFileLoader Loader;
};

scene::SSkinMeshBuffer* buffer(scene::CSkinnedMesh* mesh, u32 i = 0)
{
    return mesh->getMeshBuffers()[i];
}

std::vector<u16> indices(scene::SSkinMeshBuffer* b)
{
    return std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + b->Indices.size());
}

/// Four vertices, a quad (0, 1, 2, 3) and a triangle (1, 4?..) as text.
const char* const QuadAndTriangle = R"(
Mesh body {
  5;
  0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;, 2.0;0.0;0.0;;
  2;
  4;0,1,2,3;,
  3;1,4,2;;
)";

} // namespace

TEST(XMesh, FramesPolygonsNormalsCoordinatesAndMaterials)
{
    XFixture fx;
    RecordingLogger log;
    const std::string body = std::string(R"(
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 1.0,2.0,3.0,1.0;; }
)") + QuadAndTriangle + R"(
  MeshNormals { 2; 0.0;0.0;1.0;, 0.0;1.0;0.0;;
    2; 4;0,0,0,0;, 3;1,1,1;; }
  MeshTextureCoords { 5; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;, 0.5;0.5;; }
  MeshMaterialList { 2; 2; 0, 1;;
    Material { 1.0;0.0;0.0;1.0;; 8.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;; }
    Material Blue { 0.0;0.0;1.0;1.0;; 2.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
  }
}
}
)";
    scene::CSkinnedMesh* mesh = fx.load(body);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getAllJoints().size(), 1u);
    Joint* root = mesh->getAllJoints()[0];
    EXPECT_EQ(root->Name, "Root");
    EXPECT_EQ(root->LocalMatrix.getTranslation(), core::vector3df(1, 2, 3));
    ASSERT_EQ(mesh->getMeshBuffers().size(), 2u);
    // Not skinned: both buffers move with the frame.
    ASSERT_EQ(root->AttachedBuffers.size(), 2u);

    // The quad became (0, 1, 2) and (0, 2, 3) on material 0; the triangle
    // (1, 4, 2) on material 1 takes copies of vertices 1 and 2.
    scene::SSkinMeshBuffer* red = buffer(mesh, 0);
    scene::SSkinMeshBuffer* blue = buffer(mesh, 1);
    EXPECT_EQ(indices(red), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(red->StandardVertices.size(), 4u);
    ASSERT_EQ(blue->StandardVertices.size(), 3u);
    // In vertex order: vertex 4, then the copies of vertices 1 and 2.
    EXPECT_EQ(indices(blue), (std::vector<u16>{1, 0, 2}));
    EXPECT_EQ(blue->StandardVertices[0].Pos, core::vector3df(2, 0, 0));
    EXPECT_EQ(blue->StandardVertices[1].Pos, core::vector3df(1, 0, 0));
    // Normals by face: the quad's corners (0, 0, 1), the triangle's (0, 1, 0);
    // vertex 1 is written last by the triangle, before the copy is made.
    EXPECT_EQ(red->StandardVertices[0].Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(red->StandardVertices[1].Normal, core::vector3df(0, 1, 0));
    EXPECT_EQ(red->StandardVertices[2].TCoords, core::vector2df(1, 1));
    EXPECT_EQ(blue->StandardVertices[0].TCoords, core::vector2df(0.5f, 0.5f));
    EXPECT_EQ(blue->StandardVertices[2].TCoords, core::vector2df(1, 1));
    // Colours from the diffuse colour of each triangle's material.
    EXPECT_EQ(red->StandardVertices[0].Color, video::SColor(255, 255, 0, 0));
    EXPECT_EQ(blue->StandardVertices[0].Color, video::SColor(255, 0, 0, 255));
    EXPECT_EQ(red->Material.getDiffuseColor(), video::SColor(255, 255, 0, 0));
    EXPECT_FLOAT_EQ(red->Material.getShininess(), 8.f);
    EXPECT_EQ(red->Material.getSpecularColor(), video::SColor(255, 127, 127, 127));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"1 X loader | Duplicated vertex, animation might be corrupted."});
    mesh->drop();
}

TEST(XMesh, MaterialListsAndTemplateMaterials)
{
    struct Case {
        const char* what;
        std::string list; // after the mesh's faces, before its closing brace
        std::vector<u32> trianglesPerBuffer;
        video::SColor first; // diffuse colour of buffer 0
    };
    const video::SColor white(255, 255, 255, 255), red(255, 255, 0, 0), green(255, 0, 255, 0);
    const std::vector<Case> cases = {
        {"no material list keeps the faces", "", {3}, white},
        {"one number for every face", "MeshMaterialList { 2; 1; 1;; {Red} {Green} }", {0, 3}, red},
        {"template by name, none for an unknown one", "MeshMaterialList { 1; 2; 0, 0;; {Nobody} {Green} }", {3}, green},
        {"material number past the materials", "MeshMaterialList { 1; 2; 0, 7;; {Red} }", {3}, red},
        {"more numbers than faces", "MeshMaterialList { 1; 4; 0, 0, 0, 0;; {Red} }", {3}, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XFixture fx;
        const std::string body = std::string(R"(
Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Material Green { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
)") + QuadAndTriangle + c.list + "}\n";
        scene::CSkinnedMesh* mesh = fx.load(body);
        ASSERT_TRUE(mesh);
        std::vector<u32> triangles;
        for (u32 i = 0; i < mesh->getMeshBuffers().size(); ++i)
            triangles.push_back(buffer(mesh, i)->Indices.size() / 3);
        EXPECT_EQ(triangles, c.trianglesPerBuffer);
        EXPECT_EQ(buffer(mesh)->Material.getDiffuseColor(), c.first);
        mesh->drop();
    }
}

TEST(XMesh, TextureLookup)
{
    char tmpl[] = "/tmp/zoz-x-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    mkdir((dir + "/art").c_str(), 0700);
    std::ofstream(dir + "/art/skin.png") << "png";
    std::ofstream(dir + "/beside.png") << "png";
    struct Case {
        const char* what;
        std::string name;
        std::string asked; // the one name the driver is asked for
    };
    const std::vector<Case> cases = {
        {"as given when it exists", "art/skin.png", "art/skin.png"},
        {"an absolute name is reduced to its file name", dir + "/art/skin.png", "skin.png"},
        {"beside the X file under its file name", "missing/dir/beside.png", dir + "/beside.png"},
        {"the file name alone", "missing/dir/other.png", "other.png"},
        {"a climbing name is reduced to its file name", "../../beside.png", "beside.png"},
    };
    io::IFileSystem* fs = io::createFileSystem();
    const std::string previous = fs->getWorkingDirectory();
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(dir.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureDriver driver;
        scene::CSceneManager* smgr = new scene::CSceneManager(&driver, fs, 0, 0, 0);
        scene::CXMeshFileLoader loader(smgr, fs);
        fixtures::Bytes b = fixtures::xHeader();
        fixtures::putText(b, "\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; "
                             "0.0;0.0;0.0;; texturefilename { \"" + c.name + "\"; } } } }\n");
        io::IReadFile* file = memoryFile(asString(b), (dir + "/m.x").c_str());
        scene::IAnimatedMesh* mesh = loader.createMesh(file);
        file->drop();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(driver.Asked, std::vector<std::string>{c.asked});
        mesh->drop();
        smgr->drop();
    }
    fs->changeWorkingDirectoryTo(previous.c_str());
    fs->drop();
    unlink((dir + "/art/skin.png").c_str());
    unlink((dir + "/beside.png").c_str());
    rmdir((dir + "/art").c_str());
    rmdir(dir.c_str());
}

TEST(XMesh, AnimationKeys)
{
    XFixture fx;
    RecordingLogger log;
    scene::CSkinnedMesh* mesh = fx.load(R"(
Frame Arm { }
AnimationSet Walk {
  Animation { { Arm }
    AnimationKey { 0; 1; 0;4;1.0,0.0,0.0,0.0;;; }
    AnimationKey { 2; 2; 0;3;1.0,2.0,3.0;;, 10;3;4.0,5.0,6.0;;; }
    AnimationKey { 4; 1; 20;16;1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;; }
  }
  Animation { { Ghost } AnimationKey { 1; 1; 0;3;2.0,2.0,2.0;;; } }
  Animation { AnimationKey { 1; 1; 0;3;2.0,2.0,2.0;;; } }
  Animation { AnimationOptions { 1; 0; } { Arm } }
}
)");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getAllJoints().size(), 2u);
    Joint* arm = mesh->getAllJoints()[0];
    Joint* ghost = mesh->getAllJoints()[1];
    EXPECT_EQ(ghost->Name, "Ghost");
    EXPECT_TRUE(arm->Children.empty() && ghost->Children.empty());
    // Read w, x, y, z; a matrix key gives a rotation and a position key.
    ASSERT_EQ(arm->RotationKeys.size(), 2u);
    EXPECT_EQ(arm->RotationKeys[0].Rotation, core::quaternion(0, 0, 0, 1));
    EXPECT_EQ(arm->RotationKeys[1].Rotation, core::quaternion(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(arm->RotationKeys[1].Frame, 20.f);
    ASSERT_EQ(arm->PositionKeys.size(), 3u);
    EXPECT_EQ(arm->PositionKeys[1].Position, core::vector3df(4, 5, 6));
    EXPECT_FLOAT_EQ(arm->PositionKeys[1].Frame, 10.f);
    EXPECT_EQ(arm->PositionKeys[2].Position, core::vector3df(0, 0, 0));
    ASSERT_FALSE(ghost->ScaleKeys.empty());
    EXPECT_EQ(ghost->ScaleKeys[0].Scale, core::vector3df(2, 2, 2));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"1 joint name was never given"});
    mesh->drop();
}

TEST(XMesh, SkinWeightsAndAPosedFrame)
{
    // Bone moves from (0, 0, 0) at frame 0 to (10, 0, 0) at frame 10; vertex
    // 1 follows it fully, vertex 2 by half.
    XFixture fx;
    RecordingLogger log;
    scene::CSkinnedMesh* mesh = fx.load(std::string(R"(
Frame Root {
  Frame Bone { }
  Mesh {
    3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
    1; 3;0,1,2;;
    XSkinMeshHeader { 2; 2; 1; }
    SkinWeights { "Bone"; 3; 1, 2, 9; 1.0, 0.5, 1.0;
      1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
    SkinWeights { "Nobody"; 1; 0; 0.0; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  }
}
AnimationSet { Animation { { Bone } AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 10;3;10.0,0.0,0.0;;; } } }
)"));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getAllJoints().size(), 3u);
    Joint* root = mesh->getAllJoints()[0];
    Joint* bone = mesh->getAllJoints()[1];
    EXPECT_EQ(mesh->getAllJoints()[2]->Name, "Nobody");
    EXPECT_TRUE(root->AttachedBuffers.empty()); // skinned: nothing moves rigidly
    // The weight on vertex 9, which does not exist, lost its strength, and
    // the finished mesh dropped it.
    ASSERT_EQ(bone->Weights.size(), 2u);
    EXPECT_EQ(bone->Weights[0].VertexIndex, 1u);
    EXPECT_EQ(bone->Weights[1].VertexIndex, 2u);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"1 X loader: Weight id out of range"});

    scene::SSkinMeshBuffer* b = static_cast<scene::SSkinMeshBuffer*>(mesh->getMesh(5)->getMeshBuffer(0));
    EXPECT_EQ(b->StandardVertices[1].Pos, core::vector3df(6, 0, 0));
    EXPECT_EQ(b->StandardVertices[0].Pos, core::vector3df(0, 0, 0));
    mesh->drop();
}

TEST(XMesh, DamageKeepsWhatWasRead)
{
    struct Case {
        const char* what;
        std::string body;
        u32 buffers;
        std::vector<std::string> lines;
    };
    const std::string good = "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "Frame f" + std::to_string(i) + " { ";
    const std::vector<Case> cases = {
        {"vertex list without its semicolons", good + "Frame F { Mesh { 1; 0.0;0.0;0.0; 1; 3;0,0,0;; } }", 2,
         {"1 No finishing semicolon in Mesh Vertex Array found in x file"}},
        {"a face of two corners", good + "Mesh { 2; 0.0;0.0;0.0;, 1.0;0.0;0.0;; 1; 2;0,1;; }", 2,
         {"1 Invalid face count (<3) found in Mesh x file reader."}},
        {"header object skipped", "Header { 1; 0; 1; }\n" + good, 1,
         {"1 Unknown data object in animation of .x file | Header"}},
        {"stray closing brace", "}\n" + good, 1, {"1 } found in dataObject"}},
        {"corner past the vertices dropped", "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 2; 3;0,1,2;, 3;0,1,7;; }", 1, {}},
        {"normal and face counts disagree",
         "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; MeshNormals { 1; 0.0;0.0;1.0;; 1; 4;0,0,0,0;; } }",
         1, {"1 Not matching normal and face index count found in x file"}},
        {"huge vertex count", "Mesh { 4294967295; 0.0;", 1, {"1 Unexpected ending found in Mesh in x file."}},
        {"vertex colour past the vertices",
         "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; MeshVertexColors { 1; 5;1.0;1.0;1.0;1.0;;; } }",
         1, {"1 index value in parseDataObjectMeshVertexColors out of bounds"}},
        {"unknown key type", "AnimationSet { Animation { AnimationKey { 7; 0; } } }", 0,
         {"1 Unknown key type found in Animation Key in x file"}},
        {"a frame naming its own ancestor stays out of the loop", "Frame A { Frame B { Frame A { } } }\n" + good, 1, {}},
        {"frames nested too deeply", good + deep, 1, {"1 Frames nest too deeply in x file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XFixture fx;
        RecordingLogger log;
        scene::CSkinnedMesh* mesh = fx.load(c.body);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshBuffers().size(), c.buffers);
        EXPECT_EQ(log.Lines, c.lines);
        for (u32 i = 0; i < mesh->getMeshBuffers().size(); ++i)
            for (u32 k = 0; k < buffer(mesh, i)->Indices.size(); ++k)
                EXPECT_LT(buffer(mesh, i)->Indices[k], buffer(mesh, i)->getVertexCount());
        mesh->drop();
    }
    XFixture fx;
    RecordingLogger log;
    const std::string bad = "xof 0303zip 0032";
    EXPECT_EQ(fx.loadBytes(fixtures::Bytes(bad.begin(), bad.end())), nullptr);
}

TEST(XMesh, FramesNamedAgainAreLinkedOnceAndWalkedOnce)
{
    // Each frame names its child twice: the child is listed once.
    std::string twice;
    for (int i = 0; i < 12; ++i)
        twice += "Frame L" + std::to_string(i) + " { ";
    for (int i = 12; i-- > 0;)
        twice += "} Frame L" + std::to_string(i) + " { } ";
    {
        XFixture fx;
        scene::CSkinnedMesh* mesh = fx.load("Frame root { " + twice + "}");
        ASSERT_TRUE(mesh);
        for (u32 i = 0; i < mesh->getJointCount(); ++i)
            EXPECT_LE(mesh->getAllJoints()[i]->Children.size(), 1u) << mesh->getAllJoints()[i]->Name.c_str();
        mesh->drop();
    }
    // Frames P<i> and Q<i> both list P<i+1> and Q<i+1>: 2^40 paths lead to
    // the deepest frames, which are still walked once each.
    std::string shared;
    for (int i = 1; i <= 40; ++i)
        shared += "Frame P" + std::to_string(i) + " { ";
    for (int i = 40; i >= 1; --i)
        shared += "} Frame Q" + std::to_string(i) + " { Frame P" + std::to_string(i + 1) + " { } Frame Q" +
                  std::to_string(i + 1) + " { } } ";
    XFixture fx;
    scene::CSkinnedMesh* mesh = fx.load(shared + "AnimationSet { Animation { { P40 } AnimationKey { 2; 2; 0;3;1.0,0.0,0.0;;, "
                                                 "10;3;2.0,0.0,0.0;;; } } }");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getJointCount(), 82u);
    mesh->getMesh(5);
    mesh->drop();
}

// Frames two deep that each name the frame before (or after) chain joints
// one below the other; their bone scene nodes then hang one below the other
// and every walk of the scene recurses once a level. No joint is linked more
// than 256 levels deep: the link past that ends the load with a warning,
// keeping what was built. Each mesh is animated, drawn, cloned, looked
// through by name, saved as a scene and dropped in a child process, so that
// a stack overflowing is a failure of the case.
TEST(XMesh, JointsChainedByNameStopAt256Levels)
{
    auto frame = [](u32 i) {
        return "Frame J" + std::to_string(i) + " { Frame J" + std::to_string(i + 1) + " { } }\n";
    };
    // J0 holds J1, then J1 named again holds a new J2, and so on down.
    auto forward = [&](u32 links) {
        std::string body;
        for (u32 i = 0; i < links; ++i)
            body += frame(i);
        return body;
    };
    // J<n-1> holds J<n>, then a new J<n-2> takes J<n-1> and all below it.
    auto backward = [&](u32 links) {
        std::string body;
        for (u32 i = links; i-- > 0;)
            body += frame(i);
        return body;
    };
    const std::string refused = "1 Joints chain too deeply in x file";
    struct Case {
        const char* what;
        std::string body;
        std::string outcome;
    } cases[] = {
        {"256 levels built down", forward(255), "256 joints, 256 levels; J255 found; saved"},
        {"300 levels built down", forward(300), "256 joints, 256 levels; J255 found; saved; " + refused},
        {"100,000 levels built down", forward(100000), "256 joints, 256 levels; J255 found; saved; " + refused},
        {"256 levels built up", backward(255), "256 joints, 256 levels; J255 found; saved"},
        {"300 levels built up", backward(300), "257 joints, 256 levels; J300 found; saved; " + refused},
        {"a loop named back", "Frame A { Frame B { } }\nFrame B { Frame A { } }\n", "3 joints, 2 levels; B found; saved"},
    };
    const std::string tail = "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n"
                             "AnimationSet { Animation { { J0 } AnimationKey { 2; 2; 0;3;1.0,0.0,0.0;;, "
                             "10;3;2.0,0.0,0.0;;; } } }\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::Bytes bytes = fixtures::xHeader();
        fixtures::putText(bytes, "\n" + c.body + tail);
        EXPECT_EQ(inChildProcess([&] {
                      io::IFileSystem* files = io::createFileSystem();
                      video::CNullDriver* driver = new video::CNullDriver(files, core::dimension2d<s32>(64, 64));
                      scene::ISceneManager* smgr = new scene::CSceneManager(driver, files, 0, 0, 0);
                      RecordingLogger log;
                      scene::CXMeshFileLoader loader(smgr, nullptr);
                      io::IReadFile* in = memoryFile(asString(bytes), "chain.x");
                      scene::IAnimatedMesh* mesh = loader.createMesh(in);
                      in->drop();
                      if (!mesh)
                          return std::string("no mesh");
                      scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
                      mesh->drop();
                      node->setJointMode(scene::JOINT_UPDATE_READ);
                      const u32 count = node->getJointCount();
                      // Counted at most a little past the joints: nodes may loop.
                      u32 levels = 0;
                      std::string deepest;
                      for (u32 i = 0; i < count; ++i) {
                          u32 depth = 0;
                          for (scene::ISceneNode* n = node->getJointNode(i); n && n != node && depth <= count;
                               n = n->getParent())
                              ++depth;
                          if (depth > levels) {
                              levels = depth;
                              deepest = node->getJointNode(i)->getName();
                          }
                      }
                      smgr->addCameraSceneNode(0, core::vector3df(0, 0, -10));
                      smgr->getRootSceneNode()->OnAnimate(40);
                      smgr->drawAll();
                      scene::ISceneNode* copy = node->clone();
                      if (copy)
                          copy->drop();
                      std::string outcome = std::to_string(count) + " joints, " + std::to_string(levels) + " levels; " +
                                            deepest + (smgr->getSceneNodeFromName(deepest.c_str()) ? " found" : " lost");
                      MemoryWriteFile* out = new MemoryWriteFile();
                      outcome += smgr->saveScene(out) && !out->Data.empty() ? "; saved" : "; not saved";
                      out->drop();
                      node->remove();
                      smgr->drop();
                      driver->drop();
                      files->drop();
                      for (const std::string& line : log.Lines)
                          outcome += "; " + line;
                      return outcome;
                  }),
                  c.outcome);
    }
}

// Each frame that names a joint again walks the joints below it, to find a
// loop and the depth. T lists 40 joints that each list the same 40 joints:
// a walk from T looks at 1,640 children but reaches only 80 joints. Named
// again below 400 new frames, T would be walked 400 times over, and a file
// of such frames costs the square of its size; the walks stop linking once
// the children they looked at pass the file's allowance.
TEST(XMesh, JointsListedBelowManyParentsCountEachListingAgainstTheWalks)
{
    std::string body = "Frame T {";
    for (int i = 0; i < 40; ++i)
        body += " Frame A" + std::to_string(i) + " { }";
    body += " }\n";
    for (int i = 0; i < 40; ++i) {
        body += "Frame A" + std::to_string(i) + " {";
        for (int k = 0; k < 40; ++k)
            body += " Frame B" + std::to_string(k) + " { }";
        body += " }\n";
    }
    for (int p = 0; p < 400; ++p)
        body += "Frame P" + std::to_string(p) + " { Frame T { } }\n";
    XFixture fx;
    scene::CSkinnedMesh* mesh = fx.load(body);
    ASSERT_TRUE(mesh);
    const core::array<Joint*>& joints = mesh->getAllJoints();
    const s32 t = mesh->getJointNumber("T");
    ASSERT_GE(t, 0);
    u32 parents = 0, shared = 0;
    for (u32 j = 0; j < joints.size(); ++j)
        for (u32 k = 0; k < joints[j]->Children.size(); ++k) {
            parents += joints[j]->Children[k] == joints[u32(t)];
            shared += joints[j]->Children[k]->Name == "B0";
        }
    EXPECT_EQ(shared, 40u); // every A lists the Bs
    EXPECT_GT(parents, 40u);
    EXPECT_LT(parents, 400u);
    mesh->getMesh(5);
    mesh->drop();
}

TEST(XMesh, MaterialNumbersForMissingFacesStopWhereNoNumberStands)
{
    // Four billion numbers are announced; reading stops at the sign that
    // does not start a whole number instead of trying each of them.
    XFixture fx;
    scene::CSkinnedMesh* mesh = fx.load("Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; "
                                        "MeshMaterialList { 1; 4294967295; 0, -1; Material { 1.0;0.0;0.0;1.0;; "
                                        "0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } } }");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshBuffers().size(), 1u);
    mesh->drop();
}

TEST(XMesh, BinaryFileWithDoubles)
{
    // Mesh { 3 vertices; 1 face (0, 1, 2) } in the binary form, 64-bit floats.
    fixtures::Bytes b = fixtures::xHeader("bin ", "0064");
    fixtures::xName(b, "Mesh");
    fixtures::xCode(b, 10);
    fixtures::xIntList(b, {3});
    fixtures::xFloatList(b, {0, 0, 0, 1.5, 0, 0, 0, 2.5, 0}, 8);
    fixtures::xIntList(b, {1, 3, 0, 1, 2});
    fixtures::xName(b, "MeshTextureCoords");
    fixtures::xCode(b, 10);
    fixtures::xIntList(b, {3});
    fixtures::xFloatList(b, {0, 0, 1, 0, 0, 1}, 8);
    fixtures::xCode(b, 11);
    fixtures::xCode(b, 11);
    XFixture fx;
    scene::CSkinnedMesh* mesh = fx.loadBytes(b);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBuffers().size(), 1u);
    scene::SSkinMeshBuffer* buf = buffer(mesh);
    ASSERT_EQ(buf->StandardVertices.size(), 3u);
    EXPECT_EQ(buf->StandardVertices[1].Pos, core::vector3df(1.5f, 0, 0));
    EXPECT_EQ(buf->StandardVertices[2].TCoords, core::vector2df(0, 1));
    EXPECT_EQ(indices(buf), (std::vector<u16>{0, 1, 2}));
    mesh->drop();
}

TEST(XMesh, SceneManagerOpensIt)
{
    SceneFixture scene;
    fixtures::Bytes b = fixtures::xHeader();
    fixtures::putText(b, "\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n");
    io::IReadFile* file = memoryFile(asString(b), "models/tri.x");
    scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
}
