/*
 * Drives a CGUITable through its public calls and through synthetic pointer input, then checks its
 * state, the GUI events it sent and the driver calls it made. The fixture builds each table with
 * id 3 at a fixed place, which is why the logs read "tableChanged:3" and why pointer positions can
 * be computed from column widths and the item height. The case loops clear the environment before
 * building the next table, so a table pointer from an earlier pass must not be used again.
 * Expected sizes are derived from the skin's font, and expected drawings from the skin's own
 * primitives.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUITable.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class Table : public WidgetTest {
protected:
    /// A table 200 x 100 at (10, 10) with the columns given and `rows` rows
    /// whose first cell reads "r<row>".
    CGUITable* table(std::initializer_list<const wchar_t*> columns, u32 rows = 0, bool moveOverSelect = false)
    {
        CGUITable* t = new CGUITable(env, env, 3, recti(10, 10, 210, 110), true, false, moveOverSelect);
        // Gives up the creation reference; the environment, as parent, keeps the table alive until
        // it is cleared or destroyed.
        t->drop();
        for (const wchar_t* c : columns)
            t->addColumn(c);
        // Rows go in from 0 upwards because addRow ignores an index beyond the current count.
        // Cells outside the first column stay empty.
        for (u32 r = 0; r < rows; ++r) {
            t->addRow(r);
            t->setCellText(r, 0, (L"r" + std::to_wstring(r)).c_str());
        }
        return t;
    }
    /// A y in the middle of row `row` while the table is not scrolled.
    static s32 rowY(CGUITable* t, s32 row) { return 10 + t->getItemHeight() + 1 + row * t->getItemHeight() + t->getItemHeight() / 2; }
    // Measures with the skin's current font, so expected widths need no fixed pixel numbers.
    s32 width(const wchar_t* text) { return env->getSkin()->getFont()->getDimension(text).Width; }

    // Copies the texts so that they compare by value and outlive later changes to the table.
    // Column `c` must exist: a missing cell reads as null, and a std::wstring can't be built from
    // that.
    static std::vector<std::wstring> column(CGUITable* t, u32 c)
    {
        std::vector<std::wstring> texts;
        for (s32 r = 0; r < t->getRowCount(); ++r)
            texts.push_back(t->getCellText((u32)r, c));
        return texts;
    }
};

using Texts = std::vector<std::wstring>;

} // namespace

// Follows one set of columns through inserting, resizing and removing. The steps build on each
// other, so the indices in the later expectations depend on every earlier insertion and removal.
TEST_F(Table, ColumnsKeepCellsInPlaceAndWidthsAboveTheirCaption)
{
    CGUITable* t = table({L"Name", L"Score"}, 2);
    // Item height is the font's height plus 4. If the font gave "A" no width, the expected value
    // would be -1 and the check would fail instead of passing on an unusable font.
    EXPECT_EQ(t->getItemHeight(), width(L"A") ? env->getSkin()->getFont()->getDimension(L"A").Height + 4 : -1);
    EXPECT_EQ(t->getColumnWidth(0), (u32)width(L"Name") + 25) << "caption + 2 x padding 5 + 15";
    EXPECT_EQ(t->getActiveColumn(), 0) << "the first column becomes active";

    t->setCellText(0, 1, L"10");
    // Score moves from index 1 to 2 and takes its "10" along, while the new column starts with
    // empty cells.
    t->addColumn(L"Rank", 1);
    EXPECT_EQ(t->getColumnCount(), 3);
    EXPECT_EQ(std::wstring(t->getCellText(0, 0)), L"r0");
    EXPECT_EQ(std::wstring(t->getCellText(0, 1)), L"");
    EXPECT_EQ(std::wstring(t->getCellText(0, 2)), L"10") << "later cells move right with their column";
    t->addColumn(L"Last", 99);
    EXPECT_EQ(t->getColumnCount(), 4) << "an index past the end appends";
    // Columns now run from 0 to 3 and rows from 0 to 1, so column 4 and row 2 are the first
    // indices out of range.
    EXPECT_EQ(t->getCellText(0, 4), nullptr);
    EXPECT_EQ(t->getCellText(2, 0), nullptr);

    // Narrowing stops at caption + 2 x padding; widening is free.
    const u32 minimum = (u32)width(L"Name") + 10;
    // Tries both sides of the limit: 0 and minimum - 1 are raised to the minimum, while minimum
    // and minimum + 30 are taken as asked.
    for (u32 asked : {0u, minimum - 1, minimum, minimum + 30}) {
        t->setColumnWidth(0, asked);
        EXPECT_EQ(t->getColumnWidth(0), asked < minimum ? minimum : asked) << asked;
    }

    // Removing a column at or before the active one makes column 0 active;
    // removing the last one leaves none.
    t->setActiveColumn(2);
    // The order is now Name, Rank, Score, Last with Score active. Last lies after Score, so the
    // active index stays 2.
    t->removeColumn(3);
    EXPECT_EQ(t->getActiveColumn(), 2);
    // Rank lies before the active Score. The active index falls back to 0 rather than following
    // Score to its new index 1.
    t->removeColumn(1);
    EXPECT_EQ(t->getActiveColumn(), 0);
    EXPECT_EQ(std::wstring(t->getCellText(0, 1)), L"10");
    t->removeColumn(0);
    t->removeColumn(0);
    EXPECT_EQ(t->getActiveColumn(), -1);
    EXPECT_EQ(t->getColumnCount(), 0);
}

// Keeps one table through all steps, so the row count and the selected index carry over from each
// block to the next.
TEST_F(Table, RowsAndTheSelection)
{
    CGUITable* t = table({L"A"}, 3);
    t->addRow(5);
    EXPECT_EQ(t->getRowCount(), 3) << "past the count nothing happens";
    t->addRow(3);
    EXPECT_EQ(column(t, 0), (Texts{L"r0", L"r1", L"r2", L""})) << "at the count it appends";
    t->addRow(0);
    EXPECT_EQ(column(t, 0), (Texts{L"", L"r0", L"r1", L"r2", L""}));

    // Selects through a click, the same path a user takes; the later swaps then have a selection
    // to move.
    run({press(50, rowY(t, 4)), release(50, rowY(t, 4))});
    ASSERT_EQ(t->getSelected(), 4);
    t->swapRows(4, 1);
    EXPECT_EQ(t->getSelected(), 1) << "the selection follows a swapped row";
    t->swapRows(0, 1);
    EXPECT_EQ(t->getSelected(), 0);
    // Row 9 doesn't exist, so neither the rows nor the selection change.
    t->swapRows(0, 9);
    EXPECT_EQ(t->getSelected(), 0);

    // Moves the selected row from 0 back to 4, the last of five. Removing it then leaves rows 0 to
    // 3, and 3 is selected.
    t->swapRows(0, 4);
    t->removeRow(4);
    EXPECT_EQ(t->getSelected(), 3) << "removing the selected last row selects the new last";
    t->removeRow(9);
    EXPECT_EQ(t->getRowCount(), 4);
    t->clearRows();
    EXPECT_EQ(t->getSelected(), 3) << "clearing rows keeps the number";
    // The selection still holds 3 from before clearRows, although only row 0 exists now. Removing
    // that row must still end at -1.
    t->addRow(0);
    t->removeRow(0);
    EXPECT_EQ(t->getSelected(), -1) << "removing the only row leaves none";

    // Cell data and colours stay with the caller; out of range reads give null.
    int marker = 0;
    t->addRow(0);
    t->setCellData(0, 0, &marker);
    t->setCellText(0, 0, L"x", video::SColor(0xFF112233));
    EXPECT_EQ(t->getCellData(0, 0), &marker);
    EXPECT_EQ(t->getCellColor(0, 0), video::SColor(0xFF112233));
    // Setting a text without a colour also resets the cell's colour, here from 0xFF112233 to the
    // skin's button text colour.
    t->setCellText(0, 0, L"y");
    EXPECT_EQ(t->getCellColor(0, 0), env->getSkin()->getColor(EGDC_BUTTON_TEXT));
    EXPECT_EQ(t->getCellData(0, 1), nullptr);

    // Makes sure column 0 is active before clearing. Unlike removing the last column, which gives
    // -1, clear leaves this number standing with no columns behind it.
    t->setActiveColumn(0);
    t->clear();
    EXPECT_EQ(t->getRowCount(), 0);
    EXPECT_EQ(t->getColumnCount(), 0);
    EXPECT_EQ(t->getActiveColumn(), 0) << "clear keeps the active column's number";
}

// Compares texts by character value, with no locale or case folding: B (0x42) comes before a
// (0x61), and a prefix such as "ab" before "abc". The second half checks that equal keys keep
// their order and that the selected index moves with its row.
TEST_F(Table, SortingIsStableByCodeValueAndKeepsTheSelection)
{
    const struct {
        const char* name;
        Texts keys;
        EGUI_ORDERING_MODE mode;
        Texts expected;
    } cases[] = {
        {"upper case before lower", {L"a", L"B", L"abc", L"ab"}, EGOM_ASCENDING, {L"B", L"a", L"ab", L"abc"}},
        {"descending", {L"a", L"B", L"abc", L"ab"}, EGOM_DESCENDING, {L"abc", L"ab", L"a", L"B"}},
        {"no mode sorts nothing", {L"b", L"a"}, EGOM_NONE, {L"b", L"a"}},
        {"wide characters by value", {L"\u00e9", L"z", L"\u4e2d"}, EGOM_ASCENDING, {L"z", L"\u00e9", L"\u4e2d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUITable* t = table({L"Key"});
        for (u32 r = 0; r < c.keys.size(); ++r) {
            t->addRow(r);
            t->setCellText(r, 0, c.keys[r].c_str());
        }
        // Column -1 stands for the active column, which is column 0 here because the first column
        // added becomes active.
        t->orderRows(-1, c.mode);
        EXPECT_EQ(column(t, 0), c.expected);
    }

    // Equal keys keep their order both ways; the selection stays on its row.
    CGUITable* t = table({L"Key", L"Id"});
    const wchar_t* keys[] = {L"b", L"a", L"b", L"a"};
    for (u32 r = 0; r < 4; ++r) {
        t->addRow(r);
        t->setCellText(r, 0, keys[r]);
        t->setCellText(r, 1, std::to_wstring(r).c_str());
    }
    // Selects the row with Id 2. Its index changes with each sort below, so the checks look up the
    // Id at the selected index instead of comparing the index.
    run({press(50, rowY(t, 2)), release(50, rowY(t, 2))});
    t->orderRows(0, EGOM_ASCENDING);
    // The rows with key a are Ids 1 and 3, those with key b are 0 and 2; each pair keeps the order
    // it was added in. Id 2 ends at index 3.
    EXPECT_EQ(column(t, 1), (Texts{L"1", L"3", L"0", L"2"}));
    EXPECT_EQ(std::wstring(t->getCellText((u32)t->getSelected(), 1)), L"2");
    t->orderRows(0, EGOM_DESCENDING);
    // Descending puts the b rows first but doesn't reverse the pairs: 0 stays before 2 and 1
    // before 3. A plain reversal of the ascending result would give 2, 0, 3, 1.
    EXPECT_EQ(column(t, 1), (Texts{L"0", L"2", L"1", L"3"}));
    EXPECT_EQ(std::wstring(t->getCellText((u32)t->getSelected(), 1)), L"2");
    t->orderRows(5, EGOM_ASCENDING);
    EXPECT_EQ(column(t, 1), (Texts{L"0", L"2", L"1", L"3"})) << "a missing column sorts nothing";
}

// Column 0 is active at the start, so the first click on column 1 changes the active column and
// sends one header event. A second click sends no more, even when it flips the order, except under
// the custom policy. There each click adds an event of its own: two for the first click, one for
// the second.
TEST_F(Table, HeaderClicksFollowTheOrderingPolicy)
{
    const struct {
        const char* name;
        EGUI_COLUMN_ORDERING policy;
        u32 clicks; // on column 1's header
        Log expected;
        EGUI_ORDERING_MODE ordering;
        Texts order;
    } cases[] = {
        {"none", EGCO_NONE, 1, {"focused:3", "tableHeader:3"}, EGOM_NONE, {L"b", L"c", L"a"}},
        {"ascending", EGCO_ASCENDING, 2, {"focused:3", "tableHeader:3"}, EGOM_ASCENDING, {L"a", L"b", L"c"}},
        {"descending", EGCO_DESCENDING, 1, {"focused:3", "tableHeader:3"}, EGOM_DESCENDING, {L"c", L"b", L"a"}},
        {"flip once", EGCO_FLIP_ASCENDING_DESCENDING, 1, {"focused:3", "tableHeader:3"}, EGOM_ASCENDING, {L"a", L"b", L"c"}},
        {"flip twice", EGCO_FLIP_ASCENDING_DESCENDING, 2, {"focused:3", "tableHeader:3"}, EGOM_DESCENDING, {L"c", L"b", L"a"}},
        {"custom tells the parent every time", EGCO_CUSTOM, 2,
         {"focused:3", "tableHeader:3", "tableHeader:3", "tableHeader:3"}, EGOM_NONE, {L"b", L"c", L"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUITable* t = table({L"Id", L"Key"});
        const wchar_t* keys[] = {L"b", L"c", L"a"};
        for (u32 r = 0; r < 3; ++r) {
            t->addRow(r);
            t->setCellText(r, 1, keys[r]);
        }
        t->setColumnOrdering(1, c.policy);
        // 10 pixels into column 1: the client area starts at x = 11, and the distance keeps the
        // press clear of the zone around the column edge that starts a resize. The y of 12 used
        // below lies in the header band.
        const s32 x = 11 + (s32)t->getColumnWidth(0) + 10;
        std::vector<Input> inputs;
        for (u32 i = 0; i < c.clicks; ++i) {
            inputs.push_back(press(x, 12));
            inputs.push_back(release(x, 12));
        }
        EXPECT_EQ(run(inputs), c.expected) << "a release in the header selects nothing";
        EXPECT_EQ(t->getActiveColumn(), 1);
        EXPECT_EQ(t->getActiveColumnOrdering(), c.ordering);
        EXPECT_EQ(column(t, 1), c.order);
        EXPECT_EQ(t->getSelected(), -1);
    }

    CGUITable* t = table({L"Id", L"Key"});
    EXPECT_FALSE(t->setActiveColumn(-1, true));
    EXPECT_FALSE(t->setActiveColumn(2, true));
    EXPECT_TRUE(t->setActiveColumn(0, true));
    // run() leaves the receiver's log empty, so an entry here could only come from the calls
    // above. The two rejected indices send nothing either.
    EXPECT_EQ(receiver.Log, Log{}) << "the active column again sends nothing";
}

// A press alone only takes the focus; rows are selected by moves while the button is held and by
// the release. A drag from row 0 over 1 to 2 therefore reports rows 1 and 2 as changes, and the
// release on 2 as the same row again. Points below the last row select the last row.
TEST_F(Table, PointerSelectsRowsAndColumns)
{
    const struct {
        const char* name;
        std::vector<Input> inputs;
        Log expected;
        s32 selected;
    } cases[] = {
        {"click a row", {press(50, 0), release(50, 0)}, {"focused:3", "tableChanged:3"}, 0},
        {"the same row again", {press(50, 0), release(50, 0), press(50, 0), release(50, 0)},
         {"focused:3", "tableChanged:3", "tableAgain:3"}, 0},
        {"drag over rows reports each step", {press(50, 0), moveTo(50, 1), moveTo(50, 2), release(50, 2)},
         {"focused:3", "tableChanged:3", "tableChanged:3", "tableAgain:3"}, 2},
        {"below the last row", {press(50, 0), release(50, 70)}, {"focused:3", "tableChanged:3"}, 2},
        {"released outside", {press(50, 1), release(300, 300)}, {"focused:3", "lost:3", "tableChanged:3"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUITable* t = table({L"A", L"B"}, 3);
        // Small y values name rows; larger ones are absolute.
        std::vector<Input> inputs = c.inputs;
        // The table starts at y = 10, so no point inside it has a smaller y, and values below 10
        // are free to mean row numbers. The conversion needs the table for its item height, hence
        // after its creation.
        for (Input& in : inputs)
            if (in.y < 10)
                in.y = rowY(t, in.y);
        EXPECT_EQ(run(inputs), c.expected);
        EXPECT_EQ(t->getSelected(), c.selected);
        EXPECT_EQ(t->getSelectedColumn(), -1);
    }

    // With selectable columns a release also selects the column under it.
    env->clear();
    CGUITable* t = table({L"A", L"B"}, 3);
    t->setSelectableColumn(true);
    const s32 x = 11 + (s32)t->getColumnWidth(0) + 5;
    // The press reports nothing but the focus, so both change events come from the release, which
    // selects a row and a column.
    EXPECT_EQ(run({press(x, rowY(t, 1)), release(x, rowY(t, 1))}),
              (Log{"focused:3", "tableChanged:3", "tableChanged:3"}));
    EXPECT_EQ(t->getSelectedColumn(), 1);

    // Move-over select follows the pointer without a press.
    env->clear();
    t = table({L"A"}, 3, true);
    // No focus event is expected, as moving the pointer doesn't focus the table.
    EXPECT_EQ(run({moveTo(50, rowY(t, 2))}), Log{"tableChanged:3"});
    EXPECT_EQ(t->getSelected(), 2);

    // The hit test answers row and column of an absolute point.
    s32 row = 7, col = 7;
    // The outputs start at 7, which is neither a valid index here nor -1, so the checks can tell
    // an output that was written from one left alone.
    t->getRowColumn(15, (u32)rowY(t, 1), row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    row = col = 7;
    t->getRowColumn(205, 12, row, col);
    EXPECT_EQ(row, 7) << "the header band writes nothing";
    // The point is below the three rows and right of the only column. The two outputs differ: the
    // row is set to -1, while the column keeps the caller's value, so a caller must initialise it.
    t->getRowColumn(205, (u32)rowY(t, 5), row, col);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, 7) << "right of every column";
}

// Offsets from -3 to 2 around a column's right edge are tried at both ends, and 3 is just outside.
// The last case narrows by 15 only: a new column is caption + 25 wide and the minimum is caption +
// 10.
TEST_F(Table, DraggingAHeaderEdgeResizesTheColumn)
{
    const struct {
        const char* name;
        s32 pressOffset; // from column 0's right edge
        s32 dragBy;
        s32 widthChange;
    } cases[] = {
        {"3 left of the edge grabs it", -3, 20, 20},
        {"2 right of the edge grabs it", 2, 20, 20},
        {"3 right of the edge does not", 3, 20, 0},
        {"narrowing stops at the caption", 0, -200, -15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUITable* t = table({L"Name", L"B"}, 2);
        const s32 before = (s32)t->getColumnWidth(0);
        const s32 edge = 11 + before;
        const s32 x = edge + c.pressOffset;
        // Drags in two moves so that the steps must add up properly: moves to +10 and then +20
        // have to widen by 20, not by 30.
        run({press(x, 12), moveTo(x + c.dragBy / 2, 12), moveTo(x + c.dragBy, 12), release(x + c.dragBy, 12)});
        EXPECT_EQ((s32)t->getColumnWidth(0), before + c.widthChange);
        EXPECT_EQ(t->getSelected(), -1);
    }

    // With resizing off the edge is an ordinary header click.
    env->clear();
    CGUITable* t = table({L"Name", L"B"}, 2);
    t->setResizableColumns(false);
    const u32 before = t->getColumnWidth(0);
    // One pixel left of the edge would grab it if resizing were on, so the unchanged width comes
    // from the flag and not from the position.
    run({press(11 + (s32)before - 1, 12), moveTo(11 + (s32)before + 30, 12)});
    EXPECT_EQ(t->getColumnWidth(0), before);
}

// Covers when each bar appears, its range, its place inside the one pixel border, and scrolling by
// wheel. The range is the part of the contents that doesn't fit: 200 wide in 199 gives a maximum
// of 1.
TEST_F(Table, ScrollBarsAppearWhenTheContentsOverflow)
{
    const s32 s = env->getSkin()->getSize(EGDS_SCROLLBAR_SIZE);
    CGUITable* t = table({L"A"});
    // Client width is 200 - 1: a total width of exactly that needs no bar.
    t->setColumnWidth(0, 199);
    EXPECT_FALSE(t->getHorizontalScrollBar()->isVisible());
    t->setColumnWidth(0, 200);
    ASSERT_TRUE(t->getHorizontalScrollBar()->isVisible());
    EXPECT_EQ(t->getHorizontalScrollBar()->getMax(), 1);
    EXPECT_EQ(t->getHorizontalScrollBar()->getRelativePosition(), recti(1, 100 - s, 199, 99));
    EXPECT_FALSE(t->getVerticalScrollBar()->isVisible());

    // Narrow again, so that no horizontal bar is needed and the vertical one can run the full
    // height down to 99.
    t->setColumnWidth(0, 100);
    const s32 h = t->getItemHeight();
    // The rows have 100 - (h + 2) pixels below the header. Three rows more than fit whole make the
    // overflow larger than 2 * h. With h = 14, for example, 84 pixels hold 6 rows, so 9 are added
    // and the maximum is 126 - 84 = 42.
    const u32 rows = (u32)((100 - (h + 2)) / h + 3);
    for (u32 r = 0; r < rows; ++r)
        t->addRow(r);
    ASSERT_TRUE(t->getVerticalScrollBar()->isVisible());
    EXPECT_EQ(t->getVerticalScrollBar()->getMax(), (s32)rows * h - (100 - (h + 2)));
    EXPECT_EQ(t->getVerticalScrollBar()->getRelativePosition(), recti(200 - s, 1, 199, 99));

    // One wheel step up moves the position by -10, clamped by the bar.
    ASSERT_GE(t->getVerticalScrollBar()->getMax(), 12);
    // Position 12 leaves room for a full step of 10 up, ending at 2, so the clamping at 0 doesn't
    // hide the step size.
    t->getVerticalScrollBar()->setPos(12);
    EXPECT_TRUE(post(wheel(50, 50, 1.f)));
    EXPECT_EQ(t->getVerticalScrollBar()->getPos(), 2);
    // A wheel value of -1.5 moves down by 10, not 15: from 2 back to 12.
    post(wheel(50, 50, -1.5f));
    EXPECT_EQ(t->getVerticalScrollBar()->getPos(), 12);
}

// A cell keeps its full text and a second, shortened one for drawing. The shortened text may use
// the column width less 10 for padding; a text with a line feed becomes just the dots, even where
// its first line would fit.
TEST_F(Table, CellTextsAreCutToTheColumn)
{
    CGUITable* t = table({L"A"}, 1);
    const s32 dots = width(L"...");
    const struct {
        const char* name;
        const wchar_t* text;
        u32 columnWidth;
        const wchar_t* expected; // null: a prefix with "..."
    } cases[] = {
        {"fits", L"abc", 100, L"abc"},
        {"empty", L"", 30, L""},
        {"a line feed after a short line", L"ab\ncd", 200, L"..."},
        {"too wide", L"abcdefghijklmnopqrstuvwxyz", 80, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->setColumnWidth(0, c.columnWidth);
        t->setCellText(0, 0, c.text);
        const std::wstring cut = t->getCellCutText(0, 0);
        if (c.expected) {
            EXPECT_EQ(cut, c.expected);
            continue;
        }
        // More than three characters means that at least one letter stands before the dots, and it
        // keeps the substr positions below in range.
        ASSERT_GT(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
        EXPECT_EQ(std::wstring(c.text).find(cut.substr(0, cut.size() - 3)), 0u);
        EXPECT_LE(width(cut.c_str()), (s32)c.columnWidth - 10) << "within the column less its padding";
        // One more character would not have fitted with the dots.
        const std::wstring longer = std::wstring(c.text).substr(0, cut.size() - 2);
        // Without its dots the cut text has size - 3 letters, so size - 2 takes exactly one more.
        // If that also fitted, the text would have been cut too early.
        EXPECT_GT(width(longer.c_str()) + dots, (s32)c.columnWidth - 10);
        EXPECT_EQ(std::wstring(t->getCellText(0, 0)), c.text) << "the full text is kept";
    }
    // A narrower column remakes the cut text.
    t->setCellText(0, 0, L"abcdef");
    // The width stops at caption + 10, which leaves the text only the width of "A". The text isn't
    // set again, so the new cut must come from the width change.
    t->setColumnWidth(0, 0);
    EXPECT_EQ(std::wstring(t->getCellCutText(0, 0)), L"...");
}

// Compares complete call lists, so the order of drawing counts as much as the rectangles. Both
// calls() and drawn() clear the driver's record, which is why each expected list is stored before
// the table is drawn.
TEST_F(Table, DrawsPanesRowsAndHeaders)
{
    IGUISkin* skin = env->getSkin();
    CGUITable* empty = table({});
    const s32 h = empty->getItemHeight();
    // The table's rectangle less one pixel at the left and top; the header panes and column lines
    // are clipped to it.
    const recti tableRect(11, 11, 210, 110);
    std::vector<DrawCall> expected = calls([&] {
        skin->draw3DSunkenPane(empty, skin->getColor(EGDC_3D_HIGH_LIGHT), true, false, recti(10, 10, 210, 110),
                               &empty->getAbsoluteClippingRect());
        skin->draw3DButtonPaneStandard(empty, recti(11, 11, 210, 11 + h), &tableRect);
    });
    EXPECT_EQ(drawn(empty), expected) << "no columns: the whole header is one pane";

    // Two empty-captioned columns, two rows with empty cells, the second
    // selected: row lines, the highlight, the header panes, column lines and
    // the active column's icon.
    env->clear();
    CGUITable* t = table({});
    // Empty captions and cells keep text drawing out of the list. They also allow the small widths
    // 40 and 50, which put the column edges at x = 51 and 101.
    t->addColumn(L"");
    t->addColumn(L"");
    t->addRow(0);
    t->addRow(1);
    t->setColumnWidth(0, 40);
    t->setColumnWidth(1, 50);
    run({press(50, rowY(t, 1)), release(50, rowY(t, 1))});
    const u32 shadow = skin->getColor(EGDC_3D_SHADOW).toARGB();
    // Starts below the header, so that rows can't draw over it.
    const recti clientClip(11, 11 + h + 1, 210, 110);
    expected = calls([&] {
        skin->draw3DSunkenPane(t, skin->getColor(EGDC_3D_HIGH_LIGHT), true, false, recti(10, 10, 210, 110),
                               &t->getAbsoluteClippingRect());
    });
    const s32 row0 = 11 + h + 1;
    // Each row's line is the last pixel of its height and spans both columns, from 11 to 11 + 40 +
    // 50 = 101.
    expected.push_back(rectCall(shadow, recti(11, row0 + h - 1, 101, row0 + h), &clientClip));
    expected.push_back(rectCall(shadow, recti(11, row0 + 2 * h - 1, 101, row0 + 2 * h), &clientClip));
    // The highlight follows the line of row 1 and covers it, since it fills that row's whole
    // height.
    expected.push_back(
        rectCall(skin->getColor(EGDC_HIGH_LIGHT).toARGB(), recti(11, row0 + h, 101, row0 + 2 * h), &clientClip));
    expected = expected + calls([&] {
        skin->draw3DButtonPaneStandard(t, recti(11, 11, 51, 11 + h), &tableRect);
    });
    expected.push_back(rectCall(shadow, recti(11, row0, 12, 110), &tableRect));
    expected = expected + calls([&] {
        // The icon sits 10 pixels left of the right edge of column 0, the active one, and is drawn
        // before the next header pane.
        skin->drawIcon(t, EGDI_CURSOR_DOWN, core::position2di(51 - 10, 18), 0, 0, false, &tableRect);
        skin->draw3DButtonPaneStandard(t, recti(51, 11, 101, 11 + h), &tableRect);
    });
    expected.push_back(rectCall(shadow, recti(51, row0, 52, 110), &tableRect));
    // One more pane fills the header from the last column to the table's right edge.
    expected = expected + calls([&] { skin->draw3DButtonPaneStandard(t, recti(101, 11, 210, 11 + h), &tableRect); });
    EXPECT_EQ(drawn(t), expected);

    // Without a default font nothing is drawn at all.
    IGUIFont* font = skin->getFont();
    // Holds the font while the skin has none, so that it is still there to be set again.
    font->grab();
    skin->setFont(nullptr);
    EXPECT_TRUE(drawn(t).empty());
    skin->setFont(font);
    font->drop();
}

// Saves a table, loads it into a second one and compares the two, first by single values and then
// attribute by attribute. The active column, the selection and the cell data pointers are not part
// of what is saved.
TEST_F(Table, AttributesRoundTripWithWideTexts)
{
    CGUITable* t = table({L"Name", L"\u00c9t\u00e9 \u4e2d"}, 2);
    t->setCellText(1, 1, L"\u00fcber \u2603", video::SColor(0xFF405060));
    t->setColumnOrdering(1, EGCO_FLIP_ASCENDING_DESCENDING);
    t->setColumnWidth(0, 77);
    t->setDrawFlags(EGTDF_ROWS);
    int marker = 0;
    t->setCellData(0, 0, &marker);
    // Sorts column 1 ascending, the first step of the flip policy. The empty cell of row 0 comes
    // before the text of row 1, so the rows stay where they are and the checks below can use the
    // same indices.
    t->setActiveColumn(1, true);

    io::CAttributes* attrs = new io::CAttributes();
    t->serializeAttributes(attrs);
    // Starts with another column and row, so the counts also show that loading replaces the old
    // contents instead of adding to them.
    CGUITable* copy = table({L"old"}, 1);
    copy->deserializeAttributes(attrs);
    attrs->drop();

    EXPECT_EQ(copy->getColumnCount(), 2);
    EXPECT_EQ(copy->getRowCount(), 2);
    EXPECT_EQ(std::wstring(copy->getCellText(1, 1)), L"\u00fcber \u2603") << "wide texts survive";
    EXPECT_EQ(copy->getCellColor(1, 1), video::SColor(0xFF405060));
    EXPECT_EQ(copy->getColumnWidth(0), 77u);
    EXPECT_EQ(copy->getDrawFlags(), (s32)EGTDF_ROWS);
    EXPECT_EQ(copy->getActiveColumnOrdering(), EGOM_ASCENDING);
    EXPECT_EQ(copy->getActiveColumn(), -1) << "not saved";
    EXPECT_EQ(copy->getSelected(), -1);
    EXPECT_EQ(copy->getCellData(0, 0), nullptr);
    EXPECT_EQ(copy->getItemHeight(), t->getItemHeight());
    io::CAttributes* a = new io::CAttributes();
    io::CAttributes* b = new io::CAttributes();
    t->serializeAttributes(a);
    copy->serializeAttributes(b);
    ASSERT_EQ(a->getAttributeCount(), b->getAttributeCount());
    // Entries are matched by position, which relies on both tables writing their attributes in the
    // same order.
    for (u32 i = 0; i < a->getAttributeCount(); ++i)
        if (std::string(a->getAttributeName((s32)i)) != "Id") {
            EXPECT_EQ(a->getAttributeAsStringW((s32)i), b->getAttributeAsStringW((s32)i)) << a->getAttributeName((s32)i);
        }
    a->drop();
    b->drop();
}

// A stored count is only an upper limit: loading ends where the entries end, so 2000000000 rows
// with 3 present give 3. Negative counts give none. Widths are held between 0 and MaxColumnWidth,
// and the caption minimum of setColumnWidth isn't applied, so -40 loads as 0.
TEST_F(Table, HostileCountsInAttributesStayBounded)
{
    const struct {
        const char* name;
        s32 columnCount;
        s32 columnsPresent;
        s32 rowCount;
        s32 rowsPresent;
        s32 width;
        s32 columns;
        s32 rows;
        u32 loadedWidth;
    } cases[] = {
        {"counts beyond the keys", 1000000, 2, 2000000000, 3, 50, 2, 3, 50},
        {"negative counts", -5, 2, -1, 3, 50, 0, 0, 50},
        {"negative width", 1, 1, 1, 1, -40, 1, 1, 0},
        {"huge width", 1, 1, 1, 1, 2000000000, 1, 1, CGUITable::MaxColumnWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        io::CAttributes* attrs = new io::CAttributes();
        attrs->addInt("ColumnCount", c.columnCount);
        // Builds the keys the table reads, such as "Column0name" and "Row2cell1text", for just the
        // entries meant to be present.
        for (s32 i = 0; i < c.columnsPresent; ++i) {
            attrs->addString(("Column" + std::to_string(i) + "name").c_str(), L"c");
            attrs->addInt(("Column" + std::to_string(i) + "width").c_str(), c.width);
        }
        attrs->addInt("RowCount", c.rowCount);
        for (s32 r = 0; r < c.rowsPresent; ++r)
            for (s32 i = 0; i < c.columnsPresent; ++i)
                attrs->addString(("Row" + std::to_string(r) + "cell" + std::to_string(i) + "text").c_str(), L"x");
        // An extreme padding and an unknown ordering name go into every case; the ordering falls
        // back to none.
        attrs->addInt("CellWidthPadding", 2000000000);
        attrs->addString("CurrentOrdering", "sideways");
        CGUITable* t = table({});
        t->deserializeAttributes(attrs);
        attrs->drop();
        EXPECT_EQ(t->getColumnCount(), c.columns);
        EXPECT_EQ(t->getRowCount(), c.rows);
        if (c.columns) {
            EXPECT_EQ(t->getColumnWidth(0), c.loadedWidth);
        }
        EXPECT_EQ(t->getActiveColumnOrdering(), EGOM_NONE);
        // Draws and clicks with the loaded values, in the rows and in the header. There is nothing
        // to compare; the table only has to get through it.
        drawn(t);
        run({press(50, 40), release(50, 40), press(12, 12), release(12, 12)});
    }
}
