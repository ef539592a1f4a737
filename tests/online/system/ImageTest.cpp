// ".gtx" images and PNG pictures become textures; sprites load through the
// packs and share their images.

#include "CGLImage.h"
#include "CVendrelASprite.h"
#include "CVendrelGraphicsGL.h"
#include "CVendrelMemoryStream.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "GLTestContext.h"
#include "GtxWriter.h"
#include "HeadlessGLContext.h"
#include "OnlineSpriteWriter.h"
#include "PixelColours.h"
#include "PngJpegFixtures.h"
#include "SystemTestSupport.h"
#include "VdrPakWriter.h"
#include "TestHost.h"
#include "VendrelHost.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

using namespace vendrel;
using testsupport::RGBA;

namespace {

using systemtest::kBlue;
using systemtest::kGreen;
using systemtest::kRed;
using systemtest::kWhite;
// Half of full brightness, the colour SetUp clears to. It shows wherever an image pixel is
// transparent.
const RGBA kGrey{128, 128, 128, 255};

// True when a pixel read back from a drawn image is within 10 of the colour
// in each channel.
bool NearUploaded(const RGBA& a, const RGBA& b)
{
    return testsupport::near(a, b, 10);
}

// Gives a test a 320 x 480 GL context and a canvas on it. Draw and At take landscape coordinates,
// with x up to 479 and y up to 319.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_canvas.reset(new CVendrelGraphicsGL);
        m_canvas->ResetClip();
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        // The canvas goes first, while the context it draws to still exists. If SetUp failed
        // early, this runs all the same, on an empty pointer.
        m_canvas.reset();
        m_gl.destroy();
    }

    // Builds an image from the fixture's bytes by way of a memory stream. As the helper returns a
    // value it can use EXPECT but not ASSERT, so callers test IsNull themselves.
    std::unique_ptr<CGLImage> FromGtx(const fixtures::Gtx& g, bool flip = false)
    {
        fixtures::Bytes b = g.bytes();
        // The stream gets a new[] copy and no delete[] follows here: the true argument leaves the
        // array to the stream. The extra byte is not counted in the length passed on.
        char* copy = new char[b.size() + 1];
        std::copy(b.begin(), b.end(), copy);
        CVendrelMemoryStream stream(copy, int(b.size()), true);
        std::unique_ptr<CGLImage> image(new CGLImage(stream, flip));
        EXPECT_EQ(stream.GetLength(), 0) << "the image closes its stream";
        return image;
    }

    // Draws the image's region 1:1 at (x, y) in one pass.
    void Draw(CVendrelImage* image, int w, int h, int x, int y, int transform = 0)
    {
        m_canvas->BeginDraw2D(320, 480);
        m_canvas->DrawRegion(image, 0, 0, w, h, transform, x, y, 0);
        m_canvas->EndDraw2D();
    }

    // Logical x runs along the 480 side of the frame and y along the 320 side, both reversed:
    // At(100, 100) reads frame pixel (219, 379).
    RGBA At(int x, int y) { return testsupport::readPixel(320 - 1 - y, 480 - 1 - x); }

    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrelGraphicsGL> m_canvas;
};

} // namespace

TEST_F(ImageTest, PalettedImagesKeyMagentaOutAndKeepTheirColours)
{
    // 4 x 2 pixels, one per palette entry; rows are stored bottom first, so
    // the logical top row is the second one.
    for (unsigned format : {fixtures::kGtxPalette4, fixtures::kGtxPalette8}) {
        fixtures::Gtx g;
        g.format = format;
        g.width = 4;
        g.height = 2;
        g.palette = {0x07E0, 0x001F, 0xFFFF, 0xF81F, 0xF800};
        // The first four indices are the bottom row, red throughout. The top row takes entries 0
        // to 3: green, blue, white and 0xF81F, the magenta that is keyed out.
        g.pixels = {4, 4, 4, 4, 0, 1, 2, 3};
        std::unique_ptr<CGLImage> image = FromGtx(g);
        ASSERT_FALSE(image->IsNull()) << format;
        EXPECT_EQ(image->m_format, format == fixtures::kGtxPalette4 ? 0x8B94u : 0x8B99u);
        EXPECT_EQ(image->m_bpp, format == fixtures::kGtxPalette4 ? 4 : 8);
        // A row takes width times bits per pixel over 8 bytes: 4 * 4 / 8 = 2, and 4 * 8 / 8 = 4.
        EXPECT_EQ(image->m_pitch, format == fixtures::kGtxPalette4 ? 2 : 4);
        // Without the clear, the second format could pass on pixels that the first one left at the
        // same place.
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(image.get(), 4, 2, 100, 100);
        EXPECT_PRED2(NearUploaded, At(100, 100), kGreen) << format;
        EXPECT_PRED2(NearUploaded, At(101, 100), kBlue) << format;
        EXPECT_PRED2(NearUploaded, At(102, 100), kWhite) << format;
        EXPECT_PRED2(NearUploaded, At(103, 100), kGrey) << format << ": magenta is transparent";
        EXPECT_PRED2(NearUploaded, At(100, 101), kRed) << format;
    }
}

