// Loading .bsprite files: every version and record form gives the same
// sprite, and damaged files are refused whole.

#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

using namespace spritetest;
using fixtures::SpriteDesc;

namespace {

// Two image modules on two textures, a filled rectangle; frame 1 holds a
// mirrored module and frame 0 nested upside down; one animation of two frames.
SpriteDesc sample()
{
    SpriteDesc d;
    d.textureIndexByte = true;
    d.modules = {{0, 0, 2, 3, 10, 8, 0}, {0, 1, 0, 0, 4, 4, 0}, {0xFE, 0, 0, 0, 5, 6, 0x00332211}};
    fixtures::SpriteFModule m0;
    m0.index = 0;
    m0.dx = 1;
    m0.dy = 2;
    fixtures::SpriteFModule m1;
    m1.index = 1;
    m1.dx = -3;
    m1.dy = 4;
    m1.flags = 1;
    fixtures::SpriteFModule nested;
    nested.index = 0;
    nested.nested = true;
    nested.dx = 10;
    nested.flags = 2;
    d.frames = {{{m0}}, {{m1, nested}}};
    d.anims = {{{{0, 2, 1, -1, 0}, {1, 3, 0, 0, 0}}}};
    return d;
}

struct Form {
    const char* name;
    void (*apply)(SpriteDesc&);
    int fmoduleStride;
    int aframeStride;
};

const Form kForms[] = {
    {"3DF long records", [](SpriteDesc&) {}, 6, 5},
    {"5DF long records", [](SpriteDesc& d) { d.version = 0x05DF; }, 6, 5},
    {"4DF without extension", [](SpriteDesc& d) { d.version = 0x04DF; }, 6, 5},
    {"4DF extended 12-byte records", [](SpriteDesc& d) { d.version = 0x04DF; d.extension = true; }, 12, 5},
    {"4-byte records", [](SpriteDesc& d) { d.longFModules = false; }, 4, 5},
    {"4-byte extended records",
     [](SpriteDesc& d) { d.version = 0x04DF; d.extension = true; d.longFModules = false; }, 10, 5},
    {"7-byte animation frames", [](SpriteDesc& d) { d.longAFrames = true; }, 6, 7},
    {"byte counts", [](SpriteDesc& d) { d.frameCountByte = true; d.animCountByte = true; }, 6, 5},
    {"no frame rectangles", [](SpriteDesc& d) { d.frameRects = false; }, 6, 5},
    {"second frame table and extra byte",
     [](SpriteDesc& d) { d.secondFrameTable = true; d.frameExtraByte = true; }, 6, 5},
    {"byte module coordinates and sizes", [](SpriteDesc& d) { d.moduleXY = 1; d.moduleWHShort = false; }, 6, 5},
};

TEST(SpriteLoad, EveryVersionAndRecordFormGivesTheSameSprite)
{
    for (const Form& form : kForms) {
        DriverScope scope;
        scope.driver->makeTexture("t0", 32, 16);
        scope.driver->makeTexture("t1", 8, 8);
        SpriteDesc d = sample();
        form.apply(d);
        ASprite* s = scope.makeSprite(d, "t0;t1");
        SCOPED_TRACE(form.name);
        EXPECT_EQ(3, s->GetModuleCount());
        EXPECT_EQ(2, s->GetFrameCount());
        EXPECT_EQ(3, s->GetFModuleRecordCount());
        EXPECT_EQ(2, s->GetAFrameCount());
        EXPECT_EQ(1, s->GetAnimCount());
        EXPECT_EQ(form.fmoduleStride, s->GetFModuleStride());
        EXPECT_EQ(form.aframeStride, s->GetAFrameStride());
        EXPECT_EQ(2, s->GetTextureCount());
        EXPECT_EQ(2, s->GetFModuleCount(1));
        EXPECT_EQ(3, s->GetAFrameTime(0, 1));

        // The record fields are read from the right places in every form.
        s->PaintAFrame(0, 1, 100, 100, 0, 0, 0, 255, 0, 100, 100, nullptr);
        ASSERT_EQ(2u, scope.driver->draws.size());
        const Box a = boxOf(scope.driver->draws[0]);
        EXPECT_EQ(scope.driver->getTexture("t1"), scope.driver->draws[0].texture);
        EXPECT_FLOAT_EQ(97, a.l);
        EXPECT_FLOAT_EQ(104, a.t);
        EXPECT_FLOAT_EQ(101, a.r);
        EXPECT_FLOAT_EQ(108, a.b);
        const Box b = boxOf(scope.driver->draws[1]);
        EXPECT_FLOAT_EQ(111, b.l); // nested frame: 100 + 10 + 1
        EXPECT_FLOAT_EQ(90, b.t);  // mirrored vertically: 100 - 2 - 8
        EXPECT_FLOAT_EQ(121, b.r);
        EXPECT_FLOAT_EQ(98, b.b);
        s->drop();
    }
}

TEST(SpriteLoad, HeaderAndModuleKinds)
{
    DriverScope scope;
    struct Case {
        const char* name;
        SpriteDesc desc;
        int modules;
        int width0; // width of module 0 as stored
        int height0;
    };
    SpriteDesc unknown = sample();
    unknown.version = 0x06DF;
    SpriteDesc shortRect;
    shortRect.moduleWHShort = false;
    shortRect.modules = {{0xFE, 0, 0, 0, 5, 6, 0x123456}};
    SpriteDesc skipped;
    skipped.modules = {{0xFF}, {0xFD}, {0xFC}, {0xFB}, {0xFA}, {0xF9}, {0x42}, {0, 0, 1, 1, 7, 9}};
    SpriteDesc skippedShort = skipped;
    skippedShort.moduleWHShort = false;
    SpriteDesc noCoords;
    noCoords.moduleXY = 0;
    noCoords.modules = {{0, 0, 0, 0, 3, 4}};
    const Case cases[] = {
        {"unknown version: empty", unknown, 0, 0, 0},
        {"short filled rectangle keeps its kind but no size", shortRect, 1, 0, 0},
        {"skipped kinds consume their bodies", skipped, 8, 0, 0},
        {"skipped kinds, short bodies", skippedShort, 8, 0, 0},
        {"no coordinates", noCoords, 1, 3, 4},
    };
    for (const Case& c : cases) {
        ASprite* s = scope.makeSprite(c.desc);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.modules, s->GetModuleCount());
        EXPECT_EQ(c.width0, s->GetModuleWidth(0));
        EXPECT_EQ(c.height0, s->GetModuleHeight(0));
        s->drop();
    }
    // The module after the skipped kinds is read whole.
    ASprite* s = scope.makeSprite(skipped);
    EXPECT_EQ(7, s->GetModuleWidth(7));
    EXPECT_EQ(9, s->GetModuleHeight(7));
    s->drop();
    s = scope.makeSprite(skippedShort);
    EXPECT_EQ(7, s->GetModuleWidth(7));
    s->drop();
}

