/*
 * Checks the song list's native views: where they lie, how text, visibility and scrolling reach
 * them, and how they are removed. Most tests build the list over a bare GL view and look at that
 * view's subviews, which come in a fixed order: the clip holding the rows, the clip holding the
 * now-playing label, then the title. One test runs the whole application and looks for white
 * pixels in the picture, and the last one builds a list with no label platform installed.
 */
#include "CSongListView.h"
#include "EAGLView.h"
#include "HostLabels.h"
#include "ShellFixture.h"
#include "UILabel.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The list view with the playlist menu's figures, over a bare GL view.
class SongListViewTest : public ::testing::Test {
protected:
    // The order matters: the list puts its views on the shared GL view and makes none without
    // installed labels, so both have to be in place before it is constructed.
    void SetUp() override
    {
        m_glView = std::make_unique<EAGLView>();
        g_sharedInstanceUIView = m_glView.get();
        InstallHostLabels();
        m_list = std::make_unique<CSongListView>(7, 320, 178, 260, 230, 47, 16, 13);
    }
    // The list goes first because its destructor takes its views off the GL view, which therefore
    // has to be alive still.
    void TearDown() override
    {
        m_list.reset();
        SetPlatformLabels(nullptr);
        m_glView.reset();
    }

    // The GL view's subviews in the order they were added.
    host::UIView* listClip() const { return m_glView->subviews().at(0); }
    host::UIView* miniClip() const { return m_glView->subviews().at(1); }
    // The cast gives null if the subview is not a label, which the helpers below report as a
    // failure instead of reading through it.
    host::UILabel* title() const { return dynamic_cast<host::UILabel*>(m_glView->subviews().at(2)); }
    host::UILabel* row(int k) const { return dynamic_cast<host::UILabel*>(listClip()->subviews().at(k)); }
    host::UILabel* miniLabel() const { return dynamic_cast<host::UILabel*>(miniClip()->subviews().at(0)); }

    std::unique_ptr<EAGLView> m_glView;
    std::unique_ptr<CSongListView> m_list;
};

// A failed ASSERT leaves just this helper, not the calling test, so the caller's later checks
// still run.
void ExpectFrame(const host::UIView* view, float x, float y, float w, float h)
{
    ASSERT_NE(view, nullptr);
    host::CGRect f = view->frame();
    EXPECT_FLOAT_EQ(f.origin.x, x);
    EXPECT_FLOAT_EQ(f.origin.y, y);
    EXPECT_FLOAT_EQ(f.size.width, w);
    EXPECT_FLOAT_EQ(f.size.height, h);
}

void ExpectWhiteLabel(const host::UILabel* label, float fontSize)
{
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textColor(), host::UIColor::whiteColor());
    EXPECT_EQ(label->backgroundColor(), host::UIColor::clearColor());
    EXPECT_FLOAT_EQ(label->fontSize(), fontSize);
    EXPECT_EQ(label->textAlignment(), host::NSTextAlignmentLeft);
    EXPECT_TRUE(label->isOpaque());
}

TEST_F(SongListViewTest, ConstructorLaysTheViewsOverTheGLViewTurnedAQuarter)
{
    EXPECT_EQ(m_list->m_nLabelCount, 7);
    ASSERT_EQ(m_glView->subviews().size(), 3u);
    const float quarter = static_cast<float>(M_PI / 2);

    // The list: 260 x 230 centred at landscape (320, 178), i.e. portrait (142, 320),
    // turned so that it covers 230 x 260 of the portrait view.
    host::UIView* list = listClip();
    EXPECT_FLOAT_EQ(list->center().x, 142.0f);
    EXPECT_FLOAT_EQ(list->center().y, 320.0f);
    EXPECT_FLOAT_EQ(list->bounds().size.width, 260.0f);
    EXPECT_FLOAT_EQ(list->bounds().size.height, 230.0f);
    // The frame is the box around the turned view, so width and height change places: 142 - 230 /
    // 2 = 27 and 320 - 260 / 2 = 190.
    ExpectFrame(list, 27, 190, 230, 260);
    EXPECT_FLOAT_EQ(list->transformAngle(), quarter);
    EXPECT_TRUE(list->clipsToBounds());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->backgroundColor(), host::UIColor::clearColor());
    ASSERT_EQ(list->subviews().size(), 7u);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // Rows are 47 apart below a 13 point margin. Row 6 starts at 13 + 47 * 6 = 295, below the
        // 230 point high clip, so it exists but is cut off until the list scrolls.
        ExpectFrame(row(k), 0, 13.0f + 47.0f * k, 260, 16);
        ExpectWhiteLabel(row(k), 16);
        EXPECT_TRUE(row(k)->isTransformIdentity());
        EXPECT_FALSE(row(k)->isHidden());
    }

    host::UIView* mini = miniClip();
    EXPECT_FLOAT_EQ(mini->center().x, 257.0f);
    EXPECT_FLOAT_EQ(mini->center().y, 360.0f);
    // The now-playing line is 112 long and 14 high before the turn; its label is 300 wide, so a
    // long text runs past the clip and has to be scrolled.
    ExpectFrame(mini, 250, 304, 14, 112);
    EXPECT_FLOAT_EQ(mini->transformAngle(), quarter);
    EXPECT_TRUE(mini->clipsToBounds());
    EXPECT_TRUE(mini->isHidden());
    ASSERT_EQ(mini->subviews().size(), 1u);
    ExpectFrame(miniLabel(), 0, 0, 300, 14);
    ExpectWhiteLabel(miniLabel(), 14);

    ASSERT_NE(title(), nullptr);
    EXPECT_FLOAT_EQ(title()->center().x, 282.0f);
    EXPECT_FLOAT_EQ(title()->center().y, 330.0f);
    ExpectFrame(title(), 274, 200, 16, 260);
    EXPECT_FLOAT_EQ(title()->transformAngle(), quarter);
    EXPECT_TRUE(title()->isHidden());
    ExpectWhiteLabel(title(), 16);
}

