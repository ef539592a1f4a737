// Water surface waves over a flat mesh, and the volume light's geometry,
// attributes and clones.

#include "NodeTestSupport.h"

#include "CAttributes.h"
#include "CVolumeLightSceneNode.h"
#include "CWaterSurfaceSceneNode.h"
#include "IMeshCache.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

// Wave heights depend on the global engine timer, so the fixture starts each test at time 0 and
// resets the timer afterwards, which keeps a set time from leaking into other tests.
class WaterSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { os::Timer::setTime(0); }
    void TearDown() override { os::Timer::resetForTests(); }
};

// Returns a mesh holding a single triangle at height 0. The caller owns the one reference and must
// drop it.
SMesh* flatMesh()
{
    SMesh* mesh = new SMesh();
    IMeshBuffer* mb = triangleBuffer(0.f);
    mesh->addMeshBuffer(mb);
    // The mesh holds its own reference to the buffer. The bounding box is worked out only now
    // because it depends on the buffers added.
    mb->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

TEST_F(WaterSurfaceTest, WavesMoveTheCopyOnly)
{
    struct Case {
        f32 height;
        u32 time;
        f32 vertex0Y, vertex1Y;
    };
    // Vertex 0 at the origin, vertex 1 at x = 1; wave length 2, speed 100 ms per radian.
    const Case cases[] = {
        {0.f, 500, 0.f, 0.f},
        {3.f, 0, 3.f, 3.f * (std::sin(0.5f) + 1.f)},
        {3.f, 157, 3.f * (std::sin(1.57f) + std::cos(1.57f)), 3.f * (std::sin(1.57f + 0.5f) + std::cos(1.57f))},
    };
    for (const Case& c : cases) {
        scenetest::SceneFixture f;
        SMesh* mesh = flatMesh();
        ISceneNode* node = f.Mgr->addWaterSurfaceSceneNode(mesh, c.height, 100.f, 2.f);
        CWaterSurfaceSceneNode* water = static_cast<CWaterSurfaceSceneNode*>(node);
        EXPECT_EQ(water->getType(), ESNT_WATER_SURFACE);
        EXPECT_EQ(water->getSourceMesh(), mesh);
        EXPECT_NE(water->getMesh(), mesh);
        // The time must be set before drawAll, which animates the node and so moves the vertices
        // of its copy.
        os::Timer::setTime(c.time);
        f.Smgr->drawAll();
        const IMeshBuffer* copy = water->getMesh()->getMeshBuffer(0);
        EXPECT_NEAR(copy->getPosition(0)->Y, c.vertex0Y, 1e-4f) << c.time;
        EXPECT_NEAR(copy->getPosition(1)->Y, c.vertex1Y, 1e-4f) << c.time;
        // The source must stay flat: each frame's waves start from it, and other nodes may share
        // it.
        EXPECT_EQ(mesh->getMeshBuffer(0)->getPosition(1)->Y, 0.f);
        mesh->drop();
    }
}

TEST_F(WaterSurfaceTest, AttributesNameTheSourceMesh)
{
    scenetest::SceneFixture f;
    SMesh* mesh = flatMesh();
    SAnimatedMesh* animated = new SAnimatedMesh();
    animated->addMesh(mesh);
    // The node saves its mesh by name, and that name comes from the mesh cache, so the source has
    // to be registered there, wrapped in an animated mesh.
    f.Smgr->getMeshCache()->addMesh("pond.mesh", animated);
    animated->drop();
    ISceneNode* node = f.Mgr->addWaterSurfaceSceneNode(mesh, 2.f, 300.f, 10.f);
    // The test's own reference is gone, but the cached animated mesh still holds the source, so
    // the pointer can be compared below.
    mesh->drop();
    io::CAttributes* attr = new io::CAttributes();
    node->serializeAttributes(attr);
    EXPECT_STREQ(attr->getAttributeAsString("Mesh").c_str(), "pond.mesh");
    EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("WaveSpeed"), 300.f);

    CWaterSurfaceSceneNode* water = static_cast<CWaterSurfaceSceneNode*>(node);
    IMesh* oldCopy = water->getMesh();
    // Reading the name back finds the same cached mesh as source, and the waves again get a
    // separate copy to work on.
    node->deserializeAttributes(attr);
    EXPECT_EQ(water->getSourceMesh(), mesh);
    EXPECT_NE(water->getMesh(), mesh);
    (void)oldCopy;
    // A second write shows that the wave values survived the round trip through the attributes.
    io::CAttributes* again = new io::CAttributes();
    node->serializeAttributes(again);
    EXPECT_FLOAT_EQ(again->getAttributeAsFloat("WaveLength"), 10.f);
    EXPECT_FLOAT_EQ(again->getAttributeAsFloat("WaveHeight"), 2.f);
    again->drop();
    attr->drop();
}

