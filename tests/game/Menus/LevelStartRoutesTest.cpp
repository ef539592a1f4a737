// The routes into a level's start that read back what a level's end or a
// game over kept, played through the real sessions and menus on the sample
// stage: a level's clear continued from the title after its break was left,
// against the break played to its end, and a later stage started from the
// level chooser's grid after it; the game over's yes, with the game suspended
// and resumed or its pause menu's restart made while the screen fades to
// black; a pause tapped while a stage change runs, and a session ended with
// one pending; the entry a level's end defers to, after each way of leaving;
// a checkpoint save whose stage totals are not what the stage places.

#include "MenuTestSupport.h"

#include "CActorBase.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CActor_Hero.h"
#include "CGameMenu_GameOver.h"
#include "CGameMenu_InGameNew.h"
#include "CGameMenu_ReportResult.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CNDSFile.h"
#include "CActor_Chest.h"
#include "CActor_Gift.h"
#include "CGameCamera.h"
#include "LogCapture.h"
#include "SampleHero.h"
#include "SampleStage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace menutest::levelstart {
namespace {

const int kContinue[2] = { 200, 100 };
const int kNewGame[2] = { 200, 170 };
const int kNewGameShort[2] = { 200, 100 };
const int kOverwriteYes[2] = { 160, 180 };
const int kNormalDifficulty[2] = { 240, 180 };
const int kGameOverYes[2] = { 160, 190 };
const int kGameOverNo[2] = { 330, 190 };
const int kPauseButton[2] = { 10, 10 };
const int kPauseRestart[2] = { 100, 115 };
const int kPauseTitle[2] = { 100, 185 };
const int kPauseYes[2] = { 160, 180 };

/// Level 4's first stage, where gifts count (its gifts-taken flag), and its second.
const int kNextLevel = 4;
const int kNextStage = 4;
const int kLaterStage = 5;

using Fields = std::vector<std::pair<std::string, int>>;

class LevelStartRoutesTest : public MenuTest {
protected:
    /// Level 4's two stages, each the sample stage with a gift.
    void WriteGiftStages()
    {
        WriteFiles(fixtures::sampleStageWithGift(kNextStage));
        WriteFiles(fixtures::sampleStageWithGift(kLaterStage));
    }
    CGameObjectManager* Db() const { return game->m_pAIManager->m_pGameObjectManager; }
    CActor_Hero* Hero() const { return Db()->m_pHero; }


    /// Runs a stage change to its end: the fade, the load and the tap on
    /// the finished loading screen that starts the stage.
    bool RunStageChange()
    {
        return RunUntil([&] {
            CGamePlay* play = game->m_pGamePlay;
            if (play && play->m_bLoadFinished && play->m_bLoading)
                game->m_pMouseEventManager->PadTouchEvent(240, 160, this);
            return play && !Db()->m_bLoadScene && Db()->m_nLoading == 0 && !play->m_bLoading
                   && play->m_pMenu == nullptr && Hero() != nullptr;
        }, 400);
    }

    std::vector<char> StatusSave() const
    {
        char path[1024];
        CNDSFile::GetSaveFilePath(CActorsManager::STATUS_FILE, path, sizeof(path));
        std::FILE* f = std::fopen(path, "rb");
        std::vector<char> bytes;
        if (!f)
            return bytes;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
        return bytes;
    }
    void WriteStatusSave(const std::vector<char>& bytes) const
    {
        char path[1024];
        CNDSFile::GetSaveFilePath(CActorsManager::STATUS_FILE, path, sizeof(path));
        std::FILE* f = std::fopen(path, "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void RemoveSaves() const
    {
        for (const char* name : { CActorsManager::STATUS_FILE, "thorsksave.sav" }) {
            char path[1024];
            CNDSFile::GetSaveFilePath(name, path, sizeof(path));
            std::remove(path);
        }
    }

    /// Level 1's stage 0 played by a hero hit for 50 and healed back to
    /// 100, with 37 coins, 4 lives and the ogre challenge set, to its exit
    /// into level 4's first stage: the level's result leads into the break.
    void ClearLevelIntoTheBreak(int deferredEntry = 0)
    {
        RemoveSaves();
        ResetGame();
        game->OnInitializeDelayInGameSplashStep1(); // the per-stage records, made during the splash
        SetSettingInt(SETTING_REACHED_LEVEL, 1);
        SetSettingInt(SETTING_DIFFICULTY, 1);
        game->m_nPlayMode = 0;
        Enter(GAMESTATE_PLAY);
        ASSERT_NE(nullptr, Hero());
        ASSERT_TRUE(StopCinematic());
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 50;
        ASSERT_TRUE(Hero()->BeAttacked(&hit));
        ASSERT_EQ(50, Hero()->m_nLife);
        ASSERT_EQ(50, Hero()->PROPERTY_GET(0));
        Hero()->METHOD_SETHP(100);
        SetSettingInt(SETTING_COINS, 37);
        SetSettingInt(SETTING_LIVES, 4);
        game->m_Setting[SETTING_OGRE_CHALLENGE] = 1;
        ASSERT_NE(nullptr, Db()->m_pApplication);
        Db()->m_pApplication->m_nDeferredStage = kNextStage;
        Db()->m_pApplication->m_nDeferredEntry = deferredEntry;
        StopCurrent(10);
        ASSERT_EQ(GAMESTATE_MINIGAME, game->m_nState);
        RunUntilRunning();
    }

    /// What the next level's start shows, field by field: the frame its
    /// loading screen has been tapped through, then the status save written
    /// once its opening cinematic has ended.
    Fields LevelStart()
    {
        Fields f;
        f.push_back({ "opening cinematic runs", game->m_pAIManager->m_pCinematicManager->IsCinematicRun() ? 1 : 0 });
        StopCinematic();
        game->OnMainLoop();
        CGameObjectManager* db = Db();
        for (int i = 0; i < CGameObjectManager::SNAPSHOT_INTS; ++i)
            f.push_back({ "current snapshot int " + std::to_string(i), db->m_CurrentStatus[i] });
        for (int i = 0; i < CGameObjectManager::SNAPSHOT_INTS; ++i)
            f.push_back({ "entry snapshot int " + std::to_string(i), db->m_EntryStatus[i] });
        const std::vector<char> status = StatusSave();
        f.push_back({ "status save size", (int)status.size() });
        for (size_t at = 0; at + 4 <= status.size() && at < 220; at += 4) {
            int v;
            std::memcpy(&v, status.data() + at, 4);
            f.push_back({ "status save int at " + std::to_string(at), v });
        }
        for (int i = 0; i < 4; ++i)
            f.push_back({ "stage total " + std::to_string(i),
                          game->m_pStageTotals[kNextStage] ? game->m_pStageTotals[kNextStage][i] : -1 });
        f.push_back({ "stage", db->m_nCurrentStage });
        f.push_back({ "hero life", Hero() ? Hero()->m_nLife : -1 });
        f.push_back({ "hero property 0", Hero() ? Hero()->PROPERTY_GET(0) : -1 });
        f.push_back({ "coins", SettingInt(SETTING_COINS) });
        f.push_back({ "lives", SettingInt(SETTING_LIVES) });
        f.push_back({ "reached level", SettingInt(SETTING_REACHED_LEVEL) });
        f.push_back({ "stage last started", SettingInt(SETTING_STAGE) });
        f.push_back({ "ogre challenge", game->m_Setting[SETTING_OGRE_CHALLENGE] });
        f.push_back({ "stage's gifts taken", game->m_Setting[SETTING_STAGE_GIFTS + kNextStage] });
        f.push_back({ "level flag", db->m_nLevelFlag });
        f.push_back({ "play mode", game->m_nPlayMode });
        return f;
    }

    static int Field(const Fields& fields, const std::string& name)
    {
        for (const auto& [n, v] : fields)
            if (n == name)
                return v;
        ADD_FAILURE() << "no field " << name;
        return -1;
    }

    /// A game object as the start-up leaves it, with the per-stage records
    /// and the black screen that stage changes wait for.
    void StartGame()
    {
        ResetGame();
        game->OnInitializeDelayInGameSplashStep1();
        game->m_pBlackScreen = GAME_NEW CBlackScreen(game);
        game->m_pBlackScreen->Initialize();
        SetSettingInt(SETTING_DIFFICULTY, 1);
    }

    /// Enters the stage in the play mode (0 a new game, 2 a stage started
    /// from the level chooser's grid) and ends its opening cinematic, whose
    /// end saves the status at a checkpoint.
    void PlayStage(int stage, int playMode)
    {
        game->m_nPlayMode = playMode;
        game->m_nLoadStage = stage;
        Enter(GAMESTATE_PLAY);
        ASSERT_NE(nullptr, Hero());
        ASSERT_EQ(stage, Db()->m_nCurrentStage);
        ASSERT_TRUE(StopCinematic());
    }

    /// Runs frames until the title's main menu is idle.
    CGameMenu_Main* TitleMenu()
    {
        EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
        RunUntilRunning();
        CGameMenu_Main* menu = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            menu = game->m_pSelect ? dynamic_cast<CGameMenu_Main*>(game->m_pSelect->m_pCurMenu) : nullptr;
            return menu && menu->m_nMenuState == CGameMenu_Main::STATE_IDLE;
        }));
        return menu;
    }

