#include "PngWriter.h"

#include "HostLog.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace host {

bool writePng(const std::string& path, const uint8_t* rgba, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logf(LOG_ERROR, "cannot write screenshot %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        logf(LOG_ERROR, "cannot write screenshot %s: out of memory", path.c_str());
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        logf(LOG_ERROR, "cannot write screenshot %s", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are written many times a second in headless runs: the
    // fastest deflate level with one cheap row filter keeps that from
    // costing more than drawing the pictures, and the flat colours of a
    // rendered frame still pack well.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fclose(file) == 0;
    if (!ok)
        logf(LOG_ERROR, "cannot write screenshot %s", path.c_str());
    return ok;
}

} // namespace host
