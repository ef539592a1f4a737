// Working level objects frame by frame: which object starts which state, the
// chest's pumping until its awards run out, the mirror's slow then faster
// turn, the statue pushed by key, the raft's strokes, the climb up, down,
// sideways and over the top, and the weapon pick-up.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CTavrixPhysics.h"
#include "CVectorHelper.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using zoz::core::vector3df;

namespace {

// A timeline whose clips all end at 600 and that keeps the scale set on it.
class ScaledClipTimeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return -1; }
    // The same end for whatever clip is set, so code that relates speed to clip length gets a
    // fixed 600 to work with.
    zoz::s32 getCurrentClipEnd() const override { return 600; }
    void setScale(zoz::f32 s) override { scale = s; }
    zoz::f32 getScale() const override { return scale; }
    float scale = 1.0f;
};

// Replaces the inputs like a player at the keys and brings its own collision world. The states run
// their real movement code over a flat floor, frame by frame, and a test changes keys and
// clipEnded in between.
class WorkingHero : public CActor_Hero {
public:
    // A wide floor: the carried moves go through unhindered.
    CTavrixPhysics world{nullptr};
    CTavrixPhysics* GetCollisionWorld() override { return &world; }
    WorkingHero()
    {
        fixtures::PhysMesh floor;
        floor.floor(-5000, -5000, 5000, 5000, 0, 0);
        fixtures::PhysicsFile file;
        file.meshes.push_back(floor);
        // The buffer ends with the constructor; the loaded world lives on as a member of the hero.
        const fixtures::Bytes bytes = file.bytes();
        world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0);
    }
    // Two separate queries: held is a key being down, pressed is the moment it goes down. States
    // ask for one or the other, so a test has to fill the right set.
    std::set<int> held, pressed;
    bool clipEnded = false;
    std::vector<int> animations;
    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    void SetCurrentAnimation(int id, bool) override
    {
        animations.push_back(id);
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// Logical keys: 10 forward (0x04), 13 back (0x08), 11 and 12 the sides
// (0x01, 0x02), 1 attack, 2 jump.
struct WorkWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    // Reference counted, so it is made with new and released with drop in the destructor, never
    // deleted.
    ScaledClipTimeline* timeline = new ScaledClipTimeline;
    WorkingHero hero;

    explicit WorkWorld(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        // Set ahead of UpdateConstantWithAIFPSMode so that the hero's constants can follow the
        // mode.
        ai->m_nAIFPSMode = fpsMode;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.m_pTimeline = timeline;
        hero.UpdateConstantWithAIFPSMode();
        hero.state = HERO_STATE_WAIT;
    }
    ~WorkWorld()
    {
        // This body runs before the members are destroyed. Clearing the pointer first means the
        // hero's own destructor no longer finds a timeline that has been dropped.
        hero.m_pTimeline = nullptr;
        timeline->drop();
    }
    void frame()
    {
        // Whole milliseconds per frame: two frames make 132, five make 330. Starting an animation
        // sets the time back to 0.
        hero.m_nAnimTime += 66;
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
    // Presses a key for one frame.
    void press(int key)
    {
        // Both sets are overwritten and then emptied, so a key held before the call is no longer
        // held after it. A test that wants to go on holding sets held again.
        hero.pressed = {key};
        hero.held = {key};
        frame();
        hero.pressed.clear();
        hero.held.clear();
    }
};

TEST(HeroInteract, WhichObjectStartsWhichState)
{
    struct Case {
        const char* name;
        // An index into the objects array below: 0 other, 1 chest, 2 switch, 3 mirror, 4 statue.
        int kind; // -1: nothing near
        bool attack;
        // What CheckHoldChest returns. It is true for an unknown object as well, although the hero
        // then stays in Wait, so the answer does not mean that a state has started.
        bool answer;
        int state;
    } cases[] = {
        {"nothing near", -1, true, false, HERO_STATE_WAIT},
        {"a chest without attack", 1, false, false, HERO_STATE_WAIT},
        {"a chest", 1, true, true, HERO_STATE_HOLDCHEST},
        {"a prison switch", 2, true, true, HERO_STATE_HOLDWRENCH},
        {"a mirror from behind", 3, true, true, HERO_STATE_HOLDMIRROR},
        {"a statue", 4, true, true, HERO_STATE_PUSH},
        {"anything else", 0, true, true, HERO_STATE_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkWorld w;
        CActor_Chest chest;
        CActor_PrisonSwitch sw;
        sw.m_nState = CActor_PrisonSwitch::STATE_FLIPPED; // the grab puts it back at rest
        CActor_LaserAid mirror;
        // As a type-136 mirror sets itself up.
        mirror.m_nChestKind = 3;
        mirror.m_vFacing.set(0, 0, 1);
        // Behind the mirror, whose facing is +Z; from in front the hold would be refused and end
        // in Wait.
        w.hero.m_vPosition.set(0, 0, -300);
        CActor_StautePush statue;
        CActorBase other;
        CActorBase* objects[] = {&other, &chest, &sw, &mirror, &statue};
        w.hero.interactActor = c.kind >= 0 ? objects[c.kind] : nullptr;
        // Set directly because no frame runs here to work it out from the keys.
        w.hero.pressMask = c.attack ? HERO_INPUT_ATTACK : 0;
        EXPECT_EQ(c.answer, w.hero.CheckHoldChest());
        EXPECT_EQ(c.state, w.hero.state);
        if (c.kind == 1 && c.attack) {
            EXPECT_EQ(1, chest.m_State.state);
        }
        if (c.kind == 2) {
            EXPECT_EQ(CActor_PrisonSwitch::STATE_IDLE, sw.m_nState);
        }
    }
}

TEST(HeroInteract, WhichWeaponsArePickedUp)
{
    struct Case {
        const char* name;
        int type;
        // taken matters to the plain weapon alone and pickable to the shackles alone; for the
        // other types they change nothing.
        bool taken, pickable;
        bool picks;
        // Expected state afterwards. A refused weapon keeps the state it had, so the flying
        // shackles go on flying.
        int weaponState;
    } cases[] = {
        {"an egg", 208, false, true, true, 6},
        {"shackles", 213, false, true, true, 1},
        {"shackles in flight", 213, false, false, false, CActor_WeaponChain::STATE_FLYING},
        {"a barrel", 133, false, true, true, 1},
        {"a taken bomb", 200, true, true, false, 0},
        {"a club", 120, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkWorld w;
        CActor_WeaponEgg egg;
        CActor_WeaponChain chain;
        chain.m_nState = c.pickable ? CActor_WeaponChain::STATE_LYING : CActor_WeaponChain::STATE_FLYING;
        CActor_Weapon weapon;
        weapon.m_nTaken = c.taken ? 1 : 0;
        CActorBase* held = c.type == 208 ? (CActorBase*)&egg : c.type == 213 ? (CActorBase*)&chain : &weapon;
        held->m_nType = c.type;
        // heldWeapon already names the weapon while it is merely within reach; the pick-up is what
        // turns it into a carried one.
        w.hero.heldWeapon = held;
        EXPECT_EQ(c.picks, w.hero.CheckPickUpWeapone());
        EXPECT_EQ(c.picks ? HERO_STATE_PICKWEAPON : HERO_STATE_WAIT, w.hero.state);
        const int state = c.type == 208 ? egg.m_nState : c.type == 213 ? chain.m_nState : weapon.m_nState;
        EXPECT_EQ(c.weaponState, state);
    }
    WorkWorld w;
    EXPECT_FALSE(w.hero.CheckPickUpWeapone()) << "no weapon";
}

TEST(HeroInteract, TheChestIsPumpedUntilItsAwardsRunOut)
{
    WorkWorld w;
    CActor_Chest chest;
    chest.m_nRotY = 0;
    // Small enough for the 20 presses below to empty the chest.
    chest.m_nCoinsLeft = 2;
    chest.m_vPosition.set(0, 0, 0);
    w.hero.m_vPosition.set(500, 0, 0);
    w.hero.interactActor = &chest;
    w.hero.pressMask = HERO_INPUT_ATTACK;
    ASSERT_TRUE(w.hero.CheckHoldChest());
    // Left on for the whole test, so the states never wait for a clip and each press can take
    // effect in its own frame.
    w.hero.clipEnded = true;
    w.press(1); // the hold taken: open it
    EXPECT_EQ(2, w.hero.subState);
    EXPECT_EQ(27, w.hero.animations.back());
    // The hero has walked onto the stand point in front of it.
    for (int i = 0; i < 10; ++i)
        w.frame();
    // The stand point is half the chest's length away on the side the hero came from, x 500, and
    // he looks back at it, half a turn from the chest's yaw of 0.
    const vector3df front = CVectorHelper::Vec3FromDegreeAndLen(250, 0); // half the chest's 500
    EXPECT_NEAR(front.X, w.hero.m_vPosition.X, 0.01f);
    EXPECT_NEAR(front.Z, w.hero.m_vPosition.Z, 0.01f);
    EXPECT_EQ(0x8000, w.hero.m_nRotY) << "facing the chest";

    w.press(1); // pump
    EXPECT_EQ(1, w.hero.subState);
    // Sub-state 1 is the pumping itself. A direction lets go in sub-state 2 but not here.
    w.hero.held = {10}; // a direction while pumping does not give up
    w.frame();
    EXPECT_EQ(HERO_STATE_HOLDCHEST, w.hero.state);
    w.hero.held.clear();
    // The number of presses is left open; the limit only keeps a chest that never empties from
    // hanging the test.
    for (int i = 0; i < 20 && w.hero.subState != 3; ++i)
        w.press(1);
    EXPECT_EQ(3, w.hero.subState);
    EXPECT_EQ(0, chest.m_nCoinsLeft);
    EXPECT_EQ(4, chest.m_State.state) << "open";
    EXPECT_EQ(28, w.hero.animations.back());
    // A held direction would lead to Run from sub-state 2; from the closing sub-state 3 it must
    // not.
    w.hero.held = {10};
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state) << "closing ends in Wait whatever is held";
}

TEST(HeroInteract, ADirectionLetsGoOfAHeldChest)
{
    WorkWorld w;
    CActor_Chest chest;
    chest.m_nCoinsLeft = 3;
    w.hero.interactActor = &chest;
    w.hero.pressMask = HERO_INPUT_ATTACK;
    ASSERT_TRUE(w.hero.CheckHoldChest());
    w.hero.clipEnded = true;
    w.press(1);
    ASSERT_EQ(2, w.hero.subState);
    w.hero.held = {11};
    w.frame();
    EXPECT_EQ(HERO_STATE_RUN, w.hero.state);
    // Taking hold had moved the chest to state 1. Letting go returns it to 0 so that it can be
    // taken again.
    EXPECT_EQ(0, chest.m_State.state);
}

TEST(HeroInteract, TheMirrorTurnsSlowlyThenFaster)
{
    // The two runs are identical up to the turn count, so the differences below come from the
    // limit alone.
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        WorkWorld w;
        CActor_LaserAid mirror;
        mirror.m_vFacing.set(0, 0, 1);
        // A mirror turned 120 steps from its initial facing refuses to turn further.
        if (blocked)
            mirror.m_nTurnCount = CActor_LaserAid::MAX_TURNS;
        // The facing starts at +Z, which is angle 0, and the few turns stay far from the jump at
        // half a turn, so plain differences give the size of a step.
        auto heading = [&mirror] { return std::atan2(mirror.m_vFacing.X, mirror.m_vFacing.Z); };
        w.hero.interactActor = &mirror;
        w.hero.m_vPosition.set(0, 0, -150);
        w.hero.SetState(HERO_STATE_HOLDMIRROR);
        w.frame(); // on the stand point already
        ASSERT_EQ(1, w.hero.subState);
        w.press(12); // 0x02
        ASSERT_EQ(2, w.hero.subState);
        EXPECT_EQ(0, w.hero.whirlFrames);
        // press() has emptied the held keys, so the key is put back for the turning to go on.
        w.hero.held = {12};
        const vector3df before = w.hero.m_vPosition;
        std::vector<float> steps;
        for (int i = 0; i < 5; ++i) {
            const float turned = heading();
            w.frame();
            steps.push_back(heading() - turned);
        }
        if (blocked) {
            EXPECT_EQ(before, w.hero.m_vPosition) << "a blocked mirror leaves the hero in place";
            // Five frames of 66, counted in milliseconds in spite of the name.
            EXPECT_EQ(330, w.hero.whirlFrames) << "the time still counts";
            EXPECT_EQ(vector3df(0, 0, 1), mirror.m_vFacing);
            continue;
        }
        // 66, 132, 198 ms: 0.1 degree; 264, 330 ms: 0.2 degree.
        EXPECT_NEAR(0.00174533f, steps[2], 1e-6f);
        // In radians. The third frame, at 198, still turns by 0.1 degree and the fourth, at 264,
        // by 0.2, so the change of pace lies between them.
        EXPECT_NEAR(0.00349066f, steps[3], 1e-6f);
        // The hero keeps his distance to the mirror and faces along its normal.
        EXPECT_NEAR(150.0f, w.hero.m_vPosition.getLength(), 0.01f);
        // The mirror stands at the origin, so the length of the hero's position is his distance to
        // it. His yaw has to follow the turned facing, not the one he started with.
        const vector3df& n = mirror.m_vFacing;
        EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(n.X, n.Z) & 0xFFFF, w.hero.m_nRotY);
        // Letting go of the key ends the turn after one more step.
        w.hero.held.clear();
        w.frame();
        EXPECT_EQ(1, w.hero.subState);
        // From the hold, attack leads to sub-state 4, and one more frame ends it although
        // clipEnded is false.
        w.press(1);
        EXPECT_EQ(4, w.hero.subState);
        w.frame();
        EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    }
}

