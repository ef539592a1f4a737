// STL files: both forms through the loader, the writer's exact output, and
// the writer's files read back by the loader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CSTLMeshFileLoader.h"
#include "CSTLMeshWriter.h"
#include "IMeshCache.h"
#include "MeshFormatTestSupport.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "StlWriter.h"

using namespace zoz;
using namespace meshtest;
using fixtures::stlFacet;

namespace {

// Returns null when the loader refuses the bytes; otherwise the caller owns the mesh and must drop
// it. The file is released at once, as the finished mesh does not need it.
scene::IAnimatedMesh* load(const std::string& bytes, const char* name = "model.stl")
{
    io::IReadFile* file = memoryFile(bytes, name);
    scene::CSTLMeshFileLoader loader;
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    return mesh;
}

// The normal comes first, then the three corners. Every value is an exact binary fraction, so it
// survives text and binary alike and can be compared with EXPECT_EQ. The normal is not of unit
// length, which would reveal any normalising.
const fixtures::StlFacet kFacet = stlFacet(0.25f, -0.5f, 1.f, 1.f, 2.f, 3.f, -4.f, 5.5f, 6.f, 7.f, 8.f, -9.25f);

// The triangle count matters only for bytes that load; refused ones carry 0.
struct LoadCase {
    const char* what;
    std::string bytes;
    bool loads;
    u32 triangles;
};

std::string asciiWith(const fixtures::StlAsciiOptions& opt, std::vector<fixtures::StlFacet> facets = {kFacet})
{
    return fixtures::makeStlAscii(facets, opt);
}

std::vector<LoadCase> loadCases()
{
    std::vector<LoadCase> cases;
    const std::string one = asciiWith({});
    cases.push_back({"ascii facet", one, true, 1});
    fixtures::StlAsciiOptions crlf;
    crlf.lineEnd = "\r\n";
    cases.push_back({"ascii with CR LF line ends", asciiWith(crlf), true, 1});
    // Without endsolid the end of the file has to be accepted straight after a facet. That works
    // behind one line break, but a second one makes the loader refuse the file.
    fixtures::StlAsciiOptions open;
    open.endsolid = false;
    const std::string noEnd = asciiWith(open);
    cases.push_back({"ascii ending after endfacet and one line break", noEnd, true, 1});
    cases.push_back({"ascii with a further blank line and no endsolid", noEnd + "\n", false, 0});
    // Everything from "outer" on is taken from the good file, so the refusal comes from the facet
    // line, where keywords must be lower case.
    cases.push_back({"ascii keyword in capitals", "solid x\n FACET normal 0 0 1\n" + one.substr(one.find("outer")), false, 0});
    // All three vertices are present here, yet a facet that is never closed fails the whole load
    // instead of being dropped.
    cases.push_back({"ascii cut inside a facet", one.substr(0, one.find("endloop")), false, 0});
    cases.push_back({"ascii unknown token", "solid x\nvertex 1 2 3\nendsolid x\n", false, 0});
    // No facets is still a valid file: it loads as one empty buffer.
    cases.push_back({"ascii without facets", "solid empty\nendsolid empty\n", true, 0});
    cases.push_back({"ascii two facets", asciiWith({}, {kFacet, kFacet}), true, 2});
    cases.push_back({"shorter than six bytes", "solid", false, 0});

    cases.push_back({"binary facet", asString(fixtures::makeStlBinary({kFacet})), true, 1});
    // The field claims 999 facets while one record follows. The number of triangles comes from the
    // records that are there.
    fixtures::StlBinaryOptions wrongCount;
    wrongCount.countField = 999;
    cases.push_back({"binary count field not trusted", asString(fixtures::makeStlBinary({kFacet}, wrongCount)), true, 1});
    // A header starting with "solid" looks like text. The count tells the forms apart: two records
    // make 84 + 2 x 50 = 184 bytes, which is the size of the file, so it is read as binary.
    fixtures::StlBinaryOptions solidHeader;
    solidHeader.header = "solid exported by some tool";
    cases.push_back({"binary whose header begins with solid", asString(fixtures::makeStlBinary({kFacet, kFacet}, solidHeader)),
                     true, 2});
    // The same options are reused with a count of 3, which would need 234 bytes instead of 184.
    // The file is then read as text, and the word after the line break in the header is no
    // keyword, so the load fails.
    solidHeader.header = "solid tool\nexport";
    solidHeader.countField = 3;
    cases.push_back({"header solid and a count that does not fit the size",
                     asString(fixtures::makeStlBinary({kFacet, kFacet}, solidHeader)), false, 0});
    // 184 - 20 leaves 164 bytes, that is 80 behind the preamble: one whole record of 50, and a
    // rest of 30 that is ignored.
    std::string partial = asString(fixtures::makeStlBinary({kFacet, kFacet}));
    partial.resize(partial.size() - 20);
    cases.push_back({"binary with a partial last record", partial, true, 1});
    cases.push_back({"binary preamble without records", asString(fixtures::makeStlBinary({})), true, 0});
    // Bytes that do not start with "solid" are taken as binary, and too few of them for a record
    // give an empty mesh, not a failure.
    cases.push_back({"binary shorter than its preamble", std::string(40, 'x'), true, 0});
    return cases;
}

} // namespace

