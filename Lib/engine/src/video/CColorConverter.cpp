/*
 * Converts pixels between colour formats in two ways: the image routines work row by row, and the
 * convert_ routines work along a plain run of pixels. The image routines share outRow, which turns
 * a flip into a choice of destination row, while the source is read straight through and its
 * padding stepped over. The two palette routines pass table entries through paletteTo16.
 * convert_viaFormat picks a conversion from a pair of format values, calling a run routine for
 * some pairs and looping itself for others. No state is kept between calls, and the caller
 * provides output memory large enough for the result.
 */
#include "CColorConverter.h"

#include <cstring>

namespace zoz {
namespace video {

namespace {

// memcpy lets a pixel pointer sit at any address: a row of 3-byte pixels can start on an odd byte,
// where reading through a cast pointer would be undefined. Values keep the machine's own byte
// order.
u16 load16(const u8* p) { u16 v; std::memcpy(&v, p, 2); return v; }
u32 load32(const u8* p) { u32 v; std::memcpy(&v, p, 4); return v; }
void store16(u8* p, u16 v) { std::memcpy(p, &v, 2); }
void store32(u8* p, u32 v) { std::memcpy(p, &v, 4); }
u64 load64(const u8* p) { u64 v; std::memcpy(&v, p, 8); return v; }
void store64(u8* p, u64 v) { std::memcpy(p, &v, 8); }

// Palette entry 0x00RRGGBB to an opaque A1R5G5B5 word.
s16 paletteTo16(s32 c)
{
    // The top five bits of each channel survive and bit 15 is set for opaque. 0x00FF8040 gives
    // 0x8000 + 0x7C00 + 0x0200 + 0x0008 = 0xFE08.
    return static_cast<s16>(0x8000 + ((c & 0xF80000) >> 9) + ((c & 0xF800) >> 6) + ((c & 0xF8) >> 3));
}

// Row address of output row `row` of `height`, with or without the flip.
template <typename T>
T* outRow(T* out, s32 row, s32 height, size_t rowElems, bool flip)
{
    // With the flip, row 0 of 4 lands at row 3 and row 3 at row 0. rowElems counts elements of T,
    // so callers pass the width for word pixels and width * 3 for byte triples.
    return out + size_t(flip ? height - 1 - row : row) * rowElems;
}

} // namespace

void CColorConverter::convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (!in || !out || height <= 0 || width <= 0)
        return;
    for (s32 y = 0; y < height; ++y) {
        s16* dst = outRow(out, y, height, size_t(width), flip);
        s32 shift = 7;
        for (s32 x = 0; x < width; ++x) {
            dst[x] = (*in >> shift) & 1 ? static_cast<s16>(0xFFFF) : static_cast<s16>(0x8000);
            if (--shift < 0) {
                shift = 7;
                ++in;
            }
        }
        // A width of 10 uses one whole byte and two bits of the next, leaving shift at 5, so the
        // pointer must still move on. At a width of 8 the loop has already advanced and shift is
        // back at 7.
        if (shift != 7) // the row's last partial byte
            ++in;
        in += linepad;
    }
}

void CColorConverter::convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip, s32 paletteSize)
{
    if (!in || !out || !palette || height <= 0 || width <= 0)
        return;
    for (s32 y = 0; y < height; ++y) {
        s16* dst = outRow(out, y, height, size_t(width), flip);
        s32 shift = 4;
        for (s32 x = 0; x < width; ++x) {
            const s32 idx = (*in >> shift) & 0xF;
            // The bound protects the table, since a nibble can reach 15 while the palette may hold
            // fewer entries.
            dst[x] = idx < paletteSize ? paletteTo16(palette[idx]) : static_cast<s16>(0x8000);
            if (shift == 0) {
                shift = 4;
                ++in;
            } else {
                shift = 0;
            }
        }
        // An odd width stops after a high nibble: at width 3 the second byte is only half used and
        // shift is 0, so that byte is skipped before the padding.
        if (shift == 0) // the row's unused last nibble
            ++in;
        in += linepad;
    }
}

void CColorConverter::convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip, s32 paletteSize)
{
    if (!in || !out || !palette || height <= 0 || width <= 0)
        return;
    for (s32 y = 0; y < height; ++y) {
        s16* dst = outRow(out, y, height, size_t(width), flip);
        for (s32 x = 0; x < width; ++x) {
            const s32 idx = in[x];
            dst[x] = idx < paletteSize ? paletteTo16(palette[idx]) : static_cast<s16>(0x8000);
        }
        in += width + linepad;
    }
}

