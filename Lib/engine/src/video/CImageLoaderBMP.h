#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// Windows BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
/// run-length coded (8-bit and 4-bit).
class CImageLoaderBMP : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;

    /// Decodes 8-bit run-length data into `height` rows of width + pad bytes.
    /// The output is zero-filled first; nothing is read or written outside the buffers.
    static void decompress8BitRLE(const u8* in, u64 inSize, u8* out, s32 width, s32 height, s32 pitch);
    /// Decodes 4-bit run-length data into rows of (width + 1) / 2 + pad bytes.
    static void decompress4BitRLE(const u8* in, u64 inSize, u8* out, s32 width, s32 height, s32 pitch);
};

} // namespace video
} // namespace zoz
