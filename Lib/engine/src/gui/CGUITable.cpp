/*
 * Implements a table of text cells with a header, row selection, sorting by column, resizable
 * columns and two scroll bars. Columns and Rows must stay in step: each row has one cell per
 * column, and the cell methods check an index against Columns only. Changes to either one update
 * the cached total sizes, from which checkScrollbars decides which bars are shown; drawing and hit
 * tests then subtract the bar positions. Each cell keeps its full text and a shortened copy made
 * by breakText, which has to be renewed when the text or the column width changes. Events reach
 * the parent through sendEvent.
 */
#include "CGUITable.h"

#include "GUITruncate.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUIScrollBar.h"
#include "IGUISkin.h"
#include "IVideoDriver.h"

#include <string>

namespace zoz {
namespace gui {

namespace {

// Builds names for numbered attributes: key("Column", 2, "width") gives "Column2width". Saving and
// loading share it, so changing the pattern makes stored tables unreadable.
std::string key(const c8* a, u32 i, const c8* b)
{
    return std::string(a) + std::to_string(i) + b;
}

// cellKey(3, 1, "text") gives "Row3cell1text"; the word between the numbers keeps row 1, cell 11
// apart from row 11, cell 1.
std::string cellKey(u32 row, u32 column, const c8* what)
{
    return "Row" + std::to_string(row) + "cell" + std::to_string(column) + what;
}

/// Code-value order of wide texts: case matters, no locale; a text that is
/// a prefix of the other is less.
bool textLess(const core::stringw& a, const core::stringw& b)
{
    const wchar_t* p = a.c_str();
    const wchar_t* q = b.c_str();
    // The first differing character decides: "Zoo" is less than "ant" because Z is 90 and a is 97.
    for (; *p && *q; ++p, ++q)
        if (*p != *q)
            return (s32)*p - (s32)*q < 0;
    // One text has ended, so only a longer b makes a less. Equal texts give false, which keeps
    // orderRows from swapping equal rows.
    return !*p && *q;
}

} // namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                     bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle), Font(nullptr), VerticalScrollBar(nullptr),
      HorizontalScrollBar(nullptr), Clip(clip), DrawBack(drawBack), MoveOverSelect(moveOverSelect), Selecting(false),
      CurrentResizedColumn(-1), ResizeStart(0), ResizableColumns(true), SelectColumn(false), ItemHeight(0),
      TotalItemHeight(0), TotalItemWidth(0), Selected(-1), SelectedColumn(-1), CellHeightPadding(2),
      CellWidthPadding(5), ActiveTab(-1), CurrentOrdering(EGOM_NONE), DrawFlags(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW)
{
    // A placeholder size; checkScrollbars sets the real rectangle whenever it shows a bar.
    const core::rect<s32> r(0, 0, 100, 100);
    VerticalScrollBar = Environment->addScrollBar(false, r, this, -1);
    // The table stores the pointers and therefore holds its own references, which the destructor
    // drops.
    VerticalScrollBar->grab();
    VerticalScrollBar->setNotClipped(false);
    VerticalScrollBar->setSubElement(true);

    HorizontalScrollBar = Environment->addScrollBar(true, r, this, -1);
    HorizontalScrollBar->grab();
    HorizontalScrollBar->setNotClipped(false);
    HorizontalScrollBar->setSubElement(true);

    // Needs both bars in place, because checkScrollbars does nothing while either is null.
    refreshControls();
}

CGUITable::~CGUITable()
{
    if (VerticalScrollBar)
        VerticalScrollBar->drop();
    if (HorizontalScrollBar)
        HorizontalScrollBar->drop();
    if (Font)
        Font->drop();
}

video::SColor CGUITable::defaultCellColor() const
{
    IGUISkin* skin = Environment->getSkin();
    return skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0);
}

void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
    Column column;
    column.Name = caption ? caption : L"";
    // Font is the font that recalculateHeights cached; without one the caption counts as zero
    // wide.
    const s32 captionWidth = Font ? Font->getDimension(column.Name.c_str()).Width : 0;
    // Leaves 15 pixels beyond the padding on both sides. A caption 40 wide with a padding of 5
    // gives a column of 65, capped at MaxColumnWidth.
    column.Width = (u32)(captionWidth + 2 * CellWidthPadding + 15);
    if (column.Width > MaxColumnWidth)
        column.Width = MaxColumnWidth;
    column.TextColor = defaultCellColor();
    column.OrderingMode = EGCO_NONE;

    Cell empty;
    empty.Color = defaultCellColor();
    // A negative index or one past the last column appends. Both branches give every existing row
    // an empty cell at the same place, which keeps the cells lined up with the columns.
    if (columnIndex < 0 || (u32)columnIndex >= Columns.size()) {
        Columns.push_back(column);
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.push_back(empty);
    } else {
        Columns.insert(column, (u32)columnIndex);
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.insert(empty, (u32)columnIndex);
    }