void CColorConverter::convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (!in || !out || height <= 0 || width <= 0)
        return;
    for (s32 y = 0; y < height; ++y) {
        // linepad is halved because the pointer moves in 16-bit words: a padding of 6 skips 3
        // words, and an odd remainder is dropped.
        std::memcpy(outRow(out, y, height, size_t(width), flip), in, size_t(width) * 2);
        in += width + linepad / 2;
    }
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip,
                                          bool bgr)
{
    if (!in || !out || height <= 0 || width <= 0)
        return;
    const size_t rowBytes = size_t(width) * 3;
    for (s32 y = 0; y < height; ++y) {
        u8* dst = outRow(out, y, height, rowBytes, flip);
        if (bgr) {
            // Eight pixels at a time as three little-endian 64-bit words,
            // one 24-byte number: the middle byte of every pixel stays, the
            // first takes the byte two above it and the last the byte two
            // below (shifts of 16 bits across the words).
            const u64 keep = 0xFF0000FF0000FF00ull, up = 0x00FF0000FF0000FFull, down = 0x0000FF0000FF0000ull;
            size_t x = 0;
            for (; x + 24 <= rowBytes; x += 24) {
                // All three words are loaded before any is stored, because the middle result needs
                // bytes from both neighbours. The shifts assume that the lowest byte of a word is
                // the first in memory.
                const u64 a = load64(in + x), b = load64(in + x + 8), c = load64(in + x + 16);
                // The masks are named for the first word; they take turns in
                // the next two, as 8 bytes are 2 past a whole number of pixels.
                store64(dst + x, (a & keep) | (((a >> 16) | (b << 48)) & up) | ((a << 16) & down));
                // Byte 0 here is byte 8 of the block, the last of its pixel, so it takes byte 6
                // from the word before. Byte 7 is byte 15, the first of its pixel, and takes byte
                // 17 from the word after.
                store64(dst + x + 8, (b & down) | (((b >> 16) | (c << 48)) & keep) | (((b << 16) | (a >> 48)) & up));
                store64(dst + x + 16, (c & up) | ((c >> 16) & down) | (((c << 16) | (b >> 48)) & keep));
            }
            // Finishes the pixels that do not fill a block of eight. A width of 10 makes 30 bytes:
            // one block covers 24 and this loop does the pixels at 24 and 27.
            for (; x < rowBytes; x += 3) {
                dst[x] = in[x + 2];
                dst[x + 1] = in[x + 1];
                dst[x + 2] = in[x];
            }
        } else {
            std::memcpy(dst, in, rowBytes);
        }
        in += rowBytes + size_t(linepad);
    }
}

void CColorConverter::convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (!in || !out || height <= 0 || width <= 0)
        return;
    for (s32 y = 0; y < height; ++y) {
        // The copy takes only the visible pixels, so source padding never reaches the output,
        // whose rows are packed tightly.
        std::memcpy(outRow(out, y, height, size_t(width), flip), in, size_t(width) * 4);
        in += width + linepad;
    }
}

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = load16(s);
        // The low five bits, blue, go to byte 0 and red to byte 2. Widening is a plain shift, so a
        // full channel of 31 becomes 248, not 255.
        d[0] = u8((v & 0x1F) << 3);
        d[1] = u8(((v >> 5) & 0x1F) << 3);
        d[2] = u8(((v >> 10) & 0x1F) << 3);
    }
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = load16(s);
        // The same widening with red in byte 0, the order that convert_viaFormat uses for
        // ECF_R8G8B8.
        d[0] = u8(((v >> 10) & 0x1F) << 3);
        d[1] = u8(((v >> 5) & 0x1F) << 3);
        d[2] = u8((v & 0x1F) << 3);
    }
}

namespace {
u32 a1r5g5b5ToA8R8G8B8(u16 v)
{
    const u32 r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
    // Each channel's top bits are repeated in its low bits so that the full range is reached: 31
    // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. The single alpha bit becomes 0 or 255.
    return ((v & 0x8000) ? 0xFF000000u : 0u) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
           ((b << 3) | (b >> 2));
}
} // namespace

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 4)
        store32(d, a1r5g5b5ToA8R8G8B8(load16(s)));
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    // The test matters because a negative count cast to size_t would become an enormous length.
    if (sN > 0)
        std::memcpy(dP, sP, size_t(sN) * 2);
}

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 3) {
        // On a little-endian machine the word lies in memory as blue, green, red, alpha, so this
        // puts red first. Byte 3, the alpha, is dropped.
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    if (sN > 0)
        std::memcpy(dP, sP, size_t(sN) * 4);
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
    if (sN > 0)
        std::memcpy(dP, sP, size_t(sN) * 3);
}

