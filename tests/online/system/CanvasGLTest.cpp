// The GL canvas on a 320 x 480 portrait surface: where logical landscape
// pixels land, image transforms, tint, batching and the renderer set-up.

#include "CVendrelGL3DCamera.h"
#include "CVendrelGlRenderer.h"
#include "CVendrelGraphicsGL.h"
#include "CVendrelImage.h"
#include "GLTestContext.h"
#include "HeadlessGLContext.h"
#include "PixelColours.h"
#include "VDRServices.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace vendrel;
using testsupport::RGBA;

namespace {

using systemtest::kBlue;
using systemtest::kGreen;
using systemtest::kRed;
using systemtest::kWhite;
// Draws through the GL canvas into a headless 320 x 480 surface and reads single pixels back. The
// fixture creates the context, sets up the renderer and clears to black; a test then draws between
// BeginDraw2D and EndDraw2D, and samples only after the latter. Tests think in landscape pixels,
// and At() turns these into surface pixels for the current orientation. Images are small textures
// made in code, owned by the fixture together with their GL names.
const RGBA kBlack{0, 0, 0, 255};

class CanvasGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context comes first because the GL calls below need a current one. A failed ASSERT
        // in SetUp also keeps the test body from running.
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_canvas.reset(new CVendrelGraphicsGL);
        CVendrelGL3DCamera camera;
        camera.Init(nullptr, false);
        m_renderer.m_pCamera = &camera;
        ASSERT_EQ(m_renderer.InvertAspect(nullptr, nullptr), 1);
        ASSERT_EQ(m_renderer.InvertAspect(nullptr, nullptr), 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_canvas->ResetClip();
    }
    // The orientation flag is global and one test changes it, so it is reset here. The textures
    // are deleted while their context still exists.
    void TearDown() override
    {
        vdr_isLandscapeRight = false;
        for (GLuint t : m_textures)
            glDeleteTextures(1, &t);
        m_gl.destroy();
    }

    // The pixel at logical landscape (x, y).
    RGBA At(int x, int y)
    {
        // Both branches swap the axes; the second also counts from the far ends. Logical (10, 20)
        // is read at (20, 10) when turned right and at (299, 469) otherwise.
        if (vdr_isLandscapeRight)
            return testsupport::readPixel(y, x);
        return testsupport::readPixel(320 - 1 - y, 480 - 1 - x);
    }

    // An 8 x 8 image whose logical quadrants are red (top left), green (top
    // right), blue (bottom left) and white; rows are stored bottom-up.
    CVendrelImage* Quadrants()
    {
        std::vector<uint8_t> pixels(8 * 8 * 4);
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                // Storage is bottom-up, so rows 4 to 7 are the upper half of the picture as seen
                // on screen.
                const bool top = row >= 4, left = col < 4;
                const RGBA c = top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
                std::memcpy(&pixels[size_t(row * 8 + col) * 4], &c, 4);
            }
        }
        return Image(8, 8, pixels);
    }

    CVendrelImage* Solid(RGBA c)
    {
        std::vector<uint8_t> pixels(4 * 4 * 4);
        for (size_t i = 0; i < 16; ++i)
            std::memcpy(&pixels[i * 4], &c, 4);
        return Image(4, 4, pixels);
    }

    CVendrelImage* Image(int w, int h, const std::vector<uint8_t>& pixels)
    {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter expects mipmaps, and with only level 0 loaded the texture
        // would be incomplete. Nearest sampling also keeps neighbouring colours from mixing at the
        // quadrant borders.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_textures.push_back(t);
        // The fixture keeps ownership and hands out the raw pointer. Holding each image through
        // its own pointer keeps earlier results valid when the vector grows.
        m_images.emplace_back(new CVendrelImage);
        CVendrelImage* image = m_images.back().get();
        image->m_texture = t;
        image->SetSize(w, h, w * 4);
        return image;
    }

    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrelGraphicsGL> m_canvas;
    CVendrelGlRenderer m_renderer;
    std::vector<GLuint> m_textures;
    std::vector<std::unique_ptr<CVendrelImage>> m_images;
};

