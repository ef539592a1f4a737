/*
 * Checks pop-up menus and the menu bar built on them: layout, item operations, pointer input,
 * focus, drawing and attributes. The tests feed menus with inputs through run() and judge them by
 * the returned event log, by focus, by visibility and by whether they are still in the element
 * tree. Expected pixels come from the skin's font plus fixed margins. Drawing tests compare the
 * recorded calls of a widget with the same calls issued by hand, order included. The table tests
 * clear the environment before each row, so no menu carries over.
 */
#include <string>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIContextMenu.h"
#include "CGUIMenu.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class ContextMenu : public WidgetTest {
protected:
    IGUIFont* font() const { return env->getSkin()->getFont(EGDF_MENU); }
    s32 textHeight(const wchar_t* t) const { return font()->getDimension(t).Height; }
    s32 textWidth(const wchar_t* t) const { return font()->getDimension(t).Width; }

    /// A pop-up at (10, 10), id 5: "one" (1), "two" disabled (2), a
    /// separator, "sub" (3) with a sub-menu holding "inner" (4).
    IGUIContextMenu* popup()
    {
        // Only the corner (10, 10) of this rectangle lasts, because adding items recomputes width
        // and height. The id 5 is what the event log shows when an item of this menu is chosen.
        IGUIContextMenu* m = env->addContextMenu(recti(10, 10, 20, 20), nullptr, 5);
        m->addItem(L"one", 1);
        m->addItem(L"two", 2, false);
        m->addSeparator();
        // The second true asks for a sub-menu, which exists at once and takes the command id 3 as
        // its element id. The separator occupies index 2, so this item has index 3 as well.
        m->addItem(L"sub", 3, true, true);
        m->getSubMenu(3)->addItem(L"inner", 4);
        return m;
    }
    /// A point in the middle of row `row` of a menu whose rows are all
    /// one text line high (separators 10).
    static s32 rowY(IGUIContextMenu* m, u32 row, s32 lineHeight)
    {
        s32 y = m->getAbsolutePosition().UpperLeftCorner.Y + 3;
        for (u32 i = 0; i < row; ++i)
            y += m->getItemText(i) && *m->getItemText(i) ? lineHeight : 10;
        return y + lineHeight / 2;
    }
    // A removed element has no parent, which tells a closed pop-up from an open one. The caller
    // must hold a reference, since closing can release the last one.
    bool inTree(IGUIElement* e) const { return e->getParent() != nullptr; }
};

TEST_F(ContextMenu, SizesFollowTheItems)
{
    // The height is 3 above the rows, the rows themselves and 5 below, so one separator gives 3 +
    // 10 + 5 = 18. The width is the widest text plus 40, but at least 100. A menu without items is
    // 10 high, not 8.
    const struct {
        const char* name;
        std::vector<const wchar_t*> items; // null: a separator
        s32 width, height;
    } cases[] = {
        {"empty", {}, 100, 10},
        {"one separator", {nullptr}, 100, 18},
        {"a short item", {L"ab"}, 100, 3 + textHeight(L"ab") + 5},
        {"a long item", {L"a rather long menu entry"}, textWidth(L"a rather long menu entry") + 40,
         3 + textHeight(L"a rather long menu entry") + 5},
        {"separators never widen", {nullptr, L"x", nullptr}, 100, 3 + 10 + textHeight(L"x") + 10 + 5},
    };
    for (const auto& c : cases) {
        env->clear();
        IGUIContextMenu* m = env->addContextMenu(recti(7, 8, 9, 9));
        for (const wchar_t* t : c.items)
            if (t)
                m->addItem(t);
            else
                m->addSeparator();
        EXPECT_EQ(m->getRelativePosition(), recti(7, 8, 7 + c.width, 8 + c.height)) << c.name;
    }
}

