#include "LabelDrawing.h"

#include "HostLog.h"
#include "PageRenderer.h"
#include "UILabel.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "OverlayGLState.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

/// The system font, read once; null when it cannot be read.
const stbtt_fontinfo* systemFont()
{
    static bool told = false;
    const stbtt_fontinfo* info = systemFontInfo();
    if (!info && !told) {
        told = true;
        logf(LOG_ERROR, "labels: cannot read the font %s; label text is not drawn", kSystemFontPath);
    }
    return info;
}

/// Code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<int> decodeUtf8(const std::string& text)
{
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool good = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

/// A label's text as coverage, in the label's own points (bounds size).
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

TextBitmap rasterise(const UILabel& label, const stbtt_fontinfo& font)
{
    TextBitmap bm;
    bm.width = static_cast<int>(std::ceil(label.bounds().size.width));
    bm.height = static_cast<int>(std::ceil(label.bounds().size.height));
    if (bm.width <= 0 || bm.height <= 0 || label.fontSize() <= 0.0f)
        return bm;
    bm.coverage.assign(static_cast<size_t>(bm.width) * bm.height, 0);

    float scale = stbtt_ScaleForMappingEmToPixels(&font, label.fontSize());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    std::vector<int> text = decodeUtf8(label.text());

    float advance = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
        advance += adv * scale;
        if (i + 1 < text.size())
            advance += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    float x = 0.0f;
    if (label.textAlignment() == NSTextAlignmentCenter)
        x = (bm.width - advance) / 2;
    else if (label.textAlignment() == NSTextAlignmentRight)
        x = bm.width - advance;
    // One line, centred vertically in the label.
    int baseline = static_cast<int>(std::lround((bm.height - (ascent - descent) * scale) / 2 + ascent * scale));

    for (size_t i = 0; i < text.size() && x < bm.width; ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &adv, &lsb);
        int x0, y0, x1, y1;
        float shift = x - std::floor(x);
        stbtt_GetCodepointBitmapBoxSubpixel(&font, text[i], scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<uint8_t> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, text[i]);
            int ox = static_cast<int>(std::floor(x)) + x0;
            int oy = baseline + y0;
            for (int gy = 0; gy < gh; ++gy) {
                int ty = oy + gy;
                if (ty < 0 || ty >= bm.height)
                    continue;
                for (int gx = 0; gx < gw; ++gx) {
                    int tx = ox + gx;
                    if (tx < 0 || tx >= bm.width)
                        continue;
                    uint8_t& cell = bm.coverage[static_cast<size_t>(ty) * bm.width + tx];
                    cell = std::max(cell, glyph[static_cast<size_t>(gy) * gw + gx]);
                }
            }
        }
        x += adv * scale;
        if (i + 1 < text.size())
            x += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    return bm;
}

/// Maps a point of a view's superview into the view's own points.
CGPoint toLocal(const UIView& view, CGPoint p)
{
    CGPoint c = view.center();
    float dx = p.x - c.x, dy = p.y - c.y;
    float a = -view.transformAngle();
    float ca = std::cos(a), sa = std::sin(a);
    CGSize size = view.bounds().size;
    return CGPoint{size.width / 2 + dx * ca - dy * sa, size.height / 2 + dx * sa + dy * ca};
}

/// Maps a point of a view into its superview.
CGPoint toSuper(const UIView& view, CGPoint p)
{
    CGSize size = view.bounds().size;
    float dx = p.x - size.width / 2, dy = p.y - size.height / 2;
    float a = view.transformAngle();
    float ca = std::cos(a), sa = std::sin(a);
    CGPoint c = view.center();
    return CGPoint{c.x + dx * ca - dy * sa, c.y + dx * sa + dy * ca};
}

