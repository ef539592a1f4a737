// Every ortho orientation turns the 2D frame onto the 320 x 480 target as its
// mapping says, drawn in two separate flushes (the turn is applied once).

#include "VideoTestSupport.h"

using namespace zoz;
using testsupport::RGBA;

namespace {

class OrthoOrientationTest : public testsupport::GLDriverTest {
protected:
    void SetUp() override { SetUpWithSize(320, 480); }
};

TEST_F(OrthoOrientationTest, SmallRectanglesLandWhereEachTurnPutsThem)
{
    // The frame point (15, 25) (middle of the first rectangle) and (45, 65)
    // (middle of the second), as target pixels (origin top left) per turn.
    struct Case {
        video::E_ORTHO_ORIENTATION o;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {video::EOO_0, 15, 25, 45, 65},
        {video::EOO_90, 25, 480 - 15, 65, 480 - 45},
        {video::EOO_180, 320 - 15, 480 - 25, 320 - 45, 480 - 65},
        {video::EOO_270, 320 - 25, 15, 320 - 65, 45},
    };
    const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    for (const Case& c : cases) {
        driver->setOrthoOrientation(c.o);
        beginFrame();
        driver->beginScene2D();
        driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(10, 20, 20, 30));
        driver->flush();
        driver->draw2DRectangle(video::SColor(255, 0, 255, 0), core::rect<s32>(40, 60, 50, 70));
        driver->endScene2D();
        driver->endScene();
        EXPECT_TRUE(testsupport::near(pixelAt(c.x1, c.y1), red, 8)) << c.o << " " << pixelAt(c.x1, c.y1);
        EXPECT_TRUE(testsupport::near(pixelAt(c.x2, c.y2), green, 8)) << c.o << " " << pixelAt(c.x2, c.y2);
        // Beside the first rectangle, on the side away from the second: nothing.
        EXPECT_TRUE(testsupport::near(pixelAt(c.x1 + (c.x2 > c.x1 ? -11 : 11), c.y1), black, 8)) << c.o;
    }
}

} // namespace
