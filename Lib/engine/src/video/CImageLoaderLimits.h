#pragma once

// Limits and helpers shared by the image loaders, which treat every file as
// untrusted: sizes are computed in 64 bits and checked against caps before
// anything is allocated or read.

#include "IReadFile.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

/// The longest side an image loader accepts.
const s64 MaxImageSide = 16384;
/// The most bytes of pixel data an image loader allocates for one image.
const s64 MaxImageBytes = s64(256) << 20;

/// The most memory libjpeg may use while decoding one image, beside the
/// output rows: enough for the coefficient buffers of a progressive file of
/// the largest accepted size with three full-resolution components.
const long MaxJpegWorkBytes = long(3) * MaxImageBytes;

/// True when width × height pixels of `bytesPerPixel` bytes are within the caps
/// and both sides are positive.
inline bool isImageSizeAcceptable(s64 width, s64 height, s64 bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide)
        return false;
    return width * height * (bytesPerPixel > 0 ? bytesPerPixel : 1) <= MaxImageBytes;
}

/// Bytes from the file's position to its end (0 when past it).
inline s64 remainingBytes(io::IReadFile* file)
{
    const s64 rest = s64(file->getSize()) - s64(file->getPos());
    return rest > 0 ? rest : 0;
}

/// Reads exactly `count` bytes; false on a short read.
inline bool readExactly(io::IReadFile* file, void* buffer, s64 count)
{
    if (count < 0 || count > 0x7FFFFFFF)
        return false;
    return count == 0 || file->read(buffer, u32(count)) == s32(count);
}

} // namespace video
} // namespace zoz
