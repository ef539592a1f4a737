// Every loader against files made by the fixture writers: a table of
// (format, depth, variant) with the expected pixels, then hostile files.

#include "BmpWriter.h"
#include "ImageTestSupport.h"
#include "PcxWriter.h"
#include "PngJpegFixtures.h"
#include "PnmWriter.h"
#include "PsdWriter.h"
#include "TgaWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace zoz;
using namespace zoz::video;
using fixtures::Bytes;
using fixtures::Rgba8;
using imagetest::argb;

namespace {

// A 3 x 2 picture (odd width, so rows need padding) whose channels survive
// 5-bit storage unchanged: 0, 132 and 255.
const std::vector<Rgba8> kPicture = {
    {255, 0, 0, 255}, {0, 255, 0, 255},     {0, 0, 255, 255},
    {255, 255, 255, 255}, {132, 132, 0, 255}, {0, 132, 255, 0},
};
// The colours of kPicture's six pixels in order, as 0xRRGGBB without alpha, so an indexed file
// holds the same picture as a true-colour one. 0x848400 is the pixel {132, 132, 0}. A change to
// kPicture has to be repeated here.
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848400, 0x0084FF};
// Pixel i uses palette entry i, so two swapped pixels or a wrong palette lookup shows up as a
// wrong colour.
const std::vector<uint8_t> kIndices = {0, 1, 2, 3, 4, 5};

// What a loader yields for kPicture: with the alpha kept, or opaque.
std::vector<uint32_t> expectedPicture(bool keepAlpha)
{
    std::vector<uint32_t> out;
    for (const Rgba8& p : kPicture)
        out.push_back(argb(keepAlpha ? p.a : 255, p.r, p.g, p.b));
    return out;
}

// Packs a pixel as one alpha bit and three 5-bit channels. Alpha counts as set from 128 up. The
// pixel {132, 132, 0, 255} gives 0x8000 | 16 << 10 | 16 << 5 = 0xC200, and 16 widens back to 132
// (16 * 8 + 16 / 4).
uint16_t to1555(const Rgba8& p)
{
    return uint16_t((p.a >= 128 ? 0x8000 : 0) | ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3));
}

// Interleaved samples, top row first: 18 bytes without alpha, 24 with it. The flag has to agree
// with the colour type given to makePng: true goes with type 6 (RGBA), false with the RGB files,
// since nothing in the bytes tells the two apart.
Bytes pngSamples(bool alpha)
{
    Bytes s;
    for (const Rgba8& p : kPicture) {
        s.push_back(p.r);
        s.push_back(p.g);
        s.push_back(p.b);
        if (alpha)
            s.push_back(p.a);
    }
    return s;
}

// One row of the table. The file is built by make only when the test runs, not when the table is
// set up. The label also becomes the test's name, so two labels must still differ once their
// spaces and punctuation are turned into underscores.
struct LoaderCase {
    const char* label;
    std::function<Bytes()> make;
    IImageLoader* (*create)();
    ECOLOR_FORMAT format;
    bool keepAlpha;
};

// Describes kPicture at a given depth and fills only the member that depth draws on: indices and
// palette up to 8 bits, packed words at 16, full pixels above that.
fixtures::BmpImage bmpOf(int bpp)
{
    fixtures::BmpImage b;
    b.width = 3;
    b.height = 2;
    b.bpp = bpp;
    if (bpp <= 8) {
        b.indices = kIndices;
        b.palette = kPalette;
        // At 4 and 8 bits the palette is padded with black to its full 16 or 256 entries. At 1 bit
        // it stays at six. Tests that want a short palette shrink it after this call.
        if (bpp == 4)
            b.palette.resize(16, 0);
        if (bpp == 8)
            b.palette.resize(256, 0);
    } else if (bpp == 16) {
        // The alpha bit goes into the words here, which is why the "bmp 16" row expects the last
        // pixel to be transparent while the palette depths expect it opaque.
        for (const Rgba8& p : kPicture)
            b.words.push_back(to1555(p));
    } else {
        b.pixels = kPicture;
    }
    return b;
}

// Type 2 is raw true colour, 10 its run-length form and 1 the colour-mapped kind, which the
// refusal tests use. The picture is the same for each combination of origin and direction, so a
// loader that ignores either flag returns it flipped or mirrored.
Bytes tga(int type, int depth, bool top, bool rightToLeft = false)
{
    fixtures::TgaOptions o;
    o.imageType = type;
    o.depth = depth;
    o.topOrigin = top;
    o.rightToLeft = rightToLeft;
    // Three bytes of image ID stand between the header and the pixels. A loader that took the
    // pixels to start right at byte 18 would read all of them shifted by one 24-bit pixel.
    o.idLength = 3;
    return fixtures::makeTga(3, 2, kPicture, o);
}

