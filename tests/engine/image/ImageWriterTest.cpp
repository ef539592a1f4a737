// Image writers: file layouts, round trips through the loaders, quality,
// refused formats and short writes.

#include "CImage.h"
#include "IImageWriter.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zoz;
using namespace zoz::video;
using imagetest::argb;
using imagetest::MemoryWriteFile;

namespace {

// Pixel i lands at (i % 3, i / 3), so the top row is red, green, blue and the bottom row is white,
// olive and (0, 132, 255). The value 132 shows channel loss: in 5 bits it becomes 16 and comes
// back as 128 when shifted up, in 6 bits it becomes 33 and comes back as 132. The caller owns the
// returned image and must drop it.
CImage* picture(ECOLOR_FORMAT format)
{
    CImage* image = new CImage(format, core::dimension2d<s32>(3, 2));
    const SColor colors[6] = {SColor(255, 255, 0, 0),     SColor(255, 0, 255, 0),   SColor(255, 0, 0, 255),
                              SColor(255, 255, 255, 255), SColor(255, 132, 132, 0), SColor(0, 0, 132, 255)};
    for (u32 i = 0; i < 6; ++i)
        image->setPixel(i % 3, i / 3, colors[i]);
    return image;
}

// Runs one writer from its factory to its release. The image and the file still belong to the
// caller, so the written bytes can be inspected after the writer is gone.
bool writeWith(IImageWriter* (*create)(), IImage* image, MemoryWriteFile& file, u32 param = 0)
{
    IImageWriter* writer = create();
    const bool ok = writer->writeImage(&file, image, param);
    writer->drop();
    return ok;
}

// Each byte is widened to u32 before its shift, so a top byte of 128 or more does not land in the
// sign bit of an int. There is no bounds check: at + 3 must lie inside the vector.
u32 le32(const std::vector<uint8_t>& d, size_t at)
{
    return u32(d[at]) | (u32(d[at + 1]) << 8) | (u32(d[at + 2]) << 16) | (u32(d[at + 3]) << 24);
}

TEST(ImageWriterBMP, LayoutOfThreeByTwo)
{
    CImage* image = picture(ECF_R8G8B8);
    MemoryWriteFile file;
    ASSERT_TRUE(writeWith(createImageWriterBMP, image, file));
    // 54 header bytes plus two rows of 12: three pixels take 9 bytes and are padded to a multiple
    // of 4. The assertion stops the test before the fixed indices below could read past a shorter
    // file.
    ASSERT_EQ(file.Data.size(), 78u);
    EXPECT_EQ(le32(file.Data, 2), 78u);
    EXPECT_EQ(le32(file.Data, 10), 54u);
    // The data size counts the padding too: 2 rows * 12 bytes = 24, not the 18 bytes of pixels.
    EXPECT_EQ(le32(file.Data, 34), 24u);
    EXPECT_EQ(file.Data[28], 24);
    // First stored row is the bottom row: white, then olive (blue, green, red).
    EXPECT_EQ(file.Data[54], 255);
    EXPECT_EQ(file.Data[57], 0);
    EXPECT_EQ(file.Data[58], 132);
    // Offset 63 is 54 + 9, the first of the three bytes that fill the row up to 12.
    EXPECT_EQ(file.Data[63], 0) << "row padding is zero";
    // Read back through the loader.
    IImage* back = imagetest::load(createImageLoaderBMP, file.Data, "w.bmp");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(imagetest::argbAt(back, 0, 0), argb(255, 255, 0, 0));
    // Olive at (1, 1) sits in the first stored row, so it comes back in the right place only if
    // the loader turns the row order round again.
    EXPECT_EQ(imagetest::argbAt(back, 1, 1), argb(255, 132, 132, 0));
    back->drop();
    image->drop();
}

// The headers byte for byte, and the first stored pixels of every accepted
// format (BMP: the bottom row, blue first, 5 and 6-bit channels shifted up
// without filling the low bits; TGA: the top row, blue first, R5G6B5 as
// A1R5G5B5 words).
TEST(ImageWriters, HeaderAndPixelBytes)
{
    // Signature, file size, reserved, data offset, header size, width, height,
    // planes, bits, compression, data size, then four zero fields.
    const std::vector<uint8_t> bmpHeader = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                            3,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0,
                                            0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0};
    // One source format with the bytes both writers must produce from it. The BMP side needs no
    // depth here because each format is written as 24 bits under the same header.
    struct Case {
        ECOLOR_FORMAT format;
        std::vector<uint8_t> bmpPixels; // bottom row: white, olive
        // The descriptor's low four bits give the number of alpha bits (8, 0 or 1), and 0x20 marks
        // the top row as stored first.
        uint8_t tgaDepth, tgaDescriptor;
        std::vector<uint8_t> tgaPixels; // top row: red, green
    };
    // Worked values: white in 5 bits is 31 << 3 = 248, and in the 6-bit green of R5G6B5 it is 63
    // << 2 = 252. As an A1R5G5B5 word opaque red is 0xFC00, stored low byte first as 00 FC, and
    // opaque green is 0x83E0, stored as E0 83.
    const Case cases[] = {
        {ECF_A8R8G8B8, {255, 255, 255, 0, 132, 132}, 32, 0x28, {0, 0, 255, 255, 0, 255, 0, 255}},
        {ECF_R8G8B8, {255, 255, 255, 0, 132, 132}, 24, 0x20, {0, 0, 255, 0, 255, 0}},
        {ECF_A1R5G5B5, {248, 248, 248, 0, 128, 128}, 16, 0x21, {0x00, 0xFC, 0xE0, 0x83}},
        {ECF_R5G6B5, {248, 252, 248, 0, 132, 128}, 16, 0x21, {0x00, 0xFC, 0xE0, 0x83}},
    };
    for (const Case& c : cases) {
        CImage* image = picture(c.format);
        MemoryWriteFile bmp;
        ASSERT_TRUE(writeWith(createImageWriterBMP, image, bmp)) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(bmp.Data.begin(), bmp.Data.begin() + 54), bmpHeader) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(bmp.Data.begin() + 54, bmp.Data.begin() + 60), c.bmpPixels) << c.format;

        MemoryWriteFile tga;
        ASSERT_TRUE(writeWith(createImageWriterTGA, image, tga)) << c.format;
        // Image type 2 is uncompressed true colour. Width 3 and height 2 are 16-bit little-endian
        // fields at offsets 12 and 14.
        const std::vector<uint8_t> tgaHeader = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, c.tgaDepth,
                                                c.tgaDescriptor};
        EXPECT_EQ(std::vector<uint8_t>(tga.Data.begin(), tga.Data.begin() + 18), tgaHeader) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(tga.Data.begin() + 18, tga.Data.begin() + 18 + long(c.tgaPixels.size())),
                  c.tgaPixels)
            << c.format;
        // TGA rows carry no padding: at 16 bits the six pixels take 12 bytes, giving 18 + 12 + 26
        // = 56.
        EXPECT_EQ(tga.Data.size(), 18u + 6u * c.tgaDepth / 8u + 26u) << c.format;
        const std::vector<uint8_t> footer(tga.Data.end() - 26, tga.Data.end());
        // The footer opens with two 4-byte offsets, both zero because no extension or developer
        // area is written. With the 17 characters of the signature and a closing zero that makes
        // 26 bytes.
        std::vector<uint8_t> wantFooter(8, 0);
        for (const char* p = "TRUEVISION-XFILE."; *p; ++p)
            wantFooter.push_back(uint8_t(*p));
        wantFooter.push_back(0);
        EXPECT_EQ(footer, wantFooter) << c.format;
        image->drop();
    }
}

