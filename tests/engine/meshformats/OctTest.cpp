// OCT levels: faces into texture and lightmap buffers, lightmap textures,
// materials by what each buffer has, and files whose counts or ids lie.

#include <gtest/gtest.h>

#include "CFileSystem.h"
#include "COCTLoader.h"
#include "MeshFormatTestSupport.h"
#include "OctWriter.h"

namespace octtest {

using namespace zoz;
using namespace meshtest;
using fixtures::OctFace;
using fixtures::OctFile;
using fixtures::OctVertex;

namespace {

// Holds the engine objects an OCT test needs and turns an OctFile description into a loaded mesh.
// The tests build a description with level(), bend single fields of it, pass it to load() and
// compare buffers, materials and the names the driver recorded. Every test that loads a level, and
// every case of a table, makes its own fixture, so the driver's records belong to one load.
struct OctFixture {
    OctFixture()
    {
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::COCTLoader(Smgr, FileSystem);
        // These two names exist for the driver. missing.tga, which level() can also name, is left
        // out, and the missing texture case depends on that.
        Driver->Present = {"levels/wall.tga", "levels/floor.tga"};
    }
    ~OctFixture()
    {
        // Dropped in reverse order of creation: the loader was given the scene manager, which was
        // given the driver and the file system.
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    // The file name is fixed because expectations build on it: textures are looked up under
    // levels/ and lightmap textures take the whole name as prefix. Returns null when the loader
    // refuses the file; otherwise the caller drops the mesh.
    scene::IAnimatedMesh* load(const OctFile& f)
    {
        io::IReadFile* file = memoryFile(asString(fixtures::makeOct(f)), "levels/level.oct");
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::COCTLoader* Loader;
};

/// Vertices i = 0 .. n-1 at (i, 2i, 3) with texture (i, 0) and lightmap (0, i) coordinates.
std::vector<OctVertex> vertices(int n)
{
    std::vector<OctVertex> out;
    // The height is the square of the index: vertex 2 lies at (2, 4, 3) and vertex 3 at (3, 9, 3).
    // No three such points share a line, so every triangle has a usable normal.
    for (int i = 0; i < n; ++i)
        out.push_back({{float(i), 0}, {0, float(i)}, {float(i), float(i * i), 3}});
    return out;
}

// A face lists its first vertex, vertex count, texture id and lightmap id, with -1 for none.
// Record i gets id i, so ids start out valid. At most three textures may be asked for, the length
// of the name table.
OctFile level(std::vector<OctFace> faces, int textures, int lightmaps, int verts = 5)
{
    OctFile f;
    f.vertices = vertices(verts);
    f.faces = std::move(faces);
    const char* names[] = {"wall.tga", "floor.tga", "missing.tga"};
    for (int i = 0; i < textures; ++i)
        f.textures.push_back({uint32_t(i), names[i]});
    for (int i = 0; i < lightmaps; ++i)
        f.lightmaps.push_back({uint32_t(i), {uint8_t(10 * (i + 1)), 20, 30, 0}, {1, 2, 3, 0}});
    return f;
}

// Copies the engine array into a standard vector, so that a whole index list is compared and
// printed at once.
std::vector<u16> indicesOf(const LightmapBuffer* b)
{
    std::vector<u16> out;
    for (u32 i = 0; i < b->Indices.size(); ++i)
        out.push_back(b->Indices[i]);
    return out;
}

} // namespace

TEST(OctLoader, TakesNamesContainingItsExtension)
{
    // Null collaborators are enough here, since neither the name check nor the early return for a
    // null file may touch them.
    scene::COCTLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("levels/a.oct"));
    EXPECT_FALSE(loader.isALoadableFileExtension("levels/a.obj"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

// Follows one quad through the loader. For the normal, c - a is (2, 4, 0) and b - a is (1, 1, 0),
// so the cross product has z = 2*1 - 4*1 = -2, which normalises to -1.
TEST(OctLoader, TexturedLightmappedFace)
{
    OctFixture fx;
    scene::IAnimatedMesh* mesh = fx.load(level({{0, 4, 0, 0}}, 1, 1));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OCT);
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    LightmapBuffer* b = lbuf(mesh, 0);
    EXPECT_EQ(indicesOf(b), (std::vector<u16>{3, 0, 1, 3, 1, 2})); // a quad
    ASSERT_EQ(b->getVertexCount(), 4u);
    // Normal (c - a) x (b - a) of (0,0,3), (1,1,3), (2,4,3), normalised.
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0, 0, -1));
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(2, 4, 3));
    EXPECT_EQ(b->Vertices[2].TCoords, core::vector2df(2, 0));
    EXPECT_EQ(b->Vertices[2].TCoords2, core::vector2df(0, 2));
    EXPECT_EQ(b->Vertices[2].Color, video::SColor(0, 255, 255, 255));
    const video::SMaterial& m = b->Material;
    EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP);
    EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
    EXPECT_EQ(m.getTexture(0), fx.Driver->Made["levels/wall.tga"]);
    // Lightmap ids count from 0 but the texture names from 1, so lightmap 0 becomes number 1.
    EXPECT_EQ(m.getTexture(1), fx.Driver->Made["levels/level.oct.lightmap.1"]);
    ASSERT_EQ(fx.Driver->Added, std::vector<std::string>{"levels/level.oct.lightmap.1"});
    // Each group of 128 pixels is one image column.
    EXPECT_EQ(fx.Driver->AddedCorners[0].first, video::SColor(255, 10, 20, 30));
    // The fourth byte of the lightmap pixels is 0 in the file, yet the texture is opaque.
    EXPECT_EQ(fx.Driver->AddedCorners[0].second, video::SColor(255, 1, 2, 3));
    // Comparing the whole list fixes the order: the minus entry comes before the plus entry, and
    // no other option call is recorded.
    EXPECT_EQ(fx.Driver->Options, (std::vector<std::string>{"16-", "16+"}));
    // The file also holds vertex 4 at (4, 16, 3), which no face uses. The box ends at vertex 3, so
    // unused vertices must not widen it.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(3, 9, 3));
    mesh->drop();
}

