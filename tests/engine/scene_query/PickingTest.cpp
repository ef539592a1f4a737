/*
 * Tests the conversion between screen points, rays and scene nodes on a driver that draws nothing.
 * PickScene builds a driver with a chosen orientation, a scene manager and a camera at z = -100
 * looking at the origin; tests add boxes, call settle() and then query the collision manager. The
 * tests check that projecting and picking agree with each other, that screen positions invert rays
 * within a pixel, and that extreme or missing input gives fixed results. The last test covers the
 * filters that decide which node a ray may return.
 */
#include "QueryTestSupport.h"

#include "CNullDriver.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// A null driver that keeps its 3D orientation as the GL driver does.
class TurnedDriver : public video::CNullDriver
{
public:
    explicit TurnedDriver(const core::dimension2d<s32>& size) : video::CNullDriver(0, size) {}
    void setOrientation3D(video::E_ORTHO_ORIENTATION o) override { Orientation = o; }
    video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
    video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;
};

/// A scene manager over a null driver with the game's portrait internal frame
/// (320 x 480) turned to landscape by the 3D orientation.
struct PickScene
{
    // The orientation is set before the scene manager and the camera are made, so whatever they
    // read from the driver is already the turned state.
    explicit PickScene(video::E_ORTHO_ORIENTATION orientation, bool orthogonal = false)
    {
        Driver = new TurnedDriver(core::dimension2d<s32>(320, 480));
        Driver->setOrientation3D(orientation);
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
        Camera = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0), 0);
        if (orthogonal) {
            core::matrix4 ortho;
            // A view volume 64 units wide and 48 high, from 1 to 3000 in depth. The true below
            // marks the matrix as orthogonal, which changes how rays are built from screen points.
            ortho.buildProjectionMatrixOrthoLH(64.f, 48.f, 1.f, 3000.f);
            Camera->setProjectionMatrix(ortho, true);
        }
        Coll = Smgr->getSceneCollisionManager();
    }
    // Camera and Coll are borrowed from the scene manager and are not dropped here. The manager
    // goes first because it works on the driver.
    ~PickScene()
    {
        Smgr->drop();
        Driver->drop();
    }

    // The parent keeps the node alive after the drop, so the returned pointer is good as long as
    // the node stays in the tree. The position is relative to the parent, and takes effect for
    // picking after settle().
    querytest::BoxNode* add(const char* name, const core::vector3df& at, s32 id = -1, ISceneNode* parent = 0)
    {
        querytest::BoxNode* n = new querytest::BoxNode(id, at);
        n->setName(name);
        (parent ? parent : Smgr->getRootSceneNode())->addChild(n);
        n->drop();
        return n;
    }

    /// Brings absolute transformations and the camera's view up to date.
    void settle()
    {
        // Node positions come first, so that the camera builds its view from up-to-date
        // transformations. Call this after adding or moving nodes and before querying.
        Smgr->getRootSceneNode()->OnAnimate(0);
        Camera->OnRegisterSceneNode();
    }

    TurnedDriver* Driver;
    CSceneManager* Smgr;
    ICameraSceneNode* Camera;
    ISceneCollisionManager* Coll;
};

// Turns a null result into readable text, so that a failed pick shows up as "(none)" in a string
// comparison.
const char* nameOf(ISceneNode* n) { return n ? n->getName() : "(none)"; }

} // namespace

