// OBJ files with their MTL libraries: statements, faces and welding, groups
// and materials, texture statements, and hostile indices.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "CFileSystem.h"
#include "COBJMeshFileLoader.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "ITexture.h"
#include "MeshFormatTestSupport.h"
#include "ObjWriter.h"

using namespace zoz;
using namespace meshtest;
using fixtures::MtlText;
using fixtures::ObjText;

namespace {

/// A folder with the OBJ file and its libraries, and a loader over a scene
/// manager whose driver serves declared textures.
struct ObjFixture {
    // Order matters: the manager is built on the driver and the file system, and the loader on the
    // manager and the file system. The fixture keeps one reference to each of the four, which the
    // destructor gives back.
    ObjFixture()
    {
        // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X
        // characters in place.
        char tmpl[] = "/tmp/zoz-obj-XXXXXX";
        Dir = mkdtemp(tmpl);
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::COBJMeshFileLoader(Smgr, FileSystem);
    }
    ~ObjFixture()
    {
        // Released in the reverse order of creation, so no object is let go by the fixture before
        // those built on it.
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
        // The files have to go first, since rmdir removes only an empty folder. Each file must
        // therefore be written through put(), which records its path.
        for (const std::string& f : Files)
            unlink(f.c_str());
        rmdir(Dir.c_str());
    }
    std::string put(const std::string& name, const std::string& text)
    {
        const std::string path = Dir + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before a loader opens it. Binary mode keeps CR LF pairs as
        // given.
        std::ofstream(path, std::ios::binary) << text;
        Files.push_back(path);
        return path;
    }
    // Saves the text as model.obj in the fixture's folder, so library and texture names resolve
    // beside it; put() the libraries before calling this. Returns null when the loader refuses the
    // file. Otherwise the caller owns the mesh and must drop it.
    scene::IAnimatedMesh* load(const std::string& objText)
    {
        io::IReadFile* file = FileSystem->createAndOpenFile(put("model.obj", objText).c_str());
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    // Builds a path only and writes no file. It serves as the key under which the driver's
    // declared, asked and made textures are compared.
    std::string texture(const std::string& name) { return Dir + "/" + name; }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem;
    // Held by its concrete type because tests declare textures in it before a load and read its
    // records afterwards.
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::COBJMeshFileLoader* Loader;
};

// Fits buffers of standard vertices only; the bump map test fetches its buffer another way because
// that one holds tangent vertices.
StandardBuffer* buf(scene::IAnimatedMesh* mesh, u32 i) { return standardBuffer(mesh, i); }

// Copies the indices into a std::vector so a test can compare the whole list with a literal in one
// expectation.
std::vector<u16> indicesOf(const StandardBuffer* b)
{
    std::vector<u16> out;
    for (u32 i = 0; i < b->Indices.size(); ++i)
        out.push_back(b->Indices[i]);
    return out;
}

} // namespace

TEST(ObjLoader, TakesNamesContainingItsExtension)
{
    // Null manager and file system will do, since the answer depends on the name alone. The match
    // is not tied to the end of the name, so "tree.obj.old" passes too.
    scene::COBJMeshFileLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("models/tree.obj"));
    EXPECT_TRUE(loader.isALoadableFileExtension("tree.obj.old"));
    EXPECT_FALSE(loader.isALoadableFileExtension("tree.stl"));
}

TEST(ObjLoader, ReadsCoordinatesWithItsAxisConventions)
{
    ObjFixture fx;
    ObjText obj;
    // The second counted position is 1.5e+01 +2 -2.5E-1, read as 15, 2, -0.25; its fourth number
    // is ignored. Were the tab line counted, corner 2 of the face would be the 9 9 9 point.
    obj.v(1, 2, 3).line("v\t9 9 9").line("v 1.5e+01 +2 -2.5E-1 1").line("v 0 1 0");
    obj.line("vt 0.25 0.75").line("vn 1 0 0").f({"1/1/1", "2/1/1", "3/1/1"});
    scene::IAnimatedMesh* mesh = fx.load(obj.text());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
    StandardBuffer* b = buf(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 3u);
    // x changes sign on loading, for positions and normals alike, and so does the second texture
    // coordinate: 0.75 becomes -0.75.
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(-1, 2, 3));
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(-15, 2, -0.25f)); // "v\t" adds no position
    EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(0, 1, 0));
    EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0.25f, -0.75f));
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(-1, 0, 0));
    // No material is named, so the corners take the default diffuse grey, the same one the
    // material test expects for an empty material.
    EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 204, 204, 204));
    // Negating one axis mirrors the shape and flips its winding; emitting the corners backwards
    // turns the winding round again.
    EXPECT_EQ(indicesOf(b), (std::vector<u16>{2, 1, 0}));
    // The least y is 1, not 0, which shows that the box spans just the vertices and is not grown
    // from the origin.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-15, 1, -0.25f));
    mesh->drop();
}

