#pragma once

#include "IImageWriter.h"

namespace zoz {
namespace video {

/// Writes baseline RGB JPEG files through libjpeg; the parameter is the quality.
class CImageWriterJPG : public IImageWriter {
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace zoz
