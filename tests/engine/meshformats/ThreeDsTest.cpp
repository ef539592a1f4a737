// 3D Studio files: the chunk walk, materials and their maps, objects into
// material buffers with their axis and winding conventions, buffer splits,
// the keyframe section, and files whose lengths or counts lie.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "C3DSMeshFileLoader.h"
#include "CFileSystem.h"
#include "MeshFormatTestSupport.h"
#include "ThreeDsWriter.h"

using namespace zoz;
using namespace meshtest;
using fixtures::ThreeDsChunk;
using fixtures::ThreeDsObject;

namespace {

using TangentBuffer = scene::CMeshBuffer<video::S3DVertexTangents>;

/// A folder for the model and its textures, and a loader over a scene
/// manager whose driver serves the textures placed in the folder.
struct ThreeDsFixture {
    // The driver, file system and scene manager come from new, and the destructor gives each one
    // back with drop. The driver has to exist before the scene manager that takes it, and the
    // loader is built last because it takes the scene manager and the file system.
    ThreeDsFixture()
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zoz-3ds-XXXXXX";
        Dir = mkdtemp(tmpl);
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::C3DSMeshFileLoader(Smgr, FileSystem);
    }
    // Releases run in the reverse order of creation. rmdir removes nothing but an empty folder, so
    // a test that writes into Dir must add the path to Files, or the folder stays behind.
    ~ThreeDsFixture()
    {
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
        for (const std::string& f : Files)
            unlink(f.c_str());
        rmdir(Dir.c_str());
    }
    /// A texture file in the model's folder that the driver serves.
    std::string texture(const std::string& name)
    {
        const std::string path = Dir + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a load looks for it.
        std::ofstream(path, std::ios::binary) << "tex";
        Files.push_back(path);
        // Present is keyed by the full path, so the driver serves the texture when the loader asks
        // for it under the model's folder.
        Driver->Present.insert(path);
        return path;
    }
    scene::IAnimatedMesh* load(const ThreeDsChunk& main) { return loadBytes(asString(fixtures::makeThreeDsChunk(main))); }
    scene::IAnimatedMesh* loadBytes(const std::string& bytes)
    {
        // The bytes live in memory, yet the file carries a name inside Dir. That name leads the
        // loader to the textures beside the model, and it comes back as the hint in the length
        // warnings.
        io::IReadFile* file = memoryFile(bytes, (Dir + "/model.3ds").c_str());
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        // This gives up the fixture's hold on the file. The returned mesh belongs to the caller,
        // which drops it after its checks, and may be null when the load was refused.
        file->drop();
        return mesh;
    }
    video::ITexture* made(const std::string& name) { return Driver->Made[Dir + "/" + name]; }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::C3DSMeshFileLoader* Loader;
};

/// One triangle (0,0,0), (1,0,0), (0,1,0) with texture coordinates, in the given material.
ThreeDsObject triangle(const std::string& material, const std::string& name = "tri")
{
    ThreeDsObject o;
    o.name = name;
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The v of 0.25 differs from its mirror 0.75, so a missing flip shows up; with 0.5 it would go
    // unnoticed.
    o.tcoords = {{0, 0.25f}, {1, 0}, {0, 1}};
    o.faces = {{0, 1, 2}};
    o.groups = {{material, {0}}};
    return o;
}

// A log line starts with its level digit, as in "1 Unknown percentage chunk in 3Ds file.". Lines
// of level 0 are left out, so tests can compare the rest exactly, in order, without listing
// informational output.
std::vector<std::string> warnings(const RecordingLogger& log)
{
    std::vector<std::string> out;
    for (const std::string& l : log.Lines)
        if (l[0] != '0')
            out.push_back(l);
    return out;
}

u32 bufferCount(scene::IAnimatedMesh* mesh) { return mesh->getMesh(0)->getMeshBufferCount(); }

} // namespace

