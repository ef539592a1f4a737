// The cart hero frame by frame on small collision worlds: the start, tilt
// steering and the lean states, the boost, the model's lean and ground
// tilt, falls, jumps and stomps, the slide, hurts, the float after a wind
// hit, death and the respawn.

#include "CAIManager.h"
#include "CActor_HeroCart.h"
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

// A cart with scripted keys, tilt and clip ends, on its own collision world.
class TestCart : public CActor_HeroCart {
public:
    // Both sets stay as the test leaves them. A key in pressed counts as newly pressed on each
    // frame until the test empties the set, so a one-frame press must be cleared by hand.
    std::set<int> held, pressed;
    // Stays true until the test resets it, even when a new clip starts, so one setting can carry
    // the cart through several clips in a row.
    bool clipEnded = false;
    // Degrees, with 90 as level. Larger values steer right and smaller ones left.
    float tilt = 90.0f;
    CTavrixPhysics* world = nullptr;
    // A quarter turn, shared by the route and the view heading; with it the cart drives along +x,
    // which the position checks rely on.
    int cameraHeading = 0x4000;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    float GetTiltY() override { return tilt; }
    int GetCameraRouteHeading() override { return cameraHeading; }
    int GetCameraViewHeading() override { return cameraHeading; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    // The cast drops the fraction, so a frame of 66.6667 ms advances the clip by 66.
    void UpdateAnim() override { m_nAnimTime += (int)m_fFrameTime; }
    // Stands in for a real model: the id is only recorded, so tests can compare m_nCurAnimation
    // without loading any animation data.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// An enemy that records the stomps it takes; it may refuse them.
class StompedEnemy : public CActorBase {
public:
    // Answers the question asked before an attack. BeAttacked accepts whatever reaches it, so an
    // empty kinds list means that no attack was sent.
    bool attackable = true;
    std::vector<int> kinds;
    bool IsEnemy() override { return true; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        kinds.push_back(a->kind);
        return true;
    }
};

// The smallest game the cart can run in. Members are destroyed in reverse order, so the cart goes
// before the collision world it points at, and the game goes last.
struct CartWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr;      // owned by the game
    CGamePlay* gameplay = nullptr; // owned by the game
    HUD* hud = nullptr;            // owned by the gameplay
    CTavrixPhysics world{nullptr};
    TestCart cart;
    // Slot 0 starts as the life of 100 and follows it down when the cart is hurt. The length must
    // match the m_nPropertyCount of 8 set below.
    int* props = new int[8]{100, 0, 0, 0, 0, 0, 7, 0}; // owned by the cart

    explicit CartWorld(const PhysicsFile& file = {{Floor(-9000, -9000, 9000, 9000)}, {}})
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = 0;
        gameplay = GAME_NEW CGamePlay;
        hud = GAME_NEW HUD;
        gameplay->m_pHUD = hud;
        game->m_pGamePlay = gameplay;
        const fixtures::Bytes bytes = file.bytes();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. A failed load is reported and setup goes on.
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        cart.world = &world;
        cart.m_pAIManager = ai;
        cart.m_pGame = game.get();
        cart.m_pProperties = props;
        cart.m_nPropertyCount = 8;
        cart.m_bActive = 1;
        // Milliseconds, about 15 frames a second. Speeds in these tests are distances per frame:
        // at 180 the cart is 180 further along x after one update.
        cart.m_fFrameTime = 66.6667f;
        // Comes after the world, manager, game and properties are attached, so that set-up finds
        // all of them in place.
        cart.Initialize();
    }

    /// Rolling straight on the floor at p along +x.
    void run(vector3df p = vector3df(0, 0, 0))
    {
        // The position is set first so that PutOnGround works at the new spot. Entering the run
        // directly skips the hint and ready-go wait that Initialize leaves the cart in.
        cart.m_vPosition = p;
        cart.PutOnGround();
        cart.SetState(HERO_STATE_RUN);
    }

    void frame() { cart.Update(); }
};

