// The game camera: routes from the level's way points, stepping and
// checkpoints, look-ahead, visibility, smoothing and the camera modes'
// placement over frames against hand-computed values.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "LevelWriter.h"
#include "LogCapture.h"
#include "os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace fixtures;
using zoz::core::vector3df;

namespace {

LevelWayPoint wp(int id, int x, int z, int next, const std::string& name = "", int flags = 0)
{
    LevelWayPoint w;
    w.id = id;
    w.position = {x, 0, z};
    w.next = next;
    w.name = name.empty() ? "wp" + std::to_string(id) : name;
    w.parameter = flags;
    return w;
}

// A straight main route along +x, 10000 units a leg, unless a test gives its own.
std::vector<LevelWayPoint> straightRoute(int flags1 = 0, int flags2 = 0)
{
    return {wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2, "", flags1), wp(2, 20000, 0, 3, "CP2", flags2),
            wp(3, 30000, 0, 4), wp(4, 40000, 0, -1)};
}

class CameraTest : public ::testing::Test {
protected:
    void Load(const std::vector<LevelWayPoint>& points, int bossType = 0)
    {
        ai = std::make_unique<CAIManager>();
        ai->m_pActorsManager = new CActorsManager;
        ai->InitializeAIManagerByStep();
        LevelActor hero, boss;
        hero.type = 1;
        boss.type = bossType ? bossType : 50;
        Bytes level = LevelWriter().actors({hero, boss}).wayPoints(points).application({}).bytes();
        ASSERT_TRUE(db().LoadFromMemory(level.data(), level.size(), "Design.lev"));
        manager().StartLoadActorsFromGameObjectManager();
        heroActor = new CActor_Hero;
        heroActor->m_nType = 1;
        heroActor->m_fFrameTime = 66.6667f;
        CActorBase* other = new CActorBase;
        other->m_nType = boss.type;
        other->m_vPosition = vector3df(3000, 0, 2000);
        manager().m_ppActors[0] = heroActor;
        manager().m_ppActors[1] = other;
        bossActor = other;
        camera().Initialize();
        camera().LoadWP();
    }
    void Place(float x, float y = 0, float z = 0)
    {
        heroActor->m_vPrevPosition = heroActor->m_vPosition;
        heroActor->m_vPosition = heroActor->groundPoint = heroActor->curPosition = vector3df(x, y, z);
    }
    void Start(float x, float z = 0)
    {
        Place(x, 0, z);
        camera().SetTargetActor(heroActor);
        camera().InitBackDis();
        camera().UpdateCamera();
        camera().StickCameraDirToWPDir(1);
        camera().InterpolateEyePositionToTarget(1, 0);
    }
    int CurrentIndex() { return camera().m_pCurNode ? camera().m_pCurNode->index : -1; }

    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& manager() { return *ai->m_pActorsManager; }
    CGameCamera& camera() { return *ai->m_pGameCamera; }

    std::unique_ptr<CAIManager> ai;
    CActor_Hero* heroActor = nullptr;
    CActorBase* bossActor = nullptr;
};

void ExpectNear(const vector3df& want, const vector3df& got, float tolerance = 0.01f)
{
    EXPECT_NEAR(want.X, got.X, tolerance);
    EXPECT_NEAR(want.Y, got.Y, tolerance);
    EXPECT_NEAR(want.Z, got.Z, tolerance);
}

TEST_F(CameraTest, RoutesFromWayPointChainsWithBranches)
{
    struct Case {
        const char* what;
        std::vector<LevelWayPoint> points;
        std::vector<int> counts; // nodes of routes 0, 1, 2
        int routes;
    };
    const std::vector<LevelWayPoint> main = {wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2),
                                             wp(2, 20000, 0, 3), wp(3, 30000, 0, -1)};
    auto with = [&](std::vector<LevelWayPoint> extra) {
        std::vector<LevelWayPoint> all = main;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const Case cases[] = {
        {"main route only", main, {4, 0, 0}, 1},
        {"one branch from node 1 back to node 3",
         with({wp(4, 10100, 100, 5, "CameraStartWayPoint1"), wp(5, 15000, 5000, 6), wp(6, 25000, 5000, 7),
               wp(7, 29900, 100, -1)}),
         {4, 2, 0}, 2},
        {"a second branch without a first is not looked for",
         with({wp(4, 10100, 100, 5, "CameraStartWayPoint2"), wp(5, 15000, 5000, 6), wp(6, 29900, 0, -1)}),
         {4, 0, 0}, 1},
        {"a branch of two way points carries no node",
         with({wp(4, 10100, 100, 5, "CameraStartWayPoint1"), wp(5, 29900, 0, -1)}), {4, 0, 0}, 2},
        {"a chain that loops back ends where it repeats",
         {wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2), wp(2, 20000, 0, 1)}, {3, 0, 0}, 1},
        {"no start way point, no route", {wp(0, 0, 0, 1), wp(1, 10000, 0, -1)}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.points);
        EXPECT_EQ(c.routes, camera().m_nRouteCount);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(c.counts[(size_t)r], camera().m_Routes[r].count);
        // Indices follow creation order and every node's links agree.
        for (int i = 0; i < camera().GetCameraRouteNodeCount(); ++i) {
            CGameCamera::RouteNode* n = camera().GetCameraWayPointByIndex(i);
            EXPECT_EQ(i, n->index);
            if (n->next && n->next->routeIndex == n->routeIndex) {
                EXPECT_EQ(n, n->next->prev);
            }
        }
    }
    EXPECT_EQ(nullptr, camera().GetCameraWayPointByIndex(-1));
}

