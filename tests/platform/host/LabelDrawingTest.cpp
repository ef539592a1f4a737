#include "GLTestContext.h"
#include "LabelDrawing.h"
#include "UILabel.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using host::CGRectMake;

/// The painted pixels' box, in the image's points.
struct Box {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
};

Box paintedBox(const std::vector<uint8_t>& rgba, int width, int height)
{
    Box b;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] == 0)
                continue;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
            ++b.count;
        }
    }
    return b;
}

// A clipping view turned a quarter, 200 x 20 centred at (100, 200) of a
// 320 x 480 root, so it covers x 90..110, y 100..300; a white label in it.
struct TurnedLabel {
    TurnedLabel()
        : root(CGRectMake(0, 0, 320, 480)), clip(CGRectMake(0, 190, 200, 20)), label(CGRectMake(0, 0, 300, 20))
    {
        clip.setTransformRotation(static_cast<float>(M_PI / 2));
        clip.setClipsToBounds(true);
        label.setTextColor(host::UIColor::whiteColor());
        label.setSystemFontOfSize(16);
        label.setText("Mmmmmmmmmmmmmmmmmmmmmmmmmmmm");
        root.addSubview(&clip);
        clip.addSubview(&label);
    }
    host::UIView root;
    host::UIView clip;
    host::UILabel label;
};

TEST(LabelDrawing, TextFollowsTheTurnAndStaysInsideTheClippingView)
{
    TurnedLabel t;
    std::vector<uint8_t> image;
    ASSERT_TRUE(host::renderLabels(t.root, 320, 480, image));
    ASSERT_EQ(image.size(), 320u * 480u * 4u);
    Box b = paintedBox(image, 320, 480);
    ASSERT_GT(b.count, 0);
    // Inside the turned clipping view, and running along y (the text is
    // longer than the view, so the clipping cuts it at y 300).
    EXPECT_GE(b.minX, 90);
    EXPECT_LT(b.maxX, 110);
    EXPECT_GE(b.minY, 100);
    EXPECT_LT(b.maxY, 300);
    EXPECT_GT(b.maxY - b.minY, 190);
    EXPECT_LT(b.maxX - b.minX, 20);
    // The text starts at the label's left edge, which the turn puts at the top.
    EXPECT_LT(b.minY, 104);

    // Moving the label's left edge out of the clipping view moves the text
    // start out of sight; the painted part stays within the view.
    t.label.setText("M");
    t.label.setCenter(host::CGPoint{150 - 5, 10});
    ASSERT_TRUE(host::renderLabels(t.root, 320, 480, image));
    b = paintedBox(image, 320, 480);
    EXPECT_EQ(b.minY, 100);
    EXPECT_LT(b.maxY, 110);
}

TEST(LabelDrawing, NothingToShowLeavesTheImage)
{
    struct Case {
        const char* name;
        void (*change)(TurnedLabel&);
    } cases[] = {
        {"hidden clipping view", [](TurnedLabel& t) { t.clip.setHidden(true); }},
        {"hidden label", [](TurnedLabel& t) { t.label.setHidden(true); }},
        {"empty text", [](TurnedLabel& t) { t.label.setText(""); }},
        {"label scrolled out of its clipping view", [](TurnedLabel& t) { t.label.setCenter(host::CGPoint{-200, 10}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnedLabel t;
        c.change(t);
        std::vector<uint8_t> image{1, 2, 3};
        EXPECT_FALSE(host::renderLabels(t.root, 320, 480, image));
        EXPECT_EQ(image.size(), 3u);
    }
}

TEST(LabelDrawing, MalformedUtf8IsDrawnWithoutReadingPastTheText)
{
    TurnedLabel t;
    t.label.setText(std::string("A\xC3", 2));
    std::vector<uint8_t> image;
    EXPECT_TRUE(host::renderLabels(t.root, 320, 480, image));
    t.label.setText(std::string("\xF0\x9F\x98", 3));
    EXPECT_TRUE(host::renderLabels(t.root, 320, 480, image));
}

class LabelDrawingGL : public testsupport::GLTest {};

TEST_F(LabelDrawingGL, DrawsOverThePictureAndGivesTheStateBack)
{
    // A 480 x 320 root with an unturned white label at the top left.
    host::UIView root(CGRectMake(0, 0, 480, 320));
    host::UILabel label(CGRectMake(10, 10, 200, 20));
    label.setTextColor(host::UIColor::whiteColor());
    label.setSystemFontOfSize(16);
    label.setText("MMMMMMMM");
    root.addSubview(&label);

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_TEXTURE);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBlendFunc(GL_ONE, GL_ONE);

    host::drawLabels(root, 480, 320);

    // White text in the label's rows (GL rows count from the bottom), blue elsewhere.
    int white = 0;
    for (testsupport::RGBA c : testsupport::readPixels(10, 320 - 30, 200, 20)) {
        if (testsupport::near(c, {255, 255, 255, 255}, 8))
            ++white;
    }
    EXPECT_GT(white, 50);
    for (testsupport::RGBA c : testsupport::readPixels(0, 0, 480, 200))
        ASSERT_TRUE(testsupport::near(c, {0, 0, 255, 255}, 8)) << c;

    GLint mode = 0, src = 0, dst = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(mode, GL_TEXTURE);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
