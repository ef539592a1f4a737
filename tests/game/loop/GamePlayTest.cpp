// The gameplay session over the sample stage: its loading screen, the
// frame time it gives the stage, the pause button, the stage's end, the
// ready-go countdown and the low-life hint.

#include "GameLoopFixture.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CCDialog.h"
#include "CCinematicBlack.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CCinematicManager.h"
#include "CGameMenuBase.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CSpecialFXManager.h"
#include "HUD.h"
#include "CTouchPad.h"
#include "TTimer.h"
#include "SampleStage.h"
#include "os.h"

namespace looptest {
namespace {

class GamePlayTest : public ClockedLoopTest {
protected:
    /// Enters the stage and plays it past its opening cinematic.
    CGamePlay* Play()
    {
        Enter(2);
        EXPECT_TRUE(StopCinematic());
        return game->m_pGamePlay;
    }
};

TEST_F(GamePlayTest, TheStageLoadsBehindItsScreenAndStartsOnATap)
{
    game->EnterState(2, 0, 0);
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play);
    int frames = 0;
    // A tap while the stage still loads does nothing (one in the frame of
    // the last step would count: the screen is finished when it is drawn).
    while (!play->m_bLoadFinished && frames < 100) {
        if (play->m_nLoadingStep < 6)
            game->m_pMouseEventManager->PadTouchEvent(240, 160, this);
        game->OnMainLoop();
        ++frames;
        if (!play->m_bLoadFinished) {
            EXPECT_TRUE(play->m_bLoading) << frames;
        }
    }
    ASSERT_TRUE(play->m_bLoadFinished);
    // Well over seven frames: the level file, the scenes and every actor
    // come in one step per frame.
    EXPECT_GT(frames, 9);
    EXPECT_NE(nullptr, game->m_pAIManager->m_pActorsManager->m_pHero);
    EXPECT_GE(play->m_nHintPage, 1);
    EXPECT_LE(play->m_nHintPage, 6);
    const int page = play->m_nHintPage;

    // The finished screen of a level's first stage waits for the player.
    for (int i = 0; i < 5; ++i)
        game->OnMainLoop();
    EXPECT_TRUE(play->m_bLoading);
    EXPECT_EQ(page, play->m_nHintPage);
    game->m_nPlayMode = 1;
    game->m_pMouseEventManager->PadTouchEvent(240, 160, this);
    game->OnMainLoop();
    EXPECT_FALSE(play->m_bLoading);
    EXPECT_EQ(2, game->m_nPlayMode);
}

TEST_F(GamePlayTest, TheOpeningCinematicPlaysThroughToTheCheckpoint)
{
    using L = fixtures::SampleStageLayout;
    Enter(2);
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play);
    CAIManager* ai = game->m_pAIManager;
    CCinematicManager* cinematics = ai->m_pCinematicManager;
    ASSERT_TRUE(cinematics->IsCinematicRun());
    bool bars = false, dialogue = false, dialogueDone = false;
    int frames = 0;
    while (cinematics->IsCinematicRun() && frames < 200) {
        m_now += 60;
        game->OnMainLoop();
        ++frames;
        bars = bars || (cinematics->m_pCinematicBlack && cinematics->m_pCinematicBlack->m_bVisible);
        const bool open = play->m_pDialog->m_nTextId >= 0 && !play->m_pDialog->m_bFinished;
        dialogue = dialogue || open;
        dialogueDone = dialogueDone || (dialogue && play->m_pDialog->m_bFinished);
    }
    EXPECT_FALSE(cinematics->IsCinematicRun());
    EXPECT_TRUE(bars);
    EXPECT_TRUE(dialogue);
    EXPECT_TRUE(dialogueDone); // its page time ran out and it closed
    // The hero was walked into the trigger, and the camera took the
    // checkpoint nearest to him as the one reached last.
    CActor_Hero* hero = ai->m_pActorsManager->GetHero();
    ASSERT_NE(nullptr, hero);
    CGameObject_Trigger* trigger = ai->m_pGameObjectManager->GetTriggers()->GetTriggerFromID(0);
    ASSERT_NE(nullptr, trigger);
    EXPECT_TRUE(trigger->IsPointInTrigger(&hero->m_vPosition)) << hero->m_vPosition.X;
    EXPECT_EQ(L::CHECKPOINT_NODE, ai->m_pGameCamera->m_nLastCheckpoint);
    EXPECT_EQ(CAMERAMODE_NORMAL, ai->m_pGameCamera->m_nMode);
}

