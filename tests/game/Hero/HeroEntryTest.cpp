// What entering a state sets up, with the animations the hero asks for recorded.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "Memory.h"
#include "SFX_TrailSceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Swaps the hero's animation call for a log, so that entering a state can be judged without a
// model. The tests build an EntryWorld, put the hero in a source state by writing its fields, call
// SetState and compare the fields and the last logged animation with a table row. The game's frame
// update is not run here, so what the checks see comes from the entry code itself. Fields are
// often preset to odd values first, so that a value left alone can be told from one that was
// reset.
class RecordingHero : public CActor_Hero {
public:
    // Requests in the order they were made, as animation id and loop flag. An empty log means that
    // entering the state asked for no animation, which one of the tests relies on.
    std::vector<std::pair<int, bool>> animations;
    // Does not call the base class, so an entry that asks for a clip needs no scene node behind
    // it.
    void SetCurrentAnimation(int id, bool loop) override { animations.emplace_back(id, loop); }
};

struct EntryWorld {
    // Declared before the hero because members are destroyed in reverse order: the hero's
    // destructor then runs while the game he points to still exists.
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    RecordingHero hero;

    explicit EntryWorld(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        // Has to be written before UpdateConstantWithAIFPSMode runs. With mode 1 the bounce at the
        // end of JumpTakeOffs starts at 40 instead of 80.
        ai->m_nAIFPSMode = fpsMode;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.UpdateConstantWithAIFPSMode();
        // These three speeds are set after the constants are updated, so the call above cannot
        // overwrite them. They come back in the tables as 100 for a spin from a run, 85 for a stop
        // and 40 for a pushed hurt.
        hero.runSpeed = 100;
        hero.stopSpeed = 85;
        hero.hurtPushSpeed = 40;
    }
};

// Marks rows whose entry must leave the sub-state alone. It lies outside the sub-states the tables
// expect, so it cannot be mistaken for a real one.
const int kNone = -1000;

