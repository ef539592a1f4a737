// Portable any-maps (PBM, PGM, PPM; P1 to P6) through the PPM loader.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PnmWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderPPM(), data, size, "fuzz.ppm");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int kind = 1; kind <= 6; ++kind)
        seeds.push_back(fuzzSeed(fixtures::makePnm(kind, 5, 3, fuzzPicture(5, 3))));
    return seeds;
}
