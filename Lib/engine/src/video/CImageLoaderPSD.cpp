/*
 * Loads the merged picture of a Photoshop file as A8R8G8B8. loadImage decodes the 26-byte header,
 * skips three length-prefixed sections and reads the compression code, then checks the claimed
 * size against the bytes left before allocating pixels. The file stores one colour plane after
 * another, so each plane is spread over every fourth byte of the output, at the place channelByte
 * names. Raw planes are copied and run-length rows unpacked; the result is handed to a CImage in a
 * block of its own.
 */
#include "CImageLoaderPSD.h"

#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "os.h"
#include "zozAllocator.h"

#include <cstring>
#include <vector>

namespace zoz {
namespace video {

namespace {

// High byte first: 0x01 0x40 gives 320.
u16 be16(const u8* p) { return u16((p[0] << 8) | p[1]); }
// Each byte is widened before the shift, since a top byte of 0x80 or more would not fit a signed
// int.
u32 be32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3]; }

// Photoshop files carry at most 56 channels.
const u32 MaxPsdChannels = 56;

// Byte of the A8R8G8B8 word (in memory: blue, green, red, alpha) that a
// channel fills, or -1 when the channel is not used.
int channelByte(u32 channel, u32 channels)
{
    // The fourth channel is alpha only when there are exactly four. With five, channel 3 is
    // skipped and channel 4 fills the alpha byte.
    switch (channel) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3: return channels == 4 ? 3 : -1;
    default: return 3;
    }
}

} // namespace

bool CImageLoaderPSD::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".psd") || std::strstr(fileName, ".PSD"));
}

bool CImageLoaderPSD::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 sig[4];
    return file && file->read(sig, 4) == 4 && std::memcmp(sig, "8BPS", 4) == 0;
}

