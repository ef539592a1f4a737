// Hanging from swing points and ropes frame by frame, and catching them
// while falling.

#include "CAIManager.h"
#include "CActor_Rope.h"
#include "CActor_SwingPoint.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CTavrixPhysics.h"
#include "HeroTestStage.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Logical keys: 10 up, 13 down, 11 left, 12 right, 1 attack, 2 jump, 8 dash.
class SwingHero : public CActor_Hero {
public:
    std::set<int> held, pressed;
    // A value of -1 leaves steering to the keys; 0 steers toward heading 0, just as key 10 does at
    // the default view.
    float stick = -1.0f;
    int viewHeading = 0;
    bool clipEnded = false;
    CTavrixPhysics* world = nullptr;
    // What the jump saw when it ran in the frame of the take-off.
    bool jumpRan = false;
    float jumpSpeedSeen = 0, jumpVerticalSeen = 0;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return stick; }
    int GetCameraViewHeading() override { return viewHeading; }
    bool IsAnimationEnd() override { return clipEnded; }
    CTavrixPhysics* GetCollisionWorld() override { return world; }
    // Unlike the clock, clipEnded is left as it is here: once a test sets it, it also holds for
    // the clips that follow until the test clears it.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
    // Replaces the real jump, so the speeds recorded are those the swing or rope handed over,
    // before any jump step could change them.
    void ProcessState_Jump() override
    {
        jumpRan = true;
        jumpSpeedSeen = speed;
        jumpVerticalSeen = verticalSpeed;
    }
};

struct SwingStage {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    // Declared before the hero, so it is destroyed after him and his pointer to it stays valid for
    // his whole life.
    CTavrixPhysics world{nullptr};
    SwingHero hero;

    explicit SwingStage(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
        PhysMesh ground;
        ground.floor(-5000, -5000, 5000, 5000, 0);
        const fixtures::Bytes bytes = PhysicsFile{{ground}, {}}.bytes();
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        hero.world = &world;
        PlaceTestHero(hero, game.get(), ai, 1);
    }

    // Runs before the members are destroyed, so the game no longer finds the hero in slot 0 or in
    // m_pHero when it takes the manager down.
    ~SwingStage()
    {
        // The hero belongs to the stage, not to the actors manager.
        ai->m_pActorsManager->m_ppActors[0] = nullptr;
        ai->m_pActorsManager->m_pHero = nullptr;
    }

    /// An actor in the list, owned by the actors manager.
    template <class T> T* add(T* actor, vector3df position)
    {
        actor->m_bActive = 1;
        actor->m_vPosition = position;
        actor->m_pAIManager = ai;
        CActorsManager* actors = ai->m_pActorsManager;
        actors->m_ppActors[actors->m_nActorCount++] = actor;
        return actor;
    }

    /// A rope from (0, 1000, 0) to (2000, 1000, 0), held at x, the hero hanging from it.
    CActor_Rope* hangOnRope(float x, int slide, int sub, int forward)
    {
        CActor_Rope* rope = add(new CActor_Rope, vector3df());
        rope->m_vEnd[0] = vector3df(0, 1000, 0);
        rope->m_vEnd[1] = vector3df(2000, 1000, 0);
        rope->m_vGrabPoint = vector3df(x, 1000, 0);
        rope->m_bHasSpan = 1;
        rope->m_nSlide = slide;
        hero.swingActor = rope;
        hero.state = HERO_STATE_ROPE;
        hero.subState = sub;
        hero.stateFrames = 10;
        hero.balanceForward = forward;
        hero.moveHeading = hero.targetHeading = forward ? 0x4000 : 0xC000;
        return rope;
    }

    // Like hangOnRope, this skips SetState: the point keeps its own swing values, and ten state
    // frames mean the grab offset has already run out.
    CActor_SwingPoint* hangOnSwing()
    {
        CActor_SwingPoint* point = add(new CActor_SwingPoint, vector3df(0, 1000, 0));
        hero.swingActor = point;
        hero.state = HERO_STATE_SWING;
        hero.stateFrames = 10;
        return point;
    }

