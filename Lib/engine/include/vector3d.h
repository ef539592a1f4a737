#pragma once

// A 3D vector (X, Y, Z).

#include "zozMath.h"

namespace zoz {
namespace core {

template <class T>
class vector3d {
public:
    vector3d() : X(0), Y(0), Z(0) {}
    vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}
    explicit vector3d(T n) : X(n), Y(n), Z(n) {}

    vector3d<T> operator-() const { return vector3d<T>(-X, -Y, -Z); }

    vector3d<T> operator+(const vector3d<T>& o) const { return vector3d<T>(X + o.X, Y + o.Y, Z + o.Z); }
    vector3d<T>& operator+=(const vector3d<T>& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
    vector3d<T> operator+(const T v) const { return vector3d<T>(X + v, Y + v, Z + v); }
    vector3d<T> operator-(const vector3d<T>& o) const { return vector3d<T>(X - o.X, Y - o.Y, Z - o.Z); }
    vector3d<T>& operator-=(const vector3d<T>& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
    vector3d<T> operator-(const T v) const { return vector3d<T>(X - v, Y - v, Z - v); }
    vector3d<T> operator*(const vector3d<T>& o) const { return vector3d<T>(X * o.X, Y * o.Y, Z * o.Z); }
    vector3d<T>& operator*=(const vector3d<T>& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
    vector3d<T> operator*(const T v) const { return vector3d<T>(X * v, Y * v, Z * v); }
    vector3d<T>& operator*=(const T v) { X *= v; Y *= v; Z *= v; return *this; }
    vector3d<T> operator/(const vector3d<T>& o) const { return vector3d<T>(X / o.X, Y / o.Y, Z / o.Z); }
    vector3d<T>& operator/=(const vector3d<T>& o) { X /= o.X; Y /= o.Y; Z /= o.Z; return *this; }
    vector3d<T> operator/(const T v) const { return vector3d<T>(X / v, Y / v, Z / v); }
    vector3d<T>& operator/=(const T v) { X /= v; Y /= v; Z /= v; return *this; }

    bool operator==(const vector3d<T>& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const vector3d<T>& o) const { return !(*this == o); }

    /// Ordered by X, then Y, then Z.
    bool operator<(const vector3d<T>& o) const
    {
        return X < o.X || (X == o.X && (Y < o.Y || (Y == o.Y && Z < o.Z)));
    }

    /// Equal within tolerance in every component.
    bool equals(const vector3d<T>& o, const T tolerance = (T)ROUNDING_ERROR_32) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) && core::equals(Z, o.Z, tolerance);
    }

    vector3d<T>& set(const T nx, const T ny, const T nz) { X = nx; Y = ny; Z = nz; return *this; }
    vector3d<T>& set(const vector3d<T>& p) { X = p.X; Y = p.Y; Z = p.Z; return *this; }

    T getLength() const { return (T)std::sqrt((f64)(X * X + Y * Y + Z * Z)); }
    T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
    T dotProduct(const vector3d<T>& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    T getDistanceFrom(const vector3d<T>& o) const { return (*this - o).getLength(); }
    T getDistanceFromSQ(const vector3d<T>& o) const { return (*this - o).getLengthSQ(); }

    vector3d<T> crossProduct(const vector3d<T>& p) const
    {
        return vector3d<T>(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
    }

    /// True when the point lies within the segment's bounds on the segment's line.
    bool isBetweenPoints(const vector3d<T>& begin, const vector3d<T>& end) const
    {
        const T f = (end - begin).getLengthSQ();
        return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
    }

    /// Scales to length 1; a zero vector stays zero.
    vector3d<T>& normalize()
    {
        f64 length = (f64)(X * X + Y * Y + Z * Z);
        if (length == 0)
            return *this;
        length = 1.0 / std::sqrt(length);
        X = (T)(X * length);
        Y = (T)(Y * length);
        Z = (T)(Z * length);
        return *this;
    }

    vector3d<T>& setLength(T newlength)
    {
        normalize();
        return (*this *= newlength);
    }

    vector3d<T>& invert() { X *= -1; Y *= -1; Z *= -1; return *this; }

    /// Turns around the Y axis by degrees (about center).
    void rotateXZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        degrees *= DEGTORAD64;
        const f64 cs = std::cos(degrees), sn = std::sin(degrees);
        X -= center.X;
        Z -= center.Z;
        set((T)(X * cs - Z * sn), Y, (T)(X * sn + Z * cs));
        X += center.X;
        Z += center.Z;
    }

    /// Turns around the Z axis by degrees (about center).
    void rotateXYBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        degrees *= DEGTORAD64;
        const f64 cs = std::cos(degrees), sn = std::sin(degrees);
        X -= center.X;
        Y -= center.Y;
        set((T)(X * cs - Y * sn), (T)(X * sn + Y * cs), Z);
        X += center.X;
        Y += center.Y;
    }

    /// Turns around the X axis by degrees (about center).
    void rotateYZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        degrees *= DEGTORAD64;
        const f64 cs = std::cos(degrees), sn = std::sin(degrees);
        Z -= center.Z;
        Y -= center.Y;
        set(X, (T)(Y * cs - Z * sn), (T)(Y * sn + Z * cs));
        Z += center.Z;
        Y += center.Y;
    }

    /// other * (1 - d) + this * d.
    vector3d<T> getInterpolated(const vector3d<T>& other, f64 d) const
    {
        const f64 inv = 1.0 - d;
        return vector3d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d), (T)(other.Z * inv + Z * d));
    }

    /// The rotation in degrees (X pitch, Y yaw, Z 0) that turns (0, 0, 1) towards this direction.
    vector3d<T> getHorizontalAngle() const
    {
        vector3d<T> angle;
        angle.Y = (T)(std::atan2((f64)X, (f64)Z) * RADTODEG64);
        if (angle.Y < 0)
            angle.Y += 360;
        if (angle.Y >= 360)
            angle.Y -= 360;
        const f64 z1 = std::sqrt((f64)(X * X + Z * Z));
        angle.X = (T)(std::atan2(z1, (f64)Y) * RADTODEG64 - 90.0);
        if (angle.X < 0)
            angle.X += 360;
        if (angle.X >= 360)
            angle.X -= 360;
        return angle;
    }

    /// Writes X, Y, Z into out[0..2].
    void getAs3Values(T* out) const { out[0] = X; out[1] = Y; out[2] = Z; }

    T X;
    T Y;
    T Z;
};

template <class S, class T>
vector3d<T> operator*(const S scalar, const vector3d<T>& vector) { return vector * (T)scalar; }

typedef vector3d<f32> vector3df;
typedef vector3d<s32> vector3di;

} // namespace core
} // namespace zoz
