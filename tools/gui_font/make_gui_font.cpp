// Draws the GUI's built-in font sheet and writes it as a C++ source file
// holding the bytes of a 4-bit BMP (128 x 128, five-colour palette).
//
// The sheet is a marker-pixel font: every glyph is 10 pixels high, its
// upper-left pixel carries the upper-left marker colour and the pixel just
// past its lower-right corner the lower-right marker colour. Pixel (0, 0)
// (the space's upper-left marker) gives the upper-left marker colour, pixel
// (1, 0) the lower-right one and pixel (2, 0) the background. Glyphs 0-224
// are the characters 32-256 rasterised from DejaVu Sans; glyphs 225-246 are
// icons drawn here.
//
// Control characters 127-159 are empty glyphs 3 pixels wide.
//
// Usage: make_gui_font <font.ttf> <output.cpp>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

const int Size = 128;
const int GlyphHeight = 10;
const int LinePitch = GlyphHeight + 1; // one row for the lower-right markers
const int FontGlyphs = 225;            // characters 32-256
const int IconGlyphs = 22;             // characters 257-278
const int IconWidth = 9;

enum Palette : uint8_t { Black = 0, Red = 1, Green = 2, Yellow = 3, White = 4 };
const uint8_t PaletteRGB[5][3] = {{0, 0, 0}, {255, 0, 0}, {24, 255, 0}, {255, 255, 0}, {255, 255, 255}};
const uint8_t UpperLeftMarker = Red;
const uint8_t LowerRightMarker = Yellow;

struct Sheet {
    uint8_t px[Size][Size] = {};
    void set(int x, int y, uint8_t c)
    {
        if (x >= 0 && x < Size && y >= 0 && y < Size)
            px[y][x] = c;
    }
};

struct Glyph {
    int width;
    std::vector<uint8_t> ink; // width x GlyphHeight, palette indices
};

Glyph rasterise(const stbtt_fontinfo& font, float scale, int baseline, int codepoint)
{
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, codepoint, &advance, &bearing);
    Glyph g;
    g.width = (int)std::lround(advance * scale);
    if (g.width < 3)
        g.width = 3;
    g.ink.assign((size_t)g.width * GlyphHeight, Black);
    // Control characters have no picture; they stay narrow and empty.
    if (codepoint >= 127 && codepoint < 160) {
        g.width = 3;
        g.ink.assign((size_t)g.width * GlyphHeight, Black);
        return g;
    }
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, codepoint, &w, &h, &xoff, &yoff);
    if (bitmap) {
        const int left = (int)std::lround(bearing * scale);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int gx = left + x, gy = baseline + yoff + y;
                if (bitmap[y * w + x] > 110 && gx >= 0 && gx < g.width && gy >= 0 && gy < GlyphHeight)
                    g.ink[(size_t)gy * g.width + gx] = White;
            }
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return g;
}

/// Simple window and cursor pictures, one per icon number.
Glyph icon(int n)
{
    Glyph g;
    g.width = IconWidth;
    g.ink.assign((size_t)g.width * GlyphHeight, Black);
    auto dot = [&](int x, int y, uint8_t c = White) {
        if (x >= 0 && x < g.width && y >= 0 && y < GlyphHeight)
            g.ink[(size_t)y * g.width + x] = c;
    };
    const uint8_t c = (n % 2) ? Green : White;
    switch (n % 11) {
    case 0: // cross
        for (int i = 0; i < 6; ++i) {
            dot(1 + i, 2 + i, c);
            dot(6 - i, 2 + i, c);
        }
        break;
    case 1: // two boxes
        for (int i = 0; i < 5; ++i) {
            dot(1 + i, 4, c), dot(1 + i, 8, c), dot(1, 4 + i, c), dot(5, 4 + i, c);
            dot(3 + i, 2, c), dot(7, 2 + i, c);
        }
        break;
    case 2: // box
        for (int i = 0; i < 6; ++i)
            dot(1 + i, 2, c), dot(1 + i, 7, c), dot(1, 2 + i, c), dot(6, 2 + i, c), dot(1 + i, 3, c);
        break;
    case 3: // bar
        for (int i = 0; i < 6; ++i)
            dot(1 + i, 7, c), dot(1 + i, 8, c);
        break;
    case 4: // up
    case 5: // down
        for (int r = 0; r < 4; ++r)
            for (int i = -r; i <= r; ++i)
                dot(4 + i, n % 11 == 4 ? 3 + r : 7 - r, c);
        break;
    case 6: // left
    case 7: // right
        for (int r = 0; r < 4; ++r)
            for (int i = -r; i <= r; ++i)
                dot(n % 11 == 6 ? 2 + r : 6 - r, 5 + i, c);
        break;
    case 8: // check mark
        for (int i = 0; i < 3; ++i)
            dot(1 + i, 5 + i, c);
        for (int i = 0; i < 5; ++i)
            dot(4 + i, 6 - i, c);
        break;
    case 9: // plus
        for (int i = 0; i < 7; ++i)
            dot(1 + i, 5, c), dot(4, 2 + i, c);
        break;
    default: // filled dot
        for (int y = 3; y < 8; ++y)
            for (int x = 2; x < 7; ++x)
                if ((x - 4) * (x - 4) + (y - 5) * (y - 5) <= 5)
                    dot(x, y, c);
        break;
    }
    return g;
}

