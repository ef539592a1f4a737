// GL textures on a real OpenGL ES 1.1 context: uploads seen through pixel
// read-back, native texture files (uncompressed and PVRTC), locking and
// render targets.

#include "BtexWriter.h"
#include "CImage.h"
#include "COpenGLESDriver.h"
#include "COpenGLESTexture.h"
#include "GLTestContext.h"
#include "ImageTestSupport.h"
#include "SVudoredeCreationParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace zoz;
using namespace zoz::video;
using testsupport::RGBA;

namespace {

// Begins with a space so that it can follow a label in a failure message directly.
std::string str(const RGBA& c)
{
    return " (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Gives each test a fresh driver on the GL context that the base fixture sets up. Options and
// feature flags changed by one test therefore do not carry over to the next.
class GLTexture : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        // The context has to exist before the driver, which uses it; TearDown goes the other way
        // round and drops the driver first.
        GLTest::SetUp();
        SVudoredeCreationParameters params;
        params.DriverType = EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(480, 320);
        // The cast gives access to members of the concrete driver, such as FeatureAvailable, and
        // to the texture constructors that take it.
        driver = static_cast<COpenGLESDriver*>(createOpenGLES1Driver(params, nullptr, nullptr));
        ASSERT_NE(driver, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when a fatal check in SetUp failed, so the driver can be null here.
        if (driver)
            driver->drop();
        GLTest::TearDown();
    }

    // The pixel at (x, y) of the 480 x 320 frame, origin top left.
    RGBA pixelAt(int x, int y) { return testsupport::readPixel(x, 319 - y); }

    // Draws the texture alone on opaque black, with its top left corner at (x, y). Black
    // background means that transparent texels read back as black. The glFinish at the end makes
    // sure the drawing is complete before pixels are read.
    void drawAt(ITexture* t, s32 x, s32 y)
    {
        driver->beginScene();
        driver->setClearColor(SColor(255, 0, 0, 0));
        driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
        driver->beginScene2D();
        driver->draw2DImage(t, core::position2d<s32>(x, y));
        driver->endScene2D();
        driver->endScene();
        glFinish();
    }

    // A 16 x 16 image with one colour per 8 x 8 quadrant.
    static CImage* quadrants(ECOLOR_FORMAT format)
    {
        // The caller owns the image and has to drop it.
        CImage* image = new CImage(format, core::dimension2d<s32>(16, 16));
        const SColor c[4] = {SColor(255, 255, 0, 0), SColor(255, 0, 255, 0), SColor(255, 0, 0, 255),
                             SColor(255, 255, 255, 255)};
        // The colour index is the quadrant's row times two plus its column: pixel (12, 1) gives 0
        // + 1, green, and pixel (1, 12) gives 2 + 0, blue.
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x)
                image->setPixel(x, y, c[(y / 8) * 2 + x / 8]);
        return image;
    }

    // Takes x and y as the place where the image was drawn. It samples the middle of each
    // quadrant, four pixels from the nearest edge, so filtering between neighbouring colours does
    // not disturb the result.
    void expectQuadrants(s32 x, s32 y, const char* what)
    {
        EXPECT_TRUE(testsupport::near(pixelAt(x + 4, y + 4), RGBA{255, 0, 0, 255}, 8)) << what << str(pixelAt(x + 4, y + 4));
        EXPECT_TRUE(testsupport::near(pixelAt(x + 12, y + 4), RGBA{0, 255, 0, 255}, 8)) << what << str(pixelAt(x + 12, y + 4));
        EXPECT_TRUE(testsupport::near(pixelAt(x + 4, y + 12), RGBA{0, 0, 255, 255}, 8)) << what << str(pixelAt(x + 4, y + 12));
        EXPECT_TRUE(testsupport::near(pixelAt(x + 12, y + 12), RGBA{255, 255, 255, 255}, 8)) << what;
    }

    // Builds a texture straight from file bytes. The object comes back even when the bytes are
    // refused, so callers check isValid, and they drop it in either case.
    COpenGLESTexture* native(const fixtures::Bytes& bytes)
    {
        io::IReadFile* file = imagetest::readFile(bytes, "native.btex");
        COpenGLESTexture* t = new COpenGLESTexture(file, "native", driver);
        file->drop();
        return t;
    }

    // Stays null until SetUp succeeds, which TearDown relies on.
    COpenGLESDriver* driver = nullptr;
};

