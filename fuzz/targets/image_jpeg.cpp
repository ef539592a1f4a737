// JPEG files through the JPEG loader: baseline and progressive.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PngJpegFixtures.h"

// Passes the input to a new JPEG loader through the shared image helper; the seeds are whole
// pictures, pictures with altered frame sizes and a truncated one.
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
    // Frame sizes at 0, 1 and the format's largest over data made for 16 × 8.
    for (const int w : {0, 1, 65535})
        for (const int h : {0, 1, 65535}) {
            // Encoded again for each size because the frame size is changed in place.
            fixtures::Bytes jpeg = fixtures::makeJpeg(16, 8, picture, 75);
            // A file goes in only if its frame size could be changed.
            if (fixtures::setJpegFrameSize(jpeg, w, h))
                seeds.push_back(fuzzSeed(jpeg));
        }
    fixtures::Bytes cut = fixtures::makeJpeg(16, 8, picture, 50, true);
    // Half the bytes keep the start of the progressive file and lose its later data.
    cut.resize(cut.size() / 2);
    seeds.push_back(fuzzSeed(cut));
    return seeds;
}
