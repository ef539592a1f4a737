// Screenshots come back top row first in R8G8B8.

#include "VideoTestSupport.h"

#include "IImage.h"

using namespace zoz;

namespace {

// Draws a red strip over a blue background and reads the screenshot back, so that an image
// returned bottom row first would show the colours swapped.
class ScreenShotTest : public testsupport::GLDriverTest {};

TEST_F(ScreenShotTest, TopRowComesFirst)
{
    beginFrame(video::SColor(255, 0, 0, 255));
    driver->beginScene2D();
    driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 480, 10));
    driver->endScene2D();
    video::IImage* shot = driver->createScreenShot();
    driver->endScene();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getColorFormat(), video::ECF_R8G8B8);
    EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(480, 320));
    // Row 2 lies inside the 10-pixel strip and row 300 far below it.
    const video::SColor top = shot->getPixel(5, 2);
    const video::SColor bottom = shot->getPixel(5, 300);
    EXPECT_EQ(top.getRed(), 255u);
    EXPECT_EQ(top.getBlue(), 0u);
    EXPECT_EQ(bottom.getRed(), 0u);
    EXPECT_EQ(bottom.getBlue(), 255u);
    shot->drop();
}

} // namespace
