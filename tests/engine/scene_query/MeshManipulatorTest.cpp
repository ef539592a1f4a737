/*
 * Checks the mesh manipulator's operations that change a mesh in place, such as winding, colours,
 * normals, scale, transforms and texture coordinates, and its triangle counts. Tests build a mesh,
 * call an operation and read the same buffers again, so later expectations in a test include the
 * effect of earlier calls. Edge cases recur throughout: leftover indices, buffers without
 * vertices, null meshes and indices beyond the vertex array. Added buffers are dropped right after
 * addMeshBuffer, which leaves the mesh as their owner while the local pointer is still used.
 */
#include "QueryTestSupport.h"

#include "CMeshManipulator.h"
#include "SAnimatedMesh.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;
using querytest::near;
using querytest::vertex;

namespace {

// The cast is unchecked and fits buffers of plain S3DVertex only.
SMeshBuffer* bufferOf(SMesh* mesh, u32 i = 0) { return static_cast<SMeshBuffer*>(mesh->getMeshBuffer(i)); }

std::vector<u16> indices(const SMeshBuffer* mb)
{
    return std::vector<u16>(mb->Indices.const_pointer(), mb->Indices.const_pointer() + mb->Indices.size());
}

/// A cube of 8 shared corners and 12 triangles around the origin, wound outwards
/// for the engine's face normal.
SMesh* makeCube()
{
    std::vector<video::S3DVertex> v;
    // The bits of the corner number choose the signs: 4 for x, 1 for y and 2 for z. Corner 5 = 4 +
    // 1 is therefore (1, 1, -1), the numbering the face table relies on.
    for (int i = 0; i < 8; ++i)
        v.push_back(vertex((i & 4) ? 1.f : -1.f, (i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f));
    // The box selector's faces (getEdges corner numbers), reversed into index order.
    const u16 faces[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
                              {5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
    std::vector<u16> idx;
    for (const auto& f : faces) {
        idx.push_back(f[2]);
        idx.push_back(f[1]);
        idx.push_back(f[0]);
    }
    return querytest::makeMesh(v, idx);
}

} // namespace

TEST(MeshManipulator, FlipsWindingAndSetsColoursOfEveryFixedLayoutBuffer)
{
    CMeshManipulator m;
    std::vector<video::S3DVertex> seven(7, vertex(0, 0, 0));
    SMesh* mesh = querytest::makeMesh(seven, {0, 1, 2, 3, 4, 5, 6});
    m.flipSurfaces(mesh);
    // Each whole triangle swaps its last two indices, so 0, 1, 2 becomes 0, 2, 1. The seventh
    // index forms no triangle: it stays in place, and the count is 7 / 3 = 2.
    EXPECT_EQ(indices(bufferOf(mesh)), (std::vector<u16>{0, 2, 1, 3, 5, 4, 6}));
    EXPECT_EQ(m.getPolyCount(mesh), 2);

    bufferOf(mesh)->Vertices[3].Color = video::SColor(0x11223344);
    m.setVertexColorAlpha(mesh, 300);
    // Only the low 8 bits of the alpha fit, so 300 becomes 300 - 256 = 44, while the other colour
    // channels stay.
    EXPECT_EQ(bufferOf(mesh)->Vertices[3].Color.getAlpha(), 44u);
    EXPECT_EQ(bufferOf(mesh)->Vertices[3].Color.getRed(), 0x22u);
    EXPECT_EQ(bufferOf(mesh)->Vertices[0].Color.getAlpha(), 44u);

    // A two-coordinate buffer gets the colour at the same place of its larger records.
    SMeshBufferLightMap* lm = new SMeshBufferLightMap();
    lm->Vertices.push_back(video::S3DVertex2TCoords(vertex(0, 0, 0)));
    lm->Vertices.push_back(video::S3DVertex2TCoords(vertex(1, 0, 0)));
    mesh->addMeshBuffer(lm);
    lm->drop();
    m.setVertexColors(mesh, video::SColor(0xff00ff00));
    EXPECT_EQ(lm->Vertices[1].Color, video::SColor(0xff00ff00));
    EXPECT_EQ(bufferOf(mesh)->Vertices[6].Color, video::SColor(0xff00ff00));
    // An intact position shows that the writes kept to the colour field when stepping through
    // records of another size.
    EXPECT_EQ(lm->Vertices[1].Pos, core::vector3df(1, 0, 0));
    mesh->drop();
}

TEST(MeshManipulator, RecalculatesFlatAndSmoothNormalsThroughSharedIndicesOnly)
{
    CMeshManipulator m;
    // Two triangles folded along the shared edge (0,0,0)-(0,0,1).
    const std::vector<video::S3DVertex> shared = {vertex(0, 0, 0), vertex(0, 0, 1), vertex(1, 0, 0), vertex(0, 1, 0)};
    // For indices a, b, c the normal points along (c - a) x (b - a): here (1, 0, 0) x (0, 0, 1) =
    // (0, -1, 0). Swapping two indices would turn it round.
    const core::vector3df down(0, -1, 0);   // face normal of 0, 1, 2
    const core::vector3df left(-1, 0, 0);   // face normal of 0, 3, 1
    SMesh* mesh = querytest::makeMesh(shared, {0, 1, 2, 0, 3, 1});
    m.recalculateNormals(mesh, false, false);
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[2].Normal, down));
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[0].Normal, left)); // the last triangle wins

    m.recalculateNormals(mesh, true, false);
    // Vertices 0 and 1 belong to both triangles and get the normalised sum, about (-0.71, -0.71,
    // 0). Vertex 2 belongs to one and keeps its face normal.
    const core::vector3df sum = (down + left).normalize();
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[0].Normal, sum));
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[1].Normal, sum));
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[2].Normal, down));
    mesh->drop();

    // The same geometry with its own copies of the edge keeps separate normals.
    SMesh* split = querytest::makeMesh({vertex(0, 0, 0), vertex(0, 0, 1), vertex(1, 0, 0), vertex(0, 0, 0),
                                        vertex(0, 1, 0), vertex(0, 0, 1)},
                                       {0, 1, 2, 3, 4, 5});
    // Vertices 0 and 3 share a position but not an index. Smoothing goes by index, so neither sees
    // the other's triangle.
    m.recalculateNormals(split, true, true);
    EXPECT_TRUE(near(bufferOf(split)->Vertices[0].Normal, down));
    EXPECT_TRUE(near(bufferOf(split)->Vertices[3].Normal, left));
    split->drop();
}

