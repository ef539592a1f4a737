#pragma once

// Seeds made from a valid file by changing one field near its start, so that
// the reader's checks of counts, sizes and offsets meet 0, 1 and the largest
// and most negative numbers a field can hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Appends one copy of `base` per even offset below `span` (and 4 bytes
/// inside `base`) and per number: 0, 1 and 0xFFFF written as a little-endian
/// 16-bit field there, 0x7FFFFFFF, 0x80000000 and 0xFFFFFFFF as a 32-bit one.
/// `base` is taken by value: it may be an element of `seeds`, which moves as
/// it grows.
inline void addFieldSeeds(std::vector<std::string>& seeds, const std::string base, size_t span = SIZE_MAX)
{
    for (size_t at = 0; at + 4 <= base.size() && at < span; at += 2)
        for (uint32_t value : {0u, 1u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            std::string s = base;
            const size_t width = value <= 0xFFFF ? 2 : 4;
            for (size_t i = 0; i < width; ++i)
                s[at + i] = char(value >> (8 * i));
            seeds.push_back(s);
        }
}
