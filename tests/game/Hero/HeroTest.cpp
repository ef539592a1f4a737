/*
 * Drives the hero actor's methods directly and checks the fields they leave behind, with no
 * window, input device or level file on disk. A test usually builds a HeroWorld, puts the hero
 * into a state by writing its fields, calls one method and compares the result with a table of
 * cases. ScriptedHero answers the input and camera queries from plain members, and replaces the
 * state entry actions with a counter, so SetState can be judged apart from them. Levels are built
 * in memory by LevelWriter and loaded through the AI manager's database. Worlds are rebuilt for
 * nearly every case because settings, stage totals and hero fields change as the methods run.
 */
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameObjects.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "SettingBlock.h"

#include "../StatusCounterCases.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// Serves both as the database's current stage and as the index totals() reads, so the two must
// stay the same, and it must lie below CGame::STAGE_COUNT.
const int kStage = 3;

// A hero whose keys, stick, camera and tilt the test sets.
class ScriptedHero : public CActor_Hero {
public:
    // Two independent sets: a key that goes down this frame has to be put in both, as the real
    // input would report it held as well as pressed.
    std::set<int> held, pressed;
    // Minus one stands for a stick at rest. Zero cannot, since it is a real angle, straight ahead,
    // which the direction test uses.
    float stick = -1.0f;
    int routeHeading = 0, viewHeading = 0;
    // A level device: 0 and 90 give no climb and no sideways speed, so a test that leaves them
    // alone flies straight.
    float tiltX = 0.0f, tiltY = 90.0f;
    int entries = 0;
    // Stays -1 until a state is entered, which lets a test tell "no state was entered" from
    // "entered with parameter 0".
    int lastParam1 = -1;

    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return stick; }
    int GetCameraRouteHeading() override { return routeHeading; }
    int GetCameraViewHeading() override { return viewHeading; }
    float GetTiltXFrom120() override { return tiltX; }
    float GetTiltY() override { return tiltY; }

protected:
    // Does not call the base method, so whatever a test sees after SetState on this hero was done
    // by SetState itself and not by the state's entry actions.
    void EnterStateActions(int, int param1, int) override
    {
        ++entries;
        lastParam1 = param1;
    }
};

// The game object, an AI manager with its level database on stage kStage,
// and a hero wired to both.
struct HeroWorld {
    // Declared before the hero so that it is destroyed after it. Members go in reverse order, and
    // the hero keeps raw pointers to the game and to the manager the game owns; swapping the two
    // would leave those pointers dangling while the hero is torn down.
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    ScriptedHero hero;

    explicit HeroWorld(int fpsMode = 1)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
        fixtures::Bytes bytes = fixtures::LevelWriter().application({}).bytes();
        // EXPECT and not ASSERT, because gtest's fatal assertions do not compile in a constructor.
        // A failed load is reported, yet the test goes on with the database as it is.
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        ai->m_pGameObjectManager->m_nCurrentStage = kStage;
        // The trailing parentheses zero the four counters. Tests rely on it: a block full of zero
        // totals then agrees with a fresh world.
        for (int i = 0; i < CGame::STAGE_COUNT; ++i)
            game->m_pStageTotals[i] = GAME_NEW int[4]();
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        // Milliseconds. At this frame time a turn rate of 1000 moves a heading by the full 1000
        // units; at half of it the step is 499, so expected headings below depend on this value.
        hero.m_fFrameTime = 66.6667f;
    }
    // The achievement manager is static and would outlive this world. Dropping it here keeps one
    // test's manager from reaching the next, and happens while the game still exists, since a
    // destructor's body runs before the members go.
    ~HeroWorld() { CAchievementManager::Destroy(); }

    // Points into the game's own array, so a pointer taken before Load shows what Load changed.
    int* totals() { return game->m_pStageTotals[kStage]; }
    int setting(int offset) { return GetSettingInt(game->m_Setting, offset); }
};

// Decodes the block byte by byte, low byte first, so the result does not depend on the host's byte
// order: 4D 00 00 00 gives 77. The buffer must hold at least 32 bytes. The casts to unsigned
// matter for a top byte of 0x80 or more, which shifted left by 24 would not fit a signed int.
std::vector<int> words(const unsigned char* bytes)
{
    std::vector<int> out;
    for (int w = 0; w < 8; ++w)
        out.push_back((int)((unsigned)bytes[4 * w] | (unsigned)bytes[4 * w + 1] << 8 |
                            (unsigned)bytes[4 * w + 2] << 16 | (unsigned)bytes[4 * w + 3] << 24));
    return out;
}

// ---------------------------------------------------------------------------
// Status block

TEST(HeroStatusBlock, WritesEightLittleEndianWordsAndReadsThemBack)
{
    HeroWorld w;
    w.hero.m_nLife = 77;
    SetSettingInt(w.game->m_Setting, SETTING_COINS, 42);
    SetSettingInt(w.game->m_Setting, SETTING_LIVES, 5);
    int* t = w.totals();
    t[0] = 10, t[1] = 11, t[2] = 12, t[3] = 13;

    // Eight bytes longer than the 32 the hero writes. The 0xEE filling turns any write beyond them
    // into a visible change at block[32].
    unsigned char block[40];
    std::memset(block, 0xEE, sizeof block);
    int size = 0;
    w.hero.Save(block, &size);
    EXPECT_EQ(32, size);
    // Order of the words: life, coins, total 3, lives, then totals 0, 3, 1 and 2. Total 3 is
    // stored twice. Apart from that the values all differ, so two swapped words would fail the
    // comparison.
    EXPECT_EQ((std::vector<int>{77, 42, 13, 5, 10, 13, 11, 12}), words(block));
    // 77 is 0x4D, and the low byte comes first.
    EXPECT_EQ(0x4D, block[0]);
    EXPECT_EQ(0xEE, block[32]) << "writes past its 32 bytes";

    // Everything changes, then the block puts it back; the stage's records
    // placed what it saved.
    w.hero.m_nLife = 1;
    SetSettingInt(w.game->m_Setting, SETTING_COINS, 0);
    SetSettingInt(w.game->m_Setting, SETTING_LIVES, 0);
    // Back to zero before each call, so 32 is the size of this pass alone.
    size = 0;
    w.hero.Load(block, &size);
    EXPECT_EQ(32, size);
    EXPECT_EQ(77, w.hero.m_nLife);
    EXPECT_EQ(42, w.setting(SETTING_COINS));
    EXPECT_EQ(5, w.setting(SETTING_LIVES));
    EXPECT_EQ(10, t[0]);
    EXPECT_EQ(11, t[1]);
    EXPECT_EQ(12, t[2]);
    EXPECT_EQ(13, t[3]);
}

