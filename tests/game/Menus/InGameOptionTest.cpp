/*
 * Opens the in-game option menu inside a stage or a mini-game, drives it with simulated touches
 * and checks three things: the menu's own fields, the setting words it writes and the frame
 * numbers it draws. Open builds the host and runs frames until the menu holds still, so the tests
 * start from a settled screen. From there a press, a release and a frame are issued separately
 * where the moment of a change matters, or together through TapFrame. The host's side, closing a
 * menu that asked to leave, is played by Frame.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_InGameNew.h"
#include "CGameMenu_InGameOption.h"
#include "CGamePad.h"

#include <filesystem>

namespace levelmenutest {
namespace {

const int kOk[2] = { 420, 300 };
// The first two rows are control schemes, the third opens the layout screen; a tap on the third
// must therefore leave the scheme setting alone.
const int kSchemeRow[3][2] = { { 350, 80 }, { 350, 115 }, { 350, 150 } };

class InGameOptionTest : public LevelMenuTest {
protected:
    // Null as soon as another kind of menu, or none, is open; the loops below use that to notice
    // that the options have gone.
    CGameMenu_InGameOption* Options() const { return dynamic_cast<CGameMenu_InGameOption*>(Menu()); }
    // Uses EXPECT because the ASSERT macros need a function that returns void. The result can
    // therefore be null, and the loop and the state check guard against it. Twenty frames bound
    // the wait, so a menu that never settles fails the test instead of hanging it.
    CGameMenu_InGameOption* Open(bool inMiniGame)
    {
        if (inMiniGame)
            OpenInMiniGame(1, GAMEMENU_INGAMEOPTION);
        else
            OpenInLevel(GAMEMENU_INGAMEOPTION);
        CGameMenu_InGameOption* menu = Options();
        EXPECT_NE(nullptr, menu);
        for (int i = 0; i < 20 && menu && menu->m_nState != IGM_HOLDING; ++i)
            Frame();
        EXPECT_EQ(IGM_HOLDING, menu ? menu->m_nState : -1);
        // Throws away the quads of the slide-in, so a later DrewFrame cannot match one of them.
        Drawn_();
        return menu;
    }
    void TapAt(const int* p) { TapFrame(p[0], p[1]); }
    /// A point inside language cell k.
    static void CellPoint(int k, int* p)
    {
        const int ys[4] = { 90, 140, 190, 240 };
        // Cells run down two columns of four: cell 5 lies in the right column, 5 % 4 = 1, so its
        // point is (370, 140).
        p[0] = k < 4 ? 290 : 370;
        p[1] = ys[k % 4];
    }
};

TEST_F(InGameOptionTest, AStageOffersThreeItemsAndAMiniGameTwo)
{
    struct Case {
        bool mini;
        int y;          // a tap at x 100
        int item;       // highlighted after it
        int panel;      // the panel frame drawn then
    };
    // The same height means different items by host: y 115 is the controls item in a stage but the
    // language item in a mini-game, which has no controls item.
    const Case cases[] = {
        { false, 80, CGameMenu_InGameOption::ITEM_SOUND, 84 },
        { false, 115, CGameMenu_InGameOption::ITEM_CONTROLS, 85 },
        { false, 150, CGameMenu_InGameOption::ITEM_LANGUAGE, 86 },
        { true, 80, CGameMenu_InGameOption::ITEM_SOUND, 113 },
        { true, 115, CGameMenu_InGameOption::ITEM_LANGUAGE, 114 },
        { true, 150, -1, 112 }, // below the two items of a mini-game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mini ? "mini-game" : "stage") << " y " << c.y);
        Restart();
        CGameMenu_InGameOption* menu = Open(c.mini);
        ASSERT_NE(nullptr, menu);
        TapFrame(100, c.y);
        EXPECT_EQ(c.item, menu->m_nSelectedIndex);
        // A tap on the sound item opens the overlay; clearing the flag by hand lets the next frame
        // show the item panel without it.
        menu->m_bSoundOpen = false;
        Drawn_();
        Frame();
        EXPECT_TRUE(DrewFrame(Drawn_(), c.panel));
    }
}

TEST_F(InGameOptionTest, SchemeRowsSwitchAtOnceAndTheLayoutRowOpensTheControlLayout)
{
    CGameMenu_InGameOption* menu = Open(false);
    // OpenInLevel creates no pad, and the test needs one to see the layout reach it.
    play->m_pGamePad = new CGamePad;
    SetWord(SETTING_CONTROL_LAYOUT, 0);
    std::filesystem::remove("thorsksave.sav");
    TapFrame(100, 115); // controls
    EXPECT_EQ(0, menu->m_nSchemeHighlighted); // the current scheme's label
    Down(kSchemeRow[1][0], kSchemeRow[1][1]);
    // The press alone changes the setting and the highlight; the pad takes the new layout on
    // release, hence the 0 below and the 1 after Up.
    Frame();
    EXPECT_EQ(1, Word(SETTING_CONTROL_LAYOUT)); // before the release
    EXPECT_EQ(1, menu->m_nSchemeHighlighted);
    EXPECT_EQ(2, menu->m_nSchemeFont[1]);
    EXPECT_EQ(0, play->m_pGamePad->m_nLayout);
    Up(kSchemeRow[1][0], kSchemeRow[1][1]);
    Frame();
    EXPECT_EQ(1, play->m_pGamePad->m_nLayout);
    EXPECT_FALSE(std::filesystem::exists("thorsksave.sav")); // not saved by this menu
    EXPECT_TRUE(DrewFrame(Drawn_(), 66));

    TapAt(kSchemeRow[2]);
    EXPECT_EQ(GAMEMENU_CUSTOMIZE, OpenKind());
    EXPECT_EQ(1, Word(SETTING_CONTROL_LAYOUT)); // the layout row is no scheme
}

TEST_F(InGameOptionTest, EveryLanguageCellSetsItsLanguageAndSaves)
{
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        Restart();
        // Starts from a language other than the one tapped, so the checks cannot pass without a
        // change.
        SetWord(SETTING_LANGUAGE, k == 0 ? 1 : 0);
        std::filesystem::remove("thorsksave.sav");
        // Odd cells run in a mini-game and even ones in a stage, which covers both hosts in eight
        // rounds.
        CGameMenu_InGameOption* menu = Open(k % 2 == 1);
        TapFrame(100, k % 2 == 1 ? 115 : 150); // the language item of each host
        ASSERT_EQ(CGameMenu_InGameOption::ITEM_LANGUAGE, menu->m_nSelectedIndex);
        int p[2];
        CellPoint(k, p);
        Down(p[0], p[1]);
        Frame();
        EXPECT_EQ(k, menu->m_nCellPressed);
        EXPECT_TRUE(DrewFrame(Drawn_(), 93));
        Up(p[0], p[1]);
        Frame();
        EXPECT_EQ(-1, menu->m_nCellPressed);
        EXPECT_EQ(k, Word(SETTING_LANGUAGE));
        // The setting and the string manager hold the language separately, so both have to follow
        // the tap.
        EXPECT_EQ(k, game->m_pStringManager->m_nLanguage);
        EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));
    }
}

TEST_F(InGameOptionTest, TheSoundOverlayLetsTheMusicPlayUntilOk)
{
    SetWord(SETTING_MUSIC_VOLUME, 50);
    CGameMenu_InGameOption* menu = Open(false);
    // The slider runs to 182 for a volume of 100, so 50 puts it at 182 * 50 / 100 = 91.
    EXPECT_EQ(91, menu->m_nSliderValue[1]);
    TapFrame(100, 80);
    ASSERT_TRUE(menu->m_bSoundOpen);
    EXPECT_TRUE(menu->m_bResumeMusic);

    // Dragging the music knob far right: clamped, stored, saved on release without a sound.
    std::filesystem::remove("thorsksave.sav");
    // Taken once before the drag, five pixels inside the knob, so the later points do not depend
    // on where the knob has moved.
    const int x = menu->m_rcKnob[1].UpperLeftCorner.X + 5, y = menu->m_rcKnob[1].UpperLeftCorner.Y + 5;
    Down(x, y);
    Frame();
    Move(x + 400, y);
    Frame();
    EXPECT_EQ(182, menu->m_nSliderValue[1]);
    EXPECT_EQ(100, Word(SETTING_MUSIC_VOLUME));
    // The setting follows the finger during the drag, but the file is written only at the release.
    EXPECT_FALSE(std::filesystem::exists("thorsksave.sav"));
    Up(x + 400, y);
    Frame();
    EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));
    EXPECT_TRUE(DrewFrame(Drawn_(), 35)); // the knobs

    // Items do not react under the overlay.
    TapFrame(100, 150);
    // The point (100, 150) is the language item of a stage; with the overlay open the selection
    // has to stay on sound.
    EXPECT_EQ(CGameMenu_InGameOption::ITEM_SOUND, menu->m_nSelectedIndex);
    TapAt(kOk);
    EXPECT_FALSE(menu->m_bSoundOpen);
    EXPECT_FALSE(menu->m_bResumeMusic);
}

TEST_F(InGameOptionTest, BackSlidesOutAndReopensThePauseMenuOfTheHost)
{
    for (bool mini : { false, true }) {
        SCOPED_TRACE(mini ? "mini-game" : "stage");
        Restart();
        CGameMenu_InGameOption* menu = Open(mini);
        Down(kBack[0], kBack[1]);
        Frame();
        EXPECT_TRUE(DrewFrame(Drawn_(), 70));
        Up(kBack[0], kBack[1]);
        Frame();
        EXPECT_EQ(IGM_CLOSING, menu->m_nState);
        EXPECT_TRUE(DrewFrame(Drawn_(), mini ? 29 : 16));
        // The menu stays open while it slides out, so the host needs several frames before the
        // pause menu appears.
        for (int i = 0; i < 20 && Options(); ++i)
            Frame();
        EXPECT_EQ(mini ? GAMEMENU_MINIGAME_INGAME : GAMEMENU_INGAME, MenuKind(Menu()));
        EXPECT_EQ(mini ? GAMEMENU_MINIGAME_INGAME : GAMEMENU_INGAME, OpenKind());
    }
}

TEST_F(InGameOptionTest, ThePauseMenuAndTheOptionsHandOverBothWays)
{
    OpenInMiniGame(3, GAMEMENU_MINIGAME_INGAME);
    // Waits for the pause menu to settle before tapping it, with the same limit of twenty frames.
    for (int i = 0; i < 20 && Menu(); ++i) {
        if (auto* pause = dynamic_cast<CGameMenu_InGameNew*>(Menu()))
            if (pause->m_nState == IGM_HOLDING)
                break;
        Frame();
    }
    TapFrame(100, 150); // options
    for (int i = 0; i < 20 && !Options(); ++i)
        Frame();
    ASSERT_NE(nullptr, Options());
    for (int i = 0; i < 20 && Options()->m_nState != IGM_HOLDING; ++i)
        Frame();
    TapAt(kBack);
    for (int i = 0; i < 20 && Options(); ++i)
        Frame();
    auto* pause = dynamic_cast<CGameMenu_InGameNew*>(Menu());
    ASSERT_NE(nullptr, pause);
    // The mini-game was opened with type 3, and the pause menu reached through the options has to
    // carry that number again.
    EXPECT_EQ(3, pause->m_nRestartSelector); // the dancing game restarts as itself
}

} // namespace
} // namespace levelmenutest
