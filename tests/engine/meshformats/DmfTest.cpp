// DeleD map files: header, line ends, faces into material buffers, water
// objects, materials with textures, colours and lightmaps, vertical flips of
// old versions, and counts that run past the lines.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "CDMFLoader.h"
#include "CFileSystem.h"
#include "DmfWriter.h"
#include "IAttributes.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::DmfFace;
using fixtures::DmfFile;
using fixtures::DmfMaterial;
using fixtures::DmfObject;

namespace {

// Writes DeleD maps as text, loads them and checks buffers, materials and the resulting state of
// the scene manager and driver. Textures live in a temporary folder made per fixture, and
// texture() registers a name both on disk and with the fake driver. The map is loaded under a path
// in that folder, so made() can find a texture by its short name. A DmfFile goes through makeDmf
// to loadText, which can also take raw text. The caller drops the returned mesh; the destructor
// then releases the engine objects and removes the folder.
struct DmfFixture {
    DmfFixture()
    {
        // mkdtemp writes the generated name over the X's, so the template must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zoz-dmf-XXXXXX";
        Dir = mkdtemp(tmpl);
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::CDMFLoader(Smgr, FileSystem);
        // This has to follow the creation of Dir and Driver, which texture() uses.
        for (const char* name : {"wall.tga", "lm.tga"})
            texture(name);
    }
    ~DmfFixture()
    {
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
        // rmdir removes empty folders only, so the recorded files go first.
        for (const std::string& f : Files)
            unlink(f.c_str());
        rmdir(Dir.c_str());
    }
    void texture(const std::string& name)
    {
        const std::string path = Dir + "/" + name;
        // The content is a placeholder and no real image; the textures that the checks see come
        // from the fake driver.
        std::ofstream(path, std::ios::binary) << "tex";
        Files.push_back(path);
        Driver->Present.insert(path);
    }
    scene::IAnimatedMesh* loadText(const std::string& text)
    {
        io::IReadFile* file = memoryFile(text, (Dir + "/map.dmf").c_str());
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    scene::IAnimatedMesh* load(const DmfFile& f) { return loadText(fixtures::makeDmf(f)); }
    video::ITexture* made(const std::string& name) { return Driver->Made[Dir + "/" + name]; }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::CDMFLoader* Loader;
};

// Builds a face whose coordinates reveal their corner: corner k gets texture coordinates (k, 0.5)
// and lightmap coordinates (0.25, k). Corner 1 thus has (1, 0.5) and (0.25, 1), and swapping the
// two sets or their axes would be noticed.
DmfFace face(std::vector<int> corners, int material = 0)
{
    DmfFace f;
    f.corners = corners;
    f.material = material;
    for (size_t k = 0; k < corners.size(); ++k) {
        f.uv.push_back({float(k), 0.5f});
        f.lightmapUv.push_back({0.25f, float(k)});
    }
    return f;
}

/// One material (wall.tga with lightmap lm.tga) and one object of the faces given.
DmfFile map(std::vector<DmfFace> faces)
{
    DmfFile f;
    // In order: texture kind (0 a file, 1 a colour), texture, material type, whether a lightmap
    // piece is written, lightmap kind, lightmap file.
    f.materials = {{0, "wall.tga", 0, true, 0, "lm.tga"}};
    DmfObject o;
    // A unit square at z = 0 whose corners run around its edge, so faces may use vertex numbers 0
    // to 3.
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    o.faces = std::move(faces);
    f.objects = {o};
    return f;
}

// Copies the indices out for comparison as a whole. The buffer must hold at least one index,
// because the range starts from the address of element 0.
std::vector<u16> indicesOf(const LightmapBuffer* b)
{
    return std::vector<u16>(&b->Indices[0], &b->Indices[0] + b->getIndexCount());
}

} // namespace

TEST(DmfLoader, TakesNamesContainingItsExtension)
{
    scene::CDMFLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("maps/a.dmf"));
    EXPECT_FALSE(loader.isALoadableFileExtension("maps/a.dm"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
    DmfFixture fx;
    // Empty text gives no mesh, unlike a wrong title or an old version, which give an empty one.
    EXPECT_EQ(fx.loadText(""), nullptr);
}

TEST(DmfLoader, FacesIntoTheirMaterialBuffers)
{
    for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        DmfFixture fx;
        // Faces don't share vertices: the triangle takes 0 to 2 and the quad 3 to 6, seven in
        // total. Faces are fanned from their last corner, so the quad becomes (6, 3, 4) and (6, 4,
        // 5).
        DmfFile f = map({face({0, 1, 2}), face({0, 1, 2, 3}), face({0, 1})});
        f.lineEnd = lineEnd;
        // Lifting one corner off the plane makes the negated z visible and tilts the quad's
        // normal. With P1 = (1, 0, 0) and P2 = (1, 1, -5) after negation, the cross product is (0,
        // -5, -1).
        f.objects[0].vertices[2] = {1, 1, 5};
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_UNKNOWN);
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
        const LightmapBuffer* b = lbuf(mesh, 0);
        ASSERT_EQ(b->getVertexCount(), 7u);
        // A triangle, then a quad; the face of two corners adds nothing.
        EXPECT_EQ(indicesOf(b), (std::vector<u16>{2, 0, 1, 6, 3, 4, 6, 4, 5}));
        EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(1, 1, -5)); // z negated
        EXPECT_EQ(b->Vertices[1].TCoords, core::vector2df(1, 0.5f));
        EXPECT_EQ(b->Vertices[1].TCoords2, core::vector2df(0.25f, 1));
        EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 255, 255, 255));
        // (P2 - P0) x (P1 - P0) of the quad, normalised.
        EXPECT_EQ(b->Vertices[3].Normal, core::vector3df(0, -5, -1).normalize());
        const video::SMaterial& m = b->Material;
        EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP_LIGHTING);
        EXPECT_EQ(m.getTexture(0), fx.made("wall.tga"));
        EXPECT_EQ(m.getTexture(1), fx.made("lm.tga"));
        // Loading also sets the ambient light of the scene manager, an effect that outlives the
        // mesh.
        const video::SColorf ambient = fx.Smgr->getAmbientLight();
        EXPECT_FLOAT_EQ(ambient.r, 128 / 255.f);
        EXPECT_FLOAT_EQ(ambient.a, 1.f);
        mesh->drop();
    }
}