// Puts a mismatch into one of the four totals at a time and leaves the other three in agreement.
// That shows which count is kept and also that a total in agreement logs nothing, since at most
// one line is expected.
TEST(HeroStatusBlock, StageTotalsOtherThanWhatTheStagePlacedAreLoggedAndThePlacedCountKept)
{
    for (const StatusTotalCase& c : kStatusTotalCases) {
        for (int field = 0; field < 4; ++field) {
            SCOPED_TRACE(testing::Message() << c << ", field " << field);
            HeroWorld w;
            int* t = w.totals();
            // Each other field holds what was placed and is loaded as such.
            for (int f = 0; f < 4; ++f)
                t[f] = f == field ? c.placed : 7;
            // Maps a total's index to its word in the block: total 1 sits in word 6, total 3 in
            // word 5. It has to follow the order checked in the round-trip test above.
            const int wordOfField[4] = {4, 6, 7, 5};
            int values[8] = {50, 0, 7, 0, 7, 7, 7, 7};
            values[wordOfField[field]] = c.loaded;
            // Total 3 also lives in word 2. Both copies get the loaded value, so the block does
            // not contradict itself.
            if (field == 3)
                values[2] = c.loaded;
            unsigned char block[32];
            // Copies the ints in host byte order, which matches the block's format on a
            // little-endian machine.
            std::memcpy(block, values, sizeof block);
            // Has to exist before Load runs, or the line it is meant to count would already be
            // gone.
            testsupport::LogCapture log;
            int size = 0;
            w.hero.Load(block, &size);
            for (int f = 0; f < 4; ++f)
                EXPECT_EQ(f == field ? c.want : 7, t[f]) << "field " << f;
            EXPECT_EQ(c.logged ? 1 : 0, log.count("stage total")) << testing::PrintToString(log.lines);
        }
    }
}

TEST(HeroStatusBlock, SizePassDeathFadeDyingAndInactiveHeroes)
{
    struct Case {
        const char* name;
        bool nullBuffer, deathPending;
        // Applied after Save and before Load, so it affects restoring and not writing: the dying
        // hero's block is written normally.
        int state;
        bool active;
        bool written;
        // Save sees life 9 and lives 2, then the live values become 60 and 4. After Load, 9 and 2
        // therefore mean "restored from the block", 60 and 4 mean "left alone". The dying hero
        // gives 9 and 4: life restored, lives kept.
        int lifeAfterLoad, livesAfterLoad;
    } cases[] = {
        {"size pass", true, false, 1, true, false, 60, 4},
        {"during the death fade nothing is written", false, true, 1, true, false, 60, 4},
        {"a dying hero keeps his lives", false, false, 13, true, true, 9, 4},
        {"an inactive hero restores nothing", false, false, 1, false, true, 60, 4},
        {"a living hero restores both", false, false, 1, true, true, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, 2);
        w.hero.m_nLife = 9;
        w.hero.deathPending = c.deathPending;
        unsigned char block[32];
        std::memset(block, 0xEE, sizeof block);
        int size = 0;
        w.hero.Save(c.nullBuffer ? nullptr : block, &size);
        // The full size is reported even when nothing is written, so a caller can ask for it with
        // a null buffer and the layout does not shift during the death fade.
        EXPECT_EQ(32, size);
        // A written block starts with the life, 9, which cannot be mistaken for the 0xEE filling.
        EXPECT_EQ(c.written, block[0] != 0xEE);

        // Serves as a non-null address for the cached pointers. It is destroyed before the world,
        // so Load must have cleared them by the end of the case.
        CActorBase other;
        w.hero.m_nLife = 60;
        SetSettingInt(w.game->m_Setting, SETTING_LIVES, 4);
        w.hero.state = c.state;
        w.hero.m_bActive = c.active ? 1 : 0;
        w.hero.groundActor = w.hero.attackTarget = w.hero.lastAttacker = &other;
        w.hero.aheadBreakable = w.hero.catchWitch = &other;
        size = 0;
        // A block that Save left untouched holds just filling, so Load gets null instead and must
        // still report the size and drop the cached actors.
        if (c.written)
            w.hero.Load(block, &size);
        else
            w.hero.Load(nullptr, &size);
        EXPECT_EQ(32, size);
        EXPECT_EQ(c.lifeAfterLoad, w.hero.m_nLife);
        EXPECT_EQ(c.livesAfterLoad, w.setting(SETTING_LIVES));
        // The cached actors go whether or not a block was read.
        EXPECT_EQ(nullptr, w.hero.groundActor);
        EXPECT_EQ(nullptr, w.hero.attackTarget);
        EXPECT_EQ(nullptr, w.hero.lastAttacker);
        EXPECT_EQ(nullptr, w.hero.aheadBreakable);
        EXPECT_EQ(nullptr, w.hero.catchWitch);
    }
}

// Feeds coins and lives from the shared case table through Load. The words for the totals are
// zero, as are the totals of a fresh world, so nothing but the two counters is out of the ordinary
// here.
TEST(HeroStatusBlock, CountersOutsideTheSettingsRangesFallBackToTheirFirstStartValues)
{
    for (const StatusCounterCase& c : kStatusCounterCases) {
        SCOPED_TRACE(testing::Message() << c);
        HeroWorld w;
        unsigned char block[32] = {};
        const int values[8] = {50, c.coins, 0, c.lives, 0, 0, 0, 0};
        std::memcpy(block, values, sizeof block);
        int size = 0;
        w.hero.Load(block, &size);
        EXPECT_EQ(c.wantCoins, w.setting(SETTING_COINS));
        EXPECT_EQ(c.wantLives, w.setting(SETTING_LIVES));
    }
}

// ---------------------------------------------------------------------------
// Script methods, cached pointers, animations