    // The first column added becomes the active one.
    if (ActiveTab == -1)
        ActiveTab = 0;

    recalculateWidths();
    checkScrollbars();
}

void CGUITable::removeColumn(u32 columnIndex)
{
    if (columnIndex < Columns.size()) {
        Columns.erase(columnIndex);
        // The matching cell leaves each row too; otherwise the later cells would show up under the
        // wrong column.
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.erase(columnIndex);
    }
    if (ActiveTab >= (s32)columnIndex)
        ActiveTab = Columns.size() ? 0 : -1;
    recalculateWidths();
    checkScrollbars();
}

bool CGUITable::setActiveColumn(s32 idx, bool doOrder)
{
    if (idx < 0 || (u32)idx >= Columns.size())
        return false;

    // Compared before ActiveTab is overwritten, so that the closing event is sent only for a
    // different column.
    const bool changed = ActiveTab != idx;
    ActiveTab = idx;

    if (doOrder) {
        switch (Columns[(u32)idx].OrderingMode) {
        case EGCO_CUSTOM:
            CurrentOrdering = EGOM_NONE;
            sendEvent(GUI_EVENT_TABLE_HEADER_CHANGED);
            break;
        case EGCO_ASCENDING:
            CurrentOrdering = EGOM_ASCENDING;
            break;
        case EGCO_DESCENDING:
            CurrentOrdering = EGOM_DESCENDING;
            break;
        case EGCO_FLIP_ASCENDING_DESCENDING:
            // Clicking the same header alternates the direction. From no ordering, or from
            // descending, the result is ascending, so the first click sorts upwards.
            CurrentOrdering = CurrentOrdering == EGOM_ASCENDING ? EGOM_DESCENDING : EGOM_ASCENDING;
            break;
        default:
            CurrentOrdering = EGOM_NONE;
            break;
        }
        // With EGOM_NONE this returns without touching the rows, so they keep the order they have.
        orderRows(getActiveColumn(), CurrentOrdering);
    }

    if (changed)
        sendEvent(GUI_EVENT_TABLE_HEADER_CHANGED);
    return true;
}

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
    if (columnIndex < Columns.size()) {
        const u32 captionWidth = Font ? (u32)Font->getDimension(Columns[columnIndex].Name.c_str()).Width : 0;
        // A column cannot be narrower than its caption plus padding: with a caption 40 wide and a
        // padding of 5, a request for 20 gives 50. The cap comes after this and wins over a very
        // long caption.
        const u32 minWidth = captionWidth + 2 * (u32)CellWidthPadding;
        if (width < minWidth)
            width = minWidth;
        if (width > MaxColumnWidth)
            width = MaxColumnWidth;
        Columns[columnIndex].Width = width;
        // The shortened copies were made for the old width, so every cell of the column is cut
        // again.
        for (u32 i = 0; i < Rows.size(); ++i)
            breakText(Rows[i].Items[columnIndex].Text, Rows[i].Items[columnIndex].BrokenText, width);
    }
    recalculateWidths();
    checkScrollbars();
}

u32 CGUITable::getColumnWidth(u32 columnIndex) const
{
    return columnIndex < Columns.size() ? Columns[columnIndex].Width : 0;
}

void CGUITable::setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode)
{
    if (columnIndex < Columns.size())
        Columns[columnIndex].OrderingMode = mode;
}

void CGUITable::addRow(u32 rowIndex)
{
    // An index equal to the row count is valid and appends; a larger one is ignored.
    if (rowIndex > Rows.size())
        return;
    Row row;
    Cell empty;
    empty.Color = defaultCellColor();
    // The new row gets one cell per column at once, since the cell methods index Items without a
    // check of its size.
    for (u32 i = 0; i < Columns.size(); ++i)
        row.Items.push_back(empty);
    if (rowIndex == Rows.size())
        Rows.push_back(row);
    else
        Rows.insert(row, rowIndex);
    recalculateHeights();
}

void CGUITable::removeRow(u32 rowIndex)
{
    if (rowIndex >= Rows.size())
        return;
    Rows.erase(rowIndex);
    // Keeps the selection inside the table: with row 2 of three selected, removing a row moves it
    // to 1, and removing the only row gives -1, no selection.
    if (Selected >= (s32)Rows.size())
        Selected = (s32)Rows.size() - 1;
    recalculateHeights();
}

void CGUITable::clearRows()
{
    Rows.clear();
    // The old scroll offset has no rows left to refer to, so the next rows start at the top.
    if (VerticalScrollBar)
        VerticalScrollBar->setPos(0);
    recalculateHeights();
}

