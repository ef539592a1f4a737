#pragma once

// A vertical list of text items with optional icons; one item can be
// selected with the pointer, the navigation keys or by typing its start.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

class IGUISpriteBank;

/// The colours an item can override.
enum EGUI_LISTBOX_COLOR {
    EGUI_LBC_TEXT = 0,
    EGUI_LBC_TEXT_HIGHLIGHT,
    EGUI_LBC_ICON,
    EGUI_LBC_ICON_HIGHLIGHT,
    EGUI_LBC_COUNT
};

class IGUIListBox : public IGUIElement {
public:
    IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    /// The item's text; null past the end.
    virtual const wchar_t* getListItem(u32 id) const = 0;
    /// Appends an item; returns its index. The selection is not touched.
    virtual s32 addItem(const wchar_t* text) = 0;
    virtual s32 addItem(const wchar_t* text, s32 icon) = 0;
    /// Removes an item; the selection stays on the same item (or none).
    virtual void removeItem(u32 index) = 0;
    /// The item's sprite index; -1 for none or past the end.
    virtual s32 getIcon(u32 index) const = 0;
    /// The bank the item icons come from (the list box keeps a reference).
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
    virtual void clear() = 0;
    /// The selected index, -1 for none.
    virtual s32 getSelected() const = 0;
    /// Selects an item (an index out of range selects none); no event.
    virtual void setSelected(s32 index) = 0;
    /// Keeps the selected row scrolled into view.
    virtual void setAutoScrollEnabled(bool scroll) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    virtual void setItemOverrideColor(u32 index, video::SColor color) = 0;
    virtual void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color) = 0;
    virtual void clearItemOverrideColor(u32 index) = 0;
    virtual void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) = 0;
    virtual bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
    virtual video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
    /// The skin's colour for the type.
    virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const = 0;
    /// Replaces an item's text and icon; its colours stay.
    virtual void setItem(u32 index, const wchar_t* text, s32 icon) = 0;
    /// Inserts an item before `index` (appends past the end); returns its
    /// index. The selection stays on the same item.
    virtual u32 insertItem(u32 index, const wchar_t* text, s32 icon) = 0;
    /// Exchanges two items; the selection stays on the same item.
    virtual void swapItems(u32 index1, u32 index2) = 0;
};

} // namespace gui
} // namespace zoz
