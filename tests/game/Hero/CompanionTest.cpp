// The ridden companion frame by frame on small collision worlds: the start
// sequence, running and steering along the route, falls, jumps and spring
// jumps, stomps, the slide, hits, hurting ground, death and the respawn.

#include "CAIManager.h"
#include "CActor_HeroMulrow.h"
#include "CActorClasses.h"
#include "CBlackScreen.h"
#include "CEmptySceneNode.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGamePlay.h"
#include "CTavrixPhysics.h"
#include "HUD.h"
#include "FloorMesh.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SettingBlock.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Milliseconds, as the timer sees them. Frames do not move this clock; a test adds to it by hand,
// and each CompanionWorld sets it back to 100000.
unsigned g_clock = 100000;
zoz::u32 testClock(void*) { return g_clock; }

// A companion with scripted keys, tilt and clip ends, on its own collision world.
class TestCompanion : public CActor_HeroMulrow {
public:
    // Both sets stay as the test left them. A key left in pressed counts as newly pressed on each
    // following frame, so tests empty it after the frame that needs it.
    std::set<int> held, pressed;
    // A level, not a pulse: while it is true, clips started later are reported as ended too, so
    // one setting can carry the companion through several states in a row.
    bool clipEnded = false;
    float accelY = 0.0f;
    CTavrixPhysics* world = nullptr;
    // Clip id and loop flag of each SetCurrentAnimation call, in call order; back() is the clip
    // started last.
    std::vector<std::pair<int, bool>> clips;
    /// The camera's route and view heading: along +x.
    int cameraHeading = 0x4000;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    // A constant, so that steering differs between cases only by the key sets and the tilt.
    float GetStickAngle() override { return -1.0f; }
    float GetAccelerometerY() override { return accelY; }
    int GetCameraRouteHeading() override { return cameraHeading; }
    int GetCameraViewHeading() override { return cameraHeading; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    // The frame time is cut to whole milliseconds before it is added: 66.6667 counts as 66 and
    // 33.3333 as 33. Sums over many frames must use the cut value.
    void UpdateAnim() override { m_nAnimTime += (int)m_fFrameTime; }
    // Takes any id without loading a file. The base method keeps the old id when a clip is
    // missing, so without this override no test could check which clip a state asks for.
    void SetCurrentAnimation(int id, bool loop) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
        clips.push_back({id, loop});
    }
};

// An enemy that records the stomps it takes, as kind * 1000 + damage; it may
// refuse them.
class StompDamageEnemy : public CActorBase {
public:
    // Read by IsAttackAble only; BeAttacked records a hit whatever this says, so an empty list
    // shows that the companion asked first and then held back.
    bool attackable = true;
    std::vector<int> damages;
    bool IsEnemy() override { return true; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    // Kind 3 with damage 7 is stored as 3007. The two parts can be told apart as long as the
    // damage stays below 1000.
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        damages.push_back(a->kind * 1000 + a->damage);
        return true;
    }
};

// Members are destroyed in reverse order, so the companion goes first, while the collision world
// and the game it points into are still there.
struct CompanionWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr;       // owned by the game
    CGamePlay* gameplay = nullptr;  // owned by the game
    HUD* hud = nullptr;             // owned by the gameplay
    CTavrixPhysics world{nullptr};
    TestCompanion mulrow;
    // Element 0 is the life: the companion starts with it, and the hit tests read the reduced life
    // back from here. The length must agree with m_nPropertyCount.
    int* props = new int[8]{100, 0, 0, 0, 0, 0, 7, 0}; // owned by the companion

    // The AI mode, the HUD, the collision data and the companion's pointers are all in place
    // before Initialize runs, because the set-up state, such as the run speed, depends on them.
    explicit CompanionWorld(const PhysicsFile& file = {{Floor(-5000, -5000, 5000, 5000)}, {}}, int aiMode = 0)
    {
        // Undoes what an earlier test added to the clock, so that the result does not depend on
        // the order of the tests.
        g_clock = 100000;
        zoz::os::Timer::setRealTimeSource(testClock);
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = aiMode;
        gameplay = GAME_NEW CGamePlay;
        hud = GAME_NEW HUD;
        gameplay->m_pHUD = hud;
        game->m_pGamePlay = gameplay;
        const fixtures::Bytes bytes = file.bytes();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        mulrow.world = &world;
        mulrow.m_pAIManager = ai;
        mulrow.m_pGame = game.get();
        mulrow.m_pProperties = props;
        mulrow.m_nPropertyCount = 8;
        mulrow.m_bActive = 1;
        // The frame length has to match the mode: mode 1 runs twice as many frames per second,
        // each half as long.
        mulrow.m_fFrameTime = aiMode == 1 ? 33.3333f : 66.6667f;
        mulrow.Initialize();
        // Forgets whatever Initialize started, so the list holds just the clips the test itself
        // causes.
        mulrow.clips.clear();
    }
    // Takes the hand-moved clock away from the timer, so that tests elsewhere in the same program
    // do not run on a time that stands still.
    ~CompanionWorld() { zoz::os::Timer::setRealTimeSource(nullptr); }

    /// Running on the floor at p, heading along +x.
    void run(vector3df p = vector3df(0, 0, 0))
    {
        // The position comes first because PutOnGround looks for the floor at that place. Equal
        // move and target headings mean that no turn is pending when the run starts.
        mulrow.m_vPosition = p;
        mulrow.PutOnGround();
        mulrow.moveHeading = mulrow.targetHeading = 0x4000;
        mulrow.SetState(HERO_STATE_RUN);
    }

    // One step of m_fFrameTime milliseconds. Time read from g_clock does not pass here.
    void frame() { mulrow.Update(); }
};