// Each frame moves the start on by one step: an idle HUD gets hint 15, an idle HUD after that
// raises the ready-go, and a finished ready-go releases the cart into the run.
TEST(Cart, SetUpWaitsInPreWaitThenStartsAfterTheHintAndReadyGo)
{
    CartWorld w;
    EXPECT_EQ(HERO_STATE_PREWAIT, w.cart.state);
    EXPECT_EQ(180.0f, w.cart.cruiseSpeed);
    EXPECT_EQ(1, w.cart.lowCamera);
    ASSERT_NE(nullptr, w.cart.m_pPhysicsGeom);
    EXPECT_EQ(CTavrixPhysicsGeom::TYPE_BOX, w.cart.m_pPhysicsGeom->m_nType);
    w.hud->m_bHintActive = w.hud->m_bTextOutActive = false;
    // Any value other than 15 would do; it proves that the frame itself wrote the hint type.
    w.hud->m_nHintType = 20;
    w.frame();
    EXPECT_EQ(15, w.hud->m_nHintType);
    // Plays the part of the hint having closed, since no HUD update runs in this test.
    w.hud->m_bHintActive = w.hud->m_bTextOutActive = false;
    w.frame();
    EXPECT_TRUE(w.gameplay->m_bReadyGo);
    EXPECT_EQ(HERO_STATE_PREWAIT, w.cart.state);
    // The gameplay is not updated here either, so the end of the ready-go is set by hand.
    w.gameplay->m_bReadyGo = false;
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.cart.state);
}

// The steer is four per degree away from 90, limited to 120: a tilt of 110 gives 20 * 4 = 80, and
// 150 would give 240 but stays at 120. On the road a held key selects the lean state and adds no
// steer.
TEST(Cart, TiltSteersThroughTheLeanStatesAndKeysOnlyHoldThem)
{
    struct Case {
        const char* name;
        int stateBefore;
        std::set<int> held;
        float tilt;
        int steerBefore;
        int state;
        int steer;
        // Follows the tilt at once, while the steer dies away by 40 a frame: on a level device the
        // target is 0 although a steer of 120 has only come down to 80.
        float leanTarget;
    } cases[] = {
        {"level: straight on, the steer decays by 40", HERO_STATE_RUN, {}, 90.0f, 100, HERO_STATE_RUN, 60, 0},
        {"level with key 12 holds the right lean", HERO_STATE_RUN, {12}, 90.0f, 0, HERO_STATE_EXCURRIGHT, 0, 0},
        {"20 degrees right", HERO_STATE_RUN, {}, 110.0f, 0, HERO_STATE_EXCURRIGHT, 80, 80},
        {"30 degrees gives full 120", HERO_STATE_RUN, {}, 120.0f, 0, HERO_STATE_EXCURRIGHT, 120, 120},
        {"beyond 30 stays 120", HERO_STATE_RUN, {}, 150.0f, 0, HERO_STATE_EXCURRIGHT, 120, 120},
        {"20 degrees left", HERO_STATE_RUN, {}, 70.0f, 0, HERO_STATE_EXCURLEFT, -80, -80},
        {"key 12 against a left tilt steers left", HERO_STATE_EXCURRIGHT, {12}, 80.0f, 0, HERO_STATE_EXCURRIGHT, -40,
         -40},
        {"released level returns to the run", HERO_STATE_EXCURRIGHT, {}, 90.0f, 120, HERO_STATE_RUN, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartWorld w;
        w.run();
        w.cart.SetState(c.stateBefore);
        w.cart.held = c.held;
        w.cart.tilt = c.tilt;
        // Written after SetState, so that nothing done on entering the state can alter the
        // starting value.
        w.cart.steerValue = c.steerBefore;
        w.frame();
        EXPECT_EQ(c.state, w.cart.state);
        EXPECT_EQ(c.steer, w.cart.steerValue);
        EXPECT_FLOAT_EQ(c.leanTarget, w.cart.leanTarget);
        // Steering does not slow the cart: the full 180 goes forward and the steer is added
        // sideways.
        EXPECT_NEAR(180.0f, w.cart.m_vPosition.X, 0.01);
        // The sideways step uses the steer after this frame's change; a start of 100 moves the
        // cart by 60.
        EXPECT_NEAR((float)std::abs(c.steer), std::abs(w.cart.m_vPosition.Z), 0.01);
    }
}

TEST(Cart, TheGiftRingFollowsTheBodyJustBelowItsMiddle)
{
    CartWorld w;
    w.run();
    w.frame();
    ASSERT_NE(nullptr, w.cart.giftCircle);
    EXPECT_NEAR(180.0f, w.cart.giftCircle->m_vPosition.X, 0.01);
    EXPECT_NEAR(100.0f, w.cart.giftCircle->m_vPosition.Y, 0.01);
}

// The cruise speed climbs by 10 a frame from 180 to 320, which takes 14 frames, and comes down at
// the same rate once the time is used up.
TEST(Cart, BoostRaisesTheCruiseSpeedHoldsItAndFallsBack)
{
    CartWorld w;
    w.run();
    int on[] = {1};
    w.cart.ExecuteMethod(16, 1, on);
    EXPECT_TRUE(w.cart.speedUpActive);
    // Checked before any frame has run: the camera effect starts with the script call itself.
    EXPECT_EQ(1, w.ai->m_pGameCamera->m_nFOVAnimation);
    w.frame();
    EXPECT_EQ(190.0f, w.cart.cruiseSpeed);
    // Thirteen more frames reach 320; the remaining seven show that the speed stops there.
    for (int i = 0; i < 20; ++i)
        w.frame();
    EXPECT_EQ(320.0f, w.cart.cruiseSpeed);
    // 45 frames of 66.67 ms use up the 3000 ms.
    for (int i = 0; i < 23; ++i)
        w.frame();
    EXPECT_TRUE(w.cart.speedUpActive);
    w.frame();
    EXPECT_FALSE(w.cart.speedUpActive);
    // The frame that ends the boost leaves the cruise speed alone; the fall starts on the
    // following one.
    EXPECT_EQ(320.0f, w.cart.cruiseSpeed);
    w.frame();
    EXPECT_EQ(310.0f, w.cart.cruiseSpeed);
    // 310 less 13 steps of 10 is 180, the normal cruise speed.
    for (int i = 0; i < 13; ++i)
        w.frame();
    EXPECT_EQ(180.0f, w.cart.cruiseSpeed);
    EXPECT_EQ(180.0f, w.cart.speed);
}

// Leaning out from level covers 20 a frame, and returning to level only 10. Crossing from one side
// to the other takes 9 frames, not the 12 + 6 that a return followed by a new lean would need.
TEST(Cart, TheModelLeansInSixFramesAndAcrossInNine)
{
    struct Case {
        float from, target;
        int frames;
    } cases[] = {{0, 120, 6}, {-120, 120, 9}, {120, -120, 9}, {120, 0, 12}};
    for (const Case& c : cases) {
        CartWorld w;
        w.cart.lean = c.from;
        int frames = 0;
        // The exact comparison requires the lean to land on its target without stepping past it.
        // The limit of 50 keeps a lean that misses it from looping forever.
        while (w.cart.lean != c.target && frames < 50) {
            // Set again on each pass, so the count does not depend on what the update leaves in
            // the target.
            w.cart.leanTarget = c.target;
            w.cart.UpdateRotateAndPosition();
            ++frames;
        }
        EXPECT_EQ(c.frames, frames) << c.from << " to " << c.target;
        // The extra yaw is proportional to the lean and takes its sign: 0.6 radians at 120, -0.6
        // at -120 and 0 when upright.
        EXPECT_FLOAT_EQ(0.6f * std::fabs(c.target) / 120 * (c.target < 0 ? -1 : 1), w.cart.leanYaw);
    }
}

TEST(Cart, TheModelTurnsByYawAndLeanAndTiltsWithTheGround)
{
    struct Case {
        vector3df normal;
        float lean;
        // For the slope this holds the yaw part alone; the ground tilt is multiplied in further
        // down.
        zoz::core::quaternion expected;
    } cases[] = {
        // Flat: a turn by the yaw (a quarter) and the lean (0.6 rad) only.
        {{0, 1, 0}, 120, {0, std::sin((1.5707963f + 0.6f) / 2), 0, std::cos((1.5707963f + 0.6f) / 2)}},
        // A slope down toward +x under a cart without yaw turn.
        {{0.6f, 0.8f, 0}, 0, {0, std::sin(0.7853982f), 0, std::cos(0.7853982f)}},
    };
    for (const Case& c : cases) {
        CartWorld w;
        // The update writes its result to the scene node, so an empty one is enough to read the
        // rotation back.
        w.cart.m_pSceneNode = new zoz::scene::CEmptySceneNode(-1);
        w.cart.m_nRotY = 0x4000;
        w.cart.groundNormal = c.normal;
        // With the lean already at its target, the update has nothing left to blend and the full
        // 0.6 radians apply.
        w.cart.lean = w.cart.leanTarget = c.lean;
        w.cart.UpdateRotateAndPosition();
        zoz::core::quaternion q = w.cart.m_pSceneNode->getRotation();
        if (c.normal.Y == 1) {
            EXPECT_NEAR(c.expected.X, q.X, 1e-5);
            EXPECT_NEAR(c.expected.Y, q.Y, 1e-5);
            EXPECT_NEAR(c.expected.Z, q.Z, 1e-5);
            EXPECT_NEAR(c.expected.W, q.W, 1e-5);
        } else {
            // q2 = (0, 0, 0.6 / s, s / 2) with s = sqrt(3.6), turned by the yaw.
            const float s = std::sqrt(3.6f);
            const float e = 0, g = 0.6f / s, k = s / 2;
            const float b = c.expected.Y, d = c.expected.W;
            // The product of the yaw (0, b, 0, d) and the tilt (e, 0, g, k). With b = d = 0.707, g
            // = 0.316 and k = 0.949, X and Z come to 0.224, Y and W to 0.671.
            EXPECT_NEAR(d * e + b * g, q.X, 1e-5);
            EXPECT_NEAR(d * 0 + k * b, q.Y, 1e-5);
            EXPECT_NEAR(d * g - b * e, q.Z, 1e-5);
            EXPECT_NEAR(d * k, q.W, 1e-5);
        }
    }
}

// A drop of exactly 100 is followed like a slope, one of 101 starts a fall. A boosted cart leaves
// the edge with an upward speed of 80.
TEST(Cart, FallsOnlyWhenTheRoadDropsMoreThan100)
{
    struct Case {
        int top;
        bool boosted;
        bool falls;
        float verticalSpeed;
    } cases[] = {{0, false, false, 0}, {1, false, true, 0}, {1, true, true, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // The road steps down from top to -100 at x = 100.
        PhysMesh road = Floor(-9000, -9000, 100, 9000, c.top);
        // The cart starts at x = 0 and covers at least 180 in a frame, so a single update takes it
        // across the edge.
        road.floor(100, -9000, 9000, 9000, -100);
        CartWorld w({{road}, {}});
        w.run();
        if (c.boosted)
            w.cart.METHOD_SETACCELERATE(1);
        w.frame();
        EXPECT_EQ(c.falls ? HERO_STATE_JUMP : HERO_STATE_RUN, w.cart.state);
        // m_vPosition drops to the lower road in each case; during a fall the height of the cart
        // itself is kept in bodyHeight.
        EXPECT_EQ(-100.0f, w.cart.m_vPosition.Y);
        if (c.falls) {
            EXPECT_EQ(1, w.cart.subState);
            EXPECT_EQ(8, w.cart.m_nCurAnimation);
            EXPECT_EQ((float)c.top, w.cart.bodyHeight);
            EXPECT_EQ(1, w.cart.fellOffEdge);
            EXPECT_EQ(c.verticalSpeed, w.cart.verticalSpeed);
        }
    }
}

// In the air a held key does steer, unlike on the road: key 12 gives the full 120 at once on a
// level device, and after release it fades by 10 a frame, not 40.
TEST(Cart, JumpsSteersInTheAirAndLandsBackOnTheRoad)
{
    CartWorld w;
    w.run();
    w.cart.pressed = {2};
    w.frame();
    EXPECT_EQ(HERO_STATE_JUMP, w.cart.state);
    EXPECT_EQ(7, w.cart.m_nCurAnimation);
    // Without this the key would count as pressed again on the next frame.
    w.cart.pressed = {};
    w.cart.held = {12};
    w.frame();
    EXPECT_EQ(120, w.cart.steerValue);
    w.cart.held = {};
    w.frame();
    EXPECT_EQ(110, w.cart.steerValue);
    w.cart.clipEnded = true;
    float top = 0;
    // Runs until the landing, sub-state 3. The limit of 40 frames ends the loop if the cart does
    // not come down.
    for (int i = 0; i < 40 && w.cart.subState != 3; ++i) {
        top = std::max(top, w.cart.bodyHeight);
        w.frame();
    }
    EXPECT_GT(top, 200.0f);
    EXPECT_EQ(3, w.cart.subState);
    EXPECT_EQ(10, w.cart.m_nCurAnimation);
    EXPECT_EQ(7, w.cart.riderClip);
    // clipEnded is still true, so the landing clip counts as finished and the run resumes.
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.cart.state);
    EXPECT_EQ(0.0f, w.cart.m_vPosition.Y);
}

// The sub-state alone decides the bounce. Whether the enemy can be attacked only decides if a
// stomp is sent, so a refusing enemy still throws the cart up again.
TEST(Cart, OnlyALandingFromTheTopBouncesOffAnEnemy)
{
    struct Case {
        int subState;
        bool attackable;
        bool bounces;
        size_t stomps;
    } cases[] = {{1, true, true, 1}, {1, false, true, 0}, {2, true, false, 0}};
    for (const Case& c : cases) {
        CartWorld w;
        StompedEnemy enemy;
        enemy.m_bActive = 1;
        enemy.attackable = c.attackable;
        w.run();
        w.cart.SetState(HERO_STATE_JUMP);
        // Set after SetState, which prepares the jump. A height of 5 with a speed of -20 puts the
        // landing into the very next step.
        w.cart.subState = c.subState;
        w.cart.bodyHeight = 5;
        w.cart.verticalSpeed = -20;
        w.cart.groundActor = &enemy;
        // The two steps are called directly because the enemy is not in the collision world, which
        // holds just the floor; groundActor is set by hand instead.
        w.cart.UpdateControlInfo();
        w.cart.UpdateState();
        EXPECT_EQ(c.bounces ? 0 : 3, w.cart.subState);
        EXPECT_EQ(c.bounces ? 1 : 0, w.cart.jumpBounce);
        EXPECT_EQ(c.stomps, enemy.kinds.size());
    }
}

// The slide lasts as long as its clip. The keys held on the frame when it ends choose the next
// state, key 11 giving the left lean.
TEST(Cart, SlideEndsAtItsClipIntoTheRunOrTheLeftLean)
{
    for (bool left : {false, true}) {
        CartWorld w;
        w.run();
        w.cart.SetState(HERO_STATE_SLIDE);
        EXPECT_EQ(12, w.cart.m_nCurAnimation);
        w.frame();
        EXPECT_EQ(HERO_STATE_SLIDE, w.cart.state);
        w.cart.clipEnded = true;
        if (left)
            w.cart.held = {11};
        w.frame();
        EXPECT_EQ(left ? HERO_STATE_EXCURLEFT : HERO_STATE_RUN, w.cart.state);
        EXPECT_EQ(0, w.cart.slideStarted);
    }
}

// All three requests end in the same state and clips, and the cart keeps its speed of 180
// throughout.
TEST(Cart, HitsTheCartHasNoStateForGoToItsOwnHurtAndItRecovers)
{
    for (int asked : {HERO_STATE_HURT, HERO_STATE_HURTHIP, HERO_STATE_FAINT}) {
        SCOPED_TRACE(asked);
        CartWorld w;
        w.run();
        w.frame();
        w.cart.SetState(asked, 1, 0);
        EXPECT_EQ(HERO_STATE_HURT, w.cart.state);
        EXPECT_EQ(11, w.cart.m_nCurAnimation);
        EXPECT_EQ(9, w.cart.riderClip);
        w.frame();
        EXPECT_EQ(HERO_STATE_HURT, w.cart.state);
        EXPECT_EQ(180.0f, w.cart.speed);
        w.cart.clipEnded = true;
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.cart.state);
        EXPECT_EQ(19, w.cart.invulnerableFrames);
    }
}

