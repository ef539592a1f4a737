// The software PVRTC decoder against small hand-built blocks. Every block of
// a level carries the same colours where the expected values should not
// depend on the bilinear upscaling of the base colours.

#include "CPVRTCDecoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zoz;
using namespace zoz::video;

namespace {

void putBlock(std::vector<u8>& data, size_t index, u32 modulation, u32 colors)
{
    for (int i = 0; i < 4; ++i) {
        data[index * 8 + size_t(i)] = u8(modulation >> (8 * i));
        data[index * 8 + 4 + size_t(i)] = u8(colors >> (8 * i));
    }
}

std::vector<u8> uniform(size_t blocks, u32 modulation, u32 colors)
{
    std::vector<u8> data(blocks * 8);
    for (size_t b = 0; b < blocks; ++b)
        putBlock(data, b, modulation, colors);
    return data;
}

struct Px {
    int r, g, b, a;
};

Px at(const std::vector<u8>& rgba, u32 width, u32 x, u32 y)
{
    const u8* p = &rgba[(size_t(y) * width + x) * 4];
    return Px{p[0], p[1], p[2], p[3]};
}

void expectNear(const Px& got, const Px& want, const char* what)
{
    EXPECT_NEAR(got.r, want.r, 1) << what;
    EXPECT_NEAR(got.g, want.g, 1) << what;
    EXPECT_NEAR(got.b, want.b, 1) << what;
    EXPECT_NEAR(got.a, want.a, 1) << what;
}

// Colour A opaque red (5-5-4 with bit 15), colour B opaque blue (5-5-5 with bit 31).
const u32 kRedBlue = 0x80000000u | (31u << 16) | 0x8000u | (31u << 10);

TEST(PVRTCDecoder, FourBitModulationValues)
{
    // Row 0 of every block: weights 0, 8, 3, 5 (values 0, 3, 1, 2).
    const u32 mod = 0x9C;
    std::vector<u8> data = uniform(4, mod, kRedBlue);
    std::vector<u8> rgba(8 * 8 * 4);
    ASSERT_TRUE(decodePVRTC(data.data(), u32(data.size()), 8, 8, false, rgba.data()));
    expectNear(at(rgba, 8, 0, 0), Px{255, 0, 0, 255}, "value 0: colour A");
    expectNear(at(rgba, 8, 1, 0), Px{0, 0, 255, 255}, "value 3: colour B");
    expectNear(at(rgba, 8, 2, 0), Px{159, 0, 96, 255}, "value 1: 3/8 of B");
    expectNear(at(rgba, 8, 3, 0), Px{96, 0, 159, 255}, "value 2: 5/8 of B");
    expectNear(at(rgba, 8, 5, 4), Px{0, 0, 255, 255}, "same in every block");
    expectNear(at(rgba, 8, 0, 1), Px{255, 0, 0, 255}, "other rows 0");
}

TEST(PVRTCDecoder, PunchThroughAndTranslucentColours)
{
    // Mode bit set: value 2 is the midpoint with zero alpha, value 1 the midpoint.
    std::vector<u8> data = uniform(4, 0x9C, kRedBlue | 1u);
    std::vector<u8> rgba(8 * 8 * 4);
    ASSERT_TRUE(decodePVRTC(data.data(), u32(data.size()), 8, 8, false, rgba.data()));
    expectNear(at(rgba, 8, 2, 0), Px{128, 0, 128, 255}, "value 1 punch-through: midpoint");
    expectNear(at(rgba, 8, 3, 0), Px{128, 0, 128, 0}, "value 2 punch-through: transparent");

    // Colour A translucent: alpha 3 bits 7 (-> 14 of 15), red 4 bits 15.
    const u32 translucent = 0x80000000u | (31u << 16) | (7u << 12) | (15u << 8);
    data = uniform(4, 0, translucent);
    ASSERT_TRUE(decodePVRTC(data.data(), u32(data.size()), 8, 8, false, rgba.data()));
    expectNear(at(rgba, 8, 4, 4), Px{255, 0, 0, 238}, "translucent A");
}

TEST(PVRTCDecoder, TwoBitDirectMode)
{
    // 16 x 8: 2 x 2 blocks of 8 x 4; one bit per pixel, set for x = 1 in row 0.
    std::vector<u8> data = uniform(4, 0x2, kRedBlue);
    std::vector<u8> rgba(16 * 8 * 4);
    ASSERT_TRUE(decodePVRTC(data.data(), u32(data.size()), 16, 8, true, rgba.data()));
    expectNear(at(rgba, 16, 0, 0), Px{255, 0, 0, 255}, "bit clear: A");
    expectNear(at(rgba, 16, 1, 0), Px{0, 0, 255, 255}, "bit set: B");
    expectNear(at(rgba, 16, 9, 4), Px{0, 0, 255, 255}, "next block, same bit");
}

TEST(PVRTCDecoder, BlocksInMortonOrder)
{
    // 16 x 16 at 4 bpp: 4 x 4 blocks. Block index 1 lies at block (0, 1):
    // the y bit is the lowest of the interleaved index.
    const u32 red = 0x80000000u | (31u << 26) | 0x8000u | (31u << 10);
    const u32 blue = 0x80000000u | (31u << 16) | 0x8000u | (15u << 1);
    std::vector<u8> data = uniform(16, 0, red);
    putBlock(data, 1, 0, blue);
    std::vector<u8> rgba(16 * 16 * 4);
    ASSERT_TRUE(decodePVRTC(data.data(), u32(data.size()), 16, 16, false, rgba.data()));
    // A pixel at a block's centre point takes that block's colour alone.
    expectNear(at(rgba, 16, 2, 6), Px{0, 0, 255, 255}, "block (0, 1)");
    expectNear(at(rgba, 16, 6, 2), Px{255, 0, 0, 255}, "block (1, 0)");
}

TEST(PVRTCDecoder, SizesAndShortData)
{
    EXPECT_EQ(getPVRTCDataSize(8, 8, false), 32u);
    EXPECT_EQ(getPVRTCDataSize(2, 2, false), 32u) << "at least 2 blocks per side";
    EXPECT_EQ(getPVRTCDataSize(32, 16, true), 4u * 4 * 8);
    EXPECT_EQ(getPVRTCDataSize(17, 9, false), 5u * 3 * 8) << "partial blocks count whole";
    EXPECT_EQ(getPVRTCDataSize(17, 9, true), 3u * 3 * 8);
    std::vector<u8> data(31);
    std::vector<u8> rgba(8 * 8 * 4, 0xAB);
    EXPECT_FALSE(decodePVRTC(data.data(), 31, 8, 8, false, rgba.data()));
    EXPECT_EQ(rgba[0], 0xAB) << "nothing written";
    EXPECT_FALSE(decodePVRTC(data.data(), 31, 0, 8, false, rgba.data()));
}

} // namespace

namespace {

// Arbitrary block data of every size, in both modes, stays inside its buffers.
TEST(PVRTCDecoder, ArbitraryDataOfAnySize)
{
    struct Size {
        u32 w, h;
    };
    // Sides that are not whole numbers of blocks included.
    const Size sizes[] = {{1, 1}, {3, 5}, {8, 8}, {16, 8}, {32, 32}, {64, 16}, {16, 64}, {17, 9}, {12, 21}, {25, 13}};
    u32 seed = 12345;
    for (bool twoBit : {false, true}) {
        for (const Size& s : sizes) {
            const u32 bytes = getPVRTCDataSize(s.w, s.h, twoBit);
            std::vector<u8> data(bytes);
            for (u8& b : data) {
                seed = seed * 1103515245u + 12345u;
                b = u8(seed >> 16);
            }
            std::vector<u8> rgba(size_t(s.w) * s.h * 4);
            EXPECT_TRUE(decodePVRTC(data.data(), bytes, s.w, s.h, twoBit, rgba.data())) << s.w << "x" << s.h;
        }
    }
}

} // namespace
