/*
 * Converts between byte arrays and integers in either byte order, for values of one to four bytes,
 * independent of the machine's own order.
 */
#pragma once

// Decoding and encoding of the streams' typed values.

#include <cstdint>

namespace vendrel {
namespace streambytes {

inline uint32_t LE(const uint8_t* b, int n)
{
    uint32_t v = 0;
    // Starts at the last, most significant byte: 34 12 gives 0x1234.
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

inline uint32_t BE(const uint8_t* b, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[i];
    return v;
}

// Narrowing first makes the top bit the sign: 0xFF becomes -1.
inline int Signed8(uint32_t v) { return int(int8_t(uint8_t(v))); }
inline int Signed16(uint32_t v) { return int(int16_t(uint16_t(v))); }
inline int Signed32(uint32_t v) { return int(int32_t(v)); }

inline void PutLE(uint8_t* b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(v >> (8 * i));
}

inline void PutBE(uint8_t* b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(v >> (8 * (n - 1 - i)));
}

} // namespace streambytes
} // namespace vendrel
