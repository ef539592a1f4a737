// ".bsprite" sprites: reading both forms, the checks that keep a damaged
// sprite empty, and painting modules, frame modules and frames.

#include "CVendrelASprite.h"
#include "CVendrelImage.h"
#include "OnlineSpriteWriter.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

using systemtest::RecordingCanvas;

namespace {

// Modules 0 (16 x 8 at 0,0), 1 (10 x 300 at 16,0) and 2 (4 x 4 at 30,2);
// frame 0 paints module 0 at (3, 5) and module 2 at (-2, 1) turned;
// frame 1 paints module 0 with record flags 1.
fixtures::OnlineSprite Sample(int version = 991)
{
    fixtures::OnlineSprite s;
    s.version = version;
    // A height of 300 does not fit in 8 bits, so module 1 reads back as 300 - 256 = 44 high.
    s.modules = {{0, 0, 16, 8}, {16, 0, 10, 300}, {30, 2, 4, 4}};
    s.frames.resize(2);
    // Each record is module, x, y, flags.
    s.frames[0].modules = {{0, 3, 5, 0}, {2, -2, 1, 4}};
    s.frames[0].x = -3;
    // 200 is above 127 and 300 above 255, so the frame rectangle separates the form that stores
    // signed bytes from the one that stores wider values.
    s.frames[0].y = 200;
    s.frames[0].w = 20;
    s.frames[0].h = 300;
    s.frames[1].modules = {{0, 0, 0, 1}};
    s.animationFrames = 2;
    s.animations = 1;
    return s;
}

bool LoadInto(CVendrelASprite& sprite, const fixtures::Bytes& b)
{
    return sprite.Load(reinterpret_cast<const char*>(b.data()), 0, int(b.size()));
}

struct Painted {
    CVendrelASprite sprite;
    vendrel::CVendrelImage image;
    RecordingCanvas canvas;
    Painted(const fixtures::OnlineSprite& desc)
    {
        // googletest's fatal assertions cannot be used in a constructor, so a failed load is
        // recorded and the test goes on.
        EXPECT_TRUE(LoadInto(sprite, desc.bytes()));
        image.SetSize(64, 64, 256);
        sprite.m_pImage = &image;
        canvas.SetClip(-1000, -1000, 3000, 3000);
    }
    // Members die in reverse order, image before sprite, so without this the sprite's destructor
    // would run with a pointer to a dead image.
    ~Painted() { sprite.m_pImage = nullptr; }
};

} // namespace

TEST(OnlineSprite, BothFormsReadTheSameModulesAndFrames)
{
    // 991 is 0x03DF, so the two versions differ in the high byte alone; the same expectations must
    // hold for both.
    for (int version : {991, 0x04DF}) {
        CVendrelASprite sprite;
        ASSERT_TRUE(LoadInto(sprite, Sample(version).bytes())) << version;
        EXPECT_EQ(sprite.ModuleCount(), 3);
        EXPECT_EQ(sprite.FrameCount(), 2);
        EXPECT_EQ(sprite.GetModuleWidth(1), 10);
        EXPECT_EQ(sprite.GetModuleHeight(1), 300 & 0xFF) << "heights keep their low 8 bits";
        EXPECT_EQ(sprite.GetModuleHeight(1), 44);
        EXPECT_EQ(sprite.GetFrameModuleX(0, 1), -2);
        EXPECT_EQ(sprite.GetFrameModuleY(0, 1), 1);
        EXPECT_EQ(sprite.GetFrameModuleWidth(0, 1), 4);
        EXPECT_EQ(sprite.GetFrameModuleHeight(0, 0), 8);
        EXPECT_EQ(sprite.GetFrameWidth(0), 20);
        // Two animation frames give 10 entries, five for each.
        EXPECT_EQ(sprite.m_aframes.size(), 10u);
        EXPECT_EQ(sprite.m_animCount.size(), 1u);
        // Out of range asks give 0.
        EXPECT_EQ(sprite.GetModuleWidth(3), 0);
        EXPECT_EQ(sprite.GetFrameModuleX(0, 2), 0);
        EXPECT_EQ(sprite.GetFrameModuleX(2, 0), 0);
    }
    // The compact form stores frame rectangles as signed bytes.
    CVendrelASprite compact, wide;
    ASSERT_TRUE(LoadInto(compact, Sample(991).bytes()));
    ASSERT_TRUE(LoadInto(wide, Sample(0x05DF).bytes()));
    EXPECT_EQ(compact.m_frameRect[0], -3);
    // As a signed byte 200 becomes 200 - 256 = -56; the wide form below keeps 200.
    EXPECT_EQ(compact.m_frameRect[1], int8_t(200));
    EXPECT_EQ(wide.m_frameRect[1], 200);
    EXPECT_EQ(wide.m_frameRect[3], 300);
    EXPECT_EQ(wide.GetFrameHeight(0), 300 & 0xFF);
}

TEST(OnlineSprite, OptionalSectionsFollowTheFlags)
{
    fixtures::OnlineSprite s = Sample();
    s.frameRects = false;
    s.frameBytes = true;
    CVendrelASprite sprite;
    ASSERT_TRUE(LoadInto(sprite, s.bytes()));
    EXPECT_TRUE(sprite.m_frameRect.empty());
    EXPECT_EQ(sprite.m_frameBytes.size(), 8u);
    EXPECT_EQ(sprite.GetFrameWidth(0), 0);
    EXPECT_EQ(sprite.m_aframes.size(), 10u);

    // A sprite with no modules is valid and loads with success, unlike a damaged one. Loading it
    // into the used object also shows that Load drops the three earlier modules.
    fixtures::OnlineSprite empty;
    ASSERT_TRUE(LoadInto(sprite, empty.bytes()));
    EXPECT_EQ(sprite.ModuleCount(), 0);
}

