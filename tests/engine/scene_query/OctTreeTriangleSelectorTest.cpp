/*
 * Checks the octree triangle selector mainly by comparison: the same mesh goes into a plain
 * selector and an octree one, and both must give the same triangles for a set of boxes and lines.
 * Selectors may return more than the region touches, so asked() filters each answer with an exact
 * test and sorts it before comparing. Two further tests pin down when the tree stops splitting,
 * and what a query reports when it misses the tree or the output array is short.
 */
#include "QueryTestSupport.h"

#include "COctTreeTriangleSelector.h"
#include "CTriangleSelector.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <tuple>

using namespace zoz;
using namespace zoz::scene;

namespace {

using Key = std::tuple<f32, f32, f32, f32, f32, f32, f32, f32, f32>;

// Nine raw coordinates give triangles an order for sorting and an equality without tolerance, so
// both selectors must deliver the same float values, not merely close ones.
Key key(const core::triangle3df& t)
{
    return Key(t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X, t.pointC.Y,
               t.pointC.Z);
}

using querytest::boxOf;

/// The triangles a query returned that really meet the box, as a sorted list.
template <class Query, class Keep>
std::vector<Key> asked(const ITriangleSelector& s, Query query, Keep keep)
{
    // One slot more than the selector's count keeps the array non-empty even for an empty
    // selector.
    std::vector<core::triangle3df> out(s.getTriangleCount() + 1);
    // Starts at -1 so that a query which never sets the count yields no keys.
    s32 n = -1;
    query(s, out.data(), (s32)out.size(), n);
    std::vector<Key> keys;
    for (s32 i = 0; i < n; ++i)
        if (keep(out[i]))
            keys.push_back(key(out[i]));
    // The two selectors may visit triangles in different orders. Duplicates are kept, so a
    // triangle returned twice by one of them breaks the comparison.
    std::sort(keys.begin(), keys.end());
    return keys;
}

f32 hills(f32 x, f32 z) { return 3.f * std::sin(x * 0.3f) * std::cos(z * 0.2f); }

} // namespace

TEST(OctTreeTriangleSelector, FindsEveryTriangleThePlainSelectorHasNearBoxesAndLines)
{
    SMesh* mesh = querytest::makeGrid(64, 1.f, hills); // 8192 triangles over -32 .. 32
    querytest::BoxNode node(-1, core::vector3df(100, 0, 0));
    // BoxNode computed its absolute transformation in its constructor, before this rotation
    // existed, so it has to be updated again before the selectors use the node.
    node.setRotation(ISceneNode::eulerToQuaternion(core::vector3df(0, 0.5f, 0)));
    node.updateAbsolutePosition(false);
    CTriangleSelector plain(mesh, &node);
    COctTreeTriangleSelector octree(mesh, &node, 32);
    // The test gives up its reference before querying, so the queries rely on what the selectors
    // hold themselves.
    mesh->drop();
    ASSERT_EQ(octree.getTriangleCount(), 8192);
    // An unsplit tree would pass the comparisons below as well; this shows that splitting took
    // place.
    EXPECT_GT(octree.getNodeCount(), 8);

    // World coordinates around the node at x = 100. The grid's corners lie 32 * sqrt(2), about
    // 45.3, from its centre, so the last box holds it at any turn about y.
    const core::aabbox3df boxes[] = {
        core::aabbox3df(90, -5, -10, 110, 5, 10),   // the middle
        core::aabbox3df(125, -5, 0, 140, 5, 4),     // across an edge
        core::aabbox3df(100, 0.5f, 0, 100.5f, 1, 0.5f), // a sliver
        core::aabbox3df(300, -5, 0, 310, 5, 10),    // beside the terrain
        core::aabbox3df(50, -50, -50, 150, 50, 50), // all of it
    };
    for (const core::aabbox3df& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.MinEdge << " " << box.MaxEdge);
        auto query = [&](const ITriangleSelector& s, core::triangle3df* out, s32 size, s32& n) {
            s.getTriangles(out, size, n, box);
        };
        auto meets = [&](const core::triangle3df& t) { return boxOf(t).intersectsWithBox(box); };
        const std::vector<Key> expected = asked(plain, query, meets);
        EXPECT_EQ(asked(octree, query, meets), expected);
        // A small box visits a part of the tree only.
        std::vector<core::triangle3df> out(8192);
        s32 n = 0;
        octree.getTriangles(out.data(), 8192, n, box);
        // The filter hides how much a query returned, so the raw count is checked here. Boxes met
        // by 500 or more triangles, such as the one around everything, are exempt.
        if (expected.size() < 500) {
            EXPECT_LT(n, 8192 / 2);
        }
    }

    const core::line3df lines[] = {
        core::line3df(100, 20, 0, 100, -20, 0),   // straight down
        core::line3df(70, 2, -40, 130, -1, 40),   // a long slant
        core::line3df(80, 10, 5, 81, -10, 5.5f),  // short and steep
        core::line3df(100, 50, 0, 100, 40, 0),    // above everything
        core::line3df(100, 0, 0, 100, 0, 0),      // a point
    };
    for (const core::line3df& line : lines) {
        SCOPED_TRACE(testing::Message() << line.start << " " << line.end);
        auto query = [&](const ITriangleSelector& s, core::triangle3df* out, s32 size, s32& n) {
            s.getTriangles(out, size, n, line);
        };
        auto hit = [&](const core::triangle3df& t) {
            core::vector3df p;
            return t.getIntersectionWithLimitedLine(line, p);
        };
        EXPECT_EQ(asked(octree, query, hit), asked(plain, query, hit));
    }
}