IImage* CImageLoaderPSD::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    u8 raw[26];
    if (file->read(raw, 26) != 26)
        return nullptr;
    // Filled field by field because the file is big-endian and the struct may contain padding.
    PsdHeader header;
    std::memcpy(header.signature, raw, 4);
    header.version = be16(raw + 4);
    std::memcpy(header.reserved, raw + 6, 6);
    header.channels = be16(raw + 12);
    header.height = be32(raw + 14);
    header.width = be32(raw + 18);
    header.depth = be16(raw + 22);
    header.mode = be16(raw + 24);

    const c8* name = file->getFileName();
    if (std::memcmp(header.signature, "8BPS", 4) != 0)
        return nullptr;
    if (header.version != 1) {
        os::Printer::log("Unsupported PSD file version", name, ELL_ERROR);
        return nullptr;
    }
    // The rest relies on this: one byte per sample, and the first three channels in the order
    // channelByte expects.
    if (header.mode != 3 || header.depth != 8) {
        os::Printer::log("Unsupported PSD color mode or depth.\n", name, ELL_ERROR);
        return nullptr;
    }

    // Each message names the place that skipping the section should have reached, so the order
    // matches the loop.
    static const c8* const seekErrors[3] = {"Error seeking file pos to image resources.\n",
                                            "Error seeking file pos to layer and mask.\n",
                                            "Error seeking file pos to image data section.\n"};
    for (int section = 0; section < 3; ++section) {
        u8 len[4];
        // The length is compared with the bytes left before it is cast to long, so the relative
        // seek cannot leave the file. An empty section seeks by 0.
        const bool ok = file->read(len, 4) == 4 && s64(be32(len)) <= remainingBytes(file) &&
                        file->seek(long(be32(len)), true);
        if (!ok) {
            os::Printer::log(seekErrors[section], name, ELL_ERROR);
            return nullptr;
        }
    }

    u8 comp[2];
    if (file->read(comp, 2) != 2)
        return nullptr;
    const u16 compression = be16(comp);
    if (compression > 1) {
        os::Printer::log("Unsupported psd compression mode.\n", name, ELL_ERROR);
        return nullptr;
    }
    if (!isImageSizeAcceptable(header.width, header.height, 4) || header.channels == 0 ||
        header.channels > MaxPsdChannels) {
        os::Printer::log("PSD image size not accepted", name, ELL_ERROR);
        return nullptr;
    }
    const u32 width = header.width;
    const u32 height = header.height;
    const size_t planeSize = size_t(width) * height;

    // Refused before the pixels are allocated: data that cannot fill the
    // colour planes it claims. Raw planes must all be there; run-length rows
    // need their byte counts and, at the best PackBits ratio, two bytes for
    // every 128 bytes of a row.
    const s64 colourPlanes = header.channels < 3 ? header.channels : 3;
    // For 300 by 200 pixels and three channels, raw data needs 180000 bytes. Run-length data needs
    // 3 * 200 * 2 = 1200 for the counts plus 3 * 200 * 6 = 3600 for the rows, 4800 in all.
    const s64 leastData = compression == 0
                              ? colourPlanes * s64(planeSize)
                              : s64(header.channels) * height * 2 + colourPlanes * height * ((s64(width) + 127) / 128 * 2);
    if (leastData > remainingBytes(file)) {
        os::Printer::log(compression == 0 ? "Error reading color channel\n" : "Error reading rle rows\n", name,
                         ELL_ERROR);
        return nullptr;
    }

    // Alpha stays opaque unless a channel fills it.
    std::vector<u8> pixels(planeSize * 4, 0);
    for (size_t i = 0; i < planeSize; ++i)
        pixels[i * 4 + 3] = 0xFF;

    if (compression == 0) {
        std::vector<u8> plane(planeSize);
        // Raw data is read for at most three planes, so alpha keeps its 0xFF and channelByte does
        // not return -1 here.
        const u32 readable = header.channels < 3 ? header.channels : 3;
        for (u32 c = 0; c < readable; ++c) {
            // A failed read ends the loop but not the load: the planes already read are kept and
            // the others stay 0.
            if (!readExactly(file, plane.data(), s64(planeSize))) {
                os::Printer::log("Error reading color channel\n", name, ELL_ERROR);
                break;
            }
            const int b = channelByte(c, header.channels);
            for (size_t i = 0; i < planeSize; ++i)
                pixels[i * 4 + size_t(b)] = plane[i];
        }
    } else {
        // The byte counts of all rows of all channels come first, ahead of any packed row.
        const size_t rowCount = size_t(header.channels) * height;
        std::vector<u8> counts(rowCount * 2);
        bool ok = readExactly(file, counts.data(), s64(counts.size()));
        // Summed in 64 bits: 56 channels of 16384 rows with 65535 bytes each exceed 32 bits.
        s64 total = 0;
        for (size_t r = 0; ok && r < rowCount; ++r)
            total += be16(&counts[r * 2]);
        std::vector<u8> packed;
        if (ok) {
            ok = total <= remainingBytes(file);
            if (ok) {
                packed.resize(size_t(total));
                ok = readExactly(file, packed.data(), total);
            }
        }
        if (!ok) {
            os::Printer::log("Error reading rle rows\n", name, ELL_ERROR);
            return nullptr;
        }
        size_t in = 0;
        for (u32 c = 0; c < header.channels; ++c) {
            const int b = channelByte(c, header.channels);
            for (u32 y = 0; y < height; ++y) {
                // The counts add up to the size of packed, so no row end lies beyond it. Going to
                // rowEnd after each row also keeps a damaged row from shifting the ones that
                // follow.
                const size_t rowEnd = in + be16(&counts[(size_t(c) * height + y) * 2]);
                u32 x = 0;
                // PackBits: below 128 a literal run, 128 nothing, above 128 a repeat.
                while (in < rowEnd) {
                    const u8 h = packed[in++];
                    if (h < 128) {
                        // A code of 2 copies three bytes. Pixels beyond the width, and those of
                        // unused channels, are consumed without being stored.
                        for (u32 k = 0; k <= h && in < rowEnd; ++k, ++in, ++x)
                            if (b >= 0 && x < width)
                                pixels[(size_t(y) * width + x) * 4 + size_t(b)] = packed[in];
                    } else if (h > 128) {
                        // A repeat code that is the last byte of its row has no value to repeat.
                        if (in >= rowEnd)
                            break;
                        const u8 v = packed[in++];
                        // A code of 254 repeats the value 257 - 254 = 3 times.
                        for (u32 k = 0; k < 257u - h; ++k, ++x)
                            if (b >= 0 && x < width)
                                pixels[(size_t(y) * width + x) * 4 + size_t(b)] = v;
                    }
                }
                in = rowEnd;
            }
        }
    }

    // The vector releases its storage on return, so the image gets a separate block from new[]; it
    // is deleted here only if the image could not be created.
    u8* block = new (EMH_DEFAULT) u8[pixels.size()];
    if (!block)
        return nullptr;
    std::memcpy(block, pixels.data(), pixels.size());
    IImage* image = new (EMH_DEFAULT)
        CImage(ECF_A8R8G8B8, core::dimension2d<s32>(s32(width), s32(height)), block, true, true);
    if (!image)
        delete[] block;
    return image;
}

IImageLoader* createImageLoaderPSD() { return new (EMH_DEFAULT) CImageLoaderPSD(); }

} // namespace video
} // namespace zoz
