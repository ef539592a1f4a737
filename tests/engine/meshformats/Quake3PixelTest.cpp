// Real pixels: a small Quake 3 level, read by the scene manager from memory
// files, drawn by the GL ES driver: a curved patch in the geometry mesh and
// a face whose shader scrolls its texture by half a turn per second. The
// scrolled halves must trade places at chosen animation times.

#include <gtest/gtest.h>

#include <cmath>

#include "BspWriter.h"
#include "COpenGLESDriver.h"
#include "CQ3LevelMesh.h"
#include "GLTestContext.h"
#include "IMeshSceneNode.h"
#include "ISceneNode.h"
#include "Quake3TestSupport.h"
#include "SVudoredeCreationParameters.h"
#include "TgaWriter.h"

using namespace zoz;
using namespace meshtest;

namespace {

class Quake3PixelTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_gl.destroy();
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        FileSystem = new MemoryFileSystem();
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(320, 480);
        Driver = video::createOpenGLES1Driver(params, FileSystem, nullptr);
        ASSERT_NE(Driver, nullptr);
        Driver->setOrientation3D(video::EOO_90);
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
    }
    void TearDown() override
    {
        if (Smgr)
            Smgr->drop();
        if (Driver)
            Driver->drop();
        if (FileSystem)
            FileSystem->drop();
        GLTest::TearDown();
    }

    /// Where a world point lands on the landscape screen for the camera at
    /// the origin looking along +Z (world +X shows left).
    static void project(f32 x, f32 y, f32 z, int& sx, int& sy)
    {
        const f32 v = 1.f / std::tan(1.2566371f / 2.f);
        const f32 h = v / 1.5f;
        sx = int(240.f - h * (x / z) * 240.f);
        sy = int(160.f - v * (y / z) * 160.f);
    }
    testsupport::RGBA pixelAt(f32 x, f32 y, f32 z)
    {
        int sx, sy;
        project(x, y, z, sx, sy);
        return testsupport::readPixel(sy, 479 - (480 - sx));
    }

    MemoryFileSystem* FileSystem = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::CSceneManager* Smgr = nullptr;
};

std::string tga(int width, const std::function<fixtures::Rgba8(int x)>& colour)
{
    std::vector<fixtures::Rgba8> pixels;
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(colour(x));
    const fixtures::Bytes b = fixtures::makeTga(width, width, pixels, fixtures::TgaOptions());
    return std::string(b.begin(), b.end());
}

/// A file vertex for the engine point (x, y, z): the file's y and z are exchanged.
fixtures::BspVertex at(float x, float y, float z, float u, float v)
{
    fixtures::BspVertex p;
    p.position = {x, z, y};
    p.texCoord = {u, v};
    return p;
}

bool near(const testsupport::RGBA& c, int r, int g, int b)
{
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

} // namespace

