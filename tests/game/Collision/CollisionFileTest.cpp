// Loading stage collision files and keeping the body list.

#include "CTavrixPhysics.h"
#include "CollisionTestSupport.h"
#include "HeapBytes.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <functional>

using fixtures::Bytes;
using fixtures::PhysBody;
using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

int Load(CTavrixPhysics& world, const Bytes& bytes, int tileX = 0, int tileZ = 0)
{
    return world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), tileX, tileZ);
}

TEST(CollisionFile, EmptyFilesGiveAnEmptyWorld)
{
    for (const Bytes& bytes : {PhysicsFile().bytes(), Bytes{}, Bytes{0, 0}}) {
        CTavrixPhysics world(nullptr);
        EXPECT_EQ(CTavrixPhysics::LOAD_OK, Load(world, bytes));
        EXPECT_TRUE(world.m_GeomList.empty());
        EXPECT_EQ(0, world.m_nGeomCount);
        float h = 0;
        int kind = 0;
        vector3df n;
        EXPECT_FALSE(world.GetHeight(0, 0, 100, &h, nullptr, &kind, &n, 0));
    }
}

// Written by hand, not by the fixture writer, so the axis conversion is
// checked against the stored bytes themselves.
TEST(CollisionFile, StoredTriplesAndBodySizesTurnIntoEngineAxes)
{
    const Bytes bytes = {
        1, 0,                         // one mesh
        0, 0, 0, 0, 0, 0, 0, 0,       // bounds, ignored
        1, 0, 0, 0,                   // one vertex, no group
        100, 0, 200, 0, 44, 1,        // (100, 200, 300)
        2, 0,                         // two bodies
        4, 0x43, 0, 0, 5, 0, 6, 0, 7, 0, 10, 0, 20, 0, 30, 0, // cylinder
        3, 0x03, 45, 0, 0, 0, 0, 0, 0, 0, 10, 0, 20, 0, 30, 0, // box at 45 degrees
    };
    CTavrixPhysics world(nullptr);
    ASSERT_EQ(CTavrixPhysics::LOAD_OK, Load(world, bytes));
    ASSERT_EQ(1u, world.m_MeshList.size());
    ASSERT_EQ(3u, world.m_GeomList.size());
    EXPECT_EQ(3, world.m_nGeomCount);
    const CTavrixPhysicsMesh* mesh = world.m_MeshList[0];
    EXPECT_EQ(vector3df(100, 300, -200), mesh->m_pVertices[0]);
    EXPECT_EQ(0x43, mesh->m_nFlags & 0xFF);
    // Size fields (10, 20, 30) are the arguments (10, 30, -20).
    const auto* cylinder = dynamic_cast<const CTavrixPhysicsCylinder*>(world.m_GeomList[1]);
    ASSERT_NE(nullptr, cylinder);
    EXPECT_EQ(vector3df(5, 7, -6), cylinder->m_vPosition);
    EXPECT_EQ(10.0f, cylinder->m_fRadius);
    EXPECT_EQ(30.0f, cylinder->m_fHalfHeight);
    EXPECT_EQ(0x43, cylinder->m_nFlags);
    const auto* box = dynamic_cast<const CTavrixPhysicsBox*>(world.m_GeomList[2]);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(10.0f, box->m_fHalfX);
    EXPECT_EQ(30.0f, box->m_fHalfY);
    EXPECT_EQ(-20.0f, box->m_fHalfZ);
    EXPECT_EQ(135.0f, box->m_fRotationY);
    EXPECT_EQ(0x03, box->m_nFlags);
    EXPECT_EQ(nullptr, box->m_pOwner);
}

