// Loading the same Quake 3 model with this engine's MD3 loader and with
// assimp in the same run, from memory: a generated model of eight surfaces
// of 1,500 vertices and 2,000 triangles over 120 key frames, with tags, and
// (when the Debian package openarena-data is installed) a real player model
// of its pk3 archive. The engine also builds its first frame.
//
// Then the same Quake 3 level, packed in a pk3 archive in memory, read by
// both: the engine mounts the archive and its level loader builds the
// meshes (one stand-in texture for every name, as the null driver keeps
// none); assimp's Q3BSP importer opens the same archive. A generated level
// of 4,000 mesh faces, 300 one-piece curved patches and 42 of 9 x 7 control
// points (as OpenArena's levels have), and (when openarena-081-maps is
// installed) its smallest real level, also with its curved patches made
// plain faces: assimp skips patches, and that pair compares the same work.
//
// assimp is loaded at run time; when it or a file is missing those
// benchmarks are skipped. The ratios are printed at the end.

#include "BspWriter.h"
#include "CBSPMeshFileLoader.h"
#include "CFileSystem.h"
#include "CMD3MeshFileLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "ITexture.h"
#include "TgaWriter.h"
#include "ZipWriter.h"
#include "IAnimatedMesh.h"
#include "IReadFile.h"
#include "Md3Writer.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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

/// A file system that serves one archive from memory as "level.pk3", and
/// where every ".jpg" name counts as present: the real level's archive holds
/// no textures, and without them its faces would be dropped when the level
/// is cleaned, leaving less work than assimp does.
class PackFiles : public io::CFileSystem {
public:
    explicit PackFiles(const std::string& pack) : Pack(pack) {}
    bool existFile(const c8* name) const override
    {
        const std::string n = name;
        return (n.size() > 4 && n.compare(n.size() - 4, 4, ".jpg") == 0) || io::CFileSystem::existFile(name);
    }
    bool existFile(const core::stringc& name) const override { return existFile(name.c_str()); }
    io::IReadFile* createAndOpenFile(const c8* name) override
    {
        if (std::string(name) == "level.pk3")
            return io::createMemoryReadFile(const_cast<char*>(Pack.data()), long(Pack.size()), name, false);
        return io::CFileSystem::createAndOpenFile(name);
    }
    const std::string& Pack;
};

/// One stand-in texture for every name: the null driver keeps no textures,
/// and a level whose buffers have none loses them when it is cleaned.
class StubTexture : public video::ITexture {
public:
    StubTexture() : video::ITexture("stub"), Size(8, 8) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 32; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> Size;
};

class StubTextureDriver : public video::CNullDriver {
public:
    explicit StubTextureDriver(io::IFileSystem* fs) : video::CNullDriver(fs, core::dimension2d<s32>(64, 64)) {}
    ~StubTextureDriver() override { Texture->drop(); }
    video::ITexture* getTexture(const c8*) override { return Texture; }
    video::ITexture* addTexture(const c8*, video::IImage*) override { return Texture; }
    StubTexture* Texture = new StubTexture();
};

std::string pack(const std::string& bspName, const std::string& bsp, bool withTextures)
{
    fixtures::ZipWriter zip;
    zip.add(bspName, bsp, true);
    if (withTextures) {
        std::vector<fixtures::Rgba8> pixels(64, fixtures::Rgba8{200, 100, 50, 255});
        const fixtures::Bytes tga = fixtures::makeTga(8, 8, pixels, fixtures::TgaOptions());
        for (int t = 0; t < 4; ++t)
            zip.add("textures/gen/t" + std::to_string(t) + ".tga", std::string(tga.begin(), tga.end()));
    }
    return zip.bytes();
}

