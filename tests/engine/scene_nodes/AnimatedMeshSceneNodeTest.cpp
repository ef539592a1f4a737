// The animated mesh scene node: frame numbers in time, frame loops,
// transitions, joints and bone nodes of skinned meshes, drawing by pass and
// debug drawing, attributes and clones.

#include "NodeTestSupport.h"

#include "CAnimatedMeshSceneNode.h"
#include "CAttributes.h"
#include "CShadowVolumeSceneNode.h"
#include "IBoneSceneNode.h"
#include "os.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

// Every elapsed time in these tests is added to this clock value, which SetUp gives the engine
// timer. Starting above zero tells an absolute time from an elapsed one: with the clock at 1000,
// buildFrameNr(1100) has to count 100 ms, not 1100.
const u32 kStart = 1000;

// Counts how often a node reports the end of its animation. The test that reads Calls holds its
// own reference until the node has been dropped, so the counter is still alive when it is checked.
class EndCounter : public IAnimationEndCallBack
{
public:
    void OnAnimationEnded(IAnimatedMeshSceneNode* node) override
    {
        (void)node;
        ++Calls;
    }
    int Calls = 0;
};

/// An MD2 mesh of 200 frames with the built-in stand animation and one
/// named animation, "run".
class FakeMD2 : public IAnimatedMeshMD2
{
public:
    // framedMesh hands over a reference that this object owns and its destructor releases. One
    // real frame is enough, because the MD2 test looks at frame numbers and draws nothing.
    FakeMD2() : Frame(framedMesh(1)) {}
    ~FakeMD2() override { Frame->drop(); }
    u32 getMeshBufferCount() const override { return Frame->getMeshBufferCount(); }
    IMeshBuffer* getMeshBuffer(u32 i) const override { return Frame->getMeshBuffer(i); }
    IMeshBuffer* getMeshBuffer(const video::SMaterial& m) const override { return Frame->getMeshBuffer(m); }
    const core::aabbox3d<f32>& getBoundingBox() const override { return Frame->getBoundingBox(); }
    void setBoundingBox(const core::aabbox3d<f32>& box) override { Frame->setBoundingBox(box); }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on) override { Frame->setMaterialFlag(flag, on); }
    // Has to exceed the highest frame of either animation, 183, because a node clamps its loop to
    // the frame count. Reporting the single real frame instead would squeeze each loop to 0..0.
    u32 getFrameCount() const override { return 200; }
    // Returns the same mesh whatever frame is asked for, so the 200 frames exist in number but not
    // in shape.
    IMesh* getMesh(s32, s32, s32, s32) override { return Frame->getMesh(0); }
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }
    // Ignores the requested type: any built-in animation gets the stand loop.
    void getFrameLoop(EMD2_ANIMATION_TYPE, s32& begin, s32& end, s32& fps) const override
    {
        begin = 0;
        end = 159;
        fps = 36;
    }
    bool getFrameLoop(const c8* name, s32& begin, s32& end, s32& fps) const override
    {
        // An unknown or null name fails before the outputs are written, so the caller's begin, end
        // and fps keep their values.
        if (!name || std::string(name) != "run")
            return false;
        begin = 160;
        end = 183;
        fps = 28;
        return true;
    }
    s32 getAnimationCount() const override { return 1; }
    // Index 0 is the one valid animation; any other index, negative ones included, gives null.
    const c8* getAnimationName(s32 nr) const override { return nr == 0 ? "run" : 0; }

    SAnimatedMesh* Frame;
};

class AnimatedMeshSceneNodeTest : public ::testing::Test
{
protected:
    // Sets the clock before a test body makes a node, so loops and transitions begun there start
    // at 1000. Nothing moves the timer afterwards: time passes just through the values handed to
    // buildFrameNr and OnAnimate.
    void SetUp() override { os::Timer::setTime(kStart); }
    // The timer is static and outlives the fixture, so it is put back for whichever test runs
    // next.
    void TearDown() override { os::Timer::resetForTests(); }