// The routes follow each chain once, way point by way point, and stop where
// a chain comes back on itself: a long chain gives every way point in order,
// and a link back to any earlier way point (the start, the middle, itself)
// ends the route just before it. Branches stop the same way.
TEST_F(CameraTest, RoutesOfLongAndLoopingChains)
{
    const int kLong = 3000;
    struct Case {
        const char* what;
        int length;    // way points of the main chain, ids 0 ..
        int backTo;    // the last one links to this id, -1: to none
        int branchTo;  // a branch 1 from node 1 whose end links to this id of its own, -1: rejoins
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"one long chain", kLong, -1, -2, {kLong, 0, 0}},
        {"a long chain back to its start", kLong, 0, -2, {kLong, 0, 0}},
        {"a long chain back to its middle", kLong, kLong / 2, -2, {kLong, 0, 0}},
        {"the last way point naming itself", 6, 5, -2, {6, 0, 0}},
        {"a branch that rejoins", 6, -1, -1, {6, 2, 0}},
        {"a branch that comes back on itself", 6, -1, 1, {6, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LevelWayPoint> points;
        for (int i = 0; i < c.length; ++i)
            points.push_back(wp(i, i * 1000, 0, i + 1 < c.length ? i + 1 : c.backTo, i ? "" : "CameraStartWayPoint"));
        if (c.branchTo != -2) {
            // Start, two node way points, and an end that links on or back.
            const int b = c.length;
            points.push_back(wp(b, 1000, 100, b + 1, "CameraStartWayPoint1"));
            points.push_back(wp(b + 1, 2000, 3000, b + 2));
            points.push_back(wp(b + 2, 3000, 3000, b + 3));
            points.push_back(wp(b + 3, 4000, 100, c.branchTo < 0 ? -1 : b + c.branchTo));
        }
        Load(points);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(c.counts[(size_t)r], camera().m_Routes[r].count);
        // Main-route nodes are the chain's way points in order, then the branch's nodes.
        int i = 0;
        for (CGameCamera::RouteNode* n = camera().m_Routes[0].first; n && i <= c.length; n = n->next, ++i) {
            EXPECT_EQ(i, n->index);
            EXPECT_EQ(i * 1000.0f, n->position.X);
        }
        EXPECT_EQ(c.counts[0], i);
        if (c.counts[1]) {
            CGameCamera::RouteNode* b = camera().m_Routes[1].first;
            ASSERT_NE(nullptr, b);
            EXPECT_EQ(c.length, b->index);
            EXPECT_EQ(2000.0f, b->position.X);
            ASSERT_NE(nullptr, b->next);
            EXPECT_EQ(3000.0f, b->next->position.X);
            EXPECT_EQ(camera().GetCameraWayPointByIndex(1), b->prev);
            EXPECT_EQ(camera().GetCameraWayPointByIndex(4), b->next->next);
        }
    }
}

// A route takes at most MAX_ROUTE_NODES way points of its chain; a longer
// chain is cut there with a log line, and a chain that ends or comes back on
// itself within the cap is taken whole, as before. A branch holds as many
// nodes between its start and its end way point.
TEST_F(CameraTest, ChainsLongerThanARouteHoldsAreCutThere)
{
    const int kCap = CGameCamera::MAX_ROUTE_NODES;
    struct Case {
        const char* what;
        int length;      // way points of the main chain
        int backTo;      // the last one links to this id, -1: to none
        int branchNodes; // node way points of a branch from node 1, -1: none
        int mainCount, branchCount, logLines;
    };
    const Case cases[] = {
        {"a chain of as many way points as a route holds", kCap, -1, -1, kCap, 0, 0},
        {"such a chain back to its start", kCap, 0, -1, kCap, 0, 0},
        {"one way point more", kCap + 1, -1, -1, kCap, 0, 1},
        {"a longer chain back to its start", kCap + 500, 0, -1, kCap, 0, 1},
        {"a branch of as many nodes as a route holds", 6, -1, kCap, 6, kCap, 0},
        {"a branch of one node more", 6, -1, kCap + 1, 6, kCap, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LevelWayPoint> points;
        for (int i = 0; i < c.length; ++i)
            points.push_back(wp(i, i * 1000, 0, i + 1 < c.length ? i + 1 : c.backTo, i ? "" : "CameraStartWayPoint"));
        if (c.branchNodes >= 0) {
            // Start, the node way points out at z 3000, and an end back by the main route.
            const int b = c.length;
            points.push_back(wp(b, 1000, 100, b + 1, "CameraStartWayPoint1"));
            for (int i = 0; i < c.branchNodes; ++i)
                points.push_back(wp(b + 1 + i, 1000 + i, 3000, b + 2 + i));
            points.push_back(wp(b + 1 + c.branchNodes, 4000, 100, -1));
        }
        testsupport::LogCapture log;
        Load(points);
        EXPECT_EQ(c.logLines, log.count("Camera route cut"));
        EXPECT_EQ(c.mainCount, camera().m_Routes[0].count);
        EXPECT_EQ(c.branchCount, camera().m_Routes[1].count);
        EXPECT_EQ(c.mainCount + c.branchCount, camera().GetCameraRouteNodeCount());
        // The main route is the chain's first way points in order.
        int i = 0;
        for (CGameCamera::RouteNode* n = camera().m_Routes[0].first; n && i < c.mainCount; n = n->next, ++i)
            EXPECT_EQ(i * 1000.0f, n->position.X);
        EXPECT_EQ(c.mainCount, i);
        if (c.branchCount) {
            CGameCamera::RouteNode* n = camera().m_Routes[1].first;
            for (int k = 0; n && k + 1 < c.branchCount; ++k)
                n = n->next;
            ASSERT_NE(nullptr, n);
            EXPECT_EQ(1000.0f + float(c.branchCount - 1), n->position.X);
            // It rejoins the main route: at the end way point, or where it was cut.
            ASSERT_NE(nullptr, n->next);
            EXPECT_EQ(0, n->next->routeIndex);
            EXPECT_EQ(n, n->next->branchEnd);
        }
    }
}

TEST_F(CameraTest, BranchJoinsAtNearestMainNodesWithLengthsAndDirections)
{
    Load({wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2), wp(2, 20000, 0, 3), wp(3, 30000, 0, -1),
          wp(4, 10100, 100, 5, "CameraStartWayPoint1"), wp(5, 13000, 4000, 6), wp(6, 25000, 4000, 7),
          wp(7, 29900, 100, -1)});
    CGameCamera::RouteNode* n1 = camera().GetCameraWayPointByIndex(1);
    CGameCamera::RouteNode* n3 = camera().GetCameraWayPointByIndex(3);
    CGameCamera::RouteNode* b0 = camera().GetCameraWayPointByIndex(4);
    CGameCamera::RouteNode* b1 = camera().GetCameraWayPointByIndex(5);
    EXPECT_EQ(b0, n1->branchStart);
    EXPECT_EQ(n1, b0->prev);
    EXPECT_EQ(b1, b0->next);
    EXPECT_EQ(n3, b1->next);
    EXPECT_EQ(b1, n3->branchEnd);
    EXPECT_EQ(1, b0->routeIndex);
    // The level stores z negated.
    EXPECT_FLOAT_EQ(5000.0f, n1->lengthToBranch); // (3000, -4000)
    ExpectNear(vector3df(0.6f, 0, -0.8f), n1->dirToBranch, 1e-5f);
    EXPECT_FLOAT_EQ(10000.0f, n1->lengthToNext);
    EXPECT_FLOAT_EQ(0.0f, n3->lengthToNext);
    EXPECT_EQ(&camera().m_Visible[5], b1->visible);
}

TEST_F(CameraTest, NearestNodeTakesFirstOnTiesAndHonoursTheLimit)
{
    Load(straightRoute());
    EXPECT_EQ(0, camera().FindNearestNodeFromRoute(vector3df(5000, 0, 0), 1e7f, 0)->index);
    EXPECT_EQ(1, camera().FindNearestNodeFromRoute(vector3df(9000, 0, 0), 1e7f, 0)->index);
    EXPECT_EQ(nullptr, camera().FindNearestNodeFromRoute(vector3df(5000, 0, 0), 5000.0f, 0));
    EXPECT_EQ(nullptr, camera().FindNearestNodeFromRoute(vector3df(5000, 0, 0), 1e7f, 1));
}

TEST_F(CameraTest, WalkingTheRouteStepsAndSavesEachCheckpointOnce)
{
    Load(straightRoute());
    Start(1000);
    EXPECT_EQ(0, CurrentIndex());
    EXPECT_EQ(0, camera().m_nLastCheckpoint);
    heroActor->speed = 20;
    struct Step {
        float x;
        int current;
        int checkpoint;
    };
    // Node 2 ("CP2") is passed forward, back and forward again.
    const Step steps[] = {{9000, 0, 0},  {10500, 1, 0}, {19000, 1, 0}, {20500, 2, 2}, {21000, 2, 2},
                          {19500, 1, 2}, {9500, 0, 2},  {10500, 1, 2}, {20500, 2, 2}, {30500, 3, 2}};
    int saves = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        const int before = camera().GetCameraWayPointByIndex(2)->checkpointReached;
        Place(s.x);
        camera().UpdateCamera();
        EXPECT_EQ(s.current, CurrentIndex());
        EXPECT_EQ(s.checkpoint, camera().m_nLastCheckpoint);
        saves += camera().GetCameraWayPointByIndex(2)->checkpointReached != before;
    }
    EXPECT_EQ(1, saves);
    EXPECT_EQ(2, manager().m_nCheckpoint);
    // The camera never steps onto the last node.
    Place(45000);
    camera().UpdateCamera();
    EXPECT_EQ(3, CurrentIndex());
}

