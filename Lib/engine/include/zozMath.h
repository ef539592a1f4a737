#pragma once

// Constants and small numeric helpers of the engine.

#include <cmath>
#include <cstring>

#include "zozFloatCast.h"
#include "zozTypes.h"

namespace zoz {
namespace core {

const f32 ROUNDING_ERROR_32 = 0.000001f;
const f64 ROUNDING_ERROR_64 = 0.00000001;

const f32 PI = 3.14159265359f;
const f32 RECIPROCAL_PI = 1.0f / PI;
const f32 HALF_PI = PI / 2.0f;
const f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
const f64 RECIPROCAL_PI64 = 1.0 / PI64;

const f32 DEGTORAD = PI / 180.0f;
const f32 RADTODEG = 180.0f / PI;
const f64 DEGTORAD64 = PI64 / 180.0;
const f64 RADTODEG64 = 180.0 / PI64;

template <class T>
inline const T& min_(const T& a, const T& b) { return a < b ? a : b; }

template <class T>
inline const T& min_(const T& a, const T& b, const T& c) { return a < b ? min_(a, c) : min_(b, c); }

template <class T>
inline const T& max_(const T& a, const T& b) { return a < b ? b : a; }

template <class T>
inline const T& max_(const T& a, const T& b, const T& c) { return a < b ? max_(b, c) : max_(a, c); }

template <class T>
inline T abs_(const T& a) { return a < T(0) ? -a : a; }

template <class T>
inline T lerp(const T& a, const T& b, const f32 t) { return (T)(a * (1.f - t)) + (b * t); }

template <class T>
inline const T clamp(const T& value, const T& low, const T& high) { return min_(max_(value, low), high); }

template <class T>
inline void swap(T& a, T& b) { T c(a); a = b; b = c; }

inline bool equals(const f32 a, const f32 b, const f32 tolerance = ROUNDING_ERROR_32)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(const f64 a, const f64 b, const f64 tolerance = ROUNDING_ERROR_64)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(const s32 a, const s32 b, const s32 tolerance = 0)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool iszero(const f32 a, const f32 tolerance = ROUNDING_ERROR_32) { return std::fabs(a) <= tolerance; }
inline bool iszero(const f64 a, const f64 tolerance = ROUNDING_ERROR_64) { return std::fabs(a) <= tolerance; }
inline bool iszero(const s32 a, const s32 tolerance = 0) { return (a & 0x7fffffff) <= tolerance; }

inline f32 squareroot(const f32 f) { return std::sqrt(f); }
inline f64 squareroot(const f64 f) { return std::sqrt(f); }
inline s32 squareroot(const s32 f) { return static_cast<s32>(std::sqrt(static_cast<f32>(f))); }

inline f32 reciprocal_squareroot(const f32 f) { return 1.f / std::sqrt(f); }
inline f64 reciprocal_squareroot(const f64 f) { return 1.0 / std::sqrt(f); }
inline f32 reciprocal(const f32 f) { return 1.f / f; }
inline f64 reciprocal(const f64 f) { return 1.0 / f; }

// Out-of-range values (and NaN) land at the s32 ends (0) instead of being undefined.
inline s32 floor32(f32 x) { return checkedFloatToInt<s32>(std::floor(x)); }
inline s32 ceil32(f32 x) { return checkedFloatToInt<s32>(std::ceil(x)); }
inline s32 round32(f32 x) { return checkedFloatToInt<s32>(std::round(x)); }
inline f32 round_(f32 x) { return std::round(x); }
inline f32 fract(f32 x) { return x - std::floor(x); }

/// The bit pattern of a float.
inline u32 IR(f32 x)
{
    u32 r;
    std::memcpy(&r, &x, 4);
    return r;
}

/// The float of a bit pattern.
inline f32 FR(u32 x)
{
    f32 r;
    std::memcpy(&r, &x, 4);
    return r;
}

/// Time stamps are 32-bit milliseconds that wrap: a is later than b when the
/// signed difference is positive.
inline s32 timeDiff(u32 a, u32 b) { return static_cast<s32>(a - b); }

} // namespace core
} // namespace zoz
