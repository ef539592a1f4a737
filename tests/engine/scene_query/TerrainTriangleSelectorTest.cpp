/*
 * Runs the same box and line queries through three triangle selectors over one heightfield and
 * expects the same triangles from each. GridTerrain is the common source: it hands the field out
 * patch by patch through getIndicesForPatch, and fullMesh strings those same patches together into
 * one mesh. Selectors may return more than was asked and in their own order, so askedSortedCorners
 * filters each answer and sorts it before the comparison. The second test pins down what sorting
 * hides: index order, whole patches, transforms and levels of detail.
 */
#include "QueryTestSupport.h"

#include "COctTreeTriangleSelector.h"
#include "CTerrainTriangleSelector.h"
#include "CTriangleSelector.h"
#include "ITerrainSceneNode.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// A terrain of 64 x 64 cells (65 x 65 vertices at (ix, height, iz)) cut into
/// 8 x 8 patches of 8 cells, with levels of detail 0 to 2.
class GridTerrain : public ITerrainSceneNode
{
public:
    // Grid must stay Patches * Cells + 1 (8 * 8 + 1 = 65), because neighbouring patches share
    // their border vertices. MaxLOD 3 gives steps of 1, 2 and 4, each of which divides Cells
    // evenly.
    static const s32 Grid = 65, Cells = 8, Patches = 8, MaxLOD = 3;

    GridTerrain()
        : ITerrainSceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
          Buffer(new SMeshBufferLightMap())
    {
        // X is the outer loop, so vertex (ix, iz) sits at ix * Grid + iz, the order index() relies
        // on: (1, 0) is vertex 65.
        for (s32 ix = 0; ix < Grid; ++ix)
            for (s32 iz = 0; iz < Grid; ++iz) {
                const f32 h = 4.f * std::sin(ix * 0.2f) * std::cos(iz * 0.15f);
                Buffer->Vertices.push_back(video::S3DVertex2TCoords(core::vector3df((f32)ix, h, (f32)iz),
                                                                    video::SColor(0), core::vector2df(0, 0),
                                                                    core::vector2df(0, 0)));
            }
        for (s32 px = 0; px < Patches; ++px)
            for (s32 pz = 0; pz < Patches; ++pz) {
                // Starting from a vertex of the patch keeps a foreign point such as the origin out
                // of the box.
                core::aabbox3df box(vertexAt(px, pz, 0, 0));
                for (s32 a = 0; a <= Cells; ++a)
                    for (s32 b = 0; b <= Cells; ++b)
                        box.addInternalPoint(vertexAt(px, pz, a, b));
                Boxes.push_back(box);
            }
    }
    ~GridTerrain() override { Buffer->drop(); }

    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    const core::aabbox3d<f32>& getBoundingBox(s32 px, s32 pz) const override
    {
        return Boxes[(size_t)(px * Patches + pz)];
    }
    IMeshBuffer* getRenderBuffer() override { return Buffer; }
    s32 getPatchCount() const override { return Patches; }

    // Replaces the contents of indices with the patch's triangles and returns the number of
    // indices. For a bad patch or level it returns -1 and leaves the array as it was. A level of
    // -1 stands for full detail.
    s32 getIndicesForPatch(core::array<u32>& indices, s32 px, s32 pz, s32 lod) override
    {
        if (px < 0 || pz < 0 || px >= Patches || pz >= Patches || lod < -1 || lod > MaxLOD - 1)
            return -1;
        if (lod == -1)
            lod = 0;
        // Levels 0, 1 and 2 step by 1, 2 and 4 cells, giving 128, 32 and 8 triangles per patch.
        const s32 step = 1 << lod;
        indices.clear();
        for (s32 ox = 0; ox < Cells; ox += step)
            for (s32 oz = 0; oz < Cells; oz += step) {
                const u32 i00 = index(px, pz, ox, oz), i01 = index(px, pz, ox, oz + step),
                          i10 = index(px, pz, ox + step, oz), i11 = index(px, pz, ox + step, oz + step);
                // Two triangles split along the i00 to i11 diagonal with the same winding. The
                // first cell of patch (0, 0) at level 0 gives 65, 0, 66 and 66, 0, 1, an order the
                // second test checks.
                for (u32 i : {i10, i00, i11, i11, i00, i01})
                    indices.push_back(i);
            }
        return (s32)indices.size();
    }

