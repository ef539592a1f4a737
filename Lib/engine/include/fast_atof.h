#pragma once

// The engine's fast decimal reader, shared by the XML reader, the attribute
// kinds and the text file formats.

#include "zozTypes.h"

namespace zoz {
namespace core {

/// Scale of a decimal fraction by its digit count: 0, then 10^-1 to 10^-15.
extern const f32 fast_atof_table[16];

/// Reads an optional "-", digits, then optionally "." and digits and, only
/// after a fraction, "e", an optional "-" and exponent digits. Nothing is
/// skipped before the number; no digits read as 0. Returns the position after
/// the last character used.
const c8* parseFloatFast(const c8* in, f32& out);

/// parseFloatFast without the end position; null reads as 0.
f32 fast_atof(const c8* in);

} // namespace core
} // namespace zoz
