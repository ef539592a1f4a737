// The balance passages frame by frame on a small stage: a beam along +x at
// height 100 over ground at -1000, with a camera route along the beam.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CPad.h"
#include "CRandom.h"
#include "CTavrixPhysics.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Logical keys: 11 and 12 lean or shuffle, 10 and 13 walk, drop and climb, 2 jumps.
class BalanceHero : public CActor_Hero {
public:
    // The same scripting as for a real pad: held answers IsKeyHold, pressed answers IsKeyPressed,
    // and neither set is cleared by a frame.
    std::set<int> held, pressed;
    // 90 is level on both axes, so by default the tilt neither leans nor walks the hero.
    float tiltX = 90.0f, tiltY = 90.0f;
    bool clipEnded = false;
    CTavrixPhysics* world = nullptr;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    float GetTiltX() override { return tiltX; }
    float GetTiltY() override { return tiltY; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    // The loop flag is dropped. Clip time goes back to 0 here, and frame() runs no animation
    // update, so tests that need a clip position set m_nAnimTime themselves.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// A clip of a fixed length.
class Clip : public zoz::scene::ITimelineController {
public:
    // With 1000, m_nAnimTime reads directly as thousandths of the clip: 500 is half of it.
    int length = 1000;
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    zoz::s32 getCurrentClipLength() const override { return length; }
};

// The beam is 200 wide and reaches from -3000 to 3000, well past the route's -1000 to 2000. A hero
// who leaves the passage at either end therefore still has the beam under him.
PhysicsFile Beam()
{
    PhysMesh ground;
    ground.floor(-5000, -5000, 5000, 5000, -1000);
    PhysMesh beam;
    beam.floor(-3000, -100, 3000, 100, 100);
    return {{ground, beam}, {}};
}

// The hero comes last and so is destroyed first, before the route, the pad and the collision world
// he points to.
struct BalanceStage {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CTavrixPhysics world{nullptr};
    // A new stage starts the shared generator from zero, so the draws in each test are the same on
    // every run.
    CRandom random;
    CPad pad;
    // Route along +x: 0 plain, 1 and 2 mark the passage, 3 plain.
    std::vector<_CameraRouteNode> route{4};
    BalanceHero hero;

    BalanceStage()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        game->m_pPad = &pad;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = 0;
        const fixtures::Bytes bytes = Beam().bytes();
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        const float xs[4] = {-1000, 0, 1000, 2000};
        // The nodes link to each other by address, so the vector must keep its size from here on.
        for (int i = 0; i < 4; ++i) {
            route[i].position = vector3df(xs[i], 100, 0);
            route[i].index = i;
            route[i].prev = i > 0 ? &route[i - 1] : nullptr;
            route[i].next = i < 3 ? &route[i + 1] : nullptr;
        }
        // Both ends carry the mark: the stretch between nodes 1 and 2 is the passage, and the
        // stretches before and after it are plain.
        route[1].flags = route[2].flags = CAMERA_WP_BALANCE;
        segment(1);
        hero.world = &world;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        // Runs after the mode has been set, because the constants are worked out from it.
        hero.UpdateConstantWithAIFPSMode();
    }

    // The game outlives the pad member, so it must not keep a pointer to it.
    ~BalanceStage() { game->m_pPad = nullptr; }

    /// Puts the camera on the segment from route node i to the next.
    void segment(int i)
    {
        ai->m_pGameCamera->m_pCurNode = &route[i];
        ai->m_pGameCamera->m_pNextNode = route[i].next;
    }

    /// The hero on the beam at x in state Balance, sub-state sub, as the entry leaves him.
    void onBeam(float x, int kind, int sub, int forward = 1)
    {
        // Forward 1 faces +x (0x4000) and 0 faces -x (0xC000). Node A stays the passage's start in
        // both cases, whichever way the hero looks.
        hero.m_vPosition = vector3df(x, 100, 0);
        hero.state = HERO_STATE_BALANCE;
        hero.subState = sub;
        hero.balanceKind = kind;
        hero.balanceForward = forward;
        hero.balanceNodeA = &route[1];
        hero.balanceNodeB = &route[2];
        hero.m_nRotY = hero.moveHeading = hero.targetHeading = forward ? 0x4000 : 0xC000;
    }

    // Keys and tilt are read first, since the state step acts on them. No full Update runs, so a
    // position changes only through the state's own movement.
    void frame()
    {
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

TEST(HeroBalance, TheBridgeValueLeansWithKeysOrTiltAndDriftsToItsTarget)
{
    // A lean moves the value by 500 a frame and drift by 400. Facing back turns the sign of a key
    // around. From 3800 one lean gives 4300, past 4096, so the target becomes 8192; from 8000 the
    // sum of 8500 is cut to 8192.
    struct Case {
        const char* name;
        std::set<int> held;
        float tiltY;
        int forward;
        int value, target;
        int valueAfter, targetAfter;
    } cases[] = {
        {"key 11 facing back raises", {11}, 90, 0, 1000, 4096, 1500, 4096},
        {"key 11 facing forward lowers", {11}, 90, 1, 1000, 4096, 500, 4096},
        {"key 12 facing forward raises", {12}, 90, 1, 1000, 4096, 1500, 4096},
        {"a held key wins over the tilt", {12}, 80, 1, 1000, 4096, 1500, 4096},
        {"tilt a little below level leans left", {}, 89.9f, 0, 1000, 4096, 1500, 4096},
        {"tilt a little above level leans right", {}, 90.1f, 0, 1000, 4096, 500, 4096},
        {"past 4096 the end stop becomes the target", {12}, 90, 1, 3800, 4096, 4300, 8192},
        {"the end stop holds the value", {12}, 90, 1, 8000, 5000, 8192, 8192},
        {"past -4096 the other end stop", {11}, 90, 1, -3800, -4096, -4300, -8192},
        {"no lean drifts up by 400", {}, 90, 1, 1000, 4096, 1400, 4096},
        {"no lean drifts down by 400", {}, 90, 1, 1000, -4096, 600, -4096},
        {"the drift stops on the target", {}, 90, 1, 4000, 4096, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceStage s;
        s.onBeam(500, 0, 4, c.forward);
        s.hero.held = c.held;
        s.hero.tiltY = c.tiltY;
        s.hero.balanceValue = c.value;
        s.hero.balanceTarget = c.target;
        s.frame();
        EXPECT_EQ(c.valueAfter, s.hero.balanceValue);
        EXPECT_EQ(c.targetAfter, s.hero.balanceTarget);
        EXPECT_EQ(56, s.hero.m_nCurAnimation);
        // Leaning alone does not move the hero along the beam.
        EXPECT_EQ(500.0f, s.hero.m_vPosition.X);
    }
}

TEST(HeroBalance, RestingOnTheTargetForThirtyOneFramesThrowsTheHeroOff)
{
    // The count is in frames whatever their length.
    for (float frameTime : {66.6667f, 33.3333f}) {
        SCOPED_TRACE(frameTime);
        BalanceStage s;
        s.onBeam(500, 0, 4);
        s.hero.m_fFrameTime = frameTime;
        s.hero.balanceValue = -4000;
        s.hero.balanceTarget = -4096;
        // -4000 less 400 would be -4400, so the value stops on -4096, and this frame already
        // counts as the first at rest.
        s.frame(); // reaches the target
        ASSERT_EQ(-4096, s.hero.balanceValue);
        EXPECT_EQ(1, s.hero.balanceHoldFrames);
        // Frames 2 to 30 leave the hero balancing; the 31st throws him off.
        for (int i = 2; i <= 30; ++i)
            s.frame();
        EXPECT_EQ(4, s.hero.subState);
        s.frame();
        EXPECT_EQ(6, s.hero.subState);
        EXPECT_EQ(63, s.hero.m_nCurAnimation);
        // Still on the beam until the fall's clip ends; then the fall costs
        // a life: he respawns standing, with his starting life back.
        s.frame();
        EXPECT_EQ(100.0f, s.hero.m_vPosition.Y);
        // The fall waits for its clip, not for a number of frames; until then the hero keeps the
        // beam's height.
        s.hero.clipEnded = true;
        s.frame();
        EXPECT_EQ(HERO_STATE_WAIT, s.hero.state);
        EXPECT_EQ(100, s.hero.m_nLife);
    }
}

TEST(HeroBalance, TheWalkSlowsWithTheLeanAndEndsWhereThePassageEnds)
{
    // A step is 40 * (9000 - |value|) / 9000: about 22.2 at a lean of 4000 and still about 3.6 at
    // the full 8192, so the walk never stops entirely.
    struct Case {
        const char* name;
        int key, forward, value;
        int segment;
        float dx;
        int stateAfter;
    } cases[] = {
        {"upright, key 10 facing forward", 10, 1, 4000, 1, 40.0f * 5000 / 9000, HERO_STATE_BALANCE},
        {"key 13 walks the facing too", 13, 1, 4000, 1, 40.0f * 5000 / 9000, HERO_STATE_BALANCE},
        {"full lean", 10, 1, 8192, 1, 40.0f * 808 / 9000, HERO_STATE_BALANCE},
        {"facing back walks -x", 13, 0, -4000, 1, -40.0f * 5000 / 9000, HERO_STATE_BALANCE},
        {"off the far end", 10, 1, 4000, 2, 40.0f * 5000 / 9000, HERO_STATE_WAIT},
        {"off the near end", 13, 0, -4000, 0, -40.0f * 5000 / 9000, HERO_STATE_WAIT},
        {"no exit against the walk", 10, 1, 4000, 0, 40.0f * 5000 / 9000, HERO_STATE_BALANCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceStage s;
        s.onBeam(500, 0, 4, c.forward);
        s.segment(c.segment);
        // This is the pad itself, separate from the hero's scripted keys. It is pressed only to
        // see whether leaving the passage lets go of it.
        s.pad.KeyClick(10, true);
        s.hero.held = {c.key};
        s.hero.balanceValue = c.value;
        // Value and target are equal, so no drift changes the lean before the step is worked out.
        // 4000 is also far outside the centre band, where a key could turn the hero instead.
        s.hero.balanceTarget = c.value;
        s.frame();
        EXPECT_NEAR(500 + c.dx, s.hero.m_vPosition.X, 0.01);
        EXPECT_EQ(c.stateAfter, s.hero.state);
        EXPECT_EQ(57, s.hero.m_nCurAnimation);
        // Only leaving toward the route's start lets go of key 10.
        EXPECT_EQ(c.segment != 0 || c.stateAfter == HERO_STATE_BALANCE, s.pad.IsKeyHold(10));
    }
}

TEST(HeroBalance, TheTiltWalksTheHero)
{
    BalanceStage s;
    s.onBeam(500, 0, 4);
    // Half of 9000, so the step is half of 40, or 20 units.
    s.hero.balanceValue = s.hero.balanceTarget = 4500;
    // One degree below level is enough to walk, with no key held.
    s.hero.tiltX = 89.0f;
    s.frame();
    EXPECT_NEAR(500 + 40.0f * 4500 / 9000, s.hero.m_vPosition.X, 0.01);
}

TEST(HeroBalance, InsideTheCentreBandANewTargetIsDrawnAndTheHeroMayTurnAbout)
{
    BalanceStage s;
    s.onBeam(500, 0, 4);
    // A small negative value is inside the band, and the new target keeps its sign: it falls
    // between -8192 and -4096.
    s.hero.balanceValue = -150;
    s.hero.balanceTarget = -150;
    s.frame();
    EXPECT_LE(s.hero.balanceTarget, -4096);
    EXPECT_GE(s.hero.balanceTarget, -8192);
    EXPECT_EQ(4, s.hero.subState);
    // Drawn again on every frame inside the band; a value of 0 may go either way.
    std::set<bool> sides;
    // Twenty draws from a generator with a fixed start, so seeing both signs is repeatable and not
    // a matter of luck.
    for (int i = 0; i < 20; ++i) {
        s.hero.balanceValue = 0;
        s.hero.balanceTarget = 0;
        s.frame();
        EXPECT_GE(std::abs(s.hero.balanceTarget), 4096);
        sides.insert(s.hero.balanceTarget > 0);
    }
    EXPECT_EQ(2u, sides.size());

    // Key 13 facing forward inside the band: turn about over five frames.
    s.hero.balanceValue = s.hero.balanceTarget = 0;
    s.hero.held = {13};
    s.frame();
    EXPECT_EQ(3, s.hero.subState);
    // The facing flag and the target heading flip in the frame of the key press, while moveHeading
    // needs five more frames to catch up.
    EXPECT_EQ(0, s.hero.balanceForward);
    EXPECT_EQ(0xC000, s.hero.targetHeading);
    // The key is let go so that it cannot act again once the turn is done and balancing resumes.
    s.hero.held.clear();
    for (int i = 0; i < 4; ++i) {
        s.frame();
        EXPECT_EQ(3, s.hero.subState);
    }
    s.frame();
    EXPECT_EQ(4, s.hero.subState);
    EXPECT_EQ(0xC000, s.hero.moveHeading);

    // Outside the band the same key only walks.
    s.hero.balanceValue = s.hero.balanceTarget = -3000;
    s.hero.held = {10};
    s.frame();
    EXPECT_EQ(4, s.hero.subState);
    EXPECT_EQ(0, s.hero.balanceForward);
}

TEST(HeroBalance, TheApproachWalksTenAFrameThenStepsFifteenPastTheStart)
{
    struct Case {
        const char* name;
        int kind, forward;
        int heading, subStateAfter;
    } cases[] = {
        {"bridge forward", 0, 1, 0x4000, 4},
        {"bridge backward faces -x", 0, 0, 0xC000, 4},
        {"ledge", 1, 0, 0x4000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceStage s;
        s.onBeam(-100, c.kind, 1, c.forward);
        // Cleared so that the headings checked at the end must come from the approach and not from
        // onBeam.
        s.hero.m_nRotY = s.hero.moveHeading = 0;
        s.hero.balanceStartPoint = vector3df(0, 100, 0);
        s.hero.m_fFrameTime = 33.3333f; // the approach ignores the frame length
        // Nine steps of 10 lead from -100 to -10. The tenth reaches the start point at 0 and puts
        // the hero at 15.
        for (int i = 1; i <= 9; ++i) {
            s.frame();
            EXPECT_NEAR(-100 + 10 * i, s.hero.m_vPosition.X, 0.01);
            EXPECT_EQ(1, s.hero.subState);
        }
        s.frame();
        EXPECT_NEAR(15, s.hero.m_vPosition.X, 0.01);
        EXPECT_EQ(100.0f, s.hero.m_vPosition.Y);
        // A bridge goes on to sub-state 4, a ledge to 9. Only a bridge taken backward ends up
        // facing -x; the ledge faces +x even with forward 0.
        EXPECT_EQ(c.subStateAfter, s.hero.subState);
        EXPECT_EQ(c.heading, s.hero.m_nRotY);
        EXPECT_EQ(c.heading, s.hero.moveHeading);
        EXPECT_EQ(c.heading, s.hero.targetHeading);
        EXPECT_EQ(1, s.hero.stateFrames); // counted once after the step
    }
}

TEST(HeroBalance, OnTheLedgeTheHeroShufflesAndLeavesOnlyStanding)
{
    // A move is 50 units a frame. Changing direction costs one frame without movement. Off either
    // end a standing hero leaves the ledge, but a hanging one stops there.
    struct Case {
        const char* name;
        int key, forward, hanging, segment;
        float dx;
        int stateAfter, yawAfter, anim;
    } cases[] = {
        {"key 12 steps along", 12, 1, 0, 1, 50, HERO_STATE_BALANCE, 0x4000, 148},
        {"key 11 steps back", 11, 0, 0, 1, -50, HERO_STATE_BALANCE, 0x4000, 149},
        {"hanging moves along", 12, 1, 1, 1, 50, HERO_STATE_BALANCE, 0x4000, 152},
        {"the first frame of the other key only turns", 11, 1, 0, 1, 0, HERO_STATE_BALANCE, 0x4000, -1},
        {"off the start turns about", 11, 0, 0, 0, -50, HERO_STATE_WAIT, 0xC000, 0},
        {"off the end does not turn", 12, 1, 0, 2, 50, HERO_STATE_WAIT, 0x4000, 0},
        {"hanging cannot leave", 12, 1, 1, 2, 0, HERO_STATE_BALANCE, 0x4000, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceStage s;
        s.onBeam(500, 1, 9, c.forward);
        // onBeam would face him to -x for forward 0, but on the ledge the heading stays at +x
        // whichever way he shuffles.
        s.hero.m_nRotY = s.hero.moveHeading = s.hero.targetHeading = 0x4000;
        // No clip has this id, so a -1 after the frame shows that none was started, as when the
        // hero only turns.
        s.hero.m_nCurAnimation = -1;
        s.hero.ledgeHanging = c.hanging;
        s.segment(c.segment);
        s.hero.held = {c.key};
        s.frame();
        EXPECT_NEAR(500 + c.dx, s.hero.m_vPosition.X, 0.01);
        EXPECT_EQ(c.stateAfter, s.hero.state);
        EXPECT_EQ(c.yawAfter, s.hero.m_nRotY);
        EXPECT_EQ(c.anim, s.hero.m_nCurAnimation);
        // Hanging puts the body 550 below the ledge, so at -450.
        EXPECT_EQ(c.hanging ? 100.0f - 550 : 100.0f, s.hero.m_vPosition.Y);
    }
}

TEST(HeroBalance, TheHeroDropsBelowTheLedgeAndClimbsBack)
{
    BalanceStage s;
    Clip clip;
    // The way down and up is spread over the clip's length, so the hero needs a clip to measure
    // against.
    s.hero.m_pTimeline = &clip;
    s.onBeam(500, 1, 9);
    s.hero.pressed = {13};
    s.frame();
    EXPECT_EQ(7, s.hero.subState);
    EXPECT_EQ(150, s.hero.m_nCurAnimation);
    s.hero.pressed.clear();
    // Half of the clip gives half of the 550, so the hero is 275 below the ledge.
    s.hero.m_nAnimTime = 500;
    s.frame();
    EXPECT_EQ(100.0f - 275, s.hero.m_vPosition.Y);
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(9, s.hero.subState);
    EXPECT_EQ(1, s.hero.ledgeHanging);
    EXPECT_EQ(100.0f - 550, s.hero.m_vPosition.Y);
    // Ended clips would otherwise carry over into the climb and finish it in its first frame.
    s.hero.clipEnded = false;
    // Hanging, key 13 does nothing more and the jump is refused.
    s.hero.pressed = {13, 2};
    s.frame();
    EXPECT_EQ(9, s.hero.subState);
    EXPECT_EQ(151, s.hero.m_nCurAnimation);
    s.hero.pressed = {10};
    s.frame();
    EXPECT_EQ(8, s.hero.subState);
    EXPECT_EQ(154, s.hero.m_nCurAnimation);
    s.hero.pressed.clear();
    // A quarter of the climb has regained 137.5 of the 550, which leaves him 412.5 below.
    s.hero.m_nAnimTime = 250;
    s.frame();
    EXPECT_NEAR(100.0f - 412.5f, s.hero.m_vPosition.Y, 0.01);
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(0, s.hero.ledgeHanging);
    EXPECT_EQ(100.0f, s.hero.m_vPosition.Y);
    // The clip is a local that is destroyed before the stage, so the hero must not keep pointing
    // to it.
    s.hero.m_pTimeline = nullptr;
}

TEST(HeroBalance, TheLedgeJumpRisesAbout427AndCannotCarryTheHeroOffTheEnd)
{
    BalanceStage s;
    s.onBeam(500, 1, 9);
    s.segment(2); // a move along +x would leave the ledge
    s.hero.pressed = {2};
    s.frame();
    EXPECT_EQ(12, s.hero.subState);
    EXPECT_EQ(157, s.hero.m_nCurAnimation);
    s.hero.pressed.clear();
    s.hero.held = {12};
    // Frames of 100 ms put the top of the jump, at 400 ms, exactly on the fourth frame.
    s.hero.m_fFrameTime = 100;
    float highest = 0;
    int frames = 0;
    while (s.hero.subState != 14 && frames < 20) {
        // The take-off clip ends in the third frame only, which moves the jump from sub-state 12
        // to 13. The landing clip is never reported as ended.
        s.hero.clipEnded = s.hero.subState == 12 && frames == 2;
        s.frame();
        ++frames;
        highest = std::max(highest, s.hero.m_vPosition.Y - 100);
        if (frames == 4) {
            EXPECT_NEAR(64000.0f / 150, s.hero.m_vPosition.Y - 100, 0.1);
            EXPECT_EQ(13, s.hero.subState);
            EXPECT_EQ(158, s.hero.m_nCurAnimation);
        }
        // Key 12 is held through the whole jump and the camera is already beyond the passage, yet
        // X does not change.
        EXPECT_EQ(500.0f, s.hero.m_vPosition.X);
    }
    EXPECT_EQ(9, frames); // back down after 800 ms
    EXPECT_NEAR(64000.0f / 150, highest, 0.1);
    EXPECT_EQ(160, s.hero.m_nCurAnimation);
    EXPECT_EQ(100.0f, s.hero.m_vPosition.Y);
    // Landing: a direction key ends it at once.
    s.frame();
    EXPECT_EQ(9, s.hero.subState);
}

TEST(HeroBalance, ThePassageIsEnteredFromTheMarkedRouteNodes)
{
    // The reach is 200. At (-150, -150) the start node is 150 away across but about 291 in 3D, so
    // the ledge is entered and the bridge is not. Standing within reach is not enough; he must be
    // on the marked stretch or running toward it.
    struct Case {
        const char* name;
        int state;
        int segment;
        bool ledge;
        float speed;
        vector3df move;
        vector3df at;
        int nodeA, nodeB; // -1: not entered
    } cases[] = {
        {"standing on a marked stretch", HERO_STATE_WAIT, 1, false, 0, {}, {500, 100, 0}, 1, 2},
        {"standing short of it", HERO_STATE_WAIT, 0, false, 0, {}, {-150, 100, 0}, -1, -1},
        {"running to its start", HERO_STATE_RUN, 0, false, 100, {100, 0, 0}, {-150, 100, 0}, 1, 2},
        {"running, still far", HERO_STATE_RUN, 0, false, 100, {100, 0, 0}, {-250, 100, 0}, -1, -1},
        {"running back onto its end", HERO_STATE_RUN, 2, false, 100, {-100, 0, 0}, {1150, 100, 0}, 1, 2},
        {"a bridge measures in 3D", HERO_STATE_RUN, 0, false, 100, {100, 0, 0}, {-150, -150, 0}, -1, -1},
        {"a ledge measures across", HERO_STATE_RUN, 0, true, 100, {100, 0, 0}, {-150, -150, 0}, 1, 2},
        {"landing from a jump", HERO_STATE_JUMP, 1, false, 0, {}, {500, 100, 0}, 1, 2},
        {"not while hurt", HERO_STATE_HURT, 1, false, 0, {}, {500, 100, 0}, -1, -1},
        {"standing on a plain side-view stretch", HERO_STATE_WAIT, 0, true, 0, {}, {-500, 100, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceStage s;
        if (c.ledge)
            for (_CameraRouteNode& node : s.route)
                node.flags |= CAMERA_WP_SIDEVIEW;
        // The side-view flag was added to the balance marks and did not replace them, so for a
        // ledge the marked nodes carry both.
        s.segment(c.segment);
        s.hero.state = c.state;
        // A jump can enter only while landing, so that state needs its sub-state 2.
        s.hero.subState = c.state == HERO_STATE_JUMP ? 2 : 0;
        s.hero.speed = c.speed;
        s.hero.moveVector = c.move;
        s.hero.m_vPosition = c.at;
        s.hero.CheckIfNeedBalance();
        const bool entered = c.nodeA >= 0;
        EXPECT_EQ(entered ? HERO_STATE_BALANCE : c.state, s.hero.state);
        EXPECT_EQ(entered ? 1 : 0, s.hero.balanceHintFlag);
        // Nodes 1 and 2 are stored in route order even when he runs back onto the far end.
        EXPECT_EQ(entered ? &s.route[c.nodeA] : nullptr, s.hero.balanceNodeA);
        EXPECT_EQ(entered ? &s.route[c.nodeB] : nullptr, s.hero.balanceNodeB);
        if (c.state != HERO_STATE_HURT) {
            // The kind is worked out even when the passage is not entered: the plain side-view
            // stretch still gives 1.
            EXPECT_EQ(c.ledge ? 1 : 0, s.hero.balanceKind);
        }
    }
}

TEST(HeroBalance, TheMoveStepEntersThePassageWithinTwoHundredOfItsStart)
{
    BalanceStage s;
    s.segment(0);
    s.hero.m_vPosition = vector3df(-160, 100, 0);
    s.hero.state = HERO_STATE_RUN;
    s.hero.speed = 20;
    s.hero.moveHeading = 0x4000;
    // The move itself makes the entry check: the step of 20 from -160 leaves him 140 from the
    // start, inside the 200. From -400 he is still 380 away.
    s.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_BALANCE, s.hero.state);
    EXPECT_EQ(&s.route[1], s.hero.balanceNodeA);
    EXPECT_EQ(1, s.hero.balanceHintFlag);

    // Running on short of the passage does not enter it.
    BalanceStage far;
    far.segment(0);
    far.hero.m_vPosition = vector3df(-400, 100, 0);
    far.hero.state = HERO_STATE_RUN;
    far.hero.speed = 20;
    far.hero.moveHeading = 0x4000;
    far.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_RUN, far.hero.state);
}

} // namespace

// The reference keeps the upper 16 bits of each state. With nothing skipped the first draws are
// 15470, 18256 and 53708: the size is 4096 + 3179 = 7275, 18256 % 1001 = 238 makes it negative,
// and the period is 20 + 39 = 59.
TEST(HeroBalance, TheEntryDrawsTheSwayFromTheSharedGenerator)
{
    // The generator's own steps from its zero state, as a reference.
    std::vector<unsigned> steps;
    unsigned state = 0;
    // Sixteen steps cover the largest case, which skips 9 and then reads four more.
    for (int i = 0; i < 16; ++i) {
        state = state * 1664525u + 1013904223u;
        steps.push_back(state >> 16);
    }
    struct Case {
        int skipped; // draws taken before the entry
        int aiMode;  // 1: 30 ms frames
        int kind;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {5, 1, 1}, {9, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        BalanceStage s;
        s.ai->m_nAIFPSMode = c.aiMode;
        for (int i = 0; i < c.skipped; ++i)
            CRandom::Random(1);
        s.hero.balanceKind = c.kind;
        s.hero.balanceValue = 300;
        // Set to nonzero values, like the balance value above, so that the zeros checked below are
        // the entry's own work.
        s.hero.swayCounter[0] = s.hero.swayCounter[1] = 7;
        s.hero.SetState(HERO_STATE_BALANCE);
        // Three draws: the target's size in [4096, 8192], its side (499 or
        // less in [0, 1000] turns it negative), the wobble period in [20, 60].
        const unsigned* v = &steps[(size_t)c.skipped];
        const int size = 4096 + (int)(v[0] % 4097);
        EXPECT_EQ(v[1] % 1001 <= 499 ? -size : size, s.hero.balanceTarget);
        // Mode 1 has twice as many frames per second, so the period in frames doubles to last the
        // same time.
        EXPECT_EQ((20 + (int)(v[2] % 41)) * (c.aiMode == 1 ? 2 : 1), s.hero.wobblePeriod);
        EXPECT_EQ(0, s.hero.balanceValue);
        EXPECT_EQ(0, s.hero.swayCounter[0]);
        EXPECT_EQ(0, s.hero.swayCounter[1]);
        EXPECT_EQ(1, s.hero.subState);
        // The entry took exactly those three: the next draw is the fourth.
        EXPECT_EQ((int)(v[3] % 65536), CRandom::Random(65535));
    }
}