/// Places the glyphs line by line; false when they do not fit the sheet.
bool layout(const std::vector<Glyph>& glyphs, Sheet& sheet)
{
    sheet = Sheet();
    int x = 0, y = 0;
    for (const Glyph& g : glyphs) {
        // The lower-right marker sits at x + width, which must stay inside.
        if (x + g.width >= Size) {
            x = 0;
            y += LinePitch;
        }
        if (y + GlyphHeight >= Size)
            return false;
        for (int gy = 0; gy < GlyphHeight; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                sheet.set(x + gx, y + gy, g.ink[(size_t)gy * g.width + gx]);
        sheet.set(x, y, UpperLeftMarker);
        sheet.set(x + g.width, y + GlyphHeight, LowerRightMarker);
        x += g.width;
    }
    // The space's pixels after its marker name the other two colours.
    sheet.set(1, 0, LowerRightMarker);
    sheet.set(2, 0, Black);
    return true;
}

void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

std::vector<uint8_t> bmp(const Sheet& sheet)
{
    const uint32_t rowBytes = Size / 2;
    const uint32_t dataOffset = 14 + 40 + 5 * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, dataOffset + rowBytes * Size);
    put32(b, 0);
    put32(b, dataOffset);
    put32(b, 40);
    put32(b, Size);
    put32(b, Size);
    put16(b, 1);
    put16(b, 4);
    put32(b, 0); // no compression
    put32(b, rowBytes * Size);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 5);
    put32(b, 5);
    for (const auto& rgb : PaletteRGB) {
        b.push_back(rgb[2]);
        b.push_back(rgb[1]);
        b.push_back(rgb[0]);
        b.push_back(0);
    }
    for (int y = Size - 1; y >= 0; --y) // rows bottom-up
        for (int x = 0; x < Size; x += 2)
            b.push_back(uint8_t(sheet.px[y][x] << 4 | sheet.px[y][x + 1]));
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output.cpp>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "%s: cannot read font %s\n", argv[0], argv[1]);
        return 1;
    }

    // The largest pixel size at which every glyph fits the sheet.
    Sheet sheet;
    bool placed = false;
    for (float px = 11.f; px >= 6.f && !placed; px -= 0.5f) {
        const float scale = stbtt_ScaleForPixelHeight(&font, px);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
        const int baseline = (int)std::lround(ascent * scale);
        std::vector<Glyph> glyphs;
        for (int i = 0; i < FontGlyphs; ++i)
            glyphs.push_back(rasterise(font, scale, baseline, 32 + i));
        for (int i = 0; i < IconGlyphs; ++i)
            glyphs.push_back(icon(i));
        placed = layout(glyphs, sheet);
    }
    if (!placed) {
        std::fprintf(stderr, "%s: glyphs do not fit the sheet\n", argv[0]);
        return 1;
    }

    const std::vector<uint8_t> data = bmp(sheet);
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    std::fprintf(out, "// Generated by make_gui_font from DejaVu Sans; do not edit.\n"
                      "#include \"BuiltInFont.h\"\n\nnamespace zoz {\nnamespace gui {\n\n"
                      "const u8 BuiltInFontData[] = {");
    for (size_t i = 0; i < data.size(); ++i)
        std::fprintf(out, "%s0x%02x,", i % 16 ? " " : "\n    ", data[i]);
    std::fprintf(out, "\n};\n\nconst u32 BuiltInFontDataSize = %zu;\n\n} // namespace gui\n} // namespace zoz\n",
                 data.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