// Each row encodes kPicture, so the rows differ only in the colour format they expect and in
// whether alpha survives. Indexed BMP and PCX files come out as A1R5G5B5, which the picture's
// colours pass through without loss.
const LoaderCase kCases[] = {
    {"tga raw 16 bottom", [] { return tga(2, 16, false); }, createImageLoaderTGA, ECF_A1R5G5B5, true},
    {"tga raw 16 top", [] { return tga(2, 16, true); }, createImageLoaderTGA, ECF_A1R5G5B5, true},
    {"tga raw 24 bottom", [] { return tga(2, 24, false); }, createImageLoaderTGA, ECF_R8G8B8, false},
    {"tga raw 24 top", [] { return tga(2, 24, true); }, createImageLoaderTGA, ECF_R8G8B8, false},
    {"tga raw 32 bottom", [] { return tga(2, 32, false); }, createImageLoaderTGA, ECF_A8R8G8B8, true},
    {"tga raw 32 top", [] { return tga(2, 32, true); }, createImageLoaderTGA, ECF_A8R8G8B8, true},
    {"tga raw 24 right to left bottom", [] { return tga(2, 24, false, true); }, createImageLoaderTGA, ECF_R8G8B8, false},
    {"tga raw 16 right to left top", [] { return tga(2, 16, true, true); }, createImageLoaderTGA, ECF_A1R5G5B5, true},
    {"tga rle 32 right to left top", [] { return tga(10, 32, true, true); }, createImageLoaderTGA, ECF_A8R8G8B8, true},
    {"tga rle 16", [] { return tga(10, 16, false); }, createImageLoaderTGA, ECF_A1R5G5B5, true},
    {"tga rle 24", [] { return tga(10, 24, true); }, createImageLoaderTGA, ECF_R8G8B8, false},
    {"tga rle 32", [] { return tga(10, 32, false); }, createImageLoaderTGA, ECF_A8R8G8B8, true},
    {"tga colour map skipped",
     [] {
         // The pixels are true colour although a colour map of four entries is present. The loader
         // has to step over the map using the lengths in the header, or the map's bytes would be
         // taken for pixels.
         fixtures::TgaOptions o;
         o.colorMapLength = 4;
         return fixtures::makeTga(3, 2, kPicture, o);
     },
     createImageLoaderTGA, ECF_R8G8B8, false},
    {"bmp 4", [] { return fixtures::makeBmp(bmpOf(4)); }, createImageLoaderBMP, ECF_A1R5G5B5, false},
    {"bmp 8", [] { return fixtures::makeBmp(bmpOf(8)); }, createImageLoaderBMP, ECF_A1R5G5B5, false},
    {"bmp 16", [] { return fixtures::makeBmp(bmpOf(16)); }, createImageLoaderBMP, ECF_A1R5G5B5, true},
    {"bmp 24", [] { return fixtures::makeBmp(bmpOf(24)); }, createImageLoaderBMP, ECF_R8G8B8, false},
    {"bmp 32", [] { return fixtures::makeBmp(bmpOf(32)); }, createImageLoaderBMP, ECF_A8R8G8B8, true},
    {"bmp rle8",
     [] {
         fixtures::BmpOptions o;
         // Compression 1 is BMP's 8-bit run-length coding and 2, in the next row, the 4-bit one.
         // Each has to be paired with bmpOf of the same depth.
         o.compression = 1;
         return fixtures::makeBmp(bmpOf(8), o);
     },
     createImageLoaderBMP, ECF_A1R5G5B5, false},
    {"bmp rle4",
     [] {
         fixtures::BmpOptions o;
         o.compression = 2;
         return fixtures::makeBmp(bmpOf(4), o);
     },
     createImageLoaderBMP, ECF_A1R5G5B5, false},
    {"bmp 24 data size 0",
     [] {
         fixtures::BmpOptions o;
         // BMP allows a data size of 0 for uncompressed files, so the loader has to work the size
         // out from the width, height and depth: two rows of 9 bytes padded to 12 make 24.
         o.zeroDataSize = true;
         return fixtures::makeBmp(bmpOf(24), o);
     },
     createImageLoaderBMP, ECF_R8G8B8, false},
    {"png rgb", [] { return fixtures::makePng(3, 2, pngSamples(false), fixtures::PngOptions()); },
     createImageLoaderPNG, ECF_R8G8B8, false},
    {"png rgba",
     [] {
         fixtures::PngOptions o;
         o.colorType = 6;
         return fixtures::makePng(3, 2, pngSamples(true), o);
     },
     createImageLoaderPNG, ECF_A8R8G8B8, true},
    {"png palette with transparency",
     [] {
         fixtures::PngOptions o;
         o.colorType = 3;
         o.palette = kPalette;
         // One alpha value per palette entry. Only entry 5 is transparent, and only the last pixel
         // uses it, which matches the alpha of 0 in kPicture.
         o.trns = {255, 255, 255, 255, 255, 0};
         return fixtures::makePng(3, 2, Bytes(kIndices.begin(), kIndices.end()), o);
     },
     createImageLoaderPNG, ECF_A8R8G8B8, true},
    {"png rgb with a transparent key",
     [] {
         // The samples carry no alpha of their own. The key alone turns the result into A8R8G8B8
         // and makes the one matching pixel transparent.
         fixtures::PngOptions o;
         o.trns = {0, 132, 255}; // the colour of the last pixel, the only one with alpha 0
         return fixtures::makePng(3, 2, pngSamples(false), o);
     },
     createImageLoaderPNG, ECF_A8R8G8B8, true},
    {"png rgb interlaced",
     [] {
         fixtures::PngOptions o;
         // At 3 x 2 the seven interlace passes are uneven: pass 1 holds pixel 0,0, pass 4 holds
         // 2,0, pass 6 holds 1,0 and pass 7 the whole second row, while passes 2, 3 and 5 are
         // empty. The decoder has to cope with passes that have no pixels.
         o.interlace = true;
         return fixtures::makePng(3, 2, pngSamples(false), o);
     },
     createImageLoaderPNG, ECF_R8G8B8, false},
    {"png rgba interlaced",
     [] {
         fixtures::PngOptions o;
         o.colorType = 6;
         o.interlace = true;
         return fixtures::makePng(3, 2, pngSamples(true), o);
     },
     createImageLoaderPNG, ECF_A8R8G8B8, true},
    {"pcx 8", [] { return fixtures::makePcx(3, 2, kIndices, kPalette, {}); }, createImageLoaderPCX, ECF_A1R5G5B5,
     false},
    {"pcx 24",
     [] {
         // True colour takes its pixels from the fifth argument and leaves indices and palette
         // empty, the reverse of the 8-bit row above.
         fixtures::PcxOptions o;
         o.bitsPerPixel = 24;
         return fixtures::makePcx(3, 2, {}, {}, kPicture, o);
     },
     createImageLoaderPCX, ECF_R8G8B8, false},
    {"psd raw 3 channels", [] { return fixtures::makePsd(3, 2, kPicture); }, createImageLoaderPSD, ECF_A8R8G8B8,
     false},
    {"psd raw 4 channels (alpha plane not read)",
     [] {
         // Four raw channels still give opaque pixels, whereas the run-length file with four
         // channels below keeps its alpha. The two rows pin that difference, so making the paths
         // alike means changing an expectation here.
         fixtures::PsdOptions o;
         o.channels = 4;
         return fixtures::makePsd(3, 2, kPicture, o);
     },
     createImageLoaderPSD, ECF_A8R8G8B8, false},
    {"psd rle 3 channels",
     [] {
         fixtures::PsdOptions o;
         o.rle = true;
         return fixtures::makePsd(3, 2, kPicture, o);
     },
     createImageLoaderPSD, ECF_A8R8G8B8, false},
    {"psd rle 4 channels",
     [] {
         fixtures::PsdOptions o;
         o.rle = true;
         o.channels = 4;
         // A colour mode section of 5 bytes moves everything behind it to an odd offset, so the
         // loader must follow the length it reads and not count on a fixed position or on
         // alignment.
         o.colorModeDataLength = 5;
         return fixtures::makePsd(3, 2, kPicture, o);
     },
     createImageLoaderPSD, ECF_A8R8G8B8, true},
    {"ppm P3", [] { return fixtures::makePnm(3, 3, 2, kPicture); }, createImageLoaderPPM, ECF_A8R8G8B8, false},
    {"ppm P6", [] { return fixtures::makePnm(6, 3, 2, kPicture); }, createImageLoaderPPM, ECF_A8R8G8B8, false},
};

// Holds no state; it is there to hand a LoaderCase to the parameterised test.
class LoaderTable : public ::testing::TestWithParam<LoaderCase> {};

// Builds the file, loads it and compares format, size and all six pixels with kPicture. A wrong
// format is only reported, but a null image or a wrong size ends the test, because the pixel reads
// below would then go through a null pointer or outside the image.
TEST_P(LoaderTable, LoadsThePicture)
{
    const LoaderCase& c = GetParam();
    IImage* image = imagetest::load(c.create, c.make(), "picture");
    ASSERT_NE(image, nullptr) << c.label;
    EXPECT_EQ(image->getColorFormat(), c.format) << c.label;
    ASSERT_EQ(image->getDimension(), core::dimension2d<s32>(3, 2)) << c.label;
    const std::vector<uint32_t> expected = expectedPicture(c.keepAlpha);
    // The list index unfolds into column i % 3 and row i / 3: i = 4 is pixel 1,1, the {132, 132,
    // 0} one. Row 0 is the top whatever order the file stored its rows in.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(imagetest::argbAt(image, i % 3, i / 3), expected[size_t(i)])
            << c.label << " pixel " << i % 3 << "," << i / 3 << std::hex;
    image->drop();
}

