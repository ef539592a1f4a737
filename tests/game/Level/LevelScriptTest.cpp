/*
 * Runs small level scripts against a loaded stage and reads back what they did. Most cases build a
 * ScriptStage, which writes a level to bytes, loads it and puts a recording actor on each actor
 * record. Scripts then run through the application object, directly or from an update, and leave
 * marks in its variables, change their targets or add to an actor's call list. The LevelObject
 * tests use no stage file: they call the application object's methods on hand-built game objects,
 * and clear the borrowed pointers before the objects behind them are destroyed.
 */
#include "CGameObject_Application.h"
#include "LevelFixtures.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CCDialog.h"
#include "CCinematicManager.h"
#include "CGameObjectManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CSpecialFXManager.h"
#include "HUD.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fixtures;

namespace {

// A stage of three actors (property 0 set per case), a trigger, a group and
// the scripts of a case. Results are written into the level object's
// variables, which the cases read back.
struct ScriptStage {
    // Owns the database and the actors. The app pointer below and the references from actor() lead
    // into it, so none of them may be used after the stage is gone.
    LoadedLevel level;
    CGameObject_Application* app = nullptr;

    // Pass appPairs to bind event keys to scripts and actors to replace the default ones. The
    // trigger and the group are the same in each stage, so a case that brings its own actors still
    // has a group naming actors 1 and 2.
    explicit ScriptStage(const std::vector<LevelScript>& scripts, std::vector<std::pair<int, int>> appPairs = {},
                         std::vector<LevelActor> actors = {})
    {
        // An empty list stands for the default three actors, so a case cannot ask for a stage
        // without actors this way.
        if (actors.empty()) {
            for (int i = 0; i < 3; ++i) {
                LevelActor a;
                a.type = 26;
                // Two slots are needed: conditions read property 0, and the method test writes
                // property 1.
                a.properties = {0, 0};
                actors.push_back(a);
            }
        }
        LevelTrigger door;
        door.shape = 0;
        // The sizes work as half extents around the centre: the trigger test counts x 49 as inside
        // and x 60 and -51 as outside.
        door.size = {50, 0, 50};
        // Group 0 holds actors 1 and 2 and has two events, key 2 with script 0 and key 1 with
        // script 1. The group test tells the two apart by the marks their scripts leave.
        Bytes bytes = LevelWriter()
                          .actors(actors)
                          .triggers({door})
                          .groups({{0, {1, 2}, {{2, 0}, {1, 1}}}})
                          .application(appPairs)
                          .scripts(scripts)
                          .bytes();
        // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
        // the lines below still run.
        EXPECT_TRUE(level.load(bytes));
        level.createActors();
        app = level.db.m_pApplication;
    }

