#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {
class IReadFile;
} // namespace io
namespace video {

class IImage;

/// Turns files of one image format into software images.
class IImageLoader : public virtual IReferenceCounted {
public:
    /// True when the file name suggests this format.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    /// True when the file's content is of this format (moves the file position).
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    /// A new image with one reference for the caller, or null.
    virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

IImageLoader* createImageLoaderTGA();
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderPCX();
IImageLoader* createImageLoaderPSD();
IImageLoader* createImageLoaderPPM();

} // namespace video
} // namespace zoz
