// The flying hero on a small stage, frame by frame: he follows the camera
// route, drifts sideways and climbs with the tilt, keeps his height over
// the ground, aims at what lies near him on screen, throws apples at it and
// catches a flying witch. Then the shackle witch's chain: the struggle, the
// whirl that breaks it and the witch flung away.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "HeroTestStage.h"
#include "CVectorHelper.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SFX_PooledParticles.h"
#include "os.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Logical keys: 1 attack.
class FlyingStageHero : public CActor_Hero {
public:
    // A key counts as pressed in each frame for as long as it is in the set; there is no edge
    // detection. A test that wants one press has to clear the set after the frame.
    std::set<int> pressed;
    // Stays true until the test resets it, so several states in a row can see their clip as ended.
    bool clipEnded = false;
    // These defaults are the level position: they give no side speed and leave the flight height
    // as it is.
    float tiltX = 0.0f, tiltY = 90.0f;
    CTavrixPhysics* world = nullptr;

    bool IsKeyHold(int) override { return false; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    float GetTiltXFrom120() override { return tiltX; }
    float GetTiltY() override { return tiltY; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    // Keeps the id where the checks can read it and restarts the clip's time, without needing a
    // model. The loop flag is dropped.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
    // A camera looking along +x from far away: z to the right and y up,
    // ten units a pixel, the screen's centre at the world's origin.
    zoz::core::position2di GetScreenPoint(const vector3df& p) override
    {
        // The x coordinate has no effect on screen. The body at (0, 950, 0) shows at (240, 160 -
        // 95) = (240, 65), and a point 2990 along z lands 299 pixels right of the centre.
        return zoz::core::position2di(240 + (int)(p.Z / 10), 160 - (int)(p.Y / 10));
    }
};

// An actor that can be aimed at: its hurt box is 200 wide round its position.
class Target : public CActorBase {
public:
    bool attackable = true;
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        // Built anew on each call, so the box follows an actor that was moved. It is kept in a
        // member because the caller receives a pointer.
        box = zoz::core::aabbox3df(m_vPosition - vector3df(100, 100, 100), m_vPosition + vector3df(100, 100, 100));
        return &box;
    }
    zoz::core::aabbox3df box;
};

// Real time that the test steps.
unsigned int g_realTime = 100000;
// The timer calls this instead of reading a clock, so time moves just when a test assigns
// g_realTime.
unsigned int steppedTime(void*) { return g_realTime; }

struct FlightStage {
    // First member, so destroyed last: the hero, the world and the apples go while the game and
    // its manager still exist.
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CTavrixPhysics world{nullptr};
    FlyingStageHero hero;
    std::vector<_CameraRouteNode> route;
    // Plain members instead of apples made by Initialize. They are destroyed before the hero,
    // which is why the destructor empties his slots first.
    CActor_WeaponFlyApple apples[8];
    using Apple = CActor_Hero::Apple;

    /// A floor at height 0 up to x 3000 and at height 400 beyond.
    explicit FlightStage(int type = 157)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        PhysMesh ground;
        // The arguments are the x and z of one corner, the x and z of the opposite corner, and the
        // height.
        ground.floor(-5000, -8000, 3000, 8000, 0);
        ground.floor(3000, -8000, 30000, 8000, 400);
        const fixtures::Bytes bytes = PhysicsFile{{ground}, {}}.bytes();
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        hero.world = &world;
        PlaceTestHero(hero, game.get(), ai, type);
        for (int i = 0; i < 8; ++i)
            hero.apples[i].apple = &apples[i];
        // Other types are placed but not put into flight; those tests enter their first state
        // themselves.
        if (type == 157) {
            hero.inFlyStage = 1;
            hero.flightHeight = 450;
            hero.SetState(HERO_STATE_FLY);
        }
        zoz::os::Timer::setRealTimeSource(&steppedTime);
    }

