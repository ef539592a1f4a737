#pragma once

// Short-lived scratch memory for the renderer: converted vertex arrays,
// generated texture coordinates, the per-frame batch space. Blocks are served
// from one preallocated area with a bump pointer and tagged blocks; requests
// that do not fit, or that come while no area exists, fall through to the
// general allocator. Blocks are aligned to 16 bytes so that any vertex type
// may be stored in them on 64-bit machines.

namespace zoz {

class ILogger;

/// At least `bytes` bytes, 16-byte aligned.
void* allocProcessBuffer(int bytes);

/// Gives a block back; accepts blocks of either source and null.
void releaseProcessBuffer(void* block);

/// Makes (or drops, for 0) the area. 0 done or nothing to do, 1 refused because
/// blocks remain, 2 the area could not be allocated.
int setProcessBufferHeapSize(int bytes);

/// Writes one line per block in use to the logger (when there is one) and
/// returns their number. `level` is an ELOG_LEVEL value.
int dumpProcessBufferAllocations(ILogger* logger, int level);

/// An array of T in a process buffer, released when it goes out of scope.
template <class T>
struct SScopedProcessArray {
    SScopedProcessArray() = default;
    ~SScopedProcessArray() { reset(); }
    SScopedProcessArray(const SScopedProcessArray&) = delete;
    SScopedProcessArray& operator=(const SScopedProcessArray&) = delete;

    /// Releases what it holds, then takes a block of `count` elements; false
    /// when none could be had.
    bool allocate(int count)
    {
        reset();
        data = static_cast<T*>(allocProcessBuffer(count * static_cast<int>(sizeof(T))));
        return data != nullptr;
    }
    void reset()
    {
        if (data)
            releaseProcessBuffer(data);
        data = nullptr;
    }

    T* data = nullptr;
};

} // namespace zoz
