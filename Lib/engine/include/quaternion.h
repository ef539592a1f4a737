#pragma once

// Rotations as quaternions (X, Y, Z, W); (0, 0, 0, 1) is no rotation.

#include "matrix4.h"
#include "vector3d.h"
#include "zozMath.h"

namespace zoz {
namespace core {

class quaternion {
public:
    quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
    /// From Euler angles in radians.
    quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
    explicit quaternion(const vector3df& vec) { set(vec.X, vec.Y, vec.Z); }
    /// From the rotation part of a matrix.
    explicit quaternion(const matrix4& mat) { (*this) = mat; }

    bool operator==(const quaternion& other) const
    {
        return X == other.X && Y == other.Y && Z == other.Z && W == other.W;
    }
    bool operator!=(const quaternion& other) const { return !(*this == other); }

    /// From the rotation part of a matrix.
    quaternion& operator=(const matrix4& m)
    {
        const f32 diag = m[0] + m[5] + m[10] + 1;
        if (diag > 0.0f) {
            const f32 scale = std::sqrt(diag) * 2.0f;
            X = (m[6] - m[9]) / scale;
            Y = (m[8] - m[2]) / scale;
            Z = (m[1] - m[4]) / scale;
            W = 0.25f * scale;
        } else if (m[0] > m[5] && m[0] > m[10]) {
            const f32 scale = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f;
            X = 0.25f * scale;
            Y = (m[4] + m[1]) / scale;
            Z = (m[2] + m[8]) / scale;
            W = (m[6] - m[9]) / scale;
        } else if (m[5] > m[10]) {
            const f32 scale = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f;
            X = (m[4] + m[1]) / scale;
            Y = 0.25f * scale;
            Z = (m[9] + m[6]) / scale;
            W = (m[8] - m[2]) / scale;
        } else {
            const f32 scale = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f;
            X = (m[8] + m[2]) / scale;
            Y = (m[9] + m[6]) / scale;
            Z = 0.25f * scale;
            W = (m[1] - m[4]) / scale;
        }
        return normalize();
    }

    quaternion operator+(const quaternion& b) const { return quaternion(X + b.X, Y + b.Y, Z + b.Z, W + b.W); }

    /// The Hamilton product other * this: applied to a vector, this turns first, then other.
    quaternion operator*(const quaternion& other) const
    {
        quaternion tmp;
        tmp.W = (other.W * W) - (other.X * X) - (other.Y * Y) - (other.Z * Z);
        tmp.X = (other.W * X) + (other.X * W) + (other.Y * Z) - (other.Z * Y);
        tmp.Y = (other.W * Y) + (other.Y * W) + (other.Z * X) - (other.X * Z);
        tmp.Z = (other.W * Z) + (other.Z * W) + (other.X * Y) - (other.Y * X);
        return tmp;
    }

    quaternion operator*(f32 s) const { return quaternion(s * X, s * Y, s * Z, s * W); }
    quaternion& operator*=(f32 s) { X *= s; Y *= s; Z *= s; W *= s; return *this; }
    quaternion& operator*=(const quaternion& other) { return (*this = other * (*this)); }

    /// Turns a vector.
    vector3df operator*(const vector3df& v) const
    {
        const vector3df qvec(X, Y, Z);
        vector3df uv = qvec.crossProduct(v);
        vector3df uuv = qvec.crossProduct(uv);
        uv *= (2.0f * W);
        uuv *= 2.0f;
        return v + uv + uuv;
    }

    f32 dotProduct(const quaternion& q2) const { return (X * q2.X) + (Y * q2.Y) + (Z * q2.Z) + (W * q2.W); }

    quaternion& set(f32 x, f32 y, f32 z, f32 w)
    {
        X = x; Y = y; Z = z; W = w;
        return *this;
    }

    /// From Euler angles in radians (about X, then Y, then Z).
    quaternion& set(f32 x, f32 y, f32 z)
    {
        f64 angle;
        angle = x * 0.5;
        const f64 sr = std::sin(angle);
        const f64 cr = std::cos(angle);
        angle = y * 0.5;
        const f64 sp = std::sin(angle);
        const f64 cp = std::cos(angle);
        angle = z * 0.5;
        const f64 sy = std::sin(angle);
        const f64 cy = std::cos(angle);
        const f64 cpcy = cp * cy;
        const f64 spcy = sp * cy;
        const f64 cpsy = cp * sy;
        const f64 spsy = sp * sy;
        X = (f32)(sr * cpcy - cr * spsy);
        Y = (f32)(cr * spcy + sr * cpsy);
        Z = (f32)(cr * cpsy - sr * spcy);
        W = (f32)(cr * cpcy + sr * spsy);
        return normalize();
    }

    quaternion& set(const vector3df& vec) { return set(vec.X, vec.Y, vec.Z); }

    /// Scales to length 1; a squared length of exactly 1 is left alone.
    quaternion& normalize()
    {
        const f32 n = X * X + Y * Y + Z * Z + W * W;
        if (n == 1)
            return *this;
        return (*this *= reciprocal_squareroot(n));
    }

