// Expands a short fuzz input into a long nesting pattern, so that inputs of a
// few bytes reach far past the chat client's bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Three bytes give a count (little-endian); the rest, split at its first four
// zero bytes into five parts, gives the first part, the second count times,
// the third, the fourth count times and the fifth, at most maxBytes in all
// (a part repeated stops there).
inline std::string ExpandNestingPattern(const uint8_t* data, size_t size, size_t maxBytes)
{
    if (size < 3)
        return std::string();
    const size_t count = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16;
    std::string parts[5];
    size_t part = 0;
    for (size_t at = 3; at < size; ++at) {
        if (data[at] == 0 && part < 4)
            ++part;
        else
            parts[part] += char(data[at]);
    }
    std::string bytes = parts[0];
    const auto repeat = [&](const std::string& unit) {
        for (size_t i = 0; i < count && !unit.empty() && bytes.size() < maxBytes; ++i)
            bytes += unit;
    };
    repeat(parts[1]);
    bytes += parts[2];
    repeat(parts[3]);
    return bytes + parts[4];
}

} // namespace fuzzsupport
