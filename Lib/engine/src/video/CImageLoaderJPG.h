#pragma once

#include "IImageLoader.h"

namespace zoz {
namespace video {

/// JPEG files through libjpeg; every image becomes R8G8B8.
class CImageLoaderJPG : public IImageLoader {
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace zoz
