// The sample bundle's sprites 0-21 and the iris mask: every frame is one
// module, a coloured tile labelled with the sprite's name and the frame's
// number; animation k plays frames 4k to 4k + 3. The splash and title
// sprites begin with a full-screen card.

#include "BundleArt.h"
#include "BundleParts.h"
#include "SpriteWriter.h"

#include <string>

namespace {

using fixtures::Rgba8;

struct SpriteArt {
    const char* name;
    int frames;
    bool card;
};

const SpriteArt kSprites[22] = {
    {"menu", 96, false},   {"hint", 64, false},        {"ray_mm", 16, false},  {"splash", 16, true},
    {"street", 16, false}, {"level", 64, false},       {"mist", 8, false},     {"wind", 8, false},
    {"menu1", 136, false},  {"level_a", 64, false},     {"level_b", 64, false}, {"qte", 32, false},
    {"attack_fail", 8, false}, {"curtain", 8, false},  {"HUD1", 160, false},   {"HUD2", 96, false},
    {"language", 16, false}, {"minigame", 64, false},  {"achievement", 32, false}, {"moregame", 8, false},
    {"helix", 16, false},  {"tk_title", 16, true},
};

const int kCellW = 40;
const int kCellH = 24;
const int kColumns = 12;

Rgba8 tint(int sprite, int frame)
{
    const uint8_t r = uint8_t(60 + (sprite * 53) % 150);
    const uint8_t g = uint8_t(60 + (sprite * 97 + frame * 7) % 150);
    const uint8_t b = uint8_t(60 + (sprite * 31 + frame * 13) % 150);
    return {r, g, b, 255};
}

void writeSprite(BundleArchives& bundle, int id, const SpriteArt& art)
{
    const int top = art.card ? 320 : 0;
    const int rows = (art.frames + kColumns - 1) / kColumns;
    bundleart::Canvas atlas(art.card ? 480 : kColumns * kCellW, top + rows * kCellH);
    fixtures::SpriteDesc desc;
    desc.animCountByte = true;
    for (int f = 0; f < art.frames; ++f) {
        fixtures::SpriteModule m;
        if (art.card && f == 0) {
            m = {0, 0, 0, 0, 480, 320};
            atlas.fill(0, 0, 480, 320, {20, 40, 70, 255});
            atlas.frame(8, 8, 464, 304, {230, 200, 120, 255});
            const std::string title = "THORSK";
            const int w = atlas.text(title, 0, -200, 64, {0, 0, 0, 0}, true); // measure
            atlas.text(title, (480 - w) / 2, 110, 64, {240, 210, 130, 255}, true);
            const int w2 = atlas.text(art.name, 0, -200, 16, {0, 0, 0, 0});
            atlas.text(art.name, (480 - w2) / 2, 200, 16, {200, 200, 220, 255});
        } else {
            const int x = (f % kColumns) * kCellW;
            const int y = top + (f / kColumns) * kCellH;
            m = {0, 0, x, y, kCellW, kCellH};
            atlas.fill(x + 1, y + 1, kCellW - 2, kCellH - 2, tint(id, f));
            atlas.frame(x, y, kCellW, kCellH, {255, 255, 255, 255});
            atlas.text(std::to_string(f), x + 4, y + 3, 14, {255, 255, 255, 255}, true);
        }
        desc.modules.push_back(m);
        fixtures::SpriteFModule r;
        r.index = f;
        desc.frames.push_back({{r}});
    }
    for (int a = 0; a * 4 < art.frames; ++a) {
        fixtures::SpriteAnim anim;
        for (int k = 0; k < 4 && a * 4 + k < art.frames; ++k)
            anim.frames.push_back({a * 4 + k, 2, 0, 0, 0});
        desc.anims.push_back(anim);
    }
    const std::string base = std::string("Sprites/") + art.name;
    bundle.add("sprite.bar", base + ".bsprite", bundleart::bytesToString(fixtures::makeSprite(desc)));
    bundle.add("sprite.bar", base + ".tga", bundleart::bytesToString(atlas.tga()));
}

// The iris mask: black with a transparent disc.
void writeIrisMask(BundleArchives& bundle)
{
    const int n = 64;
    bundleart::Canvas mask(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.f;
            const float dy = y + 0.5f - n / 2.f;
            const bool inside = dx * dx + dy * dy < (n / 2.f) * (n / 2.f);
            mask.pixels[size_t(y * n + x)] = {0, 0, 0, uint8_t(inside ? 0 : 255)};
        }
    }
    bundle.add("sprite.bar", "Sprites/s.tga", bundleart::bytesToString(mask.tga()));
}

bool writeSprites(BundleArchives& bundle)
{
    if (!bundleart::fontsAvailable())
        return false;
    for (int id = 0; id < 22; ++id)
        writeSprite(bundle, id, kSprites[id]);
    writeIrisMask(bundle);
    return true;
}

RegisterBundlePart part("sprites", &writeSprites);

} // namespace
