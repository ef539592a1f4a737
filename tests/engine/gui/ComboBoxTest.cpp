/*
 * Tests a combo box through its item list, its input handling, its drop-down, its drawing and its
 * attributes. The tests rely on the order of the children: child 0 is the list button and child 1
 * the element that shows the selected text, while an open drop-down is a further child of list box
 * type. Combo boxes have id 7 and the drop-down reports as -1, so event strings tell which of them
 * gained or lost the focus. Opening moves the focus to the list, and closing normally hands it
 * back to the combo box before any change is reported.
 */
#include <string>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIComboBox.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUIListBox.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class ComboBox : public WidgetTest {
protected:
    /// A combo box 100 x 20 at (10, 10), id 7, with the items.
    IGUIComboBox* combo(std::initializer_list<const wchar_t*> items)
    {
        IGUIComboBox* c = env->addComboBox(recti(10, 10, 110, 30), nullptr, 7);
        for (const wchar_t* t : items)
            c->addItem(t);
        return c;
    }
    // Steps through the child list n times and returns null when there are too few children.
    static IGUIElement* child(IGUIElement* e, u32 n)
    {
        auto it = e->getChildren().begin();
        for (u32 i = 0; i < n && it != e->getChildren().end(); ++i)
            ++it;
        return it == e->getChildren().end() ? nullptr : *it;
    }
    /// The open drop-down, or null.
    static IGUIListBox* dropDown(IGUIComboBox* c)
    {
        // Found by type rather than by position. The result is valid only while the drop-down is
        // open, so look it up again after input that may close it.
        for (IGUIElement* e : c->getChildren())
            if (e->getType() == EGUIET_LIST_BOX)
                return static_cast<IGUIListBox*>(e);
        return nullptr;
    }
    // Reads what is displayed, whereas text() reads what the combo box reports; the two differ
    // when nothing is selected. The second child must exist, as there is no null check.
    static std::wstring shown(IGUIComboBox* c) { return child(c, 1)->getText(); }
    // getText gives null without a selection, and a std::wstring can't be built from null. The
    // marker also keeps that case apart from an item with empty text.
    static std::wstring text(IGUIComboBox* c) { return c->getText() ? c->getText() : L"<null>"; }
    // The height of one drop-down row, the font height plus 4, worked out from the skin so that
    // the tests hold for any default font size.
    s32 rowHeight() const { return env->getSkin()->getFont(EGDF_DEFAULT)->getDimension(L"A").Height + 4; }
};

TEST_F(ComboBox, ItemsAndSelection)
{
    IGUIComboBox* c = combo({});
    EXPECT_EQ(c->getSelected(), -1);
    EXPECT_EQ(text(c), L"<null>");
    EXPECT_EQ(c->addItem(L"red"), 0u);
    EXPECT_EQ(c->getSelected(), 0) << "the first item is selected";
    EXPECT_EQ(shown(c), L"red");
    // A null text is stored as an empty item, and it takes an index like any other.
    EXPECT_EQ(c->addItem(nullptr), 1u);
    EXPECT_EQ(c->addItem(L"blue"), 2u);
    EXPECT_EQ(c->getSelected(), 0);
    EXPECT_EQ(c->getItem(1), std::wstring());
    // Three items have the indices 0 to 2, so 3 is the first one that yields null.
    EXPECT_EQ(c->getItem(3), nullptr);

    c->setSelected(2);
    EXPECT_EQ(text(c), L"blue");
    EXPECT_EQ(shown(c), L"blue");
    c->setSelected(-2);
    c->setSelected(3);
    EXPECT_EQ(c->getSelected(), 2) << "out of range is ignored";
    // Unlike -2, which was ignored above, -1 is a valid argument and clears the selection.
    c->setSelected(-1);
    EXPECT_EQ(shown(c), L"");
    EXPECT_EQ(text(c), L"<null>");
    c->clear();
    EXPECT_EQ(c->getItemCount(), 0u);
}

