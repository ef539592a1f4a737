/*
 * Drives a list box with synthetic pointer, key, character and wheel input and compares the
 * events, selection, scroll position and draw calls that follow. The fixture builds the boxes,
 * rowY turns a row index into a place to click, and run posts a series of inputs and returns the
 * events of that series alone. Tests that use keys focus the box first, while a click brings the
 * focus by itself. The table tests clear the environment before a case, which also ends the life
 * of the previous box.
 */
#include <string>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIListBox.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

// The boxes share the id 3, which is the number after the colon in the expected logs, and one
// position, which rowY relies on.
class ListBox : public WidgetTest {
protected:
    /// A list 100 x 100 at (10, 10) with the given items.
    CGUIListBox* list(std::initializer_list<const wchar_t*> items, bool moveOverSelect = false)
    {
        CGUIListBox* box = new CGUIListBox(env, env, 3, recti(10, 10, 110, 110), true, false, moveOverSelect);
        // The environment is the parent and keeps the box alive. Callers get a borrowed pointer
        // that is good until env->clear().
        box->drop();
        for (const wchar_t* t : items)
            box->addItem(t);
        return box;
    }
    CGUIListBox* numbered(u32 count)
    {
        CGUIListBox* box = list({});
        for (u32 i = 0; i < count; ++i)
            box->addItem((L"item" + std::to_wstring(i)).c_str());
        return box;
    }
    /// A y inside row `row` while the list is not scrolled; row 99 is the
    /// bottom of the box, below the rows of a short list.
    s32 rowY(CGUIListBox* box, s32 row)
    {
        // 11 is the top of the box at 10 plus its one-pixel border, and the half row keeps the
        // point clear of the neighbouring rows. With a row height of 20, row 2 gives 11 + 40 + 10
        // = 61.
        return row == 99 ? 105 : 11 + row * box->getItemHeight() + box->getItemHeight() / 2;
    }

    static std::wstring selectedText(IGUIListBox* box)
    {
        // With no selection, -1 becomes the largest u32, an index past the end, for which
        // getListItem returns null.
        const wchar_t* t = box->getListItem((u32)box->getSelected());
        return t ? t : L"<none>";
    }
};

} // namespace

TEST_F(ListBox, NewListAndSelectionRange)
{
    CGUIListBox* box = numbered(3);
    EXPECT_GT(box->getItemHeight(), 4);
    EXPECT_EQ(box->getSelected(), -1) << "adding never selects";
    EXPECT_FALSE(box->getScrollBar()->isVisible());
    EXPECT_TRUE(box->isAutoScrollEnabled());
    EXPECT_TRUE(box->isTabStop());
    // Row 1 is selected before each bad index, so the -1 afterwards shows that a bad index clears
    // the selection and is not just ignored. 3 is the first index past the end.
    for (s32 bad : {3, -5, -1}) {
        box->setSelected(1);
        box->setSelected(bad);
        EXPECT_EQ(box->getSelected(), -1) << bad;
    }
    EXPECT_EQ(box->getListItem(3), nullptr);
    EXPECT_EQ(box->getIcon(3), -1);
    EXPECT_EQ(receiver.Log, Log{}) << "setters send nothing";

    // The scroll bar shows once the rows are taller than the box.
    CGUIListBox* tall = numbered(100 / box->getItemHeight() + 1);
    EXPECT_TRUE(tall->getScrollBar()->isVisible());
    // The range is the part of the rows that does not fit. At a row height of 14 the list gets 100
    // / 14 + 1 = 8 rows, 112 pixels in all, and the maximum is 12.
    EXPECT_EQ(tall->getScrollBar()->getMax(), tall->getItemHeight() * (s32)tall->getItemCount() - 100);
}

