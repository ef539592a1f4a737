#pragma once

#include "IImageWriter.h"

namespace zoz {
namespace video {

/// Writes uncompressed true-colour TGA files, top row first, with the footer.
class CImageWriterTGA : public IImageWriter {
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace zoz