TEST(ThreeDsLoader, TakesNamesContainingItsExtensionAndNeedsTheMainChunk)
{
    // The extension check and the call with a null file work without a scene manager or a file
    // system.
    scene::C3DSMeshFileLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("models/ship.3ds"));
    EXPECT_TRUE(loader.isALoadableFileExtension("SHIP.3DS"));
    EXPECT_FALSE(loader.isALoadableFileExtension("ship.obj"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);

    ThreeDsFixture fx;
    RecordingLogger log;
    ThreeDsChunk other = fixtures::threeDsMain({fixtures::threeDsObject(triangle(""))});
    // The children stay valid and the id alone changes, so the refusal can come from nothing else.
    other.id = 0x3D3D;
    EXPECT_EQ(fx.load(other), nullptr);
    // These two bytes are the main chunk's id, but the length that should follow is absent, so the
    // header cannot be read whole.
    EXPECT_EQ(fx.loadBytes("MM"), nullptr);
    // This looks at the raw lines and not at warnings(): a file that is no 3DS file is turned down
    // without even a level 0 message.
    EXPECT_TRUE(log.Lines.empty());
}

TEST(ThreeDsLoader, TriangleAxesWindingAndFlatNormal)
{
    ThreeDsFixture fx;
    RecordingLogger log;
    scene::IAnimatedMesh* mesh =
        fx.load(fixtures::threeDsMain({fixtures::threeDsMaterial("red", {fixtures::threeDsColor24(0xA020, 200, 10, 20)}),
                                       fixtures::threeDsObject(triangle("red"))}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_3DS);
    ASSERT_EQ(bufferCount(mesh), 1u);
    StandardBuffer* b = standardBuffer(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 3u);
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(0, 0, 0));
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 0, 1)); // (x, z, y)
    // The file's v of 0.25 becomes 1 - 0.25 = 0.75.
    EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0, 0.75f)); // v flipped
    for (int i = 0; i < 3; ++i) {
        // After the axis swap the edges from corner 0 are (1, 0, 0) and (0, 0, 1). Their cross
        // product in stored corner order is (0, -1, 0), and the three corners share it.
        EXPECT_EQ(b->Vertices[i].Normal, core::vector3df(0, -1, 0));
        // The material's diffuse colour is also copied into the vertices, so both places are
        // checked.
        EXPECT_EQ(b->Vertices[i].Color, video::SColor(255, 200, 10, 20));
    }
    ASSERT_EQ(b->getIndexCount(), 3u);
    // Swapping y and z mirrors the triangle, so the indices run 0, 2, 1 while the vertices keep
    // the file's order.
    EXPECT_EQ(b->Indices[0], 0);
    EXPECT_EQ(b->Indices[1], 2);
    EXPECT_EQ(b->Indices[2], 1);
    EXPECT_EQ(b->Material.getDiffuseColor(), video::SColor(255, 200, 10, 20));
    // The box is measured after the swap: file corner (0, 1, 0) adds its 1 to z, which leaves y
    // flat at 0.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(1, 0, 1));
    EXPECT_TRUE(warnings(log).empty());
    mesh->drop();
}