TEST_F(GamePlayTest, EveryPassOfAPlayingFrameIsTimed)
{
    ASSERT_NE(nullptr, Play());
    TTimer::TMap.clear();
    m_now += 100;
    game->OnMainLoop();
    for (const char* name : {"3D_U", "3D_R", "2D_U", "2D_R", "ai_u", "sm_u"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, TTimer::TMap.count(name));
        EXPECT_EQ((int)m_now, TTimer::TMap[name].start);
        EXPECT_EQ((int)m_now, TTimer::TMap[name].end);
    }
    // During a cinematic the AI manager and the scene advance outside
    // their own scopes; the stage update is still measured.
    game->m_pAIManager->m_pCinematicManager->StartCinematic(0, false, true, false, false);
    const int before = (int)m_now;
    m_now += 100;
    game->OnMainLoop();
    EXPECT_EQ((int)m_now, TTimer::TMap["3D_U"].end);
    EXPECT_EQ((int)m_now, TTimer::TMap["2D_R"].end);
    EXPECT_EQ(before, TTimer::TMap["ai_u"].end);
    EXPECT_EQ(before, TTimer::TMap["sm_u"].end);
}

TEST_F(GamePlayTest, AMissingStageKeepsTheSessionLoading)
{
    game->m_nLoadStage = 33; // not in the bundle
    game->EnterState(2, 0, 0);
    for (int i = 0; i < 40; ++i)
        game->OnMainLoop();
    EXPECT_TRUE(game->m_pGamePlay->m_bLoading);
    EXPECT_FALSE(game->m_pGamePlay->m_bLoadFinished);
    EXPECT_EQ(2, game->m_pGamePlay->m_nLoadingStep); // the stage step runs again
}

TEST_F(GamePlayTest, TheFrameTimeIsClampedByFrameRateMode)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    struct Case {
        int mode;
        int elapsed;
        int frameTime;
    } cases[] = {
        {1, 10, 28}, {1, 28, 28}, {1, 29, 29}, {1, 300, 200},
        {0, 10, 50}, {0, 49, 50}, {0, 60, 60}, {0, 201, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " elapsed " << c.elapsed);
        game->m_pAIManager->SetAIFPSMode(c.mode);
        play->m_nLastUpdateTime = (int)m_now;
        m_now += c.elapsed;
        play->Update();
        EXPECT_EQ(c.frameTime, play->m_nFrameTime);
        EXPECT_EQ((int)m_now, play->m_nLastUpdateTime);
    }
}

TEST_F(GamePlayTest, ThePauseButtonOpensOnePauseMenu)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    game->m_pTouchPad->UnTouch(16);
    play->Update();
    EXPECT_TRUE(play->m_bLevelPause);
    ASSERT_NE(nullptr, play->m_pMenu);
    EXPECT_EQ(2, play->m_nMenuType);
    EXPECT_TRUE(play->m_bInGameMenu);
    CGameMenuBase* menu = play->m_pMenu;
    play->Update(); // let go again while the menu is open
    EXPECT_EQ(menu, play->m_pMenu);

    // The menu's exit request resumes the stage in the 2D drawing.
    game->m_pTouchPad->Clear();
    menu->m_bExit = true;
    play->Render2d();
    EXPECT_EQ(nullptr, play->m_pMenu);
    EXPECT_FALSE(play->m_bLevelPause);
    EXPECT_FALSE(play->m_bInGameMenu);
}

