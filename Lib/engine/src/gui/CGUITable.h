/*
 * Declares a GUI table whose cells are addressed by row index and then column index. Columns and
 * Rows hold the contents, and the getters defined inline answer straight from those arrays and the
 * fields after them, without recomputing anything. Cells keep their full text beside a shortened
 * copy for drawing, so a new text or column width changes what getCellCutText() has to return.
 * Selection, ordering and column dragging are plain fields that last from one event to the next.
 */
#pragma once

#include "IGUITable.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUITable : public IGUITable {
public:
    CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
              bool clip = true, bool drawBack = false, bool moveOverSelect = false);
    ~CGUITable() override;

    // The index is signed so that the default -1 stays apart from real positions, which start at
    // 0; removeColumn() takes a u32 and has no such value.
    void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
    void removeColumn(u32 columnIndex) override;
    s32 getColumnCount() const override { return (s32)Columns.size(); }
    bool setActiveColumn(s32 idx, bool doOrder = false) override;
    s32 getActiveColumn() const override { return ActiveTab; }
    EGUI_ORDERING_MODE getActiveColumnOrdering() const override { return CurrentOrdering; }
    void setColumnWidth(u32 columnIndex, u32 width) override;
    void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
    bool hasResizableColumns() const override { return ResizableColumns; }
    void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) override;
    // Rule out a negative value before passing this to a u32 row argument: -1 would turn into
    // 4294967295.
    s32 getSelected() const override { return Selected; }
    s32 getSelectedColumn() const override { return SelectedColumn; }
    s32 getRowCount() const override { return (s32)Rows.size(); }
    void addRow(u32 rowIndex) override;
    void removeRow(u32 rowIndex) override;
    void clearRows() override;
    void swapRows(u32 rowIndexA, u32 rowIndexB) override;
    void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) override;
    void getRowColumn(u32 x, u32 y, s32& row, s32& column) const override;
    void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) override;
    void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) override;
    // The pointer's type is lost here and Cell has no destructor to release it, so the caller must
    // keep track of the object's type and lifetime.
    void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
    void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
    const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
    void* getCellData(u32 rowIndex, u32 columnIndex) const override;
    void clear() override;
    void setDrawFlags(s32 flags) override { DrawFlags = flags; }
    s32 getDrawFlags() const override { return DrawFlags; }
    void setSelectableColumn(bool select) override { SelectColumn = select; }
    bool getSelectableColumn() const override { return SelectColumn; }

    /// Lays the scroll bars and row heights out again.
    virtual void refreshControls();
    /// Shows the scroll bars the contents need and places them.
    virtual void checkScrollbars();

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The text as drawn in the cell: cut to the column with "..." when it
    /// does not fit.
    const wchar_t* getCellCutText(u32 rowIndex, u32 columnIndex) const;
    u32 getColumnWidth(u32 columnIndex) const;
    video::SColor getCellColor(u32 rowIndex, u32 columnIndex) const;
    s32 getItemHeight() const { return ItemHeight; }
    IGUIScrollBar* getVerticalScrollBar() const { return VerticalScrollBar; }
    IGUIScrollBar* getHorizontalScrollBar() const { return HorizontalScrollBar; }

    /// Columns and rows read from a file stop at these counts (and at the
    /// first one whose keys are missing).
    static const u32 MaxLoadedColumns = 1024;
    static const u32 MaxLoadedRows = 65536;
    /// Widths and paddings are kept within these bounds so that positions
    /// summed from them stay far from the integer limits.
    static const u32 MaxColumnWidth = 65535;
    static const s32 MaxCellPadding = 1024;

private:
    struct Cell {
        core::stringw Text;
        core::stringw BrokenText;
        video::SColor Color;
        void* Data = nullptr;
    };
    // Items is indexed by column, so it must stay in step with Columns: a column inserted or
    // removed at index 2 needs the same change at Items[2] in the rows.
    struct Row {
        core::array<Cell> Items;
    };
    struct Column {
        core::stringw Name;
        video::SColor TextColor;
        u32 Width = 0;
        EGUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
    };

    void selectNew(s32 ypos, bool onlyHover = false);
    // Leaves text whole and writes the result to brokenText, so a widened column can be cut afresh
    // from the full string. A result holds only for the cellWidth it was made with.
    void breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth);
    void recalculateHeights();
    void recalculateWidths();
    void sendEvent(EGUI_EVENT_TYPE type);
    bool forwardToScrollBars(const SEvent& event);
    s32 verticalPos() const;
    s32 horizontalPos() const;
    video::SColor defaultCellColor() const;
    /// The column whose header spans x, or -1.
    s32 columnAt(s32 x) const;

    core::array<Column> Columns;
    core::array<Row> Rows;
    IGUIFont* Font;
    IGUIScrollBar* VerticalScrollBar;
    IGUIScrollBar* HorizontalScrollBar;
    bool Clip;
    bool DrawBack;
    bool MoveOverSelect;
    bool Selecting;
    s32 CurrentResizedColumn;
    s32 ResizeStart;
    bool ResizableColumns;
    bool SelectColumn;
    s32 ItemHeight;
    s32 TotalItemHeight;
    // Fits easily in s32 for a loaded table: 1024 columns of 65535 sum to 67,107,840, about 1/32
    // of the limit.
    s32 TotalItemWidth;
    s32 Selected;
    s32 SelectedColumn;
    s32 CellHeightPadding;
    s32 CellWidthPadding;
    // Index of the active column, as getActiveColumn() returns it.
    s32 ActiveTab;
    // One direction for the whole table, unlike Column::OrderingMode, which is set for a single
    // column and has a different enum type.
    EGUI_ORDERING_MODE CurrentOrdering;
    s32 DrawFlags;
};

} // namespace gui
} // namespace zoz
