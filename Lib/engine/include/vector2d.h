#pragma once

// A 2D vector (X, Y).

#include "zozMath.h"

namespace zoz {
namespace core {

template <class T>
class vector2d {
public:
    vector2d() : X(0), Y(0) {}
    vector2d(T nx, T ny) : X(nx), Y(ny) {}
    explicit vector2d(T n) : X(n), Y(n) {}

    vector2d<T> operator-() const { return vector2d<T>(-X, -Y); }

    vector2d<T> operator+(const vector2d<T>& other) const { return vector2d<T>(X + other.X, Y + other.Y); }
    vector2d<T>& operator+=(const vector2d<T>& other) { X += other.X; Y += other.Y; return *this; }
    vector2d<T> operator-(const vector2d<T>& other) const { return vector2d<T>(X - other.X, Y - other.Y); }
    vector2d<T>& operator-=(const vector2d<T>& other) { X -= other.X; Y -= other.Y; return *this; }
    vector2d<T> operator*(const vector2d<T>& other) const { return vector2d<T>(X * other.X, Y * other.Y); }
    vector2d<T>& operator*=(const vector2d<T>& other) { X *= other.X; Y *= other.Y; return *this; }
    vector2d<T> operator*(const T v) const { return vector2d<T>(X * v, Y * v); }
    vector2d<T>& operator*=(const T v) { X *= v; Y *= v; return *this; }
    vector2d<T> operator/(const vector2d<T>& other) const { return vector2d<T>(X / other.X, Y / other.Y); }
    vector2d<T>& operator/=(const vector2d<T>& other) { X /= other.X; Y /= other.Y; return *this; }
    vector2d<T> operator/(const T v) const { return vector2d<T>(X / v, Y / v); }
    vector2d<T>& operator/=(const T v) { X /= v; Y /= v; return *this; }

    bool operator==(const vector2d<T>& other) const { return X == other.X && Y == other.Y; }
    bool operator!=(const vector2d<T>& other) const { return !(*this == other); }

    /// Ordered by X, then by Y.
    bool operator<(const vector2d<T>& other) const { return X < other.X || (X == other.X && Y < other.Y); }

    /// Equal within the rounding tolerance.
    bool equals(const vector2d<T>& other) const { return core::equals(X, other.X) && core::equals(Y, other.Y); }

    vector2d<T>& set(T nx, T ny) { X = nx; Y = ny; return *this; }
    vector2d<T>& set(const vector2d<T>& p) { X = p.X; Y = p.Y; return *this; }

    T getLength() const { return (T)std::sqrt((f64)(X * X + Y * Y)); }
    T getLengthSQ() const { return X * X + Y * Y; }
    T dotProduct(const vector2d<T>& other) const { return X * other.X + Y * other.Y; }
    T getDistanceFrom(const vector2d<T>& other) const { return vector2d<T>(X - other.X, Y - other.Y).getLength(); }
    T getDistanceFromSQ(const vector2d<T>& other) const { return vector2d<T>(X - other.X, Y - other.Y).getLengthSQ(); }

    /// Scales to length 1; a zero vector stays zero.
    vector2d<T>& normalize()
    {
        f64 length = (f64)(X * X + Y * Y);
        if (length == 0)
            return *this;
        length = 1.0 / std::sqrt(length);
        X = (T)(X * length);
        Y = (T)(Y * length);
        return *this;
    }

    /// Turns the vector by degrees around center.
    vector2d<T>& rotateBy(f64 degrees, const vector2d<T>& center = vector2d<T>())
    {
        degrees *= DEGTORAD64;
        const f64 cs = std::cos(degrees);
        const f64 sn = std::sin(degrees);
        X -= center.X;
        Y -= center.Y;
        set((T)(X * cs - Y * sn), (T)(X * sn + Y * cs));
        X += center.X;
        Y += center.Y;
        return *this;
    }

    /// The angle of the vector in degrees, 0 to 360, counted from the X axis.
    f64 getAngle() const
    {
        if (Y == 0)
            return X < 0 ? 180 : 0;
        if (X == 0)
            return Y < 0 ? 270 : 90;
        f64 a = std::atan2((f64)Y, (f64)X) * RADTODEG64;
        if (a < 0)
            a += 360;
        return a;
    }

    /// other * (1 - d) + this * d.
    vector2d<T> getInterpolated(const vector2d<T>& other, f64 d) const
    {
        const f64 inv = 1.0 - d;
        return vector2d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d));
    }

    T X;
    T Y;
};

template <class S, class T>
vector2d<T> operator*(const S scalar, const vector2d<T>& vector) { return vector * (T)scalar; }

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;

} // namespace core
} // namespace zoz
