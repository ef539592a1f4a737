// The online screens' resource packs, loose files of the bundle: fonts
// ("vdr_font.pak": one white glyph atlas rasterised from DejaVu Sans that the
// fourteen font sprites share), pictures ("vdr_res.pak": the menu sprite with
// a numbered placeholder per frame but the bottom bar's buttons, and the
// country flags as striped placeholders) and texts ("vdr_str.pak": numbered
// placeholder texts in the five table languages).

#include "BundleArt.h"
#include "BundleParts.h"
#include "GtxWriter.h"
#include "OnlineSpriteWriter.h"
#include "OnlineStringTableWriter.h"
#include "VdrPakWriter.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

using fixtures::Rgba8;

// Code points of the glyphs from 160 up (glyph 160 stands for what the font
// cannot show, drawn as a box).
const std::pair<int, int> kExtraGlyphs[] = {
    {161, 0xC0}, {162, 0xC1}, {163, 0xC2}, {164, 0xC3}, {165, 0xC4}, {166, 0xC8}, {167, 0xC9}, {168, 0xCA},
    {169, 0xCB}, {170, 0xCC}, {171, 0xCD}, {172, 0xCE}, {173, 0xCF}, {174, 0xD2}, {175, 0xD3}, {176, 0xD4},
    {177, 0xD5}, {178, 0xD6}, {179, 0xD9}, {180, 0xDA}, {181, 0xDB}, {182, 0xDC}, {183, 0xD1}, {184, 0xE0},
    {185, 0xE1}, {186, 0xE2}, {187, 0xE3}, {188, 0xE4}, {189, 0xE8}, {190, 0xE9}, {191, 0xEA}, {192, 0xEB},
    {193, 0xEC}, {194, 0xED}, {195, 0xEE}, {196, 0xEF}, {197, 0xF2}, {198, 0xF3}, {199, 0xF4}, {200, 0xF5},
    {201, 0xF6}, {202, 0xF9}, {203, 0xFA}, {204, 0xFB}, {205, 0xFC}, {206, 0xF1}, {207, 0xDF}, {209, 0xBF},
    {210, 0xC7}, {211, 0xE7}, {212, 0xA1}, {213, 0x20AC}, {214, 0xA3}, {215, 0xA5}, {216, 0x2122},
    {217, 0x2022}, {218, 0xB0},
};

constexpr int kGlyphs = 219;

// An RGBA ".gtx" of the canvas, rows stored bottom first as GL reads them.
std::string Gtx(const bundleart::Canvas& canvas)
{
    std::vector<Rgba8> rows;
    for (int y = canvas.height - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width; ++x)
            rows.push_back(canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)]);
    return bundleart::bytesToString(fixtures::gtxRgba(canvas.width, canvas.height, rows).bytes());
}

std::string Text(const fixtures::Bytes& b)
{
    return bundleart::bytesToString(b);
}

bool Save(const BundleArchives& bundle, const char* name, const fixtures::VdrPak& pak)
{
    if (!fixtures::saveBytes((bundle.dir / name).string(), pak.bytes())) {
        std::cerr << "make_bundle: cannot write " << (bundle.dir / name) << "\n";
        return false;
    }
    return true;
}

bool WriteFonts(BundleArchives& bundle)
{
    const float size = 14;
    const int h = bundleart::lineHeight(size, false);
    std::vector<int> codes(kGlyphs, 0);
    for (int g = 0; g < 96; ++g)
        codes[size_t(g)] = g + 32;
    codes[160] = -1;
    for (const auto& e : kExtraGlyphs)
        codes[size_t(e.first)] = e.second;

    fixtures::OnlineSprite sprite;
    sprite.frames.resize(1);
    const int atlasWidth = 512;
    int x = 0, y = 0;
    std::vector<std::pair<int, int>> at(kGlyphs);
    for (int g = 0; g < kGlyphs; ++g) {
        int w = codes[size_t(g)] > 0 ? bundleart::advance(codes[size_t(g)], size) : 0;
        if (g == 160)
            w = int(size * 0.6f);
        if (x + w > atlasWidth) {
            x = 0;
            y += h;
        }
        at[size_t(g)] = {x, y};
        sprite.modules.push_back({x, y, w, h});
        sprite.frames[0].modules.push_back({g, 0, 0, 0});
        x += w;
    }
    int atlasHeight = 64;
    while (atlasHeight < y + h)
        atlasHeight *= 2;
    bundleart::Canvas atlas(atlasWidth, atlasHeight);
    const Rgba8 white{255, 255, 255, 255};
    for (int g = 1; g < kGlyphs; ++g) {
        const auto& m = sprite.modules[size_t(g)];
        if (m.w <= 0)
            continue;
        if (codes[size_t(g)] <= 0 || !atlas.glyph(codes[size_t(g)], m.x, m.y, size, white))
            atlas.frame(m.x + 1, m.y + 2, m.w - 2, h - 4, white);
    }
    fixtures::VdrPak pak;
    pak.mode = 1;
    pak.add("font.gtx", Gtx(atlas));
    const std::string glyphs = Text(sprite.bytes());
    for (int i = 1; i <= 14; ++i)
        pak.add("font" + std::to_string(i) + ".bsprite", glyphs);
    return Save(bundle, "vdr_font.pak", pak);
}