    /// The rotation matrix (identity flag clear). The quaternion is used as it is, not normalised.
    matrix4 getMatrix() const
    {
        matrix4 m(matrix4::EM4CONST_NOTHING);
        getMatrix(m);
        return m;
    }

    /// Writes the rotation matrix into dest (identity flag clear).
    void getMatrix(matrix4& dest) const
    {
        f32* M = dest.pointer();
        M[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
        M[1] = 2.0f * X * Y - 2.0f * Z * W;
        M[2] = 2.0f * X * Z + 2.0f * Y * W;
        M[3] = 0.0f;
        M[4] = 2.0f * X * Y + 2.0f * Z * W;
        M[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
        M[6] = 2.0f * Z * Y - 2.0f * X * W;
        M[7] = 0.0f;
        M[8] = 2.0f * X * Z - 2.0f * Y * W;
        M[9] = 2.0f * Z * Y + 2.0f * X * W;
        M[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
        M[11] = 0.0f;
        M[12] = 0.f;
        M[13] = 0.f;
        M[14] = 0.f;
        M[15] = 1.f;
        dest.setDefinitelyIdentityMatrix(false);
    }

    /// The conjugate, the inverse of a unit quaternion.
    quaternion& makeInverse()
    {
        X = -X; Y = -Y; Z = -Z;
        return *this;
    }

    quaternion& makeIdentity()
    {
        W = 1.f; X = 0.f; Y = 0.f; Z = 0.f;
        return *this;
    }

    /// Sets this to the spherical interpolation from q1 (time 0) to q2 (time 1).
    quaternion& slerp(quaternion q1, quaternion q2, f32 time)
    {
        f32 angle = q1.dotProduct(q2);
        if (angle < 0.0f) {
            q1 *= -1.0f;
            angle *= -1.0f;
        }
        f32 scale;
        f32 invscale;
        if ((1.0f - angle) >= 0.05f) {
            const f32 theta = std::acos(angle);
            const f32 invsintheta = 1.0f / std::sin(theta);
            scale = std::sin(theta * (1.0f - time)) * invsintheta;
            invscale = std::sin(theta * time) * invsintheta;
            *this = (q1 * scale) + (q2 * invscale);
            return *this;
        }
        scale = 1.0f - time;
        invscale = time;
        *this = (q1 * scale) + (q2 * invscale);
        return normalize();
    }

    /// The rotation of angle radians about axis (a unit vector).
    quaternion& fromAngleAxis(f32 angle, const vector3df& axis)
    {
        const f32 fHalfAngle = 0.5f * angle;
        const f32 fSin = std::sin(fHalfAngle);
        W = std::cos(fHalfAngle);
        X = fSin * axis.X;
        Y = fSin * axis.Y;
        Z = fSin * axis.Z;
        return *this;
    }

    /// The angle in radians and the axis of the rotation.
    void toAngleAxis(f32& angle, vector3df& axis) const
    {
        const f32 scale = std::sqrt(X * X + Y * Y + Z * Z);
        if (iszero(scale) || W > 1.0f || W < -1.0f) {
            angle = 0.0f;
            axis.X = 0.0f;
            axis.Y = 1.0f;
            axis.Z = 0.0f;
        } else {
            const f32 invscale = reciprocal(scale);
            angle = 2.0f * std::acos(W);
            axis.X = X * invscale;
            axis.Y = Y * invscale;
            axis.Z = Z * invscale;
        }
    }

    /// The Euler angles in radians.
    void toEuler(vector3df& euler) const
    {
        const f64 sqw = W * W;
        const f64 sqx = X * X;
        const f64 sqy = Y * Y;
        const f64 sqz = Z * Z;
        euler.Z = (f32)(std::atan2(2.0 * (X * Y + Z * W), (sqx - sqy - sqz + sqw)));
        euler.X = (f32)(std::atan2(2.0 * (Y * Z + X * W), (-sqx - sqy + sqz + sqw)));
        f64 s = -2.0 * (X * Z - Y * W);
        s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
        euler.Y = (f32)std::asin(s);
    }

    /// The shortest rotation that turns from towards to.
    quaternion& rotationFromTo(const vector3df& from, const vector3df& to)
    {
        vector3df v0 = from;
        vector3df v1 = to;
        v0.normalize();
        v1.normalize();
        const f32 d = v0.dotProduct(v1);
        if (d >= 1.0f)
            return makeIdentity();
        if (d <= -1.0f) {
            vector3df axis(1.0f, 0.f, 0.f);
            axis = axis.crossProduct(v0);
            if (axis.getLength() == 0) {
                axis.set(0.f, 1.f, 0.f);
                axis = axis.crossProduct(v0);
            }
            axis.normalize();
            return set(axis.X, axis.Y, axis.Z, 0).normalize();
        }
        const f32 s = std::sqrt((1 + d) * 2);
        const f32 invs = 1.f / s;
        const vector3df c = v0.crossProduct(v1) * invs;
        return set(c.X, c.Y, c.Z, s * 0.5f).normalize();
    }

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;
};

} // namespace core
} // namespace zoz