void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
    if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size())
        return;
    Row swap = Rows[rowIndexA];
    Rows[rowIndexA] = Rows[rowIndexB];
    Rows[rowIndexB] = swap;
    // The selection follows the row's content rather than its position, as it does in orderRows.
    if (Selected == (s32)rowIndexA)
        Selected = (s32)rowIndexB;
    else if (Selected == (s32)rowIndexB)
        Selected = (s32)rowIndexA;
}

void CGUITable::orderRows(s32 columnIndex, EGUI_ORDERING_MODE mode)
{
    // -1 stands for the active column, which may itself be -1 in a table without columns; the next
    // check catches that.
    if (columnIndex == -1)
        columnIndex = getActiveColumn();
    if (columnIndex < 0 || (u32)columnIndex >= Columns.size())
        return;
    if (mode != EGOM_ASCENDING && mode != EGOM_DESCENDING)
        return;

    const u32 c = (u32)columnIndex;
    const u32 n = Rows.size();
    // A bubble sort: each pass carries the greatest remaining row to the end, so pass i can stop i
    // rows earlier. Writing i + 1 < n rather than i < n - 1 matters because n is unsigned and n -
    // 1 would wrap for an empty table.
    for (u32 i = 0; i + 1 < n; ++i) {
        for (u32 j = 0; j + i + 1 < n; ++j) {
            const core::stringw& a = Rows[j].Items[c].Text;
            const core::stringw& b = Rows[j + 1].Items[c].Text;
            // Only a strict difference swaps, so rows with equal text keep their relative order in
            // both directions.
            if (mode == EGOM_ASCENDING ? textLess(b, a) : textLess(a, b)) {
                Row swap = Rows[j];
                Rows[j] = Rows[j + 1];
                Rows[j + 1] = swap;
                // The selected index moves with its row at every swap, so the same content is
                // still selected after the sort.
                if (Selected == (s32)j)
                    Selected = (s32)j + 1;
                else if (Selected == (s32)j + 1)
                    Selected = (s32)j;
            }
        }
    }
}

void CGUITable::getRowColumn(u32 x, u32 y, s32& row, s32& column) const
{
    if (!Environment->getSkin())
        return;
    const s32 top = AbsoluteRect.UpperLeftCorner.Y;
    // A point above the rows leaves both outputs untouched, so the caller must give them starting
    // values.
    if ((s32)y < top + ItemHeight)
        return;

    u32 r = 0;
    // Turns the screen position into a row by removing the table's top, the header and one pixel,
    // then adding the scroll offset. With top 100, ItemHeight 20 and no scrolling, y of 145 gives
    // 24 / 20, row 1.
    if (ItemHeight != 0)
        r = (u32)((s32)y - top - ItemHeight - 1 + verticalPos()) / (u32)ItemHeight;
    row = r < Rows.size() ? (s32)r : -1;

    // Starts at the right edge of the last column and walks left, taking off one width at a time;
    // a point beside all columns leaves column untouched.
    s32 right = AbsoluteRect.UpperLeftCorner.X + 1 - horizontalPos() + TotalItemWidth;
    for (s32 i = (s32)Columns.size() - 1; i >= 0; --i) {
        const s32 left = right - (s32)Columns[(u32)i].Width;
        if (left <= (s32)x && (s32)x < right) {
            column = i;
            return;
        }
        right = left;
    }
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    Cell& cell = Rows[rowIndex].Items[columnIndex];
    // A null text is stored as an empty one. The shortened copy is made right away, because draw
    // paints only that.
    cell.Text = text ? text : L"";
    breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
    // This overload returns the cell to the skin's color, dropping one set earlier; without a skin
    // the old color stays.
    if (IGUISkin* skin = Environment->getSkin())
        cell.Color = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    Cell& cell = Rows[rowIndex].Items[columnIndex];
    cell.Text = text ? text : L"";
    breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
    cell.Color = color;
}

void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
    // Only the pointer is kept, and serializeAttributes does not write it.
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Color = color;
}

// The result points into the cell, so it should not be kept across changes to the text or to the
// rows; an index out of range gives null.
const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        return Rows[rowIndex].Items[columnIndex].Text.c_str();
    return nullptr;
}

// Gives the text as it is painted, shortened to the column by the last breakText call.
const wchar_t* CGUITable::getCellCutText(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        return Rows[rowIndex].Items[columnIndex].BrokenText.c_str();
    return nullptr;
}

video::SColor CGUITable::getCellColor(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        return Rows[rowIndex].Items[columnIndex].Color;
    return video::SColor();
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        return Rows[rowIndex].Items[columnIndex].Data;
    return nullptr;
}

