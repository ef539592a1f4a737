#pragma once

// A dialog that lists a folder's entries, enters folders chosen twice and
// reports the file chosen with OK.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIFileOpenDialog : public IGUIElement {
public:
    IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
    {
    }

    /// The full name of the chosen file; empty while none is chosen.
    virtual const wchar_t* getFileName() const = 0;
};

} // namespace gui
} // namespace zoz
