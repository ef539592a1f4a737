// Sprite drawing through a recording driver: placement, mirroring, scale,
// rotation, quarter turns, filled rectangles, animation offsets, and the
// textures that sprites share.

#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

using namespace spritetest;
using fixtures::SpriteDesc;
using fixtures::SpriteFModule;

namespace {

// Module 0 is 10 x 4 at (2, 3) of a 20 x 10 texture; module 1 a 10 x 10
// square; module 2 a filled rectangle; module 3 has no size. Frame k holds
// module k at (3, 5).
SpriteDesc modules()
{
    SpriteDesc d;
    d.version = 0x04DF;
    d.extension = true;
    d.modules = {{0, 0, 2, 3, 10, 4}, {0, 0, 0, 0, 10, 10}, {0xFE, 0, 0, 0, 6, 7, 0x00332211}, {0, 0, 0, 0, 0, 5}};
    for (int k = 0; k < 4; ++k) {
        SpriteFModule m;
        m.index = k;
        m.dx = 3;
        m.dy = 5;
        d.frames.push_back({{m}});
    }
    SpriteFModule scaled;
    scaled.index = 1;
    scaled.scaleX = 200;
    scaled.scaleY = 50;
    d.frames.push_back({{scaled}}); // frame 4
    d.anims = {{{{0, 1, 4, -6, 0}}}};
    return d;
}

class SpritePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.driver->makeTexture("t0", 20, 10);
        sprite = scope.makeSprite(modules(), "t0");
    }
    void TearDown() override { sprite->drop(); }
    const Draw& only()
    {
        EXPECT_EQ(1u, scope.driver->draws.size());
        return scope.driver->draws.back();
    }

    DriverScope scope;
    ASprite* sprite = nullptr;
};

TEST_F(SpritePaint, ModuleQuadPlacementAndTextureCoordinates)
{
    struct Case {
        const char* name;
        int frame, flags;
        Box box;
        float uLeftCorner; // u of the corner at the left top (c2 unless mirrored)
    };
    const Case cases[] = {
        {"plain", 0, 0, {103, 105, 113, 109}, 2.f / 20},
        {"mirrored: left of its offset point", 0, 1, {87, 105, 97, 109}, 12.f / 20},
        {"upside down: above its offset point", 0, 2, {103, 91, 113, 95}, 2.f / 20},
        {"quarter turn exchanges width and height", 0, 4, {103, 105, 107, 115}, 2.f / 20},
    };
    for (const Case& c : cases) {
        scope.driver->draws.clear();
        sprite->PaintFModule(c.frame, 0, 100, 100, c.flags, 0, 0, 255, 0, 100, 100, nullptr);
        const Draw& d = only();
        const Box b = boxOf(d);
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.box.l, b.l);
        EXPECT_FLOAT_EQ(c.box.t, b.t);
        EXPECT_FLOAT_EQ(c.box.r, b.r);
        EXPECT_FLOAT_EQ(c.box.b, b.b);
        EXPECT_FLOAT_EQ(c.uLeftCorner, d.v[2].TCoords.X);
        EXPECT_EQ(255, d.v[0].Color.getAlpha());
    }
    // The texture coordinates of the plain quad: c0 right bottom, c2 left top.
    scope.driver->draws.clear();
    sprite->PaintFModule(0, 0, 0, 0, 0, 0, 0, 128, 0, 100, 100, nullptr);
    const Draw& d = only();
    EXPECT_FLOAT_EQ(12.f / 20, d.v[0].TCoords.X);
    EXPECT_FLOAT_EQ(7.f / 10, d.v[0].TCoords.Y);
    EXPECT_FLOAT_EQ(3.f / 10, d.v[2].TCoords.Y);
    EXPECT_EQ(128, d.v[0].Color.getAlpha());
    EXPECT_EQ(scope.driver->getTexture("t0"), d.texture);
}

