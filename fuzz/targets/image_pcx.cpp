// PCX files through the PCX loader: 8 bits with the palette at the end and
// 24 bits, run-length coded.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PcxWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader(zoz::video::createImageLoaderPCX(), data, size, "fuzz.pcx");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const std::vector<uint8_t> indices = {0, 0, 0, 1, 2, 3, 3, 3, 3, 4, 5, 0, 1, 1, 1};
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x848400, 0x0084FF};
    seeds.push_back(fuzzSeed(fixtures::makePcx(5, 3, indices, palette, {})));
    fixtures::PcxOptions rgb;
    rgb.bitsPerPixel = 24;
    seeds.push_back(fuzzSeed(fixtures::makePcx(5, 3, {}, {}, fuzzPicture(5, 3), rgb)));
    // Window, depth, planes and line length at their extremes over little data.
    struct Window {
        int xMin, yMin, width, height, bits, planes, bytesPerLine;
    };
    for (const Window w : {Window{0, 0, 1, 1, 8, 1, -1}, Window{0, 0, 65535, 1, 8, 1, -1}, Window{0, 0, 1, 65535, 8, 1, -1},
                           Window{65535, 65535, 1, 1, 8, 1, -1}, Window{10, 10, -9, -9, 8, 1, -1},
                           Window{0, 0, 5, 3, 8, 1, 0}, Window{0, 0, 5, 3, 8, 1, 65535}, Window{0, 0, 5, 3, 8, 1, 1},
                           Window{0, 0, 5, 3, 8, 255, -1}, Window{0, 0, 5, 3, 8, 0, -1}, Window{0, 0, 5, 3, 1, 4, -1},
                           Window{0, 0, 5, 3, 4, 1, -1}, Window{0, 0, 5, 3, 255, 1, -1}, Window{0, 0, 5, 3, 24, 3, -1},
                           Window{0, 0, 65535, 65535, 24, 3, 65535}}) {
        fixtures::PcxOptions o;
        o.xMin = w.xMin;
        o.yMin = w.yMin;
        o.bitsPerPixel = w.bits;
        o.planes = w.planes;
        o.bytesPerLine = w.bytesPerLine;
        const int width = w.width < 0 ? 0 : w.width > 4 ? 4 : w.width;
        const int height = w.height < 0 ? 0 : w.height > 2 ? 2 : w.height;
        fixtures::Bytes b = fixtures::makePcx(width, height, std::vector<uint8_t>(size_t(width * height), 1), palette,
                                              w.bits == 24 ? fuzzPicture(width, height) : std::vector<fixtures::Rgba8>(), o);
        // The window's far corner as given, whatever data was written.
        const unsigned xMax = unsigned(w.xMin + w.width - 1) & 0xFFFF, yMax = unsigned(w.yMin + w.height - 1) & 0xFFFF;
        b[8] = uint8_t(xMax);
        b[9] = uint8_t(xMax >> 8);
        b[10] = uint8_t(yMax);
        b[11] = uint8_t(yMax >> 8);
        seeds.push_back(fuzzSeed(b));
    }
    // A run that covers more than the whole picture, and a file cut in its palette.
    fixtures::Bytes longRun = fixtures::makePcx(5, 3, indices, palette, {});
    longRun.insert(longRun.begin() + 128, {0xFF, 0x07, 0xFF, 0x07});
    seeds.push_back(fuzzSeed(longRun));
    fixtures::Bytes cut = fixtures::makePcx(5, 3, indices, palette, {});
    cut.resize(cut.size() - 400);
    seeds.push_back(fuzzSeed(cut));
    return seeds;
}
