/*
 * Steps the collision response animator through hand-picked times in milliseconds and checks where
 * its node ends up. World owns the driver, scene manager and triangle selector, and its helpers
 * hand out nodes and animators that work on them. A motion test moves the node with setPosition
 * and then calls animateNode with a later time; the way from the last position to the new one is
 * the wished movement, which the triangles may cut short. Calls build on each other, so their
 * order and times matter.
 */
#include "QueryTestSupport.h"

#include "CAttributes.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "CTriangleSelector.h"
#include "ICameraSceneNode.h"
#include "ISceneNodeAnimatorCollisionResponse.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;
using querytest::near;
using querytest::vertex;

namespace {

/// A scene over a null driver with a floor y = 0 for x below `floorEnd` and a
/// wall x = 10 facing -x.
struct World
{
    explicit World(f32 floorEnd = 50)
    {
        Driver = new video::CNullDriver(0, core::dimension2d<s32>(320, 480));
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
        // Vertices 0 to 3 span the floor and 4 to 7 the wall, which also reaches 50 units below
        // the floor.
        SMesh* mesh = querytest::makeMesh(
            {vertex(-50, 0, -50), vertex(-50, 0, 50), vertex(floorEnd, 0, -50), vertex(floorEnd, 0, 50),
             vertex(10, -50, -50), vertex(10, -50, 50), vertex(10, 50, -50), vertex(10, 50, 50)},
            {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6});
        Selector = new CTriangleSelector(mesh, 0);
        mesh->drop();
    }
    ~World()
    {
        Selector->drop();
        Smgr->drop();
        Driver->drop();
    }

    // The scene root holds its own reference after addChild, so the drop leaves it as owner. The
    // returned pointer is borrowed: callers don't drop it, and it ends with the scene.
    querytest::BoxNode* node(const core::vector3df& at)
    {
        querytest::BoxNode* n = new querytest::BoxNode(-1, at);
        Smgr->getRootSceneNode()->addChild(n);
        n->drop();
        return n;
    }

    // The collision shape is a sphere of radius 1 without offset. The caller owns the returned
    // animator and must drop it.
    ISceneNodeAnimatorCollisionResponse* animator(ISceneNode* n, const core::vector3df& gravityPerSecond)
    {
        return Smgr->createCollisionResponseAnimator(Selector, n, core::vector3df(1, 1, 1), gravityPerSecond,
                                                     core::vector3df(0, 0, 0), 0.0005f);
    }

    video::CNullDriver* Driver;
    CSceneManager* Smgr;
    CTriangleSelector* Selector;
};

} // namespace

TEST(CollisionResponseAnimator, StoresGravityPerMillisecondAndClonesIt)
{
    World w;
    querytest::BoxNode* n = w.node(core::vector3df(0, 5, 0));
    ISceneNodeAnimatorCollisionResponse* a = w.animator(n, core::vector3df(0, -1000, 0));
    EXPECT_EQ(a->getGravity(), core::vector3df(0, -1, 0));
    EXPECT_EQ(a->getType(), ESNAT_COLLISION_RESPONSE);
    EXPECT_EQ(a->getWorld(), w.Selector);
    // One reference is the fixture's, the other the animator's. The final count of 1 needs the
    // clone to give back its share too.
    EXPECT_EQ(w.Selector->getReferenceCount(), 2);
    ISceneNodeAnimatorCollisionResponse* clone = static_cast<ISceneNodeAnimatorCollisionResponse*>(a->createClone());
    EXPECT_EQ(clone->getGravity(), core::vector3df(0, -1, 0));
    EXPECT_EQ(clone->getEllipsoidRadius(), core::vector3df(1, 1, 1));
    clone->drop();
    a->setGravity(core::vector3df(0, -3, 0)); // stored as given
    EXPECT_EQ(a->getGravity(), core::vector3df(0, -3, 0));
    a->drop();
    EXPECT_EQ(w.Selector->getReferenceCount(), 1);
}

