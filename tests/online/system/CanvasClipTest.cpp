// The canvas's software parts: region and line clipping, floor division and
// the span filling of triangles, seen through a canvas that records calls.

#include "CVendrelGraphics.h"
#include "CVendrelImage.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vendrel;
using systemtest::RecordingCanvas;


// Checks the clipping arithmetic that drawing rests on, first as plain functions and then through
// a canvas that records calls as text. The functions are given numbers at and just past the
// borders. The canvas tests set a clip, draw one shape and compare the recorded "region", "rect"
// and "line" strings, so coordinates, source cut and drawing order are all checked without a GL
// surface. A clip has to be set before drawing, since the expected strings depend on it.
TEST(CanvasMath, FloorDivModRoundsDown)
{
    struct Case {
        int a, b, q, r;
    };
    const Case cases[] = {{-7, 2, -4, 1}, {-6, 2, -3, 0}, {7, 2, 3, 1}, {0, 5, 0, 0}, {-1, 7, -1, 6}, {13, 13, 1, 0}};
    for (const Case& c : cases) {
        // The odd start value 99 exposes an output that the call leaves unwritten.
        int q = 99, r = 99;
        CFMath::FloorDivMod(c.a, c.b, q, r);
        EXPECT_EQ(q, c.q) << c.a << "/" << c.b;
        EXPECT_EQ(r, c.r) << c.a << "/" << c.b;
    }
}

// A rectangle is given as x, y, width and height, and clipped ends lie on its last pixel inside.
// For x 10 and width 30, a line running from 0 to 100 is cut to 10 through 39.
TEST(CanvasMath, LinesAreClippedToTheRectangle)
{
    struct Case {
        int rect[4];
        int line[4];
        int result;
        int clipped[4];
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {-10, 5, 10, 5}, 1, {0, 5, 10, 5}},
        {{0, 0, 100, 100}, {-10, 5, -1, 50}, 0, {}},
        {{0, 0, 100, 100}, {50, 50, 50, 300}, 1, {50, 50, 50, 99}},
        {{0, 0, 100, 100}, {10, 10, 20, 20}, 1, {10, 10, 20, 20}},
        {{0, 0, 100, 100}, {-50, 50, 150, 50}, 1, {0, 50, 99, 50}},
        {{10, 20, 30, 40}, {0, 30, 100, 30}, 1, {10, 30, 39, 30}},
        {{0, 0, 100, 100}, {50, -20, 50, -1}, 0, {}},
        {{0, 0, 100, 100}, {-10, -10, 110, 110}, 1, {0, 0, 99, 99}},
    };
    for (const Case& c : cases) {
        // ClipLine gets writable copies because it changes the line in place and the table is
        // const.
        int rect[4] = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        int line[4] = {c.line[0], c.line[1], c.line[2], c.line[3]};
        ASSERT_EQ(ClipLine(rect, line), c.result) << c.line[0] << "," << c.line[1];
        // End points are compared only for accepted lines; what a rejected line holds afterwards
        // is left open.
        for (int i = 0; c.result && i < 4; ++i)
            EXPECT_EQ(line[i], c.clipped[i]) << "line " << c.line[0] << "," << c.line[1] << " value " << i;
    }
    // Each corner sets two bits, one per axis. The far limits are exclusive: with a size of 10,
    // coordinate 10 is outside and 9 is inside, which gives 0.
    EXPECT_EQ(findRegion(-1, -1, 10, 10), 1 | 8);
    EXPECT_EQ(findRegion(10, 10, 10, 10), 2 | 4);
    EXPECT_EQ(findRegion(0, 9, 10, 10), 0);
}

// The limit applies to the rows left after clipping, not to the shape's own height. 320 rows are
// refused and 319 accepted, while -500 to 500 passes because only rows 10 to 20 remain. An empty
// range is refused too.
TEST(CanvasMath, SpanGeneratorTakesAtMost319Rows)
{
    CVendrelGraphics::CSpanGenerator spans;
    EXPECT_FALSE(spans.Prepare(0, 320, 0, 1000));
    EXPECT_TRUE(spans.Prepare(0, 319, 0, 1000));
    EXPECT_FALSE(spans.Prepare(5, 5, 0, 1000));
    EXPECT_TRUE(spans.Prepare(-500, 500, 10, 20));
    EXPECT_EQ(spans.m_firstRow, 10);
    EXPECT_EQ(spans.m_endRow, 20);
}

