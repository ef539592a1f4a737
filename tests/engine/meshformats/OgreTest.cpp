// Ogre binary meshes and their material scripts: header and byte order,
// geometry and sub-meshes into buffers, indices, coordinate sets, hostile
// lengths and counts, and the script's passes as buffer materials.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "CFileSystem.h"
#include "COgreMeshFileLoader.h"
#include "MeshFormatTestSupport.h"
#include "OgreWriter.h"

using namespace zoz;
using namespace meshtest;
using fixtures::OgreFile;
using fixtures::OgreMeshDesc;
using fixtures::OgreSubMeshDesc;

namespace {

using TwoCoordsBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;

// Gives each test a real temporary folder, because the loader finds a mesh's material script by
// file name beside the mesh. load() writes the script and the mesh through put(), opens the mesh
// with the engine's file system and returns what the loader makes of it. Tests start from
// oneMesh(), change the fields a case is about, and compare buffers, materials, asked texture
// paths or log lines. The destructor releases the engine objects and then removes the written
// files and the folder.
struct OgreFixture {
    OgreFixture()
    {
        char tmpl[] = "/tmp/zoz-ogre-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a string literal.
        Dir = mkdtemp(tmpl);
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Loader = new scene::COgreMeshFileLoader(FileSystem, Driver);
    }
    ~OgreFixture()
    {
        Loader->drop();
        Driver->drop();
        FileSystem->drop();
        // rmdir removes only an empty folder, so the files recorded by put() have to go first.
        for (const std::string& f : Files)
            unlink(f.c_str());
        rmdir(Dir.c_str());
    }
    std::string put(const std::string& name, const std::string& bytes)
    {
        const std::string path = Dir + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader can open it.
        std::ofstream(path, std::ios::binary) << bytes;
        Files.push_back(path);
        return path;
    }
    // An empty script writes no file at all, which is how the missing script is tested. The name
    // is shared by both files, and a second load in the same fixture passes another one to keep
    // its script apart. The caller drops the mesh.
    scene::IAnimatedMesh* load(const OgreFile& f, const std::string& script = "", const std::string& name = "robot")
    {
        if (!script.empty())
            put(name + ".material", script);
        io::IReadFile* file = FileSystem->createAndOpenFile(put(name + ".mesh", asString(fixtures::makeOgreMesh(f))).c_str());
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        file->drop();
        return mesh;
    }
    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::COgreMeshFileLoader* Loader;
};

OgreSubMeshDesc subMesh(std::vector<uint32_t> indices, const std::string& material = "Rock")
{
    OgreSubMeshDesc s;
    s.material = material;
    s.indices = std::move(indices);
    return s;
}

// The defaults give one triangle over three shared vertices with one set of texture coordinates.
// The value sets tells how many coordinate sets the geometry gets.
OgreFile oneMesh(uint32_t vertices = 3, std::vector<OgreSubMeshDesc> subs = {subMesh({0, 1, 2})}, int sets = 1)
{
    OgreFile f;
    OgreMeshDesc m;
    m.shared = fixtures::ogreGeometry(vertices, sets);
    m.subMeshes = std::move(subs);
    f.meshes = {m};
    return f;
}

u32 bufferCount(scene::IAnimatedMesh* mesh) { return mesh->getMesh(0)->getMeshBufferCount(); }

std::vector<u16> indicesOf(const scene::IMeshBuffer* b)
{
    // The buffer hands out an untyped pointer. Reading it as 16-bit values is right here since the
    // loader narrows 32-bit file indices, as the wide index case shows.
    const u16* p = static_cast<const u16*>(b->getIndices());
    return std::vector<u16>(p, p + b->getIndexCount());
}

} // namespace

