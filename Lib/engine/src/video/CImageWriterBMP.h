#pragma once

#include "IImageWriter.h"

namespace zoz {
namespace video {

/// Writes 24-bit uncompressed BMP files.
class CImageWriterBMP : public IImageWriter {
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace zoz