INSTANTIATE_TEST_SUITE_P(Formats, LoaderTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoaderCase>& i) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "tga raw 16 bottom" becomes tga_raw_16_bottom. The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string s = i.param.label;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// Grey forms: P2 and P5 take the red channel as grey.
TEST(ImageLoaderPPM, GreyAndBitForms)
{
    // The last two pixels have red alone, so the 200 in {200, 0, 0} has to come back in all three
    // channels. An average of the channels would give 66 and fail.
    const std::vector<Rgba8> pic = {{0, 0, 0, 255}, {10, 10, 10, 255}, {200, 0, 0, 255}, {255, 0, 0, 255}};
    for (int kind : {2, 5}) {
        IImage* image = imagetest::load(createImageLoaderPPM, fixtures::makePnm(kind, 2, 2, pic), "g.pgm");
        ASSERT_NE(image, nullptr) << kind;
        // The first sample is 0 and the second 10 (a white-space byte value
        // in the binary form, which must still be read as a sample).
        EXPECT_EQ(imagetest::argbAt(image, 0, 0), argb(255, 0, 0, 0)) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 1, 0), argb(255, 10, 10, 10)) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 0, 1), argb(255, 200, 200, 200)) << kind;
        image->drop();
    }
    // P1/P4: a set bit is a black pixel (0x8000, opaque black), a clear bit white (0xFFFF).
    std::vector<Rgba8> bits(20, Rgba8{255, 255, 255, 255});
    // Ten pixels a row, so 0, 9 and 12 are the pixels 0,0, 9,0 and 2,1. In the binary form a row
    // takes two bytes with six unused bits: pixel 9 tests the second byte, and 2,1 tests that a
    // new row starts on a new byte.
    bits[0] = bits[9] = bits[12] = Rgba8{0, 0, 0, 255};
    // Kind 1 spells the bits as text and kind 4 packs them eight to a byte; both must give the
    // same image.
    for (int kind : {1, 4}) {
        IImage* image = imagetest::load(createImageLoaderPPM, fixtures::makePnm(kind, 10, 2, bits), "b.pbm");
        ASSERT_NE(image, nullptr) << kind;
        EXPECT_EQ(image->getColorFormat(), ECF_A1R5G5B5);
        EXPECT_EQ(imagetest::argbAt(image, 0, 0), 0xFF000000u) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 1, 0), 0xFFFFFFFFu) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 9, 0), 0xFF000000u) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 2, 1), 0xFF000000u) << kind;
        EXPECT_EQ(imagetest::argbAt(image, 3, 1), 0xFFFFFFFFu) << kind;
        image->drop();
    }
}

TEST(ImageLoaderPCX, HeaderBytesAndRuns)
{
    // Three pixels of index 0x55 in a row of 4 bytes: the data is the run 0xC3 0x55, then 0x00.
    std::vector<uint32_t> palette(256, 0xFF0000);
    // Only entry 0x55 is green and the other 255 are red, so an index that went wrong cannot pass
    // for the right one.
    palette[0x55] = 0x00FF00;
    struct Case {
        int manufacturer, encoding;
        bool loads;
    };
    const Case cases[] = {
        {10, 1, true},
        {10, 0, true}, // the encoding byte alone does not refuse
        {5, 1, true},  // nor the manufacturer alone
        {5, 0, false},
    };
    for (const Case& c : cases) {
        fixtures::PcxOptions o;
        o.manufacturer = c.manufacturer;
        o.encoding = c.encoding;
        const Bytes file = fixtures::makePcx(3, 1, {0x55, 0x55, 0x55}, palette, {}, o);
        // Checks the fixture before the loader is tried: the data starts after the 128-byte
        // header, and 0xC3 is the run mark 0xC0 plus a count of 3. Without this a change in the
        // writer could leave the run untested.
        ASSERT_EQ(file[128], 0xC3);
        ASSERT_EQ(file[129], 0x55);
        IImage* image = imagetest::load(createImageLoaderPCX, file, "runs.pcx");
        EXPECT_EQ(image != nullptr, c.loads) << c.manufacturer << " " << c.encoding;
        if (!image)
            continue;
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(imagetest::argbAt(image, x, 0), argb(255, 0, 255, 0)) << x;
        image->drop();
    }
}