TEST(ThreeDsLoader, MaterialProperties)
{
    using fixtures::threeDsColor24;
    using fixtures::threeDsColorF;
    using fixtures::threeDsPercent;
    using fixtures::threeDsPercentF;
    struct Case {
        const char* what;
        std::vector<ThreeDsChunk> properties;
        video::E_MATERIAL_TYPE type;
        f32 param;
        video::SColor diffuse;   // the material's
        // Transparency lands in the alpha of the vertex colours. The material's own diffuse colour
        // keeps alpha 255, which is why the two are expected separately.
        u32 vertexAlpha;
        std::vector<std::string> warnings;
    };
    ThreeDsChunk shading3 = {0xA100, fixtures::threeDsU16({3}), {}};
    ThreeDsChunk shading1 = {0xA100, fixtures::threeDsU16({1}), {}};
    // A colour or percentage chunk wraps its value in a child whose id tells the form. The child
    // ids here and in the next chunk are ones the loader does not know.
    ThreeDsChunk unknownColor = {0xA020, {}, {{0x0015, {1, 2, 3}, {}}}};
    ThreeDsChunk unknownPercent = {0xA050, {}, {{0x0032, {1, 2}, {}}}};
    const video::SColor white(255, 255, 255, 255);
    // Fractions are scaled by 255 and cut to a byte. 1.5 gives 382.5, then 382, and 382 - 256 =
    // 126; 0.5 gives 127. A transparency of 30 % gives 0.3 * 255 = 76.5, so alpha 76. In the
    // unknown colour row the colour read before it, (1, 2, 3), has to survive.
    const std::vector<Case> cases = {
        {"float colour above 1 wraps", {threeDsColorF(0xA020, 1.5f, 0.5f, 0.f)}, video::EMT_SOLID, 0,
         video::SColor(255, 126, 127, 0), 255, {}},
        {"transparency 0 is solid", {threeDsPercent(0xA050, 0)}, video::EMT_SOLID, 0, white, 255, {}},
        {"transparency 30 %", {threeDsPercent(0xA050, 30)}, video::EMT_TRANSPARENT_VERTEX_ALPHA, 0.3f, white, 76, {}},
        {"transparency as a float", {threeDsPercentF(0xA050, 0.5f)}, video::EMT_TRANSPARENT_VERTEX_ALPHA, 0.5f,
         white, 127, {}},
        {"shading modes", {shading3}, video::EMT_SOLID, 0, white, 255, {}},
        {"unknown colour form", {threeDsColor24(0xA020, 1, 2, 3), unknownColor}, video::EMT_SOLID, 0,
         video::SColor(255, 1, 2, 3), 255, {"1 Unknown size of color chunk in 3Ds file."}},
        {"unknown percentage form", {unknownPercent}, video::EMT_SOLID, 0, white, 255,
         {"1 Unknown percentage chunk in 3Ds file."}},
        {"flat shading", {shading1}, video::EMT_SOLID, 0, white, 255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeDsFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain(
            {fixtures::threeDsMaterial("m", c.properties), fixtures::threeDsObject(triangle("m"))}));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(bufferCount(mesh), 1u);
        const StandardBuffer* b = standardBuffer(mesh, 0);
        const video::SMaterial& m = b->Material;
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), c.param);
        EXPECT_EQ(m.getDiffuseColor(), c.diffuse);
        EXPECT_EQ(b->Vertices[0].Color.getAlpha(), c.vertexAlpha);
        // The expected flag hangs on the row's label, so renaming the "flat shading" row turns its
        // check around. Mode 1 switches Gouraud shading off, while mode 3 and a missing chunk
        // leave it on.
        EXPECT_EQ(m.getFlag(video::EMF_GOURAUD_SHADING), std::string(c.what) != "flat shading");
        EXPECT_FALSE(m.getFlag(video::EMF_WIREFRAME));
        EXPECT_EQ(warnings(log), c.warnings);
        mesh->drop();
    }
}

TEST(ThreeDsLoader, NamesFlagsAndShininess)
{
    ThreeDsFixture fx;
    // The flag chunks carry no payload; their presence alone sets the property.
    ThreeDsChunk twoSided = {0xA081, {}, {}};
    ThreeDsChunk wire = {0xA085, {}, {}};
    // Two materials could answer to a blank group name. Their different greys, 9 and 1, reveal
    // which one was taken, and their order in the list below matters to the result.
    ThreeDsChunk unnamed = fixtures::threeDsMaterial(nullptr, {fixtures::threeDsColor24(0xA020, 9, 9, 9)});
    ThreeDsChunk zeroName = fixtures::threeDsMaterial("", {fixtures::threeDsColor24(0xA020, 1, 1, 1)});
    scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain({
        fixtures::threeDsMaterial("shiny", {fixtures::threeDsPercent(0xA040, 50), twoSided, wire,
                                            fixtures::threeDsColor24(0xA010, 1, 2, 3),
                                            fixtures::threeDsColor24(0xA030, 4, 5, 6)}),
        unnamed, zeroName, fixtures::threeDsObject(triangle("shiny", "a")), fixtures::threeDsObject(triangle("", "b")),
    }));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(bufferCount(mesh), 2u);
    const video::SMaterial& shiny = standardBuffer(mesh, 0)->Material;
    // The file's 50 percent is stored as the fraction 0.5.
    EXPECT_FLOAT_EQ(shiny.getShininess(), 0.5f);
    EXPECT_FALSE(shiny.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_TRUE(shiny.getFlag(video::EMF_WIREFRAME));
    EXPECT_EQ(shiny.getAmbientColor(), video::SColor(255, 1, 2, 3));
    EXPECT_EQ(shiny.getSpecularColor(), video::SColor(255, 4, 5, 6));
    // A group with an empty name takes the first material without a name.
    EXPECT_EQ(standardBuffer(mesh, 1)->Material.getDiffuseColor(), video::SColor(255, 9, 9, 9));
    // The second material has no two-sided chunk, so this confirms that culling is on by default
    // and that the first material's flag did not carry over.
    EXPECT_TRUE(standardBuffer(mesh, 1)->Material.getFlag(video::EMF_BACK_FACE_CULLING));
    mesh->drop();
}