bool inside(const UIView& view, CGPoint p)
{
    CGSize size = view.bounds().size;
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

/// Draws one label, whose views from below `root` down to it are `chain`.
bool composeLabel(const std::vector<const UIView*>& chain, const UILabel& label, const stbtt_fontinfo& font,
                  int width, int height, std::vector<uint8_t>& rgba)
{
    TextBitmap bm = rasterise(label, font);
    if (bm.coverage.empty())
        return false;

    // The box the label covers in the root's points.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    const CGPoint corners[4] = {{0, 0}, {static_cast<float>(bm.width), 0}, {0, static_cast<float>(bm.height)},
                                {static_cast<float>(bm.width), static_cast<float>(bm.height)}};
    for (CGPoint p : corners) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            p = toSuper(**it, p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(width, static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(height, static_cast<int>(std::ceil(maxY)));

    UIColor colour = label.textColor();
    for (const UIView* v : chain)
        colour.alpha *= v->alpha();
    bool drew = false;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            CGPoint p{px + 0.5f, py + 0.5f};
            bool shown = true;
            for (const UIView* v : chain) {
                p = toLocal(*v, p);
                if (v->clipsToBounds() && !inside(*v, p)) {
                    shown = false;
                    break;
                }
            }
            if (!shown || !inside(label, p))
                continue;
            int tx = static_cast<int>(p.x), ty = static_cast<int>(p.y);
            if (tx >= bm.width || ty >= bm.height)
                continue;
            float a = bm.coverage[static_cast<size_t>(ty) * bm.width + tx] / 255.0f * colour.alpha;
            if (a <= 0.0f)
                continue;
            uint8_t* out = &rgba[(static_cast<size_t>(py) * width + px) * 4];
            float under = out[3] / 255.0f;
            float total = a + under * (1.0f - a);
            const float src[3] = {colour.red, colour.green, colour.blue};
            for (int k = 0; k < 3; ++k) {
                float mixed = (src[k] * a + out[k] / 255.0f * under * (1.0f - a)) / total;
                out[k] = static_cast<uint8_t>(std::lround(mixed * 255.0f));
            }
            out[3] = static_cast<uint8_t>(std::lround(total * 255.0f));
            drew = true;
        }
    }
    return drew;
}

void collect(const UIView& view, std::vector<const UIView*>& chain,
             std::vector<std::pair<std::vector<const UIView*>, const UILabel*>>& labels)
{
    for (const UIView* child : view.subviews()) {
        if (child->isHidden() || child->alpha() <= 0.0f)
            continue;
        chain.push_back(child);
        if (auto* label = dynamic_cast<const UILabel*>(child)) {
            if (!label->text().empty())
                labels.emplace_back(chain, label);
        }
        collect(*child, chain, labels);
        chain.pop_back();
    }
}

} // namespace

bool renderLabels(const UIView& root, int width, int height, std::vector<uint8_t>& rgba)
{
    std::vector<const UIView*> chain;
    std::vector<std::pair<std::vector<const UIView*>, const UILabel*>> labels;
    collect(root, chain, labels);
    if (labels.empty() || width <= 0 || height <= 0)
        return false;
    const stbtt_fontinfo* font = systemFont();
    if (!font)
        return false;
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 4, 0);
    bool drew = false;
    for (const auto& entry : labels)
        drew |= composeLabel(entry.first, *entry.second, *font, width, height, image);
    if (!drew)
        return false;
    rgba = std::move(image);
    return true;
}

void drawLabels(const UIView& root, int width, int height)
{
    std::vector<uint8_t> image;
    if (!renderLabels(root, width, height, image))
        return;
    drawPicture(image, width, height);
}

void drawPicture(const std::vector<uint8_t>& image, int width, int height)
{
    if (width <= 0 || height <= 0 || image.size() < static_cast<size_t>(width) * height * 4)
        return;
    // GL ES 1.1 wants power-of-two textures: the picture sits in the corner of one.
    int texW = 1, texH = 1;
    while (texW < width)
        texW <<= 1;
    while (texH < height)
        texH <<= 1;

    OverlayGLState state(width, height);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());

    const GLfloat w = static_cast<GLfloat>(width), h = static_cast<GLfloat>(height);
    const GLfloat s = w / texW, t = h / texH;
    const GLfloat vertices[] = {0, 0, w, 0, 0, h, w, h};
    const GLfloat coords[] = {0, 0, s, 0, 0, t, s, t};
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDeleteTextures(1, &name);
}

} // namespace host
