#pragma once

// In-place heap sort by the element's less-than. Not stable.

#include <utility>

#include "zozTypes.h"

namespace zoz {
namespace core {

/// Sinks element `element` into the max-heap array_[0, max).
template <class T>
inline void heapsink(T* array_, s32 element, s32 max)
{
    while (2 * element + 1 < max) {
        s32 j = 2 * element + 1;
        if (j + 1 < max && array_[j] < array_[j + 1])
            j = j + 1;
        if (!(array_[element] < array_[j]))
            return;
        // Moved, not copied: elements that own storage (strings) only hand it on.
        T t(std::move(array_[j]));
        array_[j] = std::move(array_[element]);
        array_[element] = std::move(t);
        element = j;
    }
}

/// Sorts the first size elements ascending.
template <class T>
inline void heapsort(T* array_, s32 size)
{
    if (size < 2)
        return;
    for (s32 i = size / 2 - 1; i >= 0; --i)
        heapsink(array_, i, size);
    for (s32 i = size - 1; i > 0; --i) {
        T t(std::move(array_[0]));
        array_[0] = std::move(array_[i]);
        array_[i] = std::move(t);
        heapsink(array_, 0, i);
    }
}

} // namespace core
} // namespace zoz