TEST_F(ContextMenu, SubMenusOpenBesideTheirItem)
{
    IGUIContextMenu* m = env->addContextMenu(recti(0, 0, 1, 1));
    m->addItem(L"a rather long menu entry");
    m->addItem(L"more", 7, true, true);
    IGUIContextMenu* sub = m->getSubMenu(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getID(), 7);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(sub->getParent(), static_cast<IGUIElement*>(m));
    const s32 w = m->getAbsolutePosition().getWidth();
    const s32 top = 3 + textHeight(L"a rather long menu entry");
    // The sub-menu is level with its row and overlaps the menu by 5 pixels: beside a menu 120 wide
    // it starts at x = 115. It has no items yet, hence 100 x 10.
    EXPECT_EQ(sub->getRelativePosition(), recti(w - 5, top, w - 5 + 100, top + 10));

    // A removed item leaves its sub-menu a hidden child.
    m->removeItem(1);
    EXPECT_EQ(m->getItemCount(), 1u);
    EXPECT_EQ(sub->getParent(), static_cast<IGUIElement*>(m));
    EXPECT_FALSE(sub->isVisible());
}

TEST_F(ContextMenu, ItemOperationsIgnoreIndicesOutOfRange)
{
    IGUIContextMenu* m = popup();
    // The pop-up has indices 0 to 3, so 5 is past the end: getters answer -1, null or false, and
    // setters must leave the menu as it is.
    EXPECT_EQ(m->getItemCommandId(5), -1);
    EXPECT_EQ(m->getItemText(5), nullptr);
    EXPECT_EQ(m->getSubMenu(5), nullptr);
    EXPECT_FALSE(m->isItemEnabled(5));
    m->setItemChecked(5, true);
    EXPECT_FALSE(m->isItemChecked(5));
    const recti before = m->getRelativePosition();
    m->removeItem(5);
    m->setItemText(5, L"a very long text that would widen the menu");
    EXPECT_EQ(m->getItemCount(), 4u);
    EXPECT_EQ(m->getRelativePosition(), before);

    EXPECT_EQ(m->getItemCommandId(2), -1) << "separators have no command";
    // A separator answers with an empty text, which keeps it apart from the null of a bad index. A
    // null given to setItemText() also reads back as empty.
    EXPECT_EQ(m->getItemText(2), std::wstring());
    m->setItemChecked(0, true);
    EXPECT_TRUE(m->isItemChecked(0));
    m->setItemText(0, nullptr);
    EXPECT_EQ(m->getItemText(0), std::wstring());
}