TEST(OctLoader, BuffersAndMaterialsByTextureAndLightmap)
{
    struct Case {
        const char* what;
        OctFile file;
        u32 buffers;
        // This and the fields below describe the first buffer and are not looked at when the case
        // expects no buffers.
        video::E_MATERIAL_TYPE type;
        bool lighting;
        const char* layer0;
        std::vector<u16> indices;
    };
    // Triangles zigzag between both ends of the vertex range: a pentagon gives (4, 0, 1), (4, 1,
    // 3), (3, 1, 2). A texture and a lightmap together select the lightmap material without
    // lighting; one of them alone gives a lit solid one. With two textures, id 2 is clamped to 1,
    // the floor. With three, id 2 is the absent file, and without a lightmap the face yields no
    // buffer.
    const Case cases[] = {
        {"pentagon", level({{0, 5, 0, 0}}, 1, 1), 1, video::EMT_LIGHTMAP, false, "levels/wall.tga",
         {4, 0, 1, 4, 1, 3, 3, 1, 2}},
        {"texture id past the last is clamped", level({{0, 3, 2, -1}}, 2, 0), 1, video::EMT_SOLID, true,
         "levels/floor.tga", {2, 0, 1}},
        {"lightmap only", level({{0, 3, -1, 0}}, 1, 1), 1, video::EMT_SOLID, true, "levels/level.oct.lightmap.1",
         {2, 0, 1}},
        {"no lightmaps", level({{0, 3, 0, -1}, {1, 3, 1, -1}}, 2, 0), 2, video::EMT_SOLID, true, "levels/wall.tga",
         {2, 0, 1}},
        {"missing texture and no lightmap", level({{0, 3, 2, -1}}, 3, 0), 0, video::EMT_SOLID, true, "", {}},
        {"faces of two vertices", level({{0, 2, 0, 0}}, 1, 1), 0, video::EMT_SOLID, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OctFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), c.buffers);
        if (c.buffers == 0) {
            EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
            EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
            mesh->drop();
            continue;
        }
        LightmapBuffer* b = lbuf(mesh, 0);
        EXPECT_EQ(b->Material.getMaterialType(), c.type);
        EXPECT_EQ(b->Material.getFlag(video::EMF_LIGHTING), c.lighting);
        EXPECT_EQ(b->Material.getTexture(0), fx.Driver->Made[c.layer0]);
        EXPECT_EQ(indicesOf(b), c.indices);
        // Without a texture the lightmap moves into layer 0 and its coordinates must follow.
        // Vertex 1 has texture (1, 0) and lightmap (0, 1), so the first set reads (0, 1).
        if (std::string(c.what) == "lightmap only") {
            EXPECT_EQ(b->Material.getTexture(1), nullptr);
            EXPECT_EQ(b->Vertices[1].TCoords, core::vector2df(0, 1)); // the lightmap coordinates
            EXPECT_EQ(b->Vertices[1].TCoords2, core::vector2df(0, 0));
        }
        mesh->drop();
    }
}