TEST_F(ComboBox, RemovingItemsKeepsTheSelectedItem)
{
    const struct {
        s32 selected;
        u32 removed;
        s32 expected;
        const wchar_t* text;
    } cases[] = {
        {2, 0, 1, L"c"},      // an earlier item goes: the index follows the item
        {1, 1, -1, L"<null>"}, // the selected item goes
        {0, 2, 0, L"a"},      // a later item goes
        {1, 3, 1, L"b"},      // past the end: ignored
    };
    for (const auto& t : cases) {
        env->clear();
        IGUIComboBox* c = combo({L"a", L"b", L"c"});
        c->setSelected(t.selected);
        c->removeItem(t.removed);
        EXPECT_EQ(c->getSelected(), t.expected) << t.removed;
        EXPECT_EQ(text(c), t.text);
        // Without a selection the display is empty, while text() gives its null marker.
        EXPECT_EQ(shown(c), t.expected < 0 ? L"" : t.text);
    }
}

TEST_F(ComboBox, KeysAndWheelChangeTheSelection)
{
    // The last column is what post returns. Navigation keys are absorbed even at the ends of the
    // list or without items, while the wheel isn't absorbed even when it changes the selection. A
    // key with no meaning here still selects item 0 if nothing was selected.
    const struct {
        const char* name;
        u32 items;
        s32 start;
        Input input;
        s32 expected;
        Log events;
        bool absorbed;
    } cases[] = {
        {"down", 3, 0, keyDown(KEY_DOWN), 1, {"comboChanged:7"}, true},
        {"down on the last", 3, 2, keyDown(KEY_DOWN), 2, {}, true},
        {"up on the first", 3, 0, keyDown(KEY_UP), 0, {}, true},
        {"down without a selection", 3, -1, keyDown(KEY_DOWN), 0, {"comboChanged:7"}, true},
        {"home", 3, 2, keyDown(KEY_HOME), 0, {"comboChanged:7"}, true},
        {"page up", 3, 2, keyDown(KEY_PRIOR), 0, {"comboChanged:7"}, true},
        {"end", 3, 0, keyDown(KEY_END), 2, {"comboChanged:7"}, true},
        {"page down", 3, 0, keyDown(KEY_NEXT), 2, {"comboChanged:7"}, true},
        {"another key without a selection", 3, -1, typed(L'x'), 0, {"comboChanged:7"}, false},
        {"another key", 3, 1, typed(L'x'), 1, {}, false},
        {"a release", 3, 1, keyUp(KEY_DOWN), 1, {}, false},
        {"down without items", 0, -1, keyDown(KEY_DOWN), -1, {}, true},
        {"wheel down", 3, 0, wheel(50, 20, -1.f), 1, {"comboChanged:7"}, false},
        {"wheel up", 3, 1, wheel(50, 20, 1.f), 0, {"comboChanged:7"}, false},
        {"wheel up at the top", 3, 0, wheel(50, 20, 1.f), 0, {}, false},
        {"wheel down at the bottom", 3, 2, wheel(50, 20, -1.f), 2, {}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        env->clear();
        IGUIComboBox* c = combo({});
        for (u32 i = 0; i < t.items; ++i)
            c->addItem(L"item");
        // Needed even for the start value -1, because adding the first item has already selected
        // it.
        c->setSelected(t.start);
        env->setFocus(c);
        // Drops the focus event, so that only the tested input's events are compared.
        receiver.Log.clear();
        EXPECT_EQ(post(t.input), t.absorbed);
        EXPECT_EQ(receiver.Log, t.events);
        EXPECT_EQ(c->getSelected(), t.expected);
    }
}

TEST_F(ComboBox, DropDownOpensBelowWithAtMostFiveRows)
{
    const struct {
        u32 items;
        s32 rows;
    } cases[] = {{0, 1}, {1, 1}, {5, 5}, {8, 5}};
    // The height is the item count limited to the range 1 to 5: an empty list still gets one row,
    // and 8 items get 5.
    for (const auto& t : cases) {
        env->clear();
        IGUIComboBox* c = combo({});
        for (u32 i = 0; i < t.items; ++i)
            c->addItem(L"item");
        run({press(30, 20), release(30, 20)});
        IGUIListBox* list = dropDown(c);
        ASSERT_NE(list, nullptr) << t.items;
        // The position is relative to the combo box, which is 20 high and 100 wide, so the list
        // starts at its lower edge and has the same width.
        EXPECT_EQ(list->getRelativePosition(), recti(0, 20, 100, 20 + t.rows * rowHeight())) << t.items;
        EXPECT_EQ(list->getItemCount(), t.items);
        EXPECT_TRUE(list->isSubElement());
        EXPECT_TRUE(env->hasFocus(list));
    }
}

TEST_F(ComboBox, ChoosingInTheDropDownSelectsClosesAndReports)
{
    IGUIComboBox* c = combo({L"a", L"b", L"c"});
    // Lies clear of the combo box and its list, and serves as the place the focus moves to further
    // down.
    IGUIElement* other = env->addButton(recti(200, 200, 250, 230), nullptr, 9);
    run({press(30, 20), release(30, 20)});
    IGUIListBox* list = dropDown(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSelected(), 0);

    // The second row.
    const s32 y = 30 + rowHeight() + rowHeight() / 2;
    // The list begins at y = 30, so one and a half rows further down is the middle of row 1. With
    // rows 14 high that is 30 + 14 + 7 = 51.
    Log events = run({press(40, y), release(40, y)});
    // From here on the pointer in list is dangling; later steps call dropDown again.
    EXPECT_EQ(dropDown(c), nullptr) << "closed (and freed) while the list handled the release";
    EXPECT_EQ(c->getSelected(), 1);
    EXPECT_EQ(shown(c), L"b");
    EXPECT_EQ(events, (Log{"lost:-1", "focused:7", "comboChanged:7"})) << "the focus returns before the report";
    EXPECT_TRUE(env->hasFocus(c));

    // The item already selected still reports.
    run({press(30, 20), release(30, 20)});
    events = run({press(40, y), release(40, y)});
    // A choice is reported even when the index stays the same, in contrast to the keys, which
    // report only a real change.
    EXPECT_EQ(events, (Log{"lost:-1", "focused:7", "comboChanged:7"}));
    EXPECT_EQ(c->getSelected(), 1);

    // Escape closes without a change.
    run({press(30, 20), release(30, 20)});
    ASSERT_NE(dropDown(c), nullptr);
    // The focus returns as it does after a choice, but no "comboChanged:7" follows.
    EXPECT_EQ(run({keyDown(KEY_ESCAPE)}), (Log{"lost:-1", "focused:7"}));
    EXPECT_EQ(dropDown(c), nullptr);

    // The focus moving elsewhere closes it.
    run({press(30, 20), release(30, 20)});
    ASSERT_NE(dropDown(c), nullptr);
    // Here the closing list must not pull the focus back to the combo box, or the other element
    // would lose what it was just given.
    env->setFocus(other);
    EXPECT_EQ(dropDown(c), nullptr);
    EXPECT_TRUE(env->hasFocus(other));

    // The list button toggles it.
    IGUIButton* button = static_cast<IGUIButton*>(child(c, 0));
    // Only x is taken from the button, as 20 is already the middle of the box's height from 10 to
    // 30.
    const s32 bx = button->getAbsolutePosition().getCenter().X;
    run({press(bx, 20), release(bx, 20)});
    ASSERT_NE(dropDown(c), nullptr);
}

TEST_F(ComboBox, ReturnOpensOnReleaseAndPressesTheButton)
{
    IGUIComboBox* c = combo({L"a"});
    IGUIButton* button = static_cast<IGUIButton*>(child(c, 0));
    env->setFocus(c);
    // Built field by field so that the key event also carries the character '\r'.
    EXPECT_TRUE(post(Input{Input::KeyDown, 0, 0, KEY_RETURN, 0.f, L'\r'}));
    EXPECT_TRUE(button->isPressed());
    // The press only pushes the button in; the list appears with the release, which also lets the
    // button out again.
    EXPECT_EQ(dropDown(c), nullptr);
    EXPECT_TRUE(post(Input{Input::KeyUp, 0, 0, KEY_RETURN, 0.f, L'\r'}));
    EXPECT_NE(dropDown(c), nullptr);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ComboBox, DrawsAFlatSunkenPaneAndHighlightsWhenFocused)
{
    IGUIComboBox* c = combo({L"a"});
    IGUISkin* skin = env->getSkin();
    const recti r(10, 10, 110, 30);
    const auto pane = calls([&] { skin->draw3DSunkenPane(c, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, r, &r); });
    const std::vector<DrawCall> unfocused = drawn(c);
    // Makes sure the range taken from the front of the list below doesn't run past its end.
    ASSERT_GE(unfocused.size(), pane.size());
    // Only the first calls are compared, because the children's drawing follows the pane.
    EXPECT_EQ(std::vector<DrawCall>(unfocused.begin(), unfocused.begin() + (long)pane.size()), pane);

    // Focused, the shown text is drawn on a highlight background.
    const IGUIElement* shownText = child(c, 1);
    // The colour is taken from a recorded rectangle call, so it has the same form as the colours
    // it is compared with.
    const u32 highlight = calls([&] {
        driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), shownText->getAbsolutePosition(), nullptr);
    })[0].colors[0];
    const auto hasBackground = [&](const std::vector<DrawCall>& list) {
        // Kind, colour and area must all match, so highlight rectangles elsewhere in the widget
        // don't count.
        for (const DrawCall& d : list)
            if (d.kind == DrawCall::Rectangle && d.colors[0] == highlight && d.dest == shownText->getAbsolutePosition())
                return true;
        return false;
    };
    EXPECT_FALSE(hasBackground(unfocused));
    env->setFocus(c);
    EXPECT_TRUE(hasBackground(drawn(c)));
    // The background has to vanish again, which shows that it follows the current focus and isn't
    // kept once set.
    env->setFocus(nullptr);
    EXPECT_FALSE(hasBackground(drawn(c)));
}