// What each loader logs when it refuses a file, with the level in front.
TEST(ImageLoaderMessages, RefusalsAreLogged)
{
    // One refused file and the whole log it must cause. An empty list means the loader turns the
    // file down silently.
    struct Case {
        const char* label;
        std::function<Bytes()> make;
        IImageLoader* (*create)();
        std::vector<std::string> lines;
    };
    // Most files here are valid ones with a single header byte changed, so only one reason for
    // refusal is left. In a BMP, byte 28 is the bit count and byte 30 the compression; in a PSD,
    // byte 5 is the low byte of the big-endian version. The expected text is the level, the
    // message and, after the bar, the name "f" given to load below; some messages come without the
    // name.
    const Case cases[] = {
        {"tga colour-mapped", [] { return tga(1, 24, false); }, createImageLoaderTGA,
         {"2 Unsupported TGA file type | f"}},
        {"tga depth 8", [] { Bytes b = fixtures::makeTgaHeader(2, 2, 2, 8, 0); b.resize(b.size() + 4); return b; },
         createImageLoaderTGA, {"2 Unsupported TGA format | f"}},
        {"bmp compression 3", [] { Bytes f = fixtures::makeBmp(bmpOf(24)); f[30] = 3; return f; },
         createImageLoaderBMP, {"2 Compression mode not supported."}},
        {"bmp 2 bits", [] { Bytes f = fixtures::makeBmp(bmpOf(24)); f[28] = 2; return f; }, createImageLoaderBMP, {}},
        {"bmp bad magic", [] { Bytes b = fixtures::makeBmp(bmpOf(24)); b[0] = 'X'; return b; }, createImageLoaderBMP,
         {}},
        {"png too short", [] { return Bytes{0x89, 'P', 'N'}; }, createImageLoaderPNG,
         {"2 LOAD PNG: can't read file\n | f"}},
        {"png bad magic",
         [] {
             Bytes b = fixtures::makePng(3, 2, pngSamples(false), fixtures::PngOptions());
             b[1] = 'X';
             return b;
         },
         createImageLoaderPNG, {"2 LOAD PNG: not really a png\n | f"}},
        {"pcx 4 bits",
         [] {
             fixtures::PcxOptions o;
             o.bitsPerPixel = 4;
             return fixtures::makePcx(3, 2, kIndices, kPalette, {}, o);
         },
         createImageLoaderPCX, {"1 Unsupported bits per pixel in PCX file. | f"}},
        {"psd bad signature", [] { Bytes b = fixtures::makePsd(3, 2, kPicture); b[0] = 'X'; return b; },
         createImageLoaderPSD, {}},
        {"psd version 2", [] { Bytes b = fixtures::makePsd(3, 2, kPicture); b[5] = 2; return b; }, createImageLoaderPSD,
         {"2 Unsupported PSD file version | f"}},
        {"psd 16 bits",
         [] {
             fixtures::PsdOptions o;
             o.depth = 16;
             return fixtures::makePsd(3, 2, kPicture, o);
         },
         createImageLoaderPSD, {"2 Unsupported PSD color mode or depth.\n | f"}},
        {"psd grey mode",
         [] {
             fixtures::PsdOptions o;
             // Mode 1 is greyscale; the PSD rows of the table above are RGB.
             o.colorMode = 1;
             return fixtures::makePsd(3, 2, kPicture, o);
         },
         createImageLoaderPSD, {"2 Unsupported PSD color mode or depth.\n | f"}},
        {"psd compression 2",
         [] {
             // The compression word follows the 26-byte header and three empty sections.
             Bytes b = fixtures::makePsd(3, 2, kPicture);
             // Each empty section is just its 4-byte length, hence 12. The word is big-endian, so
             // the added 1 picks its low byte and the value becomes 2, neither raw (0) nor
             // run-length (1).
             b[26 + 12 + 1] = 2;
             return b;
         },
         createImageLoaderPSD, {"2 Unsupported psd compression mode.\n | f"}},
        {"psd first section past the end",
         [] {
             Bytes b = fixtures::makePsd(3, 2, kPicture);
             // The high byte of the first section's big-endian length, which becomes 0x7F000000:
             // huge, yet still positive as a signed 32-bit number, so a test for negative lengths
             // alone would not stop it.
             b[26] = 0x7F;
             return b;
         },
         createImageLoaderPSD, {"2 Error seeking file pos to image resources.\n | f"}},
        {"psd third section past the end",
         [] {
             Bytes b = fixtures::makePsd(3, 2, kPicture);
             // The first two lengths take 8 bytes, so this is the high byte of the third. The
             // loader gets through two good sections first and has to report a different message
             // than in the case above.
             b[26 + 8] = 0x7F;
             return b;
         },
         createImageLoaderPSD, {"2 Error seeking file pos to image data section.\n | f"}},
        {"ppm bad magic", [] { Bytes b = fixtures::makePnm(6, 3, 2, kPicture); b[1] = '7'; return b; },
         createImageLoaderPPM, {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, in place before the load, so that the comparison below
        // sees the lines of this file alone.
        imagetest::RecordingLogger logger;
        IImage* image = imagetest::load(c.create, c.make(), "f");
        EXPECT_EQ(image, nullptr) << c.label;
        if (image)
            image->drop();
        // The lists are compared whole: an extra line, a missing one or another order fails as
        // much as a changed text.
        EXPECT_EQ(logger.Lines, c.lines) << c.label;
    }
}

TEST(ImageLoaderBMP, OneBitRowsOfTenPixels)
{
    fixtures::BmpImage b;
    b.width = 10;
    b.height = 2;
    b.bpp = 1;
    b.palette = {0x000000, 0xFFFFFF};
    b.indices.assign(20, 0);
    // Index 1 is white. In rows of ten pixels, entries 1, 9 and 10 are the pixels 1,0, 9,0 and
    // 0,1. Pixel 9 lies in the second byte of its row, and 0,1 is found only if the two data bytes
    // are followed by two of padding, as BMP rows fill multiples of 4 bytes.
    b.indices[1] = b.indices[9] = b.indices[10] = 1;
    IImage* image = imagetest::load(createImageLoaderBMP, fixtures::makeBmp(b), "one.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), 0xFF000000u);
    EXPECT_EQ(imagetest::argbAt(image, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(imagetest::argbAt(image, 9, 0), 0xFFFFFFFFu);
    EXPECT_EQ(imagetest::argbAt(image, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(imagetest::argbAt(image, 1, 1), 0xFF000000u);
    image->drop();
}

TEST(ImageLoaderBMP, RunLengthEscapes)
{
    // 8-bit: a delta, an absolute run of three (odd: one pad byte) and a plain run.
    fixtures::BmpImage b = bmpOf(8);
    // The size changes but the indices from bmpOf do not; the coded bytes come from rawData
    // further down.
    b.width = 4;
    b.height = 2;
    // A zero first byte opens an escape: a second byte of 0 ends the line, 1 ends the bitmap, 2 is
    // a delta, and 3 or more is that many literal pixels. The pad byte after the three literals
    // keeps the next code at an even offset; read as a code itself, it would put the rest of the
    // stream out of step.
    const Bytes rle = {0x00, 0x03, 1, 2, 3, 0x00,  // bottom row: absolute 1 2 3 + pad
                       0x00, 0x02, 0x01, 0x01,     // delta: one right, one up
                       0x02, 0x04,                 // two pixels of index 4 at x 2..3 of the top row
                       0x00, 0x01};
    fixtures::BmpOptions o;
    o.compression = 1;
    // Only a pointer is stored, so the bytes have to live until makeBmp has run.
    o.rawData = &rle;
    IImage* image = imagetest::load(createImageLoaderBMP, fixtures::makeBmp(b, o), "rle.bmp");
    ASSERT_NE(image, nullptr);
    // The first coded row is the bottom one, which is y = 1 in the loaded image. Its literals 1,
    // 2, 3 give green at x 0 and white at x 2.
    EXPECT_EQ(imagetest::argbAt(image, 0, 1), argb(255, 0, 255, 0));
    EXPECT_EQ(imagetest::argbAt(image, 2, 1), argb(255, 255, 255, 255));
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), argb(255, 255, 0, 0)) << "unreached pixels are palette index 0";
    image->drop();

    // 4-bit: a run alternating nibbles, then an absolute run of 3 nibbles.
    fixtures::BmpImage f = bmpOf(4);
    f.width = 5;
    f.height = 1;
    // 0x02 0x12 is two pixels from alternating nibbles, 1 and 2. 0x00 0x03 announces three literal
    // nibbles, 3, 4 and 5, taken from 0x34 0x50 with the last nibble unused. Those two bytes are
    // already an even number, so no pad byte follows and 0x00 0x01 ends the bitmap: 1 2 3 4 5.
    const Bytes rle4 = {0x02, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x01};
    fixtures::BmpOptions o4;
    o4.compression = 2;
    o4.rawData = &rle4;
    image = imagetest::load(createImageLoaderBMP, fixtures::makeBmp(f, o4), "rle4.bmp");
    ASSERT_NE(image, nullptr);
    // The entries of kPalette written out as opaque pixels, so the expectation does not rest on
    // the loader's own palette conversion.
    const uint32_t pal[6] = {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255),
                             argb(255, 255, 255, 255), argb(255, 132, 132, 0), argb(255, 0, 132, 255)};
    const int want[5] = {1, 2, 3, 4, 5};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(imagetest::argbAt(image, x, 0), pal[want[x]]) << x;
    image->drop();
}

} // namespace

namespace bmprows {

// Uncompressed rows of eight pixels and more, and a data size field that
// ends before the rows do: what the field does not cover reads as zero,
// also when it ends inside a row.
TEST(ImageLoaderBMP, DataSizeShorterThanTheRows)
{
    const int width = 11, height = 3, stride = 36; // 33 bytes of pixels and 3 of padding a row
    fixtures::BmpImage b;
    b.width = width;
    b.height = height;
    b.bpp = 24;
    // Red wraps past 255 from pixel 26 on, which does no harm. Green runs from 255 down to 31 and
    // so is never 0, which means a pixel that was read cannot be mistaken for the black of one
    // that was not.
    for (int i = 0; i < width * height; ++i)
        b.pixels.push_back({uint8_t(10 * i), uint8_t(255 - 7 * i), uint8_t(3 * i + 1), 255});
    const struct {
        const char* label;
        uint32_t dataSize; // 0: the field as written
    } cases[] = {{"all rows", 0}, {"the bottom row only", 36}, {"four pixels of the bottom row", 12}};
    for (const auto& c : cases) {
        Bytes file = fixtures::makeBmp(b);
        // The data size field is at offset 34. It is changed after writing, so the file still
        // holds all 108 bytes of rows and only the header says less.
        if (c.dataSize)
            fixtures::setLE32(file, 34, c.dataSize);
        const int covered = c.dataSize ? int(c.dataSize) : stride * height;
        IImage* image = imagetest::load(createImageLoaderBMP, file, "rows.bmp");
        ASSERT_NE(image, nullptr) << c.label;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Stored rows run from the bottom image row up.
                const bool read = (height - 1 - y) * stride + 3 * x + 3 <= covered;
                const Rgba8& p = b.pixels[size_t(y * width + x)];
                EXPECT_EQ(imagetest::argbAt(image, x, y), read ? argb(255, p.r, p.g, p.b) : argb(255, 0, 0, 0))
                    << c.label << ", pixel " << x << "," << y;
            }
        image->drop();
    }
}

} // namespace bmprows

namespace {

TEST(ImageLoaderTGA, RunPacketRepeatsOnePixel)
{
    // Type 10, four pixels by one, 24 bits; descriptor bit 0x20 puts the origin at the top.
    Bytes file = fixtures::makeTgaHeader(10, 4, 1, 24, 0x20);
    // The high bit marks a run and the low seven bits hold the count less one, so 0x83 is four
    // pixels. The colour follows as blue, green, red, hence 10, 20, 30 in the check below.
    const Bytes packet = {0x83, 30, 20, 10};
    fixtures::putBytes(file, packet);
    IImage* image = imagetest::load(createImageLoaderTGA, file, "run.tga");
    ASSERT_NE(image, nullptr);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(imagetest::argbAt(image, x, 0), argb(255, 10, 20, 30));
    image->drop();
}

TEST(ImageLoaderPNG, GreyTwoBitAndSixteenBit)
{
    fixtures::PngOptions o;
    // Colour type 0 is grey. 0x1B is 00 01 10 11 in binary, leftmost pixel first. Two bits are
    // spread over the full range by a factor of 85: 1 becomes 85 and 3 becomes 255, and the result
    // is still stored as RGB.
    o.colorType = 0;
    o.bitDepth = 2;
    // Four 2-bit samples 0, 1, 2, 3 in one byte.
    IImage* image = imagetest::load(createImageLoaderPNG, fixtures::makePng(4, 1, Bytes{0x1B}, o), "g.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), argb(255, 0, 0, 0));
    EXPECT_EQ(imagetest::argbAt(image, 1, 0), argb(255, 85, 85, 85));
    EXPECT_EQ(imagetest::argbAt(image, 3, 0), argb(255, 255, 255, 255));
    image->drop();

    fixtures::PngOptions rgb16;
    rgb16.bitDepth = 16;
    // The key is given at the full 16 bits and equals the first pixel, 0x1234, 0, 0, which must
    // come out with alpha 0. The second pixel does not match and stays opaque. The stored channels
    // keep the high byte of each sample: 0x12 from 0x1234, 0xAB from 0xABCD.
    rgb16.trns = {0x1234, 0, 0};
    image = imagetest::load(createImageLoaderPNG,
                            fixtures::makePng(2, 1, Bytes{0x12, 0x34, 0, 0, 0, 0, 0xAB, 0xCD, 0xFF, 0xFF, 0, 0}, rgb16),
                            "c.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8) << "a transparency chunk brings alpha";
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), argb(0, 0x12, 0, 0));
    EXPECT_EQ(imagetest::argbAt(image, 1, 0), argb(255, 0xAB, 0xFF, 0));
    image->drop();
}

TEST(ImageLoaderJPG, DecodesNearTheColours)
{
    std::vector<Rgba8> pic(16 * 16, Rgba8{200, 40, 40, 255});
    // The first 128 pixels, rows 0 to 7, turn blue and the lower half stays red.
    for (int i = 0; i < 16 * 8; ++i)
        pic[size_t(i)] = Rgba8{30, 60, 220, 255};
    const Bytes jpeg = fixtures::makeJpeg(16, 16, pic);
    IImage* image = imagetest::load(createImageLoaderJPG, jpeg, "a.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
    // JPEG is lossy, so the colours are compared within 12 steps, at rows 2 and 13, well away from
    // the edge at row 8 where the two halves may bleed into each other.
    const SColor top = image->getPixel(4, 2), bottom = image->getPixel(4, 13);
    EXPECT_NEAR(int(top.getRed()), 30, 12);
    EXPECT_NEAR(int(top.getBlue()), 220, 12);
    EXPECT_NEAR(int(bottom.getRed()), 200, 12);
    EXPECT_NEAR(int(bottom.getGreen()), 40, 12);
    image->drop();
}

TEST(ImageLoaderJPG, ProgressiveFiles)
{
    std::vector<Rgba8> pic(24 * 16, Rgba8{40, 200, 90, 255});
    // Kept as a variable because its frame size is overwritten further down.
    Bytes jpeg = fixtures::makeJpeg(24, 16, pic, 90, true);
    IImage* image = imagetest::load(createImageLoaderJPG, jpeg, "p.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(24, 16));
    EXPECT_NEAR(int(image->getPixel(20, 10).getGreen()), 200, 12);
    image->drop();

    // A few hundred bytes that claim 65,500 x 65,500: refused as soon as the
    // header is read, before libjpeg sets up buffers for that size.
    ASSERT_TRUE(fixtures::setJpegFrameSize(jpeg, 65500, 65500));
    // Keeps the case honest: the file has to be tiny next to the size it claims. 65,500 is also
    // the largest side libjpeg itself accepts, so the refusal cannot be left to the library's own
    // limit.
    ASSERT_LT(jpeg.size(), 1000u);
    imagetest::RecordingLogger log;
    EXPECT_EQ(imagetest::load(createImageLoaderJPG, jpeg, "bomb.jpg"), nullptr);
    // Exactly one line: the refusal has to be reported, and only once.
    EXPECT_EQ(log.Lines.size(), 1u);
}

// An 8-bit PCX header of the size with one plane, followed by `dataBytes` of full runs.
Bytes pcxClaiming(int width, int height, size_t dataBytes)
{
    // Borrows a valid header from a 1 x 1 file, then cuts off the data and palette behind byte
    // 128, so that the fields set below are the only ones that change.
    Bytes b = fixtures::makePcx(1, 1, {0}, {0xFFFFFF}, {});
    b.resize(128);
    // PCX stores the last column and row, not the size, low byte first: a width of 8000 is written
    // as 7999 = 0x1F3F, so 0x3F and then 0x1F.
    b[8] = uint8_t((width - 1) & 0xFF);
    b[9] = uint8_t((width - 1) >> 8);
    b[10] = uint8_t((height - 1) & 0xFF);
    b[11] = uint8_t((height - 1) >> 8);
    b[65] = 1;
    // Bytes per line. With one plane of 8 bits this equals the width, and the row is not rounded
    // up to an even length.
    b[66] = uint8_t(width & 0xFF);
    b[67] = uint8_t(width >> 8);
    // 0xFF is the run mark 0xC0 plus 63, the longest run there is, followed by its value. Four
    // bytes thus give 126 pixels: a row of 126 can just be filled, one of 127 cannot. An odd
    // dataBytes would end on a run without its value.
    for (size_t i = 0; i < dataBytes; ++i)
        b.push_back(i % 2 == 0 ? 0xFF : 0x07);
    return b;
}

// A short header that claims a large image whose data is not in the file is
// refused before the pixels are allocated; for run-length data, when even
// the best ratio of the format could not fill the image. A file that just
// holds enough data still loads.
TEST(ImageLoaderHostile, DataThatCannotFillTheImage)
{
    struct Case {
        const char* label;
        std::function<Bytes()> make;
        IImageLoader* (*create)();
        bool loads;
    };
    // Keeps the 54 header bytes of a real 24-bit file and changes size, depth and compression,
    // followed by zeros as data. Raw 3 x 2 rows are 9 bytes padded to 12, so 21 bytes are enough
    // when the last padding is missing and 20 are not. For 8-bit runs, two bytes give at most 255
    // pixels, so 255 x 2 needs four.
    const auto bmpHeader = [](int width, int height, int bpp, int compression, size_t dataBytes) {
        fixtures::BmpImage img = bmpOf(24);
        Bytes b = fixtures::makeBmp(img);
        b.resize(54);
        fixtures::Bytes v;
        fixtures::putLE32(v, uint32_t(width));
        fixtures::putLE32(v, uint32_t(height));
        // Width and height are neighbours at offsets 18 and 22, so one copy of eight bytes sets
        // both.
        std::copy(v.begin(), v.end(), b.begin() + 18);
        b[28] = uint8_t(bpp);
        b[30] = uint8_t(compression);
        b.resize(54 + dataBytes, 0);
        return b;
    };
    // Run-length TGA of 32-bit pixels made of full runs (0xFF: 128 pixels).
    const auto tgaRuns = [](int width, int height, int runs) {
        // Two full runs make 256 pixels, exactly 128 x 2; at 129 x 2 the image needs 258 and must
        // be refused.
        Bytes b = fixtures::makeTgaHeader(10, width, height, 32, 0x20);
        for (int i = 0; i < runs; ++i)
            fixtures::putBytes(b, Bytes{0xFF, 1, 2, 3, 4});
        return b;
    };
    const auto psd = [](int width, int height, bool rle, size_t dataBytes) {
        fixtures::PsdOptions o;
        o.rle = rle;
        Bytes b = fixtures::makePsd(1, 1, {Rgba8{1, 2, 3, 255}}, o);
        // Keeps the 26-byte header, three empty section lengths and the compression word, and
        // drops the pixels.
        b.resize(26 + 12 + 2);
        fixtures::Bytes v;
        // PSD stores the height before the width, both big-endian, from offset 14. BMP above has
        // them the other way round and little-endian.
        fixtures::putBE32(v, uint32_t(height));
        fixtures::putBE32(v, uint32_t(width));
        std::copy(v.begin(), v.end(), b.begin() + 14);
        b.resize(b.size() + dataBytes, 0);
        return b;
    };
    // Apart from the 8000 x 8000 claims, the rows come in pairs on either side of a limit, so a
    // check that is off by one in either direction fails. A 4 x 2 PSD in three planes needs 24
    // bytes and must be refused with 23. The makers capture the helpers above by reference and may
    // be called only inside this test.
    const Case cases[] = {
        {"bmp raw 24 bit 8000 x 8000", [&] { return bmpHeader(8000, 8000, 24, 0, 16); }, createImageLoaderBMP, false},
        {"bmp rle8 8000 x 8000", [&] { return bmpHeader(8000, 8000, 8, 1, 40); }, createImageLoaderBMP, false},
        {"bmp rle4 8000 x 8000", [&] { return bmpHeader(8000, 8000, 4, 2, 40); }, createImageLoaderBMP, false},
        {"bmp raw rows all there", [&] { return bmpHeader(3, 2, 24, 0, 24); }, createImageLoaderBMP, true},
        {"bmp raw last padding missing", [&] { return bmpHeader(3, 2, 24, 0, 21); }, createImageLoaderBMP, true},
        {"bmp raw a row byte missing", [&] { return bmpHeader(3, 2, 24, 0, 20); }, createImageLoaderBMP, false},
        {"bmp rle8 best ratio", [&] { return bmpHeader(255, 2, 8, 1, 4); }, createImageLoaderBMP, true},
        {"bmp rle8 below best ratio", [&] { return bmpHeader(255, 2, 8, 1, 2); }, createImageLoaderBMP, false},
        {"tga rle 8000 x 8000", [&] { return tgaRuns(8000, 8000, 8); }, createImageLoaderTGA, false},
        {"tga rle best ratio", [&] { return tgaRuns(128, 2, 2); }, createImageLoaderTGA, true},
        {"tga rle below best ratio", [&] { return tgaRuns(129, 2, 2); }, createImageLoaderTGA, false},
        {"tga raw 8000 x 8000", [] { Bytes b = fixtures::makeTgaHeader(2, 8000, 8000, 32, 0); b.resize(200, 0); return b; }, createImageLoaderTGA, false},
        {"psd raw 8000 x 8000", [&] { return psd(8000, 8000, false, 64); }, createImageLoaderPSD, false},
        {"psd raw planes all there", [&] { return psd(4, 2, false, 24); }, createImageLoaderPSD, true},
        {"psd raw a plane short", [&] { return psd(4, 2, false, 23); }, createImageLoaderPSD, false},
        {"psd rle 8000 x 8000", [&] { return psd(8000, 8000, true, 64); }, createImageLoaderPSD, false},
        {"pcx 8000 x 8000", [] { return pcxClaiming(8000, 8000, 64); }, createImageLoaderPCX, false},
        {"pcx best ratio", [] { return pcxClaiming(126, 1, 4); }, createImageLoaderPCX, true},
        {"pcx below best ratio", [] { return pcxClaiming(127, 1, 4); }, createImageLoaderPCX, false},
    };
    for (const Case& c : cases) {
        imagetest::RecordingLogger log;
        IImage* image = imagetest::load(c.create, c.make(), "claims.img");
        // A refusal must also leave exactly one log line. Files that load are not held to any log.
        EXPECT_EQ(image != nullptr, c.loads) << c.label;
        if (image)
            image->drop();
        else
            EXPECT_EQ(log.Lines.size(), 1u) << c.label;
    }
}

// Files that lie about their sizes, counts and offsets are refused or read
// within their bounds; under the sanitizers any overrun fails the test.
TEST(ImageLoaderHostile, RefusedWithoutOverrun)
{
    // With mustRefuse false either outcome passes: the case is there for the memory accesses made
    // on the way, not for the result.
    struct Hostile {
        const char* label;
        std::function<Bytes()> make;
        IImageLoader* (*create)();
        bool mustRefuse;
    };
    // Some numbers behind the one-line rows: a BMP width of 0xFFFFFFFD is -3 as a signed number,
    // and the PSD row patched at byte 40 has its first run-length row count there, after 26 + 12 +
    // 2 bytes. The 64 x 64 bit map needs 512 bytes but the whole file is 40.
    const Hostile cases[] = {
        {"tga truncated pixels", [] { Bytes b = tga(2, 32, false); b.resize(30); return b; }, createImageLoaderTGA, true},
        {"tga huge with no data", [] { return fixtures::makeTgaHeader(2, 65535, 65535, 32, 0); }, createImageLoaderTGA, true},
        {"tga zero width", [] { return fixtures::makeTgaHeader(2, 0, 5, 24, 0); }, createImageLoaderTGA, true},
        {"tga colour-mapped type", [] { return tga(1, 24, false); }, createImageLoaderTGA, true},
        {"tga depth 8", [] { Bytes b = fixtures::makeTgaHeader(2, 2, 2, 8, 0); b.resize(b.size() + 4); return b; }, createImageLoaderTGA, true},
        {"tga rle runs past the end",
         [] {
             // The image has four pixels. The first packet claims 128 and would write far past
             // them; the second announces 128 literal pixels with one byte left, and would read
             // past the file.
             Bytes b = fixtures::makeTgaHeader(10, 2, 2, 32, 0);
             fixtures::putBytes(b, Bytes{0xFF, 1, 2, 3, 4, 0x7F, 9});
             return b;
         },
         createImageLoaderTGA, false},
        {"bmp bad magic", [] { Bytes b = fixtures::makeBmp(bmpOf(24)); b[0] = 'X'; return b; }, createImageLoaderBMP, true},
        {"bmp data offset inside header",
         [] {
             fixtures::BmpOptions o;
             // Offset 10 lies inside BMP's own 14-byte file header, ahead of the palette.
             o.dataOffsetOverride = 10;
             return fixtures::makeBmp(bmpOf(8), o);
         },
         createImageLoaderBMP, true},
        {"bmp data offset past the end",
         [] {
             fixtures::BmpOptions o;
             // Only 15 below the largest signed 32-bit value, so adding even a small data size to
             // it would overflow before any comparison with the file's length.
             o.dataOffsetOverride = 0x7FFFFFF0;
             return fixtures::makeBmp(bmpOf(24), o);
         },
         createImageLoaderBMP, true},
        {"bmp negative width", [] { fixtures::BmpImage b = bmpOf(24); Bytes f = fixtures::makeBmp(b); fixtures::setLE32(f, 18, 0xFFFFFFFD); return f; }, createImageLoaderBMP, true},
        {"bmp huge height", [] { Bytes f = fixtures::makeBmp(bmpOf(24)); fixtures::setLE32(f, 22, 0x40000000); return f; }, createImageLoaderBMP, true},
        {"bmp 2 bits", [] { Bytes f = fixtures::makeBmp(bmpOf(24)); f[28] = 2; return f; }, createImageLoaderBMP, true},
        {"bmp compression 3", [] { Bytes f = fixtures::makeBmp(bmpOf(24)); f[30] = 3; return f; }, createImageLoaderBMP, true},
        {"bmp truncated pixels", [] { Bytes f = fixtures::makeBmp(bmpOf(32)); f.resize(f.size() - 10); return f; }, createImageLoaderBMP, false},
        {"bmp short palette, big indices",
         [] {
             fixtures::BmpImage b = bmpOf(8);
             // Two palette entries against indices up to 255, so an unchecked lookup reads past
             // the table. The colour such pixels get is tested in UnreadBytesAreCleared.
             b.palette.resize(2);
             b.indices = {0, 1, 200, 255, 7, 2};
             return fixtures::makeBmp(b);
         },
         createImageLoaderBMP, false},
        {"bmp rle8 delta far away",
         [] {
             // A delta of 255 right and 255 up leaves the 3 x 2 image at once. The run of five
             // that follows must not be written there, and the last escape promises five literals
             // with two present.
             const Bytes rle = {0x00, 0x02, 0xFF, 0xFF, 0x05, 0x01, 0x00, 0x05, 1, 2};
             fixtures::BmpOptions o;
             o.compression = 1;
             o.rawData = &rle;
             return fixtures::makeBmp(bmpOf(8), o);
         },
         createImageLoaderBMP, false},
        {"bmp rle4 long runs",
         [] {
             // Two runs of 255 pixels for an image of six, then 255 literal nibbles with a single
             // byte left: the first part tries the output bound, the last the input bound.
             const Bytes rle = {0xFF, 0x12, 0xFF, 0x34, 0x00, 0xFF, 0x11};
             fixtures::BmpOptions o;
             o.compression = 2;
             o.rawData = &rle;
             return fixtures::makeBmp(bmpOf(4), o);
         },
         createImageLoaderBMP, false},
        {"png truncated", [] { Bytes b = fixtures::makePng(3, 2, pngSamples(false), fixtures::PngOptions()); b.resize(b.size() / 2); return b; }, createImageLoaderPNG, true},
        {"png bad magic", [] { Bytes b = fixtures::makePng(3, 2, pngSamples(false), fixtures::PngOptions()); b[1] = 'X'; return b; }, createImageLoaderPNG, true},
        {"jpeg garbage", [] { return Bytes(64, 0x5A); }, createImageLoaderJPG, true},
        {"jpeg truncated", [] { Bytes b = fixtures::makeJpeg(16, 16, std::vector<Rgba8>(256, Rgba8{1, 2, 3, 255})); b.resize(b.size() / 2); return b; }, createImageLoaderJPG, false},
        {"pcx max below min",
         [] {
             fixtures::PcxOptions o;
             o.xMin = 10;
             Bytes b = fixtures::makePcx(3, 2, kIndices, kPalette, {}, o);
             // Patched after writing, so the right edge is 2 while the left one is 10. The width
             // works out as 2 - 10 + 1 = -7, which would turn into a huge number if taken as
             // unsigned.
             b[8] = 2;
             b[9] = 0;
             return b;
         },
         createImageLoaderPCX, true},
        {"pcx 24 with short lines",
         [] {
             fixtures::PcxOptions o;
             o.bitsPerPixel = 24;
             // One byte per line for three pixels: copying a full row from a line buffer of that
             // size would read past its end.
             o.bytesPerLine = 1;
             return fixtures::makePcx(3, 2, {}, {}, kPicture, o);
         },
         createImageLoaderPCX, true},
        {"pcx 8 bits with many planes of short lines",
         [] {
             fixtures::PcxOptions o;
             o.planes = 255;
             o.bytesPerLine = 2;
             Bytes b = fixtures::makePcx(3, 2, kIndices, kPalette, {}, o);
             // Moves the right edge to 999, while a row of all planes together holds just 255 * 2
             // = 510 bytes. A large plane count must not make short lines look long enough.
             b[8] = uint8_t(999 & 0xFF);
             b[9] = uint8_t(999 >> 8);
             return b;
         },
         createImageLoaderPCX, true},
        {"pcx 4 bits", [] { fixtures::PcxOptions o; o.bitsPerPixel = 4; return fixtures::makePcx(3, 2, kIndices, kPalette, {}, o); }, createImageLoaderPCX, true},
        {"psd huge", [] { Bytes b = fixtures::makePsd(3, 2, kPicture); fixtures::Bytes w; fixtures::putBE32(w, 0x7FFFFFFF); std::copy(w.begin(), w.end(), b.begin() + 18); return b; }, createImageLoaderPSD, true},
        {"psd section past the end", [] { fixtures::PsdOptions o; o.colorModeDataLength = 4; Bytes b = fixtures::makePsd(3, 2, kPicture, o); b[26] = 0x7F; return b; }, createImageLoaderPSD, true},
        {"psd rle counts past the end", [] { fixtures::PsdOptions o; o.rle = true; Bytes b = fixtures::makePsd(3, 2, kPicture, o); b[40] = 0xFF; return b; }, createImageLoaderPSD, true},
        {"psd raw truncated", [] { Bytes b = fixtures::makePsd(3, 2, kPicture); b.resize(b.size() - 4); return b; }, createImageLoaderPSD, false},
        {"psd version 2", [] { Bytes b = fixtures::makePsd(3, 2, kPicture); b[5] = 2; return b; }, createImageLoaderPSD, true},
        {"ppm P6 data short", [] { Bytes b = fixtures::makePnm(6, 3, 2, kPicture); b.resize(b.size() - 3); return b; }, createImageLoaderPPM, true},
        {"ppm huge sizes", [] { Bytes b; fixtures::putText(b, "P6\n99999999999 99999999999\n255\nabcdefgh"); return b; }, createImageLoaderPPM, true},
        {"pgm max 65535", [] { fixtures::PnmOptions o; o.maxValue = 65535; return fixtures::makePnm(5, 3, 2, kPicture, o); }, createImageLoaderPPM, true},
        {"ppm short file", [] { Bytes b; fixtures::putText(b, "P6 1 1 255"); return b; }, createImageLoaderPPM, true},
        {"ppm P4 short", [] { Bytes b; fixtures::putText(b, "P4\n64 64\n"); b.resize(40, 0); return b; }, createImageLoaderPPM, true},
    };
    for (const Hostile& h : cases) {
        IImage* image = imagetest::load(h.create, h.make(), "hostile");
        // An image returned where refusal was demanded is reported and still dropped, so the leak
        // check does not add a second failure.
        if (h.mustRefuse) {
            EXPECT_EQ(image, nullptr) << h.label;
        }
        if (image)
            image->drop();
    }
}

// Options as an expression, for use inside the initialiser of the table in RandomDamage.
fixtures::PcxOptions pcx24()
{
    fixtures::PcxOptions o;
    o.bitsPerPixel = 24;
    return o;
}

// Valid files of every loader, damaged at random (bytes changed, the file
// cut short) with a fixed seed: whatever comes out, nothing is read or
// written outside its buffers (the sanitizers watch).
TEST(ImageLoaderHostile, RandomDamage)
{
    // Holds finished bytes, not a maker: each file is built once and copied for every round, so
    // damage does not pile up from one round to the next.
    struct Source {
        IImageLoader* (*create)();
        Bytes bytes;
    };
    fixtures::BmpOptions rle8;
    rle8.compression = 1;
    fixtures::BmpOptions rle4;
    rle4.compression = 2;
    fixtures::PsdOptions psdRle;
    psdRle.rle = true;
    psdRle.channels = 4;
    fixtures::PngOptions pngPalette;
    pngPalette.colorType = 3;
    pngPalette.palette = kPalette;
    const Source sources[] = {
        {createImageLoaderTGA, tga(2, 32, false)},
        {createImageLoaderTGA, tga(10, 24, true)},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(8))},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(8), rle8)},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(4), rle4)},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(1))},
        {createImageLoaderPNG, fixtures::makePng(3, 2, Bytes(kIndices.begin(), kIndices.end()), pngPalette)},
        {createImageLoaderJPG, fixtures::makeJpeg(16, 16, std::vector<Rgba8>(256, Rgba8{1, 2, 3, 255}))},
        {createImageLoaderPCX, fixtures::makePcx(3, 2, kIndices, kPalette, {})},
        {createImageLoaderPSD, fixtures::makePsd(3, 2, kPicture, psdRle)},
        {createImageLoaderPPM, fixtures::makePnm(3, 3, 2, kPicture)},
        {createImageLoaderPPM, fixtures::makePnm(4, 3, 2, kPicture)},
        {createImageLoaderTGA, tga(10, 16, false)},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(16))},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(24))},
        {createImageLoaderBMP, fixtures::makeBmp(bmpOf(32))},
        {createImageLoaderPCX, fixtures::makePcx(3, 2, {}, {}, kPicture, pcx24())},
        {createImageLoaderPSD, fixtures::makePsd(3, 2, kPicture)},
        {createImageLoaderPPM, fixtures::makePnm(1, 3, 2, kPicture)},
        {createImageLoaderPPM, fixtures::makePnm(2, 3, 2, kPicture)},
        {createImageLoaderPPM, fixtures::makePnm(5, 3, 2, kPicture)},
        {createImageLoaderPPM, fixtures::makePnm(6, 3, 2, kPicture)},
    };
    // The generator runs on from source to source, so adding, removing or moving a row changes the
    // damage done to all rows after it. New sources are best put at the end if a known failure is
    // to be repeated.
    std::mt19937 random(20261216u);
    for (const Source& src : sources) {
        int loaded = 0;
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = src.bytes;
            // One to four writes. They may hit the same byte twice or write the value already
            // there, so a round can leave the file intact.
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c)
                damaged[random() % damaged.size()] = uint8_t(random());
            // About one round in three is cut, to any length from 0 to one byte less than before.
            // This must come after the changes: an empty vector there would mean a remainder by
            // zero.
            if (random() % 3 == 0)
                damaged.resize(random() % damaged.size());
            IImage* image = imagetest::load(src.create, damaged, "damaged");
            if (image) {
                // A returned image is whole: every pixel can be read.
                const core::dimension2d<s32> size = image->getDimension();
                // Ties size, pitch and height together, since the pixel reads below rely on the
                // buffer being as large as the header says.
                EXPECT_EQ(image->getImageDataSizeInBytes(), image->getPitch() * u32(size.Height));
                // Steps of seven in both directions sample the image, which keeps the work low
                // when damage has made the claimed size large.
                for (s32 y = 0; y < size.Height; y += 7)
                    for (s32 x = 0; x < size.Width; x += 7)
                        image->getPixel(u32(x), u32(y));
                image->drop();
                ++loaded;
            }
        }
        // Much damage still leaves a loadable file, so the decoders did run
        // (not for PNG, whose checksums catch every changed byte).
        if (src.create != createImageLoaderPNG) {
            // The rows have no label, so a failure prints the position in the table, counted from
            // 0. That works because src is a reference into the array, not a copy.
            EXPECT_GT(loaded, 0) << int(&src - sources);
        }
    }
}

