// What a small input costs after its reader, beside what the sample bundle's
// own input of the same kind costs, in one run: a texture made from a sprite
// picture and from a run-length TGA of 16384 x 5461 (24 and 16 bits, a few
// megabytes that decode to hundreds); the sample stage's scene and a scene
// whose nodes each instance one geometry of many buffers, or one emitter of
// many particles; the sample stage's collision file and one of many
// three-vertex meshes across the whole range.
// Each case runs once in a child process of its own: the figures are the
// child's peak resident memory above what it held before the work ("peak
// MB") and the work's CPU time (the benchmark's time).

#include "BdaeInstancing.h"
#include "CColladaDatabase.h"
#include "COpenGLESDriver.h"
#include "CResFileManager.h"
#include "CTavrixPhysics.h"
#include "HeadlessGLContext.h"
#include "IReadFile.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "PhysicsWriter.h"
#include "SVudoredeCreationParameters.h"
#include "SampleStage.h"
#include "StageScene.h"
#include "TgaWriter.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <malloc.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zoz;

namespace {

struct SCost {
    double peakMB = 0;
    double cpuSeconds = 0;
    bool ok = false;
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long residentKB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Runs prepare, then the measured work, in a child process.
SCost inChild(const std::function<void()>& prepare, const std::function<bool()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        prepare();
        // What the preparation freed goes back to the system, so that the
        // work's growth is not hidden in it.
        malloc_trim(0);
        const long before = residentKB();
        const double start = cpuNow();
        const bool ok = work();
        SCost c;
        c.cpuSeconds = cpuNow() - start;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        c.peakMB = double(usage.ru_maxrss - before) / 1024.0;
        c.ok = ok;
        if (write(fds[1], &c, sizeof c) != (ssize_t)sizeof c)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    SCost c;
    if (read(fds[0], &c, sizeof c) != (ssize_t)sizeof c)
        c = SCost{};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return c;
}

void report(benchmark::State& state, const std::function<void()>& prepare, const std::function<bool()>& work)
{
    SCost c;
    for (auto _ : state) {
        c = inChild(prepare, work);
        state.SetIterationTime(c.cpuSeconds);
    }
    if (!c.ok)
        state.SkipWithError("the work failed in its process");
    state.counters["peak_MB"] = c.peakMB;
}

// ---- textures ----

fixtures::Bytes solidRunLengthTga(int width, int height, int depth)
{
    fixtures::Bytes bytes = fixtures::makeTgaHeader(10, width, height, depth, 0x20);
    long long left = (long long)width * height;
    while (left > 0) {
        const int run = left >= 128 ? 128 : int(left);
        bytes.push_back(uint8_t(0x80 | (run - 1)));
        for (int b = 0; b < depth / 8; ++b)
            bytes.push_back(uint8_t(0x30 + b));
        left -= run;
    }
    return bytes;
}

host::HeadlessGLContext* g_gl = nullptr;
video::IVideoDriver* g_driver = nullptr;
std::string g_file;

void openDriver()
{
    g_gl = new host::HeadlessGLContext;
    g_gl->create(480, 320);
    SVudoredeCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = core::dimension2d<s32>(480, 320);
    g_driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
}

bool loadTexture()
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(g_file.data()), long(g_file.size()), "t.tga", false);
    video::ITexture* t = g_driver->getTexture(file);
    file->drop();
    return t != nullptr;
}

void textureCase(benchmark::State& state, const std::string& bytes)
{
    report(state,
           [&] {
               openDriver();
               g_file = bytes;
           },
           loadTexture);
    state.counters["file_KB"] = double(bytes.size()) / 1024.0;
}

void BM_TextureSampleSprite(benchmark::State& state)
{
    textureCase(state, fixtures::stagescene::checkerTga(256, {255, 0, 0, 255}, {0, 0, 255, 255}));
}

void BM_TextureWideRunLengthTga24(benchmark::State& state)
{
    const fixtures::Bytes b = solidRunLengthTga(16384, 5461, 24);
    textureCase(state, std::string(b.begin(), b.end()));
}

void BM_TextureWideRunLengthTga16(benchmark::State& state)
{
    const fixtures::Bytes b = solidRunLengthTga(16384, 5461, 16);
    textureCase(state, std::string(b.begin(), b.end()));
}

// ---- scenes ----

bool buildScene()
{
    collada::CResFileManager manager(nullptr);
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(g_file.data()), long(g_file.size()), "s.bdae", false);
    scene::ISceneNode* root = collada::CColladaDatabase::constructScene(file, false);
    file->drop();
    // A refused scene costs what was spent before it was refused.
    if (root)
        root->drop();
    return true;
}

void sceneCase(benchmark::State& state, const std::string& bytes)
{
    report(state, [&] { g_file = bytes; }, buildScene);
    state.counters["file_KB"] = double(bytes.size()) / 1024.0;
}

std::string sampleFile(const std::string& suffix)
{
    for (const auto& [name, bytes] : fixtures::sampleStage())
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return bytes;
    return {};
}

void BM_SceneSampleStage(benchmark::State& state) { sceneCase(state, sampleFile("/scene.bdae")); }

void BM_SceneInstancingOneGeometry(benchmark::State& state)
{
    sceneCase(state, fixtures::instancingDocument(5000, 1000).bytes());
}

// 5,000 nodes that each instance one emitter keeping the most particles
// that can be drawn.
void BM_SceneInstancingOneEmitter(benchmark::State& state)
{
    sceneCase(state, fixtures::emittingDocument(5000, 1u << 20).bytes());
}

// ---- collision ----

bool loadCollision()
{
    CTavrixPhysics world(nullptr);
    world.LoadPhysicsFromMemory(reinterpret_cast<const unsigned char*>(g_file.data()), g_file.size(), 0, 0);
    return true;
}

void collisionCase(benchmark::State& state, const std::string& bytes)
{
    report(state, [&] { g_file = bytes; }, loadCollision);
    state.counters["file_KB"] = double(bytes.size()) / 1024.0;
}

void BM_CollisionSampleStage(benchmark::State& state) { collisionCase(state, sampleFile("/Stage.PHY")); }

void BM_CollisionTinyMeshes(benchmark::State& state)
{
    fixtures::PhysMesh corner;
    corner.vertices = {{-32767, 0, -32767}, {32767, 0, -32767}, {32767, 0, 32767}};
    corner.groups = {{{0, 2, 1, 0}}};
    const fixtures::Bytes b = fixtures::PhysicsFile{std::vector<fixtures::PhysMesh>(20000, corner), {}}.bytes();
    collisionCase(state, std::string(b.begin(), b.end()));
}

BENCHMARK(BM_TextureSampleSprite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureWideRunLengthTga24)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureWideRunLengthTga16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneSampleStage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneInstancingOneGeometry)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneInstancingOneEmitter)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionSampleStage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionTinyMeshes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
