// A hero killed on a stage whose checkpoint's death script changes stage:
// the respawn there asks for the change while the lives screen shows, and
// the stage it asks for loads, with the controls and the pause back on it.
// A status save at that checkpoint continued from the title respawns there
// inside the continued stage's load: the loading screen's tap starts the
// stage, and the change asked for loads the same way.

#include "GameLoopFixture.h"
#include "../Menus/MenuTestSupport.h"

#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CGameCamera.h"
#include "CGameMenu_InGameNew.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGameSelect.h"
#include "CNDSFile.h"
#include "SampleHero.h"
#include "SampleStage.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace looptest::respawn {

using L = fixtures::SampleStageLayout;

/// The pause button's corner, as a finger taps it.
const int kPauseButton[2] = {10, 10};

/// The sample stage, whose checkpoint's death script asks for `stage`; that
/// stage; and the hero's clips, whose death clip ends his death.
std::vector<std::map<std::string, std::string>> StagesChangingAtRespawn(int stage)
{
    return {fixtures::sampleStageChangingStageAtRespawn(L::STAGE, stage), fixtures::sampleStageWithGift(stage),
            fixtures::sampleHeroAnimations()};
}

/// The hero's last checkpoint is the route's start, whose way point holds
/// the death script.
void ExpectTheCheckpointWithTheDeathScript(CGame* game)
{
    CGameCamera* camera = game->m_pAIManager->m_pGameCamera;
    const CGameCamera::RouteNode* checkpoint = camera->GetCameraWayPointByIndex(camera->m_nLastCheckpoint);
    ASSERT_NE(nullptr, checkpoint);
    ASSERT_NE(nullptr, checkpoint->wayPoint);
    ASSERT_EQ(0, checkpoint->wayPoint->m_nID) << "the route's start, with the death script";
}

/// The stage a death script asked for loads, behind the loading screen a
/// tap starts where the session waits on one; past its opening cinematic
/// and the iris's opening the controls are back and the pause opens its
/// menu, which is then left. The test's own finger, and its ways of running
/// frames, tapping and stopping a cinematic, drive it.
void ExpectTheStageLoadsWithTheControlsAndThePause(CGame* game, int stage, void* finger,
                                                   const std::function<bool(const std::function<bool()>&, int)>& runUntil,
                                                   const std::function<void(const int*)>& tap,
                                                   const std::function<bool()>& stopCinematic)
{
    auto db = [game] { return game->m_pAIManager->m_pGameObjectManager; };
    // The next level's first stage comes with a gameplay session of its own.
    auto play = [game] { return game->m_pGamePlay; };
    ASSERT_TRUE(runUntil(
        [&] {
            if (play()->m_bLoadFinished && play()->m_bLoading)
                game->m_pMouseEventManager->PadTouchEvent(240, 160, finger);
            return db()->m_nCurrentStage == stage && !db()->StageChangePending() && !play()->m_bLoading;
        },
        400))
        << "the stage change stayed pending";
    ASSERT_NE(nullptr, db()->m_pHero);

    ASSERT_TRUE(stopCinematic());
    ASSERT_TRUE(runUntil([&] { return game->m_pBlackScreen->GetBackState() != 1; }, 40)) << "the iris";
    EXPECT_TRUE(play()->ShowsControls());
    EXPECT_TRUE(play()->DrawsGamePad());
    tap(kPauseButton);
    EXPECT_NE(nullptr, dynamic_cast<CGameMenu_InGameNew*>(play()->m_pMenu)) << "no pause menu";
    EXPECT_TRUE(play()->m_bLevelPause);
    play()->EnterGameMenu(-1, 0);
}

class RespawnStageChange : public ClockedLoopTest {
protected:
    CGameObjectManager* Db() const { return game->m_pAIManager->m_pGameObjectManager; }
    CActor_Hero* Hero() const { return Db()->m_pHero; }
    CGamePlay* Play() const { return game->m_pGamePlay; }

    /// A game as its start-up leaves it: the per-stage records and the
    /// iris that stage changes and respawns wait for.
    void StartGame(int aiMode)
    {
        game->OnInitializeDelayInGameSplashStep1();
        game->m_pBlackScreen = GAME_NEW CBlackScreen(game);
        game->m_pBlackScreen->Initialize();
        game->m_pAIManager->SetAIFPSMode(aiMode);
        SetSettingInt(SETTING_DIFFICULTY, 1);
        SetSettingInt(SETTING_LIVES, 3);
        game->m_nPlayMode = 0;
    }

    /// Runs frames until the condition holds (at most limit); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            game->OnMainLoop();
        return done();
    }

    /// A tap, then a frame.
    void Tap(const int* at)
    {
        game->m_pMouseEventManager->PadTouchEvent(at[0], at[1], this);
        game->m_pMouseEventManager->PadUntouchEvent(at[0], at[1], this);
        game->OnMainLoop();
    }
};

