// Decoding speed of 1024 x 1024 images: the engine's TGA, BMP, PNG and JPEG
// loaders and its PVRTC decoder, each beside a straightforward peer (a plain
// decode loop, or libpng / libjpeg called directly). Throughput is reported
// in bytes of decoded pixels per second.

#include "CPVRTCDecoder.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

using namespace zoz;

namespace {

// Builds one synthetic pattern as TGA, BMP, PNG and JPEG files in memory and times how fast they
// decode. Each file builder keeps its result in a function-local static, so a file is made on
// first use and then shared by the engine case and its peer. The engine cases go through one
// helper that runs a loader over a memory reader, while the peers decode the same bytes into a
// flat buffer. The PVRTC case has no file and no peer: it decodes generated bytes directly.
const int kSide = 1024;
typedef std::vector<u8> Bytes;

// Low byte first, the order TGA and BMP headers use: 1024 (0x0400) is stored as 00 04.
void le16(Bytes& b, unsigned v) { b.push_back(u8(v)); b.push_back(u8(v >> 8)); }
void le32(Bytes& b, u32 v) { le16(b, v & 0xFFFF); le16(b, v >> 16); }

// Constant over blocks 7 pixels wide and 5 high, wrapping at 256: x = 14, y = 10, c = 1 gives 26 +
// 58 + 71 = 155. It depends on nothing but its arguments, so the files come out the same on every
// run.
u8 pattern(int x, int y, int c) { return u8(((x / 7) * 13 + (y / 5) * 29 + c * 71) & 0xFF); }

// Run-length TGA, 32 bits: runs of up to 8 equal pixels along each row.
const Bytes& tgaRle()
{
    static Bytes file = [] {
        // The first 12 of the 18 header bytes: no identification field, no colour map, type 10 for
        // run-length true colour, origin 0, 0.
        Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        le16(b, kSide);
        le16(b, kSide);
        b.push_back(32);
        // The low four bits announce 8 alpha bits, and 0x20 puts the first row at the top.
        b.push_back(0x28);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; x += 8) {
                // Raw and run packets alternate, so both branches of a decoder are timed. A row is
                // 64 raw packets of 33 bytes and 64 runs of 5, 2432 bytes in place of 4096. The
                // side must stay a multiple of 8, or the last packet would cross the row's end.
                if ((x / 8) % 2) {
                    // The high bit marks a run and the low seven bits hold the count less one, so
                    // 0x87 is 8 pixels. The pixel at x stands for all 8, even where the pattern
                    // changes among them.
                    b.push_back(0x87);
                    for (int c = 0; c < 4; ++c)
                        b.push_back(pattern(x, y, c));
                } else {
                    b.push_back(0x07);
                    for (int k = 0; k < 8; ++k)
                        for (int c = 0; c < 4; ++c)
                            b.push_back(pattern(x + k, y, c));
                }
            }
        return b;
    }();
    return file;
}

const Bytes& bmp24()
{
    static Bytes file = [] {
        Bytes b = {'B', 'M'};
        // A row of 1024 * 3 = 3072 bytes is already a multiple of 4, so BMP's row padding is zero.
        // A side that needs padding would have to change this size, the pixel loop below and the
        // peer's row offsets.
        const u32 data = u32(kSide) * kSide * 3;
        le32(b, 54 + data);
        le32(b, 0);
        // The pixels start after the 14-byte file header and the 40-byte info header.
        le32(b, 54);
        le32(b, 40);
        le32(b, kSide);
        // A positive height means rows stored bottom up, so y = 0 below is the picture's bottom
        // row.
        le32(b, kSide);
        le16(b, 1);
        le16(b, 24);
        le32(b, 0);
        le32(b, data);
        for (int i = 0; i < 4; ++i)
            le32(b, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c)
                    b.push_back(pattern(x, y, c));
        return b;
    }();
    return file;
}

// libpng delivers the file in pieces; they are appended in order to the Bytes registered as the io
// pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

const Bytes& png()
{
    static Bytes file = [] {
        Bytes out;
        png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        png_set_write_fn(p, &out, pngWrite, nullptr);
        png_set_IHDR(p, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(p, info);
        std::vector<u8> row(kSide * 3);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + c] = pattern(x, y, c);
            png_write_row(p, row.data());
        }
        png_write_end(p, info);
        png_destroy_write_struct(&p, &info);
        return out;
    }();
    return file;
}

const Bytes& jpeg()
{
    static Bytes file = [] {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        unsigned char* mem = nullptr;
        unsigned long size = 0;
        // libjpeg allocates this buffer itself, and mem and size are final only after
        // jpeg_finish_compress. Destroying the compressor does not release it, hence the free
        // below.
        jpeg_mem_dest(&cinfo, &mem, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The defaults are chosen from in_color_space, so that must be set first.
        jpeg_set_defaults(&cinfo);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<u8> row(kSide * 3);
        while (cinfo.next_scanline < cinfo.image_height) {
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + c] = pattern(x, int(cinfo.next_scanline), c);
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_compress(&cinfo);
        Bytes out(mem, mem + size);
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        return out;
    }();
    return file;
}

// The loader is created once outside the timing, while a pass pays for the reader, the decode and
// the release of the image. The file argument is evaluated before the loop, so building it is not
// timed. bytesPerPixel must be that of the decoded picture, as it scales the throughput.
void loadWith(benchmark::State& state, video::IImageLoader* (*create)(), const Bytes& file, int bytesPerPixel)
{
    video::IImageLoader* loader = create();
    for (auto _ : state) {
        io::IReadFile* f = io::createMemoryReadFile(const_cast<u8*>(file.data()), long(file.size()), "bench", false);
        video::IImage* image = loader->loadImage(f);
        benchmark::DoNotOptimize(image);
        if (image)
            image->drop();
        f->drop();
    }
    loader->drop();
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * bytesPerPixel);
}