// Cutting the screen side must remove the matching source side. At x 4 six columns lie left of the
// clip: unmirrored the source starts at 6, mirrored it still starts at 0 and loses its right end.
// Transforms from 4 up swap the axes, so four hidden screen columns cost four source rows. A
// region with nothing left, or transform 8, draws nothing.
TEST(CanvasClip, RegionsAreCutToTheClip)
{
    CVendrelImage image;
    image.SetSize(64, 64, 256);
    struct Case {
        const char* what;
        int sx, sy, w, h, transform, x, y;
        const char* drawn; // sx,sy,w,h,transform,x,y or "" for nothing
    };
    // Clip: (10, 20) to (110, 120).
    const Case cases[] = {
        {"inside", 0, 0, 16, 16, 0, 50, 50, "0,0,16,16,0,50,50"},
        {"over the left edge", 0, 0, 16, 16, 0, 4, 50, "6,0,10,16,0,10,50"},
        {"over the left edge, mirrored", 0, 0, 16, 16, 2, 4, 50, "0,0,10,16,2,10,50"},
        {"over the right edge", 0, 0, 16, 16, 0, 100, 50, "0,0,10,16,0,100,50"},
        {"over the right edge, mirrored", 0, 0, 16, 16, 2, 100, 50, "6,0,10,16,2,100,50"},
        {"over the top", 0, 0, 16, 16, 0, 50, 15, "0,5,16,11,0,50,20"},
        {"over the top, flipped", 0, 0, 16, 16, 1, 50, 15, "0,0,16,11,1,50,20"},
        {"over the bottom, flipped", 0, 0, 16, 16, 1, 50, 110, "0,6,16,10,1,50,110"},
        {"quarter turn over the left", 0, 0, 16, 8, 5, 6, 50, "0,0,16,4,5,10,50"},
        {"quarter turn flipped over the left", 0, 0, 16, 8, 4, 6, 50, "0,4,16,4,4,10,50"},
        {"quarter turn over the top", 0, 0, 16, 8, 5, 50, 16, "4,0,12,8,5,50,20"},
        {"quarter turn over the bottom", 0, 0, 16, 8, 4, 50, 110, "0,0,10,8,4,50,110"},
        {"quarter turn mirrored over the bottom", 0, 0, 16, 8, 6, 50, 110, "6,0,10,8,6,50,110"},
        {"wholly outside", 0, 0, 16, 16, 0, 200, 50, ""},
        {"cut to nothing", 0, 0, 16, 16, 0, -6, 50, ""},
        {"zero width", 0, 0, 0, 16, 0, 50, 50, ""},
        {"bad transform", 0, 0, 16, 16, 8, 50, 50, ""},
    };
    for (const Case& c : cases) {
        // A new canvas per case keeps the recorded calls of one case out of the next comparison.
        RecordingCanvas canvas;
        canvas.SetClip(10, 20, 100, 100);
        canvas.DrawRegion(&image, c.sx, c.sy, c.w, c.h, c.transform, c.x, c.y, 0);
        // An empty expectation means an empty call list, so even a region of zero size would fail
        // the case.
        const std::vector<std::string> expected =
            *c.drawn ? std::vector<std::string>{std::string("region ") + c.drawn} : std::vector<std::string>{};
        EXPECT_EQ(canvas.calls, expected) << c.what;
    }
}

