// The camera's routes from a stage's way points, beside the level's own
// load of the same file: a main route of one chain of N way points with a
// branch over its second half, at N = 20,000 and 100,000. Building the
// routes walks each chain once and stops where a route is full
// (CGameCamera::MAX_ROUTE_NODES), so its time stays flat while the level's
// load grows with N; so does what a platform looks up along the routes each
// frame (the nearest node of each route to the hero). main prints each
// size's routes / load ratio of CPU time, and the look-up's ratio of the
// larger size to the smaller.

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"

#include <map>
#include <string>

namespace {

const fixtures::Bytes& Level(int count)
{
    static std::map<int, fixtures::Bytes> levels;
    fixtures::Bytes& bytes = levels[count];
    if (bytes.empty()) {
        std::vector<fixtures::LevelWayPoint> points;
        for (int i = 0; i < count; ++i) {
            fixtures::LevelWayPoint w;
            w.id = i;
            w.position = {i * 100, 0, (i % 50) * 10};
            w.next = i + 1 < count ? i + 1 : -1;
            w.name = i == 0 ? "CameraStartWayPoint" : i == count / 2 ? "CameraStartWayPoint1" : "wp";
            points.push_back(w);
        }
        fixtures::LevelActor hero;
        hero.type = 1;
        bytes = fixtures::LevelWriter().actors({hero}).wayPoints(points).application({}).bytes();
    }
    return bytes;
}

void BM_LevelLoad(benchmark::State& state)
{
    const fixtures::Bytes& bytes = Level(int(state.range(0)));
    for (auto _ : state) {
        CGameObjectManager db;
        benchmark::DoNotOptimize(db.LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// Loads the level of the benchmark's size into `db`; false (the benchmark
// skipped) when it does not load.
bool LoadLevel(benchmark::State& state, CGameObjectManager& db)
{
    const fixtures::Bytes& bytes = Level(int(state.range(0)));
    if (db.LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"))
        return true;
    state.SkipWithError("the level does not load");
    return false;
}

void BM_CameraRoutes(benchmark::State& state)
{
    CGameObjectManager db;
    if (!LoadLevel(state, db))
        return;
    CGameCamera camera;
    camera.m_pGameObjectManager = &db;
    for (auto _ : state) {
        camera.Initialize();
        camera.LoadWP();
        benchmark::DoNotOptimize(camera.m_Routes[0].count);
    }
    state.counters["nodes"] = camera.GetCameraRouteNodeCount();
}

void BM_PlatformRouteLookUp(benchmark::State& state)
{
    CGameObjectManager db;
    if (!LoadLevel(state, db))
        return;
    CGameCamera camera;
    camera.m_pGameObjectManager = &db;
    camera.Initialize();
    camera.LoadWP();
    // The hero past the end of the route: every node is nearer than the last.
    const zoz::core::vector3df hero(-1000.0f, 0.0f, 0.0f);
    for (auto _ : state)
        for (int route = 0; route < 3; ++route)
            benchmark::DoNotOptimize(camera.FindNearestNodeFromRoute(hero, 1e9f, route));
    state.counters["nodes"] = camera.GetCameraRouteNodeCount();
}

BENCHMARK(BM_LevelLoad)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraRoutes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlatformRouteLookUp)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"20,000 way points: camera routes / level load CPU time", "BM_CameraRoutes/20000",
                           "BM_LevelLoad/20000", true},
                          {"100,000 way points: camera routes / level load CPU time", "BM_CameraRoutes/100000",
                           "BM_LevelLoad/100000", true},
                          {"a platform's route look-ups: 100,000 / 20,000 way points CPU time",
                           "BM_PlatformRouteLookUp/100000", "BM_PlatformRouteLookUp/20000", true}});
}
