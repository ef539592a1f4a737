#pragma once

// Static routines that convert rows and runs of pixels between the colour
// formats. Counts are in pixels.

#include "SColor.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

class CColorConverter {
public:
    /// One bit per pixel, most significant first, to A1R5G5B5 (set 0xFFFF, clear 0x8000).
    static void convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad = 0, bool flip = false);
    /// 4-bit palette indices, high nibble first, to A1R5G5B5. Indices at or
    /// beyond `paletteSize` give black (opaque).
    static void convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad = 0, bool flip = false, s32 paletteSize = 16);
    /// 8-bit palette indices to A1R5G5B5, as above.
    static void convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad = 0, bool flip = false, s32 paletteSize = 256);
    /// Rows of 16-bit words; the padding is taken in whole words.
    static void convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad = 0,
                                    bool flip = false);
    /// Rows of 3-byte pixels; with swap, bytes 0 and 2 of every pixel change places.
    static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad = 0,
                                    bool flip = false, bool bgr = false);
    /// Rows of 32-bit words; the padding counts 32-bit words.
    static void convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip = false);

    static void convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP);

    /// Converts sN pixels between the formats A1R5G5B5, R5G6B5, R8G8B8 and
    /// A8R8G8B8 (and from A8R8G8B8 to R8G8B8A8); other pairs write nothing
    /// and return false.
    static bool convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF);
};

} // namespace video
} // namespace zoz