TEST(ObjLoader, FacesAndCornerForms)
{
    struct Case {
        const char* what;
        std::vector<std::string> face;
        std::vector<u16> indices;
        std::vector<core::vector3df> positions; // of the vertices in order
    };
    // Positions i have x = -(i + 1) after the x negation.
    const Case cases[] = {
        {"quad as a fan, corner order reversed", {"1", "2", "3", "4"}, {2, 1, 0, 3, 2, 0},
         {{-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}, {-4, 0, 0}}},
        {"relative corners", {"-1", "-2", "-3"}, {2, 1, 0}, {{-8, 0, 0}, {-7, 0, 0}, {-6, 0, 0}}},
        {"corner forms", {"7", "7/3", "7/3/2", "7//2"}, {2, 1, 0, 3, 2, 0},
         {{-7, 0, 0}, {-7, 0, 0}, {-7, 0, 0}, {-7, 0, 0}}},
    };
    // A quad 0 1 2 3 is cut into the fan 0 1 2 and 0 2 3, and each triangle is then reversed,
    // giving 2 1 0 3 2 0. In the last case all four corners share position 7 but stay four
    // vertices, because their texture and normal parts differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjFixture fx;
        ObjText obj;
        // Eight positions, so the relative corner -1 means the eighth, at x = -8 after negation,
        // and -3 the sixth.
        for (int i = 1; i <= 8; ++i)
            obj.v(float(i), 0, 0);
        obj.vt(0, 0).vt(0, 0.5f).vt(0.25f, 0.5f).vn(0, 1, 0).vn(0, 0, 1);
        obj.f(c.face);
        scene::IAnimatedMesh* mesh = fx.load(obj.text());
        ASSERT_TRUE(mesh);
        StandardBuffer* b = buf(mesh, 0);
        EXPECT_EQ(indicesOf(b), c.indices);
        ASSERT_EQ(b->getVertexCount(), c.positions.size());
        for (u32 i = 0; i < b->getVertexCount(); ++i)
            EXPECT_EQ(b->Vertices[i].Pos, c.positions[i]) << i;
        mesh->drop();
    }
    // The four corner forms differ in texture coordinate and normal.
    ObjFixture fx;
    ObjText obj;
    for (int i = 1; i <= 8; ++i)
        obj.v(float(i), 0, 0);
    obj.vt(0, 0).vt(0, 0.5f).vt(0.25f, 0.5f).vn(0, 1, 0).vn(0, 0, 1);
    // Corners become vertices 0, 1, 0, 2 as the third repeats the first. The fan 0 1 0 and 0 0 2,
    // reversed, gives 0 1 0 2 0 0: triangles that collapse to a line are kept.
    obj.f({"7/3/2", "7//2", "7/3/2", "1/1/1"});
    scene::IAnimatedMesh* mesh = fx.load(obj.text());
    ASSERT_TRUE(mesh);
    StandardBuffer* b = buf(mesh, 0);
    ASSERT_EQ(b->getVertexCount(), 3u); // the repeated corner is welded
    EXPECT_EQ(b->Vertices[0].TCoords, core::vector2df(0.25f, -0.5f));
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0, 0, 1));
    // A corner without a texture part gets the coordinate (0, 0).
    EXPECT_EQ(b->Vertices[1].TCoords, core::vector2df(0, 0));
    EXPECT_EQ(indicesOf(b), (std::vector<u16>{0, 1, 0, 2, 0, 0}));
    mesh->drop();
}