TEST(OgreLoader, TakesNamesContainingItsExtension)
{
    scene::COgreMeshFileLoader loader(0, 0);
    EXPECT_TRUE(loader.isALoadableFileExtension("robot.mesh"));
    // The extension may stand anywhere in the name, not just at its end.
    EXPECT_TRUE(loader.isALoadableFileExtension("robot.mesh.bak"));
    EXPECT_FALSE(loader.isALoadableFileExtension("robot.obj"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

// The version text must match exactly: 1.30 and 1.40 load, 1.41 does not. Byte order must make no
// difference to the result, so the big-endian file is held to the same positions, normals and
// indices as the little-endian one.
TEST(OgreLoader, HeaderVersionAndByteOrder)
{
    struct Case {
        const char* what;
        OgreFile file;
        bool loads;
    };
    std::vector<Case> cases;
    cases.push_back({"little-endian 1.40", oneMesh(), true});
    OgreFile big = oneMesh();
    big.bigEndian = true;
    cases.push_back({"big-endian", big, true});
    OgreFile v130 = oneMesh();
    v130.version = "[MeshSerializer_v1.30]";
    cases.push_back({"version 1.30", v130, true});
    OgreFile v141 = oneMesh();
    v141.version = "[MeshSerializer_v1.41]";
    cases.push_back({"version 1.41", v141, false});
    OgreFile cr = oneMesh();
    // The carriage return stays part of the version text, which then equals neither accepted
    // version.
    cr.version = "[MeshSerializer_v1.40]\r";
    cases.push_back({"version line with a carriage return", cr, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OgreFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh)
            continue;
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_3DS);
        ASSERT_EQ(bufferCount(mesh), 1u);
        const StandardBuffer* b = standardBuffer(mesh, 0);
        ASSERT_EQ(b->getVertexCount(), 3u);
        EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(2, 4, 3));
        EXPECT_EQ(b->Vertices[2].Normal, core::vector3df(0, 0, 1));
        EXPECT_EQ(b->Vertices[2].TCoords, core::vector2df(0.5f, 1));
        EXPECT_EQ(b->Vertices[2].Color, video::SColor(255, 255, 255, 255));
        EXPECT_EQ(indicesOf(b), (std::vector<u16>{0, 1, 2}));
        EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(2, 4, 3));
        mesh->drop();
    }
    OgreFixture fx;
    // The 25 bytes are 34 12, the 22 characters of an accepted version and a line feed. The
    // explicit length matches the literal exactly, and with this start and no mesh behind it the
    // result has to be null.
    io::IReadFile* file = memoryFile(std::string("\x34\x12[MeshSerializer_v1.40]\n", 25), "x.mesh");
    EXPECT_EQ(fx.Loader->createMesh(file), nullptr);
    file->drop();
}

// Checks how file indices and vertices end up in buffers, with one buffer expected per sub-mesh in
// file order.
TEST(OgreLoader, SubMeshesIndicesAndCoordinateSets)
{
    struct Case {
        const char* what;
        OgreFile file;
        std::vector<std::vector<u16>> indices; // per buffer
        video::E_VERTEX_TYPE type;
    };
    std::vector<Case> cases;
    // Index 70000 becomes 70000 - 65536 = 4464. The mesh gets 4465 vertices so that 4464 is the
    // last valid one and the triangle is kept; the range check therefore has to work on the
    // narrowed value.
    OgreSubMeshDesc wide = subMesh({70000, 1, 2, 0, 1, 2});
    wide.indices32 = true;
    cases.push_back({"32-bit indices keep their low 16 bits", oneMesh(4465, {wide}), {{4464, 1, 2, 0, 1, 2}},
                     video::EVT_STANDARD});
    // Index 5 is outside three vertices, so (0, 1, 5) is dropped as a whole and (2, 1, 0) stays.
    // Dropping the single index would shift the corners of the triangles after it.
    cases.push_back({"indices past the vertices drop their triangle", oneMesh(3, {subMesh({0, 1, 5, 2, 1, 0})}),
                     {{2, 1, 0}}, video::EVT_STANDARD});
    cases.push_back({"two coordinate sets", oneMesh(3, {subMesh({0, 1, 2}), subMesh({2, 1, 0})}, 2),
                     {{0, 1, 2}, {2, 1, 0}}, video::EVT_2TCOORDS});
    // Index 3 exists among the four own vertices but not among the three shared ones, so the case
    // fails if the range is taken from the shared geometry.
    OgreSubMeshDesc own = subMesh({0, 1, 2, 3, 2, 1});
    own.sharedVertices = false;
    own.geometry = fixtures::ogreGeometry(4);
    cases.push_back({"a sub-mesh with its own vertices", oneMesh(3, {subMesh({0, 1, 2}), own}),
                     {{0, 1, 2}, {0, 1, 2, 3, 2, 1}}, video::EVT_STANDARD});
    // The second mesh reverses its indices so the buffers can be told apart. Composing the whole
    // list again after each chunk would give three buffers in place of two.
    OgreFile two = oneMesh();
    two.meshes.push_back(two.meshes[0]);
    two.meshes[1].subMeshes[0].indices = {2, 1, 0};
    cases.push_back({"two mesh chunks compose each mesh once", two, {{0, 1, 2}, {2, 1, 0}}, video::EVT_STANDARD});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OgreFixture fx;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(bufferCount(mesh), u32(c.indices.size()));
        for (u32 i = 0; i < bufferCount(mesh); ++i) {
            const scene::IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
            EXPECT_EQ(indicesOf(b), c.indices[i]) << i;
            EXPECT_EQ(b->getVertexType(), c.type);
        }
        // The cast fits this vertex type alone. The expected second set (1, 0.5) differs from the
        // first set (0.5, 1) seen in the header test, so copying one set into both would show.
        if (c.type == video::EVT_2TCOORDS) {
            EXPECT_EQ(static_cast<TwoCoordsBuffer*>(mesh->getMesh(0)->getMeshBuffer(0))->Vertices[2].TCoords2,
                      core::vector2df(1, 0.5f));
        }
        mesh->drop();
    }
}

