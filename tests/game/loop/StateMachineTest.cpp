/*
 * Checks how the game object moves between its states when the current session stops. A test
 * enters a state, lets its session finish loading, stops it with an exit code and then looks at
 * the new state, the new session and the values handed over. A stop takes effect only once the
 * session runs its main loop, so tests that chain several stops call RunUntilRunning in between.
 * Besides the table of exits, the tests cover the mini-games between levels with the settings save
 * written there, and a session that enters its own state in the middle of its frame.
 */
#include "GameLoopFixture.h"
#include "CActorsManager.h"

#include "CGameMiniGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePlay.h"
#include "CGameSelect.h"
#include "GameMenus.h"
#include "CNDSFile.h"
#include "Memory.h"
#include "SettingBlock.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace looptest {
namespace {

// Marks a column that is not checked. It differs from -1, which is a real expectation: the title
// opens without a menu.
const int kAny = -2;

// One exit: the state left, the code and argument it is stopped with, and what must be current
// afterwards.
struct DispatchCase {
    int state;
    unsigned int code;
    int arg;
    int nextState;
    int selectMenu;   // the menu the new title session opens, -1 none
    int miniGameKind; // the kind of the new mini-game session
};

// Codes 6 to 9 of state 1 lead to states 5 to 8, so code 7 enters state 6. Code 12 of state 9
// replays a mini-game: the argument picks kind 2 or 3, and the row with argument 4 falls to kind
// 1.
const DispatchCase kDispatch[] = {
    { 8, 0, 0, 1, 5, kAny },
    { 8, 4, 0, 1, 5, kAny },
    { 7, 0, 0, 1, -1, kAny },
    { 6, 0, 0, 1, 5, kAny },
    { 5, 3, 0, 1, -1, kAny },
    { 3, 1, 0, 1, -1, kAny },
    { 2, 1, 0, 1, -1, kAny },
    { 1, 1, 0, 2, kAny, kAny },
    { 1, 2, 0, 9, kAny, 1 },
    { 1, 3, 0, 9, kAny, 2 },
    { 1, 4, 0, 9, kAny, 3 },
    { 1, 5, 0, 9, kAny, 1 },
    { 1, 6, 0, 5, kAny, kAny },
    { 1, 7, 0, 6, kAny, kAny },
    { 1, 8, 0, 7, kAny, kAny },
    { 1, 9, 0, 8, kAny, kAny },
    { 9, 1, 0, 2, kAny, kAny },
    { 9, 2, 0, 1, 6, kAny },
    { 9, 11, 0, 1, -1, kAny },
    { 9, 12, 3, 9, kAny, 3 },
    { 9, 12, 2, 9, kAny, 2 },
    { 9, 12, 4, 9, kAny, 1 },
};

TEST_F(GameLoopTest, ExitDispatchTable)
{
    for (const DispatchCase& c : kDispatch) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " code " << c.code << " arg " << c.arg);
        // Each row starts from a fresh game, so that sessions and flags left by the row before
        // cannot decide its result.
        ResetGame();
        Enter(c.state);
        CHQGameWndSession* stopping = Current();
        ASSERT_NE(nullptr, stopping);
        // Needed before the stop: a session still loading would not be dispatched yet.
        ASSERT_FALSE(stopping->m_bLoading);

        StopCurrent(c.code, c.arg);

        EXPECT_EQ(c.nextState, game->m_nState);
        CHQGameWndSession* next = Current();
        ASSERT_NE(nullptr, next);
        EXPECT_TRUE(next->m_bLoading);
        EXPECT_EQ(0, next->m_nFrameCount);
        EXPECT_EQ(0, next->m_nLoadingStep); // its first loading step runs next frame
        EXPECT_FALSE(next->m_bStop);
        // The session of a state that was left must be gone. For an exit from state 9 into state 9
        // the same pointer holds the new session, so nothing is checked.
        if (c.nextState != c.state) {
            EXPECT_EQ(nullptr, game->GetStateSession(c.state));
        }
        if (c.selectMenu != kAny) {
            CGameMenuBase* menu = game->m_pSelect->m_pCurMenu;
            EXPECT_EQ(c.selectMenu, MenuKind(menu));
        }
        if (c.miniGameKind != kAny) {
            EXPECT_EQ(c.miniGameKind, game->m_pMiniGame->m_nType);
        }
    }
}

