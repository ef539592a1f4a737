/*
 * Feeds tiny hand-made meshes and boxes to the plain, box and combining selectors and compares the
 * triangles that come back with ones worked out by hand. The helper all() runs an unfiltered query
 * and trims the result to the reported count. Box and line queries are called directly, because
 * the plain and box selectors are expected to return triangles that lie nowhere near the box or
 * line. Objects made with new are reference counted, so each test drops the references it created.
 */
#include "QueryTestSupport.h"

#include "CMetaTriangleSelector.h"
#include "CTriangleBBSelector.h"
#include "CTriangleSelector.h"

#include <gtest/gtest.h>
#include <array>

using namespace zoz;
using namespace zoz::scene;
using querytest::near;

namespace {

// size is the capacity told to the selector, while the array has at least one element so that
// data() is usable for size 0. The selector must write its count: an n still at -1 would turn into
// a huge size and make resize throw.
std::vector<core::triangle3df> all(const ITriangleSelector& s, s32 size = 64, const core::matrix4* m = 0)
{
    std::vector<core::triangle3df> out(size > 0 ? size : 1);
    s32 n = -1;
    s.getTriangles(out.data(), size, n, m);
    out.resize(n);
    return out;
}

// Six vertices at distinct points so that every triangle shows which corners it took.
std::vector<video::S3DVertex> sixVertices()
{
    using querytest::vertex;
    return {vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0), vertex(2, 0, 0), vertex(2, 2, 2)};
}

} // namespace

TEST(TriangleSelector, TakesCornersInReversedIndexOrderAndSkipsIncompleteOrBadTriangles)
{
    struct Case {
        const char* name;
        std::vector<u16> indices;
        // Corners come out as the index triple reversed, so 2, 1, 3 gives A = 3, B = 1, C = 2.
        // Indices 0, 1, 9 are skipped because only six vertices exist, and the next triple still
        // starts at its usual place.
        std::vector<std::array<int, 3>> corners; // expected A, B, C as vertex numbers
    };
    const Case cases[] = {
        {"two triangles", {0, 1, 2, 2, 1, 3}, {{2, 1, 0}, {3, 1, 2}}},
        {"incomplete last group ignored", {0, 1, 2, 3, 4}, {{2, 1, 0}}},
        {"index past the vertices skips that triangle", {0, 1, 9, 3, 4, 5}, {{5, 4, 3}}},
        {"no indices", {}, {}},
    };
    const std::vector<video::S3DVertex> v = sixVertices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh* mesh = querytest::makeMesh(v, c.indices);
        CTriangleSelector sel(mesh, 0);
        mesh->drop();
        // Skipped triangles must be missing from the count as well as from the output.
        ASSERT_EQ(sel.getTriangleCount(), (s32)c.corners.size());
        const std::vector<core::triangle3df> t = all(sel);
        ASSERT_EQ(t.size(), c.corners.size());
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_EQ(t[i], core::triangle3df(v[c.corners[i][0]].Pos, v[c.corners[i][1]].Pos, v[c.corners[i][2]].Pos))
                << "triangle " << i;
    }
}

