// MY3D scenes: materials and their texture records, meshes into material
// buffers with their conventions, embedded lightmaps (raw, run-length
// packed, run lists), block errors and hostile counts.

#include <gtest/gtest.h>

#include "CFileSystem.h"
#include "CMY3DMeshFileLoader.h"
#include "IAttributes.h"
#include "MeshFormatTestSupport.h"
#include "My3dWriter.h"

namespace my3dtest {

using namespace zoz;
using namespace meshtest;
using fixtures::Bytes;
using fixtures::My3dFile;
using fixtures::My3dMaterial;
using fixtures::My3dMesh;

namespace {

// Holds one reference to each of the four objects, made in the order in which they need one
// another and dropped in reverse. Tests look into the driver to see which textures were made; a
// mesh is to be dropped while the fixture still lives.
struct My3dFixture {
    My3dFixture()
    {
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::CMY3DMeshFileLoader(Smgr, FileSystem);
        // The files the driver will find. They have to be set before a load, and a name outside
        // this list gives no texture.
        Driver->Present = {"models/wall.bmp", "models/Lightmaps/wall_lm.bmp", "models/sky.bmp",
                           "tex/Lightmaps/wall_lm.bmp", "models/Lightmaps/roomLightingMap.tga"};
    }
    ~My3dFixture()
    {
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    // The name places the scene in models/, which is where its textures are looked for. The caller
    // owns the mesh; null means the file was refused.
    scene::IAnimatedMesh* loadBytes(const Bytes& bytes)
    {
        io::IReadFile* file = memoryFile(asString(bytes), "models/scene.my3d");
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    scene::IAnimatedMesh* load(const My3dFile& f) { return loadBytes(fixtures::makeMy3d(f)); }
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::CMY3DMeshFileLoader* Loader;
};

/// A mesh of one face (0, 1, 2) in the given material, with two channels.
My3dMesh triangle(u32 material = 7)
{
    My3dMesh m;
    m.materialIndex = material;
    // Position, then normal. The three normals differ, so a test can tell which corner a normal
    // came from.
    m.vertices = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 1, 0, 0}};
    m.faces = {{0, 1, 2}};
    // A channel has its own vertices and its own faces. The face of the first runs against the
    // mesh face, so mixing up the two index lists shows; the second has one coordinate for all
    // three corners.
    m.channels = {{{{0, 0}, {0.5f, 0}, {0, 0.5f}}, {{2, 1, 0}}}, {{{0.25f, 0.25f}}, {{0, 0, 0}}}};
    return m;
}

My3dFile sceneFile(std::vector<fixtures::My3dTexture> textures = {}, const std::string& name = "stone",
               float transparency = 0.f)
{
    My3dFile f;
    My3dMaterial m;
    m.name = name;
    // Meshes name a material by this number, not by its place in the list: it is 7 although the
    // material is the first.
    m.index = 7;
    m.diffuse = {200, 100, 50, 255};
    m.ambient = {1, 2, 3, 255};
    m.transparency = transparency;
    m.textures = std::move(textures);
    f.materials = {m};
    f.meshes = {triangle()};
    return f;
}

std::vector<std::string> problems(const RecordingLogger& log)
{
    std::vector<std::string> out;
    // Lines starting with '0' are left out, so a load that logs nothing else counts as one without
    // problems.
    for (const std::string& l : log.Lines)
        if (l[0] != '0')
            out.push_back(l);
    return out;
}

} // namespace

TEST(My3dLoader, TakesNamesContainingItsExtension)
{
    // No scene manager and no file system: the name check and the refusal of a null file need
    // neither.
    scene::CMY3DMeshFileLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("models/scene.my3d"));
    EXPECT_FALSE(loader.isALoadableFileExtension("models/scene.my3"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(My3dLoader, FaceCornersChannelsAndMaterial)
{
    My3dFixture fx;
    RecordingLogger log;
    scene::IAnimatedMesh* mesh = fx.load(sceneFile());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_UNKNOWN);
    EXPECT_TRUE(problems(log).empty());
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    // The buffer's vertices carry two sets of coordinates, the second for the lightmap.
    const LightmapBuffer* b = lbuf(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 3u);
    // Corners C, B, A: the file's winding reversed.
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(0, 1, 0));
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(1, 0, 0));
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 0, 0));
    // Texture face (2, 1, 0): corner C takes texture vertex 0, corner A vertex 2.
    EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0, 0));
    // The coordinates are taken as stored, without turning v over.
    EXPECT_EQ(b->Vertices[2].TCoords, core::vector2df(0, 0.5f));
    EXPECT_EQ(b->Vertices[1].TCoords2, core::vector2df(0.25f, 0.25f));
    // Corners are not welded: a face brings three vertices of its own, and the indices simply
    // count up.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(b->Indices[i], i);
    const video::SMaterial& m = b->Material;
    EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
    EXPECT_TRUE(m.getFlag(video::EMF_LIGHTING));
    // The file stores red, green, blue, alpha, while SColor takes alpha first. The same colour is
    // also written into the vertices.
    EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 200, 100, 50));
    EXPECT_EQ(m.getAmbientColor(), video::SColor(255, 1, 2, 3));
    EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 200, 100, 50));
    mesh->drop();
}