    /// The title's new game at the normal difficulty, past the question
    /// whether to overwrite the saved game; runs its stage change to its end.
    void NewGameFromTheTitle()
    {
        CGameMenu_Main* menu = TitleMenu();
        ASSERT_NE(nullptr, menu);
        if (menu->m_bHasContinue) {
            TapAt(kNewGame);
            TapAt(kOverwriteYes);
        } else {
            TapAt(kNewGameShort);
        }
        ASSERT_TRUE(RunUntil([&] { return menu->m_bShowDiff; }));
        TapAt(kNormalDifficulty);
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_PLAY; }));
        ASSERT_TRUE(RunStageChange());
    }

    /// The title's continue; runs its stage change to its end.
    void ContinueFromTheTitle()
    {
        ASSERT_NO_FATAL_FAILURE(TapContinueOnTheTitle());
        ASSERT_TRUE(RunStageChange());
    }
    /// The title's continue, tapped once its main menu is idle: play starts.
    void TapContinueOnTheTitle()
    {
        CGameMenu_Main* menu = TitleMenu();
        ASSERT_NE(nullptr, menu);
        ASSERT_TRUE(menu->m_bHasContinue);
        TapAt(kContinue);
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_PLAY; }));
    }

    /// The game over's menu opened and answered "No": the title.
    void TitleFromTheGameOversNo()
    {
        CGameMenu_GameOver* over = OpenMenu<CGameMenu_GameOver>(GAMEMENU_GAMEOVER);
        ASSERT_NE(nullptr, over);
        ASSERT_TRUE(RunUntil([&] { return over->m_nPhase == CGameMenu_GameOver::PHASE_QUESTION; }));
        TapAt(kGameOverNo);
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_SELECT; }));
    }
    /// The open pause menu's "Title screen", answered yes.
    void TitleFromThePauseMenu()
    {
        CGameMenu_InGameNew* pause = dynamic_cast<CGameMenu_InGameNew*>(game->m_pGamePlay->m_pMenu);
        ASSERT_NO_FATAL_FAILURE(AnswerYes(pause, kPauseTitle, CGameMenu_InGameNew::CONFIRM_ITEM3));
        ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_SELECT; }));
    }
    /// The pause menu's item at `item` tapped once the menu holds still, its
    /// question (`confirmation`) answered yes.
    void AnswerYes(CGameMenu_InGameNew* pause, const int* item, int confirmation)
    {
        ASSERT_NE(nullptr, pause);
        ASSERT_TRUE(RunUntil([&] { return pause->m_nState == IGM_HOLDING; }));
        TapAt(item);
        ASSERT_EQ(confirmation, pause->Confirmation());
        game->OnMainLoop();
        TapAt(kPauseYes);
    }

    /// No iris transition runs: the HUD takes its touches.
    bool IrisIdle() const { return !game->m_pBlackScreen || game->m_pBlackScreen->GetBackState() != 1; }

    /// Runs frames while the stage plays on: a stage change left pending
    /// would load in them.
    void PlayOn(int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
            game->OnMainLoop();
    }

    /// Runs frames until a stage's menu of the kind is open and idle.
    template <class Menu>
    Menu* OpenMenu(int kind)
    {
        CGamePlay* play = game->m_pGamePlay;
        if (!play)
            return nullptr;
        if (kind >= 0)
            play->EnterGameMenu(kind, 0);
        Menu* menu = nullptr;
        RunUntil([&] {
            menu = dynamic_cast<Menu*>(play->m_pMenu);
            return menu != nullptr;
        });
        return menu;
    }
};