const std::string& bspPack()
{
    static const std::string bytes = [] {
        fixtures::BspFile f;
        f.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
        for (int t = 0; t < 4; ++t)
            f.textures.push_back("textures/gen/t" + std::to_string(t));
        f.lightmaps.assign(4, {90, 90, 90});
        f.meshVertices = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 4000; ++i) {
            const float x = float(i % 64) * 32, y = float(i / 64) * 32;
            fixtures::BspFace face;
            face.texture = i % 4;
            face.lightmap = i % 5 - 1;
            face.type = 3;
            face.firstVertex = int32_t(f.vertices.size());
            face.vertexCount = 4;
            face.meshVertexCount = 6;
            for (int k = 0; k < 4; ++k) {
                fixtures::BspVertex v;
                v.position = {x + 32.f * float(k == 1 || k == 2), y + 32.f * float(k >= 2), float(i % 7)};
                v.texCoord = {v.position[0] / 64, v.position[1] / 64};
                f.vertices.push_back(v);
            }
            f.faces.push_back(face);
        }
        for (int i = 0; i < 300; ++i) {
            fixtures::BspFace face;
            face.texture = i % 4;
            face.type = 2;
            face.firstVertex = int32_t(f.vertices.size());
            face.vertexCount = 9;
            face.patchSize = {3, 3};
            for (int k = 0; k < 9; ++k) {
                fixtures::BspVertex v;
                v.position = {float(i) * 40 + 16.f * float(k % 3), 16.f * float(k / 3), k == 4 ? 24.f : 0.f};
                f.vertices.push_back(v);
            }
            f.faces.push_back(face);
        }
        // Patches as real levels have them: grids of 9 x 7 control points,
        // 4 x 3 sub-patches each, most of them landing in one buffer.
        for (int i = 0; i < 42; ++i) {
            fixtures::BspFace face;
            face.texture = i % 8 ? 0 : 1;
            face.type = 2;
            face.firstVertex = int32_t(f.vertices.size());
            face.vertexCount = 9 * 7;
            face.patchSize = {9, 7};
            for (int k = 0; k < 9 * 7; ++k) {
                fixtures::BspVertex v;
                const float bulge = (k % 9) % 2 && (k / 9) % 2 ? 12.f : 0.f;
                v.position = {float(i) * 150 + 16.f * float(k % 9), 300 + 16.f * float(k / 9), bulge};
                v.normal = {0.f, 0.6f, 0.8f};
                v.texCoord = {float(k % 9) / 8, float(k / 9) / 6};
                f.vertices.push_back(v);
            }
            f.faces.push_back(face);
        }
        const fixtures::Bytes b = fixtures::makeBsp(f);
        return pack("maps/gen.bsp", std::string(b.begin(), b.end()), true);
    }();
    return bytes;
}