    /// A parentless node on a fresh mesh of `frames` frames (the node keeps the mesh).
    CAnimatedMeshSceneNode* makeNode(u32 frames, bool withTransparent = false)
    {
        // With withTransparent the mesh carries a second, transparent buffer, which shows up as a
        // second material on the node.
        SAnimatedMesh* mesh = framedMesh(frames, withTransparent);
        CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(
            mesh, 1, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1));
        // Gives up the creator's reference and leaves the node's. The caller then owns the node
        // alone and must drop it, or hand it to a parent and drop it.
        mesh->drop();
        return node;
    }
};

TEST_F(AnimatedMeshSceneNodeTest, FrameNumbersFollowTime)
{
    struct Case {
        const char* what;
        bool looping;
        f32 fps;
        u32 elapsed;
        f32 frame;
        int endCalls;
    };
    // At 25 fps a frame takes 40 ms, so the loop 0..10 lasts 400 ms. At 450 ms a looping node is
    // 50 ms into its second round, at frame 1.25. Played once, 400 ms is exactly the end and not
    // yet reported; the callback comes at 401. The last case runs 1000 frames per millisecond, so
    // its loop lasts 0.01 ms and the result must still be a frame, here 0.
    const Case cases[] = {
        {"looping at 25 fps, 100 ms in", true, 25.f, 100, 2.5f, 0},
        {"looping wraps after 400 ms", true, 25.f, 450, 1.25f, 0},
        {"looping backwards starts at the end", true, -25.f, 100, 7.5f, 0},
        {"once, reaching the end", false, 25.f, 400, 10.f, 0},
        {"once, past the end, clamped and told", false, 25.f, 401, 10.f, 1},
        {"once backwards, past the start", false, -25.f, 500, 0.f, 1},
        {"no speed stays at the start", true, 0.f, 300, 0.f, 0},
        {"a loop shorter than a millisecond", true, 1e6f, 37, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh node per case keeps an ended animation or an earlier start time from leaking
        // into the next one.
        CAnimatedMeshSceneNode* node = makeNode(30);
        EndCounter* counter = new EndCounter();
        node->setAnimationEndCallback(counter);
        node->setLoopMode(c.looping);
        node->setAnimationSpeed(c.fps);
        // The sign of the speed decides where playback starts: at -25 fps it begins at frame 10,
        // and 100 ms later stands at 10 - 2.5 = 7.5.
        node->setFrameLoop(0, 10);
        EXPECT_FLOAT_EQ(node->buildFrameNr(kStart + c.elapsed), c.frame);
        EXPECT_EQ(counter->Calls, c.endCalls);
        node->drop();
        counter->drop();
    }
}

TEST_F(AnimatedMeshSceneNodeTest, FrameLoopsAreClampedToTheMesh)
{
    struct Case {
        u32 frames;
        s32 begin, end;
        s32 wantStart, wantEnd;
    };
    // Reversed bounds are swapped, then both are held within 0 and the last frame: 20..5 becomes
    // 5..20, and 0..100 on 30 frames becomes 0..29. A mesh of one frame always ends up with 0..0.
    const Case cases[] = {
        {30, 20, 5, 5, 20},
        {30, 0, 100, 0, 29},
        {30, -5, 3, 0, 3},
        {1, 0, 100, 0, 0},
        {1, 20, 5, 0, 0},
    };
    for (const Case& c : cases) {
        CAnimatedMeshSceneNode* node = makeNode(c.frames);
        // Succeeds even when the bounds had to be changed, so a caller learns the real loop from
        // the getters and not from the result.
        EXPECT_TRUE(node->setFrameLoop(c.begin, c.end));
        EXPECT_EQ(node->getStartFrame(), c.wantStart) << c.begin << ".." << c.end;
        EXPECT_EQ(node->getEndFrame(), c.wantEnd) << c.begin << ".." << c.end;
        node->drop();
    }

    // A new mesh plays all of its frames.
    CAnimatedMeshSceneNode* node = makeNode(30);
    EXPECT_EQ(node->getStartFrame(), 0);
    EXPECT_EQ(node->getEndFrame(), 29);
    node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, SetCurrentFrameContinuesFromThere)
{
    CAnimatedMeshSceneNode* node = makeNode(30);
    node->setFrameLoop(0, 10);
    // Playback is re-based so that frame 7.5 belongs to the present clock time, 1000. Forty
    // milliseconds later, at the default 25 fps, it is one frame further on.
    node->setCurrentFrame(7.5f);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 7.5f);
    EXPECT_FLOAT_EQ(node->buildFrameNr(kStart), 7.5f);
    EXPECT_FLOAT_EQ(node->buildFrameNr(kStart + 40), 8.5f);
    // Frame 50 lies outside the loop and is clamped to its end, 10.
    node->setCurrentFrame(50.f);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 10.f);

    node->OnAnimate(kStart + 40 + 40);
    // The loop was restarted at frame 10 (its end) 80 ms ago: 12 frames wrap to 2.
    EXPECT_FLOAT_EQ(node->getFrameNr(), 2.f);
    node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, StaticMeshFramesAreDrawnByPass)
{
    scenetest::SceneFixture f;
    CAnimatedMeshSceneNode* node = makeNode(4, true);
    f.Smgr->getRootSceneNode()->addChild(node);
    // The root node now holds a reference, so the one from makeNode can go; the node lives until
    // the fixture drops its scene manager.
    node->drop();
    node->setAnimationSpeed(10.f);
    node->setFrameLoop(0, 3);
    EXPECT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getType(), ESNT_ANIMATED_MESH);

    // At 10 fps, 200 ms are two frames, which stays inside the loop 0..3 without wrapping.
    node->OnAnimate(kStart + 200);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 2.f);
    f.Smgr->drawAll();
    // The timer still stands at 1000, so the buffers of frame 2 appear just if drawAll keeps the
    // frame picked by OnAnimate.
    IMesh* frame2 = node->getMesh()->getMesh(2);
    // The solid buffer in the solid pass, the transparent one in the transparent pass.
    ASSERT_EQ(f.Driver->DrawnBuffers.size(), 2u);
    EXPECT_EQ(f.Driver->DrawnBuffers[0], frame2->getMeshBuffer(0));
    EXPECT_EQ(f.Driver->DrawnBuffers[1], frame2->getMeshBuffer(1));

    // Debug: half transparency draws every buffer once, additively, and the
    // box is drawn once although the node is drawn in two passes.
    f.Driver->DrawnBuffers.clear();
    // Boxes is not cleared along with these lists, so the single box expected below also shows
    // that the first drawAll drew none.
    f.Driver->Materials.clear();
    node->setDebugDataVisible(EDS_HALF_TRANSPARENCY | EDS_BBOX);
    f.Smgr->drawAll();
    // Two additive draws come first, and one further draw makes three.
    ASSERT_EQ(f.Driver->DrawnBuffers.size(), 3u);
    EXPECT_EQ(f.Driver->Materials[0].getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(f.Driver->Materials[1].getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(f.Driver->Boxes.size(), 1u);
}

TEST_F(AnimatedMeshSceneNodeTest, ExtraFrameBuffersWithoutMaterialsAreNotDrawn)
{
    scenetest::SceneFixture f;
    SAnimatedMesh* mesh = framedMesh(1);
    SMesh* bigger = new SMesh();
    for (int i = 0; i < 3; ++i) {
        IMeshBuffer* mb = triangleBuffer();
        bigger->addMeshBuffer(mb);
        mb->drop();
    }
    // Frame 1 gets three buffers while frame 0, from which the expected count of one follows, has
    // fewer. Without this added frame the loop 1..1 below would be clamped to 0..0 and the case
    // never reached.
    mesh->addMesh(bigger);
    bigger->drop();
    IAnimatedMeshSceneNode* node = f.Mgr->addAnimatedMeshSceneNode(mesh);
    mesh->drop();
    node->setFrameLoop(1, 1);
    node->OnAnimate(kStart);
    f.Smgr->drawAll();
    // A buffer is drawn just when the node has a material for its index, so two of the three are
    // skipped rather than read past the end of the materials.
    EXPECT_EQ(f.Driver->DrawnBuffers.size(), 1u);
}

TEST_F(AnimatedMeshSceneNodeTest, SkinnedMeshMakesBoneNodesOnDemand)
{
    scenetest::SceneFixture f;
    CSkinnedMesh* mesh = twoJointMesh();
    IAnimatedMeshSceneNode* node = f.Mgr->addAnimatedMeshSceneNode(mesh);
    // The raw pointer is still used further down; it stays valid because the node holds the mesh
    // until setMesh replaces it.
    mesh->drop();
    EXPECT_EQ(node->getJointCount(), 2u);
    EXPECT_EQ(node->getJointNode(0u), nullptr); // not made yet

    // Asking by name creates the bone nodes, whereas the lookup by index above did not. The arm is
    // requested first on purpose of order: its parent must exist all the same.
    IBoneSceneNode* arm = node->getJointNode("arm");
    ASSERT_NE(arm, nullptr);
    IBoneSceneNode* root = node->getJointNode("root");
    EXPECT_EQ(root->getParent(), node);
    EXPECT_EQ(arm->getParent(), root);
    EXPECT_EQ(node->getXJointNode("arm"), arm);
    EXPECT_EQ(node->getJointNode("leg"), nullptr);
    EXPECT_EQ(node->getJointNode(5u), nullptr);
    // Making bone nodes also switches the joint mode to reading, so that the mesh's animation
    // poses them.
    EXPECT_EQ(static_cast<CAnimatedMeshSceneNode*>(node)->getJointMode(), JOINT_UPDATE_READ);

    // The mesh's frames are 0 to 9 (its last key is at 10). Drawing at
    // frame 5 poses the bone nodes: root turned 45 degrees, arm at y 2.
    EXPECT_EQ(node->getEndFrame(), 9);
    // A loop whose start and end are equal pins the node to frame 5, whatever time is passed to
    // OnAnimate.
    node->setFrameLoop(5, 5);
    node->OnAnimate(kStart + 100);
    f.Smgr->drawAll();
    const f32 h = 0.70710678f;
    EXPECT_NEAR(arm->getPosition().Y, 2.f, 1e-5f);
    // The Z part of a quaternion is the sine of half the angle: sin(22.5 degrees) = 0.38268.
    EXPECT_NEAR(root->getRotation().Z, 0.38268343f, 1e-5f);
    // R(q) of an eighth turn about Z sends the arm's (0, 2, 0) to (2h, 2h, 0).
    EXPECT_NEAR(arm->getAbsolutePosition().X, 2 * h, 1e-4f);
    EXPECT_NEAR(arm->getAbsolutePosition().Y, 2 * h, 1e-4f);
    ASSERT_EQ(f.Driver->DrawnBuffers.size(), 1u);
    // The skinned vertex (0, 1, 0) sits at the arm's rest origin, so it
    // lands where the arm is.
    const core::vector3d<f32>* p = mesh->getMeshBuffers()[0]->getPosition(0);
    EXPECT_NEAR(p->X, 2 * h, 1e-4f);
    EXPECT_NEAR(p->Y, 2 * h, 1e-4f);

    // A removed bone node is forgotten.
    EXPECT_TRUE(root->removeChild(arm));
    EXPECT_EQ(node->getJointNode(1u), arm); // not a child of the node itself
    // Root is a direct child, so the node sees this removal and forgets its bone nodes; the arm's
    // removal above went through root instead.
    EXPECT_TRUE(node->removeChild(root));
    EXPECT_EQ(node->getJointNode(0u), nullptr);

    // Not a skinned mesh: no joints, no message.
    SAnimatedMesh* plain = framedMesh(2);
    node->setMesh(plain);
    plain->drop();
    EXPECT_EQ(node->getJointCount(), 0u);
    EXPECT_EQ(node->getJointNode("arm"), nullptr);
}

TEST_F(AnimatedMeshSceneNodeTest, TransitionsBlendFromTheSavedPose)
{
    scenetest::SceneFixture f;
    CSkinnedMesh* mesh = twoJointMesh();
    CAnimatedMeshSceneNode* node =
        static_cast<CAnimatedMeshSceneNode*>(f.Mgr->addAnimatedMeshSceneNode(mesh));
    mesh->drop();

    node->setTransitionTime(0.f);
    EXPECT_EQ(node->getTransitionTime(), 0u);
    // Seconds are stored as whole milliseconds, and a non-zero length switches the joints to
    // control mode, in which the bone nodes drive the blend.
    node->setTransitionTime(0.25f);
    EXPECT_EQ(node->getTransitionTime(), 250u);
    EXPECT_EQ(node->getJointMode(), JOINT_UPDATE_CONTROL);
    // Zero leaves a length that is already set untouched.
    node->setTransitionTime(0.f);
    EXPECT_EQ(node->getTransitionTime(), 250u);

    // Pose the bones at frame 0, then start a loop at frame 5: halfway
    // through the transition the arm is halfway from y 1 to y 2.
    node->setAnimationSpeed(0.f);
    node->setFrameLoop(0, 0);
    node->OnAnimate(kStart);
    // Has to run before the next setFrameLoop: it gives the bones the pose of frame 0, which the
    // transition then blends from.
    node->animateJoints();
    IBoneSceneNode* arm = node->getJointNode("arm");
    EXPECT_NEAR(arm->getPosition().Y, 1.f, 1e-5f);
    node->setFrameLoop(5, 5);
    // 125 of 250 ms gives a blend of 0.5, and the arm's height is 1 + 0.5 * (2 - 1) = 1.5.
    node->OnAnimate(kStart + 125);
    EXPECT_NEAR(node->getTransitionBlend(), 0.5f, 1e-5f);
    node->animateJoints();
    EXPECT_NEAR(arm->getPosition().Y, 1.5f, 1e-4f);
    // Past its length the transition ends and the new pose holds.
    node->OnAnimate(kStart + 300);
    EXPECT_EQ(node->getTransitionBlend(), 0.f);
    node->animateJoints();
    EXPECT_NEAR(arm->getPosition().Y, 2.f, 1e-5f);
}

TEST_F(AnimatedMeshSceneNodeTest, AttributesCarrySpeedPerMillisecond)
{
    CAnimatedMeshSceneNode* node = makeNode(30);
    node->setLoopMode(false);
    node->setReadOnlyMaterials(true);
    io::CAttributes* attr = new io::CAttributes();
    node->serializeAttributes(attr);
    // Despite its name the attribute holds frames per millisecond: the default 25 fps is written
    // as 0.025.
    EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("FramesPerSecond"), 0.025f);
    EXPECT_FALSE(attr->getAttributeAsBool("Looping"));
    EXPECT_TRUE(attr->getAttributeAsBool("ReadOnlyMaterials"));

    CAnimatedMeshSceneNode* other = makeNode(30);
    // A different speed beforehand proves that the attribute replaces it: at 5 fps the frame after
    // 100 ms would be 0.5 instead of 2.5.
    other->setAnimationSpeed(5.f);
    other->deserializeAttributes(attr);
    other->setFrameLoop(0, 10);
    EXPECT_FLOAT_EQ(other->buildFrameNr(kStart + 100), 2.5f);
    EXPECT_TRUE(other->isReadOnlyMaterials());
    other->drop();
    attr->drop();
    node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, SpeedsAndTimesBeyondTheIntegersKeepFramesInTheLoop)
{
    // The speeds go in through the attributes, which take frames per millisecond directly. At
    // 1e-30 the ten frames last 1e31 ms, far more than a u32 can hold.
    const struct {
        const char* what;
        f32 framesPerMs;
        bool looping;
    } cases[] = {
        {"a loop longer than 32 bits of milliseconds", 1e-30f, true},
        {"the same, played once", 1e-30f, false},
        {"backwards and slow", -1e-30f, true},
        {"no number", std::nanf(""), true},
        {"infinite", std::numeric_limits<f32>::infinity(), true},
        {"minus infinite", -std::numeric_limits<f32>::infinity(), false},
        {"largest float", 3e38f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        io::CAttributes* attr = new io::CAttributes();
        attr->addFloat("FramesPerSecond", c.framesPerMs);
        attr->addBool("Looping", c.looping);
        CAnimatedMeshSceneNode* node = makeNode(30);
        node->deserializeAttributes(attr);
        attr->drop();
        node->setFrameLoop(0, 10);
        node->setCurrentFrame(5.f);
        // The last value makes kStart + t wrap around to 984, a time before the start. The one
        // before it takes the sum past the largest signed integer.
        for (u32 t : {0u, 100u, 0x7fffffffu, 0xfffffff0u}) {
            node->OnAnimate(kStart + t);
            // Comparisons with NaN are false, so a frame that is not a number fails these checks
            // too.
            EXPECT_GE(node->getFrameNr(), 0.f) << t;
            EXPECT_LE(node->getFrameNr(), 10.f) << t;
        }
        // Lengths beyond the u32 range saturate at its maximum, and negative ones become 0.
        node->setTransitionTime(1e30f);
        EXPECT_EQ(node->getTransitionTime(), 0xffffffffu);
        node->setTransitionTime(-2.f);
        EXPECT_EQ(node->getTransitionTime(), 0u);
        node->drop();
    }
}

TEST_F(AnimatedMeshSceneNodeTest, CloneCopiesPlaybackButNotBoneNodes)
{
    scenetest::SceneFixture f;
    CSkinnedMesh* mesh = twoJointMesh();
    IAnimatedMeshSceneNode* node = f.Mgr->addAnimatedMeshSceneNode(mesh);
    mesh->drop();
    node->setJointMode(JOINT_UPDATE_READ);
    node->setLoopMode(false);
    node->setAnimationSpeed(50.f);
    EndCounter* counter = new EndCounter();
    node->setAnimationEndCallback(counter);
    counter->drop();

    // The clone arrives without a parent, so the test owns it until it is put under the root node
    // and dropped at the end.
    IAnimatedMeshSceneNode* copy = static_cast<IAnimatedMeshSceneNode*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getMesh(), mesh);
    EXPECT_EQ(copy->getEndFrame(), node->getEndFrame());
    node->remove(); // the original and its bone nodes go
    // The copy makes bone nodes of its own.
    f.Smgr->getRootSceneNode()->addChild(copy);
    IBoneSceneNode* arm = copy->getJointNode("arm");
    ASSERT_NE(arm, nullptr);
    // The chain is arm, root bone, copy. Bone nodes shared with the original would have led to
    // that node, which is already removed.
    EXPECT_EQ(arm->getParent()->getParent(), copy);
    copy->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, MD2AnimationsSetLoopAndSpeed)
{
    FakeMD2* md2 = new FakeMD2();
    CAnimatedMeshSceneNode* node =
        new CAnimatedMeshSceneNode(md2, -1, core::vector3d<f32>(), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1));
    md2->drop();
    EXPECT_TRUE(node->setMD2Animation(EMAT_STAND));
    EXPECT_EQ(node->getStartFrame(), 0);
    EXPECT_EQ(node->getEndFrame(), 159);
    EXPECT_TRUE(node->setMD2Animation("run"));
    EXPECT_EQ(node->getStartFrame(), 160);
    EXPECT_EQ(node->getEndFrame(), 183);
    // 28 frames per second: 0.028 per millisecond.
    EXPECT_FLOAT_EQ(node->buildFrameNr(kStart + 250), 167.f);
    // An unknown name is refused and the run loop stays in force.
    EXPECT_FALSE(node->setMD2Animation("walk"));
    EXPECT_EQ(node->getStartFrame(), 160);

    CAnimatedMeshSceneNode* plain = makeNode(4);
    EXPECT_FALSE(plain->setMD2Animation(EMAT_STAND));
    EXPECT_FALSE(plain->setMD2Animation("run"));
    plain->drop();
    node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, ShadowNeedsAStencilBuffer)
{
    scenetest::SceneFixture plain;
    IAnimatedMeshSceneNode* node = plain.Mgr->addAnimatedMeshSceneNode(framedMesh(1));
    // The mesh was created inside the call above, so the creator's reference is released through
    // the node, which keeps its own.
    node->getMesh()->drop();
    EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);

    StencilDriver* driver = new StencilDriver();
    ISceneManager* smgr = new CSceneManager(driver, 0, 0, 0, 0);
    SAnimatedMesh* mesh = framedMesh(1);
    IAnimatedMeshSceneNode* lit = smgr->addAnimatedMeshSceneNode(mesh);
    mesh->drop();
    IShadowVolumeSceneNode* shadow = lit->addShadowVolumeSceneNode();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), lit);
    EXPECT_EQ(shadow->getType(), ESNT_SHADOW_VOLUME);
    // A node takes one shadow at a time; a second request gives null until the first is removed.
    EXPECT_EQ(lit->addShadowVolumeSceneNode(), nullptr);
    // Removing the shadow forgets it but keeps it among the children.
    EXPECT_TRUE(lit->removeChild(shadow));
    EXPECT_EQ(shadow->getParent(), lit);
    EXPECT_NE(lit->addShadowVolumeSceneNode(), nullptr);
    // The manager goes before the driver it was built on, the same order as in SceneFixture.
    smgr->drop();
    driver->drop();
}

} // namespace