TEST_F(GLTexture, ImagesOfEveryFormatShowTheirTexels)
{
    // One image format, the option in force and the texture format expected from the two.
    struct Case {
        ECOLOR_FORMAT image;
        u32 options; // set after clearing the format options
        ECOLOR_FORMAT texture;
    };
    // The 32-bit option widens even 5-6-5 images, while the 16-bit option narrows 32-bit ones.
    // Without alpha, A8R8G8B8 turns into R8G8B8 and A1R5G5B5 into R5G6B5. The case with no option
    // keeps the format of its image.
    const Case cases[] = {
        {ECF_A8R8G8B8, EDO_ALWAYS_32_BIT, ECF_A8R8G8B8},
        {ECF_R8G8B8, EDO_ALWAYS_32_BIT, ECF_A8R8G8B8},
        {ECF_A1R5G5B5, 0, ECF_A1R5G5B5},
        {ECF_R5G6B5, EDO_ALWAYS_32_BIT, ECF_A8R8G8B8},
        {ECF_A8R8G8B8, EDO_ALWAYS_16_BIT, ECF_A1R5G5B5},
        {ECF_A8R8G8B8, EDO_NO_ALPHA_CHANNEL, ECF_R8G8B8},
        {ECF_A1R5G5B5, EDO_NO_ALPHA_CHANNEL, ECF_R5G6B5},
    };
    for (const Case& c : cases) {
        // Options stay set on the driver between rounds, so each case first clears what the last
        // one left.
        driver->setOption(EDO_ALWAYS_16_BIT | EDO_ALWAYS_32_BIT | EDO_NO_ALPHA_CHANNEL | EDO_CREATE_MIP_MAPS, false);
        if (c.options)
            driver->setOption(c.options, true);
        CImage* image = quadrants(c.image);
        ITexture* t = driver->createDeviceDependentTexture(image, "Quad");
        // Dropped before drawing: what appears on screen has to come from the uploaded texture.
        image->drop();
        ASSERT_NE(t, nullptr);
        // The name was given as "Quad"; textures carry it in lower case.
        EXPECT_STREQ(t->getName().c_str(), "quad");
        EXPECT_EQ(t->getColorFormat(), c.texture) << c.image << " options " << c.options;
        EXPECT_EQ(t->getDriverType(), EDT_OGLES1_DRIVER);
        drawAt(t, 100, 50);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "upload and sampler state are accepted";
        expectQuadrants(100, 50, "format");
        t->drop();
    }
}

TEST_F(GLTexture, OddWidthRowsAndMipmaps)
{
    driver->setOption(EDO_CREATE_MIP_MAPS, true);
    // Only the rightmost of three columns is green. Scaled by ten, it covers x = 20 to 29 of the
    // larger image.
    CImage* image = new CImage(ECF_R8G8B8, core::dimension2d<s32>(3, 3));
    image->fill(SColor(255, 0, 0, 0));
    for (u32 y = 0; y < 3; ++y)
        image->setPixel(2, y, SColor(255, 0, 255, 0));
    // Thirty pixels of three bytes make a row of 90 bytes, not a multiple of GL's default row
    // alignment of four. A mismatch between the two would shift each row against the one before
    // and smear the green stripe.
    CImage* big = new CImage(ECF_R8G8B8, core::dimension2d<s32>(30, 30));
    image->copyToScaling(big);
    ITexture* t = driver->createDeviceDependentTexture(big, "odd");
    big->drop();
    image->drop();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->getState() & ETS_MIPMAPS, 0u);
    drawAt(t, 10, 10);
    // Column 25 lies inside the green stripe and column 5 well inside the black part; both are
    // read halfway down, where a shift of the rows would already have added up.
    EXPECT_TRUE(testsupport::near(pixelAt(10 + 25, 10 + 15), RGBA{0, 255, 0, 255}, 8)) << str(pixelAt(35, 25));
    EXPECT_TRUE(testsupport::near(pixelAt(10 + 5, 10 + 15), RGBA{0, 0, 0, 255}, 8)) << str(pixelAt(15, 25));
    t->drop();
}

