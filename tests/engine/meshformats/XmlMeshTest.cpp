// The engine's XML mesh format: the loader over hand-made documents (vertex
// kinds, counts against text, numbers, colours, indices, materials, hostile
// counts), the writer's exact document and its failures, and round trips.

#include <gtest/gtest.h>

#include "CFileSystem.h"
#include "CRuzEzedFileLoader.h"
#include "CRuzEzedWriter.h"
#include "MeshFormatTestSupport.h"
#include "SMesh.h"
#include "XmlMeshWriter.h"
#include "XmlWriter.h"

namespace xmlmeshtest {

using namespace zoz;
using namespace meshtest;
using fixtures::XmlMeshBuffer;

namespace {

using TwoCoordsBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;
using TangentsBuffer = scene::CMeshBuffer<video::S3DVertexTangents>;

// Holds one complete set of engine objects. The tests create it as a plain local instead of
// deriving from it, so a case inside a loop gets a fresh loader, writer and driver, and texture
// requests recorded for one case don't leak into the next.
struct XmlMeshFixture {
    XmlMeshFixture()
    {
        // Creation follows dependency: the scene manager is given the driver and file system, and
        // the loader is given the scene manager. The destructor releases them in the reverse
        // order.
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        Loader = new scene::CRuzEzedFileLoader(Smgr, FileSystem);
        Writer = new scene::CRuzEzedWriter(Driver, FileSystem);
        // These are the names under which the driver finds a texture. "models/floor.tga" is listed
        // only with its directory, so asking for plain "floor.tga" fails first and the search
        // beside the mesh can be observed.
        Driver->Present = {"wall.tga", "models/floor.tga", "a&b.tga"};
    }
    ~XmlMeshFixture()
    {
        Writer->drop();
        Loader->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    // Returns a mesh the caller must drop, or null when the bytes hold no mesh. The directory in
    // the file name matters: it is where textures are looked for when their bare name isn't found.
    scene::IAnimatedMesh* loadBytes(const std::string& bytes)
    {
        io::IReadFile* file = memoryFile(bytes, "models/mesh.ruzezed");
        scene::IAnimatedMesh* mesh = Loader->createMesh(file);
        // The file is released before the mesh is handed out, so everything the tests read later
        // must already have been loaded.
        file->drop();
        return mesh;
    }
    scene::IAnimatedMesh* load(const std::vector<XmlMeshBuffer>& buffers, const std::string& extra = "")
    {
        return loadBytes(fixtures::xmlMeshFile(buffers, extra));
    }
    /// The document written for the mesh, as 8-bit text (UTF-32LE narrowed), or "" on failure.
    std::string write(scene::IMesh* mesh, std::string* raw = nullptr)
    {
        MemoryWriteFile out;
        if (!Writer->writeMesh(&out, mesh))
            return "";
        // The encoded bytes are handed over only after a successful write. On failure the caller's
        // string keeps what it had.
        if (raw)
            *raw = out.Data;
        std::string text;
        // Each character takes four bytes, lowest first, so keeping every fourth byte narrows it:
        // 41 00 00 00 becomes "A", and the byte order mark FF FE 00 00 becomes the single
        // character FF. An incomplete group at the end is ignored.
        for (size_t i = 0; i + 3 < out.Data.size(); i += 4)
            text += out.Data[i];
        return text;
    }
    // Each pointer holds one reference that the destructor gives back. Tests may use them directly
    // but must not drop them.
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::CRuzEzedFileLoader* Loader;
    scene::CRuzEzedWriter* Writer;
};

// The common starting point, which tests then damage in one respect. A vertex line holds position,
// normal, colour as hexadecimal alpha, red, green, blue, and texture coordinates. Numbers are kept
// as text so that a test can put in malformed ones. Changing the positions also changes the boxes
// expected in VertexKindsAndTheirFields.
XmlMeshBuffer triangleBuffer()
{
    XmlMeshBuffer b;
    b.vertexLines = {"1.000000 2.000000 3.000000 0.000000 1.000000 0.000000 ff102030 0.500000 0.250000",
                     "4 5 6 0 0 1 80ffffff 1 1", "-7 8 -9 1 0 0 00000000 0 1"};
    b.indices = {"0", "1", "2"};
    return b;
}

u32 bufferCount(scene::IAnimatedMesh* mesh) { return mesh->getMesh(0)->getMeshBufferCount(); }

// Copies the indices out for comparison as a whole. The cast assumes 16-bit indices, and a buffer
// without indices gives an empty vector.
std::vector<u16> indicesOf(const scene::IMeshBuffer* b)
{
    const u16* p = static_cast<const u16*>(b->getIndices());
    return std::vector<u16>(p, p + b->getIndexCount());
}

} // namespace

TEST(XmlMeshLoader, TakesNamesContainingItsExtensions)
{
    // Neither the name check nor the null file needs a scene manager or file system, so the loader
    // is built without them.
    scene::CRuzEzedFileLoader loader(0, 0);
    // The extension may stand anywhere in the name, not just at its end: "scene.xml.bak" and
    // "a.ruzezed2" are both accepted.
    for (const char* name : {"tree.xml", "scene.xml.bak", "a.ruzezed2", "models/m.ruzezed"})
        EXPECT_TRUE(loader.isALoadableFileExtension(name)) << name;
    EXPECT_FALSE(loader.isALoadableFileExtension("tree.obj"));
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST(XmlMeshLoader, VertexKindsAndTheirFields)
{
    XmlMeshFixture fx;
    XmlMeshBuffer two = triangleBuffer();
    two.vertexType = "2tcoords";
    // This kind has two more numbers than a standard line, the second pair of texture coordinates.
    // The single vertex can't form a triangle, so the index list is emptied.
    two.vertexLines = {"1 2 3 0 1 0 ff102030 0.5 0.25 0.75 0.125"};
    two.indices = {};
    XmlMeshBuffer tangents = triangleBuffer();
    tangents.vertexType = "tangents";
    // After the texture coordinates come six more numbers: the tangent 1 0 0, then the binormal 0
    // 0 -1.
    tangents.vertexLines = {"1 2 3 0 1 0 ff102030 0.5 0.25 1 0 0 0 0 -1"};
    tangents.indices = {};
    scene::IAnimatedMesh* mesh = fx.load({triangleBuffer(), two, tangents});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_UNKNOWN);
    EXPECT_EQ(mesh->getFrameCount(), 1u);
    ASSERT_EQ(bufferCount(mesh), 3u);

    const StandardBuffer* s = standardBuffer(mesh, 0);
    ASSERT_EQ(s->getVertexCount(), 3u);
    EXPECT_EQ(s->Vertices[0].Pos, core::vector3df(1, 2, 3));
    EXPECT_EQ(s->Vertices[0].Normal, core::vector3df(0, 1, 0));
    // ff102030 splits into alpha ff = 255, red 10 = 16, green 20 = 32 and blue 30 = 48.
    EXPECT_EQ(s->Vertices[0].Color, video::SColor(255, 16, 32, 48));
    EXPECT_EQ(s->Vertices[0].TCoords, core::vector2df(0.5f, 0.25f));
    EXPECT_EQ(s->Vertices[1].Color, video::SColor(128, 255, 255, 255));
    EXPECT_EQ(indicesOf(s), (std::vector<u16>{0, 1, 2}));
    // Boxes are computed from the positions, not taken from the document.
    EXPECT_EQ(s->getBoundingBox().MinEdge, core::vector3df(-7, 2, -9));
    // Each component is taken separately over the three vertices: x = 4 and z = 6 come from the
    // second, y = 8 from the third.
    EXPECT_EQ(s->getBoundingBox().MaxEdge, core::vector3df(4, 8, 6));
    // The other two buffers have their only vertex at (1, 2, 3), inside the first buffer's box, so
    // the box of the whole mesh has the same minimum.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-7, 2, -9));

    const auto* t2 = static_cast<TwoCoordsBuffer*>(mesh->getMesh(0)->getMeshBuffer(1));
    // The kind has to be confirmed before the vertices are read, because the cast above is
    // unchecked and a different kind has a different vertex size.
    ASSERT_EQ(t2->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(t2->Vertices[0].TCoords2, core::vector2df(0.75f, 0.125f));
    const auto* tg = static_cast<TangentsBuffer*>(mesh->getMesh(0)->getMeshBuffer(2));
    ASSERT_EQ(tg->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(tg->Vertices[0].Tangent, core::vector3df(1, 0, 0));
    EXPECT_EQ(tg->Vertices[0].Binormal, core::vector3df(0, 0, -1));
    mesh->drop();
}

TEST(XmlMeshLoader, TextAgainstAnnouncedCounts)
{
    // One damaged buffer and what should remain of it: the number of buffers in the mesh, then the
    // vertices and indices of the first. When no buffer is expected, the last two are not looked
    // at.
    struct Case {
        const char* what;
        XmlMeshBuffer buffer;
        int buffers;
        u32 vertices;
        std::vector<u16> indices;
    };
    std::vector<Case> cases;
    XmlMeshBuffer b = triangleBuffer();
    b.vertexLines.pop_back();
    b.vertexCount = "3";
    b.indices = {"0", "1", "2"};
    // The line end after the second line starts a third vertex, for which no numbers follow, so it
    // is all zeros. That makes index 2 valid and the triangle survives.
    cases.push_back({"three announced, two lines and a line end", b, 1, 3, {0, 1, 2}});
    // Without that line end the text stops after two vertices. Index 2 is then out of range and
    // its whole triangle is dropped.
    b.finalLineEnd = false;
    cases.push_back({"three announced, two lines", b, 1, 2, {}});
    b = triangleBuffer();
    b.vertexCount = "2";
    // Here the announced count is the limit: the third line is not read, and the triangle that
    // uses it goes too.
    cases.push_back({"two announced, three lines", b, 1, 2, {}});
    b = triangleBuffer();
    // Only two of the three indices are read, and an incomplete triangle is not kept.
    b.indexCount = "2";
    cases.push_back({"fewer indices announced than a triangle", b, 1, 3, {}});
    b = triangleBuffer();
    // Read in threes: "2.9" is cut to 2, giving 0 1 2. Then 70000 becomes 70000 - 65536 = 4464 and
    // -1 becomes 65535, both beyond three vertices, so that triangle goes. 2 1 0 stays, and the
    // final lone 1 is discarded.
    b.indices = {"0", "1", "2.9", "70000", "-1", "0", "2", "1", "0", "1"};
    cases.push_back({"indices truncated to 16 bits, bad triangles dropped", b, 1, 3, {0, 1, 2, 2, 1, 0}});
    b = triangleBuffer();
    // A buffer whose vertices can't be read is left out of the mesh, but the load itself still
    // succeeds.
    b.vertexType = "colors";
    cases.push_back({"unknown vertex kind", b, 0, 0, {}});
    b = triangleBuffer();
    b.verticesElement = false;
    cases.push_back({"no vertices element", b, 0, 0, {}});
    b = triangleBuffer();
    // Negative counts act as zero. Unlike an unknown vertex kind, this still yields a buffer, just
    // an empty one.
    b.vertexCount = "-5";
    b.indexCount = "-1";
    cases.push_back({"negative counts", b, 1, 0, {}});
    b = triangleBuffer();
    // The number of vertices is governed by the text, not by this count, so the load must finish
    // with the few vertices that are there.
    b.vertexCount = "4000000000";
    // The line end after the last line starts a fourth vertex.
    cases.push_back({"huge count over three lines", b, 1, 4, {0, 1, 2}});
    b = triangleBuffer();
    b.vertexLines.clear();
    b.vertexCount = "0";
    cases.push_back({"no vertices: the index text is taken as vertex text", b, 1, 0, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlMeshFixture fx;
        RecordingLogger log;
        scene::IAnimatedMesh* mesh = fx.load({c.buffer});
        ASSERT_TRUE(mesh);
        ASSERT_EQ(bufferCount(mesh), u32(c.buffers));
        if (c.buffers) {
            const scene::IMeshBuffer* mb = mesh->getMesh(0)->getMeshBuffer(0);
            EXPECT_EQ(mb->getVertexCount(), c.vertices);
            EXPECT_EQ(indicesOf(mb), c.indices);
            // The zero vertex is checked only for the case whose label contains "line end".
            // Rewording that label would silently skip these checks.
            if (c.vertices == 3 && std::string(c.what).find("line end") != std::string::npos) {
                const StandardBuffer* s = standardBuffer(mesh, 0);
                EXPECT_EQ(s->Vertices[2].Pos, core::vector3df(0, 0, 0));
                EXPECT_EQ(s->Vertices[2].TCoords, core::vector2df(0, 0));
            }
        } else {
            // A mesh without buffers has its box at the origin.
            EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        }
        // Dropped triangles, cut counts and rejected buffers all pass without a log line.
        EXPECT_TRUE(log.Lines.empty());
        mesh->drop();
    }
}

TEST(XmlMeshLoader, IndicesReachTheirLow16Bits)
{
    XmlMeshFixture fx;
    XmlMeshBuffer b = triangleBuffer();
    // 70000 keeps its low 16 bits, 4464, and 4465 vertices is the smallest number that makes this
    // index valid. The range check therefore applies to the shortened value, not to the number in
    // the text.
    b.vertexLines.assign(4465, "0 0 0 0 0 1 ffffffff 0 0");
    b.vertexLines[4464] = "9 9 9 0 0 1 ffffffff 0 0";
    b.indices = {"70000", "0", "1"};
    scene::IAnimatedMesh* mesh = fx.load({b});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(indicesOf(mesh->getMesh(0)->getMeshBuffer(0)), (std::vector<u16>{4464, 0, 1}));
    mesh->drop();
}

TEST(XmlMeshLoader, NumbersAndColours)
{
    struct Case {
        const char* line;
        core::vector3df pos;
        core::vector3df normal;
        video::SColor color;
    };
    // A colour is read as one hexadecimal number, so the short "ff" is 000000ff: alpha 0 and blue
    // 255. Upper and lower case are equal, reading stops at the first character that isn't a
    // hexadecimal digit, and a word without any digit gives opaque white.
    const Case cases[] = {
        {"1.5e2 -0.25 .5 0 0 1 ffffffff 0 0", {150, -0.25f, 0.5f}, {0, 0, 1}, video::SColor(255, 255, 255, 255)},
        // Exponents in every common form.
        {"1e5 1.5E+1 2e-1 0 0 1 ffffffff 0 0", {100000, 15, 0.2f}, {0, 0, 1}, video::SColor(255, 255, 255, 255)},
        {"0 0 0 0 0 1 ff 0 0", {0, 0, 0}, {0, 0, 1}, video::SColor(0, 0, 0, 255)},
        {"0 0 0 0 0 1 FF00FF00 0 0", {0, 0, 0}, {0, 0, 1}, video::SColor(255, 0, 255, 0)},
        {"0 0 0 0 0 1 ff00ff00junk 7 8", {0, 0, 0}, {0, 0, 1}, video::SColor(255, 0, 255, 0)},
        {"0 0 0 0 0 1 zz 0 0", {0, 0, 0}, {0, 0, 1}, video::SColor(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        XmlMeshFixture fx;
        XmlMeshBuffer b = triangleBuffer();
        b.vertexLines = {c.line};
        b.indices.clear();
        scene::IAnimatedMesh* mesh = fx.load({b});
        ASSERT_TRUE(mesh);
        const StandardBuffer* s = standardBuffer(mesh, 0);
        // Must hold before the first vertex is read below.
        ASSERT_EQ(s->getVertexCount(), 1u);
        EXPECT_EQ(s->Vertices[0].Pos, c.pos);
        EXPECT_EQ(s->Vertices[0].Normal, c.normal);
        EXPECT_EQ(s->Vertices[0].Color, c.color);
        mesh->drop();
    }
    // The colour with trailing letters is loaded again to look at what follows it. The whole word
    // has to be skipped, since stopping at "junk" would keep 7 and 8 from arriving as the texture
    // coordinates.
    XmlMeshFixture fx;
    XmlMeshBuffer b = triangleBuffer();
    b.vertexLines = {"0 0 0 0 0 1 ff00ff00junk 7 8"};
    scene::IAnimatedMesh* mesh = fx.load({b});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(standardBuffer(mesh, 0)->Vertices[0].TCoords, core::vector2df(7, 8));
    mesh->drop();
}

TEST(XmlMeshLoader, MaterialsAndTheirTextures)
{
    // An empty layer0 means that no texture is expected. The asked list is the exact sequence of
    // names requested from the driver, including those not found.
    struct Case {
        const char* what;
        std::string texture;
        bool after;
        video::E_MATERIAL_TYPE type;
        video::SColor diffuse;
        const char* layer0;
        std::vector<std::string> asked;
    };
    // Directories in a texture name are cut off first, with either kind of slash. The remaining
    // name is tried alone and then in the mesh's directory, so "..\\..\\etc\\floor.tga" leads to
    // requests for "floor.tga" and "models/floor.tga". A material that follows the vertices is
    // still parsed, as its texture request shows, but the buffer keeps the default material.
    const Case cases[] = {
        {"texture known by name", "wall.tga", false, video::EMT_TRANSPARENT_ADD_COLOR, video::SColor(128, 255, 0, 0),
         "wall.tga", {"wall.tga"}},
        {"texture beside the mesh", "floor.tga", false, video::EMT_TRANSPARENT_ADD_COLOR,
         video::SColor(128, 255, 0, 0), "models/floor.tga", {"floor.tga", "models/floor.tga"}},
        {"climbing name keeps its last part", "..\\..\\etc\\floor.tga", false, video::EMT_TRANSPARENT_ADD_COLOR,
         video::SColor(128, 255, 0, 0), "models/floor.tga", {"floor.tga", "models/floor.tga"}},
        {"absolute name keeps its last part", "/etc/wall.tga", false, video::EMT_TRANSPARENT_ADD_COLOR,
         video::SColor(128, 255, 0, 0), "wall.tga", {"wall.tga"}},
        {"material after the vertices", "wall.tga", true, video::EMT_SOLID, video::SColor(255, 255, 255, 255), "",
         {"wall.tga"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlMeshFixture fx;
        XmlMeshBuffer b = triangleBuffer();
        b.material = fixtures::xmlMeshMaterial("trans_add", "80ff0000", c.texture);
        b.materialAfterVertices = c.after;
        scene::IAnimatedMesh* mesh = fx.load({b});
        ASSERT_TRUE(mesh);
        const video::SMaterial& m = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial();
        EXPECT_EQ(m.getMaterialType(), c.type);
        EXPECT_EQ(m.getDiffuseColor(), c.diffuse);
        // Compares pointers: the layer must hold the very texture object the driver made under
        // that name.
        EXPECT_EQ(m.getTexture(0), *c.layer0 ? fx.Driver->Made[c.layer0] : nullptr);
        // Comparing the whole list also catches a repeated request, or a second lookup after the
        // first already succeeded.
        EXPECT_EQ(fx.Driver->Asked, c.asked);
        mesh->drop();
    }
}

TEST(XmlMeshLoader, DocumentStructure)
{
    struct Case {
        const char* what;
        std::string bytes;
        int buffers; // -1: no mesh
    };
    const std::string buffer = fixtures::xmlMeshText({triangleBuffer()});
    // Cuts the buffer element out of a complete document, from its leading tab up to the closing
    // mesh tag, so that it can be placed inside another element below.
    const std::string bufferElement = buffer.substr(buffer.find("\t<buffer>"), buffer.find("</mesh>") - buffer.find("\t<buffer>"));
    // Only a mesh element at the right level counts: the one nested in "other" is passed over and
    // the later one supplies the single buffer. In the same way the buffer inside "group" must not
    // be added to the regular one, even though "inner" closes before it. The last case gives its
    // length explicitly because its text starts with a zero byte, where a plain C string would
    // end.
    const std::vector<Case> cases = {
        {"no mesh element", fixtures::encodeXml("<?xml version=\"1.0\"?><scene><buffer/></scene>",
                                                fixtures::XmlEncoding::Utf32LE), -1},
        {"empty mesh element", fixtures::encodeXml("<?xml version=\"1.0\"?><mesh />", fixtures::XmlEncoding::Utf32LE), 0},
        {"mesh after another element",
         fixtures::encodeXml("<?xml version=\"1.0\"?><other><mesh/></other>" + buffer.substr(buffer.find("<mesh")),
                             fixtures::XmlEncoding::Utf32LE), 1},
        {"buffers inside unknown elements are skipped",
         fixtures::xmlMeshFile({triangleBuffer()}, "<group><inner/>" + bufferElement + "</group>\n"), 1},
        {"8-bit document", fixtures::xmlMeshText({triangleBuffer(), triangleBuffer()}), 2},
        {"empty buffer element", fixtures::xmlMeshFile({}, "<buffer />"), 0},
        {"not XML", std::string("\0\1\2\3", 4), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlMeshFixture fx;
        scene::IAnimatedMesh* mesh = fx.loadBytes(c.bytes);
        // No mesh and a mesh without buffers are different results: -1 stands for a null return, 0
        // for a valid but empty mesh.
        ASSERT_EQ(mesh != nullptr, c.buffers >= 0);
        if (mesh) {
            EXPECT_EQ(bufferCount(mesh), u32(c.buffers));
            mesh->drop();
        }
    }
}

namespace {

/// A mesh of one standard buffer: the triangle of triangleBuffer() with the
/// given indices.
scene::SMesh* standardMesh(std::vector<u16> indices)
{
    auto* b = new StandardBuffer();
    b->Vertices.push_back(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(255, 16, 32, 48), 0.5f, 0.25f));
    // Values that test the six decimals of the writer: negative zero keeps its sign as
    // "-0.000000", while 0.0000004 is too small to show and becomes "0.000000".
    b->Vertices.push_back(video::S3DVertex(-0.f, 0.0000004f, -2.5f, 0, 0, 1, video::SColor(128, 1, 2, 3), 1, 1));
    b->Vertices.push_back(video::S3DVertex(7, 8, 9, 1, 0, 0, video::SColor(0, 0, 0, 0), 0, 1));
    for (u16 i : indices)
        b->Indices.push_back(i);
    // Both boxes appear in the written document, so they have to be computed before the mesh is
    // passed on.
    b->recalculateBoundingBox();
    auto* mesh = new scene::SMesh();
    mesh->addMeshBuffer(b);
    // The mesh holds its own reference, so the one from new is given up here. The mesh returned
    // belongs to the caller.
    b->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace

TEST(XmlMeshWriter, WritesTheDocumentLineByLine)
{
    XmlMeshFixture fx;
    RecordingLogger log;
    scene::SMesh* mesh = standardMesh({0, 1, 2});
    std::string raw;
    const std::string text = fx.write(mesh, &raw);
    // Dropped before the first assertion, since a failing ASSERT leaves the test at once.
    mesh->drop();
    // The byte order mark contains zero bytes, so its length has to be given.
    ASSERT_EQ(raw.substr(0, 4), std::string("\xFF\xFE\0\0", 4));
    // Lines end in a single carriage return, and nothing follows the closing mesh tag. The text of
    // vertices and indices starts at the left margin, as do their closing tags, and each index,
    // including the last, is followed by a space. Colours are eight hexadecimal digits: (128, 1,
    // 2, 3) becomes 80010203.
    const std::string expected =
        std::string(1, '\xFF') + // the byte order mark, narrowed
        "<?xml version=\"1.0\"?>\r"
        "<mesh xmlns=\"http://vudorede.sourceforge.net/RUZEZED_09_2007\" version=\"1.0\">\r"
        "<!-- This file contains a static mesh in the Vudorede Engine format with 1 materials.-->\r"
        "\t<boundingBox minEdge=\"-0.000000 0.000000 -2.500000\" maxEdge=\"7.000000 8.000000 9.000000\" />\r"
        "\t<buffer>\r"
        "\t\t<boundingBox minEdge=\"-0.000000 0.000000 -2.500000\" maxEdge=\"7.000000 8.000000 9.000000\" />\r"
        "\t\t<material>\r"
        "\t\t\t<enum name=\"Type\" value=\"solid\" />\r"
        "\t\t\t<color name=\"Ambient\" value=\"ffffffff\" />\r"
        "\t\t\t<color name=\"Diffuse\" value=\"ffffffff\" />\r"
        "\t\t\t<color name=\"Emissive\" value=\"00000000\" />\r"
        "\t\t\t<color name=\"Specular\" value=\"ffffffff\" />\r"
        "\t\t\t<float name=\"Shininess\" value=\"0.000000\" />\r"
        "\t\t\t<float name=\"Param1\" value=\"0.000000\" />\r"
        "\t\t\t<float name=\"Param2\" value=\"0.000000\" />\r"
        "\t\t\t<texture name=\"Texture1\" value=\"\" />\r"
        "\t\t\t<texture name=\"Texture2\" value=\"\" />\r"
        "\t\t\t<texture name=\"Texture3\" value=\"\" />\r"
        "\t\t\t<texture name=\"Texture4\" value=\"\" />\r"
        "\t\t\t<bool name=\"Wireframe\" value=\"false\" />\r"
        "\t\t\t<bool name=\"GouraudShading\" value=\"true\" />\r"
        "\t\t\t<bool name=\"Lighting\" value=\"true\" />\r"
        "\t\t\t<bool name=\"ZWriteEnable\" value=\"true\" />\r"
        "\t\t\t<bool name=\"ZBuffer\" value=\"true\" />\r"
        "\t\t\t<int name=\"ZBufferFunc\" value=\"3\" />\r"
        "\t\t\t<bool name=\"BackfaceCulling\" value=\"true\" />\r"
        "\t\t\t<bool name=\"FrontfaceCulling\" value=\"false\" />\r"
        "\t\t\t<bool name=\"FogEnable\" value=\"false\" />\r"
        "\t\t\t<bool name=\"NormalizeNormals\" value=\"false\" />\r"
        "\t\t</material>\r"
        "\t\t<vertices type=\"standard\" vertexCount=\"3\">\r"
        "1.000000 2.000000 3.000000 0.000000 1.000000 0.000000 ff102030 0.500000 0.250000\r"
        "-0.000000 0.000000 -2.500000 0.000000 0.000000 1.000000 80010203 1.000000 1.000000\r"
        "7.000000 8.000000 9.000000 1.000000 0.000000 0.000000 00000000 0.000000 1.000000\r"
        "</vertices>\r"
        "\t\t<indices indexCount=\"3\">\r"
        "0 1 2 \r"
        "</indices>\r"
        "\t</buffer>\r"
        "</mesh>";
    EXPECT_EQ(text, expected);
    // A successful write logs this one line and no other.
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Writing mesh | out.mesh"});
}

TEST(XmlMeshWriter, IndexLinesAndEmptyBuffers)
{
    struct Case {
        const char* what;
        u32 indices;
        const char* expected; // from the indices start tag to the buffer's closing tag
    };
    // A line takes 25 indices. After the 25th, the line break replaces the space, and if the list
    // ends there no second break is added. With 26, the last index gets its own line and keeps its
    // trailing space. Neither number is a multiple of three, so the writer doesn't insist on whole
    // triangles. An empty list leaves an extra line break and an indented closing tag.
    const Case cases[] = {
        {"25 indices", 25,
         "<indices indexCount=\"25\">\r0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0\r</indices>\r\t</buffer>"},
        {"26 indices", 26,
         "<indices indexCount=\"26\">\r0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0\r1 \r</indices>\r\t</buffer>"},
        {"no indices", 0, "<indices indexCount=\"0\">\r\r\t\t</indices>\r\t</buffer>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlMeshFixture fx;
        std::vector<u16> indices;
        for (u32 i = 0; i < c.indices; ++i)
            indices.push_back(u16(i % 3));
        scene::SMesh* mesh = standardMesh(indices);
        const std::string text = fx.write(mesh);
        mesh->drop();
        const size_t at = text.find("<indices");
        ASSERT_NE(at, std::string::npos);
        // The 9 is the length of the closing buffer tag, so the tag itself is part of the
        // comparison.
        EXPECT_EQ(text.substr(at, text.find("</buffer>") + 9 - at), c.expected);
    }
    XmlMeshFixture fx;
    auto* mesh = new scene::SMesh();
    auto* empty = new StandardBuffer();
    mesh->addMeshBuffer(empty);
    empty->drop();
    const std::string text = fx.write(mesh);
    mesh->drop();
    // With no vertices the closing tag is indented, unlike the one after written vertices.
    EXPECT_NE(text.find("<vertices type=\"standard\" vertexCount=\"0\">\r\t\t</vertices>"), std::string::npos);
}

TEST(XmlMeshWriter, FailuresAreReported)
{
    XmlMeshFixture fx;
    scene::SMesh* mesh = standardMesh({0, 1, 2});
    // A missing file must be refused before anything is written, whether or not there is a mesh.
    EXPECT_FALSE(fx.Writer->writeMesh(nullptr, mesh));
    EXPECT_FALSE(fx.Writer->writeMesh(nullptr, nullptr));
    // A file that takes only part of the document.
    for (long limit : {0L, 100L, 2000L}) {
        SCOPED_TRACE(limit);
        MemoryWriteFile shortFile(limit);
        // At four bytes a character, 100 bytes hold 25 characters and 2000 hold 500, both less
        // than the document. The writer has to notice the short write wherever it happens and not
        // report success.
        EXPECT_FALSE(fx.Writer->writeMesh(&shortFile, mesh));
    }
    scene::CRuzEzedWriter noFileSystem(fx.Driver, 0);
    MemoryWriteFile out;
    // Created only now, so that messages from the failures above are not in the list.
    RecordingLogger log;
    EXPECT_FALSE(noFileSystem.writeMesh(&out, mesh));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Could not write file | out.mesh"});
    mesh->drop();

    scene::IMeshWriter* w = fx.Smgr->createMeshWriter(scene::EMWT_ZOZ_MESH);
    ASSERT_TRUE(w);
    // The type is compared as a plain number, so a changed enumerator value is noticed even if the
    // name stays the same.
    EXPECT_EQ(u32(w->getType()), 1836216937u);
    w->drop();
}

TEST(XmlMeshWriter, RoundTripOfEveryVertexKindAndMaterialField)
{
    XmlMeshFixture fx;
    auto* mesh = new scene::SMesh();
    auto* s = new StandardBuffer();
    s->Vertices.push_back(video::S3DVertex(1.25f, -2, 3, 0, 1, 0, video::SColor(255, 16, 32, 48), 0.5f, 0.25f));
    s->Vertices.push_back(video::S3DVertex(-4, 5.5f, 6, 0.6f, 0.8f, 0, video::SColor(7, 8, 9, 10), 1, 0));
    // 0.123456 uses all six decimals that the writer prints, so it comes back within the tolerance
    // used below.
    s->Vertices.push_back(video::S3DVertex(0.123456f, 0, -9, 0, 0, -1, video::SColor(255, 255, 255, 255), 0, 1));
    for (u16 i : {0, 1, 2, 2, 1, 0})
        s->Indices.push_back(i);
    // The settings that follow differ from the defaults wherever possible, because a field lost on
    // the way would otherwise be hidden by the default of a new material.
    video::SMaterial& m = s->Material;
    m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
    m.setAmbientColor(video::SColor(1, 2, 3, 4));
    m.setDiffuseColor(video::SColor(5, 6, 7, 8));
    m.setEmissiveColor(video::SColor(9, 10, 11, 12));
    m.setSpecularColor(video::SColor(13, 14, 15, 16));
    m.setShininess(20.5f);
    m.setMaterialTypeParam(0.25f);
    m.setMaterialTypeParam2(-1.5f);
    // Layers 0 and 2 are filled and 1 and 3 left empty, which shows that a texture returns to its
    // own layer and doesn't move up. The ampersand in the second name requires escaping.
    m.setTexture(0, fx.Driver->getTexture("wall.tga"));
    m.setTexture(2, fx.Driver->getTexture("a&b.tga"));
    m.setFlag(video::EMF_WIREFRAME, true);
    m.setFlag(video::EMF_GOURAUD_SHADING, false);
    m.setFlag(video::EMF_LIGHTING, false);
    m.setFlag(video::EMF_ZWRITE_ENABLE, false);
    m.setFlag(video::EMF_BACK_FACE_CULLING, false);
    m.setFlag(video::EMF_FRONT_FACE_CULLING, true);
    m.setFlag(video::EMF_FOG_ENABLE, true);
    m.setFlag(video::EMF_NORMALIZE_NORMALS, true);
    // The depth function occupies the low three bits. The mask replaces those and leaves the rest
    // of the field as it was.
    m.setZBufferFunc((m.ZBuffer & ~7u) | video::ECFN_GREATER);
    auto* two = new TwoCoordsBuffer();
    two->Vertices.push_back(video::S3DVertex2TCoords(1, 2, 3, 0, 0, 1, video::SColor(255, 1, 1, 1), 0.5f, 0.5f,
                                                     0.75f, 0.125f));
    two->Material.setMaterialType(video::EMT_LIGHTMAP);
    auto* tan = new TangentsBuffer();
    tan->Vertices.push_back(video::S3DVertexTangents(core::vector3df(1, 2, 3), core::vector3df(0, 0, 1),
                                                     video::SColor(255, 2, 2, 2), core::vector2df(0.5f, 0.5f),
                                                     core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)));
    tan->Material.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
    // The list is typed by the base class so that one loop can handle three different buffer
    // classes.
    for (scene::IMeshBuffer* b : std::initializer_list<scene::IMeshBuffer*>{s, two, tan}) {
        static_cast<scene::IMeshBuffer*>(b)->recalculateBoundingBox();
        mesh->addMeshBuffer(b);
        b->drop();
    }
    mesh->recalculateBoundingBox();

    std::string raw;
    ASSERT_FALSE(fx.write(mesh, &raw).empty());
    EXPECT_NE(fx.write(mesh).find("value=\"a&amp;b.tga\""), std::string::npos);
    // The loader gets the encoded bytes, not the narrowed text, so the encoding is part of the
    // round trip. Using the same driver lets textures be compared by pointer.
    scene::IAnimatedMesh* back = fx.loadBytes(raw);
    ASSERT_TRUE(back);
    ASSERT_EQ(bufferCount(back), 3u);
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const scene::IMeshBuffer* a = mesh->getMeshBuffer(i);
        const scene::IMeshBuffer* b = back->getMesh(0)->getMeshBuffer(i);
        ASSERT_EQ(b->getVertexType(), a->getVertexType());
        ASSERT_EQ(b->getVertexCount(), a->getVertexCount());
        EXPECT_EQ(indicesOf(b), indicesOf(a));
        // Vertices are compared as rows of four-byte words, so one loop covers all three kinds
        // whatever their size.
        const u32 pitch = video::getVertexPitchFromType(a->getVertexType());
        for (u32 v = 0; v < a->getVertexCount(); ++v) {
            const f32* fa = reinterpret_cast<const f32*>(static_cast<const u8*>(a->getVertices()) + v * pitch);
            const f32* fb = reinterpret_cast<const f32*>(static_cast<const u8*>(b->getVertices()) + v * pitch);
            for (u32 k = 0; k < pitch / 4; ++k) {
                // Word 6 follows three position and three normal words. It is compared as an
                // integer because colour bits read as a float can be NaN: white, ffffffff, is one
                // and would not even equal itself.
                if (k == 6) // the colour word
                    EXPECT_EQ(reinterpret_cast<const u32*>(fb)[k], reinterpret_cast<const u32*>(fa)[k]);
                else
                    EXPECT_NEAR(fb[k], fa[k], 1e-6) << v << " " << k;
            }
        }
        const video::SMaterial& ma = a->getMaterial();
        const video::SMaterial& mb = b->getMaterial();
        EXPECT_EQ(mb.getMaterialType(), ma.getMaterialType());
        EXPECT_EQ(mb.getAmbientColor(), ma.getAmbientColor());
        EXPECT_EQ(mb.getDiffuseColor(), ma.getDiffuseColor());
        EXPECT_EQ(mb.getEmissiveColor(), ma.getEmissiveColor());
        EXPECT_EQ(mb.getSpecularColor(), ma.getSpecularColor());
        EXPECT_FLOAT_EQ(mb.getShininess(), ma.getShininess());
        EXPECT_FLOAT_EQ(mb.getMaterialTypeParam(), ma.getMaterialTypeParam());
        EXPECT_FLOAT_EQ(mb.getMaterialTypeParam2(), ma.getMaterialTypeParam2());
        // Covers the four layers that the writer stores.
        for (u32 t = 0; t < 4; ++t)
            EXPECT_EQ(mb.getTexture(t), ma.getTexture(t)) << t;
        EXPECT_EQ(mb.getFlags(), ma.getFlags());
        EXPECT_EQ(mb.ZBuffer & 7, ma.ZBuffer & 7);
        // Exact comparison works although the loader recomputes the boxes: the extremes of the
        // first buffer, -4, -2, -9 and 1.25, 5.5, 6, lose nothing in six decimals.
        EXPECT_EQ(b->getBoundingBox().MinEdge, a->getBoundingBox().MinEdge);
        EXPECT_EQ(b->getBoundingBox().MaxEdge, a->getBoundingBox().MaxEdge);
    }
    back->drop();
    mesh->drop();
}

} // namespace xmlmeshtest
