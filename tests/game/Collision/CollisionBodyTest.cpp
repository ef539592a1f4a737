// Point, segment and downward tests of boxes, cylinders and meshes.

#include "CTavrixPhysics.h"
#include "CollisionTestSupport.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Lets a case pass its two ends straight to the intersect calls; the order matters, since hit
// distances are measured from a.
_TavrixIntersect_Segment Segment(vector3df a, vector3df b)
{
    _TavrixIntersect_Segment s;
    s.Set(a, b);
    return s;
}

TEST(CollisionBody, BoxesNearAnAxisAreHeldAlongTheWorldAxes)
{
    struct Case {
        float degrees;
        float halfWorldX, halfWorldZ;
        float storedRotation;
    };
    // At 45 degrees the half sizes 100 and 30 both project onto each world axis, so the box
    // reaches (100 + 30) * 0.7071 = 91.92 along X and along Z.
    const float diagonal = 130.0f * std::sqrt(0.5f);
    // The stored rotation is the given angle plus 90, as 45 becomes 135. An angle within the
    // tested 1.5 degrees of an axis is stored as exactly 90, and a quarter turn shows only in the
    // swapped extents: 91 degrees gives 30 along X and 100 along Z.
    const Case cases[] = {
        {0, 100, 30, 90},  {1.5f, 100, 30, 90}, {180, 100, 30, 90}, {-1, 100, 30, 90},
        {91, 30, 100, 90}, {270, 30, 100, 90},  {-90, 30, 100, 90}, {45, diagonal, diagonal, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        CTavrixPhysicsBox box;
        box.m_vPosition = vector3df(1000, 0, -500);
        box.SetRotationY(c.degrees);
        // The bounds are read straight after this call, so once position, rotation and size are
        // set in this order the world box must be up to date.
        box.SetSize(100, 50, 30);
        EXPECT_FLOAT_EQ(c.storedRotation, box.m_fRotationY);
        collisiontest::ExpectNear(vector3df(1000 - c.halfWorldX, -50, -500 - c.halfWorldZ), box.m_vAABBMin);
        collisiontest::ExpectNear(vector3df(1000 + c.halfWorldX, 50, -500 + c.halfWorldZ), box.m_vAABBMax);
    }
    CTavrixPhysicsBox plain;
    plain.SetRotationY(0);
    EXPECT_EQ(90.0f, plain.m_fRotationY);
    // The cosine of 90 degrees worked out in floating point may miss zero by a tiny amount, hence
    // the tolerance here, while the sine has to be exactly 1.
    EXPECT_NEAR(0.0f, plain.m_fCosY, 1e-6f);
    EXPECT_EQ(1.0f, plain.m_fSinY);
}

TEST(CollisionBody, TurnedBoxContainsOnlyItsOwnCorners)
{
    CTavrixPhysicsBox box;
    box.SetRotationY(45);
    // With half sizes 100 and 10 at 45 degrees, (-60, 60) lies 84.9 along the long side and 0
    // across it, so it is inside. (60, 60) lies 84.9 across, far over 10, although the world box
    // reaches 110 * 0.7071 = 77.8 on both axes.
    box.SetSize(100, 50, 10);
    EXPECT_TRUE(box.IsPointInThis(vector3df(0, 0, 0)));
    EXPECT_TRUE(box.IsPointInThis(vector3df(-60, 40, 60))); // along the long side
    EXPECT_FALSE(box.IsPointInThis(vector3df(60, 40, 60))); // in the world box, off the turned one
    EXPECT_FALSE(box.IsPointInThis(vector3df(0, 51, 0)));
    // A disabled box is passed over by segment tests but still holds points.
    box.m_bEnabled = 0;
    float d = 0;
    EXPECT_FALSE(box.IsIntersectSegment(Segment({0, 200, 0}, {0, -200, 0}), d, nullptr));
    EXPECT_FALSE(box.IsIntersectVerticalSegment(Segment({0, 200, 0}, {0, -200, 0}), d, nullptr));
    EXPECT_TRUE(box.IsPointInThis(vector3df(0, 0, 0)));
}

TEST(CollisionBody, BoxSegmentsHitSidesAndTopButNeverTheBottom)
{
    CTavrixPhysicsBox box;
    box.m_vPosition = vector3df(0, 50, 0);
    box.SetRotationY(0);
    box.SetSize(10, 50, 20); // world X +-10, Y 0..100, Z +-20
    struct Case {
        const char* name;
        vector3df from, to;
        bool hit;
        float distance;
        vector3df normal;
    };
    // The distance runs from the start of the segment to the face it enters: from x -30 to the
    // face at -10 is 20, from y 300 to the top at 100 is 200. A start inside gives no hit on the
    // way out, and the segment from below gives none even though it ends inside at y 80.
    const Case cases[] = {
        {"from -x", {-30, 50, 0}, {30, 50, 0}, true, 20, {-1, 0, 0}},
        {"from +x", {30, 50, 5}, {-30, 50, 5}, true, 20, {1, 0, 0}},
        {"from -z", {0, 50, -50}, {0, 50, 50}, true, 30, {0, 0, -1}},
        {"from +z", {0, 10, 50}, {0, 10, -50}, true, 30, {0, 0, 1}},
        {"from above", {5, 300, 5}, {5, -300, 5}, true, 200, {0, 1, 0}},
        {"from below", {5, -300, 5}, {5, 80, 5}, false, 0, {}},
        {"from inside", {0, 50, 0}, {0, 50, 60}, false, 0, {}},
        {"passing beside", {-30, 50, 25}, {30, 50, 25}, false, 0, {}},
        {"short of it", {-30, 50, 0}, {-11, 50, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _TavrixIntersect_Info info;
        float d = 0;
        ASSERT_EQ(c.hit, box.IsIntersectSegment(Segment(c.from, c.to), d, &info));
        // On a miss only the return value is checked; distance and info carry no promise here.
        if (!c.hit)
            continue;
        EXPECT_NEAR(c.distance, d, 1e-3f);
        collisiontest::ExpectNear(c.normal, info.normal);
        // A body reports itself in both actorGeom and hitGeom and leaves levelGeom null. Mesh hits
        // do the reverse with levelGeom and actorGeom, so those two fields tell the kinds of hit
        // apart.
        EXPECT_EQ(&box, info.actorGeom);
        EXPECT_EQ(&box, info.hitGeom);
        EXPECT_EQ(nullptr, info.levelGeom);
    }
    // Downward: only from at or above the top.
    float d = 0;
    _TavrixIntersect_Info info;
    // From y 500 to the top at 100 is 400, however far down the segment ends. The start at y 60 is
    // already below the top, and x 30 is outside the half width of 10.
    EXPECT_TRUE(box.IsIntersectVerticalSegment(Segment({3, 500, 3}, {3, -40000, 3}), d, &info));
    EXPECT_FLOAT_EQ(400, d);
    EXPECT_FALSE(box.IsIntersectVerticalSegment(Segment({3, 60, 3}, {3, -40000, 3}), d, &info));
    EXPECT_FALSE(box.IsIntersectVerticalSegment(Segment({30, 500, 3}, {30, -40000, 3}), d, &info));
}

TEST(CollisionBody, CylinderOffsetsAreWholeNumbers)
{
    CTavrixPhysicsCylinder c;
    c.m_vPosition = vector3df(0, 0, 0);
    // Radius 100 and half height 50 are what the checks below rest on; the third size has no
    // effect on them, and the next test passes 0 instead.
    c.SetSize(100, 50, 999);
    EXPECT_EQ(90.0f, c.m_fRotationY);
    EXPECT_TRUE(c.IsPointInThis(vector3df(99.9f, 0, 0)));
    // The rim and the top face count as inside for a point, while the downward test below leaves
    // the rim out. (71, 71) is outside because 71 * 71 * 2 = 10082 is over 100 * 100.
    EXPECT_TRUE(c.IsPointInThis(vector3df(-100, 50, 0)));
    EXPECT_FALSE(c.IsPointInThis(vector3df(71, 0, 71)));
    float d = 0;
    _TavrixIntersect_Info info;
    // 60 and 80 give 10000, not below 10000.
    EXPECT_FALSE(c.IsIntersectVerticalSegment(Segment({60, 500, 80}, {60, -40000, 80}), d, &info));
    // 60 * 60 + 79 * 79 = 9841 is under 10000, so this one lands on the top, 500 - 50 = 450 below
    // its start. The last check starts at y 40, under the top, and finds nothing.
    EXPECT_TRUE(c.IsIntersectVerticalSegment(Segment({60, 500, 79}, {60, -40000, 79}), d, &info));
    EXPECT_NEAR(450, d, 1e-2f);
    EXPECT_EQ(&c, info.actorGeom);
    EXPECT_FALSE(c.IsIntersectVerticalSegment(Segment({0, 40, 0}, {0, -40000, 0}), d, &info));
}

TEST(CollisionBody, CylinderSideWallThenTop)
{
    CTavrixPhysicsCylinder c;
    c.m_vPosition = vector3df(0, 0, 0);
    c.SetSize(100, 50, 0);
    struct Case {
        const char* name;
        vector3df from, to;
        bool hit;
        float distance;
        vector3df normal;
    };
    // In the grazing case the wall at z 60 is met at x -80, because 80 and 60 make the radius 100;
    // that gives 300 - 80 = 220 and the normal (-0.8, 0, 0.6). The last case passes x -100 at y
    // 100, above the wall, and comes down to y 50 at x -50, inside the rim: 250 * sqrt(2) =
    // 353.553.
    const Case cases[] = {
        {"head on", {-300, 10, 0}, {300, 10, 0}, true, 200, {-1, 0, 0}},
        {"near start", {-150, 10, 0}, {0, 10, 0}, true, 50, {-1, 0, 0}},
        {"grazing", {-300, 0, 60}, {300, 0, 60}, true, 220, {-0.8f, 0, 0.6f}},
        {"beside", {-300, 0, 101}, {300, 0, 101}, false, 0, {}},
        {"above the wall", {-300, 60, 0}, {300, 60, 0}, false, 0, {}},
        {"away from it", {-150, 0, 0}, {-300, 0, 0}, false, 0, {}},
        {"too short", {-300, 0, 0}, {-250, 0, 0}, false, 0, {}},
        {"onto the top", {10, 500, 10}, {10, -500, 10}, true, 450, {0, 1, 0}},
        // Sloped: the wall at x -100 is reached at y 33.3, 200 units away
        // horizontally and 200 * sqrt(10) / 3 along the segment.
        {"sloped into the wall", {-300, 100, 0}, {300, -100, 0}, true, 210.819f, {-1, 0, 0}},
        {"sloped over the wall onto the top", {-300, 300, 0}, {300, -300, 0}, true, 353.553f, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        _TavrixIntersect_Info info;
        float d = 0;
        ASSERT_EQ(k.hit, c.IsIntersectSegment(Segment(k.from, k.to), d, &info));
        if (!k.hit)
            continue;
        EXPECT_NEAR(k.distance, d, 1e-2f);
        collisiontest::ExpectNear(k.normal, info.normal);
    }
}

TEST(CollisionBody, LinesMeetIncludingTheirEnds)
{
    // Ends 1 and 2 make the first segment, 3 and 4 the second, in the X-Z plane with no height
    // involved.
    struct Case {
        float x1, z1, x2, z2, x3, z3, x4, z4;
        bool meet;
    };
    // Parallel segments never meet, even when they lie on top of each other. In the last case the
    // two lines cross at (5, 5), an end of the second segment but beyond the end of the first.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true},   // crossing
        {0, 0, 10, 0, 10, -5, 10, 5, true},   // touching at an end
        {0, 0, 10, 0, 0, 1, 10, 1, false},    // parallel
        {0, 0, 10, 0, 0, 0, 10, 0, false},    // the same line
        {0, 0, 10, 0, 11, -5, 11, 5, false},  // short of it
        {0, 0, 1, 1, 5, 5, 6, 4, false},      // lines cross beyond the segments
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.meet, CTavrixPhysicsGeom::IsLineIntersectLine(c.x1, c.z1, c.x2, c.z2, c.x3, c.z3, c.x4, c.z4));
}

// Holds a world with one loaded mesh, so that tests can query the mesh directly rather than
// through the world.
class MeshTest : public ::testing::Test {
protected:
    void Load(const PhysMesh& mesh)
    {
        // These bytes are gone when Load returns, so the mesh must not depend on them afterwards.
        const fixtures::Bytes bytes = PhysicsFile{{mesh}, {}}.bytes();
        ASSERT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        m = world.m_MeshList[0];
    }
    CTavrixPhysics world{nullptr};
    // Borrowed from world, which must outlive every use of it.
    const CTavrixPhysicsMesh* m = nullptr;
};

TEST_F(MeshTest, HeightsComeFromUpwardTrianglesWithinTheWindow)
{
    PhysMesh mesh;
    mesh.floor(0, 0, 100, 100, 10, 3);
    mesh.floor(0, 0, 100, 100, 50, 5);
    // The same floor at 80 listed in the other winding faces down.
    mesh.quad({0, 80, 0}, {100, 80, 0}, {100, 80, 100}, {0, 80, 100}, 6);
    // A slope from y 0 at x 200 to y 100 at x 300.
    mesh.quad({200, 0, 0}, {200, 0, 100}, {300, 100, 100}, {300, 100, 0}, 2);
    Load(mesh);
    struct Case {
        float x, z, low, high;
        float height;
        int kind;
    };
    // The highest upward floor in the window wins. The upper limit is included, as 50 finds the
    // floor at 50, but the lower one is not: 10 to 49 misses the floor at 10, and 9 to 49 finds
    // it. The floor at 80 faces down and is passed over. With nothing found the result is -40000,
    // whatever the lower limit was.
    const Case cases[] = {
        {50, 50, -40000, 1000, 50, 5}, {50, 50, -40000, 49, 10, 3}, {50, 50, -40000, 50, 50, 5},
        {50, 50, 10, 49, -40000, -1}, {50, 50, 9, 49, 10, 3},      {0, 0, -40000, 20, 10, 3},
        {250, 50, -40000, 1000, 50, 2}, {275, 10, -40000, 1000, 75, 2}, {150, 50, -40000, 1000, -40000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " [" << c.low << "," << c.high << "]");
        int kind = -1;
        // No unit normal looks like this, so a query that found a floor but left the normal
        // unwritten would fail the checks below.
        vector3df normal(9, 9, 9);
        EXPECT_NEAR(c.height, m->GetHeight(c.x, c.z, c.low, c.high, &kind, &normal), 1e-3f);
        EXPECT_EQ(c.kind, kind); // untouched when nothing is found
        if (c.kind == 2)
            collisiontest::ExpectNear(vector3df(-std::sqrt(0.5f), std::sqrt(0.5f), 0), normal);
        else if (c.kind >= 0)
            collisiontest::ExpectNear(vector3df(0, 1, 0), normal);
    }
}

TEST_F(MeshTest, SegmentFindsTheNearestTriangleOncePerCell)
{
    // The wall leans: its x is 1000 + y / 4, so y 40 meets it at 1010 and y 100 at 1025. The edge
    // between the first two cells is at x 1024, which puts these two hits in different cells.
    PhysMesh mesh;
    // A wall across two cells at x 1000..1050, facing -x.
    mesh.quad({1000, 0, 0}, {1000, 0, 100}, {1050, 200, 100}, {1050, 200, 0}, 0);
    mesh.floor(0, 0, 2100, 100, 0, 1);
    Load(mesh);
    // Cells are 1024 wide, so a span of 2100 needs three; without them the wall would not straddle
    // a cell edge.
    ASSERT_EQ(3, m->m_nCellsX);
    struct Case {
        vector3df from, to;
        bool hit;
        vector3df point;
        int kind;
    };
    // The fourth segment ends at x 1005, short of the wall at 1010, and the fifth runs at z 150,
    // past the mesh's edge at 100. In the last, 50.0000001 rounds to 50 as a float, so the segment
    // has no length and must simply miss.
    const Case cases[] = {
        {{900, 40, 50}, {1100, 40, 50}, true, {1010, 40, 50}, 0},
        {{1100, 100, 50}, {900, 100, 50}, true, {1025, 100, 50}, 0}, // the back of the wall counts too
        {{500, 300, 50}, {500, -300, 50}, true, {500, 0, 50}, 1},
        {{900, 40, 50}, {1005, 40, 50}, false, {}, 0},
        {{900, 40, 150}, {1100, 40, 150}, false, {}, 0},
        {{900, 40, 50}, {900, 40, 50.0000001f}, false, {}, 0},
    };
    for (const Case& c : cases) {
        _TavrixIntersect_Info info;
        float d = 0;
        const _TavrixIntersect_Segment s = Segment(c.from, c.to);
        ASSERT_EQ(c.hit, m->IsIntersectSegment(s, d, &info));
        if (!c.hit)
            continue;
        collisiontest::ExpectNear(c.point, info.levelPoint);
        // The distance is in world units from the start, not a fraction of the segment: 110 for
        // the first case.
        EXPECT_NEAR(c.point.getDistanceFrom(c.from), d, 1e-3f);
        EXPECT_EQ(c.kind, info.kind);
        EXPECT_EQ(m, info.levelGeom);
        EXPECT_EQ(nullptr, info.actorGeom);
    }
}

} // namespace