void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = load16(s);
        d[0] = u8(((v >> 11) & 0x1F) << 3);
        // Green has six bits and needs a shift of only two: 63 becomes 252, while a full red or
        // blue of 31 becomes 248.
        d[1] = u8(((v >> 5) & 0x3F) << 2);
        d[2] = u8((v & 0x1F) << 3);
    }
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 2) {
        const u16 v = load16(s);
        // The mask drops green's lowest bit, then one shift moves red and green into place while
        // blue stays. Pure green 0x07E0 becomes 0x8000 + 0x03E0 = 0x83E0.
        store16(d, u16(0x8000 + ((v & 0xFFC0) >> 1) + (v & 0x1F)));
    }
}

bool CColorConverter::convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF)
{
    // An empty run also counts as a failure here, unlike in the run routines, which simply do
    // nothing.
    if (!sP || !dP || sN <= 0)
        return false;
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);

    switch (sF) {
    case ECF_A1R5G5B5:
        switch (dF) {
        case ECF_A1R5G5B5: convert_A1R5G5B5toA1R5G5B5(sP, sN, dP); return true;
        case ECF_R5G6B5:
            for (s32 i = 0; i < sN; ++i) {
                const u16 v = load16(s + 2 * i);
                // Red and green move up one bit, so green's new lowest bit is 0 and 31 becomes 62.
                // The alpha bit is masked away.
                store16(d + 2 * i, u16((v & 0x1F) + ((v & 0x7FE0) << 1)));
            }
            return true;
        // The B8G8R8 routine is the one that writes red first, which matches how the ECF_R8G8B8
        // case below reads its bytes.
        case ECF_R8G8B8: convert_A1R5G5B5toB8G8R8(sP, sN, dP); return true;
        case ECF_A8R8G8B8: convert_A1R5G5B5toA8R8G8B8(sP, sN, dP); return true;
        default: return false;
        }
    case ECF_R5G6B5:
        switch (dF) {
        case ECF_A1R5G5B5: convert_R5G6B5toA1R5G5B5(sP, sN, dP); return true;
        case ECF_R5G6B5: std::memcpy(dP, sP, size_t(sN) * 2); return true;
        case ECF_R8G8B8: convert_R5G6B5toR8G8B8(sP, sN, dP); return true;
        case ECF_A8R8G8B8:
            for (s32 i = 0; i < sN; ++i) {
                const u32 v = load16(s + 2 * i);
                // Channels are only shifted, without repeated bits, so pure red 0xF800 becomes
                // 0xFFF80000.
                store32(d + 4 * i, 0xFF000000u | (((v >> 11) & 0x1F) << 19) | (((v >> 5) & 0x3F) << 10) |
                                       ((v & 0x1F) << 3));
            }
            return true;
        default: return false;
        }
    case ECF_R8G8B8:
        for (s32 i = 0; i < sN; ++i) {
            const u32 r = s[3 * i], g = s[3 * i + 1], b = s[3 * i + 2];
            // The target format is tested for each pixel but does not change, so an unsupported
            // one returns on the first pass, before anything is written.
            switch (dF) {
            case ECF_A1R5G5B5: store16(d + 2 * i, u16(0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))); break;
            case ECF_R5G6B5: store16(d + 2 * i, u16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))); break;
            case ECF_R8G8B8: d[3 * i] = u8(r); d[3 * i + 1] = u8(g); d[3 * i + 2] = u8(b); break;
            case ECF_A8R8G8B8: store32(d + 4 * i, 0xFF000000u | (r << 16) | (g << 8) | b); break;
            default: return false;
            }
        }
        return true;
    case ECF_A8R8G8B8:
        for (s32 i = 0; i < sN; ++i) {
            const u32 v = load32(s + 4 * i);
            const u32 a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            switch (dF) {
            case ECF_A1R5G5B5:
                // Alpha shrinks to one bit with the cut at half: 127 becomes clear and 128 opaque.
                store16(d + 2 * i, u16(((a >= 128) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
                break;
            case ECF_R5G6B5: store16(d + 2 * i, u16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))); break;
            case ECF_R8G8B8: d[3 * i] = u8(r); d[3 * i + 1] = u8(g); d[3 * i + 2] = u8(b); break;
            case ECF_A8R8G8B8: store32(d + 4 * i, v); break;
            // Rotating by eight bits moves alpha from the top to the bottom: 0x80112233 becomes
            // 0x11223380.
            case ECF_R8G8B8A8: store32(d + 4 * i, (v << 8) | (v >> 24)); break;
            default: return false;
            }
        }
        return true;
    default:
        return false;
    }
}

} // namespace video
} // namespace zoz