TEST_F(CameraTest, StandingHeroKeepsNodeAndBackDistance)
{
    Load(straightRoute());
    Start(1000);
    heroActor->speed = 0;
    heroActor->moveHeading = (heroActor->inputHeading + 32768) & 0xFFFF; // a turn back, were he running
    Place(10500);
    for (int i = 0; i < 5; ++i)
        camera().UpdateCamera();
    EXPECT_EQ(0, CurrentIndex());
    EXPECT_FLOAT_EQ(1300.0f, camera().m_fBackDistance);
}

TEST_F(CameraTest, NormalModeEyeFollowsTheHeroOverFrames)
{
    Load(straightRoute());
    Start(1000);
    // Snapped at the start: back 1300 along the route, 490 + 300 up.
    EXPECT_EQ(CAMERAMODE_NORMAL, camera().m_nMode);
    ExpectNear(vector3df(-300, 790, 0), camera().m_vPosition);
    ExpectNear(vector3df(1000, 490, 0), camera().m_vLookAt);
    ExpectNear(vector3df(6000, 0, 0), camera().m_vAheadPoint);

    // Running 100 units a frame: the smoothed eye lags by d = e + 100 less a
    // sixth of it, first brought to 240 when it is further behind.
    heroActor->speed = 20;
    float lag = 0;
    for (int frame = 1; frame <= 4; ++frame) {
        Place(1000 + 100.0f * frame);
        camera().UpdateCamera();
        const float d = lag + 100;
        lag = (d > 240 ? 240 : d) - d / 6;
        SCOPED_TRACE(frame);
        ExpectNear(vector3df(1000 + 100.0f * frame - 1300 - lag, 790, 0), camera().m_vPosition);
        ExpectNear(vector3df(1000 + 100.0f * frame - lag, 490, 0), camera().m_vLookAt);
    }

    // A jump lifts the eye by 2/3 and the look-at by 1/2 of the height.
    heroActor->m_nState = 6;
    heroActor->bodyHeight = 300;
    camera().InterpolateEyePositionToTarget(1, 0);
    Place(1400, 300);
    heroActor->groundPoint.Y = 0;
    camera().UpdateCamera();
    camera().InterpolateEyePositionToTarget(1, 0);
    ExpectNear(vector3df(1400 - 1300, 790 + 200, 0), camera().m_vPosition);
    ExpectNear(vector3df(1400, 490 + 150, 0), camera().m_vLookAt);
}

