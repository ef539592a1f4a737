#pragma once

// The allocation hook for raw engine blocks. The game supplies ZozAlloc and
// ZozFree; their blocks come from the C heap and go back through ZozFree
// only (objects and arrays made with the hinted new go back with delete).

namespace zoz {

/// Passed with every engine allocation; the hook does not look at it.
enum MemHint {
    EMH_DEFAULT = 0
};

} // namespace zoz

/// A block of at least `size` bytes from the C heap, not cleared; null when
/// the heap is exhausted.
void* ZozAlloc(unsigned long size, zoz::MemHint hint);

/// Gives a block back to the C heap; null does nothing.
void ZozFree(void* block);