TEST(Companion, SetUpWaitsInPreWaitWithItsBoxBodyAndRunSpeed)
{
    // The run speed is the one value that differs by mode: 200 in mode 1 and 180 in mode 0. The
    // other checks hold for both.
    struct Case {
        int aiMode;
        float runSpeed;
    } cases[] = {{1, 200}, {0, 180}};
    for (const Case& c : cases) {
        CompanionWorld w({{Floor(-5000, -5000, 5000, 5000)}, {}}, c.aiMode);
        EXPECT_EQ(HERO_STATE_PREWAIT, w.mulrow.state);
        EXPECT_EQ(c.runSpeed, w.mulrow.runSpeed);
        EXPECT_EQ(100, w.mulrow.m_nLife);
        EXPECT_EQ(1, w.mulrow.lowCamera);
        ASSERT_NE(nullptr, w.mulrow.m_pPhysicsGeom);
        EXPECT_EQ(CTavrixPhysicsGeom::TYPE_BOX, w.mulrow.m_pPhysicsGeom->m_nType);
        // Only the low eight bits are compared, so flags above them may change without breaking
        // this test.
        EXPECT_EQ(0x43, w.mulrow.m_pPhysicsGeom->m_nFlags & 0xFF);
        EXPECT_EQ(&w.mulrow, w.mulrow.m_pPhysicsGeom->m_pOwner);
    }
}

TEST(Companion, StartSequenceShowsTheReadyHintThenReadyGoThenRuns)
{
    CompanionWorld w;
    // The start hint is still up: nothing happens.
    w.hud->m_bHintActive = true;
    // The hint flag alone holds the sequence back; the companion stays in PreWait and ready-go is
    // not started.
    w.frame();
    EXPECT_EQ(HERO_STATE_PREWAIT, w.mulrow.state);
    EXPECT_FALSE(w.gameplay->m_bReadyGo);
    // It is gone: the ready hint comes next.
    w.hud->m_bHintActive = false;
    w.hud->m_bTextOutActive = false;
    // Starting from 21 makes the 24 below a change caused by the frame and not a value left over.
    w.hud->m_nHintType = 21;
    w.frame();
    EXPECT_EQ(24, w.hud->m_nHintType);
    EXPECT_FALSE(w.mulrow.startSequenceDone);
    // That one gone too: ready-go starts, and the run once it is over.
    w.hud->m_bHintActive = false;
    w.hud->m_bTextOutActive = false;
    w.frame();
    EXPECT_TRUE(w.gameplay->m_bReadyGo);
    // The flag turns true when ready-go starts, one step before the run, so it does not mean that
    // the companion is moving yet.
    EXPECT_TRUE(w.mulrow.startSequenceDone);
    EXPECT_EQ(HERO_STATE_PREWAIT, w.mulrow.state);
    // No gameplay update runs here to end ready-go, so the test clears the flag itself. The
    // companion waits for exactly this before it runs.
    w.gameplay->m_bReadyGo = false;
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
    EXPECT_EQ(4, w.mulrow.m_nCurAnimation);
}

