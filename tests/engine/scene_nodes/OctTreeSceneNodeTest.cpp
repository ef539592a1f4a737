// The octree node: how triangles are split among octree nodes, which of
// them a camera facing each way draws, passes, debug boxes and attributes.

#include "NodeTestSupport.h"

#include "CAttributes.h"
#include "CFileSystem.h"
#include "COctTreeSceneNode.h"
#include "ChildProcess.h"
#include "CNullDriver.h"
#include "ObjWriter.h"
#include "SceneFileWriter.h"
#include "ICameraSceneNode.h"
#include "IMeshCache.h"
#include "IReadFile.h"
#include "SViewFrustum.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

typedef OctTree<video::S3DVertex> Tree;

/// A buffer of small triangles, one at each given point (each spans `size`
/// along X and along Y and Z, or lies flat in its Y plane).
CMeshBuffer<video::S3DVertex>* trianglesAt(const std::vector<core::vector3d<f32>>& points,
                                          video::E_MATERIAL_TYPE type = video::EMT_SOLID, f32 size = 0.2f,
                                          bool flat = false)
{
    CMeshBuffer<video::S3DVertex>* mb = new CMeshBuffer<video::S3DVertex>();
    const video::SColor white(255, 255, 255, 255);
    for (const core::vector3d<f32>& p : points) {
        const u16 base = (u16)mb->Vertices.size();
        mb->Vertices.push_back(video::S3DVertex(p.X, p.Y, p.Z, 0, 1, 0, white, 0, 0));
        mb->Vertices.push_back(video::S3DVertex(p.X + size, p.Y, p.Z, 0, 1, 0, white, 1, 0));
        mb->Vertices.push_back(video::S3DVertex(p.X, p.Y + (flat ? 0.f : size), p.Z + size, 0, 1, 0, white, 0, 1));
        for (u16 k = 0; k < 3; ++k)
            mb->Indices.push_back((u16)(base + k));
    }
    mb->recalculateBoundingBox();
    mb->getMaterial().setMaterialType(type);
    return mb;
}