    // Runs only the control and state steps. The hero is not moved by MoveHero, the rope or swing
    // point is not updated, and no animation time passes, so a test sees just what the hero's
    // state code did.
    void frame()
    {
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

TEST(HeroSwing, AFallingHeroCatchesASwingPointSwingingNarrowerThanThirtyDegreesOrARope)
{
    const float deg = 3.14159265f / 180;
    struct Case {
        const char* name;
        bool rope;
        float angle;
        float verticalSpeed;
        int stateAfter;
    } cases[] = {
        {"swing at 29 degrees", false, 29 * deg, -10, HERO_STATE_SWING},
        {"swing at 31 degrees", false, 31 * deg, -10, HERO_STATE_JUMP},
        {"not while rising", false, 0, 10, HERO_STATE_JUMP},
        {"a rope", true, 0, -10, HERO_STATE_ROPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwingStage s;
        CActorBase* actor = nullptr;
        if (c.rope) {
            CActor_Rope* rope = s.add(new CActor_Rope, vector3df());
            rope->m_vEnd[0] = vector3df(-1000, 1000, 0);
            rope->m_vEnd[1] = vector3df(1000, 1000, 0);
            rope->m_bHasSpan = 1;
            actor = rope;
        } else {
            CActor_SwingPoint* point = s.add(new CActor_SwingPoint, vector3df(0, 1000, 0));
            point->m_fSwingAngle = c.angle;
            actor = point;
        }
        // Stands for the swing the hero left earlier. At height 9000 it is out of reach, so it
        // remains swingActor when nothing is caught and moves to lastSwingActor when a swing is.
        CActorBase* previous = s.add(new CActor_SwingPoint, vector3df(0, 9000, 0));
        s.hero.swingActor = previous;
        // At height 450 the hero is 550 below the point or rope at 1000, the distance at which he
        // hangs, so only the angle and the vertical speed decide the catch.
        s.hero.m_vPosition = vector3df(0, 450, 0);
        s.hero.bodyHeight = 450;
        s.hero.state = HERO_STATE_JUMP;
        s.hero.subState = 1;
        s.hero.verticalSpeed = c.verticalSpeed;
        s.hero.world = nullptr; // no ground to land on
        s.hero.MoveHero();
        EXPECT_EQ(c.stateAfter, s.hero.state);
        EXPECT_EQ(c.stateAfter == HERO_STATE_JUMP ? previous : actor, s.hero.swingActor);
        if (c.stateAfter == HERO_STATE_SWING) {
            EXPECT_EQ(previous, s.hero.lastSwingActor);
        }
    }
}

TEST(HeroSwing, TakingHoldOfASwingPushesItOnlyAboveTenAndSetsItsPlane)
{
    // Taking hold starts the swing at its own entry speed (0.08, or 0.04 with
    // 30 ms frames); a running catch replaces it.
    struct Case {
        int fpsMode;
        float speed;
        float swingSpeed;
    } cases[] = {{0, 10.0f, 0.08f}, {1, 10.0f, 0.04f}, {0, 20.0f, 20.0f / 400}, {1, 20.0f, 20.0f / 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        SwingStage s(c.fpsMode);
        CActor_SwingPoint* point = s.add(new CActor_SwingPoint, vector3df(100, 1000, 50));
        // A leftover speed that matches no expected result, so each case proves that taking hold
        // overwrites it.
        point->m_fSwingAngleSpeed = 0.5f;
        s.hero.swingActor = point;
        s.hero.state = HERO_STATE_JUMP;
        s.hero.curPosition = vector3df(0, 300, 0);
        s.hero.m_nRotY = 0x1234;
        s.hero.speed = c.speed;
        s.hero.SetState(HERO_STATE_SWING);
        EXPECT_EQ(HERO_STATE_SWING, s.hero.state);
        EXPECT_EQ(2, point->m_nState);
        EXPECT_NEAR(c.swingSpeed, point->m_fSwingAngleSpeed, 1e-6);
        EXPECT_EQ(0x1234, point->m_nRotY);
        EXPECT_EQ(0.0f, s.hero.speed);
        // The offset leads from where the hero is to where he will hang, 550 below the point: x
        // 100 - 0, y 1000 - 550 - 300 = 150, z 50 - 0. Both the starting copy and the current one
        // begin with it.
        EXPECT_EQ(vector3df(100, 150, 50), s.hero.grabOffset[0]);
        EXPECT_EQ(vector3df(100, 150, 50), s.hero.grabOffset[1]);
        EXPECT_EQ(70, s.hero.m_nCurAnimation);
    }
}

TEST(HeroRope, TakingHoldOfARopeFacesTheEndCloserToTheHeading)
{
    // The facing depends on how far the heading lies from 0x4000, the direction of the second end.
    // Up to 16383 away he faces the second end; at 16384, exactly a quarter turn, he already faces
    // the first.
    struct Case {
        int slide;
        int moveHeading;
        int forward, anim;
    } cases[] = {
        {0, 0x4000, 1, 70}, {0, 0x4000 + 16383, 1, 70}, {0, 0x4000 + 16384, 0, 70},
        {0, 0xC000, 0, 70}, {1, 0x4000, 1, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveHeading);
        SwingStage s;
        // The rope starts with sub-state 5 and the opposite facing, so the expected 0 and
        // c.forward can only come from SetState.
        CActor_Rope* rope = s.hangOnRope(700, c.slide, 5, 1 - c.forward);
        s.hero.state = HERO_STATE_JUMP;
        s.hero.moveHeading = c.moveHeading;
        s.hero.speed = 80;
        s.hero.curPosition = vector3df(650, 400, 20);
        s.hero.SetState(HERO_STATE_ROPE);
        EXPECT_EQ(HERO_STATE_ROPE, s.hero.state);
        EXPECT_EQ(0, s.hero.subState);
        EXPECT_EQ(c.forward, s.hero.balanceForward);
        EXPECT_EQ(c.anim, s.hero.m_nCurAnimation);
        EXPECT_EQ(0.0f, s.hero.speed);
        // The hanging place is (700, 1000 - 550, 0) and the hero is at (650, 400, 20), which
        // leaves (50, 50, -20).
        EXPECT_EQ(vector3df(50, 50, -20), s.hero.grabOffset[0]);
        EXPECT_EQ(0, rope->m_nState);
    }
}

TEST(HeroSwing, JumpingOffASwingKeepsItsAngleAsSpeed)
{
    for (float angle : {-0.5f, 0.3f}) {
        SwingStage s;
        CActor_SwingPoint* point = s.hangOnSwing();
        point->m_nState = 2;
        point->m_fSwingAngle = angle;
        s.hero.pressed = {2};
        s.frame();
        EXPECT_EQ(HERO_STATE_JUMP, s.hero.state);
        EXPECT_EQ(0, point->m_nState);
        ASSERT_TRUE(s.hero.jumpRan);
        // The sign survives: an angle of -0.5 gives a speed of -50, so a hero leaving on the back
        // swing travels backward, and 0.3 gives 30.
        EXPECT_NEAR(angle * 100, s.hero.jumpSpeedSeen, 0.001);
    }
}

TEST(HeroSwing, TheHeroTurnsAndPumpsTheSwingTowardHisFacing)
{
    // Two separate limits are at work. Turning goes 2000 a frame toward the wanted heading, so
    // 3000 becomes 1000, but only when the swing turns back at a small angle, whichever its sign.
    // Pumping needs the wanted heading less than 4096 from the facing, and it goes on even where
    // turning is refused.
    struct Case {
        const char* name;
        std::set<int> held;
        float stick;
        float reversal;
        int moveHeading;
        int pumpingBefore;
        int moveAfter, yawAfter, pumpingAfter, stateAfter;
    } cases[] = {
        // Key 10 points at heading 0, keys 10 and 12 together at 8192.
        {"close to the facing pumps", {10}, -1, 0.2f, 3000, 0, 1000, 1000, 1, 2},
        {"a wide swing cannot turn", {10}, -1, 0.6f, 3000, 0, 3000, 777, 1, 2},
        {"a wide swing backward cannot turn", {10}, -1, -0.6f, 3000, 0, 3000, 777, 1, 2},
        {"far from the facing stops pumping", {10, 12}, -1, 0.2f, 0, 1, 2000, 2000, 0, 0},
        {"no key stops pumping", {}, -1, 0.2f, 0, 1, 0, 777, 0, 0},
        {"4095 off the facing still pumps", {10}, -1, 0.6f, 4095, 0, 4095, 777, 1, 2},
        {"4096 off the facing does not", {10}, -1, 0.6f, 4096, 1, 4096, 777, 0, 0},
        {"the stick steers", {}, 0.0f, 0.2f, 3000, 0, 1000, 1000, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwingStage s;
        CActor_SwingPoint* point = s.hangOnSwing();
        point->m_fReversalAngle = c.reversal;
        point->m_nPumping = c.pumpingBefore;
        // A marker: it survives when the hero does not turn, while a turn replaces it with his new
        // heading.
        point->m_nRotY = 777;
        s.hero.held = c.held;
        s.hero.stick = c.stick;
        s.hero.moveHeading = c.moveHeading;
        s.frame();
        EXPECT_EQ(c.moveAfter, s.hero.moveHeading);
        EXPECT_EQ(c.yawAfter, point->m_nRotY);
        EXPECT_EQ(c.pumpingAfter, point->m_nPumping);
        EXPECT_EQ(c.stateAfter, point->m_nState);
    }
}

TEST(HeroSwing, TheGrabOffsetGlidesToZero)
{
    // The factor falls in equal steps from 1 to 0 over 4 state frames in mode 0 and 8 in mode 1,
    // then stays at 0. In mode 0, state frame 1 leaves three quarters: (400, -200, 100) becomes
    // (300, -150, 75).
    struct Case {
        int fpsMode;
        int stateFrames;
        float factor;
    } cases[] = {
        {0, 0, 1}, {0, 1, 0.75f}, {0, 2, 0.5f}, {0, 3, 0.25f}, {0, 4, 0}, {0, 9, 0},
        {1, 2, 0.75f}, {1, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stateFrames);
        SwingStage s(c.fpsMode);
        s.hangOnSwing();
        s.hero.grabOffset[0] = vector3df(400, -200, 100);
        // Junk that must be overwritten, since the current offset is worked out afresh from the
        // untouched starting one and not from its own last value.
        s.hero.grabOffset[1] = vector3df(9, 9, 9);
        s.hero.stateFrames = c.stateFrames;
        s.frame();
        EXPECT_NEAR(400 * c.factor, s.hero.grabOffset[1].X, 0.001);
        EXPECT_NEAR(-200 * c.factor, s.hero.grabOffset[1].Y, 0.001);
        EXPECT_NEAR(100 * c.factor, s.hero.grabOffset[1].Z, 0.001);
        EXPECT_EQ(vector3df(400, -200, 100), s.hero.grabOffset[0]);
    }
}

TEST(HeroSwing, TheSwingAnimationFollowsTheAngleAndItsDirection)
{
    // Without pumping the clip is 70 whatever the angle. With it, the sign of the angle tells the
    // side and the sign of the speed tells whether the swing is going out or coming back: at 0.8,
    // speed 0.1 gives 76 and -0.1 gives 78. Beyond an angle somewhere between 0.8 and 1.1 the
    // clips for the far ends, 71 and 72, take over.
    struct Case {
        int pumping;
        float angle, speed;
        int anim;
    } cases[] = {
        {0, 1.2f, 0.1f, 70},    {1, -1.1f, 0.1f, 71},  {1, -0.8f, -0.1f, 75}, {1, -0.8f, 0.1f, 77},
        {1, 1.1f, -0.1f, 72},   {1, 0.8f, -0.1f, 78},  {1, 0.8f, 0.1f, 76},   {1, 0.1f, 0.1f, 76},
        {1, -0.1f, -0.1f, 999}, // near the bottom swinging back: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SwingStage s;
        CActor_SwingPoint* point = s.hangOnSwing();
        point->m_fSwingAngle = c.angle;
        point->m_fSwingAngleSpeed = c.speed;
        point->m_nPumping = c.pumping;
        point->m_nState = 2; // swinging already: the pumping does not restart it
        s.hero.held = {10}; // keeps the pumping flag as it is
        // Too wide a swing for turning, so the heading set next stays put. 0x8000 is half a turn
        // from key 10's heading and keeps pumping off; 0 matches it and keeps pumping on.
        point->m_fReversalAngle = 1.0f;
        s.hero.moveHeading = c.pumping ? 0 : 0x8000;
        // Belongs to no expected clip change, so the last case can show that the hero left the
        // animation alone.
        s.hero.m_nCurAnimation = 999;
        s.frame();
        EXPECT_EQ(c.anim, s.hero.m_nCurAnimation);
    }
}

TEST(HeroRope, HandOverHandTheKeyTowardTheFacedEndMovesAndTheOtherTurnsAbout)
{
    // The rope runs along +x; a view heading of 0 sees it across, 16384 along it.
    struct Case {
        const char* name;
        int view;
        int key;
        int forward;
        float dx;
        int subStateAfter, forwardAfter, targetAfter;
    } cases[] = {
        {"across: key 12 toward the faced second end", 0, 12, 1, 40, 2, 1, 0x4000},
        {"across: key 11 turns about", 0, 11, 1, 0, 1, 0, 0xC000},
        {"across: facing the first end, key 11 moves", 0, 11, 0, -40, 2, 0, 0xC000},
        {"across: facing the first end, key 12 turns", 0, 12, 0, 0, 1, 1, 0x4000},
        {"across: key 10 does nothing", 0, 10, 1, 0, 2, 1, 0x4000},
        {"along: key 10 toward the second end", 16384, 10, 1, 40, 2, 1, 0x4000},
        {"along: key 13 turns about", 16384, 13, 1, 0, 1, 0, 0xC000},
        {"along: key 12 does nothing", 16384, 12, 1, 0, 2, 1, 0x4000},
        {"45 degrees off counts as across", 8192, 12, 1, 40, 2, 1, 0x4000},
        {"just past 135 degrees counts as along", 16384 + 24577, 10, 1, 40, 2, 1, 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwingStage s;
        CActor_Rope* rope = s.hangOnRope(1000, 0, 2, c.forward);
        rope->m_fSag = 30;
        s.hero.viewHeading = c.view;
        s.hero.held = {c.key};
        s.frame();
        EXPECT_NEAR(1000 + c.dx, rope->m_vGrabPoint.X, 0.01);
        EXPECT_EQ(c.subStateAfter, s.hero.subState);
        EXPECT_EQ(c.forwardAfter, s.hero.balanceForward);
        EXPECT_EQ(c.targetAfter, s.hero.targetHeading);
        EXPECT_EQ(HERO_STATE_ROPE, s.hero.state);
        // Hanging 550 under the grab point over the ground.
        EXPECT_NEAR(1000 + c.dx, s.hero.m_vPosition.X, 0.01);
        // The position stays on the floor and bodyHeight carries the height above it: 1000 less
        // the sag of 30 and the hanging distance of 550 leaves 420.
        EXPECT_EQ(0.0f, s.hero.m_vPosition.Y);
        EXPECT_NEAR(450 - 30, s.hero.bodyHeight, 0.01);
    }
}

TEST(HeroRope, TurningAboutEndsOnceTheHeadingArrives)
{
    SwingStage s;
    s.hangOnRope(1000, 0, 2, 1);
    s.hero.held = {11};
    s.frame();
    // Without this check the loop below could be skipped at once and the turn would go untested.
    ASSERT_EQ(1, s.hero.subState);
    // The turn must finish by itself, with no key held. The limit of 10 frames keeps a turn that
    // never arrives from looping for ever.
    s.hero.held.clear();
    int frames = 0;
    while (s.hero.subState == 1 && frames < 10) {
        s.frame();
        ++frames;
    }
    EXPECT_EQ(5, frames); // 32768 at 8000 a frame
    EXPECT_EQ(0xC000, s.hero.moveHeading);
    // The count stood at 10 before the turn, so 1 shows that it was restarted on the way back to
    // hanging.
    EXPECT_EQ(1, s.hero.stateFrames);
}

// The frames counted are those until sub-state 0 is left, 4 in mode 0 and 6 in mode 1. By then the
// grab offset has run out and the hero faces along the rope, even for the first end, which is
// 24576 away from 0x2000 by the shorter way. The slide case starts facing the first end and must
// still come out facing the second.
TEST(HeroRope, TakingHoldFacesTheRopeAndBlendsInTwoOrFourFrames)
{
    struct Case {
        const char* name;
        int fpsMode, slide, forward;
        int facing;
        int framesToHang;
    } cases[] = {
        {"toward the second end", 0, 0, 1, 0x4000, 4},
        {"toward the first end", 0, 0, 0, 0xC000, 4},
        {"a slide rope always faces down it", 0, 1, 0, 0x4000, 4},
        {"thirty-millisecond frames", 1, 0, 1, 0x4000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwingStage s(c.fpsMode);
        s.hangOnRope(1000, c.slide, 0, c.forward);
        s.hero.stateFrames = 0;
        s.hero.moveHeading = 0x2000;
        s.hero.grabOffset[0] = vector3df(0, 0, 80);
        int frames = 0;
        while (s.hero.subState == 0 && frames < 10) {
            s.frame();
            ++frames;
        }
        EXPECT_EQ(c.framesToHang, frames);
        EXPECT_EQ(c.facing, s.hero.moveHeading);
        EXPECT_EQ(c.slide ? 1 : c.forward, s.hero.balanceForward);
        EXPECT_EQ(vector3df(), s.hero.grabOffset[1]);
    }
}

TEST(HeroRope, ASlideRopeCarriesTheHeroDownAndDropsHimPastItsEnd)
{
    // The slide covers 80 a frame, so 1700 becomes 1780, 1860 and 1940, all still on the rope. The
    // fourth step reaches 2020, past the end at 2000, and lets go.
    SwingStage s;
    CActor_Rope* rope = s.hangOnRope(1700, 1, 2, 1);
    s.hero.stateFrames = 0;
    rope->m_fWaveAmplitude = 0;
    for (int i = 1; i <= 3; ++i) {
        s.frame();
        EXPECT_NEAR(1700 + 80 * i, rope->m_vGrabPoint.X, 0.01);
        EXPECT_EQ(134, s.hero.m_nCurAnimation);
    }
    EXPECT_EQ(0.0f, rope->m_fWaveAmplitude) << "no bounce yet";
    s.frame(); // 2020: past the second end
    EXPECT_EQ(HERO_STATE_JUMP, s.hero.state);
    EXPECT_EQ(1, s.hero.subState);
    // He falls from rest, in contrast to a jump off the rope, which gives him an upward speed.
    EXPECT_EQ(0.0f, s.hero.verticalSpeed);
    EXPECT_EQ(1, s.hero.fellOffEdge);
    EXPECT_EQ(0, s.hero.airAttack);
    EXPECT_EQ(13, s.hero.m_nCurAnimation);
    EXPECT_EQ(0, rope->m_nState);

    // Hand over hand past the first end the same.
    SwingStage back;
    // One hand-over-hand step of 40 takes the grip from 20 to -20, past the first end at 0.
    CActor_Rope* plain = back.hangOnRope(20, 0, 2, 0);
    back.hero.held = {11};
    back.frame();
    EXPECT_EQ(HERO_STATE_JUMP, back.hero.state);
    EXPECT_EQ(1, back.hero.subState);
    EXPECT_EQ(0, plain->m_nState);
}

TEST(HeroRope, TheRopeWavesEveryTenthFrameOfTheSlide)
{
    SwingStage s;
    // Starting at 0, sixteen steps of 80 reach only 1280, so the hero does not slide off the end
    // during the count.
    CActor_Rope* rope = s.hangOnRope(0, 1, 2, 1);
    s.hero.stateFrames = 0;
    // A bounce restarts the rope's wave at amplitude 30 about 160.
    std::vector<int> bounces;
    for (int i = 0; i < 16; ++i) {
        // Cleared before each frame, so a value other than 0 afterwards belongs to a bounce in
        // that very frame and not to an earlier one.
        rope->m_fWaveAmplitude = 0;
        s.frame();
        if (rope->m_fWaveAmplitude != 0) {
            bounces.push_back(i);
            EXPECT_EQ(30.0f, rope->m_fWaveAmplitude);
            EXPECT_EQ(160.0f, rope->m_fWaveCentre);
            EXPECT_EQ(20.0f, rope->m_fWaveStep);
        }
    }
    EXPECT_EQ(std::vector<int>({5, 15}), bounces); // its state frames 5 and 15
}

TEST(HeroRope, LeaningOnASlideRopeDependsOnTheView)
{
    // The sub-state follows the side as the camera sees it: looking down the rope, key 11 gives 3
    // and key 12 gives 4, and at views of 0 or 49152 the keys change places. The clip also depends
    // on which way the hero faces, so turning him about swaps 138 and 139 but not the sub-state.
    struct Case {
        int view, key, forward;
        int subStateAfter, anim;
    } cases[] = {
        {16384, 11, 1, 3, 138}, {16384, 12, 1, 4, 139}, {0, 12, 1, 3, 138},
        {0, 11, 1, 4, 139},     {-16384 & 0xFFFF, 12, 1, 3, 138},
        // Facing back up the rope the two lean clips change places.
        {16384, 11, 0, 3, 139}, {16384, 12, 0, 4, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view * 100 + c.key);
        SwingStage s;
        CActor_Rope* rope = s.hangOnRope(500, 1, 2, c.forward);
        s.hero.viewHeading = c.view;
        s.hero.held = {c.key};
        s.frame();
        EXPECT_EQ(c.subStateAfter, s.hero.subState);
        EXPECT_EQ(c.anim, s.hero.m_nCurAnimation);
        EXPECT_NEAR(580, rope->m_vGrabPoint.X, 0.01);
        // The lean slides on and ends with its clip.
        s.hero.held.clear();
        // Set only after the lean has begun. The key is released too, so that the return to
        // sub-state 2 is not followed by a new lean.
        s.hero.clipEnded = true;
        s.frame();
        EXPECT_NEAR(660, rope->m_vGrabPoint.X, 0.01);
        EXPECT_EQ(2, s.hero.subState);
    }
}

TEST(HeroRope, JumpingOffARopeTakesMoreThanTheTakeOffSpeed)
{
    // A slide rope passes on a forward speed of 120, more than the 80 it slides at, while a plain
    // rope gives none. Both give the same upward speed, 190 * 1.2 = 228.
    struct Case {
        int slide;
        float speed;
    } cases[] = {{1, 120}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide);
        SwingStage s;
        CActor_Rope* rope = s.hangOnRope(500, c.slide, 2, 1);
        s.hero.pressed = {2};
        s.frame();
        EXPECT_EQ(HERO_STATE_JUMP, s.hero.state);
        EXPECT_EQ(0, rope->m_nState);
        ASSERT_TRUE(s.hero.jumpRan);
        EXPECT_NEAR(c.speed, s.hero.jumpSpeedSeen, 0.001);
        EXPECT_NEAR(190 * 1.2f, s.hero.jumpVerticalSeen, 0.001);
    }
}

TEST(HeroRope, TheDashOnTheRopeRunsItsThreeClips)
{
    SwingStage s;
    s.hangOnRope(500, 0, 2, 1);
    s.hero.pressed = {8};
    // The press starts the dash and the hold keeps it going, so both sets need the key in this
    // first frame.
    s.hero.held = {8};
    s.frame();
    EXPECT_EQ(6, s.hero.subState);
    EXPECT_EQ(131, s.hero.m_nCurAnimation);
    s.hero.pressed.clear();
    s.frame();
    EXPECT_EQ(131, s.hero.m_nCurAnimation);
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(132, s.hero.m_nCurAnimation);
    s.frame(); // held: the loop stays
    EXPECT_EQ(132, s.hero.m_nCurAnimation);
    s.hero.held.clear();
    // Clip 132 is left because the key was released, not because a clip ended. Clearing the flag
    // shows that, and it lets clip 133 run until the test ends it.
    s.hero.clipEnded = false;
    s.frame();
    EXPECT_EQ(133, s.hero.m_nCurAnimation);
    EXPECT_EQ(6, s.hero.subState);
    s.hero.clipEnded = true;
    s.frame();
    EXPECT_EQ(2, s.hero.subState);
}

} // namespace
