// The software image: pixel access per format, fill, blitting with
// clipping, the scaling copies and the converting constructors.

#include "CColorConverter.h"
#include "CImage.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zoz;
using namespace zoz::video;
using imagetest::argb;

namespace {

CImage* makeImage(ECOLOR_FORMAT f, s32 w, s32 h) { return new CImage(f, core::dimension2d<s32>(w, h)); }

TEST(Image, FormatTable)
{
    struct Row {
        ECOLOR_FORMAT format;
        u32 bits, red, green, blue, alpha;
    };
    const Row rows[] = {
        {ECF_A1R5G5B5, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},  {ECF_R5G6B5, 16, 0xF800, 0x07E0, 0x001F, 0},
        {ECF_R8G8B8, 24, 0xFF0000, 0xFF00, 0xFF, 0},         {ECF_A8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {ECF_R8G8B8A8, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {ECF_ALPHA8, 8, 0, 0, 0, 0xFF},
    };
    for (const Row& r : rows) {
        CImage* image = makeImage(r.format, 5, 3);
        EXPECT_EQ(image->getBitsPerPixel(), r.bits);
        EXPECT_EQ(image->getPitch(), 5 * r.bits / 8);
        EXPECT_EQ(image->getImageDataSizeInBytes(), 15 * r.bits / 8);
        EXPECT_EQ(image->getImageDataSizeInPixels(), 15u);
        EXPECT_EQ(image->getRedMask(), r.red);
        EXPECT_EQ(image->getGreenMask(), r.green);
        EXPECT_EQ(image->getBlueMask(), r.blue);
        EXPECT_EQ(image->getAlphaMask(), r.alpha);
        image->drop();
    }
    EXPECT_EQ(CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT(6)), 0u);
}

TEST(Image, SetThenGetPixelPerFormat)
{
    struct Case {
        ECOLOR_FORMAT format;
        SColor in;
        uint32_t out;
    };
    const Case cases[] = {
        {ECF_A1R5G5B5, SColor(255, 255, 128, 0), argb(255, 255, 132, 0)},
        {ECF_A1R5G5B5, SColor(0, 8, 16, 24), argb(0, 8, 16, 24)},
        {ECF_R5G6B5, SColor(0, 255, 255, 255), argb(255, 248, 252, 248)},
        {ECF_R8G8B8, SColor(7, 1, 2, 3), argb(255, 1, 2, 3)},
        {ECF_A8R8G8B8, SColor(7, 1, 2, 3), argb(7, 1, 2, 3)},
        {ECF_ALPHA8, SColor(90, 1, 2, 3), argb(90, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CImage* image = makeImage(c.format, 2, 2);
        image->setPixel(1, 1, c.in);
        EXPECT_EQ(image->getPixel(1, 1).toARGB(), c.out) << c.format;
        EXPECT_EQ(image->getPixel(2, 0).toARGB(), 0u) << "outside";
        image->setPixel(5, 5, c.in); // ignored
        image->drop();
    }
    // R5G6B5 0xFFFF has no low-bit fill.
    CImage* image = makeImage(ECF_R5G6B5, 1, 1);
    const u16 white = 0xFFFF;
    std::memcpy(image->lock(), &white, 2);
    EXPECT_EQ(image->getPixel(0, 0).toARGB(), argb(255, 248, 252, 248));
    image->drop();
}

TEST(Image, FillCoversEveryPixel)
{
    // 3 x 3 16-bit: an odd number of pixels, so the block ends in half a word.
    CImage* image = makeImage(ECF_A1R5G5B5, 3, 3);
    image->fill(SColor(255, 255, 0, 0));
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(image->getPixel(i % 3, i / 3).toARGB(), argb(255, 255, 0, 0)) << i;
    image->drop();
    image = makeImage(ECF_A8R8G8B8, 5, 2);
    image->fill(SColor(1, 2, 3, 4));
    EXPECT_EQ(image->getPixel(4, 1).toARGB(), argb(1, 2, 3, 4));
    image->drop();
}

TEST(Image, CopyToClipsAtNegativePositions)
{
    CImage* src = makeImage(ECF_A8R8G8B8, 20, 20);
    for (u32 y = 0; y < 20; ++y)
        for (u32 x = 0; x < 20; ++x)
            src->setPixel(x, y, SColor(255, x, y, 0));
    CImage* dst = makeImage(ECF_A8R8G8B8, 15, 15);
    src->copyTo(dst, core::position2d<s32>(-10, -10));
    EXPECT_EQ(dst->getPixel(0, 0).toARGB(), argb(255, 10, 10, 0));
    EXPECT_EQ(dst->getPixel(9, 9).toARGB(), argb(255, 19, 19, 0));
    EXPECT_EQ(dst->getPixel(10, 10).toARGB(), 0u) << "nothing beyond the source";

    // A source rectangle reaching outside the source and a clip rectangle
    // reaching outside the target stay within both images.
    CImage* dst2 = makeImage(ECF_A8R8G8B8, 4, 4);
    const core::rect<s32> clip(-100, -100, 100, 100);
    src->copyTo(dst2, core::position2d<s32>(1, 1), core::rect<s32>(18, 18, 40, 40), &clip);
    EXPECT_EQ(dst2->getPixel(1, 1).toARGB(), argb(255, 18, 18, 0));
    EXPECT_EQ(dst2->getPixel(2, 2).toARGB(), argb(255, 19, 19, 0));
    EXPECT_EQ(dst2->getPixel(3, 3).toARGB(), 0u);
    dst2->drop();
    dst->drop();
    src->drop();
}

TEST(Image, BlitRoutinesBetweenFormats)
{
    struct Case {
        ECOLOR_FORMAT from, to;
        SColor in;
        uint32_t out;
    };
    const Case cases[] = {
        // Premultiplied: k = 128 + 1 for alpha 128, 200 × 129 >> 8 = 100 → 5 bits 12 → 99.
        {ECF_A8R8G8B8, ECF_A1R5G5B5, SColor(128, 200, 0, 255), argb(255, 99, 0, 132)},
        {ECF_A8R8G8B8, ECF_A1R5G5B5, SColor(100, 255, 255, 255), argb(0, 99, 99, 99)},
        {ECF_R8G8B8, ECF_A1R5G5B5, SColor(0, 255, 132, 0), argb(255, 255, 132, 0)},
        {ECF_A1R5G5B5, ECF_A8R8G8B8, SColor(255, 132, 255, 0), argb(255, 132, 255, 0)},
        {ECF_R8G8B8, ECF_A8R8G8B8, SColor(0, 1, 2, 3), argb(255, 1, 2, 3)},
        {ECF_A1R5G5B5, ECF_R8G8B8A8, SColor(255, 255, 0, 132), argb(255, 255, 0, 132)},
        // Pairs without a blit routine convert pixel by pixel.
        {ECF_R5G6B5, ECF_A8R8G8B8, SColor(255, 248, 252, 0), argb(255, 248, 252, 0)},
        {ECF_A8R8G8B8, ECF_R5G6B5, SColor(9, 248, 252, 8), argb(255, 248, 252, 8)},
        {ECF_A8R8G8B8, ECF_R8G8B8, SColor(9, 1, 2, 3), argb(255, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        CImage* src = makeImage(c.from, 3, 1);
        src->setPixel(2, 0, c.in);
        CImage* copy = new CImage(c.to, src);
        EXPECT_EQ(copy->getPixel(2, 0).toARGB(), c.out) << c.from << " -> " << c.to << std::hex;
        copy->drop();
        src->drop();
    }
    // Neither a blit routine nor a row conversion: converted through the colour.
    CImage* rgba = makeImage(ECF_R8G8B8A8, 2, 1);
    rgba->setPixel(1, 0, SColor(4, 1, 2, 3));
    CImage* fromRgba = new CImage(ECF_A8R8G8B8, rgba);
    EXPECT_EQ(fromRgba->getPixel(1, 0).toARGB(), argb(4, 1, 2, 3));
    fromRgba->drop();
    rgba->drop();
    CImage* alpha = makeImage(ECF_ALPHA8, 2, 1);
    alpha->setPixel(0, 0, SColor(77, 0, 0, 0));
    CImage* fromAlpha = new CImage(ECF_A8R8G8B8, alpha);
    EXPECT_EQ(fromAlpha->getPixel(0, 0).toARGB(), argb(77, 0, 0, 0));
    fromAlpha->drop();
    alpha->drop();

    CImage* none = new CImage(ECF_A8R8G8B8, static_cast<IImage*>(nullptr));
    EXPECT_EQ(none->getDimension(), core::dimension2d<s32>(0, 0));
    none->drop();
}

TEST(Image, AlphaBlends)
{
    CImage* src = makeImage(ECF_A8R8G8B8, 2, 1);
    CImage* dst = makeImage(ECF_A8R8G8B8, 2, 1);
    dst->fill(SColor(255, 0, 0, 200));
    src->setPixel(0, 0, SColor(0, 255, 255, 255));   // transparent: keeps the target
    src->setPixel(1, 0, SColor(128, 255, 0, 0));     // half: 0 + (255 × 129) >> 8 = 128
    src->copyToWithAlpha(dst, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 2, 1), SColor(255, 255, 255, 255));
    EXPECT_EQ(dst->getPixel(0, 0).toARGB(), argb(255, 0, 0, 200));
    EXPECT_EQ(dst->getPixel(1, 0).toARGB(), argb(0, 128, 0, 99)); // 200 + floor(-200 × 129 / 256)

    // With a colour: the source is modulated first (255 × 128 >> 8 = 127 red, alpha 255 × 255 >> 8 = 254).
    dst->fill(SColor(255, 0, 0, 0));
    src->setPixel(0, 0, SColor(255, 255, 0, 0));
    src->copyToWithAlpha(dst, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 1, 1), SColor(255, 128, 255, 255));
    EXPECT_EQ(dst->getPixel(0, 0).getRed(), 126u);
    dst->drop();
    src->drop();

    // 16 bits: an opaque source pixel replaces, a clear one ORs in.
    CImage* s16 = makeImage(ECF_A1R5G5B5, 2, 1);
    CImage* d16 = makeImage(ECF_A1R5G5B5, 2, 1);
    const u16 sp[2] = {0x801F, 0x0400};
    const u16 dp[2] = {0xFC00, 0x8010};
    std::memcpy(s16->lock(), sp, 4);
    std::memcpy(d16->lock(), dp, 4);
    s16->copyToWithAlpha(d16, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 2, 1), SColor(255, 255, 255, 255));
    u16 out[2];
    std::memcpy(out, d16->lock(), 4);
    EXPECT_EQ(out[0], 0x801F);
    EXPECT_EQ(out[1], 0x0410);
    d16->drop();
    s16->drop();
}

TEST(Image, ScalingCopies)
{
    CImage* src = makeImage(ECF_A8R8G8B8, 4, 4);
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
            src->setPixel(x, y, SColor(255, x * 10, y * 10, 0));
    CImage* half = makeImage(ECF_A8R8G8B8, 2, 2);
    src->copyToScaling(half);
    EXPECT_EQ(half->getPixel(0, 0).toARGB(), argb(255, 0, 0, 0));
    EXPECT_EQ(half->getPixel(1, 0).toARGB(), argb(255, 20, 0, 0));
    EXPECT_EQ(half->getPixel(0, 1).toARGB(), argb(255, 0, 20, 0));
    EXPECT_EQ(half->getPixel(1, 1).toARGB(), argb(255, 20, 20, 0));

    // Into a raw block of another format with a wider pitch: rows land at the pitch.
    u8 block[2 * 8];
    std::memset(block, 0xAA, sizeof(block));
    src->copyToScaling(block, 2, 2, ECF_R8G8B8, 8);
    EXPECT_EQ(block[0 + 3], 20); // second pixel's red
    EXPECT_EQ(block[8 + 1], 20); // second row's green
    EXPECT_EQ(block[6], 0xAA);   // padding untouched by the sampling path

    // Same format and size with another pitch: rows copied, the rest cleared.
    u8 wide[4 * 20];
    std::memset(wide, 0xAA, sizeof(wide));
    src->copyToScaling(wide, 4, 4, ECF_A8R8G8B8, 20);
    EXPECT_EQ(wide[16], 0);
    EXPECT_EQ(wide[20 + 6], 10); // row 1 pixel 1 green

    // Box filter: a 3 × 3 block of 9 pixels is divided by 8.
    CImage* three = makeImage(ECF_A8R8G8B8, 3, 3);
    three->fill(SColor(255, 80, 8, 0));
    CImage* one = makeImage(ECF_A8R8G8B8, 1, 1);
    three->copyToScalingBoxFilter(one, 0);
    EXPECT_EQ(one->getPixel(0, 0).toARGB(), argb(255, 90, 9, 0));
    three->copyToScalingBoxFilter(one, 200);
    EXPECT_EQ(one->getPixel(0, 0).toARGB(), argb(255, 255, 209, 200));
    one->drop();
    three->drop();
    half->drop();
    src->drop();
}

// A scaling copy into an image of the same size but a format that no blit
// routine reaches converts every pixel, as it does at any other size.
TEST(Image, ScalingCopyOfTheSameSizeConvertsEveryPair)
{
    struct Case {
        ECOLOR_FORMAT from, to;
        SColor in;
        uint32_t out;
    };
    const Case cases[] = {
        {ECF_R5G6B5, ECF_A8R8G8B8, SColor(255, 248, 252, 8), argb(255, 248, 252, 8)},
        {ECF_A8R8G8B8, ECF_R5G6B5, SColor(9, 248, 252, 8), argb(255, 248, 252, 8)},
        {ECF_A8R8G8B8, ECF_R8G8B8, SColor(9, 1, 2, 3), argb(255, 1, 2, 3)},
        {ECF_R8G8B8, ECF_R5G6B5, SColor(255, 248, 0, 248), argb(255, 248, 0, 248)},
        // With a blit routine: the copy blitter (premultiplied for 32 to 16 bits).
        {ECF_A8R8G8B8, ECF_A1R5G5B5, SColor(255, 255, 0, 0), argb(255, 255, 0, 0)},
    };
    for (const Case& c : cases) {
        for (s32 width : {2, 3}) {
            CImage* src = makeImage(c.from, width, 1);
            src->setPixel(1, 0, c.in);
            CImage* dst = makeImage(c.to, 2, 1);
            src->copyToScaling(dst);
            EXPECT_EQ(dst->getPixel(1, 0).toARGB(), c.out) << c.from << " -> " << c.to << " width " << width;
            dst->drop();
            src->drop();
        }
    }
}

// One block of a large downscale sums more than 2^31 / 255 pixels per channel.
TEST(Image, BoxFilterOfALargeDownscale)
{
    CImage* big = makeImage(ECF_A8R8G8B8, 2920, 2920);
    big->fill(SColor(255, 255, 255, 255));
    CImage* one = makeImage(ECF_A8R8G8B8, 1, 1);
    big->copyToScalingBoxFilter(one, 0);
    // The sums divided by 2^23 (blocks of 8.5 million pixels), clamped.
    EXPECT_EQ(one->getPixel(0, 0).toARGB(), 0xFFFFFFFFu);
    one->drop();
    big->drop();
}

TEST(Image, PartialCopyAndForeignBlocks)
{
    CImage* src = makeImage(ECF_R8G8B8, 4, 4);
    src->setPixel(2, 3, SColor(255, 9, 8, 7));
    CImage part(src, core::position2d<s32>(1, 2), core::dimension2d<s32>(2, 2));
    EXPECT_EQ(part.getColorFormat(), ECF_R8G8B8);
    EXPECT_EQ(part.getPixel(1, 1).toARGB(), argb(255, 9, 8, 7));
    src->drop();

    u8* block = new u8[8];
    std::memset(block, 0x11, 8);
    {
        CImage borrowed(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), block, true, false);
        EXPECT_EQ(borrowed.lock(), block);
    }
    {
        CImage copied(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), block, false, false);
        EXPECT_NE(copied.lock(), block);
        EXPECT_EQ(copied.getPixel(1, 0).toARGB(), 0x11111111u);
    }
    delete[] block;
    // Non-positive sizes give an empty image without a block.
    CImage empty(ECF_A8R8G8B8, core::dimension2d<s32>(-3, 4));
    EXPECT_EQ(empty.getDimension(), core::dimension2d<s32>(0, 0));
    EXPECT_EQ(empty.lock(), nullptr);
}

TEST(ColorConverter, RowRoutines)
{
    // 1 bit: width 10, padding 1 byte after each 2-byte row, flipped.
    const u8 bits[6] = {0x80, 0x40, 0xFF, 0x00, 0x00, 0xFF};
    s16 out16[20];
    CColorConverter::convert1BitTo16Bit(bits, out16, 10, 2, 1, true);
    EXPECT_EQ(u16(out16[10]), 0xFFFF) << "first input row is the last output row";
    EXPECT_EQ(u16(out16[11]), 0x8000);
    EXPECT_EQ(u16(out16[19]), 0xFFFF);
    EXPECT_EQ(u16(out16[0]), 0x8000);

    // 4 bit with a palette; an index past the palette is black.
    const s32 palette[2] = {0x00FF0000, 0x000000FF};
    const u8 nibbles[2] = {0x01, 0xF0};
    s16 out4[3];
    CColorConverter::convert4BitTo16Bit(nibbles, out4, 3, 1, palette, 0, false, 2);
    EXPECT_EQ(u16(out4[0]), 0xFC00);
    EXPECT_EQ(u16(out4[1]), 0x801F);
    EXPECT_EQ(u16(out4[2]), 0x8000);

    // 24 bit with swap.
    const u8 rgb[3] = {1, 2, 3};
    u8 swapped[3];
    CColorConverter::convert24BitTo24Bit(rgb, swapped, 1, 1, 0, false, true);
    EXPECT_EQ(swapped[0], 3);
    EXPECT_EQ(swapped[2], 1);

    // Null buffers and non-positive heights do nothing.
    CColorConverter::convert24BitTo24Bit(nullptr, swapped, 1, 1, 0, false, true);
    CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(rgb), nullptr, 1, 0, 0, false);
}