// Without automatic mipmaps every level is made in software, each side
// halved until both are 1; the library accepts each level.
TEST_F(GLTexture, SoftwareMipLevels)
{
    // The expected count includes the full-size level. For 8 x 2 the chain is 8 x 2, 4 x 1, 2 x 1,
    // 1 x 1, so four levels; for 30 x 30 the sides go 30, 15, 7, 3, 1, so five.
    struct Case {
        s32 width, height;
        u32 levels;
    };
    const Case cases[] = {{16, 16, 5}, {8, 2, 4}, {30, 30, 5}, {1, 1, 1}};
    driver->setOption(EDO_CREATE_MIP_MAPS, true);
    for (const Case& c : cases) {
        // The pixels are left unset, since only the sizes of the levels count here.
        CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(c.width, c.height));
        // Built directly rather than through the driver, which hands out an ITexture, to reach
        // getLevelCount.
        COpenGLESTexture* t = new COpenGLESTexture(image, "mips", driver);
        image->drop();
        ASSERT_TRUE(t->isValid());
        EXPECT_EQ(t->getLevelCount(), c.levels) << c.width << "x" << c.height;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        t->drop();
    }
}

TEST_F(GLTexture, WithoutAnySizeTexturesSidesBecomePowersOfTwo)
{
    // Takes away both ways to store sides of any length, so the texture has to fall back to powers
    // of two. The flags belong to this test's driver and need no restoring.
    driver->FeatureAvailable[CCommonGLExtensionHandler::ZOZ_OES_texture_npot] = false;
    driver->FeatureAvailable[CCommonGLExtensionHandler::ZOZ_ARB_texture_non_power_of_two] = false;
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(100, 60));
    COpenGLESTexture* t = new COpenGLESTexture(image, "scaled", driver);
    image->drop();
    EXPECT_TRUE(t->isValid());
    // Each side goes up to the next power of two, 100 to 128 and 60 to 64. The stored size
    // changes, but getSize and getOriginalSize still report the image's own.
    EXPECT_EQ(t->getTextureSize(), core::dimension2d<s32>(128, 64));
    EXPECT_EQ(t->getSize(), core::dimension2d<s32>(100, 60));
    EXPECT_EQ(t->getOriginalSize(), core::dimension2d<s32>(100, 60));
    t->drop();

    // Editing such a texture replaces all of it, scaled to its stored size.
    CImage* red = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(12, 12));
    red->fill(SColor(255, 255, 0, 0));
    ITexture* edited = driver->createDeviceDependentTexture(red, "edited");
    red->drop();
    // The block has the image's 12 x 12 texels, not the 16 x 16 of the stored texture. The loop
    // below fills it as 144 packed texels of four bytes each.
    void* pixels = edited->lock(false);
    ASSERT_NE(pixels, nullptr);
    const u32 green = 0xFF00FF00u;
    for (u32 i = 0; i < 12 * 12; ++i)
        std::memcpy(static_cast<u8*>(pixels) + i * 4, &green, 4);
    edited->unlock();
    drawAt(edited, 60, 60);
    // Drawn at 60, the image covers 60 to 71, so these points lie near its first corner, in the
    // middle and at its last pixel. An edit that reached only part of the stored texture would
    // show at one of them.
    for (int p : {61, 66, 71})
        EXPECT_TRUE(testsupport::near(pixelAt(p, p), RGBA{0, 255, 0, 255}, 8)) << p << str(pixelAt(p, p));
    edited->drop();

    // The cast picks the image constructor; a bare nullptr would fit the file constructor equally
    // well.
    COpenGLESTexture* none = new COpenGLESTexture(static_cast<IImage*>(nullptr), "none", driver);
    EXPECT_FALSE(none->isValid());
    none->drop();
}

TEST_F(GLTexture, LockReadsTheTexelsBackAndColorKeysKeepThem)
{
    CImage* image = quadrants(ECF_A8R8G8B8);
    ITexture* t = driver->createDeviceDependentTexture(image, "keyed");
    image->drop();
    ASSERT_NE(t, nullptr);
    const u8* pixels = static_cast<const u8*>(t->lock(true));
    ASSERT_NE(pixels, nullptr);
    u32 word;
    // Row 1, column 12 is texel 28, so byte 112, in the top right quadrant. The copy through
    // memcpy avoids reading the byte block through a pointer of another type.
    std::memcpy(&word, pixels + (1 * 16 + 12) * 4, 4);
    EXPECT_EQ(word, 0xFF00FF00u) << "the green quadrant, read back";
    t->unlock();

    // Key out green: the other quadrants keep their colours.
    driver->makeColorKeyTexture(t, SColor(255, 0, 255, 0));
    // A new lock is taken, because the earlier pointer ended with its unlock and the texels have
    // changed since.
    pixels = static_cast<const u8*>(t->lock(true));
    std::memcpy(&word, pixels + (1 * 16 + 12) * 4, 4);
    // The keyed texel is cleared completely, colour as well as alpha.
    EXPECT_EQ(word, 0u);
    // Row 12, column 12 is in the white quadrant, which must come through unchanged to the last
    // bit.
    std::memcpy(&word, pixels + (12 * 16 + 12) * 4, 4);
    EXPECT_EQ(word, 0xFFFFFFFFu);
    t->unlock();
    t->drop();
}

