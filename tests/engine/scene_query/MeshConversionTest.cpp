/*
 * Checks the mesh manipulator's conversions, which leave the source mesh alone and return a new
 * one: plain copy, unshared vertices, second texture coordinates, tangents and welding. Most tests
 * build a small indexed mesh, convert it, and read the result through bufferOf, since the
 * interface of a buffer doesn't give its typed vertex array. Several conversions write one vertex
 * per index, so the quad of 4 vertices and 6 indices comes out with 6 vertices. The caller owns
 * source and result separately and drops both.
 */
#include "QueryTestSupport.h"

#include "CMeshManipulator.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;
using querytest::near;
using querytest::vertex;

namespace {

/// A unit quad in the plane y = 0 of 4 vertices and 6 indices, with texture
/// coordinates running along x (u) and z (v).
SMesh* makeQuad()
{
    return querytest::makeMesh({vertex(0, 0, 0, 0, 0), vertex(1, 0, 0, 1, 0), vertex(0, 0, 1, 0, 1),
                                vertex(1, 0, 1, 1, 1)},
                               {0, 1, 2, 2, 1, 3});
}

template <class T>
CMeshBuffer<T>* bufferOf(SMesh* mesh, u32 i = 0)
{
    // The cast is unchecked, so T must be the vertex type the buffer really has. The pointer is
    // borrowed from the mesh.
    return static_cast<CMeshBuffer<T>*>(mesh->getMeshBuffer(i));
}

} // namespace

TEST(MeshConversion, CopyIsTheOnlyOwnerOfItsBuffersAndKeepsEveryField)
{
    CMeshManipulator m;
    SMesh* mesh = makeQuad();
    SMeshBuffer* source = bufferOf<video::S3DVertex>(mesh);
    source->setHardwareMappingHint(EHM_STATIC);
    source->setDirty();
    source->Material.Shininess = 7.f;
    // With two holders on the source buffer, a copy that shared it or took over its count could
    // not show the count of 1 expected below.
    source->grab(); // held elsewhere too
    // This box is larger than the quad on purpose: the copy must take it over as it is, and a box
    // computed from the vertices would differ.
    mesh->setBoundingBox(core::aabbox3df(-5, -5, -5, 5, 5, 5));

    SMesh* copy = m.createMeshCopy(mesh);
    ASSERT_EQ(copy->getMeshBufferCount(), 1u);
    SMeshBuffer* b = bufferOf<video::S3DVertex>(copy);
    EXPECT_NE(b, source);
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_EQ(b->Vertices.size(), 4u);
    EXPECT_EQ(b->Indices.size(), 6u);
    EXPECT_EQ(b->Vertices[3].Pos, source->Vertices[3].Pos);
    EXPECT_EQ(b->getHardwareMappingHint_Vertex(), EHM_STATIC);
    EXPECT_EQ(b->getChangedID_Vertex(), source->getChangedID_Vertex());
    EXPECT_EQ(b->Material.Shininess, 7.f);
    EXPECT_EQ(b->BoundingBox, source->BoundingBox);
    EXPECT_EQ(copy->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));
    copy->drop();
    source->drop();
    mesh->drop();
    EXPECT_EQ(m.createMeshCopy(0), nullptr);
}

TEST(MeshConversion, UniquePrimitivesGiveEveryIndexItsOwnVertex)
{
    CMeshManipulator m;
    SMesh* mesh = makeQuad();
    SMesh* unique = m.createMeshUniquePrimitives(mesh);
    SMeshBuffer* b = bufferOf<video::S3DVertex>(unique);
    ASSERT_EQ(b->Vertices.size(), 6u);
    // Output vertices stand in index order, so the new indices are simply 0 to 5, and each
    // position is found by going through the source's index list. Corners 1 and 2 of the quad
    // appear twice.
    for (u16 i = 0; i < 6; ++i) {
        EXPECT_EQ(b->Indices[i], i);
        EXPECT_EQ(b->Vertices[i].Pos, bufferOf<video::S3DVertex>(mesh)->Vertices[bufferOf<video::S3DVertex>(mesh)->Indices[i]].Pos);
    }
    unique->drop();
    mesh->drop();

    // A grid whose 9 vertices are shared by 8 triangles: three vertices per triangle afterwards.
    SMesh* grid = querytest::makeFlatGrid(2, 1.f);
    ASSERT_EQ(grid->getMeshBuffer(0)->getVertexCount(), 9u);
    unique = m.createMeshUniquePrimitives(grid);
    EXPECT_EQ(unique->getMeshBuffer(0)->getVertexCount(), 3u * 8u);
    EXPECT_EQ(m.getPolyCount(unique), 8);
    unique->drop();
    grid->drop();

    // A triangle naming a vertex the buffer lacks is left out rather than read.
    SMesh* bad = querytest::makeMesh({vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 0, 1)}, {0, 1, 2, 0, 9, 1});
    unique = m.createMeshUniquePrimitives(bad);
    // Index 9 is beyond the 3 vertices. The whole second triangle goes, including its valid
    // corners 0 and 1, so only the first one's 3 vertices and 3 indices remain.
    EXPECT_EQ(bufferOf<video::S3DVertex>(unique)->Vertices.size(), 3u);
    EXPECT_EQ(bufferOf<video::S3DVertex>(unique)->Indices.size(), 3u);
    unique->drop();
    bad->drop();
}