TEST(HeroScript, MethodSixteenBindsTheDragonChaseHeroAndBoostsTheOthers)
{
    for (int type : {1, 157, 193}) {
        SCOPED_TRACE(type);
        HeroWorld w;
        w.hero.m_nType = type;
        // Script arguments arrive as a pointer with a count, so the switch is passed by address
        // and reused with 0 for the second call.
        int on = 1;
        w.hero.ExecuteMethod(16, 1, &on);
        // Type 193 answers the switch by binding and gets no boost; the other two get 4000 on the
        // boost timer and no binding. Switching off brings the timer back to 0 at once instead of
        // letting it run out.
        EXPECT_EQ(type == 193 ? 1 : 0, w.hero.bindMode);
        EXPECT_EQ(type == 193 ? 0.0f : 4000.0f, w.hero.boostTimer);
        on = 0;
        w.hero.ExecuteMethod(16, 1, &on);
        EXPECT_EQ(0.0f, w.hero.boostTimer);
    }
}

// What counts is the step from a positive life to zero, not the value zero: 50 to 0 adds one, 0 to
// 0 adds none, and raising the life to 30 leaves the counter at 1.
TEST(HeroScript, SettingTheLifeToZeroCountsOneKnockOut)
{
    HeroWorld w;
    CAchievementManager::Destroy();
    // Counters are four bytes wide, so counter 3 starts 12 bytes after the first.
    const int counter = SETTING_ACHIEVEMENT_COUNTERS + 4 * 3;
    w.hero.m_nLife = 50;
    int hp = 0;
    w.hero.ExecuteMethod(8, 1, &hp);
    EXPECT_EQ(0, w.hero.m_nLife);
    EXPECT_EQ(1, w.setting(counter));
    w.hero.ExecuteMethod(8, 1, &hp);
    EXPECT_EQ(1, w.setting(counter)) << "a second knock-out of a hero already out";
    hp = 30;
    w.hero.ExecuteMethod(8, 1, &hp);
    EXPECT_EQ(30, w.hero.m_nLife);
    EXPECT_EQ(1, w.setting(counter));
}

// The pointers are compared one by one with the departing actor: four of them hold it and become
// null, while the one to a different actor must survive.
TEST(HeroScript, ActorsGoingAwayAreForgotten)
{
    HeroWorld w;
    CActorBase gone, kept;
    w.hero.groundActor = w.hero.attackTarget = &gone;
    w.hero.lastAttacker = &kept;
    w.hero.aheadBreakable = w.hero.catchWitch = &gone;
    w.hero.CheckTmpPtrRefrence(&gone);
    EXPECT_EQ(nullptr, w.hero.groundActor);
    EXPECT_EQ(nullptr, w.hero.attackTarget);
    EXPECT_EQ(nullptr, w.hero.aheadBreakable);
    EXPECT_EQ(nullptr, w.hero.catchWitch);
    EXPECT_EQ(&kept, w.hero.lastAttacker);
}

TEST(HeroScript, AnActorDestroyedUnderTheHeroIsForgotten)
{
    HeroWorld w;
    // The actor's destructor has to find the hero by itself here; the route is the crate's AI
    // manager, its actors manager and this pointer. Without any of these links the crate would go
    // unnoticed.
    w.ai->m_pActorsManager->m_pHero = &w.hero;
    CActorBase kept;
    {
        // Lives in an inner scope so that its destructor runs before the checks.
        CActorBase crate;
        crate.m_pAIManager = w.ai;
        w.hero.groundActor = &crate;
        w.hero.lastAttacker = &kept;
    }
    EXPECT_EQ(nullptr, w.hero.groundActor);
    EXPECT_EQ(&kept, w.hero.lastAttacker);
    // The hero is a member of the world and goes before the game does, so the manager must not
    // keep its address during the teardown.
    w.ai->m_pActorsManager->m_pHero = nullptr;
}

TEST(HeroAnimations, AMissingAnimationAttachesNothing)
{
    HeroWorld w;
    // The fixture level holds no animations, so every slot is expected to stay without an
    // animator.
    w.hero.LoadMultiAnimator();
    w.hero.m_nCurAnimation = 4;
    // Id 12 is within range but has nothing loaded. The current id must stay 4, or the hero would
    // claim an animation that has no timeline.
    w.hero.SetCurrentAnimation(12, true);
    EXPECT_EQ(nullptr, w.hero.m_pTimeline);
    EXPECT_EQ(4, w.hero.m_nCurAnimation);
    for (const _Actor_Animator& a : w.hero.animations)
        EXPECT_EQ(nullptr, a.animator);
    // The ids just outside the table on either side, which must be refused before they are used as
    // an index.
    w.hero.SetCurrentAnimation(-1, true);
    w.hero.SetCurrentAnimation(CActor_Hero::ANIMATION_COUNT, true);
    EXPECT_EQ(4, w.hero.m_nCurAnimation);
}

TEST(HeroAnimations, ResidentSet)
{
    std::vector<int> resident;
    // Runs one id past each end of the table, so the predicate is also asked about ids that have
    // no animation.
    for (int id = -1; id <= CActor_Hero::ANIMATION_COUNT; ++id)
        if (CActor_Hero::IsResidentAnimation(id))
            resident.push_back(id);
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 20, 23, 25, 35}), resident);
}

