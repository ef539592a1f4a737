// Skinning 100 characters of 1,000 vertices and 20 joints per frame through
// the Collada skinned mesh (joint matrices, then positions and normals into
// process buffers), beside a plain reference loop over a matrix palette with
// four influences per vertex doing the same work in the same run. Both
// report vertices per second; the ratio is printed at the end.

#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CColladaSkinnedMesh.h"
#include "CNullDriver.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "IReadFile.h"
#include "ISceneNode.h"
#include "S3DVertexComponentArrays.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace zoz;

namespace {

const int kCharacters = 100;
// Must stay within the range of the 16-bit indices that figure() writes.
const int kVertices = 1000;
const int kJoints = 20;
// Also the length of the weight table in figure(), which is indexed by influence; a larger value
// needs more weights there.
const int kInfluences = 4;

/// A strip of 1,000 vertices along Y, each weighted to four neighbouring
/// joints of a chain of 20 (weights 0.4, 0.3, 0.2, 0.1).
struct Figure {
    // Flat arrays for the reference loop: three floats per vertex here, and kInfluences entries
    // per vertex in joints and weights, so influence k of vertex v is at 4 * v + k.
    std::vector<float> positions, normals;
    std::vector<uint16_t> joints;
    std::vector<float> weights;
    std::string bdae;
};

const Figure& figure()
{
    static const Figure f = [] {
        Figure out;
        fixtures::BdaeMesh mesh;
        for (int v = 0; v < kVertices; ++v) {
            // Vertices come in pairs that share a height, at X = 0 and X = 1. The 500 rows climb
            // by 0.02 to 9.98, alongside joints bound at heights 0 to 9.5.
            const float y = float(v / 2) * 0.02f;
            mesh.positions.insert(mesh.positions.end(), {float(v % 2), y, 0.f});
            mesh.normals.insert(mesh.normals.end(), {0.f, 0.f, 1.f});
        }
        fixtures::BdaeBuffer b;
        // Each vertex but the last two starts a triangle with the two after it, giving 998
        // triangles written out as a list.
        for (uint16_t v = 0; v + 2 < kVertices; ++v)
            b.indices.insert(b.indices.end(), {v, uint16_t(v + 1), uint16_t(v + 2)});
        mesh.buffers.push_back(b);
        out.positions = mesh.positions;
        out.normals = mesh.normals;

        fixtures::BdaeDocument d;
        d.effects.push_back(fixtures::effect("fx"));
        d.materials.push_back(fixtures::material("m"));
        d.geometries.push_back({"strip", mesh});
        fixtures::BdaeController c;
        c.id = "skin";
        c.skin.source = "#strip";
        c.skin.weights = {0.4f, 0.3f, 0.2f, 0.1f};
        for (int j = 0; j < kJoints; ++j) {
            c.skin.joints.push_back("j" + std::to_string(j));
            // The translation sits in elements 12 to 14. It takes joint j from its bind height 0.5
            // * j back to the origin; for j = 4 it is -2 along Y.
            const float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f * j, 0, 1};
            c.skin.inverseBind.insert(c.skin.inverseBind.end(), inverse, inverse + 16);
        }
        for (int v = 0; v < kVertices; ++v) {
            c.skin.counts.push_back(kInfluences);
            // The remainder by 17 keeps first + 3 within the 20 joints. Vertex 500 gets joints 10
            // to 13; vertex 900 gives 18 % 17 = 1 and so joints 1 to 4.
            const int first = (v * kJoints / kVertices) % (kJoints - kInfluences + 1);
            for (int k = 0; k < kInfluences; ++k) {
                // A pair is a joint and an index into the shared table of four weights. The same
                // influences are stored expanded in out, so both benchmarks blend the same joints
                // with the same weights.
                c.skin.pairs.insert(c.skin.pairs.end(), {uint16_t(first + k), uint16_t(k)});
                out.joints.push_back(uint16_t(first + k));
                out.weights.push_back(c.skin.weights[k]);
            }
        }
        d.controllers.push_back(c);
        // A chain of joints, each turned a little about Z relative to its parent.
        fixtures::BdaeNode* parent = nullptr;
        // Holds the root joint by value while the others are nested beneath it. Each joint gets a
        // single child, so no list grows after parent has been pointed into it. The finished tree
        // is copied into the document at the end.
        fixtures::BdaeNode chain;
        for (int j = 0; j < kJoints; ++j) {
            fixtures::BdaeNode n;
            // These names must equal the ones listed in the controller's joints above.
            n.id = n.scope = "j" + std::to_string(j);
            n.position[1] = j ? 0.5f : 0.f;
            // Z and W of a quaternion, which hold the sine and cosine of half the angle: 0.02 here
            // means a turn of 0.04 radians per joint, the step the reference loop uses.
            n.rotation[2] = std::sin(0.02f);
            n.rotation[3] = std::cos(0.02f);
            if (!parent) {
                chain = n;
                parent = &chain;
            } else {
                parent->children.push_back(n);
                parent = &parent->children.back();
            }
        }
        fixtures::BdaeNode body;
        body.id = "body";
        body.instances.push_back({2, "#skin", "", {{"", "", 0}}, 0});
        d.nodes = {chain, body};
        out.bdae = d.bytes();
        return out;
    }();
    return f;
}