SMesh* meshOf(std::initializer_list<IMeshBuffer*> buffers)
{
    SMesh* mesh = new SMesh();
    for (IMeshBuffer* b : buffers) {
        mesh->addMeshBuffer(b);
        b->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

std::vector<core::vector3d<f32>> row(u32 count)
{
    std::vector<core::vector3d<f32>> points;
    for (u32 i = 0; i < count; ++i)
        points.push_back(core::vector3d<f32>((f32)(i % 20), (f32)(i / 20), (f32)(i % 7)));
    return points;
}

u32 nodeCountFor(SMesh* mesh, s32 minimal)
{
    COctTreeSceneNode* node = new COctTreeSceneNode(-1, minimal);
    node->createTree(mesh);
    const u32 n = node->getStandardTree() ? node->getStandardTree()->getNodeCount() : 0;
    node->drop();
    return n;
}

TEST(OctTreeSceneNodeTest, SplitsOnlyAboveTheMinimalCountAndOnlyNonPoints)
{
    struct Case {
        const char* what;
        std::vector<core::vector3d<f32>> points;
        bool split;
    };
    std::vector<core::vector3d<f32>> flat;
    for (u32 i = 0; i < 400; ++i)
        flat.push_back(core::vector3d<f32>((f32)(i % 20), 0, (f32)(i / 20)));
    const Case cases[] = {
        {"400 triangles, 1200 indices", row(400), true},
        {"300 triangles, 900 indices", row(300), false},
        {"all in one plane", flat, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SMesh* mesh = meshOf({trianglesAt(c.points, video::EMT_SOLID, 0.2f, true)});
        EXPECT_EQ(nodeCountFor(mesh, 1024) > 1, c.split);
        mesh->drop();
    }

    // Triangles whose corners all share one position form a point box.
    CMeshBuffer<video::S3DVertex>* same = new CMeshBuffer<video::S3DVertex>();
    same->Vertices.push_back(video::S3DVertex(1, 1, 1, 0, 1, 0, video::SColor(0), 0, 0));
    for (u32 i = 0; i < 1500; ++i)
        same->Indices.push_back(0);
    SMesh* mesh = meshOf({same});
    EXPECT_EQ(nodeCountFor(mesh, 1024), 1u);
    mesh->drop();
}

// Near 1024 one float step is 1.2e-4, wider than what counts as a point: the
// centre of a box one step wide rounds onto one of its sides, and a child
// would be the whole box again with every triangle. The tree stops splitting
// there, whether the node is added by the scene manager or named by a scene
// file; each is built and drawn in a child process, so that a stack
// overflowing is a failure of the case.
TEST(OctTreeSceneNodeTest, ABoxOneFloatStepWideIsNotSplit)
{
    const f32 a = 1024.f;
    const f32 b = std::nextafter(a, 2 * a);
    fixtures::ObjText obj("\n", "%.9g");
    // The reader mirrors X: the box runs from (a, a, a) to (b, b, b).
    for (u32 k = 0; k < 8; ++k)
        obj.v(k & 4 ? -b : -a, k & 1 ? b : a, k & 2 ? b : a);
    // 60 triangles, each from the box's least corner to its greatest: each
    // spans the whole box and fits no smaller part of it.
    for (u32 t = 0; t < 60; ++t)
        obj.f({"1", "8", std::to_string(2 + t % 6)});
    const std::string objText = obj.text();

    fixtures::SceneNode root;
    root.child("octTree").attr("int", "MinimalPolysPerNode", "32").attr("string", "Mesh", "step.obj");
    const std::string sceneText = fixtures::sceneFile(root);

    for (const bool fromSceneFile : {false, true}) {
        SCOPED_TRACE(fromSceneFile ? "named by a scene file" : "added by the scene manager");
        EXPECT_EQ(inChildProcess([&] {
                      io::IFileSystem* files = io::createFileSystem();
                      video::CNullDriver* driver = new video::CNullDriver(files, core::dimension2d<s32>(64, 64));
                      ISceneManager* smgr = new CSceneManager(driver, files, 0, 0, 0);
                      io::IReadFile* in = files->createMemoryReadFile(const_cast<char*>(objText.data()),
                                                                      s32(objText.size()), "step.obj", false);
                      IAnimatedMesh* mesh = smgr->getMesh(in);
                      in->drop();
                      if (!mesh)
                          return std::string("no mesh");
                      if (fromSceneFile) {
                          io::IReadFile* scene = files->createMemoryReadFile(
                              const_cast<char*>(sceneText.data()), s32(sceneText.size()), "scene.xml", false);
                          smgr->loadScene(scene);
                          scene->drop();
                      } else {
                          smgr->addOctTreeSceneNode(mesh->getMesh(0), 0, -1, 32);
                      }
                      std::string outcome = "no node";
                      const core::list<ISceneNode*>& children = smgr->getRootSceneNode()->getChildren();
                      for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
                          if ((*it)->getType() == ESNT_OCT_TREE) {
                              const OctTree<video::S3DVertex>* tree =
                                  static_cast<COctTreeSceneNode*>(*it)->getStandardTree();
                              outcome = tree ? std::to_string(tree->getNodeCount()) + " node" : "no tree";
                          }
                      smgr->addCameraSceneNode(0, core::vector3df(1024, 1024, 1000), core::vector3df(1024, 1024, 1024));
                      smgr->drawAll();
                      smgr->drop();
                      driver->drop();
                      files->drop();
                      return outcome;
                  }),
                  "1 node");
    }
}

// The box from (a, a, a) to the next float (b, b, b) is one step wide, its
// centre rounds onto (a, a, a) and the part towards (b, b, b) is the whole
// box. The triangles at a go to the first part; those left at b then have a
// box of their own, a point: the tree is the one such a mesh always had,
// the node with a child for each group.
TEST(OctTreeSceneNodeTest, AOneStepBoxWhoseFirstPartTakesTrianglesSplitsAsBefore)
{
    const f32 a = 1024.f;
    const f32 b = std::nextafter(a, 2 * a);
    CMeshBuffer<video::S3DVertex>* mb = new CMeshBuffer<video::S3DVertex>();
    mb->Vertices.push_back(video::S3DVertex(a, a, a, 0, 1, 0, video::SColor(0), 0, 0));
    mb->Vertices.push_back(video::S3DVertex(b, b, b, 0, 1, 0, video::SColor(0), 0, 0));
    for (u32 t = 0; t < 80; ++t)
        for (u32 k = 0; k < 3; ++k)
            mb->Indices.push_back(u16(t % 2));
    mb->recalculateBoundingBox();
    SMesh* mesh = meshOf({mb});
    COctTreeSceneNode* node = new COctTreeSceneNode(-1, 32);
    node->createTree(mesh);
    const Tree* tree = node->getStandardTree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->getNodeCount(), 3u);
    const Tree::OctTreeNode* root = tree->getRoot();
    EXPECT_TRUE((*root->getChunks())[0].Indices.empty());
    std::vector<std::pair<u32, u32>> children; // (child, indices)
    for (u32 i = 0; i < 8; ++i)
        if (const Tree::OctTreeNode* c = root->getChild(i))
            children.push_back(std::make_pair(i, (*c->getChunks())[0].Indices.size()));
    EXPECT_EQ(children, (std::vector<std::pair<u32, u32>>{{0, 120}, {7, 120}}));
    node->drop();
    mesh->drop();
}

TEST(OctTreeSceneNodeTest, TrianglesOnCentrePlanesGoToTheFirstChildThatHoldsThem)
{
    // Box (0,0,0)-(4,4,4), centre (2,2,2). Triangle a lies in the plane
    // y = 2 inside child boxes 0 and 1; triangle b crosses x = 2.
    CMeshBuffer<video::S3DVertex>* mb = new CMeshBuffer<video::S3DVertex>();
    const video::SColor c(0);
    const f32 pts[][3] = {{0, 0, 0}, {4, 4, 4}, {0, 0, 0.1f},                  // spans the box
                          {0.5f, 2, 0.5f}, {1, 2, 0.5f}, {0.5f, 2, 1},       // a
                          {1.5f, 3, 3}, {2.5f, 3, 3}, {1.5f, 3.5f, 3}};     // b
    for (auto& p : pts)
        mb->Vertices.push_back(video::S3DVertex(p[0], p[1], p[2], 0, 1, 0, c, 0, 0));
    for (u16 i = 0; i < 9; ++i)
        mb->Indices.push_back(i);
    SMesh* mesh = meshOf({mb});
    COctTreeSceneNode* node = new COctTreeSceneNode(-1, 3);
    node->createTree(mesh);
    const Tree::OctTreeNode* root = node->getStandardTree()->getRoot();
    // The spanning triangle and b stay in the root; a moves to child 0 only.
    const core::array<u16>& kept = (*root->getChunks())[0].Indices;
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[3], 6);
    ASSERT_NE(root->getChild(0), nullptr);
    EXPECT_EQ((*root->getChild(0)->getChunks())[0].Indices[0], 3);
    EXPECT_EQ(root->getChild(1), nullptr);
    EXPECT_EQ(root->getChild(0)->getDepth(), 2u);
    node->drop();
    mesh->drop();
}

TEST(OctTreeSceneNodeTest, LogsPolygonsAndSkipsBadTriangles)
{
    LogCapture log;
    CMeshBuffer<video::S3DVertex>* a = trianglesAt(row(4));
    CMeshBuffer<video::S3DVertex>* b = trianglesAt(row(8));
    b->Indices[4] = 200; // past the vertices: that triangle is left out
    SMesh* mesh = meshOf({a, b});
    COctTreeSceneNode* node = new COctTreeSceneNode(-1, 1024);
    EXPECT_FALSE(node->createTree(0));
    EXPECT_TRUE(node->createTree(mesh));
    bool reported = false, skipped = false;
    for (const std::string& line : log.Lines) {
        reported |= line.find("(1 nodes, 12 polys)") != std::string::npos;
        skipped |= line.find("1 triangles skipped") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(skipped);
    EXPECT_EQ((*node->getStandardTree()->getRoot()->getChunks())[1].Indices.size(), 21u);
    EXPECT_EQ(node->getType(), (ESCENE_NODE_TYPE)1953784687);
    EXPECT_EQ(node->getMaterialCount(), 2u);
    node->drop();
    mesh->drop();
}

/// Points around the origin, 5 apart on each axis. Triangles shrunk to
/// these points never cross a node's centre plane, so each ends in a leaf
/// whose box is no larger than the lattice step.
std::vector<core::vector3d<f32>> lattice()
{
    std::vector<core::vector3d<f32>> points;
    for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y)
            for (int z = -4; z <= 4; ++z)
                if (x || y || z)
                    points.push_back(core::vector3d<f32>(x * 5.f, y * 5.f, z * 5.f));
    return points;
}

bool insideFrustum(const SViewFrustum& f, const core::vector3d<f32>& p)
{
    for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
        if (f.planes[i].Normal.dotProduct(p) + f.planes[i].D > 0.f)
            return false;
    return true;
}

TEST(OctTreeSceneNodeTest, DrawsWhatEachCameraDirectionSees)
{
    const core::vector3d<f32> directions[] = {
        core::vector3d<f32>(1, 0, 0),  core::vector3d<f32>(-1, 0, 0), core::vector3d<f32>(0, 0, 1),
        core::vector3d<f32>(0, 0, -1), core::vector3d<f32>(0, 1, 0.01f), core::vector3d<f32>(1, -1, 1),
    };
    const std::vector<core::vector3d<f32>> points = lattice();
    for (const core::vector3d<f32>& dir : directions) {
        SCOPED_TRACE(testing::Message() << dir.X << "," << dir.Y << "," << dir.Z);
        PrimitiveScene s;
        ICameraSceneNode* camera = s.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), dir * 100.f);
        camera->setFarValue(100.f);
        SMesh* mesh = meshOf({trianglesAt(points, video::EMT_SOLID, 0.f)});
        s.Mgr->addOctTreeSceneNode(mesh, 0, -1, 6);
        mesh->drop();
        s.Smgr->drawAll();
        ASSERT_EQ(s.Driver->Primitives.size(), 1u);
        std::set<u32> drawn;
        for (u16 i : s.Driver->Primitives[0].indices)
            drawn.insert(i / 3);

        const SViewFrustum* f = camera->getViewFrustum();
        u32 inside = 0, behind = 0;
        for (u32 t = 0; t < points.size(); ++t) {
            if (insideFrustum(*f, points[t])) {
                ++inside;
                EXPECT_TRUE(drawn.count(t)) << "visible triangle " << t << " not drawn";
            }
            // Well behind the camera: never drawn.
            if (points[t].dotProduct(dir) < -12.f * dir.getLength()) {
                ++behind;
                EXPECT_FALSE(drawn.count(t)) << "triangle " << t << " behind the camera drawn";
            }
        }
        EXPECT_GT(inside, 20u);
        EXPECT_GT(behind, 20u);
        EXPECT_LT(drawn.size(), points.size() / 2);
    }
}

