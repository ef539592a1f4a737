/*
 * Checks that converting floating-point values to integers gives a defined result for any kind of
 * input: truncation in range, the nearest end of the target type outside it, and 0 for NaN. The
 * conversion is tested directly first, then through the rounding helpers and the colour
 * conversion, which must give equally defined results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SColor.h"
#include "zozFloatCast.h"
#include "zozMath.h"

using namespace zoz;

namespace {

const f32 kInf = std::numeric_limits<f32>::infinity();
const f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

TEST(FloatCast, TruncatesInRangeAndSaturatesOutside)
{
    struct Case {
        f64 value;
        s32 asS32;
        u32 asU32;
        u8 asU8;
    };
    // The large values sit on either side of the s32 limits and are exact in f32: 2147483520 is
    // the last f32 below 2^31, and -2147483904 the first below -2^31. Each target type saturates
    // on its own, so 256 stays 256 as s32 but becomes 255 as u8.
    const Case cases[] = {
        {0.0, 0, 0u, 0},
        {1.9, 1, 1u, 1},
        {-1.9, -1, 0u, 0},
        {255.5, 255, 255u, 255},
        {256.0, 256, 256u, 255},
        {2147483520.0, 2147483520, 2147483520u, 255},
        {2147483648.0, 2147483647, 2147483648u, 255},
        {-2147483648.0, -2147483647 - 1, 0u, 0},
        {-2147483904.0, -2147483647 - 1, 0u, 0},
        {4294967296.0, 2147483647, 4294967295u, 255},
        {1.0e99, 2147483647, 4294967295u, 255},
        {-1.0e99, -2147483647 - 1, 0u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::checkedFloatToInt<s32>(c.value), c.asS32);
        EXPECT_EQ(core::checkedFloatToInt<u32>(c.value), c.asU32);
        EXPECT_EQ(core::checkedFloatToInt<u8>(c.value), c.asU8);
        EXPECT_EQ(core::checkedFloatToInt<s32>((f32)c.value), c.asS32);
    }
}

TEST(FloatCast, NaNGivesZeroAndInfinitiesTheEnds)
{
    EXPECT_EQ(core::checkedFloatToInt<s32>(kNaN), 0);
    EXPECT_EQ(core::checkedFloatToInt<u16>(kNaN), 0);
    EXPECT_EQ(core::checkedFloatToInt<s32>(kInf), std::numeric_limits<s32>::max());
    EXPECT_EQ(core::checkedFloatToInt<s32>(-kInf), std::numeric_limits<s32>::min());
    EXPECT_EQ(core::checkedFloatToInt<s64>(kInf), std::numeric_limits<s64>::max());
    // The s64 range ends near 9.22e18, so 9.3e18 lies only just outside it.
    EXPECT_EQ(core::checkedFloatToInt<s64>(9.3e18), std::numeric_limits<s64>::max());
    EXPECT_EQ(core::checkedFloatToInt<s64>(-9.3e18f), std::numeric_limits<s64>::min());
}

TEST(FloatCast, RoundingHelpersStayDefinedOutsideTheRange)
{
    EXPECT_EQ(core::floor32(-1.5f), -2);
    EXPECT_EQ(core::ceil32(1.25f), 2);
    // A half goes up here; rounding to even would give 2.
    EXPECT_EQ(core::round32(2.5f), 3);
    EXPECT_EQ(core::floor32(1.0e30f), std::numeric_limits<s32>::max());
    EXPECT_EQ(core::ceil32(-kInf), std::numeric_limits<s32>::min());
    EXPECT_EQ(core::round32(kNaN), 0);
}

TEST(FloatCast, FloatColoursOutsideTheirRangeGiveDefinedChannels)
{
    // One channel for each case: far too large gives 255, NaN and negative give 0, and 0.5 * 255 =
    // 127.5 is cut to 127.
    const video::SColor c = video::SColorf(1.0e30f, kNaN, -1.f, 0.5f).toSColor();
    EXPECT_EQ(c.getRed(), 255u);
    EXPECT_EQ(c.getGreen(), 0u);
    EXPECT_EQ(c.getBlue(), 0u);
    EXPECT_EQ(c.getAlpha(), 127u);
    // In range, channels are truncated as before.
    const video::SColor d = video::SColorf(1.f, 0.5f, 0.2f, 0.f).toSColor();
    EXPECT_EQ(d.getRed(), 255u);
    EXPECT_EQ(d.getGreen(), 127u);
    EXPECT_EQ(d.getBlue(), 51u);
    EXPECT_EQ(d.getAlpha(), 0u);
}

} // namespace