/// Hands out one reusable scratch block per request.
class ScratchDriver : public video::CNullDriver {
public:
    // Room for 1,000 vertices of 24 bytes: three floats of position and three of normal.
    ScratchDriver() : video::CNullDriver(0, core::dimension2d<s32>(480, 320)), Block(kVertices * 24) {}
    u32 getProcessBuffer(u32 start, u32 end, u32 components, video::E_PROCESS_BUFFER_TYPE type,
                         video::S3DVertexComponentArrays& a, video::IDriverBinding**, bool) override
    {
        // Anything but a scratch request, or a range longer than the block holds, is turned down
        // with EPBR_USE_BINDING and leaves the arrays untouched.
        if (type != video::EPBT_SCRATCH || end - start > kVertices)
            return video::EPBR_USE_BINDING;
        const u32 stride = (components & video::EVC_NORMAL) ? 24 : 12;
        // The pointer is moved back so that the caller can index by absolute vertex number. With
        // start = 200 and a stride of 24 it lies 4,800 bytes before the block, and vertex 200
        // falls on the block's first byte.
        a.Position.Pointer = Block.data() - start * stride;
        a.Position.Stride = stride;
        a.Normal.Pointer = (components & video::EVC_NORMAL) ? a.Position.Pointer + 12 : nullptr;
        a.Normal.Stride = stride;
        return video::EPBR_FILL;
    }
    // Nothing to give back, as the block belongs to the driver. The next request reuses the same
    // bytes, so a mesh's result has to be read before another mesh is prepared.
    void releaseProcessBuffer(video::E_PROCESS_BUFFER_TYPE, void*, u32, u32) override {}
    std::vector<u8> Block;
};

void BM_ColladaSkinning(benchmark::State& state)
{
    const std::string& bytes = figure().bdae;
    collada::CResFileManager manager(nullptr);
    ScratchDriver driver;
    std::vector<scene::ISceneNode*> roots;
    std::vector<scene::CColladaSkinnedMesh*> meshes;
    for (int i = 0; i < kCharacters; ++i) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), (long)bytes.size(), "figure.bdae", false);
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(file, false);
        file->drop();
        collada::CRootSceneNode* r = dynamic_cast<collada::CRootSceneNode*>(root);
        // A null root also ends up here, because dynamic_cast of a null pointer yields null.
        if (!r || r->SkinnedMeshes.size() != 1) {
            state.SkipWithError("the figure did not load");
            return;
        }
        // Characters stand one unit apart along X, the same placing that the reference loop writes
        // into its joint matrices. This is done once, outside the timed loop.
        root->setPosition(core::vector3d<f32>(float(i), 0, 0));
        root->updateAbsolutePosition(true);
        r->SkinnedMeshes[0]->getMeshBuffer(0)->getMaterial().setFlag(video::EMF_LIGHTING, true);
        roots.push_back(root);
        // A plain pointer taken without a reference of its own, so the roots are dropped only
        // after the last frame.
        meshes.push_back(r->SkinnedMeshes[0]);
    }
    float check = 0;
    for (auto _ : state) {
        for (scene::CColladaSkinnedMesh* mesh : meshes) {
            mesh->onAnimate(0);
            mesh->onPrepareBufferForRendering(1, &driver, 0);
            // Reads one result per character, between preparing and releasing the buffer, and
            // feeds it to DoNotOptimize after the loop.
            check += mesh->getMeshBuffer(0)->getPosition(kVertices - 1)->X;
            mesh->releaseProcessBuffer(&driver, 0);
        }
    }
    benchmark::DoNotOptimize(check);
    state.counters["vertices/s"] =
        benchmark::Counter(double(kCharacters) * kVertices * double(state.iterations()), benchmark::Counter::kIsRate);
    for (scene::ISceneNode* root : roots)
        root->drop();
}

