#pragma once

// Stand-in: a minimal static text element; the GUI toolkit's element also
// draws itself with a font, a border and a background.

#include "IReferenceCounted.h"

namespace zoz {
namespace gui {

class IGUIStaticText : public virtual IReferenceCounted {
public:
    virtual ~IGUIStaticText() {}

    /// Replaces the element's text (null clears it).
    virtual void setText(const wchar_t* text) = 0;
    /// The element's text.
    virtual const wchar_t* getText() const = 0;
};

} // namespace gui
} // namespace zoz