TEST_F(GameLoopTest, StoppedSessionWithUnknownCodeStays)
{
    struct Case {
        int state;
        unsigned int code;
    };
    // Code 0 has no meaning in states 1, 2 and 3, while in states 6, 7 and 8 the table above sends
    // it to the title.
    const Case cases[] = { { 3, 0 }, { 3, 2 }, { 2, 7 }, { 2, 0 }, { 1, 0 }, { 1, 10 }, { 1, 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " code " << c.code);
        Enter(c.state);
        CHQGameWndSession* session = Current();
        StopCurrent(c.code);
        EXPECT_EQ(c.state, game->m_nState);
        EXPECT_EQ(session, Current());
        EXPECT_TRUE(session->m_bStop);
        // Its main loop runs again every frame and the dispatch repeats without effect.
        const int frames = session->m_nFrameCount;
        game->OnMainLoop();
        EXPECT_EQ(frames + 1, session->m_nFrameCount);
        EXPECT_EQ(c.state, game->m_nState);
        EXPECT_EQ(session, Current());
        // The dispatch leaves the stop set, so it is taken back by hand before the next case
        // enters another state.
        session->m_bStop = false;
    }
}

TEST_F(GameLoopTest, SessionStoppedWhileLoadingIsDispatchedOnItsFirstRunningFrame)
{
    game->EnterState(1, 0, 0);
    CHQGameWndSession* select = Current();
    // Stopped after EnterState has started the session, since starting resets the exit code; a
    // stop made earlier would lose its code 1.
    select->StopGameWndSession(1);
    // Six steps and the finishing call take seven frames, during which the pending stop changes
    // nothing. The eighth frame is the first one in the main loop and carries out code 1.
    for (int frame = 1; frame <= 7; ++frame) {
        game->OnMainLoop();
        EXPECT_EQ(1, game->m_nState) << frame;
        EXPECT_EQ(select, Current()) << frame;
    }
    EXPECT_FALSE(select->m_bLoading);
    EXPECT_EQ(1u, select->m_nExitCode);
    game->OnMainLoop();
    EXPECT_EQ(2, game->m_nState);
    EXPECT_EQ(nullptr, game->m_pSelect);
    ASSERT_NE(nullptr, game->m_pGamePlay);
}

TEST_F(GameLoopTest, MiniGameKindsByArgument)
{
    struct Case {
        int a;
        int kind;
    };
    // Arguments 2 and 3 name their own kind; the others tried here, 0, 4 and 12 among them, play
    // kind 1.
    const Case cases[] = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 1 }, { 0, 1 }, { 12, 1 } };
    for (const Case& c : cases) {
        game->EnterState(9, c.a, 0);
        ASSERT_NE(nullptr, game->m_pMiniGame);
        EXPECT_EQ(c.kind, game->m_pMiniGame->m_nType) << "a " << c.a;
    }
}

TEST_F(GameLoopTest, MiniGameTakesTheBetweenStagesAndUnlockFlags)
{
    game->m_pAIManager->m_pGameObjectManager->m_bMiniGameBetweenStages = true;
    // The between-stages mark comes from the object manager's flag, the unlock mark from the third
    // argument. Both are tried set and cleared, so a value left from the first session would show.
    game->EnterState(9, 2, 1);
    EXPECT_TRUE(game->m_pMiniGame->m_bBetweenStages);
    EXPECT_TRUE(game->m_pMiniGame->m_bNewUnlocked);
    game->m_pAIManager->m_pGameObjectManager->m_bMiniGameBetweenStages = false;
    game->EnterState(9, 2, 0);
    EXPECT_FALSE(game->m_pMiniGame->m_bBetweenStages);
    EXPECT_FALSE(game->m_pMiniGame->m_bNewUnlocked);
}