/// The same characters skinned by a plain loop: a palette of 20 matrices
/// (joint transformation times inverse bind matrix) per character, then
/// four influences per vertex for positions and normals.
void BM_ReferenceSkinning(benchmark::State& state)
{
    const Figure& f = figure();
    // Four columns of three floats: the rotation in 0 to 8 and the translation in 9 to 11. The
    // bottom row 0, 0, 0, 1 is implied.
    struct M34 {
        float m[12];
    };
    // Joint transformations of every character: the chain of the file.
    std::vector<std::vector<M34>> joints(kCharacters, std::vector<M34>(kJoints));
    for (int c = 0; c < kCharacters; ++c)
        for (int j = 0; j < kJoints; ++j) {
            // The turn accumulated down the chain: 0.04 for the first joint, 0.8 for the
            // twentieth. The position is written directly as (c, 0.5 * j, 0) instead of being
            // composed through the parents.
            const float a = 0.04f * float(j + 1);
            M34& m = joints[c][j];
            const float t[12] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1,
                                 float(c), 0.5f * j, 0};
            std::memcpy(m.m, t, sizeof t);
        }
    std::vector<M34> inverse(kJoints);
    for (int j = 0; j < kJoints; ++j) {
        const float t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -0.5f * j, 0};
        std::memcpy(inverse[j].m, t, sizeof t);
    }
    // Six floats per vertex, position then normal. Every character overwrites the same array, as
    // the meshes do with the driver's block.
    std::vector<float> out(kVertices * 6);
    std::vector<M34> palette(kJoints);
    float check = 0;
    for (auto _ : state) {
        for (int c = 0; c < kCharacters; ++c) {
            for (int j = 0; j < kJoints; ++j) {
                const float* a = joints[c][j].m;
                const float* b = inverse[j].m;
                float* p = palette[j].m;
                // Multiplies joint by inverse bind matrix. Only column 3 adds the joint's
                // translation, since the implied bottom row is 1 there and 0 in the other columns.
                for (int col = 0; col < 4; ++col)
                    for (int row = 0; row < 3; ++row)
                        p[col * 3 + row] = a[row] * b[col * 3] + a[3 + row] * b[col * 3 + 1] +
                                           a[6 + row] * b[col * 3 + 2] + (col == 3 ? a[9 + row] : 0.f);
            }
            for (int v = 0; v < kVertices; ++v) {
                const float* s = &f.positions[3 * v];
                const float* n = &f.normals[3 * v];
                float* o = &out[6 * v];
                float acc[6] = {0, 0, 0, 0, 0, 0};
                for (int k = 0; k < kInfluences; ++k) {
                    const float w = f.weights[kInfluences * v + k];
                    const float* m = palette[f.joints[kInfluences * v + k]].m;
                    for (int r = 0; r < 3; ++r) {
                        // Positions take the matrix's translation; the normals below take only its
                        // rotation part. The blended normal is not rescaled to unit length.
                        acc[r] += w * (m[r] * s[0] + m[3 + r] * s[1] + m[6 + r] * s[2] + m[9 + r]);
                        acc[3 + r] += w * (m[r] * n[0] + m[3 + r] * n[1] + m[6 + r] * n[2]);
                    }
                }
                std::memcpy(o, acc, sizeof acc);
            }
            // X of the last vertex, the same component the engine's benchmark sums.
            check += out[6 * (kVertices - 1)];
        }
    }
    benchmark::DoNotOptimize(check);
    state.counters["vertices/s"] =
        benchmark::Counter(double(kCharacters) * kVertices * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ColladaSkinning)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReferenceSkinning)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // The engine's benchmark is named first, so a ratio above 1 means it took longer than the
    // reference loop.
    return runWithRatios(argc, argv,
                         {{"skinning 100 x 1,000 vertices, against the reference loop: engine / reference time",
                           "BM_ColladaSkinning", "BM_ReferenceSkinning"}});
}
