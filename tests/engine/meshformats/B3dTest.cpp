// Blitz3D models: chunks and their nesting, node transforms applied to
// vertices, texture coordinate sets, brushes into materials and textures,
// shared vertices, weights and keys, a posed frame, and files whose chunks
// or numbers do not fit.

#include <gtest/gtest.h>

#include <functional>

#include "B3dWriter.h"
#include "CB3DMeshFileLoader.h"
#include "CSkinnedMesh.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::B3dBrush;
using fixtures::B3dChunk;
using fixtures::B3dTexture;

namespace {

using Joint = scene::ISkinnedMesh::SJoint;

/// Three vertices with one texture coordinate set of two values.
B3dChunk triangleVertices()
{
    // A record is three position values and two texture values, since flags 0 add neither a normal
    // nor a colour. The corners lie at the origin, one unit along x and one along y, which the
    // positions expected in the tests build on.
    return fixtures::b3dVrts(0, 1, 2, {{0, 0, 0, 0.f, 0.5f}, {1, 0, 0, 1.f, 0.5f}, {0, 1, 0, 0.f, 1.f}});
}

/// A node "root" at `position` holding a mesh of one triangle.
std::vector<B3dChunk> oneTriangle(std::array<float, 3> position = {0, 0, 0}, int32_t brush = -1)
{
    return {fixtures::b3dNode("root", position, {fixtures::b3dMesh(brush, {triangleVertices(), fixtures::b3dTris(-1, {{0, 1, 2}})})})};
}

/// A scene manager over a texture driver, whose loader is the one tested.
struct B3dFixture {
    // Members are built in the order of their declaration below: the driver first, because the
    // scene manager takes its address, then the manager, which the loader takes. The manager is
    // dropped in the destructor body, while the driver still exists.
    B3dFixture() : Smgr(new scene::CSceneManager(&Driver, 0, 0, 0, 0)), Loader(Smgr) {}
    ~B3dFixture() { Smgr->drop(); }
    scene::CSkinnedMesh* load(const std::vector<B3dChunk>& chunks, const char* name = "art/model.b3d")
    {
        return loadBytes(fixtures::makeB3d(chunks), name);
    }
    scene::CSkinnedMesh* loadBytes(const fixtures::Bytes& bytes, const char* name = "art/model.b3d")
    {
        // The caller owns the returned mesh and drops it. A refused file gives null, which the
        // cast keeps. The file name sets the folder for textures and appears in log lines.
        io::IReadFile* file = memoryFile(asString(bytes), name);
        scene::IAnimatedMesh* mesh = Loader.createMesh(file);
        file->drop();
        return static_cast<scene::CSkinnedMesh*>(mesh);
    }
    TextureDriver Driver;
    scene::CSceneManager* Smgr;
    scene::CB3DMeshFileLoader Loader;
};

scene::SSkinMeshBuffer* buffer(scene::CSkinnedMesh* mesh, u32 i = 0)
{
    return mesh->getMeshBuffers()[i];
}

} // namespace

