// The sample bundle's fonts: the twelve Latin fonts and the nine map fonts
// of Korean, Japanese and Chinese, rasterised from DejaVu Sans. A font's
// frame 0 holds one record per glyph; glyph k is module k.

#include "BundleArt.h"
#include "BundleParts.h"
#include "SpriteWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using fixtures::Rgba8;

struct FontStyle {
    const char* name;
    Rgba8 colour;
    float size;
    bool bold;
    bool png;
};

const FontStyle kLatin[] = {
    {"font_thorsk", {255, 236, 160, 255}, 16, true, false},
    {"font_brown_game", {150, 90, 40, 255}, 16, true, false},
    {"font_white_game", {255, 255, 255, 255}, 16, false, false},
    {"font_green_game", {90, 200, 80, 255}, 16, true, false},
    {"font_thorsk_black", {0, 0, 0, 255}, 16, true, false},
    {"font_thorsk_yellow", {255, 220, 0, 255}, 16, true, false},
    {"font_thorsk_shine", {255, 255, 200, 255}, 16, true, false},
    {"font_thorsk_black_small", {0, 0, 0, 255}, 11, false, false},
    {"font_thorsk_black_small_shine", {60, 60, 60, 255}, 11, false, false},
    {"font_thorsk_loading", {255, 255, 255, 255}, 14, false, false},
    {"font_thorsk_result", {255, 160, 40, 255}, 18, true, false},
    {"font_thorsk_red", {220, 40, 30, 255}, 16, true, false},
};

// The glyph tables the game gives its map fonts: the space to '@', then the
// language's own characters in order, up to the table's size.
struct MapFont {
    FontStyle style;
    int entries;
    std::vector<std::pair<int, int>> ranges;
};

std::vector<int> codePoints(const MapFont& m)
{
    std::vector<int> out;
    for (int c = 0x20; c <= 0x40 && int(out.size()) < m.entries; ++c)
        out.push_back(c);
    for (const auto& r : m.ranges)
        for (int c = r.first; c <= r.second && int(out.size()) < m.entries; ++c)
            out.push_back(c);
    return out;
}

const std::vector<std::pair<int, int>> kKorean = {{0xAC00, 0xD7A3}};
const std::vector<std::pair<int, int>> kJapanese = {{0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FFF}};
const std::vector<std::pair<int, int>> kChinese = {{0x3002, 0x3002}, {0x4E00, 0x9FFF}};

const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kBlack{0, 0, 0, 255};

const MapFont kMapFonts[] = {
    {{"JP_font_thorsk", kWhite, 16, true, true}, 115, kJapanese},
    {{"JP_font_thorsk_black", kBlack, 16, true, true}, 91, kJapanese},
    {{"JP_font_thorsk_loading", kWhite, 14, false, true}, 705, kJapanese},
    {{"KR_font_thorsk", kWhite, 16, true, true}, 101, kKorean},
    {{"KR_font_thorsk_black", kBlack, 16, true, true}, 96, kKorean},
    {{"KR_font_thorsk_loading", kWhite, 14, false, true}, 702, kKorean},
    {{"SR_font_thorsk", kWhite, 16, true, true}, 94, kChinese},
    {{"SR_font_thorsk_black", kBlack, 16, true, true}, 86, kChinese},
    {{"SR_font_thorsk_loading", kWhite, 14, false, true}, 983, kChinese},
};

