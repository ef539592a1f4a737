/*
 * Drives the title's mini-game chooser with touches and checks sliding, starting and going back.
 * Open sets what is unlocked, enters the title and opens the chooser; from then on touches are
 * queued and a frame is run to have them handled. A move starts a slide during which the arrows
 * are ignored, so the tests settle the slide before the next input that has to count.
 */
#include "MenuTestSupport.h"

#include "CGameMenu_MiniGame.h"
#include "CGameSelect.h"
#include "SettingBlock.h"

namespace menutest::minigamemenutest {
namespace {

const int kLeft[2] = { 30, 180 };
const int kRight[2] = { 450, 160 };
const int kStart[2] = { 420, 290 };

class MiniGameMenuTest : public MenuTest {
protected:
    CGameMenu_MiniGame* Open(int unlocked, bool developer = false)
    {
        SetSettingInt(SETTING_MINIGAMES_UNLOCKED, unlocked);
        game->m_bCheatOpened = developer ? 1 : 0;
        Enter(GAMESTATE_SELECT);
        game->m_pSelect->EnterMenu(GAMEMENU_MINIGAME, GAMEMENU_NONE);
        return Chooser();
    }
    // Looks the menu up anew on each call; the result is null once the title session is gone or
    // another menu has taken its place.
    CGameMenu_MiniGame* Chooser() const
    {
        return game->m_pSelect ? dynamic_cast<CGameMenu_MiniGame*>(game->m_pSelect->m_pCurMenu) : nullptr;
    }
    /// Frames until the slide has settled.
    void Settle()
    {
        // The limit of 10 frames keeps a slide that never settles from hanging the test, and the
        // loop also ends if the chooser closes.
        for (int i = 0; i < 10 && Chooser() && !Chooser()->m_bSlideDone; ++i)
            game->OnMainLoop();
    }
};

TEST_F(MiniGameMenuTest, ClosedMiniGamesCannotBeStarted)
{
    CGameMenu_MiniGame* menu = Open(0);
    ASSERT_NE(nullptr, menu);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(menu->IsOpen(k));
        // Press and release go into separate frames so that the pressed flag can be read between
        // them.
        Down(kStart[0], kStart[1], &finger);
        game->OnMainLoop();
        EXPECT_FALSE(menu->m_bStartPressed);
        Up(kStart[0], kStart[1], &finger);
        game->OnMainLoop();
        EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
        TapAt(kRight);
        Settle();
    }
}

TEST_F(MiniGameMenuTest, AnOpenMiniGameStartsWithItsExitCode)
{
    // One unlocked game means index 0 alone can start, so one move to index 1 stays on the title;
    // with two unlocked, index 1 starts. The developer flag opens index 2 even with none unlocked.
    const struct {
        int unlocked;
        bool developer;
        int moves;
        bool starts;
    } cases[] = { { 1, false, 0, true }, { 1, false, 1, false }, { 2, false, 1, true }, { 0, true, 2, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " open, " << c.moves << " moves");
        ResetGame();
        CGameMenu_MiniGame* menu = Open(c.unlocked, c.developer);
        ASSERT_NE(nullptr, menu);
        for (int i = 0; i < c.moves; ++i) {
            TapAt(kRight);
            Settle();
        }
        ASSERT_EQ(c.moves, menu->m_nSelectedIndex);
        CHQGameWndSession* title = game->m_pSelect;
        Tap(kStart[0], kStart[1], &finger);
        game->OnMainLoop();
        if (c.starts) {
            EXPECT_EQ(GAMESTATE_MINIGAME, game->m_nState);
        } else {
            EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
            EXPECT_FALSE(title->m_bStop);
        }
    }
}

TEST_F(MiniGameMenuTest, ArrowsAndSwipesMoveWithinTheThreeSlides)
{
    CGameMenu_MiniGame* menu = Open(3);
    TapAt(kLeft); // nothing before the first
    EXPECT_EQ(0, menu->m_nSelectedIndex);
    EXPECT_TRUE(menu->m_bSlideDone);
    TapAt(kRight);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    EXPECT_FALSE(menu->m_bSlideDone);
    TapAt(kRight); // ignored while sliding
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    Settle();
    // A swipe to the left shows the next one.
    Down(300, 150, &finger);
    // The finger goes 50 to the left, from 300 to 250, and the slide changes while it is still
    // down; the release does not move it again.
    game->OnMainLoop();
    Move(250, 150, &finger);
    game->OnMainLoop();
    EXPECT_EQ(2, menu->m_nSelectedIndex);
    Up(250, 150, &finger);
    game->OnMainLoop();
    Settle();
    TapAt(kRight); // the third stays
    EXPECT_EQ(2, menu->m_nSelectedIndex);
    EXPECT_TRUE(menu->m_bSlideDone);
    // A swipe to the right goes back.
    Down(200, 150, &finger);
    game->OnMainLoop();
    Move(260, 150, &finger);
    game->OnMainLoop();
    EXPECT_EQ(1, menu->m_nSelectedIndex);
}

TEST_F(MiniGameMenuTest, BackOpensTheOptions)
{
    Open(3);
    Down(kBack[0], kBack[1], &finger);
    game->OnMainLoop();
    ASSERT_NE(nullptr, Chooser());
    EXPECT_TRUE(Chooser()->m_bBackPressed);
    Up(kBack[0], kBack[1], &finger);
    game->OnMainLoop();
    EXPECT_EQ(GAMEMENU_OPTION, KindOf(game->m_pSelect->m_pCurMenu));
}

} // namespace
} // namespace menutest::minigamemenutest
