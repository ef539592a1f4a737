#include "CImageLoaderBMP.h"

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

u32 le32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
u16 le16(const u8* p) { return u16(p[0] | (p[1] << 8)); }

/// How the stored rows of one file turn into image rows.
struct Rows {
    u16 bpp;
    s32 width;
    s32 pad;            ///< bytes after every stored row
    const s32* palette; ///< never null
    s32 paletteSize;
};

/// Converts `height` stored rows at `in` into image rows at `out`, flipping
/// their order when asked.
void convert(const Rows& r, const u8* in, u8* out, s32 height, bool flip)
{
    switch (r.bpp) {
    case 1:
        CColorConverter::convert1BitTo16Bit(in, reinterpret_cast<s16*>(out), r.width, height, r.pad, flip);
        break;
    case 4:
        CColorConverter::convert4BitTo16Bit(in, reinterpret_cast<s16*>(out), r.width, height, r.palette, r.pad, flip,
                                            r.paletteSize);
        break;
    case 8:
        CColorConverter::convert8BitTo16Bit(in, reinterpret_cast<s16*>(out), r.width, height, r.palette, r.pad, flip,
                                            r.paletteSize);
        break;
    case 16:
        CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(in), reinterpret_cast<s16*>(out), r.width,
                                             height, r.pad, flip);
        break;
    case 24:
        CColorConverter::convert24BitTo24Bit(in, out, r.width, height, r.pad, flip, true);
        break;
    default:
        CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(in), reinterpret_cast<s32*>(out), r.width,
                                             height, 0, flip);
        break;
    }
}

} // namespace

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".bmp") || std::strstr(fileName, ".BMP"));
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 magic[2];
    return file && file->read(magic, 2) == 2 && le16(magic) == 0x4D42;
}

void CImageLoaderBMP::decompress8BitRLE(const u8* in, u64 inSize, u8* out, s32 width, s32 height, s32 pitch)
{
    (void)width;
    const u64 outSize = u64(pitch) * u64(height);
    std::memset(out, 0, outSize);
    u64 ip = 0;
    s64 line = 0;
    s64 col = 0;
    auto outIndex = [&]() -> s64 { return line * pitch + col; };
    while (ip + 1 < inSize) {
        const u8 first = in[ip++];
        const u8 second = in[ip++];
        if (first > 0) {
            for (u32 i = 0; i < first; ++i, ++col) {
                const s64 at = outIndex();
                if (at < 0 || u64(at) >= outSize)
                    return;
                out[at] = second;
            }
            continue;
        }
        switch (second) {
        case 0: // end of line
            ++line;
            col = 0;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            if (ip + 1 >= inSize)
                return;
            col += in[ip++];
            line += in[ip++];
            break;
        default: { // absolute run
            for (u32 i = 0; i < second; ++i, ++col) {
                if (ip >= inSize)
                    return;
                const s64 at = outIndex();
                const u8 v = in[ip++];
                if (at < 0 || u64(at) >= outSize)
                    return;
                out[at] = v;
            }
            if (second & 1)
                ++ip;
            break;
        }
        }
        if (u64(outIndex()) >= outSize)
            return;
    }
}