TEST_F(ImageTest, DirectColourImagesUpload)
{
    struct Case {
        const char* what;
        unsigned format, type;
        fixtures::Bytes pixel; // one pixel, repeated
        RGBA expected;
    };
    // The two-byte pixels are little-endian: 0x00, 0xF8 is 0xF800, the red bits of 5-6-5, and
    // 0x0F, 0x0F is 0x0F0F, which in 4-4-4-4 is green 15 and alpha 15.
    const Case cases[] = {
        {"RGBA bytes", fixtures::kGtxRgba, fixtures::kGtxUnsignedByte, {0, 0, 255, 255}, kBlue},
        {"RGB 565", fixtures::kGtxRgb, fixtures::kGtxShort565, {0x00, 0xF8}, kRed},
        {"RGBA 4444", fixtures::kGtxRgba, fixtures::kGtxShort4444, {0x0F, 0x0F}, kGreen},
        {"RGBA 5551", fixtures::kGtxRgba, fixtures::kGtxShort5551, {0xFF, 0xFF}, kWhite},
    };
    for (const Case& c : cases) {
        fixtures::Gtx g;
        g.format = c.format;
        g.type = c.type;
        // A row of three two-byte pixels is 6 bytes. GL's default unpack alignment of 4 would step
        // 8 bytes a row, so the second row would end past the 12-byte payload.
        g.width = 3; // odd rows: no row padding is read
        g.height = 2;
        for (int i = 0; i < 6; ++i)
            fixtures::putBytes(g.pixels, c.pixel);
        std::unique_ptr<CGLImage> image = FromGtx(g);
        ASSERT_FALSE(image->IsNull()) << c.what;
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(image.get(), 3, 2, 50, 60);
        EXPECT_PRED2(NearUploaded, At(51, 61), c.expected) << c.what;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what;
    }
}

TEST_F(ImageTest, DamagedImagesStayNull)
{
    // A sound 4 x 4 image: 16 pixels of 4 bytes fill the 64-byte payload exactly. The cases built
    // on it change one property, so a refusal has one cause.
    auto rgba = [] {
        fixtures::Gtx g;
        g.width = 4;
        g.height = 4;
        g.pixels.assign(64, 0xFF);
        return g;
    };
    std::vector<std::pair<const char*, fixtures::Gtx>> cases;
    {
        fixtures::Gtx g = rgba();
        g.truncate = 1;
        cases.push_back({"payload cut short", g});
    }
    {
        fixtures::Gtx g = rgba();
        g.truncate = 60;
        cases.push_back({"header cut short", g});
    }
    {
        fixtures::Gtx g = rgba();
        // 60000 * 60000 * 4 is 14,400,000,000 bytes, a product that would wrap in 32-bit
        // arithmetic.
        g.width = 60000;
        g.height = 60000;
        cases.push_back({"size beyond the payload", g});
    }
    {
        fixtures::Gtx g = rgba();
        // 16 pixels of 16 bytes need 256 bytes, and the payload has 64.
        g.type = 0x1406; // float: 16 bytes a pixel
        cases.push_back({"type wider than its payload", g});
    }
    {
        fixtures::Gtx g = rgba();
        g.format = 0x83F0;
        cases.push_back({"format not read", g});
    }
    {
        fixtures::Gtx g = rgba();
        g.width = 0;
        cases.push_back({"no pixels", g});
    }
    {
        fixtures::Gtx g;
        g.format = fixtures::kGtxPalette8;
        g.width = 8;
        g.height = 8;
        g.pixels.assign(63, 1);
        cases.push_back({"indices cut short", g});
    }
    for (const auto& c : cases) {
        // FromGtx also checks that the stream is closed, so that holds for refused images too.
        std::unique_ptr<CGLImage> image = FromGtx(c.second);
        EXPECT_TRUE(image->IsNull()) << c.first;
    }
}