TEST(Companion, RunsAlongTheRouteAndSteersByKeysAndTilt)
{
    // With a key, 0.2 of 30 gives 6 in the first frame. Without one, 0.2 of the old 100 leaves 20.
    // Tilt acts more strongly: 0.5 gives 112 at once, and from 1.0 on the value stays at 140.
    struct Case {
        const char* name;
        std::set<int> held;
        float accel;
        int steerBefore;
        int steer;
        float tiltLean;
    } cases[] = {
        {"straight", {}, 0.0f, 0, 0, 0.0f},
        {"key 12 gives at least 30, blended by 0.2", {12}, 0.0f, 0, 6, 0.0f},
        {"key 11 to the left", {11}, 0.0f, 0, -6, 0.0f},
        {"no key decays by 0.2", {}, 0.0f, 100, 20, 0.0f},
        {"half a g of tilt", {}, 0.5f, 0, 112, 0.5f},
        {"tilt clamped to 140", {}, 1.0f, 0, 140, 1.0f},
        {"hard tilt leans the model 0.7", {}, 2.0f, 0, 140, 0.7f},
        {"hard tilt left", {}, -2.0f, 0, -140, -0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionWorld w;
        w.run();
        w.mulrow.held = c.held;
        w.mulrow.accelY = c.accel;
        w.mulrow.steerValue = c.steerBefore;
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
        EXPECT_EQ(180.0f, w.mulrow.speed);
        EXPECT_EQ(c.steer, w.mulrow.steerValue);
        EXPECT_FLOAT_EQ(c.tiltLean, w.mulrow.tiltLean);
        // Steering does not slow the run: X advances by the full 180 even at a steer value of 140,
        // which comes on top as sideways movement.
        EXPECT_NEAR(180.0f, w.mulrow.m_vPosition.X, 0.01);
        // The steer value is also the sideways distance of one frame. Sizes are compared, so this
        // line does not settle which side of the route is positive Z.
        EXPECT_NEAR((float)std::abs(c.steer), std::abs(w.mulrow.m_vPosition.Z), 0.01);
        EXPECT_EQ(0.0f, w.mulrow.m_vPosition.Y);
    }
}

TEST(Companion, TheGiftRingFollowsTheBodyJustBelowItsMiddle)
{
    CompanionWorld w;
    w.run();
    w.frame();
    ASSERT_NE(nullptr, w.mulrow.giftCircle);
    // The ring stands at 180, where the body is after the frame and not where it started, so it is
    // placed after the move.
    EXPECT_NEAR(180.0f, w.mulrow.giftCircle->m_vPosition.X, 0.01);
    EXPECT_NEAR(100.0f, w.mulrow.giftCircle->m_vPosition.Y, 0.01);
    EXPECT_NEAR(0.0f, w.mulrow.giftCircle->m_vPosition.Z, 0.01);
}

TEST(Companion, TheBlobShadowLiesOnTheGroundAndShrinksWithTheJumpHeight)
{
    // The rotation turns the shadow's up axis onto the ground normal. For the slope, s is the root
    // of 2 * (1 + 0.8), about 1.897, which gives Z = 0.316 and W = 0.949, a unit quaternion.
    struct Case {
        int state;
        float body;
        vector3df normal;
        float scale;
        zoz::core::quaternion rotation;
    } cases[] = {
        {HERO_STATE_RUN, 0, {0, 1, 0}, 1.6f, {0, 0, 0, 1}},
        {HERO_STATE_JUMP, 1000, {0, 1, 0}, 0.8f, {0, 0, 0, 1}},
        // A slope of 0.6 toward +x: s = sqrt(3.6).
        {HERO_STATE_RUN, 0, {0.6f, 0.8f, 0}, 1.6f, {0, 0, 0.6f / std::sqrt(3.6f), std::sqrt(3.6f) / 2}},
    };
    for (const Case& c : cases) {
        CompanionWorld w;
        w.mulrow.shadowNode = new zoz::scene::CEmptySceneNode(-1); // owned by the companion
        w.mulrow.m_vPosition = vector3df(10, 0, 30);
        w.mulrow.state = c.state;
        w.mulrow.bodyHeight = c.body;
        w.mulrow.groundNormal = c.normal;
        // Called directly, because a full Update would work out state, height and normal anew and
        // overwrite the values set by hand.
        w.mulrow.UpdateRotateAndPosition();
        // The height is 20 above the actor's position even with the body 1000 up: the shadow
        // follows the ground point, and only its scale reacts to bodyHeight.
        EXPECT_EQ(vector3df(10, 20, 30), w.mulrow.shadowNode->getPosition());
        EXPECT_FLOAT_EQ(c.scale, w.mulrow.shadowNode->getScale().X);
        const zoz::core::quaternion q = w.mulrow.shadowNode->getRotation();
        EXPECT_NEAR(c.rotation.X, q.X, 1e-5);
        EXPECT_NEAR(c.rotation.Z, q.Z, 1e-5);
        EXPECT_NEAR(c.rotation.W, q.W, 1e-5);
    }
}

TEST(Companion, ManualRunRunsOnlyWhileKey10IsHeld)
{
    CompanionWorld w;
    w.run();
    w.mulrow.pressed = {15};
    // Key 10 is down in the same frame that key 15 switches the mode, so the companion never drops
    // out of the run here.
    w.mulrow.held = {10};
    w.frame();
    EXPECT_EQ(1, w.mulrow.manualRunToggle);
    EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
    EXPECT_EQ(180.0f, w.mulrow.speed);
    // Key 15 must go as well, or the next frame would see it as pressed again.
    w.mulrow.pressed = {};
    w.mulrow.held = {};
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.mulrow.state);
    EXPECT_EQ(0.0f, w.mulrow.speed);
    w.mulrow.held = {10};
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
}

