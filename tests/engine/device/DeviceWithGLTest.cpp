// A device made with the GL ES 1 driver on a real context: every part the
// factory makes is there, and a frame clears the screen to the clear colour.

#include "GLTestContext.h"

#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "zoz.h"

namespace {

using testsupport::GLTest;
using testsupport::RGBA;

TEST_F(GLTest, GLDeviceHasEveryPartAndClearsTheFrame)
{
    zoz::VudoredeDevice* device = zoz::createDevice(zoz::video::EDT_OGLES1, zoz::core::dimension2d<zoz::s32>(320, 480), 16);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_NE(device->getFileSystem(), nullptr);
    EXPECT_NE(device->getSceneManager(), nullptr);
    EXPECT_NE(device->getGUIEnvironment(), nullptr);

    zoz::video::IVideoDriver* driver = device->getVideoDriver();
    // Alpha, red, green, blue: opaque blue.
    driver->setClearColor(zoz::video::SColor(255, 0, 0, 255));
    ASSERT_TRUE(driver->beginScene());
    driver->clearBuffers(zoz::video::ECBF_COLOR | zoz::video::ECBF_DEPTH);
    ASSERT_TRUE(driver->endScene());
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(100, 100), RGBA{0, 0, 255, 255}, 8))
        << testsupport::readPixel(100, 100);

    device->drop();
}

} // namespace