TEST(My3dLoader, TextureRecordsAndMaterialNames)
{
    // An empty layer name means that the layer has no texture. The vertex count shows whether the
    // faces were doubled.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string materialName;
        f32 transparency;
        const char* texturePath; // the parameter, or null
        video::E_MATERIAL_TYPE type;
        const char* layer0;
        const char* layer1;
        u32 vertices;
        video::SColor color;
    };
    const video::SColor diffuse(255, 200, 100, 50);
    // With transparency 0.25 the colour is scaled by 0.75: 255 gives 191, and 200, 100, 50 give
    // 150, 75, 37, with fractions cut. Values outside 0 to 1 are clamped, so 1.5 gives all zeros
    // and -1 leaves the colour whole, though the type is still the transparent one. Of two plain
    // textures the second goes to layer 0 and the first to layer 1. The texture path moves the
    // lightmap but not wall.bmp.
    const std::vector<Case> cases = {
        {"texture and lightmap", {"wall.bmp", "wall_lm.bmp"}, "stone", 0, nullptr, video::EMT_LIGHTMAP_M2,
         "models/wall.bmp", "models/Lightmaps/wall_lm.bmp", 3, diffuse},
        {"lightmap below the texture path", {"wall.bmp", "wall_lm.bmp"}, "stone", 0, "tex/", video::EMT_LIGHTMAP_M2,
         "models/wall.bmp", "tex/Lightmaps/wall_lm.bmp", 3, diffuse},
        {"lightmap first", {"wall_lm.bmp", "wall.bmp"}, "stone", 0, nullptr, video::EMT_LIGHTMAP_M2, "",
         "models/Lightmaps/wall_lm.bmp", 3, diffuse},
        {"lighting map name", {"roomLightingMap.tga"}, "stone", 0, nullptr, video::EMT_LIGHTMAP_M2, "",
         "models/Lightmaps/roomLightingMap.tga", 3, diffuse},
        {"two textures reflect", {"wall.bmp", "sky.bmp"}, "stone", 0, nullptr, video::EMT_REFLECTION_2_LAYER,
         "models/sky.bmp", "models/wall.bmp", 3, diffuse},
        {"a name that is no lightmap name reflects", {"wall.bmp", "lightingmap.tga"}, "stone", 0, nullptr,
         video::EMT_REFLECTION_2_LAYER, "", "models/wall.bmp", 3, diffuse},
        {"alpha channel doubles faces", {"wall.bmp"}, "AlphaChannel-leaves", 0, nullptr,
         video::EMT_TRANSPARENT_ALPHA_CHANNEL, "models/wall.bmp", "", 6, diffuse},
        {"transparent alpha channel", {"wall.bmp"}, "AlphaChannel-leaves", 0.25f, nullptr,
         video::EMT_TRANSPARENT_VERTEX_ALPHA, "models/wall.bmp", "", 3, video::SColor(191, 150, 75, 37)},
        {"fully transparent", {}, "stone", 1.5f, nullptr, video::EMT_TRANSPARENT_VERTEX_ALPHA, "", "", 3,
         video::SColor(0, 0, 0, 0)},
        {"negative transparency", {}, "stone", -1.f, nullptr, video::EMT_TRANSPARENT_VERTEX_ALPHA, "", "", 3,
         diffuse},
        {"sphere map", {}, "SphereMap-chrome", 0, nullptr, video::EMT_SPHERE_MAP, "", "", 3, diffuse},
        {"climbing names are confined", {"../../wall.bmp"}, "stone", 0, nullptr, video::EMT_SOLID,
         "models/wall.bmp", "", 3, diffuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        My3dFixture fx;
        // Set before the load, because the loader reads the parameter while it loads.
        if (c.texturePath)
            fx.Smgr->getParameters()->addString("MY3D_TexturePath", c.texturePath);
        std::vector<fixtures::My3dTexture> textures;
        for (const std::string& n : c.names)
            textures.push_back({n, {}});
        scene::IAnimatedMesh* mesh = fx.load(sceneFile(textures, c.materialName, c.transparency));
        ASSERT_TRUE(mesh);
        const LightmapBuffer* b = lbuf(mesh, 0);
        const video::SMaterial& m = b->Material;
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_EQ(m.getTexture(0), *c.layer0 ? fx.Driver->Made[c.layer0] : nullptr);
        EXPECT_EQ(m.getTexture(1), *c.layer1 ? fx.Driver->Made[c.layer1] : nullptr);
        // An assertion, since the checks below reach as far as vertex 3.
        ASSERT_EQ(b->getVertexCount(), c.vertices);
        EXPECT_EQ(b->Vertices[0].Color, c.color);
        if (c.vertices == 6) {
            // The copy runs A, B, C with its normals turned around.
            EXPECT_EQ(b->Vertices[3].Pos, b->Vertices[2].Pos);
            // The first three vertices are corners C, B, A, so vertex 3 of the copy is corner A
            // again and pairs with vertex 2.
            EXPECT_EQ(b->Vertices[3].Normal, -b->Vertices[2].Normal);
            // Culling can stay on, as the copies are what is seen from behind.
            EXPECT_TRUE(m.getFlag(video::EMF_BACK_FACE_CULLING));
        }
        mesh->drop();
    }
}

