#include "PellixAlloc.h"

#include <cstdlib>

void* PellixAlloc(size_t size) { return std::malloc(size); }

namespace {
/// The largest block the Vorbis decoder may ask for: its sizes come from the stream's headers,
/// and a real stream's setup needs well under a megabyte.
const size_t kMaxDecoderBlock = 32u << 20;
} // namespace

// Zeroed: when a later block of a header fails, the library's clean-up frees the
// pointers of the earlier table that were never set; zero makes that free a no-op.
void* PellixAlloc(size_t size, const char*, const char*, int)
{
    if (size > kMaxDecoderBlock)
        return nullptr;
    return std::calloc(1, size ? size : 1);
}

void PellixFree(void* pointer) { std::free(pointer); }

extern "C" void* PellixAlloc_c(size_t size) { return std::malloc(size); }

extern "C" void PellixFree_c(void* pointer) { std::free(pointer); }
