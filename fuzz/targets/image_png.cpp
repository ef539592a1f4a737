// PNG files through the PNG loader: true colour with and without alpha,
// palette with transparency, low-depth grey, interlaced.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PngJpegFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderPNG(), data, size, "fuzz.png");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    fixtures::Bytes rgb, rgba;
    for (const fixtures::Rgba8& p : fuzzPicture(4, 3)) {
        rgb.insert(rgb.end(), {p.r, p.g, p.b});
        rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
    fixtures::PngOptions o;
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, rgb, o)));
    o.colorType = 6;
    o.interlace = true;
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, rgba, o)));

    fixtures::PngOptions palette;
    palette.colorType = 3;
    palette.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    palette.trns = {255, 128, 0};
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, fixtures::Bytes{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}, palette)));

    fixtures::PngOptions grey;
    grey.colorType = 0;
    grey.bitDepth = 2;
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, fixtures::Bytes{0x1B, 0xE4, 0x55}, grey)));
    return seeds;
}
