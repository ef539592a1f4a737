/*
 * Covers two nodes that draw nothing themselves: one that just groups children and one whose
 * transformation is given as a matrix. The tests check default culling, how a matrix is split into
 * position, rotation and scale and put together again, and who owns a clone. Nodes made with new
 * are dropped by the test, while nodes made through the manager or adopted by a parent are not.
 */
#include "SceneTestSupport.h"

#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;

TEST(EmptyAndDummyNodes, CullingDefaultsAndTypes)
{
    CEmptySceneNode* e = new CEmptySceneNode(1);
    CDummyTransformationSceneNode* d = new CDummyTransformationSceneNode(2);
    EXPECT_EQ(e->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(d->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(e->getType(), ESNT_EMPTY);
    EXPECT_EQ(d->getType(), ESNT_DUMMY_TRANSFORMATION);
    EXPECT_EQ((u32)ESNT_EMPTY, MAKE_ZOZ_ID('e', 'm', 't', 'y'));
    e->drop();
    d->drop();
}

TEST(EmptyAndDummyNodes, EmptyNodeDrawsNothingButItsChildrenDraw)
{
    scenetest::SceneFixture f;
    std::vector<std::string> drawn;
    ISceneNode* group = f.Mgr->addEmptySceneNode();
    scenetest::PassNode* child = new scenetest::PassNode("child", ESNRP_SOLID, &drawn);
    group->addChild(child);
    // The group holds its own reference now, so the child stays alive.
    child->drop();
    f.Mgr->drawAll();
    // Exactly one entry means the child is rendered once, even though its parent has nothing to
    // render.
    EXPECT_EQ(drawn, std::vector<std::string>{"child@4"});
}

TEST(EmptyAndDummyNodes, MatrixSetsPositionRotationAndScale)
{
    struct Case { f32 scale; };
    const Case cases[] = {{1.f}, {2.f}};
    for (const Case& c : cases) {
        CDummyTransformationSceneNode* d = new CDummyTransformationSceneNode(-1);
        core::CMatrix4<f32> m;
        m.setRotationRadians(core::vector3d<f32>(0, 1.5707964f, 0));
        // Scales only the 3x3 part; the fourth column and the translation stay as they are.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[4 * i + j] *= c.scale;
        m[12] = 1; m[13] = 2; m[14] = 3;
        d->setRelativeTransformationMatrix(m);
        EXPECT_EQ(d->getPosition(), core::vector3d<f32>(1, 2, 3));
        EXPECT_NEAR(d->getScale().X, c.scale, 1e-5f);
        EXPECT_NEAR(d->getScale().Z, c.scale, 1e-5f);
        const core::quaternion& q = d->getRotation();
        // At scale 2 the quaternion still has length 1, so the scale must be divided out before
        // the rotation is extracted. Otherwise it would be counted in both.
        EXPECT_NEAR(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W, 1.f, 1e-5f);
        d->updateAbsolutePosition(false);
        // Without a parent the absolute matrix equals the relative one. Rebuilding it from the
        // three parts must give back all 16 entries of the input.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(d->getAbsoluteTransformation()[i], m[i], 1e-5f) << i << " scale " << c.scale;
        d->drop();
    }
}

TEST(EmptyAndDummyNodes, WritingTheStoredMatrixDoesNotMoveTheNode)
{
    CDummyTransformationSceneNode* d = new CDummyTransformationSceneNode(-1);
    // The returned reference allows writing to the stored matrix, but position, rotation and scale
    // are separate values that only the setter derives from it.
    d->getRelativeTransformationMatrix()[12] = 50.f;
    d->updateAbsolutePosition(false);
    EXPECT_EQ(d->getAbsolutePosition(), core::vector3d<f32>(0, 0, 0));
    ISceneNode* copy = d->clone();
    // The clone copies the stored matrix as it is, including a value that never reached the node's
    // position.
    EXPECT_EQ(static_cast<CDummyTransformationSceneNode*>(copy)->getRelativeTransformationMatrix()[12], 50.f);
    EXPECT_EQ(copy->getParent(), nullptr);
    copy->drop();
    d->drop();
}

TEST(EmptyAndDummyNodes, EmptyCloneBecomesASiblingOwnedByTheParent)
{
    scenetest::SceneFixture f;
    ISceneNode* parent = f.Mgr->addEmptySceneNode();
    CEmptySceneNode* source = static_cast<CEmptySceneNode*>(f.Mgr->addEmptySceneNode(parent, 5));
    ISceneNode* kid = f.Mgr->addDummyTransformationSceneNode(source, 6);
    (void)kid;
    // With null for both arguments the clone takes the parent and manager of its source.
    ISceneNode* copy = source->clone(0, 0);
    EXPECT_EQ(copy->getParent(), parent);
    // The single reference is the parent's, so the test must not drop the copy.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(copy->getSceneManager(), f.Mgr);
    // Children are cloned along with the node, and the copy of the child must know the manager
    // too.
    ASSERT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ((*copy->getChildren().begin())->getSceneManager(), f.Mgr);
    EXPECT_EQ(parent->getChildren().size(), 2u);
}
