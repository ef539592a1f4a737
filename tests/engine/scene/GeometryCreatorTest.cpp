/*
 * Checks the meshes that CGeometryCreator builds: vertex and index counts, positions, texture
 * coordinates, normals, bounding boxes and exact triangle order. Most of the tests also probe
 * limits, because indices are 16 bits wide and a mesh too large for them must be reduced or
 * refused. Meshes from the static functions belong to the caller and are dropped after use,
 * whereas those requested by name through the manager stay in its mesh cache.
 */
#include "SceneTestSupport.h"

#include "CGeometryCreator.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "IAnimatedMesh.h"
#include "IMesh.h"
#include "IMeshCache.h"
#include "ITexture.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;

namespace {

// The cast is unchecked, so this is only for meshes whose buffers really are SMeshBuffer, as the
// creator's are here. It gives direct access to the Vertices and Indices arrays.
const SMeshBuffer* buffer(IMesh* mesh, u32 i = 0) { return static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(i)); }

/// Every index names a vertex of its buffer.
void expectIndicesInRange(IMesh* mesh)
{
    // A failed assertion leaves only this helper; the calling test runs on and still drops its
    // mesh. A buffer without indices passes.
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const SMeshBuffer* mb = buffer(mesh, b);
        for (u32 i = 0; i < mb->Indices.size(); ++i)
            ASSERT_LT(mb->Indices[i], mb->Vertices.size()) << "buffer " << b << " index " << i;
    }
}

} // namespace

TEST(GeometryCreator, SphereSegmentCountsAreClampedAndLimited)
{
    struct Case { u32 x, y, ex, ey; };
    // Counts below 2 are raised to 2. Larger ones are cut until the vertex total is at most 32768:
    // 200 x 163 gives 163 * 201 + 2 = 32765, while one more ring would give 32966. In the same way
    // 326 x 100 gives 32702, and 327 would give 32802.
    const Case cases[] = {
        {0, 1, 2, 2}, {2, 2, 2, 2}, {200, 200, 200, 163}, {400, 100, 326, 100}, {300, 100, 300, 100},
        {20000, 20000, 16382, 2},
        // Reductions that would leave a count below 2 (or wrap it) give way
        // on the other count instead.
        {100000, 40000, 2, 10922}, {40000, 16384, 2, 10922}, {0xFFFFFFFFu, 0xFFFFFFFFu, 16382, 2},
    };
    for (const Case& c : cases) {
        IMesh* mesh = CGeometryCreator::createSphereMesh(5.f, c.x, c.y);
        const SMeshBuffer* mb = buffer(mesh);
        // Each ring has one vertex more than its segment count, for the texture seam, and the two
        // poles are added at the end.
        EXPECT_EQ(mb->Vertices.size(), c.ey * (c.ex + 1) + 2) << c.x << "x" << c.y;
        EXPECT_EQ(mb->Indices.size(), 6 * c.ex * c.ey) << c.x << "x" << c.y;
        expectIndicesInRange(mesh);
        mesh->drop();
    }
}

TEST(GeometryCreator, SphereColourBoxAndPoles)
{
    IMesh* mesh = CGeometryCreator::createSphereMesh(3.f, 8, 6);
    const SMeshBuffer* mb = buffer(mesh);
    for (u32 i = 0; i < mb->Vertices.size(); ++i)
        EXPECT_EQ(mb->Vertices[i].Color.color, video::SColor(100, 255, 255, 255).color);
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3d<f32>(-3, -3, -3));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3d<f32>(3, 3, 3));
    // Six rings of 8 + 1 vertices take up indices 0 to 53, so the poles are at 54 and 55.
    const u32 north = 6 * 9;
    EXPECT_EQ(mb->Vertices[north].Pos, core::vector3d<f32>(0, 3, 0));
    EXPECT_EQ(mb->Vertices[north + 1].TCoords, core::vector2d<f32>(0.5f, 1.f));
    // The seam copy closes each ring with u = 1.
    EXPECT_EQ(mb->Vertices[8].TCoords.X, 1.f);
    EXPECT_EQ(mb->Vertices[8].Pos, mb->Vertices[0].Pos);
    mesh->drop();
}

