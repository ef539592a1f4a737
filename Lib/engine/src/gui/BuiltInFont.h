#pragma once

// The built-in font sheet: a 4-bit BMP of 128 x 128 pixels holding a
// marker-pixel font of the characters 32-278 (278 down from 257 are icons).
// The bytes are drawn at build time from a free font.

#include "zozTypes.h"

namespace zoz {
namespace gui {

extern const u8 BuiltInFontData[];
extern const u32 BuiltInFontDataSize;

} // namespace gui
} // namespace zoz
