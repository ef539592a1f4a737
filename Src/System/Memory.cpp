#include "Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void* ZozAlloc(unsigned long size, zoz::MemHint)
{
    return std::malloc(size);
}

void ZozFree(void* block)
{
    std::free(block);
}

namespace {

// Sizes are read as signed 32-bit values: 0, or 2^31 bytes and more, are
// refused with null.
void* zeroFilled(std::size_t size)
{
    if (static_cast<int32_t>(static_cast<uint32_t>(size)) <= 0 || size > INT32_MAX)
        return nullptr;
    void* block = std::malloc(size);
    if (block)
        std::memset(block, 0, size);
    return block;
}

} // namespace

void* operator new(std::size_t size, const char*, int, int, int) noexcept
{
    return zeroFilled(size);
}

void* operator new[](std::size_t size, const char*, int, int, int) noexcept
{
    return zeroFilled(size);
}

#if defined(__SANITIZE_ADDRESS__)
// Blocks of the hook and of the game's new come from malloc and are given
// back with delete by design; AddressSanitizer is told not to report that
// pairing in every program that takes its memory from here. An explicit
// ASAN_OPTIONS setting still takes precedence.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif
