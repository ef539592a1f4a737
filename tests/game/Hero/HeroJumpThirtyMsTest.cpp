// The hero's jumps and hip attacks in the 30 ms frame mode, the mode the game
// runs in: its own take-off, gravity and dive constants, the gravity and
// height scales of short frames, and the speed thresholds of its animations.
// Frames here are 30 ms long, so the frame scale factor is 0.45: gravity
// scales by 0.9 and heights by 0.92.

#include "HeroJumpWorld.h"

#include <gtest/gtest.h>

#include <vector>

using fixtures::PhysMesh;

namespace {

const float kPi = 3.14159265f;
const float kGravityScale = 0.9f; // 2 x 0.45
const float kHeightScale = 0.92f; // 1.6 x 0.45 + 0.2

/// The hero in the 30 ms frame mode.
struct ShortFrameWorld : JumpWorld {
    explicit ShortFrameWorld(const fixtures::PhysicsFile& file = {}) : JumpWorld(file, kShortFrames) {}
};

TEST(HeroJumpThirtyMs, TheRiseTakesOffAtAHundredAndSlowsByTheShortFrameGravity)
{
    struct Case {
        const char* name;
        bool holdJump;
        float gravity; // per frame unit: 18 tapped, 6 held
        int framesToApex;
    } cases[] = {
        {"tapped", false, 18, 3},
        {"held", true, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortFrameWorld w;
        w.hero.state = HERO_STATE_WAIT;
        w.hero.pressed = {2};
        if (c.holdJump)
            w.hero.held = {2};
        w.frame(false);
        ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
        w.hero.pressed = {};
        float speed = 100.0f, height = 0.0f;
        int frames = 1;
        for (;;) {
            speed -= c.gravity * kGravityScale;
            height += speed * kHeightScale;
            EXPECT_NEAR(speed, w.hero.verticalSpeed, 0.01f) << "frame " << frames;
            EXPECT_NEAR(height, w.hero.bodyHeight, 0.05f) << "frame " << frames;
            if (w.hero.subState != 0 || frames > 20)
                break;
            w.frame(false);
            ++frames;
        }
        // The apex comes once the upward speed falls below 60.
        EXPECT_EQ(c.framesToApex, frames);
        EXPECT_EQ(1, w.hero.subState);
        EXPECT_LT(w.hero.verticalSpeed, 60.0f);
    }
}

TEST(HeroJumpThirtyMs, AnimationsOfTheApexAndTheFallHaveShortFrameSpeedThresholds)
{
    struct Case {
        const char* name;
        int subState;
        float speed;
        bool steered;
        int animation;
    } cases[] = {
        // At the apex, above 15 falls forward (anim 42), else straight (13).
        {"apex above 15", 0, 20, false, 42},
        {"apex at 15", 0, 15, false, 13},
        // In the fall, a steered hero faster than 30 leans forward.
        {"steered fall above 30", 1, 40, true, 42},
        {"steered fall at 25", 1, 25, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortFrameWorld w;
        w.inAir(HERO_STATE_JUMP, c.subState, 1000, 61);
        w.hero.groundKind = 1; // no air drag
        w.hero.speed = c.speed;
        w.hero.m_nCurAnimation = 12;
        w.hero.m_nAnimTime = 440; // too late for the air push to add speed
        if (c.steered)
            w.hero.stick = 0.0f;
        w.frame(false);
        ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
        EXPECT_EQ(1, w.hero.subState);
        EXPECT_EQ(c.animation, w.hero.m_nCurAnimation);
    }
}

TEST(HeroJumpThirtyMs, FallsAreScaledAndStopAtTheShortFrameTakeOffSpeed)
{
    struct Case {
        const char* name;
        int bounce;
        std::vector<float> speeds; // vertical speed after each frame
    } cases[] = {
        // Full gravity on the way up, half on the way down.
        {"fall", 0, {10 - 18 * kGravityScale, 10 - 18 * kGravityScale - 9 * kGravityScale}},
        // A bounce falls by the dash-jump gravity of 5.
        {"bounce", 1, {10 - 5 * kGravityScale, 10 - 10 * kGravityScale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortFrameWorld w;
        w.inAir(HERO_STATE_JUMP, 1, 100000, 10);
        w.hero.jumpBounce = c.bounce;
        float height = 100000, speed = 10;
        for (float expected : c.speeds) {
            height += speed * kHeightScale;
            w.frame(false);
            EXPECT_NEAR(expected, w.hero.verticalSpeed, 0.01f);
            EXPECT_NEAR(height, w.hero.bodyHeight, 0.05f);
            speed = expected;
        }
        for (int i = 0; i < 200; ++i)
            w.frame(false);
        EXPECT_EQ(-100.0f, w.hero.verticalSpeed);
    }
}

TEST(HeroJumpThirtyMs, ABounceOffAnEnemyTakesOffAtForty)
{
    ShortFrameWorld w;
    w.inAir(HERO_STATE_JUMP, 0, 0, 0);
    w.hero.SetState(HERO_STATE_JUMP, 0, 1);
    EXPECT_EQ(1, w.hero.subState);
    EXPECT_EQ(40.0f, w.hero.verticalSpeed);
}

TEST(HeroJumpThirtyMs, TheHipAttacksFallByTheirOwnUnscaledConstants)
{
    struct Case {
        const char* name;
        int subState;
        float startSpeed;
        std::vector<float> speeds; // vertical speed after each frame
    } cases[] = {
        // The ground pound dives 60 faster a frame, at most 120.
        {"ground pound", 1, 0, {-60, -120, -120}},
        // The spin in the air falls by the jump gravity of 18, unscaled.
        {"spin in the air", 3, 120, {102, 84, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortFrameWorld w;
        w.inAir(HERO_STATE_HIPATTACK, c.subState, 5000, c.startSpeed);
        float height = 5000, speed = c.startSpeed;
        for (float expected : c.speeds) {
            height += speed;
            w.frame(false);
            ASSERT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
            EXPECT_FLOAT_EQ(expected, w.hero.verticalSpeed);
            EXPECT_FLOAT_EQ(height, w.hero.bodyHeight);
            speed = expected;
        }
    }
}

TEST(HeroJumpThirtyMs, SteeringInTheAirTurnsAndSpeedsUpByTheFrameScale)
{
    // A quarter turn asked for: the jump turns 11000 x 0.45 a frame, the air
    // spin 8000 x 0.45, and the spin speeds up to no more than 100 x 0.45.
    struct Case {
        const char* name;
        int state, subState;
        int turn;
        float speed;
    } cases[] = {
        {"jump", HERO_STATE_JUMP, 1, 4949, 0},
        {"spin in the air", HERO_STATE_HIPATTACK, 3, 3599, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortFrameWorld w;
        w.inAir(c.state, c.subState, 5000, 50);
        w.hero.moveHeading = 0;
        w.hero.m_nAnimTime = 600;
        w.hero.stick = -kPi / 2;
        w.frame(false);
        EXPECT_NEAR(c.turn, w.hero.moveHeading, 1);
        if (c.state == HERO_STATE_HIPATTACK) {
            EXPECT_NEAR(c.speed, w.hero.speed, 0.001f);
        }
    }
}

TEST(HeroJumpThirtyMs, RiseFallLandAndPoundOnTheStage)
{
    PhysMesh ground = Floor(-4000, -4000, 4000, 4000);
    ShortFrameWorld w({{ground}, {}});
    w.hero.state = HERO_STATE_WAIT;
    w.hero.PutOnGround();
    w.hero.pressed = {2};
    w.frame();
    ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_NEAR(kHeightScale * (100 - 18 * kGravityScale), w.hero.bodyHeight, 0.01f);
    w.hero.pressed = {};
    std::vector<int> phases{0};
    bool armed = false;
    for (int i = 0; i < 80 && w.hero.state == HERO_STATE_JUMP; ++i) {
        // A dash press on the way down arms the ground pound.
        w.hero.pressed.clear();
        if (!armed && w.hero.subState == 1) {
            w.hero.pressed = {8};
            armed = true;
        }
        w.frame();
        if (w.hero.state == HERO_STATE_JUMP && phases.back() != w.hero.subState)
            phases.push_back(w.hero.subState);
        EXPECT_GE(w.hero.verticalSpeed, -120.0f);
    }
    EXPECT_EQ((std::vector<int>{0, 1}), phases);
    ASSERT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
    EXPECT_EQ(1, w.hero.subState);
    w.hero.pressed.clear();
    for (int i = 0; i < 80 && w.hero.subState == 1; ++i)
        w.frame();
    EXPECT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
    EXPECT_EQ(2, w.hero.subState);
    EXPECT_EQ(0.0f, w.hero.bodyHeight);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

} // namespace