void CGUITable::clear()
{
    Rows.clear();
    Columns.clear();
    if (VerticalScrollBar)
        VerticalScrollBar->setPos(0);
    if (HorizontalScrollBar)
        HorizontalScrollBar->setPos(0);
    recalculateHeights();
    recalculateWidths();
    // recalculateHeights has already checked the bars, but with the old total width, so they are
    // checked again once the width is renewed.
    checkScrollbars();
}

void CGUITable::recalculateWidths()
{
    // Summed in 64 bits and then capped, so that many wide columns cannot turn the s32 total
    // negative.
    s64 total = 0;
    for (u32 i = 0; i < Columns.size(); ++i)
        total += Columns[i].Width;
    TotalItemWidth = total > 0x7fffffff ? 0x7fffffff : (s32)total;
}

void CGUITable::recalculateHeights()
{
    TotalItemHeight = 0;
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    // The row height is measured only when the skin's font has changed. A changed
    // CellHeightPadding therefore has no effect until Font is reset, as deserializeAttributes
    // does.
    if (font != Font) {
        if (Font)
            Font->drop();
        Font = font;
        ItemHeight = 0;
        if (Font) {
            Font->grab();
            // A font 14 pixels high with the default padding of 2 gives rows of 18. Without a font
            // the height stays 0, which the hit tests check before they divide.
            ItemHeight = Font->getDimension(L"A").Height + 2 * CellHeightPadding;
        }
    }
    TotalItemHeight = addSaturated(0, ItemHeight, (s32)Rows.size());
    checkScrollbars();
}

void CGUITable::refreshControls()
{
    // The bars are sized from the table's rectangles, so those are brought up to date first.
    updateAbsolutePosition();
    if (VerticalScrollBar)
        VerticalScrollBar->setVisible(false);
    if (HorizontalScrollBar)
        HorizontalScrollBar->setVisible(false);
    recalculateHeights();
    recalculateWidths();
    checkScrollbars();
}

void CGUITable::checkScrollbars()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !HorizontalScrollBar || !VerticalScrollBar)
        return;

    const s32 s = skin->getSize(EGDS_SCROLLBAR_SIZE);
    // Remembered before both bars are hidden, so that only a bar that newly appears is set back to
    // 0; one that was already shown keeps its position.
    const bool wasHorizontalVisible = HorizontalScrollBar->isVisible();
    const bool wasVerticalVisible = VerticalScrollBar->isVisible();
    HorizontalScrollBar->setVisible(false);
    VerticalScrollBar->setVisible(false);

    const s32 clientWidth = AbsoluteRect.LowerRightCorner.X - (AbsoluteRect.UpperLeftCorner.X + 1);
    s32 clientBottom = AbsoluteRect.LowerRightCorner.Y;

    if (TotalItemWidth > clientWidth) {
        HorizontalScrollBar->setVisible(true);
        HorizontalScrollBar->setMax(TotalItemWidth - clientWidth);
        // The horizontal bar takes its height from the rows, which can in turn make the vertical
        // bar necessary.
        clientBottom -= s;
    }

    // The room left for rows once the header and two pixels are taken off.
    const s32 clientHeight = clientBottom - (AbsoluteRect.UpperLeftCorner.Y + ItemHeight + 2);
    if (TotalItemHeight > clientHeight) {
        VerticalScrollBar->setVisible(true);
        VerticalScrollBar->setMax(TotalItemHeight - clientHeight);
        // The vertical bar narrows the table, so columns that just fitted may no longer do so.
        // With a client width of 199, a bar of 16 and columns of 190 in total, 190 exceeds 183 and
        // the horizontal bar appears with a maximum of 7.
        if (!HorizontalScrollBar->isVisible() && TotalItemWidth > clientWidth - s) {
            HorizontalScrollBar->setVisible(true);
            HorizontalScrollBar->setMax(TotalItemWidth - (clientWidth - s));
        }
    }

    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    if (VerticalScrollBar->isVisible()) {
        if (!wasVerticalVisible)
            VerticalScrollBar->setPos(0);
        // When both bars are shown each one ends before the other, which leaves the corner between
        // them free.
        const s32 bottom = HorizontalScrollBar->isVisible() ? h - 1 - s : h - 1;
        VerticalScrollBar->setRelativePosition(core::rect<s32>(w - s, 1, w - 1, bottom));
    }
    if (HorizontalScrollBar->isVisible()) {
        if (!wasHorizontalVisible)
            HorizontalScrollBar->setPos(0);
        const s32 right = VerticalScrollBar->isVisible() ? w - 1 - s : w - 1;
        HorizontalScrollBar->setRelativePosition(core::rect<s32>(1, h - s, right, h - 1));
    }
}

s32 CGUITable::verticalPos() const
{
    // A hidden bar may still hold an old position, so it counts as unscrolled.
    return VerticalScrollBar && VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0;
}

s32 CGUITable::horizontalPos() const
{
    return HorizontalScrollBar && HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0;
}

