#pragma once

// Number reading shared by the text mesh formats written by other tools.
// Exporters commonly write exponents as "1.000000e+00" or "1E-3", which the
// engine's own decimal reader stops at, so these formats read numbers with the
// usual C-locale rules: an optional sign ("-" or "+"), digits, an optional
// fraction and an optional exponent ("e" or "E", with an optional sign).

#include <charconv>

#include "zozTypes.h"

namespace zoz {
namespace scene {
namespace meshformats {

/// Reads one number from [in, end); gives where reading stopped. A position
/// that holds no number reads as 0 and does not move on.
inline const c8* readNumber(const c8* in, const c8* end, f32& out)
{
    out = 0.f;
    const c8* p = in;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return in;
    f32 value = 0.f;
    const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return in;
    // A value out of float range reads as 0 rather than as an infinity that
    // would spoil bounding boxes.
    if (r.ec == std::errc::result_out_of_range)
        value = 0.f;
    out = negative ? -value : value;
    return r.ptr;
}

} // namespace meshformats
} // namespace scene
} // namespace zoz
