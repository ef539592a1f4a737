// 1,000 collide-and-slide moves of an actor walking over a hilly stage
// collision of 49,928 triangles (158 x 158 squares of 100 units, in two
// meshes of 79 rows, as a file's group sizes are 16-bit) with blocking
// edges at its border, through the stage collision world; and the
// same 1,000 steps through the engine's octree-selector collide-and-slide
// over the same triangles, as a reference for the cost of one move. main
// prints microseconds per move of both and their ratio.

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include "CMeshBuffer.h"
#include "COctTreeTriangleSelector.h"
#include "CSceneCollisionManager.h"
#include "CTavrixPhysics.h"
#include "PhysicsWriter.h"
#include "SMesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using zoz::core::vector3df;

namespace {

constexpr int kMoves = 1000;
constexpr int kSquares = 158;
constexpr int kSpacing = 100;
constexpr int kHalf = kSquares * kSpacing / 2;

int Height(int x, int z)
{
    return (int)(60.0 * std::sin(x * 0.0023) * std::cos(z * 0.0017));
}

/// Rows firstRow to lastRow - 1 of the hills.
fixtures::PhysMesh Hills(int firstRow = 0, int lastRow = kSquares)
{
    fixtures::PhysMesh mesh;
    for (int j = firstRow; j <= lastRow; ++j)
        for (int i = 0; i <= kSquares; ++i) {
            const int x = i * kSpacing - kHalf, z = j * kSpacing - kHalf;
            mesh.vertices.push_back({x, Height(x, z), z});
        }
    mesh.groups.resize(1);
    for (int j = firstRow; j < lastRow; ++j)
        for (int i = 0; i < kSquares; ++i) {
            const int a = (j - firstRow) * (kSquares + 1) + i, b = a + kSquares + 1, c = b + 1, d = a + 1;
            // Upward-facing; the squares at the border block slides off the stage.
            const bool border = i == 0 || j == 0 || i == kSquares - 1 || j == kSquares - 1;
            mesh.groups[0].push_back({a, b, c, border ? 7 : 0});
            mesh.groups[0].push_back({a, c, d, border ? 7 : 0});
        }
    return mesh;
}

/// The walk: a heading that turns slowly, 30 units a step, so the walker
/// crosses cells, climbs and descends, and is turned back at the border.
struct Walk {
    double heading = 0.3;
    vector3df Step()
    {
        heading += 0.05;
        return vector3df((float)(30.0 * std::sin(heading)), 0, (float)(30.0 * std::cos(heading)));
    }
};

void BM_StageCollisionMoves(benchmark::State& state)
{
    const fixtures::Bytes bytes = fixtures::PhysicsFile({Hills(0, kSquares / 2), Hills(kSquares / 2, kSquares)}, {}).bytes();
    CTavrixPhysics world(nullptr);
    world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0);
    long moved = 0;
    for (auto _ : state) {
        vector3df position(-7000, 0, -7000);
        world.GetHeight(position.X, position.Z, 1000, &position.Y, nullptr, nullptr, nullptr, 0);
        Walk walk;
        for (int i = 0; i < kMoves; ++i) {
            int kind = 0;
            vector3df normal;
            _TavrixIntersect_Info info;
            moved += world.Move(position, walk.Step(), nullptr, &kind, &normal, &info, true, 1.5f, 2.0f) == 0;
        }
        benchmark::DoNotOptimize(position);
    }
    state.counters["moved"] = moved / (double)state.iterations();
}

void BM_EngineOctreeSlides(benchmark::State& state)
{
    using namespace zoz;
    const fixtures::PhysMesh hills = Hills();
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    for (const auto& v : hills.vertices)
        mb->Vertices.push_back(video::S3DVertex((f32)v[0], (f32)v[1], (f32)v[2], 0, 1, 0, video::SColor(0xffffffff), 0, 0));
    for (const auto& t : hills.groups[0])
        for (int i : {t.a, t.b, t.c})
            mb->Indices.push_back((u16)i);
    mb->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(mb);
    mb->drop();
    mesh->recalculateBoundingBox();
    scene::ITriangleSelector* selector = new scene::COctTreeTriangleSelector(mesh, 0, 32);
    mesh->drop();
    scene::CSceneCollisionManager coll(0, 0);
    for (auto _ : state) {
        core::vector3df position(-7000, (f32)Height(-7000, -7000) + 40, -7000);
        Walk walk;
        for (int i = 0; i < kMoves; ++i) {
            core::triangle3df tri;
            bool falling = false;
            position = coll.getCollisionResultPosition(selector, position, core::vector3df(20, 40, 20), walk.Step(),
                                                       tri, falling, 0.0005f, core::vector3df(0, -5, 0));
        }
        benchmark::DoNotOptimize(position);
    }
    selector->drop();
}

BENCHMARK(BM_StageCollisionMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOctreeSlides)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const double stage = reporter.time("BM_StageCollisionMoves", true);
    const double engine = reporter.time("BM_EngineOctreeSlides", true);
    if (stage > 0)
        std::printf("stage collision: %.2f us per move\n", stage * 1000.0 / kMoves);
    if (engine > 0)
        std::printf("engine octree slide: %.2f us per move\n", engine * 1000.0 / kMoves);
    Ratio ratio{"stage collision against the engine's octree slide: engine / stage CPU time", "BM_EngineOctreeSlides",
                "BM_StageCollisionMoves"};
    ratio.cpuTime = true;
    reporter.printRatio(ratio);
    benchmark::Shutdown();
    return 0;
}
