/*
 * Decodes a JPEG that is read whole into memory, through libjpeg, into tightly packed R8G8B8 rows.
 * loadImage points a source manager at the buffer, and the small functions below answer libjpeg's
 * requests from it. The libjpeg calls keep a fixed order: error manager, create, source, header,
 * start, scanlines, finish, destroy. A fatal error in one of them jumps back to the setjmp point,
 * which releases the decoder and the pixel block; SJpegRead holds both so that they can be found
 * there.
 */
#include "CImageLoaderJPG.h"

#include "CImage.h"
#include "CImageLoaderLimits.h"
#include "JpegErrorManager.h"
#include "os.h"
#include "zozAllocator.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace zoz {
namespace video {

namespace {

void initSource(j_decompress_ptr) {}

// All data is in the buffer from the start; asked for more, the source ends
// the stream with an end-of-image marker rather than read past the buffer.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    // Static because libjpeg goes on reading through the pointer after this function has returned.
    static const JOCTET eoi[2] = {0xFF, JPEG_EOI};
    cinfo->src->next_input_byte = eoi;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    // A skip past the end just empties the buffer: with 10 bytes left, a skip of 50 moves on by
    // 10, and the next read makes libjpeg call fillInputBuffer for the end marker.
    if (size_t(count) > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

// State that must survive a jump back from the error handler.
struct SJpegRead {
    jpeg_decompress_struct cinfo;
    SJpegErrorManager err;
    jpeg_source_mgr src;
    // Null until allocated, so the error path can delete it at any stage.
    u8* output = nullptr;
    std::vector<JSAMPROW> rows;
};

} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".jpg") || std::strstr(fileName, ".JPG"));
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file || file->getSize() <= 5)
        return false;
    u8 tag[4];
    // The tag follows three two-byte fields: start marker, APP0 marker and segment length. A file
    // of 6 to 9 bytes passes the size test but fails this read.
    if (!file->seek(6) || file->read(tag, 4) != 4)
        return false;
    return std::memcmp(tag, "JFIF", 4) == 0 || std::memcmp(tag, "FIFJ", 4) == 0;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    const s64 fileSize = s64(file->getSize()) - s64(file->getPos());
    if (fileSize <= 0 || fileSize > MaxImageBytes)
        return nullptr;
    std::vector<u8> input(size_t(fileSize), 0);
    if (file->read(input.data(), u32(fileSize)) <= 0)
        return nullptr;

    SJpegRead state;
    SJpegRead* volatile s = &state;

    // Installed before jpeg_create_decompress, which can itself report errors.
    s->cinfo.err = installJpegErrorManager(s->err);

    if (setjmp(s->err.setjmpBuffer)) {
        jpeg_destroy_decompress(&s->cinfo);
        delete[] s->output;
        return nullptr;
    }

    jpeg_create_decompress(&s->cinfo);
    // Progressive and multi-scan files keep whole-image coefficient buffers;
    // past this much memory libjpeg reports an error instead of allocating.
    s->cinfo.mem->max_memory_to_use = MaxJpegWorkBytes;
    s->src.next_input_byte = input.data();
    s->src.bytes_in_buffer = input.size();
    s->src.init_source = initSource;
    s->src.fill_input_buffer = fillInputBuffer;
    s->src.skip_input_data = skipInputData;
    s->src.resync_to_restart = jpeg_resync_to_restart;
    s->src.term_source = termSource;
    s->cinfo.src = &s->src;

    jpeg_read_header(&s->cinfo, TRUE);
    // Checked before decompression starts: that is where libjpeg allocates
    // its buffers for the size the header claims.
    if (!isImageSizeAcceptable(s->cinfo.image_width, s->cinfo.image_height, 3)) {
        os::Printer::log("JPEG image size or layout not accepted", file->getFileName(), ELL_ERROR);
        jpeg_destroy_decompress(&s->cinfo);
        return nullptr;
    }
    // Set between header and start: jpeg_read_header fills in defaults that would overwrite
    // earlier values, and jpeg_start_decompress acts on what it finds here.
    s->cinfo.out_color_space = JCS_RGB;
    s->cinfo.out_color_components = 3;
    s->cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&s->cinfo);

    const u32 width = s->cinfo.output_width;
    const u32 height = s->cinfo.output_height;
    if (s->cinfo.output_components != 3 || !isImageSizeAcceptable(width, height, 3)) {
        os::Printer::log("JPEG image size or layout not accepted", file->getFileName(), ELL_ERROR);
        jpeg_destroy_decompress(&s->cinfo);
        return nullptr;
    }
    const size_t rowSpan = size_t(width) * 3;
    s->output = new (EMH_DEFAULT) u8[rowSpan * height];
    if (!s->output) {
        jpeg_destroy_decompress(&s->cinfo);
        return nullptr;
    }
    std::memset(s->output, 0, rowSpan * height);
    s->rows.resize(height);
    for (u32 i = 0; i < height; ++i)
        s->rows[i] = s->output + i * rowSpan;

    // One call may deliver fewer rows than asked for, so each pass resumes at output_scanline.
    // After an early stop jpeg_finish_decompress reports the missing rows as an error, and the
    // block is freed at the setjmp point.
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        const u32 done = s->cinfo.output_scanline;
        if (jpeg_read_scanlines(&s->cinfo, &s->rows[done], s->cinfo.output_height - done) == 0)
            break;
    }
    jpeg_finish_decompress(&s->cinfo);
    jpeg_destroy_decompress(&s->cinfo);

    IImage* image = new (EMH_DEFAULT)
        CImage(ECF_R8G8B8, core::dimension2d<s32>(s32(width), s32(height)), s->output, true, true);
    if (!image)
        delete[] s->output;
    return image;
}

IImageLoader* createImageLoaderJPG() { return new (EMH_DEFAULT) CImageLoaderJPG(); }

} // namespace video
} // namespace zoz
