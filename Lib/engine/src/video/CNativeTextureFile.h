#pragma once

// Reading of native texture files: the "BTEX" container with a "pvr\0"
// payload, a 52-byte PVR header followed by the level data. Only the layout
// is read here (pixel type, sizes, where each level lies); uploading the
// levels is the GL texture's work.

#include "zozTypes.h"

#include <vector>

namespace zoz {
namespace video {

/// Bytes of the PVR header at the start of the payload.
const u32 PVRHeaderSize = 52;

/// One level of a native texture: its bytes within the payload and its size.
struct SNativeTextureLevel {
    u64 offset;
    u64 bytes;
    u32 width;
    u32 height;
};

/// What a native texture's payload holds.
struct SNativeTextureLayout {
    u32 pixelType = 0;  // low byte of the header's flags
    bool alpha = false; // flag 0x8000
    bool compressed = false;
    u32 width = 0;
    u32 height = 0;
    std::vector<SNativeTextureLevel> levels; // level 0 first
};

/// Reads the PVR header at the start of `payload` (`length` bytes: the file
/// after its 8-byte container tag) and lays out every level. False when the
/// header is not one of ours, names an unknown pixel type, carries bits per
/// pixel other than the type's own, a side of 0 or above `maxSide`, more
/// levels than the size allows, or levels that pass the end of the data.
bool readNativeTextureLayout(const u8* payload, u64 length, u32 maxSide, SNativeTextureLayout& layout);

} // namespace video
} // namespace zoz
