/*
 * Checks the title's option menu and the language menu by sending touches and reading back the
 * menu fields, the stored settings and the save file. In the option menu a tap on an item on the
 * left selects what is shown for it, and later touches act on that part: volume sliders, language
 * list or control scheme. Changes reach the settings at once, while the sliders write the save
 * file when the finger lifts. The language menu opens by itself when the device reports an
 * unsupported language, and choosing a flag there leads to the main menu.
 */
#include "MenuTestSupport.h"

#include "CGameSelect.h"
#include "SettingBlock.h"
#include "StringManager.h"

#include <filesystem>

namespace menutest {
namespace {

class OptionMenuTest : public MenuTest {
protected:
    CGameMenu_Option* Open()
    {
        Enter(GAMESTATE_SELECT);
        game->m_pSelect->EnterMenu(GAMEMENU_OPTION, GAMEMENU_MAIN);
        return Options();
    }
    CGameMenu_Option* Options() const { return dynamic_cast<CGameMenu_Option*>(game->m_pSelect->m_pCurMenu); }
    void TapFrame(int x, int y)
    {
        Tap(x, y, &finger);
        game->OnMainLoop();
    }
};

TEST_F(OptionMenuTest, SlidersStartFromTheSettings)
{
    SetSettingInt(SETTING_MASTER_VOLUME, 100);
    SetSettingInt(SETTING_MUSIC_VOLUME, 50);
    SetSettingInt(SETTING_SOUND_VOLUME, 0);
    CGameMenu_Option* menu = Open();
    // A slider's range is 0 to 182 for 0 to 100 percent, so 50 percent gives 91. The knob's left
    // edge is 105 plus that value.
    EXPECT_EQ(182, menu->m_nSliderValue[0]);
    EXPECT_EQ(91, menu->m_nSliderValue[1]);
    EXPECT_EQ(0, menu->m_nSliderValue[2]);
    EXPECT_EQ(105 + 182, menu->m_rcKnob[0].UpperLeftCorner.X);
    EXPECT_EQ(117, menu->m_rcKnob[1].UpperLeftCorner.Y);
}

TEST_F(OptionMenuTest, DraggingASliderClampsStoresAndSavesOnRelease)
{
    struct Case {
        int slider;
        int start;  // settings percent
        int dx;
        int value;
        int stored;
    };
    // The drag adds dx to the slider value and clamps it to 0..182. From 50 percent (91), -500
    // stops at 0 and +500 at 182, stored as 100. From 100 percent, -1 gives 181, and 181 * 100 /
    // 182 is 99.45, stored as 99.
    const Case cases[] = {
        { 0, 50, -500, 0, 0 }, { 1, 50, 500, 182, 100 }, { 2, 0, 91, 91, 50 }, { 0, 100, -1, 181, 99 },
    };
    // Indexed by slider number, in the order the menu keeps its sliders.
    const int settings[3] = { SETTING_MASTER_VOLUME, SETTING_MUSIC_VOLUME, SETTING_SOUND_VOLUME };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.slider << " dx " << c.dx);
        ResetGame();
        // A save file left by an earlier case would spoil the check that nothing is written before
        // the release.
        std::filesystem::remove("thorsksave.sav");
        SetSettingInt(settings[c.slider], c.start);
        CGameMenu_Option* menu = Open();
        TapFrame(100, 120); // the sound item opens the overlay
        ASSERT_TRUE(menu->m_bSoundOpen);

        // A copy, because the menu's own rectangle moves with the drag while the touch points must
        // be counted from where the knob started.
        const zoz::core::rect<int> knob = menu->m_rcKnob[c.slider];
        const int x = knob.UpperLeftCorner.X + 10, y = knob.UpperLeftCorner.Y + 5;
        Down(x, y, &finger);
        game->OnMainLoop();
        Move(x + c.dx, y, &finger);
        game->OnMainLoop();
        EXPECT_EQ(c.value, menu->m_nSliderValue[c.slider]);
        EXPECT_EQ(c.stored, SettingInt(settings[c.slider]));
        EXPECT_EQ(105 + c.value, menu->m_rcKnob[c.slider].UpperLeftCorner.X);
        if (c.value == 0) {
            // At the lower end the knob's whole rectangle equals its home position, not just its
            // left edge.
            EXPECT_EQ(menu->m_rcKnobHome[c.slider], menu->m_rcKnob[c.slider]);
        }
        EXPECT_FALSE(std::filesystem::exists("thorsksave.sav")); // not before the release

        Up(x + c.dx, y, &finger);
        game->OnMainLoop();
        EXPECT_FALSE(menu->m_bDragging[c.slider]);
        EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));

        TapFrame(420, 300); // OK closes the overlay
        EXPECT_FALSE(menu->m_bSoundOpen);
    }
}