TEST(Picking, ScreenPointsOfNodesPickThoseNodesInBothLandscapeOrientations)
{
    struct Place {
        const char* name;
        core::vector3df at;
    };
    const Place places[] = {
        {"centre", {0, 0, 0}}, {"up", {0, 20, 0}}, {"down", {0, -20, 0}}, {"side a", {30, 0, 0}}, {"side b", {-30, 0, 0}},
    };
    // One list for each orientation, in the order of places: 0 centre, 1 up, 2 down, 3 and 4 the
    // two sides.
    std::vector<core::position2d<s32>> seen[2];
    const video::E_ORTHO_ORIENTATION orientations[2] = {video::EOO_90, video::EOO_270};
    for (int o = 0; o < 2; ++o) {
        SCOPED_TRACE(o == 0 ? "turned 90" : "turned 270");
        PickScene s(orientations[o]);
        for (const Place& p : places)
            s.add(p.name, p.at, 1);
        s.settle();
        for (const Place& p : places) {
            const core::position2d<s32> at = s.Coll->getScreenCoordinatesFrom3DPosition(p.at);
            seen[o].push_back(at);
            // The 320 x 480 frame is turned, so valid points run to 479 across and 319 down. A
            // point outside would make the pick that follows meaningless.
            ASSERT_TRUE(at.X >= 0 && at.X < 480 && at.Y >= 0 && at.Y < 320) << p.name << " " << at.X << "," << at.Y;
            // All boxes have id 1 and the mask is 1, so the position alone decides which one is
            // found.
            EXPECT_STREQ(nameOf(s.Coll->getSceneNodeFromScreenCoordinatesBB(at, 1)), p.name);
        }
        // The landscape frame: the centre in the middle, world up above it, the sides left and right.
        EXPECT_EQ(seen[o][0], core::position2d<s32>(240, 160));
        EXPECT_LT(seen[o][1].Y, 160);
        EXPECT_GT(seen[o][2].Y, 160);
        EXPECT_EQ(seen[o][1].X, 240);
        EXPECT_EQ(seen[o][3].Y, 160);
        // The places at x = 30 and x = -30 must lie equally far from column 240, without fixing
        // which is on the left.
        EXPECT_EQ(seen[o][3].X - 240, 240 - seen[o][4].X);
        // Both sides at column 240 would also satisfy the symmetry above, so that is ruled out
        // here.
        EXPECT_NE(seen[o][3].X, 240);
        // Nothing lies in a corner of the screen.
        EXPECT_EQ(s.Coll->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(5, 5), 1), nullptr);
    }
    // Turning the device over keeps what the player sees in the landscape frame.
    EXPECT_EQ(seen[0], seen[1]);
}

TEST(Picking, PointsFarBeyondTheIntRangeOfTheScreenKeepTheirSideInEveryOrientation)
{
    const core::vector3df directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (video::E_ORTHO_ORIENTATION orientation : {video::EOO_0, video::EOO_90, video::EOO_270}) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        PickScene s(orientation);
        s.settle();
        const core::position2d<s32> centre = s.Coll->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 0));
        for (const core::vector3df& d : directions) {
            SCOPED_TRACE(testing::Message() << d.X << " " << d.Y);
            const core::position2d<s32> near = s.Coll->getScreenCoordinatesFrom3DPosition(d * 1000.f);
            // At this distance the pixel value is far above 2147483647, and converting such a
            // float directly to a 32-bit integer has no defined result in C++. The position must
            // be limited to the range without changing sides.
            const core::position2d<s32> far = s.Coll->getScreenCoordinatesFrom3DPosition(d * 1e12f);
            // Each coordinate lies beyond the nearer point's, on the same side of the centre.
            const s64 pairs[2][2] = {{(s64)near.X - centre.X, (s64)far.X - centre.X},
                                     {(s64)near.Y - centre.Y, (s64)far.Y - centre.Y}};
            // The differences are 64 bits wide because a coordinate near the 32-bit limit minus
            // the centre could overflow. A direction that leaves one coordinate at the centre,
            // such as Y for a sideways step in the unturned frame, must leave it there exactly at
            // the far distance too.
            for (const auto& p : pairs) {
                if (p[0] > 0)
                    EXPECT_GE(p[1], p[0]);
                else if (p[0] < 0)
                    EXPECT_LE(p[1], p[0]);
                else
                    EXPECT_EQ(0, p[1]);
            }
        }
    }
}