// Lengths and counts that the data cannot back refuse the file with a log line. An element or
// buffer that merely cannot be read leaves zero positions in a mesh that still loads.
TEST(OgreLoader, HostileLengthsCountsAndElements)
{
    struct Case {
        const char* what;
        OgreFile file;
        bool loads;
        core::vector3df position2; // of vertex 2 when it loads
    };
    std::vector<Case> cases;
    OgreFile longChunk = oneMesh();
    longChunk.lengthOverride = 0x7FFFFFFF;
    cases.push_back({"mesh chunk past the file", longChunk, false, {}});
    OgreFile shortChunk = oneMesh();
    // Taking the header size away from 3 would wrap around in unsigned arithmetic, so the length
    // has to be compared first.
    shortChunk.lengthOverride = 3;
    cases.push_back({"mesh chunk shorter than its header", shortChunk, false, {}});
    OgreFile manyVertices = oneMesh();
    // Multiplied by a vertex size divisible by four, this count is 0 in 32 bits, and a size check
    // in that width would accept it.
    manyVertices.meshes[0].shared.vertexCount = 0x40000000;
    cases.push_back({"vertex count past the data", manyVertices, false, {}});
    // Sub-meshes of a few bytes each ask for a vertex count no data backs.
    OgreFile unbacked = oneMesh(3, std::vector<OgreSubMeshDesc>(20, subMesh({0, 1, 2})));
    // Twenty sub-meshes of 65536 vertices would make 1310720 vertices out of a tiny file. The case
    // of three vertices without data further down does load, so missing data alone is no reason to
    // refuse.
    unbacked.meshes[0].shared.vertexCount = 65536;
    unbacked.meshes[0].shared.buffers[0].dataChunk = false;
    unbacked.meshes[0].shared.buffers[0].data.clear();
    cases.push_back({"vertex count without data, in many sub-meshes", unbacked, false, {}});
    // Elements of a few bytes each read a large buffer once more.
    OgreFile rereads = oneMesh(3000);
    // The added elements are copies of the first one. 2000 elements over 3000 vertices would mean
    // six million reads.
    rereads.meshes[0].shared.elements.resize(2000, rereads.meshes[0].shared.elements[0]);
    cases.push_back({"many elements over one large buffer", rereads, false, {}});
    OgreFile offset = oneMesh();
    // The element is skipped rather than read outside its vertex, which leaves the position at
    // zero.
    offset.meshes[0].shared.elements[0].offsetBytes = 40;
    cases.push_back({"element past its vertex", offset, true, {0, 0, 0}});
    OgreFile unbound = oneMesh();
    unbound.meshes[0].shared.elements[0].index = 3;
    cases.push_back({"element bound to no buffer", unbound, true, {0, 0, 0}});
    OgreFile noData = oneMesh();
    noData.meshes[0].shared.buffers[0].dataChunk = false;
    noData.meshes[0].shared.buffers[0].data.clear();
    cases.push_back({"buffer without data", noData, true, {0, 0, 0}});
    OgreFile source = oneMesh();
    source.meshes[0].shared.elements[0].source = 1; // the index field binds, not the source
    cases.push_back({"element bound by its index", source, true, {2, 4, 3}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OgreFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load(c.file);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh) {
            // Just the last log line is compared, so messages written before the refusal do not
            // matter.
            EXPECT_EQ(log.Lines.back(), "2 Ogre mesh file does not fit its chunk lengths. | " + fx.Dir + "/robot.mesh");
            continue;
        }
        EXPECT_EQ(standardBuffer(mesh, 0)->Vertices[2].Pos, c.position2);
        mesh->drop();
    }
    // Data cut off in the middle of the file.
    OgreFixture fx;
    fixtures::Bytes bytes = fixtures::makeOgreMesh(oneMesh());
    // The chunk lengths were written for the full file and now point past its end.
    bytes.resize(bytes.size() / 2);
    io::IReadFile* file = memoryFile(asString(bytes), "cut.mesh");
    EXPECT_EQ(fx.Loader->createMesh(file), nullptr);
    file->drop();
}