TEST(MeshManipulator, AngleWeightedNormalsOfACubePointAlongItsDiagonalsWhateverTheRotation)
{
    CMeshManipulator m;
    const core::vector3df rotations[] = {{0, 0, 0}, {0.3f, 1.1f, -0.7f}, {2.f, 0.f, 0.5f}};
    for (const core::vector3df& r : rotations) {
        SMesh* cube = makeCube();
        core::matrix4 rot;
        rot.setRotationRadians(r);
        m.transform(cube, rot);
        // A cube corner meets three faces, but some of them through two triangles. Weighting by
        // angle lets each face count 90 degrees, either whole or as 45 + 45, so the sum stays on
        // the diagonal; without it a split face would pull the normal to its side.
        m.recalculateNormals(cube, true, true);
        for (u32 i = 0; i < 8; ++i) {
            const video::S3DVertex& v = bufferOf(cube)->Vertices[i];
            core::vector3df diagonal = v.Pos;
            diagonal.normalize();
            // Outward or inward depending on the winding; along the diagonal either way.
            EXPECT_NEAR(std::fabs(v.Normal.dotProduct(diagonal)), 1.f, 1e-4f) << "corner " << i;
        }
        cube->drop();
    }
}

TEST(MeshManipulator, ScalesAndTransformsPositionsNormalsAndBoxes)
{
    CMeshManipulator m;
    SMesh* mesh = querytest::makeMesh({vertex(-1, 0, 0), vertex(1, 2, 0), vertex(0, 0, 3)}, {0, 1, 2});
    SMeshBuffer* empty = new SMeshBuffer();
    empty->BoundingBox = core::aabbox3df(5, 5, 5, 6, 6, 6);
    mesh->addMeshBuffer(empty);
    empty->drop();

    m.scale(mesh, core::vector3df(2, 1, 1));
    EXPECT_EQ(bufferOf(mesh)->BoundingBox, core::aabbox3df(-2, 0, 0, 2, 2, 3));
    EXPECT_EQ(empty->BoundingBox, core::aabbox3df(-1, -1, -1, 1, 1, 1));
    // The mesh box is the union of its buffers' boxes. The lower bounds of -1 in y and z come from
    // the buffer without vertices, whose old box of 5 to 6 was replaced by scale.
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-2, -1, -1, 2, 2, 3));
    EXPECT_EQ(bufferOf(mesh)->Vertices[0].Normal, core::vector3df(0, 1, 0));

    core::matrix4 move;
    move.setTranslation(core::vector3df(10, 0, 0));
    m.transform(mesh, move);
    EXPECT_EQ(bufferOf(mesh)->Vertices[1].Pos, core::vector3df(12, 2, 0));
    EXPECT_EQ(bufferOf(mesh)->Vertices[1].Normal, core::vector3df(0, 1, 0));

    core::matrix4 twice;
    twice.setScale(core::vector3df(2, 2, 2));
    m.transform(mesh, twice);
    EXPECT_EQ(bufferOf(mesh)->Vertices[1].Pos, core::vector3df(24, 4, 0));
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[1].Normal, core::vector3df(0, 1, 0)));
    // The steps add up: x from -1 to 1 was doubled to -2 to 2, moved to 8 to 12 and doubled again
    // to 16 to 24. Normals take no part in the move and keep length 1 under the scale.
    EXPECT_EQ(bufferOf(mesh)->BoundingBox, core::aabbox3df(16, 0, 0, 24, 4, 6));
    EXPECT_EQ(empty->BoundingBox, core::aabbox3df(-1, -1, -1, 1, 1, 1)); // no vertices: left as it was

    SMesh none;
    m.scale(&none, core::vector3df(3, 3, 3));
    EXPECT_EQ(none.getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    mesh->drop();
}