TEST_F(CameraTest, BackDistanceWhileRunningByHeadingAndLookAheadNode)
{
    struct Case {
        const char* what;
        int aheadFlags;
        int heading; // the hero's heading against his input heading 0
        int currentFlags;
        float wanted;
    };
    const Case cases[] = {
        {"plain look-ahead node", 0, 0, 0, 1300},
        {"wide node", CAMERA_WP_WIDE, 0, 0, 2200},
        {"keep-height node", CAMERA_WP_KEEP_HEIGHT, 0, 0, 2200},
        {"short look-ahead node", CAMERA_WP_SHORT_AHEAD, 0, 0, 1900},
        {"turn back", 0, 32768, 0, 2600},
        {"turn back kept short", 0, 32768, CAMERA_WP_KEEP_TURN_DISTANCE, 1300},
        {"sideways: unchanged", 0, 16384, 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({wp(0, 0, 0, 1, "CameraStartWayPoint", c.currentFlags), wp(1, 10000, 0, 2, "", c.aheadFlags),
              wp(2, 20000, 0, -1)});
        Start(1000);
        camera().m_fBackDistance = 1500;
        heroActor->speed = 20;
        heroActor->moveHeading = (heroActor->inputHeading + c.heading) & 0xFFFF;
        // Still before node 1; the look-ahead node is node 1.
        for (int i = 0; i < 40; ++i) {
            Place(1000 + i);
            camera().UpdateCamera();
        }
        EXPECT_FLOAT_EQ(c.wanted, camera().m_fBackDistance);
    }
}

TEST_F(CameraTest, ApproachMovesFiftyUnitsAFrameScaledByFrameTime)
{
    Load(straightRoute());
    Start(1000);
    heroActor->speed = 20;
    heroActor->moveHeading = (heroActor->inputHeading + 32768) & 0xFFFF;
    heroActor->m_fFrameTime = 33.33335f; // half a 15 Hz frame
    Place(1001);
    camera().UpdateCamera();
    EXPECT_NEAR(1325.0f, camera().m_fBackDistance, 0.01f);
}

TEST_F(CameraTest, SideViewAndReverseViewStartsAndPlacement)
{
    struct Case {
        const char* what;
        int flags0, flags1;
        int mode;
        float back;
        vector3df dir; // camera direction after the snap
    };
    const float s = 1.0f / std::sqrt(1.04f);
    const Case cases[] = {
        // Both nodes side-view: across the route, leaning 0.2 forward.
        {"side view", CAMERA_WP_SIDEVIEW, CAMERA_WP_SIDEVIEW, CAMERAMODE_SIDEVIEW, 1700, vector3df(0.2f * s, 0, -s)},
        {"side view without lean", CAMERA_WP_SIDEVIEW | CAMERA_WP_NO_LEAN, CAMERA_WP_SIDEVIEW, CAMERAMODE_SIDEVIEW,
         1700, vector3df(0, 0, -1)},
        {"reverse view", CAMERA_WP_REVERSE, CAMERA_WP_REVERSE, CAMERAMODE_REVERSEVIEW, 2200, vector3df(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({wp(0, 0, 0, 1, "CameraStartWayPoint", c.flags0), wp(1, 10000, 0, 2, "", c.flags1), wp(2, 20000, 0, -1)});
        Start(1000);
        // The start snaps to the first frame's place; the next frame places
        // the eye along the snapped direction.
        camera().UpdateCamera();
        camera().InterpolateEyePositionToTarget(1, 0);
        EXPECT_EQ(c.mode, camera().m_nMode);
        EXPECT_FLOAT_EQ(c.back, camera().m_fBackDistance);
        ExpectNear(c.dir, camera().m_vCameraDir, 1e-4f);
        ExpectNear(vector3df(1000, 490, 0) - c.dir * c.back + vector3df(0, 300, 0), camera().m_vPosition, 0.05f);
        ExpectNear(vector3df(1000, 490, 0), camera().m_vLookAt, 0.05f);
    }
}

TEST_F(CameraTest, SideViewOffsetMovesThirtyAFrameTowardsItsTarget)
{
    Load({wp(0, 0, 0, 1, "CameraStartWayPoint", CAMERA_WP_SIDEVIEW), wp(1, 10000, 0, 2, "", CAMERA_WP_SIDEVIEW),
          wp(2, 20000, 0, 3, "", CAMERA_WP_SIDEVIEW), wp(3, 30000, 0, -1)});
    Start(1000);
    heroActor->speed = 5;
    heroActor->moveHeading = 16384; // facing along the route: g = 16384
    std::vector<float> offsets;
    for (int i = 1; i <= 12; ++i) {
        Place(1000 + 10.0f * i);
        camera().UpdateCamera();
        offsets.push_back(camera().m_fSideOffset);
    }
    EXPECT_EQ((std::vector<float>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 300, 300}), offsets);
    // The offset lies across the camera direction.
    ExpectNear(vector3df(-camera().m_vCameraDir.Z, 0, camera().m_vCameraDir.X) * 300.0f, camera().m_vSideOffset,
               0.01f);
}

TEST_F(CameraTest, RailNodeBlendsTheViewToTheRouteTenPointsAFrame)
{
    Load(straightRoute(CAMERA_WP_RAIL));
    Start(1000, 0);
    heroActor->speed = 20;
    std::vector<int> blends;
    for (int i = 0; i < 5; ++i) {
        Place(10500 + i, 0, 500); // beside the route, past the rail node
        camera().UpdateCamera();
        blends.push_back(camera().m_nRailBlend);
    }
    EXPECT_EQ((std::vector<int>{90, 80, 70, 60, 50}), blends);
    camera().InterpolateEyePositionToTarget(1, 0);
    // Half way: the view's anchor is half way between the route and the hero.
    EXPECT_NEAR(250.0f, camera().m_vLookAt.Z, 0.01f);
}

TEST_F(CameraTest, SmoothingClampsAndSnaps)
{
    Load(straightRoute());
    struct Case {
        float behind;
        int unclamped;
        float after;
    };
    const Case cases[] = {{300, 0, 190}, {300, 1, 250}, {120, 0, 100}, {1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behind);
        camera().m_vDesiredEye = camera().m_vDesiredLookAt = vector3df(500, 0, 0);
        camera().m_vSmoothEye = camera().m_vSmoothLookAt = vector3df(500 - c.behind, 0, 0);
        camera().InterpolateEyePositionToTarget(0, c.unclamped);
        EXPECT_NEAR(500 - c.after, camera().m_vSmoothEye.X, 1e-3f);
        EXPECT_NEAR(500 - c.after, camera().m_vPosition.X, 1e-3f);
    }
}

TEST_F(CameraTest, ZoomPulseAndFocusBlend)
{
    Load(straightRoute());
    camera().m_vDesiredEye = vector3df(0, 0, -1000);
    camera().m_vDesiredLookAt = vector3df(0, 0, 0);
    camera().m_vZoomAnchor = vector3df(0, 0, 0);
    camera().EnableZoom(1, 1);
    std::vector<float> factors;
    for (int i = 0; i < 22; ++i) {
        camera().InterpolateEyePositionToTarget(1, 0);
        factors.push_back(std::round(camera().m_fZoomFactor * 100) / 100);
    }
    // Down to 0.6 in 8 frames, held while the counter passes 10, then back up.
    EXPECT_EQ((std::vector<float>{0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f,
                                  0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.65f, 0.7f, 0.75f}),
              factors);
    // At 0.75 the eye stands 0.75 of the way from the anchor.
    EXPECT_NEAR(-750.0f, camera().m_vPosition.Z, 0.5f);

    camera().m_fZoomFactor = 1;
    camera().m_nZoomKind = 0;
    const vector3df point(0, 0, 500);
    camera().SetFocusPosition(&point, 200);
    for (int i = 0; i < 10; ++i)
        camera().InterpolateEyePositionToTarget(1, 0);
    // Fully focused: the eye stands 200 before the point, looking at it.
    ExpectNear(vector3df(0, 0, 300), camera().m_vPosition, 0.01f);
    ExpectNear(point, camera().m_vLookAt, 0.01f);
    camera().SetFocusPosition(nullptr, 0);
    for (int i = 0; i < 10; ++i)
        camera().InterpolateEyePositionToTarget(1, 0);
    ExpectNear(vector3df(0, 0, -1000), camera().m_vPosition, 0.01f);
}

TEST_F(CameraTest, VisibilityMarksRouteNodesAndSegments)
{
    Load({wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 4000, 0, 2), wp(2, 8000, 0, 3), wp(3, 12000, 0, 4),
          wp(4, 16000, 0, 5), wp(5, 20000, 0, 6), wp(6, 24000, 0, -1)});
    CBackGround background;
    for (int i = 0; i < 7; ++i) {
        _BGSegmentNode* s = new _BGSegmentNode;
        s->index = i;
        s->centre = vector3df(4000.0f * i, 0, 0);
        background.AddNodeToBGSegmentList(s);
    }
    camera().m_pBackGround = &background;
    camera().ConnectWP2BGSegment();
    ai->SetAIFPSMode(0); // far distance 7000
    Start(9000);
    // Current node 2 at 8000, focus at 9000: backwards 3500 marks node 2
    // (1000 away) but not node 1 (4000 further); forwards 7000 marks node 3
    // (3000 away) but not node 4 (4000 further, 7000 in all: not beyond).
    EXPECT_FLOAT_EQ(7000.0f, camera().m_fFarClip);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 0, 0, 0}), camera().m_Visible);
    EXPECT_EQ(3, camera().m_pFarthestVisible->index);
    std::vector<int> counts;
    for (_BGSegmentNode* s = background.m_pSegments; s; s = s->next)
        counts.push_back(camera().IsBGSegmentInView(s));
    // Each marking raises the node's segment and both neighbours; the
    // current node is marked by both walks.
    EXPECT_EQ((std::vector<int>{0, 2, 3, 3, 1, 0, 0}), counts);
    camera().m_pBackGround = nullptr;
}

