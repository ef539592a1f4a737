// Quake 3 levels: the header and lump directory, vertex conversion,
// lightmaps as textures, faces sorted into geometry and shader buffers with
// their materials, curved patches, cleaning, the loader's name rules and
// shader scripts, and levels whose lumps, counts or indices do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BspWriter.h"
#include "CBSPMeshFileLoader.h"
#include "CQ3LevelMesh.h"
#include "Quake3TestSupport.h"

using namespace zoz;
using namespace meshtest;
using fixtures::BspFace;
using fixtures::BspFile;
using fixtures::BspVertex;

namespace {

using LevelBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;

// Holds one reference to each object it makes and to the level loaded last. A test that needs
// other files must add them before calling load, because the level looks up its textures and
// scripts while it loads.
struct LevelFixture {
    LevelFixture()
    {
        FileSystem = new MemoryFileSystem();
        Driver = new TextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
        // Each image is registered both as a file and with the driver, so that the name is found
        // and a texture exists for it. t0 is present as .jpg and t1 as .tga, so the extensionless
        // names inside a level must be tried with both endings.
        for (const char* t : {"textures/base/t0.jpg", "textures/base/t1.tga", "textures/fx/glow.tga"}) {
            FileSystem->Files[t] = "x";
            Driver->Present.insert(t);
        }
        // The second stage of lit asks for t0.tga while just t0.jpg is present, so image names
        // inside a script have to be resolved by trying another ending too.
        FileSystem->Files["scripts/fx.shader"] = fixtures::makeShaderScript(
            {{"textures/fx/glow", {"cull none"}, {{"map textures/fx/glow.tga", "blendfunc add"}}},
             {"textures/fx/lit", {"surfaceparm nolightmap"}, {{"map $lightmap"}, {"map textures/base/t0.tga", "depthwrite"}}}});
    }
    ~LevelFixture()
    {
        // Level is still null when a test never loaded one. It is released before the scene
        // manager and file system it was made with.
        if (Level)
            Level->drop();
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    bool load(const BspFile& f, const char* name = "maps/x.bsp") { return loadBytes(fixtures::makeBsp(f), name); }
    // Replaces the level of an earlier call. The new one stays in Level even when loading fails,
    // so the destructor releases it in both cases. Dropping the file gives up just the reference
    // taken here.
    bool loadBytes(const fixtures::Bytes& bytes, const char* name = "maps/x.bsp")
    {
        if (Level)
            Level->drop();
        Level = new scene::CQ3LevelMesh(FileSystem, Smgr);
        io::IReadFile* file = memoryFile(asString(bytes), name);
        const bool ok = Level->loadFile(file);
        file->drop();
        return ok;
    }
    // Mesh 0 holds plain geometry and mesh 1 the faces drawn with shaders. The cast is unchecked
    // and getMesh can return null, so the level must be loaded and i must be below count(mesh).
    LevelBuffer* buffer(u32 mesh, u32 i) { return static_cast<LevelBuffer*>(Level->getMesh(s32(mesh))->getMeshBuffer(i)); }
    u32 count(u32 mesh) { return Level->getMesh(s32(mesh))->getMeshBufferCount(); }

    MemoryFileSystem* FileSystem;
    TextureDriver* Driver;
    scene::CSceneManager* Smgr;
    scene::CQ3LevelMesh* Level = nullptr;
};

// The normal keeps the default of BspVertex, which the tests expect as (0, 1, 0) after the axis
// exchange, that is the file's z axis. The lightmap coordinate is a fixed pair, so a test can
// state it without computing it.
BspVertex vertex(float x, float y, float z, std::array<uint8_t, 4> color = {255, 255, 255, 255})
{
    BspVertex v;
    v.position = {x, y, z};
    v.texCoord = {x / 16, y / 16};
    v.lightmapCoord = {0.25f, 0.75f};
    v.color = color;
    return v;
}

/// A level with textures t0, t1 and the shader texture fx/glow, one
/// triangle (vertices 0-2) and room for more faces.
BspFile level()
{
    BspFile f;
    f.textures = {"textures/base/t0", "textures/base/t1", "textures/fx/glow"};
    // The first vertex carries the conversion edge cases: halves of both signs, and colour bytes
    // around the cap, where 4 x 64 = 256 is just over 255 and 4 x 10 = 40 is well below.
    f.vertices = {vertex(1.5f, 2.5f, -0.5f, {100, 10, 64, 255}), vertex(16, 0, 0), vertex(0, 16, 0)};
    // The order 0, 2, 1 differs from plain counting, so a buffer that numbered its corners afresh
    // instead of copying this list would be noticed.
    f.meshVertices = {0, 2, 1};
    return f;
}

// The first vertex and first mesh vertex keep their defaults, so faces made here share vertices 0
// to 2 and the same three mesh vertices of level(). A texture or lightmap of -1 means none. Type 1
// is a polygon, 2 a patch, 3 a mesh and 4 a billboard.
BspFace triangle(int texture, int lightmap = -1, int type = 1)
{
    BspFace face;
    face.texture = texture;
    face.type = type;
    face.vertexCount = 3;
    face.meshVertexCount = 3;
    face.lightmap = lightmap;
    return face;
}

} // namespace

TEST(Quake3Level, PolygonVerticesConvertAndLandByTextureAndLightmap)
{
    LevelFixture fx;
    BspFile f = level();
    f.lightmaps = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // Lightmap 5 does not exist among the three, so the first face must land with the faces that
    // have no lightmap. The faces stand in the reverse of the expected buffer order, which shows
    // that buffers follow their sort number and not the file.
    f.faces = {triangle(1, 5), triangle(1, 1), triangle(0, -1)};
    ASSERT_TRUE(fx.load(f));
    EXPECT_EQ(fx.Driver->Added,
              (std::vector<std::string>{"maps/x.bsp.lightmap.0", "maps/x.bsp.lightmap.1", "maps/x.bsp.lightmap.2"}));
    // Lightmap texels arrive with their bytes unchanged and opaque, unlike vertex colours, which
    // are multiplied by four.
    EXPECT_EQ(fx.Driver->AddedCorners[1].first, video::SColor(255, 40, 50, 60));

    // Buffers in number order: (no lightmap, t0), (no lightmap, t1), (lightmap 1, t1).
    ASSERT_EQ(fx.count(0), 3u);
    LevelBuffer* t0 = fx.buffer(0, 0);
    LevelBuffer* noLightmap = fx.buffer(0, 1);
    LevelBuffer* lit = fx.buffer(0, 2);
    EXPECT_STREQ(t0->Material.getTexture(0)->getName().c_str(), "textures/base/t0.jpg");
    EXPECT_STREQ(noLightmap->Material.getTexture(0)->getName().c_str(), "textures/base/t1.tga");
    EXPECT_EQ(noLightmap->Material.getTexture(1), nullptr);
    EXPECT_EQ(noLightmap->Material.getMaterialType(), video::EMT_SOLID);
    EXPECT_STREQ(lit->Material.getTexture(1)->getName().c_str(), "maps/x.bsp.lightmap.1");
    EXPECT_EQ(lit->Material.getMaterialType(), video::EMT_LIGHTMAP_M4);
    EXPECT_FALSE(lit->Material.getFlag(video::EMF_LIGHTING));
    EXPECT_FLOAT_EQ(lit->Material.getMaterialTypeParam2(), -1.f);

    // (1.5, 2.5, -0.5) with y and z exchanged and rounded halves up.
    const video::S3DVertex2TCoords& v = noLightmap->Vertices[0];
    // These halves tell the rounding rules apart: rounding to even would turn 2.5 into 2, and
    // rounding away from zero would turn -0.5 into -1. Adding 0.5 and taking the floor gives 2, 3
    // and 0.
    EXPECT_EQ(v.Pos, core::vector3df(2, 0, 3));
    EXPECT_EQ(v.Normal, core::vector3df(0, 1, 0));
    EXPECT_EQ(v.TCoords2, core::vector2df(0.25f, 0.75f));
    // Colour bytes (100, 10, 64, 255) times four, at most 255; white when both layers are set.
    EXPECT_EQ(v.Color, video::SColor(255, 255, 40, 255));
    // The same file vertex as above. With a texture and a lightmap on the face its own colour is
    // dropped for white.
    EXPECT_EQ(lit->Vertices[0].Color, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(std::vector<u16>(noLightmap->Indices.pointer(), noLightmap->Indices.pointer() + 3),
              (std::vector<u16>{0, 2, 1}));
    // The box encloses the rounded, axis-exchanged positions (2, 0, 3), (16, 0, 0) and (0, 0, 16).
    EXPECT_EQ(fx.Level->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 16, 0, 16));
}

namespace quake3normals53 {

// Polygon and mesh faces normalise each vertex's normal as vector3d::normalize
// does, bit for bit, whatever the face's vertex count (vertices are worked
// on several at a time); a zero normal stays zero.
TEST(Quake3Level, PolygonNormalsAreNormalisedAsOneVectorIs)
{
    // The entry with 3e18 and -4e18 has a squared length of 2.5e37, close below the largest float
    // of about 3.4e38, while 1e-3 tests the small end.
    const std::array<float, 3> normals[] = {{2, 3, 6},    {0, 0, 0}, {1, 2, 2},         {1e-3f, 0, 0}, {3e18f, -4e18f, 0},
                                            {1, 1, 1},    {0, 5, 12}, {-0.2f, 0.7f, 0.1f}, {0, 0, -9}};
    // Counts 1 to 9 give full groups of two, four or eight vertices as well as every remainder, so
    // both a grouped loop and its leftover path are run for each face type.
    for (int type : {1, 3})
        for (int count = 1; count <= 9; ++count) {
            LevelFixture fx;
            BspFile f = level();
            f.vertices.clear();
            f.meshVertices.clear();
            for (int i = 0; i < count; ++i) {
                BspVertex v = vertex(float(i), float(i * i), 1);
                v.normal = normals[i];
                f.vertices.push_back(v);
                // A fan with one triangle per vertex. The modulo closes the last one, so each
                // index stays below count even when count is 1. Some triangles are degenerate,
                // which does not matter because just the normals are compared.
                for (int corner : {0, i, (i + 1) % count})
                    f.meshVertices.push_back(corner);
            }
            BspFace face = triangle(0, -1, type);
            face.vertexCount = count;
            face.meshVertexCount = 3 * count;
            f.faces = {face};
            ASSERT_TRUE(fx.load(f));
            ASSERT_EQ(fx.count(0), 1u);
            const LevelBuffer* b = fx.buffer(0, 0);
            ASSERT_EQ(b->Vertices.size(), u32(count));
            for (int i = 0; i < count; ++i) {
                // The axes are exchanged before normalising, not after, because a sum of squares
                // in floating point can differ in its last bit with the order of its terms.
                const core::vector3df expected =
                    core::vector3df(normals[i][0], normals[i][2], normals[i][1]).normalize();
                const core::vector3df& got = b->Vertices[u32(i)].Normal;
                // Comparing the bytes also catches a difference in the last place and a -0 where 0
                // is expected.
                EXPECT_TRUE(std::memcmp(&got, &expected, sizeof got) == 0)
                    << "type " << type << " count " << count << " vertex " << i;
            }
        }
}

} // namespace quake3normals53

TEST(Quake3Level, ShaderFacesTakeTheirStagesMaterial)
{
    LevelFixture fx;
    BspFile f = level();
    f.textures.push_back("textures/fx/lit");
    f.lightmaps = {{1, 2, 3}};
    // Texture 3 is the lit shader appended above. The billboard has no texture and leaves no
    // buffer in any of the three meshes, so mesh 1 ends up with the two shader faces alone.
    f.faces = {triangle(2, 0), triangle(3, 0), triangle(-1, -1, 4)};
    ASSERT_TRUE(fx.load(f));
    EXPECT_EQ(fx.count(0), 0u);
    ASSERT_EQ(fx.count(1), 2u);
    EXPECT_EQ(fx.count(2), 0u);

    const scene::quake3::SShader* glow = fx.Level->getShader("textures/fx/glow", false);
    const scene::quake3::SShader* lit = fx.Level->getShader("textures/fx/lit", false);
    // Stops here if a script was not read, because both pointers are dereferenced for their ids
    // below.
    ASSERT_TRUE(glow && lit);
    const video::SMaterial& a = fx.buffer(1, 0)->Material;
    EXPECT_EQ(a.getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(a.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_STREQ(a.getTexture(0)->getName().c_str(), "textures/fx/glow.tga");
    EXPECT_STREQ(a.getTexture(1)->getName().c_str(), "maps/x.bsp.lightmap.0");
    // Shader id, at most four groups (bit 16).
    EXPECT_FLOAT_EQ(a.getMaterialTypeParam2(), f32(glow->id | 0x10000));

    // "$lightmap" in the first stage names the texture of the second; no
    // lightmap for "nolightmap"; solid stages set bit 17.
    const video::SMaterial& b = fx.buffer(1, 1)->Material;
    EXPECT_EQ(b.getMaterialType(), video::EMT_SOLID);
    EXPECT_TRUE(b.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_STREQ(b.getTexture(0)->getName().c_str(), "textures/base/t0.jpg");
    EXPECT_EQ(b.getTexture(1), nullptr);
    // 0x30000 is bits 16 and 17 together, where glow, being additive, has bit 16 alone. The id
    // occupies the bits below 16, and a float holds whole numbers up to 2^24 exactly, so the
    // combined value survives the conversion.
    EXPECT_FLOAT_EQ(b.getMaterialTypeParam2(), f32(lit->id | 0x30000));
    // Shader vertices keep their file colours.
    EXPECT_EQ(fx.buffer(1, 0)->Vertices[0].Color, video::SColor(255, 255, 40, 255));
}

TEST(Quake3Level, PatchesTessellateIntoWholeNumberGrids)
{
    // Control point (r, c) at x = 8c, y = 8r; the centre one raised to z = 16.
    auto patch = [](int across, int down) {
        BspFile f;
        f.textures = {"textures/base/t0"};
        for (int r = 0; r < down; ++r)
            for (int c = 0; c < across; ++c)
                f.vertices.push_back(vertex(8.f * c, 8.f * r, (r == 1 && c == 1) ? 16.f : 0.f, {64, 64, 64, 64}));
        BspFace face;
        face.texture = 0;
        face.type = 2;
        face.vertexCount = across * down;
        face.patchSize = {across, down};
        f.faces = {face};
        return f;
    };
    struct Case {
        int across, down;
        u32 vertices;
    };
    // A patch gives (across - 1) / 2 x (down - 1) / 2 sub-patches in whole-number division, each
    // with 9 x 9 = 81 vertices of its own. So 5 x 3 gives 2 x 1 and 162 vertices, 4 x 3 ignores
    // its last column and gives 81, and 2 x 3 gives none.
    for (const Case& c : {Case{3, 3, 81}, Case{5, 3, 162}, Case{4, 3, 81}, Case{3, 5, 162}, Case{5, 5, 324},
                          Case{2, 3, 0}, Case{3, 2, 0}, Case{1, 1, 0}}) {
        LevelFixture fx;
        ASSERT_TRUE(fx.load(patch(c.across, c.down)));
        // A patch too small for a single sub-patch is no error: the level still loads, and the
        // buffer left empty is removed.
        if (!c.vertices) {
            EXPECT_EQ(fx.count(0), 0u) << c.across << "x" << c.down;
            continue;
        }
        ASSERT_EQ(fx.count(0), 1u);
        LevelBuffer* b = fx.buffer(0, 0);
        EXPECT_EQ(b->Vertices.size(), c.vertices) << c.across << "x" << c.down;
        // Each sub-patch has 8 x 8 cells of two triangles, which makes 64 x 6 = 384 indices.
        EXPECT_EQ(b->Indices.size(), c.vertices / 81 * 384) << c.across << "x" << c.down;
        for (u32 i = 0; i < b->Vertices.size(); ++i)
            ASSERT_EQ(b->Vertices[i].Pos.Y, std::floor(b->Vertices[i].Pos.Y));
    }

    LevelFixture fx;
    ASSERT_TRUE(fx.load(patch(3, 3)));
    LevelBuffer* b = fx.buffer(0, 0);
    // Vertex (i, j) = number 9i + j lies at x = 2j, z = 2i; its height is
    // 16 x 2s(1 - s) x 2t(1 - t) with s = i / 8, t = j / 8.
    EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(0, 0, 0));
    // Row 2, column 4 means s = 0.25 and t = 0.5, so the height is 16 x 0.375 x 0.5 = 3.
    EXPECT_EQ(b->Vertices[9 * 2 + 4].Pos, core::vector3df(8, 3, 4));
    EXPECT_EQ(b->Vertices[9 * 4 + 4].Pos, core::vector3df(8, 4, 8));
    EXPECT_EQ(b->Vertices[80].Pos, core::vector3df(16, 0, 16));
    EXPECT_EQ(b->Vertices[40].Color, video::SColor(255, 255, 255, 255)); // byte 64 becomes 255
    // The first cell has corners 0 and 1 in its first row and 9 and 10 in the next. It is split
    // along the diagonal from 0 to 10.
    EXPECT_EQ(std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + 6), (std::vector<u16>{0, 9, 10, 0, 10, 1}));

    // A 5 x 3 patch repeats the shared edge: vertex 81 starts where vertex 8 ends.
    LevelFixture wide;
    ASSERT_TRUE(wide.load(patch(5, 3)));
    EXPECT_EQ(wide.buffer(0, 0)->Vertices[81].Pos, wide.buffer(0, 0)->Vertices[8].Pos);

    // A 5 x 5 patch: sub-patches row by row, each starting at its first
    // control point (2y, 2x).
    LevelFixture square;
    ASSERT_TRUE(square.load(patch(5, 5)));
    // Control column 2 and control row 2 both lie at 8 x 2 = 16. The second start differs in x, so
    // sub-patches advance across before they advance down; the other order would swap entries 1
    // and 2.
    const core::vector3df starts[4] = {{0, 0, 0}, {16, 0, 0}, {0, 0, 16}, {16, 0, 16}};
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(square.buffer(0, 0)->Vertices[81 * k].Pos, starts[k]) << "sub-patch " << k;
}

namespace tessexact {

/// A working vertex of the patch blend: position, normal and both
/// coordinate pairs in double precision, the colour in single precision.
struct Working {
    // Slots 0 to 2 are the position in engine axes, 3 to 5 the normal, 6 and 7 the texture
    // coordinate, 8 and 9 the lightmap coordinate. Keeping them in one array lets blend treat them
    // alike.
    double v[10];
    float color[4];
};

/// A normal rounded to single precision, then normalised as the engine's
/// vector does. The rounded components pass through memory the optimiser
/// cannot see into: gcc 12 at -O2 and above otherwise multiplies two
/// neighbouring components by the inverse length in one vector operation
/// on their unrounded doubles, and the expected normal is off by one unit in
/// the last place.
core::vector3df normalizedSingle(const double* n)
{
    volatile float rounded[3] = {float(n[0]), float(n[1]), float(n[2])};
    return core::vector3df(rounded[0], rounded[1], rounded[2]).normalize();
}

/// P0 (1 - t)² + P1 2t(1 - t) + P2 t², the colour with t clamped into [0, 1].
Working blend(const Working& p0, const Working& p1, const Working& p2, double t)
{
    // The three weights add up to 1; t = 0.25 gives 0.5625, 0.375 and 0.0625. The results are
    // compared exactly, so regrouping these products or sums, or changing their precision, can
    // break the test by a last bit.
    const double inv = 1.0 - t, a = inv * inv, b = 2.0 * t * inv, c = t * t;
    const float ct = t < 0.0 ? 0.f : (t > 1.0 ? 1.f : float(t)), ci = 1.f - ct;
    const float ca = ci * ci, cb = 2.f * ct * ci, cc = ct * ct;
    Working r;
    for (int k = 0; k < 10; ++k)
        r.v[k] = p0.v[k] * a + p1.v[k] * b + p2.v[k] * c;
    for (int k = 0; k < 4; ++k)
        r.color[k] = p0.color[k] * ca + p1.color[k] * cb + p2.color[k] * cc;
    return r;
}

// Every vertex of a tessellated patch equals, bit for bit, the double
// precision blend of its control points converted to the engine vertex:
// control points with uneven coordinates, normals of whole lengths (and a
// zero one, which stays zero at its corner) and colours that blend to
// fractions.
TEST(Quake3Level, PatchVerticesAreTheBlendOfTheirControlPoints)
{
    // The lengths are 0, 13, 7, 3, 1, 9, 7, 5 and 9, so the square roots are exact and add no
    // rounding of their own.
    const float normals[9][3] = {{0, 0, 0}, {0, 5, 12}, {2, 3, 6}, {1, 2, 2}, {0, 0, 1},
                                 {4, 4, 7}, {6, 2, 3}, {0, 3, 4}, {8, 1, 4}};
    BspFile f;
    f.textures = {"textures/base/t0"};
    std::vector<Working> control;
    for (int i = 0; i < 9; ++i) {
        // The colour formulas stay within a byte for i up to 8; the largest is 3 + 29 x 8 = 235.
        // After the scaling by four some control points are capped at 255 and others are not, so
        // the blend runs between both kinds.
        BspVertex v = vertex(7.3f * float(i % 3) - 2.1f, 5.7f * float(i / 3) + 0.37f, float(i * i) * 1.13f,
                             {uint8_t(11 * i), uint8_t(60 - 5 * i), uint8_t(3 + 29 * i), uint8_t(64 - i)});
        v.texCoord = {0.1f * float(i) + 0.013f, 1.7f - 0.3f * float(i)};
        v.lightmapCoord = {0.0625f * float(i), 0.9f - 0.07f * float(i)};
        v.normal = {normals[i][0], normals[i][1], normals[i][2]};
        f.vertices.push_back(v);
        // The control point as the level turns it into a working vertex: y and
        // z swapped, the normal divided by its whole length, colours x 4 / 255.
        const double squared = double(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] +
                                      v.normal[2] * v.normal[2]);
        // Dividing a zero normal by 1 keeps it zero, where 0 / 0 would give NaN and spread through
        // the blend to the other vertices.
        const double length = squared ? std::sqrt(squared) : 1.0; // a zero normal stays zero
        Working w = {{v.position[0], v.position[2], v.position[1], v.normal[0] / length, v.normal[2] / length,
                      v.normal[1] / length, v.texCoord[0], v.texCoord[1], v.lightmapCoord[0], v.lightmapCoord[1]},
                     {}};
        // The product is computed as int, so 4 x 88 = 352 is capped at 255 instead of wrapping
        // round in a byte.
        for (int k = 0; k < 4; ++k)
            w.color[k] = float(std::min(4 * v.color[size_t(k)], 255)) / 255.f;
        control.push_back(w);
    }
    BspFace face;
    face.texture = 0;
    face.type = 2;
    face.vertexCount = 9;
    face.patchSize = {3, 3};
    f.faces = {face};
    LevelFixture fx;
    ASSERT_TRUE(fx.load(f));
    LevelBuffer* b = fx.buffer(0, 0);
    ASSERT_EQ(b->Vertices.size(), 81u);

    // One eighth is exact in binary, so i * step reaches exactly 1 at i = 8 and the last row and
    // column depend on the end control points alone.
    const double step = double(1.f / 8.f);
    // Fractions are cut off, not rounded: 0.5 x 255 = 127.5 becomes 127. The limits are tested
    // before the cast because converting a negative float to unsigned is undefined.
    auto byte = [](float v) {
        const float scaled = v * 255.f;
        return scaled <= 0.f ? 0u : (scaled >= 255.f ? 255u : u32(scaled));
    };
    // The blend runs first down the three control columns (k, k + 3, k + 6) at i / 8, then across
    // the three results at j / 8. Swapping the two passes gives the same surface in theory but can
    // change the last bits.
    for (int i = 0; i <= 8; ++i) {
        Working column[3];
        for (int k = 0; k < 3; ++k)
            column[k] = blend(control[size_t(k)], control[size_t(k + 3)], control[size_t(k + 6)], i * step);
        for (int j = 0; j <= 8; ++j) {
            const Working w = blend(column[0], column[1], column[2], j * step);
            const video::S3DVertex2TCoords& got = b->Vertices[u32(9 * i + j)];
            const std::string at = "vertex " + std::to_string(i) + "," + std::to_string(j);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(std::floor(float(w.v[k]) + 0.5f), (&got.Pos.X)[k]) << at << " position " << k;
            EXPECT_EQ(normalizedSingle(&w.v[3]), got.Normal) << at;
            EXPECT_EQ(core::vector2df(float(w.v[6]), float(w.v[7])), got.TCoords) << at;
            EXPECT_EQ(core::vector2df(float(w.v[8]), float(w.v[9])), got.TCoords2) << at;
            // The working colour is stored red, green, blue, alpha, while SColor takes alpha
            // first, hence index 3 in front.
            EXPECT_EQ(video::SColor(byte(w.color[3]), byte(w.color[0]), byte(w.color[1]), byte(w.color[2])),
                      got.Color)
                << at;
        }
    }
}

} // namespace tessexact

TEST(Quake3Level, MeshAnswersAndCleaning)
{
    LevelFixture fx;
    BspFile f = level();
    // Three ways to end with nothing to draw: a polygon without a texture, a billboard, and a face
    // of unknown type 9 that does have a texture.
    f.faces = {triangle(-1), triangle(-1, -1, 4), triangle(0, -1, 9)};
    ASSERT_TRUE(fx.load(f));
    // No texture: the geometry buffer is removed; the billboard's buffer stays empty and goes.
    EXPECT_EQ(fx.count(0), 0u);
    EXPECT_EQ(fx.count(1), 0u);
    // With no buffers left the box is a single point at the origin, not an inverted or unset one.
    EXPECT_EQ(fx.Level->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(fx.Level->getFrameCount(), 1u);
    EXPECT_EQ(fx.Level->getMeshType(), scene::EAMT_BSP);
    EXPECT_EQ(fx.Level->getMesh(3), nullptr);
    EXPECT_EQ(fx.Level->getMesh(-1), nullptr);
    EXPECT_EQ(fx.Level->getMeshBufferCount(), 0u);
    // After a release getMesh answers null for that index. Releasing it again, or releasing an
    // index that never existed, must do nothing.
    fx.Level->releaseMesh(1);
    EXPECT_EQ(fx.Level->getMesh(1), nullptr);
    fx.Level->releaseMesh(1);
    fx.Level->releaseMesh(7);

    // A level can be made without a file system or scene manager. Until a file is loaded it has no
    // meshes, and loading from a null file reports failure.
    scene::CQ3LevelMesh* unloaded = new scene::CQ3LevelMesh(nullptr, nullptr);
    EXPECT_EQ(unloaded->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
    unloaded->setBoundingBox(core::aabbox3d<f32>(1, 1, 1, 2, 2, 2));
    EXPECT_EQ(unloaded->getMesh(0), nullptr);
    EXPECT_FALSE(unloaded->loadFile(nullptr));
    unloaded->drop();
}

TEST(Quake3Level, HostileFilesGiveFalseOrSkippedFacesNeverAnOverrun)
{
    struct Case {
        const char* what;
        // Edits the description before it is written out, whereas damage edits the finished bytes.
        // Either may be null and is then skipped.
        std::function<void(BspFile&)> change;
        std::function<void(fixtures::Bytes&)> damage;
        bool loads;
        std::string line; // the one error or warning line
        u32 indices;      // in the geometry mesh when it loads
    };
    const std::string header = "2 Could not load .bsp file, unknown header. | maps/x.bsp";
    const std::string lump = "2 Could not load .bsp file, a lump lies outside the file. | maps/x.bsp";
    const std::string skipped = "1 Skipped faces whose indices lie outside the level. | maps/x.bsp";
    // In the overflow case the offset and length add up to -2 in 32 bits, which a plain comparison
    // with the file size would accept. The file cut to 100 bytes ends inside the directory, which
    // reaches up to byte 144.
    const Case cases[] = {
        {"version 47", [](BspFile& f) { f.version = 47; }, nullptr, false, header, 0},
        {"magic", [](BspFile& f) { f.magic = "VBSP"; }, nullptr, false, header, 0},
        {"cut in the directory", nullptr, [](fixtures::Bytes& b) { b.resize(100); }, false, header, 0},
        {"faces past the end", [](BspFile& f) { f.lumpOverrides[13] = {4000, 104}; }, nullptr, false, lump, 0},
        {"negative lightmap length", [](BspFile& f) { f.lumpOverrides[14] = {8, -49152}; }, nullptr, false, lump, 0},
        {"negative offset", [](BspFile& f) { f.lumpOverrides[10] = {-8, 44}; }, nullptr, false, lump, 0},
        {"offset and length overflow",
         [](BspFile& f) { f.lumpOverrides[11] = {0x7fffffff, 0x7fffffff}; }, nullptr, false, lump, 0},
        {"file cut inside a lump", nullptr, [](fixtures::Bytes& b) { b.resize(b.size() - 10); }, false, lump, 0},
        {"vertices past the lump", [](BspFile& f) { f.faces[1].vertexCount = 4; }, nullptr, true, skipped, 3},
        {"first vertex negative", [](BspFile& f) { f.faces[1].firstVertex = -1; }, nullptr, true, skipped, 3},
        {"mesh vertices past the lump", [](BspFile& f) { f.faces[1].meshVertexCount = 4; }, nullptr, true, skipped, 3},
        {"mesh vertex outside the face", [](BspFile& f) { f.meshVertices[1] = 3; }, nullptr, true, skipped, 0},
        {"negative mesh vertex", [](BspFile& f) { f.meshVertices[1] = -70000; }, nullptr, true, skipped, 0},
        {"texture past the records", [](BspFile& f) { f.faces[1].texture = 3; }, nullptr, true, skipped, 3},
        {"texture below none", [](BspFile& f) { f.faces[1].texture = -2; }, nullptr, true, skipped, 3},
        {"patch larger than the vertices",
         [](BspFile& f) { f.faces[1] = BspFace(); f.faces[1].type = 2; f.faces[1].texture = 0; f.faces[1].patchSize = {30000, 30000}; },
         nullptr, true, skipped, 3},
        {"patch of negative width",
         [](BspFile& f) { f.faces[1] = BspFace(); f.faces[1].type = 2; f.faces[1].texture = 0; f.faces[1].patchSize = {-3, 1}; },
         nullptr, true, skipped, 3},
        {"lightmap index far out", [](BspFile& f) { f.faces[1].lightmap = 1 << 30; }, nullptr, true, "", 6},
        {"unknown face type", [](BspFile& f) { f.faces[1].type = 99; }, nullptr, true, "", 3},
        {"name fills its field",
         [](BspFile& f) { f.textures[1] = std::string(64, 'n'); }, nullptr, true, "", 3},
    };
    for (const Case& c : cases) {
        LevelFixture fx;
        BspFile f = level();
        // The first face is valid and most cases alter the second, so 3 indices mean that the
        // first survived and 6 that both did. Both faces read the same mesh vertices, so damaging
        // one of those loses both and leaves 0.
        f.faces = {triangle(0), triangle(1)};
        if (c.change)
            c.change(f);
        fixtures::Bytes bytes = fixtures::makeBsp(f);
        if (c.damage)
            c.damage(bytes);
        RecordingLogger log;
        EXPECT_EQ(fx.loadBytes(bytes), c.loads) << c.what;
        std::vector<std::string> problems;
        // Lines start with their level digit, and those of level 0 are plain information. The
        // whole remaining list is compared, so two skipped faces must still give a single warning.
        for (const std::string& l : log.Lines)
            if (l[0] != '0')
                problems.push_back(l);
        EXPECT_EQ(problems, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.what;
        // The meshes are counted just for levels expected to load, because count dereferences what
        // getMesh returns.
        if (c.loads) {
            u32 indices = 0;
            for (u32 i = 0; i < fx.count(0); ++i)
                indices += fx.buffer(0, i)->Indices.size();
            EXPECT_EQ(indices, c.indices) << c.what;
        }
    }
}

TEST(Quake3Level, TextureNameFillingItsFieldEndsThere)
{
    LevelFixture fx;
    BspFile f = level();
    // 64 characters leave no room for a terminating zero. A reader that relied on one would run on
    // into the bytes behind the name and look up a longer string, and the count below would be 0.
    f.textures.back() = std::string(64, 'n');
    f.faces = {triangle(2)};
    ASSERT_TRUE(fx.load(f));
    EXPECT_EQ(std::count(fx.FileSystem->Checked.begin(), fx.FileSystem->Checked.end(), std::string(64, 'n') + ".jpg"), 1);
}

TEST(Quake3Level, EffectNamesReadOnlyScriptsInTheirFolder)
{
    LevelFixture fx;
    fx.FileSystem->Files["scripts/fog.shader"] = "textures/fog/a\n{\n}\n";
    BspFile f = level();
    // Just the first name is a relative path to a script inside scripts/. The others climb out of
    // the folder, start at the root, or do not name a script at all.
    f.effects = {"scripts/fog.shader", "../../outside.shader", "/scripts/abs.shader", "textures/fx/glow",
                 "scripts/../x.shader", "noshader"};
    ASSERT_TRUE(fx.load(f));
    EXPECT_NE(fx.Level->getShader("textures/fog/a", false), nullptr);
    // Besides the effect's own script, the two names allowed here match the folders of the level's
    // textures, textures/fx and textures/base.
    for (const std::string& opened : fx.FileSystem->Opened)
        EXPECT_TRUE(opened == "scripts/fog.shader" || opened == "scripts/fx.shader" ||
                    opened == "scripts/base.shader")
            << opened;
    // Names with ".." must not even reach the check for existence, so they have to be refused
    // before any lookup.
    for (const std::string& checked : fx.FileSystem->Checked)
        EXPECT_EQ(checked.find(".."), std::string::npos) << checked;
}

TEST(Quake3Loader, NamesLevelsAndScripts)
{
    LevelFixture fx;
    fx.FileSystem->Files["scripts/models.shader"] = "models/m\n{\n}\n";
    fx.FileSystem->Files["scripts/liquid.shader"] = "liquids/l\n{\n}\n";
    fx.FileSystem->Files["maps/fx.shader"] = "textures/fx/own\n{\n}\n";
    BspFile good = level();
    good.faces = {triangle(0)};
    fx.FileSystem->Files["maps/a.bsp"] = asString(fixtures::makeBsp(good));
    fx.FileSystem->Files["maps/a.bsp.old"] = fx.FileSystem->Files["maps/a.bsp"];
    BspFile bad = level();
    bad.version = 47;
    fx.FileSystem->Files["maps/b.bsp"] = asString(fixtures::makeBsp(bad));

    scene::CBSPMeshFileLoader loader(fx.Smgr, fx.FileSystem);
    // The ending may stand anywhere in the name, not just at its end, so "x.bsp.old" and
    // "a.shaderx" count as loadable.
    for (const char* name : {"maps/a.bsp", "x.bsp.old", "a.shader", "a.shaderx"})
        EXPECT_TRUE(loader.isALoadableFileExtension(name)) << name;
    for (const char* name : {"maps/a.bs", "a.shade", "a.md3"})
        EXPECT_FALSE(loader.isALoadableFileExtension(name)) << name;

    // Through the scene manager: the level has the common, models and liquid shaders.
    scene::IAnimatedMesh* mesh = fx.Smgr->getMesh("maps/a.bsp");
    // This mesh came from the scene manager's getMesh and is not dropped here, unlike the ones
    // that load returns below.
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshType(), scene::EAMT_BSP);
    scene::IQ3LevelMesh* levelMesh = static_cast<scene::IQ3LevelMesh*>(mesh);
    EXPECT_NE(levelMesh->getShader("models/m", false), nullptr);
    EXPECT_NE(levelMesh->getShader("liquids/l", false), nullptr);
    EXPECT_EQ(levelMesh->getMesh(0)->getMeshBufferCount(), 1u);

    // Calls the loader directly, past the scene manager. The caller owns the mesh and must drop
    // it; the file is released here as soon as the mesh is made.
    auto load = [&](const char* name) {
        io::IReadFile* file = fx.FileSystem->createAndOpenFile(name);
        scene::IAnimatedMesh* m = loader.createMesh(file);
        file->drop();
        return m;
    };
    scene::IAnimatedMesh* old = load("maps/a.bsp.old");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getMesh(0)->getMeshBufferCount(), 1u);
    old->drop();

    RecordingLogger log;
    // A level that fails to load comes back as null, so there is nothing to drop.
    EXPECT_EQ(load("maps/b.bsp"), nullptr);
    EXPECT_EQ(log.Lines.back(), "2 Could not load .bsp file, unknown header. | maps/b.bsp");

    scene::IAnimatedMesh* script = load("maps/fx.shader");
    ASSERT_NE(script, nullptr);
    scene::IQ3LevelMesh* shaders = static_cast<scene::IQ3LevelMesh*>(script);
    EXPECT_NE(shaders->getShader("textures/fx/own", true), nullptr);
    // A script loaded by itself gives a level that carries shaders but no meshes, so callers must
    // check getMesh for null.
    EXPECT_EQ(script->getMesh(0), nullptr);
    EXPECT_EQ(script->getMesh(1), nullptr);
    script->drop();
}