    // Actors are stored in record order, so i is also the ID that script lines use. The index is
    // not checked.
    RecordingActor& actor(int i) { return *level.actors[(size_t)i]; }
    int var(int i) { return app->GetMyProperty(i); }
};

// Builds the script line that writes one variable of the level object, the same variable that
// var() reads: mark(2, 1) makes var(2) return 1.
ScriptLine mark(int variable, int value) { return ScriptLine::set(scriptkind::LEVEL, 0, variable, value); }

// Each row runs as script 0 on a stage of its own, so an expected 0 means that the line setting
// that variable was skipped and no earlier row can have left a mark.
TEST(LevelScript, ConditionsAsATable)
{
    const int IF = ScriptLine::IF, AND = ScriptLine::AND, OR = ScriptLine::OR;
    struct Case {
        const char* name;
        int x, y; // property 0 of actors 1 and 2
        std::vector<ScriptLine> lines;
        std::vector<int> expected; // variables 1, 2, 3
    };
    // Builds IF, an optional AND or OR line, mark 1, ELSE, mark 2, ENDIF, mark 3. A condition that
    // holds therefore gives {1, 0, 1} and one that fails {0, 1, 1}; the third mark shows that
    // lines after ENDIF run either way. A control2 of 0 leaves the second test out, otherwise it
    // asks whether property 0 of actor 2 equals 2.
    auto ifElse = [](int control2, int comparison1, int value1) {
        std::vector<ScriptLine> lines = {
            ScriptLine::test(ScriptLine::IF, scriptkind::ACTOR, 1, 0, comparison1, value1)};
        if (control2)
            lines.push_back(ScriptLine::test(control2, scriptkind::ACTOR, 2, 0, ScriptLine::EQUAL, 2));
        lines.push_back(mark(1, 1));
        lines.push_back(ScriptLine::control(ScriptLine::ELSE));
        lines.push_back(mark(2, 1));
        lines.push_back(ScriptLine::control(ScriptLine::ENDIF));
        lines.push_back(mark(3, 1));
        return lines;
    };
    // Comparing 10 with 10 separates the strict comparison from the inclusive one: GREATER fails
    // there and GREATER_EQUAL holds.
    const Case cases[] = {
        { "greater, true", 11, 0, ifElse(0, ScriptLine::GREATER, 10), {1, 0, 1} },
        { "greater, false", 10, 0, ifElse(0, ScriptLine::GREATER, 10), {0, 1, 1} },
        { "less", 9, 0, ifElse(0, ScriptLine::LESS, 10), {1, 0, 1} },
        { "greater or equal", 10, 0, ifElse(0, ScriptLine::GREATER_EQUAL, 10), {1, 0, 1} },
        { "less or equal, false", 11, 0, ifElse(0, ScriptLine::LESS_EQUAL, 10), {0, 1, 1} },
        { "equal", 10, 0, ifElse(0, ScriptLine::EQUAL, 10), {1, 0, 1} },
        { "unknown comparison is true", 0, 0, ifElse(0, 1, 10), {1, 0, 1} },
        { "OR, first holds", 1, 0, ifElse(OR, ScriptLine::EQUAL, 1), {1, 0, 1} },
        { "OR, second holds", 0, 2, ifElse(OR, ScriptLine::EQUAL, 1), {1, 0, 1} },
        { "OR, neither", 0, 0, ifElse(OR, ScriptLine::EQUAL, 1), {0, 1, 1} },
        { "AND, both", 1, 2, ifElse(AND, ScriptLine::EQUAL, 1), {1, 0, 1} },
        { "AND, one", 1, 0, ifElse(AND, ScriptLine::EQUAL, 1), {0, 1, 1} },
        { "ELSE without IF skips to ENDIF", 0, 0,
          {mark(1, 1), ScriptLine::control(ScriptLine::ELSE), mark(2, 1), ScriptLine::control(ScriptLine::ENDIF),
           mark(3, 1)},
          {1, 0, 1} },
        { "a missing target compares as 0", 0, 0,
          {ScriptLine::test(IF, scriptkind::ACTOR, 77, 0, ScriptLine::EQUAL, 0), mark(1, 1),
           ScriptLine::control(ScriptLine::ENDIF)},
          {1, 0, 0} },
        { "operand from another object", 5, 5,
          {[] { ScriptLine l = ScriptLine::test(ScriptLine::IF, scriptkind::ACTOR, 1, 0, ScriptLine::EQUAL, 0);
                // Word 4 set to 1 makes the operand a property, named by kind, ID and property
                // number in words 5 to 7. Here 5 is compared with actor 2's 5 and the test holds.
                // Were word 6 still read as a plain value, 5 would be compared with 2 and variable
                // 1 would stay 0.
                l.w[4] = 1; l.w[5] = scriptkind::ACTOR; l.w[6] = 2; l.w[7] = 0; return l; }(),
           mark(1, 1), ScriptLine::control(ScriptLine::ENDIF)},
          {1, 0, 0} },
        { "operation 1 and unknown ones do nothing", 0, 0,
          {[] { ScriptLine l = mark(1, 1); l.w[3] = 1; return l; }(),
           [] { ScriptLine l = mark(2, 1); l.w[3] = 9; return l; }(), mark(3, 1)},
          {0, 0, 1} },
        { "set from another object's property", 0, 6,
          {ScriptLine::setFrom(scriptkind::LEVEL, 0, 1, scriptkind::ACTOR, 2, 0)},
          {6, 0, 0} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptStage stage({{0, c.lines}});
        // The operands are set after the load and before the script runs, so all rows can share
        // the same stage bytes apart from their script.
        stage.actor(1).PROPERTY_SET(0, c.x);
        stage.actor(2).PROPERTY_SET(0, c.y);
        stage.app->METHOD_EXECUTESCRIPT(0);
        EXPECT_EQ(c.expected, (std::vector<int>{stage.var(1), stage.var(2), stage.var(3)}));
    }
}

TEST(LevelScript, MethodsReachTheirTargets)
{
    // Actor 9 does not exist. The 55 that a later line stores in actor 0 shows that the script
    // carries on past such a call. The last two lines aim at variables 256 and -1.
    ScriptStage stage({{0,
                        {ScriptLine::call(scriptkind::ACTOR, 0, 0, {1}),
                         ScriptLine::call(scriptkind::ACTOR, 1, 2, {100, 200}),
                         ScriptLine::call(scriptkind::ACTOR, 2, 7, {}),
                         ScriptLine::call(scriptkind::TRIGGER, 0, 0, {0}),
                         ScriptLine::call(scriptkind::ACTOR, 9, 0, {1}),
                         ScriptLine::set(scriptkind::ACTOR, 0, 1, 55),
                         ScriptLine::set(scriptkind::LEVEL, 0, 256, 1),
                         ScriptLine::set(scriptkind::LEVEL, 0, -1, 1)}}});
    // Switched off first, so that finding it active afterwards can only come from the script's
    // call of method 0 with 1.
    stage.actor(0).SetActive(false);
    stage.app->METHOD_EXECUTESCRIPT(0);
    stage.app->METHOD_EXECUTESCRIPT(5); // no such script: nothing
    EXPECT_TRUE(stage.actor(0).IsActivate());
    EXPECT_FLOAT_EQ(100.0f, stage.actor(1).m_vPosition.X);
    // The second parameter is negated on its way into Z: 200 in the script becomes -200 in the
    // world.
    EXPECT_FLOAT_EQ(-200.0f, stage.actor(1).m_vPosition.Z);
    EXPECT_EQ(std::vector<int>{7}, stage.actor(2).calls); // passed on, nothing in the base
    // For a trigger, method 0 with 0 means disable, so the flag becomes 1.
    EXPECT_EQ(1, stage.level.db.GetTriggers()->GetTriggerFromID(0)->m_nDisabled);
    EXPECT_EQ(55, stage.actor(0).PROPERTY_GET(1));
    // Variable 255 still reads 0, so the write to 256 was dropped and not moved down to the last
    // variable.
    EXPECT_EQ(0, stage.var(255));
}

TEST(LevelScript, NestedScriptResetsTheConditionState)
{
    // Script 0: IF (false) run script 1, mark 1 ELSE mark 2 ENDIF. Script 1 is
    // outside any IF, so after it returns the outer lines run unconditionally.
    ScriptStage stage({{0,
                        {ScriptLine::test(ScriptLine::IF, scriptkind::ACTOR, 0, 0, ScriptLine::EQUAL, 0),
                         ScriptLine::call(scriptkind::LEVEL, 0, 4, {1}), mark(1, 1),
                         ScriptLine::control(ScriptLine::ELSE),
                         mark(2, 1), ScriptLine::control(ScriptLine::ENDIF)}},
                       {1, {mark(3, 1)}}});
    // Property 0 of actor 0 is 0 by default, so the IF holds and method 4 runs script 1, which
    // sets variable 3 before this call returns.
    stage.app->METHOD_EXECUTESCRIPT(0);
    EXPECT_EQ(1, stage.var(3));
    EXPECT_EQ(1, stage.var(1));
    // ELSE after the reset: the condition is true, so its lines are skipped.
    EXPECT_EQ(0, stage.var(2));
}

TEST(LevelScript, ScriptsRunningScriptsTakeTimeOfTheirLines)
{
    // Script 0 runs itself twice on each level: unbounded, it would run 2^32
    // times. Scripts 1 to 31 each run the next and mark it: a chain as deep
    // as scripts nest runs whole.
    std::vector<LevelScript> scripts = {{0, {ScriptLine::call(scriptkind::LEVEL, 0, 4, {0}),
                                             ScriptLine::call(scriptkind::LEVEL, 0, 4, {0}), mark(0, 1)}}};
    // Script i marks variable i and then runs script i + 1, so a chain cut short shows as the
    // first variable left at 0. Script 31 asks for script 32, which the stage does not have.
    for (int i = 1; i < 32; ++i)
        scripts.push_back({i, {mark(i, 1), ScriptLine::call(scriptkind::LEVEL, 0, 4, {i + 1})}});
    ScriptStage stage(scripts);
    stage.app->METHOD_EXECUTESCRIPT(0);
    // The mark is the last line of script 0, so it is set only if some level gets past both of its
    // calls to itself.
    EXPECT_EQ(1, stage.var(0));
    stage.app->METHOD_EXECUTESCRIPT(1);
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(1, stage.var(i)) << i;
}

TEST(LevelScript, Timers)
{
    // Method 6 takes a script and a delay in frames counted from the request. Method 5, asked at
    // frame 0 with {3, 3}, runs script 3 at frame 3.
    ScriptStage stage({{0, {ScriptLine::call(scriptkind::LEVEL, 0, 6, {1, 1}),
                            ScriptLine::call(scriptkind::LEVEL, 0, 6, {2, 0}),
                            ScriptLine::call(scriptkind::LEVEL, 0, 5, {3, 3})}},
                       {1, {mark(1, 1)}},
                       {2, {mark(2, 1)}},
                       {3, {mark(3, 1)}},
                       {4, {[] {
                            ScriptLine l = mark(4, 0);
                            l.w[4] = 1; l.w[5] = scriptkind::LEVEL; l.w[7] = 4;
                            return l;
                        }()}},
                       {5, {}}});
    stage.app->Start(0);
    stage.app->METHOD_EXECUTESCRIPT(0);
    struct Frame {
        int v1, v2, v3;
    };
    // Frame 1: script 1 (due 0 + 1); script 2 was due at frame 0, already past.
    const Frame frames[] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 1}};
    for (const Frame& f : frames) {
        stage.app->Update();
        SCOPED_TRACE(stage.app->m_nFrameCounter);
        EXPECT_EQ(f.v1, stage.var(1));
        EXPECT_EQ(f.v2, stage.var(2));
        EXPECT_EQ(f.v3, stage.var(3));
    }
    // Script 2's timer, due at a frame already past, never fires and keeps
    // its slot: seven more fill the eight, and the next request is dropped.
    stage.app->SetMyProperty(3, 0);
    // Script 5 is empty, so these timers take up slots without touching a variable. Requested at
    // frame 4 with a delay of 10, they fire at frame 14.
    int p[2] = {5, 10};
    for (int i = 0; i < 7; ++i)
        stage.app->ExecuteMethod(6, 2, p);
    // If this request were accepted it would also fire at frame 14, within the twelve updates
    // below that end at frame 16. Variable 3 staying 0 therefore shows that it was dropped.
    p[0] = 3;
    stage.app->ExecuteMethod(6, 2, p);
    for (int i = 0; i < 12; ++i)
        stage.app->Update();
    EXPECT_EQ(0, stage.var(3));
    EXPECT_EQ(0, stage.var(2));
    p[0] = 3;
    p[1] = 1;
    stage.app->ExecuteMethod(6, 2, p); // the seven have fired: room again
    stage.app->Update();
    EXPECT_EQ(1, stage.var(3));
}