void CGUITable::sendEvent(EGUI_EVENT_TYPE type)
{
    // A table without a parent has nobody to tell, so the event is dropped.
    if (!Parent)
        return;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = type;
    Parent->OnEvent(e);
}

s32 CGUITable::columnAt(s32 x) const
{
    s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - horizontalPos();
    for (u32 i = 0; i < Columns.size(); ++i) {
        const s32 right = left + (s32)Columns[i].Width;
        // The left edge belongs to the column and the right one does not, so no x matches two
        // columns. For a table at 100 with columns of 50 and 30, the first covers 101 to 150 and
        // the second 151 to 180.
        if (left <= x && x < right)
            return (s32)i;
        left = right;
    }
    return -1;
}

bool CGUITable::forwardToScrollBars(const SEvent& event)
{
    // Bars get the event from here only while the table has the focus, and it counts as handled
    // only when a bar accepts it.
    if (!Environment->hasFocus(this))
        return false;
    const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
    for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar})
        if (bar && bar->isVisible() && bar->getAbsolutePosition().isPointInside(p) && bar->OnEvent(event))
            return true;
    return false;
}

bool CGUITable::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST) {
            // Losing the focus ends a column drag or a selection drag, since the button release
            // may go to another element.
            CurrentResizedColumn = -1;
            Selecting = false;
        } else if (event.GUIEvent.EventType == GUI_EVENT_SCROLL_BAR_CHANGED &&
                   (event.GUIEvent.Caller == VerticalScrollBar || event.GUIEvent.Caller == HorizontalScrollBar)) {
            // The table's own bars need no further handling, because draw and the hit tests read
            // their positions afresh each time.
            return true;
        }
        break;
    case EET_MOUSE_INPUT_EVENT: {
        const s32 x = event.MouseInput.X;
        const s32 y = event.MouseInput.Y;
        const core::position2d<s32> p(x, y);
        const s32 headerBottom = AbsoluteRect.UpperLeftCorner.Y + ItemHeight;
        switch (event.MouseInput.Event) {
        case EMIE_MOUSE_WHEEL:
            VerticalScrollBar->setPos(
                addSaturated(VerticalScrollBar->getPos(), truncSaturated(event.MouseInput.Wheel), -10));
            return true;
        case EMIE_MOUSE_MOVED:
            // CurrentResizedColumn is -1 unless a column border is being dragged.
            if (CurrentResizedColumn >= 0) {
                if (ResizableColumns && (u32)CurrentResizedColumn < Columns.size()) {
                    // Worked out in signed 64 bits because dragging far to the left can pass zero,
                    // which would wrap in the unsigned width.
                    const s64 width =
                        (s64)Columns[(u32)CurrentResizedColumn].Width + (s64)x - (s64)ResizeStart;
                    setColumnWidth((u32)CurrentResizedColumn,
                                   width < 0 ? 0u : width > MaxColumnWidth ? MaxColumnWidth : (u32)width);
                    // Each move applies just the distance since the last one. A column of 80
                    // grabbed at 200 becomes 87 when the mouse reaches 207, and the next move is
                    // measured from 207.
                    ResizeStart = x;
                } else {
                    // The column was removed or resizing was switched off during the drag, so the
                    // drag ends here.
                    CurrentResizedColumn = -1;
                }
            }
            if ((Selecting || MoveOverSelect) && AbsoluteRect.isPointInside(p)) {
                selectNew(y, false);
                return true;
            }
            break;
        case EMIE_LMOUSE_PRESSED_DOWN: {
            // The bars are asked first, so that a press on one of them does not also start a
            // selection.
            if (forwardToScrollBars(event))
                return true;
            if (ResizableColumns && y <= headerBottom) {
                s32 edge = AbsoluteRect.UpperLeftCorner.X + 1 - horizontalPos() + TotalItemWidth;
                for (s32 i = (s32)Columns.size() - 1; i >= 0; --i) {
                    // The grip reaches from three pixels left of a column's right edge to two
                    // pixels right of it: an edge at 150 answers to 147 through 152. It is tested
                    // before the header click, so grabbing a border does not sort the table.
                    if (edge - 3 <= x && x < edge + 3) {
                        CurrentResizedColumn = i;
                        ResizeStart = x;
                        Environment->setFocus(this);
                        return true;
                    }
                    edge -= (s32)Columns[(u32)i].Width;
                }
            }
            if (y <= headerBottom) {
                const s32 column = columnAt(x);
                if (column >= 0) {
                    // A header click picks the column and sorts according to its ordering mode.
                    setActiveColumn(column, true);
                    return true;
                }
            }
            Selecting = true;
            Environment->setFocus(this);
            return true;
        }
        case EMIE_LMOUSE_LEFT_UP: {
            // The drag states are cleared before anything can return, so a release over a scroll
            // bar ends them too.
            CurrentResizedColumn = -1;
            Selecting = false;
            if (!AbsoluteRect.isPointInside(p))
                Environment->removeFocus(this);
            if (forwardToScrollBars(event))
                return true;
            // The row is selected first, so a handler of the column event below finds both the row
            // and the column up to date.
            selectNew(y, false);
            if (SelectColumn) {
                const s32 column = columnAt(x);
                if (column >= 0) {
                    SelectedColumn = column;
                    sendEvent(GUI_EVENT_TABLE_CHANGED);
                }
            }
            return true;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUITable::selectNew(s32 ypos, bool onlyHover)
{
    if (!Environment->getSkin())
        return;
    const s32 old = Selected;
    const s32 top = AbsoluteRect.UpperLeftCorner.Y;
    // Positions in the header leave the selection alone and send nothing.
    if (ypos < top + ItemHeight)
        return;

    // Uses the arithmetic of getRowColumn but in 64 bits, so a large scroll offset cannot
    // overflow. Without a measured row height the index stays as it was.
    if (ItemHeight != 0)
        Selected = (s32)(((s64)ypos - top - ItemHeight - 1 + verticalPos()) / ItemHeight);

    // A click below the last row selects the last row: with three rows a computed 7 becomes 2.
    // When a row is computed in an empty table, the result is -1.
    if (Selected >= (s32)Rows.size())
        Selected = (s32)Rows.size() - 1;
    else if (Selected < 0)
        Selected = 0;

    // The parent is told even when the same row is hit again, under a different event type, so it
    // can react to a repeated click.
    if (!onlyHover)
        sendEvent(Selected == old ? GUI_EVENT_TABLE_SELECTED_AGAIN : GUI_EVENT_TABLE_CHANGED);
}

void CGUITable::breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth)
{
    IGUISkin* skin = Environment->getSkin();
    // Returns without touching brokenText when there is no font to measure with, so callers must
    // run this while Font is set.
    if (!skin || !Font)
        return;
    IGUIFont* font = skin->getFont(EGDF_DEFAULT);
    if (!font)
        return;

    // The room for text without the padding, and the room left when dots must follow. A cell of 65
    // with a padding of 5 leaves 55, and dots 18 wide leave 37.
    const u32 maxLength = cellWidth - 2 * (u32)CellWidthPadding;
    const u32 maxLengthDots = maxLength - (u32)font->getDimension(L"...").Width;

    if (text.size() == 0) {
        brokenText = L"";
        return;
    }

    core::stringw line;
    core::stringw lineDots;
    bool dotsSet = false;
    bool cut = false;
    u32 pos = 0;
    for (u32 i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A cell shows a single line, so the text ends at the first line break and counts as cut.
        if (c == L'\n') {
            cut = true;
            break;
        }
        const wchar_t single[2] = {c, 0};
        pos += (u32)font->getDimension(single).Width;
        if (pos > maxLength) {
            cut = true;
            break;
        }
        // The longest start that still leaves room for the dots.
        if (!dotsSet && (u32)font->getDimension((line + single).c_str()).Width > maxLengthDots) {
            // Remembers the start without the current character. With 6 pixels per character and
            // 37 available, this happens at the seventh character and keeps the first six.
            lineDots = line;
            dotsSet = true;
        }
        line += c;
    }

    // Text that fits is used whole, even if it had no room for dots. With the numbers above, nine
    // characters take 54 of 55 and stay, while ten need 60 and become six characters plus dots, 54
    // wide.
    if (!cut) {
        brokenText = line;
    } else {
        brokenText = lineDots;
        brokenText += L"...";
    }
}

void CGUITable::draw()
{
    if (!IsVisible)
        return;

    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (!font)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();

    const s32 barSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
    core::rect<s32> tableRect(AbsoluteRect);
    tableRect.UpperLeftCorner.X += 1;
    tableRect.UpperLeftCorner.Y += 1;
    // The visible bars are cut off the area used for cells and headers, so that nothing is painted
    // beneath them.
    if (VerticalScrollBar && VerticalScrollBar->isVisible())
        tableRect.LowerRightCorner.X -= barSize;
    if (HorizontalScrollBar && HorizontalScrollBar->isVisible())
        tableRect.LowerRightCorner.Y -= barSize;

    const s32 headerBottom = tableRect.UpperLeftCorner.Y + ItemHeight;
    // Rows are clipped to the area below the header, so that partly scrolled rows do not run into
    // it.
    const core::rect<s32> clientClip(tableRect.UpperLeftCorner.X, headerBottom + 1, tableRect.LowerRightCorner.X,
                                     tableRect.LowerRightCorner.Y);

    skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
                           Clip ? &AbsoluteClippingRect : nullptr);

    const s32 hPos = horizontalPos();
    // The first row starts above the visible area by the scroll offset; its bottom edge is filled
    // in on the next line.
    core::rect<s32> rowRect(tableRect.UpperLeftCorner.X - hPos, headerBottom + 1 - verticalPos(),
                            tableRect.UpperLeftCorner.X + TotalItemWidth - hPos, 0);
    rowRect.LowerRightCorner.Y = rowRect.UpperLeftCorner.Y + ItemHeight;

    for (u32 i = 0; i < Rows.size(); ++i) {
        // Rows wholly outside the table are skipped, but the rectangle below still moves on for
        // them, which keeps later rows in place.
        if (rowRect.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y &&
            rowRect.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y) {
            if (DrawFlags & EGTDF_ROWS) {
                const core::rect<s32> line(rowRect.UpperLeftCorner.X, rowRect.LowerRightCorner.Y - 1,
                                           rowRect.LowerRightCorner.X, rowRect.LowerRightCorner.Y);
                driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW), line, &clientClip);
            }
            const bool selected = (s32)i == Selected;
            // Painted before the texts, which would otherwise disappear under it.
            if (selected && (DrawFlags & EGTDF_ACTIVE_ROW))
                driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), rowRect, &clientClip);

            s32 x = rowRect.UpperLeftCorner.X;
            for (u32 j = 0; j < Columns.size(); ++j) {
                const s32 width = (s32)Columns[j].Width;
                const core::rect<s32> textRect(x + CellWidthPadding, rowRect.UpperLeftCorner.Y,
                                               x + width - CellWidthPadding, rowRect.LowerRightCorner.Y);
                video::SColor color = skin->getColor(EGDC_GRAY_TEXT);
                // A disabled table shows every text in gray; in an enabled one the selected row's
                // highlight color takes precedence over the cell's own.
                if (IsEnabled)
                    color = selected ? skin->getColor(EGDC_HIGH_LIGHT_TEXT) : Rows[i].Items[j].Color;
                font->draw(Rows[i].Items[j].BrokenText.c_str(), textRect, color, false, true, &clientClip);
                x += width;
            }
        }
        rowRect.UpperLeftCorner.Y += ItemHeight;
        rowRect.LowerRightCorner.Y += ItemHeight;
    }

    // Headers shift with the horizontal bar only, so they stay at the top while the rows scroll
    // vertically.
    s32 x = tableRect.UpperLeftCorner.X - hPos;
    for (u32 i = 0; i < Columns.size(); ++i) {
        const s32 width = (s32)Columns[i].Width;
        core::rect<s32> button(x, tableRect.UpperLeftCorner.Y, x + width, headerBottom);
        skin->draw3DButtonPaneStandard(this, button, &tableRect);

        if (DrawFlags & EGTDF_COLUMNS)
            driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
                                    core::rect<s32>(x, clientClip.UpperLeftCorner.Y, x + 1,
                                                    clientClip.LowerRightCorner.Y),
                                    &tableRect);

        if (SelectColumn && (s32)i == SelectedColumn)
            driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT),
                                    core::rect<s32>(x, tableRect.UpperLeftCorner.Y, x + width,
                                                    tableRect.LowerRightCorner.Y),
                                    &tableRect);

        // Moved only after the pane is drawn, so the padding indents the caption and not the
        // button.
        button.UpperLeftCorner.X += CellWidthPadding;
        font->draw(Columns[i].Name.c_str(), button,
                   skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), false, true, &tableRect);

        // The active column carries an arrow, up for ascending and down for any other state,
        // including no ordering.
        if ((s32)i == ActiveTab)
            skin->drawIcon(this, CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
                           core::position2d<s32>(button.LowerRightCorner.X - CellWidthPadding - 5,
                                                 tableRect.UpperLeftCorner.Y + 7),
                           0, 0, false, &tableRect);
        x += width;
    }

    // Fills the header strip from the end of the last column to the right edge of the table.
    skin->draw3DButtonPaneStandard(
        this, core::rect<s32>(x, tableRect.UpperLeftCorner.Y, tableRect.LowerRightCorner.X, headerBottom), &tableRect);

    // The scroll bars are children, so they are drawn here, on top of the table.
    IGUIElement::draw();
}

