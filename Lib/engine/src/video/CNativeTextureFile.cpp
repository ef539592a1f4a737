/*
 * Checks a PVR texture held in memory and works out where each mip level lies, without copying
 * pixels. The header must agree with the payload length, the block table and the device's size
 * limit before the layout is filled. Level sizes are then computed from the table and checked
 * against the payload one by one. The layout may be used only when the result is true, as a
 * failure partway leaves it partly filled.
 */
#include "CNativeTextureFile.h"

#include <cstring>

namespace zoz {
namespace video {

namespace {

// Block layout and fixed bits per pixel of each PVR pixel type we read.
struct SPVRBlockLayout {
    u32 type;
    bool compressed;
    u32 blockWidth;
    u32 blockHeight;
    u32 minBlocks;
    u32 bitsPerPixel;
};

const SPVRBlockLayout BlockLayouts[] = {
    {1, false, 1, 1, 1, 16},  {16, false, 1, 1, 1, 16}, {17, false, 1, 1, 1, 16}, {18, false, 1, 1, 1, 32},
    {19, false, 1, 1, 1, 16}, {21, false, 1, 1, 1, 24}, {22, false, 1, 1, 1, 8},   {23, false, 1, 1, 1, 16},
    {24, true, 8, 4, 2, 2},   {25, true, 4, 4, 2, 4},
};

// The bytes are widened before shifting, so a high top byte does not shift into the sign bit of an
// int.
u32 readLE32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

} // namespace

bool readNativeTextureLayout(const u8* payload, u64 length, u32 maxSide, SNativeTextureLayout& layout)
{
    if (!payload || length < PVRHeaderSize)
        return false;
    const u8* h = payload;
    const u32 headerSize = readLE32(h);
    const u32 height = readLE32(h + 4);
    const u32 width = readLE32(h + 8);
    const u32 mipCount = readLE32(h + 12);
    const u32 flags = readLE32(h + 16);
    const u32 dataSize = readLE32(h + 20);
    const u32 bitsPerPixel = readLE32(h + 24);
    // The sum is made in 64 bits, so a huge dataSize cannot wrap round and match the length.
    if (headerSize != PVRHeaderSize || std::memcmp(h + 44, "PVR!", 4) != 0 || u64(dataSize) + PVRHeaderSize != length)
        return false;

    const SPVRBlockLayout* type = nullptr;
    for (const SPVRBlockLayout& t : BlockLayouts)
        if (t.type == (flags & 0xFF))
            type = &t;
    if (!type)
        return false;
    // The level sizes follow from the pixel type, never from a header value
    // that disagrees with it; sizes and level counts stay within the device.
    u32 maxLevels = 1;
    // Counts the halvings down to 1: a longest side of 256 gives 9 levels. mipCount leaves out the
    // top level, so at most 8 is accepted there.
    for (u32 s = width > height ? width : height; s > 1; s >>= 1)
        ++maxLevels;
    if (bitsPerPixel != type->bitsPerPixel || width == 0 || height == 0 || width > maxSide || height > maxSide ||
        mipCount >= maxLevels)
        return false;

    layout.pixelType = type->type;
    layout.alpha = (flags & 0x8000) != 0;
    layout.compressed = type->compressed;
    layout.width = width;
    layout.height = height;
    layout.levels.clear();
    u64 offset = PVRHeaderSize;
    u32 w = width, hgt = height;
    for (u32 level = 0; level <= mipCount; ++level) {
        // Small levels still occupy the minimum number of blocks. For type 24 a 4 x 4 level gives
        // 0 across and 1 down, both raised to 2, so it takes 2 * (8 * 4 * 2) * 2 / 8 = 32 bytes.
        u64 across = w / type->blockWidth, down = hgt / type->blockHeight;
        if (across < type->minBlocks)
            across = type->minBlocks;
        if (down < type->minBlocks)
            down = type->minBlocks;
        const u64 levelBytes = across * (u64(type->blockWidth) * type->blockHeight * type->bitsPerPixel) * down / 8;
        if (offset + levelBytes > length)
            return false;
        // The offset counts from the start of the payload, header included.
        layout.levels.push_back(SNativeTextureLevel{offset, levelBytes, w, hgt});
        offset += levelBytes;
        // Sides halve rounding down but never below 1, so 5 becomes 2 and then 1.
        w = w > 1 ? w / 2 : 1;
        hgt = hgt > 1 ? hgt / 2 : 1;
    }
    return true;
}

} // namespace video
} // namespace zoz
