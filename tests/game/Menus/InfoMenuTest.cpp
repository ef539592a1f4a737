/*
 * Runs the info menu by itself on a separate play session, feeding it touches and calling its
 * update and render directly. The tests cover the hidden corner sequence that toggles the
 * developer flag, the parsing of its setting, the help and about panels, the credits scroll and
 * the ways out. Progress through the sequence and the resulting flags live in the game object,
 * while the panels, pages and scroll offset live in the menu. Reopen therefore gives a new menu on
 * the same game, and a full TearDown and SetUp gives a new game as well.
 */
#include "LevelMenuSupport.h"

#include "CDevice.h"
#include "CGameMenu_Info.h"
#include "DeveloperSwitch.h"

#include <string>

namespace levelmenutest {
namespace {

// Entry 0 leads to the achievements, 1 opens the help, 2 opens the credits, and 3 and 4 stop the
// session with different exit codes.
const int kItem[5][2] = { { 60, 80 }, { 60, 120 }, { 60, 150 }, { 60, 190 }, { 60, 220 } };
const int kInfoBack[2] = { 20, 300 };
const int kLeftCorner[2] = { 30, 20 };
const int kRightCorner[2] = { 430, 20 };
const int kLeftArrow[2] = { 170, 110 };
const int kRightArrow[2] = { 430, 110 };

/// The screen driven as the title drives it (update, then render), with a
/// session to stop.
class InfoMenuTest : public LevelMenuTest {
protected:
    void SetUp() override
    {
        LevelMenuTest::SetUp();
        // Puts the default switch in place before the menu is built; TearDown does so again, so a
        // setting made by one test does not reach the next.
        SetDeveloperSwitch(DeveloperSwitchSetting());
        host = new CGamePlay;
        Reopen();
    }
    void TearDown() override
    {
        // The menu works on the host it was given, so it goes first.
        menu.reset();
        delete host;
        SetDeveloperSwitch(DeveloperSwitchSetting());
        LevelMenuTest::TearDown();
    }
    void Reopen()
    {
        menu.reset(new CGameMenu_Info(host));
        menu->Initialize();
        // This is the screen that Back leads to.
        menu->m_nReturnMenu = GAMEMENU_MAIN;
    }
    void TitleFrame()
    {
        menu->Update();
        menu->Render();
        // Touches stay queued until cleared; left in place, the next update would see the same tap
        // again.
        game->m_pMouseEventManager->Clear();
    }
    void TapAt(const int* p)
    {
        Down(p[0], p[1]);
        Up(p[0], p[1]);
        TitleFrame();
    }
    /// Taps the corners named by a string of L and R, and elsewhere for any other letter.
    void TapCorners(const std::string& taps)
    {
        // A point outside both corners, the entries and the arrows, used to break a sequence.
        const int elsewhere[2] = { 240, 280 };
        for (char c : taps)
            TapAt(c == 'L' ? kLeftCorner : c == 'R' ? kRightCorner : elsewhere);
    }
    // Owned by the fixture and separate from the base class's play, which CloseHosts deletes. A
    // test that replaces it has to call Reopen, or the menu would keep the old pointer.
    CGamePlay* host = nullptr;
    std::unique_ptr<CGameMenu_Info> menu;
};

TEST_F(InfoMenuTest, TheCornerSequenceSwitchesTheDeveloperFlag)
{
    struct Case {
        const char* taps;
        int flag;
        bool noProgress;
    };
    // In LRLLRLRLLRR the fourth tap should be R, so the count returns to 0 and that L is not taken
    // as a new start. The R after it fails too, LRL then counts to 3, the next L fails again, and
    // the flag stays off.
    const Case cases[] = {
        { "LRLRLLRR", 1, true },
        { "LRLRLLR", 0, false },
        { "LRLRLLRRLRLRLLRR", 1, true },   // the step at 8 resets: the second run is not counted
        { "LRLRLLRRxLRLRLLRR", 0, false }, // one touch first, then the sequence again: off
        { "LRLLRLRLLRR", 0, false },       // a wrong corner resets and is not a first tap
        { "LRLLLRLRLLRR", 1, true },       // after it, a whole sequence counts
        { "LxRLRLLRR", 0, false },         // a tap elsewhere resets too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        // Restart would not do here: it runs the base class's steps by name and would leave this
        // fixture's host and menu from the old game.
        TearDown();
        SetUp();
        TapCorners(c.taps);
        EXPECT_EQ(c.flag, game->m_bCheatOpened);
        EXPECT_EQ(c.noProgress, game->m_bNoProgress);
    }
}

TEST_F(InfoMenuTest, ReopeningTheMenuStartsTheSequenceAgain)
{
    TapCorners("LRLR");
    // The count is kept in the game, so without a reset on opening, the LLRR below would complete
    // the sequence as taps 5 to 8.
    EXPECT_EQ(4, game->m_nCheatStep);
    Reopen();
    EXPECT_EQ(0, game->m_nCheatStep);
    TapCorners("LLRR");
    EXPECT_EQ(0, game->m_bCheatOpened);
}

TEST_F(InfoMenuTest, TheSwitchFollowsItsSetting)
{
    DeveloperSwitchSetting off;
    off.enabled = false;
    SetDeveloperSwitch(off);
    TapCorners("LRLRLLRR");
    EXPECT_EQ(0, game->m_bCheatOpened);

    DeveloperSwitchSetting shortOne;
    shortOne.sequence = "RL";
    SetDeveloperSwitch(shortOne);
    // Sets the count back to 0, so the two taps of the short sequence start from its beginning.
    Reopen();
    TapCorners("RL");
    EXPECT_EQ(1, game->m_bCheatOpened);
}

TEST_F(InfoMenuTest, SettingsAreReadWithTheirDefaultsKept)
{
    const struct {
        const char* enabled;
        const char* sequence;
        bool on;
        const char* expected;
    } cases[] = {
        { nullptr, nullptr, true, "LRLRLLRR" }, { "0", nullptr, false, "LRLRLLRR" }, { "1", "RRL", true, "RRL" },
        { "", "RXL", true, "LRLRLLRR" },        { nullptr, "", true, "LRLRLLRR" },
        { nullptr, "LLLLLLLLLLLLLLLLL", true, "LRLRLLRR" }, // 17 taps: too long
    };
    for (const auto& c : cases) {
        const DeveloperSwitchSetting s = ParseDeveloperSwitch(c.enabled, c.sequence);
        EXPECT_EQ(c.on, s.enabled);
        EXPECT_EQ(c.expected, s.sequence);
    }
}

TEST_F(InfoMenuTest, SlidingBetweenEntriesSwitchesThePanels)
{
    Down(kItem[0][0], kItem[0][1]);
    TitleFrame();
    Move(kItem[1][0], kItem[1][1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bHelpOpen);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    // Set by hand so that the return to the help entry further down can show the page going back
    // to 0.
    menu->m_nHelpPage = 3;
    Move(kItem[2][0], kItem[2][1]);
    TitleFrame();
    EXPECT_FALSE(menu->m_bHelpOpen);
    EXPECT_TRUE(menu->m_bAboutOpen);
    // Font 2 marks the entry under the finger and font 4 one that is not.
    EXPECT_EQ(2, menu->m_nItemFont[2]);
    EXPECT_EQ(4, menu->m_nItemFont[1]);
    Move(kItem[1][0], kItem[1][1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bHelpOpen);
    EXPECT_EQ(0, menu->m_nHelpPage);
    Up(kItem[1][0], kItem[1][1]);
    TitleFrame();
    EXPECT_FALSE(menu->m_bChangeMenu);
}

TEST_F(InfoMenuTest, ReleasesOnTheEntriesRestartTheirPanels)
{
    TapAt(kItem[1]);
    ASSERT_TRUE(menu->m_bHelpOpen);
    const struct {
        const int* arrow;
        int page;
    } steps[] = { { kLeftArrow, 6 }, { kRightArrow, 0 }, { kRightArrow, 1 } };
    for (const auto& s : steps) {
        TapAt(s.arrow);
        EXPECT_EQ(s.page, menu->m_nHelpPage);
    }
    TapAt(kItem[1]);
    EXPECT_EQ(0, menu->m_nHelpPage);
    TapAt(kItem[2]);
    EXPECT_TRUE(menu->m_bAboutOpen);
    // The frame that opens the credits does not scroll them yet; the first step comes with the
    // next one.
    EXPECT_FLOAT_EQ(100.0f, menu->m_fCreditsOffset);
    TitleFrame();
    EXPECT_FLOAT_EQ(99.0f, menu->m_fCreditsOffset);
    TapAt(kItem[2]);
    EXPECT_FLOAT_EQ(100.0f, menu->m_fCreditsOffset);
}

TEST_F(InfoMenuTest, CreditsScrollByDeviceAndWrapAtBothEnds)
{
    for (int deviceClass : { 0, 2 }) {
        SCOPED_TRACE(deviceClass);
        TearDown();
        SetUp();
        game->m_pDevice = new CDevice;
        game->m_pDevice->m_nDeviceClass = deviceClass;
        TapAt(kItem[2]);
        const float start = menu->m_fCreditsOffset;
        TitleFrame();
        EXPECT_FLOAT_EQ(start - (deviceClass == 2 ? 0.5f : 1.0f), menu->m_fCreditsOffset);
        // Dragged down past 170: to the far end.
        Down(300, 150);
        TitleFrame();
        // The offset is a little under 100 here, and 100 pixels of drag take it past the upper
        // limit of 170.
        Move(300, 250);
        TitleFrame();
        EXPECT_FLOAT_EQ(-5200.0f, menu->m_fCreditsOffset);
        Up(300, 250);
        TitleFrame();
        EXPECT_FALSE(menu->m_bDragging);
        // A tenth short of the end, so the smaller step of 0.5 also crosses it: -5199.9 - 0.5 =
        // -5200.4, and the offset wraps to 170.
        menu->m_fCreditsOffset = -5199.9f;
        TitleFrame();
        EXPECT_FLOAT_EQ(170.0f, menu->m_fCreditsOffset);
    }
}

TEST_F(InfoMenuTest, EntriesAndBackLeaveForTheirScreens)
{
    TapAt(kItem[0]);
    EXPECT_TRUE(menu->m_bChangeMenu);
    EXPECT_EQ(GAMEMENU_ACHIEVEMENT, menu->m_nNextMenu);
    // The achievements screen gets this menu as its way back.
    EXPECT_EQ(GAMEMENU_INFO, menu->m_nReturnMenu);

    const struct {
        const int* point;
        unsigned code;
    } stops[] = { { kItem[3], 9u }, { kItem[4], 7u } };
    for (const auto& s : stops) {
        // A new session for each stop, as the stop flag and the exit code of the first would
        // otherwise still be set for the second.
        delete host;
        host = new CGamePlay;
        Reopen();
        TapAt(s.point);
        EXPECT_TRUE(host->m_bStop);
        EXPECT_EQ(s.code, host->m_nExitCode);
    }

    Reopen();
    Down(kInfoBack[0], kInfoBack[1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bBackPressed);
    Up(kInfoBack[0], kInfoBack[1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bChangeMenu);
    EXPECT_EQ(GAMEMENU_MAIN, menu->m_nNextMenu);
}

} // namespace
} // namespace levelmenutest
