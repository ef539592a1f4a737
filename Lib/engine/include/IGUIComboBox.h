#pragma once

// A box showing one chosen text out of a list, with a button that opens a
// drop-down list to choose another.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIComboBox : public IGUIElement {
public:
    IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    /// The item's text; null for an index past the end.
    virtual const wchar_t* getItem(u32 idx) const = 0;
    /// Appends an item (selecting it when nothing is); returns its index.
    virtual u32 addItem(const wchar_t* text) = 0;
    /// Removes the item; the selection stays on the item it names.
    virtual void removeItem(u32 idx) = 0;
    /// Removes every item and the selection.
    virtual void clear() = 0;
    /// The selected index, -1 for none.
    virtual s32 getSelected() const = 0;
    /// Selects without an event; -1 for none, other indices out of range are ignored.
    virtual void setSelected(s32 idx) = 0;
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
};

} // namespace gui
} // namespace zoz