TEST(SpriteLoad, TextureListAndMissingFiles)
{
    DriverScope scope;
    scope.driver->makeTexture("a", 4, 4);
    ASprite* s = scope.makeSprite(sample(), "a;missing");
    EXPECT_EQ(2, s->GetTextureCount());
    EXPECT_EQ(scope.driver->getTexture("a"), s->GetTexture(0));
    EXPECT_EQ(nullptr, s->GetTexture(1));
    // Module 1 is cut from the missing texture: nothing is drawn for it.
    s->PaintFModule(1, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    EXPECT_TRUE(scope.driver->draws.empty());
    s->drop();

    ASprite* none = new ASprite;
    none->LoadSprite((scope.dir + "/nothing.bsprite").c_str(), "a");
    EXPECT_EQ(0, none->GetModuleCount());
    EXPECT_EQ(0, none->GetTextureCount());
    none->LoadSprite(nullptr, "a");
    none->drop();

    ASprite* outside = new ASprite(43);
    EXPECT_EQ(0, outside->GetModuleCount());
    outside->drop();
    EXPECT_STREQ("./Sprites/SR_font_thorsk_loading.bsprite", SPRITES_NAMES[42]);
    EXPECT_STREQ("./Sprites/SR_font_thorsk_loading.png", SPRITES_TEXTURE_NAMES[42]);
    EXPECT_STREQ("./Sprites/menu.tga", SPRITES_TEXTURE_NAMES[0]);
    EXPECT_STREQ("./Sprites/font_thorsk_red.tga", SPRITES_TEXTURE_NAMES[33]);
}

TEST(SpriteLoad, DamagedFilesAreRefusedWhole)
{
    DriverScope scope;
    struct Case {
        const char* name;
        void (*damage)(SpriteDesc&);
    };
    const Case cases[] = {
        {"module index past the modules", [](SpriteDesc& d) { d.frames[0].modules[0].index = 3; }},
        {"nested frame past the frames", [](SpriteDesc& d) { d.frames[1].modules[1].index = 2; }},
        {"frame nesting itself",
         [](SpriteDesc& d) { d.frames[1].modules[1].index = 1; }},
        {"two frames nesting each other",
         [](SpriteDesc& d) {
             fixtures::SpriteFModule back;
             back.index = 1;
             back.nested = true;
             d.frames[0].modules.push_back(back);
         }},
        {"animation frame past the frames", [](SpriteDesc& d) { d.anims[0].frames[1].frame = 2; }},
    };
    for (const Case& c : cases) {
        SpriteDesc d = sample();
        c.damage(d);
        ASprite* s = new ASprite;
        const fixtures::Bytes bytes = fixtures::makeSprite(d);
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(s->Load(bytes.data(), int(bytes.size())));
        EXPECT_EQ(0, s->GetModuleCount());
        EXPECT_EQ(0, s->GetFrameCount());
        EXPECT_EQ(0, s->GetAnimCount());
        s->PaintAFrame(0, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
        s->drop();
    }
    EXPECT_TRUE(scope.driver->draws.empty());

    // Every cut of a good file runs short somewhere and is refused.
    const fixtures::Bytes good = fixtures::makeSprite(sample());
    ASprite* s = new ASprite;
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(s->Load(good.data(), int(n))) << n;
    EXPECT_TRUE(s->Load(good.data(), int(good.size())));
    s->drop();
}

// Shared frames are kept, but a frame that names the same frames over and
// over would paint far more than any sprite's art: the records that painting
// one frame, or all frames of the file, steps on stay within a budget. A
// nested frame entered costs a step even where it draws nothing.
TEST(SpriteLoad, FramesThatFanOutPastThePaintBudgetAreRefused)
{
    struct Case {
        const char* name;
        int levels, width;
        int roots; // further frames that each name frame 0 once
        bool emptyLast; // the deepest frame holds no record
        bool loads;
        int width0; // frame 0's span
    };
    const Case cases[] = {
        {"two levels of 255 shared records", 2, 255, 0, false, true, 2 * 254 + 4},
        {"four levels of 15: 54,240 steps", 4, 15, 0, false, true, 4 * 14 + 4},
        {"four levels of 16: 65,536 modules in 69,904 steps", 4, 16, 0, false, false, 0},
        {"four levels of 255", 4, 255, 0, false, false, 0},
        {"eight levels of 255", 8, 255, 0, false, false, 0},
        {"eight levels of 2, shared by many frames", 8, 2, 200, false, true, 8 + 4},
        {"frames within the budget, the file just within it", 4, 15, 18, false, true, 4 * 14 + 4},
        {"frames within the budget, the file past it", 4, 15, 19, false, false, 0},
        {"two levels of 255 over an empty frame", 3, 255, 0, true, true, 0},
        {"three levels of 255 over an empty frame", 4, 255, 0, true, false, 0},
        {"eight levels of 255 over an empty frame", 9, 255, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDesc d = fixtures::makeFanOutDesc(c.levels, c.width);
        if (c.emptyLast)
            d.frames.back().modules.clear();
        fixtures::SpriteFModule top;
        top.index = 0;
        top.nested = true;
        for (int i = 0; i < c.roots; ++i)
            d.frames.push_back({{top}});
        const fixtures::Bytes bytes = fixtures::makeSprite(d);
        ASprite* s = new ASprite;
        const bool loaded = s->Load(bytes.data(), int(bytes.size()));
        EXPECT_EQ(c.loads, loaded);
        EXPECT_EQ(loaded ? int(d.frames.size()) : 0, s->GetFrameCount());
        // The spans come from the measure made at load: no frame is walked again.
        if (loaded && c.loads) {
            EXPECT_EQ(c.width0, s->GetFrameWidth(0));
            const int lastWidth = c.roots > 0 ? c.width0 : c.emptyLast ? 0 : 4 + c.width - 1;
            EXPECT_EQ(lastWidth, s->GetFrameWidth(int(d.frames.size()) - 1));
        }
        s->drop();
    }
}

// Frames nest at most 8 below a frame, counted as the frames are built: a
// shared frame that one frame names near the top and another deep down
// nests as deep as its deepest use. Painting never cuts such a file short,
// and a frame's width covers every module painting draws.
TEST(SpriteLoad, FramesNestedPastTheLimitThroughASharedFrameAreRefused)
{
    struct Case {
        const char* name;
        int chain;  // frames 0 .. chain - 1, each naming the next, the last a module
        int above;  // further frames, each naming the next, the last naming frame 0
        bool loads;
    };
    const Case cases[] = {
        {"a chain of nine frames", 9, 0, true},
        {"a chain of ten frames", 10, 0, false},
        {"eight frames below one that names the first", 8, 1, true},
        {"eight frames below two", 8, 2, false},
        {"two frames below eight", 2, 8, false},
        {"one frame below eight", 1, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDesc d = fixtures::makeFanOutDesc(c.chain, 1);
        for (int i = 0; i < c.above; ++i) {
            fixtures::SpriteFModule link;
            link.nested = true;
            link.index = i + 1 < c.above ? int(d.frames.size()) + 1 : 0;
            link.dx = 3;
            d.frames.push_back({{link}});
        }
        const fixtures::Bytes bytes = fixtures::makeSprite(d);
        ASprite* s = new ASprite;
        EXPECT_EQ(c.loads, s->Load(bytes.data(), int(bytes.size())));
        if (c.loads) {
            EXPECT_EQ(4, s->GetFrameWidth(0));
            EXPECT_EQ(4, s->GetFrameWidth(s->GetFrameCount() - 1));
        }
        s->drop();
    }
}

TEST(SpriteLoad, TablesThatReachPastTheirRecordsAreRefused)
{
    struct Case {
        const char* name;
        void (*damage)(SpriteDesc&);
    };
    const Case cases[] = {
        {"frame's records past the end", [](SpriteDesc& d) { d.frames[1].first = 2; }},
        {"animation's frames past the end", [](SpriteDesc& d) { d.anims[0].first = 1; }},
    };
    for (const Case& c : cases) {
        SpriteDesc d = sample();
        c.damage(d);
        const fixtures::Bytes bytes = fixtures::makeSprite(d);
        ASprite* s = new ASprite;
        EXPECT_FALSE(s->Load(bytes.data(), int(bytes.size()))) << c.name;
        s->drop();
    }
}

} // namespace