TEST_F(LevelStartRoutesTest, TheBreakLeftForTheTitleAndContinuedStartsTheNextLevelAsTheBreaksEndDoes)
{
    WriteGiftStages();
    struct Route {
        const char* name;
        std::function<void()> fromTheBreak;
    };
    const Route routes[] = {
        { "the break played to its end", [&] { StopCurrent(1); } },
        { "the break left for the title, then continue",
          [&] {
              StopCurrent(11);
              TapContinueOnTheTitle();
          } },
        { "the break left for the title, the game quit and started again, then continue",
          [&] {
              StopCurrent(11);
              ResetGame();
              game->OnInitializeDelayInGameSplashStep1();
              game->GetSetting();
              game->EnterState(GAMESTATE_SELECT, 0, 0);
              TapContinueOnTheTitle();
          } },
    };
    std::vector<Fields> starts;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(ClearLevelIntoTheBreak());
        ASSERT_NO_FATAL_FAILURE(route.fromTheBreak());
        ASSERT_EQ(GAMESTATE_PLAY, game->m_nState);
        ASSERT_TRUE(RunStageChange());
        starts.push_back(LevelStart());
    }

    // The break's end starts the level as its stage places it.
    const Fields& played = starts[0];
    EXPECT_EQ(kNextStage, Field(played, "stage"));
    EXPECT_EQ(kNextStage, Field(played, "entry snapshot int 5"));
    EXPECT_EQ(1, Field(played, "stage total 3")) << "the gift";
    EXPECT_EQ(1, Field(played, "entry snapshot int 2")) << "the gift";
    EXPECT_GE(Field(played, "stage total 2"), 2) << "the villager and the farmer";
    EXPECT_EQ(Field(played, "stage total 2"), Field(played, "entry snapshot int 4"));
    EXPECT_EQ(100, Field(played, "hero life"));
    EXPECT_EQ(100, Field(played, "entry snapshot int 0"));
    EXPECT_EQ(37, Field(played, "coins"));
    EXPECT_EQ(4, Field(played, "lives"));
    EXPECT_EQ(kNextLevel, Field(played, "reached level"));
    EXPECT_EQ(1, Field(played, "opening cinematic runs"));
    EXPECT_EQ(0, Field(played, "ogre challenge"));
    EXPECT_EQ(0, Field(played, "status save int at 216")) << "the level-entry flag";

    // Each continue gives exactly that start.
    for (size_t r = 1; r < starts.size(); ++r) {
        ASSERT_EQ(played.size(), starts[r].size());
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_EQ(played[i], starts[r][i]) << routes[r].name;
    }
}

TEST_F(LevelStartRoutesTest, TheGameOversYesKeepsTheLevelsEntryForARestartUntilTheReloadTakesItAfresh)
{
    WriteGiftStages();
    enum InTheFade { NOTHING, SUSPENDED_AND_RESUMED, PAUSE_MENU_RESTART };
    struct Case {
        const char* name;
        InTheFade inTheFade; // what happens before the screen is black
    };
    // The level entered at its second stage with 21 coins and 3 lives; the
    // game over's yes gives 0 coins and the normal difficulty's 4 lives,
    // whatever happens while the screen fades.
    const Case cases[] = {
        { "yes", NOTHING },
        { "yes, suspended and resumed", SUSPENDED_AND_RESUMED },
        { "yes, the pause menu opened during the fade, its restart", PAUSE_MENU_RESTART },
    };
    const int coins = 0, lives = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        ResetGame();
        game->OnInitializeDelayInGameSplashStep1();
        // The stage change waits for this screen's close.
        game->m_pBlackScreen = GAME_NEW CBlackScreen(game);
        game->m_pBlackScreen->Initialize();
        SetSettingInt(SETTING_DIFFICULTY, 1);
        SetSettingInt(SETTING_COINS, 21);
        SetSettingInt(SETTING_LIVES, 3);
        game->m_nPlayMode = 2;
        game->m_nLoadStage = kLaterStage;
        Enter(GAMESTATE_PLAY);
        ASSERT_NE(nullptr, Hero());
        ASSERT_EQ(kLaterStage, Db()->m_nCurrentStage);
        ASSERT_EQ(kLaterStage, Db()->m_EntryStatus[5]);
        ASSERT_TRUE(StopCinematic());
        // Coins collected, every life lost.
        SetSettingInt(SETTING_COINS, 30);
        SetSettingInt(SETTING_LIVES, 0);

        CGameMenu_GameOver* over = OpenMenu<CGameMenu_GameOver>(GAMEMENU_GAMEOVER);
        ASSERT_NE(nullptr, over);
        ASSERT_TRUE(RunUntil([&] { return over->m_nPhase == CGameMenu_GameOver::PHASE_QUESTION; }));
        TapAt(kGameOverYes);
        ASSERT_TRUE(RunUntil([&] { return game->m_pGamePlay->m_pMenu == nullptr; }, 3));
        ASSERT_EQ(1, Db()->m_bLoadScene) << "the stage change waits for the black screen";
        if (c.inTheFade == SUSPENDED_AND_RESUMED) {
            game->Pause();
            game->Resume();
            EXPECT_EQ(nullptr, game->m_pGamePlay->m_pMenu) << "no pause menu over a stage change";
            EXPECT_FALSE(game->m_pGamePlay->m_bLevelPause);
        } else if (c.inTheFade == PAUSE_MENU_RESTART) {
            game->m_pGamePlay->m_bLevelPause = true;
            ASSERT_NO_FATAL_FAILURE(AnswerYes(OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME), kPauseRestart,
                                              CGameMenu_InGameNew::CONFIRM_ITEM1));
        }
        ASSERT_TRUE(RunStageChange());
        EXPECT_EQ(kLaterStage, Db()->m_nCurrentStage) << "the stage the level was entered at";
        EXPECT_EQ(coins, SettingInt(SETTING_COINS));
        EXPECT_EQ(lives, SettingInt(SETTING_LIVES));
        // The reload took the level's entry afresh, there.
        EXPECT_EQ(kLaterStage, Db()->m_EntryStatus[5]);
        EXPECT_EQ(coins, Db()->m_EntryStatus[1]);
        EXPECT_EQ(lives, Db()->m_EntryStatus[3]);
        EXPECT_GE(Hero()->m_nLife, 1);
    }
}

