#pragma once

// A view that shows one line of text: the text (UTF-8), its colour, the
// size of the system font it is set in, and its alignment.

#include "UIView.h"

#include <string>

namespace host {

enum NSTextAlignment {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
};

class UILabel : public UIView {
public:
    explicit UILabel(CGRect frame) : UIView(frame) {}

    const std::string& text() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }
    UIColor textColor() const { return m_textColor; }
    void setTextColor(UIColor color) { m_textColor = color; }
    /// Size in points of the system font the text is set in.
    float fontSize() const { return m_fontSize; }
    void setSystemFontOfSize(float size) { m_fontSize = size; }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; }

private:
    std::string m_text;
    UIColor m_textColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fontSize = 17.0f;
    NSTextAlignment m_alignment = NSTextAlignmentLeft;
};

} // namespace host