// A locked texture's block is in the format the texture reports: read back
// in it, keyed in it, and sent back to the texture without a GL error.
TEST_F(GLTexture, LockedBlocksComeInTheTextureFormat)
{
    // As in the format test above, with the texel size added so that the row length can be
    // checked.
    struct Case {
        ECOLOR_FORMAT image;
        u32 options;
        ECOLOR_FORMAT texture;
        u32 bytesPerPixel;
    };
    const Case cases[] = {
        {ECF_A8R8G8B8, EDO_ALWAYS_32_BIT, ECF_A8R8G8B8, 4},
        {ECF_A8R8G8B8, EDO_ALWAYS_16_BIT, ECF_A1R5G5B5, 2},
        {ECF_A8R8G8B8, EDO_NO_ALPHA_CHANNEL, ECF_R8G8B8, 3},
        {ECF_A1R5G5B5, EDO_NO_ALPHA_CHANNEL, ECF_R5G6B5, 2},
    };
    for (const Case& c : cases) {
        driver->setOption(EDO_ALWAYS_16_BIT | EDO_ALWAYS_32_BIT | EDO_NO_ALPHA_CHANNEL | EDO_CREATE_MIP_MAPS, false);
        driver->setOption(c.options, true);
        CImage* image = quadrants(c.image);
        ITexture* t = driver->createDeviceDependentTexture(image, "locked");
        image->drop();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->getColorFormat(), c.texture);
        void* pixels = t->lock(true);
        ASSERT_NE(pixels, nullptr);
        // Rows are packed: 16 texels take 64, 48 or 32 bytes, with no padding in between.
        EXPECT_EQ(t->getPitch(), 16 * c.bytesPerPixel) << c.texture;
        {
            // Lets the image class decode the block in the format the texture reports, so a block
            // in another format would give wrong colours. The braces end the view before unlock,
            // while the pixels it was given are still there.
            CImage view(c.texture, core::dimension2d<s32>(16, 16), pixels, true, false);
            // The top five bits of each channel, which every format keeps.
            EXPECT_EQ(view.getPixel(12, 1).toARGB() & 0xF8F8F8u, 0x00F800u) << c.texture << " green read back";
            EXPECT_EQ(view.getPixel(1, 1).toARGB() & 0xF8F8F8u, 0xF80000u) << c.texture << " red read back";
        }
        t->unlock();

        // Keying needs alpha to make texels transparent, so only the two formats that have it are
        // keyed; the others are checked by writing through the lock.
        if (c.texture == ECF_A1R5G5B5 || c.texture == ECF_A8R8G8B8) {
            // Key out green: the other quadrants keep their colours.
            driver->makeColorKeyTexture(t, SColor(255, 0, 255, 0));
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.texture;
            drawAt(t, 100, 50);
            // Drawn at (100, 50), this is texel (12, 4) of the green quadrant. Once keyed it shows
            // the black background; the red neighbour at (4, 4) stays.
            EXPECT_TRUE(testsupport::near(pixelAt(112, 54), RGBA{0, 0, 0, 255}, 8)) << c.texture << str(pixelAt(112, 54));
            EXPECT_TRUE(testsupport::near(pixelAt(104, 54), RGBA{255, 0, 0, 255}, 8)) << c.texture << str(pixelAt(104, 54));
        } else {
            // Cleared through the lock, the whole texture turns black.
            pixels = t->lock(false);
            // Pitch times 16 rows is the whole block whatever the texel size, and zero bytes are
            // black in both formats that get here.
            std::memset(pixels, 0, size_t(t->getPitch()) * 16);
            t->unlock();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.texture;
            drawAt(t, 100, 50);
            EXPECT_TRUE(testsupport::near(pixelAt(104, 54), RGBA{0, 0, 0, 255}, 8)) << c.texture << str(pixelAt(104, 54));
        }
        t->drop();
    }
}

