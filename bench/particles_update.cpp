// 10,000 live particles updated and turned into render data once per frame:
// the particle system scene node (step with a gravity affector, camera-facing
// quads, one draw) and a model-based system (update, billboard render data,
// one draw), each with the null driver (the particle work alone) and with the
// GL ES driver on a headless context (plus the real draws). Items are
// particles: the reports give particles per second.

#include "CNullDriver.h"
#include "COpenGLESDriver.h"
#include "CPSQuadMeshBuffer.h"
#include "CParticleSystemSceneNode.h"
#include "CSceneManager.h"
#include "HeadlessGLContext.h"
#include "ICameraSceneNode.h"
#include "PSParticleSystem.h"
#include "SVudoredeCreationParameters.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace zoz;

namespace {

// The same count serves the emitter's population and the model system's MaxParticles, so both
// kinds of system are measured at the same load.
constexpr u32 kParticles = 10000;

/// Hands out the whole population once.
class PopulationEmitter : public scene::IParticleEmitter
{
public:
    // Builds the whole population up front from a fixed seed, so the node runs with either driver
    // start from the same particles and no generation falls inside the timed loop.
    PopulationEmitter()
    {
        u32 seed = 12345;
        // A linear congruential step that wraps modulo 2^32. Bits 8 to 23 become a value from -0.5
        // to 0.5: seed 12345 steps to 3554416254, whose middle bits are 56342, giving about 0.36,
        // or 14.4 once scaled by 40 for a position.
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return (f32)((seed >> 8) & 0xFFFF) / 65535.f - 0.5f;
        };
        Population.resize(kParticles);
        for (scene::SParticle& p : Population) {
            // Positions fill a cube reaching 20 units to each side of the origin.
            p.position.set(next() * 40.f, next() * 40.f, next() * 40.f);
            p.velocity.set(next() * 0.01f, next() * 0.01f, next() * 0.01f);
            p.birthVelocity = p.velocity;
            // Far beyond the clock of a run: runNode starts at 1000 and adds 16 per frame, so it
            // would take about 250 million frames to get there. The live count therefore does not
            // shrink through ageing while frames are timed.
            p.deathTime = 0xF0000000u;
            p.currentColor = p.birthColor = video::SColor(255, 200, 120, 40);
        }
    }
    // The first call points out at the emitter's own storage and returns 10,000. Later calls
    // return 0 and leave out untouched, so no births are added during the timed frames. The
    // pointer stays valid only while the emitter lives and Population is not resized.
    s32 emitt(u32, u32, scene::SParticle*& out) override
    {
        if (Done)
            return 0;
        Done = true;
        out = Population.data();
        return (s32)Population.size();
    }
    void setDirection(const core::vector3df&) override {}
    void setMinParticlesPerSecond(u32) override {}
    void setMaxParticlesPerSecond(u32) override {}
    void setMinStartColor(const video::SColor&) override {}
    void setMaxStartColor(const video::SColor&) override {}
    // The getters that return a reference borrow from the first particle, which exists because the
    // constructor fills Population before anything can call them.
    const core::vector3df& getDirection() const override { return Population[0].velocity; }
    u32 getMinParticlesPerSecond() const override { return 1; }
    u32 getMaxParticlesPerSecond() const override { return 1; }
    const video::SColor& getMinStartColor() const override { return Population[0].currentColor; }
    const video::SColor& getMaxStartColor() const override { return Population[0].currentColor; }

    std::vector<scene::SParticle> Population;
    bool Done = false;
};

/// The driver of a run: the null driver, or GL ES on a headless context.
struct Driver {
    // Leaves D null when the headless context cannot be created, or when the GL ES driver factory
    // returns null. Callers must test D before use and skip the benchmark.
    explicit Driver(bool gl)
    {
        if (!gl) {
            D = video::createNullDriver(0, core::dimension2d<s32>(480, 320));
            return;
        }
        if (!Context.create(480, 320))
            return;
        SVudoredeCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        D = video::createOpenGLES1Driver(params, nullptr, nullptr);
    }
    // The driver goes first, while the context its GL objects belong to still exists; the context
    // is destroyed after it.
    ~Driver()
    {
        if (D)
            D->drop();
        Context.destroy();
    }
    host::HeadlessGLContext Context;
    video::IVideoDriver* D = nullptr;
};