TEST_F(Quake3PixelTest, ScrolledShaderAndCurvedPatchDrawAtFixedTimes)
{
    FileSystem->Files["textures/test/halves.tga"] =
        tga(8, [](int x) { return x < 4 ? fixtures::Rgba8{255, 0, 0, 255} : fixtures::Rgba8{0, 0, 255, 255}; });
    FileSystem->Files["textures/test/green.tga"] = tga(4, [](int) { return fixtures::Rgba8{0, 255, 0, 255}; });
    FileSystem->Files["scripts/test.shader"] = fixtures::makeShaderScript(
        {{"textures/test/scroll", {"cull none"}, {{"map textures/test/halves.tga", "tcmod scroll 0.5 0"}}}});

    // A shader quad on the left half of the view (world x from 2 to 22) and a
    // 3 x 3 patch on the right (x from -22 to -2), both at depth 50.
    fixtures::BspFile level;
    level.textures = {"textures/test/scroll", "textures/test/green"};
    level.vertices = {at(2, -10, 50, 0, 1), at(22, -10, 50, 1, 1), at(22, 10, 50, 1, 0), at(2, 10, 50, 0, 0)};
    level.meshVertices = {0, 1, 2, 0, 2, 3};
    fixtures::BspFace quad;
    quad.texture = 0;
    quad.type = 1;
    quad.vertexCount = 4;
    quad.meshVertexCount = 6;
    fixtures::BspFace patch;
    patch.texture = 1;
    patch.type = 2;
    patch.firstVertex = 4;
    patch.vertexCount = 9;
    patch.patchSize = {3, 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            level.vertices.push_back(at(-22.f + 10.f * c, -10.f + 10.f * r, 50, 0.5f * c, 0.5f * r));
    level.faces = {quad, patch};
    FileSystem->Files["maps/test.bsp"] = asString(fixtures::makeBsp(level));

    scene::IAnimatedMesh* mesh = Smgr->getMesh("maps/test.bsp");
    ASSERT_NE(mesh, nullptr);
    scene::IQ3LevelMesh* q3 = static_cast<scene::IQ3LevelMesh*>(mesh);
    scene::ISceneManager* mgr = Smgr;
    mgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    scene::IMeshSceneNode* geometry = mgr->addMeshSceneNode(q3->getMesh(0));
    ASSERT_NE(geometry, nullptr);
    geometry->setMaterialFlag(video::EMF_LIGHTING, false);
    geometry->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    scene::IMesh* shaderMesh = q3->getMesh(1);
    ASSERT_EQ(shaderMesh->getMeshBufferCount(), 1u);
    scene::IMeshBuffer* buffer = shaderMesh->getMeshBuffer(0);
    const scene::quake3::SShader* shader = q3->getShader(u32(s32(buffer->getMaterial().getMaterialTypeParam2())));
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->name.c_str(), "textures/test/scroll");
    scene::ISceneNode* node = mgr->addQuake3SceneNode(buffer, shader);
    ASSERT_NE(node, nullptr);

    struct Frame {
        u32 ms;
        bool redOnTheLeft; // of the quad's texture (u below 0.5)
    };
    for (const Frame& f : {Frame{0, true}, Frame{1000, false}, Frame{2000, true}, Frame{500, true}}) {
        node->OnAnimate(f.ms);
        Driver->beginScene();
        Driver->setClearColor(video::SColor(255, 0, 0, 0));
        Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        Smgr->drawAll();
        Driver->endScene();

        // u = 0.25 at x = 7, u = 0.75 at x = 17; at 500 ms they have moved by
        // a quarter: u = 0.5 at x = 7 is the border, so probe x = 4 (0.1 + 0.25).
        const bool red7 = f.redOnTheLeft;
        const testsupport::RGBA left = pixelAt(f.ms == 500 ? 4.f : 7.f, 0, 50);
        const testsupport::RGBA right = pixelAt(f.ms == 500 ? 20.f : 17.f, 0, 50);
        EXPECT_TRUE(near(left, red7 ? 255 : 0, 0, red7 ? 0 : 255)) << f.ms << " ms: " << left;
        if (f.ms == 500)
            EXPECT_TRUE(near(right, 255, 0, 0)) << f.ms << " ms: " << right; // u = 0.9 + 0.25 wraps to 0.15
        else
            EXPECT_TRUE(near(right, red7 ? 0 : 255, 0, red7 ? 255 : 0)) << f.ms << " ms: " << right;
        // The patch is green wherever it lies; nothing between the two.
        EXPECT_TRUE(near(pixelAt(-12, 0, 50), 0, 255, 0)) << f.ms << " ms: " << pixelAt(-12, 0, 50);
        EXPECT_TRUE(near(pixelAt(-20, 8, 50), 0, 255, 0)) << f.ms << " ms: " << pixelAt(-20, 8, 50);
        EXPECT_TRUE(near(pixelAt(0, 0, 50), 0, 0, 0)) << f.ms << " ms: " << pixelAt(0, 0, 50);
    }
}
