#pragma once

// A number field: an edit box showing the value, with an up and a down
// button at its right end that step it, kept within a range.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIEditBox;

class IGUISpinBox : public IGUIElement {
public:
    IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
    {
    }

    /// The edit box that holds the value as text.
    virtual IGUIEditBox* getEditBox() const = 0;
    /// Shows the value in the current number format, kept within the range.
    virtual void setValue(f32 val) = 0;
    /// The value the edit box's text reads as; 0 for a text that is no number.
    virtual f32 getValue() const = 0;
    /// Sets the range and brings the value into it.
    virtual void setRange(f32 min, f32 max) = 0;
    virtual f32 getMin() const = 0;
    virtual f32 getMax() const = 0;
    /// The amount the buttons add or take.
    virtual void setStepSize(f32 step = 1.f) = 0;
    /// Digits shown after the point; -1 shows the C library's default six.
    virtual void setDecimalPlaces(s32 places) = 0;
    virtual f32 getStepSize() const = 0;
};

} // namespace gui
} // namespace zoz
