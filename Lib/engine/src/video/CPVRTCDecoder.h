#pragma once

// Software decoder for PVRTC-compressed texture levels (2 and 4 bits per
// pixel), used where the graphics library has no PVRTC support.

#include "zozTypes.h"

namespace zoz {
namespace video {

/// Bytes of one PVRTC level of width x height: blocks of 8 x 4 (2 bpp) or
/// 4 x 4 (4 bpp) pixels covering every pixel, at least 2 blocks per side,
/// 8 bytes per block.
u32 getPVRTCDataSize(u32 width, u32 height, bool twoBitsPerPixel);

/// Decodes one level into `rgba`, which receives width x height pixels of
/// four bytes each (red, green, blue, alpha), top row first. `dataSize` must
/// be at least getPVRTCDataSize; returns false (writing nothing) otherwise
/// or when a side is 0.
bool decodePVRTC(const u8* data, u32 dataSize, u32 width, u32 height, bool twoBitsPerPixel, u8* rgba);

} // namespace video
} // namespace zoz