TEST(ObjLoader, RefusesFilesWithoutTrianglesAndDropsBadCorners)
{
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        // Compared only when the file loads; a file that yields no triangle at all gives a null
        // mesh.
        u32 triangles;
    };
    // One texture coordinate and one normal, so index 2 is already past either list, while
    // position 4 is the first past its own.
    const std::string three = ObjText().v(0, 0, 0).v(1, 0, 0).v(0, 1, 0).vt(0, 0).vn(0, 0, 1).text();
    // Relative numbers count back from the end: with three positions -3 is the first, so -4 falls
    // before the start. In "--1" the second minus makes the number -1, and counting back by -1
    // lands beyond the end. The last case has no final line end, and its face must still be read.
    const Case cases[] = {
        {"empty file", "", false, 0},
        {"vertices without faces", three, false, 0},
        {"faces of one or two corners", three + "f 1\nf 1 2\n", false, 0},
        {"position index 0", three + "f 0 1 2\n", false, 0},
        {"position index past the list", three + "f 1 2 4\n", false, 0},
        {"relative index before the start", three + "f -1 -2 -4\n", false, 0},
        {"texture index past the list", three + "f 1/2 2/1 3/1\n", false, 0},
        {"normal index past the list", three + "f 1//1 2//2 3//1\n", false, 0},
        {"huge index", three + "f 1 2 99999999999999999999\n", false, 0},
        {"index past 32 bits", three + "f 1 2 2147483648\n", false, 0},
        {"relative index past 32 bits", three + "f 1 2 -2147483649\n", false, 0},
        {"texture index past 32 bits", three + "f 1/2147483648 2/1 3/1\n", false, 0},
        // A number ends at a minus after its digits; a minus leads a relative
        // number, whose own sign may follow once.
        {"minus after the digits", three + "f 1-9 2 3\n", true, 1},
        {"doubled minus: past the end", three + "f --1 2 3\n", false, 0},
        {"minus alone", three + "f - 2 3\n", false, 0},
        {"relative 0", three + "f -0 2 3\n", false, 0},
        {"bad face among good ones", three + "f 1 2 3\nf 1 2 7\nf 3 2 1\n", true, 2},
        {"CR LF line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", true, 1},
        {"comments, objects and blank lines", "# c\no thing\n\n\n" + three + "s 1\nl 1 2\nf 1 2 3", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.text);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (mesh) {
            // Indices are counted rather than vertices because good faces may share corners: "f 1
            // 2 3" and "f 3 2 1" make two triangles and six indices.
            EXPECT_EQ(buf(mesh, 0)->getIndexCount(), 3 * c.triangles);
            mesh->drop();
        }
    }
}

TEST(ObjLoader, CornersWithoutNormalsGetComputedNormalsForTheWholeBuffer)
{
    ObjFixture fx;
    ObjText obj;
    // The normal is deliberately not of unit length. Kept as given it would be (-5, 5, 5) after
    // the x negation, a value no computed unit normal can equal.
    obj.v(0, 0, 0).v(1, 0, 0).v(0, 1, 0).v(0, 0, 1).vn(5, 5, 5);
    // The first face names normals and the second does not; both go into one buffer, and the one
    // face without them causes all normals there to be computed.
    obj.f({"1//1", "2//1", "3//1"}).f({"1", "2", "4"});
    scene::IAnimatedMesh* mesh = fx.load(obj.text());
    ASSERT_TRUE(mesh);
    StandardBuffer* b = buf(mesh, 0);
    // Triangle (c2, c1, c0) of the first face: positions (0,1,0), (-1,0,0), (0,0,0).
    const core::vector3df n = b->Vertices[b->Indices[0]].Normal;
    // Index 0 is the first face's last corner, position 3, which the second face does not use. Its
    // normal is thus that of a triangle in the z = 0 plane, and only the sign is left open.
    EXPECT_NEAR(n.getLength(), 1.f, 1e-6);
    EXPECT_NEAR(std::fabs(n.Z), 1.f, 1e-6);
    for (u32 i = 0; i < b->getVertexCount(); ++i)
        EXPECT_NE(b->Vertices[i].Normal, core::vector3df(-5, 5, 5)) << i;
    mesh->drop();
}