void BM_TGA_RLE_Engine(benchmark::State& state) { loadWith(state, video::createImageLoaderTGA, tgaRle(), 4); }

// The peer: a byte-at-a-time run-length loop into a flat buffer.
void BM_TGA_RLE_ReferenceLoop(benchmark::State& state)
{
    const Bytes& file = tgaRle();
    std::vector<u8> out(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        size_t in = 18, o = 0;
        while (o < out.size() && in < file.size()) {
            const u8 h = file[in++];
            if (h < 128) {
                // A header of 0x07 gives (7 + 1) * 4 = 32 literal bytes.
                for (int i = 0; i < (h + 1) * 4 && o < out.size(); ++i)
                    out[o++] = file[in++];
            } else {
                // A header of 0x87 is 135, and 135 - 127 = 8 copies of one pixel; in moves past
                // its 4 bytes after the last copy.
                for (int i = 0; i < h - 127; ++i)
                    for (int c = 0; c < 4 && o < out.size(); ++c)
                        out[o++] = file[in + size_t(c)];
                in += 4;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_BMP24_Engine(benchmark::State& state) { loadWith(state, video::createImageLoaderBMP, bmp24(), 3); }

// The peer: rows copied bottom up with blue and red exchanged.
void BM_BMP24_ReferenceLoop(benchmark::State& state)
{
    const Bytes& file = bmp24();
    std::vector<u8> out(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            // Output row 0 comes from file row 1023, at 54 + 1023 * 3072 = 3142710.
            const u8* src = file.data() + 54 + size_t(kSide - 1 - y) * kSide * 3;
            u8* dst = out.data() + size_t(y) * kSide * 3;
            for (int x = 0; x < kSide * 3; x += 3) {
                dst[x] = src[x + 2];
                dst[x + 1] = src[x + 1];
                dst[x + 2] = src[x];
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}

void BM_PNG_Engine(benchmark::State& state) { loadWith(state, video::createImageLoaderPNG, png(), 3); }

// A read position in a file owned elsewhere; pngRead advances it so that the next request
// continues where the last ended.
struct PngSource {
    const Bytes* data;
    size_t pos;
};

void pngRead(png_structp p, png_bytep out, png_size_t n)
{
    PngSource* s = static_cast<PngSource*>(png_get_io_ptr(p));
    std::memcpy(out, s->data->data() + s->pos, n);
    s->pos += n;
}

void BM_PNG_Libpng(benchmark::State& state)
{
    std::vector<u8> out(size_t(kSide) * kSide * 3);
    std::vector<png_bytep> rows(kSide);
    // The row pointers aim into out, so png_read_image fills one packed block. Three bytes a pixel
    // is enough because the file is 8-bit RGB and no transformation is set.
    for (int y = 0; y < kSide; ++y)
        rows[size_t(y)] = out.data() + size_t(y) * kSide * 3;
    for (auto _ : state) {
        PngSource src{&png(), 0};
        png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        png_set_read_fn(p, &src, pngRead);
        png_read_info(p, info);
        png_read_image(p, rows.data());
        png_read_end(p, nullptr);
        png_destroy_read_struct(&p, &info, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}

void BM_JPEG_Engine(benchmark::State& state) { loadWith(state, video::createImageLoaderJPG, jpeg(), 3); }

void BM_JPEG_Libjpeg(benchmark::State& state)
{
    std::vector<u8> out(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, const_cast<u8*>(jpeg().data()), jpeg().size());
        jpeg_read_header(&cinfo, TRUE);
        // jpeg_read_header sets the default output parameters, so overrides belong after it and
        // before jpeg_start_decompress.
        cinfo.out_color_space = JCS_RGB;
        // Chroma samples are repeated rather than interpolated, which is less work.
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        // jpeg_read_scanlines advances output_scanline, which both picks the row to write and ends
        // the loop.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = out.data() + size_t(cinfo.output_scanline) * kSide * 3;
            jpeg_read_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}

void BM_PVRTC4_Decode(benchmark::State& state)
{
    const u32 size = video::getPVRTCDataSize(kSide, kSide, false);
    std::vector<u8> data(size);
    // The product wraps at 32 bits and its top byte is kept: i = 1 gives 158, i = 2 gives 60. The
    // input is scattered but identical on every run.
    for (u32 i = 0; i < size; ++i)
        data[i] = u8((i * 2654435761u) >> 24);
    std::vector<u8> rgba(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        video::decodePVRTC(data.data(), size, kSide, kSide, false, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

} // namespace

BENCHMARK(BM_TGA_RLE_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TGA_RLE_ReferenceLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BMP24_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BMP24_ReferenceLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PNG_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PNG_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JPEG_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JPEG_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PVRTC4_Decode)->Unit(benchmark::kMillisecond);

// Each entry holds a label, the engine case and its peer. The names are plain strings, so renaming
// a benchmark function means changing them here too.
int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {{"TGA, run-length 32 bits, against a plain loop: engine / peer time", "BM_TGA_RLE_Engine",
          "BM_TGA_RLE_ReferenceLoop"},
         {"BMP, 24 bits, against a plain loop: engine / peer time", "BM_BMP24_Engine", "BM_BMP24_ReferenceLoop"},
         {"PNG, against libpng: engine / peer time", "BM_PNG_Engine", "BM_PNG_Libpng"},
         {"JPEG, against libjpeg: engine / peer time", "BM_JPEG_Engine", "BM_JPEG_Libjpeg"}});
}
