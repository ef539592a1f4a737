// The renderer's batching against one GL draw per quad, and a large mesh
// buffer, drawn headless on the software GL driver.
//
// Each benchmark reports frames per second and the GL draw calls of a frame;
// the batching ratio is the quads per draw call of the batched run.

#include "CImage.h"
#include "CMeshBuffer.h"
#include "COpenGLESDriver.h"
#include "HeadlessGLContext.h"
#include "ITexture.h"
#include "SVudoredeCreationParameters.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include "BenchPeers.h"

using namespace zoz;

namespace {

// The GL context, driver and test texture that all benchmarks here share. A null driver means that
// no context could be made, and the benchmarks check for it before drawing.
struct Renderer {
    Renderer()
    {
        if (!gl.create(320, 480))
            return;
        SVudoredeCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(320, 480);
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        driver->setOrthoOrientation(video::EOO_90);
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(32, 32));
        // A colour gradient over the 32 x 32 image; the largest value is 31 * 8 = 248, which fits
        // a colour channel.
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 32; ++x)
                image->setPixel(x, y, video::SColor(255, x * 8, y * 8, 128));
        texture = driver->createDeviceDependentTexture(image, "bench");
        image->drop();
    }
    // Release runs in reverse order of creation: the texture, then the driver, then the context
    // that both depend on.
    ~Renderer()
    {
        if (texture)
            texture->drop();
        if (driver)
            driver->drop();
        gl.destroy();
    }
    host::HeadlessGLContext gl;
    video::COpenGLESDriver* driver = nullptr;
    video::ITexture* texture = nullptr;
};

// Built on the first call and kept until the program exits. Each benchmark calls it before its
// timed loop, so the setup cost is not measured.
Renderer& renderer()
{
    static Renderer r;
    return r;
}

constexpr int kQuads = 2000;

// Draws the same 2,000 quads in both modes; only the flush after each quad differs, so the time
// difference comes from batching.
void drawQuads(benchmark::State& state, bool flushEach)
{
    Renderer& r = renderer();
    if (!r.driver) {
        state.SkipWithError("no GL context");
        return;
    }
    u32 drawCalls = 0;
    for (auto _ : state) {
        r.driver->beginScene();
        r.driver->beginScene2D();
        for (int i = 0; i < kQuads; ++i) {
            // Keeps each 16 x 16 quad inside the 480 x 320 landscape screen, as 464 = 480 - 16 and
            // 304 = 320 - 16. Quad 100 lands at x = 700 % 464 = 236 and y = 1300 % 304 = 84.
            const s32 x = (i * 7) % 464, y = (i * 13) % 304;
            r.driver->draw2DImage(r.texture, core::position2d<s32>(x, y), core::rect<s32>(0, 0, 16, 16), nullptr,
                                  video::SColor(255, 255, 255, 255), true);
            // Submits the quad at once, so the next one cannot join its batch.
            if (flushEach)
                r.driver->flush();
        }
        r.driver->endScene2D();
        r.driver->endScene();
        // Waits until GL has finished the frame; otherwise the loop could time little more than
        // the queueing of commands.
        glFinish();
        // Overwritten in each frame, so the counters describe the last one.
        drawCalls = r.driver->getDrawCall2DCount();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = drawCalls;
    // 2,000 quads in a single draw give 2000, one draw for each gives 1. The test avoids a
    // division by zero when no draw was counted.
    state.counters["quads_per_draw"] = drawCalls ? static_cast<double>(kQuads) / drawCalls : 0.0;
}

void BM_Quads2D_Batched(benchmark::State& state) { drawQuads(state, false); }
void BM_Quads2D_OneDrawEach(benchmark::State& state) { drawQuads(state, true); }

void BM_MeshBuffer10kTriangles(benchmark::State& state)
{
    Renderer& r = renderer();
    if (!r.driver) {
        state.SkipWithError("no GL context");
        return;
    }
    // A 71 x 71 grid of quads: 10,082 triangles over 5,184 vertices.
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    // Vertices per side, one more than the quads. The 5,184 vertices stay within the range of
    // 16-bit indices.
    const int n = 72;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            mb->Vertices.push_back(video::S3DVertex(x / 36.f - 1.f, y / 36.f - 1.f, 0.5f, 0, 0, 1,
                                                    video::SColor(255, 255, 255, 255), x / 71.f, y / 71.f));
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            // i is the quad's first corner and i + n the one a row further. The first quad gives
            // triangles 0, 72, 1 and 1, 72, 73, which share the edge from 1 to 72.
            const u16 i = static_cast<u16>(y * n + x);
            for (u16 k : {i, static_cast<u16>(i + n), static_cast<u16>(i + 1), static_cast<u16>(i + 1),
                          static_cast<u16>(i + n), static_cast<u16>(i + n + 1)})
                mb->Indices.push_back(k);
        }
    mb->getMaterial().setFlag(video::EMF_LIGHTING, false);
    mb->getMaterial().setTexture(0, r.texture);
    u32 primitives = 0;
    for (auto _ : state) {
        r.driver->beginScene();
        r.driver->setMaterial(mb->getMaterial());
        r.driver->drawMeshBuffer(mb);
        r.driver->endScene();
        glFinish();
        primitives = r.driver->getPrimitiveCountDrawn(0);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = primitives;
    mb->drop();
}

} // namespace

// Wall time is measured because the wait in glFinish may cover work done outside this thread,
// which its CPU time would miss.
BENCHMARK(BM_Quads2D_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quads2D_OneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeshBuffer10kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The two names must match the registered benchmarks; the batched one comes first, so a ratio
    // below 1 means that batching is faster.
    return runWithRatios(argc, argv,
                         {{"2D quads, against one draw each: batched / one-draw time", "BM_Quads2D_Batched",
                           "BM_Quads2D_OneDrawEach"}});
}