TEST_F(LevelStartRoutesTest, ALaterStageStartedAfterTheBreakWasLeftTakesTheLevelsEntryThere)
{
    WriteGiftStages();
    ASSERT_NO_FATAL_FAILURE(ClearLevelIntoTheBreak());
    StopCurrent(11);
    ASSERT_EQ(GAMESTATE_SELECT, game->m_nState);
    RunUntilRunning();
    // As the level chooser's grid of stages starts one: the next level's
    // second stage, a new entry.
    game->m_nPlayMode = 2;
    game->m_nLoadStage = kLaterStage;
    StopCurrent(1);
    ASSERT_EQ(GAMESTATE_PLAY, game->m_nState);
    ASSERT_TRUE(RunStageChange());
    StopCinematic();
    ASSERT_EQ(kLaterStage, Db()->m_nCurrentStage);
    EXPECT_EQ(kLaterStage, Db()->m_EntryStatus[5]) << "the level's entry where it was entered";
    EXPECT_EQ(game->m_pStageTotals[kLaterStage][3], Db()->m_EntryStatus[2]);
    EXPECT_EQ(game->m_pStageTotals[kLaterStage][2], Db()->m_EntryStatus[4]);
    EXPECT_EQ(1, Db()->m_EntryStatus[2]) << "the stage's gift";

    // The game over's no, then the title's continue: the level again from
    // the stage it was entered at, with the totals that stage places.
    ASSERT_NO_FATAL_FAILURE(TitleFromTheGameOversNo());
    RunUntilRunning();
    CGameMenu_Main* menu = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        menu = game->m_pSelect ? dynamic_cast<CGameMenu_Main*>(game->m_pSelect->m_pCurMenu) : nullptr;
        return menu && menu->m_nMenuState == CGameMenu_Main::STATE_IDLE;
    }));
    TapAt(kContinue);
    ASSERT_TRUE(RunUntil([&] { return game->m_nState == GAMESTATE_PLAY; }));
    ASSERT_TRUE(RunStageChange());
    StopCinematic();
    EXPECT_EQ(kLaterStage, Db()->m_nCurrentStage);
    EXPECT_EQ(1, game->m_pStageTotals[kLaterStage][3]) << "the stage's gift";
    EXPECT_EQ(Db()->m_EntryStatus[4], game->m_pStageTotals[kLaterStage][2]);
}

TEST_F(LevelStartRoutesTest, APauseTappedOnAnyFrameOfAStageChangeOpensNoMenuAndTheTitlesNewGameStaysAtStageZero)
{
    WriteFiles(fixtures::sampleStageWithGift(1));
    // Stage 0's exit into stage 1: the iris closes over the stage, and the
    // load starts on the frame after it is closed.
    auto leaveStageZero = [&] {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(PlayStage(0, 0));
        Db()->m_pApplication->METHOD_EXECUTESCRIPT(1);
        ASSERT_EQ(1, Db()->m_bLoadScene);
    };
    ASSERT_NO_FATAL_FAILURE(leaveStageZero());
    int fade = 0;
    while (Db()->m_nLoading == 0 && fade < 100) {
        game->OnMainLoop();
        ++fade;
    }
    ASSERT_GT(fade, 15) << "the iris closes in 15 steps";
    ASSERT_LT(fade, 100);

    bool closedFrameTapped = false;
    for (int tapAfter = 0; tapAfter <= fade; ++tapAfter) {
        SCOPED_TRACE(testing::Message() << "the pause tapped " << tapAfter << " frames after the exit");
        ASSERT_NO_FATAL_FAILURE(leaveStageZero());
        for (int i = 0; i < tapAfter; ++i)
            game->OnMainLoop();
        closedFrameTapped = closedFrameTapped
                            || (Db()->m_bLoadScene && game->m_pBlackScreen->GetBackState() == 2);
        TapAt(kPauseButton);
        const bool menuOverTheChange = game->m_pGamePlay->m_pMenu != nullptr;
        EXPECT_FALSE(menuOverTheChange) << "no menu over the stage change";
        if (!menuOverTheChange) {
            ASSERT_TRUE(RunStageChange());
            EXPECT_EQ(1, Db()->m_nCurrentStage);
            // Once the stage plays, the pause opens its menu.
            ASSERT_TRUE(StopCinematic());
            ASSERT_TRUE(RunUntil([&] { return IrisIdle(); })) << "the iris opens";
            TapAt(kPauseButton);
        }
        // The pause menu's title and the title's new game start stage 0, and
        // only that.
        ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
        ASSERT_NO_FATAL_FAILURE(NewGameFromTheTitle());
        StopCinematic();
        PlayOn();
        EXPECT_EQ(0, Db()->m_nCurrentStage);
        EXPECT_EQ(0, Db()->m_nLoadStage);
        EXPECT_FALSE(Db()->StageChangePending());
    }
    EXPECT_TRUE(closedFrameTapped) << "a row tapped the frame the screen is fully black";
}

