#include "BundleArt.h"

#include "PngJpegFixtures.h"
#include "TgaWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace bundleart {

namespace {

const char* const kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;

    explicit Font(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
};

Font& font(bool bold)
{
    static Font regular(kRegular);
    static Font heavy(kBold);
    return bold ? heavy : regular;
}

} // namespace

bool fontsAvailable()
{
    if (font(false).ok && font(true).ok)
        return true;
    std::fprintf(stderr, "make_bundle: the DejaVu fonts (fonts-dejavu-core) are not installed\n");
    return false;
}

int ascent(float pixelHeight, bool bold)
{
    Font& f = font(bold);
    int a, d, g;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    return int(std::lround(a * stbtt_ScaleForPixelHeight(&f.info, pixelHeight)));
}

int lineHeight(float pixelHeight, bool bold)
{
    Font& f = font(bold);
    int a, d, g;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    return int(std::ceil((a - d) * stbtt_ScaleForPixelHeight(&f.info, pixelHeight)));
}

int advance(int codePoint, float pixelHeight, bool bold)
{
    Font& f = font(bold);
    if (!stbtt_FindGlyphIndex(&f.info, codePoint))
        return 0;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&f.info, codePoint, &adv, &lsb);
    return int(std::lround(adv * stbtt_ScaleForPixelHeight(&f.info, pixelHeight)));
}

void Canvas::fill(int x, int y, int w, int h, fixtures::Rgba8 c)
{
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i)
            pixels[size_t(j) * size_t(width) + size_t(i)] = c;
}

void Canvas::frame(int x, int y, int w, int h, fixtures::Rgba8 c)
{
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

bool Canvas::glyph(int codePoint, int x, int y, float pixelHeight, fixtures::Rgba8 c, bool bold)
{
    Font& f = font(bold);
    if (!f.ok || !stbtt_FindGlyphIndex(&f.info, codePoint))
        return false;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
    // The size and offsets are left unset when no bitmap is made (a blank
    // glyph or a zero scale): nothing to draw then.
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&f.info, scale, scale, codePoint, &w, &h, &xoff, &yoff);
    if (!bitmap)
        return true;
    const int baseline = y + ascent(pixelHeight, bold);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int px = x + xoff + i;
            const int py = baseline + yoff + j;
            const unsigned cover = bitmap[j * w + i];
            if (px < 0 || py < 0 || px >= width || py >= height || cover == 0)
                continue;
            fixtures::Rgba8& p = pixels[size_t(py) * size_t(width) + size_t(px)];
            // Coverage over what is there already.
            const unsigned inv = 255 - cover;
            p.r = uint8_t((c.r * cover + p.r * inv) / 255);
            p.g = uint8_t((c.g * cover + p.g * inv) / 255);
            p.b = uint8_t((c.b * cover + p.b * inv) / 255);
            p.a = uint8_t(std::max<unsigned>(p.a, cover * c.a / 255));
        }
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    return true;
}

int Canvas::text(const std::string& s, int x, int y, float pixelHeight, fixtures::Rgba8 c, bool bold)
{
    int pen = x;
    for (unsigned char ch : s) {
        glyph(ch, pen, y, pixelHeight, c, bold);
        pen += advance(ch, pixelHeight, bold);
    }
    return pen - x;
}

fixtures::Bytes Canvas::tga() const
{
    fixtures::TgaOptions opt;
    opt.imageType = 10;
    opt.depth = 32;
    opt.topOrigin = true;
    return fixtures::makeTga(width, height, pixels, opt);
}

fixtures::Bytes Canvas::png() const
{
    fixtures::Bytes samples;
    samples.reserve(pixels.size() * 4);
    for (const fixtures::Rgba8& p : pixels) {
        samples.push_back(p.r);
        samples.push_back(p.g);
        samples.push_back(p.b);
        samples.push_back(p.a);
    }
    fixtures::PngOptions opt;
    opt.colorType = 6;
    return fixtures::makePng(width, height, samples, opt);
}

std::string bytesToString(const fixtures::Bytes& b) { return std::string(b.begin(), b.end()); }

} // namespace bundleart
