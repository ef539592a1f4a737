#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// The header of a Photoshop file (stored big-endian).
struct PsdHeader {
    c8 signature[4];
    u16 version;
    c8 reserved[6];
    u16 channels;
    u32 height;
    u32 width;
    u16 depth;
    u16 mode;
};

/// Photoshop PSD files: RGB mode, 8 bits per channel, raw or run-length.
class CImageLoaderPSD : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace zoz
