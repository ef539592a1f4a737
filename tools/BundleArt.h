#pragma once

// Generated 2D art for the sample bundle: an RGBA canvas with filled
// rectangles and text rasterised from a free font that Debian ships
// (DejaVu Sans, through stb_truetype), written out as TGA or PNG.

#include "FixtureBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundleart {

struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), fixtures::Rgba8{0, 0, 0, 0}) {}

    void fill(int x, int y, int w, int h, fixtures::Rgba8 c);
    /// An outline one pixel wide.
    void frame(int x, int y, int w, int h, fixtures::Rgba8 c);
    /// Draws one code point with its top-left cell corner at (x, y); false when the font has no glyph.
    bool glyph(int codePoint, int x, int y, float pixelHeight, fixtures::Rgba8 c, bool bold = false);
    /// Draws ASCII text; returns its width.
    int text(const std::string& s, int x, int y, float pixelHeight, fixtures::Rgba8 c, bool bold = false);

    fixtures::Bytes tga() const;
    fixtures::Bytes png() const;

    int width, height;
    std::vector<fixtures::Rgba8> pixels;
};

/// Metrics of the font at a pixel height: advance of a code point (0 when absent) and the line's ascent and height.
int advance(int codePoint, float pixelHeight, bool bold = false);
int ascent(float pixelHeight, bool bold = false);
int lineHeight(float pixelHeight, bool bold = false);

/// False (with a message) when the font files are not installed.
bool fontsAvailable();

std::string bytesToString(const fixtures::Bytes& b);

} // namespace bundleart
