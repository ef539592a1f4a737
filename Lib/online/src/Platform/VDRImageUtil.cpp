/*
 * Reads the PNG header, checks the picture's size, and only then decodes the pixels, copies them
 * into a cleared power-of-two square and uploads that as a new texture. The texture belongs to the
 * caller and is still bound on return.
 */
#include "VDRImageUtil.h"

#include <GLES/gl.h>
#include <png.h>

#include <cstring>
#include <vector>

unsigned GenTextureFromPNGBuf(char* bytes, int length, int& width, int& height)
{
    width = height = 64;
    if (!bytes || length <= 0)
        return 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size_t(length)))
        return 0;
    const int w = int(image.width), h = int(image.height);
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        png_image_free(&image);
        return 0;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> picture(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr)) {
        png_image_free(&image);
        return 0;
    }
    // A 57-pixel icon gets 64, and a 100 x 40 picture gets 128.
    int d = 64;
    while (d < w || d < h)
        d *= 2;

    // Picture row y goes to texture row d - h + y: the picture sits at the
    // bitmap's bottom-left origin, read top-down.
    std::vector<unsigned char> bitmap(size_t(d) * d * 4, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &picture[size_t(y) * w * 4];
        unsigned char* dst = &bitmap[(size_t(d - h + y) * d) * 4];
        for (int x = 0; x < w; ++x) {
            const unsigned a = src[x * 4 + 3];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
            for (int c = 0; c < 3; ++c)
                dst[x * 4 + c] = (unsigned char)((src[x * 4 + c] * a + 127) / 255);
            dst[x * 4 + 3] = (unsigned char)a;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture)
        return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and the default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, d, d, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data());
    width = height = d;
    return texture;
}
