#pragma once

// A two-state element: a sunken square, a check mark while checked and a
// caption to its right. A click or the space or return key toggles it.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUICheckBox : public IGUIElement {
public:
    IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
    {
    }

    /// Sets the state without an event.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
};

} // namespace gui
} // namespace zoz