TEST(ThreeDsLoader, MapsBecomeTexturesAndMaterialTypes)
{
    using fixtures::threeDsMap;
    struct Case {
        const char* what;
        std::vector<ThreeDsChunk> properties;
        video::E_MATERIAL_TYPE type;
        // An empty string in a layer stands for no texture, and the checks below turn it into a
        // null pointer.
        const char* layer0;
        const char* layer1;
        // Each entry is a texture the driver must convert into a normal map, with the strength it
        // is given.
        std::vector<std::pair<std::string, f32>> normalMaps;
        std::vector<std::string> warnings;
    };
    ThreeDsChunk nameFirst = {0xA300, fixtures::threeDsString("wood.tga"), {}};
    // A reflection map takes layer 0 and pushes the texture map to layer 1. An opacity map
    // overrides the vertex alpha type that the 30 % transparency would have chosen. Bump strength
    // is the percentage divided by ten, so 40 becomes 4, and a map without one gets 0. A file name
    // that stands outside any map chunk is ignored without a warning.
    const std::vector<Case> cases = {
        {"texture map", {threeDsMap(0xA200, "wood.tga", 100)}, video::EMT_SOLID, "wood.tga", "", {}, {}},
        {"opacity map", {fixtures::threeDsPercent(0xA050, 30), threeDsMap(0xA210, "glass.tga")},
         video::EMT_TRANSPARENT_ADD_COLOR, "glass.tga", "", {}, {}},
        {"texture and reflection", {threeDsMap(0xA200, "wood.tga"), threeDsMap(0xA220, "sky.tga", 20)},
         video::EMT_REFLECTION_2_LAYER, "sky.tga", "wood.tga", {}, {}},
        {"bump map with strength", {threeDsMap(0xA200, "wood.tga"), threeDsMap(0xA230, "bump.tga", 40)},
         video::EMT_PARALLAX_MAP_SOLID, "wood.tga", "bump.tga", {{"bump.tga", 4.f}}, {}},
        {"bump map without strength", {threeDsMap(0xA230, "bump.tga")}, video::EMT_PARALLAX_MAP_SOLID, "",
         "bump.tga", {{"bump.tga", 0.f}}, {}},
        {"missing texture", {threeDsMap(0xA200, "none.tga")}, video::EMT_SOLID, "", "", {},
         {"1 Could not load a texture for entry in 3ds file | none.tga"}},
        {"name before any map", {nameFirst}, video::EMT_SOLID, "", "", {}, {}},
        {"folders and drive letters fall back to the model folder", {threeDsMap(0xA200, "C:\\art\\..\\wood.tga")},
         video::EMT_SOLID, "wood.tga", "", {}, {}},
        {"sub-folder names stay below the model", {threeDsMap(0xA200, "maps/../../wood.tga")}, video::EMT_SOLID,
         "wood.tga", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeDsFixture fx;
        // The four textures exist in each case, so a wrong choice of map yields a wrong texture
        // and not merely a null one. The name none.tga is left out on purpose.
        for (const char* t : {"wood.tga", "glass.tga", "sky.tga", "bump.tga"})
            fx.texture(t);
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain(
            {fixtures::threeDsMaterial("m", c.properties), fixtures::threeDsObject(triangle("m"))}));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(bufferCount(mesh), 1u);
        scene::IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(0);
        const video::SMaterial& m = b->getMaterial();
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_EQ(m.getTexture(0), *c.layer0 ? fx.made(c.layer0) : nullptr);
        EXPECT_EQ(m.getTexture(1), *c.layer1 ? fx.made(c.layer1) : nullptr);
        // The sizes must agree before the loop, which indexes both lists with the same number.
        ASSERT_EQ(fx.Driver->NormalMaps.size(), c.normalMaps.size());
        for (size_t i = 0; i < c.normalMaps.size(); ++i) {
            EXPECT_EQ(fx.Driver->NormalMaps[i].first, fx.made(c.normalMaps[i].first));
            EXPECT_FLOAT_EQ(fx.Driver->NormalMaps[i].second, c.normalMaps[i].second);
        }
        // Bump-mapped buffers are converted to vertices with tangents, so they have another type
        // than the buffers in the other rows. The type parameter is 0.035 whatever the map's
        // strength, because the strength went into the normal map.
        if (c.type == video::EMT_PARALLAX_MAP_SOLID) {
            EXPECT_EQ(b->getVertexType(), video::EVT_TANGENTS);
            EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), 0.035f);
            const TangentBuffer* t = static_cast<TangentBuffer*>(b);
            // One vertex per corner, in index order.
            ASSERT_EQ(t->getVertexCount(), 3u);
            EXPECT_EQ(t->getIndexCount(), 3u);
            // The corner is searched for, so the check does not depend on where the conversion
            // placed it.
            bool corner = false;
            for (u32 i = 0; i < t->getVertexCount(); ++i)
                corner = corner || t->Vertices[i].Pos == core::vector3df(0, 0, 1);
            EXPECT_TRUE(corner);
            EXPECT_NEAR(t->Vertices[0].Tangent.getLength(), 1.f, 1e-5);
        }
        // Whatever path the file names, each request to the driver has to start with the model's
        // folder. The extra character in the compared length is the slash, which keeps a sibling
        // folder with a longer name from passing.
        for (const std::string& asked : fx.Driver->Asked)
            EXPECT_EQ(asked.compare(0, fx.Dir.size() + 1, fx.Dir + "/"), 0) << asked;
        std::vector<std::string> w = warnings(log);
        for (std::string& line : w) // the hint is the name as written
            if (line.find(" | ") != std::string::npos)
                line = line.substr(0, line.find(" | ") + 3) + line.substr(line.find(" | ") + 3);
        EXPECT_EQ(w, c.warnings);
        mesh->drop();
    }
}

