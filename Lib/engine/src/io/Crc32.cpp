#include "Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZOZ_CRC_FOLDING 1
#endif

namespace zoz {
namespace io {

namespace {

#if defined(ZOZ_CRC_FOLDING)

#define ZOZ_CLMUL __attribute__((target("pclmul,sse4.1")))

ZOZ_CLMUL inline __m128i load(const u8* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

/// x carried forward by the two factors of k (one per half), plus the next block.
ZOZ_CLMUL inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

/// Folds the CRC register `state` (not inverted) through `size` bytes, a
/// multiple of 16 and at least 64, and gives the register after them.
/// Four 128-bit lanes are carried forward by x^512 and x^576 modulo the
/// polynomial, folded into one by x^128 and x^192, then brought down to
/// 64 and 32 bits and reduced with Barrett's method.
ZOZ_CLMUL u32 foldBlocks(u32 state, const u8* p, size_t size)
{
    const __m128i byFour = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
    const __m128i byOne = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
    const __m128i toThirtyTwo = _mm_set_epi64x(0, 0x163cd6124LL);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641LL, 0x1db710641LL);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(s32(state)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; size -= 64, p += 64) {
        x0 = fold(x0, byFour, load(p));
        x1 = fold(x1, byFour, load(p + 16));
        x2 = fold(x2, byFour, load(p + 32));
        x3 = fold(x3, byFour, load(p + 48));
    }
    __m128i x = fold(x0, byOne, x1);
    x = fold(x, byOne, x2);
    x = fold(x, byOne, x3);
    for (; size >= 16; size -= 16, p += 16)
        x = fold(x, byOne, load(p));

    // 128 bits to 64, 64 to 32, then the remainder.
    x = _mm_xor_si128(_mm_clmulepi64_si128(x, byOne, 0x10), _mm_srli_si128(x, 8));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), toThirtyTwo, 0x00), _mm_srli_si128(x, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return u32(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Asked once, before any archive is read (the feature table is filled first).
const bool kFolding = (__builtin_cpu_init(), __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1"));

#endif

/// zlib's crc32 over any size, in pieces its length type holds.
uLong tableCrc(uLong crc, const u8* bytes, size_t size)
{
    while (size) {
        const uInt piece = size > 0x40000000u ? 0x40000000u : uInt(size);
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        size -= piece;
    }
    return crc;
}

} // namespace

u32 crc32Of(const u8* bytes, size_t size)
{
#if defined(ZOZ_CRC_FOLDING)
    if (kFolding && size >= 64) {
        const size_t blocks = size & ~size_t(15);
        // zlib continues from a finished value: the inverted register.
        const u32 state = foldBlocks(0xFFFFFFFFu, bytes, blocks);
        return u32(tableCrc(uLong(~state), bytes + blocks, size - blocks));
    }
#endif
    return u32(tableCrc(0, bytes, size));
}

} // namespace io
} // namespace zoz
