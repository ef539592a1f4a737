// JPEG files through the JPEG loader: baseline and progressive.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PngJpegFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderJPG(), data, size, "fuzz.jpg");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const std::vector<fixtures::Rgba8> picture = fuzzPicture(16, 8);
    seeds.push_back(fuzzSeed(fixtures::makeJpeg(16, 8, picture, 75)));
    seeds.push_back(fuzzSeed(fixtures::makeJpeg(16, 8, picture, 50, true)));
    seeds.push_back(fuzzSeed(fixtures::makeJpeg(3, 5, fuzzPicture(3, 5), 95)));
    return seeds;
}