TEST(StlLoader, TakesNamesContainingItsExtension)
{
    // The extension may stand anywhere in the name, hence the match on "part.stl.bak", and its
    // case matters.
    scene::CSTLMeshFileLoader loader;
    EXPECT_TRUE(loader.isALoadableFileExtension("models/part.stl"));
    EXPECT_TRUE(loader.isALoadableFileExtension("part.stl.bak"));
    EXPECT_FALSE(loader.isALoadableFileExtension("part.obj"));
    EXPECT_FALSE(loader.isALoadableFileExtension("part.STL")); // names arrive lower-cased
}

TEST(StlLoader, LoadsOrRefusesEachForm)
{
    for (const LoadCase& c : loadCases()) {
        SCOPED_TRACE(c.what);
        scene::IAnimatedMesh* mesh = load(c.bytes);
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh)
            continue;
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
        EXPECT_EQ(mesh->getFrameCount(), 1u);
        // Even a file without triangles gives one buffer, so callers may ask for buffer 0.
        ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
        StandardBuffer* buffer = standardBuffer(mesh, 0);
        EXPECT_EQ(buffer->getVertexCount(), 3 * c.triangles);
        ASSERT_EQ(buffer->getIndexCount(), 3 * c.triangles);
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            EXPECT_EQ(buffer->Indices[i], i); // no vertex is shared
        // With no vertices to measure, the box must collapse to the origin and not keep undefined
        // or inverted edges.
        if (c.triangles == 0) {
            EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
            EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        }
        mesh->drop();
    }
}

TEST(StlLoader, KeepsPositionsNormalsAndOrderAsStored)
{
    // The same facet goes through both forms and has to give identical vertices.
    for (const std::string& bytes : {asciiWith({}), asString(fixtures::makeStlBinary({kFacet}))}) {
        scene::IAnimatedMesh* mesh = load(bytes);
        ASSERT_TRUE(mesh);
        StandardBuffer* b = standardBuffer(mesh, 0);
        ASSERT_EQ(b->getVertexCount(), 3u);
        EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(1, 2, 3));
        EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(-4, 5.5f, 6));
        EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(7, 8, -9.25f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b->Vertices[i].Normal, core::vector3df(0.25f, -0.5f, 1.f)); // not normalised
            EXPECT_EQ(b->Vertices[i].Color, video::SColor(255, 255, 255, 255));
            EXPECT_EQ(b->Vertices[i].TCoords, core::vector2df(0, 0));
        }
        // The edges are taken per axis and so belong to no single corner: X runs from -4 to 7, Y
        // from 2 to 8 and Z from -9.25 to 6.
        EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-4, 2, -9.25f));
        EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(7, 8, 6));
        EXPECT_EQ(mesh->getMesh(0)->getBoundingBox().MaxEdge, core::vector3df(7, 8, 6));
        mesh->drop();
    }
}