TEST_F(GameLoopTest, StageBreaksTurnThroughTheUnlockedMiniGames)
{
    struct Case {
        int unlockedBefore, turnBefore;
        int kind;
        bool newlyUnlocked;
        int unlockedAfter, turnAfter;
    };
    // A break first raises the unlocked count, up to 3. If the turn has then reached that count
    // plus 2 it restarts at 2; the turn picks the kind and is raised by one. For { 1, 4 } the
    // count becomes 2, turn 4 restarts at 2, kind 2 is played and turn 3 is left.
    const Case cases[] = {
        { 0, 2, 2, true, 1, 3 },
        { 1, 2, 2, true, 2, 3 },
        { 2, 3, 3, true, 3, 4 },
        { 3, 4, 1, false, 3, 5 }, // turn 4 plays kind 1; already at the maximum
        { 3, 5, 2, false, 3, 3 }, // past the unlocked ones: back to 2
        { 1, 4, 2, true, 2, 3 },  // turn 4 >= 2 + 2: starts over
        { 1, 3, 3, true, 2, 4 },
    };
    char savePath[1024];
    CNDSFile::GetSaveFilePath("thorsksave.sav", savePath, sizeof(savePath));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlockedBefore << " turn " << c.turnBefore);
        SetSettingInt(96, c.unlockedBefore);
        game->m_nMiniGameTurn = c.turnBefore;
        Enter(2);
        // Removes the save of the case before, so the file found below was written by this stop.
        std::remove(savePath);
        StopCurrent(10);
        // The save is written at the level's end, which it keeps, whether
        // or not the break unlocked a mini-game.
        std::ifstream save(savePath, std::ios::binary);
        EXPECT_TRUE(save.is_open());
        if (save.is_open()) {
            unsigned char block[CGame::SETTING_SIZE] = {};
            save.read(reinterpret_cast<char*>(block), sizeof(block));
            EXPECT_EQ(CGame::SETTING_SIZE, save.gcount());
            // The settings are compared as they stand after the break, so the file must already
            // hold the unlocked count checked below.
            EXPECT_EQ(0, std::memcmp(block, game->m_Setting, sizeof(block)));
        }
        EXPECT_EQ(9, game->m_nState);
        ASSERT_NE(nullptr, game->m_pMiniGame);
        EXPECT_EQ(nullptr, game->m_pGamePlay);
        EXPECT_EQ(c.kind, game->m_pMiniGame->m_nType);
        EXPECT_EQ(c.newlyUnlocked, game->m_pMiniGame->m_bNewUnlocked);
        EXPECT_EQ(c.unlockedAfter, SettingInt(96));
        EXPECT_EQ(c.turnAfter, game->m_nMiniGameTurn);
        // The next case enters the stage again without this session. The pointer is cleared with
        // it, because the game would otherwise keep the address of a deleted object.
        delete game->m_pMiniGame;
        game->m_pMiniGame = nullptr;
    }
}

TEST_F(GameLoopTest, SuccessiveStageBreaksPlayTwoThreeFourThenTwo)
{
    SetSettingInt(96, 0);
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    // The unlocked count goes 1, 2, 3 over the first three breaks while the turn goes 2, 3, 4, and
    // turn 4 plays kind 1. The fourth break finds turn 5 = 3 + 2 and starts again at 2.
    const int expectedKinds[] = { 2, 3, 1, 2, 3 };
    Enter(2);
    for (int kind : expectedKinds) {
        // Set by hand, because here no scene change into another level raises it; leaving the
        // mini-game clears it, so each round needs it anew.
        db->m_bMiniGameBetweenStages = true;
        StopCurrent(10);
        ASSERT_EQ(9, game->m_nState);
        EXPECT_EQ(kind, game->m_pMiniGame->m_nType);
        EXPECT_TRUE(game->m_pMiniGame->m_bBetweenStages);
        RunUntilRunning();
        StopCurrent(1); // back to the stage
        EXPECT_EQ(2, game->m_nState);
        EXPECT_EQ(2, game->m_nPlayMode);
        EXPECT_FALSE(db->m_bMiniGameBetweenStages);
        // The new stage has to finish loading first, or the next round's stop would not be
        // dispatched.
        RunUntilRunning();
    }
    EXPECT_EQ(3, SettingInt(96));
}

TEST_F(GameLoopTest, StageBreakTakesTheHeldBackStageAndEntry)
{
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    Enter(2);
    ASSERT_NE(nullptr, db->m_pApplication); // the stage's level object
    // The level object holds the stage and entry back while the break is pending; the stop with
    // code 10 must hand them to the game as the ones to load.
    db->m_pApplication->m_nDeferredStage = 17;
    db->m_pApplication->m_nDeferredEntry = 3;
    StopCurrent(10);
    EXPECT_EQ(17, game->m_nLoadStage);
    EXPECT_EQ(3, game->m_nLoadEntry);
}

