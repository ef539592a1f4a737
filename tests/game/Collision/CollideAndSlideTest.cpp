// Collide-and-slide moves and the height queries that look at actors' bodies.

#include "CActorBase.h"
#include "CTavrixPhysics.h"
#include "CollisionTestSupport.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <functional>

using fixtures::PhysBody;
using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// A vertical wall in the plane x, from z0 to z1 and y 0 to 200, facing -x.
PhysMesh WallFacingMinusX(int x, int z0, int z1)
{
    PhysMesh mesh;
    mesh.quad({x, 0, z0}, {x, 0, z1}, {x, 200, z1}, {x, 200, z0});
    return mesh;
}

// A slope of the given kind rising 1 per unit from x 0 to 30, after a flat
// floor of the same kind.
PhysMesh Slope(int kind)
{
    PhysMesh mesh = collisiontest::Floor(-100, -100, 0, 100, 0, kind);
    mesh.quad({0, 0, -100}, {0, 0, 100}, {30, 30, 100}, {30, 30, -100}, kind);
    return mesh;
}

struct MoveCase {
    const char* name;
    PhysicsFile file;
    vector3df start;
    vector3df delta;
    bool onGround;
    int result;
    vector3df end;
    int kind; // -2: not checked
};

TEST(CollideAndSlide, MovesAgainstTheStage)
{
    PhysMesh step12 = collisiontest::Floor(-100, -100, 5, 100);
    step12.floor(5, -100, 100, 100, 12);
    PhysMesh step16 = collisiontest::Floor(-100, -100, 5, 100);
    step16.floor(5, -100, 100, 100, 16);
    PhysMesh ledge = collisiontest::Floor(-100, -100, 5, 100, 500);
    ledge.floor(5, -100, 100, 100, 0);
    // A post across the way back from the wall to the start.
    PhysMesh post;
    post.quad({45, 0, 8}, {55, 0, 8}, {55, 200, 8}, {45, 200, 8});
    // Ground of kind 1 beside ground of kind 0 at the same height.
    PhysMesh kindOne = collisiontest::Floor(-100, -100, 5, 100, 0, 0);
    kindOne.floor(5, -100, 100, 100, 0, 1);
    PhysMesh kindFour = collisiontest::Floor(-100, -100, 5, 100, 0, 0);
    kindFour.floor(5, -100, 100, 100, 0, 4);
    // A triangle of ground whose long side 2x + 3z = 100 blocks slides. A
    // move from (-10, -10) to (70, -10) projected on it ends at
    // (45.3846, -46.9231), nudged one unit in z, where it is farther from
    // the target.
    PhysMesh diagonal;
    diagonal.vertices = {{-100, 0, -100}, {-100, 0, 100}, {200, 0, -100}};
    diagonal.groups = {{{0, 1, 2, 2}}};
    // Stage boxes and cylinders: a box covering x 45..55, z -100..100.
    const PhysBody box{3, 0x43, 0, 50, 40, 0, 5, 50, 100};
    const PhysBody pillar{4, 0x43, 0, 42, 40, 6, 1, 50, 0};
    // A body come down on the mover, whose push-out points back through the wall behind it.
    const PhysBody onTop{4, 0x43, 0, 0, 40, 0, 60, 100, 0};
    // A roof sloping over the way along the box, ending at x 44 short of it:
    // an upward-facing sheet whose low edge (z 0, y 30) lies under the raised
    // start, rising to 70 at z 10. The move's own segment passes beside it;
    // the way from the start to the target pushed off the box crosses it.
    PhysMesh roof;
    roof.quad({0, 30, 0}, {0, 70, 10}, {44, 70, 10}, {44, 30, 0});
    // One mesh: an upward-facing sheet rising from y 20 at x 40 to 60 at x
    // 50, then the wall at x 50: pushed off onTop, the way back crosses the
    // sheet before the wall.
    PhysMesh sheetThenWall = WallFacingMinusX(50, -200, 200);
    sheetThenWall.quad({40, 20, -200}, {40, 20, 200}, {50, 60, 200}, {50, 60, -200});
    // A platform floor at 20 over the way of a jump along the box.
    const PhysMesh platform = collisiontest::Floor(0, -100, 100, 100, 20);

    const MoveCase cases[] = {
        {"flat", {{collisiontest::Floor(-100, -100, 100, 100)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 0, 0}, 0},
        {"step 12 is climbed", {{step12}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 12, 0}, 0},
        {"step 16 blocks", {{step16}, {}}, {0, 0, 0}, {10, 0, 0}, true, 2, {0, 0, 0}, 0},
        {"off a ledge at once", {{ledge}, {}}, {0, 500, 0}, {10, 0, 0}, true, 0, {10, 0, 0}, 0},
        {"along a wall", {{collisiontest::Floor(-200, -200, 200, 200), WallFacingMinusX(50, -200, 200)}, {}},
         {40, 0, 0}, {20, 0, 10}, true, 0, {49.5f, 0, 10}, 0},
        {"along a wall, the way back blocked",
         {{collisiontest::Floor(-200, -200, 200, 200), post, WallFacingMinusX(50, -200, 200)}, {}}, {40, 0, 0},
         {20, 0, 10}, true, 2, {40, 0, 0}, 0},
        {"along a box", {{collisiontest::Floor(-200, -200, 200, 200)}, {box}}, {40, 0, 0}, {20, 0, 10}, true, 0,
         {44.5f, 0, 10}, 0},
        {"along a box, another body in the way", {{collisiontest::Floor(-200, -200, 200, 200)}, {box, pillar}},
         {40, 0, 0}, {20, 0, 10}, true, 2, {40, 0, 0}, 0},
        {"off a body it stands in, never through the wall behind",
         {{collisiontest::Floor(-200, -200, 200, 200), WallFacingMinusX(50, -200, 200)}, {onTop}}, {40, 0, 0},
         {-10, 0, 0}, true, 2, {40, 0, 0}, 0},
        {"off a body it stands in, never through a wall behind a floor",
         {{collisiontest::Floor(-200, -200, 200, 200), sheetThenWall}, {onTop}}, {40, 0, 0}, {-10, 0, 0}, true, 2,
         {40, 0, 0}, -2},
        {"off a body it stands in, in the air, never through the wall behind",
         {{collisiontest::Floor(-200, -200, 200, 200), WallFacingMinusX(50, -200, 200)}, {onTop}}, {40, 0, 0},
         {-10, 0, 0}, false, 2, {40, 0, 0}, -2},
        {"along a wall, the way back blocked, in the air",
         {{collisiontest::Floor(-200, -200, 200, 200), post, WallFacingMinusX(50, -200, 200)}, {}}, {40, 0, 0},
         {20, 0, 10}, false, 2, {40, 0, 0}, -2},
        {"along a box, a floor overhead dipping under the raised start",
         {{collisiontest::Floor(-200, -200, 200, 200), roof}, {box}}, {40, 0, 0}, {20, 0, 10}, true, 0,
         {44.5f, 0, 10}, 0},
        {"along a box in the air, up through a platform floor",
         {{collisiontest::Floor(-200, -200, 200, 200), platform}, {box}}, {40, -30, 0}, {20, 20, 10}, false, 0,
         {44.5f, 60.5f, 10}, 0},
        {"kind 1 half a unit up", {{kindOne}, {}}, {0, -0.5f, 0}, {10, 0, 0}, true, 0, {10, 0, 0}, 1},
        {"kind 1 a unit and a half up", {{kindOne}, {}}, {0, -1.5f, 0}, {10, 0, 0}, true, 2, {0, -1.5f, 0}, 0},
        {"kind 4 a unit and a half up", {{kindFour}, {}}, {0, -1.5f, 0}, {10, 0, 0}, true, 2, {0, -1.5f, 0}, 0},
        {"slope of kind 0", {{Slope(0)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 10, 0}, 0},
        {"slope of kind 1", {{Slope(1)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 2, {0, 0, 0}, 0},
        {"slope of kind 2", {{Slope(2)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 10, 0}, 2},
        {"slope of kind 3", {{Slope(3)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 10, 0}, 3},
        {"slope of kind 4", {{Slope(4)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 2, {0, 0, 0}, 0},
        {"slope of kind 5", {{Slope(5)}, {}}, {0, 0, 0}, {10, 0, 0}, true, 0, {10, 10, 0}, 5},
        {"down a slope", {{Slope(0)}, {}}, {20, 20, 0}, {-10, 0, 0}, true, 0, {10, 10, 0}, 0},
        {"slide along a diagonal edge", {{diagonal}, {}}, {-10, 0, -10}, {80, 0, 0}, true, 2,
         {45.384615f, 0, -47.923077f}, 0},
        {"off the ground with no edge", {{collisiontest::Floor(-100, -100, 0, 100)}, {}}, {-5, 0, 0}, {10, 0, 0},
         true, 2, {-5, 0, 0}, -2},
        {"no stage at all", {{}, {}}, {0, 0, 0}, {10, 0, 0}, true, 2, {0, 0, 0}, -2},
        {"no move", {{collisiontest::Floor(-100, -100, 100, 100)}, {}}, {1, 2, 3}, {0, 5, 0}, true, 0, {1, 2, 3}, -2},
        {"in the air over ground", {{collisiontest::Floor(-100, -100, 100, 100)}, {}}, {0, 100, 0}, {10, -5, 0},
         false, 0, {10, 135, 0}, 0},
        {"in the air over a pit", {{collisiontest::Floor(-100, -100, 0, 100)}, {}}, {-5, 100, 0}, {10, -5, 0},
         false, 2, {-5, 100, 0}, -2},
        {"in the air along a diagonal edge", {{diagonal}, {}}, {-10, 100, -10}, {80, 0, 0}, false, 2,
         {45.384615f, 100, -47.923077f}, -2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTavrixPhysics world(nullptr);
        const fixtures::Bytes bytes = c.file.bytes();
        ASSERT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        vector3df position = c.start;
        int kind = -7;
        vector3df normal;
        _TavrixIntersect_Info info;
        EXPECT_EQ(c.result, world.Move(position, c.delta, nullptr, &kind, &normal, &info, c.onGround, 1.5f, 2.0f));
        collisiontest::ExpectNear(c.end, position);
        if (c.kind != -2) {
            EXPECT_EQ(c.kind, kind);
        }
    }
}

TEST(CollideAndSlide, SharedRecordCarriesNothingFromAnEarlierMove)
{
    const PhysBody box{3, 0x43, 0, 50, 40, 0, 5, 50, 100};
    PhysMesh mesh = collisiontest::Floor(-200, -200, 20, 200);
    mesh.groups[0][0].edges = 7; // the floor's end at x 20 blocks slides
    mesh.groups[0][1].edges = 7;
    const fixtures::Bytes bytes = PhysicsFile{{mesh}, {box}}.bytes();
    CTavrixPhysics world(nullptr);
    ASSERT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    vector3df position(40, 0, 0);
    int kind = 0;
    vector3df normal;
    // Against the box, using the shared record.
    world.Move(position, vector3df(20, 0, 0), nullptr, &kind, &normal, nullptr, true, 1.5f, 2.0f);
    // Then a slide along the floor's end far from the box: not blocked by
    // the box hit of the move before.
    position = vector3df(10, 0, -100);
    EXPECT_EQ(2, world.Move(position, vector3df(20, 0, 20), nullptr, &kind, &normal, nullptr, true, 1.5f, 2.0f));
    EXPECT_NE(vector3df(10, 0, -100), position);
}

// A world with a floor at 0 and one actor's box standing on it, top at 100.
class HeightWithActorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fixtures::Bytes bytes = PhysicsFile{{collisiontest::Floor(-500, -500, 500, 500)}, {}}.bytes();
        ASSERT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        body = world.AddOnePhysicsGeom(vector3df(0, 50, 0), 0, 3, 20, 50, 20);
        body->m_pOwner = &enemy;
        body->m_nFlags = 0x43;
        enemy.m_bActive = 1;
        enemy.m_bInView = 1;
    }
    float Height(CActorBase* asking, bool initial = false)
    {
        float h = -1;
        _TavrixIntersect_Info info;
        const bool found = initial ? world.GetInitiaHeightWithActor(5, 5, 500, &h, asking, 0, &info)
                                   : world.GetHeightWithActor(5, 5, 500, &h, asking, 0, &info);
        EXPECT_TRUE(found);
        return h;
    }
    CTavrixPhysics world{nullptr};
    CActorBase enemy;
    CActorBase hero;
    CTavrixPhysicsGeom* body = nullptr;
};

TEST_F(HeightWithActorsTest, OwnerRuleDecidesWhetherTheBoxCounts)
{
    struct Case {
        const char* name;
        int active, inView;
        bool noClip;
        bool own;
        float height, initialHeight;
    };
    const Case cases[] = {
        {"active and in view", 1, 1, false, false, 100, 100},
        {"inactive", 0, 1, false, false, 0, 100},
        {"out of view", 1, 0, false, false, 0, 100},
        {"out of view, never clipped", 1, 0, true, false, 100, 100},
        {"the asker's own box", 1, 1, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.m_bActive = c.active;
        enemy.m_bInView = c.inView;
        enemy.m_bNoCameraClip = c.noClip;
        CActorBase* asking = c.own ? &enemy : &hero;
        EXPECT_FLOAT_EQ(c.height, Height(asking));
        EXPECT_FLOAT_EQ(c.initialHeight, Height(asking, true));
    }
    // The bottom argument does not shorten the search.
    float h = -1;
    EXPECT_TRUE(world.GetHeightWithActor(300, 300, 500, 200, &h, &hero, 0, nullptr));
    EXPECT_FLOAT_EQ(0, h);
}

TEST_F(HeightWithActorsTest, RecordDescribesTheHitAndIsClearedFirst)
{
    _TavrixIntersect_Info info;
    info.kind = 9;
    info.levelGeom = reinterpret_cast<CTavrixPhysicsMesh*>(&info); // stale, must be cleared
    float h = 0;
    ASSERT_TRUE(world.GetHeightWithActor(5, 5, 500, &h, &hero, 0, &info));
    EXPECT_EQ(body, info.actorGeom);
    EXPECT_EQ(&enemy, info.owner);
    EXPECT_EQ(vector3df(5, 100, 5), info.actorPoint);
    EXPECT_EQ(world.m_MeshList[0], info.levelGeom); // the floor was passed on the way down
    ASSERT_TRUE(world.GetHeightWithActor(300, 5, 500, &h, &hero, 0, &info));
    EXPECT_EQ(nullptr, info.actorGeom);
    EXPECT_EQ(0, info.kind);
    // Nothing below: no answer.
    EXPECT_FALSE(world.GetHeightWithActor(5000, 5, 500, &h, &hero, 0, &info));
    EXPECT_FALSE(world.GetHeightWithActor(5, 5, -45000, &h, &hero, 0, &info));
}

TEST_F(HeightWithActorsTest, MovesAreStoppedOnlyByBodiesThatCount)
{
    // The box stands at x -20..20; walking into it from the side.
    struct Case {
        const char* name;
        int active;
        CActorBase* mover;
        int result;
    };
    const Case cases[] = {
        {"active box pushes out", 1, &hero, 0},
        {"inactive box is walked through", 0, &hero, 0},
        {"own box is walked through", 1, &enemy, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.m_bActive = c.active;
        vector3df position(-30, 0, 0);
        int kind = 0;
        vector3df normal;
        _TavrixIntersect_Info info;
        EXPECT_EQ(c.result, world.Move(position, vector3df(20, 0, 0), c.mover, &kind, &normal, &info, true, 1.5f, 2.0f));
        if (c.active && c.mover == &hero)
            collisiontest::ExpectNear(vector3df(-20.5f, 0, 0), position);
        else
            collisiontest::ExpectNear(vector3df(-10, 0, 0), position);
    }
}

} // namespace
