#include "PellixAlloc.h"

#include <cstdlib>

void* PellixAlloc(size_t size) { return std::malloc(size); }

void* PellixAlloc(size_t size, const char*, const char*, int) { return std::malloc(size); }

void PellixFree(void* pointer) { std::free(pointer); }

extern "C" void* PellixAlloc_c(size_t size) { return std::malloc(size); }

extern "C" void PellixFree_c(void* pointer) { std::free(pointer); }