TEST(Companion, FallsOffALedgeDeeperThan50AndLandsBackIntoTheRun)
{
    // One frame of 180 carries the companion past the edge at x = 100. A drop of 40 is followed
    // down within that frame; one of 60 starts a fall instead.
    struct Case {
        int drop;
        bool falls;
    } cases[] = {{40, false}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        PhysMesh step = Floor(-5000, -5000, 100, 5000);
        step.floor(100, -5000, 5000, 5000, -c.drop);
        CompanionWorld w({{step}, {}});
        w.run(vector3df(0, 0, 0));
        w.frame();
        if (!c.falls) {
            EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
            EXPECT_EQ((float)-c.drop, w.mulrow.m_vPosition.Y);
            continue;
        }
        EXPECT_EQ(HERO_STATE_JUMP, w.mulrow.state);
        // A fall enters the jump at sub-state 1 and skips the rise, which is sub-state 0. The body
        // is still at the ledge's height in this frame.
        EXPECT_EQ(1, w.mulrow.subState);
        EXPECT_EQ(1, w.mulrow.fellOffEdge);
        EXPECT_EQ(12, w.mulrow.m_nCurAnimation);
        EXPECT_EQ(0.0f, w.mulrow.curPosition.Y);
        // The limit turns a fall that never lands into a failed check instead of an endless loop.
        for (int i = 0; i < 20 && w.mulrow.subState != 3; ++i)
            w.frame();
        EXPECT_EQ(3, w.mulrow.subState);
        EXPECT_EQ(14, w.mulrow.m_nCurAnimation);
        EXPECT_EQ((float)-c.drop, w.mulrow.bodyHeight);
        // clipEnded is still false, so the landing gives way to the run without waiting for its
        // clip.
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
    }
}

// Jumps once from the run with key 2 and returns the greatest body height seen. Both variants
// press the key alike; they differ only in whether it stays held after the first frame.
float apexOf(bool holdJump)
{
    CompanionWorld w;
    w.run();
    w.mulrow.pressed = {2};
    w.mulrow.held = {2};
    w.frame();
    EXPECT_EQ(HERO_STATE_JUMP, w.mulrow.state);
    EXPECT_EQ(11, w.mulrow.clips.back().first);
    w.mulrow.pressed = {};
    if (!holdJump)
        w.mulrow.held = {};
    float top = 0;
    for (int i = 0; i < 60 && w.mulrow.state == HERO_STATE_JUMP; ++i) {
        // The height is read before each frame, so the take-off frame above counts too and the
        // frame that lands adds nothing.
        top = std::max(top, w.mulrow.bodyHeight);
        w.mulrow.clipEnded = true;
        w.frame();
    }
    EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
    EXPECT_EQ(0.0f, w.mulrow.m_vPosition.Y);
    // Forward speed survives the jump: at 180 a frame, more than 1000 units need at least six
    // frames in the air.
    EXPECT_GT(w.mulrow.m_vPosition.X, 1000.0f);
    return top;
}

TEST(Companion, JumpsAndLandsHigherWhileTheJumpKeyIsHeld)
{
    const float tapped = apexOf(false);
    const float held = apexOf(true);
    EXPECT_GT(tapped, 300.0f);
    EXPECT_GT(held, tapped + 100);
}