TEST(GeometryCreator, CylinderAndConeCounts)
{
    struct Case { u32 t; bool top; u32 vertices; u32 indices; };
    // An open cylinder has 4 * t + 1 vertices and 18 * t indices, so 8 gives 33 and 144. Closing
    // the top adds one centre vertex and 6 * t indices. A tesselation of 0 is treated as 1.
    const Case cylinders[] = {{1, false, 5, 18}, {1, true, 6, 24}, {8, false, 33, 144}, {0, false, 5, 18}};
    for (const Case& c : cylinders) {
        IMesh* mesh = CGeometryCreator::createCylinderMesh(1.f, 2.f, c.t, video::SColor(255, 1, 2, 3), c.top);
        EXPECT_EQ(buffer(mesh)->Vertices.size(), c.vertices) << c.t << c.top;
        EXPECT_EQ(buffer(mesh)->Indices.size(), c.indices) << c.t << c.top;
        expectIndicesInRange(mesh);
        mesh->drop();
    }
    IMesh* cyl = CGeometryCreator::createCylinderMesh(1.f, 2.f, 4, video::SColor(255, 1, 2, 3), false);
    EXPECT_GT(buffer(cyl)->Vertices[1].Normal.Y, 0.f);  // a top vertex tilts up
    cyl->drop();

    // A cone has 2 * t rim vertices and two centre points. Each of the 2 * t rim steps adds one
    // side and one base triangle, which makes 12 * t indices.
    for (u32 t : {1u, 3u, 16u}) {
        IMesh* cone = CGeometryCreator::createConeMesh(1.f, 2.f, t, video::SColor(255, 255, 0, 0),
                                                       video::SColor(255, 0, 255, 0));
        EXPECT_EQ(buffer(cone)->Vertices.size(), 2 * t + 2);
        EXPECT_EQ(buffer(cone)->Indices.size(), 12 * t);
        // The last vertex takes the second colour argument.
        EXPECT_EQ(buffer(cone)->Vertices[2 * t + 1].Color.color, video::SColor(255, 0, 255, 0).color);
        expectIndicesInRange(cone);
        cone->drop();
    }
    // Tesselations that 16-bit indices cannot reach are refused.
    EXPECT_EQ(CGeometryCreator::createCylinderMesh(1.f, 1.f, 20000, video::SColor(), true), nullptr);
    // 2 * 40000 + 2 = 80002 vertices, more than the 65536 a 16-bit index can tell apart.
    EXPECT_EQ(CGeometryCreator::createConeMesh(1.f, 1.f, 40000, video::SColor(), video::SColor()), nullptr);
    // Counts so large that the vertex count would wrap in 32 bits are refused too.
    EXPECT_EQ(CGeometryCreator::createCylinderMesh(1.f, 1.f, 0x40000000u, video::SColor(), false), nullptr);
    // In 32 bits 2 * 0x80000000 + 2 wraps to 2, which would pass a simple size check. The limit
    // has to be tested before the multiplication or in a wider type.
    EXPECT_EQ(CGeometryCreator::createConeMesh(1.f, 1.f, 0x80000000u, video::SColor(), video::SColor()), nullptr);
    // Here it is the step from tiles to vertices that wraps: 0xFFFFFFFF + 1 becomes 0.
    EXPECT_EQ(CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1),
                                                    core::dimension2d<u32>(0xFFFFFFFFu, 1), 0, 0.f,
                                                    core::dimension2d<f32>(1, 1), core::dimension2d<f32>(1, 1)),
              nullptr);
}

TEST(GeometryCreator, ArrowHasAShaftAndARaisedHead)
{
    IMesh* arrow = CGeometryCreator::createArrowMesh(4, 8, 1.f, 0.6f, 0.05f, 0.3f, video::SColor(255, 1, 1, 1),
                                                     video::SColor(255, 2, 2, 2));
    ASSERT_EQ(arrow->getMeshBufferCount(), 2u);
    const core::aabbox3d<f32>& head = arrow->getMeshBuffer(1)->getBoundingBox();
    // The head is built separately and then lifted onto the shaft, so it must span 0.6 to 1. Left
    // at the origin it would reach only from 0 to 0.4.
    EXPECT_NEAR(head.MinEdge.Y, 0.6f, 1e-6f);
    EXPECT_NEAR(head.MaxEdge.Y, 1.f, 1e-6f);
    // The box of the whole mesh has to enclose both buffers, from the foot of the shaft to the
    // tip.
    EXPECT_NEAR(arrow->getBoundingBox().MaxEdge.Y, 1.f, 1e-6f);
    EXPECT_NEAR(arrow->getBoundingBox().MinEdge.Y, 0.f, 1e-6f);
    arrow->drop();
}

