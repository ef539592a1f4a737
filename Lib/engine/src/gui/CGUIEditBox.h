#pragma once

#include "IGUIEditBox.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {

class IOSOperator;

namespace gui {

class CGUIEditBox : public IGUIEditBox {
public:
    /// `text` may be null (an empty text).
    CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUIEditBox() override;

    void setOverrideFont(IGUIFont* font = 0) override;
    void setOverrideColor(video::SColor color) override;
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    void setDrawBorder(bool border) override { Border = border; }
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    void setMultiLine(bool enable) override { MultiLine = enable; }
    bool isMultiLineEnabled() const override { return MultiLine; }
    void setAutoScroll(bool enable) override { AutoScroll = enable; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
    bool isPasswordBox() const override { return PasswordBox; }
    core::dimension2d<s32> getTextDimension() override;
    void setMax(u32 max) override;
    u32 getMax() const override { return Max; }

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;
    void setText(const wchar_t* text) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    bool processKey(const SEvent& event);
    bool processMouse(const SEvent& event);
    void inputChar(wchar_t c);
    /// Rebuilds the lines of a wrapped or multi-line text.
    void breakText();
    /// Lays out line `line` into CurrentTextRect.
    void setTextRect(s32 line);
    /// The character index under a screen point.
    s32 getCursorPos(s32 x, s32 y);
    /// Scrolls so that the cursor's line and column are inside the frame.
    void calculateScrollPos();

    /// The text is laid out as broken lines. A password box always shows
    /// its one mask line, whatever the wrap and multi-line flags say.
    bool linesMode() const { return !PasswordBox && (WordWrap || MultiLine); }
    /// The broken line holding `pos`; 0 when the text is one line, -1 when
    /// there are no lines.
    s32 getLineFromPos(s32 pos) const;
    /// The font text is laid out and drawn with, or null.
    IGUIFont* activeFont() const;
    /// Removes the selected characters and puts the cursor where they began.
    void deleteSelection();
    void clearMarks() { MarkBegin = MarkEnd = 0; }
    /// Brings the cursor and the marks back inside a text that got shorter.
    void keepPositionsInText();
    bool hasSelection() const { return MarkBegin != MarkEnd; }
    s32 selectionStart() const { return MarkBegin < MarkEnd ? MarkBegin : MarkEnd; }
    s32 selectionEnd() const { return MarkBegin < MarkEnd ? MarkEnd : MarkBegin; }
    /// Drawn line `line` of the text and the index of its first character.
    const core::stringw& lineText(s32 line, s32& start) const;

    bool MouseMarking;
    bool Border;
    bool OverrideColorEnabled;
    s32 MarkBegin;
    s32 MarkEnd;
    video::SColor OverrideColor;
    IGUIFont* OverrideFont;
    IGUIFont* LastBreakFont;
    IOSOperator* Operator;
    u32 BlinkStartTime;
    s32 CursorPos;
    s32 HScrollPos;
    s32 VScrollPos;
    u32 Max;
    bool WordWrap;
    bool MultiLine;
    bool AutoScroll;
    bool PasswordBox;
    wchar_t PasswordChar;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
    core::array<core::stringw> BrokenText;
    core::array<s32> BrokenTextPositions;
    core::rect<s32> CurrentTextRect;
    core::rect<s32> FrameRect;
};

} // namespace gui
} // namespace zoz