// The release decides. Over an enabled item without a sub-menu it reports the choice and closes
// the menu; over a disabled item, a separator or an item with a sub-menu it leaves the menu open;
// outside it closes the menu without an event.
TEST_F(ContextMenu, PointerProtocol)
{
    const s32 h = textHeight(L"one");
    const struct {
        const char* name;
        std::vector<u32> rows; // moves over these rows (99: into the sub-menu's first row), then a release
        bool releaseOutside;
        // The number is the id of the menu that holds the item, not the item's command id: 5 for
        // the pop-up and 3 for the sub-menu.
        Log events;
        bool stillOpen;
    } cases[] = {
        {"choosing an item", {0}, false, {"menuItem:5"}, false},
        {"a release with no move chooses nothing", {}, false, {}, false},
        {"a disabled item", {1}, false, {}, true},
        {"a separator", {2}, false, {}, true},
        {"an item with a sub-menu", {3}, false, {}, true},
        {"an item of the sub-menu", {3, 99}, false, {"menuItem:3"}, false},
        {"a release outside", {0}, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        IGUIContextMenu* m = popup();
        // Closing takes the menu out of the tree, which could free it. This reference keeps m
        // valid for the checks after run().
        m->grab();
        ASSERT_TRUE(env->hasFocus(m));
        const s32 x = m->getAbsolutePosition().UpperLeftCorner.X + 30;
        std::vector<Input> inputs;
        // Used as it stands by the row without moves: 10 - 20 = -10 is above the menu, so that
        // release falls outside.
        s32 y = m->getAbsolutePosition().UpperLeftCorner.Y - 20;
        s32 px = x;
        for (u32 r : c.rows) {
            if (r == 99) {
                // No input has run yet, so the sub-menu is still hidden, but it already has its
                // place and the target can be computed ahead. The move over row 3 that opens it
                // comes earlier in the same inputs.
                IGUIContextMenu* sub = m->getSubMenu(3);
                px = sub->getAbsolutePosition().UpperLeftCorner.X + 20;
                y = sub->getAbsolutePosition().UpperLeftCorner.Y + 3 + h / 2;
            } else {
                y = rowY(m, r, h);
            }
            inputs.push_back(moveTo(px, y));
        }
        if (c.releaseOutside) {
            px = 400;
            y = 300;
        }
        inputs.push_back(release(px, y));
        EXPECT_EQ(run(inputs), c.events);
        EXPECT_EQ(inTree(m), c.stillOpen);
        EXPECT_EQ(env->hasFocus(m), c.stillOpen);
        m->drop();
    }
}

TEST_F(ContextMenu, SubMenuHighlightAndSwitching)
{
    IGUIContextMenu* m = env->addContextMenu(recti(10, 10, 20, 20), nullptr, 5);
    m->addItem(L"first", 1, true, true);
    m->addItem(L"second", 2, true, true);
    m->getSubMenu(0)->addItem(L"a", 10);
    m->getSubMenu(1)->addItem(L"b", 20);
    const s32 h = textHeight(L"first");
    // This is on the parent menu alone: it starts at 10 and is at least 100 wide, so its sub-menus
    // begin at 105 or further right.
    const s32 x = 40;
    run({moveTo(x, rowY(m, 0, h))});
    EXPECT_TRUE(m->getSubMenu(0)->isVisible());
    EXPECT_EQ(m->getSelectedItem(), 0);

    IGUIContextMenu* sub = m->getSubMenu(0);
    // Twenty pixels in is past the 5 pixels where the sub-menu overlaps its parent.
    run({moveTo(sub->getAbsolutePosition().UpperLeftCorner.X + 20, sub->getAbsolutePosition().UpperLeftCorner.Y + 3)});
    EXPECT_EQ(m->getSelectedItem(), 0) << "the item whose sub-menu holds the pointer stays highlighted";
    EXPECT_EQ(sub->getSelectedItem(), 0);

    run({moveTo(x, rowY(m, 1, h))});
    EXPECT_FALSE(m->getSubMenu(0)->isVisible());
    EXPECT_TRUE(m->getSubMenu(1)->isVisible());
    EXPECT_EQ(m->getSelectedItem(), 1);
}

TEST_F(ContextMenu, AMenuWithoutFocusRefusesItAndStays)
{
    CGUIContextMenu* m = new CGUIContextMenu(env, env, 6, recti(0, 0, 10, 10), false, false);
    // The parent holds its own reference, so the creator's can go, and m stays valid while it is
    // in the tree.
    m->drop();
    EXPECT_FALSE(env->setFocus(m));
    IGUIElement* other = env->addButton(recti(200, 200, 250, 250));
    env->setFocus(other);
    // A pop-up that has the focus is removed when it loses it. This menu never had it, so focus
    // changes between other elements must leave it in place.
    env->setFocus(nullptr);
    EXPECT_NE(m->getParent(), nullptr);
}

TEST_F(ContextMenu, AClosedPopUpHoldsItsFormerParent)
{
    IGUIElement* window = env->addButton(recti(0, 0, 400, 300), nullptr, 9);
    IGUIContextMenu* m = env->addContextMenu(recti(10, 10, 20, 20), window, 5);
    m->addItem(L"one", 1);
    m->addItem(L"more", 2, true, true);
    // Taken before the focus goes, because m is still read after it has closed.
    m->grab();
    EXPECT_EQ(window->getReferenceCount(), 1);
    env->setFocus(nullptr);
    EXPECT_EQ(m->getParent(), nullptr) << "closed on focus loss";
    // The menu and its sub-menu hold the parent they will report choices to,
    // so it cannot go away under them.
    EXPECT_EQ(window->getReferenceCount(), 3);
    window->remove();
    EXPECT_EQ(window->getReferenceCount(), 2);
    m->drop();
}

TEST_F(ContextMenu, DrawsPaneTextHighlightAndIcons)
{
    IGUIContextMenu* m = env->addContextMenu(recti(0, 0, 1, 1));
    m->addItem(L"check", 1, true, false, true);
    m->addSeparator();
    IGUISkin* skin = env->getSkin();
    IGUISpriteBank* bank = skin->getSpriteBank();
    ASSERT_NE(bank, nullptr);
    const recti A = m->getAbsolutePosition();
    const s32 h = textHeight(L"check");
    // Text starts 20 pixels in, which leaves a column for the icon at x = 12. The menu's top is at
    // 0, so the first row runs from 3 to 3 + h.
    const recti R(A.UpperLeftCorner.X + 20, 3, A.LowerRightCorner.X, 3 + h);
    const s32 midY = (R.UpperLeftCorner.Y + R.LowerRightCorner.Y) / 2;
    const video::SColor text = skin->getColor(EGDC_BUTTON_TEXT);
    const auto expected = calls([&] {
        skin->draw3DMenuPane(m, A);
        font()->draw(L"check", R, text, false, true);
        bank->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED), core::position2d<s32>(12, midY), nullptr, text, 0, 0,
                           false, true);
        // The separator's 10 pixels begin at 3 + h. Its dark line lies 3 pixels into them and the
        // light one directly below.
        const recti line(5, 3 + h + 3, A.LowerRightCorner.X - 5, 3 + h + 4);
        skin->draw2DRectangle(m, skin->getColor(EGDC_3D_SHADOW), line);
        skin->draw2DRectangle(m, skin->getColor(EGDC_3D_HIGH_LIGHT), line + core::position2d<s32>(0, 1));
    });
    EXPECT_EQ(drawn(m), expected);

    // Highlighted: a highlight bar and the text in the highlight text colour.
    run({moveTo(30, 3 + h / 2)});
    ASSERT_EQ(m->getSelectedItem(), 0);
    const video::SColor lit = skin->getColor(EGDC_HIGH_LIGHT_TEXT);
    const auto highlighted = calls([&] {
        skin->draw3DMenuPane(m, A);
        skin->draw2DRectangle(m, skin->getColor(EGDC_HIGH_LIGHT), recti(5, 3, A.LowerRightCorner.X - 5, 3 + h));
        font()->draw(L"check", R, lit, false, true);
    });
    const std::vector<DrawCall> got = drawn(m);
    // The range built next would run past the end of a shorter list. Only the calls up to the text
    // are compared; whatever follows them is left open.
    ASSERT_GE(got.size(), highlighted.size());
    EXPECT_EQ(std::vector<DrawCall>(got.begin(), got.begin() + (long)highlighted.size()), highlighted);
}