TEST_F(SongListViewTest, TextsReachTheirLabels)
{
    m_list->SetText(0, "First");
    m_list->SetText(6, u8"Sj\u00f6man");
    m_list->SetMiniLabelText("Now playing");
    EXPECT_EQ(row(0)->text(), "First");
    EXPECT_EQ(row(6)->text(), u8"Sj\u00f6man");
    EXPECT_EQ(row(3)->text(), "");
    EXPECT_EQ(miniLabel()->text(), "Now playing");

    // Rows the list does not have and null texts change nothing else.
    m_list->SetText(7, "beyond");
    m_list->SetText(-1, "before");
    // A null text empties the label: row 0 held "First" until here.
    m_list->SetText(0, nullptr);
    m_list->SetMiniLabelText(nullptr);
    EXPECT_EQ(row(0)->text(), "");
    EXPECT_EQ(miniLabel()->text(), "");
    EXPECT_EQ(row(6)->text(), u8"Sj\u00f6man");
}

TEST_F(SongListViewTest, VisibilityMovesTheListWithTheTitleAndTheNowPlayingAlone)
{
    m_list->SetVisible(true);
    EXPECT_FALSE(listClip()->isHidden());
    EXPECT_FALSE(title()->isHidden());
    EXPECT_TRUE(miniClip()->isHidden());

    m_list->SetMiniLabelVisible(true);
    EXPECT_FALSE(miniClip()->isHidden());

    // Hiding the list while the now-playing line is on shows that the line keeps its own state.
    m_list->SetVisible(false);
    EXPECT_TRUE(listClip()->isHidden());
    EXPECT_TRUE(title()->isHidden());
    EXPECT_FALSE(miniClip()->isHidden());

    m_list->SetMiniLabelVisible(false);
    EXPECT_TRUE(miniClip()->isHidden());
}

