// Drawing a 100,000-triangle mesh through the octree node against the plain
// mesh node, with a camera that sees about a tenth of it: with the null
// driver (the nodes' own work: frustum culling against the octree, index
// collection) and with the GL ES driver on a headless context (the same plus
// the real draws). main prints octree / mesh node time for both drivers.

#include "BenchPeers.h"

#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "COctTreeSceneNode.h"
#include "COpenGLESDriver.h"
#include "CSceneManager.h"
#include "HeadlessGLContext.h"
#include "ICameraSceneNode.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"
#include "SVudoredeCreationParameters.h"

#include <cstdio>

using namespace zoz;

namespace {

constexpr u32 kTriangles = 100000;
constexpr u32 kPerBuffer = 10000;
constexpr f32 kHalfSide = 100.f;

/// Small triangles scattered over a 200 x 200 ground square, ten buffers of
/// 10,000 (16-bit indices reach 65,536 vertices per buffer).
scene::SMesh* groundMesh()
{
    scene::SMesh* mesh = new scene::SMesh();
    u32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (f32)((seed >> 8) & 0xFFFF) / 65535.f;
    };
    for (u32 b = 0; b < kTriangles / kPerBuffer; ++b) {
        scene::CMeshBuffer<video::S3DVertex>* mb = new scene::CMeshBuffer<video::S3DVertex>();
        mb->Material.setFlag(video::EMF_LIGHTING, false);
        const video::SColor c(255, 40, 160, 40);
        for (u32 t = 0; t < kPerBuffer; ++t) {
            const f32 x = (next() * 2.f - 1.f) * kHalfSide;
            const f32 z = (next() * 2.f - 1.f) * kHalfSide;
            const u16 base = (u16)mb->Vertices.size();
            mb->Vertices.push_back(video::S3DVertex(x, -1.f, z, 0, 1, 0, c, 0, 0));
            mb->Vertices.push_back(video::S3DVertex(x + 0.4f, -1.f, z, 0, 1, 0, c, 1, 0));
            mb->Vertices.push_back(video::S3DVertex(x, -1.f, z + 0.4f, 0, 1, 0, c, 0, 1));
            mb->Indices.push_back(base);
            mb->Indices.push_back((u16)(base + 2));
            mb->Indices.push_back((u16)(base + 1));
        }
        mb->recalculateBoundingBox();
        mesh->addMeshBuffer(mb);
        mb->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

/// A camera in the middle of the square looking along +Z; its far plane at
/// 50 units leaves about a tenth of the triangles in view.
scene::CSceneManager* buildScene(video::IVideoDriver* driver, bool octree, scene::COctTreeSceneNode** octreeNode)
{
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::ISceneManager* mgr = smgr;
    scene::ICameraSceneNode* camera =
        mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    camera->setFarValue(50.f);
    scene::SMesh* mesh = groundMesh();
    if (octree)
        *octreeNode = static_cast<scene::COctTreeSceneNode*>(mgr->addOctTreeSceneNode(mesh, 0, -1, 512));
    else
        mgr->addMeshSceneNode(mesh);
    mesh->drop();
    mgr->update(0.f);
    return smgr;
}

void runNull(benchmark::State& state, bool octree)
{
    video::IVideoDriver* driver = video::createNullDriver(0, core::dimension2d<s32>(320, 480));
    scene::COctTreeSceneNode* node = 0;
    scene::CSceneManager* smgr = buildScene(driver, octree, &node);
    for (auto _ : state)
        smgr->drawAll();
    if (node)
        state.counters["drawn_share"] = (double)node->getLastPolyCount() / kTriangles;
    smgr->drop();
    driver->drop();
}

void runGL(benchmark::State& state, bool octree)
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
    scene::COctTreeSceneNode* node = 0;
    scene::CSceneManager* smgr = buildScene(driver, octree, &node);
    for (auto _ : state) {
        driver->beginScene();
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        smgr->drawAll();
        driver->endScene();
    }
    if (node)
        state.counters["drawn_share"] = (double)node->getLastPolyCount() / kTriangles;
    smgr->drop();
    driver->drop();
    gl.destroy();
}

void BM_OctTreeNullDriver(benchmark::State& state) { runNull(state, true); }
void BM_MeshNodeNullDriver(benchmark::State& state) { runNull(state, false); }
void BM_OctTreeGLDriver(benchmark::State& state) { runGL(state, true); }
void BM_MeshNodeGLDriver(benchmark::State& state) { runGL(state, false); }

BENCHMARK(BM_OctTreeNullDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshNodeNullDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctTreeGLDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshNodeGLDriver)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {{"null driver, 100,000 triangles, a tenth in view: octree / mesh node time", "BM_OctTreeNullDriver",
          "BM_MeshNodeNullDriver"},
         {"GL driver, 100,000 triangles, a tenth in view: octree / mesh node time", "BM_OctTreeGLDriver",
          "BM_MeshNodeGLDriver"}});
}
