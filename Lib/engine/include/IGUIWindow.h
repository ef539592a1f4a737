#pragma once

// A movable frame with a title bar and a close button.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIButton;

class IGUIWindow : public IGUIElement {
public:
    IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_WINDOW, environment, parent, id, rectangle)
    {
    }

    virtual IGUIButton* getCloseButton() const = 0;
    /// Created hidden.
    virtual IGUIButton* getMinimizeButton() const = 0;
    /// The restore button, created hidden.
    virtual IGUIButton* getMaximizeButton() const = 0;
};

} // namespace gui
} // namespace zoz
