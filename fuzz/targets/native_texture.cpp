// Native texture files ("BTEX", "pvr\0", PVR header, levels): the container
// tag is checked as the GL texture does, the layout is read, and every level
// is then read whole; PVRTC levels are decoded in software as on a library
// without PVRTC support.

#include "FuzzTarget.h"

#include "BtexWriter.h"
#include "CNativeTextureFile.h"
#include "CPVRTCDecoder.h"

#include <cstring>

using namespace zoz;

// Turns away input without the container tag or with a layout the reader refuses, then touches
// every byte range the layout promises, so that a wrong offset or length shows up as a bad read.
// Compressed levels go through the software decoder and others are summed byte by byte. The seeds
// pair headers with level data of the matching size, then with data that does not fit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size test comes first so that the comparisons stay inside the input; the second compares
    // four bytes, including the zero that ends "pvr".
    if (size < 8 || std::memcmp(data, "BTEX", 4) != 0 || std::memcmp(data + 4, "pvr", 4) != 0)
        return 0;
    video::SNativeTextureLayout layout;
    if (!video::readNativeTextureLayout(data + 8, size - 8, 4096, layout))
        return 0;
    // Being volatile, the sum keeps the compiler from removing the reads.
    volatile u32 sum = 0;
    std::vector<u8> rgba;
    for (const video::SNativeTextureLevel& level : layout.levels) {
        // Level offsets count from the end of the 8-byte tag, as the layout was read from there.
        const u8* bytes = data + 8 + level.offset;
        if (layout.compressed) {
            // Four bytes a pixel, with the width widened first so that the product is not computed
            // in 32 bits.
            rgba.assign(size_t(level.width) * level.height * 4, 0);
            video::decodePVRTC(bytes, u32(level.bytes), level.width, level.height, layout.pixelType == 24,
                               rgba.data());
        } else {
            for (u64 i = 0; i < level.bytes; ++i)
                sum = sum + bytes[i];
        }
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const auto seed = [&](uint32_t type, uint32_t bpp, uint32_t w, uint32_t h, uint32_t mips, bool alpha) {
        fixtures::PvrHeader head;
        head.width = w;
        head.height = h;
        head.mipmapCount = mips;
        head.flags = type | (alpha ? 0x8000 : 0);
        head.bitsPerPixel = bpp;
        fixtures::Bytes levels;
        // The mipmap count leaves out the top level, so 4x4 with a count of 2 gives 4x4, 2x2 and
        // 1x1; a side stops halving at 1.
        for (uint32_t l = 0, lw = w, lh = h; l <= mips; ++l, lw = lw > 1 ? lw / 2 : 1, lh = lh > 1 ? lh / 2 : 1) {
            size_t bytes = fixtures::pvrLevelBytes(lw, lh, bpp);
            if (type == 24 || type == 25) {
                const uint32_t bw = type == 24 ? 8 : 4;
                // PVRTC stores 8-byte blocks, 8 or 4 pixels wide and 4 high, with at least two
                // each way: a 1x1 level still takes 2 * 2 * 8 = 32 bytes.
                const size_t across = lw / bw < 2 ? 2 : lw / bw, down = lh / 4 < 2 ? 2 : lh / 4;
                bytes = across * down * 8;
            }
            for (size_t i = 0; i < bytes; ++i)
                levels.push_back(uint8_t(i * 37 + l));
        }
        const fixtures::Bytes file = fixtures::makeBtex(head, levels);
        seeds.emplace_back(file.begin(), file.end());
    };
    seed(18, 32, 4, 4, 2, true);
    seed(1, 16, 8, 2, 1, true);
    seed(19, 16, 3, 5, 0, false);
    seed(21, 24, 2, 2, 1, false);
    seed(22, 8, 4, 1, 0, false);
    seed(23, 16, 1, 4, 2, true);
    seed(24, 2, 16, 16, 1, true);
    seed(25, 4, 8, 8, 3, false);
    // Sides of 1 and the largest the texture takes, level counts up to the
    // largest and beyond, header and data sizes that do not match the data.
    seed(18, 32, 1, 1, 0, false);
    seed(24, 2, 1, 1, 0, true);
    seed(25, 4, 1, 1, 0, false);
    seed(24, 2, 8, 4096, 0, false);
    // Twelve halvings take 4096 down to 1, so this is a full chain of 13 levels.
    seed(22, 8, 4096, 1, 12, false);
    // Asks for one level more than a 1x1 picture can be halved into.
    seed(19, 16, 1, 1, 1, false);
    // Each header gets the same 64 bytes of data, which is just what 4x4 at 32 bits needs and far
    // too little for 4096x4096.
    for (const fixtures::PvrHeader h : {fixtures::PvrHeader{52, 0, 0, 0, 18, 0, 32}, fixtures::PvrHeader{52, 4096, 4096, 12, 18, 0, 32},
                                        fixtures::PvrHeader{52, 4097, 1, 0, 18, 0, 32},
                                        fixtures::PvrHeader{52, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF},
                                        fixtures::PvrHeader{0, 4, 4, 0, 18, 0, 32}, fixtures::PvrHeader{0xFFFFFFFF, 4, 4, 0, 18, 0, 32},
                                        fixtures::PvrHeader{52, 4, 4, 0, 18, -64, 32}, fixtures::PvrHeader{52, 4, 4, 31, 24, 0, 2},
                                        fixtures::PvrHeader{52, 2048, 2048, 11, 25, int32_t(0x80000000), 4}}) {
        const fixtures::Bytes file = fixtures::makeBtex(h, fixtures::Bytes(64, 0x5A));
        seeds.emplace_back(file.begin(), file.end());
    }
    return seeds;
}
