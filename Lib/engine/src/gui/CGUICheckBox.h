/*
 * Declares a two-state check box element that can be written to and read back from attributes. The
 * public setChecked stores the flag without raising an event, while the private toggle is the path
 * that also reports to the parent.
 */
#pragma once

#include "IGUICheckBox.h"

namespace zoz {
namespace gui {

class CGUICheckBox : public IGUICheckBox {
public:
    CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                 const core::rect<s32>& rectangle);

    void setChecked(bool checked) override { Checked = checked; }
    bool isChecked() const override { return Checked; }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    /// Toggles the state and tells the parent.
    void toggle();

    bool Pressed;
    bool Checked;
    u32 CheckTime;
};

} // namespace gui
} // namespace zoz
