// 2D drawing read back from a real GL ES 1.1 context: the landscape frame
// turned onto the portrait target, clipping, vertex colours and images.

#include "VideoTestSupport.h"

#include "ITexture.h"

using namespace zoz;
using testsupport::RGBA;

namespace {

const video::SColor kRed(255, 255, 0, 0);
const video::SColor kGreen(255, 0, 255, 0);
const video::SColor kBlue(255, 0, 0, 255);
const video::SColor kWhite(255, 255, 255, 255);
const RGBA kBlack{0, 0, 0, 255};

// The game's portrait target, drawn in the landscape frame under orientation 1.
class Landscape2DTest : public testsupport::GLDriverTest {
protected:
    void SetUp() override
    {
        SetUpWithSize(320, 480);
        driver->setOrthoOrientation(video::EOO_90);
        driver->setOrientation3D(video::EOO_90);
        beginFrame();
        driver->beginScene2D();
    }
    void finish()
    {
        driver->endScene2D();
        driver->endScene();
    }
    // A pixel of the landscape frame: (x, y) lands on the target at (y, h - x).
    RGBA landscape(int x, int y) { return pixelAt(y, height - 1 - x); }
};

TEST_F(Landscape2DTest, RectangleLandsWhereTheLandscapeFrameSays)
{
    driver->draw2DRectangle(kRed, core::rect<s32>(100, 50, 200, 120));
    finish();
    struct Case {
        int x, y;
        RGBA expected;
    };
    const Case cases[] = {
        {101, 51, {255, 0, 0, 255}}, {198, 118, {255, 0, 0, 255}}, {150, 80, {255, 0, 0, 255}},
        {98, 80, kBlack},            {202, 80, kBlack},            {150, 48, kBlack},
        {150, 122, kBlack},          {0, 0, kBlack},               {479, 319, kBlack},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(testsupport::near(landscape(c.x, c.y), c.expected, 8)) << c.x << "," << c.y << " "
                                                                           << landscape(c.x, c.y);
}

TEST_F(Landscape2DTest, FrameCornersLandOnThePortraitCorners)
{
    driver->draw2DRectangle(kGreen, core::rect<s32>(0, 0, 4, 4));
    driver->draw2DRectangle(kBlue, core::rect<s32>(476, 316, 480, 320));
    finish();
    // Landscape (0, 0) is the portrait target's bottom-left corner.
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(1, 1), {0, 255, 0, 255}, 8));
    // Landscape (479, 319) is near its top-right corner.
    EXPECT_TRUE(testsupport::near(testsupport::readPixel(318, 478), {0, 0, 255, 255}, 8));
}

TEST_F(Landscape2DTest, ClipRectangleCutsRectanglesAndImages)
{
    const core::rect<s32> clip(120, 60, 160, 100);
    driver->draw2DRectangle(kRed, core::rect<s32>(100, 50, 200, 120), &clip);
    video::ITexture* tex = testsupport::makeTexture(driver, 8, 8, kWhite, kWhite, kWhite, kWhite);
    ASSERT_NE(tex, nullptr);
    const core::rect<s32> clip2(300, 200, 310, 210);
    driver->draw2DImage(tex, core::rect<s32>(280, 180, 340, 240), core::rect<s32>(0, 0, 8, 8), &clip2);
    finish();
    EXPECT_TRUE(testsupport::near(landscape(140, 80), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(testsupport::near(landscape(110, 80), kBlack, 8));
    EXPECT_TRUE(testsupport::near(landscape(170, 80), kBlack, 8));
    EXPECT_TRUE(testsupport::near(landscape(140, 55), kBlack, 8));
    EXPECT_TRUE(testsupport::near(landscape(305, 205), {255, 255, 255, 255}, 8));
    EXPECT_TRUE(testsupport::near(landscape(295, 205), kBlack, 8));
    EXPECT_TRUE(testsupport::near(landscape(315, 205), kBlack, 8));
    tex->drop();
}

TEST_F(Landscape2DTest, FourColourRectanglePutsEachColourInItsCorner)
{
    // Upper left red, lower left green, upper right blue, lower right white.
    driver->draw2DRectangle(core::rect<s32>(100, 100, 300, 300), kRed, kGreen, kBlue, kWhite);
    finish();
    EXPECT_TRUE(testsupport::near(landscape(101, 101), {255, 0, 0, 255}, 12));
    EXPECT_TRUE(testsupport::near(landscape(101, 298), {0, 255, 0, 255}, 12));
    EXPECT_TRUE(testsupport::near(landscape(298, 101), {0, 0, 255, 255}, 12));
    EXPECT_TRUE(testsupport::near(landscape(298, 298), {255, 255, 255, 255}, 12));
}

TEST_F(Landscape2DTest, ImageShowsItsSourceRectangleAtThePosition)
{
    // A 16 x 16 texture of four colours; the source rectangle picks the
    // right half, drawn at (40, 30) and tinted by nothing (white).
    video::ITexture* tex = testsupport::makeTexture(driver, 16, 16, kRed, kGreen, kBlue, kWhite);
    ASSERT_NE(tex, nullptr);
    driver->draw2DImage(tex, core::position2d<s32>(40, 30), core::rect<s32>(8, 0, 16, 16));
    finish();
    EXPECT_TRUE(testsupport::near(landscape(43, 32), {0, 255, 0, 255}, 8));   // top: green
    EXPECT_TRUE(testsupport::near(landscape(43, 44), {255, 255, 255, 255}, 8)); // bottom: white
    EXPECT_TRUE(testsupport::near(landscape(38, 32), kBlack, 8));
    EXPECT_TRUE(testsupport::near(landscape(49, 32), kBlack, 8));
    tex->drop();
}

TEST_F(Landscape2DTest, ImageColourTintsTheTexture)
{
    video::ITexture* tex = testsupport::makeTexture(driver, 4, 4, kWhite, kWhite, kWhite, kWhite);
    ASSERT_NE(tex, nullptr);
    driver->draw2DImage(tex, core::position2d<s32>(10, 10), core::rect<s32>(0, 0, 4, 4), nullptr,
                        video::SColor(255, 0, 255, 0));
    finish();
    EXPECT_TRUE(testsupport::near(landscape(11, 11), {0, 255, 0, 255}, 8));
    tex->drop();
}

TEST_F(Landscape2DTest, RowOfImagesSkipsIndicesThatNameNoRectangle)
{
    // Two source rectangles: the left half (red over blue) and the right
    // half (green over white). Indices outside the list draw nothing and do
    // not move the row on.
    video::ITexture* tex = testsupport::makeTexture(driver, 16, 16, kRed, kGreen, kBlue, kWhite);
    ASSERT_NE(tex, nullptr);
    core::array<core::rect<s32>> rects;
    rects.push_back(core::rect<s32>(0, 0, 8, 16));
    rects.push_back(core::rect<s32>(8, 0, 16, 16));
    core::array<s32> indices;
    for (s32 i : {0, 2, -1, 1000000, 1})
        indices.push_back(i);
    driver->draw2DImage(tex, core::position2d<s32>(40, 30), rects, indices);
    finish();
    EXPECT_TRUE(testsupport::near(landscape(43, 32), {255, 0, 0, 255}, 8)) << landscape(43, 32);
    EXPECT_TRUE(testsupport::near(landscape(51, 32), {0, 255, 0, 255}, 8)) << landscape(51, 32);
    EXPECT_TRUE(testsupport::near(landscape(57, 32), kBlack, 8)) << landscape(57, 32);
    tex->drop();
}

} // namespace
