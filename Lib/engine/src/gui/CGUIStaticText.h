/*
 * Declares a text element for the GUI whose font, colors, alignment, border, background and word
 * wrap are set separately. The small inline setters only store a value, while setters such as
 * setText and setWordWrap are defined out of line. The private part keeps the text as a list of
 * broken lines, which breakText is there to produce and getBrokenText hands out.
 */
#pragma once

#include "IGUIStaticText.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class CGUIStaticText : public IGUIStaticText {
public:
    CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                   const core::rect<s32>& rectangle, bool background = false);
    ~CGUIStaticText() override;

    void draw() override;
    void setOverrideFont(IGUIFont* font = nullptr) override;
    // Returns the stored override pointer as it is, with no fallback to the skin's font and no
    // extra reference for the caller.
    IGUIFont* getOverrideFont() const override { return OverrideFont; }
    void setOverrideColor(video::SColor color) override;
    const video::SColor& getOverrideColor() const override { return OverrideColor; }
    // Changes only the flag: OverrideColor keeps its value, so getOverrideColor returns the same
    // color while the override is off.
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
    void setBackgroundColor(video::SColor color) override;
    // Touches only the flag, so BGColor survives turning the background off and on again.
    void setDrawBackground(bool draw) override { Background = draw; }
    void setDrawBorder(bool draw) override { Border = draw; }
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    s32 getTextHeight() const override;
    s32 getTextWidth() const override;

    void setText(const wchar_t* text) override;
    void updateAbsolutePosition() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The lines of the last break (meaningful while word wrap is on).
    const core::array<core::stringw>& getBrokenText() const { return BrokenText; }
    video::SColor getBackgroundColor() const { return BGColor; }
    bool isDrawBackgroundEnabled() const { return Background; }
    bool isDrawBorderEnabled() const { return Border; }

private:
    /// The override font, else the skin's default font, else null.
    IGUIFont* activeFont() const;
    /// Cuts the text into lines no wider than the element minus 6 pixels.
    void breakText();

    core::array<core::stringw> BrokenText;
    IGUIFont* OverrideFont;
    bool Border;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
    bool OverrideColorEnabled;
    bool WordWrap;
    bool Background;
    video::SColor OverrideColor;
    video::SColor BGColor;
    /// Compared by address only; holds no reference.
    IGUIFont* LastBreakFont;
};

} // namespace gui
} // namespace zoz