    // The rest of the terrain interface is not used by the selector.
    u32 getIndexCount() const override { return 0; }
    IMesh* getMesh() override { return 0; }
    void getMeshBufferForLOD(IDynamicMeshBuffer&, s32) const override {}
    s32 getCurrentLODOfPatches(core::array<s32>&) const override { return 0; }
    void setLODOfPatch(s32, s32, s32) override {}
    const core::vector3d<f32>& getTerrainCenter() const override { return Center; }
    f32 getHeight(f32, f32) const override { return 0; }
    void setCameraMovementDelta(f32) override {}
    void setCameraRotationDelta(f32) override {}
    void setDynamicSelectorUpdate(bool) override {}
    bool overrideLODDistance(s32, f64) override { return false; }
    void scaleTexture(f32, f32) override {}
    bool loadHeightMap(io::IReadFile*, video::SColor, s32) override { return false; }
    bool loadHeightMapRAW(io::IReadFile*, s32, video::SColor, s32) override { return false; }

    /// The same terrain at full detail as a mesh of one buffer.
    SMesh* fullMesh()
    {
        // The caller receives the only reference and has to drop it.
        SMesh* mesh = new SMesh();
        SMeshBufferLightMap* mb = new SMeshBufferLightMap();
        for (u32 i = 0; i < Buffer->Vertices.size(); ++i)
            mb->Vertices.push_back(Buffer->Vertices[i]);
        core::array<u32> idx;
        for (s32 px = 0; px < Patches; ++px)
            for (s32 pz = 0; pz < Patches; ++pz) {
                getIndicesForPatch(idx, px, pz, 0);
                // The narrowing to 16 bits loses nothing, as the highest vertex number is 65 * 65
                // - 1 = 4224.
                for (u32 i = 0; i < idx.size(); ++i)
                    mb->Indices.push_back((u16)idx[i]);
            }
        mesh->addMeshBuffer(mb);
        mb->drop();
        return mesh;
    }

private:
    // Border vertices have one number from either side: px 0 with a 8 and px 1 with a 0 both mean
    // row 8, so index 520 when pz and b are 0.
    u32 index(s32 px, s32 pz, s32 a, s32 b) const { return (u32)((px * Cells + a) * Grid + (pz * Cells + b)); }
    core::vector3df vertexAt(s32 px, s32 pz, s32 a, s32 b) const { return Buffer->Vertices[index(px, pz, a, b)].Pos; }

    SMeshBufferLightMap* Buffer;
    std::vector<core::aabbox3df> Boxes;
    core::aabbox3df Box = core::aabbox3df(0, -5, 0, 64, 5, 64);
    core::vector3df Center = core::vector3df(32, 0, 32);
};

/// A triangle whatever the order of its corners.
using SortedCorners = std::array<std::array<f32, 3>, 3>;

// Orders the corners by X, then Y, then Z, which drops winding and starting corner. Floats are
// compared exactly, so selectors match only if they return the very same coordinates.
SortedCorners sortedCorners(const core::triangle3df& t)
{
    SortedCorners k = {{{t.pointA.X, t.pointA.Y, t.pointA.Z},
                        {t.pointB.X, t.pointB.Y, t.pointB.Z},
                        {t.pointC.X, t.pointC.Y, t.pointC.Z}}};
    std::sort(k.begin(), k.end());
    return k;
}

using querytest::boxOf;

