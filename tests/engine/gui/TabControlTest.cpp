/*
 * Tests a tab control: a strip of buttons, one for each tab, over pages of which the active one is
 * visible. The tests check how tabs are numbered, which button a mouse release selects, when the
 * scroll buttons appear and what is drawn in which order. control() gives every button a fixed
 * width, so the click positions can be worked out: buttons start at x = 2 and follow each other
 * without gaps. Tabs made directly with new are dropped by the test, while those made through the
 * control or the environment are not.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUITabControl.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class TabControl : public WidgetTest {
protected:
    IGUIFont* font() const { return env->getSkin()->getFont(EGDF_DEFAULT); }
    /// A control 200 x 100 at (0, 0), id 6, with tabs whose buttons are
    /// `width` pixels wide.
    IGUITabControl* control(u32 tabs, s32 width = 60)
    {
        IGUITabControl* c = env->addTabControl(recti(0, 0, 200, 100), nullptr, true, true, 6);
        // A button is as wide as its text plus the extra width. Taking the width of "Tab" off the
        // wanted width makes every button with that text exactly `width` wide.
        c->setTabExtraWidth(width - font()->getDimension(L"Tab").Width);
        for (u32 i = 0; i < tabs; ++i)
            c->addTab(L"Tab", 10 + (s32)i);
        return c;
    }
    static IGUIButton* scrollButton(IGUITabControl* c, u32 which)
    {
        // Counts only children that are buttons, since pages can be among them. Number 0 scrolls
        // back and 1 scrolls on; null means there is no such button.
        u32 n = 0;
        for (IGUIElement* e : c->getChildren())
            if (e->getType() == EGUIET_BUTTON && n++ == which)
                return static_cast<IGUIButton*>(e);
        return nullptr;
    }
    // The vertical middle of the strip, which starts 2 pixels below the top.
    s32 stripY(IGUITabControl* c) const { return 2 + c->getTabHeight() / 2; }
};

TEST_F(TabControl, DefaultsAndAddingTabs)
{
    IGUITabControl* c = control(0, 60);
    const s32 height = env->getSkin()->getSize(EGDS_BUTTON_HEIGHT) + 2;
    EXPECT_EQ(c->getTabHeight(), height);
    EXPECT_EQ(c->getActiveTab(), -1);
    EXPECT_EQ(c->getTabVerticalAlignment(), EGUIA_UPPERLEFT);

    IGUITab* first = c->addTab(L"One", 1);
    IGUITab* second = c->addTab(L"Two", 2);
    // The first tab added becomes active by itself; later ones start hidden.
    EXPECT_EQ(c->getActiveTab(), 0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->getNumber(), 0);
    EXPECT_EQ(second->getNumber(), 1);
    // The page takes what is left below the strip, with one pixel kept free at the left, right and
    // bottom.
    EXPECT_EQ(first->getRelativePosition(), recti(1, height, 199, 99));
    EXPECT_EQ(c->getTab(1), second);
    EXPECT_EQ(c->getTab(2), nullptr);
    EXPECT_EQ(c->getTab(-1), nullptr);
    // A number outside the list, or an element that is no tab of this control, is refused. The
    // cast picks the overload that takes an element.
    EXPECT_FALSE(c->setActiveTab(2));
    EXPECT_FALSE(c->setActiveTab(-1));
    EXPECT_FALSE(c->setActiveTab(static_cast<IGUIElement*>(c)));
    EXPECT_TRUE(c->setActiveTab(static_cast<IGUIElement*>(second)));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());

    // Negative sizes become 0.
    c->setTabHeight(-4);
    EXPECT_EQ(c->getTabHeight(), 0);
    c->setTabExtraWidth(-1);
    EXPECT_EQ(c->getTabExtraWidth(), 0);

    env->setSkin(nullptr);
    EXPECT_EQ(c->addTab(L"Three"), nullptr);
}

TEST_F(TabControl, ScrollButtonsAppearWhenTabsOverflow)
{
    IGUITabControl* c = control(3);
    IGUIButton* up = scrollButton(c, 0);
    IGUIButton* down = scrollButton(c, 1);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(up->isVisible()) << "2 + 3 x 60 fits in 200";
    c->addTab(L"Tab");
    EXPECT_TRUE(up->isVisible()) << "the fourth ends at 242";
    EXPECT_TRUE(down->isVisible());

    s32 b = env->getSkin()->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    // A scroll button may not be higher than the strip, so its size is limited by the tab height.
    if (b > c->getTabHeight())
        b = c->getTabHeight();
    // Two and a half button widths are set aside at the right end of the strip: two buttons, the
    // pixel between them and some room.
    const s32 area = (s32)((f32)b * 2.5f);
    const s32 x = 200 - area - 1;
    const s32 y = c->getTabHeight() / 2 - b / 2;
    EXPECT_EQ(up->getRelativePosition(), recti(x, y, x + b, y + b));
    EXPECT_EQ(down->getRelativePosition(), recti(x + b + 1, y, x + 2 * b + 1, y + b));

    // Each click on the right button moves the first shown tab while the
    // tabs from it on still overflow the strip less the buttons.
    auto click = [&](IGUIButton* button) {
        const recti r = button->getAbsolutePosition();
        run({press(r.getCenter().X, r.getCenter().Y), release(r.getCenter().X, r.getCenter().Y)});
    };
    // From tab 1 the tabs end at 2 + 3 x 60 = 182, past the strip less the
    // buttons; from tab 2 at 122, inside it: three clicks stop at 2.
    ASSERT_LT(122, 200 - area);
    ASSERT_GT(182, 200 - area);
    const s32 expectedFirst = 2;
    // The first click moves on from tab 0 and the second from tab 1. The third changes nothing,
    // because from tab 2 on everything fits.
    for (int i = 0; i < 3; ++i)
        click(down);
    // The release on the strip's first button selects the first shown tab.
    run({press(10, stripY(c)), release(10, stripY(c))});
    EXPECT_EQ(c->getActiveTab(), expectedFirst);
    click(up);
    run({press(10, stripY(c)), release(10, stripY(c))});
    EXPECT_EQ(c->getActiveTab(), expectedFirst - 1);
}

TEST_F(TabControl, ReleasesOnTabButtonsActivateAndReport)
{
    // With two tabs the buttons cover 2 to 62 and 62 to 122, so x = 92 is the middle of the
    // second. The press only brings the focus and the release selects, which is why a release
    // alone is enough. Releasing on the active button reports no change.
    const struct {
        const char* name;
        std::vector<Input> inputs;
        Log events;
        s32 active;
    } cases[] = {
        {"the second button", {press(2 + 60 + 30, 10), release(2 + 60 + 30, 10)}, {"focused:6", "tabChanged:6"}, 1},
        {"the active button", {press(2 + 30, 10), release(2 + 30, 10)}, {"focused:6"}, 0},
        {"a release alone", {release(2 + 60 + 30, 10)}, {"tabChanged:6"}, 1},
        {"below the strip", {release(2 + 60 + 30, 80)}, {}, 0},
        {"right of the buttons", {release(190, 10)}, {}, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        env->clear();
        IGUITabControl* c = control(2);
        EXPECT_EQ(run(t.inputs), t.events);
        EXPECT_EQ(c->getActiveTab(), t.active);
    }
}

TEST_F(TabControl, EnteringTabsByNumber)
{
    IGUITabControl* c = control(0);
    CGUITabControl* cc = static_cast<CGUITabControl*>(c);
    // Entering number 3 into an empty control fills places 0 to 2 with null, so the count becomes
    // 4 and getTab(0) gives null.
    CGUITab* three = new CGUITab(3, env, c, recti(0, 0, 10, 10), 30);
    cc->addTab(three);
    EXPECT_EQ(c->getTabCount(), 4);
    EXPECT_EQ(c->getTab(0), nullptr);
    EXPECT_EQ(c->getTab(3), three);
    EXPECT_EQ(c->getActiveTab(), 3);
    // Taking a number already in use inserts before the tab that has it. That tab moves from 3 to
    // 4 and its own number is updated.
    CGUITab* other = new CGUITab(3, env, c, recti(0, 0, 10, 10), 31);
    cc->addTab(other);
    EXPECT_EQ(c->getTab(3), other);
    EXPECT_EQ(c->getTab(4), three);
    EXPECT_EQ(three->getNumber(), 4);
    cc->addTab(other);
    EXPECT_EQ(c->getTabCount(), 5) << "a tab already there is ignored";

    // A number before the first entry goes to the end instead of writing
    // before the array.
    CGUITab* negative = new CGUITab(-5, env, c, recti(0, 0, 10, 10), 32);
    cc->addTab(negative);
    EXPECT_EQ(c->getTab(5), negative);
    EXPECT_EQ(negative->getNumber(), 5);

    // Removing renumbers what follows and leaves the active index alone.
    three->remove();
    EXPECT_EQ(c->getTabCount(), 5);
    EXPECT_EQ(negative->getNumber(), 4);
    EXPECT_EQ(c->getActiveTab(), 3);
    // The control no longer holds this tab, but the test made all three with new and has to drop
    // its own references.
    three->drop();
    other->drop();
    negative->drop();
}

TEST_F(TabControl, TabNumbersFromFilesAreBounded)
{
    IGUITabControl* c = control(1);
    // The control starts with one tab, number 0. A number far beyond the end goes to the end, as
    // 1, and so does a negative one, as 2. Number 1 is valid, so that tab is inserted there and
    // the two others move on.
    const struct {
        s32 number;
        s32 expected;
    } cases[] = {{2000000000, 1}, {-7, 2}, {1, 1}};
    for (const auto& t : cases) {
        io::CAttributes* a = new io::CAttributes();
        // This page only supplies a complete set of attributes. The number is then replaced by the
        // one under test.
        IGUITab* free = env->addTab(recti(0, 0, 5, 5), nullptr);
        free->serializeAttributes(a);
        a->setAttribute("TabNumber", t.number);
        a->setAttribute("Visible", false);
        CGUITab* tab = new CGUITab(-1, env, c, recti(0, 0, 10, 10), 40);
        tab->deserializeAttributes(a);
        EXPECT_EQ(tab->getNumber(), t.expected) << t.number;
        EXPECT_EQ(c->getTab(t.expected), tab);
        tab->drop();
        a->drop();
    }
    // One tab plus the three read in: no empty places may have been added for the huge number.
    EXPECT_LE(c->getTabCount(), 4);
}

TEST_F(TabControl, DrawsTabButtonsActiveRaisedAndTheBody)
{
    IGUITabControl* c = control(2);
    c->getTab(1)->setText(L"Next");
    IGUISkin* skin = env->getSkin();
    const recti A(0, 0, 200, 100);
    const s32 h = c->getTabHeight();
    // The second button has another text, so its width is measured anew instead of being 60.
    const s32 w1 = font()->getDimension(L"Next").Width + c->getTabExtraWidth();
    const recti F(0, 2, 200, 2 + h);
    const recti R0(2, 2, 62, 2 + h);
    const recti R1(62, 2, 62 + w1, 2 + h);
    // The inactive button comes first and the active one last, because the raised button overlaps
    // its neighbour.
    const auto expected = calls([&] {
        skin->draw3DTabButton(c, false, R1, &A, EGUIA_UPPERLEFT);
        font()->draw(L"Next", R1, c->getTab(1)->getTextColor(), true, true, &A);
        // The active button is drawn 2 pixels wider on both sides and 2 higher than its place in
        // the strip: (2, 2)-(62, ..) becomes (0, 0)-(64, ..).
        const recti raised(0, 0, 64, 2 + h);
        skin->draw3DTabButton(c, true, raised, &A, EGUIA_UPPERLEFT);
        font()->draw(L"Tab", raised, c->getTab(0)->getTextColor(), true, true, &A);
        // The highlight line under the strip is drawn in two pieces, left and right of the active
        // button. The gap joins the button to its page.
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), recti(0, F.LowerRightCorner.Y - 1, 1, F.LowerRightCorner.Y), &A);
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), recti(62, F.LowerRightCorner.Y - 1, 200, F.LowerRightCorner.Y), &A);
        skin->draw3DTabBody(c, true, true, A, &A, h, EGUIA_UPPERLEFT);
    });
    std::vector<DrawCall> got = drawn(c);
    ASSERT_GE(got.size(), expected.size());
    got.resize(expected.size()); // then the visible page's children
    EXPECT_EQ(got, expected);
    (void)R0;

    // No tabs: a plain highlight fill, then the single line and the body.
    env->clear();
    // Made without fill and border, so the body is expected with both flags false. The line runs
    // over the full width, as there is no active button to leave a gap for.
    IGUITabControl* empty = env->addTabControl(A, nullptr, false, false);
    const auto none = calls([&] {
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), A, &A);
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), recti(0, F.LowerRightCorner.Y - 1, 200, F.LowerRightCorner.Y), &A);
        skin->draw3DTabBody(empty, false, false, A, &A, h, EGUIA_UPPERLEFT);
    });
    EXPECT_EQ(drawn(empty), none);
}

TEST_F(TabControl, BottomTabsHitTheLastStripPixels)
{
    IGUITabControl* c = control(2);
    c->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
    const s32 h = c->getTabHeight();
    // With the tabs at the bottom, the band is the last h rows of the control. y = 100 - h is its
    // first row and selects the second tab.
    run({release(2 + 60 + 30, 100 - h)});
    EXPECT_EQ(c->getActiveTab(), 1);
    // One row higher is already the page. This release is over the first button's columns, so a
    // hit would have made tab 0 active.
    run({release(2 + 30, 100 - h - 1)});
    EXPECT_EQ(c->getActiveTab(), 1) << "above the band";
}

} // namespace
