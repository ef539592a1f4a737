// Hot engine value types against plain peers in the same run: the 4 x 4
// product against a straightforward loop, the inverse, the transform of
// 10,000 points, and array push and sort of 100,000 items against
// std::vector and std::sort. After the runs, each engine case's time is
// printed as a ratio to its peer (below 1 means the engine is faster).

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <random>
#include <vector>

#include "matrix4.h"
#include "zozArray.h"

using namespace zoz;
using core::matrix4;

namespace {

// The 1 : 2 : 3 offsets and three unequal angles come from one seed, so equal seeds give equal
// matrices. Engine and plain-loop cases rely on this to work on the same operands; a changed seed
// has to change in both.
matrix4 sampleMatrix(f32 seed)
{
    matrix4 m;
    m.setRotationRadians(core::vector3df(seed, seed * 0.5f, seed * 0.25f));
    m.setTranslation(core::vector3df(seed, 2 * seed, 3 * seed));
    return m;
}

// Element j of column i of the result is row j of a times column i of b, with four consecutive
// floats forming a column. So out[12] is a[0]*b[12] + a[4]*b[13] + a[8]*b[14] + a[12]*b[15]. out
// must not overlap a or b, because later elements still read both inputs in full.
void plainProduct(f32* out, const f32* a, const f32* b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + j] * b[4 * i + k];
            out[4 * i + j] = s;
        }
}

void BM_MatrixProduct_Engine(benchmark::State& state)
{
    matrix4 a = sampleMatrix(0.3f);
    const matrix4 b = sampleMatrix(0.7f);
    for (auto _ : state) {
        // A fresh copy each time keeps the operands the same; multiplying a itself would compound
        // the product from one iteration to the next. The copy is part of the measured time.
        matrix4 r = a;
        r *= b;
        // Without these two calls the compiler could see that nothing reads r and drop the
        // product.
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixProduct_Engine);

void BM_MatrixProduct_PlainLoop(benchmark::State& state)
{
    const matrix4 a = sampleMatrix(0.3f);
    const matrix4 b = sampleMatrix(0.7f);
    f32 out[16];
    for (auto _ : state) {
        plainProduct(out, a.pointer(), b.pointer());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixProduct_PlainLoop);

void BM_MatrixInverse_Engine(benchmark::State& state)
{
    const matrix4 a = sampleMatrix(0.3f);
    matrix4 out;
    for (auto _ : state) {
        // Both the returned flag and the written matrix are kept alive, so neither half of the
        // work can be removed. The inverse has no peer, which is why main lists no ratio for it.
        benchmark::DoNotOptimize(a.getInverse(out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MatrixInverse_Engine);

void BM_TransformPoints_Engine(benchmark::State& state)
{
    const matrix4 m = sampleMatrix(0.4f);
    std::vector<core::vector3df> points(10000);
    // The coordinates vary by index: point 100 is (100, 2, 9).
    for (size_t i = 0; i < points.size(); ++i)
        points[i].set((f32)i, (f32)(i % 7), (f32)(i % 13));
    // Sized before the loop, so that no allocation is timed.
    std::vector<core::vector3df> out(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i)
            m.transformVect(out[i], points[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Turns the time into points per second: 10,000 points for each iteration.
    state.SetItemsProcessed(state.iterations() * (int64_t)points.size());
}
BENCHMARK(BM_TransformPoints_Engine);

void BM_TransformPoints_PlainLoop(benchmark::State& state)
{
    const matrix4 m = sampleMatrix(0.4f);
    const f32* e = m.pointer();
    // The same 10,000 points' worth of data, packed as three floats each. The length must stay a
    // multiple of three, since the loop below reads i + 1 and i + 2.
    std::vector<f32> points(30000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = (f32)(i % 17);
    std::vector<f32> out(points.size());
    for (auto _ : state) {
        // Each output coordinate is a sum over three columns plus the translation in e[12] to
        // e[14]. Point (1, 0, 0) becomes (e[0] + e[12], e[1] + e[13], e[2] + e[14]). Elements 3,
        // 7, 11 and 15 are not read, so there is no perspective divide.
        for (size_t i = 0; i < points.size(); i += 3)
            for (int j = 0; j < 3; ++j)
                out[i + j] = points[i] * e[j] + points[i + 1] * e[4 + j] + points[i + 2] * e[8 + j] + e[12 + j];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Divided by three to count points, not floats, so the rate compares with the engine case.
    state.SetItemsProcessed(state.iterations() * (int64_t)(points.size() / 3));
}
BENCHMARK(BM_TransformPoints_PlainLoop);

// The fixed seed gives both sort cases the same sequence. The generator yields unsigned 32-bit
// numbers, so those of 2^31 and above turn negative in the cast and the sort sees both signs.
std::vector<int> randomValues()
{
    std::mt19937 rng(11);
    std::vector<int> v(100000);
    for (int& x : v)
        x = (int)rng();
    return v;
}

void BM_ArrayPushSort_Engine(benchmark::State& state)
{
    const std::vector<int> values = randomValues();
    for (auto _ : state) {
        // Starts empty inside the loop, so the growth during the pushes is timed and every sort
        // meets unsorted data. No capacity is reserved here or in the peer.
        core::array<int> a;
        for (int v : values)
            a.push_back(v);
        a.sort();
        benchmark::DoNotOptimize(a.pointer());
    }
}
BENCHMARK(BM_ArrayPushSort_Engine)->Unit(benchmark::kMillisecond);

void BM_ArrayPushSort_StdVector(benchmark::State& state)
{
    const std::vector<int> values = randomValues();
    for (auto _ : state) {
        std::vector<int> a;
        for (int v : values)
            a.push_back(v);
        std::sort(a.begin(), a.end());
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_ArrayPushSort_StdVector)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Each row holds a title, the engine case and its peer. The two names are plain strings that
    // must match the registered functions, so renaming a benchmark means renaming it here too.
    return runWithRatios(
        argc, argv,
        {{"matrix products, against a plain loop: engine / peer time", "BM_MatrixProduct_Engine",
          "BM_MatrixProduct_PlainLoop"},
         {"transformed points, against a plain loop: engine / peer time", "BM_TransformPoints_Engine",
          "BM_TransformPoints_PlainLoop"},
         {"array push and sort, against std::vector: engine / peer time", "BM_ArrayPushSort_Engine",
          "BM_ArrayPushSort_StdVector"}});
}
