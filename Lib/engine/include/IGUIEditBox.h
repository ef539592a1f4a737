#pragma once

// A text-entry field: a cursor and a selection edited from keys and the
// pointer, copy and paste through the OS operator, optional word wrap,
// several lines and password masking.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

class IGUIFont;

class IGUIEditBox : public IGUIElement {
public:
    IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
    {
    }

    /// Draws with this font instead of the skin's (null returns to the skin's).
    virtual void setOverrideFont(IGUIFont* font = 0) = 0;
    /// Draws the text in this colour and turns the override on.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    /// A sunken border and background, with the text inset.
    virtual void setDrawBorder(bool border) = 0;
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    /// Return inserts a line feed and line breaks in the text start new lines.
    virtual void setMultiLine(bool enable) = 0;
    virtual bool isMultiLineEnabled() const = 0;
    /// Scrolls the text so that the cursor stays visible.
    virtual void setAutoScroll(bool enable) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    /// Shows one `passwordChar` per character; turning it on ends word wrap
    /// and multi-line.
    virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
    virtual bool isPasswordBox() const = 0;
    /// Size of the laid-out text.
    virtual core::dimension2d<s32> getTextDimension() = 0;
    /// Most characters the text may hold; 0 for no limit.
    virtual void setMax(u32 max) = 0;
    virtual u32 getMax() const = 0;
};

} // namespace gui
} // namespace zoz