TEST(StlLoader, ReadsNumbersWithExponentsAndSigns)
{
    // Covers the spellings of numbers found in text files: 1.5e+01 is 15, 1E1 is 10, and a leading
    // plus or a missing zero before the point is allowed. The value 1.0e-45 lies at the very
    // bottom of the float range, so that X is not compared; the Y behind it shows that reading
    // went on correctly.
    const char* text =
        "solid e\nfacet normal 0 0 -1.000000e+00\nouter loop\n"
        "vertex 1.5e+01 1E1 +2\nvertex -2.5E-1 3e2 .5\nvertex 1.0e-45 7 abc\n"
        "endloop\nendfacet\nendsolid e\n";
    scene::IAnimatedMesh* mesh = load(text);
    ASSERT_TRUE(mesh);
    StandardBuffer* b = standardBuffer(mesh, 0);
    EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0, 0, -1));
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(15, 10, 2));
    EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(-0.25f, 300, 0.5f));
    EXPECT_EQ(b->Vertices[2].Pos.Y, 7.f);
    EXPECT_EQ(b->Vertices[2].Pos.Z, 0.f); // a token that is no number reads as 0
    mesh->drop();
}

TEST(StlLoader, BinaryAttributeGivesFacetColour)
{
    struct Row {
        u16 attribute;
        video::SColor color;
    };
    // Bit 15 marks the colour as valid, followed by five bits each for red, green and blue. The
    // channels are widened to the full range, so 31 becomes 255, 1 becomes 8 and 16 becomes 132.
    // With the bit set and all channels zero the facet is black, not white.
    const Row rows[] = {
        {0xFFFF, video::SColor(255, 255, 255, 255)},
        {0x8000, video::SColor(255, 0, 0, 0)},
        {0x7C1F, video::SColor(255, 255, 255, 255)}, // bit 15 clear: white
        {0xFC00, video::SColor(255, 255, 0, 0)},
        {0x8000 | (1 << 5) | 16, video::SColor(255, 0, 8, 132)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.attribute);
        fixtures::StlFacet f = kFacet;
        f.attribute = r.attribute;
        scene::IAnimatedMesh* mesh = load(asString(fixtures::makeStlBinary({f})));
        ASSERT_TRUE(mesh);
        StandardBuffer* b = standardBuffer(mesh, 0);
        // A facet has one attribute, so its three vertices share the colour.
        for (u32 i = 0; i < b->getVertexCount(); ++i)
            EXPECT_EQ(b->Vertices[i].Color, r.color);
        mesh->drop();
    }
}

