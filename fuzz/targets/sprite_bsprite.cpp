// .bsprite sprite files: parses the bytes, then paints every animation
// frame (flat and in the world) and frame record and measures a string,
// without a video driver.

#include "FuzzSeeds.h"
#include "FuzzTarget.h"

#include "ASprite.h"
#include "SpriteWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ASprite* sprite = new ASprite;
    sprite->Load(data, int(size));
    for (int a = 0; a < sprite->GetAnimCount(); ++a)
        for (int f = 0; f < sprite->GetAFrames(a); ++f) {
            sprite->PaintAFrame(a, f, 10, 10, f & 3, 0, 0, 255, 0, 100, 100, nullptr);
            sprite->PaintAFrame3D(a, f, zoz::core::vector3df(0, 0, 0), f & 3, true, 1.0f, 1.0f);
        }
    for (int f = 0; f < sprite->GetFrameCount(); ++f)
        for (int r = 0; r < sprite->GetFModuleCount(f) + 2; ++r)
            sprite->PaintFModule(f, r, 0, 0, 1, 0, 0, 255, 0, 100, 100, nullptr);
    // Font glyphs: records of frame 0 past its own count.
    for (int r = sprite->GetFModuleCount(0); r < sprite->GetFModuleRecordCount(); ++r)
        sprite->PaintFModule(0, r, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    sprite->LoadCharacterMap();
    wchar_t text[] = L"Fuzz ^1 text\nwith \\0 lines_and|words";
    sprite->GetStringSize(text, -1, -1, false, true);
    sprite->WrapText(text, 40);
    sprite->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    std::vector<std::string> seeds;
    SpriteDesc d;
    d.textureIndexByte = true;
    d.modules = {{0, 0, 2, 3, 10, 8}, {0xFE, 0, 0, 0, 5, 6, 0x112233}, {0xFF}, {0xF9}};
    SpriteFModule a;
    a.index = 0;
    a.dx = 3;
    SpriteFModule nested;
    nested.index = 0;
    nested.nested = true;
    d.frames = {{{a}}, {{a, nested}}};
    d.anims = {{{{0, 2, 1, 1, 0}, {1, 3, 0, 0, 1}}}};
    auto add = [&](const SpriteDesc& s) {
        const Bytes b = makeSprite(s);
        seeds.emplace_back(b.begin(), b.end());
    };
    add(d);
    SpriteDesc v4 = d;
    v4.version = 0x04DF;
    v4.extension = true;
    add(v4);
    SpriteDesc shortForms = d;
    shortForms.longFModules = false;
    shortForms.moduleXY = 1;
    shortForms.moduleWHShort = false;
    shortForms.frameCountByte = true;
    shortForms.animCountByte = true;
    shortForms.longAFrames = true;
    shortForms.secondFrameTable = true;
    shortForms.frameExtraByte = true;
    add(shortForms);
    std::vector<FontGlyph> glyphs(64, FontGlyph{0, 0, 5, 9, 0});
    add(makeFontDesc(glyphs, 1));
    // Every field of the first at 0, 1, the largest and the most negative.
    addFieldSeeds(seeds, seeds.front());
    // Frames and animations that name modules, frames and nested frames
    // beyond their tables, themselves, and at the largest indices.
    SpriteDesc wild = d;
    SpriteFModule far;
    far.index = 0xFFFF;
    SpriteFModule self;
    self.index = 1;
    self.nested = true;
    wild.frames = {{{far}}, {{self, self}}, {}};
    wild.anims = {{{{0xFF, 0xFF, 0, 0, 0xFF}, {2, 0, 0, 0, 0}}}, {}};
    add(wild);
    SpriteDesc none;
    none.forceSections = true;
    add(none);
    // Shared frames that fan out: within the paint budget, and far past it at
    // the deepest nesting that loads, over modules and over an empty frame;
    // a shared frame named near the top and deep down.
    add(makeFanOutDesc(4, 15));
    add(makeFanOutDesc(8, 255));
    SpriteDesc hollow = makeFanOutDesc(9, 255);
    hollow.frames.back().modules.clear();
    add(hollow);
    SpriteDesc deep = makeFanOutDesc(8, 1);
    for (int i = 0; i < 2; ++i) {
        SpriteFModule link;
        link.nested = true;
        link.index = i == 0 ? int(deep.frames.size()) + 1 : 0;
        deep.frames.push_back({{link}});
    }
    add(deep);
    SpriteDesc wide = makeFanOutDesc(2, 255);
    SpriteFModule top;
    top.index = 0;
    top.nested = true;
    for (int i = 0; i < 20; ++i)
        wide.frames.push_back({{top}});
    add(wide);
    return seeds;
}
