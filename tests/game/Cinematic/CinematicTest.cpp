#include "CAIManager.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCDialog.h"
#include "CCinematicBlack.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CCinematic.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CBackGround.h"
#include "CGamePad.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "LevelValues.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace fixtures;
using zoz::core::vector3df;

namespace {

class ScriptedActor : public CActorBase {
public:
    void ExecuteMethod(int method, int count, int* params) override
    {
        calls.push_back(method);
        CActorBase::ExecuteMethod(method, count, params);
    }
    bool IsCinematicCanRun() override { return canRun; }
    void SetEnvMap(zoz::scene::ISceneNode*, bool on, int rim) override { envMaps.push_back(on ? rim : -1); }
    std::vector<int> envMaps;
    void StartCinematic() override { ++starts; }
    void EndCinematic() override { ++ends; }

    std::vector<int> calls;
    bool canRun = true;
    int starts = 0, ends = 0;
};

// A stage world: AI manager with its database, camera, actors and
// cinematics, loaded from a level file whose actor records all get an actor.
struct World {
    CAIManager ai;
    /// Owned by the actors manager.
    std::vector<ScriptedActor*> actors;

    explicit World(const LevelWriter& level)
    {
        ai.InitializeAIManagerByStep();
        Bytes bytes = level.bytes();
        EXPECT_TRUE(db().LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        // The actors manager owns the actors; these take the factory's place.
        ai.m_pActorsManager->StartLoadActorsFromGameObjectManager();
        for (int i = 0; db().GetActors() && i < db().GetActors()->GetCount(); ++i) {
            actors.push_back(new ScriptedActor);
            ai.m_pActorsManager->m_ppActors[i] = actors.back();
            CGameObject_Actor* record = db().GetActors()->GetActorFromID(i);
            record->m_pActor = actors.back();
            actors.back()->m_pRecord = record;
            actors.back()->m_pAIManager = &ai;
            actors.back()->Initialize();
        }
    }
    CGameObjectManager& db() { return *ai.m_pGameObjectManager; }
    CCinematicManager& cinematics() { return *ai.m_pCinematicManager; }
    CGameCamera& camera() { return *ai.m_pGameCamera; }
    // One stage frame in the stage's order: cinematics first, then the
    // actors and the camera take their speeds.
    void frame()
    {
        cinematics().Update(30.0f);
        for (auto& a : actors)
            a->UpdateCinematic();
        camera().UpdateCamera();
    }
};

LevelActor walker()
{
    LevelActor a;
    a.type = 26;
    return a;
}

// Camera: keys 10 (eye P) and 40 (eye Q); actor 0: keys 0 and 20; events:
// script 0 at frame 5, script 1 at frame 30.
LevelCinematic keyedScene(int length)
{
    LevelCinematic c;
    c.length = length;
    c.threads = {
        {0, 0, {{10, {{0, {0, 0, 0}}, {1, {0, 0, -50}}}}, {40, {{0, {300, 30, -600}}, {1, {0, 0, -50}}}}}},
        {0, 2, {{0, {{0, {0, 0, 0}}}}, {20, {{0, {200, 0, -100}}, {1, {400, 0, -100}}}}}},
        {0, 1, {{5, {{0, {0}}}}, {30, {{0, {1}}}}}},
    };
    return c;
}

LevelWriter keyedLevel(int length, int extraCinematics = 0)
{
    std::vector<LevelCinematic> scenes = {keyedScene(length)};
    for (int i = 0; i < extraCinematics; ++i) {
        LevelCinematic c;
        c.length = 3;
        c.threads = {{0, 1, {{1, {{0, {2}}}}}}};
        scenes.push_back(c);
    }
    return LevelWriter()
        .actors({walker()})
        .cinematics(scenes)
        .application({})
        .scripts({{0, {ScriptLine::call(0, 0, 7)}}, {1, {ScriptLine::call(0, 0, 8)}}, {2, {ScriptLine::call(0, 0, 9)}}});
}

TEST(Cinematic, CameraAndActorMoveLinearlyBetweenKeys)
{
    World w(keyedLevel(50));
    ScriptedActor& actor = *w.actors[0];
    w.cinematics().StartCinematic(0, false, true, false, false);
    EXPECT_TRUE(w.cinematics().IsCinematicRun());
    EXPECT_TRUE(actor.m_bInCinematic);
    EXPECT_EQ(1, actor.starts);
    const vector3df p(0, 0, 0), q(300, 30, 600);
    for (int f = 0; f <= 40; ++f) {
        w.frame();
        SCOPED_TRACE(f);
        if (f >= 10 && f < 40) {
            ASSERT_TRUE(w.camera().m_vPosition.equals(p + (q - p) * ((f - 9) / 30.0f), 0.01f));
        }
        if (f < 20) {
            ASSERT_TRUE(actor.m_vPosition.equals(vector3df(10.0f, 0, 5.0f) * (float)(f + 1), 0.01f));
        }
    }
    EXPECT_TRUE(w.camera().m_vPosition.equals(q, 0.001f));
    EXPECT_TRUE(w.camera().m_vLookAt.equals(vector3df(0, 0, 50), 0.001f));
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(200, 0, 100), 0.001f));
    // The actor turns to face (400, 0, 100) from its key position: +x, 16384,
    // spread over the 20 frames of the lead-in and set at the key.
    EXPECT_EQ(16384, actor.m_nRotY);
    // After the last keys nothing moves any more.
    for (int f = 41; f < 45; ++f)
        w.frame();
    EXPECT_TRUE(w.camera().m_vPosition.equals(q, 0.001f));
    EXPECT_EQ((std::vector<int>{7, 8}), actor.calls);
    for (int f = 45; f < 50; ++f)
        w.frame();
    EXPECT_FALSE(w.cinematics().IsCinematicRun()); // stopped at its length
    EXPECT_FALSE(actor.m_bInCinematic);
    EXPECT_EQ(1, actor.ends);
}