TEST_F(RespawnStageChange, TheStageTheCheckpointsDeathScriptAsksForLoadsAndThePauseWorksThere)
{
    struct Case {
        const char* name;
        int aiMode;
        int stage; // the death script's
    } cases[] = {
        {"the level's next stage, 30 ms frames", 1, L::NEXT_STAGE},
        {"the next level's first stage, behind its full loading screen, 60 ms frames", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGame();
        for (const auto& files : StagesChangingAtRespawn(c.stage))
            WriteFiles(files);
        ASSERT_NO_FATAL_FAILURE(StartGame(c.aiMode));
        Enter(GAMESTATE_PLAY);
        ASSERT_NE(nullptr, Hero());
        ASSERT_TRUE(StopCinematic());
        ASSERT_NO_FATAL_FAILURE(ExpectTheCheckpointWithTheDeathScript(game));

        // Killed with lives left: the death, the iris's close, the respawn
        // at the checkpoint, whose script asks for the stage, and the lives
        // screen over it.
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 100;
        ASSERT_FALSE(Hero()->BeAttacked(&hit));
        ASSERT_TRUE(RunUntil([&] { return Play()->m_bLifeHint != 0; }, 300)) << "no respawn";
        EXPECT_EQ(2, SettingInt(SETTING_LIVES));
        EXPECT_EQ(1, Db()->m_bLoadScene) << "the death script asked for no stage";

        ASSERT_NO_FATAL_FAILURE(ExpectTheStageLoadsWithTheControlsAndThePause(
            game, c.stage, this, [&](const std::function<bool()>& done, int limit) { return RunUntil(done, limit); },
            [&](const int* at) { Tap(at); }, [&] { return StopCinematic(); }));
        EXPECT_EQ(2, SettingInt(SETTING_LIVES));
    }
}

/// The title's continue, and the pause menu's way back to the title.
const int kContinue[2] = {200, 100};
const int kPauseTitle[2] = {100, 185};
const int kPauseYes[2] = {160, 180};

class RespawnStageChangeContinued : public menutest::MenuTest {
protected:
    CGameObjectManager* Db() const { return game->m_pAIManager->m_pGameObjectManager; }
    CActor_Hero* Hero() const { return Db()->m_pHero; }
    CGamePlay* Play() const { return game->m_pGamePlay; }

    /// A game as its start-up leaves it, with the iris that stage changes
    /// and respawns wait for.
    void StartGame()
    {
        game->OnInitializeDelayInGameSplashStep1();
        game->m_pBlackScreen = GAME_NEW CBlackScreen(game);
        game->m_pBlackScreen->Initialize();
        SetSettingInt(SETTING_DIFFICULTY, 1);
    }

    void RemoveSaves() const
    {
        for (const char* name : {CActorsManager::STATUS_FILE, "thorsksave.sav"}) {
            char path[1024];
            CNDSFile::GetSaveFilePath(name, path, sizeof(path));
            std::remove(path);
        }
    }

    /// The title's continue, tapped once its main menu is idle: play starts.
    void ContinueFromTheTitle()
    {
        ASSERT_EQ(GAMESTATE_SELECT, game->m_nState);
        RunUntilRunning();
        CGameMenu_Main* menu = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            menu = game->m_pSelect ? dynamic_cast<CGameMenu_Main*>(game->m_pSelect->m_pCurMenu) : nullptr;
            return menu && menu->m_nMenuState == CGameMenu_Main::STATE_IDLE;
        }));
        ASSERT_TRUE(menu->m_bHasContinue);
        TapAt(kContinue);
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_PLAY; }));
    }

    /// The pause menu opened by its button, its "Title screen" answered yes.
    void LeaveForTheTitle()
    {
        ASSERT_TRUE(RunUntil([&] { return game->m_pBlackScreen->GetBackState() != 1; }, 40)) << "the iris";
        TapAt(kPauseButton);
        CGameMenu_InGameNew* pause = dynamic_cast<CGameMenu_InGameNew*>(Play()->m_pMenu);
        ASSERT_NE(nullptr, pause) << "no pause menu";
        ASSERT_TRUE(RunUntil([&] { return pause->m_nState == IGM_HOLDING; }));
        TapAt(kPauseTitle);
        ASSERT_EQ(CGameMenu_InGameNew::CONFIRM_ITEM3, pause->Confirmation());
        game->OnMainLoop();
        TapAt(kPauseYes);
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_SELECT; }));
    }
};

TEST_F(RespawnStageChangeContinued, AContinueAtTheCheckpointLoadsTheStageItsDeathScriptAsksFor)
{
    struct Case {
        const char* name;
        bool relaunch; // the game quit and started again before the continue
        int stage;     // the death script's
    } cases[] = {
        {"the level's next stage, in the same launch", false, L::NEXT_STAGE},
        {"the level's next stage, in a new launch", true, L::NEXT_STAGE},
        {"the next level's first stage, in the same launch", false, 4},
        {"the next level's first stage, in a new launch", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGame();
        RemoveSaves();
        for (const auto& files : StagesChangingAtRespawn(c.stage))
            WriteFiles(files);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        game->m_nPlayMode = 0;
        Enter(GAMESTATE_PLAY);
        ASSERT_NE(nullptr, Hero());
        // The opening cinematic's end saves the status at the route's start,
        // the checkpoint with the death script.
        ASSERT_TRUE(StopCinematic());
        ASSERT_NO_FATAL_FAILURE(ExpectTheCheckpointWithTheDeathScript(game));
        EXPECT_FALSE(Db()->StageChangePending());
        ASSERT_NO_FATAL_FAILURE(LeaveForTheTitle());
        if (c.relaunch) {
            ResetGame();
            ASSERT_NO_FATAL_FAILURE(StartGame());
            game->GetSetting();
            game->EnterState(GAMESTATE_SELECT, 0, 0);
        }

        // The continue loads the stage and respawns the hero at the
        // checkpoint, whose death script asks for the stage; the tap on the
        // finished loading screen starts it, and the change loads behind
        // its own loading screen.
        ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
        ASSERT_NO_FATAL_FAILURE(ExpectTheStageLoadsWithTheControlsAndThePause(
            game, c.stage, this, [&](const std::function<bool()>& done, int limit) { return RunUntil(done, limit); },
            [&](const int* at) { TapAt(at); }, [&] { return StopCinematic(); }));
    }
}

} // namespace looptest::respawn