TEST(HeroInteract, TheStatueIsPushedByTheFirstKeyInOrder)
{
    struct Case {
        // Pressed together, the keys rank 1, 11, 12, 10, 13. So 11 wins over 12 and 10, and attack
        // wins over a direction and lets go instead of pushing.
        std::set<int> keys;
        int subState, index;
        vector3df dir;
    } cases[] = {
        {{1, 11}, 3, -1, {}},
        {{11, 12, 10}, 2, 2, {-1, 0, 0}},
        {{12, 10}, 2, 3, {1, 0, 0}},
        {{10, 13}, 2, 0, {0, 0, -1}},
        {{13}, 2, 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        WorkWorld w;
        CActor_StautePush statue;
        statue.m_vPushNormal.set(0, 0, 1);
        w.hero.interactActor = &statue;
        // Already on the stand point, 180 along the push normal, so one frame is enough to reach
        // sub-state 1.
        w.hero.m_vPosition.set(0, 0, 180);
        w.hero.SetState(HERO_STATE_PUSH);
        w.frame();
        ASSERT_EQ(1, w.hero.subState);
        w.hero.pressed = c.keys;
        w.frame();
        EXPECT_EQ(c.subState, w.hero.subState);
        // Attack has no stroke. Its index of -1 must not reach the strokes array below.
        if (c.subState != 2)
            continue;
        EXPECT_EQ(c.dir, w.hero.pushDir);
        const int strokes[4] = {162, 163, 165, 164};
        EXPECT_EQ(strokes[c.index], w.hero.animations.back());
        // The stroke goes on without the key: the next frame still moves the statue, by 5 along
        // the push direction.
        w.hero.pressed.clear();
        w.frame();
        EXPECT_EQ(c.dir * 5.0f, statue.m_vPosition);
        EXPECT_EQ(0.0f, w.hero.speed);
    }
}

TEST(HeroInteract, RowingStrokesAndLettingGo)
{
    WorkWorld w;
    CActor_PlatformRaft raft;
    raft.m_vAxis[0].set(0, 0, 1);
    raft.m_vAxis[1].set(1, 0, 0);
    // Each stroke frame pushes the raft (on no ground) 10 along its push direction.
    raft.m_fPushStep = 10;
    // Chooses the raft's side axis for the push, so the offset grows along X, the direction of
    // axis 1.
    raft.m_bPushSide = true;
    w.hero.groundActor = &raft;
    // At the oar: 400 (the raft's half width) off its axis, a third of its 800 ahead.
    w.hero.m_vPosition.set(400, 0, 800.0f / 3);
    w.hero.SetState(HERO_STATE_THRASH, 0, 0);
    w.frame();
    ASSERT_EQ(1, w.hero.subState);
    w.press(1);
    EXPECT_EQ(2, w.hero.subState);
    w.frame();
    w.frame();
    // The frame that starts the stroke does not push yet; the two after it add 10 each.
    EXPECT_EQ(vector3df(20, 0, 0), raft.m_vPushOffset) << "two stroke frames";
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(3, w.hero.subState);
    w.hero.clipEnded = false;
    w.press(10);
    EXPECT_EQ(4, w.hero.subState);
    // The raft stays marked while the letting-go clip plays. The mark goes when the clip ends and
    // the hero is back in Wait.
    EXPECT_EQ(1, raft.m_bBeThrash);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    EXPECT_EQ(0, raft.m_bBeThrash);
}

TEST(HeroInteract, ClimbingUpOverTheTopAndDownToTheFoot)
{
    WorkWorld w;
    CActor_ClimbWall wall;
    wall.m_fHeight = 1000;
    wall.m_vEnd[0].set(-500, 0, 0);
    wall.m_vEnd[1].set(500, 0, 0);
    w.hero.wallActor = &wall;
    w.hero.SetState(HERO_STATE_CLIMBWALL);
    // The grab has to finish its clip before the climbing sub-state 0 begins.
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(0, w.hero.subState);
    EXPECT_EQ(64, w.hero.animations.back());
    w.hero.clipEnded = false;
    w.hero.held = {10, 1}; // up, fast
    int frames = 0;
    // The comparison of subState comes first, so the frame counter is not raised by the check that
    // ends the loop and equals the number of frames run.
    while (w.hero.subState == 0 && frames++ < 100)
        w.frame();
    EXPECT_EQ(1, w.hero.subState);
    EXPECT_GE(w.hero.bodyHeight, 450.0f);
    // Five steps reach 400, short of 450; the sixth makes 480 and starts the climb over the top.
    EXPECT_EQ(6, frames) << "80 a frame to 450";
    while (w.hero.state == HERO_STATE_CLIMBWALL && frames++ < 100)
        w.frame();
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_EQ(1, w.hero.subState);
    // Over the top the hero continues as if he had run off an edge, in a jump and no longer tied
    // to the wall.
    EXPECT_EQ(1, w.hero.fellOffEdge);
    EXPECT_EQ(nullptr, w.hero.wallActor);

    WorkWorld d;
    d.hero.wallActor = &wall;
    d.hero.SetState(HERO_STATE_CLIMBWALL);
    // Skips the grab clip, so the first frame already climbs.
    d.hero.subState = 0;
    d.hero.bodyHeight = 90;
    d.hero.held = {13};
    d.frame();
    d.frame();
    EXPECT_EQ(HERO_STATE_WAIT, d.hero.state) << "within 10 of the ground";
    // The remaining height is dropped to exactly 0, or the hero would wait slightly above the
    // ground.
    EXPECT_EQ(0.0f, d.hero.bodyHeight);
}

TEST(HeroInteract, SidewaysClimbingStopsAtTheWallsEnds)
{
    WorkWorld w;
    CActor_ClimbWall wall;
    wall.m_fHeight = 1000;
    wall.m_vEnd[0].set(-500, 0, 0);
    wall.m_vEnd[1].set(500, 0, 0);
    w.hero.wallActor = &wall;
    w.hero.SetState(HERO_STATE_CLIMBWALL);
    w.hero.subState = 0;
    w.hero.bodyHeight = 300;
    w.hero.held = {12};
    float last = w.hero.m_vPosition.X;
    // Many more frames than the way needs, so the hero is held at the end for a while and a slow
    // creep past it would show.
    for (int i = 0; i < 100; ++i) {
        w.frame();
        last = w.hero.m_vPosition.X;
    }
    EXPECT_EQ(80, w.hero.animations.back());
    // The absolute value leaves open which end key 12 leads to.
    EXPECT_LE(std::fabs(last), 500.0f);
    EXPECT_GT(std::fabs(last), 460.0f) << "it went as far as the end";
}

TEST(HeroInteract, PickingUpWalksOntoTheWeapon)
{
    WorkWorld w;
    CActor_Weapon weapon;
    weapon.m_nType = 133;
    weapon.m_vPosition.set(0, 0, 100);
    // A stone is taken from any side: the hero faces along its angle to him.
    weapon.m_nAngleToHero = 0x1000;
    w.hero.heldWeapon = &weapon;
    ASSERT_TRUE(w.hero.CheckPickUpWeapone());
    w.frame();
    // The first frame covers part of the way; the clip is not over yet.
    EXPECT_GT(w.hero.m_vPosition.Z, 0.0f);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAITWITHWEAPON, w.hero.state);
    // When the clip ends the hero is put exactly onto the weapon, however far the walking had
    // brought him.
    EXPECT_EQ(weapon.m_vPosition, w.hero.m_vPosition);
    EXPECT_EQ(0x9000, w.hero.m_nRotY);
}

} // namespace
