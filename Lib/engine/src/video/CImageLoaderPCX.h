#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// ZSoft PCX files with run-length data at 8 (palette) or 24 bits.
class CImageLoaderPCX : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace zoz
