#pragma once

// An element that covers its rectangle with a colour fading between the two
// colours of a pair.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace gui {

class IGUIInOutFader : public IGUIElement {
public:
    IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
    {
    }

    /// The second colour of the pair.
    virtual video::SColor getColor() const = 0;
    /// The pair (colour opaque, colour transparent); the colour's alpha is ignored.
    virtual void setColor(video::SColor color) = 0;
    /// The pair (source, destination); a running fade follows it at once.
    virtual void setColor(video::SColor source, video::SColor dest) = 0;
    /// Fades from the first colour to the second, then stops drawing.
    virtual void fadeIn(u32 time) = 0;
    /// Fades from the second colour to the first, then keeps covering.
    virtual void fadeOut(u32 time) = 0;
    /// True once the current fade has run its time.
    virtual bool isReady() const = 0;
};

} // namespace gui
} // namespace zoz