TEST(StlLoader, ZeroNormalIsKept)
{
    // The corners span a proper triangle, so a normal worked out from them would not be zero. The
    // stored zero must come through instead.
    const fixtures::StlFacet f = stlFacet(0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    scene::IAnimatedMesh* mesh = load(asString(fixtures::makeStlBinary({f})));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(standardBuffer(mesh, 0)->Vertices[2].Normal, core::vector3df(0, 0, 0));
    mesh->drop();
}

TEST(StlLoader, ManyFacetsSpreadOverBuffersOf16BitIndices)
{
    // 21845 triangles take 65535 vertices, the most whole triangles that 16 bit indices can
    // address here. The other ten must go to a second buffer with 30 vertices.
    const u32 count = 21845 + 10;
    std::vector<fixtures::StlFacet> facets;
    // The first corner of facet i has X = i, so a position tells which facet it came from.
    for (u32 i = 0; i < count; ++i)
        facets.push_back(stlFacet(0, 0, 1, float(i), 0, 0, float(i) + 1, 0, 0, float(i), 1, 0));
    scene::IAnimatedMesh* mesh = load(asString(fixtures::makeStlBinary(facets)));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
    StandardBuffer* first = standardBuffer(mesh, 0);
    StandardBuffer* second = standardBuffer(mesh, 1);
    EXPECT_EQ(first->getVertexCount(), 65535u);
    // The largest index in a full buffer is 65534; the next buffer starts again from 0.
    EXPECT_EQ(first->Indices[65534], 65534);
    EXPECT_EQ(second->getVertexCount(), 30u);
    EXPECT_EQ(second->Indices[0], 0);
    EXPECT_EQ(second->Vertices[0].Pos.X, 21845.f); // facets continue in file order
    // The last facet is count - 1 and reaches one further, to X = count, so the box must cover the
    // second buffer too.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge.X, float(count));
    mesh->drop();
}

TEST(StlLoader, SceneManagerLoadsThroughItsLoaderList)
{
    SceneFixture s;
    io::IReadFile* file = memoryFile(asString(fixtures::makeStlBinary({kFacet})), "parts/bracket.stl");
    // The scene manager keeps the mesh it returns, so unlike the result of load it is not dropped
    // here.
    scene::IAnimatedMesh* mesh = s.Smgr->getMesh(file);
    file->drop();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 3u);
}

// ---------------------------------------------------------------- writer

