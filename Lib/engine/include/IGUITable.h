#pragma once

// A multi-column list: a header row of column buttons over rows of text
// cells, with row (and optionally column) selection, sorting by the active
// column and columns widened or narrowed by dragging their header edge.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

/// What a click on a column's header does to the row order.
enum EGUI_COLUMN_ORDERING {
    EGCO_NONE = 0,
    /// The parent is told and sorts the rows itself.
    EGCO_CUSTOM,
    EGCO_ASCENDING,
    EGCO_DESCENDING,
    /// Ascending, then descending on every further click.
    EGCO_FLIP_ASCENDING_DESCENDING,
    EGCO_COUNT
};

/// The literal names of `EGUI_COLUMN_ORDERING` in GUI files.
const c8* const GUIColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend", 0};

enum EGUI_ORDERING_MODE {
    EGOM_NONE = 0,
    EGOM_ASCENDING,
    EGOM_DESCENDING,
    EGOM_COUNT
};

/// The literal names of `EGUI_ORDERING_MODE` in GUI files.
const c8* const GUIOrderingModeNames[] = {"none", "ascending", "descending", 0};

/// Bits of the table's draw flags.
enum EGUI_TABLE_DRAW_FLAGS {
    EGTDF_ROWS = 1,
    EGTDF_COLUMNS = 2,
    EGTDF_ACTIVE_ROW = 4,
};

class IGUITable : public IGUIElement {
public:
    IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
    {
    }

    /// Inserts a column before `columnIndex` (appends for a negative index
    /// or one past the end), as wide as its caption plus margins.
    virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
    virtual void removeColumn(u32 columnIndex) = 0;
    virtual s32 getColumnCount() const = 0;
    /// Makes the column active and, with `doOrder`, applies its ordering
    /// policy; false for a column that does not exist.
    virtual bool setActiveColumn(s32 idx, bool doOrder = false) = 0;
    virtual s32 getActiveColumn() const = 0;
    virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
    /// Never narrower than the caption plus margins.
    virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
    virtual void setResizableColumns(bool resizable) = 0;
    virtual bool hasResizableColumns() const = 0;
    virtual void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) = 0;
    /// The selected row, -1 for none.
    virtual s32 getSelected() const = 0;
    virtual s32 getSelectedColumn() const = 0;
    virtual s32 getRowCount() const = 0;
    /// Inserts an empty row before `rowIndex` (appends at the count; past
    /// the count nothing happens).
    virtual void addRow(u32 rowIndex) = 0;
    virtual void removeRow(u32 rowIndex) = 0;
    virtual void clearRows() = 0;
    /// Exchanges two rows; the selection stays on its row.
    virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
    /// Sorts the rows by a column's texts (-1: the active column), stably;
    /// the selection stays on its row.
    virtual void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) = 0;
    /// The row and column under an absolute point; outputs are left alone
    /// where nothing is hit.
    virtual void getRowColumn(u32 x, u32 y, s32& row, s32& column) const = 0;
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) = 0;
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) = 0;
    /// Stores the caller's pointer; the table never uses or frees it.
    virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
    virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
    /// The cell's full text; null out of range.
    virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
    virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
    /// Removes every row and column.
    virtual void clear() = 0;
    /// `EGUI_TABLE_DRAW_FLAGS` bits.
    virtual void setDrawFlags(s32 flags) = 0;
    virtual s32 getDrawFlags() const = 0;
    virtual void setSelectableColumn(bool select) = 0;
    virtual bool getSelectableColumn() const = 0;
};

} // namespace gui
} // namespace zoz