TEST(TriangleSelector, ReadsComponentArrayPositionsInFloatAndQuantisedForm)
{
    // The two fillers after each position catch a wrong stride: tightly packed reading would give
    // vertex 1 as (0, 9, 4).
    const f32 floats[] = {1, 2, 3, 0, 9, 4, 5, 6, 0, 9, 7, 8, 9, 0, 9}; // stride 5 floats
    // Read as value * 2 plus the offset (10, 0, 0): vertex 2 (2, 0, 0) becomes (14, 0, 0) and
    // vertex 0 (1, -1, 3) becomes (12, -2, 6).
    const s16 shorts[] = {1, -1, 3, 0, 0, 0, 2, 0, 0};
    const u8 bytes[9] = {};

    struct Case {
        const char* name;
        u32 type;
        const void* data;
        u32 stride;
        core::vector3df expectA; // point A is vertex 2, C is vertex 0
        core::vector3df expectC;
        bool contributes;
    };
    const Case cases[] = {
        {"float", video::S3DVertexComponentArrays::ECT_FLOAT, floats, 20, {7, 8, 9}, {1, 2, 3}, true},
        {"16-bit with scale and offset", video::S3DVertexComponentArrays::ECT_SHORT, shorts, 6, {14, 0, 0}, {12, -2, 6}, true},
        {"bytes are neither", video::S3DVertexComponentArrays::ECT_BYTE, bytes, 3, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        querytest::ComponentArrayBuffer* mb = new querytest::ComponentArrayBuffer();
        mb->Arrays.Position.Type = c.type;
        mb->Arrays.Position.Pointer = (u8*)c.data;
        mb->Arrays.Position.Stride = c.stride;
        for (int i = 0; i < 3; ++i) {
            // Set for the float case too, whose expected points are the raw values, so scaling
            // must apply to the quantised form alone.
            mb->Arrays.PositionScale[i] = 2.f;
            mb->Arrays.PositionOffset[i] = i == 0 ? 10.f : 0.f;
        }
        mb->Count = 3;
        const u16 idx[3] = {0, 1, 2};
        for (u16 i : idx)
            mb->Indices.push_back(i);
        SMesh mesh;
        mesh.addMeshBuffer(mb);
        mb->drop();
        CTriangleSelector sel(&mesh, 0);
        const std::vector<core::triangle3df> t = all(sel);
        if (!c.contributes) {
            EXPECT_TRUE(t.empty());
            continue;
        }
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].pointA, c.expectA);
        EXPECT_EQ(t[0].pointC, c.expectC);
    }
}

TEST(TriangleSelector, CutsAtTheArraySizeAndAnswersBoxAndLineQueriesWithEverything)
{
    SMesh* mesh = querytest::makeFlatGrid(2, 1.f); // 8 triangles
    querytest::BoxNode node;
    CTriangleSelector sel(mesh, &node);
    mesh->drop();
    ASSERT_EQ(sel.getTriangleCount(), 8);

    const std::vector<core::triangle3df> every = all(sel);
    EXPECT_EQ(all(sel, 5).size(), 5u);
    EXPECT_EQ(all(sel, 0).size(), 0u);

    std::vector<core::triangle3df> out(16);
    s32 n = -1;
    // The box lies far from the grid, yet all 8 triangles come back in their usual order: this
    // selector does no culling.
    sel.getTriangles(out.data(), 16, n, core::aabbox3df(100, 100, 100, 101, 101, 101));
    ASSERT_EQ(n, 8);
    for (s32 i = 0; i < n; ++i)
        EXPECT_EQ(out[i], every[i]);
    n = -1;
    // The line is ignored in the same way, but the capacity of 3 still holds.
    sel.getTriangles(out.data(), 3, n, core::line3df(500, 500, 500, 600, 600, 600));
    EXPECT_EQ(n, 3);
}

TEST(TriangleSelector, AppliesTheTransformAfterTheNodesAbsoluteTransformation)
{
    SMesh* mesh = querytest::makeMesh(sixVertices(), {0, 1, 2});
    querytest::BoxNode node(-1, core::vector3df(10, 0, 0));
    node.setScale(core::vector3df(2, 2, 2));
    // The scale set above reaches the absolute transformation only through this call.
    node.updateAbsolutePosition(false);
    CTriangleSelector withNode(mesh, &node);
    CTriangleSelector withoutNode(mesh, 0);
    mesh->drop();

    // A shift in z tells the two orders apart: moving by 5 before the node's scale of 2 would give
    // z = 10 instead of 5.
    core::matrix4 t;
    t.setTranslation(core::vector3df(0, 0, 5));
    // Vertex 1 (1, 0, 0) scaled by 2, moved by 10 in x by the node, then by 5 in z.
    EXPECT_TRUE(near(all(withNode, 4, &t)[0].pointB, core::vector3df(12, 0, 5)));
    EXPECT_TRUE(near(all(withoutNode, 4, &t)[0].pointB, core::vector3df(1, 0, 5)));
    EXPECT_TRUE(near(all(withNode)[0].pointB, core::vector3df(12, 0, 0)));
}