TEST_F(GameLoopTest, ALevelsEndKeepsItsClearForAContinueAfterTheBreakIsLeftForTheTitle)
{
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    CActorsManager* actors = game->m_pAIManager->m_pActorsManager;
    SetSettingInt(SETTING_REACHED_LEVEL, 1);
    Enter(2);
    ASSERT_NE(nullptr, db->m_pApplication);
    // The case rests on starting in level 1: the stage held back below belongs to level 2, so the
    // reached level has to rise from 1 to 2.
    ASSERT_EQ(1, game->GetLevelIDFromStageID(db->m_nCurrentStage));
    SetSettingInt(SETTING_COINS, 37);
    SetSettingInt(SETTING_LIVES, 4);
    const int next = game->GetStageIDFromLevelID(2);
    db->m_pApplication->m_nDeferredStage = next;
    db->m_pApplication->m_nDeferredEntry = 0;
    StopCurrent(10);
    ASSERT_EQ(GAMESTATE_MINIGAME, game->m_nState);

    // The settings save names the next level as reached and its stage as
    // the one to go on from, before the break is played.
    char savePath[1024];
    CNDSFile::GetSaveFilePath("thorsksave.sav", savePath, sizeof(savePath));
    std::ifstream save(savePath, std::ios::binary);
    ASSERT_TRUE(save.is_open());
    unsigned char block[CGame::SETTING_SIZE] = {};
    save.read(reinterpret_cast<char*>(block), sizeof(block));
    EXPECT_EQ(2, GetSettingInt(block, SETTING_REACHED_LEVEL));
    EXPECT_EQ(next, GetSettingInt(block, SETTING_STAGE));

    // The break left from its pause menu for the title, the title's
    // continue reads the next level's stage, with the coins and lives the
    // level ended with.
    RunUntilRunning();
    StopCurrent(11);
    EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
    ASSERT_TRUE(actors->LoadStatusFromFile(0));
    // Slots of the loaded status: 5 is the stage to go on from, 1 the coins and 3 the lives. The
    // amounts 37 and 4 were set before the stop, so finding them here shows that they went through
    // the file.
    EXPECT_EQ(next, actors->m_Current[5]);
    EXPECT_EQ(37, actors->m_Current[1]);
    EXPECT_EQ(4, actors->m_Current[3]);
    EXPECT_GE(actors->m_Current[0], 1) << "a living hero";
}

TEST_F(GameLoopTest, AHeldBackChangeIntoAnotherLevelPlaysAMiniGameBetweenTheLevels)
{
    // Looks the manager up at each use instead of keeping a pointer across the state changes
    // below.
    auto db = [this] { return game->m_pAIManager->m_pGameObjectManager; };
    Enter(2);
    ASSERT_NE(nullptr, db()->m_pApplication);
    // Into the second stage of the first level: no break.
    const int sameLevel = game->GetStageIDFromLevelID(1) + 1;
    ASSERT_EQ(1, game->GetLevelIDFromStageID(sameLevel));
    db()->m_pApplication->METHOD_LOADSCENE(sameLevel, 2, 1);
    EXPECT_FALSE(db()->m_bMiniGameBetweenStages);
    // Into the first stage of the second level: the result menu's exit leads
    // into a mini-game between the levels, whose exit starts that stage.
    const int nextLevel = game->GetStageIDFromLevelID(2);
    // The entry 2 given here has to survive the mini-game: it is read back as m_nLoadEntry once
    // the stage is entered again.
    db()->m_pApplication->METHOD_LOADSCENE(nextLevel, 2, 1);
    EXPECT_TRUE(db()->m_bMiniGameBetweenStages);
    StopCurrent(10);
    ASSERT_NE(nullptr, game->m_pMiniGame);
    EXPECT_TRUE(game->m_pMiniGame->m_bBetweenStages);
    RunUntilRunning();
    StopCurrent(1);
    EXPECT_EQ(2, game->m_nState);
    EXPECT_EQ(nextLevel, game->m_nLoadStage);
    EXPECT_EQ(2, game->m_nLoadEntry);
    EXPECT_FALSE(db()->m_bMiniGameBetweenStages);
}

TEST_F(GameLoopTest, EveryStopOfTheStageTurnsTheFogOff)
{
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    db->m_pApplication = GAME_NEW CGameObject_Application;
    Enter(2);
    game->m_pGamePlay->m_nShowFog = 1;
    // The session stays current after such a code, which is why its fog value can still be read
    // through m_pGamePlay.
    StopCurrent(7); // a code with no action
    EXPECT_EQ(0, game->m_pGamePlay->m_nShowFog);
}

// A flag left set would mark the next mini-game entered from the menu as one between stages.
TEST_F(GameLoopTest, MenusClearTheBetweenStagesFlagOnEveryStop)
{
    CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
    Enter(1);
    db->m_bMiniGameBetweenStages = true;
    StopCurrent(10); // unknown code: the session stays, the flag is cleared all the same
    EXPECT_EQ(1, game->m_nState);
    EXPECT_FALSE(db->m_bMiniGameBetweenStages);
}

// Unlike states 1, 2 and 3, which keep their session on an unknown code, a mini-game is ended by
// it.
TEST_F(GameLoopTest, MiniGameWithAnUnknownCodeReturnsToTheTitle)
{
    Enter(9);
    StopCurrent(5);
    EXPECT_EQ(1, game->m_nState);
    EXPECT_EQ(nullptr, game->m_pMiniGame);
    ASSERT_NE(nullptr, game->m_pSelect);
}

