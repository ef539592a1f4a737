// The planar shadow's projection and which nodes of its source it draws.

#include "CFakeShadowSceneNode.h"

#include "CFileSystem.h"
#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IFileSystem.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zoz;
using core::vector3df;

namespace {

// The tolerance of 0.001 absorbs the rounding of the square root and the matrix arithmetic. EXPECT
// lets the check report each wrong axis.
void ExpectNear(const vector3df& expected, const vector3df& actual)
{
    EXPECT_NEAR(expected.X, actual.X, 1e-3f);
    EXPECT_NEAR(expected.Y, actual.Y, 1e-3f);
    EXPECT_NEAR(expected.Z, actual.Z, 1e-3f);
}

TEST(FakeShadow, PointsAreProjectedAlongTheLightOntoTheGround)
{
    struct Case {
        vector3df planePoint, planeNormal, light, point, shadow;
    };
    const float r = std::sqrt(0.5f);
    // The shadow is where the ray from the point along the light meets the plane. In the first
    // case the point is 10 above the ground and the light moves 1 in X and Z for each unit down,
    // giving (10, 0, 10). In the third the plane is x + y = 0, so a vertical ray at x = 10 ends at
    // y = -10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, {1, -1, 1}, {0, 10, 0}, {10, 0, 10}},
        {{0, 5, 0}, {0, 1, 0}, {0, -1, 0}, {3, 20, 4}, {3, 5, 4}},
        {{0, 0, 0}, {r, r, 0}, {0, -1, 0}, {10, 50, 0}, {10, -10, 0}},
        // A normal that is not of unit length describes the same plane.
        {{0, 5, 0}, {0, 2, 0}, {0.4f, -1, 0.3f}, {0, 15, 0}, {4, 5, 3}},
    };
    for (const Case& c : cases) {
        CFakeShadowSceneNode node(nullptr, nullptr, -1);
        vector3df point = c.planePoint, normal = c.planeNormal;
        node.SetupGroundPlane(&point, &normal);
        core::CMatrix4<float> m;
        CFakeShadowSceneNode::buildShadowMatrix(m, c.light, node.m_GroundPlane);
        vector3df p = c.point;
        m.transformVect(p);
        ExpectNear(c.shadow, p);
    }
}

/// Counts mesh buffers drawn and keeps the world transforms set.
class RecordingDriver : public video::CNullDriver {
public:
    explicit RecordingDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(480, 320)) {}
    // Matrices are only recorded, not passed to the base. With drawMeshBuffer this gives two lists
    // in call order, which the tests match by index.
    void setTransform(video::E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override
    {
        if (state == video::ETS_WORLD)
            worlds.push_back(mat);
    }
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override { drawn.push_back(mb); }
    std::vector<core::CMatrix4<f32>> worlds;
    std::vector<const scene::IMeshBuffer*> drawn;
};

/// A mesh node that reports a Collada node type.
class TypedMeshNode : public scene::IMeshSceneNode {
public:
    TypedMeshNode(scene::ISceneNode* parent, scene::ISceneManager* smgr, scene::ESCENE_NODE_TYPE type, bool withMesh)
        : IMeshSceneNode(parent, smgr, -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1))
        , m_type(type)
    {
        if (withMesh) {
            m_mesh = new scene::SMesh;
            buffer = new scene::SMeshBuffer;
            m_mesh->addMeshBuffer(buffer);
            // The mesh holds its own reference after addMeshBuffer, so this drop gives up the
            // creator's and the buffer lives as long as the mesh.
            buffer->drop();
        }
    }
    ~TypedMeshNode() override
    {
        if (m_mesh)
            m_mesh->drop();
    }
    // Draws nothing, so the buffers that the driver records during drawAll come from the shadow
    // and not from the source itself.
    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return m_box; }
    scene::ESCENE_NODE_TYPE getType() const override { return m_type; }
    void setMesh(scene::IMesh*) override {}
    scene::IMesh* getMesh() override { return m_mesh; }
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return false; }

    scene::IMeshBuffer* buffer = nullptr;

private:
    scene::ESCENE_NODE_TYPE m_type;
    scene::SMesh* m_mesh = nullptr;
    core::aabbox3d<f32> m_box{-2, 0, -2, 2, 8, 2};
};

