/*
 * Checks the angle, distance, projection and spline helpers against worked values. Three angle
 * units are in use: 4096 to a turn for Atan2i and the sine table, 65536 to a turn for the Degree
 * functions, and radians for RadiusFromCoofdinate. The Degree results carry the rounding of the
 * tables, which is why a diagonal gives 8160 and not 8192. A spline is used in a fixed order: add
 * the nodes, build, then ask for positions by segment and fraction.
 */
#include "CVectorHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265f;

// Compares each component on its own; a tolerance of 0 asks for an exact match.
void expectNear(const vector3df& expected, const vector3df& actual, float tolerance)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

TEST(VectorHelper, TablesFollowTheirFunctions)
{
    const short* s = GetSinTable();
    EXPECT_EQ(0, s[0]);
    EXPECT_EQ(4096, s[1024]);
    EXPECT_EQ(0, s[2048]);
    EXPECT_EQ(-4096, s[3072]);
    EXPECT_NEAR(2896, s[512], 1); // 4096 sin 45 degrees
    // Entry i is the angle whose tangent is i / 512, with 256 units for 45 degrees. Values are
    // bytes, so the last entry stops at 255.
    const unsigned char* t = GetAtanTable();
    EXPECT_EQ(0, t[0]);
    EXPECT_EQ(255, t[512]); // capped, not 256
    EXPECT_NEAR(151, t[256], 1); // atan(0.5) of a 256 quarter
}

