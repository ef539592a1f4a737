#pragma once

#include "IGUISpinBox.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class IGUIButton;

class CGUISpinBox : public IGUISpinBox {
public:
    /// `text` may be null; it is shown as given, neither formatted nor checked.
    CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUISpinBox() override;

    IGUIEditBox* getEditBox() const override { return EditBox; }
    void setValue(f32 val) override;
    f32 getValue() const override;
    void setRange(f32 min, f32 max) override;
    f32 getMin() const override { return RangeMin; }
    f32 getMax() const override { return RangeMax; }
    void setStepSize(f32 step = 1.f) override { StepSize = step; }
    void setDecimalPlaces(s32 places) override;
    f32 getStepSize() const override { return StepSize; }

    /// Moves a value outside the range to the nearer bound.
    virtual void verifyValueRange();

    bool OnEvent(const SEvent& event) override;
    void setText(const wchar_t* text) override;
    const wchar_t* getText() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The most decimal places a number is shown with.
    static const s32 MaxDecimalPlaces = 20;

private:
    /// Writes the value into the edit box in the current format.
    void showValue(f32 val);

    IGUIEditBox* EditBox;
    IGUIButton* ButtonSpinUp;
    IGUIButton* ButtonSpinDown;
    f32 StepSize;
    f32 RangeMin;
    f32 RangeMax;
    core::stringw FormatString;
    s32 DecimalPlaces;
};

} // namespace gui
} // namespace zoz
