// Cube and sphere nodes: geometry, attributes, drawing and clones.

#include "NodeTestSupport.h"

#include "CAttributes.h"
#include "CCubeSceneNode.h"
#include "CSphereSceneNode.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

const core::vector3d<f32> kZero(0, 0, 0);
const core::vector3d<f32> kOne(1, 1, 1);

TEST(CubeSceneNodeTest, GeometryFollowsTheSize)
{
    struct Case {
        f32 size;
        core::vector3d<f32> vertex0, vertex5;
        f32 half;
    };
    const Case cases[] = {
        {10.f, core::vector3d<f32>(-5, -5, -5), core::vector3d<f32>(5, 5, 5), 5.f},
        {-2.f, core::vector3d<f32>(1, 1, 1), core::vector3d<f32>(-1, -1, -1), 1.f},
    };
    for (const Case& c : cases) {
        CCubeSceneNode* cube = new CCubeSceneNode(c.size, 1, kZero, kZero, kOne);
        const IMeshBuffer* mb = cube->getMesh()->getMeshBuffer(0);
        ASSERT_EQ(mb->getVertexCount(), 12u);
        ASSERT_EQ(mb->getIndexCount(), 36u);
        EXPECT_EQ(*mb->getPosition(0), c.vertex0) << c.size;
        EXPECT_EQ(*mb->getPosition(5), c.vertex5) << c.size;
        EXPECT_EQ(cube->getBoundingBox(), core::aabbox3d<f32>(-c.half, -c.half, -c.half, c.half, c.half, c.half));
        EXPECT_EQ(cube->getMesh()->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
        EXPECT_EQ(cube->getType(), ESNT_CUBE);
        cube->drop();
    }
}

TEST(CubeSceneNodeTest, AttributesRaiseTinySizes)
{
    CCubeSceneNode* cube = new CCubeSceneNode(3.f, 1, kZero, kZero, kOne);
    io::CAttributes* attr = new io::CAttributes();
    cube->serializeAttributes(attr);
    EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("Size"), 3.f);
    attr->setAttribute("Size", 0.f);
    cube->deserializeAttributes(attr);
    EXPECT_FLOAT_EQ(cube->getSize(), 0.0001f);
    attr->drop();
    cube->drop();
}

TEST(CubeSceneNodeTest, DrawsInTheAutomaticPassAndClonesParentless)
{
    scenetest::SceneFixture f;
    ISceneNode* cube = f.Mgr->addCubeSceneNode(2.f, 0, 4, core::vector3d<f32>(1, 2, 3));
    cube->getMaterial(0).setMaterialType(scenetest::kTransparentType);
    f.Smgr->drawAll();
    ASSERT_EQ(f.Driver->DrawnBuffers.size(), 1u);
    EXPECT_EQ(f.Driver->Materials.back().getMaterialType(), scenetest::kTransparentType);
    EXPECT_EQ(f.Driver->WorldTransforms.back().getTranslation(), core::vector3d<f32>(1, 2, 3));

    ISceneNode* copy = cube->clone();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getPosition(), core::vector3d<f32>(1, 2, 3));
    EXPECT_EQ(copy->getMaterial(0).getMaterialType(), scenetest::kTransparentType);
    EXPECT_EQ(copy->getBoundingBox(), cube->getBoundingBox());
    copy->drop();
}

TEST(SphereSceneNodeTest, AttributesRebuildOnlyOnChange)
{
    CSphereSceneNode* sphere = new CSphereSceneNode(2.f, 8, 6, 0, 0, 1, kZero, kZero, kOne);
    EXPECT_EQ(sphere->getType(), ESNT_SPHERE);
    // Held, so a rebuilt mesh can never reuse its address.
    IMesh* first = sphere->getMesh();
    ASSERT_NE(first, nullptr);
    first->grab();
    EXPECT_NEAR(sphere->getBoundingBox().MaxEdge.Y, 2.f, 1e-4f);

    io::CAttributes* attr = new io::CAttributes();
    sphere->serializeAttributes(attr);
    sphere->deserializeAttributes(attr);
    EXPECT_EQ(sphere->getMesh(), first);

    io::CAttributes* counts = new io::CAttributes();
    counts->addFloat("Radius", 2.f);
    counts->addInt("PolyCountX", 0);
    counts->addInt("PolyCountY", 0);
    counts->addInt("PolyCount", 12);
    sphere->deserializeAttributes(counts);
    EXPECT_NE(sphere->getMesh(), first);
    io::CAttributes* out = new io::CAttributes();
    sphere->serializeAttributes(out);
    EXPECT_EQ(out->getAttributeAsInt("PolyCountX"), 12);
    EXPECT_EQ(out->getAttributeAsInt("PolyCountY"), 12);
    first->drop();
    out->drop();
    counts->drop();
    attr->drop();
    sphere->drop();
}

TEST(SphereSceneNodeTest, DrawsItsFirstBufferAndClonesUnderTheParent)
{
    scenetest::SceneFixture f;
    ISceneNode* holder = f.Mgr->addEmptySceneNode();
    ISceneNode* sphere = f.Mgr->addSphereSceneNode(1.f, 8, holder);
    f.Smgr->drawAll();
    ASSERT_EQ(f.Driver->DrawnBuffers.size(), 1u);

    CSphereSceneNode* s = static_cast<CSphereSceneNode*>(sphere);
    ISceneNode* copy = s->clone(0);
    EXPECT_EQ(copy->getParent(), holder);
    ISceneNode* other = s->clone(f.Smgr->getRootSceneNode());
    EXPECT_EQ(other->getParent(), f.Smgr->getRootSceneNode());
    EXPECT_EQ(sphere->clone(), nullptr);
}

} // namespace