TEST(B3dLoader, TakesNamesContainingItsExtension)
{
    // Neither the extension check nor the call with a null file needs a scene manager.
    scene::CB3DMeshFileLoader loader(nullptr);
    EXPECT_TRUE(loader.isALoadableFileExtension("art/model.b3d"));
    EXPECT_FALSE(loader.isALoadableFileExtension("art/model.b3"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(B3dLoader, NodeTransformsVerticesAndComputesNormals)
{
    B3dFixture fx;
    RecordingLogger log;
    // The child node doubles and the parent moves by (10, 0, 0).
    B3dChunk child = fixtures::b3dNode("child", {0, 0, 0}, oneTriangle()[0].children, {2, 2, 2});
    scene::CSkinnedMesh* mesh = fx.load({fixtures::b3dNode("root", {10, 0, 0}, {child})});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    ASSERT_EQ(mesh->getAllJoints().size(), 2u);
    EXPECT_EQ(mesh->getAllJoints()[0]->Name, "root");
    ASSERT_EQ(mesh->getAllJoints()[0]->Children.size(), 1u);
    EXPECT_EQ(mesh->getAllJoints()[1]->GlobalMatrix.getTranslation(), core::vector3df(10, 0, 0));
    EXPECT_EQ(mesh->getAllJoints()[1]->AnimatedScale, core::vector3df(2, 2, 2));

    scene::SSkinMeshBuffer* b = buffer(mesh);
    ASSERT_EQ(b->getVertexCount(), 3u);
    EXPECT_EQ(b->getVertexType(), video::EVT_STANDARD);
    // Vertex 1 starts at (1, 0, 0), is doubled by the child to (2, 0, 0) and then moved by the
    // parent to (12, 0, 0). Moving before scaling would give (22, 0, 0).
    EXPECT_EQ(b->StandardVertices[1].Pos, core::vector3df(12, 0, 0));
    EXPECT_EQ(b->StandardVertices[2].Pos, core::vector3df(10, 2, 0));
    EXPECT_EQ(b->StandardVertices[1].TCoords, core::vector2df(1.f, 0.5f));
    EXPECT_EQ(b->StandardVertices[0].Color, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + 3), (std::vector<u16>{0, 1, 2}));
    // No normals in the file: the face's (b x a), normalised.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(b->StandardVertices[i].Normal, core::vector3df(0, 0, -1));
    EXPECT_TRUE(log.Lines.empty());
    mesh->drop();
}

TEST(B3dLoader, VertexNormalsAndColoursFromTheFile)
{
    B3dFixture fx;
    // Flags 3: a normal and a colour per vertex; the node doubles, which the
    // normals keep (directions are not renormalised).
    B3dChunk vrts = fixtures::b3dVrts(3, 0, 0,
                                      {{0, 0, 0, 0, 0, 1, 1, 0.5f, 0, 0.25f},
                                       {1, 0, 0, 0, 1, 0, 1, 1, 1, 1},
                                       {0, 1, 0, 1, 0, 0, -1, 2, 0, 1}});
    scene::CSkinnedMesh* mesh = fx.load({fixtures::b3dNode(
        "root", {0, 0, 0}, {fixtures::b3dMesh(-1, {vrts, fixtures::b3dTris(-1, {{0, 1, 2}})})}, {2, 2, 2})});
    ASSERT_TRUE(mesh);
    scene::SSkinMeshBuffer* b = buffer(mesh);
    EXPECT_EQ(b->StandardVertices[0].Normal, core::vector3df(0, 0, 2));
    EXPECT_EQ(b->StandardVertices[1].Normal, core::vector3df(0, 2, 0));
    // The file stores red, green, blue, alpha, while SColor takes alpha first. 0.25 x 255 = 63.75
    // is cut to 63, and 127.5 to 127.
    EXPECT_EQ(b->StandardVertices[0].Color, video::SColor(63, 255, 127, 0));
    // Negative channels give 0; 2 x 255 = 510 keeps its low 8 bits (254).
    EXPECT_EQ(b->StandardVertices[2].Color, video::SColor(255, 0, 254, 0));
    EXPECT_EQ(b->StandardVertices[0].TCoords, core::vector2df(0, 0));
    mesh->drop();
}

TEST(B3dLoader, TextureCoordinateSets)
{
    struct Case {
        const char* what;
        int32_t sets, size;
        bool loads;
        video::E_VERTEX_TYPE type;
        core::vector2df first, second; // of vertex 0 (second only for two-coordinate vertices)
    };
    // At most two sets of at most three values are accepted. A single value is not enough for a
    // coordinate pair and leaves (0, 0); a third value is read past and dropped. Two sets need the
    // vertex type with a second pair.
    const Case cases[] = {
        {"no set", 0, 0, true, video::EVT_STANDARD, {0, 0}, {0, 0}},
        {"one set of one value", 1, 1, true, video::EVT_STANDARD, {0, 0}, {0, 0}},
        {"one set of two", 1, 2, true, video::EVT_STANDARD, {0.1f, 0.2f}, {0, 0}},
        {"one set of three", 1, 3, true, video::EVT_STANDARD, {0.1f, 0.2f}, {0, 0}},
        {"two sets of two", 2, 2, true, video::EVT_2TCOORDS, {0.1f, 0.2f}, {0.3f, 0.4f}},
        {"three sets", 3, 2, false, video::EVT_STANDARD, {}, {}},
        {"sets of four", 1, 4, false, video::EVT_STANDARD, {}, {}},
        {"negative set count", -1, 2, false, video::EVT_STANDARD, {}, {}},
        {"negative set size", 1, -2, false, video::EVT_STANDARD, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<float>> vertices;
        for (int v = 0; v < 3; ++v) {
            std::vector<float> record = {float(v), float(v == 2), 0};
            // Vertex 0 gets 0.1, 0.2, 0.3 and so on, so a value shows which slot it was read from;
            // the other vertices get zeros. A negative product counts as 0, so the rows with a
            // negative number have plain position records.
            for (int i = 0; i < std::max(0, c.sets * c.size); ++i)
                record.push_back(v == 0 ? 0.1f * float(i + 1) : 0.f);
            vertices.push_back(record);
        }
        B3dFixture fx;
        RecordingLogger log;
        scene::CSkinnedMesh* mesh = fx.load({fixtures::b3dNode(
            "root", {0, 0, 0},
            {fixtures::b3dMesh(-1, {fixtures::b3dVrts(0, c.sets, c.size, vertices), fixtures::b3dTris(-1, {{0, 1, 2}})})})});
        if (!c.loads) {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_EQ(log.Lines, std::vector<std::string>{"2 tex_coord_sets or tex_coord_set_size too big | art/model.b3d"});
            continue;
        }
        ASSERT_TRUE(mesh);
        scene::SSkinMeshBuffer* b = buffer(mesh);
        EXPECT_EQ(b->getVertexType(), c.type);
        EXPECT_EQ(b->getVertex(0)->TCoords, c.first);
        if (c.type == video::EVT_2TCOORDS) {
            EXPECT_EQ(b->TwoTCoordVertices[0].TCoords2, c.second);
            EXPECT_EQ(b->TwoTCoordVertices[1].TCoords2, core::vector2df(0, 0));
        }
        mesh->drop();
    }
}

TEST(B3dLoader, BrushesIntoMaterials)
{
    struct Case {
        const char* what;
        std::vector<B3dTexture> textures;
        // How many texture numbers the chunk states per brush. The loader reads that many from a
        // brush, and -1 in a place means no texture there.
        int32_t textureCount;
        B3dBrush brush;
        video::E_MATERIAL_TYPE type;
        std::vector<const char*> layers; // texture names of layers 0 and 1 ("" for none)
        bool lighting, zwrite;
    };
    // An entry holds name, flags, blend mode and scale. Blend 2 on the second texture gives
    // EMT_LIGHTMAP, and 5 gives EMT_LIGHTMAP_M2.
    const B3dTexture plain{"tex/a.png", 1, 2, {1, 1}};
    const B3dTexture second{"b.png", 1, 2, {1, 1}};
    const B3dTexture times2{"b.png", 1, 5, {1, 1}};
    auto brush = [](float alpha, std::vector<int32_t> textures, int32_t fx = 0) {
        B3dBrush b;
        b.rgba[3] = alpha;
        b.textures = std::move(textures);
        b.fx = fx;
        return b;
    };
    // Flag 0x10000 exchanges layers 0 and 1. With two numbers, the texture moved to layer 1 leaves
    // a gap that is closed again, which gives layer 0 and EMT_SOLID. With one number the gap
    // stays, so the result is a lightmap with an empty layer 0.
    auto flagged = [](int32_t flags) { return B3dTexture{"a.png", flags, 2, {1, 1}}; };
    // An alpha of 0.5 wins over the texture count, so two textures then give vertex alpha with
    // lighting on and depth writes off. At alpha 1, two textures give a lightmap with lighting
    // off, and for one texture its flags decide.
    const std::vector<Case> cases = {
        {"alpha 0.5, no texture", {}, 0, brush(0.5f, {}), video::EMT_TRANSPARENT_VERTEX_ALPHA, {"", ""}, true, false},
        {"one plain texture", {plain}, 1, brush(1, {0}), video::EMT_SOLID, {"art/a.png", ""}, true, true},
        {"two textures", {plain, second}, 2, brush(1, {0, 1}), video::EMT_LIGHTMAP, {"art/a.png", "art/b.png"}, false,
         true},
        {"second texture blends times two", {plain, times2}, 2, brush(1, {0, 1}), video::EMT_LIGHTMAP_M2,
         {"art/a.png", "art/b.png"}, false, true},
        {"two textures, alpha 0.5", {plain, second}, 2, brush(0.5f, {0, 1}), video::EMT_TRANSPARENT_VERTEX_ALPHA,
         {"art/a.png", "art/b.png"}, true, false},
        {"alpha texture", {flagged(2)}, 1, brush(1, {0}), video::EMT_TRANSPARENT_ALPHA_CHANNEL, {"art/a.png", ""}, true,
         false},
        {"masked texture", {flagged(4)}, 1, brush(1, {0}), video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, {"art/a.png", ""},
         true, true},
        {"sphere map", {flagged(0x40)}, 1, brush(1, {0}), video::EMT_SPHERE_MAP, {"art/a.png", ""}, true, true},
        {"cube map", {flagged(0x80)}, 1, brush(1, {0}), video::EMT_SPHERE_MAP, {"art/a.png", ""}, true, true},
        {"second set swapped, gap closed", {flagged(0x10000)}, 2, brush(1, {0, -1}), video::EMT_SOLID,
         {"art/a.png", ""}, true, true},
        {"second set swapped, one number: a two-texture brush", {flagged(0x10000)}, 1, brush(1, {0}),
         video::EMT_LIGHTMAP, {"", "art/a.png"}, false, true},
        {"gap closed", {plain}, 3, brush(1, {-1, -1, 0}), video::EMT_SOLID, {"art/a.png", ""}, true, true},
        {"number past the textures", {plain}, 1, brush(1, {4}), video::EMT_SOLID, {"", ""}, true, true},
        {"full-bright", {}, 0, brush(1, {}, 1), video::EMT_SOLID, {"", ""}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B3dFixture fx;
        // Names the textures the driver can supply. The paths start with art/ because the model is
        // art/model.b3d and textures are looked for beside it, so tex/a.png is found as art/a.png.
        fx.Driver.Present = {"art/a.png", "art/b.png"};
        scene::CSkinnedMesh* mesh =
            fx.load({fixtures::b3dTexs(c.textures), fixtures::b3dBrus(c.textureCount, {c.brush}), oneTriangle({0, 0, 0}, 0)[0]});
        ASSERT_TRUE(mesh);
        const video::SMaterial& m = buffer(mesh)->Material;
        EXPECT_EQ(m.getMaterialType(), c.type);
        // An empty name in the row means that the layer must be null; otherwise it must be the
        // very texture object the driver made.
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(m.getTexture(i), *c.layers[i] ? fx.Driver.Made[c.layers[i]] : nullptr) << "layer " << i;
        EXPECT_EQ(m.getFlag(video::EMF_LIGHTING), c.lighting);
        EXPECT_EQ(m.getFlag(video::EMF_ZWRITE_ENABLE), c.zwrite);
        mesh->drop();
    }
}

TEST(B3dLoader, BrushColoursEffectsAndTextureOptions)
{
    B3dFixture fx;
    fx.Driver.Present = {"art/a.png"};
    B3dBrush b;
    // Colours are cut to whole numbers: 0.5 gives 127, the negative value gives 0 and 1 gives 255.
    b.rgba[0] = 0.5f, b.rgba[1] = -1.f, b.rgba[2] = 1.f, b.rgba[3] = 1.f;
    b.shininess = 12.5f;
    // These two bits turn off Gouraud shading and back-face culling. Lighting stays on, since the
    // lowest bit, full-bright in the table of the test above, is clear.
    b.fx = 4 | 0x10;
    b.textures = {0};
    // Sets a known start and then clears the record, so that Options holds just the changes the
    // loader makes and undoes.
    fx.Driver.setOption(video::EDO_CREATE_MIP_MAPS, true);
    fx.Driver.setOption(video::EDO_ALWAYS_32_BIT, false);
    fx.Driver.Options.clear();
    scene::CSkinnedMesh* mesh = fx.load(
        {fixtures::b3dTexs({{"c:\\maps\\a.png", 1 | 0x10 | 0x20, 2, {1, 1}}}), fixtures::b3dBrus(1, {b}), oneTriangle({0, 0, 0}, 0)[0]});
    ASSERT_TRUE(mesh);
    const video::SMaterial& m = buffer(mesh)->Material;
    EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 127, 0, 255));
    EXPECT_EQ(m.getAmbientColor(), m.getDiffuseColor());
    EXPECT_FLOAT_EQ(m.getShininess(), 12.5f);
    EXPECT_FALSE(m.getFlag(video::EMF_GOURAUD_SHADING));
    EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_TRUE(m.getFlag(video::EMF_LIGHTING));
    // Only the file name of the stored path, found beside the model.
    EXPECT_EQ(fx.Driver.Asked, std::vector<std::string>{"art/a.png"});
    video::ITexture* t = fx.Driver.Made["art/a.png"];
    // The bits 0x10 and 0x20 in the texture flags clamp the two directions.
    EXPECT_EQ(t->getWrapS(), video::ETW_CLAMP);
    EXPECT_EQ(t->getWrapT(), video::ETW_CLAMP);
    // 32-bit on, mip maps as the entry says (flag 8 clear), then both back.
    EXPECT_EQ(fx.Driver.Options, (std::vector<std::string>{"2+", "16-", "16+", "2-"}));
    mesh->drop();
}

TEST(B3dLoader, TooManyTexturesWarnsOncePerFile)
{
    B3dFixture fx;
    B3dBrush b;
    // Six texture numbers, with the one real texture in fifth place, past what one material takes.
    // Two brushes share this fault and both files go through one loader, so one line per file
    // shows that the warning is remembered within a load and reset for the next.
    b.textures = {-1, -1, -1, -1, 0, -1};
    RecordingLogger log;
    for (int file = 0; file < 2; ++file) {
        scene::CSkinnedMesh* mesh = fx.load({fixtures::b3dTexs({{"a.png", 1, 2, {1, 1}}}), fixtures::b3dBrus(6, {b, b})});
        ASSERT_TRUE(mesh);
        mesh->drop();
    }
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"1 Too many textures used in one material | art/model.b3d",
                                                   "1 Too many textures used in one material | art/model.b3d"}));
}