TEST(ThreeDsLoader, GroupsChooseMaterialBuffers)
{
    using fixtures::threeDsMaterial;
    using fixtures::threeDsObject;
    struct Case {
        const char* what;
        std::vector<ThreeDsChunk> editor;
        std::vector<u32> triangles; // per buffer, in list order
        std::vector<std::string> warnings;
    };
    ThreeDsObject noGroups = triangle("");
    noGroups.groups.clear();
    ThreeDsObject twoGroups = triangle("a");
    twoGroups.faces.push_back({2, 1, 0});
    twoGroups.groups = {{"b", {1}}, {"a", {0}}};
    // Face 5 does not exist and is skipped, while face 0 is listed twice and is drawn twice, hence
    // two triangles from an object with one face.
    ThreeDsObject badFace = triangle("a");
    badFace.groups = {{"a", {0, 5, 0}}};
    ThreeDsObject unknown = triangle("nothing");
    const std::string noMatch = "1 Found no matching material for Group in 3ds file.";
    // An object without groups is drawn on a default material when the file has no materials, but
    // with named materials around it finds no match and is left out with a warning. Materials that
    // receive no triangles leave no buffer. The row with a material after the first object shows
    // that adding it leaves the buffer already filled intact.
    const std::vector<Case> cases = {
        {"no groups with named materials", {threeDsMaterial("a"), threeDsObject(noGroups)}, {}, {noMatch}},
        {"no groups and no materials", {threeDsObject(noGroups)}, {1}, {}},
        {"two objects share a material",
         {threeDsMaterial("a"), threeDsObject(triangle("a", "x")), threeDsObject(triangle("a", "y"))}, {2}, {}},
        {"unused materials leave no buffer",
         {threeDsMaterial("a"), threeDsMaterial("b"), threeDsMaterial("c"), threeDsObject(triangle("c"))}, {1}, {}},
        {"groups of one object", {threeDsMaterial("a"), threeDsMaterial("b"), threeDsObject(twoGroups)}, {1, 1}, {}},
        {"face numbers past the faces", {threeDsMaterial("a"), threeDsObject(badFace)}, {2}, {}},
        {"unknown material", {threeDsMaterial("a"), threeDsObject(unknown)}, {}, {noMatch}},
        {"material read after an object",
         {threeDsMaterial("a"), threeDsObject(triangle("a", "x")), threeDsMaterial("b"),
          threeDsObject(triangle("b", "y"))},
         {1, 1}, {}},
        {"no objects", {threeDsMaterial("a")}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeDsFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain(c.editor));
        ASSERT_TRUE(mesh);
        std::vector<u32> triangles;
        for (u32 i = 0; i < bufferCount(mesh); ++i)
            triangles.push_back(mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3);
        EXPECT_EQ(triangles, c.triangles);
        // With no buffers the bounding box has to collapse to the origin and not keep leftover
        // bounds.
        if (triangles.empty()) {
            EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
            EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        }
        EXPECT_EQ(warnings(log), c.warnings);
        mesh->drop();
    }
}