/// OpenArena's smallest level, or nothing when not installed.
const std::string& realBsp()
{
    static const std::string bytes = [] {
        std::string out;
        io::IFileSystem* fs = io::createFileSystem();
        if (fs->addZipFileArchive("/usr/share/games/openarena/baseoa/pak1-maps.pk3", true, false)) {
            if (io::IReadFile* file = fs->createAndOpenFile("maps/oa_ctf2.bsp")) {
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

/// The real level alone in an archive, or nothing when not installed.
const std::string& realBspPack()
{
    static const std::string bytes = realBsp().empty() ? std::string() : pack("maps/oa_ctf2.bsp", realBsp(), false);
    return bytes;
}

/// The same with the level's curved patches made polygon faces without
/// triangles: assimp skips patches, so this is the work both loaders share.
const std::string& realBspPackWithoutPatches()
{
    static const std::string bytes = [] {
        std::string bsp = realBsp();
        if (bsp.size() < 144)
            return std::string();
        auto word = [&bsp](size_t at) {
            uint32_t v;
            memcpy(&v, &bsp[at], 4); // the file is little-endian, as the hosts we run on
            return v;
        };
        const size_t faces = word(8 + 8 * 13), end = faces + word(12 + 8 * 13);
        for (size_t f = faces; f + 104 <= end && f + 104 <= bsp.size(); f += 104)
            if (word(f + 8) == 2) {
                const uint32_t polygon = 1;
                memcpy(&bsp[f + 8], &polygon, 4);
            }
        return pack("maps/oa_ctf2.bsp", bsp, false);
    }();
    return bytes;
}

void engineLevel(benchmark::State& state, const std::string& archive, const char* level)
{
    if (archive.empty()) {
        state.SkipWithError("openarena-081-maps not installed");
        return;
    }
    size_t buffers = 0;
    for (auto _ : state) {
        PackFiles* fs = new PackFiles(archive);
        fs->addZipFileArchive("level.pk3", true, false);
        video::CNullDriver* driver = new StubTextureDriver(fs);
        scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
        scene::CBSPMeshFileLoader loader(smgr, fs);
        io::IReadFile* file = fs->createAndOpenFile(level);
        scene::IAnimatedMesh* mesh = file ? loader.createMesh(file) : nullptr;
        if (file)
            file->drop();
        if (!mesh) {
            state.SkipWithError("the engine refused the level");
        } else {
            buffers = mesh->getMesh(0)->getMeshBufferCount() + mesh->getMesh(1)->getMeshBufferCount();
            mesh->drop();
        }
        smgr->drop();
        driver->drop();
        fs->drop();
        if (!mesh)
            break;
    }
    state.counters["buffers"] = double(buffers);
    state.counters["bytes"] = double(archive.size());
}

void assimpLevel(benchmark::State& state, const std::string& archive)
{
    static const Assimp assimp;
    if (!assimp.import || !assimp.release) {
        state.SkipWithError("assimp not installed");
        return;
    }
    if (archive.empty()) {
        state.SkipWithError("openarena-081-maps not installed");
        return;
    }
    for (auto _ : state) {
        const void* scene = assimp.import(archive.data(), unsigned(archive.size()), 0, "pk3");
        if (!scene) {
            state.SkipWithError("assimp refused the archive");
            break;
        }
        assimp.release(scene);
    }
    state.counters["bytes"] = double(archive.size());
}

void BM_EngineBsp(benchmark::State& state) { engineLevel(state, bspPack(), "maps/gen.bsp"); }
void BM_AssimpBsp(benchmark::State& state) { assimpLevel(state, bspPack()); }
void BM_EngineBspReal(benchmark::State& state) { engineLevel(state, realBspPack(), "maps/oa_ctf2.bsp"); }
void BM_AssimpBspReal(benchmark::State& state) { assimpLevel(state, realBspPack()); }

void BM_EngineBspRealNoPatches(benchmark::State& state)
{
    engineLevel(state, realBspPackWithoutPatches(), "maps/oa_ctf2.bsp");
}
void BM_AssimpBspRealNoPatches(benchmark::State& state) { assimpLevel(state, realBspPackWithoutPatches()); }

void BM_EngineMd3(benchmark::State& state) { engineLoad(state, md3File()); }
void BM_AssimpMd3(benchmark::State& state) { assimpLoad(state, md3File()); }
void BM_EngineMd3Real(benchmark::State& state) { engineLoad(state, realFile()); }
void BM_AssimpMd3Real(benchmark::State& state) { assimpLoad(state, realFile()); }

BENCHMARK(BM_EngineMd3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AssimpMd3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EngineMd3Real)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AssimpMd3Real)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EngineBsp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AssimpBsp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EngineBspReal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AssimpBspReal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EngineBspRealNoPatches)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AssimpBspRealNoPatches)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"MD3, generated model: engine / assimp time", "BM_EngineMd3", "BM_AssimpMd3"},
                          {"MD3, OpenArena player model: engine / assimp time", "BM_EngineMd3Real", "BM_AssimpMd3Real"},
                          {"Quake 3 level, generated: engine / assimp time", "BM_EngineBsp", "BM_AssimpBsp"},
                          {"Quake 3 level, OpenArena's oa_ctf2: engine / assimp time", "BM_EngineBspReal",
                           "BM_AssimpBspReal"},
                          {"Quake 3 level, oa_ctf2 without its curved patches (which assimp skips): engine / assimp time",
                           "BM_EngineBspRealNoPatches", "BM_AssimpBspRealNoPatches"}});
}