    ~FlightStage()
    {
        // The time source is global, so it has to be taken out again or later tests would run on
        // this file's clock.
        zoz::os::Timer::setRealTimeSource(nullptr);
        // The hero and the apples belong to the stage, not to the actors manager.
        ai->m_pActorsManager->m_ppActors[0] = nullptr;
        ai->m_pActorsManager->m_pHero = nullptr;
        // The destructor body runs before the members are destroyed, so the hero no longer refers
        // to the array when it goes.
        for (Apple& slot : hero.apples)
            slot.apple = nullptr;
    }

    /// The camera's route through the points, the camera at the first one
    /// with its focus at focus.
    /// With branch points, the camera has taken the branch that leaves
    /// from the first point instead.
    void setRoute(const std::vector<vector3df>& points, vector3df focus, const std::vector<vector3df>& branchPoints = {})
    {
        link(route, points);
        link(branch, branchPoints);
        CGameCamera* camera = ai->m_pGameCamera;
        camera->m_pCurNode = &route[0];
        // The current node stays on the main route in both cases; just the next node tells that a
        // branch was taken. A route of one point gives a null next node, which is the case past
        // the route's end.
        camera->m_pNextNode = branch.empty() ? route[0].next : &branch[0];
        camera->m_vFocus = focus;
    }
    static void link(std::vector<_CameraRouteNode>& nodes, const std::vector<vector3df>& points)
    {
        // Sized in full before addresses are taken. Growing the vector afterwards would move the
        // nodes and break the next pointers.
        nodes.assign(points.size(), _CameraRouteNode());
        for (size_t i = 0; i < points.size(); ++i) {
            nodes[i].position = points[i];
            nodes[i].next = i + 1 < points.size() ? &nodes[i + 1] : nullptr;
        }
    }
    // A member and not a local of setRoute, because the camera keeps pointing into it for later
    // frames.
    std::vector<_CameraRouteNode> branch;

    /// An actor in the list, owned by the actors manager.
    template <class T> T* add(T* actor, vector3df position, int type = 0)
    {
        actor->m_bActive = 1;
        actor->m_bVisible = true;
        actor->m_vPosition = position;
        actor->m_nType = type;
        CActorsManager* actors = ai->m_pActorsManager;
        // The count is both the index of the next entry and the length, so the actor lands behind
        // those already in the list.
        actors->m_ppActors[actors->m_nActorCount++] = actor;
        return actor;
    }

    void frame() { hero.Update(); }
};

// Takes the heading first, while the helper it calls takes the length first.
vector3df along(int heading, float length) { return CVectorHelper::Vec3FromDegreeAndLen(length, heading); }

