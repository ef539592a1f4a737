// Loading and building a binary Collada scene of 1,000 nodes and 200 meshes
// from memory, beside reading the same geometry from a Wavefront OBJ file
// with assimp in the same run. assimp is loaded at run time; when it is
// missing its benchmark is skipped. The ratio is printed at the end.

#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "IReadFile.h"
#include "ISceneNode.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <string>
#include <vector>

using namespace zoz;

namespace {

const int kMeshes = 200;
// The count includes the node that carries the mesh, so each mesh gets four empty children: 200 *
// 5 = 1,000 nodes.
const int kNodesPerMesh = 5;

/// A box of 24 vertices and 12 triangles, offset so every mesh differs.
fixtures::BdaeMesh box(float offset)
{
    fixtures::BdaeMesh m;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    fixtures::BdaeBuffer b;
    for (int f = 0; f < 6; ++f) {
        // u is the normal with its components moved round one place, and v is the cross product n
        // x u. Both are unit axes in the plane of the face, with u x v = n. For +X, u is (0, 0, 1)
        // and v is (0, -1, 0).
        const float u[3] = {n[f][1], n[f][2], n[f][0]};
        const float v[3] = {n[f][1] * u[2] - n[f][2] * u[1], n[f][2] * u[0] - n[f][0] * u[2],
                            n[f][0] * u[1] - n[f][1] * u[0]};
        const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Taken before the four corners are pushed, so it is the index of the face's first vertex.
        // For f = 2 it is 8, and the face's indices become 8, 9, 10, 8, 10, 11.
        const uint16_t first = (uint16_t)(m.positions.size() / 3);
        for (int k = 0; k < 4; ++k) {
            for (int a = 0; a < 3; ++a) {
                m.positions.push_back(n[f][a] + c[k][0] * u[a] + c[k][1] * v[a] + (a == 0 ? offset : 0));
                m.normals.push_back(n[f][a]);
            }
            m.uvs.push_back(c[k][0] * 0.5f + 0.5f);
            m.uvs.push_back(c[k][1] * 0.5f + 0.5f);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            b.indices.push_back((uint16_t)(first + i));
    }
    m.buffers.push_back(b);
    return m;
}

// The same boxes in two encodings. The empty child nodes exist only in the binary scene; the OBJ
// text holds geometry alone.
struct Scenes {
    std::string bdae;
    std::string obj;
};

const Scenes& scenes()
{
    // Built on the first call and then shared. Both benchmarks call this ahead of their timed
    // loops, so writing the scenes is not measured.
    static const Scenes s = [] {
        Scenes out;
        fixtures::BdaeDocument d;
        fixtures::BdaeEffect effect;
        effect.id = "fx";
        d.effects.push_back(effect);
        fixtures::BdaeMaterial material;
        material.id = "m";
        d.materials.push_back(material);
        std::string obj;
        char line[128];
        // OBJ indices count from 1 and run on through the whole file, while each box's own indices
        // start at 0. Each box moves the base on by 24, so index 0 of the second box is written as
        // 25.
        int vertexBase = 1;
        for (int i = 0; i < kMeshes; ++i) {
            const std::string id = "mesh" + std::to_string(i);
            const fixtures::BdaeMesh m = box(float(i) * 3);
            d.geometries.push_back({id, m});
            fixtures::BdaeNode node;
            node.id = "node" + std::to_string(i);
            node.name = node.id;
            node.instances.push_back({3, "#" + id, "", {{"", "", 0}}, 0});
            for (int k = 1; k < kNodesPerMesh; ++k) {
                fixtures::BdaeNode empty;
                empty.id = node.id + "-" + std::to_string(k);
                empty.name = empty.id;
                node.children.push_back(empty);
            }
            d.nodes.push_back(node);

            obj += "o " + id + "\n";
            for (size_t v = 0; v < m.positions.size() / 3; ++v) {
                // One v, one vn and one vt line per vertex keep the three numberings in step,
                // which lets a face corner below repeat a single number as a/a/a.
                std::snprintf(line, sizeof line, "v %g %g %g\nvn %g %g %g\nvt %g %g\n", m.positions[3 * v],
                              m.positions[3 * v + 1], m.positions[3 * v + 2], m.normals[3 * v], m.normals[3 * v + 1],
                              m.normals[3 * v + 2], m.uvs[2 * v], m.uvs[2 * v + 1]);
                obj += line;
            }
            const std::vector<uint16_t>& idx = m.buffers[0].indices;
            for (size_t t = 0; t < idx.size(); t += 3) {
                const int a = vertexBase + idx[t], b = vertexBase + idx[t + 1], c = vertexBase + idx[t + 2];
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
                obj += line;
            }
            vertexBase += (int)(m.positions.size() / 3);
        }
        out.bdae = d.bytes();
        out.obj = obj;
        return out;
    }();
    return s;
}

void BM_BdaeLoadAndConstruct(benchmark::State& state)
{
    const std::string& bytes = scenes().bdae;
    collada::CResFileManager manager(nullptr);
    int nodes = 0;
    for (auto _ : state) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), (long)bytes.size(), "bench.bdae", false);
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(file, false);
        if (!root) {
            // Leaving the loop skips the drop at its end, so the file is released here first.
            state.SkipWithError("the scene did not load");
            file->drop();
            break;
        }
        nodes = (int)root->getChildren().getSize();
        // The scene is released inside the timed loop, so a pass covers loading, construction and
        // teardown, just as the assimp loop includes its release.
        root->drop();
        file->drop();
    }
    state.counters["bytes"] = double(bytes.size());
    benchmark::DoNotOptimize(nodes);
}


void BM_AssimpObjRead(benchmark::State& state)
{
    // A function static, so the library is looked up once, however many times the benchmark
    // function is run.
    static const Assimp assimp;
    if (!assimp.import || !assimp.release) {
        state.SkipWithError("assimp not installed");
        return;
    }
    const std::string& obj = scenes().obj;
    for (auto _ : state) {
        // The text comes from memory and has no file name to show its format, hence the "obj"
        // hint.
        const void* scene = assimp.import(obj.data(), (unsigned)obj.size(), 0, "obj");
        if (!scene) {
            state.SkipWithError("assimp refused the OBJ file");
            break;
        }
        assimp.release(scene);
    }
    state.counters["bytes"] = double(obj.size());
}

BENCHMARK(BM_BdaeLoadAndConstruct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AssimpObjRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);


} // namespace

int main(int argc, char** argv)
{
    // The engine's benchmark comes first because the ratio is engine over peer. The strings repeat
    // the function names registered above, so a rename has to be made in both places.
    return runWithRatios(argc, argv,
                         {{".bdae load and construct, against assimp reading OBJ: engine / peer time",
                           "BM_BdaeLoadAndConstruct", "BM_AssimpObjRead"}});
}
