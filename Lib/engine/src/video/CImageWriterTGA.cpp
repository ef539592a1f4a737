/*
 * Writes an image as an uncompressed TGA: an 18-byte header, the rows from top to bottom, and a
 * 26-byte footer. The colour format sets the pixel depth and descriptor bits, and an unsupported
 * one is refused before anything is written. Each row goes through a buffer, where it is converted
 * or copied.
 */
#include "CImageWriterTGA.h"

#include "CColorConverter.h"
#include "IImage.h"
#include "IWriteFile.h"
#include "zozAllocator.h"

#include <cstring>
#include <vector>

namespace zoz {
namespace video {

bool CImageWriterTGA::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".tga") || std::strstr(fileName, ".TGA"));
}

bool CImageWriterTGA::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    u8 header[18];
    std::memset(header, 0, sizeof(header));
    header[2] = 2;
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    header[12] = u8(width);
    header[13] = u8(width >> 8);
    header[14] = u8(height);
    header[15] = u8(height >> 8);
    // Bit 5 marks the top row as stored first, matching the upward count of y below. The low bits
    // added per format give the number of alpha bits.
    header[17] = 0x20;
    const ECOLOR_FORMAT format = image->getColorFormat();
    switch (format) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        header[16] = 16;
        header[17] |= 1;
        break;
    case ECF_R8G8B8:
        header[16] = 24;
        break;
    case ECF_A8R8G8B8:
        header[16] = 32;
        header[17] |= 8;
        break;
    default:
        return false;
    }
    if (file->write(header, 18) != 18)
        return false;
    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels) {
        image->unlock();
        return false;
    }
    // Counts pixel bytes only, so padding in the image's pitch is not written: 5 pixels at 24 bits
    // give 15 bytes.
    const u32 rowSize = u32(width) * header[16] / 8;
    std::vector<u8> row(rowSize);
    s32 y = 0;
    for (; y < height; ++y) {
        const u8* src = pixels + size_t(y) * image->getPitch();
        switch (format) {
        case ECF_R5G6B5:
            // R5G6B5 is reduced to A1R5G5B5, so green loses its lowest bit; both take 16 bits, and
            // the row size is the same.
            CColorConverter::convert_R5G6B5toA1R5G5B5(src, width, row.data());
            break;
        case ECF_R8G8B8:
            // The file stores blue, green, red.
            for (s32 x = 0; x < width; ++x) {
                row[size_t(x) * 3] = src[x * 3 + 2];
                row[size_t(x) * 3 + 1] = src[x * 3 + 1];
                row[size_t(x) * 3 + 2] = src[x * 3];
            }
            break;
        default:
            std::memcpy(row.data(), src, rowSize);
            break;
        }
        if (file->write(row.data(), rowSize) != s32(rowSize))
            break;
    }
    image->unlock();

    u8 footer[26];
    std::memset(footer, 0, 8);
    // Copies the terminating zero as the 18th byte, which CImageLoaderTGA::isALoadableFileFormat
    // also compares. The 8 zero bytes before it say that there are no extension or developer
    // areas.
    std::memcpy(footer + 8, "TRUEVISION-XFILE.", 18);
    if (file->write(footer, 26) != 26)
        return false;
    // A failed row write leaves y short of height, so it is still reported after the footer.
    return y == height;
}

IImageWriter* createImageWriterTGA() { return new (EMH_DEFAULT) CImageWriterTGA(); }

} // namespace video
} // namespace zoz
