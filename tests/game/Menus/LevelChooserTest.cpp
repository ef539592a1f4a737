/*
 * Drives the level chooser through the game's real main loop, from the select state up to the
 * start of play. Open stores the reached count and the developer flag first and enters the menu
 * afterwards, and the tests then tap, swipe and count loop passes. Arrow taps are ignored while a
 * slide runs, so Settle has to come between two moves that should both count. Leaving the chooser
 * also takes several passes, which is why those checks run in bounded loops.
 */
#include "MenuTestSupport.h"

#include "CGameSelect.h"
#include "SettingBlock.h"

namespace menutest {
namespace {

const int kRight[2] = { 450, 160 };
const int kLeft[2] = { 30, 180 };
const int kStart[2] = { 420, 290 };

class LevelChooserTest : public MenuTest {
protected:
    // Returns null when the chooser is not the menu that ended up open.
    CGameMenu_LoadLevel* Open(int reachedLevels, bool developer = false)
    {
        SetSettingInt(SETTING_REACHED_LEVEL, reachedLevels);
        game->m_bCheatOpened = developer ? 1 : 0;
        Enter(GAMESTATE_SELECT);
        game->m_pSelect->EnterMenu(GAMEMENU_LOADLEVEL, GAMEMENU_NONE);
        return Chooser();
    }
    CGameMenu_LoadLevel* Chooser() const
    {
        // Also null once the select state is gone, so it tells whether the game is still in the
        // chooser.
        return game->m_pSelect ? dynamic_cast<CGameMenu_LoadLevel*>(game->m_pSelect->m_pCurMenu) : nullptr;
    }
    void TapFrame(const int* point)
    {
        Tap(point[0], point[1], &finger);
        game->OnMainLoop();
    }
    /// Frames until the running slide has settled; returns how many.
    int Settle(CGameMenu_LoadLevel* menu)
    {
        int frames = 0;
        // Returns 0 when no slide is running; the limit of 20 ends the wait if one never finishes.
        while (!menu->m_bSlideDone && frames < 20) {
            game->OnMainLoop();
            ++frames;
        }
        return frames;
    }
};

TEST_F(LevelChooserTest, HighestLevelFollowsTheUnlockedCount)
{
    struct Case {
        int reached;
        bool developer;
        int highest;
    };
    // The highest level is the reached count less one, but not below 0: 4 gives 3, and both 1 and
    // 0 give 0. The developer flag gives 10 whatever the count.
    const Case cases[] = { { 0, false, 0 }, { 1, false, 0 }, { 4, false, 3 }, { 0, true, 10 }, { 4, true, 10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reached << (c.developer ? " developer" : ""));
        ResetGame();
        CGameMenu_LoadLevel* menu = Open(c.reached, c.developer);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.highest, menu->GetMaxLevel());
        // Walking right stops at the highest level.
        for (int i = 0; i < 12; ++i) {
            // Twelve taps are more than the ten steps to the last level, so the walk runs into the
            // stop in each case.
            TapFrame(kRight);
            Settle(menu);
        }
        EXPECT_EQ(c.highest, menu->m_nSelectedIndex);
        TapFrame(kLeft);
        Settle(menu);
        // With a highest level of 0 the left arrow has nowhere to go and the index stays at 0.
        EXPECT_EQ(c.highest > 0 ? c.highest - 1 : 0, menu->m_nSelectedIndex);
    }
}

TEST_F(LevelChooserTest, SlideTakesFiveFramesAndIgnoresArrowsMeanwhile)
{
    CGameMenu_LoadLevel* menu = Open(6);
    TapFrame(kRight);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    EXPECT_FALSE(menu->m_bSlideDone);
    EXPECT_TRUE(menu->m_bSlideRight);
    // The frame of the tap drew the first step already.
    TapFrame(kRight);
    TapFrame(kLeft);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    // The three taps took one pass each and the slide kept moving under the ignored two, so 3 + 2
    // makes the five frames.
    EXPECT_EQ(2, Settle(menu));
    EXPECT_EQ(480, menu->m_nSlideX);
    EXPECT_EQ(-480, menu->m_nSlideOffset);
}

TEST_F(LevelChooserTest, HorizontalSwipesMoveOneLevelEachWay)
{
    CGameMenu_LoadLevel* menu = Open(6);
    // Level 1 leaves room on both sides, so neither swipe can be swallowed by the end of the list.
    TapFrame(kRight);
    Settle(menu);
    ASSERT_EQ(1, menu->m_nSelectedIndex);
    int after[2] = {};
    const int dxs[2] = { -60, 60 };
    for (int i = 0; i < 2; ++i) {
        Down(240, 160, &finger);
        game->OnMainLoop();
        Move(240 + dxs[i], 160, &finger);
        game->OnMainLoop();
        Up(240 + dxs[i], 160, &finger);
        game->OnMainLoop();
        Settle(menu);
        after[i] = menu->m_nSelectedIndex;
        // Checks the distance only; the comparison after the loop shows that the two swipes went
        // opposite ways, without fixing which goes where.
        EXPECT_EQ(1, std::abs(after[i] - 1)) << dxs[i];
        // Back to level 1 for the other direction.
        while (menu->m_nSelectedIndex != 1) {
            TapFrame(menu->m_nSelectedIndex > 1 ? kLeft : kRight);
            Settle(menu);
        }
    }
    EXPECT_NE(after[0], after[1]);
    // A short or vertical move does nothing.
    Down(240, 160, &finger);
    game->OnMainLoop();
    // Moves 10 pixels across and 70 down, too little sideways to count as a swipe.
    Move(250, 230, &finger);
    game->OnMainLoop();
    Settle(menu);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
}

TEST_F(LevelChooserTest, StartWithAGameSkipsTheDifficulty)
{
    struct Case {
        int reached;
        unsigned char freshStart;
        bool asks;
    };
    // The difficulty is asked for only with no level reached and the fresh-start byte set; either
    // one missing starts play directly.
    const Case cases[] = { { 0, 1, true }, { 2, 1, false }, { 0, 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reached << " " << int(c.freshStart));
        ResetGame();
        CGameMenu_LoadLevel* menu = Open(c.reached);
        // After the main menu's own probe of the status save.
        game->m_Setting[SETTING_FRESH_START] = c.freshStart;
        TapFrame(kStart);
        if (c.asks) {
            // Makes sure the chooser is still open before its pointer is read.
            ASSERT_TRUE(Chooser());
            EXPECT_EQ(CGameMenu_LoadLevel::STATE_DIFFICULTY, menu->m_nState);
            // Lets the opening effect end before the choice is tapped.
            for (int i = 0; i < 20 && menu->m_bEffectRuns; ++i)
                game->OnMainLoop();
            Tap(240, 180, &finger); // normal
            for (int i = 0; i < 40 && game->m_nState == GAMESTATE_SELECT; ++i)
                game->OnMainLoop();
            // Normal is stored as 1 and brings 4 lives, and the choice clears the fresh-start
            // byte, so the question is not asked again.
            EXPECT_EQ(1, SettingInt(SETTING_DIFFICULTY));
            EXPECT_EQ(4, SettingInt(SETTING_LIVES));
            EXPECT_EQ(0, game->m_Setting[SETTING_FRESH_START]);
        } else {
            for (int i = 0; i < 40 && game->m_nState == GAMESTATE_SELECT; ++i)
                game->OnMainLoop();
        }
        EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
    }
}

TEST_F(LevelChooserTest, BackReturnsToTheMainMenu)
{
    Open(3);
    TapFrame(kBack);
    for (int i = 0; i < 20 && KindOf(game->m_pSelect->m_pCurMenu) == GAMEMENU_LOADLEVEL; ++i)
        game->OnMainLoop();
    EXPECT_EQ(GAMEMENU_MAIN, KindOf(game->m_pSelect->m_pCurMenu));
}

TEST_F(LevelChooserTest, DeveloperGridStartsAStageDirectly)
{
    const int toggle[2] = { 350, 270 };
    // Outside developer mode the hidden button does nothing.
    CGameMenu_LoadLevel* menu = Open(0, false);
    TapFrame(toggle);
    EXPECT_FALSE(menu->m_bGridOn);

    ResetGame();
    menu = Open(0, true);
    TapFrame(toggle);
    ASSERT_TRUE(menu->m_bGridOn);
    // Cells are 50 pixels wide and high from (24, 20), eight to a row; column 7 of row 4 is cell 4
    // * 8 + 7 = 39, with its centre at (399, 245).
    const int lastCell[2] = { 24 + 50 * 7 + 25, 20 + 50 * 4 + 25 };
    TapFrame(lastCell); // cell 39 closes the grid
    EXPECT_FALSE(menu->m_bGridOn);
    TapFrame(toggle);
    const int cell4[2] = { 24 + 50 * 4 + 25, 45 };
    TapFrame(cell4);
    // The stage number is the cell number plus one, and play begins within the pass of the tap,
    // without the difficulty question.
    EXPECT_EQ(5, game->m_nLoadStage);
    EXPECT_EQ(GAMESTATE_PLAY, game->m_nState);
}

} // namespace
} // namespace menutest