TEST(MeshManipulator, ScalesTextureCoordinatesOfTheChosenLayer)
{
    CMeshManipulator m;
    SMesh* plain = querytest::makeMesh({vertex(0, 0, 0, 1, 2)}, {});
    // Layers count from 1. Plain vertices have a single layer, so asking for layer 2 changes
    // nothing, while layer 1 gives (1 x 3, 2 x 4) = (3, 8).
    m.scaleTCoords(plain, core::vector2df(3, 4), 2);
    EXPECT_EQ(bufferOf(plain)->Vertices[0].TCoords, core::vector2df(1, 2));
    m.scaleTCoords(plain, core::vector2df(3, 4), 1);
    EXPECT_EQ(bufferOf(plain)->Vertices[0].TCoords, core::vector2df(3, 8));
    plain->drop();

    SMesh mesh;
    SMeshBufferLightMap* lm = new SMeshBufferLightMap();
    lm->Vertices.push_back(video::S3DVertex2TCoords(0, 0, 0, video::SColor(0), 1, 1, 5, 6));
    mesh.addMeshBuffer(lm);
    lm->drop();
    m.scaleTCoords(&mesh, core::vector2df(2, 0.5f), 2);
    EXPECT_EQ(lm->Vertices[0].TCoords2, core::vector2df(10, 3));
    EXPECT_EQ(lm->Vertices[0].TCoords, core::vector2df(1, 1));
}