TEST(OctTreeTriangleSelector, BuildsOneNodeWhenNothingNeedsSplitting)
{
    struct Case {
        const char* name;
        std::vector<video::S3DVertex> vertices;
        std::vector<u16> indices;
        s32 minimalPolys;
        s32 nodes;
    };
    using querytest::vertex;
    const std::vector<video::S3DVertex> square = {vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 0, 1), vertex(1, 0, 1)};
    // Triangles one float step wide on every axis, where a step is wide
    // enough not to count as empty: halving the box gives the same box again.
    const f32 a = 16777216.f;
    // Floats from 2^24 upward lie 2 apart, so b is 16777218 and the midpoint 16777217 has no float
    // of its own.
    const f32 b = std::nextafter(a, 2 * a);
    const std::vector<video::S3DVertex> sliver = {vertex(a, a, a), vertex(b, b, b), vertex(a, b, a), vertex(b, a, b)};
    // With a minimal count of 0 the number of triangles never ends the splitting, so the point and
    // sliver cases must stop because of their box.
    const Case cases[] = {
        {"minimal count at the triangle count", square, {0, 1, 2, 1, 3, 2}, 2, 1},
        {"two triangles on one point", {vertex(3, 3, 3)}, {0, 0, 0, 0, 0, 0}, 0, 1},
        {"no triangles", square, {}, 0, 0},
        {"sliver triangles", sliver, {0, 1, 2, 0, 1, 3, 1, 2, 3}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh* mesh = querytest::makeMesh(c.vertices, c.indices);
        COctTreeTriangleSelector octree(mesh, 0, c.minimalPolys);
        mesh->drop();
        EXPECT_EQ(octree.getNodeCount(), c.nodes);
        std::vector<core::triangle3df> out(4);
        s32 n = -1;
        octree.getTriangles(out.data(), 4, n, core::aabbox3df(-1e8f, -1e8f, -1e8f, 1e8f, 1e8f, 1e8f));
        // Whatever the node count, no triangle may be lost: the sliver's 9 indices must give 3
        // triangles.
        EXPECT_EQ(n, (s32)c.indices.size() / 3);
    }
}

TEST(OctTreeTriangleSelector, QueriesOutsideTheTreeOrBeyondTheArrayStop)
{
    SMesh* mesh = querytest::makeFlatGrid(16, 1.f); // 512 triangles in y = 0 over -8 .. 8
    COctTreeTriangleSelector octree(mesh, 0, 4);
    mesh->drop();
    std::vector<core::triangle3df> out(512);
    s32 n = -1;
    octree.getTriangles(out.data(), 512, n, core::aabbox3df(20, -1, 20, 30, 1, 30));
    EXPECT_EQ(n, 0);
    n = -1;
    // The line passes over the whole grid in x and z but stays at y = 1, one unit above it.
    octree.getTriangles(out.data(), 512, n, core::line3df(-20, 1, -20, 20, 1, 20));
    EXPECT_EQ(n, 0);
    n = -1;
    // The box holds all 512 triangles, so the size argument of 7 is what limits the count.
    octree.getTriangles(out.data(), 7, n, core::aabbox3df(-9, -1, -9, 9, 1, 9));
    EXPECT_EQ(n, 7);
    n = -1;
    octree.getTriangles(out.data(), 512, n);
    EXPECT_EQ(n, 512);
}
