// BMP files through the BMP loader: every depth, raw and run-length.

#include "FuzzTarget.h"

#include "BmpWriter.h"
#include "ImageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderBMP(), data, size, "fuzz.bmp");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const int width = 5, height = 3;
    const std::vector<fixtures::Rgba8> picture = fuzzPicture(width, height);
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        fixtures::BmpImage img;
        img.width = width;
        img.height = height;
        img.bpp = bpp;
        for (int i = 0; i < width * height; ++i) {
            img.indices.push_back(uint8_t(i % (bpp == 1 ? 2 : 7)));
            const fixtures::Rgba8& p = picture[size_t(i)];
            img.words.push_back(uint16_t(0x8000 | ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3)));
        }
        img.pixels = picture;
        img.palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x102030};
        if (bpp == 1)
            img.palette.resize(2);
        seeds.push_back(fuzzSeed(fixtures::makeBmp(img)));
        if (bpp == 4 || bpp == 8) {
            fixtures::BmpOptions rle;
            rle.compression = bpp == 8 ? 1 : 2;
            seeds.push_back(fuzzSeed(fixtures::makeBmp(img, rle)));
        }
    }
    return seeds;
}