TEST(HeroScript, TriggerEventsFollowTheMoveBetweenFrames)
{
    // Trigger 0: a box 50 around the origin. Event script 2 runs on entry
    // (key 1) and marks level variable 1; the hero's record points at it.
    using fixtures::ScriptLine;
    const int kLevel = 7;
    fixtures::LevelActor record;
    record.type = 1;
    record.events = {{3, 0, 2, 1}};
    fixtures::LevelTrigger door;
    door.size = {50, 0, 50};
    HeroWorld w;
    fixtures::Bytes bytes = fixtures::LevelWriter()
                                .actors({record})
                                .triggers({door})
                                .application({})
                                .scripts({{0, {}}, {1, {}}, {2, {ScriptLine::set(kLevel, 0, 1, 5)}}})
                                .bytes();
    ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
    CGameObjectManager* db = w.ai->m_pGameObjectManager;
    // Taken after the second load, because the record belongs to the database that load has just
    // filled; the same goes for the application object below.
    w.hero.m_pRecord = db->GetActors()->Get(0);
    CGameObject_Application* app = db->m_pApplication;
    ASSERT_NE(nullptr, app);

    struct Step {
        // Positions along x. The trigger reaches from -50 to 50, so the move from -200 to -100
        // stays outside, while the one from -100 to 0 crosses its edge.
        float before, now;
        int mark;
    } steps[] = {
        {-200, -100, 0}, // outside both times
        {-100, 0, 5},    // entered
    };
    // The steps share one world and their order matters: once the script has set the variable to
    // 5, a later step expecting 0 would fail.
    for (const Step& step : steps) {
        w.hero.trailSlot[0] = 0;
        w.hero.lastPosition = zoz::core::vector3df(step.before, 0, 0);
        w.hero.curPosition = zoz::core::vector3df(step.now, 0, 0);
        w.hero.UpdateEvent();
        EXPECT_EQ(step.mark, app->GetMyProperty(1)) << step.now;
        EXPECT_EQ(step.mark ? -1 : 0, w.hero.trailSlot[0]) << "trails end when an event fires";
    }
    // Nothing fires in a cinematic.
    app->SetMyProperty(1, 0);
    // The variable was cleared just above, since the 5 left by the loop would look like an event
    // that fired.
    w.hero.m_bInCinematic = true;
    w.hero.UpdateEvent();
    EXPECT_EQ(0, app->GetMyProperty(1));
}

// ---------------------------------------------------------------------------
// The actor

TEST(HeroActor, FrameConstantsFollowTheModeButTheCopiedSpeedsDoNot)
{
    // Mode 1 is in force while Initialize copies the speeds out of the frame constants; the mode
    // changes only afterwards.
    HeroWorld w(1);
    w.hero.Initialize();
    EXPECT_EQ(120.0f, w.hero.runSpeed);
    EXPECT_EQ(160.0f, w.hero.dashSpeed);
    EXPECT_EQ(170.0f, w.hero.jumpSpeed);
    EXPECT_EQ(180.0f, w.hero.slideSpeed);
    EXPECT_EQ(85.0f, w.hero.stopSpeed);
    EXPECT_EQ(100.0f, w.hero.airSpeed);
    EXPECT_EQ(40.0f, w.hero.hurtPushSpeed);
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);

    w.ai->m_nAIFPSMode = 0;
    w.hero.UpdateConstantWithAIFPSMode();
    const float mode0[CActor_Hero::FRAME_CONSTANT_COUNT] = {140, 100, 85, 16, 100, 150, 200, 60, 190,
                                                            80,  45,  28, 21, 160, -80, 100, 90};
    // The whole table is compared, so an entry that was not rewritten for mode 0 shows up by its
    // index.
    for (int i = 0; i < CActor_Hero::FRAME_CONSTANT_COUNT; ++i)
        EXPECT_EQ(mode0[i], w.hero.frameConstants[i]) << "entry " << i;
    // 120 appears nowhere in the mode 0 table, so runSpeed still holds the copy made under mode 1.
    // Changing the mode later does not reach a hero already set up.
    EXPECT_EQ(120.0f, w.hero.runSpeed);
    EXPECT_EQ(160.0f, w.hero.dashSpeed);
}

TEST(HeroActor, FlyingStageHeroStartsFlying)
{
    HeroWorld w;
    // The type alone selects flight: Initialize chooses the state, the flag and the starting
    // height of 450 from it, with no level record attached.
    w.hero.m_nType = 157;
    w.hero.Initialize();
    EXPECT_EQ(HERO_STATE_FLY, w.hero.state);
    EXPECT_EQ(1, w.hero.inFlyStage);
    EXPECT_EQ(450.0f, w.hero.flightHeight);
}

TEST(HeroActor, TheDragonChaseHeroHangsItsRopeBetweenTwoWayPoints)
{
    // One length above the lower limit of 1000 and one below: 2400 is kept and halves to 1200,
    // while 300 is raised to 1000 and halves to 500.
    for (int length : {2400, 300}) {
        fixtures::LevelActor record;
        record.type = 193;
        record.wayPoint = 0;
        // The first property becomes the life, 50, and the last, index 7, the rope length.
        record.properties = {50, 0, 0, 0, 0, 0, 0, length};
        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.position = {100, 200, 300};
        // The record names way point 0 and that one leads to way point 1. The two anchors are
        // found by following this link.
        a.next = 1;
        b.id = 1;
        b.position = {-10, 20, -30};
        HeroWorld w;
        fixtures::Bytes bytes =
            fixtures::LevelWriter().actors({record}).wayPoints({a, b}).application({}).bytes();
        ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        // A plain hero and not the scripted one, so Initialize runs with the real entry actions.
        // It is declared after the world and so destroyed before the database its record points
        // into.
        CActor_Hero hero;
        hero.m_pAIManager = w.ai;
        hero.m_pRecord = w.ai->m_pGameObjectManager->GetActors()->Get(0);
        hero.m_nType = 193;
        hero.Initialize();
        // The writer takes engine coordinates; the file keeps z negated.
        EXPECT_EQ(zoz::core::vector3df(100, 200, 300), hero.ropeAnchor[0]);
        EXPECT_EQ(zoz::core::vector3df(-10, 20, -30), hero.ropeAnchor[1]);
        EXPECT_EQ(length < 1000 ? 1000.0f : (float)length, hero.ropeLength);
        EXPECT_EQ(hero.ropeLength / 2, hero.ropeHalfLength);
        EXPECT_EQ(50, hero.m_nLife);
        EXPECT_EQ(HERO_STATE_WAIT, hero.state);
    }
}

TEST(HeroActor, JumpLikeStates)
{
    std::vector<int> jumpLike;
    // No world is needed, as the answer is expected to depend on the state number alone.
    ScriptedHero hero;
    for (int s = 0; s <= 46; ++s) {
        hero.state = s;
        if (hero.IsCurrentJumpLikeState())
            jumpLike.push_back(s);
    }
    EXPECT_EQ((std::vector<int>{6, 11, 13, 15, 19, 26, 27, 35, 36, 37, 41, 43, 45}), jumpLike);
}