TEST(GeometryCreator, FlatHillPlaneNormalsAndTextureRows)
{
    IMesh* plane = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(2, 2), core::dimension2d<u32>(3, 4), 0,
                                                         0.f, core::dimension2d<f32>(0.005f, 0.005f),
                                                         core::dimension2d<f32>(1, 2));
    const SMeshBuffer* mb = buffer(plane);
    // 3 x 4 tiles need 4 x 5 = 20 vertices, and 12 tiles with two triangles each need 72 indices.
    ASSERT_EQ(mb->Vertices.size(), 20u);
    EXPECT_EQ(mb->Indices.size(), 72u);
    for (u32 i = 0; i < mb->Vertices.size(); ++i) {
        EXPECT_EQ(mb->Vertices[i].Normal, core::vector3d<f32>(0, -1, 0));
        EXPECT_EQ(mb->Vertices[i].Pos.Y, 0.f);
    }
    // Vertices run along Z first, so 0 to 4 form one column of four tiles. The texture repeats
    // twice over it, and its coordinate falls from 1 to 1 - 2 = -1.
    EXPECT_EQ(mb->Vertices[0].TCoords.Y, 1.f);
    EXPECT_NEAR(mb->Vertices[4].TCoords.Y, -1.f, 1e-6f);
    // The plane is centred on the origin: 3 tiles of size 2 reach from -3 to 3 in X, and 4 tiles
    // reach from -4 to 4 in Z.
    EXPECT_EQ(mb->Vertices[0].Pos, core::vector3d<f32>(-3, 0, -4));
    plane->drop();

    // Zero tiles in one direction is not an error. It leaves a single column of 1 x 4 vertices and
    // no triangles.
    IMesh* flatRow = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(0, 3),
                                                           0, 0.f, core::dimension2d<f32>(1, 1),
                                                           core::dimension2d<f32>(1, 1));
    EXPECT_EQ(buffer(flatRow)->Vertices.size(), 4u);
    EXPECT_EQ(buffer(flatRow)->Indices.size(), 0u);
    flatRow->drop();

    // 301 * 301 = 90601 vertices are too many for 16-bit indices.
    EXPECT_EQ(CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(300, 300), 0,
                                                    0.f, core::dimension2d<f32>(1, 1), core::dimension2d<f32>(1, 1)),
              nullptr);
}

TEST(GeometryCreator, HillsAndMaterials)
{
    video::SMaterial material;
    material.setMaterialType((video::E_MATERIAL_TYPE)4);
    IMesh* hills = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(8, 8),
                                                         &material, 5.f, core::dimension2d<f32>(1, 1),
                                                         core::dimension2d<f32>(1, 1));
    // The material passed in must reach the buffer; the other calls in these tests pass null
    // instead.
    EXPECT_EQ(buffer(hills)->Material.getMaterialType(), (video::E_MATERIAL_TYPE)4);
    f32 highest = 0.f;
    for (u32 i = 0; i < buffer(hills)->Vertices.size(); ++i)
        highest = std::max(highest, buffer(hills)->Vertices[i].Pos.Y);
    // The hills must come close to the requested height of 5 without passing it, so a missing or
    // doubled height factor fails.
    EXPECT_GT(highest, 4.f);
    EXPECT_LE(highest, 5.f);
    hills->drop();
}

namespace {

// Returns a new image in a single colour, which keeps every expected terrain height the same
// across the map. The caller has to drop it.
video::IImage* makeImage(s32 w, s32 h, video::SColor c)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(w, h));
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x)
            image->setPixel(x, y, c);
    return image;
}

} // namespace

