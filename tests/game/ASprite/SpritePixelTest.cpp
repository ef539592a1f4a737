// Sprites and text drawn on a real GL ES 1.1 context (Mesa, offscreen): a
// frame in its four flips, and a string at its anchors.

#include "ASprite.h"
#include "CFileSystem.h"
#include "COpenGLESDriver.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "SVudoredeCreationParameters.h"
#include "SpriteWriter.h"
#include "TgaWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace zoz;
using testsupport::RGBA;

namespace {

// SetUp puts a GL ES driver and a file system behind the globals, and makes a fresh temporary
// folder the working directory, so that write() and the relative names given to LoadSprite meet in
// the same place. Tests paint between begin() and end(), then read the picture back with at().
class SpritePixels : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_pixels_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy of
        // the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        dir = buffer.data();
        previousDir = std::filesystem::current_path().string();
        ASSERT_EQ(0, chdir(dir.c_str()));
        fs = io::createFileSystem();
        previousFs = g_zozFileSystem;
        g_zozFileSystem = fs;
        SVudoredeCreationParameters params;
        // at() turns rows over with 319 - y, so this height of 320 and that constant must change
        // together.
        params.WindowSize = core::dimension2d<s32>(480, 320);
        driver = video::createOpenGLES1Driver(params, fs, nullptr);
        ASSERT_NE(nullptr, driver);
        ASprite::SetVideoDriver(driver);
    }
    // Runs even when an assertion has ended SetUp early, hence the null checks. The sprites'
    // driver pointer is cleared before the driver is dropped, and the base class, set up first, is
    // torn down last.
    void TearDown() override
    {
        ASprite::SetVideoDriver(nullptr);
        if (driver)
            driver->drop();
        g_zozFileSystem = previousFs;
        if (fs)
            fs->drop();
        if (chdir(previousDir.c_str()) != 0) {
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }

    void write(const std::string& name, const fixtures::Bytes& bytes) { fixtures::saveBytes(dir + "/" + name, bytes); }

    // A 32 x 16 texture in four quadrants.
    void writeQuadrants(const std::string& name)
    {
        std::vector<fixtures::Rgba8> px(32 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                px[size_t(y * 32 + x)] = y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
        fixtures::TgaOptions opt;
        opt.depth = 32;
        // Row 0 of px, the red and green half, is the top of the picture; the flip test depends on
        // this.
        opt.topOrigin = true;
        write(name, fixtures::makeTga(32, 16, px, opt));
    }

    void begin()
    {
        driver->beginScene();
        // Opaque black is what the probes beside a quad or glyph expect to read.
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECBF_COLOR);
        driver->beginScene2D();
    }
    void end()
    {
        driver->endScene2D();
        driver->endScene();
    }
    /// The pixel at (x, y) of the 480 x 320 picture, y downward.
    RGBA at(int x, int y) { return testsupport::readPixel(x, 319 - y); }

    static constexpr fixtures::Rgba8 kRed{255, 0, 0, 255};
    static constexpr fixtures::Rgba8 kGreen{0, 255, 0, 255};
    static constexpr fixtures::Rgba8 kBlue{0, 0, 255, 255};
    static constexpr fixtures::Rgba8 kWhite{255, 255, 255, 255};

    std::string dir, previousDir;
    io::IFileSystem* fs = nullptr;
    io::IFileSystem* previousFs = nullptr;
    video::IVideoDriver* driver = nullptr;
};

