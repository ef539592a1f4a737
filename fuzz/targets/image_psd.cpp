// Photoshop files through the PSD loader: raw and run-length, 3 and 4 channels.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PsdWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderPSD(), data, size, "fuzz.psd");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int channels : {3, 4})
        for (bool rle : {false, true}) {
            fixtures::PsdOptions o;
            o.channels = channels;
            o.rle = rle;
            o.colorModeDataLength = rle ? 0 : 6;
            seeds.push_back(fuzzSeed(fixtures::makePsd(5, 3, fuzzPicture(5, 3), o)));
        }
    return seeds;
}
