#pragma once

#include <cstddef>

#include "zozTypes.h"

namespace zoz {
namespace io {

/// The CRC-32 of zip archives (reflected polynomial 0xEDB88320, as zlib's
/// `crc32` (0, bytes, size) computes it). Where the processor multiplies
/// without carries, whole 16-byte blocks are folded 64 bytes at a time,
/// several times faster than a table a byte.
u32 crc32Of(const u8* bytes, size_t size);

} // namespace io
} // namespace zoz