TEST(ThreeDsLoader, CornersOutsideTheirTablesKeepThePreviousCorner)
{
    ThreeDsFixture fx;
    RecordingLogger log;
    ThreeDsObject o = triangle("");
    o.groups.clear();
    // The table holds three vertices, so 9 is out of range. Corner by corner: 9 has no predecessor
    // and stays at the origin, 1 is read, 9 repeats 1, 2 is read, 9 repeats 2, and 0 is read. The
    // first face thus has two equal corners and no area, so its normal is zero.
    o.faces = {{9, 1, 9}, {2, 9, 0}};
    // A single entry serves corner number 0 alone. The last corner reads it, and its v of 0.5 is
    // its own mirror; the first corner, number 9, stays at (0, 0).
    o.tcoords = {{0.5f, 0.5f}};
    ThreeDsChunk obj = fixtures::threeDsObject(o);
    scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain({obj}));
    ASSERT_TRUE(mesh);
    const StandardBuffer* b = standardBuffer(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 6u);
    const core::vector3df expected[6] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b->Vertices[i].Pos, expected[i]) << i;
    EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0, 0));
    EXPECT_EQ(b->Vertices[5].TCoords, core::vector2df(0.5f, 0.5f));
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0, 0, 0)); // a degenerate face
    mesh->drop();
}

TEST(ThreeDsLoader, WrongSizedVertexAndTextureChunksAreReportedAndNotUsed)
{
    ThreeDsFixture fx;
    RecordingLogger log;
    ThreeDsChunk obj = fixtures::threeDsObject(triangle(""));
    // This is a reference, so the edits below change obj itself. The child positions rely on the
    // order in which the writer emits the chunks.
    ThreeDsChunk& mesh3 = obj.children[0];
    mesh3.children[0].payload.push_back(0); // vertices: one byte too many
    mesh3.children[1].payload.resize(mesh3.children[1].payload.size() - 4); // texture coordinates: short
    scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain({obj}));
    ASSERT_TRUE(mesh);
    // Both bad chunks are reported and the load goes on. The third warning comes from the object's
    // group: its name is empty and the file holds no material to match it.
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"1 Invalid size of vertices found in 3ds file.",
                                                        "1 Invalid size of tcoords found in 3ds file.",
                                                        "1 Found no matching material for Group in 3ds file."}));
    EXPECT_EQ(bufferCount(mesh), 0u);
    mesh->drop();
}