// Goes from a point to its ray, picks positions along the ray and projects them back, for
// perspective cameras in three orientations and an orthogonal one.
TEST(Picking, ScreenPositionsInvertRaysFromScreenPoints)
{
    const core::position2d<s32> points[] = {{0, 0}, {240, 160}, {479, 319}, {17, 300}, {400, 21}, {123, 234}};
    const struct {
        video::E_ORTHO_ORIENTATION orientation;
        bool orthogonal;
    } setups[] = {{video::EOO_90, false}, {video::EOO_270, false}, {video::EOO_0, false}, {video::EOO_90, true}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(testing::Message() << "orientation " << setup.orientation << " ortho " << setup.orthogonal);
        PickScene s(setup.orientation, setup.orthogonal);
        s.settle();
        for (const core::position2d<s32>& p : points) {
            // The unturned frame is 320 wide and 480 high, so (479, 319) and (400, 21) fall
            // outside it while the other four points remain.
            if (setup.orientation == video::EOO_0 && (p.X >= 320 || p.Y >= 480))
                continue;
            const core::line3df ray = s.Coll->getRayFromScreenCoordinates(p);
            // The start itself is left out: a perspective ray begins at the camera, a position
            // without a place on the screen.
            for (f32 along : {0.05f, 0.5f, 1.f}) {
                const core::vector3df q = ray.start + ray.getVector() * along;
                const core::position2d<s32> back = s.Coll->getScreenCoordinatesFrom3DPosition(q);
                // One pixel of slack absorbs float rounding and the step to whole pixels.
                EXPECT_LE(std::abs(back.X - p.X), 1) << p.X << "," << p.Y << " at " << along;
                EXPECT_LE(std::abs(back.Y - p.Y), 1) << p.X << "," << p.Y << " at " << along;
            }
        }
    }
}

TEST(Picking, RaysStartAtTheCameraOrMoveWithThePointForOrthogonalCameras)
{
    PickScene perspective(video::EOO_0);
    perspective.settle();
    // (160, 240) is the middle of the unturned 320 x 480 frame, so the ray runs straight along the
    // view direction.
    const core::line3df centre = perspective.Coll->getRayFromScreenCoordinates(core::position2d<s32>(160, 240));
    EXPECT_TRUE(querytest::near(centre.start, core::vector3df(0, 0, -100)));
    // The ray ends 3000 units from the camera, at z = -100 + 3000 = 2900. The wider tolerance
    // allows for float error at that length.
    EXPECT_TRUE(querytest::near(centre.end, core::vector3df(0, 0, 2900), 0.5f)) << centre.end.X << " " << centre.end.Y << " " << centre.end.Z;
    const core::line3df corner = perspective.Coll->getRayFromScreenCoordinates(core::position2d<s32>(0, 0));
    EXPECT_EQ(corner.start, centre.start);

    PickScene ortho(video::EOO_0, true);
    ortho.settle();
    const core::line3df a = ortho.Coll->getRayFromScreenCoordinates(core::position2d<s32>(160, 240));
    const core::line3df b = ortho.Coll->getRayFromScreenCoordinates(core::position2d<s32>(0, 240));
    EXPECT_TRUE(querytest::near(a.start, core::vector3df(0, 0, -100)));
    // Start and end move by the same vector, so the two rays are parallel.
    EXPECT_TRUE(querytest::near(b.start - a.start, b.end - a.end, 0.01f));
    // Parallel rays could still coincide. Half the frame is half of the 64-unit volume, 32 units,
    // which leaves a wide margin over 10.
    EXPECT_GT((b.start - a.start).getLength(), 10.f);
}

