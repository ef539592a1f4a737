/*
 * Checks the credits roll shown inside a level: the achievements it grants, the tap that leaves
 * it, its scrolling and the spacing of its entries. Open enters the play state and builds the menu
 * on that state's game object, and Frame then draws the menu and drops the used touches. Rendering
 * drives the clock and the tap, while the scroll tests call Update directly.
 */
#include "MenuTestSupport.h"

#include "ASprite.h"
#include "CAchievementManager.h"
#include "CGameMenu_InGameAbout.h"
#include "CGamePlay.h"
#include "SettingBlock.h"
#include "SpriteWriter.h"
#include "StringManager.h"

#include <memory>
#include <string>
#include <vector>

namespace menutest {
namespace {

class CreditsTest : public MenuTest {
protected:
    std::unique_ptr<CGameMenu_InGameAbout> Open(int difficulty)
    {
        // The difficulty must be stored before the menu is initialized, since the achievements are
        // already granted when Open returns.
        SetSettingInt(SETTING_DIFFICULTY, difficulty);
        Enter(GAMESTATE_PLAY);
        auto menu = std::make_unique<CGameMenu_InGameAbout>(game->m_pGamePlay);
        menu->Initialize();
        return menu;
    }
    /// One frame of the level: the host draws the menu, then the touches end.
    void Frame(CGameMenu_InGameAbout& menu)
    {
        menu.Render();
        Queue()->Clear();
    }
};

TEST_F(CreditsTest, DifficultyGrantsItsCompletionAchievements)
{
    struct Case {
        int difficulty;
        bool ten, eleven;
    };
    const Case cases[] = { { 0, false, false }, { 1, true, false }, { 2, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Without a fresh game, flags granted for one difficulty would still be set in the next
        // case.
        ResetGame();
        auto menu = Open(c.difficulty);
        EXPECT_EQ(c.ten, game->m_Setting[SETTING_ACHIEVEMENTS + 10] != 0);
        EXPECT_EQ(c.eleven, game->m_Setting[SETTING_ACHIEVEMENTS + 11] != 0);
    }
}

TEST_F(CreditsTest, TapCountsOnlyAfterTwoSecondsAndEndsTheLevel)
{
    auto menu = Open(0);
    Down(240, 160, &finger);
    Frame(*menu);
    for (int i = 0; i < 10; ++i)
        Frame(*menu);
    Up(240, 160, &finger); // 11 frames of 66 ms: not yet two seconds
    Frame(*menu);
    EXPECT_FALSE(game->m_pGamePlay->m_bStop);
    // The limit itself is still too early, so the loop runs until the elapsed time is past it. It
    // ends because drawing advances the clock.
    while (menu->m_nElapsed <= CGameMenu_InGameAbout::MIN_TIME)
        Frame(*menu);
    // The same finger, lifted again later (a new touch in between), now counts.
    Down(240, 160, &finger);
    Up(240, 160, &finger);
    Frame(*menu);
    EXPECT_TRUE(game->m_pGamePlay->m_bStop);
    EXPECT_EQ(1u, game->m_pGamePlay->m_nExitCode);
    EXPECT_EQ(1, game->m_Setting[SETTING_FRESH_START]);
    EXPECT_TRUE(menu->m_bChangeMenu);
}

TEST_F(CreditsTest, RollScrollsByDeviceClassAndStartsAgainFromTheBottom)
{
    struct Case {
        int deviceClass;
        float step;
    };
    for (const Case& c : { Case{ 0, 1.0f }, Case{ 2, 0.5f } }) {
        SCOPED_TRACE(c.deviceClass);
        ResetGame();
        auto menu = Open(0);
        // Set after Open, so the step has to follow the class at the time of Update.
        game->m_pDevice->m_nDeviceClass = c.deviceClass;
        EXPECT_EQ(100.0f, menu->m_fScroll);
        menu->Update();
        EXPECT_EQ(100.0f - c.step, menu->m_fScroll);
        // Half a step above the limit, so one update crosses it: with step 1, -5199.5 becomes
        // -5200.5 and the roll restarts at 170, not at the opening 100.
        menu->m_fScroll = -5200.0f + c.step / 2;
        menu->Update();
        EXPECT_EQ(170.0f, menu->m_fScroll);
        menu->Update();
        EXPECT_EQ(170.0f - c.step, menu->m_fScroll);
    }
}

TEST_F(CreditsTest, AMultiLineCreditPushesTheNextDownByItsTextHeight)
{
    auto menu = Open(0);
    // The credits' font (slot 4, sprite 25): glyphs 11 pixels high.
    const int height = 11;
    std::vector<fixtures::FontGlyph> glyphs(128, fixtures::FontGlyph{0, 0, 6, height, 0});
    const fixtures::Bytes bytes = fixtures::makeSprite(fixtures::makeFontDesc(glyphs, 1));
    WriteFiles({{std::string(SPRITES_NAMES[25]).substr(2), std::string(bytes.begin(), bytes.end())}});
    // The loaded sprite has to go after the new file is written, so that GetFont loads the 11
    // pixel glyphs. The height assertion below confirms it.
    game->UnLoadSprite(25);
    StringManager* strings = game->m_pStringManager;
    ASprite* font = strings->GetFont(4);
    ASSERT_NE(nullptr, font);
    ASSERT_EQ(height, font->GetModuleHeight(0) & 0xFF);
    // The font's line spacing is not its height; it plays no part here.
    strings->SetFontLineSpace(4, height + 7);
    struct Case {
        int lines;
        int gap;
    };
    // From two lines on, the gap is the height of the lines plus 12 between neighbours: 2 lines
    // give 22 + 12 = 34, and 5 give 55 + 48 = 103. None or one adds nothing.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2 * height + 12}, {5, 5 * height + 4 * 12}};
    for (const Case& c : cases)
        EXPECT_EQ(c.gap, menu->CreditGap(c.lines)) << c.lines << " lines";
}

} // namespace
} // namespace menutest
