/*
 * Drives the title's main menu through simulated touches and checks what the player would get: the
 * item list, the selection, the overwrite question, the difficulty chooser and the game state left
 * behind. OpenMainMenu brings the menu to idle, a tap sets something off, and RunUntil steps the
 * game until the awaited condition holds. Results are read from the menu object, the game's
 * settings and play mode, and the two save files in the working directory. Those files are shared
 * state: a status save has to be on disk before the title is entered, because it decides which
 * item list appears.
 */
#include "MenuTestSupport.h"

#include "CGameMenu_Main.h"
#include "CGameSelect.h"
#include "GameMenus.h"
#include "SettingBlock.h"
#include "StatusSaveWriter.h"

#include <filesystem>
#include <fstream>

namespace menutest {
namespace {

// Points inside the touch regions.
const int kNewGameShort[2] = { 200, 100 };
// The names ending in Short belong to the five-item list shown without a status save. The six-item
// list has its rows elsewhere, so these points must not be mixed with kContinue and kNewGame.
const int kLoadLevelShort[2] = { 200, 200 };
const int kOptions[2] = { 250, 270 };
const int kOnline[2] = { 120, 260 };
const int kMoreGames[2] = { 430, 30 };
// The same point as kNewGameShort: once a save exists the first row is Continue, so one tap
// position means two different actions depending on the list.
const int kContinue[2] = { 200, 100 };
const int kNewGame[2] = { 200, 170 };
const int kYes[2] = { 160, 180 };
const int kNo[2] = { 330, 180 };
const int kDifficulty[3][2] = { { 100, 180 }, { 240, 180 }, { 380, 180 } };

class MainMenuTest : public MenuTest {
protected:
    /// Opens the title with its main menu and runs until the menu is idle.
    CGameMenu_Main* OpenMainMenu(bool savedGame)
    {
        // Passing false neither writes nor deletes a file, so a test that has prepared its own
        // status save passes false to keep it. The temporary stream closes at the end of the
        // statement, which puts the 300 bytes on disk before Enter runs.
        if (savedGame)
            std::ofstream("thorskstatus.sav", std::ios::binary) << std::string(300, '\0');
        Enter(GAMESTATE_SELECT);
        CGameMenu_Main* menu = Menu();
        EXPECT_NE(nullptr, menu);
        EXPECT_TRUE(RunUntil([&] { return menu->m_nMenuState == CGameMenu_Main::STATE_IDLE; }));
        return menu;
    }
    // Gives null when the title is gone and also when another kind of menu is current, because the
    // cast then fails. Tests use a null result as the sign that the main menu has been replaced.
    CGameMenu_Main* Menu() const
    {
        return game->m_pSelect ? dynamic_cast<CGameMenu_Main*>(game->m_pSelect->m_pCurMenu) : nullptr;
    }
    // True for whatever state follows the title, so callers still compare m_nState to learn which
    // one it was.
    bool Stopped() const { return game->m_nState != GAMESTATE_SELECT; }
};

TEST_F(MainMenuTest, FirstStartShowsFiveItemsWithoutContinue)
{
    CGameMenu_Main* menu = OpenMainMenu(false);
    EXPECT_FALSE(menu->m_bHasContinue);
    EXPECT_EQ(1, game->m_Setting[SETTING_FRESH_START]);
    // A fatal check, since the loop below indexes five items and must not run on a shorter list.
    ASSERT_EQ(5u, menu->m_items.size());
    EXPECT_EQ(5, menu->m_nItemTotal);
    struct Item {
        int id, x, y, font;
    };
    // Rows are matched by position, so this also fixes the list order. String 1032 is absent here;
    // it is the extra first item when a save exists.
    const Item expected[] = { { 1033, 250, 125, 3 }, { 1034, 250, 192, 3 }, { 1035, 252, 270, 7 },
                              { 1036, 136, 263, 7 }, { 1148, -360, 262, 7 } };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, menu->m_items[i]->m_nStringId);
        EXPECT_EQ(expected[i].x, menu->m_items[i]->m_nX);
        EXPECT_EQ(expected[i].y, menu->m_items[i]->m_nY);
        EXPECT_EQ(expected[i].font, menu->m_items[i]->m_nFont);
    }
}