TEST_F(ContextMenu, AttributesKeepItemsAndCapCounts)
{
    IGUIContextMenu* m = popup();
    m->setItemChecked(0, true);
    io::CAttributes* a = new io::CAttributes();
    m->serializeAttributes(a);
    // Attribute names end in the item's index. A separator writes no text, and ParentItem appears
    // for the sub-menu but not for the top menu.
    EXPECT_TRUE(a->getAttributeAsBool("IsSeparator2"));
    EXPECT_FALSE(a->existsAttribute("Text2"));
    EXPECT_EQ(a->getAttributeAsStringW("Text3"), L"sub");
    EXPECT_FALSE(a->existsAttribute("ParentItem"));

    io::CAttributes* s = new io::CAttributes();
    static_cast<CGUIContextMenu*>(m->getSubMenu(3))->serializeAttributes(s);
    EXPECT_EQ(s->getAttributeAsInt("ParentItem"), 3);

    IGUIContextMenu* copy = env->addContextMenu(recti(0, 0, 1, 1));
    copy->deserializeAttributes(a);
    ASSERT_EQ(copy->getItemCount(), 4u);
    EXPECT_TRUE(copy->isItemChecked(0));
    EXPECT_FALSE(copy->isItemEnabled(1));
    EXPECT_EQ(copy->getItemCommandId(2), -1);
    EXPECT_EQ(copy->getItemText(3), std::wstring(L"sub"));
    EXPECT_EQ(copy->getItemCommandId(3), 3);

    // The stored count is only an upper bound, as reading stops where the item attributes run out.
    // The result is 4 and not 8, because loading replaces the items already there.
    a->setAttribute("ItemCount", 2000000000);
    copy->deserializeAttributes(a);
    EXPECT_EQ(copy->getItemCount(), 4u);
    // A null string takes the attribute away. Items 2 and 3 are still stored, but the gap at 1
    // ends the list after item 0.
    a->setAttribute("IsSeparator1", (const c8*)nullptr);
    copy->deserializeAttributes(a);
    EXPECT_EQ(copy->getItemCount(), 1u) << "the items end at the first one missing";
    a->drop();
    s->drop();
}

