#pragma once

// Colours and pixel formats.

#include "zozMath.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

/// Pixel formats of images and textures.
enum ECOLOR_FORMAT {
    /// 16 bits: alpha bit 15, red 10-14, green 5-9, blue 0-4.
    ECF_A1R5G5B5 = 0,
    /// 16 bits: red 11-15, green 5-10, blue 0-4.
    ECF_R5G6B5 = 1,
    /// 24 bits: the bytes red, green, blue.
    ECF_R8G8B8 = 2,
    /// 32 bits: alpha 24-31, red 16-23, green 8-15, blue 0-7.
    ECF_A8R8G8B8 = 3,
    /// 32 bits: red 24-31, green 16-23, blue 8-15, alpha 0-7.
    ECF_R8G8B8A8 = 4,
    /// 8 bits of alpha.
    ECF_ALPHA8 = 5
};

/// A 32-bit colour. Its bytes in memory are red, green, blue, alpha (red in
/// bits 0-7 of `color`), the order in which OpenGL ES reads colour arrays.
/// Constructors and setters that take one word take it as 0xAARRGGBB.
class SColor {
public:
    /// Transparent black (all bits zero).
    SColor() : color(0) {}

    /// From alpha, red, green and blue, each 0-255.
    SColor(u32 a, u32 r, u32 g, u32 b) : color(pack(a, r, g, b)) {}

    /// From a word 0xAARRGGBB.
    SColor(u32 argb) : color(pack(argb >> 24, argb >> 16, argb >> 8, argb)) {}

    u32 getAlpha() const { return color >> 24; }
    u32 getRed() const { return color & 0xff; }
    u32 getGreen() const { return (color >> 8) & 0xff; }
    u32 getBlue() const { return (color >> 16) & 0xff; }

    /// (red + green + blue) / 3.
    u32 getAverage() const { return (getRed() + getGreen() + getBlue()) / 3; }

    f32 getLuminance() const { return 0.3f * getRed() + 0.59f * getGreen() + 0.11f * getBlue(); }

    void setAlpha(u32 a) { color = (color & 0x00ffffff) | ((a & 0xff) << 24); }
    void setRed(u32 r) { color = (color & 0xffffff00) | (r & 0xff); }
    void setGreen(u32 g) { color = (color & 0xffff00ff) | ((g & 0xff) << 8); }
    void setBlue(u32 b) { color = (color & 0xff00ffff) | ((b & 0xff) << 16); }

    void set(u32 a, u32 r, u32 g, u32 b) { color = pack(a, r, g, b); }
    /// From a word 0xAARRGGBB.
    void set(u32 argb) { *this = SColor(argb); }

    /// The colour as a word 0xAARRGGBB.
    u32 toARGB() const { return (getAlpha() << 24) | (getRed() << 16) | (getGreen() << 8) | getBlue(); }

    /// The colour as a 16-bit A1R5G5B5 pixel.
    u16 toA1R5G5B5() const
    {
        return (u16)(((getAlpha() & 0x80) << 8) | ((getRed() & 0xF8) << 7) | ((getGreen() & 0xF8) << 2) | ((getBlue() & 0xF8) >> 3));
    }

    /// Writes the colour as red, green, blue, alpha bytes.
    void toOpenGLColor(u8* dest) const
    {
        dest[0] = (u8)getRed();
        dest[1] = (u8)getGreen();
        dest[2] = (u8)getBlue();
        dest[3] = (u8)getAlpha();
    }

    bool operator==(const SColor& other) const { return other.color == color; }
    bool operator!=(const SColor& other) const { return other.color != color; }
    /// By the raw word.
    bool operator<(const SColor& other) const { return color < other.color; }

    /// The blend of this colour and other: d = 1 gives this colour, d = 0
    /// the other one (d is clamped to 0..1). Channels are truncated.
    SColor getInterpolated(const SColor& other, f32 d) const
    {
        d = core::clamp(d, 0.f, 1.f);
        const f32 inv = 1.0f - d;
        return SColor(channel(getAlpha(), other.getAlpha(), inv), channel(getRed(), other.getRed(), inv),
                      channel(getGreen(), other.getGreen(), inv), channel(getBlue(), other.getBlue(), inv));
    }

    /// The quadratic blend of this colour (d = 0), c1 (d = 0.5) and c2 (d = 1).
    SColor getInterpolated_quadratic(const SColor& c1, const SColor& c2, f32 d) const
    {
        d = core::clamp(d, 0.f, 1.f);
        const f32 inv = 1.f - d;
        const f32 mul0 = inv * inv;
        const f32 mul1 = 2.f * d * inv;
        const f32 mul2 = d * d;
        return SColor(clampChannel(getAlpha() * mul0 + c1.getAlpha() * mul1 + c2.getAlpha() * mul2),
                      clampChannel(getRed() * mul0 + c1.getRed() * mul1 + c2.getRed() * mul2),
                      clampChannel(getGreen() * mul0 + c1.getGreen() * mul1 + c2.getGreen() * mul2),
                      clampChannel(getBlue() * mul0 + c1.getBlue() * mul1 + c2.getBlue() * mul2));
    }

    /// Raw storage: red bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    u32 color;

private:
    static u32 pack(u32 a, u32 r, u32 g, u32 b)
    {
        return ((a & 0xff) << 24) | ((b & 0xff) << 16) | ((g & 0xff) << 8) | (r & 0xff);
    }

    static u32 clampChannel(f32 v)
    {
        if (!(v > 0.f))
            return 0;
        if (v > 255.f)
            return 255;
        return (u32)v;
    }

    static u32 channel(u32 self, u32 other, f32 inv)
    {
        return clampChannel((f32)self + inv * ((f32)other - (f32)self));
    }
};

/// A colour of four floats; 1 is full intensity.
class SColorf {
public:
    /// Opaque black.
    SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    SColorf(SColor c)
    {
        const f32 inv = 1.0f / 255.0f;
        r = c.getRed() * inv;
        g = c.getGreen() * inv;
        b = c.getBlue() * inv;
        a = c.getAlpha() * inv;
    }

    /// The 8-bit colour (channels truncated, then cut to their low byte; NaN
    /// and negative channels give 0, channels beyond the 32-bit range 255).
    SColor toSColor() const
    {
        return SColor(core::checkedFloatToInt<u32>(a * 255.0f), core::checkedFloatToInt<u32>(r * 255.0f),
                      core::checkedFloatToInt<u32>(g * 255.0f), core::checkedFloatToInt<u32>(b * 255.0f));
    }

    void set(f32 rr, f32 gg, f32 bb) { r = rr; g = gg; b = bb; }
    void set(f32 aa, f32 rr, f32 gg, f32 bb) { a = aa; r = rr; g = gg; b = bb; }

    /// other * (1 - d) + this * d.
    SColorf getInterpolated(const SColorf& other, f32 d) const
    {
        d = core::clamp(d, 0.f, 1.f);
        const f32 inv = 1.0f - d;
        return SColorf(other.r * inv + r * d, other.g * inv + g * d, other.b * inv + b * d, other.a * inv + a * d);
    }

    bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const SColorf& o) const { return !(*this == o); }

    f32 getAlpha() const { return a; }
    f32 getRed() const { return r; }
    f32 getGreen() const { return g; }
    f32 getBlue() const { return b; }

    f32 r;
    f32 g;
    f32 b;
    f32 a;
};

} // namespace video
} // namespace zoz
