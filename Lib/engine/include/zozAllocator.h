#pragma once

// The engine's allocation: `new (zoz::EMH_DEFAULT) T(...)` takes memory from
// the global operator new (operator new[] for arrays), so objects and arrays
// made this way are destroyed with the ordinary delete and delete[]. An
// exhausted heap yields null, and the new-expression then constructs nothing.

#include <cstddef>
#include <new>
#include <utility>

#include "zozAllocHook.h"
#include "zozTypes.h"

void* operator new(std::size_t size, zoz::MemHint hint) noexcept;
void* operator new[](std::size_t size, zoz::MemHint hint) noexcept;
// Only reached when a constructor throws, which engine code never does.
void operator delete(void* block, zoz::MemHint hint) noexcept;
void operator delete[](void* block, zoz::MemHint hint) noexcept;

namespace zoz {
namespace core {

/// Allocator of the engine containers: blocks from the hinted new, freed with delete.
template <typename T>
class zozAllocator {
public:
    /// Raw storage for cnt elements, not constructed; null when the heap is exhausted.
    /// A count whose size in bytes does not fit a size_t yields null as well.
    T* allocate(size_t cnt)
    {
        if (cnt > size_t(-1) / sizeof(T))
            return nullptr;
        return static_cast<T*>(::operator new(cnt * sizeof(T), EMH_DEFAULT));
    }

    void deallocate(T* ptr) { ::operator delete(static_cast<void*>(ptr)); }

    /// Copy-constructs e at ptr.
    void construct(T* ptr, const T& e) { new (static_cast<void*>(ptr)) T(e); }

    /// Move-constructs e at ptr.
    void construct(T* ptr, T&& e) { new (static_cast<void*>(ptr)) T(std::move(e)); }

    /// Default-constructs an element at ptr.
    void construct(T* ptr) { new (static_cast<void*>(ptr)) T(); }

    void destruct(T* ptr) { ptr->~T(); }
};

} // namespace core
} // namespace zoz