// Continue is put in front and the rest move down one index, so the last item is now number 5. The
// layout differs too: the first row sits at y 116 instead of 125, and the last at 272 instead of
// 262.
TEST_F(MainMenuTest, SavedGameShowsContinueFirst)
{
    CGameMenu_Main* menu = OpenMainMenu(true);
    EXPECT_TRUE(menu->m_bHasContinue);
    ASSERT_EQ(6u, menu->m_items.size());
    EXPECT_EQ(1032, menu->m_items[0]->m_nStringId);
    EXPECT_EQ(116, menu->m_items[0]->m_nY);
    EXPECT_EQ(272, menu->m_items[5]->m_nY);
}

TEST_F(MainMenuTest, SelectionFontsFollowTheAction)
{
    CGameMenu_Main* menu = OpenMainMenu(false);
    struct Case {
        int action;
        int index;         // expected list index, -1 none
        int selectedFont;  // font of that item
    };
    // Without Continue, action n selects index n - 1: action 3 gives index 2, whose font goes from
    // 7 to 8, while action 1 gives index 0, from 3 to 5. Zero and negative actions clear the
    // selection.
    const Case cases[] = { { 1, 0, 5 }, { 3, 2, 8 }, { 4, 3, 8 }, { 0, -1, 0 }, { -2, -1, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        menu->SetSelectedIndex(c.action, true);
        EXPECT_EQ(c.index, menu->m_nSelectedIndex);
        for (int i = 0; i < 5; ++i) {
            // Items 2 and 3 rest in font 7 and the others in 3. That includes item 4, which opens
            // in font 7 but is expected in 3 once SetSelectedIndex has run.
            const int rest = (i == 2 || i == 3) ? 7 : 3;
            EXPECT_EQ(i == c.index ? c.selectedFont : rest, menu->m_items[i]->m_nFont) << i;
        }
    }
    // Selecting index 0 first tells an ignored call from a clearing one: action 6 would be index
    // 5, one past the end, and must leave 0 in place rather than -1.
    menu->SetSelectedIndex(1, true);
    menu->SetSelectedIndex(6, true); // beyond the list: ignored
    EXPECT_EQ(0, menu->m_nSelectedIndex);
}

TEST_F(MainMenuTest, NewGameWithoutASaveClosesThenStartsAtTheChosenDifficulty)
{
    struct Case {
        int difficulty;
        int lives;
    };
    const Case cases[] = { { 0, 5 }, { 1, 4 }, { 2, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ResetGame();
        // Removed so that finding the file later proves this new game wrote it. The coins, stage
        // and play mode get nonzero values for the same reason: a reset to 0 would otherwise not
        // show.
        std::filesystem::remove("thorsksave.sav");
        SetSettingInt(SETTING_COINS, 42);
        SetSettingInt(SETTING_STAGE, 9);
        game->m_nPlayMode = 7;
        CGameMenu_Main* menu = OpenMainMenu(false);
        TapAt(kNewGameShort);
        EXPECT_FALSE(menu->m_bAskNewGame);
        // The stage and play mode are already reset and the save written when the chooser appears,
        // before a difficulty is picked. The menu still reports STATE_CLOSING here, unlike on the
        // path through the overwrite question.
        ASSERT_TRUE(RunUntil([&] { return menu->m_bShowDiff; }));
        EXPECT_EQ(CGameMenu_Main::STATE_CLOSING, menu->m_nMenuState);
        EXPECT_EQ(0, game->m_nPlayMode);
        EXPECT_EQ(0, SettingInt(SETTING_STAGE));
        EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));

        TapAt(kDifficulty[c.difficulty]);
        ASSERT_TRUE(RunUntil([&] { return Stopped(); }));
        EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
        EXPECT_EQ(c.difficulty, SettingInt(SETTING_DIFFICULTY));
        EXPECT_EQ(c.lives, SettingInt(SETTING_LIVES));
        EXPECT_EQ(0, SettingInt(SETTING_COINS));
        // The flag is 1 when the title opens without a save, so 0 shows that starting play cleared
        // it.
        EXPECT_EQ(0, game->m_Setting[SETTING_FRESH_START]);
        EXPECT_EQ(0, game->m_nLoadStage);
    }
}