TEST(Companion, SpringJumpsInARowChangeClipAndFixTheTimeScale)
{
    // The second and third jump in a row have their own clips and the 1.2 time scale; the fourth
    // is back to clip 11 at normal speed although the count goes on.
    struct Step {
        unsigned advance;
        int count;
        int clip;
        bool fast;
    } steps[] = {
        {0, 1, 11, false}, {1000, 2, 23, true}, {1000, 3, 24, true}, {1000, 4, 11, false},
        // Over 3000 ms after the last one the row starts again.
        {3001, 1, 11, false},
    };
    CompanionWorld w;
    w.run();
    for (const Step& s : steps) {
        g_clock += s.advance;
        w.mulrow.SetState(HERO_STATE_JUMP, 1, 0);
        // The test stamps the time itself, so the next step's advance is exactly the gap measured.
        // At 3001 ms the count falls back to 1.
        w.mulrow.lastSpringJumpTime = g_clock;
        EXPECT_EQ(s.count, w.mulrow.springJumpCount);
        EXPECT_EQ(s.clip, w.mulrow.clips.back().first);
        EXPECT_TRUE(w.mulrow.clips.back().second);
        EXPECT_EQ(s.fast, w.mulrow.fastTimeScale != 0);
        EXPECT_FLOAT_EQ(s.fast ? 1.2f : 1.0f, w.mulrow.GetCurFrameUseTimeScaleFactor());
    }
}

TEST(Companion, TheSlowDownOfASecondSpringJumpEndsAfterTheRise)
{
    CompanionWorld w;
    w.run();
    w.mulrow.SetState(HERO_STATE_JUMP, 1, 0);
    // The clock does not move between the two jumps, so the gap is 0 and the second one counts as
    // the next in the row.
    w.mulrow.lastSpringJumpTime = g_clock;
    w.mulrow.SetState(HERO_STATE_JUMP, 1, 0);
    ASSERT_TRUE(w.mulrow.fastTimeScale);
    w.mulrow.clipEnded = true;
    // Shared by both loops: the rise gets at most 30 frames, and the two loops together about 60.
    int frames = 0;
    while (w.mulrow.subState == 0 && frames++ < 30)
        w.frame();
    // The first frame after the rise drops the fast time scale and, in exchange, sets the
    // slow-down factor and the camera swing. The factor returns to 1 in the frame after sub-state
    // 2 is reached.
    w.frame();
    EXPECT_FALSE(w.mulrow.fastTimeScale);
    EXPECT_EQ(9.0f, w.gameplay->m_fSlowDownFactor);
    EXPECT_TRUE(w.ai->m_pGameCamera->m_bSwing);
    while (w.mulrow.subState == 1 && frames++ < 60)
        w.frame();
    EXPECT_EQ(2, w.mulrow.subState);
    w.frame();
    EXPECT_EQ(1.0f, w.gameplay->m_fSlowDownFactor);
}

TEST(Companion, LandingOnAnEnemyStompsItWhenItCanBeHurtAndBouncesEitherWay)
{
    for (bool attackable : {true, false}) {
        SCOPED_TRACE(attackable);
        CompanionWorld w;
        StompDamageEnemy enemy;
        enemy.m_bActive = 1;
        enemy.attackable = attackable;
        w.run();
        w.mulrow.SetState(HERO_STATE_JUMP);
        w.mulrow.subState = 1;
        // With height 5 and a downward speed of 20, the next state step reaches the ground.
        // groundActor then decides between a bounce and a landing.
        w.mulrow.bodyHeight = 5;
        w.mulrow.verticalSpeed = -20;
        w.mulrow.groundActor = &enemy;
        // Only the control and state steps run, so the state step sees the groundActor that was
        // set by hand.
        w.mulrow.UpdateControlInfo();
        w.mulrow.UpdateState();
        EXPECT_EQ(HERO_STATE_JUMP, w.mulrow.state);
        // The bounce restarts the jump from its rise, whether or not the enemy took the stomp;
        // only the damage list differs.
        EXPECT_EQ(0, w.mulrow.subState);
        EXPECT_EQ(1, w.mulrow.jumpBounce);
        EXPECT_EQ(attackable ? std::vector<int>{3007} : std::vector<int>{}, enemy.damages);
    }
}

// Keys 8 and 4 are tried after both jump kinds. The landing is sub-state 3, and neither key may
// pull the companion out of it or change the speed of the run that follows.
TEST(Companion, DashKeysHeldOnLandingLeaveTheLandingToRunOn)
{
    struct Case {
        int key;
        int jumpKind;
    } cases[] = {{8, 1}, {4, 1}, {8, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 10 + c.jumpKind);
        CompanionWorld w;
        w.run();
        w.mulrow.SetState(HERO_STATE_JUMP, c.jumpKind, 0);
        w.mulrow.subState = 1;
        w.mulrow.bodyHeight = 5;
        w.mulrow.verticalSpeed = -20;
        w.mulrow.held = {c.key};
        w.mulrow.UpdateControlInfo();
        w.mulrow.UpdateState();
        ASSERT_EQ(3, w.mulrow.subState);
        // The first frame of the landing, keys still held.
        w.mulrow.UpdateControlInfo();
        w.mulrow.UpdateState();
        EXPECT_EQ(HERO_STATE_JUMP, w.mulrow.state);
        EXPECT_EQ(3, w.mulrow.subState);
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
        EXPECT_NEAR(w.mulrow.runSpeed, w.mulrow.speed, 0.01f);
        // It keeps running along the route with the keys still held.
        const float x = w.mulrow.m_vPosition.X;
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
        EXPECT_GT(w.mulrow.m_vPosition.X, x + 100);
    }
}

