#pragma once

// Every object of the audio engine and of its decoder libraries is allocated
// here: raw blocks from the C library, objects constructed in place in them
// and destroyed before the block is released.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

void* PellixAlloc(size_t size);
/// The form the Vorbis decoder's allocations pass their source location to; the location is ignored.
/// Sizes taken from a stream's headers are bounded: a block over 32 MB is refused (null). Blocks are zeroed.
void* PellixAlloc(size_t size, const char* file, const char* function, int line);
void PellixFree(void* pointer);

extern "C" {
/// The same two for the Musepack decoder library.
void* PellixAlloc_c(size_t size);
void PellixFree_c(void* pointer);
}

namespace pellix {

/// Allocates with PellixAlloc and constructs in place; null when the allocation fails.
template <class T, class... Args>
T* PellixNew(Args&&... args)
{
    void* block = PellixAlloc(sizeof(T));
    if (!block)
        return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}

/// Destroys through the (virtual) destructor and releases the block; null is ignored.
template <class T>
void PellixDelete(T* object)
{
    if (!object)
        return;
    // The most derived object starts where a virtual destructor finds it.
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>)
        block = dynamic_cast<void*>(object);
    object->~T();
    PellixFree(block);
}

} // namespace pellix
