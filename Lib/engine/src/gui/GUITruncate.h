#pragma once

#include "zozTypes.h"

#include <cmath>
#include <limits>

namespace zoz {
namespace gui {

/// Converts to a 32-bit integer by truncation toward zero, saturating at the
/// limits; not a number gives 0.
inline s32 truncSaturated(f32 v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.f)
        return std::numeric_limits<s32>::max();
    if (v <= -2147483648.f)
        return std::numeric_limits<s32>::min();
    return (s32)v;
}

/// a + b × c in 64 bits, saturated to 32: positions moved by steps that a
/// GUI file or a wheel may make large.
inline s32 addSaturated(s32 a, s32 b, s32 c = 1)
{
    const s64 v = (s64)a + (s64)b * (s64)c;
    if (v > std::numeric_limits<s32>::max())
        return std::numeric_limits<s32>::max();
    if (v < std::numeric_limits<s32>::min())
        return std::numeric_limits<s32>::min();
    return (s32)v;
}

} // namespace gui
} // namespace zoz
