// Cartography Shop levels: versions, lightmaps into named textures, surfaces
// into lightmapped buffers with their conventions, texture paths, and
// truncated or hostile files.

#include <gtest/gtest.h>

#include "CCSMLoader.h"
#include "CFileSystem.h"
#include "CsmWriter.h"
#include "IAttributes.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::CsmFile;
using fixtures::CsmSurface;

namespace {

// Feeds generated Cartography Shop levels to the loader and checks the buffers, texture requests
// and log lines that come back. A case describes its level as a CsmFile, makeCsm turns that into
// bytes, and loadBytes passes them on as an in-memory file called maps/room.csm, the path from
// which the expected texture and lightmap names derive. The texture driver records what was asked
// for, added and made, so the cases build a new fixture per pass to start with empty records. The
// caller owns the returned mesh and has to drop it.
struct CsmFixture {
    CsmFixture()
    {
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::CCSMLoader(Smgr, FileSystem);
        // The brick exists under both maps and data, so the same texture name can be found beside
        // the level or below a configured path.
        Driver->Present = {"maps/walls/brick.bmp", "data/walls/brick.bmp", "maps/floor.bmp"};
    }
    ~CsmFixture()
    {
        // References go in the reverse of the order in which the objects were created, as the
        // later ones were built from the earlier ones.
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    scene::IAnimatedMesh* loadBytes(const fixtures::Bytes& bytes)
    {
        io::IReadFile* file = memoryFile(asString(bytes), "maps/room.csm");
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    scene::IAnimatedMesh* load(const CsmFile& f) { return loadBytes(fixtures::makeCsm(f)); }
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::CCSMLoader* Loader;
};

/// A surface of one triangle (0, 1, 2) in the given texture and lightmap.
CsmSurface triangleSurface(const std::string& texture = "walls/brick.bmp", int lightmap = 2)
{
    CsmSurface s;
    s.texture = texture;
    // Lightmap numbers count from one: 2 picks the second entry of CsmFile::lightmaps, which the
    // driver knows as LMAP_2.
    s.lightmapIndex = lightmap;
    // Per vertex: position, normal, colour, texture coordinates, lightmap coordinates. The red of
    // 300 lies outside a byte on purpose; the loaded colour keeps its low eight bits, 300 - 256 =
    // 44.
    s.vertices = {{{0, 0, 0}, {0, 0, 1}, {300, 20, 5}, {0.5f, 0.5f}, {0.25f, 0.75f}},
                  {{1, 0, 0}, {0, 0, 1}, {1, 2, 3}, {1, 0}, {1, 0}},
                  {{0, 1, 0}, {0, 0, 1}, {4, 5, 6}, {0, 1}, {0, 1}}};
    s.triangles = {{0, 1, 2}};
    s.lines = {{0, 1}};
    return s;
}

// One mesh of two surfaces that take the lightmaps in reverse order, so pairing surfaces with
// lightmaps by position instead of by number would show up in the textures.
CsmFile room(int version = 5)
{
    CsmFile f;
    f.version = version;
    f.lightmaps = {{2, 2, 0x40}, {1, 1, 0x80}};
    f.meshes = {{triangleSurface(), triangleSurface("floor.bmp", 1)}};
    return f;
}

} // namespace

TEST(CsmLoader, TakesNamesContainingItsExtension)
{
    // Null managers are enough here: the extension check looks at the name alone, and a null file
    // gives a null mesh.
    scene::CCSMLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("maps/room.csm"));
    EXPECT_FALSE(loader.isALoadableFileExtension("maps/room.cms"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(CsmLoader, SurfacesBecomeLightmappedBuffers)
{
    // The three versions must give identical results, so the expectations below don't branch on
    // the version.
    for (int version : {4, 5, 7}) {
        SCOPED_TRACE(version);
        CsmFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(room(version));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_CSM);
        EXPECT_EQ(fx.Driver->Added, (std::vector<std::string>{"maps/room.csmLMAP_1", "maps/room.csmLMAP_2"}));
        EXPECT_EQ(log.Lines, (std::vector<std::string>{"0 CCSMLoader loading light map | maps/room.csmLMAP_1",
                                                       "0 CCSMLoader loading light map | maps/room.csmLMAP_2"}));
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
        LightmapBuffer* b = lbuf(mesh, 0);
        ASSERT_EQ(b->getIndexCount(), 3u);
        // The stored triangle (0, 1, 2) comes out as (0, 2, 1): the last two corners swap, which
        // reverses the winding.
        EXPECT_EQ(b->Indices[0], 0);
        EXPECT_EQ(b->Indices[1], 2);
        EXPECT_EQ(b->Indices[2], 1);
        EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 44, 20, 5));
        EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0.5f, 0.5f));
        // The second lightmap coordinate is negated on loading, 0.75 to -0.75, while the plain
        // texture coordinates above pass unchanged.
        EXPECT_EQ(b->Vertices[0].TCoords2, core::vector2df(0.25f, -0.75f));
        EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 1, 0));
        EXPECT_EQ(b->Vertices[2].Normal, core::vector3df(0, 0, 1));
        const video::SMaterial& m = b->Material;
        EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP_M4);
        EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
        EXPECT_EQ(m.getTexture(0), fx.Driver->Made["maps/walls/brick.bmp"]);
        EXPECT_EQ(m.getTexture(1), fx.Driver->Made["maps/room.csmLMAP_2"]);
        EXPECT_EQ(lbuf(mesh, 1)->Material.getTexture(1), fx.Driver->Made["maps/room.csmLMAP_1"]);
        EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(1, 1, 0));
        mesh->drop();
    }
}