// A refused header still yields a mesh, but one with no buffers and a bounding box at the origin.
// The ambient light stays at 0, which shows that the refusal comes before the scene manager is
// changed.
TEST(DmfLoader, HeadersThatAreRefused)
{
    struct Case {
        const char* what;
        DmfFile file;
    };
    DmfFile title = map({face({0, 1, 2})});
    title.title = "Other Map File";
    DmfFile old = map({face({0, 1, 2})});
    old.version = "0.9";
    const Case cases[] = {{"not a DeleD map", title}, {"version below 0.91", old}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DmfFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 0u);
        EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        EXPECT_FLOAT_EQ(fx.Smgr->getAmbientLight().r, 0.f);
        mesh->drop();
    }
}

TEST(DmfLoader, WaterObjectsAddNothing)
{
    // The water name alone doesn't exclude an object; the flag decides. With "0" only the
    // triangle's 3 indices remain, with "1" the quad adds its 6 for a total of 9.
    for (const char* flag : {"0", "1"}) {
        SCOPED_TRACE(flag);
        DmfFixture fx;
        DmfFile f = map({face({0, 1, 2})});
        DmfObject water = f.objects[0];
        water.name = "water_01";
        water.flag = flag;
        water.faces = {face({0, 1, 2, 3})};
        // Water comes first so that the loader must step over its lines correctly to reach the
        // object behind it.
        f.objects.insert(f.objects.begin(), water);
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(lbuf(mesh, 0)->getIndexCount(), std::string(flag) == "0" ? 3u : 9u);
        mesh->drop();
    }
}