TEST(Companion, SlideStartsLoopsAndEndsOnRequestBackIntoTheRun)
{
    CompanionWorld w;
    w.run();
    w.frame();
    w.mulrow.SetState(HERO_STATE_SLIDE);
    EXPECT_EQ(16, w.mulrow.m_nCurAnimation);
    EXPECT_EQ(0, w.mulrow.slidePhase);
    // Eight frames add 528 ms to the clip time. clipEnded stays false, so the start phase gives
    // way to the loop without that signal.
    for (int i = 0; i < 8; ++i)
        w.frame();
    EXPECT_EQ(1, w.mulrow.slidePhase);
    EXPECT_EQ(1, w.mulrow.m_nSlidePhase);
    EXPECT_EQ(20, w.mulrow.m_nCurAnimation);
    // Key 1 asks for the end; it comes at the end of the loop.
    w.mulrow.held = {1};
    w.frame();
    EXPECT_EQ(1, w.mulrow.slidePhase);
    EXPECT_TRUE(w.mulrow.slideEndRequested);
    // The request is kept in slideEndRequested, so the key may be released before the loop's clip
    // ends.
    w.mulrow.held = {};
    // Left true on purpose for two frames: the first ends the loop, the second ends the closing
    // clip and returns to the run.
    w.mulrow.clipEnded = true;
    w.frame();
    EXPECT_EQ(2, w.mulrow.slidePhase);
    EXPECT_EQ(17, w.mulrow.m_nCurAnimation);
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
    EXPECT_EQ(0, w.mulrow.slideStarted);
    EXPECT_GT(w.mulrow.m_vPosition.X, 1000.0f);
}