TEST(CsmLoader, TexturePaths)
{
    struct Case {
        const char* what;
        const char* parameter; // null: not set
        std::string texture;
        std::vector<std::string> asked; // before the lightmap lookup
    };
    // A relative name keeps its subfolder, but a climbing or absolute one shrinks to its base
    // name: ..\..\walls\brick.bmp becomes data/brick.bmp, without walls. The configured path
    // "data" has no trailing separator and still gets one. The third name isn't among the driver's
    // present files, which doesn't matter, since the request itself is compared.
    const Case cases[] = {
        {"beside the level without a path", nullptr, "walls/brick.bmp", {"maps/walls/brick.bmp"}},
        {"below the configured path", "data", "walls/brick.bmp", {"data/walls/brick.bmp"}},
        {"climbing name", "data", "..\\..\\walls\\brick.bmp", {"data/brick.bmp"}},
        {"absolute name", nullptr, "/etc/floor.bmp", {"maps/floor.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsmFixture fx;
        if (c.parameter)
            fx.Smgr->getParameters()->addString("CSM_TexturePath", c.parameter);
        CsmFile f = room();
        // With a single surface the driver gets the texture request first and one lightmap request
        // last, which makes the pop_back below exact.
        f.meshes = {{triangleSurface(c.texture, 1)}};
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        std::vector<std::string> asked = fx.Driver->Asked;
        ASSERT_FALSE(asked.empty());
        asked.pop_back(); // the lightmap
        EXPECT_EQ(asked, c.asked);
        mesh->drop();
    }
}

TEST(CsmLoader, TruncatedAndHostileFiles)
{
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
        int buffers; // -1: no mesh
        std::vector<u32> indices; // of buffer 0
    };
    std::vector<Case> cases;
    CsmFile two = room();
    // Three meshes of one surface each, so that a cut in the second leaves a complete first one.
    two.meshes = {{triangleSurface()}, {triangleSurface("floor.bmp")}, {triangleSurface()}};
    fixtures::Bytes whole = fixtures::makeCsm(two);
    // The one-mesh file serves as a ruler: its length tells where the second mesh starts in the
    // longer file.
    const fixtures::Bytes oneMesh = fixtures::makeCsm([&] {
        CsmFile f = two;
        f.meshes.resize(1);
        return f;
    }());
    // Cut inside the second mesh record: the first mesh stays.
    fixtures::Bytes cut(whole.begin(), whole.begin() + long(oneMesh.size()) - 40 + 30);
    cases.push_back({"file ending in the mesh list", cut, 2, {0, 2, 1}});
    CsmFile badIndex = room();
    // With vertices 0 to 2 present, 3 and -1 are out of range and those two triangles are dropped.
    // The valid (2, 1, 0) remains, with its last two corners swapped to (2, 0, 1).
    badIndex.meshes[0][0].triangles = {{0, 1, 3}, {-1, 0, 1}, {2, 1, 0}};
    cases.push_back({"triangles naming missing vertices", fixtures::makeCsm(badIndex), 2, {2, 0, 1}});
    CsmFile hugeLightmap = room();
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic, so a size check has to use a
    // wider type to notice it.
    hugeLightmap.lightmaps = {{65536, 65536, 0, 16}};
    cases.push_back({"lightmap larger than the file", fixtures::makeCsm(hugeLightmap), -1, {}});
    CsmFile negativeLightmap = room();
    negativeLightmap.lightmaps = {{-4, 4, 0, 0}};
    cases.push_back({"lightmap of negative width", fixtures::makeCsm(negativeLightmap), -1, {}});
    // Little-endian version 5, then a count of 0x7FFFFFFF with four bytes left. The loader must
    // stop at the end of the data and return a mesh without buffers.
    fixtures::Bytes hugeCounts = {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    cases.push_back({"huge group count in a short file", hugeCounts, 0, {}});
    cases.push_back({"empty file", {}, 0, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsmFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.loadBytes(c.bytes);
        // A buffer count of -1 stands for a refused file, while 0 still expects a mesh, as for the
        // empty file.
        ASSERT_EQ(mesh != nullptr, c.buffers >= 0);
        if (!mesh) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{"2 CSM file does not fit its lightmap sizes. | maps/room.csm"});
            continue;
        }
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), u32(c.buffers));
        if (c.buffers) {
            std::vector<u32> indices;
            for (u32 i = 0; i < lbuf(mesh, 0)->getIndexCount(); ++i)
                indices.push_back(lbuf(mesh, 0)->Indices[i]);
            EXPECT_EQ(indices, c.indices);
        }
        mesh->drop();
    }
}
