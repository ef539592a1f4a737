#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// Portable any-map files: PBM, PGM and PPM, text (P1-P3) and binary (P4-P6).
class CImageLoaderPPM : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace zoz
