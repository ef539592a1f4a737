/*
 * Writes an image as a 24-bit BMP. The colour format is checked first, then a 54-byte header is
 * written, and the rows follow from the bottom one up. Each row is converted into one reused
 * buffer that already includes the padding. A failed write returns false and leaves the bytes
 * written so far in the file.
 */
#include "CImageWriterBMP.h"

#include "CColorConverter.h"
#include "IImage.h"
#include "IWriteFile.h"
#include "zozAllocator.h"

#include <cstring>
#include <vector>

namespace zoz {
namespace video {

namespace {

void putLE16(u8* p, u32 v) { p[0] = u8(v); p[1] = u8(v >> 8); }
// Splits the value into two 16-bit halves, low half first, so the file is little-endian on any
// host.
void putLE32(u8* p, u32 v) { putLE16(p, v & 0xFFFF); putLE16(p + 2, v >> 16); }

// One row of the image as blue, green, red bytes.
void rowToBGR(const u8* src, ECOLOR_FORMAT format, s32 width, u8* dst)
{
    for (s32 x = 0; x < width; ++x, dst += 3) {
        switch (format) {
        case ECF_A8R8G8B8:
            dst[0] = src[4 * x];
            dst[1] = src[4 * x + 1];
            dst[2] = src[4 * x + 2];
            break;
        case ECF_R8G8B8:
            dst[0] = src[3 * x + 2];
            dst[1] = src[3 * x + 1];
            dst[2] = src[3 * x];
            break;
        case ECF_A1R5G5B5: {
            const u16 v = u16(src[2 * x] | (src[2 * x + 1] << 8));
            // Widens 5 bits to 8 by shifting, so the low bits are zero and full intensity becomes
            // 31 << 3 = 248, not 255. The value 0x7C00 gives the bytes 0, 0, 248.
            dst[0] = u8((v & 0x1F) << 3);
            dst[1] = u8(((v >> 5) & 0x1F) << 3);
            dst[2] = u8(((v >> 10) & 0x1F) << 3);
            break;
        }
        // This branch relies on writeImage having refused formats other than the four handled
        // here.
        default: { // R5G6B5
            const u16 v = u16(src[2 * x] | (src[2 * x + 1] << 8));
            dst[0] = u8((v & 0x1F) << 3);
            dst[1] = u8(((v >> 5) & 0x3F) << 2);
            dst[2] = u8(((v >> 11) & 0x1F) << 3);
            break;
        }
        }
    }
}

} // namespace

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".bmp") || std::strstr(fileName, ".BMP"));
}

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const ECOLOR_FORMAT format = image->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_R5G6B5 && format != ECF_R8G8B8 && format != ECF_A8R8G8B8)
        return false;
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    // Rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const u32 rowSize = (u32(width) * 3 + 3) & ~3u;
    const u32 dataSize = rowSize * u32(height);

    u8 header[54];
    std::memset(header, 0, sizeof(header));
    putLE16(header, 0x4D42);
    putLE32(header + 2, 54 + dataSize);
    putLE32(header + 10, 54);
    putLE32(header + 14, 40);
    putLE32(header + 18, u32(width));
    // A positive height tells readers that the bottom row comes first, so it must agree with the
    // row loop counting down from height - 1.
    putLE32(header + 22, u32(height));
    putLE16(header + 26, 1);
    putLE16(header + 28, 24);
    putLE32(header + 34, dataSize);
    if (file->write(header, 54) != 54)
        return false;

    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels) {
        image->unlock();
        return false;
    }
    // Zeroed once; rowToBGR touches only width * 3 bytes, so the padding stays zero in each row.
    std::vector<u8> row(rowSize, 0);
    s32 y = height - 1;
    for (; y >= 0; --y) {
        rowToBGR(pixels + size_t(y) * image->getPitch(), format, width, row.data());
        if (file->write(row.data(), rowSize) != s32(rowSize))
            break;
    }
    image->unlock();
    // y drops below zero only when no row write failed.
    return y < 0;
}

IImageWriter* createImageWriterBMP() { return new (EMH_DEFAULT) CImageWriterBMP(); }

} // namespace video
} // namespace zoz
