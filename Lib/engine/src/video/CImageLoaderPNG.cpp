/*
 * Reads a PNG through libpng straight into the rows of a locked CImage. loadImage checks the
 * signature itself, asks libpng for conversions that bring the colour types to 8-bit RGB or BGRA,
 * and verifies the resulting layout before it allocates the image. File access goes through
 * pngRead, and errors go through pngError, which jumps back to the setjmp point in loadImage. What
 * that point has to release is kept in SPngRead.
 */
#include "CImageLoaderPNG.h"

#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "os.h"
#include "zozAllocator.h"

#include <png.h>

#include <cstring>

namespace zoz {
namespace video {

namespace {

// libpng requires that an error handler does not return, hence the jump.
void pngError(png_structp png, png_const_charp msg)
{
    os::Printer::log("PNG FATAL ERROR", msg, ELL_ERROR);
    png_longjmp(png, 1);
}

void pngRead(png_structp png, png_bytep data, png_size_t length)
{
    io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
    // The length is capped because read reports its count as a signed 32-bit value. png_error does
    // not return, so a short read ends the whole load.
    if (length > 0x7FFFFFFF || file->read(data, u32(length)) != s32(length))
        png_error(png, "Read Error");
}

// State that must survive a jump back from libpng's error handler.
struct SPngRead {
    // All four start as null, so the error path can tell which of them exist.
    png_structp png = nullptr;
    png_infop info = nullptr;
    CImage* image = nullptr;
    png_bytep* rows = nullptr;
};

} // namespace

bool CImageLoaderPng::isALoadableFileExtension(const c8* fileName) const
{
    if (!fileName)
        return false;
    // Only the last extension counts: "a.png.bak" is refused, and so is the mixed-case "a.Png".
    const c8* dot = std::strrchr(fileName, '.');
    return dot && (std::strcmp(dot, ".PNG") == 0 || std::strcmp(dot, ".png") == 0);
}

bool CImageLoaderPng::isALoadableFileFormat(io::IReadFile* file) const
{
    png_byte buffer[8];
    if (!file || file->read(buffer, 8) != 8)
        return false;
    return png_sig_cmp(buffer, 0, 8) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    png_byte buffer[8];
    if (file->read(buffer, 8) != 8) {
        os::Printer::log("LOAD PNG: can't read file\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    if (png_sig_cmp(buffer, 0, 8)) {
        os::Printer::log("LOAD PNG: not really a png\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    // Reached through a volatile pointer so that its members are read from
    // memory again after a jump back from the error handler.
    SPngRead state;
    SPngRead* volatile s = &state;

    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
    if (!s->png) {
        os::Printer::log("LOAD PNG: Internal PNG create read struct failure\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    s->info = png_create_info_struct(s->png);
    if (!s->info) {
        os::Printer::log("LOAD PNG: Internal PNG create info struct failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_read_struct(&s->png, nullptr, nullptr);
        return nullptr;
    }

    // Set before the calls below, which may jump here. Deleting rows is harmless while it is still
    // null; the image needs the test because drop is a member call.
    if (setjmp(png_jmpbuf(s->png))) {
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        delete[] s->rows;
        if (s->image)
            s->image->drop();
        return nullptr;
    }

    // Sizes beyond the loaders' caps are refused by libpng itself.
    png_set_user_limits(s->png, png_uint_32(MaxImageSide), png_uint_32(MaxImageSide));
    png_set_read_fn(s->png, file, pngRead);
    // The signature has already been read above; without this libpng would look for it in the
    // first chunk.
    png_set_sig_bytes(s->png, 8);
    png_read_info(s->png, s->info);

    png_uint_32 w, h;
    int bitDepth, colorType;
    png_get_IHDR(s->png, s->info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s->png);
    // Grey samples are scaled to the full range, so a 1-bit 1 becomes 255. Other types are only
    // unpacked to one sample per byte, since palette indexes must keep their value.
    if (bitDepth < 8) {
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(s->png);
        else
            png_set_packing(s->png);
    }
    const bool hasTrns = png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
    // Transparency stored beside the pixels becomes a real alpha channel, so even a palette image
    // can end up with four bytes per pixel.
    if (hasTrns)
        png_set_tRNS_to_alpha(s->png);
    if (bitDepth == 16)
        png_set_strip_16(s->png);
    // The png_set calls only record requests, so colorType still holds the type from the file.
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->png);
    // With an alpha channel the bytes become blue, green, red, alpha: the
    // A8R8G8B8 word in memory. Asked before the update so libpng takes it
    // into its row transformation.
    const bool willHaveAlpha = hasTrns || (colorType & PNG_COLOR_MASK_ALPHA);
    if (willHaveAlpha)
        png_set_bgr(s->png);
    // Has to follow every png_set conversion; only then does png_get_IHDR describe the converted
    // rows instead of the stored ones.
    png_read_update_info(s->png, s->info);
    png_get_IHDR(s->png, s->info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    const bool rgba = colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    const u32 bpp = rgba ? 4 : 3;
    // libpng writes through bare row pointers, so a row must be exactly as long as the image
    // format implies: 100 pixels take 300 or 400 bytes.
    if (bitDepth != 8 || (colorType != PNG_COLOR_TYPE_RGB && !rgba) || !isImageSizeAcceptable(w, h, bpp) ||
        png_get_rowbytes(s->png, s->info) != png_size_t(w) * bpp) {
        os::Printer::log("LOAD PNG: unsupported image layout\n", file->getFileName(), ELL_ERROR);
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        return nullptr;
    }

    s->image = new (EMH_DEFAULT) CImage(rgba ? ECF_A8R8G8B8 : ECF_R8G8B8, core::dimension2d<s32>(s32(w), s32(h)));
    if (!s->image || !s->image->lock()) {
        os::Printer::log("LOAD PNG: Internal PNG create image struct failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        if (s->image)
            s->image->drop();
        return nullptr;
    }
    s->rows = new (EMH_DEFAULT) png_bytep[h];
    if (!s->rows) {
        os::Printer::log("LOAD PNG: Internal PNG create row pointers failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_read_struct(&s->png, &s->info, nullptr);
        s->image->drop();
        return nullptr;
    }
    u8* data = static_cast<u8*>(s->image->lock());
    // Rows are spaced by the image's own pitch, not by w * bpp, so any padding between them is
    // stepped over.
    for (u32 i = 0; i < h; ++i)
        s->rows[i] = data + size_t(i) * s->image->getPitch();

    // Takes all rows at once because an interlaced file visits them in several passes.
    png_read_image(s->png, s->rows);
    // Reads the chunks after the pixels; an error there still jumps back and drops the finished
    // image.
    png_read_end(s->png, nullptr);

    delete[] s->rows;
    s->rows = nullptr;
    s->image->unlock();
    png_destroy_read_struct(&s->png, &s->info, nullptr);
    return s->image;
}

IImageLoader* createImageLoaderPNG() { return new (EMH_DEFAULT) CImageLoaderPng(); }

} // namespace video
} // namespace zoz