TEST_F(CameraTest, BattleZoneFollowsTheBossAndFallsBackWithoutOne)
{
    Load({wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2), wp(2, 20000, 0, -1)}, 38);
    Start(1000);
    camera().GetCameraWayPointByIndex(0)->wayPoint->m_nDisabled = 1;
    bossActor->m_vPosition = vector3df(1600, 0, 0);
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_BATTLEZONE, camera().m_nMode);
    EXPECT_EQ(bossActor, camera().m_pBattleTarget);
    // Back distance towards the hero-boss distance, never under 1200:
    // 1300 - 200 = 1100 stops at 1200. The villager boss is framed from the node.
    EXPECT_FLOAT_EQ(1200.0f, camera().m_fBackDistance);
    ExpectNear(vector3df(0 - 1200, 790, 0), camera().m_vPosition);
    ExpectNear(vector3df(1300, 490, 0), camera().m_vLookAt);
    bossActor->m_vPosition = vector3df(5000, 0, 0);
    camera().UpdateCamera();
    EXPECT_FLOAT_EQ(1400.0f, camera().m_fBackDistance);

    // The zone ends: back to Normal.
    camera().GetCameraWayPointByIndex(0)->wayPoint->m_nDisabled = 0;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_NORMAL, camera().m_nMode);
    EXPECT_EQ(CAMERAMODE_BATTLEZONE, camera().m_nPrevMode);

    // A zone with no boss in the stage keeps the normal placement.
    bossActor->m_nType = 50;
    camera().GetCameraWayPointByIndex(0)->wayPoint->m_nDisabled = 1;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_NORMAL, camera().m_nMode);
    EXPECT_EQ(nullptr, camera().m_pBattleTarget);
}