// A named two-argument predicate lets EXPECT_PRED2 report both colours when they differ by more
// than the tolerance of 8.
bool Near(const RGBA& a, const RGBA& b)
{
    return testsupport::near(a, b, 8);
}

} // namespace

// The same drawing is read back in both landscape directions, so the turn made by the canvas must
// agree with the one in At().
TEST_F(CanvasGLTest, RectanglesLandTurnedOnThePortraitSurface)
{
    for (bool right : {false, true}) {
        vdr_isLandscapeRight = right;
        // Without this clear the first direction's rectangles would still be there and could
        // satisfy or spoil the second pass.
        glClear(GL_COLOR_BUFFER_BIT);
        m_canvas->BeginDraw2D(320, 480);
        // Colours are packed as alpha, red, green, blue from the top byte down, unlike the byte
        // order of RGBA.
        m_canvas->m_color = 0xFFFF0000u;
        m_canvas->FillRect(10, 20, 30, 40);
        m_canvas->m_color = 0xFF0000FFu;
        m_canvas->FillRect(470, 300, 100, 100); // cut at the screen's corner
        m_canvas->EndDraw2D();
        EXPECT_PRED2(Near, At(10, 20), kRed) << right;
        // x 10 with width 30 ends at 39 and y 20 with height 40 ends at 59, so (39, 59) is the
        // last red pixel and (40, 59) is already background.
        EXPECT_PRED2(Near, At(39, 59), kRed) << right;
        EXPECT_PRED2(Near, At(40, 59), kBlack) << right;
        EXPECT_PRED2(Near, At(9, 20), kBlack) << right;
        EXPECT_PRED2(Near, At(25, 19), kBlack) << right;
        EXPECT_PRED2(Near, At(479, 319), kBlue) << right;
        EXPECT_PRED2(Near, At(469, 319), kBlack) << right;
    }
}

TEST_F(CanvasGLTest, TransformsTurnAndMirrorRegions)
{
    CVendrelImage* image = Quadrants();
    // Reading the table: 1 flips top and bottom, 2 mirrors left and right and 3 does both. 5 is a
    // quarter turn counter-clockwise and 6 clockwise. 7 swaps the axes about the falling diagonal
    // and 4 about the rising one.
    const RGBA R = kRed, G = kGreen, B = kBlue, W = kWhite;
    // Top left, top right, bottom left, bottom right on screen per transform.
    const RGBA expected[8][4] = {
        {R, G, B, W}, {B, W, R, G}, {G, R, W, B}, {W, B, G, R},
        {W, G, B, R}, {G, W, R, B}, {B, R, W, G}, {R, B, G, W},
    };
    m_canvas->BeginDraw2D(320, 480);
    for (int t = 0; t < 8; ++t)
        m_canvas->DrawRegion(image, 0, 0, 8, 8, t, 20 + 20 * t, 100, 0);
    m_canvas->EndDraw2D();
    for (int t = 0; t < 8; ++t) {
        const int x = 20 + 20 * t, y = 100;
        // Offsets 2 and 6 lie well inside the 4 pixel quadrants, so rounding at an edge cannot
        // change the result.
        EXPECT_PRED2(Near, At(x + 2, y + 2), expected[t][0]) << "transform " << t;
        EXPECT_PRED2(Near, At(x + 6, y + 2), expected[t][1]) << "transform " << t;
        EXPECT_PRED2(Near, At(x + 2, y + 6), expected[t][2]) << "transform " << t;
        EXPECT_PRED2(Near, At(x + 6, y + 6), expected[t][3]) << "transform " << t;
    }
}

