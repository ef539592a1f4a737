// The per-frame cost of the scene graph: drawAll of 2,000 mesh nodes, half
// of them behind the camera and culled, with the null driver (the scene's
// own work: registration, culling, sorting, pass loops) and with the GL ES
// driver on a headless context (the same plus the real draws).
//
// Each benchmark reports nodes per millisecond; the ratio of the two runs is
// the share of a frame that the scene graph itself costs.

#include "CNullDriver.h"
#include "COpenGLESDriver.h"
#include "CSceneManager.h"
#include "HeadlessGLContext.h"
#include "IAnimatedMesh.h"
#include "IMeshSceneNode.h"
#include "SVudoredeCreationParameters.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

using namespace zoz;

namespace {

constexpr int kNodes = 2000;

/// A camera at the origin looking along +Z; every second node stands behind
/// it.
scene::CSceneManager* buildScene(video::IVideoDriver* driver)
{
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::ISceneManager* mgr = smgr;
    mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    scene::IAnimatedMesh* ball = mgr->addSphereMesh("bench-ball", 1.f, 6, 4);
    for (int i = 0; i < kNodes; ++i) {
        const f32 x = (f32)(i % 40) * 3.f - 60.f;
        const f32 y = (f32)((i / 40) % 25) * 3.f - 36.f;
        const f32 z = (i % 2) ? -200.f : 200.f;
        scene::IMeshSceneNode* node = mgr->addMeshSceneNode(ball->getMesh(0), 0, -1, core::vector3d<f32>(x, y, z));
        node->setMaterialFlag(video::EMF_LIGHTING, false);
    }
    mgr->update(0.f);
    return smgr;
}

void reportRate(benchmark::State& state)
{
    // A rate per second of kNodes / 1000 is the node count per millisecond;
    // the library prints it with its "/s" suffix.
    state.counters["nodes_per_ms"] =
        benchmark::Counter((double)kNodes / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DrawAllNullDriver(benchmark::State& state)
{
    video::IVideoDriver* driver = video::createNullDriver(0, core::dimension2d<s32>(320, 480));
    scene::CSceneManager* smgr = buildScene(driver);
    for (auto _ : state)
        smgr->drawAll();
    state.counters["drawn"] = smgr->getParameters()->getAttributeAsInt("drawn");
    reportRate(state);
    smgr->drop();
    driver->drop();
}
BENCHMARK(BM_DrawAllNullDriver)->Unit(benchmark::kMillisecond);

void BM_DrawAllGLDriver(benchmark::State& state)
{
    host::HeadlessGLContext gl;
    if (!gl.create(320, 480)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SVudoredeCreationParameters params;
    params.WindowSize = core::dimension2d<s32>(320, 480);
    video::IVideoDriver* driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
    if (!driver) {
        state.SkipWithError("no GL ES driver");
        return;
    }
    driver->setOrientation3D(video::EOO_90);
    scene::CSceneManager* smgr = buildScene(driver);
    for (auto _ : state) {
        driver->beginScene();
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        smgr->drawAll();
        driver->endScene();
    }
    state.counters["drawn"] = smgr->getParameters()->getAttributeAsInt("drawn");
    reportRate(state);
    smgr->drop();
    driver->drop();
    gl.destroy();
}
BENCHMARK(BM_DrawAllGLDriver)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"2,000 nodes, the scene graph's share of a frame: null driver / GL driver time",
                           "BM_DrawAllNullDriver", "BM_DrawAllGLDriver"}});
}