TEST_F(MainMenuTest, OverwriteQuestionYesGoesStraightToTheChooserAndBackReturnsToIdle)
{
    // 7 is a marker value: it must survive both the question and the chooser, whereas a new game
    // without a save sets the mode to 0 before the chooser shows.
    game->m_nPlayMode = 7;
    CGameMenu_Main* menu = OpenMainMenu(true);
    TapAt(kNewGame);
    EXPECT_TRUE(menu->m_bAskNewGame);
    // Raising the question drops the selection, so no item stays highlighted behind it.
    EXPECT_EQ(-1, menu->m_nSelectedIndex);
    TapAt(kYes);
    ASSERT_TRUE(RunUntil([&] { return menu->m_bShowDiff; }));
    EXPECT_FALSE(menu->m_bAskNewGame);
    EXPECT_EQ(CGameMenu_Main::STATE_IDLE, menu->m_nMenuState); // no closing animation
    // The lock is 2 while the chooser is up and has to return to 0 once Back is lifted.
    EXPECT_EQ(2, menu->m_nLocked);
    EXPECT_EQ(7, game->m_nPlayMode); // left as it was

    // Press and lift are sent separately with one loop after each, so that m_bBackPressed can be
    // observed between them. Back acts on the lift: the chooser is still open until then.
    Down(kBack[0], kBack[1], &finger);
    game->OnMainLoop();
    EXPECT_TRUE(menu->m_bBackPressed);
    Up(kBack[0], kBack[1], &finger);
    game->OnMainLoop();
    EXPECT_FALSE(menu->m_bShowDiff);
    EXPECT_FALSE(menu->m_bBackPressed);
    EXPECT_EQ(0, menu->m_nLocked);
    EXPECT_EQ(CGameMenu_Main::STATE_IDLE, menu->m_nMenuState);
    EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
}

TEST_F(MainMenuTest, OverwriteQuestionNoCloses)
{
    CGameMenu_Main* menu = OpenMainMenu(true);
    TapAt(kNewGame);
    TapAt(kNo);
    ASSERT_TRUE(RunUntil([&] { return !menu->m_bAskNewGame; }));
    EXPECT_FALSE(menu->m_bShowDiff);
    // Comparing pointers shows that the same menu object is still current, not a newly opened one.
    EXPECT_EQ(Menu(), menu);
}

TEST_F(MainMenuTest, LiftOnAnotherItemClearsTheSelectionWithoutAnAction)
{
    CGameMenu_Main* menu = OpenMainMenu(false);
    // The press selects index 1, the load level row, and the lift lands on the options row. An
    // item acts only if the lift falls on the one that was pressed.
    Down(kLoadLevelShort[0], kLoadLevelShort[1], &finger);
    game->OnMainLoop();
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    Up(kOptions[0], kOptions[1], &finger);
    game->OnMainLoop();
    EXPECT_EQ(-1, menu->m_nSelectedIndex);
    EXPECT_FALSE(menu->m_bItemPressed);
    // An action would show only after some frames of closing, so the game runs on for a while
    // before the menu is checked to be idle and still current.
    for (int i = 0; i < 20; ++i)
        game->OnMainLoop();
    EXPECT_EQ(CGameMenu_Main::STATE_IDLE, menu->m_nMenuState);
    EXPECT_EQ(Menu(), menu);
}

