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
    return seeds;
}
