#pragma once

#include "IImageWriter.h"

namespace zoz {
namespace video {

/// Takes PCX names but writes nothing.
class CImageWriterPCX : public IImageWriter {
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace zoz
