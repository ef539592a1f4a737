/*
 * Checks the conversions between the 320 x 480 portrait view, the picture the player sees and the
 * window that shows it, for points and for whole pixel buffers. A table of known points fixes the
 * turn for both landscape holds, and the later tests build on it: the pixel test asks
 * landscapeToView() which view pixel should appear where, so picture and touches are held to the
 * same mapping. The upright hold is tested last, where picture and view are the same.
 */
#include "LandscapeMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::CGPoint;

// A hold, a point of the 480 x 320 landscape picture and the view point it must map to. With the
// home button left, (x, y) goes to (y, 480 - x), so (100, 50) gives (50, 380); with it right, to
// (320 - y, x), so (270, 100).
struct PointCase {
    host::UIInterfaceOrientation held;
    CGPoint landscape;
    CGPoint view;
};

// Held with the home button on the left, the landscape picture's left edge
// is the bottom of the portrait view; turned over, its top.
const PointCase kPointCases[] = {
    {host::UIInterfaceOrientationLandscapeLeft, {0, 0}, {0, 480}},
    {host::UIInterfaceOrientationLandscapeLeft, {480, 320}, {320, 0}},
    {host::UIInterfaceOrientationLandscapeLeft, {480, 0}, {0, 0}},
    {host::UIInterfaceOrientationLandscapeLeft, {100, 50}, {50, 380}},
    {host::UIInterfaceOrientationLandscapeRight, {0, 0}, {320, 0}},
    {host::UIInterfaceOrientationLandscapeRight, {480, 320}, {0, 480}},
    {host::UIInterfaceOrientationLandscapeRight, {100, 50}, {270, 100}},
    // Portrait orientations are never held: they count as home button left.
    {host::UIInterfaceOrientationPortrait, {100, 50}, {50, 380}},
};

TEST(LandscapeMapping, PicturePointsMapToViewPointsAndBack)
{
    for (const PointCase& c : kPointCases) {
        CGPoint v = host::landscapeToView(c.landscape, c.held);
        EXPECT_FLOAT_EQ(v.x, c.view.x) << c.held << " (" << c.landscape.x << "," << c.landscape.y << ")";
        EXPECT_FLOAT_EQ(v.y, c.view.y) << c.held << " (" << c.landscape.x << "," << c.landscape.y << ")";
        // Goes back from the computed point, so the two functions must undo each other, also for
        // the portrait hold that counts as home button left.
        CGPoint back = host::viewToLandscape(v, c.held);
        EXPECT_FLOAT_EQ(back.x, c.landscape.x);
        EXPECT_FLOAT_EQ(back.y, c.landscape.y);
    }
}

// Each axis scales by itself: 481 in a window 960 wide is 481 * 480 / 960 = 240.5. The results
// keep their fraction and are not rounded to whole points.
TEST(LandscapeMapping, WindowPointsScaleDownByTheWindowSize)
{
    struct Case {
        float wx, wy;
        int w, h;
        CGPoint expected;
    } cases[] = {
        {0, 0, 960, 640, {0, 0}},
        {960, 640, 960, 640, {480, 320}},
        {481, 161, 960, 640, {240.5f, 80.5f}},
        {300, 200, 480, 320, {300, 200}},
        {1439, 959, 1440, 960, {479.6667f, 319.6667f}},
    };
    for (const Case& c : cases) {
        CGPoint p = host::windowToLandscape(c.wx, c.wy, c.w, c.h);
        // A tolerance, because expected values such as 479.6667 are themselves rounded.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.wx << "," << c.wy << " in " << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.wx << "," << c.wy << " in " << c.w << "x" << c.h;
    }
}

/// A portrait buffer as GL reads it back (bottom row first) whose pixel
/// encodes its own view position: red = view x, green = view y / 2.
std::vector<uint8_t> taggedPortrait()
{
    std::vector<uint8_t> buf(320 * 480 * 4);
    for (int row = 0; row < 480; ++row) {
        for (int col = 0; col < 320; ++col) {
            // Row 0 is the bottom of the view, so it carries view y 479.
            int viewY = 479 - row;
            uint8_t* p = &buf[(row * 320 + col) * 4];
            // Positions run to 319 and 479, more than a byte holds, so they are scaled to 0..255.
            // The division cuts off the fraction; checks must use this same expression to get
            // equal bytes.
            p[0] = static_cast<uint8_t>(col * 255 / 319);
            p[1] = static_cast<uint8_t>(viewY * 255 / 479);
            p[2] = 0;
            p[3] = 255;
        }
    }
    return buf;
}