TEST(VectorHelper, Atan2iByOctant)
{
    struct Case {
        int a, b, expected;
    };
    // The smaller side over the larger picks a table entry, which is doubled and then added to or
    // taken from the nearest axis. (4, 3) reads entry 384, which is 210, and gives 420; (-4, 3)
    // would give 2048 - 420. The zero vector gives 1024, not 0. In the last case INT_MIN is one
    // larger in size than INT_MAX, so the angle is counted from 3072 and gives 3582, where an
    // equal diagonal gives 4096 - 510 = 3586.
    const Case cases[] = {
        { 0, 0, 1024 },
        { 0, 7, 1024 },
        { 0, -7, 3072 },
        { 5, 0, 0 },
        { -5, 0, 2048 },
        { 1, 1, 510 },     // the capped diagonal entry
        { -1, 1, 1538 },
        { -1, -1, 2558 },
        { 1, -1, 3586 },
        { 4, 3, 420 },     // 2 * round(256 * atan(0.75) / (pi / 4))
        { 3, 4, 1024 - 420 },
        { -4, -3, 2048 + 420 },
        { 4, -3, 4096 - 420 },
        // Large inputs: 512 * b overflows 32 bits.
        { 2000000000, 1500000000, 420 },
        { -2000000000, 1500000000, 2048 - 420 },
        { INT_MAX, INT_MAX, 510 },
        { INT_MIN, INT_MIN, 2558 },
        { INT_MAX, INT_MIN, 3072 + 2 * 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Atan2i(" << c.a << ", " << c.b << ")");
        EXPECT_EQ(c.expected, Atan2i(c.a, c.b));
    }
}

TEST(VectorHelper, Atan2iStaysNearTheTrueAngleAllRound)
{
    for (int step = 0; step < 360; ++step) {
        // The small offset keeps the samples off the exact axes, and the last one stays below a
        // full turn, so the expected value never wraps.
        double angle = step * 2.0 * 3.14159265358979 / 360.0 + 0.001;
        for (double radius : { 3.0e4, 1.0e6, 2.0e9 }) {
            int a = (int)(radius * std::cos(angle));
            int b = (int)(radius * std::sin(angle));
            double expected = angle / (2.0 * 3.14159265358979) * 4096.0;
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            int got = Atan2i(a, b);
            ASSERT_GE(got, 0);
            ASSERT_LT(got, 4096);
            // 6 units are about half a degree, which leaves room for the table's steps and its
            // capped diagonal.
            EXPECT_NEAR(expected, got, 6.0);
        }
    }
}

TEST(VectorHelper, DegreeDiffWraps)
{
    struct Case {
        int a, b, expected;
    };
    // The result is b - a brought into half a turn either way: 500 - 65000 = -64500, plus 65536,
    // is 1036. An exact half turn keeps the sign of the plain difference, so both 32768 and -32768
    // occur.
    const Case cases[] = {
        { 65000, 500, 1036 },
        { 500, 65000, -1036 },
        { 0, 32768, 32768 },
        { 32768, 0, -32768 },
        { 0, 40000, 40000 - 65536 },
        { 100, 50, -50 },
        { 7, 7, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CVectorHelper::DegreeDiff(c.a, c.b)) << c.a << " -> " << c.b;
}

TEST(VectorHelper, DegreeFromCoordinate)
{
    struct Case {
        float x, z;
        int expected;
    };
    // Angle 0 points along -z and grows towards +x. One Atan2i unit is 16 of these, so the
    // diagonal is 16 * 510 = 8160. (4, 3) lies past +x: 16384 + 16 * 420 = 23104, the same as the
    // sum in its row. The zero vector gives 0.
    const Case cases[] = {
        { 0, 0, 0 },
        { 0, -1, 0 },
        { 1, 0, 16384 },
        { 0, 1, 32768 },
        { -1, 0, 49152 },
        { 1, -1, 8160 },      // the table's capped diagonal
        { -1, 1, 32768 + 8160 },
        // Coordinates whose 4096 multiples pass 32 bits.
        { 1.0e6f, 0, 16384 },
        { 0, -3.0e6f, 0 },
        { -1.0e6f, 0, 49152 },
        { 1.0e6f, -1.0e6f, 8160 },
        { 4.0e9f, 3.0e9f, 32768 - 16 * (1024 - 420) },
        // At or past the float range: the ratio still decides.
        { INFINITY, 0, 16384 },
        { INFINITY, -INFINITY, 8160 },
        { -3.0e38f, 0, 49152 },
        { 1.0e30f, -1.0e30f, 8160 },
        { -3.0e38f, 3.0e38f, 32768 + 8160 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CVectorHelper::DegreeFromCoordinate(c.x, c.z)) << c.x << ", " << c.z;
    // Direction 12 is three quarters of a turn, the same angle as the point (-1, 0).
    EXPECT_EQ(16384 * 3, CVectorHelper::DegreeFromDir(12));
}

TEST(VectorHelper, VectorsFromAngleAndCoordinates)
{
    struct Case {
        float len;
        int angle;
        vector3df expected;
    };
    // Uses the same axes as DegreeFromCoordinate. Angles below 0 or past 65536 wrap, so 65536 +
    // 16384 gives the same vector as 16384.
    const Case cases[] = {
        { 10, 16384, { 10, 0, 0 } },
        { 10, 0, { 0, 0, -10 } },
        { 10, 32768, { 0, 0, 10 } },
        { 10, -16384, { -10, 0, 0 } }, // the shift keeps the sign
        { 10, 65536 + 16384, { 10, 0, 0 } },
        { 4, 8192, { 2.8284f, 0, -2.8284f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        expectNear(c.expected, CVectorHelper::Vec3FromDegreeAndLen(c.len, c.angle), 0.01f);
    }
    // x enters the length truncated: r = |(3, 4)| = 5.
    expectNear({ 7.8f, 0, 8 }, CVectorHelper::Vec3FromCoordinateAndLen(10, 3.9f, 4), 1e-4f);
    // Here x truncates to 0, so the length is 0 and the result is the zero vector, not a division
    // by zero. Above, only the length uses the truncated x: 10 * 3.9 / 5 = 7.8.
    expectNear({ 0, 0, 0 }, CVectorHelper::Vec3FromCoordinateAndLen(10, 0.5f, 0), 0);
}

TEST(VectorHelper, Distances)
{
    EXPECT_FLOAT_EQ(5.0f, CVectorHelper::Distance(3, 4.0f));
    EXPECT_FLOAT_EQ(100000.0f, CVectorHelper::Distance(100000, 0.0f)); // a^2 past 32 bits
    EXPECT_FLOAT_EQ(7.0f, CVectorHelper::Distance(2.0f, 3.0f, 6.0f));
}

TEST(VectorHelper, RadiusFromCoofdinate)
{
    struct Case {
        float a, b, expected;
    };
    // Results run from 0 up to a full turn, so (1, -1) is 7 pi / 4 and not -pi / 4. When both
    // inputs are near zero the angle is 0, not the pi / 4 their ratio would give.
    const Case cases[] = {
        { 0, 0, 0 },
        { -1, 0, kPi },
        { 0, -1, 3 * kPi / 2 },
        { 0, 1, kPi / 2 },
        { 1, 0, 0 },
        { 1, 1, kPi / 4 },
        { -1, 1, 3 * kPi / 4 },
        { -1, -1, 5 * kPi / 4 },
        { 1, -1, 7 * kPi / 4 },
        { 0.00005f, 0.00005f, 0 }, // both near zero
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, CVectorHelper::RadiusFromCoofdinate(c.a, c.b), 1e-5f) << c.a << ", " << c.b;
}

TEST(VectorHelper, ProjectionsOntoALine)
{
    const vector3df a(0, 0, 0), b(10, 0, 0);
    const vector3df p(5, 3, -2);
    expectNear({ 5, 0, 0 }, CVectorHelper::GetShadowPosition(&p, &a, &b), 1e-5f);
    expectNear(a, CVectorHelper::GetShadowPosition(&p, &a, &a), 0); // degenerate line: its point

    // -1 is before a, 1 is past b, and 0 is between them with both ends included. A NaN compares
    // false with everything and must come out as 1.
    struct Case {
        vector3df p;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { { 5, 7, 0 }, 0 },
        { { 0, 0, 0 }, 0 },
        { { 10, 0, 0 }, 0 },
        { { -1, 0, 0 }, -1 },
        { { 11, 0, 0 }, 1 },
        { { nan, 0, 0 }, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CVectorHelper::CheckPositionAtLeftOrRight(&c.p, &a, &b)) << c.p.X;
}

TEST(Spline, HermiteCubic)
{
    const vector3df zero(0, 0, 0), one(1, 0, 0);
    struct Case {
        float u, expected;
    };
    // With both tangents zero the curve is 3u^2 - 2u^3; at u = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    const Case cases[] = { { 0, 0 }, { 0.25f, 0.15625f }, { 0.5f, 0.5f }, { 1, 1 } };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, GetPositionOnCubic(zero, zero, one, zero, c.u).X, 1e-6f) << c.u;
}

TEST(Spline, PassesThroughItsNodes)
{
    RNS spline;
    const vector3df points[] = { { 0, 0, 0 }, { 10, 0, 0 }, { 20, 5, 0 }, { 20, 5, 30 } };
    for (const vector3df& p : points)
        EXPECT_FALSE(spline.AddNode(p));
    spline.BuildSpline(1);
    EXPECT_FLOAT_EQ(10.0f + std::sqrt(125.0f) + 30.0f, spline.m_fTotalLength);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Segment i runs from node i to node i + 1, so four nodes give segments 0-2.
        expectNear(points[i], spline.GetPosition(i, 0, 0), 1e-4f);
        expectNear(points[i + 1], spline.GetPosition(i, 0, 1), 1e-3f);
    }
    // Inner tangents are unit length; the end ones follow their chords.
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(1.0f, spline.m_Nodes[i].tangent.getLength(), 1e-4f) << i;
}

TEST(Spline, StraightNodesGiveAStraightEvenPath)
{
    RNS spline;
    for (int i = 0; i < 3; ++i)
        spline.AddNode(vector3df(10.0f * i, 0, 0));
    spline.BuildSpline(1);
    for (float t : { 0.1f, 0.5f, 0.9f })
        expectNear({ 10 + 10 * t, 0, 0 }, spline.GetPosition(1, 0, t), 1e-4f);
}

TEST(Spline, AFullSplineDropsItsOldestNode)
{
    RNS spline;
    for (int i = 0; i < 255; ++i)
        EXPECT_FALSE(spline.AddNode(vector3df((float)i, 0, 0)));
    EXPECT_EQ(255, spline.m_nNodeCount);
    // The 256th node pushes out the first and returns true; every node moves down one index, so
    // indexes a caller has kept now mean the next node.
    EXPECT_TRUE(spline.AddNode(vector3df(255, 0, 0)));
    EXPECT_EQ(255, spline.m_nNodeCount);
    EXPECT_FLOAT_EQ(1.0f, spline.m_Nodes[0].position.X);
    EXPECT_FLOAT_EQ(255.0f, spline.m_Nodes[254].position.X);
    // Running lengths are not rebased: node 0 keeps the length it had as node 1.
    EXPECT_FLOAT_EQ(1.0f, spline.m_Nodes[0].runningLength);
    // The nodes left span 254 units, from 1 to 255, but the total still counts the step from the
    // dropped node.
    EXPECT_FLOAT_EQ(255.0f, spline.m_fTotalLength);
}

TEST(Spline, DegenerateNodesGiveNoNaN)
{
    RNS spline;
    spline.BuildSpline(0); // no node at all
    spline.AddNode(vector3df(1, 2, 3));
    spline.BuildSpline(1); // one node: no segment
    spline.AddNode(vector3df(1, 2, 3));
    spline.AddNode(vector3df(1, 2, 3));
    spline.BuildSpline(0);
    // Coinciding nodes have chords of length 0, so any division by a length would show here as
    // NaN.
    for (float t : { 0.0f, 0.5f, 1.0f }) {
        vector3df p = spline.GetPosition(0, 0, t);
        EXPECT_FALSE(std::isnan(p.X) || std::isnan(p.Y) || std::isnan(p.Z));
        expectNear({ 1, 2, 3 }, p, 1e-5f);
    }
    spline.Init();
    EXPECT_EQ(0, spline.m_nNodeCount);
    spline.AddNode(vector3df(4, 0, 0));
    // The first node after Init must not add the distance from the last point of the old path.
    EXPECT_FLOAT_EQ(0.0f, spline.m_fTotalLength);
}

} // namespace
