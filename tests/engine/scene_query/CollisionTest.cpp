/*
 * Checks the collision manager's two queries, the nearest hit of a line segment and the end
 * position of a moving ellipsoid, against small worlds with known answers. The helpers turn
 * corner-and-edge triples into quads in one mesh buffer and that into a triangle selector, which
 * the tests pass to the manager. Most checks are tables of cases run through one loop, with
 * expected ends worked out from a radius of 1. The last test feeds each result back in as the next
 * start, to show that a falling sphere comes to rest.
 */
#include "QueryTestSupport.h"

#include "CGeometryCreator.h"
#include "CSceneCollisionManager.h"
#include "CTriangleSelector.h"

#include <gtest/gtest.h>
#include <array>

using namespace zoz;
using namespace zoz::scene;
using querytest::near;
using querytest::vertex;

namespace {

/// Appends a quad p0, p0 + e1, p0 + e2, p0 + e1 + e2 whose collision side faces e1 x e2.
void addQuad(SMeshBuffer* mb, const core::vector3df& p0, const core::vector3df& e1, const core::vector3df& e2)
{
    // Indices count from the vertices already in the buffer, so several quads can share it. They
    // are 16 bits wide, which limits a buffer to 65536 vertices.
    const u16 base = (u16)mb->Vertices.size();
    for (const core::vector3df& p : {p0, p0 + e1, p0 + e2, p0 + e1 + e2})
        mb->Vertices.push_back(vertex(p.X, p.Y, p.Z));
    const u16 idx[6] = {0, 1, 2, 1, 3, 2};
    for (u16 i : idx)
        mb->Indices.push_back((u16)(base + i));
}

/// A selector over quads given as (corner, edge, edge) triples.
CTriangleSelector* quads(std::initializer_list<std::array<core::vector3df, 3>> list)
{
    SMesh mesh;
    SMeshBuffer* mb = new SMeshBuffer();
    for (const auto& q : list)
        addQuad(mb, q[0], q[1], q[2]);
    mesh.addMeshBuffer(mb);
    mb->drop();
    // The mesh ends with this function while the selector lives on, so the selector needs
    // triangles of its own. The caller owns the returned reference and must drop it.
    return new CTriangleSelector(&mesh, 0);
}

// Edge order decides the facing: (0, 0, 100) x (100, 0, 0) points along +y, so the floor faces up.
// By the same product the wall faces -x, and the ramp faces up and towards -x.
const std::array<core::vector3df, 3> kFloor = {core::vector3df(-50, 0, -50), core::vector3df(0, 0, 100),
                                               core::vector3df(100, 0, 0)};
const std::array<core::vector3df, 3> kWallAtX10 = {core::vector3df(10, -50, -50), core::vector3df(0, 0, 100),
                                                   core::vector3df(0, 100, 0)};
const std::array<core::vector3df, 3> kRamp45 = {core::vector3df(0, 0, -50), core::vector3df(0, 0, 100),
                                                core::vector3df(50, 50, 0)};

} // namespace

