// The flying stage's speed with and without a boost, the broom's handling
// and the celebration's turn to the camera and back.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace heroflighttest {

namespace {

/// A bare scene node: the hand a broom hangs from, and the broom's model.
class FlightBroomNode : public zoz::scene::ISceneNode {
public:
    FlightBroomNode() : ISceneNode(-1, zoz::core::vector3df(), zoz::core::quaternion(), zoz::core::vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

// Ignores the choice of clip and reports whatever end the test puts in length, so a test can set
// how long the celebration lasts without loading a model.
class ClipTimeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return -1; }
    zoz::s32 getCurrentClipEnd() const override { return length; }
    int length = 2000;
};

class FlyingHero : public CActor_Hero {
public:
    // Nothing empties these sets between frames. A key left in pressed counts as newly struck
    // again in the next frame, so a test that needs a single stroke must clear it.
    std::set<int> held, pressed;
    bool clipEnded = false;
    int viewHeading = 0;
    std::vector<int> animations;
    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    // An angle of -1 means that no stick is pushed, which leaves the steering to the keys.
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    int GetCameraViewHeading() override { return viewHeading; }
    float GetTiltXFrom120() override { return 0.0f; }
    float GetTiltY() override { return 90.0f; }
    // Keeps the order of the animations for the tests and zeroes the clip clock, so m_nAnimTime
    // counts from the latest change. A test that needs a certain clip time has to set it after
    // SetState, or the change of animation wipes it out.
    void SetCurrentAnimation(int id, bool) override
    {
        animations.push_back(id);
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// The hero is declared last and so is destroyed first, while the game and the AI manager it points
// to still exist.
struct FlightWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    ClipTimeline* timeline = new ClipTimeline;
    FlyingHero hero;

    FlightWorld()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.m_pTimeline = timeline;
        hero.UpdateConstantWithAIFPSMode();
        hero.state = HERO_STATE_WAIT;
    }
    // This body runs before the hero's own destructor. Apples declared in a test after the world
    // are already gone by then, so the slots must not be left pointing at them.
    ~FlightWorld()
    {
        // Apples handed in by a test are the test's.
        for (CActor_Hero::Apple& slot : hero.apples)
            slot.apple = nullptr;
        // The hero lets go of the timeline before the reference held since its creation is
        // dropped.
        hero.m_pTimeline = nullptr;
        timeline->drop();
    }
    // The time is added before the updates, so a state sees the clock at the end of the frame: 850
    // set by a test is read as 916. The clip clock moves by whole milliseconds, while the hero's
    // own m_fFrameTime stays at 66.6667.
    void frame(int ms = 66)
    {
        hero.m_nAnimTime += ms;
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

TEST(HeroFlight, ABoostHoldsFourHundredSixtyUntilItRunsOut)
{
    FlightWorld w;
    w.hero.m_nType = 157;
    w.hero.SetState(HERO_STATE_FLY);
    w.hero.inFlyStage = 1;
    EXPECT_EQ(260.0f, w.hero.speed);
    w.hero.METHOD_SETACCELERATE(1);
    std::vector<float> speeds;
    // Ninety frames cover the whole course: 20 to climb from 260 to 460, 40 more at the top, 20 to
    // fall back, and some at the normal speed.
    for (int i = 0; i < 90; ++i) {
        w.frame();
        speeds.push_back(w.hero.speed);
    }
    EXPECT_EQ(270.0f, speeds[0]) << "10 a frame";
    EXPECT_EQ(460.0f, speeds[19]);
    // Index 19 is the first frame at 460, so the search for the end of the plateau starts one
    // later.
    size_t end = 20;
    while (end < speeds.size() && speeds[end] == 460.0f)
        ++end;
    // 4000 / 66.6667 is almost exactly 60, so float rounding in the timer decides whether one more
    // frame still counts as boosted. Both results are accepted.
    EXPECT_TRUE(end == 60 || end == 61) << "4000 ms at 66.67 a frame: " << end;
    EXPECT_EQ(0.0f, w.hero.boostTimer);
    EXPECT_EQ(450.0f, speeds[end]) << "back down by 10 a frame";
    // The frame at end is the first step down, so the twentieth step is at end + 19: 460 - 20 * 10
    // = 260.
    EXPECT_EQ(260.0f, speeds[end + 19]);
    EXPECT_EQ(260.0f, speeds.back());
    // The attack key throws an apple.
    w.hero.pressed = {1};
    w.frame();
    EXPECT_EQ(HERO_STATE_THROWAPPLE, w.hero.state);
}

TEST(HeroFlight, ApplesHomeOnlyOnATargetLockedForLongEnough)
{
    // Homing needs both a target and at least 600 ms of lock. The first case has ample time but no
    // target, and the other two sit on either side of the limit.
    struct Case {
        const char* name;
        bool target;
        int lockTime;
        int kind;
    } cases[] = {
        {"no target", false, 5000, 0},
        {"locked 599 ms", true, 599, 0},
        {"locked 600 ms", true, 600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightWorld w;
        CActor_WeaponFlyApple apples[8];
        for (int i = 0; i < 8; ++i)
            w.hero.apples[i].apple = &apples[i];
        w.hero.inFlyStage = 1;
        w.hero.state = HERO_STATE_FLY;
        CActorBase target;
        w.hero.attackTarget = c.target ? &target : nullptr;
        w.hero.flyTargetTime = c.lockTime;
        w.hero.flyDirection.set(0, 0, 1);
        // Starting from the last of the eight slots makes this one throw show the index wrapping
        // from 7 to 0.
        w.hero.appleIndex = 7;
        EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_GONE, apples[7].m_nState);
        w.hero.SetState(HERO_STATE_THROWAPPLE);
        EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_HELD, apples[7].m_nState) << "in the hand";
        EXPECT_TRUE(apples[7].IsActivate());
        for (int i = 0; i < 4; ++i)
            w.frame(); // 264 ms: still in the hand
        EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_HELD, apples[7].m_nState);
        // The fifth frame brings the clock to 330 ms, and the release falls between that and the
        // 264 ms checked before.
        w.frame();
        EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_FLYING, apples[7].m_nState) << "thrown";
        // A marker value: a second release would set the flight time anew, so finding 1000 after
        // another frame proves that the apple left the hand just once.
        apples[7].m_fFlightTime = 1000.0f;
        w.frame();
        EXPECT_EQ(1000.0f, apples[7].m_fFlightTime) << "thrown once";
        EXPECT_EQ(c.kind, apples[7].m_nPathKind);
        EXPECT_EQ(c.kind == 1 ? &target : nullptr, apples[7].m_pTarget);
        EXPECT_EQ(zoz::core::vector3df(0, 0, 1), apples[7].m_vDirection);
        EXPECT_EQ(0, w.hero.appleIndex) << "the ninth apple is the first again";
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(HERO_STATE_FLY, w.hero.state);
        EXPECT_EQ(nullptr, w.hero.attackTarget);
    }
}