TEST(B3dLoader, BrushOfTheTriangleChunkShadesItsNewVertices)
{
    B3dFixture fx;
    B3dBrush b;
    b.rgba[3] = 0.5f;
    b.textures = {0};
    // The mesh has no brush and the triangle chunk has brush 0, so colour and texture scale reach
    // the vertices through the triangle chunk alone.
    B3dChunk mesh = fixtures::b3dMesh(-1, {triangleVertices(), fixtures::b3dTris(0, {{0, 1, 2}})});
    scene::CSkinnedMesh* m = fx.load(
        {fixtures::b3dTexs({{"a.png", 1, 2, {2, 4}}}), fixtures::b3dBrus(1, {b}), fixtures::b3dNode("root", {0, 0, 0}, {mesh})});
    ASSERT_TRUE(m);
    const video::S3DVertex& v = buffer(m)->StandardVertices[1];
    EXPECT_EQ(v.Color.getAlpha(), 127u);
    EXPECT_EQ(v.TCoords, core::vector2df(2.f, 2.f)); // (1, 0.5) scaled by (2, 4)
    EXPECT_EQ(buffer(m)->Material.getMaterialType(), video::EMT_TRANSPARENT_VERTEX_ALPHA);
    m->drop();
}

TEST(B3dLoader, VertexSharedByTwoTriangleChunks)
{
    B3dFixture fx;
    RecordingLogger log;
    // Two triangle chunks give two buffers, though neither has a brush. Vertices enter a buffer in
    // the order the corners name them: {2, 1, 0} makes base vertex 2 the buffer's vertex 0, so the
    // indices come out as 0, 1, 2 and the first position is (0, 1, 0).
    B3dChunk mesh = fixtures::b3dMesh(-1, {triangleVertices(), fixtures::b3dTris(-1, {{0, 1, 2}}), fixtures::b3dTris(-1, {{2, 1, 0}})});
    scene::CSkinnedMesh* m = fx.load({fixtures::b3dNode("root", {0, 0, 0}, {mesh})});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->getMeshBuffers().size(), 2u);
    EXPECT_EQ(buffer(m, 0)->getVertexCount(), 3u);
    EXPECT_EQ(buffer(m, 1)->getVertexCount(), 3u);
    EXPECT_EQ(std::vector<u16>(buffer(m, 1)->Indices.pointer(), buffer(m, 1)->Indices.pointer() + 3),
              (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(buffer(m, 1)->StandardVertices[0].Pos, core::vector3df(0, 1, 0));
    // Three vertices are shared, but the warning is given once.
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 B3dMeshLoader: Warning, different meshbuffers linking to the same "
                                                  "vertex, this will cause problems with animated meshes"});
    m->drop();
}

