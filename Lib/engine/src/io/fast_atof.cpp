/*
 * Reads decimal text by taking each run of digits as an integer and scaling it by powers of ten.
 * parseFloatFast does the work and returns the position where it stopped, so a caller can go on
 * reading from there; fast_atof wraps it for callers that need only the value.
 */
#include "fast_atof.h"

#include <cmath>

namespace zoz {
namespace core {

// Entry i holds ten to the power -i, so a fraction of i digits is scaled by entry i. Entry 0 is
// used when no digit follows the point, where the fraction is 0 anyway.
const f32 fast_atof_table[16] = {
    0.f,
    0.1f,
    0.01f,
    0.001f,
    0.0001f,
    0.00001f,
    0.000001f,
    0.0000001f,
    0.00000001f,
    0.000000001f,
    0.0000000001f,
    0.00000000001f,
    0.000000000001f,
    0.0000000000001f,
    0.00000000000001f,
    0.000000000000001f,
};

namespace {

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

/// Accumulates digits into a wrapping unsigned 32-bit value.
const c8* readDigits(const c8* p, u32& value, u32& count)
{
    value = 0;
    count = 0;
    while (isDigit(*p)) {
        value = value * 10u + u32(*p - '0');
        ++count;
        ++p;
    }
    return p;
}

} // namespace

const c8* parseFloatFast(const c8* in, f32& out)
{
    out = 0.f;
    // Null text gives 0 and is returned as it came.
    if (!in)
        return in;
    const c8* p = in;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    u32 whole = 0;
    u32 count = 0;
    p = readDigits(p, whole, count);
    f32 value = f32(whole);

    if (*p == '.') {
        ++p;
        u32 fraction = 0;
        u32 digits = 0;
        p = readDigits(p, fraction, digits);
        // Fractions longer than the table take their scale from pow.
        const f32 scale = digits < 16 ? fast_atof_table[digits] : f32(std::pow(10.0, -f64(digits)));
        // For "-12.5e2" the whole part is 12 and the fraction 5 * 0.1, giving 12.5; the exponent
        // makes it 1250.
        value += f32(fraction) * scale;
        if (*p == 'e') {
            ++p;
            bool negativeExponent = false;
            if (*p == '-') {
                negativeExponent = true;
                ++p;
            }
            u32 exponent = 0;
            u32 expDigits = 0;
            p = readDigits(p, exponent, expDigits);
            const f64 e = negativeExponent ? -f64(exponent) : f64(exponent);
            value = f32(f64(value) * std::pow(10.0, e));
        }
    }
    // The sign waits until here because "-0.5" has a whole part of 0, which could not carry it.
    out = negative ? -value : value;
    return p;
}

f32 fast_atof(const c8* in)
{
    f32 v = 0.f;
    parseFloatFast(in, v);
    return v;
}

} // namespace core
} // namespace zoz