TEST(Companion, HitsCostHitPointsAndLeadToHurtOrDie)
{
    // BeAttacked returns false only for the lethal hit; a hit during invulnerability still returns
    // true but costs nothing. Kind 11 takes 10 although the damage says 50.
    struct Case {
        const char* name;
        int invulnerable;
        int kind, damage;
        bool result;
        int life, state;
    } cases[] = {
        {"invulnerable", 5, 1, 30, true, 100, HERO_STATE_RUN},
        {"a hit", 0, 1, 30, true, 70, HERO_STATE_HURT},
        {"kind 11 costs 10", 0, 11, 50, true, 90, HERO_STATE_HURT},
        {"lethal", 0, 1, 100, false, 0, HERO_STATE_DIE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionWorld w;
        w.run();
        w.mulrow.invulnerableFrames = c.invulnerable;
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = c.damage;
        EXPECT_EQ(c.result, w.mulrow.BeAttacked(&hit));
        EXPECT_EQ(c.life, w.mulrow.m_nLife);
        // The life is written back to the property array as well, so both copies have to agree
        // after a hit.
        EXPECT_EQ(c.life, w.props[0]);
        EXPECT_EQ(c.state, w.mulrow.state);
        if (c.state == HERO_STATE_HURT) {
            EXPECT_EQ(20, w.mulrow.invulnerableFrames);
            EXPECT_EQ(2, w.mulrow.slidePhase);
            w.mulrow.clipEnded = true;
            w.frame();
            EXPECT_EQ(HERO_STATE_RUN, w.mulrow.state);
        }
    }
}

TEST(Companion, HurtingGroundPutsItInItsOwnHurtStateAndItRecovers)
{
    // The 2 is the ground kind that hurts; the default of 0 used elsewhere is plain floor.
    PhysMesh ground = Floor(-5000, -5000, 5000, 5000, 0, 2);
    CompanionWorld w({{ground}, {}});
    w.run();
    w.frame();
    EXPECT_EQ(HERO_STATE_HURT, w.mulrow.state);
    EXPECT_EQ(90, w.mulrow.m_nLife);
    EXPECT_EQ(90, w.props[0]);
    w.mulrow.clipEnded = true;
    w.frame();
    EXPECT_NE(HERO_STATE_HURTFEET, w.mulrow.state);
    // Back in the run, still steerable, and the burning goes on.
    w.mulrow.accelY = 0.5f;
    // Must be false again, or the hurt state entered by the next frame could be over as soon as it
    // begins.
    w.mulrow.clipEnded = false;
    w.frame();
    EXPECT_EQ(HERO_STATE_HURT, w.mulrow.state);
    // The ground takes another 10 once the companion is back in the run: 100, 90, then 80.
    EXPECT_EQ(80, w.mulrow.m_nLife);
}

TEST(Companion, DeathFadesOutThenRespawnsAtTheCheckpoint)
{
    // A normal death refills the life to 100 and takes one of the 3 lives. With keepLife, both the
    // 40 points and the 3 lives stay.
    struct Case {
        int keepLife;
        int life, lives;
    } cases[] = {{0, 100, 2}, {1, 40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepLife);
        CompanionWorld w;
        CBlackScreen black(nullptr);
        w.game->m_pBlackScreen = &black;
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, 3);
        CGameCamera* camera = w.ai->m_pGameCamera;
        camera->m_RouteNodes.resize(1);
        camera->m_RouteNodes[0].position = vector3df(800, 0, 300);
        // Points into the vector, so the nodes must not be resized after this line.
        camera->m_Routes[0].first = &camera->m_RouteNodes[0];
        camera->m_nLastCheckpoint = 0;
        w.run();
        // Gives the respawn something to undo: the run speed is raised here and has to be back at
        // 180 afterwards.
        w.mulrow.SpeedUp();
        w.mulrow.m_nLife = c.keepLife ? 40 : 0;
        w.mulrow.SetState(HERO_STATE_DIE);
        EXPECT_EQ(25, w.mulrow.m_nCurAnimation);
        w.mulrow.clipEnded = true;
        w.frame();
        EXPECT_TRUE(w.mulrow.deathPending);
        EXPECT_EQ(BLACK_STATE_CLOSE, black.m_nState);
        // Once the fade is dark the next frame respawns; a continued game
        // respawns keeping life and lives.
        black.m_nProgress = BLACK_STATE_CLOSE;
        if (c.keepLife) {
            // Called directly in place of the frame, since the ordinary way through the state step
            // would not keep life and lives.
            w.mulrow.Die(1, 1);
        } else {
            w.frame();
            EXPECT_FALSE(w.mulrow.deathPending);
        }
        EXPECT_NEAR(800.0f, w.mulrow.m_vPosition.X, 0.01);
        EXPECT_NEAR(300.0f, w.mulrow.m_vPosition.Z, 0.01);
        EXPECT_EQ(0.0f, w.mulrow.m_vPosition.Y);
        EXPECT_EQ(HERO_STATE_PREWAIT, w.mulrow.state);
        EXPECT_EQ(c.life, w.mulrow.m_nLife);
        EXPECT_EQ(c.lives, GetSettingInt(w.game->m_Setting, SETTING_LIVES));
        EXPECT_EQ(180.0f, w.mulrow.runSpeed);
        EXPECT_FALSE(w.mulrow.speedUpActive);
        EXPECT_EQ(1, w.gameplay->m_bLifeHint);
        // The black screen is a local declared after the world and is destroyed before it, so the
        // game must let go of the pointer first.
        w.game->m_pBlackScreen = nullptr;
    }
}

TEST(Companion, SpeedUpLastsItsTimeAndASecondPickupRestartsIt)
{
    CompanionWorld w;
    w.run();
    w.mulrow.SpeedUp();
    EXPECT_EQ(290.0f, w.mulrow.runSpeed);
    // 40 frames are 2640 ms of the 3500. Without the restart, the 53 frames after the second
    // pickup would run far past the end.
    for (int i = 0; i < 40; ++i)
        w.frame();
    EXPECT_EQ(290.0f, w.mulrow.runSpeed);
    w.mulrow.SpeedUp();
    // 53 frames of 66 ms are 3498 ms; the 54th passes 3500.
    for (int i = 0; i < 53; ++i)
        w.frame();
    EXPECT_EQ(290.0f, w.mulrow.runSpeed);
    w.frame();
    EXPECT_EQ(180.0f, w.mulrow.runSpeed);
    EXPECT_FALSE(w.mulrow.speedUpActive);
}

