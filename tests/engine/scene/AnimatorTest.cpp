/*
 * Checks the scene node animators by calling them with hand-picked times and comparing the
 * position, rotation or texture they leave on a node. Most cases need no running clock or scene
 * manager, since the time is an argument and the start time is given to the constructor. The
 * delete animator is the exception: it takes its time from os::Timer and needs a manager to carry
 * out the removal. The tests own what they create with new and drop it themselves, and some also
 * check reference counts to see who still holds an object.
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CMeshBuffer.h"
#include "CMeshSceneNode.h"
#include "CSceneNodeAnimatorDelete.h"
#include "CSceneNodeAnimatorFlyCircle.h"
#include "CSceneNodeAnimatorFlyStraight.h"
#include "CSceneNodeAnimatorFollowSpline.h"
#include "CSceneNodeAnimatorRotation.h"
#include "CSceneNodeAnimatorTexture.h"
#include "ITexture.h"
#include "SMesh.h"
#include "os.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;
using scenetest::BoxNode;

namespace {

// A failure is reported at the lines in this helper, not at the caller, so the text in what has to
// tell which check it was.
void expectAt(ISceneNode& node, f32 x, f32 y, f32 z, const char* what)
{
    EXPECT_NEAR(node.getPosition().X, x, 1e-3f) << what;
    EXPECT_NEAR(node.getPosition().Y, y, 1e-3f) << what;
    EXPECT_NEAR(node.getPosition().Z, z, 1e-3f) << what;
}

using scenetest::FakeTexture;

// Logs the clip calls in order, so a test can check both which overload was reached and when. The
// fixed index 3 differs from the -1 that an animator gives without a timeline.
class FakeTimeline : public ITimelineController
{
public:
    void setClip(s32 i) override { Calls.push_back("index " + std::to_string(i)); }
    void setClip(const char* n) override { Calls.push_back(std::string("name ") + n); }
    s32 getClipIndex(const char*) const override { return 3; }
    std::vector<std::string> Calls;
};

// Overrides just these two methods, so the clip, type and length calls made on it show the
// behaviour of the ISceneNodeAnimator base class.
class PlainAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode*, u32) override {}
    ISceneNodeAnimator* createClone() override { return 0; }
};

} // namespace

TEST(Animators, FlyCircleGoesRoundOnceInTwoPiSeconds)
{
    // The angle is (t - 1000) x 0.001 radians, and angle 0 lies at the centre minus 10 along X,
    // which gives x = 1 - 10 = -9. After 1571 the angle is about a quarter turn, and the node is
    // 10 below the centre on Z: 3 - 10 = -7.
    CSceneNodeAnimatorFlyCircle* a =
        new CSceneNodeAnimatorFlyCircle(1000, core::vector3d<f32>(1, 2, 3), 10.f, 0.001f, core::vector3d<f32>(0, 1, 0));
    BoxNode node;
    struct Case { u32 t; f32 x, y, z; };
    const Case cases[] = {
        {1000, -9, 2, 3},
        {1000 + 1571, 1, 2, -7},
        {1000 + 3142, 11, 2, 3},
        {1000 + 6283, -9, 2, 3},
    };
    for (const Case& c : cases) {
        a->animateNode(&node, c.t);
        // The times are rounded to whole units: 3142 is about 0.0004 radians past half a turn, or
        // 0.004 units at radius 10, so the tolerance has to be wider than in the other tests.
        EXPECT_NEAR(node.getPosition().X, c.x, 0.01f) << c.t;
        EXPECT_NEAR(node.getPosition().Y, c.y, 0.01f) << c.t;
        EXPECT_NEAR(node.getPosition().Z, c.z, 0.01f) << c.t;
    }
    a->animateNode(0, 1000);
    a->drop();
}

TEST(Animators, FlyStraightStopsAtTheEndOrLoops)
{
    struct Case { bool loop; u32 timeForWay; u32 t; f32 x; };
    // The start time is 500. At 1499 the node has done 999 of 1000 parts of the way, so x = 9.99.
    // With looping, 1750 is 1250 after the start, which wraps to 250 and gives 2.5, and exactly
    // 1500 wraps to 0. A way time of 0 puts the node at the end, looping or not.
    const Case cases[] = {
        {false, 1000, 1000, 5.f},  {false, 1000, 1499, 9.99f}, {false, 1000, 1500, 10.f},
        {false, 1000, 9000, 10.f}, {true, 1000, 1750, 2.5f},   {true, 1000, 1500, 0.f},
        {false, 0, 500, 10.f},     {true, 0, 700, 10.f},
    };
    for (const Case& c : cases) {
        CSceneNodeAnimatorFlyStraight* a = new CSceneNodeAnimatorFlyStraight(
            core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(10, 0, 0), c.timeForWay, c.loop, 500);
        BoxNode node;
        a->animateNode(&node, c.t);
        EXPECT_NEAR(node.getPosition().X, c.x, 1e-3f) << c.loop << " " << c.timeForWay << " " << c.t;
        // Guards the rows with a way time of 0, where a plain division would give infinity or NaN.
        EXPECT_TRUE(std::isfinite(node.getPosition().X));
        a->drop();
    }
}

TEST(Animators, FollowSplinePassesEachPointOnTheWholeSecond)
{
    core::array<core::vector3d<f32>> points;
    points.push_back(core::vector3d<f32>(0, 0, 0));
    points.push_back(core::vector3d<f32>(10, 0, 0));
    points.push_back(core::vector3d<f32>(10, 10, 0));
    points.push_back(core::vector3d<f32>(0, 10, 0));
    CSceneNodeAnimatorFollowSpline* a = new CSceneNodeAnimatorFollowSpline(0, points, 1.f, 0.5f);
    BoxNode node;
    for (u32 k = 0; k <= 4; ++k) {
        a->animateNode(&node, k * 1000);
        // The path is closed: at k = 4 the index wraps and the node is back at the first point.
        const core::vector3d<f32>& p = points[k % 4];
        expectAt(node, p.X, p.Y, p.Z, "whole second");
    }
    a->animateNode(&node, 500);
    // The tangent at a point is 0.5 x (next - previous), with neighbours taken round the loop:
    // (5,-5,0) at point 0 and (5,5,0) at point 1. Half way, the Hermite weights are 0.5 for both
    // points and 0.125 and -0.125 for the tangents, so y = 0.125 x -5 - 0.125 x 5 = -1.25.
    expectAt(node, 5.f, -1.25f, 0.f, "half way with tangents");
    a->drop();

    core::array<core::vector3d<f32>> one;
    one.push_back(core::vector3d<f32>(3, 4, 5));
    CSceneNodeAnimatorFollowSpline* single = new CSceneNodeAnimatorFollowSpline(0, one);
    single->animateNode(&node, 12345);
    expectAt(node, 3, 4, 5, "single point");
    single->drop();

    core::array<core::vector3d<f32>> none;
    CSceneNodeAnimatorFollowSpline* empty = new CSceneNodeAnimatorFollowSpline(0, none);
    // Without points the node must not be touched, so it is still where the single-point spline
    // above left it. This check depends on that order.
    empty->animateNode(&node, 100);
    expectAt(node, 3, 4, 5, "no points");
    empty->drop();
}

TEST(Animators, RotationComposesAndKeepsAUnitQuaternion)
{
    const f32 step = 0.01f;
    CSceneNodeAnimatorRotation* a =
        new CSceneNodeAnimatorRotation(0, core::quaternion(0.f, std::sin(step / 2), 0.f, std::cos(step / 2)));
    BoxNode node;
    a->animateNode(&node, 10);
    // Repeating the same time must add nothing. The quaternion is the turn for 10 time units, so
    // after both calls the node has turned by one step of 0.01, and Y is the sine of half of it.
    a->animateNode(&node, 10);
    EXPECT_NEAR(node.getRotation().Y, std::sin(0.005f), 1e-6f);
    // Another 100 time units add ten steps. Eleven steps make 0.11 radians, with a half angle of
    // 0.055.
    a->animateNode(&node, 110);
    const core::quaternion& q = node.getRotation();
    EXPECT_NEAR(q.Y, std::sin(0.055f), 1e-5f);
    EXPECT_NEAR(q.W, std::cos(0.055f), 1e-5f);
    // Nearly ten thousand small products let float rounding errors pile up, which would show as a
    // length that drifts away from 1.
    for (u32 t = 120; t < 100000; t += 10)
        a->animateNode(&node, t);
    const core::quaternion& r = node.getRotation();
    EXPECT_NEAR(r.X * r.X + r.Y * r.Y + r.Z * r.Z + r.W * r.W, 1.f, 1e-4f);
    // The node's matrix stays a pure rotation: no growing scale.
    node.updateAbsolutePosition(false);
    const core::CMatrix4<f32>& m = node.getAbsoluteTransformation();
    EXPECT_NEAR(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), 1.f, 1e-3f);
    a->drop();
}

TEST(Animators, TextureStepsThroughFramesAndHoldsTheLast)
{
    FakeTexture* tex[3] = {new FakeTexture("a"), new FakeTexture("b"), new FakeTexture("c")};
    core::array<video::ITexture*> list;
    for (FakeTexture* t : tex)
        list.push_back(t);
    SMesh* mesh = new SMesh();
    SMeshBuffer* mb = new SMeshBuffer();
    mesh->addMeshBuffer(mb);
    mb->drop();
    CMeshSceneNode* node = new CMeshSceneNode(mesh, -1);
    mesh->drop();

    struct Case { bool loop; s32 perFrame; u32 t; int index; };
    // Three frames of 100 starting at 1000 end at 1300. Without looping the last frame stays from
    // then on; with looping 1350 is 350 after the start, which wraps to 50 and gives frame 0. A
    // frame time of 0 selects the last frame.
    const Case cases[] = {
        {false, 100, 1000, 0}, {false, 100, 1150, 1}, {false, 100, 1299, 2}, {false, 100, 1300, 2},
        {false, 100, 9000, 2}, {true, 100, 1350, 0},  {true, 0, 1350, 2},
    };
    for (const Case& c : cases) {
        CSceneNodeAnimatorTexture* a = new CSceneNodeAnimatorTexture(list, c.perFrame, c.loop, 1000);
        a->animateNode(node, c.t);
        EXPECT_EQ(node->getMaterial(0).getTexture(0), tex[c.index]) << c.loop << " " << c.perFrame << " " << c.t;
        a->drop();
    }
    // The last case leaves tex[2] on the node's material, so the count is the test's reference
    // plus that one. A new row at the end of the table with another index would change this.
    EXPECT_EQ(tex[2]->getReferenceCount(), 2);
    node->drop();
    for (FakeTexture* t : tex) {
        EXPECT_EQ(t->getReferenceCount(), 1);
        t->drop();
    }
}

TEST(Animators, DeleteQueuesStrictlyAfterItsTimeAndNotInTheEditor)
{
    scenetest::SceneFixture f;
    // Set before the animator is created: a delay of 0 then makes 5000 the time to pass.
    os::Timer::setTime(5000);
    ISceneNodeAnimator* a = f.Mgr->createDeleteAnimator(0);
    ISceneNode* node = f.Mgr->addEmptySceneNode();
    node->addAnimator(a);
    a->drop();

    f.Mgr->getParameters()->setAttribute("ZOZ_Editor", true);
    // Well past the time, so the editor attribute is what keeps the node alive.
    node->OnAnimate(6000);
    f.Mgr->drawAll();
    EXPECT_EQ(f.Mgr->getRootSceneNode()->getChildren().size(), 1u);

    f.Mgr->getParameters()->setAttribute("ZOZ_Editor", false);
    node->OnAnimate(5000);
    f.Mgr->drawAll();
    EXPECT_EQ(f.Mgr->getRootSceneNode()->getChildren().size(), 1u);
    // From here on node may be destroyed, so the check asks the root for its children and does not
    // touch the pointer.
    node->OnAnimate(5001);
    f.Mgr->drawAll();
    EXPECT_EQ(f.Mgr->getRootSceneNode()->getChildren().size(), 0u);
}

TEST(Animators, ClipCallsWithoutTimelineAreHarmless)
{
    PlainAnimator* a = new PlainAnimator();
    a->setAnimationClip(2);
    a->setAnimationClip("walk");
    EXPECT_EQ(a->getAnimationClipIndex("walk"), -1);
    EXPECT_EQ(a->getType(), ESNAT_UNKNOWN);
    EXPECT_EQ(a->getLength(), 0u);

    FakeTimeline* t = new FakeTimeline();
    a->setTimelineCtrl(t);
    // Setting the same controller again must neither add a reference nor lose one: the count stays
    // at 2, one for the test and one for the animator.
    a->setTimelineCtrl(t);
    EXPECT_EQ(t->getReferenceCount(), 2);
    a->setAnimationClip(2);
    a->setAnimationClip("walk");
    EXPECT_EQ(a->getAnimationClipIndex("walk"), 3);
    // The two clip calls made before the timeline was set must not turn up here.
    EXPECT_EQ(t->Calls, (std::vector<std::string>{"index 2", "name walk"}));
    a->drop();
    EXPECT_EQ(t->getReferenceCount(), 1);
    t->drop();
}

TEST(Animators, AttributesRoundTripAndClonesKeepTheirSettings)
{
    core::array<core::vector3d<f32>> points;
    points.push_back(core::vector3d<f32>(1, 2, 3));
    points.push_back(core::vector3d<f32>(4, 5, 6));
    CSceneNodeAnimatorFollowSpline* spline = new CSceneNodeAnimatorFollowSpline(0, points, 2.f, 0.25f);
    io::CAttributes* attr = new io::CAttributes();
    io::SAttributeReadWriteOptions editor;
    editor.Flags = 2;
    spline->serializeAttributes(attr, &editor);
    // The spline has two points, so Point3 is a spare entry that is written with the editor flags
    // and left out without them. The clear below keeps the first write from hiding that.
    EXPECT_TRUE(attr->existsAttribute("Point3"));
    attr->clear();
    spline->serializeAttributes(attr);
    EXPECT_FALSE(attr->existsAttribute("Point3"));

    CSceneNodeAnimatorFollowSpline* read = new CSceneNodeAnimatorFollowSpline(0, core::array<core::vector3d<f32>>());
    read->deserializeAttributes(attr);
    BoxNode node;
    read->animateNode(&node, 500);  // speed 2: one point per half second
    expectAt(node, 4, 5, 6, "read spline");
    // Cloned from the spline that was read, not from the first one, so points lost in either step
    // would show.
    ISceneNodeAnimator* copy = read->createClone();
    copy->animateNode(&node, 0);
    expectAt(node, 1, 2, 3, "cloned spline");
    copy->drop();
    read->drop();
    spline->drop();

    attr->clear();
    attr->addVector3d("Direction", core::vector3d<f32>(0, 0, 0), false);
    attr->addFloat("Radius", 2.f, false);
    attr->addFloat("Speed", 0.001f, false);
    CSceneNodeAnimatorFlyCircle* circle =
        new CSceneNodeAnimatorFlyCircle(777, core::vector3d<f32>(0, 0, 0), 1.f, 1.f, core::vector3d<f32>(1, 0, 0));
    // At time 0 the angle is 0, so the node sits at the centre minus the radius of 2 along X.
    circle->deserializeAttributes(attr);
    circle->animateNode(&node, 0);  // start time reset to 0, direction (0,1,0)
    expectAt(node, -2, 0, 0, "read circle");
    circle->drop();
    attr->drop();
}
