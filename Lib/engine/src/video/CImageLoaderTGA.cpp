/*
 * Recognises TGA files and turns true-colour ones into images. The 18 header bytes are parsed
 * first, then the id field and colour map are skipped, which leaves the file at the pixel data, so
 * these steps must keep their order. The image is created before decoding, and raw or run-length
 * data is written directly into its locked block. Channel order, row direction and row order are
 * then corrected in place before the block is unlocked. The caller owns the returned image; the
 * failure paths return null and drop an image that was already created.
 */
#include "CImageLoaderTGA.h"

#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "os.h"
#include "zozAllocator.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zoz {
namespace video {

namespace {

// Holds the decoded header values and is not a map of the file bytes: the compiler may pad before
// the u16 fields, so the struct can be larger than 18 bytes and must not be read into directly.
struct STGAHeader {
    u8 IdLength;
    u8 ColorMapType;
    u8 ImageType;
    u16 FirstEntryIndex;
    u16 ColorMapLength;
    u8 ColorMapEntrySize;
    u16 XOrigin;
    u16 YOrigin;
    u16 ImageWidth;
    u16 ImageHeight;
    u8 PixelDepth;
    u8 ImageDescriptor;
};

// Builds the value from single bytes, so it works at odd offsets and on either host byte order.
// Bytes 0x80 0x02 give 640.
u16 le16(const u8* p) { return u16(p[0] | (p[1] << 8)); }

// Needs 18 readable bytes at b. The offsets are those of the packed file layout, so the 16-bit
// fields at 3 and 5 are unaligned and go through le16.
void parseHeader(const u8* b, STGAHeader& h)
{
    h.IdLength = b[0];
    h.ColorMapType = b[1];
    h.ImageType = b[2];
    h.FirstEntryIndex = le16(b + 3);
    h.ColorMapLength = le16(b + 5);
    h.ColorMapEntrySize = b[7];
    h.XOrigin = le16(b + 8);
    h.YOrigin = le16(b + 10);
    h.ImageWidth = le16(b + 12);
    h.ImageHeight = le16(b + 14);
    h.PixelDepth = b[16];
    h.ImageDescriptor = b[17];
}

} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".tga") || std::strstr(fileName, ".TGA"));
}

// Looks only at the last 26 bytes, so a file without this footer is not recognised here, although
// loadImage never asks for one. The read position is left at the end of the file.
bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file || file->getSize() <= 25)
        return false;
    u8 footer[26];
    if (!file->seek(file->getSize() - 26) || file->read(footer, 26) != 26)
        return false;
    // The text has 17 characters; comparing 18 bytes also requires the terminating zero.
    return std::memcmp(footer + 8, "TRUEVISION-XFILE.", 18) == 0;
}

// Both positions stay within their sizes, so damaged packets can end decoding early but cannot
// read or write outside the buffers.
void CImageLoaderTGA::loadCompressedImage(const u8* in, u64 inSize, u8* out, u64 outSize, u32 bytesPerPixel)
{
    u64 inPos = 0;
    u64 outPos = 0;
    while (outPos < outSize && inPos < inSize) {
        const u8 chunkHeader = in[inPos++];
        // Both packet kinds hold 1 to 128 pixels. Header 3 means 4 raw pixels; header 131 means
        // one pixel repeated 131 - 127 = 4 times.
        const u64 count = u64(chunkHeader < 128 ? chunkHeader + 1 : chunkHeader - 127);
        if (chunkHeader < 128) {
            // Raw packet: count pixels follow.
            u64 bytes = count * bytesPerPixel;
            // Cut to what is left on both sides. Subtracting the position from the size cannot
            // wrap, because neither position passes its size.
            if (bytes > outSize - outPos)
                bytes = outSize - outPos;
            if (bytes > inSize - inPos)
                bytes = inSize - inPos;
            std::memcpy(out + outPos, in + inPos, bytes);
            inPos += bytes;
            outPos += bytes;
        } else {
            // Run: one pixel written count times.
            if (inSize - inPos < bytesPerPixel)
                break;
            const u8* pixel = in + inPos;
            inPos += bytesPerPixel;
            // Stops at the last whole pixel that fits, even if the run asks for more.
            for (u64 i = 0; i < count && outSize - outPos >= bytesPerPixel; ++i) {
                std::memcpy(out + outPos, pixel, bytesPerPixel);
                outPos += bytesPerPixel;
            }
            if (outSize - outPos < bytesPerPixel)
                break;
        }
    }
}

