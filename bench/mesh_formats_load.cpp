// Loading the same large meshes with this engine's loaders and with assimp in
// the same run: an OBJ grid of about one million triangles, and a binary STL
// and a 3DS file of the same triangles, all from memory. assimp is loaded at run time; when
// it is missing its benchmarks are skipped. The ratios are printed at the end.

#include "C3DSMeshFileLoader.h"
#include "COBJMeshFileLoader.h"
#include "CSTLMeshFileLoader.h"
#include "IAnimatedMesh.h"
#include "IReadFile.h"
#include "ObjWriter.h"
#include "StlWriter.h"
#include "ThreeDsWriter.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <string>
#include <vector>

using namespace zoz;

namespace {

// Generates one bumpy grid as OBJ, binary STL and 3DS bytes, then times the engine's loaders and
// assimp on them. The three files are built together on first use and kept in a static that the
// cases share, so both sides of a comparison read the same bytes. One helper drives an engine
// loader and another drives assimp; both time a load together with the release of its result, and
// stop the case with an error when a file is refused.
const int kSide = 708; // 708 x 708 quads: 1,002,528 triangles

struct Files {
    std::string obj;
    std::string stl;
    std::string threeDs;
};

/// The grid as 3DS objects of 45 rows each, which keeps every object's
/// vertex and face counts within 16 bits.
std::string threeDsGrid()
{
    // 45 rows give 46 * 709 = 32614 vertices and 45 * 708 * 2 = 63720 faces, while 47 rows would
    // pass 65535 faces. The grid becomes 16 objects, the last with 33 rows.
    const int rowsPerObject = 45;
    std::vector<fixtures::ThreeDsChunk> editor = {fixtures::threeDsMaterial("grid")};
    for (int y0 = 0; y0 < kSide; y0 += rowsPerObject) {
        const int rows = std::min(rowsPerObject, kSide - y0);
        fixtures::ThreeDsObject o;
        o.name = "strip" + std::to_string(y0);
        // Inclusive at both ends: neighbouring strips repeat their common row of vertices, because
        // faces index within their own object.
        for (int y = y0; y <= y0 + rows; ++y)
            for (int x = 0; x <= kSide; ++x) {
                // Heights cycle through 0 to 1 in steps of 0.25: x = 1, y = 0 gives 7 % 5 = 2, so
                // 0.5. The OBJ and STL code repeats this formula and must change with it.
                o.vertices.push_back({float(x), float(y), float((x * 7 + y * 3) % 5) * 0.25f});
                o.tcoords.push_back({float(x) / kSide, float(y) / kSide});
            }
        fixtures::ThreeDsGroup group{"grid", {}};
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Indices restart at 0 in each object, with 709 vertices to a row: y = 1, x = 0
                // gives i = 709 and up = 1418.
                const uint16_t i = uint16_t(y * (kSide + 1) + x);
                const uint16_t up = uint16_t(i + kSide + 1);
                // Taken before the push, the size is the index of the face about to be added, so
                // this order matters.
                group.faces.push_back(uint16_t(o.faces.size()));
                o.faces.push_back({i, uint16_t(i + 1), uint16_t(up + 1)});
                group.faces.push_back(uint16_t(o.faces.size()));
                o.faces.push_back({i, uint16_t(up + 1), up});
            }
        o.groups.push_back(group);
        editor.push_back(fixtures::threeDsObject(o));
    }
    const fixtures::Bytes bytes = fixtures::makeThreeDsChunk(fixtures::threeDsMain(editor));
    return std::string(bytes.begin(), bytes.end());
}

