#pragma once

// Fixed-size scalar types of the engine and the game.

#include <cstdint>

namespace zoz {

typedef int8_t s8;
typedef uint8_t u8;
typedef int16_t s16;
typedef uint16_t u16;
typedef int32_t s32;
typedef uint32_t u32;
typedef int64_t s64;
typedef uint64_t u64;
typedef float f32;
typedef double f64;
/// The narrow character type of engine texts.
typedef char c8;

static_assert(sizeof(wchar_t) == 4, "engine wide texts use 4-byte characters");

} // namespace zoz