TEST_F(ImageTest, FlippingSwapsRowsAndLeavesRowsOfNoWholeByteAlone)
{
    // 4-bit indices of a one-pixel-wide image fill no whole byte a row: the
    // pitch is 0 and there is nothing to swap.
    fixtures::Gtx narrow;
    narrow.format = fixtures::kGtxPalette4;
    narrow.width = 1;
    narrow.height = 2;
    narrow.palette = {0xF800, 0x07E0};
    // One byte holds the 4-bit indices of both rows. The pitch is 1 * 4 / 8 = 0 in whole numbers,
    // and the image still has to load.
    narrow.pixels = {0x10};
    std::unique_ptr<CGLImage> image = FromGtx(narrow, true);
    ASSERT_FALSE(image->IsNull());
    EXPECT_EQ(image->m_pitch, 0);

    fixtures::Gtx tall;
    tall.format = fixtures::kGtxPalette8;
    tall.width = 1;
    tall.height = 2;
    tall.palette = {0xF800, 0x07E0};
    // Stored bottom first, this is green below red. The flip swaps the two one-byte rows, so green
    // is drawn on top.
    tall.pixels = {1, 0};
    image = FromGtx(tall, true);
    ASSERT_FALSE(image->IsNull());
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(image.get(), 1, 2, 100, 100);
    EXPECT_PRED2(NearUploaded, At(100, 100), kGreen) << "the rows are swapped";
    EXPECT_PRED2(NearUploaded, At(100, 101), kRed);
}

TEST_F(ImageTest, PngPicturesDecodeOrStayNull)
{
    // A 3 x 2 picture: red top row, blue bottom row.
    fixtures::Bytes samples = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    fixtures::Bytes png = fixtures::makePng(3, 2, samples, {});
    std::unique_ptr<CGLImage> image(new CGLImage(reinterpret_cast<char*>(png.data()), int(png.size())));
    ASSERT_FALSE(image->IsNull());
    // The 3 x 2 picture sits in a 64 x 64 texture of 4 bytes a pixel, hence the pitch of 64 * 4 =
    // 256.
    EXPECT_EQ(image->m_width, 64);
    EXPECT_EQ(image->m_height, 64);
    EXPECT_EQ(image->m_pitch, 256);
    // Stored bottom-up: drawn upright with the top-bottom mirror.
    Draw(image.get(), 3, 2, 200, 100, 1);
    EXPECT_PRED2(NearUploaded, At(201, 100), kRed);
    EXPECT_PRED2(NearUploaded, At(201, 101), kBlue);

    fixtures::Bytes big = fixtures::makePng(300, 10, fixtures::Bytes(300 * 10 * 3, 7), {});
    fixtures::Bytes broken = png;
    broken.resize(broken.size() / 2);
    const std::pair<const char*, fixtures::Bytes> refused[] = {
        {"larger than a picture may be", big},
        {"cut in half", broken},
        {"not a PNG", fixtures::Bytes(100, 'x')},
        {"empty", {}},
    };
    for (const auto& c : refused) {
        fixtures::Bytes bytes = c.second;
        CGLImage bad(bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data()), int(bytes.size()));
        EXPECT_TRUE(bad.IsNull()) << c.first;
        EXPECT_EQ(bad.m_texture, 0u) << c.first;
        // A refused picture still reports a width of 64, so the size cannot tell a null image from
        // a loaded one; IsNull can.
        EXPECT_EQ(bad.m_width, 64) << c.first;
    }
}

TEST_F(ImageTest, PictureTexturesArePowersOfTwoFrom64)
{
    struct Case {
        int w, h, side;
    };
    // The longer side decides and both texture sides get the result: 100 x 30 takes 100 up to 128,
    // 20 x 20 is lifted to 64, and 65 x 1 just misses 64 and goes to 128.
    const Case cases[] = {{100, 30, 128}, {64, 64, 64}, {20, 20, 64}, {65, 1, 128}, {256, 256, 256}};
    for (const Case& c : cases) {
        fixtures::Bytes png = fixtures::makePng(c.w, c.h, fixtures::Bytes(size_t(c.w) * c.h * 3, 90), {});
        CGLImage image(reinterpret_cast<char*>(png.data()), int(png.size()));
        EXPECT_FALSE(image.IsNull()) << c.w << "x" << c.h;
        EXPECT_EQ(image.m_width, c.side) << c.w << "x" << c.h;
        EXPECT_EQ(image.m_height, c.side) << c.w << "x" << c.h;
    }
}