TEST(MeshManipulator, PlanarMappingProjectsOnThePlaneEachTriangleFacesMost)
{
    struct Case {
        const char* name;
        std::vector<video::S3DVertex> v;
        core::vector2df expect1; // coordinates of vertex 1 with resolution 0.5
    };
    // The largest part of the face normal picks the axis to leave out, and the other two, times
    // 0.5, become the coordinates. In the plane x = 3, vertex 1 at (3, 2, 4) uses y and z and
    // gives (1, 2). The tie has the normal (-6, 6, -2) up to sign, with x and y equally large; the
    // degenerate triangle has a zero normal. Both fall back to x and y, so (2, 4, 6) gives (1, 2).
    const Case cases[] = {
        {"plane x = 3", {vertex(3, 0, 0), vertex(3, 2, 4), vertex(3, 0, 6)}, {1, 2}},
        {"plane y = 1", {vertex(0, 1, 0), vertex(2, 1, 4), vertex(6, 1, 0)}, {1, 2}},
        {"plane z = 5", {vertex(0, 0, 5), vertex(2, 4, 5), vertex(6, 0, 5)}, {1, 2}},
        {"a tie takes x and y", {vertex(0, 0, 0), vertex(2, 4, 6), vertex(1, 1, 0)}, {1, 2}},
        {"degenerate takes x and y", {vertex(0, 0, 0), vertex(2, 4, 6), vertex(2, 4, 6)}, {1, 2}},
    };
    CMeshManipulator m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh* mesh = querytest::makeMesh(c.v, {0, 1, 2});
        m.makePlanarTextureMapping(mesh, 0.5f);
        EXPECT_EQ(bufferOf(mesh)->Vertices[1].TCoords, c.expect1);
        mesh->drop();
    }
}

TEST(MeshManipulator, CountsTrianglesOfMeshesAndAnimatedMeshes)
{
    CMeshManipulator m;
    std::vector<video::S3DVertex> v(3, vertex(0, 0, 0));
    SMesh* mesh = querytest::makeMesh(v, {0, 1, 2, 0, 1, 2, 0});
    EXPECT_EQ(m.getPolyCount(mesh), 2);
    // The cast picks one of the overloads for meshes and animated meshes, which a bare null would
    // leave ambiguous.
    EXPECT_EQ(m.getPolyCount((IMesh*)0), 0);
    SAnimatedMesh none;
    EXPECT_EQ(m.getPolyCount(&none), 0);
    SAnimatedMesh* animated = m.createAnimatedMesh(mesh, EAMT_OBJ);
    EXPECT_EQ(m.getPolyCount(animated), 2);
    EXPECT_EQ(animated->getMeshType(), EAMT_OBJ);
    EXPECT_EQ(animated->getBoundingBox(), mesh->getBoundingBox());
    // The animated mesh holds a reference to the mesh as its frame, so each of the two is dropped
    // on its own.
    EXPECT_EQ(mesh->getReferenceCount(), 2);
    animated->drop();
    mesh->drop();

    SAnimatedMesh* empty = m.createAnimatedMesh(0, EAMT_UNKNOWN);
    EXPECT_EQ(empty->getFrameCount(), 0u);
    // A null mesh adds no frame, and the box collapses to the origin.
    EXPECT_EQ(empty->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    empty->drop();
}

TEST(MeshManipulator, LeavesTrianglesWithMissingVerticesAlone)
{
    CMeshManipulator m;
    // Index 700 is far beyond the 3 vertices. The second triangle also names vertices 0 and 1, but
    // it must add nothing to them: the normal of vertex 0 stays that of the first triangle after
    // both the flat and the smooth pass.
    SMesh* mesh = querytest::makeMesh({vertex(0, 0, 0), vertex(0, 0, 1), vertex(1, 0, 0)}, {0, 1, 2, 0, 1, 700});
    m.recalculateNormals(mesh, false, false);
    m.recalculateNormals(mesh, true, true);
    m.makePlanarTextureMapping(mesh, 1.f);
    EXPECT_TRUE(near(bufferOf(mesh)->Vertices[0].Normal, core::vector3df(0, -1, 0)));
    mesh->drop();
}