TEST_F(CanvasGLTest, ClippedRegionsKeepTheirSourceColumns)
{
    CVendrelImage* image = Quadrants();
    m_canvas->BeginDraw2D(320, 480);
    // The clip starts at 100 and the images at 96, so four of their eight columns are hidden and
    // only 100 to 103 can be painted.
    m_canvas->SetClip(100, 0, 380, 320);
    // Half hangs over the left edge: unmirrored, the right (green) half is
    // left; mirrored, the left (red) source half is, drawn at the edge.
    m_canvas->DrawRegion(image, 0, 0, 8, 8, 0, 96, 50, 0);
    m_canvas->DrawRegion(image, 0, 0, 8, 8, 2, 96, 70, 0);
    m_canvas->EndDraw2D();
    EXPECT_PRED2(Near, At(101, 52), kGreen);
    EXPECT_PRED2(Near, At(98, 52), kBlack);
    EXPECT_PRED2(Near, At(101, 72), kRed);
    // Column 104 must stay black: the cut image ends there, and drawing it at full width from the
    // clip edge would colour it.
    EXPECT_PRED2(Near, At(104, 72), kBlack);
}

// Drawing an image without tint has a side effect on the current colour: it is set to white, and a
// rectangle drawn next is white unless the colour is set again.
TEST_F(CanvasGLTest, UntintedImagesLeaveTheColourWhite)
{
    CVendrelImage* image = Solid(kWhite);
    m_canvas->BeginDraw2D(320, 480);
    m_canvas->m_color = 0xFF00FF00u;
    m_canvas->DrawRegion(image, 0, 0, 4, 4, 0, 10, 10, 0);
    EXPECT_EQ(m_canvas->m_color, 0xFFFFFFFFu);
    // The colour was green before the image, so a white rectangle here shows that the reset
    // reached the drawing and not just the field.
    m_canvas->FillRect(30, 10, 4, 4);

    m_canvas->m_bTint = true;
    // The image is white, so tinting it blue gives pure blue.
    m_canvas->m_color = 0xFF0000FFu;
    m_canvas->DrawRegion(image, 0, 0, 4, 4, 0, 50, 10, 0);
    m_canvas->m_bTint = false;
    m_canvas->EndDraw2D();
    EXPECT_PRED2(Near, At(11, 11), kWhite);
    EXPECT_PRED2(Near, At(31, 11), kWhite);
    EXPECT_PRED2(Near, At(51, 11), kBlue);
}

// A 4 pixel high image at y 10 ends at row 13. Its reflection takes half that height, rows 14 and
// 15, so row 16 is black again.
TEST_F(CanvasGLTest, ReflectionsDrawAFadedHalfBelow)
{
    CVendrelImage* image = Solid(kWhite);
    m_canvas->BeginDraw2D(320, 480);
    m_canvas->m_bReflection = true;
    m_canvas->DrawRegion(image, 0, 0, 4, 4, 0, 10, 10, 0);
    m_canvas->m_bReflection = false;
    m_canvas->EndDraw2D();
    const RGBA reflected = At(11, 15);
    EXPECT_PRED2(Near, At(11, 11), kWhite);
    // The fade is checked as a range rather than a value: visibly darker than the white image, but
    // not black.
    EXPECT_GT(reflected.r, 40);
    EXPECT_LT(reflected.r, 90);
    EXPECT_PRED2(Near, At(11, 16), kBlack);
}