TEST(HeroEntry, AnimationsSpeedsAndPhases)
{
    struct Case {
        const char* name;
        // Raw state numbers, followed by the two arguments of SetState. For state 11 the first
        // argument picks the phase: 0 to 4 give animations 17, 18, 19, 47 and 13, and the
        // sub-state takes the same number.
        int from, to, param1, param2;
        // Changes the clip for some states: state 12 plays 9 on kind 1 but 91 on kind 4, and an
        // unpushed hurt plays 10 on kind 0 but 32 on kind 1.
        int groundKind;
        // At 50 it differs from the other speeds that entries set (0, 85, 40, -5, 100, 260), so a
        // row that ends at 50 shows that the speed was kept. The row with 150 shows the cap at
        // runSpeed, 100.
        float speedBefore;
        int anim;
        bool loop;
        float speedAfter;
        int subStateAfter; // kNone: unchanged (7)
    } cases[] = {
        {"wait", 3, 1, 0, 0, 0, 50, 0, true, 0, 0},
        {"run", 1, 3, 0, 0, 0, 50, 1, true, 50, kNone},
        {"run out of a landing", 6, 3, 0, 0, 0, 50, 36, false, 50, kNone},
        {"turn", 3, 4, 0, 0, 0, 50, 1, true, 0, kNone},
        {"stop", 3, 7, 0, 0, 0, 50, 3, false, 85, kNone},
        {"dash stop", 9, 8, 0, 0, 0, 50, 1, true, 50, kNone},
        {"dash", 3, 9, 0, 0, 0, 50, 2, true, 50, kNone},
        {"roar", 1, 10, 0, 0, 0, 50, 20, false, 0, kNone},
        {"hip wind-up", 6, 11, 0, 0, 0, 50, 17, false, 0, 0},
        {"hip dive", 6, 11, 1, 0, 0, 50, 18, false, 0, 1},
        {"hip impact", 11, 11, 2, 0, 0, 50, 19, false, 0, 2},
        {"spin in the air keeps its speed", 6, 11, 3, 0, 0, 50, 47, false, 50, 3},
        {"end of the air spin", 11, 11, 4, 0, 0, 50, 13, false, 50, 4},
        {"slide on a slope", 3, 12, 0, 0, 1, 50, 9, true, 50, kNone},
        {"slide in water", 3, 12, 0, 0, 4, 50, 91, true, 50, kNone},
        {"die", 3, 13, 0, 0, 0, 50, 8, false, 0, kNone},
        {"die on a rope", 37, 13, 0, 0, 0, 50, 140, false, 0, kNone},
        {"faint", 1, 14, 0, 0, 0, 50, 10, false, 0, kNone},
        {"hurt pushed", 3, 15, 1, 0, 0, 50, 37, false, 40, kNone},
        {"hurt in place", 3, 15, 0, 0, 0, 50, 10, false, 0, kNone},
        {"hurt on a slope", 3, 15, 0, 0, 1, 50, 32, false, 0, kNone},
        {"step back", 1, 16, 0, 0, 0, 50, 24, false, -5, kNone},
        {"spin from a run", 3, 17, 0, 0, 0, 50, 25, false, 100, 0},
        {"rebound", 5, 19, 0, 0, 0, 50, 33, false, 50, kNone},
        {"hot feet slow a fast hero", 3, 20, 0, 0, 0, 150, 44, false, 100, kNone},
        {"hot feet keep a slow hero", 3, 20, 1, 0, 0, 50, 176, false, 50, kNone},
        {"celebrate", 1, 42, 0, 0, 0, 50, 0, false, 50, kNone},
        {"struck out", 1, 43, 0x12345, 0, 0, 50, 16, true, 50, 0},
        {"apple", 35, 44, 0, 0, 0, 50, 181, false, 50, kNone},
        {"debug", 1, 45, 0, 0, 0, 50, 93, true, 0, kNone},
        {"fly", 1, 35, 0, 0, 0, 50, 104, true, 260, kNone},
        {"fly roll", 35, 36, 0, 0, 0, 50, 142, true, 260, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryWorld w;
        // Written directly instead of through SetState, so the source state's own entry does not
        // run and adds nothing to the log.
        w.hero.state = c.from;
        // No row expects 7, so a sub-state still at 7 afterwards was not touched by the entry.
        w.hero.subState = 7;
        w.hero.groundKind = c.groundKind;
        w.hero.speed = c.speedBefore;
        w.hero.SetState(c.to, c.param1, c.param2);
        EXPECT_EQ(c.to, w.hero.state);
        // back() on an empty vector is undefined, so the test stops here when nothing was asked
        // for. That also skips the remaining rows.
        ASSERT_FALSE(w.hero.animations.empty());
        EXPECT_EQ(std::make_pair(c.anim, c.loop), w.hero.animations.back());
        EXPECT_EQ(c.speedAfter, w.hero.speed);
        EXPECT_EQ(c.subStateAfter == kNone ? 7 : c.subStateAfter, w.hero.subState);
    }
}

TEST(HeroEntry, JumpTakeOffs)
{
    struct Case {
        const char* name;
        // The speed decides between the two plain jumps: at exactly 30 the hero takes clip 12, at
        // 30.5 clip 40. A first argument of 1 gives the dash clip 21, and a second of 1 the
        // bounce, which cuts 140 down to 20.
        int param1, param2;
        float speed;
        int anim;
        int subState;
        float verticalSpeed, speedAfter;
    } cases[] = {
        // 60 ms frames: take-off 190, bounce 80.
        {"standing jump", 0, 0, 30, 12, 0, 190, 30},
        {"running jump", 0, 0, 30.5f, 40, 0, 190, 30.5f},
        {"dash jump", 1, 0, 140, 21, 0, 190, 140},
        {"bounce", 0, 1, 140, 18, 1, 80, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryWorld w;
        w.hero.state = HERO_STATE_RUN;
        w.hero.speed = c.speed;
        // Non-zero, so that the copy into takeoffGroundKind can be seen after the jump.
        w.hero.groundKind = 5;
        // This flag and the two below are set beforehand to show that the take-off clears them.
        w.hero.fellOffEdge = 1;
        w.hero.airAttack = 2;
        w.hero.springLaunched = 1;
        w.hero.SetState(HERO_STATE_JUMP, c.param1, c.param2);
        EXPECT_EQ(std::make_pair(c.anim, false), w.hero.animations.back());
        EXPECT_EQ(c.subState, w.hero.subState);
        EXPECT_EQ(c.verticalSpeed, w.hero.verticalSpeed);
        EXPECT_EQ(c.speedAfter, w.hero.speed);
        EXPECT_EQ(c.param1, w.hero.jumpKind);
        EXPECT_EQ(c.param2, w.hero.jumpBounce);
        EXPECT_EQ(5, w.hero.takeoffGroundKind);
        EXPECT_EQ(0, w.hero.fellOffEdge);
        EXPECT_EQ(0, w.hero.airAttack);
        EXPECT_EQ(0, w.hero.springLaunched);
    }
    // The same bounce in the other mode: frames half as long need half the speed, 40 instead of
    // 80.
    EntryWorld fast(1);
    fast.hero.SetState(HERO_STATE_JUMP, 0, 1);
    EXPECT_EQ(40.0f, fast.hero.verticalSpeed) << "the bounce of 30 ms frames";
}

TEST(HeroEntry, TheBodyComesDownOnlyFromGroundStates)
{
    for (int from : {HERO_STATE_RUN, HERO_STATE_JUMP}) {
        EntryWorld w;
        w.hero.state = from;
        // The ground point and the body are set apart, 20 against 300, so the check shows whether
        // the entry pulled the body down to the ground.
        w.hero.m_vPosition.Y = 20;
        w.hero.bodyHeight = 300;
        w.hero.SetState(HERO_STATE_HURT, 0);
        EXPECT_EQ(from == HERO_STATE_JUMP ? 300.0f : 20.0f, w.hero.bodyHeight) << from;
    }
    EntryWorld w;
    w.hero.state = HERO_STATE_JUMP;
    w.hero.m_vPosition.Y = 20;
    w.hero.bodyHeight = 300;
    w.hero.SetState(HERO_STATE_DEBUGMODE);
    EXPECT_EQ(20.0f, w.hero.bodyHeight) << "debug mode always starts on the ground";
}

TEST(HeroEntry, HurtingFloorsAndBurningSeats)
{
    struct Case {
        const char* name;
        int state, param1, param2;
        // The hot floor takes 10 and may go below zero (5 to -5). The burning seat takes 30 and
        // stops at zero (25 to 0), and a second argument of 1 skips the loss.
        int lifeBefore, lifeAfter;
    } cases[] = {
        {"hot floor", HERO_STATE_HURTFEET, 0, 0, 5, -5},
        {"burning seat", HERO_STATE_HURTHIP, 0, 0, 50, 20},
        {"burning seat clamps at 0", HERO_STATE_HURTHIP, 1, 0, 25, 0},
        {"burning seat already paid for", HERO_STATE_HURTHIP, 0, 1, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryWorld w;
        w.hero.state = HERO_STATE_RUN;
        w.hero.m_nLife = c.lifeBefore;
        w.hero.SetState(c.state, c.param1, c.param2);
        EXPECT_EQ(c.lifeAfter, w.hero.m_nLife);
    }
    EntryWorld w;
    w.hero.state = HERO_STATE_RUN;
    w.hero.groundKind = 6;
    w.hero.SetState(HERO_STATE_HURTHIP, 1, 0);
    EXPECT_EQ(1, w.hero.hurtHipKind);
    // The seat throws him up at 0.8 of the jump's take-off speed: 190 * 0.8 = 152.
    EXPECT_EQ(190.0f * 0.8f, w.hero.verticalSpeed);
    EXPECT_EQ(6, w.hero.takeoffGroundKind);
    // The loop flag matters here: the same clip 176 is asked for without looping when the hot-feet
    // state is entered with a first argument of 1.
    EXPECT_EQ(std::make_pair(176, true), w.hero.animations.back());
}

TEST(HeroEntry, PunchesOfTheCombo)
{
    struct Case {
        int from, comboIndex;
        int anim;
        int smokeState;
        // The entry writes 0 into the slot numbered by comboIndex and keeps the earlier punches'
        // slots. For index 2, slots 0 and 1 start at 0 and slot 2 joins them. Coming from a spin,
        // slots 3 and 4 start at 0 and must be back at -1.
        std::vector<int> slots;
    } cases[] = {
        {HERO_STATE_WAIT, 0, 4, -1, {0, -1, -1, -1, -1, -1}},
        {HERO_STATE_HIT, 1, 5, -1, {0, 0, -1, -1, -1, -1}},
        {HERO_STATE_HIT, 2, 6, 0, {0, 0, 0, -1, -1, -1}},
        {HERO_STATE_SPIN, 0, 4, -1, {0, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comboIndex);
        EntryWorld w;
        w.hero.state = c.from;
        for (int i = 0; i < 6; ++i)
            w.hero.trailSlot[i] = i < c.comboIndex || (c.from == HERO_STATE_SPIN && (i == 3 || i == 4)) ? 0 : -1;
        w.hero.comboIndex = c.comboIndex;
        // Leftovers of the previous punch. If they survived the entry, the new punch would start
        // with old time and an old queued press.
        w.hero.attackTime = 900;
        w.hero.comboQueued = w.hero.comboHit = 1;
        w.hero.speed = 50;
        CActorBase target;
        target.m_bActive = 1;
        w.hero.attackTarget = &target;
        w.hero.SetState(HERO_STATE_HIT);
        EXPECT_EQ(std::make_pair(c.anim, false), w.hero.animations.back());
        EXPECT_EQ(c.smokeState, w.hero.punchSmokeState);
        EXPECT_EQ(c.slots, std::vector<int>(w.hero.trailSlot, w.hero.trailSlot + 6));
        EXPECT_EQ(0, w.hero.attackTime);
        EXPECT_EQ(0, w.hero.comboQueued);
        EXPECT_EQ(0, w.hero.comboHit);
        EXPECT_EQ(0.0f, w.hero.speed);
        // The kept target is faced at once; the first punch looks for one.
        EXPECT_EQ(c.comboIndex == 0 ? 1 : 0, w.hero.faceTargetRequest);
        EXPECT_EQ(c.comboIndex == 0 ? nullptr : &target, w.hero.attackTarget);
    }
}

TEST(HeroEntry, APunchTellsTheTrailOfTheAttackThatEndsToFinish)
{
    struct Case {
        int from, comboIndex;
        // Which ribbon has to end: the left one for combo index 1, the right one for indexes 0 and
        // 2 and when coming from a spin or a hip attack.
        bool right;
    } cases[] = {
        {HERO_STATE_HIT, 0, true},  {HERO_STATE_HIT, 1, false},     {HERO_STATE_HIT, 2, true},
        {HERO_STATE_SPIN, 0, true}, {HERO_STATE_HIPATTACK, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.comboIndex);
        EntryWorld w;
        CSfxTrailSceneNode right(nullptr, nullptr, -1), left(nullptr, nullptr, -1);
        w.hero.trailNodeR = &right;
        w.hero.trailNodeL = &left;
        w.hero.state = c.from;
        w.hero.comboIndex = c.comboIndex;
        w.hero.SetState(HERO_STATE_HIT);
        CSfxTrailSceneNode& ended = c.right ? right : left;
        CSfxTrailSceneNode& kept = c.right ? left : right;
        EXPECT_TRUE(ended.m_bFadeOut) << "the ribbon is told to finish";
        EXPECT_EQ(nullptr, c.right ? w.hero.trailNodeR : w.hero.trailNodeL);
        EXPECT_FALSE(kept.m_bFadeOut);
        EXPECT_EQ(&kept, c.right ? w.hero.trailNodeL : w.hero.trailNodeR);
        // The two nodes are locals declared after the world and die before it, so the hero must
        // let go of them before his own destructor runs.
        w.hero.trailNodeR = w.hero.trailNodeL = nullptr;
    }
}

TEST(HeroEntry, SlideFacesDownhillAndSpinFromAHipAttackKeepsQuiet)
{
    EntryWorld w;
    w.hero.state = HERO_STATE_RUN;
    // The normal leans towards +x, so downhill is +x. A full turn is 0x10000, which makes the
    // expected 0x4000 a quarter turn.
    w.hero.groundNormal = zoz::core::vector3df(0.5f, 0.866f, 0);
    w.hero.moveHeading = w.hero.targetHeading = w.hero.inputHeading = 0x1234;
    w.hero.SetState(HERO_STATE_SLIDE);
    EXPECT_EQ(0x4000, w.hero.moveHeading);
    EXPECT_EQ(0x4000, w.hero.targetHeading);
    EXPECT_EQ(0x4000, w.hero.inputHeading);

    EntryWorld s;
    s.hero.state = HERO_STATE_HIPATTACK;
    s.hero.comboIndex = 2;
    s.hero.speed = 70;
    s.hero.SetState(HERO_STATE_SPIN, 1);
    // Unlike the spin from a run, which asks for clip 25 and sets the speed to 100, this entry
    // asks for nothing and keeps the speed of 70.
    EXPECT_TRUE(s.hero.animations.empty());
    EXPECT_EQ(3, s.hero.subState);
    EXPECT_EQ(0, s.hero.comboIndex);
    EXPECT_EQ(70.0f, s.hero.speed);
}

TEST(HeroEntry, StrikeOutAndCelebrationRecordTheirHeadings)
{
    EntryWorld w;
    w.hero.state = HERO_STATE_RUN;
    w.hero.SetState(HERO_STATE_STRIKEOUT, 0x12345);
    // The heading keeps the low 16 bits: 0x12345 becomes 0x2345.
    EXPECT_EQ(0x2345, w.hero.strikeHeading);
    EXPECT_EQ(190.0f, w.hero.verticalSpeed);
    w.hero.state = HERO_STATE_WAIT;
    w.hero.moveHeading = 0x777;
    w.hero.celebrateRequest = 1;
    w.hero.SetState(HERO_STATE_CELEBERATE);
    EXPECT_EQ(0x777, w.hero.celebrateHeading);
    EXPECT_EQ(0, w.hero.celebrateRequest);
}

} // namespace