// Separates two outcomes: counts and record ids that contradict the file refuse it whole, while a
// bad face is skipped and the good face after it still loads. In the repeated range case, 50 faces
// of 40 vertices would expand to 2000 vertices.
TEST(OctLoader, HostileCountsAndIds)
{
    struct Case {
        const char* what;
        OctFile file;
        bool loads;
        u32 triangles; // in the one buffer of texture 0, when it loads
    };
    std::vector<Case> cases;
    OctFile tooMany = level({{0, 3, 0, -1}}, 1, 0);
    tooMany.countOverride[0] = 0x7FFFFFFF;
    cases.push_back({"vertex count past the data", tooMany, false, 0});
    OctFile lightmapCount = level({{0, 3, 0, -1}}, 1, 0);
    // Announces one lightmap record although none is written.
    lightmapCount.countOverride[3] = 1;
    cases.push_back({"lightmap count past the data", lightmapCount, false, 0});
    OctFile badTexture = level({{0, 3, 0, -1}}, 2, 0);
    badTexture.textures[1].id = 7;
    cases.push_back({"texture record id outside the table", badTexture, false, 0});
    OctFile badLightmap = level({{0, 3, 0, 0}}, 1, 1);
    badLightmap.lightmaps[0].id = 1;
    cases.push_back({"lightmap record id outside the table", badLightmap, false, 0});
    // Each 16-byte face names the same 40 vertices: 50 faces would take far
    // more vertex records than the file holds.
    cases.push_back({"faces naming one vertex range again and again",
                     level(std::vector<OctFace>(50, OctFace{0, 40, 0, -1}), 1, 0, 40), false, 0});
    // level() writes five vertices even without faces, so they are cleared to leave a file with no
    // records.
    OctFile header = level({}, 0, 0);
    header.vertices.clear();
    cases.push_back({"header only", header, true, 0});
    // The first face needs vertices 3 to 5, but the last one is 4.
    cases.push_back({"face past the vertices", level({{3, 3, 0, -1}, {0, 3, 0, -1}}, 1, 0), true, 1});
    // In 32 bits 0xFFFFFFFE + 3 wraps to 1, which a plain comparison of the sum with the vertex
    // count would accept.
    cases.push_back({"face with a wrapping range", level({{0xFFFFFFFEu, 3, 0, -1}, {0, 3, 0, -1}}, 1, 0), true, 1});
    cases.push_back({"texture id below -1", level({{0, 3, -5, -1}, {0, 3, 0, -1}}, 1, 0), true, 1});
    cases.push_back({"lightmap id below -1", level({{0, 3, 0, -9}, {0, 3, 0, -1}}, 1, 0), true, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OctFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{"2 OCT file does not fit its counts | levels/level.oct"});
            continue;
        }
        const u32 buffers = mesh->getMesh(0)->getMeshBufferCount();
        // The header-only level has no buffer to ask, so its index count is taken as 0.
        EXPECT_EQ(buffers ? lbuf(mesh, 0)->getIndexCount() : 0u, 3 * c.triangles);
        mesh->drop();
    }
}

TEST(OctLoader, TextureNamesStayInTheLevelFolder)
{
    OctFixture fx;
    OctFile f = level({{0, 3, 0, -1}, {0, 3, 1, -1}}, 2, 0);
    f.textures[0].name = "..\\..\\secret\\wall.tga";
    f.textures[1].name = "/etc/floor.tga";
    scene::IAnimatedMesh* mesh = fx.load(f);
    ASSERT_TRUE(mesh);
    // Both separators are cut at the last one, leaving the bare file name. The full list is
    // compared, so no other path may be tried even once.
    EXPECT_EQ(fx.Driver->Asked, (std::vector<std::string>{"levels/wall.tga", "levels/floor.tga"}));
    EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
    mesh->drop();
}

} // namespace octtest
