/*
 * Holds a width and height of one number type, with componentwise arithmetic that works entirely
 * in that type. Integer sizes therefore truncate and can overflow, and nothing checks for negative
 * or zero sizes.
 */
#pragma once

// A size (Width, Height).

#include "zozMath.h"

namespace zoz {
namespace core {

template <class T>
class dimension2d {
public:
    dimension2d() : Width(0), Height(0) {}
    dimension2d(const T& width, const T& height) : Width(width), Height(height) {}

    /// From a size over another number type.
    template <class U>
    explicit dimension2d(const dimension2d<U>& other) : Width((T)other.Width), Height((T)other.Height) {}

    bool operator==(const dimension2d<T>& other) const { return Width == other.Width && Height == other.Height; }
    bool operator!=(const dimension2d<T>& other) const { return !(*this == other); }

    dimension2d<T>& set(const T& width, const T& height) { Width = width; Height = height; return *this; }

    dimension2d<T>& operator/=(const T& scale) { Width /= scale; Height /= scale; return *this; }
    // Integer sizes drop the fraction: 5 by 3 divided by 2 gives 2 by 1. An integer scale must not
    // be zero.
    dimension2d<T> operator/(const T& scale) const { return dimension2d<T>(Width / scale, Height / scale); }
    dimension2d<T>& operator*=(const T& scale) { Width *= scale; Height *= scale; return *this; }
    dimension2d<T> operator*(const T& scale) const { return dimension2d<T>(Width * scale, Height * scale); }
    dimension2d<T> operator+(const dimension2d<T>& other) const { return dimension2d<T>(Width + other.Width, Height + other.Height); }
    // With u32 a smaller minus a larger side wraps: 2 - 3 gives 4294967295.
    dimension2d<T> operator-(const dimension2d<T>& other) const { return dimension2d<T>(Width - other.Width, Height - other.Height); }

    // The product must fit T; 50000 by 50000 already exceeds s32.
    T getArea() const { return Width * Height; }

    T Width;
    T Height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<s32> dimension2di;
typedef dimension2d<u32> dimension2du;

} // namespace core
} // namespace zoz