void CImageLoaderBMP::decompress4BitRLE(const u8* in, u64 inSize, u8* out, s32 width, s32 height, s32 pitch)
{
    (void)width;
    const u64 outSize = u64(pitch) * u64(height);
    std::memset(out, 0, outSize);
    u64 ip = 0;
    s64 line = 0;
    s64 col = 0;       // byte within the row
    bool low = false;  // writing the low nibble next
    auto put = [&](u8 nibble) -> bool {
        const s64 at = line * pitch + col;
        if (at < 0 || u64(at) >= outSize)
            return false;
        if (low) {
            out[at] = u8((out[at] & 0xF0) | (nibble & 0x0F));
            ++col;
        } else {
            out[at] = u8((out[at] & 0x0F) | (nibble << 4));
        }
        low = !low;
        return true;
    };
    while (ip + 1 < inSize) {
        const u8 first = in[ip++];
        const u8 second = in[ip++];
        if (first > 0) {
            for (u32 i = 0; i < first; ++i)
                if (!put(low ? (second & 0x0F) : (second >> 4)))
                    return;
            continue;
        }
        switch (second) {
        case 0:
            ++line;
            col = 0;
            low = false;
            break;
        case 1:
            return;
        case 2: {
            if (ip + 1 >= inSize)
                return;
            const u8 dx = in[ip++];
            const u8 dy = in[ip++];
            col += dx / 2;
            line += dy;
            low = (dx & 1) != 0;
            break;
        }
        default: {
            const u64 bytes = (u64(second) + 1) / 2;
            for (u32 i = 0; i < second; ++i) {
                const u64 at = ip + i / 2;
                if (at >= inSize)
                    return;
                if (!put((i & 1) ? (in[at] & 0x0F) : (in[at] >> 4)))
                    return;
            }
            ip += bytes + (bytes & 1); // resume on an even byte count
            break;
        }
        }
    }
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    u8 h[54];
    if (file->read(h, 54) != 54)
        return nullptr;
    if (le16(h) != 0x4D42)
        return nullptr;
    const u32 bitmapDataOffset = le32(h + 10);
    const s32 width = s32(le32(h + 18));
    const s32 height = s32(le32(h + 22));
    const u16 bpp = le16(h + 28);
    const u32 compression = le32(h + 30);
    s64 bitmapDataSize = le32(h + 34);

    if (compression > 2) {
        os::Printer::log("Compression mode not supported.", ELL_ERROR);
        return nullptr;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    if (!isImageSizeAcceptable(width, height, 4)) {
        os::Printer::log("BMP image size not accepted", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    // Rounded up to whole 32-bit words.
    bitmapDataSize = (bitmapDataSize + 3) & ~s64(3);

    // The palette fills the space between the header and the pixel data.
    const s64 pos = file->getPos();
    if (s64(bitmapDataOffset) < pos || s64(bitmapDataOffset) > s64(file->getSize())) {
        os::Printer::log("BMP data offset outside the file", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    s64 paletteCount = (s64(bitmapDataOffset) - pos) / 4;
    if (paletteCount > 256)
        paletteCount = 256; // indices of at most 8 bits never reach further
    std::vector<s32> palette(size_t(paletteCount), 0);
    for (s64 i = 0; i < paletteCount; ++i) {
        u8 e[4];
        if (file->read(e, 4) != 4)
            return nullptr;
        palette[size_t(i)] = s32(le32(e));
    }

    if (bitmapDataSize == 0)
        bitmapDataSize = s64(file->getSize()) - s64(bitmapDataOffset);
    if (!file->seek(long(bitmapDataOffset)))
        return nullptr;

    const s64 rowBytes = (s64(width) * bpp + 7) / 8;
    const s32 pad = s32((4 - rowBytes % 4) % 4);

    // Whatever the file holds, the conversion below reads (row + pad) × height bytes.
    const s64 needed = (rowBytes + pad) * height;
    const s64 available = remainingBytes(file);

    // Refused before anything of the image's size is allocated: a file that
    // cannot fill the image it claims. Raw rows must all be there (the last
    // row's padding may be missing); run-length data must reach every pixel
    // even if each two-byte run covered the most pixels it can (255).
    const s64 leastData =
        compression == 0 ? needed - pad : (s64(width) * height + 254) / 255 * 2;
    if (leastData > available) {
        os::Printer::log("BMP file is too short for its pixels", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    s64 toRead = bitmapDataSize < available ? bitmapDataSize : available;
    if (toRead < 0)
        toRead = 0;
    if (toRead > MaxImageBytes)
        toRead = MaxImageBytes;

    const ECOLOR_FORMAT format = bpp == 24 ? ECF_R8G8B8 : bpp == 32 ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
    const core::dimension2d<s32> size(width, height);
    const s32* pal = palette.empty() ? nullptr : palette.data();
    static const s32 noPalette[1] = {0};
    const Rows rows = {bpp, width, pad, pal ? pal : noPalette, s32(palette.size())};

    if (compression == 0) {
        // Uncompressed rows go from the file into the image one stored row at
        // a time: no copy of the whole pixel data is made, and every image
        // byte is written, so the image needs no clearing first.
        const size_t pitch = size_t(width) * (format == ECF_R8G8B8 ? 3 : format == ECF_A8R8G8B8 ? 4 : 2);
        u8* pixels = new (EMH_DEFAULT) u8[pitch * size_t(height)];
        if (!pixels)
            return nullptr;
        const size_t stride = size_t(rowBytes + pad);
        std::vector<u8> row(stride);
        s64 left = toRead; // bytes of pixel data still to come from the file
        for (s32 y = 0; y < height; ++y) {
            // Bytes past the data the file supplies read as zero.
            const size_t want = left < s64(stride) ? size_t(left) : stride;
            const s32 got = want ? file->read(row.data(), u32(want)) : 0;
            const size_t have = got > 0 ? size_t(got) : 0;
            if (have < stride)
                std::memset(row.data() + have, 0, stride - have);
            left = have < want ? 0 : left - s64(have);
            // The first stored row is the bottom row of the image.
            convert(rows, row.data(), pixels + size_t(height - 1 - y) * pitch, 1, false);
        }
        CImage* image = new (EMH_DEFAULT) CImage(format, size, pixels, true, true);
        if (!image)
            delete[] pixels;
        return image;
    }

    std::vector<u8> data(size_t(toRead > needed ? toRead : needed), 0);
    if (toRead > 0)
        file->read(data.data(), u32(toRead));

    const s64 pitch = (compression == 1 ? s64(width) : (s64(width) + 1) / 2) + pad;
    std::vector<u8> decoded(size_t(pitch * height > needed ? pitch * height : needed), 0);
    if (compression == 1)
        decompress8BitRLE(data.data(), u64(toRead), decoded.data(), width, height, s32(pitch));
    else
        decompress4BitRLE(data.data(), u64(toRead), decoded.data(), width, height, s32(pitch));
    data.swap(decoded);

    CImage* image = new (EMH_DEFAULT) CImage(format, size);
    if (!image)
        return nullptr;
    void* out = image->lock();
    if (!out) {
        image->drop();
        return nullptr;
    }
    convert(rows, data.data(), static_cast<u8*>(out), height, true);
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderBMP() { return new (EMH_DEFAULT) CImageLoaderBMP(); }

} // namespace video
} // namespace zoz