TEST(ObjLoader, GroupsAndMaterialsChooseBuffers)
{
    // The two materials differ in colour so that a buffer's diffuse colour tells which material it
    // was made for.
    const std::string lib = MtlText().newmtl("m").color("Kd", 1, 0, 0).newmtl("n").color("Kd", 0, 0, 1).text();
    struct Case {
        const char* what;
        bool ignoreGroups;
        std::string body;
        u32 buffers;
        std::vector<u32> vertices;
        std::vector<video::SColor> diffuse;
    };
    const video::SColor red(255, 255, 0, 0), blue(255, 0, 0, 255);
    const std::string tri = "f 1 2 3\n";
    // A buffer stands for one pair of group and material, and corners are welded only within it:
    // the triangle given twice under m still has 3 vertices, while the same corners under n get 3
    // of their own. A bare "g" counts as the group "default".
    const Case cases[] = {
        {"same corners in two materials", false, "usemtl m\n" + tri + tri + "usemtl n\n" + tri, 2, {3, 3}, {red, blue}},
        {"one material in two groups", false, "g a\nusemtl m\n" + tri + "g b\nusemtl m\n" + tri, 2, {3, 3}, {red, red}},
        {"groups ignored", true, "g a\nusemtl m\n" + tri + "g b\nusemtl m\n" + tri, 1, {3}, {red}},
        {"unknown material keeps the current one", false, "usemtl m\n" + tri + "usemtl zz\n" + tri, 1, {3}, {red}},
        {"empty group word", false, "g\nusemtl m\n" + tri + "g default\nusemtl m\n" + tri, 1, {3}, {red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjFixture fx;
        fx.put("lib.mtl", lib);
        // Set after the loader was built but before the load, so the loader has to look the
        // setting up while loading.
        fx.Smgr->getParameters()->setAttribute("OBJ_IgnoreGroups", c.ignoreGroups);
        scene::IAnimatedMesh* mesh = fx.load("mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n" + c.body);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMeshBufferCount(), c.buffers);
        for (u32 i = 0; i < c.buffers; ++i) {
            EXPECT_EQ(buf(mesh, i)->getVertexCount(), c.vertices[i]);
            EXPECT_EQ(buf(mesh, i)->Material.getDiffuseColor(), c.diffuse[i]) << i;
        }
        mesh->drop();
    }
}

TEST(ObjLoader, MaterialStatements)
{
    struct Case {
        const char* what;
        std::string lines;
        video::SColor diffuse;
        video::E_MATERIAL_TYPE type;
        f32 shininess;
    };
    const video::SColor grey(255, 204, 204, 204);
    // Fractions are scaled by 255 and cut off: 0.5 gives 127.5, stored as 127. Kd 2 gives 510,
    // whose low 8 bits are 254. A Kd after d sets alpha back to 255 but leaves the transparent
    // material type in place.
    const Case cases[] = {
        {"defaults", "", grey, video::EMT_SOLID, 0.f},
        {"dissolve 0.5", "d 0.5", video::SColor(127, 204, 204, 204), video::EMT_TRANSPARENT_VERTEX_ALPHA, 0.f},
        {"dissolve 1", "d 1", grey, video::EMT_SOLID, 0.f},
        {"Tr changes nothing", "Tr 0.5", grey, video::EMT_SOLID, 0.f},
        {"transmission filter", "Tf 0.5 0.5 0.5", video::SColor(127, 204, 204, 204),
         video::EMT_TRANSPARENT_VERTEX_ALPHA, 0.f},
        {"shininess", "Ns 100", grey, video::EMT_SOLID, 12.8f},
        {"colour after dissolve", "d 0.5\nKd 1 1 1", video::SColor(255, 255, 255, 255),
         video::EMT_TRANSPARENT_VERTEX_ALPHA, 0.f},
        {"component kept to 8 bits", "Kd 2 0 0", video::SColor(255, 254, 0, 0), video::EMT_SOLID, 0.f},
        {"exponent form", "Kd 1.0e+00 5E-1 0", video::SColor(255, 255, 127, 0), video::EMT_SOLID, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjFixture fx;
        // The leading Kd comes before any newmtl, so it belongs to no material; if it leaked into
        // m, the default case would turn green.
        fx.put("lib.mtl", "Kd 0 1 0\nnewmtl m\n" + c.lines + "\n");
        scene::IAnimatedMesh* mesh = fx.load(fixtures::unitSquareObj("lib.mtl", "m").text());
        ASSERT_TRUE(mesh);
        const video::SMaterial& m = buf(mesh, 0)->Material;
        EXPECT_EQ(m.getDiffuseColor(), c.diffuse);
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_FLOAT_EQ(m.getShininess(), c.shininess);
        // None of the statements in the table touches the ambient colour, so one value fits each
        // case.
        EXPECT_EQ(m.getAmbientColor(), video::SColor(255, 51, 51, 51));
        EXPECT_EQ(buf(mesh, 0)->Vertices[0].Color, c.diffuse); // corners take the diffuse colour
        mesh->drop();
    }
}

TEST(ObjLoader, TextureStatements)
{
    struct Case {
        const char* what;
        std::string line;
        std::string asked; // the name the driver is asked for, in the mesh folder
        // EMT_SOLID here means that the type is not compared, see the check below.
        video::E_MATERIAL_TYPE type;
        u32 layer;
        bool clamped;
    };
    // Names are confined to the mesh folder: a climbing, absolute or drive path is cut to its last
    // part, while a plain subfolder is kept and its backslash turned into a slash. Of two -clamp
    // options the later one wins.
    const Case cases[] = {
        {"diffuse map", "map_Kd wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
        {"offset option with two values", "map_Kd -o 0.1 0.2 wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
        {"offset option with a negative second value", "map_Kd -o 0.1 -0.2 0 wall.tga", "0", video::EMT_SOLID, 0,
         false},
        {"clamp", "map_Kd -clamp on -blendu off wall.tga", "wall.tga", video::EMT_SOLID, 0, true},
        {"clamp off", "map_Kd -clamp on -clamp off wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
        {"opacity map", "map_d mask.tga", "mask.tga", video::EMT_TRANSPARENT_ADD_COLOR, 0, false},
        {"backslashes", "map_Kd sub\\wall.tga", "sub/wall.tga", video::EMT_SOLID, 0, false},
        {"climbing out of the folder", "map_Kd ../../etc/wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
        {"absolute name", "map_Kd /etc/wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
        {"drive letter", "map_Kd C:\\art\\wall.tga", "wall.tga", video::EMT_SOLID, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjFixture fx;
        // Only the expected path is served, so a request for any other name yields no texture and
        // the case fails.
        fx.Driver->Present = {fx.texture(c.asked)};
        fx.put("lib.mtl", "newmtl m\nd 0.5\n" + c.line + "\n");
        scene::IAnimatedMesh* mesh = fx.load(fixtures::unitSquareObj("lib.mtl", "m").text());
        ASSERT_TRUE(mesh);
        // Exactly one request: the loader must not try other spellings of the name first.
        ASSERT_EQ(fx.Driver->Asked.size(), 1u);
        EXPECT_EQ(fx.Driver->Asked[0], fx.texture(c.asked));
        const video::SMaterial& m = buf(mesh, 0)->Material;
        video::ITexture* t = fx.Driver->Made[fx.texture(c.asked)];
        ASSERT_TRUE(t);
        EXPECT_EQ(m.getTexture(c.layer), t);
        // The "d 0.5" before each statement already makes the material transparent, so a plain
        // diffuse map does not end up solid. Only the opacity map sets a type of its own.
        if (c.type != video::EMT_SOLID) {
            EXPECT_EQ(m.getMaterialType(), c.type);
        }
        EXPECT_EQ(t->getWrapS() == video::ETW_CLAMP && t->getWrapT() == video::ETW_CLAMP, c.clamped);
        EXPECT_EQ(m.getDiffuseColor(), video::SColor(127, 255, 255, 255)); // white, alpha kept
        EXPECT_EQ(buf(mesh, 0)->Vertices[0].Color, video::SColor(127, 255, 255, 255));
        mesh->drop();
    }
}

TEST(ObjLoader, MissingTexturesAndLibrariesChangeNothing)
{
    ObjFixture fx;
    // Nothing is declared in the driver, so neither name can be found. The red Kd shows that the
    // change to white happens only when a texture was really loaded.
    fx.put("lib.mtl", "newmtl m\nKd 1 0 0\nmap_Kd none.tga\nmap_bump 0.5 none.tga\n");
    // The second mtllib follows the faces and names a file that does not exist; loading must carry
    // on regardless.
    scene::IAnimatedMesh* mesh = fx.load(fixtures::unitSquareObj("lib.mtl", "m").line("mtllib ../missing.mtl").text());
    ASSERT_TRUE(mesh);
    const video::SMaterial& m = buf(mesh, 0)->Material;
    EXPECT_EQ(m.getTexture(0), nullptr);
    EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 255, 0, 0));
    EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
    // The number before the map_bump name is stored even though the texture is missing. With a
    // texture found, the bump map test expects 0.035 instead.
    EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), 0.5f);
    mesh->drop();
}

TEST(ObjLoader, BumpMapGivesANormalMappedTangentBuffer)
{
    ObjFixture fx;
    fx.Driver->Present = {fx.texture("bumps.tga")};
    fx.put("lib.mtl", "newmtl m\nmap_bump -bm 2 0.5 bumps.tga\n");
    scene::IAnimatedMesh* mesh = fx.load(fixtures::unitSquareObj("lib.mtl", "m").text());
    ASSERT_TRUE(mesh);
    scene::IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(0);
    // Must be an ASSERT and come before the cast below, which is unchecked and would misread
    // vertices of another type.
    ASSERT_EQ(b->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(b->getMaterial().getMaterialType(), video::EMT_PARALLAX_MAP_SOLID);
    EXPECT_FLOAT_EQ(b->getMaterial().getMaterialTypeParam(), 0.035f);
    EXPECT_EQ(b->getMaterial().getTexture(1), fx.Driver->Made[fx.texture("bumps.tga")]);
    // One conversion, made on the very texture that sits in layer 1.
    ASSERT_EQ(fx.Driver->NormalMaps.size(), 1u);
    EXPECT_EQ(fx.Driver->NormalMaps[0].first, fx.Driver->Made[fx.texture("bumps.tga")]);
    EXPECT_EQ(fx.Driver->NormalMaps[0].second, 6.0f);
    // The mesh manipulator's copy: one vertex for every corner of the two triangles.
    auto* t = static_cast<scene::CMeshBuffer<video::S3DVertexTangents>*>(b);
    // The square has four distinct corners, but the tangent copy is not welded: 2 triangles of 3
    // corners give 6 vertices.
    ASSERT_EQ(t->getVertexCount(), 6u);
    EXPECT_EQ(t->getIndexCount(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_NEAR(t->Vertices[i].Tangent.getLength(), 1.f, 1e-5) << i;
        EXPECT_NEAR(t->Vertices[i].Tangent.dotProduct(t->Vertices[i].Binormal), 0.f, 1e-5) << i;
    }
    mesh->drop();
}

TEST(ObjLoader, LargeMaterialsSpreadOverBuffersOf16BitIndices)
{
    ObjFixture fx;
    std::string text;
    const int quads = 17000; // 68,000 distinct vertices
    // Enough to avoid regrowth: the longest quad takes four position lines of 12 characters and a
    // face line of 26, 74 in all.
    text.reserve(size_t(quads) * 80);
    char line[96];
    for (int i = 0; i < quads; ++i) {
        for (int k = 0; k < 4; ++k) {
            // The pair i, k is unique to each position, so welding cannot merge any and the vertex
            // count stays predictable.
            std::snprintf(line, sizeof line, "v %d %d 0\n", i, k);
            text += line;
        }
        // OBJ indices start at 1, so quad 0 uses 1 to 4 and the last quad 67997 to 68000.
        std::snprintf(line, sizeof line, "f %d %d %d %d\n", 4 * i + 1, 4 * i + 2, 4 * i + 3, 4 * i + 4);
        text += line;
    }
    scene::IAnimatedMesh* mesh = fx.load(text);
    ASSERT_TRUE(mesh);
    // One group and one material throughout, so the second buffer can only come from the vertex
    // limit.
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    u32 vertices = 0, triangles = 0;
    for (u32 i = 0; i < 2; ++i) {
        StandardBuffer* b = buf(mesh, i);
        EXPECT_LE(b->getVertexCount(), 65535u);
        // Indices must be relative to their own buffer, starting again from 0 after the split.
        // ASSERT stops at the first bad one instead of reporting thousands.
        for (u32 j = 0; j < b->getIndexCount(); ++j)
            ASSERT_LT(b->Indices[j], b->getVertexCount());
        vertices += b->getVertexCount();
        triangles += b->getIndexCount() / 3;
    }
    // The exact total also shows that no quad straddles the two buffers, as its shared corners
    // would then be stored twice.
    EXPECT_EQ(vertices, 4u * quads);
    EXPECT_EQ(triangles, 2u * quads);
    mesh->drop();
}

TEST(ObjLoader, SceneManagerLoadsThroughItsLoaderList)
{
    ObjFixture fx;
    // The fixture's own loader takes no part here; the manager has to find one in its list from
    // the file name.
    const std::string path = fx.put("Tree.obj", fixtures::unitSquareObj("", "").text());
    // Not dropped at the end, unlike the meshes from load(): this one comes from a get method, and
    // the manager keeps the reference.
    scene::IAnimatedMesh* mesh = fx.Smgr->getMesh(path.c_str());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 6u);
}
