/*
 * Writes an image as an 8-bit RGB or RGBA PNG through libpng. The pixels are first converted into
 * one block, the image is unlocked, and a table of row pointers into that block is passed to
 * libpng, which sends its output to the file through pngWrite. Errors jump to the setjmp in
 * writeImage, which frees whatever exists by then.
 */
#include "CImageWriterPNG.h"

#include "CColorConverter.h"
#include "IImage.h"
#include "IWriteFile.h"
#include "os.h"
#include "zozAllocator.h"

#include <png.h>

#include <cstring>

namespace zoz {
namespace video {

namespace {

// libpng does not expect an error handler to return, so this one jumps to the setjmp in writeImage
// after logging.
void pngError(png_structp png, png_const_charp msg)
{
    os::Printer::log("PNG FATAL ERROR", msg, ELL_ERROR);
    png_longjmp(png, 1);
}

void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    io::IWriteFile* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
    // The length limit keeps the cast to s32 from going negative, which would spoil the comparison
    // with the number of bytes written.
    if (length > 0x7FFFFFFF || file->write(data, u32(length)) != s32(length))
        png_error(png, "Write Error");
}

// Must be supplied although it does nothing: given null, libpng would use its own flush, which
// treats the io pointer as a stdio FILE.
void pngFlush(png_structp) {}

// The null defaults let the error branch free everything without knowing how far writing got,
// since delete[] accepts null.
struct SPngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    u8* data = nullptr;
    png_bytep* rows = nullptr;
};

} // namespace

bool CImageWriterPNG::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".png") || std::strstr(fileName, ".PNG"));
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const ECOLOR_FORMAT format = image->getColorFormat();
    // Only formats that convert to 8-bit RGB or RGBA rows are written.
    if (format != ECF_A1R5G5B5 && format != ECF_R5G6B5 && format != ECF_R8G8B8 && format != ECF_A8R8G8B8)
        return false;

    SPngWrite state;
    SPngWrite* volatile s = &state;
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
    if (!s->png) {
        os::Printer::log("PNGWriter: Internal PNG create write struct failure\n", file->getFileName(), ELL_ERROR);
        return false;
    }
    s->info = png_create_info_struct(s->png);
    if (!s->info) {
        os::Printer::log("PNGWriter: Internal PNG create info struct failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_write_struct(&s->png, nullptr);
        return false;
    }
    // Has to precede the calls below that can raise a libpng error. The pointer s is volatile so
    // that its value is still defined after the jump.
    if (setjmp(png_jmpbuf(s->png))) {
        png_destroy_write_struct(&s->png, &s->info);
        delete[] s->data;
        delete[] s->rows;
        return false;
    }
    png_set_write_fn(s->png, file, pngWrite, pngFlush);

    const u32 width = u32(image->getDimension().Width);
    const u32 height = u32(image->getDimension().Height);
    const bool alpha = format == ECF_A1R5G5B5 || format == ECF_A8R8G8B8;
    // An image with zero width or height is refused by libpng here and ends in the error branch.
    png_set_IHDR(s->png, s->info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    // Bytes per packed row: 100 pixels take 400 bytes with alpha and 300 without.
    const u32 lineWidth = width * (alpha ? 4 : 3);
    s->data = new (EMH_DEFAULT) u8[size_t(lineWidth) * height + 1];
    if (!s->data) {
        os::Printer::log("PNGWriter: Internal PNG create image failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_write_struct(&s->png, &s->info);
        return false;
    }
    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels) {
        image->unlock();
        png_destroy_write_struct(&s->png, &s->info);
        delete[] s->data;
        return false;
    }
    const s32 count = s32(width * height);
    // A1R5G5B5 is widened to 32 bits to keep its alpha bit, so the formats written as RGBA share
    // one layout. These cases must agree with the alpha flag above.
    switch (format) {
    case ECF_A1R5G5B5: CColorConverter::convert_A1R5G5B5toA8R8G8B8(pixels, count, s->data); break;
    case ECF_R5G6B5: CColorConverter::convert_R5G6B5toR8G8B8(pixels, count, s->data); break;
    case ECF_R8G8B8: CColorConverter::convert_R8G8B8toR8G8B8(pixels, count, s->data); break;
    default: CColorConverter::convert_A8R8G8B8toA8R8G8B8(pixels, count, s->data); break;
    }
    // No libpng call is made between lock and unlock, so the error branch never has an image lock
    // to release.
    image->unlock();

    s->rows = new (EMH_DEFAULT) png_bytep[height ? height : 1];
    if (!s->rows) {
        os::Printer::log("PNGWriter: Internal PNG create row pointers failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_write_struct(&s->png, &s->info);
        delete[] s->data;
        return false;
    }
    // The rows point into data and copy nothing, so both blocks must live until png_write_png
    // returns.
    for (u32 i = 0; i < height; ++i)
        s->rows[i] = s->data + size_t(i) * lineWidth;

    png_set_rows(s->png, s->info, s->rows);
    // The 32-bit rows hold blue, green, red, alpha.
    png_write_png(s->png, s->info, alpha ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, nullptr);

    delete[] s->rows;
    delete[] s->data;
    png_destroy_write_struct(&s->png, &s->info);
    return true;
}

IImageWriter* createImageWriterPNG() { return new (EMH_DEFAULT) CImageWriterPNG(); }

} // namespace video
} // namespace zoz