TEST_F(LevelStartRoutesTest, ASessionEndedWithAStageChangePendingLeavesNoneToTheNextStart)
{
    WriteGiftStages();
    enum WayOut { PAUSE_MENU_TITLE, GAME_OVER_NO };
    enum NextStart { NEW_GAME, CONTINUE };
    struct Case {
        const char* name;
        WayOut out;
        NextStart next;
        int stage;           // the stage the next start plays
        bool checkpointKept; // it continues the checkpoint the stage saved
    };
    const Case cases[] = {
        { "the pause menu's title, then a new game", PAUSE_MENU_TITLE, NEW_GAME, 0, false },
        { "the pause menu's title, then continue", PAUSE_MENU_TITLE, CONTINUE, kNextStage, true },
        { "the game over's no, then a new game", GAME_OVER_NO, NEW_GAME, 0, false },
        { "the game over's no, then continue: the level from its entry", GAME_OVER_NO, CONTINUE, kNextStage, false },
    };
    auto intAt = [](const std::vector<char>& bytes, size_t at) {
        int v = 0;
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(PlayStage(kNextStage, 2));
        const int checkpoint = intAt(StatusSave(), 0);
        ASSERT_NE(-1, checkpoint) << "the opening cinematic's end saved at a checkpoint";

        // The stage's exit into the level's next stage; once the screen is
        // black a menu opens before the load starts, as the old pause did.
        Db()->m_pApplication->METHOD_LOADSCENE(kLaterStage, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return game->m_pBlackScreen->GetBackState() == 2; }));
        ASSERT_EQ(1, Db()->m_bLoadScene);
        game->m_pGamePlay->Pause();
        if (c.out == PAUSE_MENU_TITLE) {
            ASSERT_NE(nullptr, OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME));
            ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
        } else {
            SetSettingInt(SETTING_LIVES, 0);
            ASSERT_NO_FATAL_FAILURE(TitleFromTheGameOversNo());
        }
        EXPECT_FALSE(Db()->StageChangePending());

        if (c.next == NEW_GAME) {
            ASSERT_NO_FATAL_FAILURE(NewGameFromTheTitle());
        } else {
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
        }
        StopCinematic();
        PlayOn();
        EXPECT_EQ(c.stage, Db()->m_nCurrentStage);
        EXPECT_FALSE(Db()->StageChangePending());
        // The status save is still the one of the stage played.
        const std::vector<char> save = StatusSave();
        EXPECT_EQ(c.stage, intAt(save, 4 + 4 * 5)) << "the status save's stage";
        if (c.checkpointKept) {
            EXPECT_EQ(checkpoint, intAt(save, 0));
            EXPECT_EQ(checkpoint, game->m_pAIManager->m_pGameCamera->m_nLastCheckpoint);
        }
    }
}

TEST_F(LevelStartRoutesTest, TheEntryALevelsEndDefersToIsTakenByTheNextLevelsLoadAlone)
{
    WriteGiftStages();
    const int kDeferredEntry = 2;
    struct Route {
        const char* name;
        std::function<void()> fromTheBreak;
        int stage, entry; // of the start that follows
    };
    auto titleFromTheNextLevel = [&] {
        ASSERT_TRUE(RunStageChange());
        ASSERT_EQ(kNextStage, Db()->m_nCurrentStage);
        ASSERT_EQ(kDeferredEntry, Db()->m_nLoadEntry) << "the next level's load takes the entry";
        ASSERT_TRUE(StopCinematic());
    };
    const Route routes[] = {
        { "the break played to its end: the next level's load", [&] { StopCurrent(1); }, kNextStage,
          kDeferredEntry },
        { "the break left for the title, then a new game",
          [&] {
              StopCurrent(11);
              NewGameFromTheTitle();
          },
          0, 0 },
        { "the break left for the title, then continue: as after a quit, the save keeps no entry",
          [&] {
              StopCurrent(11);
              ContinueFromTheTitle();
          },
          kNextStage, 0 },
        { "the break left for the title, the game quit and started again, then a new game",
          [&] {
              StopCurrent(11);
              ResetGame();
              game->OnInitializeDelayInGameSplashStep1();
              game->GetSetting();
              game->EnterState(GAMESTATE_SELECT, 0, 0);
              NewGameFromTheTitle();
          },
          0, 0 },
        { "the next level's pause menu's title, then a new game",
          [&] {
              StopCurrent(1);
              titleFromTheNextLevel();
              ASSERT_TRUE(RunUntil([&] { return IrisIdle(); }));
              TapAt(kPauseButton);
              TitleFromThePauseMenu();
              NewGameFromTheTitle();
          },
          0, 0 },
        { "the next level's game over's no, then a new game",
          [&] {
              StopCurrent(1);
              titleFromTheNextLevel();
              SetSettingInt(SETTING_LIVES, 0);
              game->m_pGamePlay->Pause();
              ASSERT_NO_FATAL_FAILURE(TitleFromTheGameOversNo());
              NewGameFromTheTitle();
          },
          0, 0 },
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(ClearLevelIntoTheBreak(kDeferredEntry));
        ASSERT_NO_FATAL_FAILURE(route.fromTheBreak());
        ASSERT_EQ(GAMESTATE_PLAY, game->m_nState);
        ASSERT_TRUE(RunStageChange());
        EXPECT_EQ(route.stage, Db()->m_nCurrentStage);
        EXPECT_EQ(route.entry, Db()->m_nLoadEntry);
        EXPECT_EQ(0, game->m_nLoadEntry) << "taken by that load";
    }
}

// A checkpoint of stage kNextStage, which places `gifts` gifts, saved and
// then changed by `edit` as an older build could have written it; the
// status save's words: its two snapshots at 4 and 72 (int 2 the gift
// total, int 4 the enemy total), the hero's block at 220 (words 2 and 5
// the gift total, 4 and 6 the other totals, 7 the enemy total).
class StageTotalsOfAnOldSave : public LevelStartRoutesTest {
protected:
    void SaveACheckpointAs(int gifts, const std::function<void(std::vector<char>&)>& edit)
    {
        WriteFiles(fixtures::sampleStageWithGifts(kNextStage, gifts));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(PlayStage(kNextStage, 2));
        ASSERT_EQ(gifts, Totals()[3]) << "the stage's gifts";
        m_enemies = Totals()[2];
        ASSERT_GE(m_enemies, 2);
        StopCurrent(1);
        ASSERT_EQ(GAMESTATE_SELECT, game->m_nState);
        std::vector<char> save = StatusSave();
        ASSERT_GT(save.size(), 220u + 32u);
        int checkpoint;
        std::memcpy(&checkpoint, save.data(), 4);
        ASSERT_NE(-1, checkpoint) << "a checkpoint";
        edit(save);
        ASSERT_NO_FATAL_FAILURE(WriteStatusSave(save));
    }
    void ContinueTheCheckpoint()
    {
        ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
        StopCinematic();
        ASSERT_EQ(kNextStage, Db()->m_nCurrentStage);
    }
    /// The hero walks onto the stage's gift, which is taken.
    void TakeAGift()
    {
        const int* taken = game->m_pStageResults[kNextStage];
        Hero()->m_vPosition = zoz::core::vector3df((float)fixtures::SampleStageLayout::GIFT_X, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return taken[3] >= 1; }, 100));
        PlayOn(20);
        EXPECT_EQ(1, taken[3]);
    }
    static void Put(std::vector<char>& save, size_t offset, int value)
    {
        std::memcpy(save.data() + offset, &value, 4);
    }
    const int* Totals() const { return game->m_pStageTotals[kNextStage]; }
    int m_enemies = 0;
};