class MenuBar : public ContextMenu {
protected:
    /// A bar with "File" (drop-down: "Open" 11, "Quit" 12 disabled) and
    /// "Edit" (drop-down: "Copy" 21).
    IGUIContextMenu* bar()
    {
        // The id 8 marks the bar's focus events. The drop-downs take the ids 1 and 2 from their
        // titles, so choosing "Open" is logged as menuItem:1, not as 11.
        IGUIContextMenu* b = env->addMenu(nullptr, 8);
        b->addItem(L"File", 1, true, true);
        b->addItem(L"Edit", 2, true, true);
        b->getSubMenu(0)->addItem(L"Open", 11);
        b->getSubMenu(0)->addItem(L"Quit", 12, false);
        b->getSubMenu(1)->addItem(L"Copy", 21);
        return b;
    }
    s32 barHeight() const { return textHeight(L"A") + 5; }
    // The middle of a title, each being 20 pixels wider than its text. With texts 24 and 26 wide
    // the titles span 0 to 44 and 44 to 90, so the middles are 22 and 67.
    s32 titleX(u32 i) const
    {
        const s32 file = textWidth(L"File") + 20;
        return i == 0 ? file / 2 : file + (textWidth(L"Edit") + 20) / 2;
    }
};

TEST_F(MenuBar, TitlesSitSideBySideAndDropDownsKeepTheirWidth)
{
    IGUIContextMenu* b = bar();
    const s32 file = textWidth(L"File") + 20;
    EXPECT_EQ(b->getType(), EGUIET_MENU);
    EXPECT_STREQ(b->getTypeName(), "menu");
    EXPECT_EQ(b->getRelativePosition(), recti(0, 0, 480, barHeight()));
    IGUIContextMenu* edit = b->getSubMenu(1);
    const s32 natural = edit->getAbsolutePosition().getWidth();
    EXPECT_EQ(edit->getRelativePosition().UpperLeftCorner, core::position2d<s32>(file, barHeight()));

    // Every layout of the bar leaves the drop-downs as wide as they are.
    b->addItem(L"Help");
    b->setItemText(2, L"Help!");
    static_cast<IGUIElement*>(b)->updateAbsolutePosition();
    EXPECT_EQ(edit->getAbsolutePosition().getWidth(), natural);
    EXPECT_EQ(b->getSubMenu(0)->getAbsolutePosition().getWidth(), 100);

    // Without a parent the bar is as wide as its titles.
    CGUIMenu* alone = new CGUIMenu(env, nullptr, -1, recti(0, 0, 10, 10));
    alone->addItem(L"File");
    alone->addItem(L"Edit");
    EXPECT_EQ(alone->getRelativePosition(), recti(0, 0, file + textWidth(L"Edit") + 20, barHeight()));
    // Without a parent no tree owns this bar, so the test's own reference is the one to release.
    alone->drop();
}