TEST(HeroFlight, ACaughtWitchIsDrawnIntoTheHand)
{
    FlightWorld w;
    w.hero.inFlyStage = 1;
    w.hero.state = HERO_STATE_FLY;
    CActorBase witch;
    w.hero.SetState(HERO_STATE_CATCH);
    EXPECT_EQ(180, w.hero.animations.back());
    // The entry found no witch near; this one is caught by hand here.
    w.hero.catchWitch = &witch;
    // The offset is what still separates the witch from the hand, and it shrinks with the clip
    // time. At 184 + 66 = 250 ms, 50 of the 100 are left; at 250 + 4 * 66 = 514 ms nothing is.
    w.hero.catchOffset[0].set(100, 0, 0);
    const zoz::core::vector3df grip(-221.68f, 264.86f - 600, -41.48f);
    w.hero.m_nAnimTime = 184;
    w.frame(); // 250 ms: half the offset left
    EXPECT_NEAR(grip.X + 50, witch.m_vPosition.X, 0.01f);
    EXPECT_NEAR(grip.Y, witch.m_vPosition.Y, 0.01f);
    for (int i = 0; i < 4; ++i)
        w.frame(); // 514 ms: in the hand
    EXPECT_NEAR(grip.X, witch.m_vPosition.X, 0.01f);
    // The flag stays set for two frames. The first ends animation 180 and starts 181 within the
    // same state, the second ends 181 and returns to flying.
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(181, w.hero.animations.back());
    EXPECT_EQ(HERO_STATE_CATCH, w.hero.state);
    w.frame();
    EXPECT_EQ(HERO_STATE_FLY, w.hero.state);
    EXPECT_EQ(nullptr, w.hero.catchWitch);

    // Nothing caught: back to flying when the catch ends.
    FlightWorld e;
    e.hero.inFlyStage = 1;
    e.hero.state = HERO_STATE_FLY;
    e.hero.SetState(HERO_STATE_CATCH);
    e.hero.clipEnded = true;
    e.frame();
    EXPECT_EQ(HERO_STATE_FLY, e.hero.state);
}