class FakeShadowScene : public ::testing::Test {
protected:
    FakeShadowScene()
    {
        fs = io::createFileSystem();
        driver = new RecordingDriver(fs);
        smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
    }
    ~FakeShadowScene() override
    {
        // Released in the reverse order of creation, because the scene manager was built on the
        // driver and both on the file system.
        smgr->drop();
        driver->drop();
        fs->drop();
    }
    // Packs the first four characters of type into the node type id. The parent must not be null:
    // after the drop it is what keeps the returned node alive.
    TypedMeshNode* Add(scene::ISceneNode* parent, const char type[5], bool withMesh = true)
    {
        auto* node = new TypedMeshNode(parent, smgr, (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID(type[0], type[1], type[2], type[3]),
                                       withMesh);
        node->drop(); // the parent keeps it
        return node;
    }
    io::IFileSystem* fs;
    RecordingDriver* driver;
    scene::CSceneManager* smgr;
};

TEST_F(FakeShadowScene, DrawsColladaMeshesOfTheSourceUpToTheStopNode)
{
    TypedMeshNode* model = Add(smgr->getRootSceneNode(), "daem");
    model->setPosition(vector3df(0, 10, 0));
    // The shadow is rendered directly below, without a drawAll to refresh transforms, so the new
    // position has to be brought into the absolute transform here.
    model->updateAbsolutePosition(false);
    TypedMeshNode* skin = Add(model, "daes");
    TypedMeshNode* other = Add(model, "cube");   // not a Collada mesh: nothing of its own
    TypedMeshNode* under = Add(other, "daem");   // but its children are visited
    TypedMeshNode* hidden = Add(model, "daem");
    hidden->setVisible(false);
    Add(hidden, "daem"); // under a hidden node: nothing
    TypedMeshNode* noMesh = Add(model, "daem", false);
    TypedMeshNode* wind = Add(model, "daem");
    Add(model, "daem"); // after the stop node: nothing

    CFakeShadowSceneNode shadow(nullptr, smgr, -1);
    EXPECT_EQ(-1.0f, shadow.getBoundingBox().MinEdge.X);
    shadow.SetSource(model);
    EXPECT_EQ(8.0f, shadow.getBoundingBox().MaxEdge.Y);
    // The stop node is exclusive: wind has a mesh of its own, yet its buffer is not in the
    // expected list.
    shadow.m_pStopNode = wind;
    shadow.render(nullptr);

    ASSERT_EQ((std::vector<const scene::IMeshBuffer*>{model->buffer, skin->buffer, under->buffer}), driver->drawn);
    (void)noMesh;
    ASSERT_EQ(3u, driver->worlds.size());
    // The model's origin is placed by the model, then projected.
    vector3df p(0, 0, 0);
    driver->worlds[0].transformVect(p);
    ExpectNear(vector3df(10, 0, 10), p);
    // A skin's vertices are already in world space: projected only.
    p = vector3df(0, 10, 0);
    // Had the model's offset of 10 been applied as well, the point would be 20 high and land at
    // (20, 0, 20).
    driver->worlds[1].transformVect(p);
    ExpectNear(vector3df(10, 0, 10), p);
}

TEST_F(FakeShadowScene, NothingWithoutSourceOrWhenDisabled)
{
    TypedMeshNode* model = Add(smgr->getRootSceneNode(), "daem");
    CFakeShadowSceneNode shadow(nullptr, smgr, -1);
    shadow.render(nullptr);
    shadow.SetSource(model);
    shadow.m_bEnabled = 0;
    shadow.render(nullptr);
    EXPECT_TRUE(driver->drawn.empty());
    // Turning the same node back on gives exactly one draw, which shows that the flag, and not a
    // lost source, kept the second render empty.
    shadow.m_bEnabled = 1;
    shadow.render(nullptr);
    EXPECT_EQ(1u, driver->drawn.size());
}

TEST_F(FakeShadowScene, RegistersForDrawingOnlyWithASource)
{
    TypedMeshNode* model = Add(smgr->getRootSceneNode(), "daem");
    auto* shadow = new CFakeShadowSceneNode(smgr->getRootSceneNode(), smgr, -1);
    // The root keeps the node alive after this drop, so the pointer stays usable until the scene
    // is released.
    shadow->drop();
    smgr->drawAll();
    EXPECT_TRUE(driver->drawn.empty());
    shadow->SetSource(model);
    smgr->drawAll();
    EXPECT_EQ(1u, driver->drawn.size());
    shadow->setVisible(false);
    smgr->drawAll();
    // The record is not cleared between passes, so a count still at 1 means the hidden shadow
    // added nothing in the third.
    EXPECT_EQ(1u, driver->drawn.size());
}

TEST(FakeShadow, ColourAndMaterial)
{
    CFakeShadowSceneNode node(nullptr, nullptr, -1);
    EXPECT_EQ(1u, node.getMaterialCount());
    EXPECT_EQ(CFakeShadowSceneNode::TYPE, node.getType());
    EXPECT_FALSE(node.getMaterial(0).getFlag(video::EMF_LIGHTING));
    EXPECT_TRUE(node.getMaterial(0).getFlag(video::EMF_BACK_FACE_CULLING));
    node.SetColor(0x80202020);
    EXPECT_EQ(video::SColor(0x80202020), node.getMaterial(0).getAmbientColor());
}

} // namespace