// Puts each pass text into the same small script and compares the material of the single buffer.
// The values not named by a pass are expected at their defaults: white colours, no shininess and a
// solid type.
TEST(OgreMaterials, PassesBecomeBufferMaterials)
{
    struct Case {
        const char* what;
        std::string pass; // the lines inside the pass
        video::SColor ambient, diffuse, specular;
        f32 shininess;
        video::E_MATERIAL_TYPE type;
        // Masks of flags that must be set and must be clear. A mask of 0 checks nothing.
        u32 flagsOn, flagsOff;
    };
    const video::SColor white(255, 255, 255, 255);
    // Colours are scaled by 255 and cut, not rounded: 0.5 gives 127. They are not clamped either:
    // 2 gives 510, whose low byte is 254. For specular the count of numbers decides the meaning:
    // with four the last is the shininess, with five the fourth is alpha and the fifth the
    // shininess. A blend given by factors leaves the type solid, unlike the named blend.
    const std::vector<Case> cases = {
        {"red ambient", "ambient 1 0 0\n", video::SColor(255, 255, 0, 0), white, white, 0, video::EMT_SOLID, 0, 0},
        {"black reads as white", "ambient 0 0 0\n", white, white, white, 0, video::EMT_SOLID, 0, 0},
        {"alpha given", "ambient 0.5 0.5 0.5 0.5\n", video::SColor(127, 127, 127, 127), white, white, 0,
         video::EMT_SOLID, 0, 0},
        {"values past 1 wrap", "diffuse 2 1 1\n", white, video::SColor(255, 254, 255, 255), white, 0,
         video::EMT_SOLID, 0, 0},
        {"vertex colour", "diffuse vertexcolour\n", white, white, white, 0, video::EMT_SOLID, 0, 0},
        {"specular with shininess", "specular 1 1 1 30\nlighting off\n", white, white, white, 30, video::EMT_SOLID,
         0, video::EMF_LIGHTING},
        {"specular with alpha and shininess", "specular 1 0 0 0.5 12\n", white, white, video::SColor(127, 255, 0, 0),
         12, video::EMT_SOLID, 0, 0},
        {"named blend", "scene_blend add\n", white, white, white, 0, video::EMT_TRANSPARENT_ADD_COLOR, 0, 0},
        {"blend by factors", "scene_blend one one\nlighting off\n", white, white, white, 0, video::EMT_SOLID, 0,
         video::EMF_LIGHTING},
        {"flags", "depth_check off\ndepth_write off\nshading flat\npolygon_mode wireframe\n", white, white, white, 0,
         video::EMT_SOLID, video::EMF_WIREFRAME,
         video::EMF_ZBUFFER | video::EMF_ZWRITE_ENABLE | video::EMF_GOURAUD_SHADING},
        {"nested blocks and comments", "// a comment\nvertex_program_ref x\n{\nparam_named a float 1\n}\nlighting off // off\n",
         white, white, white, 0, video::EMT_SOLID, 0, video::EMF_LIGHTING},
        {"texture unit with colour op", "texture_unit\n{\ntexture wall.png\ncolour_op alpha_blend\n}\n", white, white,
         white, 0, video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OgreFixture fx;
        // The material must be called Rock, the name subMesh() gives by default. The pass text has
        // to end with a line feed, or the closing brace would join its last line.
        const std::string script = "material Rock\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n" + c.pass + "\t\t}\n\t}\n}\n";
        scene::IAnimatedMesh* mesh = fx.load(oneMesh(), script);
        ASSERT_TRUE(mesh);
        const video::SMaterial& m = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial();
        EXPECT_EQ(m.getAmbientColor(), c.ambient);
        EXPECT_EQ(m.getDiffuseColor(), c.diffuse);
        EXPECT_EQ(m.getSpecularColor(), c.specular);
        EXPECT_FLOAT_EQ(m.getShininess(), c.shininess);
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_EQ(m.getFlags() & c.flagsOn, c.flagsOn);
        EXPECT_EQ(m.getFlags() & c.flagsOff, 0u);
        mesh->drop();
    }
}

// Goes through scripts with several materials, texture paths from another machine, repeated loads,
// scripts cut short and no script at all. In none of these may the mesh itself fail to load.
TEST(OgreMaterials, ScriptsTexturesAndMissingFiles)
{
    OgreFixture fx;
    fx.Driver->Present = {fx.Dir + "/wall.png"};
    // Other has a technique without a pass and stands before Rock, so the reader must step over it
    // correctly to reach Rock. The texture line carries a Windows path and a trailing word,
    // neither of which may end up in the file name. The empty second technique must not undo the
    // first.
    const std::string script =
        "material Other\n{\n technique\n {\n }\n}\n"
        "material Rock\n{\n receive_shadows off\n technique\n {\n  pass\n  {\n   texture_unit\n   {\n"
        "    texture C:\\art\\..\\wall.png 2d\n   }\n  }\n }\n technique second\n {\n }\n}\n";
    scene::IAnimatedMesh* mesh = fx.load(oneMesh(3, {subMesh({0, 1, 2}), subMesh({2, 1, 0}, "Other"),
                                                     subMesh({0, 2, 1}, "Unknown")}),
                                         script);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(bufferCount(mesh), 3u);
    // Only the last part of the path is kept and looked up in the folder of the mesh.
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0), fx.Driver->Made[fx.Dir + "/wall.png"]);
    // Comparing one character more than the folder name includes the slash, so a sibling folder
    // with a longer name would not match.
    for (const std::string& asked : fx.Driver->Asked)
        EXPECT_EQ(asked.compare(0, fx.Dir.size() + 1, fx.Dir + "/"), 0) << asked;
    // A material without passes and an unknown one keep the default material.
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(1)->getMaterial().getTexture(0), nullptr);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(2)->getMaterial().getMaterialType(), video::EMT_SOLID);
    mesh->drop();

    // A second load reads its own script: nothing of the first stays.
    scene::IAnimatedMesh* second =
        fx.load(oneMesh(), "material Rock\n{\n technique\n {\n  pass\n  {\n   diffuse 1 0 0\n  }\n }\n}\n", "other");
    ASSERT_TRUE(second);
    // Both scripts define Rock. A material left over from the first load would show here as a
    // white diffuse colour or as the wall texture.
    EXPECT_EQ(second->getMesh(0)->getMeshBuffer(0)->getMaterial().getDiffuseColor(), video::SColor(255, 255, 0, 0));
    EXPECT_EQ(second->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0), nullptr);
    second->drop();

    // Scripts that end inside a block, and a missing script.
    for (const std::string& cut : {std::string("material Rock\n{\n technique\n {\n  pass\n  {\n   ambient 1 0"),
                                   std::string("material Rock\n{\n technique\n {\n  pass\n  {\n texture_unit\n {\n texture"),
                                   std::string("material")}) {
        SCOPED_TRACE(cut);
        OgreFixture f2;
        scene::IAnimatedMesh* m = f2.load(oneMesh(), cut);
        // The reader has to stop at the end of the text instead of waiting for a closing brace.
        // What the material then holds is left open.
        ASSERT_TRUE(m);
        m->drop();
    }
    OgreFixture f3;
    RecordingLogger log;
    scene::IAnimatedMesh* m = f3.load(oneMesh());
    ASSERT_TRUE(m);
    // The missing script costs exactly one log line, and the mesh loads all the same.
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Could not load OGRE material | " + f3.Dir + "/robot.material"});
    m->drop();
}