namespace {

/// A mesh of buffers, each a list of triangles given by their corners.
scene::SMesh* meshOf(const std::vector<std::vector<core::vector3df>>& buffers)
{
    scene::SMesh* mesh = new scene::SMesh();
    for (const auto& corners : buffers) {
        StandardBuffer* b = new StandardBuffer();
        // Each corner gets a vertex and an index of its own. The normal (9, 9, 9) fits no
        // triangle, so it would stand out if the writer copied stored normals instead of computing
        // them.
        for (const core::vector3df& p : corners) {
            b->Indices.push_back(u16(b->Vertices.size()));
            b->Vertices.push_back(video::S3DVertex(p, core::vector3df(9, 9, 9), video::SColor(255, 1, 2, 3),
                                                   core::vector2df(0, 0)));
        }
        // The box of the mesh is built from those of its buffers, so each buffer has to be
        // measured before the mesh is.
        b->recalculateBoundingBox();
        mesh->addMeshBuffer(b);
        // The mesh holds its own reference after addMeshBuffer; dropping this one leaves it the
        // only owner.
        b->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

// Seen from positive Z the corners run counter-clockwise, and the writer gives this triangle the
// normal (0, 0, -1).
const std::vector<core::vector3df> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// Flags 0 selects the text form and 2 the binary one. Without a manager there is no mesh cache to
// ask, and the solid name stays empty.
std::string write(scene::IMesh* mesh, s32 flags, scene::ISceneManager* manager = nullptr)
{
    scene::CSTLMeshWriter writer(manager);
    MemoryWriteFile file;
    EXPECT_TRUE(writer.writeMesh(&file, mesh, flags));
    return file.Data;
}

} // namespace

TEST(StlWriter, AsciiFormIsExact)
{
    // The second triangle is a single point. Its cross product has no length, and the normal must
    // then be written as zeros, not as the result of a division by zero.
    scene::SMesh* mesh = meshOf({kTriangle, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}});
    const std::string facet =
        "facet normal 0.000000 0.000000 -1.000000\n"
        "  outer loop\n"
        "    vertex 0.000000 0.000000 0.000000\n"
        "    vertex 1.000000 0.000000 0.000000\n"
        "    vertex 0.000000 1.000000 0.000000\n"
        "  endloop\n"
        "endfacet\n";
    const std::string degenerate =
        "facet normal 0.000000 0.000000 0.000000\n"
        "  outer loop\n"
        "    vertex 2.000000 2.000000 2.000000\n"
        "    vertex 2.000000 2.000000 2.000000\n"
        "    vertex 2.000000 2.000000 2.000000\n"
        "  endloop\n"
        "endfacet\n";
    // The empty name leaves a space behind both "solid" and "endsolid", and the file ends without
    // a line break.
    EXPECT_EQ(write(mesh, 0), "solid \n\n" + facet + "\n" + degenerate + "\nendsolid ");
    mesh->drop();
}

TEST(StlWriter, BinaryFormIsExact)
{
    scene::SMesh* mesh = meshOf({kTriangle});
    const std::string out = write(mesh, 2);
    // The size is an 80 byte header, a 4 byte count and one record of 50: twelve floats in 48
    // bytes and a 2 byte attribute. The record starts at 84 and its attribute at 132.
    ASSERT_EQ(out.size(), 134u);
    EXPECT_EQ(out.substr(0, 7), "binary ");
    EXPECT_EQ(out.substr(7, 73), std::string(73, '\0'));
    // The count is stored with its lowest byte first.
    EXPECT_EQ(out.substr(80, 4), std::string("\1\0\0\0", 4));
    float values[12];
    std::memcpy(values, out.data() + 84, sizeof values);
    const float expected[12] = {0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(out.substr(132, 2), std::string("\0\0", 2));
    mesh->drop();
}

TEST(StlWriter, SolidNameComesFromTheMeshCache)
{
    // "binary " takes 7 of the 80 header bytes and leaves 73 for the name. The three names are
    // shorter than that, exactly as long, and longer.
    const std::string exact(73, 'n');
    for (const std::string& cachedAs : {std::string("parts/bracket.stl"), exact, exact + "tail"}) {
        SCOPED_TRACE(cachedAs);
        SceneFixture s;
        scene::SMesh* mesh = meshOf({kTriangle});
        // The cache holds the animated mesh, but the writer is given the plain mesh inside it, and
        // the name has to be found from that one.
        scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh, scene::EAMT_OBJ);
        s.Smgr->getMeshCache()->addMesh(cachedAs.c_str(), animated);
        const char* stored = s.Smgr->getMeshCache()->getMeshFilename(mesh);
        ASSERT_TRUE(stored);
        // The expectations use the name as the cache returns it, which need not be spelled like
        // cachedAs.
        const std::string name = stored;
        const std::string ascii = write(mesh, 0, s.Smgr);
        // The 8 counts "solid " and two line breaks, the 9 below counts "endsolid ".
        EXPECT_EQ(ascii.substr(0, 8 + name.size()), "solid " + name + "\n\n");
        EXPECT_EQ(ascii.substr(ascii.size() - 9 - name.size()), "endsolid " + name);
        // A long name is cut at 73 bytes in the binary header and a short one filled up with
        // zeros, while the text form keeps it whole.
        std::string header = name.substr(0, 73);
        header.resize(73, '\0');
        EXPECT_EQ(write(mesh, 2, s.Smgr).substr(7, 73), header);
        animated->drop();
        mesh->drop();
    }
}

TEST(StlWriter, ReportsFailures)
{
    scene::SMesh* mesh = meshOf({kTriangle});
    scene::CSTLMeshWriter writer(nullptr);
    EXPECT_EQ(writer.getType(), scene::EMWT_STL);
    EXPECT_EQ(u32(writer.getType()), 0x006C7473u);
    {
        // A null file is refused before anything is logged. The block ends this recorder, so the
        // one further down starts with no lines.
        RecordingLogger log;
        EXPECT_FALSE(writer.writeMesh(nullptr, mesh, 0));
        EXPECT_TRUE(log.Lines.empty());
    }
    for (s32 flags : {0, 2}) {
        // The limits make writing fail at the first byte, part way through, and at the last byte:
        // a binary file of one triangle needs 134, one more than 133. Every failed write has to
        // reach the caller as false.
        for (long limit : {0L, 50L, 133L}) {
            SCOPED_TRACE(limit);
            MemoryWriteFile full(limit);
            EXPECT_FALSE(writer.writeMesh(&full, mesh, flags));
        }
    }
    RecordingLogger log;
    MemoryWriteFile file;
    EXPECT_TRUE(writer.writeMesh(&file, mesh, 2));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"0 Writing mesh | out.mesh"});
    mesh->drop();
}

