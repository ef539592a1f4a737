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
    // Header fields at their extremes over a small picture: sides 0, 1 and
    // 65535, depths 0, 8 and 255, colour maps as long as the format allows
    // with little behind them, identification field of 255 bytes.
    struct Field {
        size_t at, width;
        uint32_t value;
    };
    for (int type : {2, 10})
        for (const Field f : {Field{12, 2, 0}, Field{12, 2, 1}, Field{12, 2, 65535}, Field{14, 2, 0}, Field{14, 2, 65535},
                              Field{16, 1, 0}, Field{16, 1, 8}, Field{16, 1, 15}, Field{16, 1, 255}, Field{0, 1, 255},
                              Field{1, 1, 1}, Field{5, 2, 65535}, Field{7, 1, 32}, Field{7, 1, 255}, Field{3, 2, 65535},
                              Field{2, 1, 1}, Field{2, 1, 9}, Field{2, 1, 3}, Field{2, 1, 11}, Field{17, 1, 0xFF}}) {
            fixtures::TgaOptions o;
            o.imageType = type;
            o.depth = 24;
            fixtures::Bytes b = fixtures::makeTga(2, 2, fuzzPicture(2, 2), o);
            for (size_t i = 0; i < f.width; ++i)
                b[f.at + i] = uint8_t(f.value >> (8 * i));
            seeds.push_back(fuzzSeed(b));
        }
    // A run-length packet longer than the picture.
    fixtures::Bytes runs = fixtures::makeTgaHeader(10, 2, 2, 24, 0);
    for (int i = 0; i < 3; ++i)
        runs.insert(runs.end(), {0xFF, 1, 2, 3});
    seeds.push_back(fuzzSeed(runs));
    return seeds;
}