TEST_F(SongListViewTest, NowPlayingLabelScrollsAlongItsLine)
{
    const struct {
        int x;
        float centerX;
    } cases[] = {{112, 262}, {0, 150}, {-50, 100}, {-300, -150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        m_list->SetMiniLabelTextOffX(c.x);
        EXPECT_FLOAT_EQ(miniLabel()->center().x, c.centerX);
        EXPECT_FLOAT_EQ(miniLabel()->frame().origin.x, static_cast<float>(c.x));
        EXPECT_FLOAT_EQ(miniLabel()->center().y, 7.0f);
        EXPECT_FLOAT_EQ(miniLabel()->frame().size.width, 300.0f);
    }
}

TEST_F(SongListViewTest, UpdateOffYStacksTheRowsFromTheOffset)
{
    // A row's centre is the offset + 13 + 47 * row + 8, the last being half the row height. For
    // offset -47 and row 2 that is -47 + 13 + 94 + 8 = 68.
    const struct {
        int y;
        int row;
        float centerY;
    } cases[] = {
        {0, 0, 21},    {0, 6, 303},     {-47, 0, -26},  {-47, 2, 68},
        {-470, 6, -167}, {100, 6, 403}, {13, 1, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " row " << c.row);
        m_list->UpdateOffY(c.y);
        EXPECT_FLOAT_EQ(row(c.row)->center().y, c.centerY);
        EXPECT_FLOAT_EQ(row(c.row)->center().x, 130.0f);
        EXPECT_FLOAT_EQ(row(c.row)->frame().size.height, 16.0f);
    }
}

TEST_F(SongListViewTest, DestructorHidesAndRemovesEveryView)
{
    m_list->SetVisible(true);
    m_list->SetMiniLabelVisible(true);
    // This leaves m_list null, so the reset in TearDown finds nothing more to destroy.
    m_list.reset();
    EXPECT_TRUE(m_glView->subviews().empty());

    // A new list can be made afterwards; it starts from fresh views.
    CSongListView again(3, 320, 178, 260, 230, 47, 16, 13);
    ASSERT_EQ(m_glView->subviews().size(), 3u);
    EXPECT_EQ(listClip()->subviews().size(), 3u);
    EXPECT_TRUE(listClip()->isHidden());
}

TEST_F(SongListViewTest, MoreThanSixteenRowsAreCut)
{
    // The fixture's list has to go first, or the accessors, which go by subview position, would
    // find its views instead of the new list's.
    m_list.reset();
    CSongListView big(40, 320, 178, 260, 230, 47, 16, 13);
    EXPECT_EQ(big.m_nLabelCount, CSongListView::kMaxLabels);
    ASSERT_EQ(m_glView->subviews().size(), 3u);
    EXPECT_EQ(listClip()->subviews().size(), static_cast<size_t>(CSongListView::kMaxLabels));
    big.SetText(15, "last");
    // Index 16 is one past the last row kept and has to be ignored.
    big.SetText(16, "none");
    EXPECT_EQ(row(15)->text(), "last");
}

// In a running game the shown rows are drawn over the presented picture,
// read the way the device is held when the view's top is on the left.
TEST_F(ShellTest, ShownRowsAppearInThePresentedPicture)
{
    // The application's own GL view takes the list here. The list is a local, so it is destroyed
    // before TearDown takes the application down.
    startGame();
    // A state without a session draws nothing over the view's clear.
    game()->EnterState(GAMESTATE_NONE, 0, 0);
    game()->m_nScreenFlipped = 1;
    glClearColor(0, 0, 0, 1);
    CSongListView list(7, 320, 178, 260, 230, 47, 16, 13);
    list.SetText(0, "MMMM");
    list.SetText(1, "MMMM");

    // Finds the bounding box of near-white pixels in the 480 x 320 picture, four bytes to a pixel.
    // With none found the count is 0 and each minimum stays above its maximum.
    auto whiteBox = [this](int& count, int& minX, int& maxX, int& minY, int& maxY) {
        const std::vector<uint8_t>& p = m_app->lastPicture();
        count = 0;
        minX = minY = 1 << 20;
        maxX = maxY = -1;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 480; ++x) {
                const uint8_t* c = &p[(static_cast<size_t>(y) * 480 + x) * 4];
                if (c[0] < 200 || c[1] < 200 || c[2] < 200)
                    continue;
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    };
    int count, minX, maxX, minY, maxY;
    // The picture read is the last one presented, so a frame has to run after each change before
    // looking.
    ASSERT_TRUE(runFrame());
    whiteBox(count, minX, maxX, minY, maxY);
    EXPECT_EQ(count, 0) << "hidden list";

    list.SetVisible(true);
    ASSERT_TRUE(runFrame());
    whiteBox(count, minX, maxX, minY, maxY);
    // Rows 0 and 1 of the list, whose left edge is at x 190 and top at y 63.
    EXPECT_GT(count, 40);
    // The edges come from the list's centre and size: 320 - 260 / 2 = 190 and 178 - 230 / 2 = 63.
    EXPECT_GE(minX, 190);
    EXPECT_LT(maxX, 260);
    EXPECT_GE(minY, 63 + 13);
    // The bottom of row 1: 63 + 47 + 13 + 16 = 139.
    EXPECT_LT(maxY, 63 + 47 + 13 + 16);
    // One row is 16 high, so a spread of more than 47 needs white pixels from both rows.
    EXPECT_GT(maxY - minY, 47);
}

// With no labels installed the list has zero rows, and each call has to return without touching a
// view. Getting to the end without a crash is the check for the calls.
TEST(SongListViewWithoutPlatform, MakesNothingAndIgnoresCalls)
{
    SetPlatformLabels(nullptr);
    CSongListView list(7, 320, 178, 260, 230, 47, 16, 13);
    EXPECT_EQ(list.m_nLabelCount, 0);
    list.SetText(0, "x");
    list.SetMiniLabelText("x");
    list.SetVisible(true);
    list.SetMiniLabelVisible(true);
    list.SetMiniLabelTextOffX(5);
    list.UpdateOffY(5);
}

} // namespace
