// Loading the same Quake 3 model with this engine's MD3 loader and with
// assimp in the same run, from memory: a generated model of eight surfaces
// of 1,500 vertices and 2,000 triangles over 120 key frames, with tags, and
// (when the Debian package openarena-data is installed) a real player model
// of its pk3 archive. The engine also builds its first frame. assimp is
// loaded at run time; when it or the model is missing those benchmarks are
// skipped. The ratios are printed at the end.

#include "CFileSystem.h"
#include "CMD3MeshFileLoader.h"
#include "IAnimatedMesh.h"
#include "IReadFile.h"
#include "Md3Writer.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace zoz;

namespace {

const std::string& md3File()
{
    static const std::string bytes = [] {
        const int frames = 120, surfaces = 8, side = 38; // 39 x 39 = 1,521 vertices
        fixtures::Md3File f;
        f.frameCount = frames;
        for (int k = 0; k < frames; ++k) {
            fixtures::Md3Tag head, weapon;
            head.name = "tag_head";
            head.origin[2] = float(k);
            weapon.name = "tag_weapon";
            weapon.axis[2][0] = std::sin(0.05f * float(k));
            weapon.axis[2][2] = std::cos(0.05f * float(k));
            f.tags.push_back({head, weapon});
        }
        for (int s = 0; s < surfaces; ++s) {
            fixtures::Md3Surface surface;
            surface.name = "part" + std::to_string(s);
            surface.shaders = {"models/part" + std::to_string(s) + ".tga"};
            for (int y = 0; y <= side; ++y)
                for (int x = 0; x <= side; ++x)
                    surface.texCoords.push_back({float(x) / side, float(y) / side});
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const int32_t i = y * (side + 1) + x, up = i + side + 1;
                    surface.triangles.push_back({i, i + 1, up + 1});
                    surface.triangles.push_back({i, up + 1, up});
                }
            for (int k = 0; k < frames; ++k) {
                std::vector<fixtures::Md3Vertex> vertices;
                for (int y = 0; y <= side; ++y)
                    for (int x = 0; x <= side; ++x)
                        vertices.push_back({int16_t(64 * x), int16_t(64 * y), int16_t((x * 7 + y * 3 + k * 5) % 256),
                                            {uint8_t(x * 6), uint8_t(y * 6 + k)}});
                surface.frames.push_back(vertices);
            }
            f.surfaces.push_back(surface);
        }
        const fixtures::Bytes b = fixtures::makeMd3(f);
        return std::string(b.begin(), b.end());
    }();
    return bytes;
}

/// The OpenArena player model's upper body, or nothing when not installed.
const std::string& realFile()
{
    static const std::string bytes = [] {
        std::string out;
        io::IFileSystem* fs = io::createFileSystem();
        if (fs->addZipFileArchive("/usr/share/games/openarena/baseoa/pak0.pk3", true, false)) {
            if (io::IReadFile* file = fs->createAndOpenFile("models/players/sorceress/upper.md3")) {
                out.resize(size_t(file->getSize()));
                if (file->read(&out[0], u32(out.size())) != s32(out.size()))
                    out.clear();
                file->drop();
            }
        }
        fs->drop();
        return out;
    }();
    return bytes;
}

void engineLoad(benchmark::State& state, const std::string& bytes)
{
    if (bytes.empty()) {
        state.SkipWithError("openarena-data not installed");
        return;
    }
    scene::CMD3MeshFileLoader loader;
    for (auto _ : state) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), "model.md3", false);
        scene::IAnimatedMesh* mesh = loader.createMesh(file);
        file->drop();
        if (!mesh) {
            state.SkipWithError("the engine refused the file");
            break;
        }
        benchmark::DoNotOptimize(mesh->getMesh(0));
        mesh->drop();
    }
    state.counters["bytes"] = double(bytes.size());
}

void assimpLoad(benchmark::State& state, const std::string& bytes)
{
    static const Assimp assimp;
    if (!assimp.import || !assimp.release) {
        state.SkipWithError("assimp not installed");
        return;
    }
    if (bytes.empty()) {
        state.SkipWithError("openarena-data not installed");
        return;
    }
    for (auto _ : state) {
        const void* scene = assimp.import(bytes.data(), unsigned(bytes.size()), 0, "md3");
        if (!scene) {
            state.SkipWithError("assimp refused the file");
            break;
        }
        assimp.release(scene);
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_EngineMd3(benchmark::State& state) { engineLoad(state, md3File()); }
void BM_AssimpMd3(benchmark::State& state) { assimpLoad(state, md3File()); }
void BM_EngineMd3Real(benchmark::State& state) { engineLoad(state, realFile()); }
void BM_AssimpMd3Real(benchmark::State& state) { assimpLoad(state, realFile()); }

BENCHMARK(BM_EngineMd3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AssimpMd3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EngineMd3Real)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AssimpMd3Real)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* format : {"Md3", "Md3Real"}) {
        const auto ours = reporter.times.find(std::string("BM_Engine") + format);
        const auto peer = reporter.times.find(std::string("BM_Assimp") + format);
        if (ours != reporter.times.end() && peer != reporter.times.end() && peer->second > 0)
            std::printf("%s: engine / assimp time = %.3f\n", format, ours->second / peer->second);
        else
            std::printf("%s: ratio not available\n", format);
    }
    benchmark::Shutdown();
    return 0;
}
