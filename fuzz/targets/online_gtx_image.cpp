// The online layer's pictures: a ".gtx" image and a PNG picture uploaded
// as textures on an offscreen GL context.

#include "FuzzTarget.h"

#include "CGLImage.h"
#include "CVendrelMemoryStream.h"
#include "GtxWriter.h"
#include "HeadlessGLContext.h"
#include "PngJpegFixtures.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace vendrel;

namespace {

bool Context()
{
    // Created on the first call and never deleted, so all inputs share one context. The result of
    // create is not looked at here; isValid decides, again for each input.
    static host::HeadlessGLContext* context = [] {
        auto* c = new host::HeadlessGLContext;
        c->create(64, 64);
        return c;
    }();
    return context->isValid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An input of exactly 1,048,576 bytes still passes. The bound also keeps the conversions of
    // size to int below in range.
    if (!Context() || size > (1u << 20))
        return 0;
    char* copy = new char[size + 1];
    std::memcpy(copy, data, size);
    {
        CVendrelMemoryStream stream(copy, int(size), false);
        // The flag follows the parity of the input's size, so both values are reached without
        // spending an input byte: 41 bytes give true, 42 give false.
        CGLImage gtx(stream, (size & 1) != 0);
    }
    {
        CGLImage png(copy, int(size));
    }
    // The stream and both images live in inner blocks, so they are destroyed before the buffer
    // they were built on is freed.
    delete[] copy;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    auto add = [&seeds](const fixtures::Bytes& b) { seeds.emplace_back(b.begin(), b.end()); };
    fixtures::Gtx palette;
    palette.format = fixtures::kGtxPalette4;
    palette.width = 4;
    palette.height = 2;
    palette.palette = {0x07E0, 0x001F, 0xFFFF, 0xF81F};
    palette.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    add(palette.bytes());
    palette.format = fixtures::kGtxPalette8;
    add(palette.bytes());
    add(fixtures::gtxRgba(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}}).bytes());
    fixtures::Gtx shorts;
    shorts.format = fixtures::kGtxRgb;
    shorts.type = fixtures::kGtxShort565;
    shorts.width = 3;
    shorts.height = 1;
    // Three little-endian 16-bit values, 0xF800, 0x07E0 and 0x001F: pure red, green and blue in
    // 5-6-5.
    shorts.pixels = {0, 0xF8, 0xE0, 0x07, 0x1F, 0};
    add(shorts.bytes());
    add(fixtures::makePng(3, 2, fixtures::Bytes(18, 200), {}));
    // Sizes at their extremes: 0, 1 (a 4-bit row of no whole byte), odd,
    // and the largest the header holds, with and without the payload behind them.
    for (const auto& size : std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {1, 3}, {3, 3}, {65535, 1}, {1, 65535}, {65535, 65535}}) {
        for (unsigned format : {fixtures::kGtxPalette4, fixtures::kGtxPalette8, fixtures::kGtxRgba}) {
            fixtures::Gtx g;
            g.format = format;
            g.width = size.first;
            g.height = size.second;
            // Multiplied as size_t because 65535 x 65535 = 4,294,836,225 does not fit a 32-bit
            // int. The cap of 4,096 cells keeps that seed small.
            const size_t cells = std::min<size_t>(size_t(size.first) * size_t(size.second), 4096);
            g.pixels.assign(format == fixtures::kGtxRgba ? cells * 4 : cells, 1);
            add(g.bytes());
        }
    }
    return seeds;
}