TEST(Cinematic, PositionsAtTheEndsOfTheIntRangeAreHeldAtTheLevelBound)
{
    // The actor is put on the ground at a point as far out as a file can
    // give, then walks to the opposite corner in four frames.
    LevelCinematic c;
    c.length = 10;
    c.threads = {{0, 2, {{0, {{11, {1}}, {0, {INT_MAX, 0, INT_MIN}}}},
                         {4, {{11, {0}}, {0, {INT_MIN, INT_MAX, INT_MAX}}}}}}};
    World w(LevelWriter().actors({walker()}).cinematics({c}).application({}));
    w.cinematics().StartCinematic(0, false, true, false, false);
    const float b = (float)LEVEL_WORLD_BOUND;
    w.frame(); // at (b, 0, b) (z negated on load), then a quarter of the way
    EXPECT_EQ(vector3df(b / 2, b / 4, b / 2), w.actors[0]->m_vPosition);
    for (int f = 0; f < 4; ++f)
        w.frame();
    EXPECT_EQ(vector3df(-b, b, -b), w.actors[0]->m_vPosition);
}

TEST(Cinematic, SkipRunsTheRemainingCommandsOnce)
{
    World w(keyedLevel(50));
    ScriptedActor& actor = *w.actors[0];
    w.cinematics().StartCinematic(0, false, true, false, false);
    for (int f = 0; f < 12; ++f)
        w.frame();
    EXPECT_EQ(std::vector<int>{7}, actor.calls);
    w.cinematics().SkipCinematic();
    EXPECT_EQ((std::vector<int>{7, 8}), actor.calls); // script 1 once, script 0 not again
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_TRUE(w.cinematics().GetCinematic(0)->m_bSkipped);
    EXPECT_TRUE(w.camera().m_vPosition.equals(vector3df(300, 30, 600), 0.001f)); // the last keyed places
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(200, 0, 100), 0.001f));
    EXPECT_EQ(1, actor.ends);
    w.frame();
    EXPECT_EQ((std::vector<int>{7, 8}), actor.calls);
}

TEST(Cinematic, UnskippableAndLoopingCinematics)
{
    World w(keyedLevel(50));
    w.cinematics().StartCinematic(0, false, false, false, false);
    w.cinematics().SkipCinematic();
    EXPECT_TRUE(w.cinematics().IsCinematicRun());

    World looping(keyedLevel(8));
    ScriptedActor& actor = *looping.actors[0];
    looping.cinematics().StartCinematic(0, true, true, false, false);
    for (int f = 0; f < 20; ++f)
        looping.frame();
    EXPECT_TRUE(looping.cinematics().IsCinematicRun());
    EXPECT_EQ((std::vector<int>{7, 7}), actor.calls); // frame 5 of passes one and two
    looping.cinematics().SkipCinematic(); // one pass at most, then it ends
    EXPECT_FALSE(looping.cinematics().IsCinematicRun());
    EXPECT_EQ((std::vector<int>{7, 7, 7}), actor.calls);
}