TEST(ThreeDsLoader, KeyframesAndVersionsDoNotChangeTheMesh)
{
    struct Case {
        const char* what;
        std::vector<ThreeDsChunk> after;
        unsigned version;
        std::vector<std::string> warnings;
    };
    ThreeDsChunk headless = fixtures::threeDsKeyframes("tri");
    // The first child is the keyframe header; removing it leaves the remaining keyframe chunks to
    // be read without one.
    headless.children.erase(headless.children.begin());
    const std::vector<Case> cases = {
        {"plain", {}, 3, {}},
        {"keyframes", {fixtures::threeDsKeyframes("tri")}, 3, {}},
        {"keyframes without their header", {headless}, 3, {}},
        {"version 4", {}, 4, {"2 3ds file version is other than 3."}},
    };
    // Filled by the first row and compared exactly with each later one, so the plain row has to
    // stay at the top of the table.
    std::vector<video::S3DVertex> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeDsFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(
            fixtures::threeDsMain({fixtures::threeDsMaterial("m"), fixtures::threeDsObject(triangle("m"))}, c.after,
                                  c.version));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(bufferCount(mesh), 1u);
        const StandardBuffer* b = standardBuffer(mesh, 0);
        std::vector<video::S3DVertex> verts(&b->Vertices[0], &b->Vertices[0] + b->getVertexCount());
        if (reference.empty())
            reference = verts;
        EXPECT_TRUE(verts == reference);
        EXPECT_EQ(warnings(log), c.warnings);
        mesh->drop();
    }
}

TEST(ThreeDsLoader, LargeMaterialsSplitAndKeepTheirBumpMapConvertedOnce)
{
    ThreeDsFixture fx;
    fx.texture("bump.tga");
    ThreeDsObject big = triangle("m", "big");
    // Each face adds three vertices of its own: 21846 * 3 = 65538, more than 16-bit indices can
    // address. 21845 faces fill one buffer with exactly 65535 vertices. The last face opens a
    // fresh buffer with 3, and the small object on the same material brings it to 6.
    big.faces.assign(21846, {0, 1, 2});
    big.groups = {{"m", {}}};
    for (u32 f = 0; f < 21846; ++f)
        big.groups[0].faces.push_back(u16(f));
    big.smoothing = false;
    scene::IAnimatedMesh* mesh = fx.load(fixtures::threeDsMain(
        {fixtures::threeDsMaterial("m", {fixtures::threeDsMap(0xA230, "bump.tga", 50)}),
         fixtures::threeDsObject(big), fixtures::threeDsObject(triangle("m", "small"))}));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(bufferCount(mesh), 2u);
    // The fresh buffer sits at the material's place, the full one at the end.
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 6u);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(1)->getVertexCount(), 65535u);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(i)->getVertexType(), video::EVT_TANGENTS);
    // Both buffers use the same bump map. One entry means it was converted once; a second pass
    // would treat the finished normal map as a height map again.
    ASSERT_EQ(fx.Driver->NormalMaps.size(), 1u);
    EXPECT_FLOAT_EQ(fx.Driver->NormalMaps[0].second, 5.f);
    mesh->drop();
}

