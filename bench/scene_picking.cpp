// Ray picks and collide-and-slide steps against a hilly mesh of 100,352
// triangles, through the octree triangle selector and through the plain mesh
// selector that hands out every triangle for every query. Each benchmark does
// 10,000 queries; main prints the plain / octree time ratio of both kinds, the
// reason the octree selector exists. The ratios are of CPU time, which a
// machine shared with other work disturbs less than wall time.

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include "CMeshBuffer.h"
#include "COctTreeTriangleSelector.h"
#include "CSceneCollisionManager.h"
#include "CTriangleSelector.h"
#include "SMesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zoz;

namespace {

constexpr int kQueries = 10000;
// 224 * 224 * 2 gives the 100,352 triangles. The 225 * 225 = 50,625 vertices still fit 16-bit
// indices, which limits how far this can grow in a single buffer.
constexpr u32 kCells = 224; // 224 x 224 squares, two triangles each
constexpr f32 kHalf = kCells * 0.5f;

// Stays between -6 and 6, so the pick rays, running from y = 50 down to -50, start above the hills
// and end below them.
f32 height(f32 x, f32 z) { return 6.f * std::sin(x * 0.07f) * std::cos(z * 0.05f); }

scene::SMesh* buildHills()
{
    scene::SMeshBuffer* mb = new scene::SMeshBuffer();
    for (u32 z = 0; z <= kCells; ++z)
        for (u32 x = 0; x <= kCells; ++x) {
            const f32 px = x - kHalf, pz = z - kHalf;
            mb->Vertices.push_back(video::S3DVertex(px, height(px, pz), pz, 0, 1, 0, video::SColor(0xffffffff), 0, 0));
        }
    for (u32 z = 0; z < kCells; ++z)
        for (u32 x = 0; x < kCells; ++x) {
            // The four corners of a cell, with c and d one row further along Z. Cell (0, 0) has a
            // = 0, b = 1, c = 225, d = 226 and yields triangles 0, 225, 1 and 1, 225, 226.
            const u16 a = (u16)(z * (kCells + 1) + x), b = (u16)(a + 1), c = (u16)(a + kCells + 1), d = (u16)(c + 1);
            for (u16 i : {a, c, b, b, c, d})
                mb->Indices.push_back(i);
        }
    mb->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(mb);
    mb->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

/// A small deterministic generator, so both selectors answer the same queries.
struct Lcg {
    u32 state = 12345;
    // The top 24 bits of the state are divided by 2^24, giving a fraction from 0 to just below 1
    // that is scaled to the range. The first next(-112, 112) has the fraction 342300 / 16777216,
    // about 0.0204, and returns about -107.4.
    f32 next(f32 lo, f32 hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / 16777216.f);
    }
};

// Builds a new mesh for each call and drops its own reference to it after constructing the
// selector. The caller owns the returned selector and must drop it.
scene::ITriangleSelector* makeSelector(bool octree)
{
    scene::SMesh* mesh = buildHills();
    scene::ITriangleSelector* s = octree ? (scene::ITriangleSelector*)new scene::COctTreeTriangleSelector(mesh, 0, 32)
                                         : new scene::CTriangleSelector(mesh, 0);
    mesh->drop();
    return s;
}

void picks(benchmark::State& state, bool octree)
{
    scene::ITriangleSelector* selector = makeSelector(octree);
    scene::CSceneCollisionManager coll(0, 0);
    int hits = 0;
    for (auto _ : state) {
        // Restarting the generator in each iteration repeats the same 10,000 rays, so hits per
        // iteration can be compared between the selectors.
        Lcg rng;
        for (int i = 0; i < kQueries; ++i) {
            const f32 x = rng.next(-kHalf, kHalf), z = rng.next(-kHalf, kHalf);
            // The lower end is shifted by up to 5 units in X and Z, so a ray near the rim can pass
            // outside the mesh and miss.
            const core::line3df ray(x, 50, z, x + rng.next(-5, 5), -50, z + rng.next(-5, 5));
            core::vector3df point;
            core::triangle3df tri;
            hits += coll.getCollisionPoint(ray, selector, point, tri) ? 1 : 0;
        }
    }
    state.counters["hits"] = hits / (double)state.iterations();
    selector->drop();
}

// Walks an ellipsoid over the hills. Each step starts where the previous one ended, so the queries
// form a chain and a differing result would change the rest of the walk.
void slides(benchmark::State& state, bool octree)
{
    scene::ITriangleSelector* selector = makeSelector(octree);
    scene::CSceneCollisionManager coll(0, 0);
    int falling = 0;
    for (auto _ : state) {
        // Starts 2 units above the ground, the ellipsoid's vertical radius.
        core::vector3df pos(-100, height(-100, -90) + 2, -90);
        for (int i = 0; i < kQueries; ++i) {
            core::triangle3df tri;
            bool fell = false;
            pos = coll.getCollisionResultPosition(selector, pos, core::vector3df(1, 2, 1), core::vector3df(0.3f, 0, 0.2f),
                                                  tri, fell, 0.0005f, core::vector3df(0, -0.5f, 0));
            falling += fell ? 1 : 0;
            // Returns to the start 5 units before the mesh ends, at 107. At 0.3 per step in X an
            // unhindered walk covers the 207 units from -100 in about 690 steps, so 10,000 steps
            // make many crossings.
            if (pos.X > kHalf - 5 || pos.Z > kHalf - 5)
                pos.set(-100, height(-100, -90) + 2, -90);
        }
    }
    state.counters["falling"] = falling / (double)state.iterations();
    selector->drop();
}

void BM_OctreePicks(benchmark::State& state) { picks(state, true); }
void BM_PlainPicks(benchmark::State& state) { picks(state, false); }
void BM_OctreeSlides(benchmark::State& state) { slides(state, true); }
void BM_PlainSlides(benchmark::State& state) { slides(state, false); }

BENCHMARK(BM_OctreePicks)->Unit(benchmark::kMillisecond);
// One iteration is enough for the plain selector: 10,000 queries over 100,352 triangles hand out
// about a billion triangles.
BENCHMARK(BM_PlainPicks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OctreeSlides)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSlides)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The plain run is named first, so a ratio above 1 means that the octree is faster.
    Ratio picks{"picks, 10,000 against 100,352 triangles: plain / octree CPU time", "BM_PlainPicks", "BM_OctreePicks"};
    Ratio slides{"slides, 10,000 against 100,352 triangles: plain / octree CPU time", "BM_PlainSlides",
                 "BM_OctreeSlides"};
    picks.cpuTime = slides.cpuTime = true;
    return runWithRatios(argc, argv, {picks, slides});
}
