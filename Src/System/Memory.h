#pragma once

// The game's allocation functions. Every game object and array is made with
// GAME_NEW, which returns zero-filled memory: game classes rely on members
// that no constructor sets being 0. Objects are destroyed with the ordinary
// delete and delete[].
//
// The overloads are noexcept: they report a refused or failed allocation
// with null, and a new-expression then yields null without running a
// constructor on it.

#include "zozAllocHook.h"

#include <cstddef>

void* operator new(std::size_t size, const char* sourceFile, int line, int, int) noexcept;
void* operator new[](std::size_t size, const char* sourceFile, int line, int, int) noexcept;

#define GAME_NEW new (__FILE__, __LINE__, 1, 2)
