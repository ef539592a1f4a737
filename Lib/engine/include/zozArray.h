#pragma once

// The engine's growable array. A full array grows to 2 * used + 1 slots,
// rounded up to a multiple of its granularity.
//
// Storage that cannot be had (an exhausted heap, or more slots than 32 bits
// count) leaves the array as it was: a growth that fails adds nothing, so
// callers that write through pointer() after reallocate or set_used check
// the size they got.

#include <utility>

#include "heapsort.h"
#include "zozAllocator.h"
#include "zozMath.h"
#include "zozTypes.h"

namespace zoz {
namespace core {

template <class T, typename TAlloc = zozAllocator<T>>
class array {
public:
    array() : data(nullptr), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1) {}

    /// An empty array with room for start_count elements.
    explicit array(u32 start_count)
        : data(nullptr), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1)
    {
        reallocate(start_count);
    }

    array(const array<T, TAlloc>& other) : data(nullptr), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1)
    {
        *this = other;
    }

    ~array()
    {
        if (free_when_destroyed)
            releaseAll();
    }

    /// Changes the storage to count slots (rounded up to the granularity),
    /// keeping the elements that fit. Old storage the array owns is freed;
    /// storage it was told not to free (free_when_destroyed cleared) is let
    /// go untouched, and the new storage is the array's own.
    void reallocate(u32 new_size)
    {
        new_size = roundUp(new_size);
        if (new_size == allocated)
            return;
        T* const new_data = new_size ? allocator.allocate(new_size) : nullptr;
        if (new_size && !new_data)
            return; // no storage: everything stays as it was
        T* old_data = data;
        data = new_data;
        allocated = new_size;
        const u32 end = used < new_size ? used : new_size;
        // Elements of storage the array owns are moved, since that storage
        // goes next; storage it does not own stays as it was.
        if (free_when_destroyed) {
            for (u32 i = 0; i < end; ++i)
                allocator.construct(&data[i], std::move(old_data[i]));
        } else {
            for (u32 i = 0; i < end; ++i)
                allocator.construct(&data[i], old_data[i]);
        }
        if (free_when_destroyed) {
            for (u32 j = 0; j < used; ++j)
                allocator.destruct(&old_data[j]);
            if (old_data)
                allocator.deallocate(old_data);
        }
        free_when_destroyed = true;
        if (allocated < used)
            used = allocated;
    }

    /// Appends a copy of element (which may live in this array).
    void push_back(const T& element)
    {
        if (used >= allocated) {
            const T e(element);
            const u32 c = grownSize();
            if (c != allocated)
                reallocate(c);
            if (used >= allocated)
                return; // the array could not grow
            allocator.construct(&data[used++], e);
        } else
            allocator.construct(&data[used++], element);
        is_sorted = false;
    }

    /// Inserts element at the front.
    void push_front(const T& element) { insert(element, 0); }

    /// Inserts element before index (index == size appends).
    void insert(const T& element, u32 index = 0)
    {
        if (index > used)
            return;
        if (used >= allocated) {
            const T e(element);
            reallocate(grownSize());
            if (used >= allocated)
                return; // the array could not grow
            insertAt(e, index);
        } else
            insertAt(element, index);
        is_sorted = false;
    }

    /// Destroys the elements and frees the storage.
    void clear()
    {
        if (free_when_destroyed)
            releaseAll();
        data = nullptr;
        used = 0;
        allocated = 0;
        is_sorted = true;
    }

    /// Takes over a block of elements; the array frees it when destroyed
    /// only when free_when_destroyed is true.
    void set_pointer(T* newPointer, u32 size, bool _is_sorted = false, bool _free_when_destroyed = true)
    {
        clear();
        data = newPointer;
        allocated = size;
        used = size;
        is_sorted = _is_sorted;
        free_when_destroyed = _free_when_destroyed;
    }

    void set_free_when_destroyed(bool f) { free_when_destroyed = f; }

    /// Capacities are rounded up to a multiple of g (1: no rounding).
    void set_granularity(u32 g) { granularity = g ? g : 1; }

    /// Sets the used count: new elements are default-constructed, cut ones
    /// destroyed, the storage kept when it is large enough.
    void set_used(u32 usedNow)
    {
        if (allocated < usedNow)
            reallocate(usedNow);
        if (allocated < usedNow)
            return; // the array could not grow: it keeps its elements
        for (u32 i = usedNow; i < used; ++i)
            allocator.destruct(&data[i]);
        for (u32 i = used; i < usedNow; ++i)
            allocator.construct(&data[i]);
        used = usedNow;
    }

    array<T, TAlloc>& operator=(const array<T, TAlloc>& other)
    {
        if (this == &other)
            return *this;
        // Storage the array does not own is let go, not freed.
        if (free_when_destroyed)
            releaseAll();
        data = other.allocated ? allocator.allocate(other.allocated) : nullptr;
        // Without storage the copy is empty.
        used = data ? other.used : 0;
        allocated = data ? other.allocated : 0;
        // The copy owns what it allocated, whatever the source's flag says.
        free_when_destroyed = true;
        is_sorted = other.is_sorted;
        granularity = other.granularity;
        for (u32 i = 0; i < used; ++i)
            allocator.construct(&data[i], other.data[i]);
        return *this;
    }

    bool operator==(const array<T, TAlloc>& other) const
    {
        if (used != other.used)
            return false;
        for (u32 i = 0; i < used; ++i)
            if (!(data[i] == other.data[i]))
                return false;
        return true;
    }

    bool operator!=(const array<T, TAlloc>& other) const { return !(*this == other); }

    /// Element access; the index must be below size().
    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    T& getLast() { return data[used - 1]; }
    const T& getLast() const { return data[used - 1]; }

    T* pointer() { return data; }
    const T* const_pointer() const { return data; }

    u32 size() const { return used; }
    u32 allocated_size() const { return allocated; }
    bool empty() const { return used == 0; }
    bool sorted() const { return is_sorted; }
    void set_sorted(bool _is_sorted) { is_sorted = _is_sorted; }
    bool get_free_when_destroyed() const { return free_when_destroyed; }
    u32 get_granularity() const { return granularity; }

    /// Heap-sorts the elements by less-than and marks the array sorted. It
    /// always sorts: elements changed in place leave the mark as it was.
    void sort()
    {
        if (used > 1)
            heapsort(data, (s32)used);
        is_sorted = true;
    }

    /// The index of an element neither less nor greater than element, or -1;
    /// sorts first when the array is not marked sorted.
    s32 binary_search(const T& element)
    {
        if (!is_sorted)
            sort();
        return binary_search(element, 0, (s32)used - 1);
    }

    /// Searches [left, right] of a sorted array.
    s32 binary_search(const T& element, s32 left, s32 right) const
    {
        if (!used)
            return -1;
        while (left <= right) {
            const s32 m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else if (data[m] < element)
                left = m + 1;
            else
                return m;
        }
        return -1;
    }

    /// The first index whose element equals element, or -1.
    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < used; ++i)
            if (element == data[i])
                return (s32)i;
        return -1;
    }

    /// The last index whose element equals element, or -1.
    s32 linear_reverse_search(const T& element) const
    {
        for (s32 i = (s32)used - 1; i >= 0; --i)
            if (data[i] == element)
                return i;
        return -1;
    }

    /// Removes the element at index; later ones move down, keeping their order.
    void erase(u32 index)
    {
        if (index >= used)
            return;
        for (u32 i = index + 1; i < used; ++i)
            data[i - 1] = data[i];
        allocator.destruct(&data[used - 1]);
        --used;
    }

    /// Removes count elements from index on.
    void erase(u32 index, s32 count)
    {
        if (index >= used || count < 1)
            return;
        if (index + (u32)count > used)
            count = (s32)(used - index);
        for (u32 i = index + (u32)count; i < used; ++i)
            data[i - (u32)count] = data[i];
        for (u32 i = used - (u32)count; i < used; ++i)
            allocator.destruct(&data[i]);
        used -= (u32)count;
    }

    /// Exchanges contents with other.
    void swap(array<T, TAlloc>& other)
    {
        core::swap(data, other.data);
        core::swap(allocated, other.allocated);
        core::swap(used, other.used);
        core::swap(free_when_destroyed, other.free_when_destroyed);
        core::swap(is_sorted, other.is_sorted);
        core::swap(granularity, other.granularity);
    }