TEST(My3dLoader, MeshesWithoutMaterialAndBufferSplits)
{
    My3dFixture fx;
    My3dFile f = sceneFile();
    // No material has the number 99, so the mesh gets a default one: lit, white and without a
    // highlight.
    f.meshes = {triangle(99)};
    scene::IAnimatedMesh* mesh = fx.load(f);
    ASSERT_TRUE(mesh);
    const video::SMaterial& m = lbuf(mesh, 0)->Material;
    EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
    EXPECT_TRUE(m.getFlag(video::EMF_LIGHTING));
    EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 255, 255, 255));
    EXPECT_EQ(m.getSpecularColor(), video::SColor(0, 0, 0, 0));
    EXPECT_EQ(lbuf(mesh, 0)->Vertices[0].Color, video::SColor(255, 255, 255, 255));
    mesh->drop();

    // 10,000 faces fill a buffer with 30,000 vertices; a mesh of 40,000 vertex
    // records starts a new buffer, one of 35,000 goes on in the first.
    for (u32 records : {40000u, 35000u}) {
        SCOPED_TRACE(records);
        My3dFixture f2;
        My3dFile big = sceneFile();
        My3dMesh first = triangle();
        // A mesh without texture channels is loaded as well.
        first.channels.clear();
        first.faces.assign(10000, {0, 1, 2});
        My3dMesh second = first;
        // One face but many records: the records decide about a new buffer, while just the three
        // corners are added, giving 30,003 in the shared one.
        second.faces = {{0, 1, 2}};
        second.vertices.assign(records, {0, 0, 0, 0, 0, 1});
        big.meshes = {first, second};
        scene::IAnimatedMesh* loaded = f2.load(big);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->getMesh(0)->getMeshBufferCount(), records == 40000u ? 2u : 1u);
        EXPECT_EQ(lbuf(loaded, 0)->getVertexCount(), records == 40000u ? 30000u : 30003u);
        loaded->drop();
    }
}