bool WriteResources(BundleArchives& bundle)
{
    // The menu sprite: frame f is module f, a 24 x 22 cell labelled f.
    fixtures::OnlineSprite menu;
    bundleart::Canvas menuArt(512, 512);
    const int frames = 294;
    for (int f = 0; f < frames; ++f) {
        const int cx = (f % 21) * 24, cy = (f / 21) * 22;
        const Rgba8 fill{uint8_t(60 + (f * 37) % 160), uint8_t(80 + (f * 53) % 140), uint8_t(120 + (f * 29) % 120), 255};
        menuArt.fill(cx + 1, cy + 1, 22, 20, fill);
        menuArt.frame(cx + 1, cy + 1, 22, 20, Rgba8{255, 255, 255, 255});
        menuArt.text(std::to_string(f), cx + 3, cy + 4, 9, Rgba8{255, 255, 255, 255});
        menu.modules.push_back({cx + 1, cy + 1, 22, 20});
        fixtures::OnlineSpriteFrame frame;
        frame.modules = {{f, 0, 0, 0}};
        frame.w = 22;
        frame.h = 20;
        menu.frames.push_back(frame);
    }
    // Frames 8 to 11, the back and go buttons of the screens' bottom bar and
    // their pressed looks, carry their own placement at the bar's corners,
    // (12, 251) and (406, 251), as screens paint them at (0, 0) and take
    // their touch regions from the frames' sizes: plates with an arrow under
    // a clear band where the bar's captions sit, below the numbered cells of
    // the atlas.
    for (int f = 8; f < 12; ++f) {
        const int w = 60, h = 56, band = 14, cx = (f - 8) * 64, cy = 316;
        const bool pressed = f % 2 == 1, back = f < 10;
        const int top = cy + band, middle = top + (h - band) / 2;
        menuArt.fill(cx, top, w, h - band, pressed ? Rgba8{120, 170, 230, 255} : Rgba8{50, 90, 150, 255});
        menuArt.frame(cx, top, w, h - band, Rgba8{255, 255, 255, 255});
        menuArt.frame(cx + 1, top + 1, w - 2, h - band - 2, Rgba8{255, 255, 255, 255});
        // An arrow pointing left (back) or right (go), 28 pixels long.
        for (int i = 0; i < 14; ++i) {
            const int x = back ? cx + 16 + i : cx + w - 17 - i;
            menuArt.fill(x, middle - i, 1, 2 * i + 1, Rgba8{255, 255, 255, 255});
        }
        menuArt.fill(back ? cx + 30 : cx + 16, middle - 4, 14, 9, Rgba8{255, 255, 255, 255});
        menu.modules[size_t(f)] = {cx, cy, w, h};
        fixtures::OnlineSpriteFrame& frame = menu.frames[size_t(f)];
        frame.modules = {{f, back ? 12 : 406, 251, 0}};
        frame.w = w;
        frame.h = h;
    }
    // The flags: three stripes each, in colours of their own.
    fixtures::OnlineSprite flags;
    bundleart::Canvas flagArt(256, 128);
    for (int f = 0; f < 83; ++f) {
        const int cx = (f % 12) * 21, cy = (f / 12) * 15;
        for (int s = 0; s < 3; ++s) {
            const int k = f * 3 + s;
            flagArt.fill(cx, cy + s * 5, 20, 5,
                         Rgba8{uint8_t((k * 97) % 256), uint8_t((k * 57 + 80) % 256), uint8_t((k * 31 + 160) % 256), 255});
        }
        flags.modules.push_back({cx, cy, 20, 15});
        fixtures::OnlineSpriteFrame frame;
        frame.modules = {{f, 0, 0, 0}};
        frame.w = 20;
        frame.h = 15;
        flags.frames.push_back(frame);
    }
    fixtures::VdrPak pak;
    pak.mode = 1;
    pak.add("menu.bsprite", Text(menu.bytes()));
    pak.add("menu.gtx", Gtx(menuArt));
    pak.add("flag.bsprite", Text(flags.bytes()));
    pak.add("flag.gtx", Gtx(flagArt));
    return Save(bundle, "vdr_res.pak", pak);
}

bool WriteStrings(BundleArchives& bundle)
{
    const std::pair<const char*, const char*> tables[] = {
        {"EN", "Text"}, {"DE", "Text"}, {"FR", "Texte"}, {"IT", "Testo"}, {"SP", "Texto"}};
    fixtures::VdrPak pak;
    pak.mode = 1;
    for (const auto& t : tables) {
        fixtures::OnlineStringTable table;
        for (int id = 0; id <= 244; ++id)
            table.strings.push_back(std::string(t.second) + " " + std::to_string(id));
        pak.add(std::string(t.first) + ".off", Text(table.offsets()));
        pak.add(std::string(t.first) + ".bin", Text(table.texts()));
    }
    return Save(bundle, "vdr_str.pak", pak);
}

bool WriteOnlinePacks(BundleArchives& bundle)
{
    return bundleart::fontsAvailable() && WriteFonts(bundle) && WriteResources(bundle) && WriteStrings(bundle);
}

RegisterBundlePart part("online_packs", &WriteOnlinePacks);

} // namespace