TEST(VolumeLightSceneNodeTest, GeometryCounts)
{
    struct Case {
        u32 u, v;
        u32 vertices, indices;
    };
    // Indices go 30, 54, 78: each step of both subdivisions adds four quads, 24 indices. Zero
    // subdivisions still leave five quads.
    const Case cases[] = {{1, 1, 16, 54}, {2, 2, 32, 78}, {0, 0, 13, 30}};
    const video::SColor foot(255, 200, 100, 50), tail(0, 1, 2, 3);
    for (const Case& c : cases) {
        CVolumeLightSceneNode* light = new CVolumeLightSceneNode(-1, c.u, c.v, foot, tail);
        EXPECT_EQ(light->getMeshBuffer()->getVertexCount(), c.vertices) << c.u;
        EXPECT_EQ(light->getMeshBuffer()->getIndexCount(), c.indices) << c.u;
        light->drop();
    }

    CVolumeLightSceneNode* light = new CVolumeLightSceneNode(-1, 1, 1, foot, tail);
    const u16* idx = static_cast<const u16*>(light->getMeshBuffer()->getIndices());
    // Two triangles share the diagonal from corner 0 to corner 2 and close the rectangle at y = 0,
    // whose corners carry the foot colour.
    const u16 first[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(idx[i], first[i]);
    const video::S3DVertex* v = static_cast<const video::S3DVertex*>(light->getMeshBuffer()->getVertices());
    EXPECT_EQ(v[0].Pos, core::vector3d<f32>(-0.5f, 0, 0.5f));
    EXPECT_EQ(v[3].Pos, core::vector3d<f32>(-0.5f, 0, -0.5f));
    EXPECT_EQ(v[3].TCoords, core::vector2d<f32>(0, 0));
    EXPECT_EQ(v[2].Color, foot);
    // The raised point over the corner (-0.5, 0, 0.5).
    bool found = false;
    // The point is searched for by position, so the test does not fix its index. It lies 1.2 from
    // the corner, along the ray from (0, -9.6, 0) through it, where 9.6 is the default distance 8
    // times the height 1.2. The X offset is 0.5 / 9.626 * 1.2 = 0.0623.
    for (u32 i = 0; i < light->getMeshBuffer()->getVertexCount(); ++i)
        if (std::fabs(v[i].Pos.X + 0.562331f) < 1e-5f && std::fabs(v[i].Pos.Y - 1.196758f) < 1e-5f &&
            std::fabs(v[i].Pos.Z - 0.562331f) < 1e-5f) {
            found = true;
            EXPECT_EQ(v[i].Color, tail);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(light->getType(), ESNT_CUBE);
    EXPECT_EQ(light->getMaterial(0).getMaterialType(), video::EMT_ONETEXTURE_BLEND);
    EXPECT_EQ(light->getMaterial(0).MaterialTypeParam, 66566.f);
    EXPECT_FALSE(light->getMaterial(0).getFlag(video::EMF_LIGHTING));
    // Each setter rebuilds the buffer at once, so the count matches the 2 by 2 case without a draw
    // in between.
    light->setSubDivideU(2);
    light->setSubDivideV(2);
    EXPECT_EQ(light->getMeshBuffer()->getIndexCount(), 78u);
    light->drop();
}

TEST(VolumeLightSceneNodeTest, AttributesAndClones)
{
    const struct {
        f32 distance;
        s32 u;
        f32 wantDistance;
        u32 wantU;
    } cases[] = {{3.f, 0, 8.f, 1}, {12.f, 5, 12.f, 5}};
    for (const auto& c : cases) {
        CVolumeLightSceneNode* light = new CVolumeLightSceneNode(-1);
        io::CAttributes* in = new io::CAttributes();
        in->addFloat("lpDistance", c.distance);
        in->addInt("subDivideU", c.u);
        in->addInt("subDivideV", 2);
        in->addVector3d("lightDimension", core::vector3d<f32>(2, 3, 4));
        in->addBool("Visible", true);
        light->deserializeAttributes(in);
        EXPECT_EQ(light->getLightDistance(), c.wantDistance);
        EXPECT_EQ(light->getSubDivideU(), c.wantU);
        light->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);

        CVolumeLightSceneNode* copy = static_cast<CVolumeLightSceneNode*>(light->clone());
        EXPECT_EQ(copy->getParent(), nullptr);
        // The clone has the default distance and dimensions, not the 12 or (2, 3, 4) just read in,
        // but it does take over the material flags.
        EXPECT_EQ(copy->getLightDistance(), 8.f);
        EXPECT_EQ(copy->getLightDimensions(), core::vector3d<f32>(1, 1.2f, 1));
        EXPECT_TRUE(copy->getMaterial(0).getFlag(video::EMF_WIREFRAME));
        copy->drop();
        in->drop();
        light->drop();
    }

    scenetest::SceneFixture f;
    // The scene owns this light, so unlike the ones above it is not dropped here.
    ISceneNode* light = f.Mgr->addVolumeLightSceneNode();
    light->setVisible(false);
    f.Smgr->drawAll();
    // The list is empty after the hidden frame, so the single buffer counted later must come from
    // the visible one.
    EXPECT_TRUE(f.Driver->DrawnBuffers.empty());
    light->setVisible(true);
    f.Smgr->drawAll();
    EXPECT_EQ(f.Driver->DrawnBuffers.size(), 1u);
}

} // namespace