TEST_F(StageTotalsOfAnOldSave, TotalsBelowWhatTheStagePlacesAreTheStagesOwnAndOneGiftOfTwoSetsNoFlag)
{
    const int kAllGifts = SETTING_ACHIEVEMENTS + CActor_Gift::ACHIEVEMENT_ALL_GIFTS;
    // As the last build wrote it after a continue: every total 0.
    ASSERT_NO_FATAL_FAILURE(SaveACheckpointAs(2, [&](std::vector<char>& save) {
        for (size_t snapshot : { 4u, 72u })
            for (int i : { 2, 4 })
                Put(save, snapshot + 4 * i, 0);
        for (int word : { 2, 4, 5, 6, 7 })
            Put(save, 220 + 4 * word, 0);
        // Every other stage's gifts were taken: this stage's would complete
        // the all-gifts achievement.
        for (int s : CActor_Gift::STAGEID_GIFT)
            game->m_Setting[SETTING_STAGE_GIFTS + s] = s == kNextStage ? 0 : 1;
        game->m_Setting[kAllGifts] = 0;
    }));
    testsupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(ContinueTheCheckpoint());
    EXPECT_EQ(2, Totals()[3]);
    EXPECT_EQ(m_enemies, Totals()[2]);
    EXPECT_GE(log.count("is not what the stage places"), 1) << testing::PrintToString(log.lines);
    ASSERT_NO_FATAL_FAILURE(TakeAGift());
    EXPECT_EQ(0, game->m_Setting[SETTING_STAGE_GIFTS + kNextStage]) << "the stage's gifts flag";
    EXPECT_EQ(0, game->m_Setting[kAllGifts]) << "the all-gifts achievement";
}

TEST_F(StageTotalsOfAnOldSave, TotalsAboveWhatTheStagePlacesAreTheStagesOwnAndItsOneGiftSetsTheFlag)
{
    // As a build that counted a stage loaded again in one launch twice wrote
    // it: a gift total of 2 for the stage's one gift.
    ASSERT_NO_FATAL_FAILURE(SaveACheckpointAs(1, [&](std::vector<char>& save) {
        for (size_t offset : { 4u + 4 * 2, 72u + 4 * 2, 220u + 4 * 2, 220u + 4 * 5 })
            Put(save, offset, 2);
        game->m_Setting[SETTING_STAGE_GIFTS + kNextStage] = 0;
    }));
    ASSERT_NO_FATAL_FAILURE(ContinueTheCheckpoint());
    EXPECT_EQ(1, Totals()[3]) << "the stage places one gift";
    ASSERT_NO_FATAL_FAILURE(TakeAGift());
    EXPECT_EQ(1, game->m_Setting[SETTING_STAGE_GIFTS + kNextStage]) << "the stage's gifts flag";
}

// What a stage has had taken (its coins, extra lives and gifts) on each
// route that brings the stage back: a respawn at its checkpoint, a continue
// of its checkpoint in the same launch and in a new one, and a level
// restarted from the pause menu or the game over's yes. Played on level 4's
// second stage with two gifts and a coin, entered from the level chooser's
// grid: the level's entry is there, so a restart reloads that stage itself.
// Some plays have a chest on the stage too, holding a third gift.
class StageTakenRecord : public LevelStartRoutesTest {
protected:
    enum Route {
        RESPAWN,
        TITLE_AND_CONTINUE,
        TITLE_CONTINUE_AND_RESPAWN,
        TITLE_FILE_CHANGED_AND_CONTINUE,
        NEW_LAUNCH_AND_CONTINUE,
        PAUSE_MENU_RESTART,
        GAME_OVER_YES,
        // The saves from the checkpoint on are refused: a checkpoint passed
        // again, the continue's own save and the game over's are not written.
        REFUSED_TITLE_AND_CONTINUE,
        REFUSED_TITLE_CONTINUE_AND_RESPAWN,
        REFUSED_TITLE_AND_CONTINUE_TWICE,
        REFUSED_GAME_OVER_NO_AND_CONTINUE
    };

    /// Refuses or allows the status file's writes: a directory takes the
    /// name of the temporary file every write goes through.
    void RefuseStatusWrites(bool refuse) const
    {
        char path[1024];
        CNDSFile::GetSaveFilePath((std::string(CActorsManager::STATUS_FILE) + ".tmp").c_str(), path, sizeof(path));
        if (refuse)
            ASSERT_EQ(0, mkdir(path, 0700));
        else
            rmdir(path);
    }

    /// The stage played up to the first gift and the coin, both taken; with
    /// `chest`, the stage's chest opened first and the gift it throws taken;
    /// with `checkpoint`, the camera then passes a checkpoint, which saves
    /// the status.
    void TakeTheFirstGiftAndTheCoin(bool checkpoint, bool chest = false)
    {
        WriteFiles(fixtures::sampleStageWithPickUps(kLaterStage, 2, 1, chest ? 1 : 0));
        // The hero's clips, his death's among them.
        WriteFiles(fixtures::sampleHeroAnimations());
        ASSERT_NO_FATAL_FAILURE(StartGame());
        SetSettingInt(SETTING_LIVES, 3);
        // Every other stage's gifts were taken: both of this stage's would
        // complete the all-gifts achievement.
        for (int s : CActor_Gift::STAGEID_GIFT)
            game->m_Setting[SETTING_STAGE_GIFTS + s] = s == kLaterStage ? 0 : 1;
        game->m_Setting[kAllGifts] = 0;
        ASSERT_NO_FATAL_FAILURE(PlayStage(kLaterStage, 2));
        ASSERT_EQ(chest ? 3 : 2, game->m_pStageTotals[kLaterStage][3]);
        ASSERT_EQ(1, game->m_pStageTotals[kLaterStage][0]);
        if (chest) {
            ASSERT_NO_FATAL_FAILURE(TakeTheChestsGift());
        }
        TakeGift(0);
        TakeCoin();
        if (checkpoint)
            game->m_pAIManager->m_pActorsManager->SaveStatus();
    }

