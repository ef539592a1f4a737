// TGA files through the TGA loader: raw and run-length, every depth, both
// row origins and both row directions, with and without the footer.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "TgaWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderTGA(), data, size, "fuzz.tga");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const std::vector<fixtures::Rgba8> picture = fuzzPicture(5, 3);
    for (int type : {2, 10})
        for (int depth : {16, 24, 32}) {
            fixtures::TgaOptions o;
            o.imageType = type;
            o.depth = depth;
            o.topOrigin = depth != 24;
            o.rightToLeft = depth == 16;
            o.idLength = depth == 32 ? 4 : 0;
            o.colorMapLength = depth == 24 ? 2 : 0;
            o.footer = type == 10;
            seeds.push_back(fuzzSeed(fixtures::makeTga(5, 3, picture, o)));
        }
    return seeds;
}
