// LMTS files: blocks and their magic values, subsets into lightmapped
// buffers, textures and lightmaps by kind, texture paths, and files whose
// counts or ids lie.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "CFileSystem.h"
#include "CLMTSMeshFileLoader.h"
#include "IAttributes.h"
#include "LmtsWriter.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::LmtsFile;
using fixtures::LmtsVertex;

namespace {

// Builds LMTS files in memory, loads them and compares buffers, materials and log lines with what
// the blocks should give. Like the DMF fixture it keeps placeholder textures in a temporary folder
// and registers them with the fake driver, but the loader takes its parameters from an attribute
// set held here and not from a scene manager. A case adjusts Parameters first, then calls load,
// and looks up expected textures through made(). Meshes belong to the caller, who drops them; the
// destructor releases the objects and clears the folder.
struct LmtsFixture {
    LmtsFixture()
    {
        char tmpl[] = "/tmp/zoz-lmts-XXXXXX";
        Dir = mkdtemp(tmpl);
        // The subfolder must exist before tex/wall.png is written into it.
        mkdir((Dir + "/tex").c_str(), 0700);
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Parameters = FileSystem->createEmptyAttributes(Driver);
        Loader = new scene::CLMTSMeshFileLoader(FileSystem, Driver, Parameters);
        // Both tex/wall.png and texwall.png exist, so a texture path joined with or without a
        // separator finds a different file.
        for (const char* name : {"wall.png", "floor.png", "lm0.png", "lm1.png", "lm2.png", "tex/wall.png", "texwall.png"})
            texture(name);
    }
    ~LmtsFixture()
    {
        Loader->drop();
        Parameters->drop();
        Driver->drop();
        FileSystem->drop();
        for (const std::string& f : Files)
            unlink(f.c_str());
        // The subfolder has to be emptied and removed before its parent, as rmdir refuses a folder
        // with entries.
        rmdir((Dir + "/tex").c_str());
        rmdir(Dir.c_str());
    }
    void texture(const std::string& name)
    {
        const std::string path = Dir + "/" + name;
        std::ofstream(path, std::ios::binary) << "tex";
        Files.push_back(path);
        Driver->Present.insert(path);
    }
    scene::IAnimatedMesh* load(const LmtsFile& f)
    {
        io::IReadFile* file = memoryFile(asString(fixtures::makeLmts(f)), (Dir + "/level.lmts").c_str());
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    video::ITexture* made(const std::string& name) { return Driver->Made[Dir + "/" + name]; }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    io::IAttributes* Parameters;
    scene::CLMTSMeshFileLoader* Loader;
};

// A triangle flat in the plane y = 0, spanning z to z + 1. Its normal is therefore +y whatever z
// is, and the z of the first corner tells which triangle of a file it was.
std::array<LmtsVertex, 3> triangle(float z = 0)
{
    return {{{{0, 0, z}, {0, 0}, {0.5f, 0.5f}}, {{1, 0, z}, {1, 0}, {0.75f, 0.5f}}, {{0, 0, z + 1}, {0, 1}, {0.5f, 0.75f}}}};
}

/// Records wall (texture), lm0 (lightmap), floor (texture), lm1 (lightmap).
LmtsFile level(std::vector<fixtures::LmtsSubset> subsets, u32 triangles = 2)
{
    LmtsFile f;
    // Ids count these records in one sequence, whatever their kind: wall is 0, lm0 is 1, floor is
    // 2, lm1 is 3.
    f.textures = {{"wall.png", false}, {"lm0.png", true}, {"floor.png", false}, {"lm1.png", true}};
    f.subsets = std::move(subsets);
    for (u32 i = 0; i < triangles; ++i)
        f.triangles.push_back(triangle(float(i)));
    return f;
}

} // namespace

TEST(LmtsLoader, TakesNamesContainingItsExtension)
{
    scene::CLMTSMeshFileLoader loader(0, 0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("maps/a.lmts"));
    EXPECT_FALSE(loader.isALoadableFileExtension("maps/a.lmt"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(LmtsLoader, TriangleGeometryAndMaterial)
{
    LmtsFixture fx;
    RecordingLogger log;
    // A subset reads as first triangle, triangle count, texture id, lightmap id: two triangles
    // from 0 on, with wall and lm0.
    scene::IAnimatedMesh* mesh = fx.load(level({{0, 2, 0, 1}}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_LMTS);
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    LightmapBuffer* b = lbuf(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 6u);
    ASSERT_EQ(b->getIndexCount(), 6u);
    // Corners are neither shared nor reordered, so the indices simply count up.
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(b->Indices[i], i);
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(b->Vertices[2].TCoords, core::vector2df(0, 1));
    EXPECT_EQ(b->Vertices[2].TCoords2, core::vector2df(0.5f, 0.75f));
    EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 255, 255, 255));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(b->Vertices[i].Normal, core::vector3df(0, 1, 0));
    const video::SMaterial& m = b->Material;
    EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP);
    EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
    EXPECT_EQ(m.getTexture(0), fx.made("wall.png"));
    EXPECT_EQ(m.getTexture(1), fx.made("lm0.png"));
    // The second triangle has z = 1 and reaches z + 1 = 2, so the box shows that both were
    // included.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(1, 0, 2));
    EXPECT_TRUE(log.Lines.empty());
    mesh->drop();
}

TEST(LmtsLoader, SubsetsTexturesAndLightmaps)
{
    struct Case {
        const char* what;
        LmtsFile file;
        std::vector<u32> triangles; // per buffer
        const char* layer0;         // of buffer 0
        const char* layer1;
        video::E_MATERIAL_TYPE type;
    };
    LmtsFile lightmapsOnly = level({{0, 1, 3, 1}});
    // One texture and three lightmaps. Texture id 3 names lm2, the third lightmap, and there is no
    // third texture, so layer 0 stays empty.
    lightmapsOnly.textures = {{"wall.png", false}, {"lm0.png", true}, {"lm1.png", true}, {"lm2.png", true}};
    // An id is turned into a position among records of its own kind, and that position is then
    // used in the list that the layer needs. Texture id 1 names lm0, the first lightmap, and so
    // gives the first texture, wall; lightmap id 2 names floor, the second texture, and gives the
    // second lightmap, lm1. A lightmap id of 65535 means none and makes the material solid.
    const std::vector<Case> cases = {
        {"ids by kind", level({{0, 1, 2, 3}}), {1}, "floor.png", "lm1.png", video::EMT_LIGHTMAP},
        {"no lightmap", level({{0, 1, 0, 65535}}), {1}, "wall.png", "", video::EMT_SOLID},
        {"texture id naming a lightmap record", level({{0, 1, 1, 1}}), {1}, "wall.png", "lm0.png",
         video::EMT_LIGHTMAP},
        {"kind index past the other list", lightmapsOnly, {1}, "", "lm0.png", video::EMT_LIGHTMAP},
        {"lightmap id naming a texture record", level({{0, 1, 0, 2}}), {1}, "wall.png", "lm1.png",
         video::EMT_LIGHTMAP},
        {"empty subset keeps its place", level({{0, 0, 0, 1}, {0, 2, 2, 3}}), {0, 2}, "wall.png", "lm0.png",
         video::EMT_LIGHTMAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LmtsFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_TRUE(mesh);
        // An empty subset still produces a buffer, which keeps buffer numbers equal to subset
        // numbers.
        std::vector<u32> triangles;
        for (u32 i = 0; i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
            triangles.push_back(lbuf(mesh, i)->getIndexCount() / 3);
        EXPECT_EQ(triangles, c.triangles);
        const video::SMaterial& m = lbuf(mesh, 0)->Material;
        EXPECT_EQ(m.getTexture(0), *c.layer0 ? fx.made(c.layer0) : nullptr);
        EXPECT_EQ(m.getTexture(1), *c.layer1 ? fx.made(c.layer1) : nullptr);
        EXPECT_EQ(m.getMaterialType(), c.type);
        mesh->drop();
    }
}

TEST(LmtsLoader, TexturePaths)
{
    struct Case {
        const char* what;
        std::string parameter; // after the folder; "-" for none
        std::string name;
        const char* found;     // below the folder; "" for none
    };
    // The configured path is put in front of the name as it stands, so "/tex" gives texwall.png;
    // the CSM loader adds the separator itself. Climbing and absolute names lose their folders
    // first.
    const Case cases[] = {
        {"path with separator", "/tex/", "wall.png", "tex/wall.png"},
        {"path without separator", "/tex", "wall.png", "texwall.png"},
        {"no path: beside the mesh", "-", "wall.png", "wall.png"},
        {"climbing name", "-", "../../wall.png", "wall.png"},
        {"absolute name", "/tex/", "/etc/wall.png", "tex/wall.png"},
        {"missing file", "-", "none.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LmtsFixture fx;
        if (c.parameter != "-")
            fx.Parameters->addString("LMTS_TexturePath", (fx.Dir + c.parameter).c_str());
        LmtsFile f = level({{0, 1, 0, 1}});
        f.textures[0].name = c.name;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(lbuf(mesh, 0)->Material.getTexture(0), *c.found ? fx.made(c.found) : nullptr);
        // A texture that can't be found leaves its layer empty and logs a warning, but the mesh
        // still loads.
        if (!*c.found) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{"1 LMTS WARNING: Texture does not exist: " + fx.Dir + "/none.png"});
        }
        mesh->drop();
    }
}

TEST(LmtsLoader, BadMagicsAndCounts)
{
    struct Case {
        const char* what;
        LmtsFile file;
        // Start of the one expected log line; left empty when the file should load.
        std::string line;
        size_t cut = 0; // bytes cut from the end
    };
    std::vector<Case> cases;
    const char* messages[4] = {"2 LMTS ERROR: wrong header magic id!", "2 LMTS ERROR: wrong texture magic id!",
                               "2 LMTS ERROR: wrong subset magic id!", "2 LMTS ERROR: wrong triangle magic id!"};
    // Breaks one block's magic per pass, in file order, and expects the message for that block.
    // The message also names the case.
    for (int i = 0; i < 4; ++i) {
        LmtsFile f = level({{0, 2, 0, 1}});
        f.magics[i] = i == 0 ? "LMTX" : "XXXX";
        cases.push_back({messages[i], f, messages[i]});
    }
    const std::string tooShort = "2 LMTS ERROR: file does not fit its counts! | ";
    LmtsFile many = level({{0, 2, 0, 1}});
    many.triangleCountOverride = 0x7FFFFFFF;
    cases.push_back({"triangle count past the data", many, tooShort});
    // Starting at 1 with a count of 2 ends at 3, one past the two triangles present.
    cases.push_back({"subset past the triangles", level({{1, 2, 0, 1}}), tooShort});
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which looks like a valid end, so checking the sum
    // alone would let it through.
    cases.push_back({"subset range wrapping", level({{0xFFFFFFFFu, 2, 0, 1}}), tooShort});
    cases.push_back({"file cut in the triangles", level({{0, 2, 0, 1}}), tooShort, 10});
    // Each range fits by itself, but 50 subsets of 40 triangles would expand 40 stored triangles
    // to 2,000. The total is limited too, so a small file can't demand a huge mesh.
    cases.push_back({"subsets naming one range again and again",
                     level(std::vector<fixtures::LmtsSubset>(50, fixtures::LmtsSubset{0, 40, 0, 1}), 40), tooShort});
    LmtsFile unterminated = level({{0, 2, 0, 1}});
    // A 300-character name is meant to leave no terminator in its field; the loader must stop at
    // the field's end and still return a mesh.
    unterminated.textures[0].name = std::string(300, 'a');
    cases.push_back({"name filling its field", unterminated, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LmtsFixture fx;
        RecordingLogger log;
        fixtures::Bytes bytes = fixtures::makeLmts(c.file);
        bytes.resize(bytes.size() - c.cut);
        io::IReadFile* file = memoryFile(asString(bytes), (fx.Dir + "/level.lmts").c_str());
        scene::IAnimatedMesh* mesh = fx.Loader->createMesh(file);
        file->drop();
        if (c.line.empty()) {
            ASSERT_TRUE(mesh);
            mesh->drop();
            continue;
        }
        EXPECT_EQ(mesh, nullptr);
        ASSERT_EQ(log.Lines.size(), 1u);
        // Compares just the beginning, because the message about counts goes on after the bar.
        EXPECT_EQ(log.Lines[0].substr(0, c.line.size()), c.line);
    }
}

TEST(LmtsLoader, LargeSubsetsContinueInBuffersAfterTheSubsets)
{
    LmtsFixture fx;
    // Triangles have three vertices of their own, so 21846 of them need 65538, too many for one
    // buffer. The first 21845 fill it with 65535 and one is left over.
    LmtsFile f = level({{0, 21846, 0, 1}, {21846, 1, 2, 3}}, 21847);
    scene::IAnimatedMesh* mesh = fx.load(f);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
    EXPECT_EQ(lbuf(mesh, 0)->getVertexCount(), 65535u);
    EXPECT_EQ(lbuf(mesh, 1)->getVertexCount(), 3u);
    EXPECT_EQ(lbuf(mesh, 1)->Material.getTexture(0), fx.made("floor.png"));
    // The leftover triangle follows the second subset's buffer, which so keeps number 1. Its z of
    // 21845 identifies it as the last of the first subset, it repeats that subset's texture, and
    // its indices start again from 0.
    EXPECT_EQ(lbuf(mesh, 2)->getVertexCount(), 3u);
    EXPECT_EQ(lbuf(mesh, 2)->Vertices[0].Pos, core::vector3df(0, 0, 21845));
    EXPECT_EQ(lbuf(mesh, 2)->Material.getTexture(0), fx.made("wall.png"));
    EXPECT_EQ(lbuf(mesh, 2)->Indices[2], 2);
    mesh->drop();
}
