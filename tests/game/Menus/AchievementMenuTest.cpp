/*
 * Drives the achievement screen without a running level and checks its paging, its pictures and
 * its way back. Touches are queued first, and TitleFrame then lets the menu update and draw before
 * it clears the queue, so a touch is seen by one frame. The tests read the result from the menu's
 * own flags and from the list of drawn frames.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_Achievement.h"

namespace levelmenutest {
namespace {

const int kLeft[2] = { 160, 150 };
const int kRight[2] = { 420, 150 };
const int kAchievementBack[2] = { 40, 280 };
const int kElsewhere[2] = { 300, 40 };

/// The screen alone, driven as the title drives its menus: update, then render.
class AchievementMenuTest : public LevelMenuTest {
protected:
    void SetUp() override
    {
        LevelMenuTest::SetUp();
        menu.reset(new CGameMenu_Achievement(nullptr));
        menu->Initialize();
    }
    void TearDown() override
    {
        menu.reset();
        LevelMenuTest::TearDown();
    }
    void TitleFrame()
    {
        menu->Update();
        menu->Render();
        game->m_pMouseEventManager->Clear();
    }
    void TapAt(const int* p)
    {
        Down(p[0], p[1]);
        Up(p[0], p[1]);
        TitleFrame();
    }
    std::unique_ptr<CGameMenu_Achievement> menu;
};

TEST_F(AchievementMenuTest, ArrowsWrapRoundTheFourteenPages)
{
    // The steps build on one another from page 0: left wraps to 13, then 12, and right goes back
    // through 13 and wraps to 0.
    const struct {
        const int* arrow;
        int page;
    } steps[] = { { kLeft, 13 }, { kLeft, 12 }, { kRight, 13 }, { kRight, 0 }, { kRight, 1 } };
    for (const auto& s : steps) {
        TapAt(s.arrow);
        EXPECT_EQ(s.page, menu->m_nPage);
        EXPECT_FALSE(menu->m_bLeftPressed);
        EXPECT_FALSE(menu->m_bRightPressed);
    }
    EXPECT_FALSE(menu->m_bChangeMenu);
}

TEST_F(AchievementMenuTest, UnlockedPagesShowTheirPictureAndLockedOnesTheCommonOne)
{
    // Just page 1 is unlocked, so it shows frame 1 while its neighbours 0 and 2 fall back to frame
    // 14.
    game->m_Setting[SETTING_ACHIEVEMENTS + 1] = 1;
    const struct {
        int page;
        int frame;
    } cases[] = { { 0, 14 }, { 1, 1 }, { 2, 14 } };
    for (const auto& c : cases) {
        menu->m_nPage = c.page;
        // The result is dropped to empty the record, so a picture found below was drawn for this
        // page.
        Drawn_();
        TitleFrame();
        const std::vector<Drawn> drawn = Drawn_();
        EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ c.frame, 271, 118 })) << c.page;
        EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 91, 0, 320 }));
    }
}

TEST_F(AchievementMenuTest, BackLeadsToTheInformationMenuOnlyWhenPressedThere)
{
    // Down elsewhere, lifted on the back button: nothing.
    Down(kElsewhere[0], kElsewhere[1]);
    TitleFrame();
    Up(kAchievementBack[0], kAchievementBack[1]);
    TitleFrame();
    EXPECT_FALSE(menu->m_bChangeMenu);

    // Press and release get separate frames here, because the pressed look exists only between
    // them.
    Down(kAchievementBack[0], kAchievementBack[1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bBackPressed);
    EXPECT_TRUE(DrewFrame(Drawn_(), 70));
    Up(kAchievementBack[0], kAchievementBack[1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bChangeMenu);
    EXPECT_EQ(GAMEMENU_INFO, menu->m_nNextMenu);
    EXPECT_EQ(GAMEMENU_MAIN, menu->m_nReturnMenu);
    EXPECT_FALSE(menu->m_bBackPressed);
}

TEST_F(AchievementMenuTest, ADragBetweenTheArrowsMovesThePressedLook)
{
    Down(kLeft[0], kLeft[1]);
    TitleFrame();
    EXPECT_TRUE(menu->m_bLeftPressed);
    Move(kRight[0], kRight[1]);
    TitleFrame();
    EXPECT_FALSE(menu->m_bLeftPressed);
    EXPECT_TRUE(menu->m_bRightPressed);
    Move(kElsewhere[0], kElsewhere[1]);
    // The finger lifts away from both arrows, so the page stays at 0 although both looked pressed
    // on the way.
    Up(kElsewhere[0], kElsewhere[1]);
    TitleFrame();
    EXPECT_FALSE(menu->m_bRightPressed);
    EXPECT_EQ(0, menu->m_nPage);
}

} // namespace
} // namespace levelmenutest
