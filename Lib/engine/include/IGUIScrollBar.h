#pragma once

// Picks an integer position between 0 and a maximum: a tray with a thumb and
// two arrow buttons, horizontal or vertical.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIScrollBar : public IGUIElement {
public:
    IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
    {
    }

    virtual s32 getMax() const = 0;
    /// Below 1 gives 0, which disables the arrows and hides the thumb.
    virtual void setMax(s32 max) = 0;
    virtual s32 getSmallStep() const = 0;
    /// Below 1 gives 10.
    virtual void setSmallStep(s32 step) = 0;
    virtual s32 getLargeStep() const = 0;
    /// Below 1 gives 50.
    virtual void setLargeStep(s32 step) = 0;
    virtual s32 getPos() const = 0;
    /// Clamps to 0 to max; sends no event.
    virtual void setPos(s32 pos) = 0;
};

} // namespace gui
} // namespace zoz