TEST(LevelScript, EventScriptsChoiceAndStart)
{
    // Each pair is an event key and a script number. Keys 11 and 13 carry event scripts 0 and 2,
    // run by Start; keys 27 and 28 carry event scripts 9 and 10, run by the two answers to a
    // choice.
    ScriptStage stage({{0, {mark(0, 1)}}, {1, {mark(1, 1)}}, {2, {mark(2, 1)}}, {3, {mark(3, 1)}}, {4, {mark(4, 1)}}},
                      {{11, 0}, {13, 2}, {27, 3}, {28, 4}});
    stage.app->Start(1); // event script 2, then event script 0
    EXPECT_EQ(1, stage.var(2));
    EXPECT_EQ(1, stage.var(0));
    // Method 25 goes by its parameter count: three parameters put the choice, a single one answers
    // it. The answer's script runs in the next Update.
    int choose[3] = {7, 1, 2};
    stage.app->ExecuteMethod(25, 3, choose);
    stage.app->Update();
    EXPECT_EQ(0, stage.var(3) + stage.var(4)); // no answer yet
    int answer[1] = {-1};
    stage.app->ExecuteMethod(25, 1, answer);
    stage.app->Update();
    EXPECT_EQ(0, stage.var(3));
    EXPECT_EQ(1, stage.var(4)); // answer 1: event script 10
    stage.app->ExecuteMethod(25, 3, choose);
    // Written straight into the field, as an alternative to method 25. The choice has to be put
    // again first, because the earlier one is already answered.
    stage.app->m_nChoiceAnswer = 0;
    stage.app->Update();
    EXPECT_EQ(1, stage.var(3)); // answer 0: event script 9
}