TEST(MeshConversion, TwoCoordinateCopiesRepeatTheFirstCoordinatesAndDropNormals)
{
    CMeshManipulator m;
    SMesh* mesh = makeQuad();
    SMesh* two = m.createMeshWith2TCoords(mesh);
    SMeshBufferLightMap* b = bufferOf<video::S3DVertex2TCoords>(two);
    ASSERT_EQ(b->Vertices.size(), 6u);
    EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(b->Vertices[i].TCoords2, b->Vertices[i].TCoords);
        EXPECT_EQ(b->Vertices[i].Normal, core::vector3df(0, 0, 0));
        EXPECT_EQ(b->Indices[i], i);
    }
    // The last index names corner 3 of the quad, whose coordinates are (1, 1).
    EXPECT_EQ(b->Vertices[5].TCoords, core::vector2df(1, 1));
    two->drop();
    mesh->drop();
}

TEST(MeshConversion, TangentsOfAFlatQuadFollowItsTextureAxes)
{
    CMeshManipulator m;
    struct Case {
        bool recalculate, smooth, weighted;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recalculate << c.smooth << c.weighted);
        SMesh* mesh = makeQuad();
        // The tilted normal has length 1 and belongs to a corner that is used once, so it reaches
        // output vertex 0 only and shows whether normals were kept or computed.
        bufferOf<video::S3DVertex>(mesh)->Vertices[0].Normal.set(0.6f, 0.8f, 0); // kept unless recalculated
        SMesh* t = m.createMeshWithTangents(mesh, c.recalculate, c.smooth, c.weighted);
        SMeshBufferTangents* b = bufferOf<video::S3DVertexTangents>(t);
        ASSERT_EQ(b->Vertices.size(), 6u);
        for (u32 i = 0; i < 6; ++i) {
            const video::S3DVertexTangents& v = b->Vertices[i];
            EXPECT_TRUE(near(v.Tangent, core::vector3df(1, 0, 0))) << i << " " << v.Tangent;
            // The tangent runs with u along +x, but the binormal runs against v, which grows along
            // +z. This way tangent x binormal, (1, 0, 0) x (0, 0, -1), gives the normal (0, 1, 0).
            EXPECT_TRUE(near(v.Binormal, core::vector3df(0, 0, -1))) << i << " " << v.Binormal;
        }
        if (c.recalculate)
            EXPECT_TRUE(near(b->Vertices[0].Normal, core::vector3df(0, 1, 0))) << b->Vertices[0].Normal;
        else
            EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0.6f, 0.8f, 0));
        t->drop();
        mesh->drop();
    }
}

TEST(MeshConversion, CalculateTangentsMakesTheFrameRightHanded)
{
    core::vector3df first, second, third;
    CMeshManipulator::calculateTangents(first, second, third, core::vector3df(0, 0, 0), core::vector3df(1, 0, 0),
                                        core::vector3df(0, 0, 1), core::vector2df(0, 0), core::vector2df(1, 0),
                                        core::vector2df(0, 1));
    // The results come in the order normal, tangent, binormal, and the second crossed with the
    // third gives the first.
    EXPECT_TRUE(near(first, core::vector3df(0, 1, 0))) << first;
    EXPECT_TRUE(near(second, core::vector3df(1, 0, 0))) << second;
    EXPECT_TRUE(near(third, core::vector3df(0, 0, -1))) << third;
}

