/*
 * Runs whole frames of the main loop through the splash with its title screen and through the menu
 * session that follows it. In the splash tests Frame moves a test clock by a chosen time before
 * each loop, so the time that the splash counts depends on the test alone. Touches are queued
 * between frames and handled by the next one. Enter runs a state's loading frames first; the
 * loading wheel test calls EnterState instead, to count those frames itself.
 */
#include "MenuTestSupport.h"

#include "CDevice.h"
#include "CGameMenu_Main.h"
#include "CGameSelect.h"
#include "CGameSplash.h"
#include "GameMenus.h"
#include "SettingBlock.h"
#include "StringManager.h"

namespace menutest {
namespace {

class SplashTest : public MenuTest {
protected:
    /// Enters the splash and runs its loading frames with the clock standing still.
    CGameSplash* StartSplash()
    {
        Enter(GAMESTATE_SPLASH);
        return game->m_pSplash;
    }
    /// One running frame, `ms` after the previous one.
    void Frame(unsigned int ms)
    {
        // The clock moves first, so the loop that follows already sees these `ms` as passed.
        clock.Advance(ms);
        game->OnMainLoop();
    }
    /// Runs frames of `ms` until the title screen shows; returns how many.
    int UntilTitle(CGameSplash* splash, unsigned int ms)
    {
        int frames = 0;
        // The longest wait tested is 429 frames. A splash that never reaches the title gives 1000
        // instead of a hang.
        while (splash->m_nStep != CGameSplash::STEP_TITLE && frames < 1000) {
            Frame(ms);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SplashTest, TitleScreenComesOnceMoreThanThreeSecondsAreCounted)
{
    struct Case {
        unsigned int frameMs;
        int frames;
    };
    // Each update counts at most 60 ms; 3000 ms exactly is not enough.
    const Case cases[] = { { 60, 51 }, { 200, 51 }, { 50, 61 }, { 7, 429 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        ResetGame();
        CGameSplash* splash = StartSplash();
        ASSERT_NE(nullptr, splash);
        EXPECT_EQ(CGameSplash::STEP_SPLASH, splash->m_nStep);
        EXPECT_EQ(c.frames, UntilTitle(splash, c.frameMs));
        EXPECT_EQ(GAMESTATE_SPLASH, game->m_nState);
    }
}

TEST_F(SplashTest, TitleScreenLoadsTheLanguageOfTheSettingsAndPreloadsFourMore)
{
    SetSettingInt(SETTING_LANGUAGE, 2);
    // Preloading starts from 0 and takes 0, 1, 3 and 4; with language 2 from the settings, the
    // first five tables are loaded.
    game->m_nPreloadLanguage = 0;
    CGameSplash* splash = StartSplash();
    UntilTitle(splash, 60);
    EXPECT_EQ(2, game->m_pStringManager->m_nLanguage);
    // Language 2 itself is skipped by the preloading.
    const bool loaded[] = { true, true, true, true, true, false, false, false };
    for (int language = 0; language < 8; ++language)
        EXPECT_EQ(loaded[language], game->m_pStringManager->m_bLoaded[language]) << language;
}

TEST_F(SplashTest, DamagedLanguageSettingKeepsTheStringTablesInRange)
{
    // There are eight tables, 0 to 7, so 9 lies outside. The test fixes the range of the language
    // used instead, not which one it is.
    SetSettingInt(SETTING_LANGUAGE, 9);
    CGameSplash* splash = StartSplash();
    UntilTitle(splash, 60);
    EXPECT_GE(game->m_pStringManager->m_nLanguage, 0);
    EXPECT_LT(game->m_pStringManager->m_nLanguage, 8);
    Frame(60); // draws the title without a logo
}

TEST_F(SplashTest, OnlyATapOnTheTitleScreenEndsTheSplash)
{
    CGameSplash* splash = StartSplash();
    Tap(240, 160, &finger); // during the splash picture: ignored
    Frame(60);
    EXPECT_FALSE(splash->m_bTouched);
    UntilTitle(splash, 60);

    // A finger that goes down in one frame and up in the next is a tap too.
    Down(100, 100, &finger);
    Frame(60);
    EXPECT_FALSE(splash->m_bTouched);
    EXPECT_EQ(&finger, splash->m_pTouchId);
    // The lift is 200 away from the touch in both directions and still counts: the finger's id
    // makes the tap, not its place.
    Up(300, 300, &finger);
    Frame(60);
    EXPECT_TRUE(splash->m_bTouched);
    EXPECT_EQ(nullptr, splash->m_pTouchId);
    EXPECT_EQ(GAMESTATE_SPLASH, game->m_nState);
    // The next update stops the session with code 1: the menus follow.
    Frame(60);
    EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
    EXPECT_EQ(nullptr, game->m_pSplash);
}

TEST_F(SplashTest, TapInOneFrameCountsAndStopsOnTheNextUpdate)
{
    CGameSplash* splash = StartSplash();
    UntilTitle(splash, 60);
    Tap(10, 10, &finger);
    // Down and up arrive together here. The first frame records the tap and the second one leaves
    // the splash.
    Frame(60);
    EXPECT_TRUE(splash->m_bTouched);
    Frame(60);
    EXPECT_EQ(GAMESTATE_SELECT, game->m_nState);
}

TEST_F(SplashTest, LineBlinksFifteenFramesOfThirty)
{
    CGameSplash* splash = StartSplash();
    UntilTitle(splash, 60);
    int shown = 0;
    // 60 frames are two whole rounds of the counter from 0 to 29. The line shows at 0 to 14, so
    // the sum is 2 * 15 = 30 wherever the counter starts.
    for (int i = 0; i < 60; ++i) {
        Frame(60);
        EXPECT_LE(splash->m_nBlinkFrame, 29);
        shown += splash->m_nBlinkFrame <= 14;
    }
    EXPECT_EQ(30, shown);
}

TEST_F(SplashTest, PausedGameKeepsDrawingButStopsCountingAndTouches)
{
    CGameSplash* splash = StartSplash();
    Frame(60);
    const int elapsed = splash->m_nElapsed;
    game->m_bPaused = true;
    // 100 frames of 60 ms are twice the time the splash needs, so a pause that still counted would
    // reach the title.
    for (int i = 0; i < 100; ++i)
        Frame(60);
    EXPECT_EQ(elapsed, splash->m_nElapsed);
    EXPECT_EQ(CGameSplash::STEP_SPLASH, splash->m_nStep);
    game->m_bPaused = false;
    UntilTitle(splash, 60);
    // The second half pauses on the title screen, where a tap would otherwise end the splash and
    // the line would go on blinking.
    const int blink = splash->m_nBlinkFrame;
    game->m_bPaused = true;
    Tap(10, 10, &finger);
    Frame(60);
    EXPECT_EQ(blink, splash->m_nBlinkFrame);
    EXPECT_FALSE(splash->m_bTouched);
}

// Adds nothing to the fixture; it gives the tests of the menu session a suite name of their own.
class TitleTest : public MenuTest {};

TEST_F(TitleTest, EntryMenuDependsOnWhereTheTitleIsEnteredFrom)
{
    struct Case {
        int a;
        bool unsupportedLanguage;
        int menu;
        int returnMenu;
    };
    // The language miss changes the entry menu for `a` 0 but not for `a` 1, which still opens the
    // minigame menu with no menu to return to (-1).
    const Case cases[] = {
        { 0, false, GAMEMENU_MAIN, GAMEMENU_MAIN },     { 1, false, GAMEMENU_MINIGAME, -1 },
        { 6, false, GAMEMENU_INFO, GAMEMENU_MAIN },     { 8, false, GAMEMENU_INFO, GAMEMENU_MAIN },
        { 0, true, GAMEMENU_LANGUAGE, GAMEMENU_MAIN }, { 1, true, GAMEMENU_MINIGAME, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " language miss " << c.unsupportedLanguage);
        ResetGame();
        // Set between ResetGame and Enter, because the entry menu is picked while the state is
        // entered.
        game->m_pDevice->m_bUnsupportedLanguage = c.unsupportedLanguage;
        Enter(GAMESTATE_SELECT, c.a);
        ASSERT_NE(nullptr, game->m_pSelect);
        EXPECT_EQ(c.menu, KindOf(game->m_pSelect->m_pCurMenu));
        EXPECT_EQ(c.returnMenu, game->m_pSelect->m_pCurMenu->m_nReturnMenu);
    }
}

TEST_F(TitleTest, MenuChangeAskedForHappensInTheSameFrame)
{
    Enter(GAMESTATE_SELECT);
    CGameSelect* title = game->m_pSelect;
    title->EnterMenu(GAMEMENU_ACHIEVEMENT, GAMEMENU_MAIN);
    EXPECT_EQ(GAMEMENU_ACHIEVEMENT, KindOf(title->m_pCurMenu));
    EXPECT_EQ(GAMEMENU_MAIN, title->m_pCurMenu->m_nReturnMenu);
    // The achievements' back button asks for the information menu.
    Tap(40, 280, &finger);
    // One loop has to do both: handle the tap and put the new menu in place.
    game->OnMainLoop();
    EXPECT_EQ(GAMEMENU_INFO, KindOf(title->m_pCurMenu));
}

TEST_F(TitleTest, BackToTheMainMenuShowsTheEffectsOnTheNinthFrame)
{
    Enter(GAMESTATE_SELECT);
    CGameSelect* title = game->m_pSelect;
    // The way through another menu is needed: the test is about coming back to the main menu, and
    // the flag is still off in between.
    title->EnterMenu(GAMEMENU_OPTION, GAMEMENU_MAIN);
    EXPECT_FALSE(title->m_bShowEffects);
    title->EnterMenu(GAMEMENU_MAIN, GAMEMENU_MAIN);
    EXPECT_TRUE(title->m_bShowEffects);
    for (int frame = 1; frame <= 8; ++frame) {
        game->OnMainLoop();
        EXPECT_TRUE(title->m_bShowEffects) << frame;
    }
    game->OnMainLoop();
    EXPECT_FALSE(title->m_bShowEffects);
    EXPECT_EQ(0, title->m_nShowEffectTime);
}

TEST_F(TitleTest, PausedGameNeitherUpdatesTheMenuNorTheBackdrop)
{
    Enter(GAMESTATE_SELECT);
    CGameSelect* title = game->m_pSelect;
    title->EnterMenu(GAMEMENU_OPTION, GAMEMENU_MAIN);
    title->EnterMenu(GAMEMENU_MAIN, GAMEMENU_MAIN);
    game->m_bPaused = true;
    // 20 frames are well over the nine after which an unpaused session would have dropped the
    // flag.
    for (int i = 0; i < 20; ++i)
        game->OnMainLoop();
    EXPECT_TRUE(title->m_bShowEffects);
    EXPECT_EQ(0, title->m_nShowEffectTime);
    // The cast is unchecked; it holds because the main menu was the last one entered and no frame
    // has changed it.
    EXPECT_EQ(CGameMenu_Main::STATE_OPENING, static_cast<CGameMenu_Main*>(title->m_pCurMenu)->m_nMenuState);
}

TEST_F(TitleTest, LoadingWheelTurnsTwentyDegreesAFrame)
{
    game->EnterState(GAMESTATE_SELECT, 0, 0);
    CGameSelect* title = game->m_pSelect;
    const int frames = RunUntilRunning();
    EXPECT_EQ(7, frames);
    // The counter starts at 0 and gains 20 in each loading frame, so 7 frames leave it at 140.
    EXPECT_EQ(20 * frames, title->m_nLoadingCounter);
    EXPECT_EQ(game->GetSprite(15), title->m_pLoadingSprite);
}

} // namespace
} // namespace menutest