TEST(ThreeDsLoader, HostileLengthsAndCounts)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    auto file = [](const ThreeDsChunk& main) { return asString(fixtures::makeThreeDsChunk(main)); };
    // Each call builds a new tree, so damage done for one case does not reach the next.
    auto plain = [] {
        return fixtures::threeDsMain({fixtures::threeDsMaterial("m"), fixtures::threeDsObject(triangle("m"))});
    };
    std::vector<Case> cases;
    cases.push_back({"plain", file(plain()), true});
    ThreeDsChunk shortChunk = plain();
    // lengthOverride changes the stored length and leaves the contents alone. The child positions
    // follow the layout that threeDsMain writes, so a change there would move the damage to
    // another chunk.
    shortChunk.children[1].children[2].lengthOverride = 3; // a material chunk shorter than its header
    cases.push_back({"chunk shorter than its header", file(shortChunk), false});
    ThreeDsChunk zero = plain();
    // A walk that steps forward by the stored length would stay on this chunk forever, so zero has
    // to be refused.
    zero.children[1].children[0].lengthOverride = 0;
    cases.push_back({"chunk of length zero", file(zero), false});
    ThreeDsChunk past = plain();
    // This is the largest signed 32-bit value, so adding it to any position above zero overflows a
    // signed sum. A bounds check has to compare it with the space that is left.
    past.children[1].children[3].children[0].lengthOverride = 0x7FFFFFFF;
    cases.push_back({"chunk past its parent", file(past), false});
    ThreeDsChunk mainPast = plain();
    mainPast.lengthOverride = 1 << 20;
    cases.push_back({"main chunk past the file", file(mainPast), false});
    const std::string whole = file(plain());
    cases.push_back({"file cut short", whole.substr(0, whole.size() - 10), false});
    ThreeDsChunk faces = plain();
    ThreeDsChunk& faceList = faces.children[1].children[3].children[0].children.back();
    // The count is stored low byte first, so these two bytes announce 0x7FFF = 32767 faces where
    // the chunk holds one.
    faceList.payload[0] = 0xFF;
    faceList.payload[1] = 0x7F;
    cases.push_back({"face count past its chunk", file(faces), false});
    ThreeDsChunk group = plain();
    ThreeDsChunk& groupChunk = group.children[1].children[3].children[0].children.back().children[0];
    // The payload ends with a two-byte count and one two-byte face number, so the fourth byte from
    // the end is the low half of the count: 1 becomes 255.
    groupChunk.payload[groupChunk.payload.size() - 4] = 0xFF;
    cases.push_back({"group count past its chunk", file(group), false});
    // The loop wraps the chunk 40 times, making 41 levels. Their lengths agree with each other, so
    // it is the depth that gets the file refused, with the same message as a bad length.
    ThreeDsChunk nested = {0x4100, {}, {}};
    for (int i = 0; i < 40; ++i)
        nested = ThreeDsChunk{0x4100, {}, {nested}};
    ThreeDsChunk deep = {0x4000, fixtures::threeDsString("deep"), {nested}};
    cases.push_back({"deeply nested object chunks", file(fixtures::threeDsMain({deep})), false});
    // The name has no terminating zero. It ends where its chunk ends, and the file still loads,
    // with an object that holds no mesh.
    ThreeDsChunk unterminated = {0x4000, {'a', 'b'}, {}};
    cases.push_back({"object name running to its chunk's end", file(fixtures::threeDsMain({unterminated})), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeDsFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.loadBytes(c.bytes);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (mesh) {
            mesh->drop();
            continue;
        }
        // Exactly one message is expected, with the file's name as its hint, so a refusal deep
        // inside nested chunks must not be reported again at each level on the way out.
        EXPECT_EQ(warnings(log),
                  std::vector<std::string>{"2 3ds file does not fit its chunk lengths. | " + fx.Dir + "/model.3ds"});
    }
}

TEST(ThreeDsLoader, SceneManagerLoadsThroughItsLoaderList)
{
    ThreeDsFixture fx;
    // The scene manager opens this one by path, so it has to be a real file. The upper-case
    // extension also takes the lookup through the case-insensitive match.
    const std::string path = fx.Dir + "/Ship.3DS";
    ThreeDsObject o = triangle("");
    // The file has no materials. Without groups the triangle goes to a default buffer; with its
    // blank group it would match nothing and leave no buffer 0 for the last check.
    o.groups.clear();
    fixtures::saveBytes(path, fixtures::makeThreeDsChunk(fixtures::threeDsMain({fixtures::threeDsObject(o)})));
    // Registered by hand because saveBytes, unlike texture(), does not add the path to the
    // fixture's list.
    fx.Files.push_back(path);
    scene::IAnimatedMesh* mesh = fx.Smgr->getMesh(path.c_str());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_3DS);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 3u);
}
