#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// PNG files through libpng; every colour type becomes R8G8B8 or A8R8G8B8.
class CImageLoaderPng : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace zoz