TEST(OnlineSprite, DamagedSpritesLoadEmpty)
{
    struct Case {
        const char* what;
        fixtures::OnlineSprite sprite;
    };
    std::vector<Case> cases;
    {
        Case c{"frame runs past the records", Sample()};
        // Sample has 3 records, 0 to 2, so a run of 2 from record 2 would need record 3.
        c.sprite.frames[1].first = 2;
        c.sprite.frames[1].count = 2;
        cases.push_back(c);
    }
    {
        Case c{"record names a missing module", Sample()};
        c.sprite.frames[0].modules[0].module = 3;
        cases.push_back(c);
    }
    {
        Case c{"record names a module by its high bits", Sample()};
        // The low byte of 0x100 is 0, a module that exists, so the range check has to see the
        // whole value before it is narrowed.
        c.sprite.frames[0].modules[0].module = 0x100;
        cases.push_back(c);
    }
    {
        Case c{"4-byte frame-module records", Sample()};
        c.sprite.longFModules = false;
        cases.push_back(c);
    }
    {
        Case c{"module of another kind", Sample(0x04DF)};
        c.sprite.modules[1].type = 0xFE;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        CVendrelASprite sprite;
        EXPECT_FALSE(LoadInto(sprite, c.sprite.bytes())) << c.what;
        EXPECT_EQ(sprite.ModuleCount(), 0) << c.what;
        EXPECT_EQ(sprite.FrameCount(), 0) << c.what;
        RecordingCanvas canvas;
        canvas.SetClip(0, 0, 480, 320);
        // Frame 0 does not exist after the refused load, and no image is attached, so painting has
        // to stop before it reaches for either.
        sprite.PaintFrame(&canvas, 0, 10, 10, 0, 0, 0);
        EXPECT_TRUE(canvas.calls.empty()) << c.what;
    }
    // Cut anywhere, the sprite is refused.
    const fixtures::Bytes whole = Sample(0x04DF).bytes();
    // Tries each shorter length, from size - 1 down to 1 byte.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        CVendrelASprite sprite;
        EXPECT_FALSE(LoadInto(sprite, fixtures::Bytes(whole.begin(), whole.end() - long(cut)))) << cut;
    }
}

TEST(OnlineSprite, FramesPaintTheirModulesInOrder)
{
    Painted p(Sample());
    p.sprite.PaintFrame(&p.canvas, 0, 100, 50, 0, 0, 0);
    // Each entry is source x, y, w, h, transform, then target. Module 2 lands at 100 - 2, 50 + 1,
    // and its record flag 4 is drawn as transform 5.
    const std::vector<std::string> expected = {"region 0,0,16,8,0,103,55", "region 30,2,4,4,5,98,51"};
    EXPECT_EQ(p.canvas.calls, expected);
}

TEST(OnlineSprite, MirroredFramesMirrorAboutTheirOrigin)
{
    Painted p(Sample());
    // Flag 1: module 0 (16 wide) at offset (3, 5) lands at x - 3 - 16, y + 5.
    p.sprite.PaintFModule(&p.canvas, 0, 0, 100, 50, 1, 0, 0);
    // Flag 2: x + 3, y - 5 - 8.
    p.sprite.PaintFModule(&p.canvas, 0, 0, 100, 50, 2, 0, 0);
    // Record flags 1 and call flags 1 cancel.
    p.sprite.PaintFModule(&p.canvas, 1, 0, 100, 50, 1, 0, 0);
    // x is 100 - 3 - 16 = 81 and y is 50 - 5 - 8 = 37. In the third call the flags cancel to
    // transform 0, yet the call flag still mirrors the position: 100 - 0 - 16 = 84.
    const std::vector<std::string> expected = {
        "region 0,0,16,8,2,81,55", "region 0,0,16,8,1,103,37", "region 0,0,16,8,0,84,50"};
    EXPECT_EQ(p.canvas.calls, expected);
}

TEST(OnlineSprite, PaintFlagsChooseTheCanvasTransform)
{
    Painted p(Sample());
    // Flag bits 1 left-right, 2 top-bottom, 4 quarter turn; the transform
    // whose canvas flags are the same bits is drawn.
    const int transform[8] = {0, 2, 1, 3, 5, 7, 4, 6};
    for (int flags = 0; flags < 8; ++flags) {
        p.canvas.calls.clear();
        p.sprite.PaintModule(&p.canvas, 2, 10, 10, flags);
        ASSERT_EQ(p.canvas.calls.size(), 1u);
        EXPECT_EQ(p.canvas.calls[0], "region 30,2,4,4," + std::to_string(transform[flags]) + ",10,10") << flags;
        // The table must undo the choice: flags 4 draws transform 5, and entry 5 gives back 4.
        EXPECT_EQ(vendrel::CVendrelGraphics::TransformToFlag[transform[flags]], flags);
    }
    // A module without size paints nothing.
    fixtures::OnlineSprite s = Sample();
    // Width 0 passes the load but paints nothing; so does module 7, beyond the last index 2.
    s.modules[2].w = 0;
    Painted q(s);
    q.sprite.PaintModule(&q.canvas, 2, 10, 10, 0);
    q.sprite.PaintModule(&q.canvas, 7, 10, 10, 0);
    EXPECT_TRUE(q.canvas.calls.empty());
}