    void Take(Route route)
    {
        if (route >= REFUSED_TITLE_AND_CONTINUE) {
            const std::vector<char> written = StatusSave();
            ASSERT_FALSE(written.empty());
            ASSERT_NO_FATAL_FAILURE(RefuseStatusWrites(true));
            game->m_pAIManager->m_pActorsManager->SaveStatus();
            ASSERT_EQ(written, StatusSave()) << "the refused write changed the file";
        }
        switch (route) {
        case RESPAWN:
            ASSERT_NO_FATAL_FAILURE(Respawn());
            return;
        case TITLE_AND_CONTINUE:
        case TITLE_CONTINUE_AND_RESPAWN:
        case REFUSED_TITLE_AND_CONTINUE:
        case REFUSED_TITLE_CONTINUE_AND_RESPAWN:
            ASSERT_NE(nullptr, OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME));
            ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
            break;
        case REFUSED_TITLE_AND_CONTINUE_TWICE:
            for (int i = 0; i < 2; ++i) {
                ASSERT_NE(nullptr, OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME));
                ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
                ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
                StopCinematic();
            }
            break;
        case REFUSED_GAME_OVER_NO_AND_CONTINUE: {
            // The game over's save, which would restart the level from its
            // entry, is refused too: the file still holds the checkpoint.
            SetSettingInt(SETTING_LIVES, 0);
            ASSERT_NO_FATAL_FAILURE(TitleFromTheGameOversNo());
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
            break;
        }
        case TITLE_FILE_CHANGED_AND_CONTINUE: {
            ASSERT_NE(nullptr, OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME));
            ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
            // A byte past the buffers, which a read leaves unused: the file
            // restores the same checkpoint, but it is no longer the one the
            // game wrote.
            std::vector<char> bytes = StatusSave();
            ASSERT_FALSE(bytes.empty());
            bytes.push_back(0);
            ASSERT_NO_FATAL_FAILURE(WriteStatusSave(bytes));
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
            break;
        }
        case NEW_LAUNCH_AND_CONTINUE:
            ASSERT_NE(nullptr, OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME));
            ASSERT_NO_FATAL_FAILURE(TitleFromThePauseMenu());
            ResetGame();
            game->OnInitializeDelayInGameSplashStep1();
            game->GetSetting();
            game->EnterState(GAMESTATE_SELECT, 0, 0);
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheTitle());
            break;
        case PAUSE_MENU_RESTART:
            ASSERT_NO_FATAL_FAILURE(AnswerYes(OpenMenu<CGameMenu_InGameNew>(GAMEMENU_INGAME), kPauseRestart,
                                              CGameMenu_InGameNew::CONFIRM_ITEM1));
            ASSERT_TRUE(RunStageChange());
            break;
        case GAME_OVER_YES: {
            // Killed with no life left.
            SetSettingInt(SETTING_LIVES, 0);
            ATTACK_PARAM hit;
            hit.kind = 1;
            hit.damage = 500;
            ASSERT_FALSE(Hero()->BeAttacked(&hit));
            CGameMenu_GameOver* over = nullptr;
            ASSERT_TRUE(RunUntil([&] {
                over = dynamic_cast<CGameMenu_GameOver*>(game->m_pGamePlay->m_pMenu);
                return over && over->m_nPhase == CGameMenu_GameOver::PHASE_QUESTION;
            }, 400));
            TapAt(kGameOverYes);
            ASSERT_TRUE(RunStageChange());
            break;
        }
        }
        StopCinematic();
        ASSERT_EQ(kLaterStage, Db()->m_nCurrentStage);
        if (route == TITLE_CONTINUE_AND_RESPAWN || route == REFUSED_TITLE_CONTINUE_AND_RESPAWN) {
            ASSERT_NO_FATAL_FAILURE(Respawn());
        }
    }

    /// Killed with lives left: the screen fades, the hero comes back at the
    /// checkpoint and the lives screen shows.
    void Respawn()
    {
        const int lives = SettingInt(SETTING_LIVES);
        ASSERT_GT(lives, 0);
        // Once a respawn before it (a continue's) is over and the hero can be hit.
        ASSERT_TRUE(RunUntil([&] {
            return Hero()->state != HERO_STATE_DIE && Hero()->invulnerableFrames == 0
                   && !game->m_pGamePlay->m_bLifeHint && IrisIdle();
        }, 400));
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 500;
        ASSERT_FALSE(Hero()->BeAttacked(&hit));
        ASSERT_TRUE(RunUntil([&] { return SettingInt(SETTING_LIVES) == lives - 1; }, 400)) << "the respawn";
        ASSERT_TRUE(RunUntil([&] { return !game->m_pGamePlay->m_bLifeHint && IrisIdle(); }, 400));
        ASSERT_EQ(100, Hero()->m_nLife);
    }

    /// The stage's chest opened with the hero beside it: the gift it throws
    /// is a run-time pick-up, which the hero follows until he takes it.
    void TakeTheChestsGift()
    {
        CActorsManager* actors = game->m_pAIManager->m_pActorsManager;
        CActor_Chest* chest = nullptr;
        for (int i = 0; i < actors->m_nLevelActorCount && !chest; ++i)
            chest = dynamic_cast<CActor_Chest*>(actors->m_ppActors[i]);
        ASSERT_NE(nullptr, chest);
        Hero()->m_vPosition = zoz::core::vector3df((float)fixtures::SampleStageLayout::CHEST_X + 400.0f, 0,
                                                   (float)fixtures::SampleStageLayout::CHEST_Z);
        chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
        const int before = game->m_pStageResults[kLaterStage][3];
        ASSERT_TRUE(RunUntil([&] {
            for (int i = 0; i < actors->m_nTempActorCount; ++i)
                if (auto* gift = dynamic_cast<CActor_Gift*>(actors->m_ppActors[actors->m_nLevelActorCount + i]))
                    if (gift->IsActivate())
                        Hero()->m_vPosition = gift->m_vPosition;
            return game->m_pStageResults[kLaterStage][3] == before + 1;
        }, 400)) << "the chest's gift taken";
        ASSERT_TRUE(chest->m_State.state == ACTOR_CHEST_STATE_OPEN);
    }

    /// The hero walks onto gift i of the stage (gifts stand GIFT_STEP apart,
    /// farther than a gift is taken from), which is taken if it stands.
    void TakeGift(int i)
    {
        Hero()->m_vPosition = zoz::core::vector3df(
            (float)(fixtures::SampleStageLayout::GIFT_X + i * fixtures::SampleStageLayout::GIFT_STEP), 0, 0);
        PlayOn(20);
    }

    /// The hero walks onto the coin, which is taken if it stands.
    void TakeCoin()
    {
        Hero()->m_vPosition = zoz::core::vector3df((float)fixtures::SampleStageLayout::COIN_X, 0,
                                                   (float)fixtures::SampleStageLayout::COIN_Z);
        PlayOn(20);
    }

    /// The results screen of the level, open.
    CGameMenu_ReportResult* Results()
    {
        game->m_pGamePlay->EnterGameMenu(GAMEMENU_REPORTRESULT, 0);
        return dynamic_cast<CGameMenu_ReportResult*>(game->m_pGamePlay->m_pMenu);
    }

    static constexpr int kAllGifts = SETTING_ACHIEVEMENTS + CActor_Gift::ACHIEVEMENT_ALL_GIFTS;
};