TEST(HeroActor, NamesTheGameReadsFollowTheHero)
{
    ScriptedHero hero;
    hero.state = HERO_STATE_BALANCE;
    hero.m_nLife = 64;
    hero.runFrames = 7;
    hero.inFlyStage = 1;
    // Two names for one value: what is set through the hero's own field must be read back through
    // the other. The run counter is also tried the other way round, by writing the second name and
    // reading the first.
    EXPECT_EQ(21, hero.m_nState);
    EXPECT_EQ(64, hero.m_nHP);
    EXPECT_EQ(7, hero.m_nRunStartCounter);
    EXPECT_EQ(1, hero.m_nFlyMode);
    hero.m_nRunStartCounter = 0;
    EXPECT_EQ(0, hero.runFrames);
    EXPECT_TRUE(hero.IsHero());
}

// Zero life does not kill at once in every state. A jump in sub-state 1 and a hip attack run on,
// and a hero already dying is not sent into the dying state again.
TEST(HeroActor, DeathWaitsForTheBounceAndTheHipAttack)
{
    struct Case {
        int state, subState;
        int after;
    } cases[] = {
        {HERO_STATE_WAIT, 0, HERO_STATE_DIE},
        {HERO_STATE_JUMP, 0, HERO_STATE_DIE},
        {HERO_STATE_JUMP, 1, HERO_STATE_JUMP},
        {HERO_STATE_HIPATTACK, 0, HERO_STATE_HIPATTACK},
        {HERO_STATE_DIE, 0, HERO_STATE_DIE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.subState);
        HeroWorld w;
        w.hero.state = c.state;
        w.hero.subState = c.subState;
        // High in a bounce: the jump goes on falling this frame.
        w.hero.jumpBounce = 1;
        w.hero.bodyHeight = 1000;
        w.hero.m_nLife = 0;
        // Tells staying from re-entering: a state that goes on counts to 6, while a newly entered
        // one starts at 0. This is how the dying hero's row shows that death was not restarted.
        w.hero.stateFrames = 5;
        w.hero.UpdateState();
        EXPECT_EQ(c.after, w.hero.state);
        EXPECT_EQ(c.after == c.state ? 6 : 0, w.hero.stateFrames);
    }
}

TEST(HeroActor, CountersAdvanceEveryFrame)
{
    HeroWorld w;
    w.hero.state = HERO_STATE_WAIT;
    // Must be above zero, or the update would turn to the dying state and reset the frame counter.
    w.hero.m_nLife = 10;
    w.hero.m_fFrameTime = 30;
    // One frame left but two updates run, so the second shows that the counter stops at 0 and does
    // not go negative.
    w.hero.invulnerableFrames = 1;
    w.hero.UpdateState();
    w.hero.UpdateState();
    EXPECT_EQ(60, w.hero.attackTime);
    EXPECT_EQ(2, w.hero.stateFrames);
    EXPECT_EQ(0, w.hero.invulnerableFrames);
}

TEST(HeroActor, DashStopBrakesAndTurnsThenWaits)
{
    HeroWorld w;
    w.hero.state = HERO_STATE_DASHSTOP;
    w.hero.m_nLife = 10;
    w.hero.speed = 60;
    w.hero.moveHeading = 0;
    // Set directly, because the test calls UpdateState and not the full Update.
    w.hero.holdMask = HERO_INPUT_KEY11; // index 12: three quarters of a turn
    // The brake takes 25 per update: 60, 35, 10, and then 0, not -15. Reaching 0 ends the state.
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        w.hero.UpdateState();
        speeds.push_back(w.hero.speed);
    }
    EXPECT_EQ((std::vector<float>{35, 10, 0}), speeds);
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    // A full turn is 65536 units, so 49152 is three quarters of one. From heading 0 that is a
    // quarter turn backwards through the wrap.
    EXPECT_EQ(49152, w.hero.moveHeading) << "turned the short way round";
}

TEST(HeroActor, KeyTwentyTwoEntersDebugModeWhichOnlyItsOwnCodeLeaves)
{
    HeroWorld w;
    w.hero.state = HERO_STATE_RUN;
    w.hero.m_nLife = 10;
    w.hero.pressed = {22};
    // Runs the full Update because the key is looked up there. Key 22 has no bit in the input
    // masks, so setting a mask could not trigger this.
    w.hero.Update();
    EXPECT_EQ(HERO_STATE_DEBUGMODE, w.hero.state);
    w.hero.SetState(HERO_STATE_WAIT);
    EXPECT_EQ(HERO_STATE_DEBUGMODE, w.hero.state);
}

// ---------------------------------------------------------------------------
// The state machine

TEST(HeroStateMachine, RefusalsOfTheFlyingStageAndTheDebugMode)
{
    struct Case {
        int from;
        // Goes together with the state in the flying rows, as the refusal concerns a hero in the
        // flying stage who asks for a ground state.
        int flying;
        int to;
        bool accepted;
    } cases[] = {
        {HERO_STATE_WAIT, 0, HERO_STATE_RUN, true},
        {HERO_STATE_WAIT, 0, HERO_STATE_WAIT, true},
        {HERO_STATE_DEBUGMODE, 0, HERO_STATE_WAIT, false},
        {HERO_STATE_DEBUGMODE, 0, HERO_STATE_DIE, false},
        {HERO_STATE_FLY, 1, HERO_STATE_WAIT, false},
        {HERO_STATE_FLY, 1, HERO_STATE_JUMP, false},
        {HERO_STATE_FLY, 1, HERO_STATE_HURT, true},
        {HERO_STATE_FLY, 1, HERO_STATE_DIE, true},
        {HERO_STATE_FLY, 1, HERO_STATE_FLYROLL, true},
        {HERO_STATE_FLY, 1, HERO_STATE_CATCH, true},
        {HERO_STATE_FLY, 1, HERO_STATE_THROWAPPLE, true},
        {HERO_STATE_FLYROLL, 1, HERO_STATE_FLY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.to);
        HeroWorld w;
        // Written directly, because going through SetState would itself be subject to the refusals
        // and would count as an entry.
        w.hero.state = c.from;
        w.hero.inFlyStage = c.flying;
        // 9 frames and a live trail are there to be lost: an accepted change resets both, a
        // refused one must leave both untouched. Changing to the state the hero is already in is
        // accepted and resets them too.
        w.hero.stateFrames = 9;
        w.hero.trailSlot[0] = 0;
        w.hero.SetState(c.to);
        EXPECT_EQ(c.accepted ? c.to : c.from, w.hero.state);
        EXPECT_EQ(c.accepted ? 0 : 9, w.hero.stateFrames);
        // A refusal must return before the entry actions, otherwise the hero would act out a state
        // he is not in.
        EXPECT_EQ(c.accepted ? 1 : 0, w.hero.entries);
        EXPECT_EQ(c.accepted ? -1 : 0, w.hero.trailSlot[0]);
    }
}

