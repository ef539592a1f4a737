// The layout of native texture files, read apart from any GL upload: level
// sizes come from the pixel type, and headers that disagree with it or with
// the data are refused.

#include "BtexWriter.h"
#include "CNativeTextureFile.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::video;
using fixtures::Bytes;

namespace {

// The flags hold the bare pixel type with no other bits set. The mip count excludes the base
// level, so mips = 2 describes three levels.
fixtures::PvrHeader header(uint32_t type, uint32_t bpp, uint32_t width, uint32_t height, uint32_t mips)
{
    fixtures::PvrHeader h;
    h.flags = type;
    h.bitsPerPixel = bpp;
    h.width = width;
    h.height = height;
    h.mipmapCount = mips;
    return h;
}

// The file must hold at least 8 bytes, or the unsigned size would wrap round; makeBtex supplies
// the prefix that is skipped here.
bool read(const Bytes& file, SNativeTextureLayout& layout, u32 maxSide = 2048)
{
    // The payload follows "BTEX" and its 4-byte tag.
    return readNativeTextureLayout(file.data() + 8, file.size() - 8, maxSide, layout);
}

} // namespace

TEST(NativeTextureLayout, LevelsFollowThePixelType)
{
    struct Case {
        const char* label;
        fixtures::PvrHeader head;
        size_t dataBytes;
        std::vector<u64> levelBytes;
    };
    // Sides halve rounding down, but not below 1: 3 x 5 at 2 bytes per pixel is 30 bytes, then 1 x
    // 2 is 4. For PVRTC at 4 bpp, 8 x 8 is 2 x 2 blocks or 32 bytes, and 4 x 4 still takes 32
    // because of the minimum.
    const Case cases[] = {
        // 8888 at 4 x 2: 32, 8 (2 x 1) and 4 (1 x 1) bytes.
        {"rgba mip chain", header(18, 32, 4, 2, 2), 44, {32, 8, 4}},
        {"565 odd sides", header(19, 16, 3, 5, 1), 30 + 4, {30, 4}},
        {"luminance", header(22, 8, 4, 1, 0), 4, {4}},
        // PVRTC: at least 2 x 2 blocks of 8 bytes whatever the size.
        {"pvrtc 4 bpp", header(25, 4, 8, 8, 1), 32 + 32, {32, 32}},
        {"pvrtc 2 bpp", header(24, 2, 16, 8, 0), 32, {32}},
    };
    for (const Case& c : cases) {
        SNativeTextureLayout layout;
        ASSERT_TRUE(read(fixtures::makeBtex(c.head, Bytes(c.dataBytes, 0x5A)), layout)) << c.label;
        ASSERT_EQ(layout.levels.size(), c.levelBytes.size()) << c.label;
        // Offsets count from the start of the PVR header, not of the file, and the levels follow
        // one another without gaps.
        u64 offset = PVRHeaderSize;
        for (size_t i = 0; i < c.levelBytes.size(); ++i) {
            EXPECT_EQ(layout.levels[i].offset, offset) << c.label << " level " << i;
            EXPECT_EQ(layout.levels[i].bytes, c.levelBytes[i]) << c.label << " level " << i;
            offset += c.levelBytes[i];
        }
        EXPECT_EQ(layout.width, c.head.width) << c.label;
    }
}

TEST(NativeTextureLayout, HostileHeadersAreRefused)
{
    struct Case {
        const char* label;
        fixtures::PvrHeader head;
        size_t dataBytes;
    };
    fixtures::PvrHeader sizeOff = header(18, 32, 2, 2, 0);
    sizeOff.dataSizeDelta = 4;
    fixtures::PvrHeader badMagic = header(18, 32, 2, 2, 0);
    badMagic.magic[3] = '?';
    fixtures::PvrHeader badHeaderSize = header(18, 32, 2, 2, 0);
    badHeaderSize.headerSize = 44;
    // The data sizes are chosen so that a weaker check would pass. 64 x 64 at the claimed 1 bit is
    // exactly 512 bytes, though type 18 needs 16384. The 4096 x 1 case has all its data, so only
    // the side limit refuses it. Three levels of 4 x 4 need 64 + 16 + 4 = 84 bytes but get 80. The
    // huge sides multiply to 2^64 bytes, which wraps to 0 in 64 bits.
    const Case cases[] = {
        // A small bits-per-pixel value would make the levels look short.
        {"bits per pixel below the type's", header(18, 1, 64, 64, 0), 512},
        {"unknown pixel type", header(20, 16, 2, 2, 0), 8},
        {"data size disagrees with the file", sizeOff, 16},
        {"bad magic", badMagic, 16},
        {"bad header size", badHeaderSize, 16},
        {"zero width", header(18, 32, 0, 2, 0), 16},
        {"side above the device's", header(22, 8, 4096, 1, 0), 4096},
        {"more levels than the size has", header(18, 32, 2, 2, 2), 16 + 4 + 4},
        {"levels past the data", header(18, 32, 4, 4, 2), 64 + 16},
        {"huge sides", header(18, 32, 0x80000000u, 0x80000000u, 0), 64},
    };
    for (const Case& c : cases) {
        SNativeTextureLayout layout;
        EXPECT_FALSE(read(fixtures::makeBtex(c.head, Bytes(c.dataBytes, 0)), layout)) << c.label;
    }
    SNativeTextureLayout layout;
    EXPECT_FALSE(readNativeTextureLayout(nullptr, 0, 2048, layout));
    const Bytes shortFile = fixtures::makeBtex(header(18, 32, 1, 1, 0), Bytes(4, 0));
    // The file itself is well formed; only the size passed in is one byte too small to hold the
    // header.
    EXPECT_FALSE(readNativeTextureLayout(shortFile.data() + 8, PVRHeaderSize - 1, 2048, layout));
}
