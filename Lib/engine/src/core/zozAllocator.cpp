#include "zozAllocator.h"

#include <cstdlib>

void* operator new(std::size_t size, zoz::MemHint hint) noexcept
{
    return ZozAlloc(static_cast<unsigned long>(size), hint);
}

void* operator new[](std::size_t size, zoz::MemHint hint) noexcept
{
    return ZozAlloc(static_cast<unsigned long>(size), hint);
}

void operator delete(void* block, zoz::MemHint) noexcept
{
    ZozFree(block);
}

void operator delete[](void* block, zoz::MemHint) noexcept
{
    ZozFree(block);
}
