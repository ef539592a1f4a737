#pragma once

// An element that shows a text, optionally word-wrapped, with an optional
// sunken border and background.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

class IGUIFont;

class IGUIStaticText : public IGUIElement {
public:
    IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
    {
    }

    /// Draws with this font instead of the skin's (null returns to the skin's).
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    virtual IGUIFont* getOverrideFont() const = 0;
    /// Stores the colour and turns the override on.
    virtual void setOverrideColor(video::SColor color) = 0;
    /// The stored override colour, also while it is off.
    virtual const video::SColor& getOverrideColor() const = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual bool isOverrideColorEnabled() const = 0;
    /// Stores the colour and turns the background on.
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual void setDrawBorder(bool draw) = 0;
    /// Left, right or centred (upper-left, lower-right, centre); scale
    /// counts as upper-left.
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    /// Height of all lines (one line without word wrap); 0 without a font.
    virtual s32 getTextHeight() const = 0;
    /// Width of the widest line; 0 without a font.
    virtual s32 getTextWidth() const = 0;
};

} // namespace gui
} // namespace zoz