TEST(GeometryCreator, TerrainBlocksHeightsAndTextures)
{
    scenetest::RecordingDriver* driver = new scenetest::RecordingDriver();
    video::IImage* tex = makeImage(18, 18, video::SColor(255, 10, 20, 30));
    video::IImage* white = makeImage(9, 9, video::SColor(255, 255, 255, 255));
    video::IImage* grey = makeImage(9, 9, video::SColor(255, 30, 60, 90));

    // Both the texture and the height map are required; leaving out either one gives null.
    EXPECT_EQ(CGeometryCreator::createTerrainMesh(0, white, core::dimension2d<f32>(1, 1), 100.f, driver,
                                                  core::dimension2d<s32>(5, 5)),
              nullptr);
    EXPECT_EQ(CGeometryCreator::createTerrainMesh(tex, 0, core::dimension2d<f32>(1, 1), 100.f, driver,
                                                  core::dimension2d<s32>(5, 5)),
              nullptr);

    // With the last argument false, neighbouring blocks share a row of vertices, so blocks 5 wide
    // start at 0, 4 and 8 on a 9 pixel map. That makes 3 x 3 buffers, the last of each row only
    // one vertex wide and therefore without triangles.
    IMesh* hidden = CGeometryCreator::createTerrainMesh(tex, white, core::dimension2d<f32>(2, 3), 100.f, driver,
                                                        core::dimension2d<s32>(5, 5), false);
    ASSERT_EQ(hidden->getMeshBufferCount(), 9u);
    EXPECT_EQ(buffer(hidden, 0)->Vertices.size(), 25u);
    EXPECT_EQ(buffer(hidden, 2)->Vertices.size(), 5u);   // one vertex wide
    EXPECT_EQ(buffer(hidden, 2)->Indices.size(), 0u);
    EXPECT_EQ(buffer(hidden, 8)->Vertices.size(), 1u);
    // Buffer 1 starts at pixel 4, and a pixel is 2 units wide, so X is 8. White means full height,
    // 100. Buffers advance along X first, so buffer 3 starts the second row at Z = 4 * 3 = 12.
    EXPECT_EQ(buffer(hidden, 1)->Vertices[0].Pos, core::vector3d<f32>(8, 100, 0));
    EXPECT_EQ(buffer(hidden, 3)->Vertices[0].Pos.Z, 12.f);
    EXPECT_EQ(buffer(hidden, 0)->getHardwareMappingHint_Vertex(), EHM_STATIC);
    EXPECT_NE(buffer(hidden, 0)->Material.getTexture(0), nullptr);
    // The texture has 18 / 9 = 2 texels for each height pixel, so a block of 5 gets a piece 10
    // texels wide.
    EXPECT_EQ(buffer(hidden, 0)->Material.getTexture(0)->getSize().Width, 10);
    expectIndicesInRange(hidden);
    hidden->drop();

    // With the flag true the blocks share no vertices. They start at 0 and 5, giving 2 x 2
    // buffers, and the second is 4 wide and 5 deep, which makes 20 vertices.
    IMesh* shown = CGeometryCreator::createTerrainMesh(tex, grey, core::dimension2d<f32>(1, 1), 255.f, driver,
                                                       core::dimension2d<s32>(5, 5), true);
    ASSERT_EQ(shown->getMeshBufferCount(), 4u);
    EXPECT_EQ(buffer(shown, 1)->Vertices.size(), 20u);
    // The height comes from the plain average of the channels: (30 + 60 + 90) / 3 = 60, and 60 /
    // 255 of the full height 255 is 60.
    EXPECT_EQ(buffer(shown, 0)->Vertices[0].Pos.Y, 60.f);
    shown->drop();

    // Blocks one vertex wide that share a border would advance by 1 - 1 = 0 pixels and never reach
    // the end of the map, so this size is refused.
    EXPECT_EQ(CGeometryCreator::createTerrainMesh(tex, grey, core::dimension2d<f32>(1, 1), 255.f, driver,
                                                  core::dimension2d<s32>(1, 1), false),
              nullptr);
    tex->drop();
    white->drop();
    grey->drop();
    driver->drop();
}

TEST(GeometryCreator, NamedMeshesAreBuiltOnceAndCached)
{
    scenetest::SceneFixture f;
    IAnimatedMesh* a = f.Mgr->addSphereMesh("ball", 5.f, 8, 8);
    // The name alone is the key. The second call gets the mesh already stored, and its different
    // radius and segment counts have no effect, as the box of 5 below confirms.
    IAnimatedMesh* b = f.Mgr->addSphereMesh("ball", 9.f, 30, 30);
    EXPECT_EQ(a, b);
    // Only the cache holds a reference, so the caller must not drop the result.
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(f.Mgr->addSphereMesh(0), nullptr);
    EXPECT_EQ(a->getBoundingBox().MaxEdge, core::vector3d<f32>(5, 5, 5));
    EXPECT_NE(f.Mgr->addHillPlaneMesh("plane", core::dimension2d<f32>(1, 1), core::dimension2d<u32>(2, 2)), nullptr);
    // The ball and the plane; neither the repeated name nor the null name added an entry.
    EXPECT_EQ(f.Mgr->getMeshCache()->getMeshCount(), 2u);
}

