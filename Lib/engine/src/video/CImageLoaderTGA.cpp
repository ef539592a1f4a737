#include "CImageLoaderTGA.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "os.h"
#include "zozAllocator.h"

#include <cstring>
#include <vector>

namespace zoz {
namespace video {

namespace {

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

u16 le16(const u8* p) { return u16(p[0] | (p[1] << 8)); }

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

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file || file->getSize() <= 25)
        return false;
    u8 footer[26];
    if (!file->seek(file->getSize() - 26) || file->read(footer, 26) != 26)
        return false;
    return std::memcmp(footer + 8, "TRUEVISION-XFILE.", 18) == 0;
}

void CImageLoaderTGA::loadCompressedImage(const u8* in, u64 inSize, u8* out, u64 outSize, u32 bytesPerPixel)
{
    u64 inPos = 0;
    u64 outPos = 0;
    while (outPos < outSize && inPos < inSize) {
        const u8 chunkHeader = in[inPos++];
        const u64 count = u64(chunkHeader < 128 ? chunkHeader + 1 : chunkHeader - 127);
        if (chunkHeader < 128) {
            // Raw packet: count pixels follow.
            u64 bytes = count * bytesPerPixel;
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
            for (u64 i = 0; i < count && outSize - outPos >= bytesPerPixel; ++i) {
                std::memcpy(out + outPos, pixel, bytesPerPixel);
                outPos += bytesPerPixel;
            }
            if (outSize - outPos < bytesPerPixel)
                break;
        }
    }
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    u8 raw[18];
    if (file->read(raw, 18) != 18)
        return nullptr;
    STGAHeader header;
    parseHeader(raw, header);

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
    const u32 bytesPerPixel = header.PixelDepth / 8u;
    const s32 width = header.ImageWidth;
    const s32 height = header.ImageHeight;
    if (!isImageSizeAcceptable(width, height, bytesPerPixel)) {
        os::Printer::log("TGA image size not accepted", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    const u64 imageSize = u64(width) * u64(height) * bytesPerPixel;

    std::vector<u8> data(imageSize, 0);
    if (header.ImageType == 2) {
        if (s64(imageSize) > remainingBytes(file) || !readExactly(file, data.data(), s64(imageSize))) {
            os::Printer::log("TGA file is too short for its pixels", file->getFileName(), ELL_ERROR);
            return nullptr;
        }
    } else {
        // The packets cannot be longer than the rest of the file.
        const s64 rest = remainingBytes(file);
        std::vector<u8> packed(size_t(rest > 0 ? rest : 0));
        const s32 got = packed.empty() ? 0 : file->read(packed.data(), u32(packed.size()));
        loadCompressedImage(packed.data(), got > 0 ? u64(got) : 0, data.data(), imageSize, bytesPerPixel);
    }

    const bool flip = (header.ImageDescriptor & 0x20) == 0;
    const core::dimension2d<s32> size(width, height);
    CImage* image = nullptr;
    switch (header.PixelDepth) {
    case 16:
        image = new (EMH_DEFAULT) CImage(ECF_A1R5G5B5, size);
        if (image && image->lock())
            CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(data.data()),
                                                 static_cast<s16*>(image->lock()), width, height, 0, flip);
        break;
    case 24:
        image = new (EMH_DEFAULT) CImage(ECF_R8G8B8, size);
        if (image && image->lock())
            CColorConverter::convert24BitTo24Bit(data.data(), static_cast<u8*>(image->lock()), width, height, 0,
                                                 flip, true);
        break;
    default:
        image = new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, size);
        if (image && image->lock())
            CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(data.data()),
                                                 static_cast<s32*>(image->lock()), width, height, 0, flip);
        break;
    }
    if (image && !image->lock()) {
        image->drop();
        return nullptr;
    }
    if (image)
        image->unlock();
    return image;
}

IImageLoader* createImageLoaderTGA() { return new (EMH_DEFAULT) CImageLoaderTGA(); }

} // namespace video
} // namespace zoz
