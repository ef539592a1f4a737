/*
 * Expands PVRTC blocks to 8-bit RGBA in three passes over a level padded to whole blocks. The
 * first pass visits the blocks, unpacking two base colours for each one and a blend weight for its
 * pixels; the second, for 2 bpp only, fills in weights that were not stored; the third upscales
 * both colour sets and blends them into the output. Each pass relies on the arrays completed by
 * the one before. The size query and the decoder share the same block counting, so a buffer sized
 * by the query passes the decoder's length check.
 */
#include "CPVRTCDecoder.h"

#include <cstddef>
#include <vector>

namespace zoz {
namespace video {

namespace {

// One block's two base colours at 5 bits per colour channel and 4 bits of alpha.
struct BaseColor {
    int c[4]; // red, green, blue, alpha
};

// Enough blocks to cover every pixel (a side that is not a whole number of
// blocks takes one more), and at least 2.
u32 blocksAcross(u32 width, bool twoBit)
{
    const u32 bw = twoBit ? 8u : 4u;
    const u32 n = width / bw + (width % bw ? 1u : 0u);
    return n < 2 ? 2 : n;
}
u32 blocksDown(u32 height)
{
    const u32 n = height / 4u + (height % 4u ? 1u : 0u);
    return n < 2 ? 2 : n;
}

// Blocks are stored in Morton order with the y bit lowest; the extra high
// bits of the longer side follow unmixed.
u32 twiddle(u32 x, u32 y, u32 bx, u32 by)
{
    // Only bits below the shorter side are interleaved. In a grid 8 blocks wide and 2 high, x = 5,
    // y = 1 interleaves to 3, then the remaining x bits (5 >> 1 = 2) land above them: 3 | 8 = 11.
    const u32 minDim = bx < by ? bx : by;
    u32 result = 0;
    u32 shift = 0;
    for (u32 bit = 1; bit < minDim; bit <<= 1, ++shift) {
        if (y & bit)
            result |= 1u << (2 * shift);
        if (x & bit)
            result |= 1u << (2 * shift + 1);
    }
    const u32 rest = (bx > by ? x : y) >> shift;
    return result | (rest << (2 * shift));
}

// Repeating the top bit at the bottom makes the range ends meet: 0 stays 0, 15 becomes 31, and 8
// becomes 17.
int expand4to5(int v) { return (v << 1) | (v >> 3); }

// Unpacks the low half of the colour word. Bit 0 is the block's mode flag, not colour, which
// leaves blue one bit fewer than red and green in both layouts.
BaseColor colorA(u32 word)
{
    BaseColor b;
    if (word & 0x8000) {
        b.c[0] = (word >> 10) & 0x1F;
        b.c[1] = (word >> 5) & 0x1F;
        b.c[2] = expand4to5((word >> 1) & 0xF);
        b.c[3] = 0xF;
    } else {
        // Three alpha bits are doubled, so this layout reaches at most 14; only the opaque layout
        // gives 15.
        b.c[3] = ((word >> 12) & 0x7) << 1;
        b.c[0] = expand4to5((word >> 8) & 0xF);
        b.c[1] = expand4to5((word >> 4) & 0xF);
        const int blue = (word >> 1) & 0x7;
        b.c[2] = (blue << 2) | (blue >> 1);
    }
    return b;
}

// Unpacks the high half, with its own opaque flag in bit 31, so one block may pair an opaque
// colour with a translucent one.
BaseColor colorB(u32 word)
{
    BaseColor b;
    if (word & 0x80000000u) {
        b.c[0] = (word >> 26) & 0x1F;
        b.c[1] = (word >> 21) & 0x1F;
        b.c[2] = (word >> 16) & 0x1F;
        b.c[3] = 0xF;
    } else {
        b.c[3] = ((word >> 28) & 0x7) << 1;
        b.c[0] = expand4to5((word >> 24) & 0xF);
        b.c[1] = expand4to5((word >> 20) & 0xF);
        b.c[2] = expand4to5((word >> 16) & 0xF);
    }
    return b;
}

// Assembling single bytes makes the read independent of host byte order and of the alignment of
// the data.
u32 readLE32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

} // namespace

u32 getPVRTCDataSize(u32 width, u32 height, bool twoBitsPerPixel)
{
    // The product is formed in 64 bits and capped, so a huge level cannot wrap round to a small
    // size. A 12 x 5 level at 4 bpp takes 3 x 2 blocks, 48 bytes.
    const u64 blocks = u64(blocksAcross(width, twoBitsPerPixel)) * blocksDown(height);
    const u64 bytes = blocks * 8;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(bytes);
}

bool decodePVRTC(const u8* data, u32 dataSize, u32 width, u32 height, bool twoBit, u8* rgba)
{
    if (!data || !rgba || width == 0 || height == 0)
        return false;
    const u32 bx = blocksAcross(width, twoBit);
    const u32 by = blocksDown(height);
    const u64 needed = u64(bx) * by * 8;
    if (needed > dataSize)
        return false;

    const int bw = twoBit ? 8 : 4;
    const int bh = 4;
    const u32 fullW = bx * u32(bw);
    const u32 fullH = by * u32(bh);
    const u32 blockCount = bx * by;

    // Base colours per block, and the modulation weight (in eighths) of every
    // pixel of the padded level; -1 marks a 2 bpp pixel still to interpolate.
    std::vector<BaseColor> colA(blockCount), colB(blockCount);
    std::vector<signed char> weight(std::size_t(fullW) * fullH, 0);
    std::vector<unsigned char> punch(std::size_t(fullW) * fullH, 0);
    std::vector<unsigned char> interpMode(blockCount, 0);

    for (u32 y = 0; y < by; ++y) {
        for (u32 x = 0; x < bx; ++x) {
            u32 idx = twiddle(x, y, bx, by);
            // With sides that are not powers of two the interleaved index can pass the end: in a 3
            // x 3 grid, block (2, 2) gives 12. Block 0 is used then, which keeps the read inside
            // the data.
            if (idx >= blockCount)
                idx = 0;
            const u8* block = data + std::size_t(idx) * 8;
            u32 mod = readLE32(block);
            const u32 color = readLE32(block + 4);
            const u32 b = y * bx + x;
            colA[b] = colorA(color & 0xFFFF);
            colB[b] = colorB(color);
            const bool modeFlag = (color & 1) != 0;
            const std::size_t px0 = std::size_t(y) * bh * fullW + std::size_t(x) * bw;

            if (!twoBit) {
                for (int py = 0; py < 4; ++py) {
                    for (int pxl = 0; pxl < 4; ++pxl) {
                        // Values run row by row from the lowest bits: column 1 of row 2 is at bit
                        // 18.
                        const u32 v = (mod >> (2 * (py * 4 + pxl))) & 3;
                        const std::size_t at = px0 + std::size_t(py) * fullW + pxl;
                        if (!modeFlag) {
                            static const signed char table[4] = {0, 3, 5, 8};
                            weight[at] = table[v];
                        } else {
                            // Values 1 and 2 both blend half and half; 2 also marks the pixel so
                            // that its alpha is cleared after blending.
                            static const signed char table[4] = {0, 4, 4, 8};
                            weight[at] = table[v];
                            punch[at] = v == 2;
                        }
                    }
                }
            } else if (!modeFlag) {
                // One bit per pixel: colour A or colour B.
                for (int py = 0; py < 4; ++py)
                    for (int pxl = 0; pxl < 8; ++pxl)
                        weight[px0 + std::size_t(py) * fullW + pxl] = ((mod >> (py * 8 + pxl)) & 1) ? 8 : 0;
            } else {
                // Two bits for every other pixel (checkerboard); the rest are
                // interpolated from their neighbours. The low bits of the first
                // and of the eleventh stored value choose how.
                if (mod & 1)
                    interpMode[b] = (mod & (1u << 20)) ? 3 : 2;
                else
                    interpMode[b] = 1;
                // The first value gave its low bit to the mode choice, so its high bit is copied
                // down and it can only mean weight 0 or 8. The mode must be read before this
                // overwrites the bit.
                mod = (mod & ~1u) | ((mod >> 1) & 1u);
                mod = (mod & ~(1u << 20)) | ((mod >> 1) & (1u << 20));
                static const signed char table[4] = {0, 3, 5, 8};
                for (int py = 0; py < 4; ++py) {
                    for (int pxl = 0; pxl < 8; ++pxl) {
                        const std::size_t at = px0 + std::size_t(py) * fullW + pxl;
                        // Stored pixels are those where column and row have equal parity, four per
                        // row: column 3 of row 1 is value 5, at bit 10.
                        if (((pxl ^ py) & 1) == 0) {
                            const int i = py * 4 + pxl / 2;
                            weight[at] = table[(mod >> (2 * i)) & 3];
                        } else {
                            weight[at] = -1;
                        }
                    }
                }
            }
        }
    }

    if (twoBit) {
        // Coordinates wrap at the padded size, whose sides are even, so the checkerboard continues
        // across the edges.
        auto w = [&](long x, long y) -> int {
            x = (x + long(fullW)) % long(fullW);
            y = (y + long(fullH)) % long(fullH);
            const int v = weight[std::size_t(y) * fullW + std::size_t(x)];
            return v < 0 ? 0 : v;
        };
        for (u32 y = 0; y < fullH; ++y) {
            for (u32 x = 0; x < fullW; ++x) {
                const std::size_t at = std::size_t(y) * fullW + x;
                // The direct neighbours of an unfilled pixel all have stored weights, even in
                // adjoining blocks, so filling in place never feeds one interpolated weight into
                // another.
                if (weight[at] >= 0)
                    continue;
                const u32 b = (y / 4) * bx + x / 8;
                const long lx = long(x), ly = long(y);
                int v;
                switch (interpMode[b]) {
                case 2: v = (w(lx - 1, ly) + w(lx + 1, ly) + 1) / 2; break;
                case 3: v = (w(lx, ly - 1) + w(lx, ly + 1) + 1) / 2; break;
                default: v = (w(lx - 1, ly) + w(lx + 1, ly) + w(lx, ly - 1) + w(lx, ly + 1) + 2) / 4; break;
                }
                weight[at] = static_cast<signed char>(v);
            }
        }
    }

    // Each base colour image is upscaled bilinearly with the block colours
    // placed at the block centres, wrapping at the edges.
    const long area = long(bw) * bh;
    // Full scale of the blended sum: the largest channel value, times the bilinear weights (which
    // add up to the block area), times the eighths. Alpha has its own because it tops out at 15,
    // not 31.
    const long denomColor = 31 * area * 8;
    const long denomAlpha = 15 * area * 8;
    for (u32 y = 0; y < height; ++y) {
        const long py = long(y) - bh / 2;
        // Division rounded down, also for negatives: row 0 gives py = -2, by0 = -1 and v = 2,
        // halfway between the last block row and the first.
        const long by0 = (py < 0 ? py - (bh - 1) : py) / bh;
        const long v = py - by0 * bh;
        const u32 r0 = u32((by0 + long(by)) % long(by));
        const u32 r1 = (r0 + 1) % by;
        for (u32 x = 0; x < width; ++x) {
            const long pxx = long(x) - bw / 2;
            const long bx0 = (pxx < 0 ? pxx - (bw - 1) : pxx) / bw;
            const long u = pxx - bx0 * bw;
            const u32 c0 = u32((bx0 + long(bx)) % long(bx));
            const u32 c1 = (c0 + 1) % bx;
            const long wP = (bw - u) * (bh - v), wQ = u * (bh - v), wR = (bw - u) * v, wS = u * v;
            const u32 P = r0 * bx + c0, Q = r0 * bx + c1, R = r1 * bx + c0, S = r1 * bx + c1;
            // Weights are indexed by the padded width but output by the real width, so padding
            // pixels are never written.
            const std::size_t at = std::size_t(y) * fullW + x;
            const int m = weight[at];
            u8* out = rgba + (std::size_t(y) * width + x) * 4;
            // Both upscaled colours and their blend in one fraction, rounded once.
            for (int ch = 0; ch < 4; ++ch) {
                const long sa = colA[P].c[ch] * wP + colA[Q].c[ch] * wQ + colA[R].c[ch] * wR + colA[S].c[ch] * wS;
                const long sb = colB[P].c[ch] * wP + colB[Q].c[ch] * wQ + colB[R].c[ch] * wR + colB[S].c[ch] * wS;
                const long denom = ch == 3 ? denomAlpha : denomColor;
                // Adding half the denominator rounds to nearest. At 4 bpp, a red of 16 in all
                // blocks gives (2048 * 255 + 1984) / 3968 = 132.
                out[ch] = u8(((sa * (8 - m) + sb * m) * 255 + denom / 2) / denom);
            }
            if (punch[at])
                out[3] = 0;
        }
    }
    return true;
}

} // namespace video
} // namespace zoz
