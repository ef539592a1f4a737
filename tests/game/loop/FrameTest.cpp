/*
 * Steps a directly built CGame through single OnMainLoop calls and checks what each frame leaves
 * behind in the sound engine, the touch and key input, the HUD and the menus. A typical test
 * enters a state, runs its loading frames, plants an input or a flag, runs one or two more frames
 * and reads the members. The session states fall into two groups: 5 to 8 return early from the
 * frame, while the others finish with an end block that drops touches and handles key 14. Pause
 * and Resume are called between frames, with results read through SoundProbe, which outlives the
 * game and is reset with it.
 */
#include "GameLoopFixture.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "GameMenus.h"
#include "CGameMiniGame.h"
#include "CGameObjectManager.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "HUD.h"
#include "PellixSoundManager.h"
#include "SoundFileNames.h"

namespace looptest {
namespace {

/// Plays the title music and a looping menu sound, so that pausing and resuming them shows.
void StartMusicAndEffect(CGame* game)
{
    // The sound manager exists only once a frame has run, so callers go through Enter first. The
    // Update at the end may count as a sound step, so a test that counts steps takes its baseline
    // after this call.
    const int music = 311, effect = 288;
    testsupport::SoundProbe::writeSound(SOUND_FILE_NAMES[music]);
    testsupport::SoundProbe::writeSound(SOUND_FILE_NAMES[effect]);
    // The game may have asked for them before they were written: a sound that
    // failed is looked for again only after the sounds are unloaded.
    game->m_pPellixManager->UnLoadSound(286, 290);
    game->m_pPellixManager->PlayMusic(music, true, 0.0f);
    game->m_pPellixManager->PlaySound(effect, true, 0.0f);
    game->m_pPellixManager->Update(0.0f); // both start playing
}

TEST_F(GameLoopTest, FirstFrameStartsTheSoundOnce)
{
    game->EnterState(3, 0, 0);
    EXPECT_EQ(nullptr, game->m_pPellixManager);
    game->OnMainLoop();
    ASSERT_NE(nullptr, game->m_pPellixManager);
    EXPECT_TRUE(game->m_bSoundStarted);
    // The pointer is kept because a second start would show as a different manager after the next
    // frame.
    CPellixManager* sound = game->m_pPellixManager;
    game->OnMainLoop();
    EXPECT_EQ(sound, game->m_pPellixManager);
    EXPECT_EQ(2, testsupport::SoundProbe::steps()); // updated on each frame, loading or not
}

TEST_F(GameLoopTest, SplashLoadsInSevenFramesThenRuns)
{
    game->EnterState(3, 0, 0);
    CHQGameWndSession* splash = Current();
    // The loading flag is read before each frame and the step after it: frame 7 still begins as
    // loading, ends with step 7 and clears the flag. Frame 8 is therefore the first to raise
    // m_nFrameCount, from 0 to 1.
    for (int frame = 1; frame <= 7; ++frame) {
        EXPECT_TRUE(splash->m_bLoading) << frame;
        game->OnMainLoop();
        EXPECT_EQ(frame, splash->m_nLoadingStep);
        EXPECT_EQ(0, splash->m_nFrameCount);
    }
    EXPECT_FALSE(splash->m_bLoading);
    game->OnMainLoop();
    EXPECT_EQ(1, splash->m_nFrameCount);
}

TEST_F(GameLoopTest, PlatformViewStatesLeaveSoundAndTouchesAlone)
{
    for (int state : { 5, 6, 7, 8 }) {
        SCOPED_TRACE(state);
        ResetGame();
        game->OnMainLoop(); // starts the sound
        // Taken before Enter, so whatever frames the state spends loading must leave the sound
        // alone too, not just the two run below.
        const int updates = testsupport::SoundProbe::steps();
        Enter(state);
        game->m_pMouseEventManager->PadTouchEvent(100, 100, this);
        game->m_pTouchPad->Touch(16);
        game->OnMainLoop();
        game->OnMainLoop();
        // Two frames have passed since the touch was queued; an end block in either of them would
        // have brought this to 0.
        EXPECT_EQ(1, game->m_pMouseEventManager->GetEventCount());
        EXPECT_EQ(1, game->m_pTouchPad->IsPadTouched(16));
        EXPECT_EQ(updates, testsupport::SoundProbe::steps());

        // Handing back to the menus ends that frame like any other.
        StopCurrent(0);
        // Exit code 0 leads from each of these four states to state 1, and the touches are already
        // gone when that same frame ends.
        EXPECT_EQ(1, game->m_nState);
        EXPECT_EQ(0, game->m_pMouseEventManager->GetEventCount());
        EXPECT_EQ(0, game->m_pTouchPad->IsPadTouched(16));
    }
}

TEST_F(GameLoopTest, HandOverFrameLeavesTouchesForThePlatformView)
{
    // The exit code is one more than the state it leads to: code 6 enters state 5, and code 9
    // enters state 8.
    for (unsigned int code : { 6u, 7u, 8u, 9u }) {
        SCOPED_TRACE(code);
        ResetGame();
        Enter(1);
        game->m_pMouseEventManager->PadTouchEvent(100, 100, this);
        game->m_pTouchPad->UnTouch(16);
        // A witness for the end block: had it run in the hand-over frame, this press would have
        // switched the debug overlay on.
        game->m_pPad->KeyClick(14, true);

        // The frame that enters the platform view returns before its end block.
        StopCurrent(code);
        EXPECT_EQ(static_cast<int>(code) - 1, game->m_nState);
        EXPECT_EQ(1, game->m_pMouseEventManager->GetEventCount());
        EXPECT_EQ(1, game->m_pTouchPad->IsPadUnTouched(16));
        EXPECT_FALSE(game->m_bDebugInfo);

        // The frame that hands back runs it: the touches go, the overlay stays off.
        RunUntilRunning();
        StopCurrent(0);
        EXPECT_EQ(1, game->m_nState);
        EXPECT_EQ(0, game->m_pMouseEventManager->GetEventCount());
        EXPECT_EQ(0, game->m_pTouchPad->IsPadUnTouched(16));
        EXPECT_FALSE(game->m_bDebugInfo);
    }
}

TEST_F(GameLoopTest, OtherStatesClearTouchesAtTheEndOfEveryFrame)
{
    for (int state : { 1, 2, 3, 9 }) {
        SCOPED_TRACE(state);
        ResetGame();
        // EnterState rather than Enter, which would run the loading frames before the touch is
        // queued.
        game->EnterState(state, 0, 0);
        game->m_pMouseEventManager->PadTouchEvent(100, 100, this);
        game->m_pTouchPad->UnTouch(16);
        game->OnMainLoop(); // a loading frame
        EXPECT_EQ(0, game->m_pMouseEventManager->GetEventCount());
        EXPECT_EQ(0, game->m_pTouchPad->IsPadUnTouched(16));
        RunUntilRunning();
        // A move event this time, so the clearing is shown for moves as well as for touches.
        game->m_pMouseEventManager->PadMoveEvent(100, 100, this);
        game->OnMainLoop(); // a running frame
        EXPECT_EQ(0, game->m_pMouseEventManager->GetEventCount());
    }
}

TEST_F(GameLoopTest, KeyFourteenTogglesTheDebugOverlay)
{
    game->EnterState(3, 0, 0);
    game->m_pPad->KeyClick(14, true);
    game->OnMainLoop(); // loading frame: the end block runs too
    EXPECT_TRUE(game->m_bDebugInfo);
    // Presses do not age while a session loads, so a key left down could flip the overlay again in
    // later loading frames. For the same reason its state is read below, after two running frames,
    // instead of being taken as still on.
    game->m_pPad->KeyClick(14, false);
    RunUntilRunning();
    game->OnMainLoop();
    game->OnMainLoop();
    const bool shown = game->m_bDebugInfo;
    game->m_pPad->KeyClick(14, true);
    game->OnMainLoop(); // pressed in this running frame
    EXPECT_NE(shown, game->m_bDebugInfo);
    game->OnMainLoop(); // aged: no second toggle
    EXPECT_NE(shown, game->m_bDebugInfo);
}

TEST_F(GameLoopTest, KeysAgeOnlyOnRunningFrames)
{
    game->EnterState(1, 0, 0);
    game->m_pPad->KeyClick(1, true);
    game->OnMainLoop();
    game->OnMainLoop();
    EXPECT_TRUE(game->IsKeyPressed(1)); // no UpdateKeyStatus while loading
    RunUntilRunning();
    game->OnMainLoop(); // the first running frame is the frame of the press
    EXPECT_TRUE(game->IsKeyPressed(1));
    // The second running frame turns the press into a hold: pressed becomes false while hold stays
    // true, until ClearKeyPress drops the hold as well.
    game->OnMainLoop();
    EXPECT_FALSE(game->IsKeyPressed(1));
    EXPECT_TRUE(game->IsKeyHold(1));
    game->ClearKeyPress();
    EXPECT_FALSE(game->IsKeyHold(1));
    EXPECT_EQ(0, game->GetCurrentMS());
}

TEST_F(GameLoopTest, StagePlayUpdatesHudAndPadOnlyWhenRunning)
{
    game->EnterState(2, 0, 0);
    game->OnMainLoop();
    // By the end of the second loading frame the session has built its HUD and on-screen pad,
    // though it is still loading.
    game->OnMainLoop();
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play->m_pHUD);
    ASSERT_NE(nullptr, play->m_pGamePad);
    HUD* hud = play->m_pHUD;
    EXPECT_EQ(0, hud->m_nCoinCounterFrames); // nothing while loading
    RunUntilRunning();
    ASSERT_TRUE(StopCinematic());
    // Read after StopCinematic, which runs a frame of its own that could move the counter.
    const int counted = hud->m_nCoinCounterFrames;
    // The HUD counts its frames while a hero exists, and reads the pause corner.
    CActorsManager actors;
    CActor_Hero hero;
    actors.m_pHero = &hero;
    // Puts the stage's own actors manager back even when an assertion leaves early. Locals are
    // destroyed in reverse order, so this runs before hero and actors go, and the AI manager is
    // not left pointing at either.
    struct Restore {
        CAIManager* ai;
        CActorsManager* own;
        ~Restore() { ai->m_pActorsManager = own; }
    } restore{game->m_pAIManager, game->m_pAIManager->m_pActorsManager};
    game->m_pAIManager->m_pActorsManager = &actors;
    game->m_pMouseEventManager->PadTouchEvent(10, 10, &hero);
    game->OnMainLoop();
    game->OnMainLoop();
    EXPECT_EQ(counted + 2, hud->m_nCoinCounterFrames);
    // The touch event is dropped at the end of the first frame, yet the control still counts as
    // held after the second.
    EXPECT_TRUE(hud->m_bHeld[HUD::CONTROL_PAUSE]);
}

// With no frame run there is no sound manager, so Pause and Resume have to work without one and
// must not create it.
TEST_F(GameLoopTest, PauseBeforeTheSoundOnlyMarksPaused)
{
    game->Pause();
    EXPECT_TRUE(game->m_bPaused);
    EXPECT_EQ(nullptr, game->m_pPellixManager);
    game->Resume();
    EXPECT_FALSE(game->m_bPaused);
}

TEST_F(GameLoopTest, PauseAndResumeInTheMenus)
{
    Enter(1);
    StartMusicAndEffect(game);
    const int updates = testsupport::SoundProbe::steps();
    game->Pause();
    EXPECT_TRUE(game->m_bPaused);
    EXPECT_TRUE(testsupport::SoundProbe::musicPaused());
    EXPECT_TRUE(testsupport::SoundProbe::soundPaused());
    game->Resume();
    EXPECT_FALSE(game->m_bPaused);
    EXPECT_FALSE(testsupport::SoundProbe::musicPaused());
    EXPECT_FALSE(testsupport::SoundProbe::soundPaused());
    // No frame runs in between, so both updates come from the Pause and Resume pair.
    EXPECT_EQ(updates + 2, testsupport::SoundProbe::steps());
}

TEST_F(GameLoopTest, ResumeDuringStagePlayOpensThePauseMenuOnce)
{
    Enter(2);
    ASSERT_TRUE(StopCinematic());
    StartMusicAndEffect(game);
    CGamePlay* play = game->m_pGamePlay;
    play->m_pGamePad->m_Button[0].down = true;
    game->Pause();
    game->Resume();
    EXPECT_TRUE(play->m_bLevelPause);
    ASSERT_NE(nullptr, play->m_pMenu);
    EXPECT_EQ(GAMEMENU_INGAME, MenuKind(play->m_pMenu));
    EXPECT_FALSE(play->m_pGamePad->m_Button[0].down); // the on-screen controls were let go
    EXPECT_TRUE(testsupport::SoundProbe::musicPaused()); // the pause menu keeps the music paused

    CGameMenuBase* menu = play->m_pMenu;
    // Pressed again as a marker: letting go of the controls belongs to opening the menu, so with
    // the menu already open the button must stay down.
    play->m_pGamePad->m_Button[0].down = true;
    game->Pause();
    game->Resume();
    EXPECT_EQ(menu, play->m_pMenu); // no second menu
    EXPECT_TRUE(play->m_pGamePad->m_Button[0].down);
    EXPECT_FALSE(testsupport::SoundProbe::soundPaused());
    EXPECT_TRUE(testsupport::SoundProbe::musicPaused());

    // With this flag set on the open menu, Resume restarts the music that it otherwise leaves
    // paused.
    menu->m_bResumeMusic = true;
    game->Pause();
    game->Resume();
    EXPECT_FALSE(testsupport::SoundProbe::musicPaused());
}

TEST_F(GameLoopTest, PauseAndResumeShowTheMusicPlayerOnTheHud)
{
    Enter(2);
    HUD* hud = game->m_pGamePlay->m_pHUD;
    ASSERT_NE(nullptr, hud);
    // The library state is shared beyond this game object, so it is set back to 0 on every way out
    // of the test.
    struct PlayerStops {
        ~PlayerStops() { testsupport::SoundProbe::library().setState(0); }
    } playerStops;
    testsupport::SoundProbe::library().setState(1);
    game->Pause();
    EXPECT_TRUE(hud->m_bIpodPlaying);
    // State 1 counts as playing and state 2 does not, so the flag shows whether Resume read the
    // library afresh or kept the value from Pause.
    testsupport::SoundProbe::library().setState(2);
    game->Resume();
    EXPECT_FALSE(hud->m_bIpodPlaying);
    testsupport::SoundProbe::library().setState(1);
    game->Resume(); // the pause menu is open now: the flag is refreshed all the same
    EXPECT_TRUE(hud->m_bIpodPlaying);
}

TEST_F(GameLoopTest, ResumeDoesNotOpenTheMenuWhileTheStageIsBusy)
{
    struct Case {
        const char* what;
        void (*setUp)(CGame*);
    };
    const Case cases[] = {
        { "loading", [](CGame* g) { g->m_pGamePlay->m_bLoading = true; } },
        { "cinematic", [](CGame* g) { g->m_pAIManager->m_pCinematicManager->m_bRunning = true; } },
        { "step-wise load", [](CGame* g) { g->m_pAIManager->m_pGameObjectManager->SetLoading(1); } },
        { "scene load in cinematic",
          [](CGame* g) { g->m_pAIManager->m_pGameCamera->SetLoadSceneInCinematic(1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGame();
        Enter(2);
        StartMusicAndEffect(game);
        // Applied after Enter, since the loading frames need the stage free to finish and could
        // overwrite the condition.
        c.setUp(game);
        game->Pause();
        game->Resume();
        EXPECT_EQ(nullptr, game->m_pGamePlay->m_pMenu);
        EXPECT_FALSE(game->m_pGamePlay->m_bLevelPause);
        // With no menu opened to hold the music, Resume has to bring back both the effect and the
        // music.
        EXPECT_FALSE(testsupport::SoundProbe::soundPaused());
        EXPECT_FALSE(testsupport::SoundProbe::musicPaused());
    }
}

TEST_F(GameLoopTest, ResumeWhileAStageChangeWaitsForTheBlackScreenLeavesItsStoppedMusicStopped)
{
    Enter(2);
    ASSERT_TRUE(StopCinematic());
    StartMusicAndEffect(game);
    ASSERT_EQ(1, testsupport::SoundProbe::emitters(2, 1)) << "the music plays";
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    db->SetLoadScene(0, 0, true); // stops every sound and music
    // Gives the engine a step to carry out the stop before the emitters are counted. The Update
    // after Resume does the same for a restart, which would otherwise go unnoticed.
    game->m_pPellixManager->Update(0.0f);
    ASSERT_EQ(0, testsupport::SoundProbe::emitters(2, 1));
    game->Pause();
    game->Resume();
    game->m_pPellixManager->Update(0.0f);
    EXPECT_EQ(nullptr, game->m_pGamePlay->m_pMenu) << "no pause menu over a stage change";
    EXPECT_FALSE(game->m_pGamePlay->m_bLevelPause);
    EXPECT_EQ(0, testsupport::SoundProbe::emitters(2, 1)) << "the stopped music started again";
}

TEST_F(GameLoopTest, ResumeInAMiniGame)
{
    struct Case {
        int miniGameState;
        bool menuOpen;
        bool pauseMenuOpened;
        bool musicResumed;
    };
    const Case cases[] = {
        { 2, false, true, false },  // playing: its pause menu opens
        { 0, false, false, true },  // not playing yet: it resumes
        { 1, false, false, true },
        { 2, true, false, false },  // a menu is open: nothing resumes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.miniGameState << " menu " << c.menuOpen);
        ResetGame();
        Enter(9);
        StartMusicAndEffect(game);
        CGameMiniGame* mini = game->m_pMiniGame;
        // Set by hand after loading, so the mini-game need not be played to reach the state. Only
        // 2 counts as playing: states 0 and 1 simply resume their music.
        mini->m_nMiniGameState = c.miniGameState;
        if (c.menuOpen)
            mini->EnterGameMenu(3, 0);
        game->Pause();
        game->Resume();
        // Type 16 is the mini-game's pause menu. In the last case the menu opened beforehand has
        // type 3, so Resume must neither replace it nor set m_bPause, and the music stays paused.
        EXPECT_EQ(c.pauseMenuOpened, mini->m_nMenuType == 16);
        EXPECT_EQ(c.pauseMenuOpened, mini->m_bPause);
        EXPECT_EQ(c.musicResumed, !testsupport::SoundProbe::musicPaused());
    }
}

TEST_F(GameLoopTest, OnDestroyTwiceDeletesNothingTwice)
{
    Enter(2);
    game->OnMainLoop();
    game->OnDestroy();
    // The cleared pointers are what make a repeated call harmless, since deleting null does
    // nothing.
    EXPECT_EQ(nullptr, game->m_pGamePlay);
    EXPECT_EQ(nullptr, game->m_pPad);
    EXPECT_EQ(nullptr, game->m_pPellixManager);
    EXPECT_EQ(nullptr, game->m_pZozDevice);
    game->OnDestroy();
    // The destructor runs it a third time.
}

TEST_F(GameLoopTest, DestroyFreesTheSessionOfEveryState)
{
    for (int state = 1; state <= 9; ++state) {
        ResetGame();
        // No frame runs, so each session is freed before it has loaded anything. The next
        // ResetGame frees it, and TearDown frees the one for state 9.
        game->EnterState(state, 0, 0);
    }
    // Leak checking at exit shows a session that was not freed.
}

TEST_F(GameLoopTest, GameObjectRegistersItselfAndItsRandomGenerator)
{
    EXPECT_EQ(game, CGame::GetGame());
    EXPECT_EQ(&game->m_Random, CRandom::GetRandom());
    // These are the values a new game starts with, read before any EnterState call.
    EXPECT_EQ(3, game->m_nState);
    EXPECT_EQ(2, game->m_nMiniGameTurn);
    // Both registrations must be withdrawn with the game, or the static getters would hand out
    // pointers into freed memory.
    DestroyGame();
    EXPECT_EQ(nullptr, CGame::GetGame());
    EXPECT_EQ(nullptr, CRandom::GetRandom());
    BuildGame();
}

} // namespace
} // namespace looptest
