// Jumps, falls, landings, bounces on enemies and the hip attacks, frame by
// frame with scripted keys; the stage cases move through a collision world.

#include "HeroJumpWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace herojumptest {

using fixtures::PhysMesh;

namespace {

// An enemy that records the stomps it takes; it may refuse them.
class StompedEnemy : public CActorBase {
public:
    // Both answers are set per test, so being an enemy and accepting an attack can vary
    // independently.
    bool attackable = true;
    bool enemy = true;
    std::vector<int> kinds;
    bool IsEnemy() override { return enemy; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        // Only the attack kind is kept, one entry per hit, so an empty list proves that no stomp
        // was delivered.
        kinds.push_back(a->kind);
        return true;
    }
};

// Returns the greatest height seen while the hero stays in the jump state, over at most 30 frames.
// Frames run without MoveHero, so the collision world plays no part and only the state update
// shapes the arc.
float apexOf(bool holdJump, bool spring)
{
    JumpWorld w;
    w.hero.state = HERO_STATE_WAIT;
    w.hero.pressed = {2};
    w.hero.held = {2};
    w.frame(false);
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);
    // The flag is set after the take-off frame, and the key is released only after it too. All
    // variants therefore share the same first frame and can differ only in what follows.
    w.hero.springLaunched = spring ? 1 : 0;
    w.hero.pressed = {};
    if (!holdJump)
        w.hero.held = {};
    float top = 0;
    for (int i = 0; i < 30 && w.hero.state == HERO_STATE_JUMP; ++i) {
        top = std::max(top, w.hero.bodyHeight);
        w.frame(false);
    }
    return top;
}

TEST(HeroJump, HoldingJumpRisesHigherUnlessASpringLaunched)
{
    const float tapped = apexOf(false, false);
    const float held = apexOf(true, false);
    EXPECT_GT(held, tapped + 50);
    // Exact float equality is intended: with the spring flag set, a held key must give the very
    // same arc as a tap, not merely a similar one.
    EXPECT_EQ(tapped, apexOf(true, true));
}

