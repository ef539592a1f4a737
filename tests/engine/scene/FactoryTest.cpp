/*
 * Tests the default node and animator factories, which turn a name or type into an object attached
 * to a parent or target. Nodes come back owned by the scene, whereas a created animator also
 * carries a reference for the caller, who has to drop it. Lookups by index, type and name are
 * checked at their limits, and the last test follows a deletion animator through its timeout.
 */
#include "SceneTestSupport.h"

#include "ICameraSceneNode.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "os.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

TEST(Factories, EveryListedNodeNameCreatesItsKindOrNothingWhereTheAddRefuses)
{
    struct Case { const char* name; bool made; ESCENE_NODE_TYPE type; };
    // A false entry is either a known name whose node lacks something it needs, or a name the
    // factory does not know. Names are case sensitive, so "Camera" fails where "camera" works, and
    // a null name yields null.
    const Case cases[] = {
        {"cube", true, ESNT_CUBE},
        {"sphere", true, ESNT_SPHERE},
        {"text", false, ESNT_TEXT},            // no font
        {"waterSurface", false, ESNT_WATER_SURFACE}, // no mesh
        {"terrain", true, ESNT_TERRAIN},
        {"skyBox", true, ESNT_SKY_BOX},
        {"shadowVolume", false, ESNT_SHADOW_VOLUME},
        {"octTree", true, ESNT_OCT_TREE},
        {"mesh", true, ESNT_MESH},
        {"light", true, ESNT_LIGHT},
        {"empty", true, ESNT_EMPTY},
        {"dummyTransformation", true, ESNT_DUMMY_TRANSFORMATION},
        {"camera", true, ESNT_CAMERA},
        {"billBoard", true, ESNT_BILLBOARD},
        {"animatedMesh", true, ESNT_ANIMATED_MESH},
        {"particleSystem", true, ESNT_PARTICLE_SYSTEM},
        {"cameraMaya", true, ESNT_CAMERA},
        {"cameraFPS", true, ESNT_CAMERA},
        {"Camera", false, ESNT_UNKNOWN},
        {0, false, ESNT_UNKNOWN},
    };
    scenetest::SceneFixture f;
    ISceneNode* parent = f.Mgr->addEmptySceneNode();
    for (const Case& c : cases) {
        ISceneNode* node = f.Mgr->addSceneNode(c.name, parent);
        EXPECT_EQ(node != nullptr, c.made) << (c.name ? c.name : "null");
        if (node) {
            EXPECT_EQ(node->getType(), c.type) << c.name;
            EXPECT_EQ(node->getParent(), parent) << c.name;
            // The parent holds one reference. A camera that is active at this moment has a second
            // one from the manager.
            EXPECT_EQ(node->getReferenceCount(), node == f.Mgr->getActiveCamera() ? 2 : 1) << c.name;
        }
    }
}

TEST(Factories, CameraByNameBecomesTheActiveCamera)
{
    scenetest::SceneFixture f;
    ISceneNode* node = f.Mgr->addSceneNode("camera");
    ASSERT_NE(node, nullptr);
    ICameraSceneNode* cam = f.Mgr->getActiveCamera();
    EXPECT_EQ(cam, node);
    // Creation by name takes no position or target, so these are the defaults. With no parent
    // given, the node goes under the root.
    EXPECT_EQ(cam->getPosition(), core::vector3d<f32>(0, 0, 0));
    EXPECT_EQ(cam->getTarget(), core::vector3d<f32>(0, 0, 100));
    EXPECT_EQ(node->getParent(), f.Mgr->getRootSceneNode());
}

