/*
 * Compresses an image to JPEG through libjpeg, one row at a time. Each row is converted to RGB in
 * a row buffer and handed to the compressor, whose output collects in a 4096-byte buffer that the
 * destination callbacks write to the file. Errors from libjpeg and from those callbacks jump back
 * to the setjmp in writeImage, which does the cleanup. The state needed there is therefore kept in
 * one struct declared before the setjmp.
 */
#include "CImageWriterJPG.h"

#include "CColorConverter.h"
#include "IImage.h"
#include "IWriteFile.h"
#include "JpegErrorManager.h"
#include "os.h"
#include "zozAllocator.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace zoz {
namespace video {

namespace {

const u32 OutputBufferSize = 4096;

// The libjpeg part must stay the first member: cinfo->dest points at it, and the callbacks cast
// that pointer back to the whole struct.
struct SJpegDestination {
    jpeg_destination_mgr pub;
    io::IWriteFile* file;
    JOCTET buffer[OutputBufferSize];
};

void initDestination(j_compress_ptr cinfo)
{
    SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = OutputBufferSize;
}

// Called when the buffer is full, so all of it is written regardless of free_in_buffer. ERREXIT
// does not return, so a short write never reaches the reset below.
boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
    if (dest->file->write(dest->buffer, OutputBufferSize) != s32(OutputBufferSize))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = OutputBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    SJpegDestination* dest = reinterpret_cast<SJpegDestination*>(cinfo->dest);
    // Writes the part still in the buffer when compression finishes: with 1096 bytes free, 4096 -
    // 1096 = 3000 are written.
    const u32 count = OutputBufferSize - u32(dest->pub.free_in_buffer);
    if (count && dest->file->write(dest->buffer, count) != s32(count))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

typedef void (*RowConverter)(const void* src, s32 count, void* dst);

void a8r8g8b8ToRGB(const void* src, s32 count, void* dst)
{
    CColorConverter::convert_A8R8G8B8toR8G8B8(src, count, dst);
}

void a1r5g5b5ToRGB(const void* src, s32 count, void* dst)
{
    CColorConverter::convert_A1R5G5B5toB8G8R8(src, count, dst);
}

// Since it is declared outside the jump, the vector is still destroyed normally when writeImage
// returns after an error.
struct SJpegWrite {
    jpeg_compress_struct cinfo;
    SJpegErrorManager err;
    SJpegDestination dest;
    std::vector<u8> row;
    bool locked = false;
};

} // namespace

bool CImageWriterJPG::isAWriteableFileExtension(const c8* fileName) const
{
    if (!fileName)
        return false;
    const c8* dot = std::strrchr(fileName, '.');
    // Compares the text from the last dot on, so "a.jpg.bak" and mixed case such as ".Jpg" are
    // refused.
    return dot && (std::strcmp(dot, ".jpg") == 0 || std::strcmp(dot, ".jpeg") == 0 || std::strcmp(dot, ".JPG") == 0 ||
                   std::strcmp(dot, ".JPEG") == 0);
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, IImage* image, u32 quality) const
{
    if (!file || !image)
        return false;
    // Volatile: it lives across the setjmp that catches libjpeg errors.
    RowConverter volatile convert = nullptr;
    switch (image->getColorFormat()) {
    case ECF_A1R5G5B5: convert = a1r5g5b5ToRGB; break;
    case ECF_R5G6B5: convert = CColorConverter::convert_R5G6B5toR8G8B8; break;
    case ECF_R8G8B8: convert = CColorConverter::convert_R8G8B8toR8G8B8; break;
    case ECF_A8R8G8B8: convert = a8r8g8b8ToRGB; break;
    default: return false;
    }
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    if (width <= 0 || height <= 0)
        return false;

    SJpegWrite state;
    SJpegWrite* volatile s = &state;
    // The error manager has to be in place before jpeg_create_compress, and the jump target set
    // before a libjpeg call can fail.
    s->cinfo.err = installJpegErrorManager(s->err);
    if (setjmp(s->err.setjmpBuffer)) {
        if (s->locked)
            image->unlock();
        jpeg_destroy_compress(&s->cinfo);
        return false;
    }
    jpeg_create_compress(&s->cinfo);
    s->dest.pub.init_destination = initDestination;
    s->dest.pub.empty_output_buffer = emptyOutputBuffer;
    s->dest.pub.term_destination = termDestination;
    s->dest.file = file;
    s->cinfo.dest = &s->dest.pub;

    s->cinfo.image_width = JDIMENSION(width);
    s->cinfo.image_height = JDIMENSION(height);
    s->cinfo.input_components = 3;
    s->cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first; the quality comes after,
    // since the defaults would overwrite it.
    jpeg_set_defaults(&s->cinfo);
    // Zero, the default parameter, means 75, and values above 100 count as 100.
    jpeg_set_quality(&s->cinfo, quality == 0 ? 75 : int(quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&s->cinfo, TRUE);

    s->row.assign(size_t(width) * 3, 0);
    const u8* pixels = static_cast<const u8*>(image->lock());
    s->locked = true;
    if (!pixels) {
        image->unlock();
        jpeg_destroy_compress(&s->cinfo);
        return false;
    }
    // jpeg_write_scanlines advances next_scanline, which is both the loop counter and the source
    // row index.
    while (s->cinfo.next_scanline < s->cinfo.image_height) {
        convert(pixels + size_t(s->cinfo.next_scanline) * image->getPitch(), width, s->row.data());
        JSAMPROW rowPointer = s->row.data();
        jpeg_write_scanlines(&s->cinfo, &rowPointer, 1);
    }
    image->unlock();
    // Cleared before finishing, because the final flush can still fail and the error branch would
    // otherwise unlock a second time.
    s->locked = false;
    jpeg_finish_compress(&s->cinfo);
    jpeg_destroy_compress(&s->cinfo);
    return true;
}

IImageWriter* createImageWriterJPG() { return new (EMH_DEFAULT) CImageWriterJPG(); }

} // namespace video
} // namespace zoz
