// Real pixels: an OBJ square whose MTL library names a four-colour texture,
// loaded by the scene manager from a folder and drawn by the GL ES driver.
// Each quarter of the texture must land on its quarter of the square.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <unistd.h>

#include "CFileSystem.h"
#include "COpenGLESDriver.h"
#include "CSceneManager.h"
#include "GLTestContext.h"
#include "IAnimatedMesh.h"
#include "ICameraSceneNode.h"
#include "IMeshSceneNode.h"
#include "ObjWriter.h"
#include "SVudoredeCreationParameters.h"
#include "TgaWriter.h"

using namespace zoz;

namespace {

class ObjPixelTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_gl.destroy();
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        char tmpl[] = "/tmp/zoz-objpix-XXXXXX";
        Dir = mkdtemp(tmpl);
        FileSystem = io::createFileSystem();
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
        for (const std::string& f : Files)
            unlink(f.c_str());
        rmdir(Dir.c_str());
        GLTest::TearDown();
    }

    std::string put(const std::string& name, const std::string& bytes)
    {
        const std::string path = Dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        Files.push_back(path);
        return path;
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

    testsupport::RGBA landscapePixel(int x, int y) { return testsupport::readPixel(y, 479 - (480 - x)); }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* FileSystem = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::CSceneManager* Smgr = nullptr;
};

std::string text(const testsupport::RGBA& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool near(const testsupport::RGBA& c, int r, int g, int b)
{
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

} // namespace

TEST_F(ObjPixelTest, TextureQuartersLandOnTheirQuartersOfTheSquare)
{
    // Texture, top row first: red | blue over green | white.
    std::vector<fixtures::Rgba8> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4, left = x < 4;
            pixels.push_back(top ? (left ? fixtures::Rgba8{255, 0, 0, 255} : fixtures::Rgba8{0, 0, 255, 255})
                                 : (left ? fixtures::Rgba8{0, 255, 0, 255} : fixtures::Rgba8{255, 255, 255, 255}));
        }
    const fixtures::Bytes tga = fixtures::makeTga(8, 8, pixels, fixtures::TgaOptions());
    put("quarters.tga", std::string(tga.begin(), tga.end()));
    put("square.mtl", fixtures::MtlText().newmtl("paint").color("Kd", 1, 1, 1).map("map_Kd", "quarters.tga").text());
    // A 20 x 20 square at depth 50; the file's x runs opposite to the world's.
    fixtures::ObjText obj;
    obj.mtllib("square.mtl").v(-10, -10, 50).v(10, -10, 50).v(10, 10, 50).v(-10, 10, 50);
    obj.vt(0, 0).vt(1, 0).vt(1, 1).vt(0, 1).vn(0, 0, -1).usemtl("paint");
    obj.f({"1/1/1", "2/2/1", "3/3/1", "4/4/1"});
    const std::string path = put("square.obj", obj.text());

    scene::IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
    ASSERT_NE(mesh, nullptr);
    scene::ISceneManager* mgr = Smgr;
    mgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    scene::IMeshSceneNode* node = mgr->addMeshSceneNode(mesh->getMesh(0));
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    Driver->beginScene();
    Driver->setClearColor(video::SColor(255, 0, 0, 0));
    Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
    Smgr->drawAll();
    Driver->endScene();

    struct Probe {
        f32 x, y; // file coordinates of the point on the square
        int r, g, b;
    };
    // The file's -x lies at world +x, which shows on the left.
    const Probe probes[] = {
        {-5, 5, 255, 0, 0}, {5, 5, 0, 0, 255}, {-5, -5, 0, 255, 0}, {5, -5, 255, 255, 255}, {-15, 0, 0, 0, 0}};
    for (const Probe& p : probes) {
        int sx, sy;
        project(-p.x, p.y, 50, sx, sy);
        const testsupport::RGBA c = landscapePixel(sx, sy);
        EXPECT_TRUE(near(c, p.r, p.g, p.b)) << p.x << "," << p.y << " at " << sx << "," << sy << ": " << text(c);
    }
}