TEST(Factories, NodeFactoryIndexQueries)
{
    scenetest::SceneFixture f;
    ISceneNodeFactory* factory = f.Mgr->getDefaultSceneNodeFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->getCreatableSceneNodeTypeCount(), 18u);
    EXPECT_EQ(factory->getCreateableSceneNodeType(0), ESNT_CUBE);
    // Pins the number itself, since the comparison with the enum constant above would still pass
    // if the constant changed.
    EXPECT_EQ((u32)factory->getCreateableSceneNodeType(0), 0x65627563u);
    // Valid indices run from 0 to 17, so 18 is the first one past the end. It gives the unknown
    // type or a null name.
    EXPECT_EQ(factory->getCreateableSceneNodeType(18), ESNT_UNKNOWN);
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(18u), nullptr);
    EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(17u), "cameraFPS");
    // The name lookup has two overloads, one by index and one by type; a type value passed here is
    // searched for, not used as a position.
    EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(ESNT_DUMMY_TRANSFORMATION), "dummyTransformation");
    // A type that exists but is not in the factory's list has no name there.
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(ESNT_SCENE_MANAGER), nullptr);
}

TEST(Factories, AnimatorsByNameAttachToTheTarget)
{
    scenetest::SceneFixture f;
    ISceneNodeAnimatorFactory* factory = f.Mgr->getDefaultSceneNodeAnimatorFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->getCreatableSceneNodeAnimatorTypeCount(), 9u);
    struct Case { const char* name; ESCENE_NODE_ANIMATOR_TYPE type; };
    const Case cases[] = {
        {"flyCircle", ESNAT_FLY_CIRCLE}, {"flyStraight", ESNAT_FLY_STRAIGHT},
        {"followSpline", ESNAT_FOLLOW_SPLINE}, {"rotation", ESNAT_ROTATION},
        {"texture", ESNAT_TEXTURE}, {"deletion", ESNAT_DELETION},
        {"collisionResponse", ESNAT_COLLISION_RESPONSE}, {"cameraFPS", ESNAT_CAMERA_FPS},
        {"cameraMaya", ESNAT_CAMERA_MAYA},
    };
    for (const Case& c : cases) {
        // A fresh node for each case keeps the animator count below at 1.
        ISceneNode* node = f.Mgr->addEmptySceneNode();
        ISceneNodeAnimator* a = factory->createSceneNodeAnimator(c.name, node);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->getType(), c.type) << c.name;
        EXPECT_EQ(node->getAnimators().size(), 1u) << c.name;
        // One reference is the node's and one is the caller's, which the drop at the end of the
        // loop body gives back.
        EXPECT_EQ(a->getReferenceCount(), 2) << c.name;
        EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(c.type), c.name);
        a->drop();
    }
    ISceneNode* node = f.Mgr->addEmptySceneNode();
    EXPECT_EQ(factory->createSceneNodeAnimator("unknown", node), nullptr);
    // Nine types make 9 the first value past the end. Neither failed call may leave anything
    // attached to the node.
    EXPECT_EQ(factory->createSceneNodeAnimator((ESCENE_NODE_ANIMATOR_TYPE)9, node), nullptr);
    EXPECT_EQ(node->getAnimators().size(), 0u);
    EXPECT_EQ(factory->getCreateableSceneNodeAnimatorType(9), ESNAT_UNKNOWN);
    EXPECT_EQ(factory->getCreateableSceneNodeAnimatorTypeName(9u), nullptr);
}

TEST(Factories, DeletionAnimatorByNameRemovesTheNodeFiveSecondsLater)
{
    scenetest::SceneFixture f;
    // The timeout counts from the time of creation, so the clock must be set before the factory
    // call.
    os::Timer::setTime(20000);
    ISceneNode* node = f.Mgr->addEmptySceneNode();
    ISceneNodeAnimator* a = f.Mgr->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("deletion", node);
    a->drop();
    // The deadline is 20000 + 5000 = 25000. At exactly that time the node still stays; one
    // millisecond later it goes.
    node->OnAnimate(25000);
    f.Mgr->drawAll();
    EXPECT_EQ(node->getParent(), f.Mgr->getRootSceneNode());
    node->OnAnimate(25001);
    f.Mgr->drawAll();
    // Checked through the root, because the node pointer may no longer be valid once the scene has
    // let go of it.
    EXPECT_EQ(f.Mgr->getRootSceneNode()->getChildren().size(), 0u);
}