TEST(LevelScript, TriggerEnterFiresItsScriptOnce)
{
    LevelActor walker;
    walker.type = 26;
    walker.position = {10, 0, 0}; // inside at load: no entry until it leaves and comes back
    // The last three words are the trigger, the script and the direction, 1 for entering and 2 for
    // leaving. Entering trigger 0 thus records method 7 and leaving it records 8; a 9 would mean
    // that the event of the absent trigger had fired.
    walker.events = {{3, 0, 2, 1}, {3, 0, 3, 2}, {3, 5, 4, 1}}; // trigger 5 does not exist
    // Scripts 0 and 1 are the ones the stage's group names. They stay empty here so that the group
    // cannot add to the recorded calls.
    ScriptStage stage({{0, {}},
                       {1, {}},
                       {2, {ScriptLine::call(scriptkind::ACTOR, 0, 7)}},
                       {3, {ScriptLine::call(scriptkind::ACTOR, 0, 8)}},
                       {4, {ScriptLine::call(scriptkind::ACTOR, 0, 9)}}},
                      {}, {walker});
    RecordingActor& a = stage.actor(0);
    struct Step {
        float x;
        std::vector<int> calls;
    };
    // The lists are cumulative, since calls is not cleared between steps. Going from 40 to 60
    // leaves and adds 8, 200 to 0 enters and adds 7, and 49 to -51 leaves again and adds another
    // 8.
    const Step steps[] = {
        {10, {}}, {40, {}}, {60, {8}}, {200, {8}}, {0, {8, 7}}, {-30, {8, 7}}, {49, {8, 7}}, {-51, {8, 7, 8}},
    };
    for (const Step& s : steps) {
        a.m_vPosition.X = s.x;
        stage.level.db.Update(30.0f);
        EXPECT_EQ(s.calls, a.calls) << "at x " << s.x;
    }
    // An inactive actor's record is not updated: no events.
    a.SetActive(false);
    // Going from -51 to 0 would be an entry and would add a 7 if the record were updated.
    a.m_vPosition.X = 0;
    stage.level.db.Update(30.0f);
    EXPECT_EQ((std::vector<int>{8, 7, 8}), a.calls);
}

