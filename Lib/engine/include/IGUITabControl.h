#pragma once

// Tab pages: a control with a strip of tab buttons, and the tabs, each a
// page of elements covering the control's body. One tab shows at a time.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

class IGUITab : public IGUIElement {
public:
    IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
    {
    }

    /// The tab's index in its control; -1 before it is entered in one.
    virtual s32 getNumber() const = 0;
    virtual void setDrawBackground(bool draw = true) = 0;
    virtual void setBackgroundColor(video::SColor c) = 0;
    virtual bool isDrawingBackground() const = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    /// The colour of the tab button's caption.
    virtual void setTextColor(video::SColor c) = 0;
    virtual video::SColor getTextColor() const = 0;
};

class IGUITabControl : public IGUIElement {
public:
    IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
    {
    }

    /// Appends a page with the caption; the first becomes active. Null
    /// without a skin; the returned tab is borrowed.
    virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
    /// Entries, gaps included.
    virtual s32 getTabCount() const = 0;
    /// Null for an index out of range.
    virtual IGUITab* getTab(s32 idx) const = 0;
    /// Shows the tab and hides the others; false for an index out of range.
    virtual bool setActiveTab(s32 idx) = 0;
    /// False for an element that is not a tab of this control.
    virtual bool setActiveTab(IGUIElement* tab) = 0;
    virtual s32 getActiveTab() const = 0;
    virtual void setTabHeight(s32 height) = 0;
    virtual s32 getTabHeight() const = 0;
    /// Tabs along the top (upperLeft) or along the bottom (any other value).
    virtual void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) = 0;
    virtual EGUI_ALIGNMENT getTabVerticalAlignment() const = 0;
    /// Pixels added to each caption's width.
    virtual void setTabExtraWidth(s32 extraWidth) = 0;
    virtual s32 getTabExtraWidth() const = 0;
};

} // namespace gui
} // namespace zoz