TEST(HeroFlightStage, TheFlightFollowsTheCameraRouteFourThousandAhead)
{
    struct Case {
        const char* name;
        // For the bend, 2000 along x and 2000 along z reach the point (2000, 0, 2000), and its
        // direction from the origin is (0.7071, 0, 0.7071).
        std::vector<vector3df> route;
        std::vector<vector3df> branch;
        // Matters just for the last row, where no next node is left and the flight takes the
        // camera's yaw as its direction.
        int viewHeading;
        vector3df direction;
    } cases[] = {
        {"a straight route", {{0, 0, 0}, {10000, 0, 0}, {20000, 0, 0}}, {}, 0, {1, 0, 0}},
        // 2000 to the bend, then 2000 along the next segment.
        {"a bend within reach", {{0, 0, 0}, {2000, 0, 0}, {2000, 0, 4000}}, {}, 0, {0.70710678f, 0, 0.70710678f}},
        // The route ends 1000 ahead: its last point is aimed at.
        {"a route ending sooner", {{0, 0, 0}, {0, 0, -1000}}, {}, 0, {0, 0, -1}},
        {"a branch the camera took", {{0, 0, 0}, {10000, 0, 0}}, {{0, 0, 2000}, {0, 0, 9000}}, 0, {0, 0, 1}},
        {"past the route's end", {{0, 0, 0}}, {}, CVectorHelper::DegreeFromCoordinate(0, 1), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightStage s;
        s.setRoute(c.route, vector3df(0, 0, 0), c.branch);
        s.ai->m_pGameCamera->m_nCameraYaw = c.viewHeading;
        // Set off from the origin on purpose. Measured from the hero, the bend row would give
        // about (0.689, 0, 0.725), outside the tolerance, so the row shows that the direction does
        // not start from him.
        s.hero.m_vPosition = vector3df(100, 0, 0);
        s.frame();
        EXPECT_NEAR(c.direction.X, s.hero.flyDirection.X, 0.002f);
        EXPECT_NEAR(c.direction.Y, s.hero.flyDirection.Y, 0.002f);
        EXPECT_NEAR(c.direction.Z, s.hero.flyDirection.Z, 0.002f);
        const int heading = CVectorHelper::DegreeFromCoordinate(s.hero.flyDirection.X, s.hero.flyDirection.Z) & 0xFFFF;
        EXPECT_EQ(heading, s.hero.moveHeading);
        EXPECT_EQ(heading, s.hero.targetHeading);
        EXPECT_EQ(heading, s.hero.inputHeading);
        EXPECT_EQ(heading, s.hero.m_nRotY);
        // 260 a frame at the cruise speed, on the floor, the body 950 above it.
        const vector3df step = along(heading, 260);
        EXPECT_NEAR(100 + step.X, s.hero.m_vPosition.X, 0.5f);
        EXPECT_NEAR(step.Z, s.hero.m_vPosition.Z, 0.5f);
        EXPECT_EQ(0.0f, s.hero.m_vPosition.Y);
        // The flight height of 450 plus a fixed 500.
        EXPECT_EQ(950.0f, s.hero.bodyHeight);
        EXPECT_EQ(vector3df(s.hero.m_vPosition.X, 950, s.hero.m_vPosition.Z), s.hero.curPosition);
    }
}

TEST(HeroFlightStage, TiltMovesTheHeroSidewaysAndChangesHisHeightAboveTheGround)
{
    struct Case {
        const char* name;
        float tiltX, tiltY;
        // The response is not proportional over the whole range: a tilt of 7.5 gives 140, while 20
        // gives just twice that, 280. The height changes by the same amounts around a tilt of 90:
        // 450 + 280 = 730 and 450 - 140 = 310.
        float sideSpeed;
        float flightHeight;
    } cases[] = {
        {"level", 0, 90, 0, 450},
        {"tilted up and to one side", 20, 110, 280, 730},
        {"a little down and to the other side", -7.5f, 82.5f, -140, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightStage s;
        s.setRoute({{0, 0, 0}, {10000, 0, 0}, {20000, 0, 0}}, vector3df(0, 0, 0));
        s.hero.tiltX = c.tiltX;
        s.hero.tiltY = c.tiltY;
        s.frame();
        EXPECT_EQ(c.sideSpeed, s.hero.sideSpeed);
        EXPECT_EQ(c.flightHeight, s.hero.flightHeight);
        // The side speed is not scaled by the frame time.
        const int heading = s.hero.moveHeading;
        // The forward step of 260 plus a sideways step a quarter turn (0x4000) from the heading.
        const vector3df moved = along(heading, 260) + along(heading + 0x4000, c.sideSpeed);
        EXPECT_NEAR(moved.X, s.hero.m_vPosition.X, 0.5f);
        EXPECT_NEAR(moved.Z, s.hero.m_vPosition.Z, 0.5f);
        EXPECT_EQ(c.flightHeight + 500, s.hero.bodyHeight);
    }

    // Over the raised floor beyond x 3000 the body keeps its height above
    // the ground: it rises with it.
    FlightStage s;
    s.setRoute({{0, 0, 0}, {10000, 0, 0}, {20000, 0, 0}}, vector3df(0, 0, 0));
    // One step of 260 takes him from 2900 to 3160, over the edge of the raised floor.
    s.hero.m_vPosition = vector3df(2900, 0, 0);
    s.frame();
    EXPECT_EQ(400.0f, s.hero.m_vPosition.Y);
    EXPECT_EQ(400.0f + 450 + 500, s.hero.bodyHeight);
    EXPECT_EQ(400.0f, s.hero.groundPoint.Y);
    // The floor belongs to the collision mesh, so there is no actor to stand on.
    EXPECT_EQ(nullptr, s.hero.groundActor);
}

TEST(HeroFlightStage, TheNearestTargetShownWithinThreeHundredPixelsOfTheAimIsLocked)
{
    // The hero's body is at (0, 950, 0): on screen (240, 65), the aim 40
    // pixels above it at (240, 25).
    struct Case {
        const char* name;
        // The first target shows at (240, 135), 110 pixels below the aim. The next two lie level
        // with the aim at 299 and 301 pixels, on either side of the limit. The last is exactly on
        // the aim, so just its distance can rule it out.
        vector3df position;
        bool locked;
    } cases[] = {
        {"below the aim", {2000, 250, 0}, true},
        {"299 pixels to the right", {2000, 1350, 2990}, true},
        {"301 pixels to the right", {2000, 1350, 3010}, false},
        {"on the aim but too far away", {10500, 1350, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightStage s;
        // Set by hand because CheckTargetInFly is called here without a frame that would place the
        // body.
        s.hero.curPosition = vector3df(0, 950, 0);
        Target* target = s.add(new Target, c.position);
        s.hero.CheckTargetInFly();
        EXPECT_EQ(c.locked ? target : nullptr, s.hero.attackTarget);
        const zoz::core::position2di shown = s.hero.GetScreenPoint(c.position);
        // The first pair holds the target's place on screen, or zeros without one; the second pair
        // holds the aim and is filled in either case.
        EXPECT_EQ(c.locked ? shown.X : 0, s.hero.flyTarget[0]);
        EXPECT_EQ(c.locked ? shown.Y : 0, s.hero.flyTarget[1]);
        EXPECT_EQ(240, s.hero.flyTarget[2]);
        EXPECT_EQ(25, s.hero.flyTarget[3]);
        // One frame adds its 66.6667 ms cut to a whole number.
        EXPECT_EQ(c.locked ? 66 : 0, s.hero.flyTargetTime);
    }

    // What cannot be aimed at is passed over; of the rest the nearest in
    // the world wins, not the nearest on screen.
    FlightStage s;
    s.hero.curPosition = vector3df(0, 950, 0);
    // These four fail for one reason each: inactive, not attackable, invisible, without a hurt
    // box. At 500 they are nearer than the two valid targets, so one that slipped through would
    // win.
    s.add(new Target, {500, 1350, 0})->m_bActive = 0;
    s.add(new Target, {500, 1350, 0})->attackable = false;
    s.add(new Target, {500, 1350, 0})->SetVisiable(false);
    s.add(new CActorBase, {500, 1350, 0}); // no hurt box
    Target* farOnTheAim = s.add(new Target, {3000, 1350, 0});
    // About 2270 from the body but 200 pixels beside the aim. The other target is about 3030 away
    // and exactly on the aim, so distance on screen would choose the wrong one.
    Target* nearAside = s.add(new Target, {1000, 1350, 2000});
    for (int i = 0; i < 9; ++i)
        s.hero.CheckTargetInFly();
    EXPECT_EQ(nearAside, s.hero.attackTarget);
    // The fraction is lost on each call, so nine calls make 594 and not 600.
    EXPECT_EQ(9 * 66, s.hero.flyTargetTime);
    // Another candidate resets the lock time; none leaves no target.
    nearAside->m_bActive = 0;
    s.hero.CheckTargetInFly();
    EXPECT_EQ(farOnTheAim, s.hero.attackTarget);
    // The lock starts over with the new target: 66 from this one call, not 594 + 66.
    EXPECT_EQ(66, s.hero.flyTargetTime);
    farOnTheAim->m_bActive = 0;
    s.hero.CheckTargetInFly();
    EXPECT_EQ(nullptr, s.hero.attackTarget);
    EXPECT_EQ(0, s.hero.flyTarget[0]);
    EXPECT_EQ(0, s.hero.flyTarget[1]);
    EXPECT_EQ(0, s.hero.flyTargetTime);
}

TEST(HeroFlightStage, AnAppleIsThrownAtATargetLockedWhileFlying)
{
    FlightStage s;
    s.setRoute({{0, 0, 0}, {30000, 0, 0}}, vector3df(0, 0, 0));
    Target* target = s.add(new Target, {4000, 900, 0});
    // Still flying from an earlier throw, away from the target.
    s.apples[3].SetTarget(nullptr, vector3df(0, 0, -1), CActor_WeaponFlyApple::FLYAPPLE_STRAIGHT);
    // Nine frames build up a lock of 594 ms, which the throw below needs for an apple that homes.
    for (int i = 0; i < 9; ++i)
        s.frame();
    EXPECT_EQ(target, s.hero.attackTarget);
    EXPECT_EQ(9 * 66, s.hero.flyTargetTime);
    EXPECT_EQ(9, s.apples[3].m_nStateFrames) << "a flying apple is moved every frame";
    EXPECT_EQ(66.6667f, s.apples[3].m_fFrameTime);
    // 800 a frame along -z for nine frames, 7200 in all.
    EXPECT_EQ(vector3df(0, 0, -9 * 800), s.apples[3].m_vPosition);
    // This apple was not launched, so the hero's update leaves it alone.
    EXPECT_EQ(0, s.apples[4].m_nStateFrames);
    s.hero.pressed = {1};
    s.frame();
    s.hero.pressed.clear();
    ASSERT_EQ(HERO_STATE_THROWAPPLE, s.hero.state);
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_HELD, s.apples[0].m_nState) << "in the hand";
    // The release comes some frames into the clip. The limit keeps a throw that does not release
    // from hanging the test, and the assertion after the loop reports it.
    for (int i = 0; i < 5 && s.apples[0].m_nState == CActor_WeaponFlyApple::FLYAPPLE_HELD; ++i)
        s.frame();
    ASSERT_EQ(CActor_WeaponFlyApple::FLYAPPLE_FLYING, s.apples[0].m_nState);
    EXPECT_EQ(1, s.apples[0].m_nPathKind) << "locked long enough: it homes";
    EXPECT_EQ(target, s.apples[0].m_pTarget);
    // The next throw takes the following slot.
    EXPECT_EQ(1, s.hero.appleIndex);
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(HERO_STATE_FLY, s.hero.state);
    // It turns to the target ahead and is gone on touching it.
    for (int i = 0; i < 60 && s.apples[0].m_nState == CActor_WeaponFlyApple::FLYAPPLE_FLYING; ++i)
        s.frame();
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_GONE, s.apples[0].m_nState);
    EXPECT_LT(s.apples[0].m_fFlightTime, 4000.0f) << "gone by the touch, not by the time";
    // 1.7321 is the square root of 3, so the bound is the distance from the centre to a corner of
    // a cube that reaches 500 each way, about 866.
    EXPECT_LE(s.apples[0].m_vPosition.getDistanceFrom(target->m_vPosition), 500.0f * 1.7321f);
}

TEST(HeroFlightStage, AFlyingWitchAheadIsCaughtAndLetGo)
{
    FlightStage s;
    s.setRoute({{0, 0, 0}, {30000, 0, 0}}, vector3df(0, 0, 0));
    // One frame settles the flight first, so that the witch can be placed ahead of where the hero
    // really is.
    s.frame();
    CEnemy_WitchStand* witch = s.add(new CEnemy_WitchStand, s.hero.m_vPosition + vector3df(1500, 300, 0), 169);
    // The test does not hand over the witch; entering the state finds her among the actors.
    s.hero.SetState(HERO_STATE_CATCH);
    ASSERT_EQ(HERO_STATE_CATCH, s.hero.state);
    EXPECT_EQ(witch, s.hero.catchWitch);
    EXPECT_EQ(CEnemy_WitchStand::STATE_HELD, witch->m_nState) << "caught";
    const vector3df before = witch->m_vPosition;
    s.frame();
    EXPECT_NE(before, witch->m_vPosition) << "held at the hand every frame";
    // Left true for two frames: the first ends the catch, starts clip 181 and drops the witch, and
    // the second ends that clip and returns to flight.
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(181, s.hero.m_nCurAnimation);
    EXPECT_EQ(CEnemy_WitchStand::STATE_FALL, witch->m_nState) << "let go";
    s.frame();
    EXPECT_EQ(HERO_STATE_FLY, s.hero.state);
    EXPECT_EQ(nullptr, s.hero.catchWitch);
}

TEST(HeroFlightStage, TheBlackScreenIsLiftedTwoSecondsAfterARespawn)
{
    FlightStage s;
    s.setRoute({{0, 0, 0}, {30000, 0, 0}}, vector3df(0, 0, 0));
    s.game->m_bBlackScreen = 1;
    // Set before the state is entered, because the entry stamps respawnTime from this clock.
    g_realTime = 50000;
    s.hero.SetState(HERO_STATE_FLY, 0, 1);
    EXPECT_EQ(50000, s.hero.respawnTime);
    // Exactly 2000 ms is not enough. The screen clears at 2001, so the comparison is a strict one.
    g_realTime = 52000;
    s.frame();
    EXPECT_EQ(1, s.game->m_bBlackScreen);
    g_realTime = 52001;
    s.frame();
    EXPECT_EQ(0, s.game->m_bBlackScreen);
    EXPECT_EQ(0, s.hero.respawnFlag);
    // Without a respawn the flight leaves the flag alone.
    s.game->m_bBlackScreen = 1;
    s.hero.SetState(HERO_STATE_FLY);
    g_realTime = 90000;
    s.frame();
    EXPECT_EQ(1, s.game->m_bBlackScreen);
}

TEST(HeroFlightStage, TheGiftRingFollowsTheBodyOnlyWhileItRuns)
{
    for (int type : {157, 1}) {
        SCOPED_TRACE(type);
        FlightStage s(type);
        s.setRoute({{0, 0, 0}, {30000, 0, 0}}, vector3df(0, 0, 0));
        if (type == 1)
            s.hero.SetState(HERO_STATE_WAIT);
        s.hero.giftCircle = new CActor_GiftCircle; // the hero's
        // A ring that exists but was not started must stay still through a frame.
        s.frame();
        EXPECT_FALSE(s.hero.giftCircle->IsRunning());
        s.hero.StartGiftCircleEffect(1);
        s.frame();
        ASSERT_TRUE(s.hero.giftCircle->IsRunning());
        vector3df centre = s.hero.GetBeAttackBox()->getCenter();
        // The ring sits 100 below the middle of the hurt box, in flight as well as on foot.
        EXPECT_EQ(centre - vector3df(0, 100, 0), s.hero.giftCircle->m_vPosition);
        // Its sparkle plays where the ring is (the ring has no model here).
        EXPECT_EQ(centre - vector3df(0, 100, 0), s.hero.giftCircle->m_vSparklePosition);
    }
}

// ---------------------------------------------------------------------------
// The shackle witch's chain

TEST(HeroCapture, ThreePressesWhileTheChainIsTautBreakFreeIntoTheWhirl)
{
    struct Case {
        const char* name;
        bool witch;
        // State 4 is the taut chain and 5 the burning one. Five presses in state 5 break nothing,
        // so the witch's state counts as well as the number of presses.
        int witchState;
        int presses;
        int state;
    } cases[] = {
        {"three presses, chain taut", true, 4, 3, HERO_STATE_WHIRL},
        {"two presses", true, 4, 2, HERO_STATE_BEBOUND},
        {"the chain burning", true, 5, 5, HERO_STATE_BEBOUND},
        {"no witch", false, 0, 3, HERO_STATE_BEBOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightStage s(1);
        s.hero.SetState(HERO_STATE_WAIT);
        CEnemy_WitchChain* witch = c.witch ? s.add(new CEnemy_WitchChain, {800, 0, 0}, 104) : nullptr;
        // The second argument is the heading: it turns the hero and is kept in boundHeading.
        s.hero.SetState(HERO_STATE_BEBOUND, 0, 0x4000);
        s.hero.bindingWitch = witch;
        EXPECT_EQ(88, s.hero.m_nCurAnimation);
        EXPECT_EQ(0x4000, s.hero.moveHeading);
        EXPECT_EQ(0x4000, s.hero.boundHeading);
        s.hero.pressed = {1};
        s.frame(); // presses while being bound do not count
        s.hero.pressed.clear();
        // The end of the binding clip moves the hero to sub-state 1, where presses count. The flag
        // is dropped again so that the struggle's clip does not seem to end as well.
        s.hero.clipEnded = true;
        s.frame();
        s.hero.clipEnded = false;
        ASSERT_EQ(1, s.hero.subState);
        EXPECT_EQ(89, s.hero.m_nCurAnimation);
        if (witch)
            witch->m_nState = c.witchState;
        // A press takes two frames, one with the key and one without, so that separate presses are
        // counted.
        for (int i = 0; i < c.presses; ++i) {
            s.hero.pressed = {1};
            s.frame();
            s.hero.pressed.clear();
            s.frame();
            EXPECT_EQ(0.0f, s.hero.speed);
        }
        EXPECT_EQ(c.state, s.hero.state);
        EXPECT_EQ(c.presses, s.hero.shakeCount) << "presses go on counting";
        if (c.state == HERO_STATE_WHIRL)
            EXPECT_EQ(CEnemy_WitchChain::STATE_SWUNG, witch->m_nState) << "swung round him";
        else if (witch) {
            EXPECT_EQ(c.witchState, witch->m_nState);
        }
    }
}

TEST(HeroCapture, TheWhirlTurnsAHundredUnitsAMillisecondUntilNearlyTwoTurns)
{
    struct Case {
        float frameTime;
        // At 66.6667 ms a step is 6666 units: 19 steps make 126654 and the whirl goes on, 20 make
        // 133320 and it ends. At 33.3333 ms the step is 3333: 38 make the same 126654, and the
        // 39th ends it at 129987, just short of two turns (131072).
        int frames;
        bool witchSwung;
    } cases[] = {{66.6667f, 20, true}, {33.3333f, 39, true}, {66.6667f, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        FlightStage s(1);
        s.hero.m_fFrameTime = c.frameTime;
        s.hero.SetState(HERO_STATE_WAIT);
        CEnemy_WitchChain* witch = s.add(new CEnemy_WitchChain, {800, 0, 0}, 104);
        // State 7 is the witch being swung, so she is thrown off at the end. With 10 she stays
        // hurt and the hero keeps his pointer until he returns to Wait.
        witch->m_nState = c.witchSwung ? 7 : 10;
        s.hero.bindingWitch = witch;
        s.hero.moveHeading = 0x4000;
        s.hero.SetState(HERO_STATE_WHIRL);
        const int step = (int)(100 * c.frameTime);
        for (int i = 1; i < c.frames; ++i) {
            // Runs the state step alone instead of a whole frame.
            s.hero.UpdateState();
            ASSERT_EQ(HERO_STATE_WHIRL, s.hero.state) << i;
            // Despite its name, the field holds the angle turned so far, not a number of frames.
            EXPECT_EQ(i * step, s.hero.whirlFrames);
        }
        s.hero.UpdateState();
        EXPECT_EQ(HERO_STATE_BEBOUND, s.hero.state);
        EXPECT_EQ(2, s.hero.subState);
        EXPECT_EQ(90, s.hero.m_nCurAnimation);
        EXPECT_EQ(0, s.hero.whirlFrames);
        // The whirl turns towards smaller headings and the result is not wrapped to 16 bits: 16384
        // - 133320 = -116936.
        EXPECT_EQ(0x4000 - c.frames * step, s.hero.moveHeading);
        if (c.witchSwung) {
            EXPECT_EQ(CEnemy_WitchChain::STATE_THROWN_OFF, witch->m_nState) << "thrown off";
            EXPECT_EQ(nullptr, s.hero.bindingWitch);
        } else {
            EXPECT_EQ(CEnemy_WitchChain::STATE_HURT, witch->m_nState);
            EXPECT_EQ(witch, s.hero.bindingWitch);
        }
        // Free: the break-free clip ends in Wait.
        s.hero.clipEnded = true;
        s.hero.UpdateState();
        EXPECT_EQ(HERO_STATE_WAIT, s.hero.state);
        EXPECT_EQ(nullptr, s.hero.bindingWitch);
    }
}

TEST(HeroCapture, TheWhirlRaisesDustEveryThreeHundredMilliseconds)
{
    FlightStage s(1);
    // An effects manager whose foot-smoke pool holds puffs the test owns.
    CSpecialFXManager fx(s.game.get());
    std::vector<std::unique_ptr<CSfxFootSmokeParticle>> puffs;
    for (int i = 0; i < 32; ++i) {
        puffs.emplace_back(new CSfxFootSmokeParticle);
        // The pool gets bare pointers while the vector keeps ownership, so they are taken out
        // again at the end.
        fx.m_pParticles[i] = puffs.back().get();
    }
    s.game->m_pSFXManager = &fx;
    s.hero.SetState(HERO_STATE_WAIT);
    s.hero.bindingWitch = s.add(new CEnemy_WitchChain, {800, 0, 0}, 104);
    s.hero.bindingWitch->m_nState = 7;
    s.hero.SetState(HERO_STATE_WHIRL);
    auto playing = [&] {
        int n = 0;
        for (const auto& puff : puffs)
            n += puff->m_bPlaying ? 1 : 0;
        return n;
    };
    // What is left over 300 is carried on: 5 frames give 330 and leave 30, 5 more give 360 and
    // leave 60, then 4 frames are enough (324, leaving 24), and 5 more make 354. The puffs
    // therefore fall on frames 5, 10, 14 and 19.
    std::vector<int> puffFrames;
    for (int frame = 1; s.hero.state == HERO_STATE_WHIRL; ++frame) {
        const int before = playing();
        s.hero.UpdateState();
        // A higher count means that this step started a puff, so the frame's number is noted.
        if (playing() != before)
            puffFrames.push_back(frame);
    }
    // 66 ms a frame: 330, 360, 324 and 354 ms of dust in turn.
    EXPECT_EQ((std::vector<int>{5, 10, 14, 19}), puffFrames);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(i < 4, puffs[i]->m_bPlaying) << i;
    // The manager is a local and the puffs belong to the test, so the game and the pool must both
    // let go before the destructors run.
    s.game->m_pSFXManager = nullptr;
    for (int i = 0; i < 32; ++i)
        fx.m_pParticles[i] = nullptr;
}

TEST(HeroCapture, AWitchRemovedWhileHerChainHoldsTheHeroIsForgotten)
{
    FlightStage s(1);
    s.hero.SetState(HERO_STATE_WAIT);
    CEnemy_WitchChain* witch = s.add(new CEnemy_WitchChain, {800, 0, 0}, 104);
    s.hero.SetState(HERO_STATE_BEBOUND, 1);
    s.hero.bindingWitch = witch;
    // Called with the actor that is going away; the hero drops his pointer when it is the same
    // one.
    s.hero.CheckTmpPtrRefrence(witch);
    EXPECT_EQ(nullptr, s.hero.bindingWitch);
    for (int i = 0; i < 3; ++i) {
        // The key stays in the set, so each of the three frames sees a press, enough to break free
        // if a witch still held the chain.
        s.hero.pressed = {1};
        s.frame();
    }
    EXPECT_EQ(HERO_STATE_BEBOUND, s.hero.state) << "no witch to whirl";
}

TEST(HeroCapture, DyingWhileBoundSendsTheWitchBackToHerRounds)
{
    FlightStage s(1);
    s.hero.SetState(HERO_STATE_WAIT);
    CEnemy_WitchChain* witch = s.add(new CEnemy_WitchChain, {800, 0, 0}, 104);
    s.hero.SetState(HERO_STATE_BEBOUND, 0, 0);
    s.hero.bindingWitch = witch;
    // A state other than the expected one, so that the change to STATE_START can be put down to
    // the hero's death.
    witch->m_nState = CEnemy_WitchChain::STATE_BURN;
    s.hero.SetState(HERO_STATE_DIE);
    EXPECT_EQ(CEnemy_WitchChain::STATE_START, witch->m_nState);
    EXPECT_EQ(nullptr, s.hero.bindingWitch);
}

} // namespace