TEST_F(StageTakenRecord, APickUpTakenAgainOnEveryRouteCountsOnceAndBothGiftsTakenAcrossItSetTheFlag)
{
    struct Case {
        const char* name;
        Route route;
        bool checkpointAfterTheGift; // the status saved with the first gift and the coin taken
        bool chest = false;            // the chest's gift taken before the first gift
        bool chestGiftCounted = false; // that gift still counted as taken after the route
    };
    const Case cases[] = {
        { "a death with lives left, the pick-ups taken past the checkpoint", RESPAWN, false },
        { "a death with lives left, the pick-ups taken before the checkpoint", RESPAWN, true },
        { "the title and continue, the pick-ups taken past the checkpoint", TITLE_AND_CONTINUE, false },
        { "the title and continue, the pick-ups taken before the checkpoint", TITLE_AND_CONTINUE, true },
        { "a new launch and continue, the pick-ups taken past the checkpoint", NEW_LAUNCH_AND_CONTINUE, false },
        { "a new launch and continue, the pick-ups taken before the checkpoint", NEW_LAUNCH_AND_CONTINUE, true },
        { "the pause menu's restart", PAUSE_MENU_RESTART, true },
        { "the game over's yes", GAME_OVER_YES, true },
        { "a death with lives left, the chest's gift taken before the checkpoint", RESPAWN, true, true, true },
        { "the title and continue, the chest's gift taken before the checkpoint", TITLE_AND_CONTINUE, true, true,
          true },
        { "the title, continue and a death with lives left, the chest's gift taken before the checkpoint",
          TITLE_CONTINUE_AND_RESPAWN, true, true, true },
        // A file the game did not write as it is: only what its records take
        // off the stage is known to be taken.
        { "the title, the status file changed, and continue, the chest's gift taken before the checkpoint",
          TITLE_FILE_CHANGED_AND_CONTINUE, true, true, false },
        // A refused write leaves the file as the checkpoint wrote it: it
        // brings back the record kept with it.
        { "a refused write, the title and continue, the chest's gift taken before the checkpoint",
          REFUSED_TITLE_AND_CONTINUE, true, true, true },
        { "a refused write, the title, continue and a death with lives left, the chest's gift taken before the "
          "checkpoint",
          REFUSED_TITLE_CONTINUE_AND_RESPAWN, true, true, true },
        { "a refused write, the title and continue twice, the chest's gift taken before the checkpoint",
          REFUSED_TITLE_AND_CONTINUE_TWICE, true, true, true },
        { "a refused write, the game over's no and continue, the chest's gift taken before the checkpoint",
          REFUSED_GAME_OVER_NO_AND_CONTINUE, true, true, true },
    };
    for (const Case& c : cases) {
        for (bool both : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (both ? ", then both gifts taken" : ", then the first gift again"));
            RefuseStatusWrites(false);
            RemoveSaves();
            ASSERT_NO_FATAL_FAILURE(TakeTheFirstGiftAndTheCoin(c.checkpointAfterTheGift, c.chest));
            ASSERT_EQ(c.chest ? 2 : 1, game->m_pStageResults[kLaterStage][3]);
            ASSERT_EQ(1, game->m_pStageResults[kLaterStage][0]);
            ASSERT_NO_FATAL_FAILURE(Take(c.route));
            const int* taken = game->m_pStageResults[kLaterStage]; // a new launch makes a new game
            // A pick-up the route brought back stands again where it was.
            TakeGift(0);
            TakeCoin();
            if (both)
                TakeGift(1);
            // The chest stays open: its gift is not thrown again.
            const int gifts = (both ? 2 : 1) + (c.chestGiftCounted ? 1 : 0);
            const bool all = both && (!c.chest || c.chestGiftCounted);
            EXPECT_EQ(gifts, taken[3]) << "the gifts taken";
            EXPECT_EQ(1, taken[0]) << "the coins taken";
            EXPECT_EQ(all ? 1 : 0, game->m_Setting[SETTING_STAGE_GIFTS + kLaterStage]) << "the stage's gifts flag";
            EXPECT_EQ(all ? 1 : 0, game->m_Setting[kAllGifts]) << "the all-gifts achievement";
            CGameMenu_ReportResult* results = Results();
            ASSERT_NE(nullptr, results);
            EXPECT_EQ(1, results->m_nTotal[0]) << "the results screen's coins";
            EXPECT_EQ(gifts, results->m_nTotal[3]) << "the results screen's gifts";
        }
    }
    RefuseStatusWrites(false);
}

} // namespace
} // namespace menutest::levelstart