TEST(DmfLoader, Materials)
{
    struct Case {
        const char* what;
        DmfMaterial material;
        // Sets the DMF_AlphaRef parameter to 0.5 before loading; the value should come back as the
        // material type parameter.
        bool alphaRef;
        video::E_MATERIAL_TYPE type;
        f32 param;
        const char* layer0; // "" none, "colour" the colour texture
        const char* layer1;
        video::SColor ambient;
        // Texture creation options that the driver should have recorded; the cases with material
        // type 4 expect an entry, the others none.
        std::vector<std::string> options;
    };
    const video::SColor white(255, 255, 255, 255);
    // Expected ambient colour when no lightmap ends up in layer 1; materials with a lightmap get
    // white.
    const video::SColor faded(255, 96, 96, 96);
    // Material type 4 selects alpha channel blending with or without a lightmap. Otherwise the
    // lightmap decides between EMT_LIGHTMAP_LIGHTING and EMT_SOLID, and a missing base texture
    // doesn't change that, as the last case shows. Folder parts are stripped from names, so
    // art\walls\wall.tga and ..\..\wall.tga both end at wall.tga beside the map.
    const std::vector<Case> cases = {
        {"without lightmap piece", {0, "wall.tga", 0, false}, false, video::EMT_SOLID, 0, "wall.tga", "", faded, {}},
        {"lightmap kind other than 0", {0, "wall.tga", 0, true, 1, "lm.tga"}, false, video::EMT_SOLID, 0,
         "wall.tga", "", faded, {}},
        {"alpha texture", {0, "wall.tga", 4, true, 0, "lm.tga"}, true, video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0.5f,
         "wall.tga", "lm.tga", white, {"2+"}},
        {"alpha texture without lightmap", {0, "wall.tga", 4, false}, true, video::EMT_TRANSPARENT_ALPHA_CHANNEL,
         0.5f, "wall.tga", "", faded, {"2+"}},
        {"colour texture", {1, "FFFF0000", 0, true, 0, "lm.tga"}, false, video::EMT_LIGHTMAP_LIGHTING, 0, "colour",
         "lm.tga", white, {}},
        {"translucent colour on an alpha material", {1, "80FF0000", 4, true, 0, "lm.tga"}, false,
         video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0, "colour", "lm.tga", white, {"2+"}},
        {"texture found by its base name", {0, "art\\walls\\wall.tga", 0, true, 0, "lm.tga"}, false,
         video::EMT_LIGHTMAP_LIGHTING, 0, "wall.tga", "lm.tga", white, {}},
        {"climbing names are confined", {0, "..\\..\\wall.tga", 0, true, 0, "..\\lm.tga"}, false,
         video::EMT_LIGHTMAP_LIGHTING, 0, "wall.tga", "lm.tga", white, {}},
        {"no texture kind", {2, "wall.tga", 0, true, 0, "lm.tga"}, false, video::EMT_LIGHTMAP_LIGHTING, 0, "",
         "lm.tga", white, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DmfFixture fx;
        if (c.alphaRef)
            fx.Smgr->getParameters()->addFloat("DMF_AlphaRef", 0.5f);
        DmfFile f = map({face({0, 1, 2})});
        f.materials = {c.material};
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        const video::SMaterial& m = lbuf(mesh, 0)->Material;
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), c.param);
        if (std::string(c.layer0) == "colour") {
            ASSERT_EQ(fx.Driver->Added, std::vector<std::string>{""});
            EXPECT_EQ(m.getTexture(0), fx.Driver->Made[""]);
            // The colour text is hexadecimal alpha, red, green, blue: 80FF0000 gives alpha 128 and
            // red 255. The leading 8 is enough to tell the two colour cases apart.
            const video::SColor expected = c.material.texture[0] == '8' ? video::SColor(128, 255, 0, 0)
                                                                        : video::SColor(255, 255, 0, 0);
            EXPECT_EQ(fx.Driver->AddedCorners[0].first, expected);
        } else {
            EXPECT_EQ(m.getTexture(0), *c.layer0 ? fx.made(c.layer0) : nullptr);
        }
        EXPECT_EQ(m.getTexture(1), *c.layer1 ? fx.made(c.layer1) : nullptr);
        EXPECT_EQ(m.getAmbientColor(), c.ambient);
        EXPECT_EQ(fx.Driver->Options, c.options);
        // Checks the start of every requested path, found or not, so a lookup outside the map's
        // folder fails the case even if another one succeeded.
        for (const std::string& asked : fx.Driver->Asked)
            EXPECT_EQ(asked.compare(0, fx.Dir.size() + 1, fx.Dir + "/"), 0) << asked;
        mesh->drop();
    }
}