TEST(HeroStateMachine, TrailSlotsOfTheNewState)
{
    struct Case {
        const char* name;
        int to, param1, comboIndex;
        // Expected contents of the six slots, where -1 is an empty slot and 0 a live trail. Every
        // row starts from a punch with slot 0 live, so a 0 there means the trail was kept across
        // the change.
        std::vector<int> slots;
    } cases[] = {
        {"next punch keeps the first", HERO_STATE_HIT, 0, 1, {0, 0, -1, -1, -1, -1}},
        {"third punch", HERO_STATE_HIT, 0, 2, {0, -1, 0, -1, -1, -1}},
        {"jump removes them", HERO_STATE_JUMP, 0, 1, {-1, -1, -1, -1, -1, -1}},
        {"spinning hip attack", HERO_STATE_HIPATTACK, 3, 0, {-1, -1, -1, -1, -1, 0}},
        {"other hip attack", HERO_STATE_HIPATTACK, 1, 0, {-1, -1, -1, -1, -1, -1}},
        {"spin", HERO_STATE_SPIN, 0, 0, {-1, -1, -1, 0, 0, -1}},
        {"spin with a parameter", HERO_STATE_SPIN, 1, 0, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        w.hero.state = HERO_STATE_HIT;
        w.hero.trailSlot[0] = 0;
        // Picks the slot added by a punch: index 1 adds slot 1 and index 2 adds slot 2, with slot
        // 0 kept in both. The third punch shows slot 1 empty because its row starts afresh and
        // never had the second one.
        w.hero.comboIndex = c.comboIndex;
        w.hero.SetState(c.to, c.param1);
        EXPECT_EQ(c.slots, std::vector<int>(w.hero.trailSlot, w.hero.trailSlot + 6));
    }
}

TEST(HeroStateMachine, CelebrationFreezesTheWorldButTheHero)
{
    HeroWorld w;
    w.hero.state = HERO_STATE_WAIT;
    // The fixture level has no actor records, so the object that carries the freeze is made by
    // hand. It must be in place before SetState, which writes to it.
    w.ai->m_pGameObjectManager->m_pActors.reset(new CGameObjectManager_Actor);
    CGameObjectManager_Actor* records = w.ai->m_pGameObjectManager->GetActors();
    // The scripted hero's entry actions do nothing of the kind, so the freeze comes from SetState
    // itself.
    w.hero.SetState(HERO_STATE_CELEBERATE);
    EXPECT_EQ(1, records->m_bFreeze);
    EXPECT_EQ(&w.hero, records->m_pFreezeKeep);
    // Leaving has to undo both fields: the flag, or the other actors would stay frozen, and the
    // pointer to the one exempted.
    w.hero.SetState(HERO_STATE_WAIT);
    EXPECT_EQ(0, records->m_bFreeze);
    EXPECT_EQ(nullptr, records->m_pFreezeKeep);
}

// ---------------------------------------------------------------------------
// Input

TEST(HeroInput, KeysToMasks)
{
    struct Case {
        std::set<int> keys;
        // Opposite directions do not add up: key 11 wins over 12, and 10 over 13. Keys 4 and 8
        // share one bit. The last row adds 0x10, 0x20, 0x40 and 0x80 to 0x01 and 0x04, giving
        // 0xF5.
        int mask;
    } cases[] = {
        {{}, 0},
        {{11}, 0x01},
        {{12}, 0x02},
        {{11, 12}, 0x01},
        {{10}, 0x04},
        {{13}, 0x08},
        {{10, 13}, 0x04},
        {{12, 13}, 0x0A},
        {{1}, 0x10},
        {{2}, 0x20},
        {{3}, 0x40},
        {{4}, 0x80},
        {{8}, 0x80},
        {{4, 8}, 0x80},
        {{0, 5, 6, 7, 9, 14, 22}, 0},
        {{1, 2, 3, 8, 11, 10}, 0xF5},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        // The same keys go into both sets, which shows that the held and the pressed mask use the
        // same mapping.
        w.hero.held = c.keys;
        w.hero.pressed = c.keys;
        w.hero.UpdateControlInfo();
        EXPECT_EQ(c.mask, w.hero.holdMask) << c.mask;
        EXPECT_EQ(c.mask, w.hero.pressMask) << c.mask;
    }
}

TEST(HeroInput, TheCameraLockReadsKeysAsUpAndKeepsThePreviousMasks)
{
    HeroWorld w;
    w.hero.held = {2, 11};
    w.hero.pressed = {2};
    w.hero.UpdateControlInfo();
    // The keys stay down in the script from here on; the lock alone makes them read as up. The
    // first locked update still moves 0x21 and 0x20 into the previous masks, so a release can be
    // noticed, and the next one moves the zeros there.
    w.ai->m_pGameCamera->m_nLoadSceneInCinematic = 1;
    w.hero.UpdateControlInfo();
    EXPECT_EQ(0, w.hero.holdMask);
    EXPECT_EQ(0, w.hero.pressMask);
    EXPECT_EQ(0x21, w.hero.prevHoldMask);
    EXPECT_EQ(0x20, w.hero.prevPressMask);
    w.hero.UpdateControlInfo();
    EXPECT_EQ(0, w.hero.prevHoldMask);
}

TEST(HeroInput, DirectionKeysAndStickGiveHeadingsFromTheCamera)
{
    const float pi = 3.14159265358979f;
    struct Case {
        const char* name;
        // The hold mask: 1 left, 2 right, 4 up, 8 down. Left and right together, 3, cancel out and
        // count as no direction.
        int direction;
        float stick;
        // The view heading plus a clockwise offset in steps of an eighth of a turn, 0x2000: right
        // is 0x1000 + 0x4000 = 0x5000. The stick counts the other way, so a quarter turn is
        // subtracted; it comes to 16383 units, and the mask brings the negative result back into 0
        // to 0xFFFF. That row also holds the up key, so the stick takes precedence.
        int target;
        // The input heading does not jump to the route. It moves 1000 units per call from 0 toward
        // 0x3000, and stays put when no direction is given.
        int input;
    } cases[] = {
        // The camera looks along 0x1000 and its route runs along 0x3000;
        // before the update targetHeading is 0x7777 and inputHeading 0.
        {"up", 4, -1, 0x1000, 1000},
        {"up right", 6, -1, 0x3000, 1000},
        {"right", 2, -1, 0x5000, 1000},
        {"down right", 10, -1, 0x7000, 1000},
        {"down", 8, -1, 0x9000, 1000},
        {"down left", 9, -1, 0xB000, 1000},
        {"left", 1, -1, 0xD000, 1000},
        {"up left", 5, -1, 0xF000, 1000},
        {"no direction", 0, -1, 0x7777, 0},
        {"opposite keys", 3, -1, 0x7777, 0},
        {"stick straight", 0, 0.0f, 0x1000, 1000},
        {"stick a quarter turn", 4, pi / 2, (0x1000 - 16383) & 0xFFFF, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        w.hero.viewHeading = 0x1000;
        w.hero.routeHeading = 0x3000;
        w.hero.targetHeading = 0x7777;
        w.hero.inputHeading = 0;
        w.hero.holdMask = c.direction;
        w.hero.stick = c.stick;
        w.hero.CheckInputDirection();
        EXPECT_EQ(c.target, w.hero.targetHeading);
        EXPECT_EQ(c.input, w.hero.inputHeading);
    }
}

TEST(HeroInput, InputHeadingReachesTheRouteAcrossTheWrap)
{
    HeroWorld w;
    w.hero.routeHeading = 0xFE00;
    w.hero.inputHeading = 0x0100;
    // Some direction has to be held, since the input heading does not move without one.
    w.hero.holdMask = 4;
    w.hero.CheckInputDirection();
    // The gap across the wrap is smaller than one step of 1000, so the heading lands on the route
    // instead of overshooting it.
    EXPECT_EQ(0xFE00, w.hero.inputHeading) << "512 units the short way, reached at once";
    w.hero.routeHeading = 0x8000;
    w.hero.CheckInputDirection();
    // Going down is the shorter way to 0x8000, by 0x7E00 units against 0x8200, and one call covers
    // 1000 of them.
    EXPECT_EQ(0xFE00 - 1000, w.hero.inputHeading);
}

TEST(HeroInput, ASlopeJumpSteersDownhill)
{
    struct Case {
        const char* name;
        int state, takeoffKind;
        float normalY;
        int direction;
        // With a key, the target lies halfway between the key's heading and downhill: up is 0 and
        // gives 0x2000, down is 0x8000 and gives 0x6000. Uphill is half a turn off, so there is no
        // nearer side and downhill is used as it is. 0x7777 means the target was not touched.
        int target;
    } cases[] = {
        // The slope runs down toward +x (heading 0x4000); the camera looks along 0.
        {"no key: downhill", HERO_STATE_JUMP, 1, 0.8f, 0, 0x4000},
        {"key along the slope", HERO_STATE_JUMP, 1, 0.8f, 2, 0x4000},
        {"key a quarter off turns toward it", HERO_STATE_JUMP, 1, 0.8f, 4, 0x2000},
        {"key the other quarter", HERO_STATE_JUMP, 1, 0.8f, 8, 0x6000},
        {"key straight uphill: too far to bend", HERO_STATE_JUMP, 1, 0.8f, 1, 0x4000},
        {"flat enough ground", HERO_STATE_JUMP, 1, 0.95f, 0, 0x7777},
        {"not a slope take-off", HERO_STATE_JUMP, 0, 0.8f, 0, 0x7777},
        {"not jumping", HERO_STATE_RUN, 1, 0.8f, 0, 0x7777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        w.hero.state = c.state;
        w.hero.takeoffGroundKind = c.takeoffKind;
        // Completes the normal to length one: 0.8 upward leaves 0.6 along x.
        const float side = std::sqrt(1 - c.normalY * c.normalY);
        w.hero.groundNormal = zoz::core::vector3df(side, c.normalY, 0);
        w.hero.targetHeading = 0x7777;
        w.hero.holdMask = c.direction;
        w.hero.CheckInputDirection();
        EXPECT_EQ(c.target, w.hero.targetHeading);
    }
}

TEST(HeroInput, TurningTowardTheTarget)
{
    struct Case {
        // The rate is meant for a frame of 66.6667 ms and scaled to the real one. A target closer
        // than one step is hit exactly: from 0x0100 to 0xFF00 is 512 units through the wrap.
        int from, to, rate;
        float frameTime;
        int after;
    } cases[] = {
        {0, 0x1000, 1000, 66.6667f, 1000},
        {0, 0x1000, 1000, 33.3333f, 499},
        {0, 0xF000, 1000, 66.6667f, 0x10000 - 1000},
        {0x0100, 0xFF00, 1000, 66.6667f, 0xFF00},
        {0x1000, 0x1000, 1000, 66.6667f, 0x1000},
        // Half a turn away counts as to the left.
        {0, 0x8000, 1000, 66.6667f, 1000},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        w.hero.m_fFrameTime = c.frameTime;
        w.hero.moveHeading = c.from;
        w.hero.targetHeading = c.to;
        w.hero.StickRotationAngleToTarget(c.rate);
        EXPECT_EQ(c.after, w.hero.moveHeading) << c.from << " -> " << c.to;
    }
    HeroWorld w;
    w.hero.targetHeading = 0x0010;
    // The target goes from 0x10 to 0x10 - 0x20 = -0x10 and is not wrapped into the positive range.
    // The move heading takes over that value, so the hero faces the new target at once without
    // turning toward it.
    w.hero.RotateHero(0x20);
    EXPECT_EQ(-0x10, w.hero.targetHeading);
    EXPECT_EQ(-0x10, w.hero.moveHeading);
}

TEST(HeroInput, TiltSteersTheFlight)
{
    struct Case {
        float tiltX, tiltY;
        // Fifteen degrees is the limit on both axes: 15.01 and -40 give the same speed as 15 and
        // -15, namely 280 either way, and half the angle gives 140. The tilt targets are the same
        // angles in radians. The second axis is measured from 90, and its tilt has the opposite
        // sign of its speed.
        float climbSpeed, climbTarget;
        float sideSpeed, sideTarget;
    } cases[] = {
        {0, 90, 0, 0, 0, 0},
        {15, 105, 280, 0.261799f, 280, -0.261799f},
        {15.01f, 105.01f, 280, 0.261799f, 280, -0.261799f},
        {-40, 40, -280, -0.261799f, -280, 0.261799f},
        {7.5f, 82.5f, 140, 0.1308997f, -140, 0.1308997f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiltX);
        HeroWorld w;
        w.hero.tiltX = c.tiltX;
        w.hero.tiltY = c.tiltY;
        w.hero.flightHeight = 450;
        // Many frames: the tilts settle on their targets, the height on a limit.
        for (int i = 0; i < 40; ++i)
            w.hero.UpdateControlInFlyStage();
        EXPECT_NEAR(c.climbSpeed, w.hero.climbSpeed, 1e-3);
        EXPECT_NEAR(c.sideSpeed, w.hero.sideSpeed, 1e-3);
        EXPECT_NEAR(c.climbTarget, w.hero.climbTilt, 1e-5);
        EXPECT_NEAR(c.sideTarget, w.hero.sideTilt, 1e-5);
        // Height is held between 0 and 2250. Forty updates are more than enough to get there from
        // 450, even at the slower 140 per update.
        const float height = c.climbSpeed > 0 ? 2250.0f : c.climbSpeed < 0 ? 0.0f : 450.0f;
        EXPECT_EQ(height, w.hero.flightHeight);
    }
}

TEST(HeroInput, TiltsApproachTheirTargetsStepByStep)
{
    HeroWorld w;
    w.hero.tiltX = 15;
    w.hero.UpdateControlInFlyStage();
    // A step is 0.16 radians. The second would reach 0.32, beyond the target of 0.261799, and is
    // cut back to it.
    EXPECT_FLOAT_EQ(0.16f, w.hero.climbTilt);
    w.hero.UpdateControlInFlyStage();
    EXPECT_NEAR(0.261799f, w.hero.climbTilt, 1e-6) << "a step past the target ends on it";
    // Starts at 0 and climbs by the full 280 from the first update on: the speed follows the
    // device at once, unlike the tilt.
    EXPECT_FLOAT_EQ(2 * 280.0f, w.hero.flightHeight);
}

// ---------------------------------------------------------------------------
// Cinematic hooks

TEST(HeroCinematic, StartingOneStopsTheHeroAndClosesTheChestHeWorks)
{
    struct Case {
        int type;
        // The chest's state after the cinematic starts. Both types begin in state 1; type 35 is
        // put back to 0 while type 34 stays as it is.
        int chestState;
    } cases[] = {{35, 0}, {34, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HeroWorld w;
        CActor_Chest chest;
        chest.m_nType = c.type;
        chest.m_State.state = 1;
        w.hero.interactActor = &chest;
        w.hero.speed = 120;
        // Fills every slot, so one that the stop overlooks would show.
        for (int& slot : w.hero.trailSlot)
            slot = 0;
        w.hero.StartCinematic();
        EXPECT_EQ(c.chestState, chest.m_State.state);
        EXPECT_EQ(0.0f, w.hero.speed);
        for (int slot : w.hero.trailSlot)
            EXPECT_EQ(-1, slot);
        // The chest is destroyed before the world, so the hero must not still point at it when he
        // is torn down.
        w.hero.interactActor = nullptr;
    }
}

// The query is not free of side effects: in the jump and hurt states it also sets the body height
// to the actor's own Y, here from 300 to 20. A waiting hero keeps his height, and a dying one
// refuses and is left unchanged.
TEST(HeroCinematic, CanRunUnlessDyingAndPutsAJumpingBodyOnTheGround)
{
    struct Case {
        int state;
        bool runs;
        float body;
    } cases[] = {
        {HERO_STATE_DIE, false, 300},
        {HERO_STATE_JUMP, true, 20},
        {HERO_STATE_HURT, true, 20},
        {HERO_STATE_WAIT, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HeroWorld w;
        w.hero.state = c.state;
        w.hero.m_vPosition.Y = 20;
        w.hero.bodyHeight = 300;
        EXPECT_EQ(c.runs, w.hero.IsCinematicCanRun());
        EXPECT_EQ(c.body, w.hero.bodyHeight);
    }
}

TEST(HeroCinematic, ActorStatesPoseTheHeroWithTheBroom)
{
    struct Case {
        // Values 2 to 8 enter the broom pose with the value less 2 as its parameter, so 5 gives 3.
        // Value 9 goes back to waiting. 1 and 10, on either side of the range, must enter no state
        // at all, which the untouched -1 shows.
        int k;
        int state;
        int param1;
    } cases[] = {
        {2, HERO_STATE_HOLDBESOM, 0}, {3, HERO_STATE_HOLDBESOM, 1}, {4, HERO_STATE_HOLDBESOM, 2},
        {5, HERO_STATE_HOLDBESOM, 3}, {6, HERO_STATE_HOLDBESOM, 4}, {7, HERO_STATE_HOLDBESOM, 5},
        {8, HERO_STATE_HOLDBESOM, 6}, {9, HERO_STATE_WAIT, 0},      {1, HERO_STATE_RUN, -1},
        {10, HERO_STATE_RUN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        HeroWorld w;
        // Neither of the states the calls can lead to, so an ignored value is told apart from an
        // accepted one.
        w.hero.state = HERO_STATE_RUN;
        w.hero.SetCinematicActorState(c.k);
        EXPECT_EQ(c.state, w.hero.state);
        EXPECT_EQ(c.param1, w.hero.lastParam1);
    }
}

TEST(HeroCinematic, EndingOneLeavesTheHeroWaiting)
{
    HeroWorld w;
    // A pose that a cinematic can leave the hero in; without the change back he would go on
    // standing in it once play resumes.
    w.hero.state = HERO_STATE_HOLDBESOM;
    w.hero.EndCinematic();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

} // namespace