TEST_F(SpritePaint, ScaleGrowsAboutTheCentre)
{
    sprite->PaintModule(1, 0, 0, 0, 0, 200, 200, 255, nullptr);
    Box b = boxOf(only());
    EXPECT_FLOAT_EQ(-5, b.l);
    EXPECT_FLOAT_EQ(-5, b.t);
    EXPECT_FLOAT_EQ(15, b.r);
    EXPECT_FLOAT_EQ(15, b.b);

    // The record's own scale multiplies the caller's (integer percent).
    scope.driver->draws.clear();
    sprite->PaintFModule(4, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    b = boxOf(only());
    EXPECT_FLOAT_EQ(20, b.r - b.l);
    EXPECT_FLOAT_EQ(5, b.b - b.t);
}

TEST_F(SpritePaint, RotationTurnsAboutThePivot)
{
    EXT_DRAW_INFO info;
    info.angle = 90;
    sprite->PaintModule(0, 0, 0, 0, 0, 100, 100, 255, &info);
    const Box b = boxOf(only());
    EXPECT_NEAR(3, b.l, 1e-4);
    EXPECT_NEAR(-3, b.t, 1e-4);
    EXPECT_NEAR(7, b.r, 1e-4);
    EXPECT_NEAR(7, b.b, 1e-4);
}

TEST_F(SpritePaint, FilledRectanglesAreOpaqueAndEmptyModulesDrawNothing)
{
    sprite->PaintFModule(2, 0, 10, 20, 1, 0, 0, 40, 0, 300, 300, nullptr);
    const Draw& d = only();
    ASSERT_TRUE(d.rect);
    EXPECT_EQ(zoz::video::SColor(255, 0x11, 0x22, 0x33), d.color);
    EXPECT_EQ(zoz::core::rect<zoz::s32>(1, 25, 7, 32), d.area); // mirrored: 10 - 3 - 6

    scope.driver->draws.clear();
    sprite->PaintFModule(3, 0, 10, 20, 0, 0, 0, 255, 0, 100, 100, nullptr);
    sprite->PaintModule(99, 0, 0, 0, 0, 100, 100, 255, nullptr);
    sprite->PaintFModule(0, 5, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    EXPECT_TRUE(scope.driver->draws.empty());
}

TEST_F(SpritePaint, AnimationFrameOffsets)
{
    // Without extra parameters the offset moves the drawing (negated unless mirrored).
    sprite->PaintAFrame(0, 0, 100, 100, 0, 0, 0, 255, 0, 100, 100, nullptr);
    Box b = boxOf(only());
    EXPECT_FLOAT_EQ(107, b.l); // 100 + 4 + 3
    EXPECT_FLOAT_EQ(99, b.t);  // 100 - 6 + 5
    // With them the offset is handed back instead.
    scope.driver->draws.clear();
    EXT_DRAW_INFO info;
    sprite->PaintAFrame(0, 0, 100, 100, 0, 0, 0, 255, 0, 100, 100, &info);
    b = boxOf(only());
    EXPECT_FLOAT_EQ(103, b.l);
    EXPECT_FLOAT_EQ(105, b.t);
    EXPECT_FLOAT_EQ(4, info.offsetX);
    EXPECT_FLOAT_EQ(-6, info.offsetY);
    // Outside the tables nothing is drawn.
    scope.driver->draws.clear();
    sprite->PaintAFrame(1, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    sprite->PaintAFrame(0, 1, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    EXPECT_TRUE(scope.driver->draws.empty());
}

TEST_F(SpritePaint, MaterialTypeOfTheTwoDimensionalDraws)
{
    sprite->SetMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(zoz::video::EMT_TRANSPARENT_ADD_COLOR, sprite->Get2DMaterial().getMaterialType());
    sprite->NearestImage();
    zoz::video::ITexture* t = scope.driver->getTexture("t0");
    EXPECT_EQ(zoz::video::ETF_NEAREST, t->getMinFilter());
    EXPECT_EQ(zoz::video::ETF_NEAREST, t->getMagFilter());
    EXPECT_EQ(3u, t->getState() & 3u);
}

TEST(SpriteTextures, TwoSpritesShareACachedTexture)
{
    DriverScope scope;
    scope.driver->makeTexture("shared", 20, 10);
    ASprite* first = scope.makeSprite(modules(), "shared");
    ASprite* second = scope.makeSprite(modules(), "shared");
    first->PaintFModule(0, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    first->drop();
    // The second sprite's texture is still alive and still cached.
    ASSERT_EQ(1u, scope.driver->getTextureCount());
    second->PaintFModule(0, 0, 0, 0, 0, 0, 0, 255, 0, 100, 100, nullptr);
    ASSERT_EQ(2u, scope.driver->draws.size());
    EXPECT_EQ(scope.driver->draws[0].texture, scope.driver->draws[1].texture);
    EXPECT_FLOAT_EQ(13, boxOf(scope.driver->draws[1]).r);
    // The driver's current material may still hold the texture: the last
    // sprite takes it out of the cache all the same.
    zoz::video::ITexture* held = scope.driver->draws[1].texture;
    held->grab();
    second->drop();
    EXPECT_EQ(0u, scope.driver->getTextureCount());
    EXPECT_EQ(1, held->getReferenceCount());
    held->drop();
}

} // namespace
