#include "Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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
bool refused(std::size_t size)
{
    return static_cast<int32_t>(static_cast<uint32_t>(size)) <= 0 || size > INT32_MAX;
}

void* zeroed(void* block, std::size_t size)
{
    if (block)
        std::memset(block, 0, size);
    return block;
}

} // namespace

// Objects and arrays of the game are destroyed with the ordinary delete and
// delete[], so their blocks come from the matching global operator new and
// operator new[]; ZozAlloc's blocks go back through ZozFree only.
void* operator new(std::size_t size, const char*, int, int, int) noexcept
{
    return refused(size) ? nullptr : zeroed(::operator new(size, std::nothrow), size);
}

void* operator new[](std::size_t size, const char*, int, int, int) noexcept
{
    return refused(size) ? nullptr : zeroed(::operator new[](size, std::nothrow), size);
}
