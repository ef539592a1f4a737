#pragma once

// A font whose glyphs are sprites of a sprite bank.

#include "IGUIFont.h"

namespace zoz {
namespace gui {

class IGUISpriteBank;

class IGUIFontBitmap : public IGUIFont {
public:
    EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
    /// The bank holding the glyphs (no reference added).
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    /// The sprite that draws the character.
    virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;
};

} // namespace gui
} // namespace zoz