// An event key that runs level script 0, 1 or 2 (calls 7, 8, 9 on actor 0).
CinematicKey scriptKey(int frame, int script)
{
    return CinematicKey{frame, {{0, {script}}}};
}

LevelWriter eventLevel(int length, std::vector<std::vector<CinematicKey>> threads)
{
    LevelCinematic c;
    c.length = length;
    for (std::vector<CinematicKey>& keys : threads)
        c.threads.push_back({0, 1, std::move(keys)});
    return LevelWriter()
        .actors({walker()})
        .cinematics({c})
        .application({})
        .scripts({{0, {ScriptLine::call(0, 0, 7)}}, {1, {ScriptLine::call(0, 0, 8)}}, {2, {ScriptLine::call(0, 0, 9)}}});
}

TEST(Cinematic, SkippingRunsWhatPlayingRuns)
{
    struct Case {
        const char* name;
        int length;
        bool looping;
        std::vector<std::vector<CinematicKey>> threads;
    };
    const Case cases[] = {
        {"in order", 40, false, {{scriptKey(5, 0), scriptKey(30, 1)}, {scriptKey(5, 2)}}},
        // Frame 5 finds the key of frame 30 first and runs nothing.
        {"out of order", 40, false, {{scriptKey(30, 0), scriptKey(5, 1), scriptKey(35, 2)}}},
        {"one frame twice", 40, false, {{scriptKey(5, 0), scriptKey(5, 1), scriptKey(6, 2)}, {scriptKey(6, 0)}}},
        {"past the length", 10, false, {{scriptKey(0, 1), scriptKey(9, 0), scriptKey(10, 2)}}},
        {"no length", 0, false, {{scriptKey(0, 1), scriptKey(1, 0)}}},
        {"looping", 10, true, {{scriptKey(0, 0), scriptKey(9, 1)}, {scriptKey(4, 2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World played(eventLevel(c.length, c.threads));
        played.cinematics().StartCinematic(0, c.looping, true, false, false);
        for (int f = 0; f < (c.length > 0 ? c.length : 1) && played.cinematics().IsCinematicRun(); ++f)
            played.frame();
        World skipped(eventLevel(c.length, c.threads));
        skipped.cinematics().StartCinematic(0, c.looping, true, false, false);
        skipped.cinematics().SkipCinematic();
        EXPECT_EQ(played.actors[0]->calls, skipped.actors[0]->calls);
        EXPECT_FALSE(skipped.cinematics().IsCinematicRun());
        EXPECT_EQ(played.cinematics().IsCinematicRun(), c.looping);
    }
}

TEST(Cinematic, SkippingTakesTimeOfTheKeysNotOfTheLength)
{
    // The file's length is near the largest frame; the one key lies far on.
    World w(eventLevel(INT_MAX, {{scriptKey(2000000000, 1)}, {}, {scriptKey(2000000001, 2)}}));
    w.cinematics().StartCinematic(0, true, true, false, false);
    // Stepping through two billion frames one by one would never end here.
    w.cinematics().SkipCinematic();
    EXPECT_EQ((std::vector<int>{8, 9}), w.actors[0]->calls);
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
}

TEST(Cinematic, RequestsQueueAndWaitForTheHero)
{
    World w(keyedLevel(50, 1));
    ScriptedActor& actor = *w.actors[0];
    w.cinematics().StartCinematic(-1, false, true, false, false);
    w.cinematics().StartCinematic(7, false, true, false, false);
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    w.cinematics().StartCinematic(0, false, true, false, false);
    w.cinematics().StartCinematic(1, false, true, false, false); // queued
    w.cinematics().SkipCinematic();
    EXPECT_TRUE(w.cinematics().IsCinematicRun()); // the queued one started at once
    EXPECT_EQ(w.cinematics().GetCinematic(1), w.cinematics().m_pCurrent);
    for (int f = 0; f < 3; ++f)
        w.frame();
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_EQ((std::vector<int>{7, 8, 9}), actor.calls);

    // A hero that cannot run a cinematic holds a foreground request.
    struct BusyHero : CActor_Hero {
        bool IsCinematicCanRun() override { return canRun; }
        bool canRun = false;
    } hero;
    w.ai.m_pActorsManager->m_pHero = &hero;
    w.cinematics().StartCinematic(1, false, true, false, false);
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_TRUE(w.cinematics().m_bPending);
    w.frame();
    w.frame();
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    hero.canRun = true;
    w.frame(); // starts; nothing else this frame
    EXPECT_TRUE(w.cinematics().IsCinematicRun());
    EXPECT_EQ((std::vector<int>{7, 8, 9}), actor.calls);
    w.frame();
    w.frame();
    EXPECT_EQ((std::vector<int>{7, 8, 9, 9}), actor.calls);
    w.ai.m_pActorsManager->m_pHero = nullptr;
}

TEST(Cinematic, AQueuedRequestDoesNotOutliveTheStagesCinematics)
{
    const LevelWriter level = keyedLevel(50, 1);
    World w(level);
    w.cinematics().StartCinematic(0, false, true, false, false);
    w.cinematics().StartCinematic(1, false, true, false, false); // queued
    // The next stage loads its own cinematics over these.
    Bytes bytes = level.bytes();
    ASSERT_TRUE(w.db().LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
    w.cinematics().StartCinematic(0, false, true, false, false);
    w.cinematics().SkipCinematic();
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_EQ(nullptr, w.cinematics().m_pCurrent);
}

TEST(Cinematic, CommandsWithTooFewArgumentsAndMissingActorsAreSkipped)
{
    LevelCinematic c;
    c.length = 5;
    c.threads = {
        {0, 0, {{0, {{0, {1, 2}}, {11, {500}}, {11, {30, 1, 2, 3}}}}}}, // short position; short and sub-frame timed moves
        {0, 2, {{0, {{0, {1}}, {6, {2}}, {15, {1, 2, 3}}, {19, {}}}}}},
        {9, 2, {{0, {{0, {5, 5, 5}}}}}}, // no actor 9
        {0, 1, {{0, {{0, {}}, {0, {99}}}}}},
    };
    World w(LevelWriter().actors({walker()}).cinematics({c}).application({}));
    ScriptedActor& actor = *w.actors[0];
    w.cinematics().StartCinematic(0, false, true, false, false);
    for (int f = 0; f < 5; ++f)
        w.frame();
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_TRUE(w.camera().m_vPosition.equals(vector3df(0, 0, 0)));
    EXPECT_FALSE(w.camera().m_bTimedMove);
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(0, 0, 0)));
}

TEST(Cinematic, TheRimLightCommandSwitchesTheActorsNode)
{
    LevelCinematic c;
    c.length = 3;
    c.threads = {{0, 2, {{0, {{21, {1, 5}}}}, {1, {{21, {0, 7}}, {21, {1}}}}, {2, {{21, {2, 6}}}}}}};
    World w(LevelWriter().actors({walker()}).cinematics({c}).application({}));
    w.cinematics().StartCinematic(0, false, true, false, false);
    for (int f = 0; f < 3; ++f)
        w.frame();
    // On with rim 5, off (rim ignored), a short command skipped, on with rim 6.
    EXPECT_EQ((std::vector<int>{5, -1, 6}), w.actors[0]->envMaps);
}

// A game whose gameplay session has a dialogue box, for the cinematics'
// dialogue lines and bars.
struct Session {
    std::unique_ptr<CGame> game{new CGame};
    CGamePlay* play = new CGamePlay;
    Session()
    {
        play->m_pDialog = new CCDialog;
        game->m_pGamePlay = play;
    }
    ~Session()
    {
        game->m_pGamePlay = nullptr;
        delete play;
    }
    CCDialog& dialog() { return *play->m_pDialog; }
};

TEST(Cinematic, ForegroundCinematicsOpenTheBarsAndHoldBehindBlackUntilRevealed)
{
    Session session;
    World w(keyedLevel(50));
    ASSERT_NE(nullptr, w.cinematics().m_pCinematicBlack);
    CCinematicBlack& bars = *w.cinematics().m_pCinematicBlack;
    CCinematic* scene = w.cinematics().GetCinematic(0);

    // Background cinematics leave the bars alone.
    w.cinematics().StartCinematic(0, false, true, true, true);
    EXPECT_EQ(0, bars.m_bVisible);
    scene->Stop();

    w.cinematics().StartCinematic(0, false, true, true, false);
    EXPECT_EQ(CINEMATIC_BLACK_OPEN, bars.m_eStep);
    EXPECT_EQ(1, bars.m_bVisible);
    EXPECT_EQ(1, bars.m_bFade);
    for (int f = 0; f < 5; ++f)
        w.frame();
    EXPECT_EQ(0, scene->m_nCurrentFrame); // held behind the black screen
    bars.m_eStep = CINEMATIC_BLACK_FULL;
    w.frame();
    EXPECT_EQ(1, scene->m_nCurrentFrame);

    // The last cinematic closes them with the closing animation.
    w.cinematics().SkipCinematic();
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_EQ(CINEMATIC_BLACK_CLOSE, bars.m_eStep);
    EXPECT_EQ(1, bars.m_bVisible);
    EXPECT_EQ(1, bars.m_bFade);

    // Without fade the scene moves from the first frame; behind the stage's
    // opening black screen the bars vanish at once.
    w.cinematics().StartCinematic(0, false, true, false, false);
    w.frame();
    EXPECT_EQ(1, scene->m_nCurrentFrame);
    CBlackScreen black(session.game.get());
    black.m_nProgress = 1;
    session.game->m_pBlackScreen = &black;
    w.cinematics().SkipCinematic();
    session.game->m_pBlackScreen = nullptr;
    EXPECT_EQ(0, bars.m_bVisible);
    EXPECT_EQ(CINEMATIC_BLACK_CLOSE, bars.m_eStep);

    w.cinematics().ReleaseCinematics();
    EXPECT_EQ(nullptr, w.cinematics().m_pCinematicBlack);
}

LevelWriter dialogueLevel(int keepRunning)
{
    // Actor thread: a dialogue line at frame 2, a script call at frame 4.
    LevelCinematic c;
    c.length = 10;
    c.threads = {
        {0, 2, {{2, {{15, {1031, 3, 1, 0, 1000, 2000, 0, 0, keepRunning}}}}}},
        {0, 1, {{4, {{0, {0}}}}}},
    };
    return LevelWriter()
        .actors({walker()})
        .cinematics({c})
        .application({})
        .scripts({{0, {ScriptLine::call(0, 0, 7)}}});
}

TEST(Cinematic, ADialogueLineHoldsTheCinematicUntilTheBoxHasFinished)
{
    const struct {
        int keepRunning;
        int framesToScript;
    } cases[] = {{0, 7}, {1, 5}}; // held for the two frames the box still shows
    for (const auto& c : cases) {
        Session session;
        World w(dialogueLevel(c.keepRunning));
        CCDialog& dialog = session.dialog();
        w.cinematics().StartCinematic(0, false, true, false, false);
        for (int f = 0; f < 3; ++f)
            w.frame();
        EXPECT_EQ(1031, dialog.m_nTextId);
        EXPECT_EQ(3, dialog.m_eSpeaker);
        EXPECT_EQ(1, dialog.m_nFontSlot);
        EXPECT_EQ(1, dialog.m_bOpenAnim);
        EXPECT_EQ(0, dialog.m_bCloseAnim);
        EXPECT_FLOAT_EQ(1000.0f, dialog.m_fPageTimes[0]);
        EXPECT_FLOAT_EQ(2000.0f, dialog.m_fPageTimes[1]);
        EXPECT_EQ(c.keepRunning == 0, w.cinematics().GetCinematic(0)->m_bPaused);
        // The box finishes after two more frames.
        int frames = 3;
        while (w.actors[0]->calls.empty() && frames < 20) {
            if (frames == 5)
                dialog.m_bFinished = 1;
            w.frame();
            ++frames;
        }
        EXPECT_EQ(c.framesToScript, frames) << c.keepRunning;
    }
}

TEST(Cinematic, SkippingClosesTheDialogueBoxAndPlaysNoLines)
{
    Session session;
    World w(dialogueLevel(0));
    CCDialog& dialog = session.dialog();
    w.cinematics().StartCinematic(0, false, true, false, false);
    w.cinematics().SkipCinematic();
    EXPECT_EQ(-1, dialog.m_nTextId); // the line is not shown while skipping
    EXPECT_EQ(1, dialog.m_bFinished);
    EXPECT_EQ((std::vector<int>{7}), w.actors[0]->calls);
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
}

} // namespace

namespace {

TEST(Cinematic, EventShakesTheScreenAndPlayStopsWhileTheCinematicRuns)
{
    Session session;
    CSpecialFXManager effects(session.game.get());
    session.game->m_pSFXManager = &effects;
    CGamePad* pad = new CGamePad;
    pad->m_Button[0].down = true; // an attack held when the cinematic ends
    session.play->m_pGamePad = pad;
    session.play->m_bInPlay = 1;
    LevelCinematic c;
    c.length = 4;
    c.threads = {{0, 1, {{1, {{3, {12, 5}}}}, {2, {{3, {9}}}}}}}; // the second shake is short of arguments
    World w(LevelWriter().actors({walker()}).cinematics({c}).application({}));
    w.cinematics().StartCinematic(0, false, true, false, false);
    EXPECT_EQ(0, session.play->m_bInPlay);
    w.frame();
    EXPECT_FALSE(effects.m_Shake.bOn);
    w.frame();
    EXPECT_TRUE(effects.m_Shake.bOn);
    EXPECT_EQ(2, effects.m_nShakeType);
    EXPECT_EQ(12, effects.m_Shake.nAlternateAmplitude);
    EXPECT_EQ(20, effects.m_Shake.nAlternateDuration);
    effects.m_Shake.bOn = false;
    w.frame();
    EXPECT_FALSE(effects.m_Shake.bOn);
    EXPECT_EQ(0, session.play->m_bInPlay);
    EXPECT_TRUE(pad->m_Button[0].down);
    w.frame(); // the last frame stops it
    EXPECT_FALSE(w.cinematics().IsCinematicRun());
    EXPECT_EQ(1, session.play->m_bInPlay);
    EXPECT_FALSE(pad->m_Button[0].down);
    session.game->m_pSFXManager = nullptr;
}

TEST(Cinematic, AWalkOnTheGroundAimsAtTheGroundUnderItsNextKey)
{
    // Ground at 200 up to x 1500, at 500 from 1500 to 2500, none beyond.
    PhysMesh mesh;
    mesh.floor(-2000, -2000, 1500, 2000, 200);
    mesh.floor(1500, -2000, 2500, 2000, 500);
    const Bytes physics = PhysicsFile{{mesh}, {}}.bytes();
    struct Case {
        int targetX;
        float verticalSpeed; // per frame over the 10 frames to the next key
    };
    const Case cases[] = {{1000, 0.0f}, {2000, 30.0f}, {4000, 60.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.targetX);
        LevelCinematic c;
        c.length = 20;
        c.threads = {{0, 2, {{0, {{11, {1}}, {0, {0, 800, 0}}}}, {10, {{0, {k.targetX, 800, 0}}}}}}};
        World w(LevelWriter().actors({walker()}).cinematics({c}).application({}));
        CBackGround& background = *w.ai.m_pBackGround;
        background.m_pPhysics = new CTavrixPhysics(&background);
        ASSERT_EQ(0, background.m_pPhysics->LoadPhysicsFromMemory(physics.data(), physics.size(), 0, 0));
        ScriptedActor& actor = *w.actors[0];
        actor.m_pBackGround = &background;
        w.cinematics().StartCinematic(0, false, true, false, false);
        w.frame();
        // The key put the actor on the ground, and its first step keeps it
        // there; the lead-in aims at the ground under the next key.
        EXPECT_FLOAT_EQ(200.0f, actor.m_vPosition.Y);
        ASSERT_NE(nullptr, actor.m_pCinematicSpeed);
        EXPECT_FLOAT_EQ(k.targetX / 10.0f, actor.m_pCinematicSpeed[0]);
        EXPECT_FLOAT_EQ(k.verticalSpeed, actor.m_pCinematicSpeed[1]);
    }
}

} // namespace
