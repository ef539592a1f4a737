#pragma once

// Small helpers over the core matrix, vector and quaternion types that the
// scene graph uses with exact arithmetic.

#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"
#include "aabbox3d.h"
#include "zozTypes.h"
#include <math.h>

namespace zoz {
namespace scene {
namespace math {

inline bool isIdentityFlagged(const core::CMatrix4<f32>& m) { return m.getDefinitelyIdentityMatrix(); }
inline void setIdentityFlag(core::CMatrix4<f32>& m, bool on) { m.setDefinitelyIdentityMatrix(on); }

/// The quaternion of Euler angles in radians: half angles with sines and
/// cosines in double precision, normalised unless the squared length is
/// exactly 1.
inline core::quaternion quaternionFromEuler(f32 x, f32 y, f32 z)
{
    const f64 hx = x * 0.5, hy = y * 0.5, hz = z * 0.5;
    const f64 sx = sin(hx), cx = cos(hx);
    const f64 sy = sin(hy), cy = cos(hy);
    const f64 sz = sin(hz), cz = cos(hz);
    core::quaternion q;
    q.X = (f32)(sx * cy * cz - cx * sy * sz);
    q.Y = (f32)(cx * sy * cz + sx * cy * sz);
    q.Z = (f32)(cx * cy * sz - sx * sy * cz);
    q.W = (f32)(cx * cy * cz + sx * sy * sz);
    const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
    if (n != 1.f) {
        const f32 inv = 1.f / sqrtf(n);
        q.X *= inv; q.Y *= inv; q.Z *= inv; q.W *= inv;
    }
    return q;
}

/// Transforms a point by a matrix (translation in elements 12 to 14).
inline core::vector3d<f32> transformPoint(const core::CMatrix4<f32>& m, const core::vector3d<f32>& p)
{
    return core::vector3d<f32>(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12],
                               p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
                               p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}

/// Rotates a direction by a matrix (no translation).
inline core::vector3d<f32> rotateVector(const core::CMatrix4<f32>& m, const core::vector3d<f32>& p)
{
    return core::vector3d<f32>(p.X * m[0] + p.Y * m[4] + p.Z * m[8],
                               p.X * m[1] + p.Y * m[5] + p.Z * m[9],
                               p.X * m[2] + p.Y * m[6] + p.Z * m[10]);
}

/// Full 4x4 product a x b (b is applied first to a point).
inline core::CMatrix4<f32> multiply(const core::CMatrix4<f32>& a, const core::CMatrix4<f32>& b)
{
    core::CMatrix4<f32> r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 s = 0.f;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + j] * b[4 * i + k];
            r[4 * i + j] = s;
        }
    setIdentityFlag(r, false);
    return r;
}

inline f32 length(const core::vector3d<f32>& v) { return sqrtf(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

/// Normalised copy; a zero vector stays zero.
inline core::vector3d<f32> normalized(const core::vector3d<f32>& v)
{
    const f32 l = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
    if (l == 0.f)
        return v;
    const f32 inv = 1.f / sqrtf(l);
    return core::vector3d<f32>(v.X * inv, v.Y * inv, v.Z * inv);
}

inline core::vector3d<f32> cross(const core::vector3d<f32>& a, const core::vector3d<f32>& b)
{
    return core::vector3d<f32>(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

inline f32 dot(const core::vector3d<f32>& a, const core::vector3d<f32>& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

} // namespace math
} // namespace scene
} // namespace zoz