TEST(CollisionResponseAnimator, StandsOnTheFloorFallsOffItsEdgeAndStopsAtWalls)
{
    World w(0); // the floor ends at x = 0
    querytest::BoxNode* n = w.node(core::vector3df(-5, 1, 0));
    ISceneNodeAnimatorCollisionResponse* a = w.animator(n, core::vector3df(0, -100, 0)); // -0.1 per ms

    // Standing: each step is pulled down by one gravity step and stopped by the floor.
    for (u32 t = 10; t <= 30; t += 10) {
        a->animateNode(n, t);
        EXPECT_NEAR(n->getPosition().Y, 1.f, 1e-3f);
        EXPECT_FALSE(a->isFalling());
    }
    // Walking off the edge: the first step without ground starts the fall.
    n->setPosition(core::vector3df(2, 1, 0));
    a->animateNode(n, 40);
    EXPECT_TRUE(a->isFalling());
    const f32 y40 = n->getPosition().Y;
    // The first step without ground moves by one plain gravity step, 1 - 0.1 = 0.9, and time 40
    // becomes the start from which the fall is measured.
    EXPECT_NEAR(y40, 0.9f, 1e-3f);
    a->animateNode(n, 50); // gravity x (50 - 40) x (50 - 40)
    EXPECT_NEAR(n->getPosition().Y, y40 - 0.1f * 100, 1e-3f);
    // Time since the start of the fall counts as well as the step length: 0.1 x 15 x 5 = 7.5.
    a->animateNode(n, 55); // gravity x (55 - 40) x (55 - 50)
    EXPECT_NEAR(n->getPosition().Y, y40 - 0.1f * 100 - 0.1f * 75, 1e-3f);
    a->drop();

    // A node that neither moves nor has gravity is left alone, and its last position follows it.
    querytest::BoxNode* still = w.node(core::vector3df(-5, 7, 0));
    ISceneNodeAnimatorCollisionResponse* b = w.animator(still, core::vector3df(0, 0, 0));
    b->animateNode(still, 10);
    EXPECT_EQ(still->getPosition(), core::vector3df(-5, 7, 0));
    EXPECT_FALSE(b->isFalling());
    // Pushed into the wall: stopped one radius in front of it.
    still->setPosition(core::vector3df(20, 7, 0));
    // The wished movement runs from the remembered x = -5 to 20 and crosses the wall at 10, so the
    // centre ends at 10 - 1 = 9.
    b->animateNode(still, 20);
    EXPECT_NEAR(still->getPosition().X, 9.f, 1e-3f);
    // Without a world nothing happens until one is set again.
    b->setWorld(0);
    still->setPosition(core::vector3df(30, 7, 0));
    b->animateNode(still, 30);
    EXPECT_EQ(still->getPosition(), core::vector3df(30, 7, 0));
    b->drop();
}

TEST(CollisionResponseAnimator, ACameraStoppedByAWallKeepsItsViewDirection)
{
    World w;
    ICameraSceneNode* cam = w.Smgr->addCameraSceneNode(0, core::vector3df(5, 5, 0), core::vector3df(5, 5, 10), -1);
    ISceneNodeAnimatorCollisionResponse* a = w.animator(cam, core::vector3df(0, 0, 0));
    cam->setPosition(core::vector3df(15, 5, 0));
    // Position and target move together, so the view direction is (0, 0, 10) before the step. The
    // wall takes the camera back from 15 to 9, and the target must shift by the same -6 or the
    // camera would turn.
    cam->setTarget(core::vector3df(15, 5, 10));
    a->animateNode(cam, 10);
    EXPECT_NEAR(cam->getPosition().X, 9.f, 1e-3f);
    EXPECT_TRUE(near(cam->getTarget() - cam->getPosition(), core::vector3df(0, 0, 10), 1e-3f));
    a->drop();
}

TEST(CollisionResponseAnimator, AttributesKeepRadiusGravityTranslationAndTheCameraFlag)
{
    World w;
    querytest::BoxNode* n = w.node(core::vector3df(0, 5, 0));
    ISceneNodeAnimatorCollisionResponse* a = w.Smgr->createCollisionResponseAnimator(
        w.Selector, n, core::vector3df(1, 2, 3), core::vector3df(0, -500, 0), core::vector3df(0, 4, 0), 0.0005f);
    io::CAttributes attrs;
    a->serializeAttributes(&attrs);
    ASSERT_EQ(attrs.getAttributeCount(), 4u);
    EXPECT_STREQ(attrs.getAttributeName(0), "Radius");
    EXPECT_STREQ(attrs.getAttributeName(3), "AnimateCameraTarget");

    // Starts without a node and with other values, so the ones read back below come from the
    // attributes.
    ISceneNodeAnimatorCollisionResponse* b = w.animator(0, core::vector3df(0, 0, 0));
    attrs.setAttribute("AnimateCameraTarget", false);
    b->deserializeAttributes(&attrs);
    EXPECT_EQ(b->getEllipsoidRadius(), core::vector3df(1, 2, 3));
    // The attributes carry the per-millisecond value: -500 became -0.5 on creation and is not
    // divided again on reading.
    EXPECT_EQ(b->getGravity(), core::vector3df(0, -0.5f, 0));
    EXPECT_EQ(b->getEllipsoidTranslation(), core::vector3df(0, 4, 0));
    io::CAttributes again;
    b->serializeAttributes(&again);
    EXPECT_FALSE(again.getAttributeAsBool("AnimateCameraTarget"));
    a->drop();
    b->drop();
}