TEST_F(CameraTest, BalanceHoldMirrorAndHighModes)
{
    Load(straightRoute());
    Start(1000);
    // Balancing on a bridge with no swing keeps the camera upright.
    heroActor->m_nState = 21;
    heroActor->balanceKind = 0;
    heroActor->m_nBalance = 0;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_BALANCE, camera().m_nMode);
    ExpectNear(vector3df(0, 1, 0), camera().m_vUp, 1e-6f);
    // A swing of a quarter turn rolls the up vector by pi/12 about the view.
    heroActor->m_nBalance = 16384;
    camera().UpdateCamera();
    const float r = -3.14159265f / 2 / 6;
    ExpectNear(vector3df(0, std::cos(r), std::sin(r)), camera().m_vUp, 1e-4f);
    heroActor->m_nState = 1;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_NORMAL, camera().m_nMode);
    camera().UpdateCamera();
    ExpectNear(vector3df(0, 1, 0), camera().m_vUp, 1e-6f);

    // Holding a mirror and letting go returns to exactly the mode before it.
    camera().SetCameraMode(CAMERAMODE_REVERSEVIEW);
    camera().GetCameraWayPointByIndex(0)->flags = CAMERA_WP_REVERSE;
    heroActor->m_nState = 32;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_HOLDMIRROR, camera().m_nMode);
    EXPECT_FLOAT_EQ(800.0f, camera().m_fBackDistance);
    heroActor->m_nState = 1;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_REVERSEVIEW, camera().m_nMode);
    EXPECT_EQ(CAMERAMODE_HOLDMIRROR, camera().m_nPrevMode);

    // Mode 11 and above leave the node where it is.
    camera().SetCameraMode(11);
    const vector3df eye = camera().m_vPosition;
    Place(5000);
    heroActor->speed = 20;
    camera().UpdateCamera();
    ExpectNear(eye, camera().m_vPosition, 0);
}

TEST_F(CameraTest, HoldingAMirrorTheCameraLooksAlongTheMirrorsFacing)
{
    Load(straightRoute());
    Start(1000);
    // Mirrors of one heading, each facing its own way: the eye stands 800
    // behind the hero along the facing.
    for (const vector3df& normal : {vector3df(0, 0, 1), vector3df(0, 0, -1), vector3df(0.6f, 0, 0.8f)}) {
        SCOPED_TRACE(testing::Message() << normal.X << ", " << normal.Z);
        CActor_LaserAid mirror;
        mirror.m_nRotY = 0x4000;
        mirror.m_vFacing = normal;
        heroActor->interactActor = &mirror;
        heroActor->m_nState = 32;
        camera().UpdateCamera();
        EXPECT_EQ(CAMERAMODE_HOLDMIRROR, camera().m_nMode);
        // The route pulls the view back by at most a small turn a frame.
        EXPECT_GT(camera().m_vCameraDir.dotProduct(normal), 0.99f);
        const vector3df anchor = heroActor->groundPoint;
        EXPECT_GT((anchor - camera().m_vDesiredEye).dotProduct(normal), 700.0f);
        heroActor->m_nState = 1;
        camera().UpdateCamera();
        heroActor->interactActor = nullptr;
    }
}

TEST_F(CameraTest, CinematicEndRestoresModeAndSavesCheckpointAtTheHero)
{
    Load(straightRoute());
    Start(1000);
    camera().StartCameraCinematic();
    EXPECT_EQ(CAMERAMODE_CINEMATIC, camera().m_nMode);
    camera().SetCameraCinematicPos(vector3df(1, 2, 3));
    camera().SetCameraCinematicLookAt(vector3df(4, 5, 6));
    camera().SetCameraCinematicRoateZ(-90);
    EXPECT_FLOAT_EQ(270.0f, camera().GetCameraCinematicRotateZ());
    float speed[7] = {10, 0, 0, 0, 0, 0, 1};
    camera().SetCameraCinematicSpeed(speed);
    camera().UpdateCamera();
    ExpectNear(vector3df(11, 2, 3), camera().m_vPosition);
    EXPECT_FLOAT_EQ(271.0f, camera().GetCameraCinematicRotateZ());
    // The cinematic left the hero on the checkpoint node.
    Place(20100);
    camera().EndCameracinematic();
    EXPECT_EQ(CAMERAMODE_NORMAL, camera().m_nMode);
    EXPECT_EQ(2, CurrentIndex());
    EXPECT_EQ(2, camera().m_nLastCheckpoint);
    EXPECT_EQ(1, camera().GetCameraWayPointByIndex(2)->checkpointReached);
    EXPECT_EQ(nullptr, camera().m_pCinematicSpeed);
    // Placed behind the hero at once.
    ExpectNear(vector3df(20100 - 1300, 790, 0), camera().m_vPosition);
}

