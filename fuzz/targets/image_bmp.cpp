// BMP files through the BMP loader: every depth, raw and run-length.

#include "FuzzTarget.h"

#include "BmpWriter.h"
#include "ImageLoaderFuzz.h"

// Hands the input to a newly created BMP loader through the shared image helper. The seeds start
// from pictures that are valid at each depth, then change one header field at a time in a tiny
// 8-bit file, and end with run-length data that doesn't fit its picture.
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
            // Indices must stay below the palette size: two colours at 1 bit, seven at the other
            // depths.
            img.indices.push_back(uint8_t(i % (bpp == 1 ? 2 : 7)));
            const fixtures::Rgba8& p = picture[size_t(i)];
            // Five bits for each channel with the top bit set: pure red gives 0x8000 | 31 << 10 =
            // 0xFC00.
            img.words.push_back(uint16_t(0x8000 | ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3)));
        }
        img.pixels = picture;
        img.palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x102030};
        if (bpp == 1)
            img.palette.resize(2);
        seeds.push_back(fuzzSeed(fixtures::makeBmp(img)));
        if (bpp == 4 || bpp == 8) {
            fixtures::BmpOptions rle;
            // In a BMP header 1 means run-length coding at 8 bits and 2 means the same at 4 bits.
            rle.compression = bpp == 8 ? 1 : 2;
            seeds.push_back(fuzzSeed(fixtures::makeBmp(img, rle)));
        }
    }
    // Header fields at their extremes over a small 8-bit picture: width and
    // height 0, 1, the largest and negative; depth and palette size beyond any
    // valid one; data offset and size past the end.
    fixtures::BmpImage small;
    small.width = 2;
    small.height = 2;
    small.bpp = 8;
    small.indices = {0, 1, 1, 0};
    small.palette = {0x000000, 0xFFFFFF};
    const fixtures::Bytes base = fixtures::makeBmp(small);
    struct Field {
        size_t at;
        uint32_t value;
    };
    for (const Field f : {Field{18, 0}, Field{18, 1}, Field{18, 0x7FFFFFFF}, Field{18, 0x80000000}, Field{18, 0xFFFFFFFF},
                          Field{22, 0}, Field{22, 1}, Field{22, 0x7FFFFFFF}, Field{22, 0x80000000},
                          Field{22, 0xFFFFFFFF}, Field{22, 0xFFFFFFFE}, Field{28, 0}, Field{28, 64}, Field{28, 0xFFFF},
                          Field{30, 3}, Field{30, 0xFFFFFFFF}, Field{10, 0xFFFFFFFF}, Field{10, 0}, Field{34, 0xFFFFFFFF},
                          Field{46, 0xFFFFFFFF}, Field{46, 256}, Field{46, 257}, Field{14, 0xFFFFFFFF}, Field{14, 0}}) {
        // A fresh copy each time, so a seed differs from the valid file in one field only.
        fixtures::Bytes b = base;
        // The depth at offset 28 is two bytes wide; a four-byte write would also overwrite the
        // compression field at 30.
        if (f.at == 28 || (f.at == 30 && f.value == 3)) {
            b[f.at] = uint8_t(f.value);
            b[f.at + 1] = uint8_t(f.value >> 8);
        } else {
            fixtures::setLE32(b, f.at, f.value);
        }
        seeds.push_back(fuzzSeed(b));
    }
    for (int bpp : {4, 8}) {
        // Run-length data whose runs and deltas reach past the picture.
        fixtures::BmpImage img = small;
        img.bpp = bpp;
        // Over a 2 × 2 picture: a run of 255, a move by 255 in both directions, another run of
        // 255, an end of line, then a literal stretch of 255 with only two bytes left.
        const fixtures::Bytes runs = {0xFF, 0x11, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0x22, 0x00, 0x00, 0x00, 0xFF,
                                      0x00, 0x01};
        fixtures::BmpOptions o;
        o.compression = bpp == 8 ? 1 : 2;
        // Only the address is stored, so the run data has to outlive the makeBmp call.
        o.rawData = &runs;
        seeds.push_back(fuzzSeed(fixtures::makeBmp(img, o)));
    }
    return seeds;
}