TEST_F(OptionMenuTest, LanguageListWrapsBothWaysAndARowChoosesAndSaves)
{
    CGameMenu_Option* menu = Open();
    TapFrame(100, 190); // the language item
    ASSERT_EQ(CGameMenu_Option::ITEM_LANGUAGE, menu->m_nSelectedIndex);
    struct Step {
        int x, y;
        int top;
    };
    // One tap moves the list by one entry.
    const Step steps[] = { { 320, 30, 7 }, { 320, 30, 6 }, { 320, 300, 7 }, { 320, 300, 0 }, { 320, 300, 1 } };
    for (const Step& s : steps) {
        TapFrame(s.x, s.y);
        EXPECT_EQ(s.top, menu->m_nLanguageTop);
    }
    // Rows are 53 high from y 61, so y 187 falls in row 2; with entry 1 at the top, that row holds
    // entry 3.
    TapFrame(320, 61 + 53 * 2 + 20); // row 2: entry 3
    EXPECT_EQ(3, game->m_pStringManager->m_nLanguage);
    EXPECT_EQ(3, SettingInt(SETTING_LANGUAGE));
    EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));
    EXPECT_EQ(-1, menu->m_nRowPressed);
}

TEST_F(OptionMenuTest, ControlSchemeIsSetByPressingItsLabel)
{
    CGameMenu_Option* menu = Open();
    TapFrame(100, 150); // the controls item
    EXPECT_EQ(0, menu->m_nSchemeHighlighted); // the current scheme
    TapFrame(300, 140);
    EXPECT_EQ(1, SettingInt(SETTING_CONTROL_LAYOUT));
    EXPECT_EQ(1, menu->m_nSchemeHighlighted);
    TapFrame(300, 100);
    EXPECT_EQ(0, SettingInt(SETTING_CONTROL_LAYOUT));
}

TEST_F(OptionMenuTest, MiniGameItemOpensTheMiniGameMenuWhereverTheFingerIsLifted)
{
    Open();
    // The item is chosen by the press at (100, 80); the release at (470, 10) lies far from it and
    // still opens the menu.
    Down(100, 80, &finger);
    game->OnMainLoop();
    Up(470, 10, &finger);
    game->OnMainLoop();
    ASSERT_NE(nullptr, game->m_pSelect->m_pCurMenu);
    EXPECT_EQ(GAMEMENU_MINIGAME, KindOf(game->m_pSelect->m_pCurMenu));
    EXPECT_EQ(-1, game->m_pSelect->m_pCurMenu->m_nReturnMenu);
}

TEST_F(OptionMenuTest, BackReturnsToTheMainMenu)
{
    Open();
    TapFrame(30, 290);
    EXPECT_EQ(GAMEMENU_MAIN, KindOf(game->m_pSelect->m_pCurMenu));
}

} // namespace
} // namespace menutest

namespace menutest {
namespace {

class LanguageMenuTest : public MenuTest {
protected:
    CGameMenu_Language* Open()
    {
        // Has to be set before the title is entered, since entering it is what opens the language
        // menu here.
        game->m_pDevice->m_bUnsupportedLanguage = true;
        Enter(GAMESTATE_SELECT);
        return dynamic_cast<CGameMenu_Language*>(game->m_pSelect->m_pCurMenu);
    }
    // Cell centres.
    static int CellX(int k) { return (k % 4) * 74 + 125; }
    // Two rows of four cells: cell 5 is the second in the lower row, so its centre is (199, 210).
    static int CellY(int k) { return k < 4 ? 140 : 210; }
};

TEST_F(LanguageMenuTest, SlidingToAnotherFlagChoosesItAndOpensTheMainMenu)
{
    CGameMenu_Language* menu = Open();
    ASSERT_NE(nullptr, menu);
    Down(CellX(2), CellY(2), &finger);
    game->OnMainLoop();
    EXPECT_EQ(2, menu->m_nPressedCell);
    // The pressed cell follows the finger, so the release counts for cell 5 and not for cell 2,
    // where the touch began.
    Move(CellX(5), CellY(5), &finger);
    game->OnMainLoop();
    EXPECT_EQ(5, menu->m_nPressedCell);
    Up(CellX(5), CellY(5), &finger);
    game->OnMainLoop();
    EXPECT_EQ(5, game->m_pStringManager->m_nLanguage);
    EXPECT_EQ(5, SettingInt(SETTING_LANGUAGE));
    EXPECT_TRUE(std::filesystem::exists("thorsksave.sav"));
    EXPECT_EQ(GAMEMENU_MAIN, KindOf(game->m_pSelect->m_pCurMenu));
}

TEST_F(LanguageMenuTest, EveryCellChoosesItsLanguage)
{
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        ResetGame();
        Open();
        Tap(CellX(k), CellY(k), &finger);
        game->OnMainLoop();
        EXPECT_EQ(k, SettingInt(SETTING_LANGUAGE));
    }
}

TEST_F(LanguageMenuTest, ReleaseBetweenTheCellsChoosesNothing)
{
    CGameMenu_Language* menu = Open();
    SetSettingInt(SETTING_LANGUAGE, 0);
    Down(CellX(1), CellY(1), &finger);
    game->OnMainLoop();
    Up(40, 40, &finger);
    game->OnMainLoop();
    EXPECT_EQ(-1, menu->m_nPressedCell);
    // The same menu object is still open, so a release outside the cells lets the player choose
    // again.
    EXPECT_EQ(menu, game->m_pSelect->m_pCurMenu);
    EXPECT_FALSE(std::filesystem::exists("thorsksave.sav"));
}

} // namespace
} // namespace menutest