// Sets up one particle node under a scene manager, then times whole frames: step, begin, draw,
// end. The setup stays outside the timed loop.
void runNode(benchmark::State& state, bool gl)
{
    Driver driver(gl);
    if (!driver.D) {
        state.SkipWithError("no driver");
        return;
    }
    scene::CSceneManager* smgr = new scene::CSceneManager(driver.D, 0, 0, 0, 0);
    scene::ISceneManager* mgr = smgr;
    // The camera stands 80 units back on Z and looks at the origin, so the 40-unit cube of
    // particles lies in front of it.
    mgr->setActiveCamera(mgr->addCameraSceneNode(0, core::vector3df(0, 0, -80), core::vector3df()));
    scene::CParticleSystemSceneNode* node =
        static_cast<scene::CParticleSystemSceneNode*>(mgr->addParticleSystemSceneNode(false));
    PopulationEmitter* e = new PopulationEmitter();
    node->setEmitter(e);
    // Gives up the creator's reference once the node has the emitter; the affector below is
    // handled the same way. Neither pointer should be used after its drop.
    e->drop();
    scene::IParticleAffector* g = node->createGravityAffector(core::vector3df(0, -0.02f, 0), 2000);
    node->addAffector(g);
    g->drop();
    node->setParticleSize(core::dimension2d<f32>(0.5f, 0.5f));
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    node->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    u32 now = 1000;
    // Two steps, at 1000 and 1001, run before timing so that their start-up work is not counted as
    // frame cost.
    node->doParticleSystem(now);
    node->doParticleSystem(++now);
    for (auto _ : state) {
        // Simulated time advances by a fixed 16 ms, not by the wall clock, so a slow machine or
        // driver gets the same sequence of steps as a fast one.
        now += 16;
        node->doParticleSystem(now);
        driver.D->beginScene();
        smgr->drawAll();
        driver.D->endScene();
    }
    state.counters["live"] = node->getNumberOfParticles();
    state.SetItemsProcessed((int64_t)state.iterations() * node->getNumberOfParticles());
    // The scene is released while the driver still exists: the local Driver is destroyed only on
    // leaving the function.
    smgr->drop();
}

// Drives the particle system by hand, without a scene manager: it updates the system, fetches its
// render data and submits that data in a single draw call.
void runModel(benchmark::State& state, bool gl)
{
    Driver driver(gl);
    if (!driver.D) {
        state.SkipWithError("no driver");
        return;
    }
    ps::IParticleSystem* sys = ps::PSManager::getInstance().createParticleSystem();
    ps::CPSQuadMeshBuffer* quad = new ps::CPSQuadMeshBuffer();
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    quad->setMaterial(&material);
    *static_cast<scene::IMeshBuffer**>(sys->getParameter("RenderMesh")) = quad;
    *static_cast<s32*>(sys->getParameter("MaxParticles")) = (s32)kParticles;
    // With a million births per second, the first update at 0.1 asks for about 100,000 particles,
    // far more than MaxParticles, so the system can fill up before timing starts. The equally
    // large Life keeps particles from expiring during the run.
    sys->setParameter("BirthRate", 1.0e6f);
    sys->setParameter("Life", 1.0e6f);
    sys->setParameter("Speed", 2.f);
    sys->setParameter("RadiusLength", 40.f);
    sys->setParameter("Width", 40.f);
    sys->setParameter("Height", 40.f);
    sys->reset();
    f32 t = 0.1f;
    sys->update(t);
    // The view is built once because the camera never moves. The system gets it to orient its
    // billboards and the driver gets the same matrix in each frame; the two must agree or the
    // quads would not face the camera.
    core::matrix4 view;
    view.buildCameraLookAtMatrixLH(core::vector3df(0, 0, -80), core::vector3df(), core::vector3df(0, 1, 0));
    *static_cast<core::matrix4*>(sys->getParameter("ViewMatrix")) = view;
    for (auto _ : state) {
        // update receives the running time, not the length of the step, so t has to keep growing.
        t += 0.016f;
        sys->update(t);
        const ps::SRenderData rd = sys->getRenderData(0);
        driver.D->beginScene();
        driver.D->setTransform(video::ETS_VIEW, view);
        driver.D->setMaterial(material);
        // Each particle is a quad of two triangles, hence twice the particle count as primitives.
        // With four vertices to a quad, 10,000 particles use 40,000 vertices, which 16-bit indices
        // can still address.
        driver.D->drawVertexPrimitiveList(rd.Vertices, rd.Indices, 0, (u32)rd.VerticesPerParticle * rd.ParticleCount,
                                          2 * rd.ParticleCount, video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                                          video::EIT_16BIT, nullptr);
        driver.D->endScene();
    }
    state.counters["live"] = (double)sys->Particles.size();
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)sys->Particles.size());
    // The system was given the quad as its RenderMesh, so it is deleted before this function drops
    // its own reference to the quad.
    delete sys;
    quad->drop();
}

void BM_ParticleNodeNullDriver(benchmark::State& state) { runNode(state, false); }
void BM_ParticleNodeGLDriver(benchmark::State& state) { runNode(state, true); }
void BM_ModelSystemNullDriver(benchmark::State& state) { runModel(state, false); }
void BM_ModelSystemGLDriver(benchmark::State& state) { runModel(state, true); }

BENCHMARK(BM_ParticleNodeNullDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleNodeGLDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelSystemNullDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelSystemGLDriver)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