TEST(DmfLoader, OldVersionsFlipEachTextureOnce)
{
    // Version 1.0 needs its images turned upside down and 1.1 doesn't.
    for (const char* version : {"1.0", "1.1"}) {
        SCOPED_TRACE(version);
        DmfFixture fx;
        // The second face uses material 1, so both materials get a buffer although they name the
        // same two files.
        DmfFile f = map({face({0, 1, 2}), face({0, 2, 3}, 1)});
        f.version = version;
        f.materials.push_back(f.materials[0]); // a second material sharing both textures
        scene::IAnimatedMesh* mesh = fx.load(f);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
        auto* wall = static_cast<FakeTexture*>(fx.made("wall.tga"));
        auto* lm = static_cast<FakeTexture*>(fx.made("lm.tga"));
        // The lock count of the fake texture stands for the number of flips. A second flip, one
        // per material, would turn the shared image back, so exactly one is expected.
        const int flips = std::string(version) == "1.0" ? 1 : 0;
        EXPECT_EQ(wall->Locks, flips);
        EXPECT_EQ(lm->Locks, flips);
        mesh->drop();
    }
}

// Two outcomes are kept apart. A count that exceeds the remaining lines refuses the whole file
// with a single log line, while a bad material number, vertex number or missing coordinates costs
// just the face concerned.
TEST(DmfLoader, HostileCountsAndNumbers)
{
    struct Case {
        const char* what;
        DmfFile file;
        bool loads;
        u32 triangles;
    };
    std::vector<Case> cases;
    DmfFile materials = map({face({0, 1, 2})});
    materials.materialCountOverride = 1000;
    cases.push_back({"material count past the lines", materials, false, 0});
    DmfFile objects = map({face({0, 1, 2})});
    objects.objectCountOverride = 5;
    cases.push_back({"object count past the lines", objects, false, 0});
    DmfFile vertices = map({face({0, 1, 2})});
    vertices.objects[0].vertexCountOverride = 100000;
    cases.push_back({"vertex count past the lines", vertices, false, 0});
    DmfFile negative = map({face({0, 1, 2})});
    // 0x7FFFFFFF is the largest signed 32-bit value, so adding to it or multiplying it before the
    // comparison would overflow.
    negative.objects[0].vertexCountOverride = 0x7FFFFFFF;
    cases.push_back({"huge vertex count", negative, false, 0});
    // One material exists, so numbers 3 and -1 are both invalid; the third face shows that loading
    // continues after them.
    cases.push_back({"material index past the materials", map({face({0, 1, 2}, 3), face({0, 1, 2}, -1), face({0, 1, 2})}),
                     true, 1});
    // The object has vertices 0 to 3, which puts 9 and -2 outside on either side.
    cases.push_back({"vertex number outside the object", map({face({0, 1, 9}), face({-2, 1, 2}), face({0, 1, 2})}), true, 1});
    DmfFace shortFace = face({0, 1, 2});
    shortFace.uv.clear();
    shortFace.lightmapUv.clear();
    // Its last pieces cannot hold the lightmap coordinates of every corner.
    cases.push_back({"face without coordinates", map({shortFace}), true, 0});
    DmfFace claims = face({0, 1, 2});
    claims.corners = {0, 1, 2};
    DmfFile many = map({claims});
    // The control case: an ordinary face of the same three corners loads, so the zero above is due
    // to the missing coordinates.
    cases.push_back({"plain", many, true, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DmfFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{"2 DMF file does not fit its counts. | " + fx.Dir + "/map.dmf"});
            continue;
        }
        const u32 buffers = mesh->getMesh(0)->getMeshBufferCount();
        // If no face survives there may be no buffer to look into, which counts as zero triangles.
        EXPECT_EQ(buffers ? lbuf(mesh, 0)->getIndexCount() / 3 : 0u, c.triangles);
        mesh->drop();
    }
}

TEST(DmfLoader, LongVertexLinesNamedByManyCornersAreSplitOnce)
{
    // Vertex lines of 200,000 pieces each, and one face whose 2,000 corners
    // all name the first of them.
    DmfFile f = map({face(std::vector<int>(2000, 0))});
    // Each ";0" is two characters, so 200,000 of them fill the reserved 400,000 exactly. Splitting
    // anew per corner would produce 2,000 * 200,000 = 400 million pieces.
    f.objects[0].vertexLineTail.reserve(400000);
    for (int i = 0; i < 200000; ++i)
        f.objects[0].vertexLineTail += ";0";
    DmfFixture fx;
    // Splitting the line again for each corner takes minutes here.
    scene::IAnimatedMesh* mesh = fx.load(f);
    ASSERT_TRUE(mesh);
    // Corners naming the same vertex aren't merged: 2,000 corners give 2,000 vertices.
    EXPECT_EQ(lbuf(mesh, 0)->getVertexCount(), 2000u);
    mesh->drop();
}
