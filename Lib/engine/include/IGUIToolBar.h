#pragma once

// A strip along the top of its parent (under a menu bar when there is one)
// holding a row of image buttons.

#include "IGUIElement.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

class IGUIButton;

class IGUIToolBar : public IGUIElement {
public:
    IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
    {
    }

    /// Appends a button right of the others, sized to its image; the
    /// returned button is borrowed.
    virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = 0, const wchar_t* tooltiptext = 0,
                                  video::ITexture* img = 0, video::ITexture* pressedimg = 0,
                                  bool isPushButton = false, bool useAlphaChannel = false) = 0;
};

} // namespace gui
} // namespace zoz
