#pragma once

// Stand-in: a static text element that keeps its text; the GUI toolkit's
// element also draws it with the skin's font, a border and a background.

#include "IGUIStaticText.h"
#include "rect.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class CGUIStaticText : public IGUIStaticText {
public:
    CGUIStaticText(const wchar_t* text, const core::rect<s32>& rectangle, s32 id)
        : Text(text), Rectangle(rectangle), ID(id)
    {
    }

    void setText(const wchar_t* text) override { Text = text; }
    const wchar_t* getText() const override { return Text.c_str(); }

    const core::rect<s32>& getRelativePosition() const { return Rectangle; }
    s32 getID() const { return ID; }

private:
    core::stringw Text;
    core::rect<s32> Rectangle;
    s32 ID;
};

} // namespace gui
} // namespace zoz
