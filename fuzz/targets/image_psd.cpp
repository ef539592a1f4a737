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
    // Header fields at their extremes over a small picture: channels 0, 1
    // and the format's largest (56) and beyond; sides 0, 1 and the largest;
    // depths and colour modes the loader does not take; section lengths past
    // the end of the file.
    const fixtures::Bytes base = fixtures::makePsd(2, 2, fuzzPicture(2, 2), fixtures::PsdOptions());
    struct Field {
        size_t at, width;
        uint32_t value;
    };
    for (const Field f : {Field{12, 2, 0}, Field{12, 2, 1}, Field{12, 2, 56}, Field{12, 2, 57}, Field{12, 2, 0xFFFF},
                          Field{14, 4, 0}, Field{14, 4, 1}, Field{14, 4, 30000}, Field{14, 4, 0x7FFFFFFF},
                          Field{14, 4, 0xFFFFFFFF}, Field{18, 4, 0}, Field{18, 4, 300000}, Field{18, 4, 0x80000000},
                          Field{22, 2, 1}, Field{22, 2, 16}, Field{22, 2, 0xFFFF}, Field{24, 2, 0}, Field{24, 2, 0xFFFF},
                          Field{26, 4, 0xFFFFFFFF}, Field{26, 4, 0x7FFFFFFF}, Field{30, 4, 0xFFFFFFFF},
                          Field{34, 4, 0xFFFFFFFF}, Field{38, 2, 1}, Field{38, 2, 0xFFFF}, Field{4, 2, 2}}) {
        fixtures::Bytes b = base;
        for (size_t i = 0; i < f.width; ++i)
            b[f.at + i] = uint8_t(f.value >> (8 * (f.width - 1 - i)));
        seeds.push_back(fuzzSeed(b));
    }
    // Run-length rows whose counts claim more than the row holds.
    fixtures::PsdOptions rle;
    rle.rle = true;
    fixtures::Bytes runs = fixtures::makePsd(2, 2, fuzzPicture(2, 2), rle);
    for (size_t i = 26 + 4 + 4 + 4 + 2; i + 1 < runs.size() && i < 26 + 4 + 4 + 4 + 2 + 12; i += 2) {
        runs[i] = 0xFF;
        runs[i + 1] = 0xFF;
    }
    seeds.push_back(fuzzSeed(runs));
    return seeds;
}