TEST(Companion, HurtBoxWidensItsThinSide)
{
    struct Case {
        int yaw;
        vector3df lo, hi;
    } cases[] = {
        {0, {-100, -100, -170}, {100, 500, 170}},
        {0x4000, {-170, -100, -100}, {170, 500, 100}},
    };
    // A quarter turn swaps the extents: with yaw 0x4000 the box spans 170 to either side in X and
    // 100 in Z. It is placed around curPosition, so X runs from -160 to 180.
    for (const Case& c : cases) {
        CompanionWorld w;
        w.mulrow.m_nRotY = c.yaw;
        w.mulrow.curPosition = vector3df(10, 20, 30);
        const zoz::core::aabbox3df* box = w.mulrow.GetBeAttackBox();
        EXPECT_NEAR(c.lo.X + 10, box->MinEdge.X, 0.01);
        EXPECT_NEAR(c.lo.Z + 30, box->MinEdge.Z, 0.01);
        EXPECT_NEAR(c.hi.X + 10, box->MaxEdge.X, 0.01);
        EXPECT_NEAR(c.hi.Y + 20, box->MaxEdge.Y, 0.01);
        EXPECT_NEAR(c.hi.Z + 30, box->MaxEdge.Z, 0.01);
    }
}

TEST(Companion, GallopStepsFollowOneAnotherOnceTheRunClipPlays)
{
    CompanionWorld w;
    w.run();
    // No sound is playing here, so every later frame moves one step on.
    const int steps[] = {1, 2, 3, 4, 0, 1};
    for (int expected : steps) {
        w.frame();
        EXPECT_EQ(expected, w.mulrow.footstepStep);
    }
}

TEST(Companion, HoofDustRunsFromRunningSpeedEveryFourthFrameUntilItStands)
{
    CompanionWorld w;
    w.run();
    // The counter wraps at 4, and standing sets it to 0 along with the running flag, so the next
    // run starts a fresh count.
    const int counters[] = {1, 2, 3, 0, 1};
    for (int expected : counters) {
        w.frame();
        EXPECT_EQ(1, w.mulrow.footDustRunning);
        EXPECT_EQ(expected, w.mulrow.dustFrames);
    }
    w.mulrow.SetState(HERO_STATE_WAIT);
    w.frame();
    EXPECT_EQ(0, w.mulrow.footDustRunning);
    EXPECT_EQ(0, w.mulrow.dustFrames);
}

TEST(Companion, WaitLeavesByJumpOrKey10)
{
    // Key 10 brings the run and its full speed of 180 within the same frame, while a jump from
    // standing stays at speed 0.
    struct Case {
        std::set<int> pressed, held;
        int state;
        float speed;
    } cases[] = {
        {{}, {}, HERO_STATE_WAIT, 0},
        // A jump from standing keeps the speed it had.
        {{2}, {2}, HERO_STATE_JUMP, 0},
        {{}, {10}, HERO_STATE_RUN, 180},
    };
    for (const Case& c : cases) {
        CompanionWorld w;
        w.run();
        w.mulrow.SetState(HERO_STATE_WAIT);
        w.mulrow.pressed = c.pressed;
        w.mulrow.held = c.held;
        w.frame();
        EXPECT_EQ(c.state, w.mulrow.state);
        EXPECT_EQ(c.speed, w.mulrow.speed);
    }
}

TEST(Companion, ScriptMethod8SetsHitPoints)
{
    CompanionWorld w;
    int hp[] = {55};
    // The arguments are the method number, the count of values and the values themselves.
    w.mulrow.ExecuteMethod(8, 1, hp);
    EXPECT_EQ(55, w.mulrow.m_nLife);
}

} // namespace

namespace {

// The companion's own animation files; none exist here.
class AnimatedCompanion : public CActor_HeroMulrow {
public:
    // SetCurrentAnimation is not overridden in this class, so the test below reaches the real one.
    float GetAccelerometerY() override { return 0.0f; }
};

TEST(CompanionAnimations, AMissingAnimationAttachesNothingAndIsTriedAgain)
{
    AnimatedCompanion mulrow;
    mulrow.m_nCurAnimation = 4;
    // 12 comes twice because a failed load must not count as loaded the second time. -1 and the
    // count itself are the first ids outside the table on either side.
    for (int id : {12, 12, -1, CActor_HeroMulrow::MULROW_ANIMATION_COUNT}) {
        mulrow.SetCurrentAnimation(id, true);
        EXPECT_EQ(4, mulrow.m_nCurAnimation);
        EXPECT_EQ(nullptr, mulrow.m_pTimeline);
    }
    for (int i = 0; i < CActor_HeroMulrow::MULROW_ANIMATION_COUNT; ++i) {
        EXPECT_EQ(nullptr, mulrow.animTable[i].animator);
        EXPECT_EQ(i, mulrow.animTable[i].id);
    }
}

} // namespace