TEST_F(ListBox, PointerProtocol)
{
    // The two waits pin the edge of the double-click time: a second click on the same row after
    // 499 ms is reported as listAgain, after 500 ms as a new listChanged. A quick click on another
    // row is a plain change as well. A click in the free space below four rows picks the last one,
    // index 3. Only the first click logs the focus, because the box has it from then on.
    const struct {
        const char* name;
        std::vector<s32> rowsAndWaits; // row >= 0: click there; below 0: wait that many ms
        Log expected;
        s32 selected;
    } cases[] = {
        {"one click", {1}, {"focused:3", "listChanged:3"}, 1},
        {"double within 500 ms", {1, -499, 1}, {"focused:3", "listChanged:3", "listAgain:3"}, 1},
        {"double after 500 ms", {1, -500, 1}, {"focused:3", "listChanged:3", "listChanged:3"}, 1},
        {"two rows quickly", {1, -10, 2}, {"focused:3", "listChanged:3", "listChanged:3"}, 2},
        {"below the last row", {99}, {"focused:3", "listChanged:3"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUIListBox* box = numbered(4);
        // The table names rows instead of positions because the row height is known only once a
        // box exists. 1 becomes a press and a release in the middle of row 1, and -499 a wait of
        // 499 ms.
        std::vector<Input> inputs;
        for (s32 r : c.rowsAndWaits) {
            if (r < 0) {
                inputs.push_back(wait(-r));
            } else {
                inputs.push_back(press(50, rowY(box, r)));
                inputs.push_back(release(50, rowY(box, r)));
            }
        }
        EXPECT_EQ(run(inputs), c.expected);
        EXPECT_EQ(box->getSelected(), c.selected);
    }
}

TEST_F(ListBox, DraggingSelectsWithoutEventsUntilTheRelease)
{
    CGUIListBox* box = numbered(4);
    // The move with the button held already changes the selection; the log shows only the focus
    // taken by the press.
    EXPECT_EQ(run({press(50, rowY(box, 0)), moveTo(50, rowY(box, 2))}), Log{"focused:3"});
    EXPECT_EQ(box->getSelected(), 2);
    // The hover move counts as the last selection: a release on the same
    // row right after is a second selection.
    EXPECT_EQ(run({release(50, rowY(box, 2))}), Log{"listAgain:3"});
    // Released outside: nothing.
    EXPECT_EQ(run({press(50, rowY(box, 1)), release(300, 300)}), Log{});
    // Row 1 was pressed, but the pointer neither moved over the box nor was released in it, so row
    // 2 stays selected.
    EXPECT_EQ(box->getSelected(), 2);
}

TEST_F(ListBox, Keys)
{
    // Keys that move the selection stop at the first and last row, and a key that leaves it where
    // it was sends nothing. Return and space act on release and report the present row again
    // without moving it.
    const struct {
        const char* name;
        s32 start;
        std::vector<Input> inputs;
        Log expected;
        s32 selected;
    } cases[] = {
        {"up with none selects the first", -1, {keyDown(KEY_UP)}, {"listChanged:3"}, 0},
        {"down on the last", 9, {keyDown(KEY_DOWN)}, {}, 9},
        {"down", 3, {keyDown(KEY_DOWN)}, {"listChanged:3"}, 4},
        {"home and end", 3, {keyDown(KEY_END), keyDown(KEY_HOME)}, {"listChanged:3", "listChanged:3"}, 0},
        {"home on the first", 0, {keyDown(KEY_HOME)}, {}, 0},
        {"return release", 2, {keyUp(KEY_RETURN)}, {"listAgain:3"}, 2},
        {"space release", 2, {keyUp(KEY_SPACE)}, {"listAgain:3"}, 2},
        {"other releases", 2, {keyUp(KEY_DOWN)}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUIListBox* box = numbered(10);
        box->setSelected(c.start);
        // Key input goes to the focused element. Whatever this call logs is not in the result of
        // the run below.
        env->setFocus(box);
        EXPECT_EQ(run(c.inputs), c.expected);
        EXPECT_EQ(box->getSelected(), c.selected);
    }

    // A page is the rows that fit the box.
    env->clear();
    CGUIListBox* box = numbered(40);
    // Only whole rows count: a height of 14 gives a page of 7, so page down goes from 1 to 8. Two
    // pages up then lead to 1 and, stopped at the top, to 0.
    const s32 page = 100 / box->getItemHeight();
    box->setSelected(1);
    env->setFocus(box);
    run({keyDown(KEY_NEXT)});
    EXPECT_EQ(box->getSelected(), 1 + page);
    run({keyDown(KEY_PRIOR), keyDown(KEY_PRIOR)});
    EXPECT_EQ(box->getSelected(), 0);

    // An empty list keeps no selection.
    env->clear();
    box = list({});
    env->setFocus(box);
    // With no rows there is nothing to stop at, so neither key may turn -1 into an index.
    EXPECT_EQ(run({keyDown(KEY_DOWN), keyDown(KEY_END)}), Log{});
    EXPECT_EQ(box->getSelected(), -1);
}

TEST_F(ListBox, AutoScrollKeepsTheSelectionInView)
{
    CGUIListBox* box = numbered(30);
    const s32 h = box->getItemHeight();
    env->setFocus(box);
    run({keyDown(KEY_END)});
    // At a row height of 14 the 30 rows take 420 pixels, of which 100 are visible, so the position
    // is 320.
    EXPECT_EQ(box->getScrollBar()->getPos(), 30 * h - 100) << "the last row's bottom at the bottom edge";
    run({keyDown(KEY_HOME)});
    EXPECT_EQ(box->getScrollBar()->getPos(), 0);

    box->setAutoScrollEnabled(false);
    // The bar is at 0 after the home key, so a scroll to row 29 would show.
    box->setSelected(29);
    EXPECT_EQ(box->getScrollBar()->getPos(), 0);

    // The wheel moves 10 pixels per whole notch, toward the first rows for
    // positive values.
    box->getScrollBar()->setPos(50);
    // One notch up takes 50 to 40, half a notch counts as none, and three notches down add 30 to
    // reach 70.
    run({wheel(50, 50, 1.f)});
    EXPECT_EQ(box->getScrollBar()->getPos(), 40);
    run({wheel(50, 50, 0.5f)});
    EXPECT_EQ(box->getScrollBar()->getPos(), 40);
    run({wheel(50, 50, -3.f)});
    EXPECT_EQ(box->getScrollBar()->getPos(), 70);
}

TEST_F(ListBox, MoveOverSelectChangesQuietlyExceptOnRelease)
{
    CGUIListBox* box = list({L"one", L"two", L"three"}, true);
    env->setFocus(box);
    // The keys lead from no selection to row 0 and row 1, then the letter o wraps round to "one"
    // at row 0. The same steps in a normal list would send listChanged.
    EXPECT_EQ(run({keyDown(KEY_DOWN), keyDown(KEY_DOWN), typed(L'o')}), Log{});
    EXPECT_EQ(box->getSelected(), 0);
    EXPECT_EQ(run({moveTo(50, rowY(box, 2))}), Log{});
    EXPECT_EQ(box->getSelected(), 2);
    // The hover over row 2 may count as a selection, so the wait exceeds the 500 ms double-click
    // time before the click on row 1.
    EXPECT_EQ(run({wait(600), press(50, rowY(box, 1)), release(50, rowY(box, 1))}), Log{"listChanged:3"});
}

// Letters typed in quick succession form one search string. If the selected item still matches the
// longer string it stays selected; otherwise the search goes on behind it and wraps at the end.
// Typing the same letter again steps to the next item with that letter instead of searching for
// the doubled one.
TEST_F(ListBox, TypeAhead)
{
    // In the pause case the 500 ms wait drops the b, so the a is searched alone from "b" and wraps
    // to "ab"; a string kept as "ba" would have picked the third item. In the last case the two
    // words differ only in the case of their accented letters, and only the exact one is found,
    // whereas a plain a also finds "Avocado".
    const struct {
        const char* name;
        std::vector<const wchar_t*> items;
        s32 start;
        std::vector<Input> inputs;
        std::vector<std::wstring> selectedAfterEach;
    } cases[] = {
        {"same letter steps and wraps",
         {L"apple", L"Avocado", L"banana", L"apricot"},
         -1,
         {typed(L'a'), typed(L'a'), typed(L'a'), typed(L'a')},
         {L"apple", L"Avocado", L"apricot", L"apple"}},
        {"a longer string keeps a match",
         {L"cat", L"cow", L"car"},
         -1,
         {typed(L'c'), typed(L'a')},
         {L"cat", L"cat"}},
        {"the same letter moves on", {L"cat", L"cow", L"car"}, -1, {typed(L'c'), typed(L'c')}, {L"cat", L"cow"}},
        {"a longer string moves to the next match",
         {L"cat", L"cow", L"car"},
         -1,
         {typed(L'c'), typed(L'o')},
         {L"cat", L"cow"}},
        {"wraps from the selection", {L"apple", L"Avocado", L"banana", L"apricot"}, 3,
         {typed(L'a'), typed(L'p')}, {L"apple", L"apple"}},
        {"a pause starts again",
         {L"ab", L"b", L"ba"},
         -1,
         {typed(L'b'), wait(500), typed(L'a')},
         {L"b", L"b", L"ab"}},
        {"no match keeps the selection", {L"one", L"two"}, 1, {typed(L'x')}, {L"two"}},
        {"only A-Z fold", {L"\u00e9t\u00e9", L"\u00c9T\u00c9"}, -1, {typed(L'\u00c9')}, {L"\u00c9T\u00c9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUIListBox* box = list({});
        for (const wchar_t* t : c.items)
            box->addItem(t);
        box->setSelected(c.start);
        env->setFocus(box);
        std::vector<std::wstring> after;
        // Inputs are posted one by one, because the table expects a selection after each of them,
        // waits included.
        for (const Input& in : c.inputs) {
            post(in);
            after.push_back(selectedText(box));
        }
        EXPECT_EQ(after, c.selectedAfterEach);
    }

    // Each move is announced once; staying put is not.
    env->clear();
    CGUIListBox* box = list({L"cat", L"cow", L"car"});
    env->setFocus(box);
    // The c selects "cat" and sends the event. "ca" still fits that item and "cax" fits none, so
    // both leave the selection alone and stay silent.
    EXPECT_EQ(run({typed(L'c'), typed(L'a'), typed(L'x')}), Log{"listChanged:3"});
}

TEST_F(ListBox, SelectionFollowsItsItem)
{
    // The selection belongs to an item, not to an index. With "c" selected at 2, an insertion at 0
    // moves it to 3, removing item 0 moves it to 1, and swapping 2 with 0 takes it to 0. Only
    // removing the item itself ends the selection.
    const struct {
        const char* name;
        std::function<void(IGUIListBox*)> change;
        std::wstring selected;
    } cases[] = {
        {"insert before", [](IGUIListBox* b) { b->insertItem(0, L"new", -1); }, L"c"},
        {"insert at", [](IGUIListBox* b) { b->insertItem(2, L"new", -1); }, L"c"},
        {"insert after", [](IGUIListBox* b) { b->insertItem(3, L"new", -1); }, L"c"},
        {"insert past the end appends", [](IGUIListBox* b) { b->insertItem(99, L"new", -1); }, L"c"},
        {"swap with it", [](IGUIListBox* b) { b->swapItems(2, 0); }, L"c"},
        {"swap it", [](IGUIListBox* b) { b->swapItems(3, 2); }, L"c"},
        {"swap others", [](IGUIListBox* b) { b->swapItems(0, 1); }, L"c"},
        {"swap out of range", [](IGUIListBox* b) { b->swapItems(2, 9); }, L"c"},
        {"remove before", [](IGUIListBox* b) { b->removeItem(0); }, L"c"},
        {"remove after", [](IGUIListBox* b) { b->removeItem(3); }, L"c"},
        {"remove it", [](IGUIListBox* b) { b->removeItem(2); }, L"<none>"},
        {"set it", [](IGUIListBox* b) { b->setItem(2, L"C", -1); }, L"C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        IGUIListBox* box = list({L"a", L"b", L"c", L"d"});
        box->setSelected(2);
        c.change(box);
        // Comparing the text checks the index and the order of the items together.
        EXPECT_EQ(selectedText(box), c.selected);
    }
}

TEST_F(ListBox, OverrideColours)
{
    IGUIListBox* box = list({L"a", L"b"});
    const video::SColor red(0xFFFF0000);
    // Of these three calls only the first has an effect: item 5 does not exist in a list of two,
    // and 4 is past the last of the four colour kinds.
    box->setItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT, red);
    box->setItemOverrideColor(5, red);
    box->setItemOverrideColor(1, (EGUI_LISTBOX_COLOR)4, red);
    EXPECT_TRUE(box->hasItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT));
    EXPECT_FALSE(box->hasItemOverrideColor(0, EGUI_LBC_TEXT));
    EXPECT_FALSE(box->hasItemOverrideColor(1, (EGUI_LISTBOX_COLOR)4));
    EXPECT_EQ(box->getItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT), red);
    // Without a colour kind the call sets all of them, so clearing the text colour must leave the
    // icon colour in place until the clear for the whole item.
    box->setItemOverrideColor(1, red);
    box->clearItemOverrideColor(1, EGUI_LBC_TEXT);
    EXPECT_FALSE(box->hasItemOverrideColor(1, EGUI_LBC_TEXT));
    EXPECT_TRUE(box->hasItemOverrideColor(1, EGUI_LBC_ICON));
    box->clearItemOverrideColor(1);
    EXPECT_FALSE(box->hasItemOverrideColor(1, EGUI_LBC_ICON));

    IGUISkin* skin = env->getSkin();
    // The defaults come straight from the skin, although item 0 still has its own icon highlight
    // colour.
    EXPECT_EQ(box->getItemDefaultColor(EGUI_LBC_TEXT), skin->getColor(EGDC_BUTTON_TEXT));
    EXPECT_EQ(box->getItemDefaultColor(EGUI_LBC_TEXT_HIGHLIGHT), skin->getColor(EGDC_HIGH_LIGHT_TEXT));
    EXPECT_EQ(box->getItemDefaultColor(EGUI_LBC_ICON), skin->getColor(EGDC_ICON));
    EXPECT_EQ(box->getItemDefaultColor(EGUI_LBC_ICON_HIGHLIGHT), skin->getColor(EGDC_ICON_HIGH_LIGHT));
}

TEST_F(ListBox, DrawsRowsWithTheSelectionHighlighted)
{
    CGUIListBox* box = list({L"first", L"second"});
    box->setSelected(1);
    box->setItemOverrideColor(0, EGUI_LBC_TEXT, video::SColor(0xFF00FF00));
    IGUISkin* skin = env->getSkin();
    IGUIFont* font = skin->getFont();
    const s32 h = box->getItemHeight();
    const recti abs(10, 10, 110, 110);
    // The clip area leaves out one pixel at the left, top and bottom. Rows are laid out from the
    // outer top at 10, so the first pixel line of row 0 is clipped.
    const recti client(11, 11, 110, 109);
    const recti row0(11, 10, 110, 10 + h);
    const recti row1(11, 10 + h, 110, 10 + 2 * h);
    const auto text = [&](const wchar_t* t, const recti& row, video::SColor c) {
        recti r = row;
        // Text starts 6 pixels inside its row, whereas the highlight fills the whole row.
        r.UpperLeftCorner.X += 6;
        return calls([&] { font->draw(t, r, c, false, true, &client); });
    };
    // The expected list is made by recording the same skin and font calls and joining them in
    // painting order. The highlight has to come before the text of its row, or it would cover it.
    const std::vector<DrawCall> expected =
        calls([&] { skin->draw3DSunkenPane(box, skin->getColor(EGDC_3D_HIGH_LIGHT), true, false, abs, &client); }) +
        text(L"first", row0, video::SColor(0xFF00FF00)) +
        calls([&] { skin->draw2DRectangle(box, skin->getColor(EGDC_HIGH_LIGHT), row1, &client); }) +
        text(L"second", row1, skin->getColor(EGDC_HIGH_LIGHT_TEXT));
    EXPECT_EQ(drawn(box), expected);
}

TEST_F(ListBox, AttributesRoundTrip)
{
    IGUIListBox* box = list({L"\u00e9l\u00e8ve", L"b"});
    box->setItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT, video::SColor(0xFF112233));
    io::CAttributes* attrs = new io::CAttributes(driver);
    box->serializeAttributes(attrs);

    // After text0: the use flags in order, the colour only behind the one set.
    std::vector<std::string> names;
    for (u32 i = 0; i < attrs->getAttributeCount(); ++i)
        names.push_back(attrs->getAttributeName((s32)i));
    // Item 0 gives its text, four flags and one colour, item 1 its text and four flags: 6 + 5 = 11
    // names at the end.
    const std::vector<std::string> tail(names.end() - 11, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"text0", "UseColText0", "UseColTextHl0", "UseColIcon0",
                                              "UseColIconHl0", "ColIconHl0", "text1", "UseColText1",
                                              "UseColTextHl1", "UseColIcon1", "UseColIconHl1"}));
    EXPECT_EQ(attrs->getAttributeAsInt("ItemCount"), 2);

    // The new element belongs to the environment, so it is not dropped here.
    IGUIElement* e = env->addGUIElement("listBox");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), EGUIET_LIST_BOX);
    IGUIListBox* copy = static_cast<IGUIListBox*>(e);
    // This item has to vanish on loading; otherwise the count below would be 3.
    copy->addItem(L"old", 2);
    copy->deserializeAttributes(attrs);
    ASSERT_EQ(copy->getItemCount(), 2u) << "loading clears first";
    EXPECT_STREQ(copy->getListItem(0), L"\u00e9l\u00e8ve");
    EXPECT_TRUE(copy->hasItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT));
    EXPECT_EQ(copy->getItemOverrideColor(0, EGUI_LBC_ICON_HIGHLIGHT), video::SColor(0xFF112233));
    EXPECT_FALSE(copy->hasItemOverrideColor(0, EGUI_LBC_TEXT));

    // A count larger than the items present stops at the first missing one.
    attrs->setAttribute("ItemCount", 2000000000);
    copy->deserializeAttributes(attrs);
    EXPECT_EQ(copy->getItemCount(), 2u);
    attrs->drop();
}