TEST(ColorConverter, RunRoutinesAndViaFormat)
{
    const u16 c1555 = 0x8000 | (31 << 10) | (16 << 5) | 1; // red 31, green 16, blue 1
    u8 out[4];
    CColorConverter::convert_A1R5G5B5toR8G8B8(&c1555, 1, out);
    EXPECT_EQ(out[0], 8);   // blue first
    EXPECT_EQ(out[2], 248); // red last
    CColorConverter::convert_A1R5G5B5toB8G8R8(&c1555, 1, out);
    EXPECT_EQ(out[0], 248);
    u32 word;
    CColorConverter::convert_A1R5G5B5toA8R8G8B8(&c1555, 1, &word);
    EXPECT_EQ(word, argb(255, 255, 132, 8));
    const u16 c565 = 0xFFFF;
    u16 w16;
    CColorConverter::convert_R5G6B5toA1R5G5B5(&c565, 1, &w16);
    EXPECT_EQ(w16, 0xFFFF);

    struct Via {
        ECOLOR_FORMAT from, to;
        u32 in;
        u32 out;
        int outBytes;
        bool ok;
    };
    const Via cases[] = {
        {ECF_A1R5G5B5, ECF_R5G6B5, 0x801F | (3 << 5), 0x001F | (6 << 5), 2, true},
        {ECF_R5G6B5, ECF_A8R8G8B8, 0xF800, 0xFFF80000u, 4, true},
        {ECF_R8G8B8, ECF_A1R5G5B5, 0x0000FF, 0x8000 | (31 << 10), 2, true}, // the bytes red 0xFF, green 0, blue 0
        {ECF_A8R8G8B8, ECF_A1R5G5B5, 0x7FFFFFFF, 0x7FFF, 2, true},
        {ECF_A8R8G8B8, ECF_R8G8B8A8, 0x11223344, 0x22334411, 4, true},
        {ECF_A1R5G5B5, ECF_R8G8B8A8, 0xFFFF, 0, 4, false},
        {ECF_ALPHA8, ECF_A8R8G8B8, 0xFF, 0, 4, false},
    };
    for (const Via& v : cases) {
        u32 result = 0;
        EXPECT_EQ(CColorConverter::convert_viaFormat(&v.in, v.from, 1, &result, v.to), v.ok) << v.from << v.to;
        if (v.outBytes == 2)
            result &= 0xFFFF;
        EXPECT_EQ(result, v.out) << v.from << " -> " << v.to << std::hex;
    }
}

} // namespace