TEST(LevelScript, GroupFiresOnceWhenNoMemberIsActive)
{
    ScriptStage stage({{0, {mark(8, 1)}}, {1, {ScriptLine::call(scriptkind::LEVEL, 0, 4, {2})}}, {2, {mark(7, 1)}}});
    CGameObject_ActorsGroup* group = stage.level.db.GetActorsGroups()->GetActorsGroupFromID(0);
    // Both members must be active before the first update, or the group would already count as
    // finished.
    stage.actor(1).SetActive(true);
    stage.actor(2).SetActive(true);
    group->Update();
    EXPECT_EQ(0, stage.var(7));
    stage.actor(1).SetActive(false);
    group->Update();
    EXPECT_EQ(0, stage.var(7));
    stage.actor(2).SetActive(false);
    group->Update();
    EXPECT_EQ(1, stage.var(7)); // the first key-1 event's script
    EXPECT_EQ(0, stage.var(8));
    // Clears the mark, so that a second firing would be seen.
    stage.app->SetMyProperty(7, 0);
    group->Update();
    EXPECT_EQ(0, stage.var(7)); // fired once
    int on = 1;
    group->ExecuteMethod(0, 1, &on);
    EXPECT_TRUE(stage.actor(1).IsActivate() && stage.actor(2).IsActivate());
    // Method 1 runs the event's script on request, although the group has already fired once.
    // Variable 7 was cleared above, so its 1 comes from this new run.
    group->ExecuteMethod(1, 0, nullptr);
    EXPECT_EQ(1, stage.var(7));
}

TEST(LevelScript, FreezeRunsOnlyTheKeptActor)
{
    ScriptStage stage(std::vector<LevelScript>{{0, {}}});
    CGameObjectManager& db = stage.level.db;
    for (int i = 0; i < 3; ++i)
        stage.actor(i).SetActive(true);
    // Actor 1 is the one exempted from the freeze; the frame time each actor last received tells
    // which of them ran.
    db.GetActors()->EnableFreeze(1, &stage.actor(1));
    db.Update(30.0f);
    EXPECT_FLOAT_EQ(0.0f, stage.actor(0).m_fFrameTime);
    EXPECT_FLOAT_EQ(30.0f, stage.actor(1).m_fFrameTime);
    int off = 0;
    // Method 35 with 0 lifts the freeze. The next update passes 60 instead of 30, so actor 0's
    // value must come from that update.
    stage.app->ExecuteMethod(35, 1, &off);
    db.Update(60.0f);
    EXPECT_FLOAT_EQ(60.0f, stage.actor(0).m_fFrameTime);
}

} // namespace