TEST(B3dLoader, ComputedNormalsGoBackToTheirOwnBaseVertices)
{
    // Buffer A takes base vertices 3, 1, 2 (in that order); its normals go
    // back to those. Buffer B then starts base vertex 0 from its own zero
    // normal, so its face normal (0, 1, 0) stands alone.
    B3dFixture fx;
    B3dChunk vrts = fixtures::b3dVrts(0, 0, 0, {{0, 0, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    B3dChunk mesh = fixtures::b3dMesh(-1, {vrts, fixtures::b3dTris(-1, {{3, 1, 2}}), fixtures::b3dTris(-1, {{0, 1, 2}})});
    scene::CSkinnedMesh* m = fx.load({fixtures::b3dNode("root", {0, 0, 0}, {mesh})});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->getMeshBuffers().size(), 2u);
    // Corners (0, 1, 0), (0, 0, 0), (1, 0, 0) give the edges a = (0, -1, 0) and b = (1, -1, 0)
    // from the first corner, and b x a is (0, 0, -1).
    expectNear(buffer(m, 0)->StandardVertices[0].Normal, core::vector3df(0, 0, -1));
    // Here a = (0, 0, -5) and b = (1, 0, -5), so b x a is (0, 5, 0), of length 1 once normalised.
    // A normal sent back to the wrong base vertex would tilt it.
    expectNear(buffer(m, 1)->StandardVertices[0].Normal, core::vector3df(0, 1, 0));
    // Vertices 1 and 2 carry buffer A's normal into buffer B.
    const f32 h = std::sqrt(0.5f);
    // (0, 0, -1) plus (0, 1, 0) is (0, 1, -1); normalised, that is about (0, 0.707, -0.707).
    expectNear(buffer(m, 1)->StandardVertices[1].Normal, core::vector3df(0, h, -h));
    m->drop();
}

TEST(B3dLoader, UnknownChunksAreSkipped)
{
    B3dFixture fx;
    RecordingLogger log;
    B3dChunk odd{"ODDS", {1, 2, 3, 4, 5}, {}};
    std::vector<B3dChunk> chunks = oneTriangle();
    // The unknown chunk goes to the front of the node, of its mesh and of the file. An insertion
    // shifts what follows by one: the mesh is then children[1], and after the last insertion the
    // root node is chunks[1].
    chunks[0].children.insert(chunks[0].children.begin(), odd);
    chunks[0].children[1].children.insert(chunks[0].children[1].children.begin(), odd);
    chunks.insert(chunks.begin(), odd);
    // A chunk the loader knows, so it adds no line to the three expected ones.
    B3dChunk anim{"ANIM", {}, {}};
    fixtures::b3dInt(anim.fields, 0);
    fixtures::b3dInt(anim.fields, 10);
    fixtures::b3dFloat(anim.fields, 30.f);
    chunks[1].children.push_back(anim);
    scene::CSkinnedMesh* m = fx.load(chunks);
    ASSERT_TRUE(m);
    EXPECT_EQ(buffer(m)->getVertexCount(), 3u);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"0 Unknown chunk found in mesh base - skipping",
                                                   "0 Unknown chunk found in node chunk - skipping",
                                                   "0 Unknown chunk found in mesh - skipping"}));
    m->drop();
}

