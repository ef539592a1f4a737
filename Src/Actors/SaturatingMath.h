#pragma once

// Arithmetic on numbers that come from a level record: hit points, damages,
// intervals, counts and positions may hold any 32-bit value, so their sums,
// differences and conversions stop at the ends of the int range instead of
// wrapping round or being undefined. Within the range they give what plain
// int arithmetic gives.

#include "zozFloatCast.h"

#include <climits>
#include <cstdint>

/// `wide` held within the int range.
inline int ClampToInt(int64_t wide)
{
    return wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : (int)wide;
}

/// a + b, held within the int range.
inline int SaturatingAdd(int a, int b) { return ClampToInt((int64_t)a + b); }

/// a - b, held within the int range.
inline int SaturatingSub(int a, int b) { return ClampToInt((int64_t)a - b); }

/// a × b, held within the int range.
inline int SaturatingMul(int a, int b) { return ClampToInt((int64_t)a * b); }

/// `value` truncated toward zero into an int: NaN gives 0 and values beyond
/// the range (infinities too) its nearest end.
template <class F>
inline int FloatToInt(F value)
{
    return zoz::core::checkedFloatToInt<int>(value);
}

/// Animation frames at 15 a second (66.6667 ms each) as whole milliseconds.
inline int FramesToMs(int frames) { return FloatToInt((float)frames * 66.6667f); }