TEST(GeometryCreator, SmallMeshesHaveTheirExactIndexLayouts)
{
    // The smallest case of each shape, its triangles listed by hand: the
    // winding decides which side is drawn, the order what shares a batch.
    const video::SColor c(255, 10, 20, 30);
    video::SMaterial* noMaterial = 0;
    struct Case { const char* name; IMesh* mesh; std::vector<u16> indices; };
    // In the sphere the first four triangles join the two rings, and the rest alternate between
    // the north pole, 6, and the south pole, 7. In the cylinder the sides come first, then the
    // bottom around vertex 4 and the top around vertex 5.
    const Case cases[] = {
        {"sphere 2x2", CGeometryCreator::createSphereMesh(5.f, 2, 2),
         {3, 0, 1, 3, 1, 4, 4, 1, 2, 4, 2, 5, 6, 1, 0, 3, 4, 7, 6, 2, 1, 4, 3, 7}},
        {"closed cylinder 1", CGeometryCreator::createCylinderMesh(1.f, 2.f, 1, c, true),
         {2, 0, 1, 2, 1, 3, 0, 2, 3, 0, 3, 1, 4, 0, 2, 4, 2, 0, 1, 5, 3, 3, 5, 1}},
        {"cone 1", CGeometryCreator::createConeMesh(1.f, 2.f, 1, c, c), {0, 2, 1, 1, 2, 0, 3, 0, 1, 3, 1, 0}},
        {"hill plane 2x1",
         CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(2, 1), noMaterial,
                                               0.f, core::dimension2d<f32>(1, 1), core::dimension2d<f32>(1, 1)),
         {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.mesh, nullptr) << k.name;
        const SMeshBuffer* mb = buffer(k.mesh);
        // Copied into a standard vector so that a mismatch in length or in any element is reported
        // in one comparison.
        const std::vector<u16> got(mb->Indices.const_pointer(), mb->Indices.const_pointer() + mb->Indices.size());
        EXPECT_EQ(got, k.indices) << k.name;
        k.mesh->drop();
    }
}

TEST(GeometryCreator, SphereAndCylinderTextureCoordinatesFollowTheirRings)
{
    IMesh* sphere = CGeometryCreator::createSphereMesh(5.f, 2, 2);
    const SMeshBuffer* s = buffer(sphere);
    // One expected vertex: its place in the buffer, then position x and y and texture u and v. Z
    // is left out.
    struct V { u32 index; f32 x, y, u, v; };
    // Ring 0 lies on the equator, ring 1 at the south pole; each ring ends
    // with a seam copy of its first vertex at u = 1, and later rings take u
    // from the ring before.
    const V sphereVertices[] = {
        {0, 5.f, 0.f, 0.f, 0.5f}, {1, -5.f, 0.f, 0.5f, 0.5f}, {2, 5.f, 0.f, 1.f, 0.5f},
        {3, 0.f, -5.f, 0.f, 1.f}, {4, 0.f, -5.f, 0.5f, 1.f},  {5, 0.f, -5.f, 1.f, 1.f},
        {6, 0.f, 5.f, 0.5f, 0.f}, {7, 0.f, -5.f, 0.5f, 1.f},
    };
    for (const V& v : sphereVertices) {
        const video::S3DVertex& got = s->Vertices[v.index];
        EXPECT_NEAR(got.Pos.X, v.x, 1e-5f) << v.index;
        EXPECT_NEAR(got.Pos.Y, v.y, 1e-5f) << v.index;
        EXPECT_NEAR(got.TCoords.X, v.u, 1e-6f) << v.index;
        EXPECT_NEAR(got.TCoords.Y, v.v, 1e-6f) << v.index;
    }
    sphere->drop();

    // The last argument, 0.5, shifts the top sideways in X, so the top points lie at 1.5, -0.5 and
    // 0.5 instead of 1, -1 and 0. The bottom stays in place.
    IMesh* cylinder = CGeometryCreator::createCylinderMesh(1.f, 2.f, 1, video::SColor(255, 1, 2, 3), true, 0.5f);
    const SMeshBuffer* cy = buffer(cylinder);
    // Bottom and top of each column, the half step between, then the
    // bottom centre and the shifted top centre.
    const V cylinderVertices[] = {
        {0, 1.f, 0.f, 0.f, 0.f}, {1, 1.5f, 2.f, 0.f, 1.f}, {2, -1.f, 0.f, 0.5f, 0.f},
        {3, -0.5f, 2.f, 0.5f, 1.f}, {4, 0.f, 0.f, 1.f, 1.f}, {5, 0.5f, 2.f, 0.f, 0.f},
    };
    for (const V& v : cylinderVertices) {
        const video::S3DVertex& got = cy->Vertices[v.index];
        EXPECT_NEAR(got.Pos.X, v.x, 1e-5f) << v.index;
        EXPECT_NEAR(got.Pos.Y, v.y, 1e-5f) << v.index;
        EXPECT_NEAR(got.TCoords.X, v.u, 1e-6f) << v.index;
        EXPECT_NEAR(got.TCoords.Y, v.v, 1e-6f) << v.index;
    }
    cylinder->drop();
}
