// Raw terrain height maps: loads the bytes as 8-, 16- and 32-bit samples,
// then asks heights and patch indices of the terrain built from them.

#include "FuzzTarget.h"

#include "CTerrainSceneNode.h"
#include "HeightMapWriter.h"
#include "IReadFile.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Larger maps only take longer; the reader's checks are the same.
    if (size > 1 << 16)
        return 0;
    for (int bits : {8, 16, 32}) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.raw", false);
        scene::CTerrainSceneNode* terrain = new scene::CTerrainSceneNode(0, -1, 5, scene::ETPS_9);
        if (terrain->loadHeightMapRAW(file, bits)) {
            terrain->getHeight(1.5f, 2.5f);
            core::array<u32> indices;
            terrain->getIndicesForPatch(indices, 0, 0, 0);
        }
        terrain->drop();
        file->drop();
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    std::vector<double> ramp;
    for (int i = 0; i < 81; ++i)
        ramp.push_back(i * 3 % 256);
    for (int bits : {8, 16, 32}) {
        const fixtures::Bytes b = fixtures::heightMapRaw(ramp, bits);
        seeds.emplace_back(b.begin(), b.end());
    }
    seeds.push_back(std::string(7, '\x7f'));
    // Sizes of 0, 1, a side of 2, sizes that are no square, the largest the
    // target reads; samples of not-a-number, infinities and the extremes.
    for (size_t bytes : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(8), size_t(16), size_t(36),
                         size_t(65535), size_t(1) << 16})
        seeds.push_back(std::string(bytes, '\x41'));
    std::string odd;
    for (const char* sample : {"\x00\x00\xC0\x7F", "\x00\x00\x80\x7F", "\x00\x00\x80\xFF", "\xFF\xFF\x7F\x7F",
                               "\xFF\xFF\x7F\xFF", "\x01\x00\x00\x00", "\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80",
                               "\x00\x00\x00\x00"})
        odd.append(sample, 4);
    seeds.push_back(odd);
    std::string nine = odd;
    for (int i = 0; i < 7; ++i)
        nine += odd;
    seeds.push_back(nine.substr(0, 81 * 4));
    return seeds;
}