TEST(HeroJump, WithoutAnAlignedDirectionTheAirDragSlowsTheHero)
{
    // Each row starts at speed 80 and runs one frame. The speed and aheadAfter fields are the
    // expected results, while aheadDistance is the starting value. A plain fall loses 30 (80 to
    // 50), a fall over a slope loses 5 (80 to 75), and a rise over a slope loses nothing.
    struct Case {
        const char* name;
        int subState;
        int groundKind;
        bool breakable;
        float aheadDistance;
        float speed;
        float aheadAfter;
    } cases[] = {
        {"rise", 0, 0, false, 0, 50, 0},
        {"rise over a slope", 0, 1, false, 0, 80, 0},
        {"rise toward a jumpable actor", 0, 0, true, 0, 20, 50},
        {"rise, pushed far enough", 0, 0, true, 250, 0, 250},
        {"fall", 1, 0, false, 0, 50, 0},
        {"fall over a slope", 1, 1, false, 0, 75, 0},
        {"fall over water", 1, 3, false, 0, 80, 0},
        {"fall toward a jumpable actor", 1, 3, true, 100, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JumpWorld w;
        CActorBase ahead;
        w.hero.state = HERO_STATE_JUMP;
        w.hero.subState = c.subState;
        w.hero.groundKind = c.groundKind;
        w.hero.aheadBreakable = c.breakable ? &ahead : nullptr;
        w.hero.jumpAheadDistance = c.aheadDistance;
        // This height and upward speed keep the hero airborne for the whole frame, so no landing
        // can disturb the drag being measured.
        w.hero.bodyHeight = 1000;
        w.hero.verticalSpeed = 150;
        w.hero.speed = 80;
        w.frame(false);
        ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
        EXPECT_FLOAT_EQ(c.speed, w.hero.speed);
        EXPECT_EQ(c.aheadAfter, w.hero.jumpAheadDistance);
        // The actor is declared after the world and so is destroyed first; clearing the pointer
        // keeps the hero from holding a dead actor during its own destruction.
        w.hero.aheadBreakable = nullptr;
    }
}

TEST(HeroJump, RiseFallAndLandOnTheStage)
{
    JumpWorld w({{Floor(-2000, -2000, 2000, 2000)}, {}});
    w.hero.state = HERO_STATE_WAIT;
    w.hero.PutOnGround();
    w.hero.pressed = {2};
    w.frame();
    ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_EQ(0, w.hero.subState);
    // 60 ms frames: take off at 190, 45 less per frame, the height scaled by 0.9.
    EXPECT_NEAR(0.9f * (190 - 45), w.hero.bodyHeight, 0.01);
    w.hero.pressed = {};
    // Records each sub-state once per change. The check follows the frame, so the landing
    // sub-state 2 that ends the loop is still recorded.
    std::vector<int> phases;
    for (int i = 0; i < 40 && w.hero.state == HERO_STATE_JUMP && w.hero.subState != 2; ++i) {
        w.frame();
        if (phases.empty() || phases.back() != w.hero.subState)
            phases.push_back(w.hero.subState);
        // The fall never gets faster than the take-off speed of 190.
        EXPECT_GE(w.hero.verticalSpeed, -190.0f);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), phases);
    EXPECT_EQ(0.0f, w.hero.bodyHeight);
    EXPECT_EQ(14, w.hero.m_nCurAnimation);
    w.hero.clipEnded = true;
    w.frame();
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

TEST(HeroJump, AFallHalvesItsGravityAndStopsAtTheTakeOffSpeed)
{
    JumpWorld w;
    w.hero.state = HERO_STATE_JUMP;
    w.hero.subState = 1;
    // High enough that twelve frames of falling cannot reach the ground and reset the speed.
    w.hero.bodyHeight = 100000;
    w.hero.verticalSpeed = 30;
    std::vector<float> speeds;
    for (int i = 0; i < 12; ++i) {
        w.frame(false);
        speeds.push_back(w.hero.verticalSpeed);
    }
    // The hero is still moving up at 30, so the full gravity of 45 applies: 30 - 45 = -15. From
    // then on half applies, -15 - 22.5 = -37.5, and the limit of -190 is reached on the ninth
    // frame.
    EXPECT_EQ(-15.0f, speeds[0]);
    EXPECT_EQ(-37.5f, speeds[1]);
    EXPECT_EQ(-190.0f, speeds.back());
}

TEST(HeroJump, WalkingOffALedgeFallsLandsAndPoundsTheGround)
{
    PhysMesh ledge = Floor(-2000, -2000, 5, 2000, 0);
    // The upper floor ends at x = 5 and the lower one continues 600 below, so a single step at
    // speed 20 carries the hero over the edge.
    ledge.floor(5, -2000, 2000, 2000, -600);
    JumpWorld w({{ledge}, {}});
    w.hero.state = HERO_STATE_RUN;
    w.hero.PutOnGround();
    w.hero.speed = 20;
    w.hero.moveHeading = 0x4000;
    // Called without a state update, which shows that the move itself detects the missing floor
    // and starts the fall.
    w.hero.MoveHero();
    ASSERT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_EQ(1, w.hero.subState);
    EXPECT_EQ(1, w.hero.fellOffEdge);
    EXPECT_EQ(12, w.hero.m_nCurAnimation);
    // The body height is measured on the same axis as the floors, not from the ground below. It
    // stays at 0 on leaving the ledge while the position already drops to -600, and it reads -600
    // after landing.
    EXPECT_EQ(0.0f, w.hero.bodyHeight);
    EXPECT_EQ(-600.0f, w.hero.m_vPosition.Y);

    // A dash press while still rising slowly arms the ground pound, which
    // fires once the hero falls.
    w.hero.pressed = {8};
    w.frame();
    EXPECT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
    EXPECT_EQ(1, w.hero.subState);
    w.hero.pressed = {};
    int frames = 0;
    // The frame limit only prevents an endless loop; the checks below tell a landing from a
    // timeout.
    while (w.hero.state == HERO_STATE_HIPATTACK && w.hero.subState == 1 && frames < 40) {
        w.frame();
        ++frames;
    }
    EXPECT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
    EXPECT_EQ(2, w.hero.subState);
    EXPECT_EQ(-600.0f, w.hero.bodyHeight);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

TEST(HeroJump, ALedgeFallTakesALateJump)
{
    for (int animTime : {400, 500}) {
        JumpWorld w;
        w.hero.state = HERO_STATE_JUMP;
        w.hero.subState = 1;
        w.hero.fellOffEdge = 1;
        w.hero.bodyHeight = 500;
        // The frame adds 66 to the animation time before it reads the keys, so the hero sees
        // exactly 400 or 500 when the jump press arrives.
        w.hero.m_nAnimTime = animTime - 66;
        w.hero.pressed = {2};
        w.frame(false);
        // Sub-state 0 means the late jump was taken. At 400 it is, at 500 the window has closed
        // and the fall goes on.
        EXPECT_EQ(animTime <= 499 ? 0 : 1, w.hero.subState) << animTime;
    }
}

TEST(HeroJump, LandingOnEnemiesBounces)
{
    struct Case {
        const char* name;
        bool enemy, attackable, active;
        bool bounce;
        std::vector<int> stomps;
    } cases[] = {
        {"enemy", true, true, true, true, {3}},
        {"enemy that refuses the attack", true, false, true, true, {}},
        {"inactive enemy", true, true, false, false, {}},
        {"not an enemy", false, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JumpWorld w;
        StompedEnemy under;
        under.enemy = c.enemy;
        under.attackable = c.attackable;
        under.m_bActive = c.active ? 1 : 0;
        w.hero.state = HERO_STATE_JUMP;
        w.hero.subState = 1;
        // Ten above the ground at a downward speed of 50, the hero lands within this one frame.
        w.hero.bodyHeight = 10;
        w.hero.verticalSpeed = -50;
        w.hero.groundActor = &under;
        w.frame(false);
        EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);
        EXPECT_EQ(c.bounce ? 1 : 2, w.hero.subState);
        EXPECT_EQ(c.bounce ? 1 : 0, w.hero.jumpBounce);
        EXPECT_EQ(c.stomps, under.kinds);
    }
}

TEST(HeroJump, LandingWithNoLifeAfterABounceDies)
{
    JumpWorld w;
    w.hero.state = HERO_STATE_JUMP;
    w.hero.subState = 1;
    w.hero.jumpBounce = 1;
    // The first frame drops about 45 (0.9 x 50) of these 60, leaving the hero in the air; the
    // second reaches the ground. The two frames separate the bounce's fall, where zero life is
    // tolerated, from the landing, where it kills.
    w.hero.bodyHeight = 60;
    w.hero.verticalSpeed = -50;
    w.hero.m_nLife = 0;
    w.frame(false);
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state) << "no death in the bounce's fall";
    EXPECT_EQ(1, w.hero.subState);
    w.frame(false);
    EXPECT_EQ(HERO_STATE_DIE, w.hero.state) << "the landing ends the bounce";
}

TEST(HeroJump, TheSpinInTheAir)
{
    struct Case {
        const char* name;
        bool lastsPastItsClip;
        int state, subState;
    } cases[] = {
        {"lands as a spin", false, HERO_STATE_SPIN, 3},
        {"runs out in the air and lands as a jump", true, HERO_STATE_JUMP, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JumpWorld w;
        w.hero.state = HERO_STATE_JUMP;
        w.hero.subState = 0;
        w.hero.bodyHeight = 200;
        w.hero.verticalSpeed = 120;
        w.hero.pressed = {1};
        w.frame(false);
        ASSERT_EQ(HERO_STATE_HIPATTACK, w.hero.state);
        EXPECT_EQ(3, w.hero.subState);
        EXPECT_EQ(2, w.hero.airAttack);
        w.hero.pressed = {};
        // Stays set for every following frame, so in the second row the clip counts as finished
        // long before the ground is reached.
        w.hero.clipEnded = c.lastsPastItsClip;
        // The loop stops on the first frame outside the hip attack, and the height is already 0
        // there. A finished clip therefore does not end the attack in the air; it only decides
        // which state the landing leads to.
        for (int i = 0; i < 40 && w.hero.state == HERO_STATE_HIPATTACK; ++i)
            w.frame(false);
        EXPECT_EQ(c.state, w.hero.state);
        EXPECT_EQ(c.subState, w.hero.subState);
        EXPECT_EQ(0.0f, w.hero.bodyHeight);
    }
}

} // namespace

} // namespace herojumptest
