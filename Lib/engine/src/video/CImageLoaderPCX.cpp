/*
 * Turns a PCX file into an A1R5G5B5 image (8-bit, through a palette) or an R8G8B8 image (24-bit).
 * loadImage reads the 128-byte header, fetches the palette from the end of the file and returns to
 * the pixel data. It then expands the runs into one zeroed buffer and lets CColorConverter write
 * the locked image. The size checks come before the buffers they protect, so their order matters.
 */
#include "CImageLoaderPCX.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "os.h"
#include "zozAllocator.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zoz {
namespace video {

namespace {
// Low byte first: 0x40 0x01 gives 0x0140, which is 320.
u16 le16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
} // namespace

bool CImageLoaderPCX::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".PCX") || std::strstr(fileName, ".pcx"));
}

bool CImageLoaderPCX::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 first;
    // The test moves the file on by one byte, while loadImage reads its header from the current
    // position.
    return file && file->read(&first, 1) == 1 && first == 10;
}

IImage* CImageLoaderPCX::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    u8 h[128];
    if (file->read(h, 128) != 128)
        return nullptr;
    const u8 manufacturer = h[0];
    const u8 encoding = h[2];
    const u8 bitsPerPixel = h[3];
    if (manufacturer != 10 && encoding != 1)
        return nullptr;
    if (bitsPerPixel != 8 && bitsPerPixel != 24) {
        os::Printer::log("Unsupported bits per pixel in PCX file.", file->getFileName(), ELL_WARNING);
        return nullptr;
    }
    // The header stores inclusive corners: 0 and 319 give a width of 320. Swapped corners give
    // zero or less, which the size check refuses.
    const s32 width = s32(le16(h + 8)) - s32(le16(h + 4)) + 1;
    const s32 height = s32(le16(h + 10)) - s32(le16(h + 6)) + 1;
    const s64 planes = h[65];
    const s64 bytesPerLine = le16(h + 66);
    const s64 bytesPerPixel = bitsPerPixel / 8;
    if (!isImageSizeAcceptable(width, height, bytesPerPixel) || planes == 0) {
        os::Printer::log("PCX image size not accepted", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    // The 256-colour palette at the end of the file, as 0x00RRGGBB entries.
    std::vector<s32> palette;
    if (bitsPerPixel == 8) {
        // The pixel data starts here, right after the header; the position is restored once the
        // palette is read.
        const long pos = file->getPos();
        u8 raw[768];
        // Without a palette to read, as in a file under 896 bytes, all 256 entries stay white.
        std::memset(raw, 0xFF, sizeof(raw));
        if (file->getSize() >= 768 + 128 && file->seek(file->getSize() - 768))
            file->read(raw, 768);
        palette.resize(256);
        for (int i = 0; i < 256; ++i)
            palette[size_t(i)] = s32((u32(raw[3 * i]) << 16) | (u32(raw[3 * i + 1]) << 8) | raw[3 * i + 2]);
        if (!file->seek(pos))
            return nullptr;
    }

    const s64 imageBytes = s64(bitsPerPixel) * height * planes * bytesPerLine / 8;
    // Filler at the end of each row: 5 one-byte pixels stored in 6 bytes give 1. With only 4 bytes
    // per line it is 1 as well, but then 6 bytes per row are needed, 4 exist, and the check below
    // refuses the file.
    const s64 pad = std::llabs(bytesPerLine - s64(width) * planes * bitsPerPixel / 8);
    // The conversion reads (row + pad) bytes per row; bytes the run-length
    // data never reaches stay zero.
    const s64 needed = (s64(width) * bytesPerPixel + pad) * height;
    // Rows shorter than the picture they claim (bytes per line below the
    // width) would have the conversion read more than the data decodes to.
    if (imageBytes > MaxImageBytes || needed > imageBytes) {
        os::Printer::log("PCX image size not accepted", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    // Run-length data that could not fill the image even if every byte pair
    // were a full run (63 bytes) is refused before anything is allocated.
    const s64 rest = remainingBytes(file);
    // For 64000 bytes this asks for 1016 pairs, or 2032 bytes.
    if ((imageBytes + 62) / 63 * 2 > rest) {
        os::Printer::log("PCX file is too short for its pixels", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    std::vector<u8> data(size_t(imageBytes), 0);

    std::vector<u8> packed(static_cast<size_t>(rest > 0 ? rest : 0));
    const s32 got = packed.empty() ? 0 : file->read(packed.data(), u32(packed.size()));
    s64 in = 0;
    s64 out = 0;
    // The packed bytes run to the end of the file, palette included; the loop normally stops
    // before those because the image is full.
    while (out < imageBytes && in < got) {
        u8 value = packed[size_t(in++)];
        s64 count = 1;
        // Two set top bits mark a run whose length is in the low six: 0xC5 0x07 writes five
        // sevens. A literal of 0xC0 or more must therefore be stored as a run of one.
        if ((value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (in >= got)
                break;
            value = packed[size_t(in++)];
        }
        if (count > imageBytes - out)
            count = imageBytes - out;
        std::memset(data.data() + out, value, size_t(count));
        out += count;
    }

    const core::dimension2d<s32> size(width, height);
    CImage* image = new (EMH_DEFAULT) CImage(bitsPerPixel == 8 ? ECF_A1R5G5B5 : ECF_R8G8B8, size);
    if (!image)
        return nullptr;
    void* pixels = image->lock();
    if (!pixels) {
        image->drop();
        return nullptr;
    }
    if (bitsPerPixel == 8)
        CColorConverter::convert8BitTo16Bit(data.data(), static_cast<s16*>(pixels), width, height, palette.data(),
                                            s32(pad), false);
    else
        CColorConverter::convert24BitTo24Bit(data.data(), static_cast<u8*>(pixels), width, height, s32(pad), false,
                                             false);
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderPCX() { return new (EMH_DEFAULT) CImageLoaderPCX(); }

} // namespace video
} // namespace zoz
