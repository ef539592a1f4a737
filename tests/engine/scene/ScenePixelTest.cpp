// Real pixels: geometry-creator meshes under a camera and a light, drawn by
// the GL ES driver into a portrait 320 x 480 frame turned for a landscape
// player (3D orientation 1), read back and checked where a landscape player
// sees them.

#include "CSceneManager.h"
#include "COpenGLESDriver.h"
#include "GLTestContext.h"
#include "IAnimatedMesh.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "SVudoredeCreationParameters.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

using namespace zoz;
using namespace zoz::scene;

namespace {

class ScenePixelTest : public testsupport::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_gl.destroy();
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        SVudoredeCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(320, 480);
        Driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
        ASSERT_NE(Driver, nullptr);
        Driver->setOrientation3D(video::EOO_90);
        Smgr = new CSceneManager(Driver, 0, 0, 0, 0);
    }

    void TearDown() override
    {
        if (Smgr)
            Smgr->drop();
        if (Driver)
            Driver->drop();
        GLTest::TearDown();
    }

    void frame()
    {
        Driver->beginScene();
        Driver->setClearColor(video::SColor(255, 0, 0, 0));
        Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        Smgr->drawAll();
        Driver->endScene();
    }

    /// The pixel a landscape player sees at (x, y) of the 480 x 320 screen
    /// (top-left origin): the internal frame holds it at (y, 480 - x).
    testsupport::RGBA landscapePixel(int x, int y)
    {
        const int internalX = y;
        const int internalY = 480 - x;
        return testsupport::readPixel(internalX, 479 - internalY);
    }

    /// Where a world point lands on the landscape screen for the camera at
    /// the origin looking along +Z: vertical scale 1/tan(fov/2), horizontal
    /// scale that divided by the landscape aspect 1.5; world +X shows left.
    static void project(f32 x, f32 y, f32 z, int& sx, int& sy)
    {
        const f32 v = 1.f / std::tan(1.2566371f / 2.f);
        const f32 h = v / 1.5f;
        sx = (int)(240.f - h * (x / z) * 240.f);
        sy = (int)(160.f - v * (y / z) * 160.f);
    }

    video::IVideoDriver* Driver = nullptr;
    CSceneManager* Smgr = nullptr;
};

bool isRed(const testsupport::RGBA& c) { return c.r > 150 && c.g < 80 && c.b < 80; }

std::string text(const testsupport::RGBA& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace

TEST_F(ScenePixelTest, ArrowStandsUpOnTheLandscapeScreenAndWorldXIsLeft)
{
    ISceneManager* mgr = Smgr;
    mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    IAnimatedMesh* arrow = mgr->addArrowMesh("probe-arrow", video::SColor(255, 255, 0, 0),
                                             video::SColor(255, 255, 0, 0), 8, 16, 10.f, 6.f, 1.f, 3.f);
    ASSERT_NE(arrow, nullptr);
    IMeshSceneNode* node = mgr->addMeshSceneNode(arrow->getMesh(0), 0, -1, core::vector3d<f32>(15, 0, 50));
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    frame();

    int sx, sy;
    project(15, 3, 50, sx, sy);  // on the shaft
    EXPECT_TRUE(isRed(landscapePixel(sx, sy))) << sx << "," << sy << " " << text(landscapePixel(sx, sy));
    project(15, 7, 50, sx, sy);  // on the head, above the shaft
    EXPECT_TRUE(isRed(landscapePixel(sx, sy))) << sx << "," << sy;
    project(15, 11, 50, sx, sy); // above the tip
    EXPECT_FALSE(isRed(landscapePixel(sx, sy))) << sx << "," << sy;
    project(15, -3, 50, sx, sy); // below the foot
    EXPECT_FALSE(isRed(landscapePixel(sx, sy))) << sx << "," << sy;
    project(-15, 3, 50, sx, sy); // the mirror place on the right
    EXPECT_FALSE(isRed(landscapePixel(sx, sy))) << sx << "," << sy;
}

TEST_F(ScenePixelTest, SphereIsLitOnlyWhileItsLightIsInTheScene)
{
    ISceneManager* mgr = Smgr;
    mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    IAnimatedMesh* ball = mgr->addSphereMesh("probe-ball", 5.f, 24, 24);
    ASSERT_NE(ball, nullptr);
    IMeshSceneNode* node = mgr->addMeshSceneNode(ball->getMesh(0), 0, -1, core::vector3d<f32>(-15, 5, 50));
    node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    ILightSceneNode* light = mgr->addLightSceneNode(0, core::vector3d<f32>(-15, 5, 20),
                                                    video::SColorf(1.f, 1.f, 1.f), 200.f);
    int sx, sy;
    project(-15, 5, 45, sx, sy);
    frame();
    const testsupport::RGBA lit = landscapePixel(sx, sy);
    EXPECT_GT(lit.r, 100) << text(lit);

    light->setVisible(false);
    frame();
    const testsupport::RGBA dark = landscapePixel(sx, sy);
    EXPECT_LT(dark.r + 40, lit.r) << text(dark) << " vs " << text(lit);

    // The sphere shows right of centre for the landscape player.
    light->setVisible(true);
    frame();
    int ox, oy;
    project(15, 5, 45, ox, oy);
    EXPECT_LT(landscapePixel(ox, oy).r, 20);
}
