#pragma once

#include "IImageWriter.h"

namespace zoz {
namespace video {

/// Writes PNG files through libpng (RGB or RGB with alpha, 8 bits per sample).
class CImageWriterPNG : public IImageWriter {
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace zoz