TEST(MeshConversion, SmoothTangentsSkipNearlyDegenerateTriangles)
{
    CMeshManipulator m;
    struct Case {
        f32 gap;
        bool contributes;
    };
    // The gap is the length of the triangle's edge along u. At 0.0000005 the triangle counts as
    // degenerate and adds nothing to the smoothed sum; at 0.00001 it still counts and gives a
    // tangent of usable length.
    const Case cases[] = {{0.0000005f, false}, {0.00001f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        SMesh* mesh = querytest::makeMesh({vertex(0, 0, 0, 0, 0), vertex(c.gap, 0, 0, 1, 0), vertex(0, 0, 1, 0, 1)},
                                          {0, 1, 2});
        SMesh* t = m.createMeshWithTangents(mesh, false, true, false);
        const core::vector3df tangent = bufferOf<video::S3DVertexTangents>(t)->Vertices[0].Tangent;
        EXPECT_EQ(tangent.getLength() > 0.5f, c.contributes) << tangent;
        t->drop();
        mesh->drop();
    }
}

TEST(MeshConversion, WeldingMergesOnlyVerticesEqualWithinTheTolerances)
{
    CMeshManipulator m;
    struct Case {
        const char* name;
        video::S3DVertex second;
        u32 vertices;
    };
    const video::S3DVertex first = vertex(0, 0, 0, 0.5f, 0.5f);
    video::S3DVertex otherColour = vertex(0, 0, 0, 0.5f, 0.5f);
    otherColour.Color = video::SColor(0xff000000);
    video::S3DVertex otherNormal = vertex(0, 0, 0, 0.5f, 0.5f);
    otherNormal.Normal.set(0, 0.98f, 0);
    // The count is what remains of 3 vertices with a position tolerance of 0.01. That tolerance
    // covers positions only: a shift of 0.00001 in u keeps two vertices apart although their
    // positions are close enough, and so does another colour or a normal 0.02 too short.
    const Case cases[] = {
        {"0.005 apart", vertex(0.005f, 0, 0, 0.5f, 0.5f), 2},
        {"0.02 apart", vertex(0.02f, 0, 0, 0.5f, 0.5f), 3},
        {"texture coordinates 0.00001 apart", vertex(0.005f, 0, 0, 0.50001f, 0.5f), 3},
        {"another colour", otherColour, 3},
        {"normal beyond the tolerance", otherNormal, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vertex 2 matches vertex 0 or not; vertex 1 is far away.
        SMesh* mesh = querytest::makeMesh({first, vertex(5, 5, 5), c.second}, {0, 1, 2, 2, 1, 0});
        SMesh* welded = m.createMeshWelded(mesh, 0.01f);
        SMeshBuffer* b = bufferOf<video::S3DVertex>(welded);
        EXPECT_EQ(b->Vertices.size(), c.vertices);
        EXPECT_EQ(b->Vertices[0].Pos, first.Pos); // the first of a group is kept
        const std::vector<u16> idx(b->Indices.const_pointer(), b->Indices.const_pointer() + b->Indices.size());
        // When vertex 2 merges into vertex 0, its uses are redirected and the list 0, 1, 2, 2, 1,
        // 0 becomes 0, 1, 0, 0, 1, 0. Otherwise the indices stay as they were.
        if (c.vertices == 2)
            EXPECT_EQ(idx, (std::vector<u16>{0, 1, 0, 0, 1, 0}));
        else
            EXPECT_EQ(idx, (std::vector<u16>{0, 1, 2, 2, 1, 0}));
        welded->drop();
        mesh->drop();
    }
}

TEST(MeshConversion, WeldingLeavesOutUnsupportedBuffersAndKeepsTheRest)
{
    CMeshManipulator m;
    SMesh* mesh = makeQuad();
    querytest::ComponentArrayBuffer* arrays = new querytest::ComponentArrayBuffer();
    mesh->addMeshBuffer(arrays);
    arrays->drop();
    SMeshBufferTangents* tangents = new SMeshBufferTangents();
    const video::S3DVertexTangents plain(core::vector3df(0, 0, 0), core::vector3df(0, 1, 0), video::SColor(0),
                                         core::vector2df(0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
    tangents->Vertices.push_back(plain);
    tangents->Vertices.push_back(plain);
    tangents->Vertices[1].Tangent.set(1, 0, 0);
    mesh->addMeshBuffer(tangents);
    tangents->drop();

    SMesh* welded = m.createMeshWelded(mesh, 0.1f);
    // Three buffers went in. The component array buffer has no counterpart in the result, so the
    // buffers after it move up and the tangent buffer is now number 1.
    ASSERT_EQ(welded->getMeshBufferCount(), 2u);
    EXPECT_EQ(welded->getMeshBuffer(0)->getVertexCount(), 4u);
    EXPECT_EQ(welded->getMeshBuffer(1)->getVertexType(), video::EVT_TANGENTS);
    // Both vertices agree in all but the tangent, so welding has to compare that field too.
    EXPECT_EQ(welded->getMeshBuffer(1)->getVertexCount(), 2u); // the tangents differ
    welded->drop();
    mesh->drop();
}