/// The triangles a query returned that `keep` accepts, as a sorted list.
template <class Query, class Keep>
std::vector<SortedCorners> askedSortedCorners(const ITriangleSelector& s, Query query, Keep keep)
{
    std::vector<core::triangle3df> out(s.getTriangleCount() + 1);
    // A query that never writes its count leaves -1, which reads as no triangles.
    s32 n = -1;
    query(s, out.data(), (s32)out.size(), n);
    std::vector<SortedCorners> keys;
    for (s32 i = 0; i < n; ++i)
        if (keep(out[i]))
            keys.push_back(sortedCorners(out[i]));
    // Repeated triangles stay in the list, so a selector that returns one twice fails the
    // comparison.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

TEST(TerrainTriangleSelector, OctreePlainAndTerrainSelectorsAgreeOnBoxesAndLines)
{
    GridTerrain terrain;
    CTerrainTriangleSelector bypatch(&terrain, 0);
    SMesh* mesh = terrain.fullMesh();
    CTriangleSelector plain(mesh, 0);
    COctTreeTriangleSelector octree(mesh, 0, 64);
    mesh->drop();
    ASSERT_EQ(bypatch.getTriangleCount(), 64 * 64 * 2);
    ASSERT_EQ(plain.getTriangleCount(), 64 * 64 * 2);

    const core::aabbox3df boxes[] = {
        core::aabbox3df(10, -10, 10, 20, 10, 20),
        core::aabbox3df(31.5f, 0, 31.5f, 32.5f, 1, 32.5f),  // on the corner of four patches
        core::aabbox3df(-5, -10, 60, 3, 10, 70),           // over the edge
        core::aabbox3df(0, 20, 0, 64, 30, 64),             // above the hills
        core::aabbox3df(0, -10, 0, 64, 10, 64),            // everything
    };
    for (const core::aabbox3df& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.MinEdge << " " << box.MaxEdge);
        auto query = [&](const ITriangleSelector& s, core::triangle3df* out, s32 size, s32& n) {
            s.getTriangles(out, size, n, box);
        };
        // The plain selector ignores the box and returns everything, so filtering its answer is an
        // exhaustive search. The filter can only remove surplus triangles; one that a selector
        // missed still shows as a difference.
        auto meets = [&](const core::triangle3df& t) { return boxOf(t).intersectsWithBox(box); };
        const std::vector<SortedCorners> expected = askedSortedCorners(plain, query, meets);
        EXPECT_EQ(askedSortedCorners(octree, query, meets), expected);
        EXPECT_EQ(askedSortedCorners(bypatch, query, meets), expected);
    }

    const core::line3df lines[] = {
        core::line3df(17.3f, 20, 40.1f, 17.3f, -20, 40.1f), // straight down
        core::line3df(-10, 8, -10, 80, -3, 70),             // across the terrain
        core::line3df(8, 10, 8, 8, -10, 8),                 // down a patch corner
        core::line3df(5, 30, 5, 60, 30, 60),                // above everything
    };
    for (const core::line3df& line : lines) {
        SCOPED_TRACE(testing::Message() << line.start << " " << line.end);
        auto query = [&](const ITriangleSelector& s, core::triangle3df* out, s32 size, s32& n) {
            s.getTriangles(out, size, n, line);
        };
        auto hit = [&](const core::triangle3df& t) {
            core::vector3df p;
            return t.getIntersectionWithLimitedLine(line, p);
        };
        const std::vector<SortedCorners> expected = askedSortedCorners(plain, query, hit);
        EXPECT_EQ(askedSortedCorners(octree, query, hit), expected);
        EXPECT_EQ(askedSortedCorners(bypatch, query, hit), expected);
    }
}

TEST(TerrainTriangleSelector, HandsOutWholePatchesOnlyAndKeepsTheIndexOrder)
{
    GridTerrain terrain;
    terrain.setPosition(core::vector3df(1000, 0, 0)); // never applied
    // Brings the offset into the absolute transformation, so a selector that applied it would
    // return X near 1001 instead of 1 below.
    terrain.updateAbsolutePosition(false);
    CTerrainTriangleSelector sel(&terrain, 0);
    std::vector<core::triangle3df> out(4096);
    s32 n = -1;

    // Smaller than any patch (128 triangles): nothing, although there is room.
    sel.getTriangles(out.data(), 100, n);
    EXPECT_EQ(n, 0);
    // Room for two and a half patches: two whole patches.
    sel.getTriangles(out.data(), 320, n, core::aabbox3df(0, -10, 0, 64, 10, 64));
    // 320 / 128 is 2.5, and 2 * 128 = 256: the half patch is left out rather than cut.
    EXPECT_EQ(n, 256);
    // The first triangle of patch (0, 0) in the node's index order, untransformed.
    EXPECT_EQ(out[0].pointA, core::vector3df(1, out[0].pointA.Y, 0));
    // Each Y is compared with itself, so just X and Z are tested: corner i10 at (1, 0), then i00
    // at (0, 0).
    EXPECT_EQ(out[0].pointB, core::vector3df(0, out[0].pointB.Y, 0));
    // The caller's transform is applied.
    core::matrix4 up;
    up.setTranslation(core::vector3df(0, 100, 0));
    sel.getTriangles(out.data(), 128, n, &up);
    EXPECT_EQ(n, 128);
    EXPECT_GT(out[0].pointA.Y, 90.f);

    // A coarser level of detail has a quarter of the triangles; a missing one none.
    sel.setTriangleData(&terrain, 1);
    // Step 2 leaves 32 * 32 cells of two triangles, 2048 in all.
    EXPECT_EQ(sel.getTriangleCount(), 64 * 64 / 2);
    sel.setTriangleData(&terrain, 5);
    // Level 5 lies past MaxLOD - 1, so getIndicesForPatch answers -1 for each patch, which must
    // not enter the count as a number.
    EXPECT_EQ(sel.getTriangleCount(), 0);
    sel.getTriangles(out.data(), 4096, n);
    EXPECT_EQ(n, 0);
    CTerrainTriangleSelector none(0, 0);
    EXPECT_EQ(none.getTriangleCount(), 0);
}
