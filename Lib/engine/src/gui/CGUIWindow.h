/*
 * Declares a draggable window that keeps its own references to its title-bar buttons.
 */
#pragma once

#include "IGUIWindow.h"

namespace zoz {
namespace gui {

class CGUIWindow : public IGUIWindow {
public:
    CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIWindow() override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;

    IGUIButton* getCloseButton() const override { return CloseButton; }
    IGUIButton* getMinimizeButton() const override { return MinButton; }
    IGUIButton* getMaximizeButton() const override { return RestoreButton; }

private:
    // Pointer position at the last drag step, meaningful only while Dragging is true.
    core::position2d<s32> DragStart;
    bool Dragging;
    // These three are created hidden or shown by the constructor and stay referenced until the
    // destructor.
    IGUIButton* CloseButton;
    IGUIButton* MinButton;
    IGUIButton* RestoreButton;
};

} // namespace gui
} // namespace zoz
