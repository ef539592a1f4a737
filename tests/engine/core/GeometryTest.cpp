/*
 * Checks the conventions of the box, rectangle, plane, triangle, colour and vertex types against
 * values worked out by hand. The tests share no state, so they can run in any order; those with
 * many inputs walk a local table of cases. Comparisons are exact where the arithmetic leaves
 * nothing to round, and take a tolerance where a division or normalisation may round. A change to
 * corner order, edge inclusion, byte order or rounding makes a case here fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "S3DVertex.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "line3d.h"
#include "plane3d.h"
#include "rect.h"
#include "triangle3d.h"

using namespace zoz;
using core::vector3df;

namespace {

TEST(Box, DefaultSpansMinusOneToOne)
{
    const core::aabbox3df box;
    EXPECT_EQ(vector3df(-1, -1, -1), box.MinEdge);
    EXPECT_EQ(vector3df(1, 1, 1), box.MaxEdge);
}

TEST(Box, EdgesSelectMaximumYZXByBits012)
{
    const core::aabbox3df box(vector3df(1, 2, 3), vector3df(4, 6, 8));
    vector3df edges[8];
    box.getEdges(edges);
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of the index picks the maximum Y, bit 1 the maximum Z and bit 2 the maximum X.
        // Corner 5 is binary 101, so it is (4, 6, 3).
        const vector3df expected((i & 4) ? 4.f : 1.f, (i & 1) ? 6.f : 2.f, (i & 2) ? 8.f : 3.f);
        EXPECT_EQ(expected, edges[i]) << "corner " << i;
    }
}

TEST(Box, GrowsByPointsAndBoxes)
{
    // The box starts as a single point at the origin. The added point stretches it to (-1, 0, 0)
    // and (0, 2, 0.5), and the added box then widens that to the edges expected below.
    core::aabbox3df box(vector3df(0, 0, 0));
    box.addInternalPoint(vector3df(-1, 2, 0.5f));
    box.addInternalBox(core::aabbox3df(vector3df(0, -3, 0), vector3df(1, 0, 4)));
    EXPECT_EQ(vector3df(-1, -3, 0), box.MinEdge);
    EXPECT_EQ(vector3df(1, 2, 4), box.MaxEdge);
    // A corner lies on the surface: isPointInside counts it, isPointTotalInside does not.
    EXPECT_TRUE(box.isPointInside(vector3df(1, 2, 4)));
    EXPECT_FALSE(box.isPointTotalInside(vector3df(1, 2, 4)));
    EXPECT_TRUE(box.intersectsWithLine(core::line3df(vector3df(-5, 0, 1), vector3df(5, 0, 1))));
    EXPECT_FALSE(box.intersectsWithLine(core::line3df(vector3df(-5, 9, 1), vector3df(5, 9, 1))));
}

TEST(Rect, PointTestCountsAllEdgesAndClipNeverGoesNegative)
{
    const core::recti r(10, 20, 30, 40);
    struct PointCase {
        s32 x, y;
        bool inside;
    };
    const PointCase points[] = {{10, 20, true}, {30, 40, true}, {20, 30, true}, {9, 30, false}, {31, 30, false}, {20, 41, false}};
    for (const PointCase& p : points)
        EXPECT_EQ(p.inside, r.isPointInside(core::position2di(p.x, p.y))) << p.x << "," << p.y;

    struct ClipCase {
        core::recti rect;
        core::recti clipped;
    };
    // Without overlap the upper left corner stops at the clipped lower right one. In the last case
    // the lower right stays at (5, 5), and the upper left, raised towards (10, 20), is held there.
    const ClipCase clips[] = {
        {core::recti(0, 0, 100, 100), core::recti(10, 20, 30, 40)},
        {core::recti(15, 25, 25, 35), core::recti(15, 25, 25, 35)},
        {core::recti(0, 0, 15, 100), core::recti(10, 20, 15, 40)},
        // Wholly outside: the size becomes zero, never negative.
        {core::recti(50, 50, 60, 60), core::recti(30, 40, 30, 40)},
        {core::recti(0, 0, 5, 5), core::recti(5, 5, 5, 5)},
    };
    for (const ClipCase& c : clips) {
        core::recti clipped = c.rect;
        clipped.clipAgainst(r);
        EXPECT_EQ(c.clipped, clipped);
        EXPECT_GE(clipped.getWidth(), 0);
        EXPECT_GE(clipped.getHeight(), 0);
    }
}

TEST(Plane, DefaultIsTheGroundThroughTheOrigin)
{
    const core::plane3df p;
    EXPECT_EQ(vector3df(0, 1, 0), p.Normal);
    EXPECT_EQ(0.f, p.D);
    // Zero and negative zero compare equal, so the check above cannot tell them apart; the sign
    // bit shows that D is -0.
    EXPECT_TRUE(std::signbit(p.D));
    EXPECT_EQ(core::ISREL3D_FRONT, p.classifyPointRelation(vector3df(0, 1, 0)));
    EXPECT_EQ(core::ISREL3D_BACK, p.classifyPointRelation(vector3df(0, -1, 0)));
    vector3df hit;
    EXPECT_TRUE(p.getIntersectionWithLimitedLine(vector3df(1, 2, 3), vector3df(1, -2, 3), hit));
    EXPECT_EQ(vector3df(1, 0, 3), hit);
    // Both ends lie above the plane, so the segment misses it although the endless line would hit.
    EXPECT_FALSE(p.getIntersectionWithLimitedLine(vector3df(1, 2, 3), vector3df(1, 1, 3), hit));
}

TEST(Plane, IntersectionsOfPlanes)
{
    struct Case {
        core::plane3df a, b;
        bool meets;
        vector3df point; // on the line where they meet
    };
    // A plane holds the points where the dot product with Normal, plus D, is zero: 2x - 4 = 0
    // gives x = 2.
    const Case cases[] = {
        // x = 2 and y = 1, with normals that are not unit length.
        {core::plane3df(vector3df(2, 0, 0), -4.f), core::plane3df(vector3df(0, 3, 0), -3.f), true, vector3df(2, 1, 0)},
        {core::plane3df(vector3df(1, 0, 0), -2.f), core::plane3df(vector3df(0, 1, 0), -1.f), true, vector3df(2, 1, 0)},
        // Parallel planes never meet.
        {core::plane3df(vector3df(0, 1, 0), 0.f), core::plane3df(vector3df(0, 2, 0), -2.f), false, vector3df()},
    };
    for (const Case& c : cases) {
        vector3df point, direction;
        ASSERT_EQ(c.meets, c.a.getIntersectionWithPlane(c.b, point, direction));
        if (!c.meets)
            continue;
        EXPECT_TRUE(point.equals(c.point, 1e-5f)) << point.X << "," << point.Y << "," << point.Z;
        EXPECT_NEAR(0.f, c.a.getDistanceTo(point), 1e-5f);
        EXPECT_NEAR(0.f, c.b.getDistanceTo(point), 1e-5f);
        // The line where x = 2 and y = 1 meet runs parallel to Z.
        EXPECT_NEAR(0.f, direction.X, 1e-6f);
        EXPECT_NEAR(0.f, direction.Y, 1e-6f);
    }

    vector3df corner;
    const core::plane3df z(vector3df(0, 0, 4), -12.f); // z = 3
    ASSERT_TRUE(cases[0].a.getIntersectionWithPlanes(cases[0].b, z, corner));
    EXPECT_TRUE(corner.equals(vector3df(2, 1, 3), 1e-5f));
}

TEST(Triangle, LineHitsInsideOnly)
{
    const core::triangle3df t(vector3df(0, 0, 0), vector3df(0, 0, 1), vector3df(1, 0, 0));
    vector3df hit;
    // The triangle covers x + z up to 1 in the plane y = 0: the sum is 0.4 here and 1.6 for the
    // miss below.
    EXPECT_TRUE(t.getIntersectionWithLimitedLine(core::line3df(vector3df(0.2f, 1, 0.2f), vector3df(0.2f, -1, 0.2f)), hit));
    EXPECT_TRUE(hit.equals(vector3df(0.2f, 0, 0.2f)));
    EXPECT_FALSE(t.getIntersectionWithLimitedLine(core::line3df(vector3df(0.8f, 1, 0.8f), vector3df(0.8f, -1, 0.8f)), hit));
    // The normal follows the winding: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0), so swapping two
    // corners would flip it.
    EXPECT_TRUE(t.getNormal().normalize().equals(vector3df(0, 1, 0)));
}

TEST(Color, BytesInMemoryAreRedGreenBlueAlpha)
{
    const video::SColor c(0x40, 0x10, 0x20, 0x30);
    u8 bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(0x10, bytes[0]);
    EXPECT_EQ(0x20, bytes[1]);
    EXPECT_EQ(0x30, bytes[2]);
    EXPECT_EQ(0x40, bytes[3]);
    EXPECT_EQ(0x40102030u, c.toARGB());
    EXPECT_EQ(c, video::SColor(0x40102030u));
}

TEST(Color, InterpolationClampsAndTruncates)
{
    struct Case {
        u32 a, b;
        f32 d;
        u32 expected; // ARGB
    };
    // The factor d weighs the first colour and 1 - d the second. At 0.25 alpha is 63.75, cut to
    // 0x3F, and blue is 191.25, cut to 0xBF; factors outside 0 to 1 act like the nearer end.
    const Case cases[] = {
        {0xFF000000, 0x000000FF, 0.25f, 0x3F0000BF},
        {0xFF000000, 0x000000FF, 1.0f, 0xFF000000},
        {0xFF000000, 0x000000FF, 0.0f, 0x000000FF},
        {0xFF000000, 0x000000FF, 2.0f, 0xFF000000},
        {0xFF000000, 0x000000FF, -1.0f, 0x000000FF},
        {0x80808080, 0x80808080, 0.5f, 0x80808080},
        {0x00FF0000, 0x00000000, 0.5f, 0x007F0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, video::SColor(c.a).getInterpolated(video::SColor(c.b), c.d).toARGB()) << c.d;
}

TEST(Vertex, RecordsHaveTheirFixedSizes)
{
    EXPECT_EQ(36u, video::getVertexPitchFromType(video::EVT_STANDARD));
    EXPECT_EQ(44u, video::getVertexPitchFromType(video::EVT_2TCOORDS));
    EXPECT_EQ(60u, video::getVertexPitchFromType(video::EVT_TANGENTS));
    const video::S3DVertex2TCoords v(vector3df(1, 2, 3), video::SColor(0xFFFFFFFF), core::vector2df(1, 0), core::vector2df(0, 1));
    // This constructor takes no normal, so the field must be zeroed rather than left unset.
    EXPECT_EQ(vector3df(0, 0, 0), v.Normal);
}

} // namespace