TEST(Cart, HitsByTheHerosRulesEndInTheCartsHurtAndItDrivesOn)
{
    struct Case {
        const char* name;
        int kind, damage;
        // Life left out of 100. The faint takes nothing although its damage is also 30.
        int life;
    } cases[] = {
        {"a plain hit", 1, 30, 70},
        {"a faint", 17, 30, 100},
        {"a hip burn", 14, 30, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartWorld w;
        SetSettingInt(w.game->m_Setting, SETTING_DIFFICULTY, 1);
        w.run();
        w.frame();
        CActorBase enemy;
        enemy.m_nType = 60;
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = c.damage;
        hit.attacker = &enemy;
        w.cart.BeAttacked(&hit);
        EXPECT_EQ(HERO_STATE_HURT, w.cart.state);
        EXPECT_EQ(c.life, w.cart.m_nLife);
        w.frame();
        EXPECT_EQ(HERO_STATE_HURT, w.cart.state);
        EXPECT_EQ(180.0f, w.cart.speed);
        w.cart.clipEnded = true;
        w.frame();
        EXPECT_EQ(HERO_STATE_RUN, w.cart.state);
        EXPECT_EQ(180.0f, w.cart.speed);
    }
}

// The last argument of Floor marks the surface that hurts. One frame on it is enough, and the loss
// shows both in m_nLife and in property slot 0.
TEST(Cart, HurtingGroundCosts10AndHurts)
{
    CartWorld w({{Floor(-9000, -9000, 9000, 9000, 0, 2)}, {}});
    w.run();
    w.frame();
    EXPECT_EQ(HERO_STATE_HURT, w.cart.state);
    EXPECT_EQ(90, w.cart.m_nLife);
    EXPECT_EQ(90, w.props[0]);
}

TEST(Cart, WindHitsFloatTheModelAndStackOnce)
{
    CartWorld w;
    w.run();
    w.cart.m_pSceneNode = new zoz::scene::CEmptySceneNode(-1);
    CActorBase wind;
    // The attacker's type is what makes this a wind hit; the attack itself sets no kind or damage.
    wind.m_nType = CActor_HeroCart::WIND_PROJECTILE_ID;
    ATTACK_PARAM hit;
    hit.attacker = &wind;
    w.cart.BeAttacked(&hit);
    EXPECT_EQ(1, w.cart.floatCount);
    // 14 frames of 66 ms: 924 ms, close to the top of about 413.
    for (int i = 0; i < 14; ++i)
        w.cart.UpdateFolatEffect();
    const float top = w.cart.floatOffset.Y;
    // Height after t ms is 0.9t - 0.00049t², highest near 918 ms. At 924 that is 831.6 - 418.3,
    // about 413.
    EXPECT_NEAR(0.9f * 924 - 0.00049f * 924 * 924, top, 0.5);
    EXPECT_NEAR(top, w.cart.m_pSceneNode->getPosition().Y, 0.01);
    // Only the model is lifted; the actor stays on the road.
    EXPECT_EQ(0.0f, w.cart.m_vPosition.Y);
    // A second hit keeps the height reached and starts again on top of it;
    // a third changes nothing.
    w.cart.BeAttacked(&hit);
    w.cart.BeAttacked(&hit);
    EXPECT_EQ(2, w.cart.floatCount);
    EXPECT_EQ(top, w.cart.floatBase.Y);
    w.cart.UpdateFolatEffect();
    EXPECT_NEAR(top + 0.9f * 66 - 0.00049f * 66 * 66, w.cart.m_pSceneNode->getPosition().Y, 0.5);
    // While floating there is no rolling loop and no smoke; the float ends
    // when the model is back on the road.
    int frames = 0;
    // From a base of about 413 the way down to the road takes some 2217 ms, or 34 steps of 66,
    // well below the 60 allowed.
    while (w.cart.floatCount > 0 && frames++ < 100)
        w.cart.UpdateFolatEffect();
    EXPECT_EQ(0, w.cart.floatCount);
    EXPECT_LT(frames, 60);
}

// An ordinary death refills the life to 100 and takes one of the three lives. The second case
// calls Die directly and keeps the 40 life and all three lives.
TEST(Cart, DeathFadesOutThenRespawnsAtTheCheckpoint)
{
    struct Case {
        int keepLife;
        int life, lives;
    } cases[] = {{0, 100, 2}, {1, 40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepLife);
        CartWorld w;
        CBlackScreen black(nullptr);
        w.game->m_pBlackScreen = &black;
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, 3);
        CGameCamera* camera = w.ai->m_pGameCamera;
        camera->m_RouteNodes.resize(1);
        // The node list is sized before its address is taken, as a later resize could move the
        // nodes and leave the route pointing at freed memory.
        camera->m_RouteNodes[0].position = vector3df(800, 0, 300);
        camera->m_Routes[0].first = &camera->m_RouteNodes[0];
        camera->m_nLastCheckpoint = 0;
        w.run();
        // The boost and the float are switched on only to show that dying clears them: the float
        // during the death, the boost by the time the cart has respawned.
        w.cart.METHOD_SETACCELERATE(1);
        w.cart.floatCount = 1;
        w.cart.m_nLife = c.keepLife ? 40 : 0;
        w.cart.SetState(HERO_STATE_DIE);
        EXPECT_EQ(14, w.cart.m_nCurAnimation);
        w.cart.clipEnded = true;
        w.frame();
        EXPECT_EQ(0, w.cart.floatCount);
        EXPECT_TRUE(w.cart.deathPending);
        EXPECT_EQ(BLACK_STATE_CLOSE, black.m_nState);
        // Once the fade is dark the next frame respawns; a continued game
        // respawns keeping life and lives.
        black.m_nProgress = BLACK_STATE_CLOSE;
        if (c.keepLife) {
            w.cart.Die(1, 1);
        } else {
            w.frame();
            EXPECT_FALSE(w.cart.deathPending);
        }
        EXPECT_NEAR(800.0f, w.cart.m_vPosition.X, 0.01);
        EXPECT_NEAR(300.0f, w.cart.m_vPosition.Z, 0.01);
        EXPECT_EQ(HERO_STATE_PREWAIT, w.cart.state);
        EXPECT_EQ(c.life, w.cart.m_nLife);
        EXPECT_EQ(c.lives, GetSettingInt(w.game->m_Setting, SETTING_LIVES));
        EXPECT_FALSE(w.cart.speedUpActive);
        EXPECT_EQ(0.0f, w.cart.boostTimer);
        EXPECT_EQ(1, w.gameplay->m_bLifeHint);
        // The black screen is a local destroyed before w, so the game must let go of it first.
        w.game->m_pBlackScreen = nullptr;
    }
}

// The box reaches 200 to each side of curPosition in x and z, 100 below and 500 above: y = 20
// gives -80 to 520.
TEST(Cart, HurtBoxAndScriptMethods)
{
    CartWorld w;
    w.cart.curPosition = vector3df(10, 20, 30);
    const zoz::core::aabbox3df* box = w.cart.GetBeAttackBox();
    EXPECT_EQ(vector3df(-190, -80, -170), box->MinEdge);
    EXPECT_EQ(vector3df(210, 520, 230), box->MaxEdge);
    int hp[] = {0};
    w.cart.ExecuteMethod(8, 1, hp);
    EXPECT_EQ(0, w.cart.m_nLife);
    int off[] = {0};
    w.cart.METHOD_SETACCELERATE(1);
    // Switching off by script clears the timer and the flag at once, without waiting for a frame.
    w.cart.ExecuteMethod(16, 1, off);
    EXPECT_EQ(0.0f, w.cart.boostTimer);
    EXPECT_FALSE(w.cart.speedUpActive);
}

} // namespace
