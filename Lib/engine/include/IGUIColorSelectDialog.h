#pragma once

// A dialog showing a hue ring and a slider with a number for each of the
// channels alpha, red, green, blue, hue, saturation and lightness.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIColorSelectDialog : public IGUIElement {
public:
    IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                          const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace zoz