TEST(ImageLoaderHostile, UnreadBytesAreCleared)
{
    // A run-length TGA whose packets stop after one pixel: the rest is zero.
    Bytes b = fixtures::makeTgaHeader(10, 4, 1, 32, 0x20);
    // 0x00 is a literal packet of one pixel, in the order blue, green, red, alpha, so 1, 2, 3, 4
    // reads back as 0x04030201. The other three pixels must be 0 in all channels, alpha included,
    // and not whatever the memory held before.
    fixtures::putBytes(b, Bytes{0x00, 1, 2, 3, 4});
    IImage* image = imagetest::load(createImageLoaderTGA, b, "short.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), 0x04030201u);
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(imagetest::argbAt(image, x, 0), 0u) << x;
    image->drop();

    // An 8-bit BMP whose indices reach past its two palette entries.
    fixtures::BmpImage bmp = bmpOf(8);
    bmp.palette = {0x00FF00, 0x0000FF};
    // 200 and the final 2 both lie past the two entries. Entry 0 is green here, so a loader that
    // fell back to the first entry would be told apart from one that gives black.
    bmp.indices = {0, 1, 200, 0, 1, 2};
    image = imagetest::load(createImageLoaderBMP, fixtures::makeBmp(bmp), "pal.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagetest::argbAt(image, 0, 0), argb(255, 0, 255, 0));
    EXPECT_EQ(imagetest::argbAt(image, 2, 0), argb(255, 0, 0, 0)) << "an index past the palette is black";
    image->drop();
}

TEST(ImageLoaderDetection, ExtensionsAndContent)
{
    // A name to accept, a name to refuse and valid content for each loader.
    struct Detect {
        IImageLoader* (*create)();
        const char* accepted;
        const char* refused;
        Bytes content;
    };
    // The names pin how loosely each loader matches: TGA accepts its extension in the middle of a
    // name, PNG does not. Upper case passes for TGA, JPG and PCX, while .jpeg and .pnm are
    // refused.
    const Detect cases[] = {
        {createImageLoaderTGA, "a/b.TGA.bak", "a.tg", tga(2, 24, false)},
        {createImageLoaderPNG, "x.png", "x.png.bak", fixtures::makePng(3, 2, pngSamples(false), fixtures::PngOptions())},
        {createImageLoaderBMP, "fx.bmp", "fx.bm", fixtures::makeBmp(bmpOf(24))},
        {createImageLoaderJPG, "p.JPG", "p.jpeg", fixtures::makeJpeg(8, 8, std::vector<Rgba8>(64, Rgba8{1, 2, 3, 255}))},
        {createImageLoaderPCX, "p.PCX", "p.pcy", fixtures::makePcx(3, 2, kIndices, kPalette, {})},
        {createImageLoaderPSD, "p.psd", "p.ps", fixtures::makePsd(3, 2, kPicture)},
        {createImageLoaderPPM, "p.pbm", "p.pnm", fixtures::makePnm(6, 3, 2, kPicture)},
    };
    for (const Detect& d : cases) {
        IImageLoader* loader = d.create();
        EXPECT_TRUE(loader->isALoadableFileExtension(d.accepted)) << d.accepted;
        EXPECT_FALSE(loader->isALoadableFileExtension(d.refused)) << d.refused;
        // The name has no extension, so the answer can come only from the bytes.
        io::IReadFile* file = imagetest::readFile(d.content, "content");
        EXPECT_TRUE(loader->isALoadableFileFormat(file)) << d.accepted;
        file->drop();
        // No loader takes a file of zero bytes by its content.
        io::IReadFile* other = imagetest::readFile(Bytes(40, 0), "zeros");
        EXPECT_FALSE(loader->isALoadableFileFormat(other)) << d.accepted;
        other->drop();
        loader->drop();
    }
    // A TGA without the footer is not recognised by content.
    fixtures::TgaOptions o;
    // TGA has no magic number at its start; its signature is in the optional footer at the end of
    // the file. Without that, only the extension can lead to this loader.
    o.footer = false;
    IImageLoader* tgaLoader = createImageLoaderTGA();
    io::IReadFile* file = imagetest::readFile(fixtures::makeTga(3, 2, kPicture, o), "nofooter");
    EXPECT_FALSE(tgaLoader->isALoadableFileFormat(file));
    file->drop();
    tgaLoader->drop();
}

} // namespace