TEST(LandscapeMapping, PictureShowsEachViewPixelWhereItsTouchLands)
{
    std::vector<uint8_t> portrait = taggedPortrait();
    for (auto held : {host::UIInterfaceOrientationLandscapeLeft, host::UIInterfaceOrientationLandscapeRight}) {
        std::vector<uint8_t> picture = host::portraitToLandscape(portrait.data(), held);
        ASSERT_EQ(picture.size(), 480u * 320u * 4u);
        // Both edges, their neighbour or a middle value: a picture that is mirrored or turned the
        // wrong way shows at the edges first.
        for (int y : {0, 1, 100, 319}) {
            for (int x : {0, 1, 240, 479}) {
                // The picture's pixel (x, y) shows the view pixel under the
                // centre of that picture pixel.
                CGPoint v = host::landscapeToView({x + 0.5f, y + 0.5f}, held);
                // The half pixel keeps this in range. With the home button left, picture x 0 gives
                // view y 479.5 and so row 479; from the corner itself it would be 480, one past
                // the last row.
                int col = static_cast<int>(v.x), viewY = static_cast<int>(v.y);
                // The picture is stored top row first, unlike the portrait buffer it is made from.
                const uint8_t* p = &picture[(y * 480 + x) * 4];
                EXPECT_EQ(p[0], static_cast<uint8_t>(col * 255 / 319)) << held << " " << x << "," << y;
                EXPECT_EQ(p[1], static_cast<uint8_t>(viewY * 255 / 479)) << held << " " << x << "," << y;
            }
        }
    }
}

// The picture functions accept the upright hold as it is, where the landscape ones count it as
// home button left.
TEST(LandscapeMapping, UprightPictureIsTheViewItself)
{
    const auto upright = host::UIInterfaceOrientationPortrait;
    EXPECT_TRUE(host::isPortrait(upright));
    EXPECT_FLOAT_EQ(host::pictureSize(upright).width, 320);
    EXPECT_FLOAT_EQ(host::pictureSize(upright).height, 480);
    // Landscape holds keep the landscape picture and its mapping.
    for (const PointCase& c : kPointCases) {
        // The table's portrait row expects the landscape mapping, (100, 50) to (50, 380), while
        // pictureToView() would leave that point where it is.
        if (host::isPortrait(c.held))
            continue;
        EXPECT_FLOAT_EQ(host::pictureSize(c.held).width, 480);
        CGPoint v = host::pictureToView(c.landscape, c.held);
        EXPECT_FLOAT_EQ(v.x, c.view.x);
        EXPECT_FLOAT_EQ(v.y, c.view.y);
    }
    for (CGPoint p : {CGPoint{0, 0}, CGPoint{320, 480}, CGPoint{50, 380}}) {
        CGPoint v = host::pictureToView(p, upright);
        EXPECT_FLOAT_EQ(v.x, p.x);
        EXPECT_FLOAT_EQ(v.y, p.y);
        CGPoint back = host::viewToPicture(v, upright);
        EXPECT_FLOAT_EQ(back.x, p.x);
        EXPECT_FLOAT_EQ(back.y, p.y);
    }
    // The last argument picks the picture's size: the far corner of a 640 x 960 window is (320,
    // 480) upright.
    CGPoint w = host::windowToPicture(640, 960, 640, 960, upright);
    EXPECT_FLOAT_EQ(w.x, 320);
    EXPECT_FLOAT_EQ(w.y, 480);

    std::vector<uint8_t> portrait = taggedPortrait();
    std::vector<uint8_t> picture = host::portraitToPicture(portrait.data(), upright);
    ASSERT_EQ(picture.size(), 320u * 480u * 4u);
    for (int y : {0, 1, 240, 479}) {
        for (int x : {0, 1, 160, 319}) {
            // Upright still means reversing the rows: picture row 0 comes from buffer row 479, the
            // one tagged with view y 0.
            const uint8_t* p = &picture[(y * 320 + x) * 4];
            EXPECT_EQ(p[0], static_cast<uint8_t>(x * 255 / 319)) << x << "," << y;
            EXPECT_EQ(p[1], static_cast<uint8_t>(y * 255 / 479)) << x << "," << y;
        }
    }
}

} // namespace
