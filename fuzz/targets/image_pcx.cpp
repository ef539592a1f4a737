// PCX files through the PCX loader: 8 bits with the palette at the end and
// 24 bits, run-length coded.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PcxWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderPCX(), data, size, "fuzz.pcx");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const std::vector<uint8_t> indices = {0, 0, 0, 1, 2, 3, 3, 3, 3, 4, 5, 0, 1, 1, 1};
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848400, 0x0084FF};
    seeds.push_back(fuzzSeed(fixtures::makePcx(5, 3, indices, palette, {})));
    fixtures::PcxOptions rgb;
    rgb.bitsPerPixel = 24;
    seeds.push_back(fuzzSeed(fixtures::makePcx(5, 3, {}, {}, fuzzPicture(5, 3), rgb)));
    return seeds;
}
