#pragma once

// Shared pieces of the video tests: a GL ES driver on the test context, and
// small helpers for materials and textures.

#include "COpenGLESDriver.h"
#include "GLCallRecorder.h"
#include "GLTestContext.h"
#include "SVudoredeCreationParameters.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace testsupport {

/// A GL test whose context is w x h (the game's portrait 320 x 480 target or
/// the default 480 x 320), with an OpenGL ES driver over it.
class GLDriverTest : public GLTest {
protected:
    void SetUp() override { SetUpWithSize(480, 320); }
    void SetUpWithSize(int w, int h);
    void TearDown() override;

    /// Begins a frame and clears the colour buffer to `clear`.
    void beginFrame(zoz::video::SColor clear = zoz::video::SColor(255, 0, 0, 0));
    /// Reads a pixel in the target's own frame (origin top left, y downward).
    RGBA pixelAt(int x, int y);
    /// Loads `bytes` through the driver's texture table as the file `name`
    /// names (its extension picks the loader).
    zoz::video::ITexture* loadTexture(const std::vector<uint8_t>& bytes, const char* name);

    zoz::video::COpenGLESDriver* driver = nullptr;
    int width = 0;
    int height = 0;
};

/// A 2 x 2 or larger texture of one colour per quadrant, made on the driver.
zoz::video::ITexture* makeTexture(zoz::video::COpenGLESDriver* driver, int w, int h,
                                  zoz::video::SColor topLeft, zoz::video::SColor topRight,
                                  zoz::video::SColor bottomLeft, zoz::video::SColor bottomRight);

} // namespace testsupport