TEST(TriangleBBSelector, GivesTheTwelveTrianglesOfTheCurrentBox)
{
    querytest::BoxNode node;
    // Three different edge lengths make swapped axes show up.
    node.Box = core::aabbox3df(0, 0, 0, 1, 2, 3);
    CTriangleBBSelector sel(&node);
    EXPECT_EQ(sel.getTriangleCount(), 12);
    std::vector<core::triangle3df> t = all(sel);
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0], core::triangle3df(core::vector3df(0, 2, 3), core::vector3df(0, 0, 0), core::vector3df(0, 0, 3)));
    // Every face lies on the box surface: each triangle has one coordinate fixed at a bound.
    for (const core::triangle3df& tri : t) {
        const core::aabbox3df& b = node.Box;
        // Takes the coordinate as a pointer to member, so one check serves X, Y and Z. Exact
        // comparison works because the corners carry the box's own bounds.
        auto onFace = [&](f32 core::vector3df::*axis, f32 value) {
            return tri.pointA.*axis == value && tri.pointB.*axis == value && tri.pointC.*axis == value;
        };
        EXPECT_TRUE(onFace(&core::vector3df::X, b.MinEdge.X) || onFace(&core::vector3df::X, b.MaxEdge.X) ||
                    onFace(&core::vector3df::Y, b.MinEdge.Y) || onFace(&core::vector3df::Y, b.MaxEdge.Y) ||
                    onFace(&core::vector3df::Z, b.MinEdge.Z) || onFace(&core::vector3df::Z, b.MaxEdge.Z))
            << tri;
    }

    // The box and the node's position are followed at each query, also by box queries.
    node.Box = core::aabbox3df(0, 0, 0, 1, 1, 1);
    node.setPosition(core::vector3df(5, 0, 0));
    node.updateAbsolutePosition(false);
    std::vector<core::triangle3df> out(12);
    s32 n = 0;
    // The query box ends at x = 0 and the node's box now spans 5 to 6, yet all 12 triangles are
    // returned.
    sel.getTriangles(out.data(), 12, n, core::aabbox3df(-1, -1, -1, 0, 0, 0));
    ASSERT_EQ(n, 12);
    EXPECT_EQ(out[0], core::triangle3df(core::vector3df(5, 1, 1), core::vector3df(5, 0, 0), core::vector3df(5, 0, 1)));
}

TEST(MetaTriangleSelector, PassesTheRemainingSpaceToEachMemberInOrder)
{
    SMesh* three = querytest::makeMesh(sixVertices(), {0, 1, 2, 1, 2, 3, 2, 3, 4});
    SMesh* five = querytest::makeMesh(sixVertices(), {0, 1, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 0, 5});
    CTriangleSelector* a = new CTriangleSelector(three, 0);
    CTriangleSelector* b = new CTriangleSelector(five, 0);
    three->drop();
    five->drop();

    CMetaTriangleSelector meta;
    meta.addTriangleSelector(a);
    // A null selector is accepted and adds nothing to the count of 3 + 5.
    meta.addTriangleSelector(0);
    meta.addTriangleSelector(b);
    EXPECT_EQ(meta.getTriangleCount(), 8);
    EXPECT_EQ(a->getReferenceCount(), 2);

    // With room for 4, a fills 3 places and b gets the remaining one, so t[2] is the last of a and
    // t[3] the first of b.
    std::vector<core::triangle3df> t = all(meta, 4);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2], all(*a)[2]);
    EXPECT_EQ(t[3], all(*b)[0]);

    std::vector<core::triangle3df> out(8);
    s32 n = -1;
    meta.getTriangles(out.data(), 2, n, core::line3df(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(n, 2);

    // Listed twice, removed once: one entry and one reference stay.
    meta.addTriangleSelector(a);
    EXPECT_EQ(meta.getTriangleCount(), 11);
    EXPECT_TRUE(meta.removeTriangleSelector(a));
    // The list was a, b, a, holding two references besides the test's own; removing one entry
    // leaves 1 + 1.
    EXPECT_EQ(a->getReferenceCount(), 2);
    EXPECT_EQ(all(meta)[0], all(*b)[0]); // the first entry went, the later ones moved down

    // A selector made from no mesh is valid. Removing one that was not listed reports false and
    // leaves the list alone.
    CTriangleSelector* stranger = new CTriangleSelector(nullptr, nullptr);
    EXPECT_FALSE(meta.removeTriangleSelector(stranger));
    EXPECT_EQ(meta.getTriangleCount(), 8);
    stranger->drop();

    meta.removeAllTriangleSelectors();
    EXPECT_EQ(meta.getTriangleCount(), 0);
    // Back to the creating reference alone, which the two drops below release.
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(b->getReferenceCount(), 1);
    a->drop();
    b->drop();
}