TEST_F(MainMenuTest, ItemsOpenTheirMenusAfterTheClosingAnimation)
{
    struct Case {
        const int* point;
        int menu;
        int startMode;
    };
    // A startMode of 7 means the play mode is left alone, as for options; the load level item
    // changes it to 2.
    const Case cases[] = {
        { kOptions, GAMEMENU_OPTION, 7 },
        { kLoadLevelShort, GAMEMENU_LOADLEVEL, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ResetGame();
        game->m_nPlayMode = 7;
        OpenMainMenu(false);
        TapAt(c.point);
        // This also ends when no menu is current at all, hence the null check on the new menu
        // before its kind is read.
        ASSERT_TRUE(RunUntil([&] { return !Menu(); }));
        CGameMenuBase* opened = game->m_pSelect->m_pCurMenu;
        ASSERT_NE(nullptr, opened);
        EXPECT_EQ(c.menu, KindOf(opened));
        EXPECT_EQ(c.startMode, game->m_nPlayMode);
        EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
    }
}

TEST_F(MainMenuTest, LeavingTheTitleByExitCode)
{
    struct Case {
        const char* name;
        const int* point;
        bool moreGamesPending;
        int state;
    };
    const Case cases[] = {
        { "online", kOnline, false, GAMESTATE_VENDREL },
        { "more games", kMoreGames, false, GAMESTATE_KPB },
        { "more games wins over online", kOnline, true, GAMESTATE_KPB },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGame();
        CGameMenu_Main* menu = OpenMainMenu(false);
        // Set by hand after the menu exists, to have both exits wanted at once. In the third case
        // the tap is on the online item, yet the game must leave for GAMESTATE_KPB.
        menu->m_bGoMoreGames = c.moreGamesPending;
        TapAt(c.point);
        ASSERT_TRUE(RunUntil([&] { return Stopped(); }));
        EXPECT_EQ(c.state, game->m_nState);
    }
}

TEST_F(MainMenuTest, ContinueStartsPlayFromTheStatusSave)
{
    game->m_nPlayMode = 7;
    OpenMainMenu(true);
    TapAt(kContinue);
    ASSERT_TRUE(RunUntil([&] { return Stopped(); }));
    EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
    // The mode was 7 before the title opened, so 1 was set by Continue.
    EXPECT_EQ(1, game->m_nPlayMode);
}

TEST_F(MainMenuTest, ContinueStartsALevelsClearKeptBeforeItsBreakAsANewEntryOfTheNextLevel)
{
    // Stages 8 and 10 are level 6's first two, stage 6 is level 5's.
    ASSERT_EQ(6, game->GetLevelIDFromStageID(8));
    ASSERT_EQ(6, game->GetLevelIDFromStageID(10));
    ASSERT_EQ(5, game->GetLevelIDFromStageID(6));
    struct Case {
        const char* name;
        int levelEntry, currentStage, entryStage;
        int playMode, stage;
    };
    // With levelEntry 0 play resumes at the current stage, 10. With levelEntry 1 it restarts at
    // the entry stage, 8, and the mode depends on levels: current stage 10 shares level 6 with
    // stage 8 and gives mode 1, while current stage 6 belongs to level 5, so the entry is a new
    // level and gives mode 2.
    const Case cases[] = {
        { "a checkpoint on level 6's second stage", 0, 10, 8, 1, 10 },
        { "a game over there", 1, 10, 8, 1, 8 },
        { "a game over on its first stage", 1, 8, 8, 1, 8 },
        { "level 5's clear, kept before the break", 1, 6, 8, 2, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGame();
        fixtures::StatusSave save;
        save.levelEntry = c.levelEntry;
        save.current[5] = c.currentStage;
        save.entry[5] = c.entryStage;
        const fixtures::Bytes bytes = save.bytes();
        std::ofstream("thorskstatus.sav", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        // False keeps the save just written; true would overwrite it with the zero-filled one.
        OpenMainMenu(false);
        TapAt(kContinue);
        ASSERT_TRUE(RunUntil([&] { return Stopped(); }));
        EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
        EXPECT_EQ(c.playMode, game->m_nPlayMode);
        EXPECT_EQ(c.stage, game->m_nLoadStage);
    }
}

} // namespace
} // namespace menutest
