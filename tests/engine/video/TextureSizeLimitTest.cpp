// Textures made from images stay within the side the GL takes and within
// what one texture may cost while it is made: larger images, however small
// their files, are scaled down before their copies are made.

#include "BtexWriter.h"
#include "COpenGLESTexture.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "TgaWriter.h"
#include "VideoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace zoz;

namespace textureSizeLimit {

/// A run-length TGA of one colour, in packets of 128 equal pixels: a few
/// bytes per 128 pixels, whatever the size.
fixtures::Bytes solidRunLengthTga(int width, int height, int depth)
{
    fixtures::Bytes bytes = fixtures::makeTgaHeader(10, width, height, depth, 0x20);
    // Red: B, G, R in 24 bits; 0x7C00 (with the alpha bit) in 16 bits.
    const fixtures::Bytes pixel = depth == 16 ? fixtures::Bytes{0x00, 0xFC} : fixtures::Bytes{0, 0, 255};
    long long left = (long long)width * height;
    while (left > 0) {
        const int run = left >= 128 ? 128 : int(left);
        bytes.push_back(u8(0x80 | (run - 1)));
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        left -= run;
    }
    return bytes;
}

class TextureSizeLimit : public testsupport::GLDriverTest {
protected:
    video::ITexture* load(const fixtures::Bytes& bytes, const char* name) { return loadTexture(bytes, name); }
};

TEST_F(TextureSizeLimit, LargeImagesAreScaledDownBeforeTheirCopies)
{
    struct Case {
        const char* name;
        int width, height, depth;
        core::dimension2d<s32> uploaded; // on a GL that takes any size
    };
    const Case cases[] = {
        // Files of 2.8 MB that decode to 268 and 179 MB: halved twice.
        {"wide24.tga", 16384, 5461, 24, core::dimension2d<s32>(4096, 1365)},
        {"wide16.tga", 16384, 5461, 16, core::dimension2d<s32>(4096, 1365)},
        // Past the side alone: halved once.
        {"long.tga", 5000, 64, 24, core::dimension2d<s32>(2500, 32)},
        // The largest texture of the handhelds is kept whole.
        {"handheld.tga", 2048, 2048, 24, core::dimension2d<s32>(2048, 2048)},
    };
    GLint glMaxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMaxSide);
    for (const Case& c : cases) {
        auto* t = dynamic_cast<video::CCommonGLTexture*>(load(solidRunLengthTga(c.width, c.height, c.depth), c.name));
        ASSERT_NE(t, nullptr) << c.name;
        ASSERT_TRUE(t->isValid()) << c.name;
        // Texture coordinates keep to the image's own size.
        EXPECT_EQ(t->getOriginalSize(), core::dimension2d<s32>(c.width, c.height)) << c.name;
        const core::dimension2d<s32> size = t->getTextureSize();
        EXPECT_LE(size.Width, video::MaxTextureSide) << c.name;
        EXPECT_LE(size.Height, video::MaxTextureSide) << c.name;
        EXPECT_LE(size.Width, glMaxSide) << c.name;
        EXPECT_LE(size.Height, glMaxSide) << c.name;
        EXPECT_LE(video::textureBuildCost(size.Width, size.Height, 4), video::MaxTextureBytes) << c.name;
        if (driver->queryFeature(video::EVDF_TEXTURE_NPOT)) {
            EXPECT_EQ(size, c.uploaded) << c.name;
        }

        // A lock hands out the texture as uploaded, not the image's size,
        // with the pitch of that size.
        ASSERT_NE(t->lock(), nullptr) << c.name;
        EXPECT_EQ(t->getSize(), size) << c.name;
        const u32 texel = t->getColorFormat() == video::ECF_A1R5G5B5 ? 2 : 4;
        EXPECT_EQ(t->getPitch(), u32(size.Width) * texel) << c.name;
        t->unlock();
        // Once unlocked, the size that texture coordinates are reckoned in
        // (glyph and sprite rectangles divide by it) is the image's again.
        EXPECT_EQ(t->getSize(), core::dimension2d<s32>(c.width, c.height)) << c.name;

        // The scaled texture still shows the image.
        beginFrame();
        driver->beginScene2D();
        driver->draw2DImage(t, core::position2d<s32>(0, 0));
        driver->endScene2D();
        driver->endScene();
        glFinish();
        EXPECT_TRUE(testsupport::near(pixelAt(10, 10), testsupport::RGBA{255, 0, 0, 255}, 8)) << c.name;
        driver->removeTexture(t);
    }
}

// Native textures are uploaded as stored (or decoded in software): past the
// side limit they are refused rather than scaled.
TEST_F(TextureSizeLimit, NativeTexturesPastTheSideAreRefused)
{
    for (const int width : {4096, 8192}) {
        fixtures::PvrHeader h;
        h.width = u32(width);
        h.height = 2;
        h.flags = 22; // 8-bit luminance
        h.bitsPerPixel = 8;
        const std::string name = "wide" + std::to_string(width) + ".btex";
        video::ITexture* t = load(fixtures::makeBtex(h, fixtures::Bytes(size_t(width) * 2, 0x80)), name.c_str());
        EXPECT_EQ(width <= video::MaxTextureSide, t != nullptr) << name;
    }
}

} // namespace textureSizeLimit