// Grouping quads by image must not change which one ends on top. Red, green and a smaller red
// share a corner, so the 2 x 2 corner has to be red and (103, 103) green.
TEST_F(CanvasGLTest, BatchesKeepThePaintersOrder)
{
    CVendrelImage* red = Solid(kRed);
    CVendrelImage* green = Solid(kGreen);
    m_canvas->EnableBatch(true);
    m_canvas->BeginDraw2D(320, 480);
    m_canvas->DrawRegion(red, 0, 0, 4, 4, 0, 100, 100, 0);
    m_canvas->DrawRegion(green, 0, 0, 4, 4, 0, 100, 100, 0);
    m_canvas->DrawRegion(red, 0, 0, 2, 2, 0, 100, 100, 0);
    // Three draws have been made, yet the count is 2.
    EXPECT_EQ(m_canvas->m_regionCount, 2);
    // More quads than a slot holds, and more keys than there are slots.
    for (int i = 0; i < 600; ++i)
        m_canvas->DrawRegion(i < 599 ? red : green, 0, 0, 1, 1, 0, 200 + i % 4, 200, 0);
    // The tint runs from 1 to 40 in the low byte, so each of these quads has a colour of its own
    // and cannot share a key with the one before it.
    for (int i = 0; i < 40; ++i) {
        m_canvas->m_bTint = true;
        m_canvas->m_color = 0xFF000000u | uint32_t(i + 1);
        m_canvas->DrawRegion(red, 0, 0, 1, 1, 0, 300, 200, 0);
    }
    m_canvas->m_bTint = false;
    // This quad covers the same pixel as the forty tinted ones. It was drawn last, so it must win
    // even after the slots have run out.
    m_canvas->DrawRegion(green, 0, 0, 1, 1, 0, 300, 200, 0);
    m_canvas->EndDraw2D();
    m_canvas->EnableBatch(false);
    // Nothing may remain queued once batching is off.
    EXPECT_EQ(m_canvas->m_regionCount, 0);
    EXPECT_PRED2(Near, At(100, 100), kRed);
    EXPECT_PRED2(Near, At(103, 103), kGreen);
    EXPECT_PRED2(Near, At(201, 200), kRed);
    // Of the 600 quads the last, number 599, is the green one and lands at 200 + 599 % 4 = 203.
    // The other three columns stay red.
    EXPECT_PRED2(Near, At(203, 200), kGreen);
    EXPECT_PRED2(Near, At(300, 200), kGreen);
}

TEST_F(CanvasGLTest, LinesAndTrianglesDraw)
{
    m_canvas->BeginDraw2D(320, 480);
    m_canvas->m_color = 0xFFFFFFFFu;
    // The line starts 50 pixels off screen and must still be drawn from column 0, one row thick.
    m_canvas->DrawLine(-50, 30, 50, 30);
    m_canvas->m_color = 0xFF00FF00u;
    m_canvas->FillTriangle(200, 100, 260, 100, 200, 160);
    m_canvas->EndDraw2D();
    EXPECT_PRED2(Near, At(0, 30), kWhite);
    EXPECT_PRED2(Near, At(40, 30), kWhite);
    EXPECT_PRED2(Near, At(40, 31), kBlack);
    EXPECT_PRED2(Near, At(210, 110), kGreen);
    // This point lies within the triangle's bounding box but past its slanted side: 55 + 55 is
    // more than 60, while 10 + 10 for the green point is less.
    EXPECT_PRED2(Near, At(255, 155), kBlack);
}

TEST_F(CanvasGLTest, ScalingKeepsTheClipOnTheSamePixels)
{
    m_canvas->BeginDraw2D(320, 480);
    m_canvas->SetClip(100, 100, 100, 100);
    // The clip is kept in drawing units, so doubling the scale halves its edges: 100 to 200
    // becomes 50 to 100. The screen area it covers stays the same.
    m_canvas->BeginScale(2.0f, 2.0f, 0, 0);
    EXPECT_EQ(m_canvas->m_clip[0], 50);
    EXPECT_EQ(m_canvas->m_clip[2], 100);
    m_canvas->m_color = 0xFFFF0000u;
    // The rectangle is far larger than the clip on purpose, so the edges of the red area are those
    // of the clip.
    m_canvas->FillRect(0, 0, 480, 320);
    m_canvas->EndScale();
    EXPECT_EQ(m_canvas->m_clip[0], 100);
    EXPECT_EQ(m_canvas->m_clip[2], 200);
    m_canvas->EndDraw2D();
    EXPECT_PRED2(Near, At(100, 100), kRed);
    EXPECT_PRED2(Near, At(199, 199), kRed);
    EXPECT_PRED2(Near, At(99, 150), kBlack);
    EXPECT_PRED2(Near, At(200, 150), kBlack);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