TEST_F(GamePlayTest, ThePauseMenuStopsTheWaterDropsAndItsFlagLastsUntilTheMenusClose)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    CSpecialFXManager* fx = game->m_pSFXManager;
    ASSERT_NE(nullptr, fx);
    // A menu of another kind opened first leaves the flag and the drops alone.
    fx->m_bBeadEffect = true;
    play->EnterGameMenu(12, 0);
    EXPECT_FALSE(play->m_bInGameMenu);
    EXPECT_TRUE(fx->m_bBeadEffect);
    play->EnterGameMenu(-1, 0);

    play->EnterGameMenu(2, 0);
    EXPECT_TRUE(play->m_bInGameMenu);
    EXPECT_FALSE(fx->m_bBeadEffect);
    // The pause menu's own menus keep the flag up.
    for (int kind : {3, 7, 18, 4}) {
        play->EnterGameMenu(kind, 0);
        EXPECT_TRUE(play->m_bInGameMenu) << kind;
    }
    play->EnterGameMenu(2, 0);
    EXPECT_TRUE(play->m_bInGameMenu);
    play->EnterGameMenu(-1, 0);
    EXPECT_FALSE(play->m_bInGameMenu);
    EXPECT_EQ(nullptr, play->m_pMenu);
}

TEST_F(GamePlayTest, TheKeyMessageHidesTheControlsOnlyWhileItShows)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    CActor_Hero* hero = game->m_pAIManager->m_pActorsManager->m_pHero;
    ASSERT_NE(nullptr, hero);
    const int heroType = hero->m_nType;
    const struct {
        const char* what;
        bool shown;
        int type;
        int heroType;
        bool hidden;
    } cases[] = {
        {"key message on screen", true, 43, heroType, true},
        {"key message ended", false, 43, heroType, false},
        {"another message on screen", true, 41, heroType, false},
        {"key message before the companion", true, 43, 116, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        play->m_pHUD->m_bTextOutActive = c.shown;
        play->m_pHUD->m_nHintType = c.type;
        hero->m_nType = c.heroType;
        EXPECT_EQ(c.hidden, play->KeyMessageHidesControls());
    }
    hero->m_nType = heroType;

    // A key message runs its course, and the controls come back with it.
    play->m_pHUD->SetTextOutActive(false, 43, -1, -1, 0);
    EXPECT_TRUE(play->KeyMessageHidesControls());
    for (int i = 0; i < 400 && play->m_pHUD->m_bTextOutActive; ++i)
        play->m_pHUD->RenderTextOut();
    EXPECT_FALSE(play->m_pHUD->m_bTextOutActive);
    EXPECT_FALSE(play->KeyMessageHidesControls());
}

TEST_F(GamePlayTest, AHeldBackStageChangeOpensTheResultMenuOnce)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    CGameObject_Application* level = game->m_pAIManager->m_pGameObjectManager->m_pApplication;
    ASSERT_NE(nullptr, level);
    level->m_bLoadSceneDeferred = true;
    play->Update();
    EXPECT_TRUE(play->m_bLevelEnd);
    EXPECT_TRUE(play->m_bLevelPause);
    ASSERT_NE(nullptr, play->m_pMenu);
    EXPECT_EQ(15, play->m_nMenuType);
    EXPECT_FALSE(level->m_bLoadSceneDeferred);
    CGameMenuBase* menu = play->m_pMenu;
    play->Update();
    EXPECT_EQ(menu, play->m_pMenu);
}

TEST_F(GamePlayTest, TheCountdownLastsTwentyTicksANumberInEitherMode)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    // Three numbers and the "go" frame: 80 ticks of 30 ms; a 60 ms frame is
    // two ticks.
    const struct {
        int mode;
        int frames;
    } cases[] = {{1, 80}, {0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        game->m_pAIManager->SetAIFPSMode(c.mode);
        play->StartReadyGO();
        int frames = 0;
        while (play->m_bReadyGo && frames < 200) {
            play->RenderReadyGO();
            ++frames;
        }
        EXPECT_EQ(c.frames, frames);
        EXPECT_TRUE(play->m_bReadyGoFinished);
    }
}

TEST_F(GamePlayTest, TheLowLifeHintFreezesTheStageForItsFrames)
{
    CGamePlay* play = Play();
    ASSERT_NE(nullptr, play);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        game->m_pAIManager->SetAIFPSMode(mode);
        play->EnableLifeHint();
        const int frames = mode == 1 ? 40 : 20;
        EXPECT_EQ(frames, play->m_nLifeHintFrames);
        play->m_nLastUpdateTime = 5;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(play->m_bLifeHint) << i;
            game->OnMainLoop();
        }
        EXPECT_FALSE(play->m_bLifeHint);
        EXPECT_EQ(5, play->m_nLastUpdateTime); // the stage did not advance meanwhile
    }
}

} // namespace
} // namespace looptest