// The first call pays for building all three files; the cases call it while passing arguments,
// before their timed loop starts.
const Files& files()
{
    static const Files f = [] {
        Files out;
        fixtures::ObjText obj;
        std::vector<fixtures::StlFacet> facets;
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x <= kSide; ++x) {
                obj.v(float(x), float(y), float((x * 7 + y * 3) % 5) * 0.25f);
                obj.vt(float(x) / kSide, float(y) / kSide);
            }
        obj.vn(0, 0, 1);
        auto corner = [](int x, int y) {
            // OBJ counts from 1: corner (0, 0) is 1 and corner (0, 1) is 710. One index serves
            // position and texture coordinate because both were written in the same order, and the
            // shared normal is 1.
            const int i = y * (kSide + 1) + x + 1;
            return std::to_string(i) + "/" + std::to_string(i) + "/1";
        };
        auto pos = [](int x, int y, float* out) {
            out[0] = float(x);
            out[1] = float(y);
            out[2] = float((x * 7 + y * 3) % 5) * 0.25f;
        };
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // OBJ gets whole quads, so its loaders also have to split them, whereas STL and
                // 3DS get the two triangles ready-made.
                obj.f({corner(x, y), corner(x + 1, y), corner(x + 1, y + 1), corner(x, y + 1)});
                fixtures::StlFacet a, b;
                a.normal[0] = a.normal[1] = 0;
                a.normal[2] = 1;
                b = a;
                // Both triangles share the diagonal from (x, y) to (x + 1, y + 1), as in the 3DS
                // faces. STL has no indices, so shared corners are written out again.
                pos(x, y, a.corners[0]);
                pos(x + 1, y, a.corners[1]);
                pos(x + 1, y + 1, a.corners[2]);
                pos(x, y, b.corners[0]);
                pos(x + 1, y + 1, b.corners[1]);
                pos(x, y + 1, b.corners[2]);
                facets.push_back(a);
                facets.push_back(b);
            }
        out.obj = obj.text();
        const fixtures::Bytes stl = fixtures::makeStlBinary(facets);
        out.stl.assign(stl.begin(), stl.end());
        out.threeDs = threeDsGrid();
        return out;
    }();
    return f;
}

// Loader must be constructible from two null arguments. The reader is dropped before the mesh is
// checked, so a refused file leaves nothing held when the loop breaks.
template <class Loader> void loadWith(benchmark::State& state, const std::string& bytes, const char* name)
{
    Loader loader(0, 0);
    for (auto _ : state) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), name, false);
        scene::IAnimatedMesh* mesh = loader.createMesh(file);
        file->drop();
        if (!mesh) {
            state.SkipWithError("the engine refused the file");
            break;
        }
        mesh->drop();
    }
    state.counters["bytes"] = double(bytes.size());
}

// Gives the STL loader the two-argument constructor that loadWith calls; the arguments are
// ignored.
struct StlLoader : scene::CSTLMeshFileLoader {
    StlLoader(void*, void*) {}
};

void BM_EngineObj(benchmark::State& state) { loadWith<scene::COBJMeshFileLoader>(state, files().obj, "grid.obj"); }
void BM_EngineStl(benchmark::State& state) { loadWith<StlLoader>(state, files().stl, "grid.stl"); }
void BM_Engine3ds(benchmark::State& state)
{
    loadWith<scene::C3DSMeshFileLoader>(state, files().threeDs, "grid.3ds");
}


void assimpRead(benchmark::State& state, const std::string& bytes, const char* hint)
{
    // The library is looked up once, on the first assimp case, and the result is shared by the
    // others.
    static const Assimp assimp;
    if (!assimp.import || !assimp.release) {
        state.SkipWithError("assimp not installed");
        return;
    }
    for (auto _ : state) {
        // Flags of 0 ask for no post-processing, so the plain import is timed. The hint stands in
        // for the file extension, which a memory buffer lacks.
        const void* scene = assimp.import(bytes.data(), unsigned(bytes.size()), 0, hint);
        if (!scene) {
            state.SkipWithError("assimp refused the file");
            break;
        }
        assimp.release(scene);
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_AssimpObj(benchmark::State& state) { assimpRead(state, files().obj, "obj"); }
void BM_AssimpStl(benchmark::State& state) { assimpRead(state, files().stl, "stl"); }
void BM_Assimp3ds(benchmark::State& state) { assimpRead(state, files().threeDs, "3ds"); }

// Fixed iteration counts bound the time spent on these large files, and both sides of a pair use
// the same count.
BENCHMARK(BM_EngineObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AssimpObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineStl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AssimpStl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Engine3ds)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Assimp3ds)->Unit(benchmark::kMillisecond)->Iterations(5);


} // namespace

// The engine case is named before its peer, so a ratio below 1 means the engine was faster.
int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"OBJ, one million triangles: engine / assimp time", "BM_EngineObj", "BM_AssimpObj"},
                          {"STL, one million triangles: engine / assimp time", "BM_EngineStl", "BM_AssimpStl"},
                          {"3DS, one million triangles: engine / assimp time", "BM_Engine3ds", "BM_Assimp3ds"}});
}