TEST(ImageWriters, PcxAndPsdWarnAndWriteNothing)
{
    CImage* image = picture(ECF_A8R8G8B8);
    struct Case {
        IImageWriter* (*create)();
        const char* line;
    };
    const Case cases[] = {
        {createImageWriterPCX, "1 PCX writer not yet implemented. Image not written."},
        {createImageWriterPSD, "1 PSD writer not yet implemented. Image not written."},
    };
    for (const Case& c : cases) {
        // A new logger for each case keeps the lines of one writer out of the next comparison,
        // which also demands that exactly one line was logged.
        imagetest::RecordingLogger logger;
        MemoryWriteFile file;
        EXPECT_FALSE(writeWith(c.create, image, file));
        EXPECT_TRUE(file.Data.empty());
        EXPECT_EQ(logger.Lines, std::vector<std::string>{c.line});
    }
    image->drop();
}

TEST(ImageWriterTGA, RoundTripsEveryFormat)
{
    struct Case {
        ECOLOR_FORMAT format;
        u8 depth, descriptor;
        // False for the formats that store no alpha; their pixels are expected back fully opaque.
        bool keepsAlpha;
    };
    const Case cases[] = {
        {ECF_A8R8G8B8, 32, 0x28, true},
        {ECF_R8G8B8, 24, 0x20, false},
        {ECF_A1R5G5B5, 16, 0x21, true},
        {ECF_R5G6B5, 16, 0x21, false},
    };
    for (const Case& c : cases) {
        CImage* image = picture(c.format);
        MemoryWriteFile file;
        ASSERT_TRUE(writeWith(createImageWriterTGA, image, file)) << c.format;
        EXPECT_EQ(file.Data[16], c.depth);
        EXPECT_EQ(file.Data[17], c.descriptor);
        // The last 18 bytes are the 17 signature characters and a zero; the range stops before
        // that zero.
        const std::string footer(file.Data.end() - 18, file.Data.end() - 1);
        EXPECT_EQ(footer, "TRUEVISION-XFILE.");
        IImage* back = imagetest::load(createImageLoaderTGA, file.Data, "w.tga");
        ASSERT_NE(back, nullptr);
        // R5G6B5 is stored as A1R5G5B5, whose channels read back with their low bits filled.
        CImage* reference = picture(c.format == ECF_R5G6B5 ? ECF_A1R5G5B5 : c.format);
        for (u32 i = 0; i < 6; ++i) {
            // The expected value is read from an image of the stored format, so the rounding to 5
            // bits is already in it and the comparison can be exact.
            SColor want = reference->getPixel(i % 3, i / 3);
            if (!c.keepsAlpha)
                want.setAlpha(255);
            EXPECT_EQ(back->getPixel(i % 3, i / 3), want) << c.format << " pixel " << i;
        }
        reference->drop();
        back->drop();
        image->drop();
    }
}