TEST(OctTreeSceneNodeTest, MaterialsChooseTheirPass)
{
    PrimitiveScene s;
    s.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, -50), core::vector3d<f32>(0, 0, 0));
    SMesh* mesh = meshOf({trianglesAt(row(10)), trianglesAt(row(5), scenetest::kTransparentType)});
    ISceneNode* node = s.Mgr->addOctTreeSceneNode(mesh, 0, -1, 1024);
    mesh->drop();
    node->setDebugDataVisible(EDS_BBOX | EDS_BBOX_BUFFERS);
    s.Smgr->drawAll();
    ASSERT_EQ(s.Driver->Primitives.size(), 2u);
    EXPECT_EQ(s.Driver->Primitives[0].primitiveCount, 10u);
    EXPECT_EQ(s.Driver->Primitives[1].primitiveCount, 5u);
    // One tree node box in white and the mesh box in red, once per frame.
    ASSERT_EQ(s.Driver->Boxes.size(), 2u);
    EXPECT_EQ(s.Driver->BoxColors[1], video::SColor(0, 255, 0, 0));
}

TEST(OctTreeSceneNodeTest, AttributesRebuildOnlyOnChange)
{
    PrimitiveScene s;
    SAnimatedMesh* animated = new SAnimatedMesh();
    SMesh* mesh = meshOf({trianglesAt(row(400))});
    animated->addMesh(mesh);
    mesh->drop();
    s.Smgr->getMeshCache()->addMesh("lattice.mesh", animated);
    animated->drop();
    COctTreeSceneNode* node = static_cast<COctTreeSceneNode*>(s.Mgr->addOctTreeSceneNode(animated, 0, -1, 1024));

    // Every build of the tree logs its timing line once; a new tree's address
    // says nothing, as the allocator may hand the old one's out again.
    auto builds = [](const LogCapture& log) {
        return std::count_if(log.Lines.begin(), log.Lines.end(), [](const std::string& line) {
            return line.find("to create OctTree SceneNode") != std::string::npos;
        });
    };
    io::CAttributes* attr = new io::CAttributes();
    node->serializeAttributes(attr);
    EXPECT_STREQ(attr->getAttributeAsString("Mesh").c_str(), "lattice.mesh");
    {
        LogCapture log;
        node->deserializeAttributes(attr);
        EXPECT_EQ(builds(log), 0);
    }
    EXPECT_GT(node->getStandardTree()->getNodeCount(), 1u);
    {
        LogCapture log;
        attr->setAttribute("MinimalPolysPerNode", 2048);
        node->deserializeAttributes(attr);
        EXPECT_EQ(builds(log), 1);
    }
    EXPECT_EQ(node->getStandardTree()->getNodeCount(), 1u);
    attr->drop();
}

} // namespace