TEST(My3dLoader, BlockErrors)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::string line;
        bool loads;
    };
    // The cases follow the order of the blocks in the file. Each starts from a good scene and
    // spoils one value, so the loader gets as far as that block and names it.
    std::vector<Case> cases;
    My3dFile f = sceneFile();
    f.version = 4;
    cases.push_back({"version", fixtures::makeMy3d(f), "2 Bad MY3D file header, loading failed!", false});
    f = sceneFile();
    f.sceneId = 0x1001;
    cases.push_back({"scene header", fixtures::makeMy3d(f), "2 Cannot find MY3D_SCENE_HEADER_ID, loading failed!", false});
    f = sceneFile();
    f.matListId = 0x2001;
    cases.push_back({"material list", fixtures::makeMy3d(f), "2 Can not find MY3D_MAT_LIST_ID, loading failed!", false});
    Bytes twoMaterials = fixtures::makeMy3d(sceneFile());
    // Two materials are announced and one is stored, so where the second should begin the loader
    // meets the next block.
    fixtures::setLE32(twoMaterials, 40, 2);
    cases.push_back({"material header", twoMaterials, "2 Cannot find MY3D_MAT_HEADER_ID, loading failed!", false});
    f = sceneFile();
    f.meshListId = 0x3001;
    cases.push_back({"mesh list", fixtures::makeMy3d(f), "2 Can not find MY3D_MESH_LIST_ID, loading failed!", false});
    f = sceneFile();
    f.meshes[0].vertsId = 0x3100;
    cases.push_back({"vertices", fixtures::makeMy3d(f), "2 Can not find MY3D_VERTS_ID, loading failed!", false});
    f = sceneFile();
    // The first channel is left intact, so the 1 in the message shows that channels are counted
    // from 0.
    f.meshes[0].channels[1].tvertsId = 0x3104;
    cases.push_back({"texture channel 1", fixtures::makeMy3d(f),
                     "2 Can not find MY3D_TVERTS_ID (1texture channel), loading failed!", false});
    f = sceneFile();
    f.meshes[0].channels[0].tfacesId = 0x3105;
    cases.push_back({"texture faces of channel 0", fixtures::makeMy3d(f),
                     "2 Can not find MY3D_TFACES_ID (0texture channel), loading failed!", false});
    f = sceneFile();
    // The meshes are complete by then, so this is a warning and the scene still loads.
    f.endId = 0x1234;
    cases.push_back({"no end identifier", fixtures::makeMy3d(f),
                     "1 Loading finished, but can not find MY3D_FILE_END_ID token.", true});
    f = sceneFile();
    // Three meshes announced and one stored: the loader keeps what it has read and logs no
    // problem.
    f.meshCountOverride = 3;
    cases.push_back({"fewer meshes than announced", fixtures::makeMy3d(f), "", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        My3dFixture fx;
        // Made after the fixture, so what is recorded comes from the load and not from setting up
        // the scene.
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.loadBytes(c.bytes);
        ASSERT_EQ(mesh != nullptr, c.loads);
        EXPECT_EQ(problems(log), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        if (mesh) {
            EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
            mesh->drop();
        }
    }
}

TEST(My3dLoader, EmbeddedLightmaps)
{
    using fixtures::My3dFormat16;
    using fixtures::My3dFormat24;
    // Pixels of three bytes, for the 24-bit run lists.
    const Bytes x = {1, 2, 3}, y = {4, 5, 6};
    struct Case {
        const char* what;
        Bytes block;
        std::string line; // empty: loads
    };
    const std::string corrupted = "2 Image data seems to be corrupted, loading failed!";
    const std::string rle = "2 Error extracting data from RLE compression, loading failed!";
    Bytes badFormat = fixtures::my3dRawLightmap(0x5F32335F, 1, 1, {0, 0, 0});
    Bytes badMethod = fixtures::my3dRawLightmap(My3dFormat24, 1, 1, {0, 0, 0});
    // Starts from a valid raw block and overwrites the number that selects the compression method.
    fixtures::setLE32(badMethod, 258, 0x12345678);
    // The sizes have to agree. A 2 x 1 image of 16 bits takes 4 bytes, so a stated 5 is refused,
    // and 4 x 4 of 24 bits takes 48. Runs have to add up to the pixel count: 3 + 1 fills a 2 x 2
    // image, 5 is too many and 3 too few. 65536 x 65536 is 2 to the power of 32, which wraps to 0
    // in 32 bits, so the product cannot be trusted as a size.
    const std::vector<Case> cases = {
        {"raw 16-bit", fixtures::my3dRawLightmap(My3dFormat16, 4, 2, Bytes(16, 0x11)), ""},
        {"run-length packed", fixtures::my3dRleLightmap(My3dFormat16, 2, 1, {0x81, 0x07, 0x01, 0x0A, 0x0B}, 4), ""},
        {"packer round trip", fixtures::my3dRleLightmap(My3dFormat24, 4, 4,
                                                        fixtures::packMy3dRle(Bytes{1, 1, 1, 2, 3, 4, 4, 4, 4, 4, 5, 6, 7, 8, 8, 9, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                                        48),
         ""},
        {"packed size other than the pixels", fixtures::my3dRleLightmap(My3dFormat16, 2, 1, {0x82, 0x07, 0x01, 0x0A, 0x0B}, 5), rle},
        {"packets past the unpacked size", fixtures::my3dRleLightmap(My3dFormat16, 1, 1, {0x82, 0x07}, 2), rle},
        {"stream ending after a run control byte", fixtures::my3dRleLightmap(My3dFormat16, 1, 1, {0x00, 0x07, 0x81}, 2), rle},
        {"run list", fixtures::my3dRunLightmap(My3dFormat24, 2, 2, {{3, x}, {1, y}}), ""},
        {"run past the pixels", fixtures::my3dRunLightmap(My3dFormat24, 2, 2, {{5, x}}), corrupted},
        {"run list ending early", fixtures::my3dRunLightmap(My3dFormat24, 2, 2, {{3, x}}), corrupted},
        {"huge run list image", fixtures::my3dRunLightmap(My3dFormat24, 65536, 65536, {{1, x}}), corrupted},
        {"raw pixels past the file", fixtures::my3dRawLightmap(My3dFormat24, 1000, 1000, {1, 2, 3}), corrupted},
        {"unknown format", badFormat, "2 Unknown format of image data (My3D.Lightmap.1), loading failed!"},
        {"unknown method", badMethod, "2 Unknown method of compression image data, loading failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        My3dFixture fx;
        RecordingLogger log;
        // The second texture has no name but carries a block, which makes it the embedded
        // lightmap.
        scene::IAnimatedMesh* mesh = fx.load(sceneFile({{"wall.bmp", {}}, {"", c.block}}));
        ASSERT_EQ(mesh != nullptr, c.line.empty());
        if (!mesh) {
            EXPECT_EQ(problems(log), std::vector<std::string>{c.line});
            // A refused file leaves no mesh to look at or to drop.
            continue;
        }
        EXPECT_TRUE(problems(log).empty());
        // The lightmap reaches the driver under a made-up name. The number is 1 in each case
        // because the fixture, and the loader with it, is new.
        EXPECT_EQ(fx.Driver->Added, std::vector<std::string>{"My3D.Lightmap.1"});
        EXPECT_EQ(fx.Driver->Options, (std::vector<std::string>{"16-", "16+"}));
        const video::SMaterial& m = lbuf(mesh, 0)->Material;
        EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP_M2);
        EXPECT_EQ(m.getTexture(1), fx.Driver->Made["My3D.Lightmap.1"]);
        if (std::string(c.what) == "run list") {
            // The first pixel of the run is 1, 2, 3: the bytes are red, green, blue, and alpha is
            // filled in as 255.
            EXPECT_EQ(fx.Driver->AddedCorners[0].first, video::SColor(255, 1, 2, 3));
        }
        mesh->drop();
    }

    // A loader numbers its lightmaps on, also past failed blocks.
    My3dFixture fx;
    // One fixture, and so one loader, serves both loads. The refused block used up number 1
    // without adding a texture, hence the single entry with number 2 below.
    scene::IAnimatedMesh* failed = fx.load(sceneFile({{"", badFormat}}));
    EXPECT_EQ(failed, nullptr);
    scene::IAnimatedMesh* mesh = fx.load(sceneFile({{"", fixtures::my3dRawLightmap(My3dFormat16, 1, 1, {0, 0})}}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(fx.Driver->Added, std::vector<std::string>{"My3D.Lightmap.2"});
    mesh->drop();
}

TEST(My3dLoader, HostileCountsAndIndices)
{
    struct Case {
        const char* what;
        My3dFile file;
        bool loads;
        u32 vertices;
    };
    std::vector<Case> cases;
    My3dFile badFace = sceneFile();
    // The mesh has vertices 0 to 2, so index 9 rules out the first face; the second is kept and
    // gives the three vertices expected.
    badFace.meshes[0].faces = {{0, 1, 9}, {2, 1, 0}};
    // One texture face for two mesh faces: the face that is kept is the one without a texture
    // face.
    badFace.meshes[0].channels[0].tfaces = {{0, 1, 2}};
    cases.push_back({"face index past the vertices", badFace, true, 3});
    My3dFile badTface = sceneFile();
    // Indices past the three texture vertices do not cost the face; its corners fall back to the
    // coordinate (0, 0).
    badTface.meshes[0].channels[0].tfaces = {{7, 8, 9}};
    cases.push_back({"texture face index past its vertices", badTface, true, 3});
    My3dFile fewTfaces = sceneFile();
    // Both faces are kept, though each channel has a texture face for the first alone.
    fewTfaces.meshes[0].faces = {{0, 1, 2}, {2, 1, 0}};
    cases.push_back({"fewer texture faces than faces", fewTfaces, true, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        My3dFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        // An assertion, since the next line looks into the mesh.
        ASSERT_EQ(mesh != nullptr, c.loads);
        EXPECT_EQ(lbuf(mesh, 0)->getVertexCount(), c.vertices);
        if (std::string(c.what) == "texture face index past its vertices") {
            EXPECT_EQ(lbuf(mesh, 0)->Vertices[0].TCoords, core::vector2df(0, 0));
        }
        mesh->drop();
    }
    // A vertex count past the data.
    My3dFixture fx;
    RecordingLogger log;
    Bytes bytes = fixtures::makeMy3d(sceneFile());
    // Counted back from the end, 492 bytes in all: the mesh header with its identifier, the vertex
    // block with three records of 40 bytes, the faces, then vertices and faces of both channels,
    // and the end identifier. It matches triangle() as it stands and has to follow a change there.
    const size_t meshHeader = bytes.size() - (2 + 264 + 2 + 4 + 3 * 40 + 2 + 4 + 12 + 2 + 4 + 24 + 2 + 4 + 12 + 2 + 4 + 8 + 2 + 4 + 12 + 2);
    // Behind the header and the identifier of the vertex block lies its count. At 40 bytes a
    // record, this one comes to a size that does not fit 32 bits, so a product taken in that width
    // could look small enough.
    fixtures::setLE32(bytes, meshHeader + 2 + 264 + 2, 0x7FFFFFFF);
    EXPECT_EQ(fx.loadBytes(bytes), nullptr);
    EXPECT_EQ(problems(log), std::vector<std::string>{"2 MY3D file does not fit its counts, loading failed!"});
}

} // namespace my3dtest