TEST(B3dLoader, KeysAndWeights)
{
    B3dFixture fx;
    RecordingLogger log;
    std::vector<B3dChunk> chunks = oneTriangle();
    // The mesh has vertices 0 to 2. The numbers 9 and -1 match none: their weights are kept but
    // point to vertex 0, with one log line each.
    chunks[0].children.push_back(fixtures::b3dBone({{2, 0.75f}, {9, 0.5f}, {-1, 0.25f}}));
    // Flags 7 give ten values per key: three for position, three for scale and four for rotation.
    // The file's keys, at frames 4 and 8, end up at places 1 and 2 of the finished lists.
    chunks[0].children.push_back(
        fixtures::b3dKeys(7, {{4, {1, 2, 3, 2, 2, 2, 1, 0, 0, 0}}, {8, {0, 0, 0, 1, 1, 1, 0, 0, 1, 0}}}));
    scene::CSkinnedMesh* m = fx.load(chunks);
    ASSERT_TRUE(m);
    Joint* j = m->getAllJoints()[0];
    // The finished mesh puts a copy of each list's first key at frame 0.
    ASSERT_EQ(j->PositionKeys.size(), 3u);
    ASSERT_EQ(j->ScaleKeys.size(), 3u);
    ASSERT_EQ(j->RotationKeys.size(), 3u);
    EXPECT_FLOAT_EQ(j->PositionKeys[1].Frame, 4.f);
    EXPECT_FLOAT_EQ(j->ScaleKeys[1].Frame, 4.f);
    EXPECT_FLOAT_EQ(j->RotationKeys[2].Frame, 8.f);
    EXPECT_EQ(j->PositionKeys[1].Position, core::vector3df(1, 2, 3));
    EXPECT_EQ(j->ScaleKeys[1].Scale, core::vector3df(2, 2, 2));
    // Stored w, x, y, z.
    EXPECT_EQ(j->RotationKeys[2].Rotation, core::quaternion(0, 1, 0, 0));
    ASSERT_EQ(j->Weights.size(), 3u);
    EXPECT_EQ(j->Weights[0].VertexIndex, 2u);
    EXPECT_EQ(j->Weights[1].VertexIndex, 0u);
    EXPECT_EQ(log.Lines,
              std::vector<std::string>(2, "0 B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)"));
    m->drop();
}

