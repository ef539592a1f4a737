// PNG files through the PNG loader: true colour with and without alpha,
// palette with transparency, low-depth grey, interlaced.

#include "FuzzTarget.h"

#include "ImageLoaderFuzz.h"
#include "PngJpegFixtures.h"

#include <algorithm>
#include <zlib.h>

// Hands the raw input to a newly created PNG loader on each call and supplies the starting corpus.
// The entry point keeps no state of its own between inputs. The seeds begin with well-formed
// pictures of 4 by 3 pixels in different pixel layouts, then go on to copies of one such picture
// with its header overwritten or its end cut off. Overwritten headers get a matching check sum, so
// a loader that verifies sums still reaches the odd field values.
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
    // One alpha per palette entry: red is opaque, green about half, blue fully transparent.
    palette.trns = {255, 128, 0};
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, fixtures::Bytes{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}, palette)));

    fixtures::PngOptions grey;
    grey.colorType = 0;
    grey.bitDepth = 2;
    // Four 2-bit samples fill one byte per row: 0x1B is 0, 1, 2, 3, then 0xE4 is 3, 2, 1, 0 and
    // 0x55 is 1, 1, 1, 1.
    seeds.push_back(fuzzSeed(fixtures::makePng(4, 3, fixtures::Bytes{0x1B, 0xE4, 0x55}, grey)));
    // Header fields at their extremes (the header's check sum made to match):
    // width and height 0, 1, the format's largest and beyond; depths and
    // colour types that do not go together.
    struct Header {
        uint32_t width, height;
        uint8_t depth, colorType, interlace;
    };
    const fixtures::Bytes small = fixtures::makePng(4, 3, rgb, fixtures::PngOptions());
    for (const Header h : {Header{0, 3, 8, 2, 0}, Header{4, 0, 8, 2, 0}, Header{1, 1, 8, 2, 0}, Header{0x7FFFFFFF, 1, 8, 2, 0},
                           Header{1, 0x7FFFFFFF, 8, 2, 0}, Header{0x80000000, 0x80000000, 8, 2, 0},
                           Header{0xFFFFFFFF, 3, 8, 2, 1}, Header{65535, 65535, 16, 6, 1}, Header{4, 3, 16, 2, 0},
                           Header{4, 3, 1, 3, 0}, Header{4, 3, 8, 4, 0}, Header{4, 3, 3, 2, 0}, Header{4, 3, 8, 7, 0},
                           Header{4, 3, 255, 255, 255}}) {
        fixtures::Bytes b = small;
        const uint8_t ihdr[] = {uint8_t(h.width >> 24), uint8_t(h.width >> 16), uint8_t(h.width >> 8), uint8_t(h.width),
                                uint8_t(h.height >> 24), uint8_t(h.height >> 16), uint8_t(h.height >> 8), uint8_t(h.height),
                                h.depth, h.colorType, 0, 0, h.interlace};
        // The 13 header bytes start at 16, behind the 8-byte signature, the chunk length and the
        // chunk type.
        std::copy(ihdr, ihdr + sizeof(ihdr), b.begin() + 16);
        // The sum covers chunk type and fields, 4 + 13 = 17 bytes from offset 12, so it is stored
        // at 29, high byte first.
        const uLong sum = crc32(0, b.data() + 12, 17);
        for (int i = 0; i < 4; ++i)
            b[29 + i] = uint8_t(sum >> (24 - 8 * i));
        seeds.push_back(fuzzSeed(b));
    }
    fixtures::Bytes cut = small;
    cut.resize(cut.size() - 20);
    seeds.push_back(fuzzSeed(cut));
    return seeds;
}