TEST_F(CameraTest, RespawnReturnsToTheLastCheckpoint)
{
    Load(straightRoute());
    Start(1000);
    heroActor->speed = 20;
    for (float x : {10500.0f, 20500.0f, 30500.0f}) {
        Place(x);
        camera().UpdateCamera();
    }
    EXPECT_EQ(3, CurrentIndex());
    camera().m_fBackDistance = 2600;
    Place(20100);
    camera().RespawnAtCP();
    EXPECT_EQ(2, CurrentIndex());
    EXPECT_FLOAT_EQ(1300.0f, camera().m_fBackDistance);
    EXPECT_EQ(2, camera().m_nZoomKind);
    // A checkpoint that names no node starts again from the route start.
    camera().m_nLastCheckpoint = 40;
    Place(500);
    camera().RespawnAtCP();
    EXPECT_EQ(0, CurrentIndex());
}

TEST_F(CameraTest, NoRouteLeavesTheCameraStill)
{
    Load({wp(0, 0, 0, 1), wp(1, 10000, 0, -1)});
    Start(1000);
    heroActor->speed = 20;
    Place(2000);
    camera().UpdateCamera();
    camera().FindNextWP();
    camera().FindPrevWP();
    camera().RespawnAtCP();
    EXPECT_EQ(nullptr, camera().m_pCurNode);
}

TEST_F(CameraTest, FreezeHoldsTheSavedView)
{
    Load(straightRoute());
    Start(1000);
    const vector3df eye = camera().m_vPosition;
    camera().SetLoadSceneInCinematic(1);
    heroActor->speed = 20;
    Place(3000);
    camera().UpdateCamera();
    ExpectNear(eye, camera().m_vPosition, 0);
    camera().SetLoadSceneInCinematic(0);
    camera().UpdateCamera();
    EXPECT_GT(camera().m_vPosition.X, eye.X);
}

TEST_F(CameraTest, BillboardRotationTurnsZTowardsTheCamera)
{
    Load(straightRoute());
    camera().SetCameraCinematicPos(vector3df(0, 0, 100));
    const zoz::core::quaternion same = camera().GetRationByBillboard(vector3df(0, 0, 0));
    EXPECT_FLOAT_EQ(1.0f, same.W);
    camera().SetCameraCinematicPos(vector3df(100, 0, 0));
    const zoz::core::quaternion q = camera().GetRationByBillboard(vector3df(0, 0, 0));
    // A quarter turn about +y.
    EXPECT_NEAR(std::sqrt(0.5f), q.Y, 1e-5f);
    EXPECT_NEAR(std::sqrt(0.5f), q.W, 1e-5f);
}

TEST_F(CameraTest, CartAndFlyPlaceTheNodeDirectly)
{
    struct Case {
        const char* what;
        int type;
        int mode;
        vector3df eye, look;
    };
    // Hero at (1000, 0, 0) on a route along +x, camera direction (1, 0, 0).
    // Cart: eye D + 800 = 2100 back, 490 + 100 up; look 490 up.
    // Fly: flight height 500, body height 600: base 600 - 500 + 100 = 200,
    // look 200 + 400 + 290 = 890; eye 1300 back and 100 higher.
    const Case cases[] = {
        {"cart", 174, CAMERAMODE_CART, vector3df(1000 - 2100, 590, 0), vector3df(1000, 490, 0)},
        {"fly", 157, CAMERAMODE_FLY, vector3df(1000 - 1300, 990, 0), vector3df(1000, 890, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(straightRoute());
        heroActor->m_nType = c.type;
        heroActor->flightHeight = 500;
        heroActor->bodyHeight = 600;
        Start(1000);
        EXPECT_EQ(c.mode, camera().m_nMode);
        Place(1000);
        camera().UpdateCamera();
        ExpectNear(c.eye, camera().m_vPosition);
        ExpectNear(c.look, camera().m_vLookAt);
    }
}

TEST_F(CameraTest, CircleFacesTheBattleNodeAndReturnsByTheNextNode)
{
    Load({wp(0, 0, 0, 1, "CameraStartWayPoint", CAMERA_WP_CIRCLE), wp(1, 10000, 0, 2, "", CAMERA_WP_REVERSE),
          wp(2, 20000, 0, -1)},
         198);
    Start(1000, 0);
    camera().GetCameraWayPointByIndex(0)->wayPoint->m_nDisabled = 1;
    Place(-1000, 0, 0);
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_CIRCLE, camera().m_nMode);
    EXPECT_EQ(bossActor, camera().m_pBattleTarget);
    // Looking from the hero to the node: +x, yaw 16384; distance towards 1700.
    ExpectNear(vector3df(1, 0, 0), camera().m_vCameraDir, 1e-6f);
    EXPECT_EQ(16384, camera().m_nCameraYaw);
    EXPECT_FLOAT_EQ(1350.0f, camera().m_fBackDistance);
    camera().InterpolateEyePositionToTarget(1, 0);
    ExpectNear(vector3df(-1000 - 1350, 490, 0), camera().m_vPosition);
    camera().GetCameraWayPointByIndex(0)->wayPoint->m_nDisabled = 0;
    camera().UpdateCamera();
    EXPECT_EQ(CAMERAMODE_REVERSEVIEW, camera().m_nMode);
}

TEST_F(CameraTest, ForkTakesTheBranchOnTheHerosSide)
{
    // The branch leaves node 1 towards -z in the world (+z in the level).
    const std::vector<LevelWayPoint> points = {
        wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2), wp(2, 20000, 0, 3), wp(3, 30000, 0, -1),
        wp(4, 10000, 0, 5, "CameraStartWayPoint1"), wp(5, 15000, 5000, 6), wp(6, 29900, 100, -1)};
    struct Case {
        float heroZ;
        int next;
    };
    // Hero beside the route on the branch's side, or the other side.
    const Case cases[] = {{-3000, 4}, {3000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroZ);
        Load(points);
        Start(1000);
        heroActor->speed = 20;
        for (float x : {5000.0f, 10500.0f}) {
            Place(x, 0, c.heroZ);
            camera().UpdateCamera();
        }
        EXPECT_EQ(1, CurrentIndex());
        EXPECT_EQ(c.next, camera().m_pNextNode->index);
    }
}