void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUITable::serializeAttributes(out, options);

    out->addInt("ColumnCount", (s32)Columns.size());
    for (u32 i = 0; i < Columns.size(); ++i) {
        out->addString(key("Column", i, "name").c_str(), Columns[i].Name.c_str());
        out->addColor(key("Column", i, "color").c_str(), Columns[i].TextColor);
        out->addInt(key("Column", i, "width").c_str(), (s32)Columns[i].Width);
        out->addEnum(key("Column", i, "OrderingMode").c_str(), Columns[i].OrderingMode, GUIColumnOrderingNames);
    }

    out->addInt("RowCount", (s32)Rows.size());
    for (u32 i = 0; i < Rows.size(); ++i)
        for (u32 j = 0; j < Rows[i].Items.size(); ++j) {
            // The full text is written and not the shortened copy, which loading makes again from
            // the column width.
            out->addString(cellKey(i, j, "text").c_str(), Rows[i].Items[j].Text.c_str());
            out->addColor(cellKey(i, j, "color").c_str(), Rows[i].Items[j].Color);
        }

    out->addBool("Clip", Clip);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("ResizableColumns", ResizableColumns);
    out->addInt("CellWidthPadding", CellWidthPadding);
    out->addInt("CellHeightPadding", CellHeightPadding);
    out->addEnum("CurrentOrdering", CurrentOrdering, GUIOrderingModeNames);
    out->addInt("DrawFlags", DrawFlags);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUITable::deserializeAttributes(in, options);

    // Counts come from the file: stop at the cap and at the first column or
    // row whose keys are not there. Texts are read as the wide strings they
    // were written as.
    Columns.clear();
    const s32 columnCount = in->getAttributeAsInt("ColumnCount");
    for (s32 i = 0; i < columnCount && (u32)i < MaxLoadedColumns; ++i) {
        const std::string name = key("Column", (u32)i, "name");
        if (!in->existsAttribute(name.c_str()))
            break;
        Column column;
        column.Name = in->getAttributeAsStringW(name.c_str());
        column.TextColor = in->getAttributeAsColor(key("Column", (u32)i, "color").c_str());
        const s32 width = in->getAttributeAsInt(key("Column", (u32)i, "width").c_str());
        // The sign is tested before the cast, so a stored -5 becomes 0 rather than a huge unsigned
        // width.
        column.Width = width < 0 ? 0u : (u32)width > MaxColumnWidth ? MaxColumnWidth : (u32)width;
        const s32 ordering =
            in->getAttributeAsEnumeration(key("Column", (u32)i, "OrderingMode").c_str(), GUIColumnOrderingNames);
        column.OrderingMode = ordering < 0 ? EGCO_NONE : (EGUI_COLUMN_ORDERING)ordering;
        Columns.push_back(column);
    }

    Rows.clear();
    const s32 rowCount = in->getAttributeAsInt("RowCount");
    for (s32 i = 0; i < rowCount && (u32)i < MaxLoadedRows; ++i) {
        bool complete = true;
        // A row counts only if the text of every column is present; a partly stored row ends the
        // loading, so each loaded row has a cell for each column.
        for (u32 j = 0; j < Columns.size() && complete; ++j)
            complete = in->existsAttribute(cellKey((u32)i, j, "text").c_str());
        if (!complete)
            break;
        Row row;
        for (u32 j = 0; j < Columns.size(); ++j) {
            Cell cell;
            cell.Text = in->getAttributeAsStringW(cellKey((u32)i, j, "text").c_str());
            // Must happen before Font is dropped further down, because breakText does nothing
            // without it.
            breakText(cell.Text, cell.BrokenText, Columns[j].Width);
            cell.Color = in->getAttributeAsColor(cellKey((u32)i, j, "color").c_str());
            row.Items.push_back(cell);
        }
        Rows.push_back(row);
    }

    ItemHeight = 0;
    TotalItemHeight = 0;
    TotalItemWidth = 0;
    // Forgetting the font makes recalculateHeights see a change and measure ItemHeight again with
    // the padding loaded below.
    if (Font) {
        Font->drop();
        Font = nullptr;
    }

    Clip = in->getAttributeAsBool("Clip");
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    CurrentResizedColumn = -1;
    ResizeStart = 0;
    ResizableColumns = in->getAttributeAsBool("ResizableColumns");
    Selected = -1;
    // Limits both paddings to 0 through MaxCellPadding, so that a stored -3 becomes 0.
    const auto padding = [](s32 v) { return v < 0 ? 0 : v > MaxCellPadding ? MaxCellPadding : v; };
    CellWidthPadding = padding(in->getAttributeAsInt("CellWidthPadding"));
    CellHeightPadding = padding(in->getAttributeAsInt("CellHeightPadding"));
    // The active column is not stored, so none is active after loading until one is chosen.
    ActiveTab = -1;
    Selecting = false;
    // A literal that is missing or unknown means no ordering.
    const s32 ordering = in->getAttributeAsEnumeration("CurrentOrdering", GUIOrderingModeNames);
    CurrentOrdering = ordering < 0 ? EGOM_NONE : (EGUI_ORDERING_MODE)ordering;
    DrawFlags = in->getAttributeAsInt("DrawFlags");

    // Runs last because it derives the font, row height, total sizes and scroll bars from
    // everything loaded above.
    refreshControls();
}

} // namespace gui
} // namespace zoz
