#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {
class IWriteFile;
} // namespace io
namespace video {

class IImage;

/// Writes software images as files of one format.
class IImageWriter : public virtual IReferenceCounted {
public:
    /// True when this writer takes the file name.
    virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
    /// Writes the image; `param` is format-specific (the JPEG quality). True on success.
    virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

IImageWriter* createImageWriterBMP();
IImageWriter* createImageWriterJPG();
IImageWriter* createImageWriterPCX();
IImageWriter* createImageWriterPNG();
IImageWriter* createImageWriterPPM();
IImageWriter* createImageWriterPSD();
IImageWriter* createImageWriterTGA();

} // namespace video
} // namespace zoz
