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
    // Sizes and sample ranges at 0, 1, the largest and beyond, over little
    // data; headers cut short and numbers too long for any integer.
    const std::string headers[] = {"0 0\n255\n", "1 1\n255\n", "1 1\n1\n", "1 1\n65535\n", "1 1\n65536\n",
                                   "1 1\n0\n", "2147483647 1\n255\n", "1 2147483647\n255\n",
                                   "4294967295 4294967295\n255\n", "65536 65536\n255\n",
                                   "99999999999999999999 1\n255\n", "-1 -1\n-1\n", "5 3\n4294967296\n", "5",
                                   "5 3", "# only a comment"};
    for (int kind = 1; kind <= 6; ++kind)
        for (const std::string& header : headers) {
            std::string s = "P" + std::to_string(kind) + "\n" + header;
            s += kind <= 3 ? "1 0 1 255 65535 0\n" : "\x01\x02\x03\x04\x05\x06";
            seeds.push_back(s);
        }
    fixtures::PnmOptions wide;
    wide.maxValue = 65535;
    for (int kind : {2, 3, 5, 6})
        seeds.push_back(fuzzSeed(fixtures::makePnm(kind, 2, 2, fuzzPicture(2, 2), wide)));
    return seeds;
}