TEST_F(ComboBox, AttributesRoundTripAndFileCountsAreBounded)
{
    // The first text has letters outside ASCII, to show that wide strings survive the round trip.
    IGUIComboBox* c = combo({L"\u00e9t\u00e9", L"winter"});
    c->setSelected(1);
    c->setTextAlignment(EGUIA_CENTER, EGUIA_UPPERLEFT);
    io::CAttributes* a = new io::CAttributes();
    c->serializeAttributes(a);
    const u32 n = a->getAttributeCount();
    // Guards the unsigned n - 6 below, which would wrap around with fewer attributes.
    ASSERT_GE(n, 6u);
    // With two items the combo box's own attributes are the last six, and their order is part of
    // the check.
    const char* const tail[] = {"HTextAlign", "VTextAlign", "Selected", "ItemCount", "Item0Text", "Item1Text"};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_STREQ(a->getAttributeName((s32)(n - 6 + i)), tail[i]);
    // The caption is saved as the text of the selected item.
    EXPECT_EQ(a->getAttributeAsStringW("Caption"), L"winter");

    IGUIComboBox* copy = combo({});
    copy->deserializeAttributes(a);
    EXPECT_EQ(copy->getItemCount(), 2u);
    EXPECT_EQ(text(copy), L"winter");
    EXPECT_EQ(copy->getItem(0), std::wstring(L"\u00e9t\u00e9"));

    // A huge count reads what is there; a gap ends the items.
    a->setAttribute("ItemCount", 2000000000);
    // Reading ends at the first missing item text and not at the count. The copy already held two
    // items and has two afterwards, so loading replaces items instead of appending them.
    copy->deserializeAttributes(a);
    EXPECT_EQ(copy->getItemCount(), 2u);
    a->setAttribute("ItemCount", 3);
    a->setAttribute("Item1Text", (const wchar_t*)nullptr);
    a->addString("Item2Text", L"spring");
    copy->deserializeAttributes(a);
    // Only item 0 is read: the null text at item 1 ends the loop, so "spring" is never reached
    // although the count of 3 covers it.
    EXPECT_EQ(copy->getItemCount(), 1u);
    a->drop();
}

} // namespace