TEST(StlWriter, FacetCountAgreesWithRecords)
{
    // Seven indices: two complete triples and a stray index; and one triple
    // that names a vertex the buffer lacks.
    scene::SMesh* mesh = meshOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {5, 5, 5}}});
    StandardBuffer* b = static_cast<StandardBuffer*>(mesh->getMeshBuffer(0));
    // With these five there are twelve indices, read as (0, 1, 2), (3, 4, 5), (6, 0, 1) and (40,
    // 1, 2). The buffer has seven vertices, so the last triple cannot be written.
    b->Indices.push_back(0);
    b->Indices.push_back(1);
    b->Indices.push_back(40);
    b->Indices.push_back(1);
    b->Indices.push_back(2);
    const std::string out = write(mesh, 2);
    u32 count;
    std::memcpy(&count, out.data() + 80, 4);
    // The count must leave out the skipped triple as well, or a reader would expect 284 bytes
    // where only 84 + 3 x 50 = 234 exist.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(out.size(), 84u + 50u * count);
    mesh->drop();
}

TEST(StlWriter, FilesReadBackThroughTheLoader)
{
    // These coordinates need at most three decimals, so the six that the text form prints keep
    // them exact.
    scene::SMesh* mesh = meshOf({kTriangle, {{-1.5f, 2.25f, 3}, {4, -5, 6.125f}, {7, 8, -9}}});
    for (s32 flags : {0, 2}) {
        SCOPED_TRACE(flags);
        scene::IAnimatedMesh* loaded = load(write(mesh, flags));
        ASSERT_TRUE(loaded);
        // The file has no notion of buffers: both triangles come back in one, in writing order, so
        // k runs on across the source buffers.
        StandardBuffer* b = standardBuffer(loaded, 0);
        ASSERT_EQ(b->getVertexCount(), 6u);
        u32 k = 0;
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
            for (u32 j = 0; j < 3; ++j, ++k)
                EXPECT_EQ(b->Vertices[k].Pos, *mesh->getMeshBuffer(i)->getPosition(j));
        EXPECT_EQ(b->Vertices[0].Normal, core::vector3df(0, 0, -1));
        // b x a of the second triangle, normalised.
        const core::vector3df a = core::vector3df(4, -5, 6.125f) - core::vector3df(-1.5f, 2.25f, 3);
        const core::vector3df c = core::vector3df(7, 8, -9) - core::vector3df(-1.5f, 2.25f, 3);
        // The product is taken in the order that gives the first triangle its negative Z. It is
        // compared with a tolerance because the text form rounds a normal to six decimals.
        core::vector3df n(a.Z * c.Y - a.Y * c.Z, a.X * c.Z - a.Z * c.X, a.Y * c.X - a.X * c.Y);
        n /= std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        EXPECT_NEAR(b->Vertices[3].Normal.X, n.X, 1e-6);
        EXPECT_NEAR(b->Vertices[3].Normal.Y, n.Y, 1e-6);
        EXPECT_NEAR(b->Vertices[3].Normal.Z, n.Z, 1e-6);
        loaded->drop();
    }
    mesh->drop();
}

TEST(StlWriter, SceneManagerCreatesIt)
{
    SceneFixture s;
    // The writer is created for the caller, who has to drop it.
    scene::IMeshWriter* writer = s.Smgr->createMeshWriter(scene::EMWT_STL);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->getType(), scene::EMWT_STL);
    scene::SMesh* mesh = meshOf({kTriangle});
    MemoryWriteFile file;
    EXPECT_TRUE(writer->writeMesh(&file, mesh, 2));
    // The same 134 bytes as from a writer built directly.
    EXPECT_EQ(file.Data.size(), 134u);
    mesh->drop();
    writer->drop();
}