TEST_F(CameraTest, LookAheadBlendsIntoAndOutOfSideView)
{
    struct Case {
        const char* what;
        int f0, f1, f2, f3;
        int boundary;
        vector3df dir;
    };
    // Route (0, 0), (2000, 0), then a turn to +z: (2000, 3000), (2000, 13000);
    // hero at 500, look-ahead 5000: the look-ahead node is node 2.
    const float n = 1.0f / std::sqrt(1.0144f);
    const float a = 1.0f / std::sqrt(13.0f);
    const Case cases[] = {
        // Leaving side view at node 1: a = 2000 across (0, 0, -1), b = 3000
        // along (0, 0, 1), leaning 0.2 * 3000 / 5000 along the route.
        {"out of side view", CAMERA_WP_SIDEVIEW, CAMERA_WP_SIDEVIEW, 0, 0, 1, vector3df(0.12f * n, 0, n)},
        {"out of side view, no lean", CAMERA_WP_SIDEVIEW | CAMERA_WP_NO_LEAN, CAMERA_WP_SIDEVIEW, 0, 0, 1,
         vector3df(0, 0, 1)},
        // Entering side view at the look-ahead node itself: straight at it.
        {"into side view", 0, 0, CAMERA_WP_SIDEVIEW, CAMERA_WP_SIDEVIEW, 2, vector3df(2 * a, 0, 3 * a)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({wp(0, 0, 0, 1, "CameraStartWayPoint", c.f0), wp(1, 2000, 0, 2, "", c.f1), wp(2, 2000, -3000, 3, "", c.f2),
              wp(3, 2000, -13000, -1, "", c.f3)});
        Start(500);
        camera().m_nMode = CAMERAMODE_NORMAL;
        camera().m_fAheadDistance = 5000;
        camera().GetAheadPositionInWP();
        EXPECT_EQ(2, camera().m_pAheadNode->index);
        ASSERT_NE(nullptr, camera().m_pSideViewBoundary);
        EXPECT_EQ(c.boundary, camera().m_pSideViewBoundary->index);
        ExpectNear(c.dir, camera().m_vTargetDir, 1e-4f);
    }
}

TEST_F(CameraTest, StepsBackIntoTheBranchOnTheHerosSideAndRefindsAfterATeleport)
{
    // The branch leaves node 1 and rejoins node 3, to -z in the world.
    const std::vector<LevelWayPoint> points = {
        wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2), wp(2, 20000, 0, 3), wp(3, 30000, 0, 4),
        wp(4, 40000, 0, -1), wp(5, 10000, 0, 6, "CameraStartWayPoint1"), wp(6, 20000, 5000, 7),
        wp(7, 30000, 0, -1)};
    struct Case {
        float heroZ;
        int current;
    };
    // Walking back past node 3: the branch's last node on the branch side,
    // the main route's node 2 on the other.
    const Case cases[] = {{-3000, 5}, {3000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroZ);
        Load(points);
        Start(35000);
        EXPECT_EQ(3, CurrentIndex());
        heroActor->speed = 20;
        Place(31000, 0, c.heroZ);
        camera().UpdateCamera();
        Place(29000, 0, c.heroZ);
        camera().UpdateCamera();
        EXPECT_EQ(c.current, CurrentIndex());
        EXPECT_EQ(3, camera().m_pNextNode->index);
    }
    // Moved by a cinematic to x 9000: the nearest node of the current route.
    Place(9000);
    camera().UpdateWPInCinematic();
    EXPECT_EQ(1, CurrentIndex());
    EXPECT_EQ(2, camera().m_pNextNode->index);
}

zoz::u32 g_now = 0;
zoz::u32 nowSource(void*) { return g_now; }

TEST_F(CameraTest, SpecialSwingTurnsTheEyeAboutTheLookAt)
{
    Load(straightRoute());
    zoz::os::Timer::setRealTimeSource(nowSource);
    g_now = 1000;
    camera().StartSpecialSwing();
    struct Case {
        zoz::u32 t;
        vector3df eye;
    };
    // Eye 100 along +x of the look-at: 360 - 90 t / 250 degrees, held at 270,
    // back to 360 and then 0 (the same place).
    const Case cases[] = {{0, vector3df(100, 5, 0)}, {250, vector3df(0, 5, -100)}, {1000, vector3df(0, 5, -100)},
                          {1375, vector3df(70.71f, 5, -70.71f)}, {2000, vector3df(100, 5, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        g_now = 1000 + c.t;
        camera().m_vPosition = vector3df(100, 5, 0);
        camera().m_vLookAt = vector3df(0, 0, 0);
        camera().UpdataCamera_Spcial();
        ExpectNear(c.eye, camera().m_vPosition, 0.02f);
    }
    g_now = 3300;
    camera().UpdataCamera_Spcial();
    EXPECT_FALSE(camera().m_bSwing);
    zoz::os::Timer::setRealTimeSource(nullptr);
}

} // namespace