TEST(HeroFlight, TheBroomIsTakenHeldAndJumpedOff)
{
    FlightWorld w;
    // The broom already hangs from the hero's hand, a little off its place.
    std::unique_ptr<FlightBroomNode, void (*)(FlightBroomNode*)> hand(new FlightBroomNode,
                                                                      [](FlightBroomNode* n) { n->drop(); });
    CActor_Weapon broom;
    broom.m_nType = 241;
    broom.m_pSceneNode = new FlightBroomNode;
    hand->addChild(broom.m_pSceneNode);
    broom.m_pHolderBone = hand.get();
    // An offset that is clearly not zero, so that the later check can tell a real reset from a
    // position that was never touched.
    broom.m_pSceneNode->setPosition(zoz::core::vector3df(5, 5, 5));
    w.hero.heldWeapon = &broom;
    w.hero.SetState(HERO_STATE_HOLDBESOM, 0);
    w.hero.m_nAnimTime = 850;
    w.frame(); // 916 ms: past 900 in this frame
    EXPECT_EQ(1, broom.m_nState) << "taken at 900 ms";
    // The end of the clip leads from taking the broom to standing with it. The flag is cleared
    // again before the direction key is tried, so that the key alone explains the next change.
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(1, w.hero.subState);
    EXPECT_EQ(zoz::core::vector3df(0, 0, 0), broom.m_pSceneNode->getPosition()) << "back at the hand, on foot";
    w.hero.clipEnded = false;
    w.hero.held = {10};
    w.frame();
    EXPECT_EQ(2, w.hero.subState) << "a direction walks with it";
    w.hero.held.clear();
    w.hero.pressed = {2};
    w.frame();
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);

    // Riding: 4 takes it at 10 ms, 5 waits for attack, 6 ends in Wait.
    FlightWorld r;
    CActor_Weapon ridden;
    r.hero.heldWeapon = &ridden;
    r.hero.SetState(HERO_STATE_HOLDBESOM, 4);
    // Set after SetState for the clock's sake: -56 + 66 puts the first frame at exactly 10 ms.
    r.hero.m_nAnimTime = -56;
    r.frame();
    EXPECT_EQ(1, ridden.m_nState);
    r.hero.clipEnded = true;
    r.frame();
    EXPECT_EQ(5, r.hero.subState);
    // The attack key is only held, not struck, and that is enough to leave the waiting step.
    r.hero.held = {1};
    r.frame();
    EXPECT_EQ(6, r.hero.subState);
    r.frame();
    EXPECT_EQ(HERO_STATE_WAIT, r.hero.state);
}

TEST(HeroFlight, TheCelebrationTurnsToTheCameraAndBack)
{
    // The turn to the camera and the turn back take 500 ms each. 2000 ms leave time between them,
    // 800 ms do not.
    for (int length : {2000, 800}) {
        SCOPED_TRACE(length);
        FlightWorld w;
        w.timeline->length = length;
        w.hero.viewHeading = 0x8000; // the camera looks along 0x8000: facing it is 0
        w.hero.moveHeading = 0x4000;
        w.hero.SetState(HERO_STATE_CELEBERATE);
        EXPECT_EQ(0x4000, w.hero.celebrateHeading);
        for (int i = 0; i < 8; ++i)
            w.frame(); // the first animation's 500 ms
        // The headings below are indexed by the time since animation 29 began, so they mean
        // nothing unless it has started; hence the assertion that stops the test.
        ASSERT_EQ(29, w.hero.animations.back());
        std::vector<int> headings;
        // Entry i is the heading at (i + 1) * 66 ms: entry 6 is at 462 ms, entry 7 at 528 ms and
        // entry 15 at 1056 ms.
        for (int t = 66; t < length; t += 66) {
            w.frame();
            headings.push_back(w.hero.moveHeading);
        }
        if (length == 2000) {
            EXPECT_EQ(0, headings[7]) << "facing the camera after 500 ms";
            EXPECT_EQ(0, headings[15]);
            EXPECT_EQ(0x4000, headings.back()) << "and back at the end";
        } else {
            // Shorter than a second: no time facing the camera, the turn
            // back starts at once at 500 ms.
            EXPECT_EQ(0, headings[6]);
            // One frame's share of the quarter turn: 0x4000 * 66.6667 / 500 is 2184 when rounded
            // down. From here the short clip has five frames left, too few for the whole way back,
            // so its last heading is not compared.
            EXPECT_EQ(2184, headings[7]);
        }
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
        EXPECT_EQ(0.0f, w.hero.speed);
    }
}

} // namespace

} // namespace heroflighttest