TEST(Picking, ScreenPositionsOfPointsInOrBehindTheCameraPlane)
{
    PickScene s(video::EOO_0);
    s.settle();
    // z = -200 is 100 units behind the camera, and the result is a fixed marker, not a mirrored
    // position.
    EXPECT_EQ(s.Coll->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, -200)),
              core::position2d<s32>(-10000, -10000));
    // w = 0: divided by 1, so far off the screen but not the behind marker.
    const core::position2d<s32> inPlane = s.Coll->getScreenCoordinatesFrom3DPosition(core::vector3df(1, 0, -100));
    EXPECT_NE(inPlane, core::position2d<s32>(-10000, -10000));

    // A manager without a camera. It lives on the stack, so it must not be dropped, and being
    // declared after s it is destroyed while the driver still exists.
    CSceneManager lonely(s.Driver, 0, 0, 0, 0);
    EXPECT_EQ(lonely.getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 0)),
              core::position2d<s32>(-1000, -1000));
    // Without a camera the ray is empty, both ends at the origin, and the pick below finds
    // nothing.
    const core::line3df none = lonely.getSceneCollisionManager()->getRayFromScreenCoordinates(core::position2d<s32>(3, 3));
    EXPECT_EQ(none.start, core::vector3df(0, 0, 0));
    EXPECT_EQ(none.end, core::vector3df(0, 0, 0));
    EXPECT_EQ(lonely.getSceneCollisionManager()->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(3, 3)), nullptr);
}

TEST(Picking, RayPicksFilterByIdVisibilityDebugFlagAndInverse)
{
    PickScene s(video::EOO_0);
    // The ids serve as bit patterns for the mask: 3 shares no bit with 4 or 8, while ids 4 and 8
    // each match their own mask. Along the ray the boxes stand at z = -10, 10 and 30.
    querytest::BoxNode* near = s.add("near", core::vector3df(0, 0, -10), 3);
    querytest::BoxNode* child = s.add("child", core::vector3df(0, 0, 20), 4, near); // at z = 10
    querytest::BoxNode* far = s.add("far", core::vector3df(0, 0, 30), 8);
    s.settle();
    const core::line3df ray(core::vector3df(0, 0, -100), core::vector3df(0, 0, 100));

    struct Case {
        const char* name;
        s32 mask;
        bool noDebug;
        // Runs just before the pick and alters only the near node, whose state the loop restores
        // afterwards.
        std::function<void()> change;
        const char* expected;
    };
    const Case cases[] = {
        {"nearest wins", 0, false, [] {}, "near"},
        {"mask 4 skips id 3 but finds its child", 4, false, [] {}, "child"},
        {"mask 8", 8, false, [] {}, "far"},
        {"debug object skipped, its child still found", 0, true, [&] { near->setIsDebugObject(true); }, "child"},
        {"debug objects allowed", 0, false, [&] { near->setIsDebugObject(true); }, "near"},
        {"invisible node hides its subtree", 0, false, [&] { near->setVisible(false); }, "far"},
        {"no inverse hides the subtree", 0, false,
         [&] {
             // A zero scale leaves the node's matrix without an inverse, and the child inherits
             // it, so the pick falls through to the far box. Unlike the flags, a scale reaches the
             // absolute matrices only after settle().
             near->setScale(core::vector3df(0, 0, 0));
             s.settle();
         },
         "far"},
        {"the root is never returned", 16, false, [] {}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_STREQ(nameOf(s.Coll->getSceneNodeFromRayBB(ray, c.mask, c.noDebug)), c.expected);
        // Undoes every change a case can make, so that the order of the cases does not matter. The
        // settle() rebuilds the matrices that the zero scale flattened.
        near->setIsDebugObject(false);
        near->setVisible(true);
        near->setScale(core::vector3df(1, 1, 1));
        s.settle();
    }
    (void)child;
    (void)far;

    // Along the camera's view line, and from a start node other than the root.
    EXPECT_STREQ(nameOf(s.Coll->getSceneNodeFromCameraBB(s.Camera)), "near");
    // The start node is not a candidate itself: near lies closer on the ray, yet its child is
    // returned.
    EXPECT_STREQ(nameOf(s.Coll->getSceneNodeFromRayBB(ray, 0, false, near)), "child");
    EXPECT_EQ(s.Coll->getSceneNodeFromCameraBB(0), nullptr);
}