// The result menus draw numbers straight from a Latin font's modules: the
// character c as module c + 5, the "x" before a count as module 24, the time
// separator as module 67 and the level separator as module 74. So glyph k
// of a Latin font is module k + 5, modules 24, 67 and 74 hold the
// multiplication sign, ':' and '/', and the glyphs those displace (and the
// last five, past the 256 modules a glyph record can name) take the modules
// of control characters, which text draws as the space (glyph 0, module 0,
// which still gives the space's width and the line's height). The glyph
// records point at their modules, so text draws as before.
void layOutNumberModules(fixtures::SpriteDesc& desc)
{
    const std::vector<fixtures::SpriteModule> glyphs = desc.modules;
    std::vector<fixtures::SpriteFModule>& records = desc.frames[0].modules;
    std::vector<fixtures::SpriteModule> modules(glyphs.size(), glyphs[0]);
    const auto place = [&](int glyph, int module) {
        modules[size_t(module)] = glyphs[size_t(glyph)];
        records[size_t(glyph)].index = module;
    };
    for (int k = 1; k < 32; ++k)
        records[size_t(k)].index = 0;
    for (int k = 32; k + 5 < int(glyphs.size()); ++k)
        place(k, k + 5);
    modules[24] = glyphs[0xD7];
    modules[67] = glyphs[':'];
    modules[74] = glyphs['/'];
    int spare = 6;
    for (int k : {62, 69, 251, 252, 253, 254, 255})
        place(k, spare++);
    desc.modules = modules;
}

// Lays the glyphs of `codes` out in rows of an atlas and writes the font.
// The text routines place a line's glyphs 23 pixels (map fonts 18) above the
// point they are given; the glyph records bring them most of the way back
// down, so that a line centred on a menu item's point sits in the item's
// touch region and a line at the top of the screen stays on it. Dark fonts
// get a light rim so that they read on the dark menus as well as on plates.
void writeFont(BundleArchives& bundle, const FontStyle& style, const std::vector<int>& codes, bool mapFont)
{
    const int h = bundleart::lineHeight(style.size, style.bold);
    const int atlasWidth = 512;
    std::vector<fixtures::FontGlyph> glyphs;
    int x = 0, y = 0;
    for (size_t k = 0; k < codes.size(); ++k) {
        int w = bundleart::advance(codes[k], style.size, style.bold);
        if (k == 0 && !mapFont)
            w = bundleart::advance(' ', style.size, style.bold); // module 0 gives the space its width
        else if (w == 0 && (mapFont || codes[k] == 4))
            w = int(style.size * 0.6f); // a box where the font has no glyph
        if (x + w > atlasWidth) {
            x = 0;
            y += h;
        }
        glyphs.push_back({x, y, w, h, 0});
        x += w;
    }
    bundleart::Canvas atlas(atlasWidth, y + h);
    for (size_t k = 0; k < codes.size(); ++k) {
        const fixtures::FontGlyph& g = glyphs[k];
        if (g.w <= 0 || (k == 0 && !mapFont))
            continue;
        const fixtures::Rgba8 c = style.colour;
        if (c.r + c.g + c.b < 200) {
            const fixtures::Rgba8 rim{ 250, 236, 200, 255 };
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox)
                    if (ox || oy)
                        atlas.glyph(codes[k], g.x + ox, g.y + oy, style.size, rim, style.bold);
        }
        if (!atlas.glyph(codes[k], g.x, g.y, style.size, style.colour, style.bold) && codes[k] >= 0x20)
            atlas.frame(g.x + 1, g.y + 2, g.w - 2, h - 4, style.colour);
    }
    fixtures::SpriteDesc desc = fixtures::makeFontDesc(glyphs, 1);
    for (fixtures::SpriteFModule& r : desc.frames[0].modules)
        r.dy = mapFont ? 1 : 6;
    if (!mapFont)
        layOutNumberModules(desc);
    const std::string base = std::string("Sprites/") + style.name;
    bundle.add("sprite.bar", base + ".bsprite", bundleart::bytesToString(fixtures::makeSprite(desc)));
    bundle.add("sprite.bar", base + (style.png ? ".png" : ".tga"),
               bundleart::bytesToString(style.png ? atlas.png() : atlas.tga()));
}

bool writeFonts(BundleArchives& bundle)
{
    if (!bundleart::fontsAvailable())
        return false;
    std::vector<int> latin(256);
    for (int c = 0; c < 256; ++c)
        latin[size_t(c)] = c;
    for (const FontStyle& style : kLatin)
        writeFont(bundle, style, latin, false);
    for (const MapFont& m : kMapFonts)
        writeFont(bundle, m.style, codePoints(m), true);
    return true;
}

RegisterBundlePart part("fonts", &writeFonts);

} // namespace
