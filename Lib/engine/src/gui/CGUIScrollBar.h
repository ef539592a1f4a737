#pragma once

#include "IGUIScrollBar.h"

namespace zoz {
namespace gui {

class IGUIButton;

class CGUIScrollBar : public IGUIScrollBar {
public:
    CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                  const core::rect<s32>& rectangle, bool noclip = false);
    ~CGUIScrollBar() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;

    s32 getMax() const override { return Max; }
    void setMax(s32 max) override;
    s32 getSmallStep() const override { return SmallStep; }
    void setSmallStep(s32 step) override;
    s32 getLargeStep() const override { return LargeStep; }
    void setLargeStep(s32 step) override;
    s32 getPos() const override { return Pos; }
    void setPos(s32 pos) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    IGUIButton* getUpButton() const { return UpButton; }
    IGUIButton* getDownButton() const { return DownButton; }
    /// Where the thumb was last drawn, in screen pixels.
    const core::rect<s32>& getThumbRect() const { return SliderRect; }

private:
    /// Creates the arrow buttons when missing and places them at the ends.
    void refreshControls();
    /// The position under a pointer at (x, y), not clamped.
    s32 getPosFromMousePos(s32 x, s32 y) const;
    void sendChange();

    IGUIButton* UpButton;
    IGUIButton* DownButton;
    core::rect<s32> SliderRect;
    bool Dragging;
    bool Horizontal;
    bool DraggedBySlider;
    bool TrayClick;
    s32 Pos;
    s32 DrawPos;
    s32 DrawHeight;
    s32 Max;
    s32 SmallStep;
    s32 LargeStep;
    s32 DesiredPos;
    u32 LastChange;
};

} // namespace gui
} // namespace zoz