TEST_F(GameLoopTest, SplashStopPreloadsThreeMoreLanguages)
{
    game->m_pStringManager->m_nLanguage = 0;
    game->m_nPreloadLanguage = 0;
    Enter(3);
    StopCurrent(1);
    // Language 0 is the current one and is skipped.
    const bool expected[] = { false, true, true, true, false, false, false, false };
    for (int language = 0; language < 8; ++language)
        EXPECT_EQ(expected[language], game->m_pStringManager->m_bLoaded[language]) << language;
    // The index counts the languages passed over, not those loaded: 0 is skipped, 1, 2 and 3 are
    // loaded, and the walk stops at 4.
    EXPECT_EQ(4, game->m_nPreloadLanguage);
}

TEST_F(GameLoopTest, StatesWithoutASessionRunEmptyFrames)
{
    // State 4 and the numbers outside the range have no session. The frame must still empty the
    // touch queue, or the event would wait for whichever session comes next.
    for (int state : { 4, 0, 10, -3 }) {
        game->EnterState(state, 0, 0);
        EXPECT_EQ(state, game->m_nState);
        EXPECT_EQ(nullptr, Current());
        game->m_pMouseEventManager->PadTouchEvent(1, 2, this);
        game->OnMainLoop();
        EXPECT_EQ(0, game->m_pMouseEventManager->GetEventCount());
    }
}

// A stage whose own frame starts the stage anew (a level menu's restart):
// from a loading step or from its main loop, with or without stopping first.
class RestartingPlay : public CGamePlay {
public:
    enum When { DURING_LOADING, DURING_FRAME };
    RestartingPlay(When when, bool stopFirst, int* deleted) : m_when(when), m_stopFirst(stopFirst), m_deleted(deleted) {}
    // Counts through a pointer into the test, because the object itself can no longer be asked
    // once it is deleted.
    ~RestartingPlay() override { ++*m_deleted; }

    int InitiaState() override
    {
        if (m_when == DURING_LOADING)
            Restart();
        return 1;
    }
    void RenderPrivateData() override
    {
        if (m_when == DURING_FRAME)
            Restart();
    }

private:
    // EnterState replaces the game's session while a method of this one is still running. The
    // write to m_nFrameCount afterwards needs the object alive, so the game may delete it only
    // after the frame has returned.
    void Restart()
    {
        if (m_stopFirst)
            StopGameWndSession(1);
        CGame::GetGame()->EnterState(GAMESTATE_PLAY, 0, 0);
        // The session goes on with its frame after the call.
        m_nFrameCount += 100;
    }

    When m_when;
    bool m_stopFirst;
    int* m_deleted;
};

TEST_F(GameLoopTest, SessionEnteringItsOwnStateLivesUntilItsFrameReturns)
{
    struct Case {
        RestartingPlay::When when;
        bool stopFirst;
    };
    const Case cases[] = {
        {RestartingPlay::DURING_LOADING, false},
        {RestartingPlay::DURING_FRAME, false},
        {RestartingPlay::DURING_FRAME, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "when " << c.when << " stop " << c.stopFirst);
        ResetGame();
        int deleted = 0;
        // Installed directly instead of through EnterState, which would create an ordinary
        // CGamePlay.
        RestartingPlay* restarting = GAME_NEW RestartingPlay(c.when, c.stopFirst, &deleted);
        game->m_nState = GAMESTATE_PLAY;
        game->m_pGamePlay = restarting;
        restarting->StartSession();
        if (c.when == RestartingPlay::DURING_FRAME) {
            // Puts the session where a completed loading leaves it, with the flag cleared and the
            // step at 7, so that the next frame is a main loop frame.
            restarting->m_bLoading = false;
            restarting->m_nLoadingStep = 7;
        }
        game->OnMainLoop();

        // The old session is gone once its frame returned; the new one waits
        // for its first loading step, and the old one's stop leads nowhere.
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
        ASSERT_NE(nullptr, game->m_pGamePlay);
        // The new session was allocated while the old one was still alive, so the two addresses
        // cannot be equal by reuse.
        EXPECT_NE(static_cast<CGamePlay*>(restarting), game->m_pGamePlay);
        EXPECT_TRUE(game->m_pGamePlay->m_bLoading);
        EXPECT_EQ(0, game->m_pGamePlay->m_nLoadingStep);
        RunUntilRunning();
        EXPECT_FALSE(game->m_pGamePlay->m_bLoading);
        // Code 1 would take a stopped stage to the title, so staying in the play state shows that
        // the old session's stop was not applied to the new one.
        EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
    }
}

} // namespace
} // namespace looptest