private:
    /// c raised to a multiple of the granularity; a count that no multiple
    /// within 32 bits reaches stays as it is.
    u32 roundUp(u32 c) const
    {
        if (granularity > 1 && c % granularity != 0) {
            const u64 r = u64(granularity) * (c / granularity) + granularity;
            if (r <= 0xFFFFFFFFu)
                c = u32(r);
        }
        return c;
    }

    /// The capacity of a full array that grows: 2 * used + 1, rounded up,
    /// at most what 32 bits count.
    u32 grownSize() const
    {
        const u64 c = u64(used) * 2 + 1;
        return roundUp(c > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(c));
    }

    void insertAt(const T& element, u32 index)
    {
        if (index < used) {
            allocator.construct(&data[used], data[used - 1]);
            for (u32 i = used - 1; i > index; --i)
                data[i] = data[i - 1];
            data[index] = element;
        } else
            allocator.construct(&data[used], element);
        ++used;
    }

    void releaseAll()
    {
        for (u32 i = 0; i < used; ++i)
            allocator.destruct(&data[i]);
        if (data)
            allocator.deallocate(data);
        data = nullptr;
        used = 0;
        allocated = 0;
    }

    T* data;
    u32 allocated;
    u32 used;
    bool free_when_destroyed;
    bool is_sorted;
    u32 granularity;
    TAlloc allocator;
};

} // namespace core
} // namespace zoz
