#pragma once

// Checked conversion of a floating-point value to an integer type. A plain
// cast of a float outside the target's range (a "1.0e99" or "nan" read from a
// file, a runaway computation) is undefined behaviour; every conversion of a
// value that may come from outside goes through here instead.

#include <limits>
#include <type_traits>

namespace zoz {
namespace core {

/// Truncates `value` toward zero into the integer type `I`. NaN gives 0;
/// values beyond the range of `I` (infinities included) give its nearest end.
template <class I, class F>
inline I checkedFloatToInt(F value)
{
    static_assert(std::is_integral<I>::value, "target must be an integer type");
    static_assert(std::is_floating_point<F>::value, "source must be a floating-point type");
    if (value != value)
        return I(0);
    // The largest value of a 32- or 64-bit type rounds up to a power of two
    // in F, so ">=" catches exactly the values that do not fit.
    if (value >= static_cast<F>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    if (value <= static_cast<F>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

} // namespace core
} // namespace zoz