namespace {

TEST(LevelObject, DialogueLensFlareAndNextPageMethods)
{
    std::unique_ptr<CGame> game(new CGame);
    std::unique_ptr<CGamePlay> play(new CGamePlay);
    play->m_pDialog = new CCDialog;
    game->m_pGamePlay = play.get();
    CSpecialFXManager effects(game.get());
    game->m_pSFXManager = &effects;
    CGameObject_Application app;

    // The first three values arrive as text ID, speaker and font slot. With the last two at 0, the
    // opening animation is on and the closing one off.
    int dialogue[5] = {7, 2, 1, 0, 0};
    app.ExecuteMethod(9, 5, dialogue);
    CCDialog& box = *play->m_pDialog;
    EXPECT_EQ(7, box.m_nTextId);
    EXPECT_EQ(2, box.m_eSpeaker);
    EXPECT_EQ(1, box.m_nFontSlot);
    EXPECT_EQ(1, box.m_bOpenAnim);
    EXPECT_EQ(0, box.m_bCloseAnim);

    int flare[5] = {0};
    app.ExecuteMethod(20, 1, flare);
    EXPECT_EQ(0, effects.m_nLensFlareOn);
    flare[0] = 1;
    app.ExecuteMethod(20, 1, flare);
    EXPECT_EQ(1, effects.m_nLensFlareOn);

    // Nine lines, the first page of three shown: the page turns only while
    // the box shows its text and neither opens nor closes.
    box.m_nLineCount = 9;
    box.m_nNextPageStart = 3;
    int none[5] = {0};
    struct Case {
        unsigned char visible, opening, closing;
        int pageStart;
    };
    const Case cases[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 3}};
    for (const Case& c : cases) {
        // A page turn moves this to m_nNextPageStart, so it is put back to 0 before each row.
        box.m_nPageStart = 0;
        box.m_bTextVisible = c.visible;
        box.m_bOpening = c.opening;
        box.m_bClosing = c.closing;
        app.ExecuteMethod(32, 0, none);
        EXPECT_EQ(c.pageStart, box.m_nPageStart);
    }
    // Locals are destroyed in reverse order, so effects and play go before game, which must not
    // keep pointers to them. The cleared gameplay pointer also sets up the two calls below.
    game->m_pSFXManager = nullptr;
    game->m_pGamePlay = nullptr;

    // Without a gameplay object the dialogue and page methods do nothing.
    app.ExecuteMethod(9, 5, dialogue);
    app.ExecuteMethod(32, 0, none);
}

TEST(LevelObject, TheOgreChallengeStartsOnlyWhileItsSavedFlagIsClear)
{
    struct Case {
        int on;
        char savedFlag;
        bool starts;
    };
    // The last row shows that a first parameter of 2 starts the challenge just as 1 does.
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << ", flag " << int(c.savedFlag));
        std::unique_ptr<CGame> game(new CGame);
        std::unique_ptr<CGamePlay> play(new CGamePlay);
        play->m_pHUD = new HUD;
        game->m_pGamePlay = play.get();
        game->m_Setting[SETTING_OGRE_CHALLENGE] = c.savedFlag;
        CGameObject_Application app;
        int params[2] = {c.on, 12};
        app.ExecuteMethod(34, 2, params);
        const HUD& hud = *play->m_pHUD;
        EXPECT_EQ(c.starts, hud.m_bOgreActive);
        if (c.starts) {
            // The second parameter is kept as the challenge's script number.
            EXPECT_EQ(12, hud.m_nOgreScript);
            EXPECT_EQ(36, hud.m_nHintType);
        }
        game->m_pGamePlay = nullptr;
    }
}

TEST(LevelObject, StartingACinematicDropsTheHerosTrails)
{
    CAIManager ai;
    ai.InitializeAIManagerByStep();
    CActor_Hero hero;
    // Starts from a value other than -1, so that the reset of each slot can be seen.
    for (int& slot : hero.trailSlot)
        slot = 4;
    ai.m_pGameObjectManager->m_pHero = &hero;
    CGameObject_Application app;
    app.m_pManager = ai.m_pGameObjectManager;
    // The trails are dropped even though no cinematic starts, so the reset does not depend on
    // finding one.
    app.METHOD_EXECUTECINEMATIC(0, 0, 1, 0, 0); // the stage has no cinematic 0: none starts
    for (int slot : hero.trailSlot)
        EXPECT_EQ(-1, slot);
    EXPECT_FALSE(ai.m_pCinematicManager->IsCinematicRun());
    // The hero is declared after ai and destroyed before it, so the manager must let go of the
    // pointer first.
    ai.m_pGameObjectManager->m_pHero = nullptr;
}

} // namespace