TEST(B3dLoader, PosedFrameMovesWeightedVertices)
{
    // The joint moves from (0, 0, 0) at frame 0 to (10, 0, 0) at frame 10;
    // vertex 1 follows it fully, the others have no weight.
    B3dFixture fx;
    std::vector<B3dChunk> chunks = oneTriangle();
    chunks[0].children.push_back(fixtures::b3dBone({{1, 1.f}}));
    // With flags 1 a key holds a position and nothing else.
    chunks[0].children.push_back(fixtures::b3dKeys(1, {{0, {0, 0, 0}}, {10, {10, 0, 0}}}));
    scene::CSkinnedMesh* m = fx.load(chunks);
    ASSERT_TRUE(m);
    scene::SSkinMeshBuffer* b = static_cast<scene::SSkinMeshBuffer*>(m->getMesh(5)->getMeshBuffer(0));
    // Frame 5 is halfway, so the joint stands at (5, 0, 0) and carries vertex 1 from (1, 0, 0) to
    // (6, 0, 0).
    EXPECT_EQ(b->StandardVertices[1].Pos, core::vector3df(6, 0, 0));
    EXPECT_EQ(b->StandardVertices[2].Pos, core::vector3df(0, 1, 0));
    m->drop();
}

TEST(B3dLoader, RefusesOrLimitsChunksThatDoNotFit)
{
    const std::string truncated = "2 B3dMeshLoader: Loading failed. A chunk ends inside one of its records. | art/model.b3d";
    const std::string illegal = "2 Illegal vertex index found | art/model.b3d";
    struct Case {
        const char* what;
        std::function<fixtures::Bytes()> bytes;
        bool loads;
        // Left empty in rows that load, where the log is not compared.
        std::string line; // the one log line of a refusal
    };
    // The chunks are captured by value, because the bytes are built later, when the row runs and
    // the argument is gone.
    auto file = [](std::vector<B3dChunk> chunks) { return [chunks] { return fixtures::makeB3d(chunks); }; };
    auto withTris = [](std::vector<std::array<int32_t, 3>> tris) {
        return std::vector<B3dChunk>{fixtures::b3dNode("root", {0, 0, 0}, {fixtures::b3dMesh(-1, {triangleVertices(), fixtures::b3dTris(-1, tris)})})};
    };
    // The loop wraps the leaf 300 times, which makes 301 nodes inside each other; the loader has
    // to stop at a depth limit and not follow the file.
    B3dChunk deep = fixtures::b3dNode("leaf", {0, 0, 0}, {});
    for (int i = 0; i < 300; ++i)
        deep = fixtures::b3dNode("n", {0, 0, 0}, {deep});
    B3dChunk oversized = oneTriangle()[0];
    oversized.sizeOverride = 1 << 30;
    B3dChunk negative{"ODDS", {}, {}};
    // As a signed 32-bit number this is -16. A loader that followed it would step backwards; the
    // row expects the next chunk to be read.
    negative.sizeOverride = 0xFFFFFFF0;
    B3dChunk cutVertices = triangleVertices();
    // Two bytes less leave the last float half there.
    cutVertices.fields.resize(cutVertices.fields.size() - 2);
    B3dChunk badBrushes = fixtures::b3dBrus(-1, {});
    // One vertex more than 16-bit indices can number: the last one would need index 65536.
    std::vector<std::vector<float>> many(65537, std::vector<float>{0, 0, 0});
    std::vector<std::array<int32_t, 3>> manyTris;
    for (int32_t i = 0; i + 2 < 65537; i += 3)
        manyTris.push_back({i, i + 1, i + 2});
    // The loop covers vertices 0 to 65534 with 21845 triangles; this one reuses 65534 and brings
    // in the last two vertices.
    manyTris.push_back({65534, 65535, 65536});
    const std::vector<Case> cases = {
        {"no BB3D tag", [] { fixtures::Bytes b = fixtures::makeB3d({}); b[0] = 'X'; return b; }, false,
         "2 File is not a b3d file. Loading failed (No header found) | art/model.b3d"},
        {"shorter than a header", [] { return fixtures::Bytes{'B', 'B', '3'}; }, false,
         "2 File is not a b3d file. Loading failed (No header found) | art/model.b3d"},
        {"only the main chunk", file({}), true, ""},
        {"chunk larger than the file: what is there loads", file({oversized}), true, ""},
        {"negative chunk size moves on", file({negative, oneTriangle()[0]}), true, ""},
        {"vertex cut inside its record", file({fixtures::b3dNode("r", {0, 0, 0}, {fixtures::b3dMesh(-1, {cutVertices})})}),
         false, truncated},
        {"node cut inside its fields", file({B3dChunk{"NODE", {'a', 0, 1, 2}, {}}}), false, truncated},
        {"negative brush texture count", file({badBrushes}), false, truncated},
        {"corner past the vertices", file(withTris({{0, 1, 3}})), false, illegal},
        {"negative corner", file(withTris({{0, -1, 2}})), false, illegal},
        {"brush number past the brushes", file(oneTriangle({0, 0, 0}, 5)), true, ""},
        {"nodes nested too deeply", file({deep}), false,
         "2 B3dMeshLoader: Loading failed. Nodes nest too deeply. | art/model.b3d"},
        {"more vertices than 16-bit indices reach",
         file({fixtures::b3dNode("r", {0, 0, 0}, {fixtures::b3dMesh(-1, {fixtures::b3dVrts(0, 0, 0, many), fixtures::b3dTris(-1, manyTris)})})}),
         false, "2 B3dMeshLoader: Loading failed. A mesh buffer passes 65536 vertices. | art/model.b3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        B3dFixture fx;
        RecordingLogger log;
        scene::CSkinnedMesh* mesh = fx.loadBytes(c.bytes());
        EXPECT_EQ(mesh != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
        }
        if (mesh) {
            // Whatever loaded, from a damaged file too, must keep its indices inside its own
            // buffer.
            for (u32 i = 0; i < mesh->getMeshBuffers().size(); ++i)
                for (u32 k = 0; k < buffer(mesh, i)->Indices.size(); ++k)
                    EXPECT_LT(buffer(mesh, i)->Indices[k], buffer(mesh, i)->getVertexCount());
            mesh->drop();
        }
    }
}

TEST(B3dLoader, SceneManagerOpensIt)
{
    SceneFixture scene;
    io::IReadFile* file = memoryFile(asString(fixtures::makeB3d(oneTriangle())), "art/model.b3d");
    // Goes through the scene manager's own choice of loader and not a loader made by the test. The
    // result is not dropped here, unlike the meshes that createMesh returns.
    scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
}