TEST_F(MenuBar, PressesOpenChooseAndClose)
{
    const s32 y = barHeight() / 2;
    const s32 h = textHeight(L"Open");
    const struct {
        const char* name;
        // After a press on "File" has opened its drop-down. A press on the
        // drop-down first offers it the focus, which it refuses: the bar
        // sees a focus-lost notice that it keeps the focus through.
        std::vector<Input> inputs;
        Log events;
        // A choice logs the refused focus offer, then the choice, then the real loss as the bar
        // lets the focus go. A disabled item stops after the offer and everything stays open.
        // Without a move no item is highlighted, so the press closes the drop-down and chooses
        // nothing.
        bool fileOpen, editOpen, focused;
    } cases[] = {
        {"the same title closes", {press(titleX(0), y)}, {}, false, false, true},
        {"another title closes too", {press(titleX(1), y)}, {}, false, false, true},
        {"moving along the bar switches", {moveTo(titleX(1), y)}, {}, false, true, true},
        {"choosing an item", {moveTo(20, barHeight() + 3 + h / 2), press(20, barHeight() + 3 + h / 2)},
         {"lost:8", "menuItem:1", "lost:8"}, false, false, false},
        {"a disabled item", {moveTo(20, barHeight() + 3 + h + h / 2), press(20, barHeight() + 3 + h + h / 2)},
         {"lost:8"}, true, false, true},
        {"an item no move highlighted", {press(20, barHeight() + 3 + h / 2)}, {"lost:8", "lost:8"}, false, false,
         false},
        {"a press elsewhere", {press(400, 300)}, {"lost:8"}, false, false, false},
        {"a release is passed on", {release(titleX(0), y)}, {}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        IGUIContextMenu* b = bar();
        // The opening press is run and checked apart, so the rows list only the events that follow
        // it.
        EXPECT_EQ(run({press(titleX(0), y)}), (Log{"focused:8"}));
        ASSERT_TRUE(b->getSubMenu(0)->isVisible());
        EXPECT_EQ(run(c.inputs), c.events);
        EXPECT_EQ(b->getSubMenu(0)->isVisible(), c.fileOpen);
        EXPECT_EQ(b->getSubMenu(1)->isVisible(), c.editOpen);
        EXPECT_EQ(env->hasFocus(b), c.focused);
        EXPECT_NE(b->getParent(), nullptr) << "a bar never removes itself";
    }
}

TEST_F(MenuBar, DrawsToolBarAndHighlightedTitle)
{
    IGUIContextMenu* b = bar();
    IGUISkin* skin = env->getSkin();
    const recti A = b->getAbsolutePosition();
    const s32 file = textWidth(L"File") + 20;
    const recti R0(0, 0, file, barHeight());
    const recti R1(file, 0, file + textWidth(L"Edit") + 20, barHeight());
    const auto plain = calls([&] {
        skin->draw3DToolBar(b, A, &A);
        font()->draw(L"File", R0, skin->getColor(EGDC_BUTTON_TEXT), true, true, &A);
        font()->draw(L"Edit", R1, skin->getColor(EGDC_BUTTON_TEXT), true, true, &A);
    });
    EXPECT_EQ(drawn(b), plain);

    // The first press opens "Edit" and the second closes it. The title stays highlighted, so the
    // bar is drawn with a lit title and no open drop-down.
    run({press(titleX(1), barHeight() / 2), press(titleX(1), barHeight() / 2)}); // highlighted, closed
    const auto lit = calls([&] {
        skin->draw3DToolBar(b, A, &A);
        font()->draw(L"File", R0, skin->getColor(EGDC_BUTTON_TEXT), true, true, &A);
        skin->draw3DSunkenPane(b, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, R1, &A);
        font()->draw(L"Edit", R1, skin->getColor(EGDC_HIGH_LIGHT_TEXT), true, true, &A);
    });
    EXPECT_EQ(drawn(b), lit);
}

} // namespace