// Reads from the current position, so the file must stand at the start of the TGA data when this
// is called.
IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    u8 raw[18];
    if (file->read(raw, 18) != 18)
        return nullptr;
    STGAHeader header;
    parseHeader(raw, header);

    // The second argument makes the seek relative, so the id field is skipped from the end of the
    // header.
    if (header.IdLength && !file->seek(header.IdLength, true))
        return nullptr;

    if (header.ColorMapType) {
        // Not used by any supported type; only skipped.
        const s64 bytes = s64(header.ColorMapLength) * (header.ColorMapEntrySize / 8);
        if (bytes > remainingBytes(file) || !file->seek(long(bytes), true))
            return nullptr;
    }

    if (header.ImageType != 2 && header.ImageType != 10) {
        os::Printer::log("Unsupported TGA file type", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    if (header.PixelDepth != 16 && header.PixelDepth != 24 && header.PixelDepth != 32) {
        os::Printer::log("Unsupported TGA format", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    // One of 2, 3 or 4 after the depth check, so it can be used as a plain byte count.
    const u32 bytesPerPixel = header.PixelDepth / 8u;
    const s32 width = header.ImageWidth;
    const s32 height = header.ImageHeight;
    if (!isImageSizeAcceptable(width, height, bytesPerPixel)) {
        os::Printer::log("TGA image size not accepted", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    const u64 imageSize = u64(width) * u64(height) * bytesPerPixel;

    // Refused before the pixels are allocated: data that cannot fill the
    // image, raw or, for run-length data, even if every packet were a full
    // run (one header byte and one pixel for 128 pixels).
    const s64 pixelCount = s64(width) * height;
    // A run-length image of 100 x 100 pixels at 24 bits needs at least (10000 + 127) / 128 = 79
    // packets of 4 bytes, 316 bytes in all; the raw form needs 30000.
    const s64 leastData = header.ImageType == 2 ? s64(imageSize) : (pixelCount + 127) / 128 * (1 + bytesPerPixel);
    if (leastData > remainingBytes(file)) {
        os::Printer::log("TGA file is too short for its pixels", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    // The pixels are decoded straight into the image's block (zero-filled,
    // so bytes that no packet reaches stay cleared) and put in order there.
    const core::dimension2d<s32> size(width, height);
    const ECOLOR_FORMAT format =
        header.PixelDepth == 16 ? ECF_A1R5G5B5 : (header.PixelDepth == 24 ? ECF_R8G8B8 : ECF_A8R8G8B8);
    CImage* image = new (EMH_DEFAULT) CImage(format, size);
    u8* pixels = image ? static_cast<u8*>(image->lock()) : nullptr;
    if (!pixels) {
        if (image)
            image->drop();
        return nullptr;
    }

    if (header.ImageType == 2) {
        if (!readExactly(file, pixels, s64(imageSize))) {
            os::Printer::log("TGA file is too short for its pixels", file->getFileName(), ELL_ERROR);
            image->drop();
            return nullptr;
        }
    } else {
        // The packets cannot be longer than the rest of the file.
        const s64 rest = remainingBytes(file);
        std::unique_ptr<u8[]> packed(rest > 0 ? new (std::nothrow) u8[size_t(rest)] : nullptr);
        const s32 got = packed ? file->read(packed.get(), u32(rest)) : 0;
        // The packed bytes may include the footer. Decoding stops once imageSize bytes are
        // written, so what follows the last needed packet is ignored.
        loadCompressedImage(packed.get(), got > 0 ? u64(got) : 0, pixels, imageSize, bytesPerPixel);
    }

    // The file stores blue, green, red; the 24-bit image holds red, green, blue.
    if (bytesPerPixel == 3)
        for (u64 i = 0; i < imageSize; i += 3)
            std::swap(pixels[i], pixels[i + 2]);

    // With descriptor bit 4 the pixels of a row are stored right to left.
    if (header.ImageDescriptor & 0x10) {
        const size_t pitch = image->getPitch();
        for (s32 y = 0; y < height; ++y) {
            u8* row = pixels + size_t(y) * pitch;
            // The two indexes meet in the middle, so an odd width leaves its centre pixel in
            // place. Whole pixels are swapped, which keeps the channel order.
            for (s32 l = 0, r = width - 1; l < r; ++l, --r)
                std::swap_ranges(row + size_t(l) * bytesPerPixel, row + size_t(l + 1) * bytesPerPixel,
                                 row + size_t(r) * bytesPerPixel);
        }
    }

    // Without descriptor bit 5 the first stored row is the bottom row.
    if ((header.ImageDescriptor & 0x20) == 0) {
        const size_t pitch = image->getPitch();
        std::vector<u8> row(pitch);
        // Going only to height / 2 swaps each pair once; a full pass would undo itself. With
        // height 5, rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
        for (s32 y = 0; y < height / 2; ++y) {
            u8* a = pixels + size_t(y) * pitch;
            u8* b = pixels + size_t(height - 1 - y) * pitch;
            std::memcpy(row.data(), a, pitch);
            std::memcpy(a, b, pitch);
            std::memcpy(b, row.data(), pitch);
        }
    }
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderTGA() { return new (EMH_DEFAULT) CImageLoaderTGA(); }

} // namespace video
} // namespace zoz
