/*
 * Declares the fader, which keeps the colours as they were set apart from the pair that draw
 * blends between.
 */
#pragma once

#include "IGUIInOutFader.h"

namespace zoz {
namespace gui {

class CGUIInOutFader : public IGUIInOutFader {
public:
    CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    void draw() override;
    video::SColor getColor() const override { return Color[1]; }
    void setColor(video::SColor color) override;
    void setColor(video::SColor source, video::SColor dest) override;
    void fadeIn(u32 time) override;
    void fadeOut(u32 time) override;
    bool isReady() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    // With EFA_NOTHING draw does nothing, and setColor only stores the colours.
    enum EFadeAction { EFA_NOTHING = 0, EFA_FADE_IN, EFA_FADE_OUT };

    void start(EFadeAction action, u32 time);

    u32 StartTime;
    u32 EndTime;
    EFadeAction Action;
    // As given to setColor, source first. A fade-in runs from the first to the second, a fade-out
    // the other way.
    video::SColor Color[2];
    // Start of the blend; TransColor is its end. Both are assigned again whenever a fade starts.
    video::SColor FullColor;
    video::SColor TransColor;
};

} // namespace gui
} // namespace zoz
