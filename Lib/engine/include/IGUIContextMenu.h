#pragma once

// A pop-up menu: a column of items with separators, check marks, disabled
// items and sub-menus. Choosing an item reports GUI_EVENT_MENU_ITEM_SELECTED
// with the menu that owns the item as the caller.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIContextMenu : public IGUIElement {
public:
    IGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    /// Appends an item (a separator when `text` is null), with a new hidden
    /// sub-menu when `hasSubMenu`; returns its index.
    virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
                        bool checked = false) = 0;
    virtual void addSeparator() = 0;
    /// Null for an index out of range.
    virtual const wchar_t* getItemText(u32 idx) const = 0;
    virtual void setItemText(u32 idx, const wchar_t* text) = 0;
    virtual bool isItemEnabled(u32 idx) const = 0;
    virtual void setItemEnabled(u32 idx, bool enabled) = 0;
    virtual void setItemChecked(u32 idx, bool enabled) = 0;
    virtual bool isItemChecked(u32 idx) const = 0;
    /// Removes the item; its sub-menu stays a (hidden) child.
    virtual void removeItem(u32 idx) = 0;
    virtual void removeAllItems() = 0;
    /// The highlighted item, -1 for none: the chosen one while the choice is reported.
    virtual s32 getSelectedItem() const = 0;
    /// -1 for an index out of range.
    virtual s32 getItemCommandId(u32 idx) const = 0;
    virtual void setItemCommandId(u32 idx, s32 id) = 0;
    /// Null for an index out of range or an item without one.
    virtual IGUIContextMenu* getSubMenu(u32 idx) const = 0;
};

} // namespace gui
} // namespace zoz
