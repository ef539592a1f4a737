// The camera's routes from a stage's way points, beside the level's own
// load of the same file: a main route of one chain of N way points with a
// branch over its second half, at N = 20,000 and 100,000. Building the
// routes walks each chain once, so its time grows with N as the level's
// load does; main prints each size's routes / load ratio of CPU time.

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

void BM_CameraRoutes(benchmark::State& state)
{
    const fixtures::Bytes& bytes = Level(int(state.range(0)));
    CGameObjectManager db;
    if (!db.LoadFromMemory(bytes.data(), bytes.size(), "Design.lev")) {
        state.SkipWithError("the level does not load");
        return;
    }
    CGameCamera camera;
    camera.m_pGameObjectManager = &db;
    for (auto _ : state) {
        camera.Initialize();
        camera.LoadWP();
        benchmark::DoNotOptimize(camera.m_Routes[0].count);
    }
    state.counters["nodes"] = camera.GetCameraRouteNodeCount();
}

BENCHMARK(BM_LevelLoad)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraRoutes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"20,000 way points: camera routes / level load CPU time", "BM_CameraRoutes/20000",
                           "BM_LevelLoad/20000", true},
                          {"100,000 way points: camera routes / level load CPU time", "BM_CameraRoutes/100000",
                           "BM_LevelLoad/100000", true}});
}