TEST(CollisionPoint, FindsTheNearestHitStrictlyInsideTheSegment)
{
    CSceneCollisionManager coll(0, 0);
    // Both squares span -1 to 1 in x and y. Their centre lies on the diagonal shared by their two
    // triangles, so the rays through x = y = 0 also need points on an edge to count as inside.
    const std::array<core::vector3df, 3> at5 = {core::vector3df(-1, -1, 5), core::vector3df(0, 2, 0), core::vector3df(2, 0, 0)};
    const std::array<core::vector3df, 3> at10 = {core::vector3df(-1, -1, 10), core::vector3df(0, 2, 0), core::vector3df(2, 0, 0)};
    CTriangleSelector* nearFirst = quads({at5, at10});
    CTriangleSelector* farFirst = quads({at10, at5});

    struct Case {
        const char* name;
        core::line3df ray;
        bool hit;
        f32 z;
    };
    const Case cases[] = {
        {"through both", core::line3df(0, 0, 0, 0, 0, 20), true, 5},
        {"backwards through both", core::line3df(0, 0, 20, 0, 0, 0), true, 10},
        {"ending exactly on the first", core::line3df(0, 0, 0, 0, 0, 5), false, 0},
        {"ending just behind the first", core::line3df(0, 0, 0, 0, 0, 5.01f), true, 5},
        {"on the edge of both", core::line3df(1, 0, 0, 1, 0, 20), true, 5},
        {"beside both", core::line3df(1.01f, 0, 0, 1.01f, 0, 20), false, 0},
        {"parallel to both", core::line3df(0, 0, 5, 0, 3, 5), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must depend on the distance along the ray and not on the order of the
        // triangles, so both orders have to agree.
        for (CTriangleSelector* sel : {nearFirst, farFirst}) {
            core::vector3df point(7, 7, 7);
            core::triangle3df tri(point, point, point);
            EXPECT_EQ(coll.getCollisionPoint(c.ray, sel, point, tri), c.hit);
            if (c.hit) {
                EXPECT_NEAR(point.Z, c.z, 1e-4f);
                EXPECT_EQ(tri.pointA.Z, c.z);
            } else {
                EXPECT_EQ(point, core::vector3df(7, 7, 7)); // untouched on a miss
            }
        }
    }
    core::vector3df p;
    core::triangle3df t;
    EXPECT_FALSE(coll.getCollisionPoint(core::line3df(0, 0, 0, 0, 0, 20), 0, p, t));
    nearFirst->drop();
    farFirst->drop();
}

TEST(CollideAndSlide, MovesSlidesAndStopsAsTheWorldAllows)
{
    CTriangleSelector* room = quads({kFloor, kWallAtX10});
    CTriangleSelector* ramp = quads({kRamp45});
    const f32 s = 0.0005f;                       // sliding speed: the very-close distance
    // The sphere's centre sits one radius from the slope point (10, 10, 0) along the slope's
    // normal, at about (9.29, 10.71, 0), so it just touches the ramp.
    const core::vector3df onRamp = core::vector3df(10, 10, 0) + core::vector3df(-1, 1, 0).normalize();

    struct Case {
        const char* name;
        ITriangleSelector* world;
        core::vector3df start, velocity, gravity, end;
        bool falling;
        f32 tolerance;
    };
    // Ends follow from the radius of 1: the wall at 10 stops the centre at 9, less the very-close
    // distance s. At 45 degrees only the x part is lost, and z still gets its full 10. On the ramp
    // a step of 1 along x becomes (0.5, 0.5) along the slope, and the gravity step of 0.1 takes
    // (0.05, 0.05) back, which leaves 0.45 each.
    const Case cases[] = {
        {"free flight", room, {0, 5, 0}, {1, 0, 0}, {0, 0, 0}, {1, 5, 0}, false, 1e-5f},
        {"straight into the wall stops just in front", room, {5, 5, 0}, {10, 0, 0}, {0, 0, 0}, {9 - s, 5, 0}, false, 1e-4f},
        {"at 45 degrees slides along the wall", room, {5, 5, 0}, {10, 0, 10}, {0, 0, 0}, {9, 5, 10}, false, 0.01f},
        {"resting on the floor", room, {0, 1, 0}, {0, 0, 0}, {0, -0.1f, 0}, {0, 1, 0}, false, 1e-4f},
        {"lifted above the floor falls", room, {0, 3, 0}, {0, 0, 0}, {0, -0.1f, 0}, {0, 2.9f, 0}, true, 1e-4f},
        {"falls onto the floor and stops on it", room, {0, 1.05f, 0}, {0, 0, 0}, {0, -0.1f, 0}, {0, 1 + s, 0}, false, 1e-3f},
        {"walking into the wall climbs nothing", room, {8.9f, 1, 0}, {2, 0, 0}, {0, -0.1f, 0}, {9 - s, 1, 0}, false, 0.01f},
        {"walking up a 45 degree ramp", ramp, onRamp, {1, 0, 0}, {0, -0.1f, 0}, onRamp + core::vector3df(0.45f, 0.45f, 0), false, 0.01f},
        {"moving away from the floor ignores it", room, {0, 1, 0}, {0, 2, 0}, {0, 0, 0}, {0, 3, 0}, false, 1e-5f},
    };
    CSceneCollisionManager coll(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::triangle3df tri;
        // Starts as the opposite of the expected value, so a call that left the flag unwritten
        // would fail.
        bool falling = !c.falling;
        const core::vector3df end = coll.getCollisionResultPosition(c.world, c.start, core::vector3df(1, 1, 1), c.velocity,
                                                                    tri, falling, s, c.gravity);
        EXPECT_TRUE(near(end, c.end, c.tolerance)) << end;
        EXPECT_EQ(falling, c.falling);
    }
    room->drop();
    ramp->drop();
}

TEST(CollideAndSlide, EllipsoidRadiiScaleTheWorldAndZeroRadiiChangeNothing)
{
    CTriangleSelector* room = quads({kFloor, kWallAtX10});
    CSceneCollisionManager coll(0, 0);
    core::triangle3df tri(core::vector3df(1, 2, 3), core::vector3df(1, 2, 3), core::vector3df(1, 2, 3));
    bool falling = true;

    // A wide, flat ellipsoid stops its x radius in front of the wall and reports the wall's triangle.
    const core::vector3df end = coll.getCollisionResultPosition(room, core::vector3df(0, 5, 0), core::vector3df(4, 1, 1),
                                                                core::vector3df(20, 0, 0), tri, falling, 0.0005f,
                                                                core::vector3df(0, 0, 0));
    // Seen in units of the radii, the wall is at 10 / 4 = 2.5 and a unit sphere stops at 1.5,
    // which is 6 in world units. The triangle is reported in world units again, hence the 10
    // below.
    EXPECT_NEAR(end.X, 6.f, 0.01f);
    EXPECT_FALSE(falling);
    EXPECT_EQ(tri.pointA.X, 10.f);
    EXPECT_EQ(tri.pointB.X, 10.f);

    // One zero radius is enough to end the query early: the start comes back, velocity and gravity
    // are ignored, and flag and triangle keep what the caller put in. A null selector also returns
    // the start.
    falling = true;
    core::triangle3df untouched(core::vector3df(1, 2, 3), core::vector3df(1, 2, 3), core::vector3df(1, 2, 3));
    tri = untouched;
    EXPECT_EQ(coll.getCollisionResultPosition(room, core::vector3df(5, 5, 5), core::vector3df(1, 0, 1),
                                              core::vector3df(3, 3, 3), tri, falling, 0.0005f, core::vector3df(0, -1, 0)),
              core::vector3df(5, 5, 5));
    EXPECT_TRUE(falling);
    EXPECT_EQ(tri, untouched);
    EXPECT_EQ(coll.getCollisionResultPosition(0, core::vector3df(5, 5, 5), core::vector3df(1, 1, 1),
                                              core::vector3df(3, 3, 3), tri, falling, 0.0005f, core::vector3df(0, -1, 0)),
              core::vector3df(5, 5, 5));
    room->drop();
}

TEST(CollideAndSlide, FallsUnderGravityOntoAHillPlaneAndComesToRest)
{
    // 40 x 40 units, one hill (top 4 at x = 10, z = 0) and one pit (-4 at x = -10, z = 0).
    IMesh* hills = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(2, 2), core::dimension2d<u32>(20, 20), 0,
                                                         4.f, core::dimension2d<f32>(1, 1), core::dimension2d<f32>(1, 1));
    ASSERT_NE(hills, nullptr);
    CTriangleSelector world(hills, 0);
    hills->drop();
    CSceneCollisionManager coll(0, 0);

    // Starts are chosen so that no step ends exactly touching a vertex.
    struct Case {
        const char* name;
        core::vector3df start;
        f32 restLow, restHigh;
    };
    // The rest height is the ground plus the radius: 4 + 1 = 5 on the hill and -4 + 1 = -3 in the
    // pit, with a wider range for the pit, where the start is off its centre.
    const Case cases[] = {
        {"onto the hill top", {10, 20.1f, 0}, 4.999f, 5.001f},
        {"into the pit", {-9, 20.1f, 1}, -3.1f, -2.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::vector3df pos = c.start;
        bool falling = false;
        int fallingSteps = 0;
        core::aabbox3df lastSteps;
        for (int step = 0; step < 200; ++step) {
            core::triangle3df tri;
            pos = coll.getCollisionResultPosition(&world, pos, core::vector3df(1, 1, 1), core::vector3df(0, 0, 0), tri,
                                                  falling, 0.0005f, core::vector3df(0, -0.25f, 0));
            fallingSteps += falling ? 1 : 0;
            // The box starts anew here and then gathers the positions of steps 151 to 199, so its
            // diagonal measures how far the sphere still wanders once it should be at rest.
            if (step == 150)
                lastSteps.reset(pos);
            if (step > 150) {
                lastSteps.addInternalPoint(pos);
                EXPECT_FALSE(falling);
            }
        }
        // Down to the hill top there are 20.1 - 5 = 15.1 units at 0.25 a step, which gives 60
        // whole steps in the air; the pit lies deeper and takes more.
        EXPECT_GE(fallingSteps, 60); // it fell through the air first
        EXPECT_LT(lastSteps.getExtent().getLength(), 0.05f) << "still moving";
        EXPECT_GE(pos.Y, c.restLow) << pos;
        EXPECT_LE(pos.Y, c.restHigh) << pos;
    }
}
