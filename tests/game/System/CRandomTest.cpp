#include "CRandom.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CRandom, FixedSequenceFromZero)
{
    CRandom random;
    const int expected[] = { 15470, 18256, 53708, 43769, 25170 };
    for (int v : expected)
        EXPECT_EQ(v, CRandom::Random(65535));
}

TEST(CRandom, FirstDrawByBounds)
{
    struct Case {
        int min, max;
        int expected;
    };
    // The first value drawn is 15470.
    const Case cases[] = {
        { 0, 99, 70 },
        { 1, 6, 3 },
        { 0, 0, 0 },
        { 5, 5, 5 },
        { 0, 65535, 15470 },
        { -10, 10, -10 + 15470 % 21 },
        { 0, 1 << 20, 15470 },  // a span above 65536 yields only its first values
        { 0, -1, 0 },           // an empty span yields min
        { 7, 3, 7 },
        { -2000000000, 2000000000, -2000000000 + 15470 }, // a span wider than int
        { INT_MIN, INT_MAX, INT_MIN + 15470 },             // the whole int range
        { INT_MAX, INT_MAX, INT_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        CRandom random;
        EXPECT_EQ(c.expected, CRandom::Random(c.min, c.max));
    }
}

TEST(CRandom, OneBoundFormIsZeroToBound)
{
    CRandom random;
    EXPECT_EQ(70, CRandom::Random(99));
    EXPECT_EQ(0, CRandom::Random(0)); // still advances
    EXPECT_EQ(53708, CRandom::Random(65535)); // the third value
    EXPECT_EQ(0, CRandom::Random(-5)); // the fourth value drawn, whatever the bound
    EXPECT_EQ(25170, CRandom::Random(INT_MAX));
}

TEST(CRandom, RegistrationFollowsLifetime)
{
    EXPECT_EQ(nullptr, CRandom::GetRandom());
    {
        CRandom random;
        EXPECT_EQ(&random, CRandom::GetRandom());
    }
    EXPECT_EQ(nullptr, CRandom::GetRandom());
    EXPECT_EQ(3, CRandom::Random(3, 9)); // no generator: the lower bound
}

} // namespace
