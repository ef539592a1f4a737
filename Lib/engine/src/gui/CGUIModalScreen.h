#pragma once

#include "IGUIElement.h"

namespace zoz {
namespace gui {

/// An invisible element over its parent that holds one dialog: the pointer
/// cannot reach what lies under it, the focus cannot leave its children, and
/// each refused attempt makes the children's frames blink. It removes itself
/// when its last child goes.
class CGUIModalScreen : public IGUIElement {
public:
    CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

    bool OnEvent(const SEvent& event) override;
    /// Only a screen that holds a dialog covers its parent.
    bool isPointInside(const core::position2d<s32>& point) const override;
    void updateAbsolutePosition() override;
    /// Adds the child and gives it the focus.
    void addChild(IGUIElement* child) override;
    void removeChild(IGUIElement* child) override;
    void draw() override;

    /// A modal screen has no attributes of its own, not even the element's.
    void serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) const override {}
    void deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) override {}

private:
    /// True for the screen itself and anything below it.
    bool isMyself(const IGUIElement* element) const;

    u32 LastRefusal;
};

} // namespace gui
} // namespace zoz
