// The terrain node on small height maps: loading images and raw samples,
// levels of detail by camera distance, index counts and stitching, heights
// under world points (also on a turned terrain).

#include "NodeTestSupport.h"

#include "CAttributes.h"
#include "CDynamicMeshBuffer.h"
#include "CMemoryReadFile.h"
#include "CTerrainSceneNode.h"
#include "HeightMapWriter.h"
#include "ICameraSceneNode.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>

using namespace zoz;
using namespace zoz::scene;
using namespace nodetest;

namespace {

/// A read file over a copy of the bytes.
io::IReadFile* memoryFile(const fixtures::Bytes& bytes, const char* name)
{
    // At least one byte is allocated, so empty input still gets a block of its own. The copy is
    // skipped then, as data() of an empty vector may be null.
    u8* copy = new u8[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    // The last argument hands the block to the file object, which frees it. The caller receives
    // one reference and must drop it.
    return new io::CMemoryReadFile(copy, (long)bytes.size(), name, true);
}

// Builds terrains that the scene owns and loads generated images into them. A pointer from
// terrain() is borrowed: it stays valid while the scene lives and must not be dropped by the test.
struct TerrainScene : scenetest::SceneFixture
{
    /// A terrain attached to the root (so it has a scene manager).
    CTerrainSceneNode* terrain(s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patch = ETPS_17,
                               const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
                               const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                               const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1))
    {
        CTerrainSceneNode* t = new CTerrainSceneNode(0, -1, maxLOD, patch, position, rotation, scale);
        Smgr->getRootSceneNode()->addChild(t);
        // The root took its own reference in addChild, so the creation reference can go and the
        // pointer remains usable.
        t->drop();
        return t;
    }
    bool loadPng(CTerrainSceneNode* t, int size, const std::function<uint8_t(int, int)>& grey)
    {
        // The file name matters: the attribute test at the end expects to read it back from the
        // terrain.
        io::IReadFile* f = memoryFile(fixtures::heightMapPng(size, grey), "height.png");
        const bool ok = t->loadHeightMap(f);
        f->drop();
        return ok;
    }
};

const auto kFlat = [](int, int) -> uint8_t { return 0; };

TEST(TerrainSceneNodeTest, LoadingSizesAndLimits)
{
    struct Case {
        const char* what;
        int size;
        E_TERRAIN_PATCH_SIZE patch;
        s32 maxLOD, wantLOD, patches;
        video::E_INDEX_TYPE indexType;
    };
    // A patch of 17 vertices spans 16 quads, and 16 halves four times, hence the cap of 4; 8 quads
    // give 3 and 128 give 7. Patches per side are (size - 1) / (patch - 1) rounded down: 99 / 16 =
    // 6 for the 100-wide map. 255 * 255 = 65025 vertices keep 16-bit indices, while 256 * 256 =
    // 65536 switch to 32-bit.
    const Case cases[] = {
        {"17 caps the detail levels at 4", 33, ETPS_17, 5, 4, 2, video::EIT_16BIT},
        {"9 caps them at 3", 33, ETPS_9, 5, 3, 4, video::EIT_16BIT},
        {"129 at 7", 129, ETPS_129, 9, 7, 1, video::EIT_16BIT},
        {"255 x 255 stays 16-bit", 255, ETPS_17, 4, 4, 15, video::EIT_16BIT},
        {"256 x 256 needs 32-bit", 256, ETPS_17, 4, 4, 15, video::EIT_32BIT},
        {"100 x 100 leaves a border out", 100, ETPS_17, 4, 4, 6, video::EIT_16BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerrainScene s;
        CTerrainSceneNode* t = s.terrain(c.maxLOD, c.patch);
        ASSERT_TRUE(s.loadPng(t, c.size, kFlat));
        EXPECT_EQ(t->getMaxLOD(), c.wantLOD);
        EXPECT_EQ(t->getPatchCount(), c.patches);
        // Render buffer and source mesh must switch index type together.
        EXPECT_EQ(t->getRenderBuffer()->getIndexType(), c.indexType);
        EXPECT_EQ(t->getMesh()->getMeshBuffer(0)->getIndexType(), c.indexType);
        // The source mesh keeps the vertices of the whole image, including a border that no patch
        // covers.
        EXPECT_EQ(t->getMesh()->getMeshBuffer(0)->getVertexCount(), (u32)(c.size * c.size));
    }

    TerrainScene s;
    CTerrainSceneNode* t = s.terrain(4, ETPS_17);
    // A null file and bytes that no image loader accepts both make the load return false.
    EXPECT_FALSE(t->loadHeightMap(0));
    io::IReadFile* junk = memoryFile(fixtures::Bytes(40, 7), "junk.png");
    EXPECT_FALSE(t->loadHeightMap(junk));
    junk->drop();
    EXPECT_EQ(t->getType(), (ESCENE_NODE_TYPE)1920099700);
}

TEST(TerrainSceneNodeTest, PixelsBecomeHeightsAndFlatNormalsStayUp)
{
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain();
    // Grey 255 at column 0: the vertex with ix = GridSize - 1.
    ASSERT_TRUE(s.loadPng(t, 17, [](int column, int) -> uint8_t { return column == 0 ? 255 : 0; }));
    const IMeshBuffer* src = t->getMesh()->getMeshBuffer(0);
    // Vertices are stored as ix * GridSize + iz, so this is ix = 16, iz = 3. Image columns run
    // against ix: column 0 becomes ix 16.
    EXPECT_NEAR(src->getPosition(16 * 17 + 3)->Y, 255.f, 1e-3f);
    EXPECT_EQ(src->getPosition(0)->Y, 0.f);

    TerrainScene flat;
    CTerrainSceneNode* f = flat.terrain();
    io::IReadFile* file = memoryFile(fixtures::heightMapPng(17, kFlat), "flat.png");
    // The third argument asks for smoothing passes, which must leave level ground level.
    ASSERT_TRUE(f->loadHeightMap(file, video::SColor(255, 255, 255, 255), 3));
    file->drop();
    // 37 is 2 * 17 + 3, so each sample also moves three places along iz and the check does not
    // stay on one edge.
    for (u32 i = 0; i < 17 * 17; i += 37)
        EXPECT_EQ(*f->getMesh()->getMeshBuffer(0)->getNormal(i), core::vector3d<f32>(0, 1, 0)) << i;
}

TEST(TerrainSceneNodeTest, RawSamplesOfEachWidth)
{
    struct Case {
        int bits;
        double sample;
        bool ok;
    };
    // 200 and 40000 lie above the signed 8-bit and 16-bit maximums, so they come back right only
    // if read as unsigned. 12.25 has a fraction that an integer reading would lose. A width of 4
    // bits is refused.
    const Case cases[] = {{8, 200, true}, {16, 40000, true}, {32, 12.25, true}, {4, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TerrainScene s;
        CTerrainSceneNode* t = s.terrain();
        // 9 x 9 samples, vertex (ix, iz) = sample ix * 9 + iz; one raised.
        std::vector<double> samples(81, 0.0);
        // Raw samples are not mirrored as image columns are: sample 2 * 9 + 3 = 21 is the height
        // at x = 2, z = 3.
        samples[2 * 9 + 3] = c.sample;
        // The rejected width still gets valid 8-bit data, so the failure can come only from the
        // bit count passed to the loader.
        io::IReadFile* f = memoryFile(fixtures::heightMapRaw(samples, c.bits < 8 ? 8 : c.bits), "h.raw");
        EXPECT_EQ(t->loadHeightMapRAW(f, c.bits), c.ok);
        f->drop();
        if (!c.ok)
            continue;
        EXPECT_EQ(t->getMesh()->getMeshBuffer(0)->getVertexCount(), 81u);
        EXPECT_NEAR(t->getHeight(2.f, 3.f), (f32)c.sample, 1e-3f);
    }

    // A file that ends inside a sample's row fails.
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain();
    // The grid side is the largest whole square that fits: 8 samples give 2, four of them are
    // used, and the odd byte does not stop the load.
    fixtures::Bytes bytes = fixtures::heightMapRaw(std::vector<double>(8, 1.0), 16);
    bytes.push_back(1); // 17 bytes: 8 whole samples and one half
    io::IReadFile* f = memoryFile(bytes, "short.raw");
    EXPECT_TRUE(t->loadHeightMapRAW(f, 16)); // 2 x 2 grid from 8 samples
    f->drop();
    io::IReadFile* one = memoryFile(fixtures::heightMapRaw({5.0}, 8), "one.raw");
    EXPECT_TRUE(t->loadHeightMapRAW(one, 8)); // grid size 1: nothing to divide
    one->drop();
    // A grid side of 1 has no quads, so (1 - 1) / 16 leaves zero patches.
    EXPECT_EQ(t->getPatchCount(), 0);
}

TEST(TerrainSceneNodeTest, HeightsUnderWorldPoints)
{
    // Height = 4 * ix (a slope along X), built from image columns.
    const auto slope = [](int column, int) -> uint8_t { return (uint8_t)(4 * (16 - column)); };
    struct Case {
        const char* what;
        core::vector3d<f32> position, scale;
        f32 x, z, want;
    };
    // The moved case goes back to grid space first: (20 - 10) / 2 = 5, height 4 * 5 = 20, then 20
    // * 0.5 + 3 = 13. Outside the terrain getHeight returns -999999.9. Floats of that size are
    // 0.0625 apart, so the tolerance demands that very value.
    const Case cases[] = {
        {"on a vertex", core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 1, 1), 5, 7, 20},
        {"between vertices", core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 1, 1), 5.5f, 7.25f, 22},
        {"moved and scaled", core::vector3d<f32>(10, 3, -5), core::vector3d<f32>(2, 0.5f, 2), 20, 9, 3 + 20 * 0.5f},
        {"left of the terrain", core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 1, 1), -1, 7, -999999.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerrainScene s;
        CTerrainSceneNode* t = s.terrain(4, ETPS_17, c.position, core::quaternion(0, 0, 0, 1), c.scale);
        ASSERT_TRUE(s.loadPng(t, 17, slope));
        EXPECT_NEAR(t->getHeight(c.x, c.z), c.want, 1e-3f);
    }

    // A flat terrain is flat everywhere on it.
    TerrainScene f;
    CTerrainSceneNode* flat = f.terrain();
    ASSERT_TRUE(f.loadPng(flat, 17, [](int, int) -> uint8_t { return 9; }));
    EXPECT_NEAR(flat->getHeight(3.3f, 11.9f), 9.f, 1e-3f);
}

TEST(TerrainSceneNodeTest, TurnedTerrainHeightsMatchItsVertices)
{
    // Turned a quarter about Y around its centre, the terrain's heights
    // must be read where its vertices now are.
    const auto bumpy = [](int column, int row) -> uint8_t { return (uint8_t)((column * 7 + row * 3) % 50); };
    // h is both the sine and the cosine of 45 degrees, and a quaternion holds half the angle, so
    // (0, h, 0, h) turns by 90 degrees about Y.
    const f32 h = 0.70710678f;
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain(4, ETPS_17, core::vector3d<f32>(3, 0, 1), core::quaternion(0, h, 0, h));
    ASSERT_TRUE(s.loadPng(t, 17, bumpy));
    const IMeshBuffer* render = t->getRenderBuffer();
    // Only inner vertices are sampled, because rounding in the turned position could push a border
    // vertex just outside the terrain.
    for (u32 ix = 1; ix < 15; ix += 3)
        for (u32 iz = 2; iz < 15; iz += 4) {
            // The expected height is the render vertex's own, so the test needs no second
            // calculation of the rotation. The wider tolerance covers small shifts in X and Z on
            // steep ground.
            const core::vector3d<f32>& p = *render->getPosition(ix * 17 + iz);
            EXPECT_NEAR(t->getHeight(p.X, p.Z), p.Y, 1e-2f) << "vertex " << ix << "," << iz;
        }
}

TEST(TerrainSceneNodeTest, DetailLevelsFollowCameraDistance)
{
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain(4, ETPS_17);
    ASSERT_TRUE(s.loadPng(t, 129, kFlat));
    const core::array<f64>& thresholds = t->getLODThresholds();
    ASSERT_EQ(thresholds.size(), 4u);
    // Thresholds are squared distances, the squares of 17 times 1, 2, 4 and 5: 17, 34, 68 and 85
    // units.
    const f64 want[4] = {289, 1156, 4624, 7225};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(thresholds[i], want[i]);

    // Camera over patch (0, 0), 10 up, looking along +Z: patch (0, pz) has
    // its centre at (8, 0, 16 pz + 8).
    s.Mgr->addCameraSceneNode(0, core::vector3d<f32>(8, 10, 8), core::vector3d<f32>(8, 10, 1000));
    s.Smgr->drawAll();
    core::array<s32> lods;
    // Entries are ordered px * 8 + pz, so for px = 0 the index is simply pz.
    t->getCurrentLODOfPatches(lods);
    // The squared distance is 10 * 10 + (16 * pz)^2. Patch 2 gives 1124, just under 1156, and
    // stays at level 0; patch 3 gives 2404, level 1; patch 5 gives 6500, level 2; patch 7 gives
    // 12644, level 3.
    const struct {
        int pz;
        s32 lod;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 2}, {7, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(lods[c.pz], c.lod) << "patch (0, " << c.pz << ")";

    // The index list holds every drawn patch at its level.
    u32 expected = 0;
    for (u32 i = 0; i < lods.size(); ++i)
        if (lods[i] >= 0) {
            // Each level halves the quads along a side: level 2 has 16 >> 2 = 4, so 4 * 4 * 6 = 96
            // indices. Culled patches hold a negative level and add nothing.
            const u32 quads = 16u >> lods[i];
            expected += quads * quads * 6;
        }
    EXPECT_EQ(t->getIndexCount(), expected);
    ASSERT_EQ(s.Driver->DrawnBuffers.size(), 1u);
    // The render vertices already include the terrain's position, rotation and scale, so a world
    // matrix other than identity would apply them twice.
    EXPECT_TRUE(s.Driver->WorldTransforms.back().isIdentity());

    // Exactly on a threshold (34 units: 1156) takes that level.
    s.Mgr->getActiveCamera()->setPosition(core::vector3d<f32>(8, 0, 8 - 34));
    s.Mgr->getActiveCamera()->updateAbsolutePosition(false);
    s.Smgr->drawAll();
    t->getCurrentLODOfPatches(lods);
    EXPECT_EQ(lods[0], 1);
}

TEST(TerrainSceneNodeTest, IndexCountsAndStitching)
{
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain(4, ETPS_17);
    ASSERT_TRUE(s.loadPng(t, 129, kFlat));
    // Loading sizes the list for full detail: 64 patches * 16 * 16 * 6 = 98304. After the levels
    // change, getIndexCount() tells how many are in use, here 64 * 96 = 6144.
    EXPECT_EQ(t->getRenderBuffer()->getIndexCount(), 98304u);
    for (s32 px = 0; px < 8; ++px)
        for (s32 pz = 0; pz < 8; ++pz)
            t->setLODOfPatch(px, pz, 2);
    t->preRenderIndicesCalculations();
    EXPECT_EQ(t->getIndexCount(), 6144u);

    core::array<u32> indices;
    // -1 reports a bad argument: patch 8 lies past the last one, 7, and level 4 past the last one,
    // 3.
    EXPECT_EQ(t->getIndicesForPatch(indices, 8, 0, 0), -1);
    EXPECT_EQ(t->getIndicesForPatch(indices, 0, 0, 4), -1);
    EXPECT_EQ(t->getIndicesForPatch(indices, 1, 1, 0), 1536);
    // The array is sized for 17 * 17 * 6 = 1734 entries, more than the 1536 written, so callers
    // must go by the return value and not by size().
    EXPECT_EQ(indices.size(), 1734u);
    t->setLODOfPatch(1, 1, -1);
    // A level of -1 means the patch's current one. That is now -1 too, so the patch counts as
    // undrawn and the answer is -2.
    EXPECT_EQ(t->getIndicesForPatch(indices, 1, 1, -1), -2);

    // Patch (1, 0) at LOD 0 next to (0, 0) at LOD 2: its ox = 0 edge uses
    // only every fourth vertex; beside an undrawn neighbour it uses all.
    const struct {
        s32 neighbourLOD;
        bool snapped;
    } cases[] = {{2, true}, {-1, false}, {0, false}};
    for (const auto& c : cases) {
        t->setLODOfPatch(1, 0, 0);
        t->setLODOfPatch(0, 0, c.neighbourLOD);
        const s32 n = t->getIndicesForPatch(indices, 1, 0, -1);
        ASSERT_EQ(n, 1536);
        std::set<u32> edge;
        // Stops at n, since entries past it are not part of the patch. An index is ix * 129 + iz,
        // so dividing gives ix and the remainder iz.
        for (s32 i = 0; i < n; ++i)
            if (indices[i] / 129 == 16) // ix = 16: the patch's ox = 0 column
                edge.insert(indices[i] % 129);
        // 1 and 5 are not multiples of 4, so a neighbour at level 2 has no vertices there and
        // using them would open cracks. Vertex 4 exists at both levels and is used in each case.
        EXPECT_EQ(edge.count(1) == 0, c.snapped) << c.neighbourLOD;
        EXPECT_EQ(edge.count(5) == 0, c.snapped) << c.neighbourLOD;
        EXPECT_TRUE(edge.count(4));
    }

    // The whole terrain at one level for other users (selectors, exports).
    CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
    // Replaces the mixed and undrawn levels left by the cases above, so the whole terrain is at
    // level 1: 8 patches * 8 quads = 64 quads a side.
    for (s32 px = 0; px < 8; ++px)
        for (s32 pz = 0; pz < 8; ++pz)
            t->setLODOfPatch(px, pz, 1);
    t->getMeshBufferForLOD(*mb, 1);
    EXPECT_EQ(mb->getVertexCount(), 129u * 129u);
    EXPECT_EQ(mb->getIndexCount(), 64u * 64u * 6u);
    mb->drop();
}

TEST(TerrainSceneNodeTest, ThresholdsScaleAndCanBeOverridden)
{
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain(4, ETPS_17, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                                     core::vector3d<f32>(2, 1, 3));
    ASSERT_TRUE(s.loadPng(t, 33, kFlat));
    // The scale (2, 1, 3) multiplies the thresholds by 2 * 3 = 6.
    EXPECT_EQ(t->getLODThresholds()[0], 289.0 * 6);
    EXPECT_EQ(t->getLODThresholds()[3], 7225.0 * 6);
    EXPECT_FALSE(t->overrideLODDistance(4, 10.0));
    // The distance is given in plain units and stored squared: 10 becomes 100. Level 4 is refused,
    // as four levels end at 3.
    EXPECT_TRUE(t->overrideLODDistance(1, 10.0));
    EXPECT_EQ(t->getLODThresholds()[1], 100.0);
    t->setScale(core::vector3d<f32>(1, 1, 1));
    // A new calculation at scale 1 would give 289. The old 1734 shows that overriding one level
    // freezes the others as well.
    EXPECT_EQ(t->getLODThresholds()[0], 289.0 * 6); // no longer recomputed
}

TEST(TerrainSceneNodeTest, TextureScalesFromAttributes)
{
    TerrainScene s;
    CTerrainSceneNode* t = s.terrain();
    ASSERT_TRUE(s.loadPng(t, 17, kFlat));
    io::CAttributes* attr = new io::CAttributes();
    // A scale of 0 is taken as 1: the far corner still gets 1 in Y, while the second set, at scale
    // 4, reaches 4.
    attr->addFloat("TextureScale1", 0.f);
    attr->addFloat("TextureScale2", 4.f);
    attr->addVector3d("Scale", core::vector3d<f32>(1, 1, 1));
    attr->addBool("Visible", true);
    t->deserializeAttributes(attr);
    // The cast holds only because the render buffer stores vertices with two sets of texture
    // coordinates.
    const video::S3DVertex2TCoords* v =
        static_cast<const video::S3DVertex2TCoords*>(t->getRenderBuffer()->getVertices());
    const u32 i = 16 * 17 + 16; // ix = iz = 16
    EXPECT_NEAR(v[i].TCoords.X, 0.f, 1e-6f);
    EXPECT_NEAR(v[i].TCoords.Y, 1.f, 1e-6f);
    EXPECT_NEAR(v[i].TCoords2.Y, 4.f, 1e-6f);
    io::CAttributes* out = new io::CAttributes();
    t->serializeAttributes(out);
    EXPECT_STREQ(out->getAttributeAsString("Heightmap").c_str(), "height.png");
    out->drop();
    attr->drop();
}

} // namespace