TEST_F(ImageTest, SpritesLoadFromThePackAndShareTheirImage)
{
    systemtest::ResourceFolder folder;
    fixtures::OnlineSprite desc;
    // Two 2 x 2 modules lie side by side in the image, and the frame places them at x 0 and 2: a 4
    // x 2 frame, red on the left and green on the right.
    desc.modules = {{0, 0, 2, 2}, {2, 0, 2, 2}};
    desc.frames.resize(1);
    desc.frames[0].modules = {{0, 0, 0, 0}, {1, 2, 0, 0}};
    const fixtures::Bytes spriteBytes = desc.bytes();
    fixtures::Gtx gtx = fixtures::gtxRgba(4, 2, {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                 {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255},
                                                 {0, 255, 0, 255}, {0, 255, 0, 255}});
    const fixtures::Bytes gtxBytes = gtx.bytes();
    fixtures::VdrPak pak;
    pak.mode = 1;
    // The pack holds no flag.gtx, so the sprite flag gets its picture through the image name
    // "menu" that it is given.
    pak.add("menu.bsprite", std::string(spriteBytes.begin(), spriteBytes.end()));
    pak.add("flag.bsprite", std::string(spriteBytes.begin(), spriteBytes.end()));
    pak.add("menu.gtx", std::string(gtxBytes.begin(), gtxBytes.end()));
    folder.write("vdr_res.pak", pak.bytes());
    CVendrelResFile file;
    ASSERT_EQ(file.Open("vdr_res.pak"), 1);
    CVendrelResourceManager packs;
    packs.AddResFile(&file);
    std::unique_ptr<systemtest::TestHost> host(new systemtest::TestHost(&packs));

    {
        // The order matters: menu loads the image and flag borrows it. Locals are destroyed in
        // reverse, so the borrower goes before the owner.
        CVendrelASprite menu("menu", nullptr, 0, false);
        CVendrelASprite flag("flag", "menu", 0, false);
        ASSERT_NE(menu.m_pImage, nullptr);
        EXPECT_EQ(flag.m_pImage, menu.m_pImage) << "the second finds the image in the cache";
        EXPECT_EQ(flag.m_pOwnImage, nullptr);
        EXPECT_EQ(GetImageByName("menu.gtx"), menu.m_pImage);
        // The cache compares names by exact case, unlike the packs, where the case of a name makes
        // no difference.
        EXPECT_EQ(GetImageByName("MENU.gtx"), nullptr);

        m_canvas->BeginDraw2D(320, 480);
        flag.PaintFrame(m_canvas.get(), 0, 10, 10, 0, 0, 0);
        // The 1 here mirrors left to right, while transform 1 in Draw mirrors top to bottom. With
        // x = 10 and a width of 4, the frame covers x 6 to 9.
        flag.PaintFrame(m_canvas.get(), 0, 10, 20, 1, 0, 0);
        m_canvas->EndDraw2D();
        EXPECT_PRED2(NearUploaded, At(10, 10), kRed);
        EXPECT_PRED2(NearUploaded, At(13, 11), kGreen);
        // Mirrored about the origin: the frame lies left of x, modules swapped.
        EXPECT_PRED2(NearUploaded, At(6, 20), kGreen);
        EXPECT_PRED2(NearUploaded, At(9, 21), kRed);
    }
    EXPECT_EQ(GetImageByName("menu.gtx"), nullptr) << "a deleted image leaves the cache";

    // Missing resources leave the sprite empty and imageless.
    CVendrelASprite missing("nothing", nullptr, 0, false);
    EXPECT_EQ(missing.ModuleCount(), 0);
    EXPECT_EQ(missing.m_pImage, nullptr);
    // The ownership flag is set even without an image, so it does not say that one exists.
    EXPECT_TRUE(missing.m_bOwnsImage);
    host.reset();
}
