// The software PVRTC decoder over any level data: the input's first five
// bytes choose the level's width and height (1 to 1024) and the 2 or 4 bits
// per pixel form, the rest is the compressed data.

#include "FuzzTarget.h"

#include "CPVRTCDecoder.h"

#include <vector>

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const u32 width = 1 + ((u32(data[0]) | (u32(data[1]) << 8)) & 0x3FF);
    const u32 height = 1 + ((u32(data[2]) | (u32(data[3]) << 8)) & 0x3FF);
    const bool twoBit = (data[4] & 1) != 0;
    // Too little data must be refused without a write, so a tiny output
    // buffer then shows any stray write (and keeps the runs fast).
    const bool enough = video::getPVRTCDataSize(width, height, twoBit) <= size - 5;
    std::vector<u8> rgba(enough ? size_t(width) * height * 4 : 4);
    video::decodePVRTC(data + 5, u32(size - 5), width, height, twoBit, rgba.data());
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    struct Level {
        u32 width, height;
        bool twoBit;
    };
    for (const Level& l : {Level{8, 8, false}, Level{16, 8, true}, Level{12, 20, false}, Level{5, 3, true},
                          Level{1, 1, false}, Level{1, 1, true}, Level{1024, 4, false}, Level{4, 1024, true},
                          Level{1024, 8, true}, Level{2, 1024, false}}) {
        std::string s;
        s += char((l.width - 1) & 0xFF);
        s += char((l.width - 1) >> 8);
        s += char((l.height - 1) & 0xFF);
        s += char((l.height - 1) >> 8);
        s += char(l.twoBit ? 1 : 0);
        const u32 bytes = video::getPVRTCDataSize(l.width, l.height, l.twoBit);
        for (u32 i = 0; i < bytes; ++i)
            s += char((i * 73 + 11) & 0xFF);
        seeds.push_back(s);
    }
    // The largest level over no data, a byte, and one block short.
    for (size_t bytes : {size_t(0), size_t(1), size_t(7)}) {
        std::string s = "\xFF\x03\xFF\x03";
        s += char(bytes % 2);
        s += std::string(bytes, '\x5A');
        seeds.push_back(s);
    }
    std::string shortOne = "\x07\x00\x07\x00";
    shortOne += '\0';
    shortOne += std::string(video::getPVRTCDataSize(8, 8, false) - 1, '\x33');
    seeds.push_back(shortOne);
    return seeds;
}
