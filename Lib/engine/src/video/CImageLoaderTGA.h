#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// Truevision TGA files: true colour, raw (type 2) or run-length (type 10),
/// 16, 24 or 32 bits per pixel.
class CImageLoaderTGA : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;

    /// Decodes run-length packets from `in` into `out` until `outSize` bytes
    /// are written or the input ends; bytes not reached stay as they are.
    static void loadCompressedImage(const u8* in, u64 inSize, u8* out, u64 outSize, u32 bytesPerPixel);
};

} // namespace video
} // namespace zoz
