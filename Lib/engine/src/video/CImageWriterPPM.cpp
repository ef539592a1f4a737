/*
 * Writes an image as a plain-text PPM: the P3 header, the size, the maximum value 255 and then
 * three decimal numbers per pixel. Pixels are read through getPixel, so no colour format is tested
 * here. Any failed write ends the work and leaves a partial file.
 */
#include "CImageWriterPPM.h"

#include "IImage.h"
#include "IWriteFile.h"
#include "zozAllocator.h"

#include <cstdio>
#include <cstring>

namespace zoz {
namespace video {

namespace {
bool writeText(io::IWriteFile* file, const c8* text)
{
    const u32 len = u32(std::strlen(text));
    // Writes the text without its terminating zero.
    return file->write(text, len) == s32(len);
}
} // namespace

bool CImageWriterPPM::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".ppm");
}

bool CImageWriterPPM::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    c8 cache[70];
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    if (!writeText(file, "P3\n"))
        return false;
    std::snprintf(cache, sizeof(cache), "%d %d\n", width, height);
    if (!writeText(file, cache) || !writeText(file, "255\n"))
        return false;
    s32 n = 0;
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x) {
            const SColor c = image->getPixel(u32(x), u32(y));
            ++n;
            // Breaks the line after every fifth pixel, counted across rows and not per row. With
            // three digits a value, a full line takes 4 * 13 + 12 = 64 characters including the
            // newline, which stays under the 70 customary for plain PPM.
            std::snprintf(cache, sizeof(cache), "%.3u %.3u %.3u%s", c.getRed(), c.getGreen(), c.getBlue(),
                          n % 5 == 0 ? "\n" : "  ");
            if (!writeText(file, cache))
                return false;
        }
    return true;
}

IImageWriter* createImageWriterPPM() { return new (EMH_DEFAULT) CImageWriterPPM(); }

} // namespace video
} // namespace zoz