// Returns the bytes of a mip chain in one colour, largest level first and without gaps. The count
// includes the full-size level: 4 x 4 with three levels gives 16 + 4 + 1 = 21 texels.
fixtures::Bytes solidLevels(uint32_t w, uint32_t h, uint32_t levels, uint32_t bytesPerPixel, const uint8_t* texel)
{
    fixtures::Bytes out;
    for (uint32_t l = 0; l < levels; ++l) {
        for (uint32_t i = 0; i < w * h; ++i)
            out.insert(out.end(), texel, texel + bytesPerPixel);
        // A side stops at 1 instead of reaching 0, as a level with a zero side would add no
        // texels.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return out;
}

TEST_F(GLTexture, NativeUncompressedTexturesWithMipChains)
{
    // The texel bytes are in file order, low byte first: {0x00, 0xF8} is the word 0xF800, whose
    // top five bits are red.
    struct Case {
        uint32_t type;
        uint32_t bpp;
        std::vector<uint8_t> texel;
        RGBA shown;
        ECOLOR_FORMAT format;
    };
    const Case cases[] = {
        {18, 32, {0, 0, 255, 255}, RGBA{0, 0, 255, 255}, ECF_A8R8G8B8},
        {21, 24, {0, 255, 0}, RGBA{0, 255, 0, 255}, ECF_R8G8B8},
        {19, 16, {0x00, 0xF8}, RGBA{255, 0, 0, 255}, ECF_R5G6B5},                // 5-6-5 red
        {1, 16, {0x00, 0xFC}, RGBA{255, 0, 0, 255}, ECF_A1R5G5B5},               // 1-5-5-5 red, alpha bit set
        {17, 16, {0x3F, 0x00}, RGBA{0, 0, 255, 255}, ECF_A1R5G5B5},              // 5-5-5-1 blue
        {16, 16, {0xFF, 0x00}, RGBA{0, 0, 255, 255}, ECOLOR_FORMAT(7)},         // 4-4-4-4 blue
        {22, 8, {200}, RGBA{200, 200, 200, 255}, ECOLOR_FORMAT(7)},
    };
    driver->setOption(EDO_CREATE_MIP_MAPS, true);
    for (const Case& c : cases) {
        fixtures::PvrHeader h;
        h.width = 16;
        h.height = 16;
        // The header counts only the levels below the full-size one, so 4 here goes with five
        // levels in the data.
        h.mipmapCount = 4; // 16, 8, 4, 2, 1
        h.flags = c.type;
        h.bitsPerPixel = c.bpp;
        COpenGLESTexture* t = native(fixtures::makeBtex(h, solidLevels(16, 16, 5, c.bpp / 8, c.texel.data())));
        ASSERT_TRUE(t->isValid()) << c.type;
        EXPECT_EQ(t->getLevelCount(), 5u);
        // The reported format need not match the stored layout bit for bit: 5-5-5-1 texels are
        // reported as A1R5G5B5.
        EXPECT_EQ(t->getColorFormat(), c.format) << c.type;
        EXPECT_EQ(t->getOriginalSize(), core::dimension2d<s32>(16, 16));
        // The filter uses mipmaps because the option was on when the texture was made; the last
        // part of this test shows the other case.
        EXPECT_EQ(t->getMinFilter(), ETF_LINEAR_MIPMAP_NEAREST);
        drawAt(t, 200, 100);
        EXPECT_TRUE(testsupport::near(pixelAt(208, 108), c.shown, 8)) << c.type << " " << str(pixelAt(208, 108));
        t->drop();
    }
    // Without the mipmap option the stored levels are uploaded but not used.
    driver->setOption(EDO_CREATE_MIP_MAPS, false);
    fixtures::PvrHeader h;
    h.width = h.height = 4;
    h.mipmapCount = 2;
    h.flags = 18;
    const uint8_t texel[4] = {1, 2, 3, 4};
    // Three levels in the data match a header count of 2 plus the full-size level.
    COpenGLESTexture* t = native(fixtures::makeBtex(h, solidLevels(4, 4, 3, 4, texel)));
    EXPECT_TRUE(t->isValid());
    EXPECT_EQ(t->getState() & ETS_MIPMAPS, 0u);
    EXPECT_EQ(t->getMinFilter(), ETF_LINEAR);
    t->drop();
}

TEST_F(GLTexture, NativePVRTCBecomesUsable)
{
    // 8 x 8 PVRTC 4 bpp with two stored levels: three levels of 2 x 2 blocks, 32 bytes each.
    fixtures::Bytes levels;
    for (int l = 0; l < 3; ++l)
        for (int b = 0; b < 4; ++b) {
            // Each block is two words, first the modulation and then the colours.
            fixtures::putLE32(levels, 0);                                        // every pixel colour A
            // Colour B sits in the upper half and A in the lower; each has its opaque bit on top
            // and 31, the full value, in its five green bits. As both are the same green, blending
            // between them gives green everywhere.
            fixtures::putLE32(levels, 0x80000000u | (31u << 21) | 0x8000u | (31u << 5)); // A and B green
        }
    fixtures::PvrHeader h;
    h.width = h.height = 8;
    h.mipmapCount = 2;
    h.flags = 25;
    h.bitsPerPixel = 4;
    // The chain stops at 2 x 2, so only level 0 is sampled (no mipmap filter).
    driver->setOption(EDO_CREATE_MIP_MAPS, false);
    COpenGLESTexture* t = native(fixtures::makeBtex(h, levels));
    ASSERT_TRUE(t->isValid());
    // The levels are counted as stored, although only the first is sampled.
    EXPECT_EQ(t->getLevelCount(), 3u);
    drawAt(t, 40, 40);
    EXPECT_TRUE(testsupport::near(pixelAt(44, 44), RGBA{0, 255, 0, 255}, 8)) << str(pixelAt(44, 44));
    t->drop();
}

// Every case must give an invalid texture of size zero and leave no GL error behind.
TEST_F(GLTexture, HostileNativeFilesAreRefused)
{
    const uint8_t texel[4] = {1, 2, 3, 4};
    // Exactly one 4 x 4 level of four-byte texels, 64 bytes; the header below describes the same
    // size.
    const fixtures::Bytes data = solidLevels(4, 4, 1, 4, texel);
    struct Case {
        const char* label;
        // Builds the bytes on demand. The lambdas refer to header and data, so they must run while
        // both are in scope, as they do in the loop below.
        std::function<fixtures::Bytes()> make;
    };
    // The common starting point, from which most cases change a single thing, so a refusal can be
    // put down to that change.
    auto header = [] {
        fixtures::PvrHeader h;
        h.width = h.height = 4;
        h.flags = 18;
        return h;
    };
    // Some values aim at the size arithmetic. Sides of 0x40000000 with four-byte texels need 2^62
    // bytes, which is zero in 32 bits and would seem to fit. A level count of 2 needs 64 + 16 + 4
    // = 84 bytes where 64 are present.
    const Case cases[] = {
        {"tag with a non-zero fourth byte", [&] { const char tag[4] = {'p', 'v', 'r', '1'}; return fixtures::makeBtex(header(), data, tag); }},
        {"data size one short", [&] { auto h = header(); h.dataSizeDelta = -1; return fixtures::makeBtex(h, data); }},
        {"bad magic", [&] { auto h = header(); h.magic[3] = '?'; return fixtures::makeBtex(h, data); }},
        {"header size 44", [&] { auto h = header(); h.headerSize = 44; return fixtures::makeBtex(h, data); }},
        {"unknown pixel type", [&] { auto h = header(); h.flags = 20; return fixtures::makeBtex(h, data); }},
        {"bits per pixel smaller than the type's", [&] { auto h = header(); h.bitsPerPixel = 2; return fixtures::makeBtex(h, data); }},
        {"huge sides", [&] { auto h = header(); h.width = h.height = 0x40000000; return fixtures::makeBtex(h, data); }},
        {"zero width", [&] { auto h = header(); h.width = 0; return fixtures::makeBtex(h, data); }},
        {"more levels than the size allows", [&] { auto h = header(); h.mipmapCount = 40; return fixtures::makeBtex(h, data); }},
        {"levels past the data", [&] { auto h = header(); h.mipmapCount = 2; return fixtures::makeBtex(h, data); }},
        {"PVRTC side not a whole number of blocks",
         [&] {
             // The 64 bytes are just what 4 x 2 blocks of eight bytes take, so a check that rounds
             // 17 / 4 down would find the data complete.
             auto h = header();
             h.width = 17;
             h.height = 8;
             h.flags = 25;
             h.bitsPerPixel = 4;
             return fixtures::makeBtex(h, fixtures::Bytes(64, 0x33)); // 4 x 2 blocks leave column 16 uncovered
         }},
        {"payload shorter than a header", [&] { fixtures::Bytes b; fixtures::putText(b, "BTEXpvr"); b.push_back(0); b.resize(30, 0); return b; }},
        {"not a container", [&] { return fixtures::Bytes(80, 7); }},
    };
    for (const Case& c : cases) {
        COpenGLESTexture* t = native(c.make());
        EXPECT_FALSE(t->isValid()) << c.label;
        EXPECT_EQ(t->getOriginalSize(), core::dimension2d<s32>(0, 0)) << c.label;
        // A refused texture is still an object with a reference of its own and has to be dropped.
        t->drop();
    }
    // GL keeps an error until it is read, so this one check after the loop covers all cases.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Native files damaged at random never make the loader read or upload
// outside the file's data (the sanitizers watch the reads; the library
// would fault on uploads past the buffer).
TEST_F(GLTexture, RandomlyDamagedNativeFiles)
{
    // An intact file to start from: 8 x 8 with the levels 8, 4, 2 and 1, hence a count of 3 and
    // four levels of data.
    fixtures::PvrHeader plain;
    plain.width = plain.height = 8;
    plain.mipmapCount = 3;
    plain.flags = 18;
    const uint8_t texel[4] = {1, 2, 3, 4};
    fixtures::PvrHeader pvrtc;
    pvrtc.width = pvrtc.height = 16;
    pvrtc.mipmapCount = 1;
    pvrtc.flags = 24 | 0x8000;
    pvrtc.bitsPerPixel = 2;
    const fixtures::Bytes sources[] = {
        fixtures::makeBtex(plain, solidLevels(8, 8, 4, 4, texel)),
        fixtures::makeBtex(pvrtc, fixtures::Bytes(128 + 64, 0x5A)),
    };
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(7u);
    for (const fixtures::Bytes& source : sources) {
        for (int round = 0; round < 120; ++round) {
            fixtures::Bytes damaged = source;
            // Mostly the header: that is where sizes and counts live.
            const int changes = 1 + int(random() % 3);
            // The changed offsets run from 8 to 59, so the first eight bytes stay as they are and
            // the file is still taken for a container. About three values in four are below 40,
            // which keeps many sizes and counts small enough to get past the first checks.
            for (int c = 0; c < changes; ++c)
                damaged[8 + random() % 52] = uint8_t(random() % 4 == 0 ? random() : random() % 40);
            // About one round in four also cuts the file, to between 8 bytes and one less than its
            // full length. This comes after the changes, whose offsets need the full length.
            if (random() % 4 == 0)
                damaged.resize(8 + random() % (damaged.size() - 8));
            // Some damaged files may still describe a usable texture, so validity is not checked;
            // the round passes if building and dropping it does no harm.
            COpenGLESTexture* t = native(damaged);
            t->drop();
        }
    }
    // Reads the error away without judging it, for the same reason.
    glGetError();
}

TEST_F(GLTexture, CreationProblemsAreLogged)
{
    // Pairs a way of making a texture with the validity and the exact log lines expected from it.
    struct Case {
        const char* label;
        // Deferred so that the texture is made only after the round's logger exists; made in the
        // table, its messages would be missed.
        std::function<COpenGLESTexture*()> make;
        bool valid;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no image", [&] { return new COpenGLESTexture(static_cast<IImage*>(nullptr), "t", driver); }, false,
         {"2 No image for OpenGL texture."}},
        {"empty image",
         [&] {
             // This image lives on the stack and is gone when the lambda returns, so afterwards
             // the texture is only asked for its validity and dropped.
             CImage empty(ECF_A8R8G8B8, core::dimension2d<s32>(0, 4));
             return new COpenGLESTexture(&empty, "t", driver);
         },
         false, {"2 Invalid size of image for OpenGL Texture."}},
        {"render target without a framebuffer object",
         [&] { return new COpenGLESTexture(core::dimension2d<s32>(8, 8), "t", driver); }, true, {"2 FBO error"}},
        {"image of a format without a texture format of its own",
         [&] {
             CImage rgba(ECF_R8G8B8A8, core::dimension2d<s32>(2, 2));
             return new COpenGLESTexture(&rgba, "t", driver);
         },
         true, {}},
    };
    for (const Case& c : cases) {
        // A new logger for each case, so lines from one do not show up in the next.
        imagetest::RecordingLogger logger;
        COpenGLESTexture* t = c.make();
        EXPECT_EQ(t->isValid(), c.valid) << c.label;
        // Compares the whole list, so an extra message fails the test as surely as a missing one.
        // Logging does not imply failure: the render target reports an error and is still valid.
        EXPECT_EQ(logger.Lines, c.lines) << c.label;
        t->drop();
    }
}

TEST_F(GLTexture, RenderTargetsCopyTheFrameBuffer)
{
    // The constructor that takes a size instead of an image or file makes a render target.
    COpenGLESTexture* t = new COpenGLESTexture(core::dimension2d<s32>(32, 16), "target", driver);
    ASSERT_TRUE(t->isValid());
    EXPECT_NE(t->getState() & ETS_RENDER_TARGET, 0u);
    EXPECT_EQ(t->getWrapS(), ETW_CLAMP);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // This is the step that copies the frame buffer into the texture, so the clear has to come
    // before it and the lock after it.
    t->unbindRTT();
    const u8* pixels = static_cast<const u8*>(t->lock(true));
    ASSERT_NE(pixels, nullptr);
    u32 word;
    // Row 5, column 7 is texel 167. Its value is opaque blue, the colour the frame buffer was
    // cleared to.
    std::memcpy(&word, pixels + (5 * 32 + 7) * 4, 4);
    EXPECT_EQ(word, 0xFF0000FFu);
    t->unlock();
    t->drop();
}

// A locked render target delivers its top row first on every lock, read-only
// or not; the texture keeps its own row order in between.
TEST_F(GLTexture, RenderTargetLocksKeepTheirOrientation)
{
    COpenGLESTexture* t = new COpenGLESTexture(core::dimension2d<s32>(32, 16), "target", driver);
    ASSERT_TRUE(t->isValid());
    // The frame buffer's lowest 8 rows red, the rest blue.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so this strip is the lower half of the 16-row target. In a
    // block with the top row first it appears as rows 8 to 15.
    glScissor(0, 0, 32, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    t->unbindRTT();
    // The writing lock stands between read-only ones, so a row order upset by it would show in the
    // lock that follows.
    const bool readOnly[4] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        u8* pixels = static_cast<u8*>(t->lock(readOnly[i]));
        ASSERT_NE(pixels, nullptr);
        u32 top, bottom;
        // Row 2 is in the upper, blue half and row 13 in the lower, red half; if the rows came
        // upside down, the two colours would be swapped.
        std::memcpy(&top, pixels + (2 * 32 + 3) * 4, 4);
        std::memcpy(&bottom, pixels + (13 * 32 + 3) * 4, 4);
        EXPECT_EQ(top, 0xFF0000FFu) << "lock " << i;
        EXPECT_EQ(bottom, 0xFFFF0000u) << "lock " << i;
        if (!readOnly[i]) {
            // The lower half turned green reaches the texture when unlocked.
            const u32 green = 0xFF00FF00u;
            // Texels 256 to 511 are rows 8 to 15. The upper half is not written and must go back
            // as it came.
            for (u32 p = 8 * 32; p < 16 * 32; ++p)
                std::memcpy(pixels + p * 4, &green, 4);
        }
        t->unlock();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "unlock " << i;
        if (!readOnly[i]) {
            // A fresh lock, so the green seen here has been to the texture and back.
            pixels = static_cast<u8*>(t->lock(true));
            std::memcpy(&bottom, pixels + (13 * 32 + 3) * 4, 4);
            EXPECT_EQ(bottom, 0xFF00FF00u);
            t->unlock();
            // Make the block red again for the next round.
            pixels = static_cast<u8*>(t->lock(false));
            const u32 red = 0xFFFF0000u;
            for (u32 p = 8 * 32; p < 16 * 32; ++p)
                std::memcpy(pixels + p * 4, &red, 4);
            t->unlock();
        }
    }
    t->drop();
}

} // namespace
