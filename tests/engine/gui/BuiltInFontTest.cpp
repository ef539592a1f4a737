/*
 * Checks the font compiled into the library at two levels. The first test reads the raw bitmap
 * bytes through two small helpers and verifies the header, palette and marker pixels. The second
 * lets a GUI environment load the same data and checks the glyphs that come out. The two are tied
 * together by the number 247, which is both the count of upper-left markers and the count of
 * sprites.
 */
#include <gtest/gtest.h>

#include "BuiltInFont.h"
#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "IGUISpriteBank.h"
#include "RecordingDriver.h"

using namespace zoz;
using namespace zoz::gui;

namespace {

// Joins four bytes, lowest first, so the result does not depend on the byte order of the machine
// or on the alignment of the offset.
u32 le32(u32 at)
{
    const u8* b = BuiltInFontData + at;
    return b[0] | (u32)b[1] << 8 | (u32)b[2] << 16 | (u32)b[3] << 24;
}

/// Palette index of a pixel of the 4-bit, bottom-up sheet.
u32 pixel(s32 x, s32 y)
{
    // A row is 128 pixels at two per byte, so 64 bytes. Rows are stored bottom first: pixel (0, 0)
    // is at 74 + 127 * 64 = 8202, the start of the last 64 bytes.
    const u8 b = BuiltInFontData[74 + (127 - y) * 64 + x / 2];
    // The left pixel of each pair is in the high four bits, so even x takes the upper half and odd
    // x the lower.
    return x % 2 ? b & 15 : b >> 4;
}

} // namespace

TEST(BuiltInFont, SheetIsA4BitBmpWithTheFivePaletteColours)
{
    // 74 bytes before the pixels plus 128 rows of 64 bytes make 8266. It is an ASSERT because the
    // reads below would leave the array if it were shorter.
    ASSERT_EQ(BuiltInFontDataSize, 8266u);
    EXPECT_EQ(BuiltInFontData[0], 'B');
    EXPECT_EQ(BuiltInFontData[1], 'M');
    EXPECT_EQ(le32(2), 8266u);
    EXPECT_EQ(le32(10), 74u) << "pixel data offset";
    EXPECT_EQ(le32(18), 128u);
    EXPECT_EQ(le32(22), 128u);
    EXPECT_EQ(BuiltInFontData[28], 4) << "bits per pixel";
    EXPECT_EQ(le32(30), 0u) << "uncompressed";
    EXPECT_EQ(le32(46), 5u) << "palette size";
    const u32 palette[5] = {0x000000, 0xff0000, 0x18ff00, 0xffff00, 0xffffff}; // RGB
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(le32(54 + i * 4), palette[i]) << "palette entry " << i; // stored B, G, R, 0

    // The first three pixels name the upper-left marker, the lower-right
    // marker and the background.
    EXPECT_EQ(pixel(0, 0), 1u);
    EXPECT_EQ(pixel(1, 0), 3u);
    EXPECT_EQ(pixel(2, 0), 0u);
    u32 upper = 0, lower = 0;
    for (s32 y = 0; y < 128; ++y)
        for (s32 x = 0; x < 128; ++x) {
            // Each comparison adds 1 when true, so the sums count the pixels of each marker
            // colour.
            upper += pixel(x, y) == 1;
            lower += pixel(x, y) == 3;
        }
    EXPECT_EQ(upper, 247u);
    EXPECT_EQ(lower, 248u) << "247 glyph corners and the colour sample at (1, 0)";
}

TEST(BuiltInFont, LoadsAsAMarkerFontOf247Glyphs)
{
    guitest::RecordingDriver* driver = new guitest::RecordingDriver();
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);
    // The environment loads it while it is built.
    CGUIFont* font = static_cast<CGUIFont*>(env->getBuiltInFont());
    ASSERT_NE(font, nullptr);

    IGUISpriteBank* bank = font->getSpriteBank();
    EXPECT_EQ(bank->getSprites().size(), 247u);
    EXPECT_EQ(bank->getPositions().size(), 247u);
    EXPECT_EQ(font->getMaxHeight(), 10);
    EXPECT_EQ(bank->getTextureCount(), 1u);
    for (u32 i = 0; i < bank->getPositions().size(); ++i)
        EXPECT_EQ(bank->getPositions()[i].getHeight(), 10) << "glyph " << i;
    // Characters 32-278 are known; the icons are the last 22 sprites.
    const wchar_t lastIcon = (wchar_t)278;
    const wchar_t firstIcon = (wchar_t)257;
    // Sprites are numbered from character 32: 278 - 32 = 246 and 257 - 32 = 225, so the icons take
    // 225 to 246, which is 22 sprites.
    EXPECT_EQ(font->getSpriteNoFromChar(&lastIcon), 246u);
    EXPECT_EQ(font->getSpriteNoFromChar(&firstIcon), 225u);
    // Glyph widths come from the markers and differ, unlike the fixed height of 10.
    EXPECT_GT(font->getDimension(L"Wide text").Width, font->getDimension(L"ii").Width);
    env->drop();
    driver->drop();
}
