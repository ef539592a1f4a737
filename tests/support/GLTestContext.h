#pragma once

// A current GL ES 1.1 context for a test, and pixel read-back helpers.

#include "HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace testsupport {

struct RGBA {
    uint8_t r, g, b, a;
    bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// True when the two colours differ by at most `tolerance` in each channel
/// (RGB565 targets round 8-bit colours).
bool near(const RGBA& a, const RGBA& b, int tolerance);

/// Reads the pixel at (x, y) of the current read framebuffer, GL's origin
/// (bottom left).
RGBA readPixel(int x, int y);

/// Reads a whole width x height area, bottom row first.
std::vector<RGBA> readPixels(int x, int y, int width, int height);

/// A fixture whose tests run with a current 480 x 320 pbuffer context.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    host::HeadlessGLContext m_gl;
};

/// Prints a colour in test failure messages.
std::ostream& operator<<(std::ostream& os, const RGBA& c);

} // namespace testsupport
