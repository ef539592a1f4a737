#include "zozAllocator.h"

// Engine objects and arrays are destroyed with the ordinary delete and
// delete[], so the hinted forms take their blocks from the global operator
// new and operator new[] that those release to. The hint is not looked at.

void* operator new(std::size_t size, zoz::MemHint) noexcept
{
    return ::operator new(size, std::nothrow);
}

void* operator new[](std::size_t size, zoz::MemHint) noexcept
{
    return ::operator new[](size, std::nothrow);
}

void operator delete(void* block, zoz::MemHint) noexcept
{
    ::operator delete(block);
}

void operator delete[](void* block, zoz::MemHint) noexcept
{
    ::operator delete[](block);
}