TEST(ImageWriterPPM, TextWithLineBreakAfterEveryFifthPixel)
{
    CImage* image = picture(ECF_A8R8G8B8);
    MemoryWriteFile file;
    ASSERT_TRUE(writeWith(createImageWriterPPM, image, file));
    const std::string text(file.Data.begin(), file.Data.end());
    // Numbers are padded to three digits and each pixel is followed by two spaces, except that a
    // line break replaces them after the fifth. The break ignores the image width of 3, and the
    // sixth pixel leaves its two spaces at the end of the file.
    EXPECT_EQ(text, "P3\n3 2\n255\n"
                    "255 000 000  000 255 000  000 000 255  255 255 255  132 132 000\n"
                    "000 132 255  ");
    image->drop();
}

TEST(ImageWriterJPG, QualityZeroMeansSeventyFive)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
    // Red equals the pixel index, so pixel (5, 0) has red 5, which the check after loading relies
    // on.
    for (u32 i = 0; i < 256; ++i)
        image->setPixel(i % 16, i / 16, SColor(255, i, 255 - i, (i * 7) & 255));
    MemoryWriteFile zero, seventyFive, best;
    ASSERT_TRUE(writeWith(createImageWriterJPG, image, zero, 0));
    ASSERT_TRUE(writeWith(createImageWriterJPG, image, seventyFive, 75));
    ASSERT_TRUE(writeWith(createImageWriterJPG, image, best, 100));
    EXPECT_EQ(zero.Data, seventyFive.Data);
    // Shows that the parameter has an effect at all; without this, the equality of 0 and 75 would
    // prove nothing.
    EXPECT_NE(zero.Data, best.Data);
    IImage* back = imagetest::load(createImageLoaderJPG, best.Data, "w.jpg");
    ASSERT_NE(back, nullptr);
    // JPEG is lossy even at quality 100, hence the tolerance.
    EXPECT_NEAR(int(back->getPixel(5, 0).getRed()), 5, 10);
    back->drop();
    image->drop();
}