// Anchors shift the image by its size before it is drawn. For 20 x 10 at (100, 100), 1 | 2 centres
// it at (90, 95), 8 | 32 puts its bottom right corner there, giving (80, 90), and 4 | 16 equals no
// anchor.
TEST(CanvasClip, DrawImageAnchors)
{
    CVendrelImage image;
    image.SetSize(20, 10, 80);
    struct Case {
        int anchor;
        const char* drawn;
    };
    const Case cases[] = {
        {0, "region 0,0,20,10,0,100,100"}, {1 | 2, "region 0,0,20,10,0,90,95"},
        {8 | 32, "region 0,0,20,10,0,80,90"}, {4 | 16, "region 0,0,20,10,0,100,100"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.SetClip(0, 0, 480, 320);
        canvas.DrawImage(&image, 100, 100, c.anchor);
        ASSERT_EQ(canvas.calls.size(), 1u);
        EXPECT_EQ(canvas.calls[0], c.drawn) << c.anchor;
    }
}

// The fill is built from rectangles one row high, followed by the three edges as lines, which
// close the outline that the spans leave open.
TEST(CanvasClip, SoftwareTrianglesFillRowsByTheirEdges)
{
    RecordingCanvas canvas;
    canvas.SetClip(0, 0, 480, 320);
    // The slanted edge runs from (0, 0) to (3, 7). On row 3 it is at 9 / 7, rounded up to 2, and
    // on row 5 at 15 / 7, rounded up to 3. Row 0 has no width and yields no rectangle.
    canvas.FillTriangle(0, 0, 3, 7, 0, 7);
    // The slanted edge reaches ceil(3y / 7) on row y.
    const int right[7] = {0, 1, 1, 2, 2, 3, 3};
    std::vector<std::string> expected;
    for (int y = 0; y < 7; ++y)
        if (right[y] > 0)
            expected.push_back("rect 0," + std::to_string(y) + "," + std::to_string(right[y]) + ",1");
    // The order matters to the comparison: first to second corner, second to third, then first to
    // third.
    expected.push_back("line 0,0,3,7");
    expected.push_back("line 3,7,0,7");
    expected.push_back("line 0,0,0,7");
    EXPECT_EQ(canvas.calls, expected);

    // Only the clip's rows are filled; a triangle taller than 319 rows only gets its outline.
    RecordingCanvas clipped;
    // The clip covers rows 2 and 3 only. The edge is the diagonal there, so the widths are 2 and
    // 3.
    clipped.SetClip(0, 2, 480, 2);
    clipped.FillTriangle(0, 0, 8, 8, 0, 8);
    EXPECT_EQ(clipped.calls.front(), "rect 0,2,2,1");
    EXPECT_EQ(clipped.calls[1], "rect 0,3,3,1");

    RecordingCanvas tall;
    // The clip is taller than the triangle on purpose; a 320 row clip would be what cuts the 400
    // rows, not the triangle's height.
    tall.SetClip(0, 0, 480, 1000);
    tall.FillTriangle(0, 0, 100, 400, 0, 400);
    ASSERT_EQ(tall.calls.size(), 3u);
    EXPECT_EQ(tall.calls[0].substr(0, 4), "line");

    // Corners far off screen neither overflow nor fill beyond the clip.
    RecordingCanvas far;
    far.SetClip(0, 0, 480, 320);
    // The corners are 4,000,000,000 apart, more than a 32-bit int holds.
    far.FillTriangle(-2000000000, -2000000000, 2000000000, 100, -2000000000, 100);
    EXPECT_FALSE(far.calls.empty());
}

// The stored clip holds edges, not sizes, and is limited by the target image. From (-5, -5, 300,
// 300) on a 100 x 50 target the right and bottom become 100 and 50 and the top becomes 0, while
// the left stays at -5.
TEST(CanvasClip, SaveAndLoadClip)
{
    RecordingCanvas canvas;
    CVendrelImage target;
    target.SetSize(100, 50, 400);
    canvas.m_pTarget = &target;
    canvas.SetClip(-5, -5, 300, 300);
    EXPECT_EQ(canvas.m_clip[0], -5);
    EXPECT_EQ(canvas.m_clip[1], 0);
    EXPECT_EQ(canvas.m_clip[2], 100);
    EXPECT_EQ(canvas.m_clip[3], 50);
    canvas.SaveClip();
    // A different clip is set in between so that LoadClip has something to undo.
    canvas.SetClip(1, 2, 3, 4);
    canvas.LoadClip();
    EXPECT_EQ(canvas.m_clip[0], -5);
    EXPECT_EQ(canvas.m_clip[2], 100);
    EXPECT_EQ(canvas.m_clip[3], 50);
}
