// The COLLADA mesh writer: the exact document of a small mesh, how buffers
// share the arrays and number their corners, material colours, failures,
// and its output read back by an independent COLLADA reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "CColladaMeshWriter.h"
#include "CFileSystem.h"
#include "MeshFormatTestSupport.h"
#include "SMesh.h"

using namespace zoz;
using namespace meshtest;

namespace {

using TwoCoordsBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;
using TangentsBuffer = scene::CMeshBuffer<video::S3DVertexTangents>;

// Each fixture owns one reference to its file system, driver and writer. Tests that build several
// meshes can therefore use a new fixture per case, so no writer state carries over from one
// document to the next.
struct ColladaFixture {
    ColladaFixture()
    {
        FileSystem = io::createFileSystem();
        Driver = new TextureDriver();
        Writer = new scene::CColladaMeshWriter(Driver, FileSystem);
    }
    ~ColladaFixture()
    {
        // Released in reverse order of creation, so the writer goes before the driver and file
        // system it was given.
        Writer->drop();
        Driver->drop();
        FileSystem->drop();
    }
    /// The document as 8-bit text (each UTF-32LE character narrowed), "" on failure.
    std::string write(scene::IMesh* mesh)
    {
        MemoryWriteFile out;
        if (!Writer->writeMesh(&out, mesh))
            return "";
        std::string text;
        // Each character takes four bytes, low byte first, so 'A' is stored as 41 00 00 00 and
        // only the first byte is kept. That is lossless only for characters up to 255. Testing i +
        // 3 rather than subtracting from size() keeps the unsigned arithmetic from wrapping when
        // the file is empty.
        for (size_t i = 4; i + 3 < out.Data.size(); i += 4) // past the byte order mark
            text += out.Data[i];
        return text;
    }
    io::IFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CColladaMeshWriter* Writer;
};

/// A buffer of n vertices (position (base + i, i, -i), normal (0, 0, 1),
/// texture coordinates (i / 10, 1), second ones (1, i)) and the given indices.
template <class Buffer> Buffer* makeBuffer(u32 n, int base, std::vector<u16> indices)
{
    // The caller receives the creation reference; in these tests meshOf() takes it over.
    auto* b = new Buffer();
    for (u32 i = 0; i < n; ++i) {
        // Indexing the array yields a reference type, which has to be stripped before a local
        // vertex can be declared.
        typename std::remove_reference<decltype(b->Vertices[0])>::type v;
        // Only x is shifted by base, so corners of different buffers stay distinguishable.
        // Negating a float zero gives -0.0, which is why the first vertex appears as "-0.000000"
        // in the expected document.
        v.Pos = core::vector3df(f32(base + int(i)), f32(i), -f32(i));
        v.Normal = core::vector3df(0, 0, 1);
        v.Color = video::SColor(255, 255, 255, 255);
        v.TCoords = core::vector2df(f32(i) / 10.f, 1);
        b->Vertices.push_back(v);
    }
    // The branch is discarded at compile time for other buffers, so vertex types without TCoords2
    // still compile.
    if constexpr (std::is_same<Buffer, TwoCoordsBuffer>::value)
        for (u32 i = 0; i < n; ++i)
            b->Vertices[i].TCoords2 = core::vector2df(1, f32(i));
    for (u16 i : indices)
        b->Indices.push_back(i);
    b->recalculateBoundingBox();
    return b;
}

// Takes over the caller's reference to each buffer and returns a mesh that the caller must drop.
// An empty list gives a mesh without buffers.
scene::SMesh* meshOf(std::initializer_list<scene::IMeshBuffer*> buffers)
{
    auto* mesh = new scene::SMesh();
    for (scene::IMeshBuffer* b : buffers) {
        mesh->addMeshBuffer(b);
        // The mesh now holds the buffer, so the creation reference is given up and dropping the
        // mesh later frees both.
        b->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

/// The text of the first element with that start, from the start tag to its closing tag.
std::string element(const std::string& text, const std::string& start, size_t from = 0)
{
    const size_t at = text.find(start, from);
    if (at == std::string::npos)
        return "";
    // The tag name ends at the first space or '>'. "<diffuse>" gives "diffuse"; for "<triangles"
    // nothing is found, and the huge length that results is clamped by substr to the rest of the
    // string.
    const std::string name = start.substr(1, start.find_first_of(" >", 1) - 1);
    const size_t end = text.find("</" + name + ">", at);
    // The extra 3 covers "</" and ">". The first matching closing tag ends the element, so this
    // does not suit elements nested in others of the same name.
    return end == std::string::npos ? "" : text.substr(at, end + name.size() + 3 - at);
}

// Returns the index text of one triangle list, counted from zero. The document must contain that
// list, so callers ask only for as many lists as the mesh has buffers.
std::string pText(const std::string& text, int triangles)
{
    size_t at = 0;
    // Runs triangles + 1 times, each search starting one character past the previous hit; index 1
    // therefore stops at the second list.
    for (int i = 0; i <= triangles; ++i)
        at = text.find("<triangles", at + 1);
    const std::string t = element(text, "<triangles", at);
    const size_t p = t.find("<p>");
    // The space after the last index is kept, so expected strings have to end with one too.
    return t.substr(p + 3, t.find("</p>") - p - 3);
}

} // namespace

TEST(ColladaMeshWriter, WritesTheDocumentOfOneTriangle)
{
    ColladaFixture fx;
    RecordingLogger log;
    scene::SMesh* mesh = meshOf({makeBuffer<StandardBuffer>(3, 0, {0, 1, 2})});
    const std::string text = fx.write(mesh);
    mesh->drop();
    // The whole text is compared, so element order, tabs, bare \r line ends and six-decimal
    // numbers are all fixed here. Three vertices give float counts of 9 for positions and normals
    // and 6 for texture coordinates. Every corner repeats its index once per input offset, hence
    // "0 0 0 1 1 1 2 2 2 ".
    const std::string expected =
        "<?xml version=\"1.0\"?>\r"
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\r"
        "\t<asset>\r"
        "\t\t<contributor>\r"
        "\t\t\t<authoring_tool>Vudorede Engine / zevErad</authoring_tool>\r"
        "\t\t</contributor>\r"
        "\t\t<created>2008-01-31T00:00:00Z</created>\r"
        "\t\t<modified>2008-01-31T00:00:00Z</modified>\r"
        "\t\t<revision>1.0</revision>\r"
        "\t</asset>\r"
        "\t<library_materials>\r"
        "\t\t<material id=\"mat0\" name=\"mat0\">\r"
        "\t\t\t<instance_effect url=\"#mat0-fx\" />\r"
        "\t\t</material>\r"
        "\t</library_materials>\r"
        "\t<library_effects>\r"
        "\t\t<effect id=\"mat0-fx\" name=\"mat0-fx\">\r"
        "\t\t\t<profile_COMMON>\r"
        "\t\t\t\t<technique sid=\"common\">\r"
        "\t\t\t\t\t<blinn>\r"
        "\t\t\t\t\t\t<ambient>\r\t\t\t\t\t\t\t<color>\r1.000000  1.000000  1.000000  1.000000</color>\r"
        "\t\t\t\t\t\t</ambient>\r"
        "\t\t\t\t\t\t<diffuse>\r\t\t\t\t\t\t\t<color>\r1.000000  1.000000  1.000000  1.000000</color>\r"
        "\t\t\t\t\t\t</diffuse>\r"
        "\t\t\t\t\t\t<emission>\r\t\t\t\t\t\t\t<color>\r0.000000  0.000000  0.000000  0.000000</color>\r"
        "\t\t\t\t\t\t</emission>\r"
        "\t\t\t\t\t\t<specular>\r\t\t\t\t\t\t\t<color>\r1.000000  1.000000  1.000000  1.000000</color>\r"
        "\t\t\t\t\t\t</specular>\r"
        "\t\t\t\t\t\t<shininess>\r\t\t\t\t\t\t\t<float>\r0.000000</float>\r"
        "\t\t\t\t\t\t</shininess>\r"
        "\t\t\t\t\t</blinn>\r"
        "\t\t\t\t</technique>\r"
        "\t\t\t</profile_COMMON>\r"
        "\t\t</effect>\r"
        "\t</library_effects>\r"
        "\t<library_geometries>\r"
        "\t\t<geometry id=\"mesh\" name=\"mesh\">\r"
        "\t\t\t<mesh>\r"
        "\t\t\t\t<source id=\"mesh-Pos\">\r"
        "\t\t\t\t\t<float_array id=\"mesh-Pos-array\" count=\"9\">\r"
        "0.000000 0.000000 -0.000000\r1.000000 1.000000 -1.000000\r2.000000 2.000000 -2.000000\r"
        "</float_array>\r"
        "\t\t\t\t\t<technique_common>\r"
        "\t\t\t\t\t\t<accessor source=\"#mesh-Pos-array\" count=\"3\" stride=\"3\">\r"
        "\t\t\t\t\t\t\t<param name=\"X\" type=\"float\" />\r"
        "\t\t\t\t\t\t\t<param name=\"Y\" type=\"float\" />\r"
        "\t\t\t\t\t\t\t<param name=\"Z\" type=\"float\" />\r"
        "\t\t\t\t\t\t</accessor>\r"
        "\t\t\t\t\t</technique_common>\r"
        "\t\t\t\t</source>\r"
        "\t\t\t\t<source id=\"mesh-TexCoord0\">\r"
        "\t\t\t\t\t<float_array id=\"mesh-TexCoord0-array\" count=\"6\">\r"
        "0.000000 1.000000\r0.100000 1.000000\r0.200000 1.000000\r"
        "</float_array>\r"
        "\t\t\t\t\t<technique_common>\r"
        "\t\t\t\t\t\t<accessor source=\"#mesh-TexCoord0-array\" count=\"3\" stride=\"2\">\r"
        "\t\t\t\t\t\t\t<param name=\"U\" type=\"float\" flow=\"OUT\" />\r"
        "\t\t\t\t\t\t\t<param name=\"V\" type=\"float\" flow=\"OUT\" />\r"
        "\t\t\t\t\t\t</accessor>\r"
        "\t\t\t\t\t</technique_common>\r"
        "\t\t\t\t</source>\r"
        "\t\t\t\t<source id=\"mesh-Normal\">\r"
        "\t\t\t\t\t<float_array id=\"mesh-Normal-array\" count=\"9\">\r"
        "0.000000 0.000000 1.000000\r0.000000 0.000000 1.000000\r0.000000 0.000000 1.000000\r"
        "</float_array>\r"
        "\t\t\t\t\t<technique_common>\r"
        "\t\t\t\t\t\t<accessor source=\"#mesh-Normal-array\" count=\"3\" stride=\"3\">\r"
        "\t\t\t\t\t\t\t<param name=\"X\" type=\"float\" flow=\"OUT\" />\r"
        "\t\t\t\t\t\t\t<param name=\"Y\" type=\"float\" flow=\"OUT\" />\r"
        "\t\t\t\t\t\t\t<param name=\"Z\" type=\"float\" flow=\"OUT\" />\r"
        "\t\t\t\t\t\t</accessor>\r"
        "\t\t\t\t\t</technique_common>\r"
        "\t\t\t\t</source>\r"
        "\t\t\t\t<vertices id=\"mesh-Vtx\">\r"
        "\t\t\t\t\t<input semantic=\"POSITION\" source=\"#mesh-Pos\" />\r"
        "\t\t\t\t</vertices>\r"
        "\t\t\t\t<triangles count=\"1\" material=\"#mat0\">\r"
        "\t\t\t\t\t<input semantic=\"VERTEX\" source=\"#mesh-Vtx\" offset=\"0\" />\r"
        "\t\t\t\t\t<input semantic=\"TEXCOORD\" source=\"#mesh-TexCoord0\" offset=\"1\" />\r"
        "\t\t\t\t\t<input semantic=\"NORMAL\" source=\"#mesh-Normal\" offset=\"2\" />\r"
        "\t\t\t\t\t<p>0 0 0 1 1 1 2 2 2 </p>\r"
        "\t\t\t\t</triangles>\r"
        "\t\t\t</mesh>\r"
        "\t\t</geometry>\r"
        "\t</library_geometries>\r"
        "</COLLADA>";
    EXPECT_EQ(text, expected);
    // Comparing the whole list also proves that a successful write logs nothing further.
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Writing mesh | out.mesh"});
}

TEST(ColladaMeshWriter, BuffersShareTheArraysAndNumberTheirOwnEntries)
{
    struct Case {
        const char* what;
        // Every case holds one reference, released at the end of its loop pass.
        scene::SMesh* mesh;
        std::vector<std::string> counts; // float_array counts in order
        std::vector<std::string> p;      // p text per triangle list
    };
    // Counts are total vertices times components: 3 + 4 vertices give 21, 14 and 21. Indices are
    // shifted by the vertices of earlier buffers, so index 3 of the second buffer becomes 6.
    // Second coordinates have their own numbering, advanced only by buffers that have them: in the
    // 1, 0, 1 case the third buffer's index 1 becomes 1 + 3 + 5 = 9 in the shared arrays but 1 + 3
    // = 4 in the fourth one. Five indices make one triangle and the last two are ignored.
    const std::vector<Case> cases = {
        {"no buffers", meshOf({}), {"0", "0", "0"}, {}},
        {"two buffers of 3 and 4 vertices",
         meshOf({makeBuffer<StandardBuffer>(3, 0, {0, 1, 2}), makeBuffer<StandardBuffer>(4, 10, {3, 2, 0})}),
         {"21", "14", "21"},
         {"0 0 0 1 1 1 2 2 2 ", "6 6 6 5 5 5 3 3 3 "}},
        {"second coordinates of types 1, 0, 1",
         meshOf({makeBuffer<TwoCoordsBuffer>(3, 0, {0, 1, 2}), makeBuffer<StandardBuffer>(5, 0, {4, 0, 1}),
                 makeBuffer<TwoCoordsBuffer>(4, 0, {1, 2, 3})}),
         {"36", "24", "36", "14"},
         {"0 0 0 0 1 1 1 1 2 2 2 2 ", "7 7 7 3 3 3 4 4 4 ", "9 9 9 4 10 10 10 5 11 11 11 6 "}},
        {"tangent vertices are written like standard ones", meshOf({makeBuffer<TangentsBuffer>(3, 0, {2, 1, 0})}),
         {"9", "6", "9"},
         {"2 2 2 1 1 1 0 0 0 "}},
        {"an index count of 5", meshOf({makeBuffer<StandardBuffer>(3, 0, {0, 1, 2, 2, 1})}), {"9", "6", "9"},
         {"0 0 0 1 1 1 2 2 2 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaFixture fx;
        const std::string text = fx.write(c.mesh);
        ASSERT_FALSE(text.empty());
        std::vector<std::string> counts;
        for (size_t at = text.find("<float_array"); at != std::string::npos; at = text.find("<float_array", at + 1)) {
            // The 7 skips count=" itself. Searching from the array's start tag finds its own count
            // before that of the accessor following it.
            const size_t q = text.find("count=\"", at) + 7;
            counts.push_back(text.substr(q, text.find('"', q) - q));
        }
        EXPECT_EQ(counts, c.counts);
        std::vector<std::string> p;
        for (int i = 0; i < int(c.mesh->getMeshBufferCount()); ++i)
            p.push_back(pText(text, i));
        EXPECT_EQ(p, c.p);
        // Three arrays mean no buffer has second coordinates, so neither a source nor a triangle
        // input may mention them.
        if (c.counts.size() == 3) {
            EXPECT_EQ(text.find("TexCoord1"), std::string::npos);
        }
        if (c.p.empty()) {
            // An empty mesh still gets its arrays, with nothing between the start tag's line end
            // and the closing tag.
            EXPECT_NE(text.find("count=\"0\">\r\t\t\t\t\t</float_array>"), std::string::npos);
            EXPECT_EQ(text.find("<triangles"), std::string::npos);
        }
        c.mesh->drop();
    }
}

TEST(ColladaMeshWriter, MaterialColours)
{
    ColladaFixture fx;
    StandardBuffer* b = makeBuffer<StandardBuffer>(3, 0, {0, 1, 2});
    // The arguments are alpha, red, green, blue, while the document puts alpha last: green 128
    // becomes 128 / 255 = 0.501961 in second place.
    b->Material.setDiffuseColor(video::SColor(255, 255, 128, 0));
    b->Material.setShininess(12.5f);
    scene::SMesh* mesh = meshOf({b});
    const std::string text = fx.write(mesh);
    mesh->drop();
    // The leading \r and the closing tag pin both ends, so exactly these four components must be
    // present.
    EXPECT_NE(element(text, "<diffuse>").find("\r1.000000  0.501961  0.000000  1.000000</color>"), std::string::npos);
    EXPECT_NE(element(text, "<shininess>").find("\r12.500000</float>"), std::string::npos);
}

TEST(ColladaMeshWriter, FailuresAreReported)
{
    ColladaFixture fx;
    scene::SMesh* mesh = meshOf({makeBuffer<StandardBuffer>(3, 0, {0, 1, 2})});
    EXPECT_FALSE(fx.Writer->writeMesh(nullptr, mesh));
    // A file that stops accepting data must be reported whether it fails at once or part way
    // through, so later write results count as well as the first. The L suffixes give the list one
    // element type.
    for (long limit : {0L, 64L, 4000L}) {
        SCOPED_TRACE(limit);
        MemoryWriteFile shortFile(limit);
        EXPECT_FALSE(fx.Writer->writeMesh(&shortFile, mesh));
    }
    // Lives on the stack, so it is not dropped like the writers created with new.
    scene::CColladaMeshWriter noFileSystem(fx.Driver, 0);
    MemoryWriteFile out;
    // Created after the earlier failing calls, so it records only the lines of the next one.
    RecordingLogger log;
    EXPECT_FALSE(noFileSystem.writeMesh(&out, mesh));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Could not write file | out.mesh"});
    mesh->drop();

    scene::CSceneManager smgr(fx.Driver, fx.FileSystem, 0, 0, 0);
    // The factory hands over a reference, which is dropped below while the scene manager still
    // exists.
    scene::IMeshWriter* w = smgr.createMeshWriter(scene::EMWT_COLLADA);
    ASSERT_TRUE(w);
    EXPECT_EQ(u32(w->getType()), 1819045731u);
    w->drop();
}

TEST(ColladaMeshWriter, AnIndependentReaderReadsTheSameTriangles)
{
    const char* python = "/usr/bin/python3";
    // Both the interpreter and its collada module are needed; without either the test is skipped
    // rather than failed.
    if (access(python, X_OK) != 0 || std::system("/usr/bin/python3 -c 'import collada' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-collada not installed";
    ColladaFixture fx;
    // One buffer of each vertex type, with x starting at 0, 20 and 40, so a corner taken from the
    // wrong buffer shows up in the comparison.
    StandardBuffer* a = makeBuffer<StandardBuffer>(4, 0, {0, 1, 2, 2, 1, 3});
    TwoCoordsBuffer* b = makeBuffer<TwoCoordsBuffer>(3, 20, {2, 0, 1});
    TangentsBuffer* c = makeBuffer<TangentsBuffer>(3, 40, {0, 2, 1});
    scene::SMesh* mesh = meshOf({a, b, c});
    const std::string text = fx.write(mesh);
    ASSERT_FALSE(text.empty());

    // The corners the mesh states: position and first texture coordinates.
    std::vector<std::string> expected;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* mb = mesh->getMeshBuffer(i);
        const u16* idx = static_cast<const u16*>(mb->getIndices());
        // Vertex types differ in size, so the array is stepped through in bytes; the position and
        // first coordinates are then read through the standard vertex layout.
        const u32 pitch = video::getVertexPitchFromType(mb->getVertexType());
        for (u32 t = 0; t + 2 < mb->getIndexCount(); t += 3) {
            std::ostringstream line;
            line << "#mat" << i;
            for (u32 k = 0; k < 3; ++k) {
                const auto& v = *reinterpret_cast<const video::S3DVertex*>(static_cast<const u8*>(mb->getVertices()) +
                                                                            idx[t + k] * pitch);
                char corner[128];
                // Must match the script's '%.3f' output exactly. The first corner of the second
                // buffer, index 2, gives " 22.000 2.000 -2.000 0.200 1.000".
                std::snprintf(corner, sizeof corner, " %.3f %.3f %.3f %.3f %.3f", v.Pos.X, v.Pos.Y, v.Pos.Z,
                              v.TCoords.X, v.TCoords.Y);
                line << corner;
            }
            expected.push_back(line.str());
        }
    }
    // Dropped only now, because the loop above reads vertices and indices straight from the mesh's
    // memory.
    mesh->drop();

    // A writable array is required, since mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/zoz-collada-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string doc = std::string(dir) + "/mesh.dae";
    const std::string script = std::string(dir) + "/read.py";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it. Binary mode keeps the \r line ends as written. The reader gets the narrowed
    // 8-bit text, not the writer's UTF-32 bytes.
    std::ofstream(doc, std::ios::binary) << text;
    // Prints one line per triangle, the material followed by five numbers per corner, in the
    // layout built above.
    std::ofstream(script) << "import collada, sys\n"
                             "c = collada.Collada(sys.argv[1])\n"
                             "for g in c.geometries:\n"
                             "    for prim in g.primitives:\n"
                             "        for tri in prim:\n"
                             "            out = [prim.material]\n"
                             "            for k in range(3):\n"
                             "                v = tri.vertices[k]\n"
                             "                t = tri.texcoords[0][k]\n"
                             "                out += ['%.3f' % x for x in (v[0], v[1], v[2], t[0], t[1])]\n"
                             "            print(' '.join(out))\n";
    // Errors are merged into the output so that a Python traceback appears in the assertion
    // message.
    FILE* pipe = popen(("/usr/bin/python3 " + script + " " + doc + " 2>&1").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char chunk[512];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, n);
    const int status = pclose(pipe);
    // Cleaned up before the status is asserted, so a failing reader leaves no files behind. The
    // files go first because rmdir needs an empty directory.
    unlink(doc.c_str());
    unlink(script.c_str());
    rmdir(dir);
    ASSERT_EQ(status, 0) << output;
    std::vector<std::string> got;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    EXPECT_EQ(got, expected);
}