// Each quadrant has its own colour, so the top left pixel alone tells the flips apart: red for 0,
// green for 1, blue for 2, white for 3.
TEST_F(SpritePixels, AFrameInItsFourFlips)
{
    writeQuadrants("quad.tga");
    fixtures::SpriteDesc d;
    d.modules = {{0, 0, 0, 0, 32, 16}};
    fixtures::SpriteFModule m;
    d.frames = {{{m}}};
    write("quad.bsprite", fixtures::makeSprite(d));
    ASprite* sprite = new ASprite;
    sprite->LoadSprite("quad.bsprite", "quad.tga");
    ASSERT_NE(nullptr, sprite->GetTexture(0));

    begin();
    // Anchors 80 apart keep the 32 wide quads separate even though flag 1 draws to the left: the
    // quads cover x from 100, 148, 260 and 308, and the narrowest gap is 16, enough for the black
    // probes on both sides.
    for (int flags = 0; flags < 4; ++flags)
        sprite->PaintFModule(0, 0, 100 + flags * 80, 100, flags, 0, 0, 255, 0, 100, 100, nullptr);
    end();
    struct Case {
        int flags;
        int left; // left edge of the drawn quad
        int top;
        RGBA topLeft, topRight, bottomLeft;
    };
    const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Case cases[] = {
        {0, 100, 100, red, green, blue},
        {1, 180 - 32, 100, green, red, white}, // mirrored: left of its anchor
        {2, 260, 100 - 16, blue, white, red},  // upside down: above its anchor
        {3, 340 - 32, 100 - 16, white, blue, green},
    };
    for (const Case& c : cases) {
        // The probes stay 4 pixels away from the quad's edges and from the colour borders, so
        // filtering cannot blend them. For flags 3 the quad starts at (308, 84), and (312, 88)
        // must show white, the texture's bottom right quadrant.
        EXPECT_TRUE(testsupport::near(c.topLeft, at(c.left + 4, c.top + 4), 8)) << c.flags << " " << at(c.left + 4, c.top + 4);
        EXPECT_TRUE(testsupport::near(c.topRight, at(c.left + 28, c.top + 4), 8)) << c.flags;
        EXPECT_TRUE(testsupport::near(c.bottomLeft, at(c.left + 4, c.top + 12), 8)) << c.flags;
        EXPECT_TRUE(testsupport::near(RGBA{0, 0, 0, 255}, at(c.left - 3, c.top + 4), 8)) << c.flags;
        EXPECT_TRUE(testsupport::near(RGBA{0, 0, 0, 255}, at(c.left + 35, c.top + 4), 8)) << c.flags;
    }
    // Dropped here, while the driver and its context still exist; TearDown releases both.
    sprite->drop();
}

TEST_F(SpritePixels, AStringAtItsAnchors)
{
    // Glyph 'A' is a 6 x 10 white block hanging 23 pixels below the pen.
    std::vector<fixtures::Rgba8> px(16 * 16, kWhite);
    // The origin is left at its default because a texture of one colour looks the same either way
    // up.
    fixtures::TgaOptions opt;
    opt.depth = 32;
    write("font.tga", fixtures::makeTga(16, 16, px, opt));
    std::vector<fixtures::FontGlyph> glyphs(256, fixtures::FontGlyph{0, 0, 6, 10, 0});
    glyphs[0].w = 4;
    fixtures::SpriteDesc d = fixtures::makeFontDesc(glyphs, 1);
    // DrawString places glyphs 23 pixels above the given y. A record offset of 23 cancels that, so
    // text drawn at y = 100 starts in row 100.
    for (fixtures::SpriteFModule& r : d.frames[0].modules)
        r.dy = 23;
    write("font.bsprite", fixtures::makeSprite(d));
    ASprite* font = new ASprite;
    font->LoadSprite("font.bsprite", "font.tga");
    font->LoadCharacterMap();

    begin();
    font->DrawString(L"a", 100, 100, 0, 0, 255, -1, 0, 100, false, false, 0);             // top left at the point
    // A 6 x 10 glyph ending at (400, 300) lights columns 394 to 399 and rows 290 to 299.
    font->DrawString(L"a", 400, 300, 0x08 | 0x20, 0, 255, -1, 0, 100, false, false, 0);   // bottom right
    font->DrawString(L"aa", 240, 160, 0x01 | 0x02, 0, 255, -1, 0, 100, false, false, 0);  // centred
    end();
    struct Probe {
        int x, y;
        bool lit;
    };
    const Probe probes[] = {
        {101, 101, true}, {105, 109, true}, {99, 105, false}, {107, 105, false}, {103, 98, false}, {103, 111, false},
        {395, 291, true}, {399, 299, true}, {392, 295, false}, {401, 295, false}, {396, 288, false},
        // "AA" is 13 wide less the spacing: 12, so it spans 234..247 and 155..165.
        {235, 156, true}, {246, 164, true}, {232, 160, false}, {249, 160, false}, {240, 153, false},
    };
    // The text is white on black, so the red channel alone decides whether a pixel is lit.
    for (const Probe& p : probes) {
        const RGBA got = at(p.x, p.y);
        EXPECT_EQ(p.lit, got.r > 128) << p.x << "," << p.y << " " << got;
    }
    font->drop();
}

} // namespace