TEST(CollisionFile, GridCellsFollowTheVertexSpan)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> vertices;
        int cellsX, cellsZ;
    };
    const Case cases[] = {
        {"1024 wide", {{0, 0, 0}, {1024, 0, 1}, {0, 0, 1}}, 1, 1},
        {"1025 wide", {{0, 0, 0}, {1025, 0, 1}, {0, 0, 1}}, 2, 1},
        {"3000 deep", {{0, 0, -1000}, {10, 0, 2000}, {0, 0, 2000}}, 1, 3},
        // A wall flat in X still gets a cell for its triangles.
        {"flat in X", {{50, 0, 0}, {50, 100, 0}, {50, 100, 100}}, 1, 1},
        {"one point", {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysMesh mesh;
        mesh.vertices = c.vertices;
        mesh.groups = {{{0, 1, 2, 0}}};
        CTavrixPhysics world(nullptr);
        ASSERT_EQ(CTavrixPhysics::LOAD_OK, Load(world, PhysicsFile{{mesh}, {}}.bytes()));
        const CTavrixPhysicsMesh* m = world.m_MeshList[0];
        EXPECT_EQ(c.cellsX, m->m_nCellsX);
        EXPECT_EQ(c.cellsZ, m->m_nCellsZ);
        for (const auto& cell : m->m_pCells)
            EXPECT_EQ(1u, cell.triangles.size()); // every cell of its rectangle lists it
    }
}

TEST(CollisionFile, PointsOutsideTheGridUseItsBorderCells)
{
    CTavrixPhysics world(nullptr);
    ASSERT_EQ(0, Load(world, PhysicsFile{{collisiontest::Floor(0, 0, 3000, 2000)}, {}}.bytes()));
    const CTavrixPhysicsMesh* m = world.m_MeshList[0];
    ASSERT_EQ(3, m->m_nCellsX);
    ASSERT_EQ(2, m->m_nCellsZ);
    EXPECT_EQ(0, m->CellOf(-5000, 0));
    EXPECT_EQ(2, m->CellOf(1e9f, 0));
    EXPECT_EQ(3 * 1 + 2, m->CellOf(1e30f, 1e30f));
    EXPECT_EQ(0, m->CellOf(-1e30f, std::nanf("")));
    EXPECT_EQ(1 + 3, m->CellOf(1500, 1500));
    // A floor query far outside still answers from the border cell's triangles.
    float h = 1;
    int kind = -1;
    vector3df n;
    EXPECT_FALSE(world.GetHeight(-5000, 10, 100, &h, nullptr, &kind, &n, 0));
    EXPECT_TRUE(world.GetHeight(10, 10, 100, &h, nullptr, &kind, &n, 0));
    EXPECT_EQ(0.0f, h);
}

TEST(CollisionFile, DamagedMeshRecordsAreRefusedKeepingWhatCameBefore)
{
    struct Case {
        const char* name;
        std::function<void(PhysMesh&)> damage;
        std::function<void(Bytes&)> cut;
    };
    const Case cases[] = {
        {"no vertex", [](PhysMesh& m) { m.vertexCount = 0; }, nullptr},
        {"negative vertex count", [](PhysMesh& m) { m.vertexCount = -3; }, nullptr},
        {"negative group count", [](PhysMesh& m) { m.groupCount = -1; }, nullptr},
        {"negative group size", [](PhysMesh& m) { m.groupSizes = std::vector<int>{4, -2}; }, nullptr},
        {"over 65535 triangles", [](PhysMesh& m) { m.groupSizes = std::vector<int>{30000, 30000, 6000}; }, nullptr},
        {"index past the vertices", [](PhysMesh& m) { m.groups[0][1].c = 4; }, nullptr},
        {"index far past", [](PhysMesh& m) { m.groups[0][0].a = 65535; }, nullptr},
        {"cut in the triangles", nullptr, [](Bytes& b) { b.resize(b.size() - 5); }},
        {"cut in the vertices", nullptr, [](Bytes& b) { b.resize(b.size() - 40); }},
        {"cut in the header", nullptr, [](Bytes& b) { b.resize(b.size() - 63); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysMesh bad = collisiontest::Floor(0, 0, 100, 100);
        bad.groups[0].push_back({0, 2, 3, 0});
        bad.groups[0].push_back({0, 1, 2, 0});
        if (c.damage)
            c.damage(bad);
        PhysicsFile file{{collisiontest::Floor(-100, -100, 100, 100, 5), bad}, {PhysBody{}}};
        Bytes bytes = file.bytes();
        if (c.cut) {
            bytes.resize(bytes.size() - 2 - 16); // no body section
            c.cut(bytes);
        }
        CTavrixPhysics world(nullptr);
        EXPECT_EQ(CTavrixPhysics::LOAD_BAD_MESH, Load(world, bytes));
        ASSERT_EQ(1u, world.m_MeshList.size());
        EXPECT_EQ(1u, world.m_GeomList.size()); // the body section is not read
        float h = 0;
        int kind = 0;
        vector3df n;
        EXPECT_TRUE(world.GetHeight(50, 50, 100, &h, nullptr, &kind, &n, 0));
        EXPECT_EQ(5.0f, h);
    }
}

// Every mesh's grid spans its vertices, so a file of tiny records can ask
// for full 64 x 64 grids, and a triangle is listed in every cell it covers:
// the grids of one file share one budget, paid before a grid is built.
TEST(CollisionFile, GridsPastTheFileBudgetAreRefusedBeforeTheyAreBuilt)
{
    // One triangle across the whole 16-bit range: 4,096 cells, each listing it.
    PhysMesh corner;
    corner.vertices = {{-32767, 0, -32767}, {32767, 0, -32767}, {32767, 0, 32767}};
    corner.groups = {{{0, 2, 1, 0}}};
    PhysMesh crowded = corner;
    crowded.groups[0].assign(300, {0, 2, 1, 0});
    // A stage-sized floor: 16,200 triangles over a 62 x 62 grid.
    PhysMesh stage;
    for (int i = 0; i < 90; ++i)
        for (int j = 0; j < 90; ++j)
            stage.floor(-32000 + i * 700, -32000 + j * 700, -32000 + (i + 1) * 700, -32000 + (j + 1) * 700, 0);
    struct Case {
        const char* name;
        std::vector<PhysMesh> meshes;
        int result;
        size_t loaded;
    };
    const Case cases[] = {
        {"2,000 meshes of one wide triangle", std::vector<PhysMesh>(2000, corner), CTavrixPhysics::LOAD_BAD_MESH, 16},
        {"1.2 million cell entries in one mesh", {crowded}, CTavrixPhysics::LOAD_BAD_MESH, 0},
        {"a stage-sized floor", {stage}, CTavrixPhysics::LOAD_OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = PhysicsFile{c.meshes, {}}.bytes();
        const size_t before = liveHeapBytes();
        CTavrixPhysics world(nullptr);
        EXPECT_EQ(c.result, Load(world, bytes));
        EXPECT_EQ(c.loaded, world.m_MeshList.size());
        EXPECT_LT(liveHeapBytes() - before, size_t(16) << 20);
        float h = 0;
        int kind = 0;
        vector3df n;
        EXPECT_EQ(c.loaded > 0, world.GetHeight(1000, 1000, 100, &h, nullptr, &kind, &n, 0));
    }
}

TEST(CollisionFile, BodySectionSkipsUnknownTypesAndShortRecords)
{
    PhysicsFile file;
    file.bodies = {PhysBody{7}, PhysBody{3, 1, 0, 10, 20, 30, 1, 1, 1}, PhysBody{9}, PhysBody{4, 2, 0, 0, 0, 0, 5, 5}};
    file.bodyCount = 9; // more than are present
    Bytes bytes = file.bytes();
    bytes.resize(bytes.size() - 3); // the last record is cut
    CTavrixPhysics world(nullptr);
    EXPECT_EQ(CTavrixPhysics::LOAD_OK, Load(world, bytes));
    ASSERT_EQ(1u, world.m_GeomList.size());
    EXPECT_EQ(CTavrixPhysicsGeom::TYPE_BOX, world.m_GeomList[0]->m_nType);
    EXPECT_EQ(vector3df(10, 20, 30), world.m_GeomList[0]->m_vPosition);
}

TEST(CollisionFile, SectionFilesAreMovedByTheirTile)
{
    PhysMesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    mesh.groups = {{{0, 1, 2, 0}}};
    const Bytes bytes = PhysicsFile{{mesh}, {PhysBody{3, 0x43, 0, 1, 2, 3, 4, 5, 6}}}.bytes();
    CTavrixPhysics world(nullptr);
    ASSERT_EQ(0, Load(world, bytes, -1, 1)); // section 2 of stage 6
    const CTavrixPhysicsMesh* m = world.m_MeshList[0];
    EXPECT_EQ(vector3df(-60000, 0, -60000), m->m_pVertices[0]);
    EXPECT_EQ(vector3df(-59900, 0, -59900), m->m_pVertices[2]);
    EXPECT_EQ(-60000, m->m_nMinX);
    EXPECT_EQ(-59900, m->m_nMaxZ);
    float h = 1;
    int kind = -1;
    vector3df n;
    EXPECT_TRUE(world.GetHeight(-59990, -59950, 10, &h, nullptr, &kind, &n, 0));
    EXPECT_EQ(0.0f, h);
    // Bodies of a section are placed without the tile offset.
    EXPECT_EQ(vector3df(1, 2, 3), world.m_GeomList[1]->m_vPosition);
}

TEST(CollisionFile, SectionTilesOfTheStagesMadeOfSections)
{
    struct Case {
        int stage, section;
        bool known;
        int tileX, tileZ;
    };
    const Case cases[] = {
        {6, 0, true, 0, 0},  {6, 1, true, 0, 1},  {6, 2, true, -1, 1}, {6, 3, true, -1, 2}, {6, 5, true, 1, 2},
        {6, 6, true, 0, 0},  {9, 4, true, 0, 4},  {9, 9, true, 0, 0},  {15, 3, true, 0, 3}, {15, 4, true, 0, 0},
        {1, 1, false, 7, 7}, {6, 10, false, 7, 7}, {9, -1, false, 7, 7},
    };
    for (const Case& c : cases) {
        int x = 7, z = 7;
        EXPECT_EQ(c.known, CTavrixPhysics::GetSectionTile(c.stage, c.section, x, z)) << c.stage << "/" << c.section;
        EXPECT_EQ(c.tileX, x);
        EXPECT_EQ(c.tileZ, z);
    }
}

TEST(CollisionWorld, RegistrationKeepsEachBodyOnce)
{
    CTavrixPhysics world(nullptr);
    ASSERT_EQ(0, Load(world, PhysicsFile{{collisiontest::Floor(0, 0, 10, 10)}, {}}.bytes()));
    EXPECT_EQ(nullptr, world.AddOnePhysicsGeom(vector3df(), 0, 5, 1, 1, 1));
    EXPECT_EQ(nullptr, CTavrixPhysics::NewOnePhysicsGeom(0));
    CTavrixPhysicsGeom* a = world.AddOnePhysicsGeom(vector3df(1, 2, 3), 0, 3, 10, 10, 10);
    CTavrixPhysicsGeom* b = world.AddOnePhysicsGeom(vector3df(), 0, 4, 10, 10, 0);
    CTavrixPhysicsGeom* c = world.AddOnePhysicsGeom(vector3df(), 0, 3, 1, 1, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(4, world.m_nGeomCount);

    // Taken out alive, then back in at the end; a second registration is no copy.
    world.UnRegisterGeom(a, false);
    EXPECT_EQ(3, world.m_nGeomCount);
    world.UnRegisterGeom(a, true); // not listed: left alone, not deleted
    world.RegisterGeom(a);
    world.RegisterGeom(a);
    EXPECT_EQ(4, world.m_nGeomCount);
    ASSERT_EQ(4u, world.m_GeomList.size());
    EXPECT_EQ(a, world.m_GeomList.back());
    EXPECT_EQ(b, world.m_GeomList[1]);

    // Level meshes stay whatever is asked.
    world.UnRegisterGeom(world.m_MeshList[0], true);
    EXPECT_EQ(4, world.m_nGeomCount);

    // A chain goes in and out together.
    CTavrixPhysicsGeom* head = CTavrixPhysics::NewOnePhysicsGeom(3);
    head->m_pNext = CTavrixPhysics::NewOnePhysicsGeom(4);
    world.RegisterGeom(head);
    EXPECT_EQ(6, world.m_nGeomCount);
    world.UnRegisterGeom(head, true);
    EXPECT_EQ(4, world.m_nGeomCount);
    world.UnRegisterGeom(c, true);
    EXPECT_EQ(3u, world.m_GeomList.size());
    // b and a are still listed and deleted with the world (the leak check
    // of the sanitizer build would report them otherwise).
}

} // namespace