TEST(ImageWriterPNG, RoundTripAndRefusedFormats)
{
    for (ECOLOR_FORMAT f : {ECF_A8R8G8B8, ECF_R8G8B8, ECF_A1R5G5B5, ECF_R5G6B5}) {
        CImage* image = picture(f);
        MemoryWriteFile file;
        ASSERT_TRUE(writeWith(createImageWriterPNG, image, file)) << f;
        IImage* back = imagetest::load(createImageLoaderPNG, file.Data, "w.png");
        ASSERT_NE(back, nullptr) << f;
        for (u32 i = 0; i < 6; ++i) {
            // The source image is the reference, so both sides have gone through the same
            // reduction to 16 bits. All six test colours are opaque.
            SColor want = image->getPixel(i % 3, i / 3);
            EXPECT_EQ(back->getPixel(i % 3, i / 3).toARGB(), want.toARGB()) << f << " pixel " << i;
        }
        back->drop();
        image->drop();
    }
    // Formats without a conversion to RGB rows are refused before anything is written.
    for (ECOLOR_FORMAT f : {ECF_R8G8B8A8, ECF_ALPHA8}) {
        CImage* image = picture(f);
        MemoryWriteFile file;
        EXPECT_FALSE(writeWith(createImageWriterPNG, image, file)) << f;
        EXPECT_TRUE(file.Data.empty());
        image->drop();
    }
}

TEST(ImageWriters, RefuseWithoutWritingAndReportShortWrites)
{
    CImage* image = picture(ECF_A8R8G8B8);
    for (IImageWriter* (*create)() : {createImageWriterPCX, createImageWriterPSD}) {
        MemoryWriteFile file;
        EXPECT_FALSE(writeWith(create, image, file));
        EXPECT_TRUE(file.Data.empty());
    }
    struct Short {
        IImageWriter* (*create)();
        long limit;
    };
    // The limits fall in different parts of the files. For BMP, 10 is inside the headers and 60
    // inside the first row (54 to 65). For TGA, 10 is in the header, 30 in the pixels (18 to 41)
    // and 60 in the footer (42 to 67). For PPM, 20 is past the 11 bytes of header text.
    const Short cases[] = {
        {createImageWriterBMP, 10}, {createImageWriterBMP, 60}, {createImageWriterTGA, 10}, {createImageWriterTGA, 30},
        {createImageWriterTGA, 60}, {createImageWriterPNG, 30},  {createImageWriterJPG, 100}, {createImageWriterPPM, 20},
    };
    for (const Short& s : cases) {
        MemoryWriteFile file(s.limit);
        EXPECT_FALSE(writeWith(s.create, image, file)) << s.limit;
    }
    image->drop();
}

TEST(ImageWriters, Extensions)
{
    struct Ext {
        IImageWriter* (*create)();
        const char* yes;
        const char* no;
    };
    // The refused names cover truncated extensions, a near miss such as .pgm, and shot.jpg.png,
    // where only the last extension counts. PCX is matched by exact case, while BMP, PNG and PSD
    // accept capitals.
    const Ext cases[] = {
        {createImageWriterBMP, "shot.BMP", "shot.bm"},   {createImageWriterJPG, "shot.jpeg", "shot.jpg.png"},
        {createImageWriterPCX, "a.pcx", "a.PCX"},        {createImageWriterPNG, "a.PNG", "a.pn"},
        {createImageWriterPPM, "a.ppm", "a.pgm"},        {createImageWriterPSD, "a.PSD", "a.ps"},
        {createImageWriterTGA, "a.tga", "a.tgx"},
    };
    for (const Ext& e : cases) {
        IImageWriter* w = e.create();
        EXPECT_TRUE(w->isAWriteableFileExtension(e.yes)) << e.yes;
        EXPECT_FALSE(w->isAWriteableFileExtension(e.no)) << e.no;
        w->drop();
    }
}

} // namespace
