/*
 * Holds the 4 x 4 matrix behind rotations, scales, projections, views and texture transforms, and
 * applies it to points, directions, planes and boxes. The set methods overwrite a few elements and
 * keep the rest, while the build methods fill all sixteen. Products end in rowMatrixProduct unless
 * an identity flag makes a plain copy enough. The array and its flag form one shared state: code
 * that writes elements must also settle the flag, because products, comparisons and inverses trust
 * it without looking at the numbers.
 */
#pragma once

// 4 x 4 matrices. A point p maps to p'[j] = sum over k of M[4k + j] * p[k]
// (p[3] = 1): the translation sits in M[12..14] and each run of four
// elements is the image of one axis. A flag marks a matrix known to be the
// identity, so that products and inverses with it cost nothing.

#include <cstring>

#include "aabbox3d.h"
#include "plane3d.h"
#include "vector2d.h"
#include "vector3d.h"
#include "zozMath.h"

namespace zoz {
namespace core {

// T must be a plain arithmetic type, since elements are copied with memcpy and cleared with
// memset. Members of a template are compiled on use, so a T that does not fit the f32 plane and
// box methods can still use the others.
template <class T>
class CMatrix4 {
public:
    /// Kinds of the copying constructor.
    enum eConstructor {
        // The elements are indeterminate until written; this suits temporaries that are filled
        // completely before they are read.
        EM4CONST_NOTHING = 0,
        EM4CONST_COPY,
        EM4CONST_IDENTITY,
        EM4CONST_TRANSPOSED,
        // A source that getInverse rejects yields a matrix of sixteen zeros, not the identity; the
        // same holds for the next kind.
        EM4CONST_INVERSE,
        EM4CONST_INVERSE_TRANSPOSED
    };

    /// The identity, or (EM4CONST_NOTHING) elements left unset.
    CMatrix4(eConstructor constructor = EM4CONST_IDENTITY)
    {
        // There is no source matrix here, so the transposed and inverse kinds fall to the default
        // and give the identity. The first two kinds must clear the flag, or unset elements would
        // pass for the identity.
        switch (constructor) {
        case EM4CONST_NOTHING:
        case EM4CONST_COPY:
            definitelyIdentityMatrix = false;
            break;
        default:
            makeIdentity();
            break;
        }
    }

    /// A matrix made from other by the given kind.
    CMatrix4(const CMatrix4<T>& other, eConstructor constructor = EM4CONST_COPY)
    {
        // With its defaulted second argument this is also the copy constructor, so passing or
        // returning a matrix by value comes through EM4CONST_COPY and keeps the flag.
        switch (constructor) {
        case EM4CONST_NOTHING:
        default: // a kind outside the list builds nothing either
            definitelyIdentityMatrix = false;
            break;
        case EM4CONST_COPY:
            *this = other;
            break;
        case EM4CONST_IDENTITY:
            makeIdentity();
            break;
        case EM4CONST_TRANSPOSED:
            other.getTransposed(*this);
            break;
        case EM4CONST_INVERSE:
            if (!other.getInverse(*this))
                clearAll();
            break;
        case EM4CONST_INVERSE_TRANSPOSED:
            // The inverse is written straight into this object, then transposed through a
            // temporary that is assigned back.
            if (!other.getInverse(*this))
                clearAll();
            else
                *this = getTransposed();
            break;
        }
    }

    CMatrix4<T>& operator=(const CMatrix4<T>& other)
    {
        // Besides saving work, this keeps memcpy from being called on overlapping memory, which is
        // undefined. It also makes the shortcuts in setbyproduct work when this is one of the
        // factors.
        if (this == &other)
            return *this;
        std::memcpy(M, other.M, 16 * sizeof(T));
        definitelyIdentityMatrix = other.definitelyIdentityMatrix;
        return *this;
    }

    /// Sets every element to scalar.
    CMatrix4<T>& operator=(const T& scalar)
    {
        for (s32 i = 0; i < 16; ++i)
            M[i] = scalar;
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// Element of the given row and column (row r holds M[4r .. 4r + 3]).
    T& operator()(const s32 row, const s32 col)
    {
        // A write through the returned reference cannot be observed, so the flag is dropped
        // beforehand, even if the caller just reads. Do not keep the reference across
        // makeIdentity: a later write through it would leave the flag set on changed elements.
        definitelyIdentityMatrix = false;
        return M[row * 4 + col];
    }
    const T& operator()(const s32 row, const s32 col) const { return M[row * 4 + col]; }

    T& operator[](u32 index)
    {
        definitelyIdentityMatrix = false;
        return M[index];
    }
    const T& operator[](u32 index) const { return M[index]; }

    const T* pointer() const { return M; }
    T* pointer()
    {
        // The same rule as for the element operators: fetch the pointer again after any call that
        // can set the flag. Reading through a const matrix keeps the flag.
        definitelyIdentityMatrix = false;
        return M;
    }

    bool operator==(const CMatrix4<T>& other) const
    {
        if (definitelyIdentityMatrix && other.definitelyIdentityMatrix)
            return true;
        // The comparison is exact, so a rounding difference makes matrices unequal and a NaN
        // element makes a matrix unequal even to itself; equals() takes a tolerance instead.
        for (s32 i = 0; i < 16; ++i)
            if (M[i] != other.M[i])
                return false;
        return true;
    }

    bool operator!=(const CMatrix4<T>& other) const { return !(*this == other); }

    CMatrix4<T> operator+(const CMatrix4<T>& other) const
    {
        // The temporary starts with a cleared flag, so the result counts as unknown even when the
        // sum happens to be the identity; isIdentity() would still find out.
        CMatrix4<T> temp(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            temp.M[i] = M[i] + other.M[i];
        return temp;
    }

    CMatrix4<T> operator-(const CMatrix4<T>& other) const
    {
        CMatrix4<T> temp(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            temp.M[i] = M[i] - other.M[i];
        return temp;
    }

    CMatrix4<T> operator*(const T& scalar) const
    {
        CMatrix4<T> temp(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            temp.M[i] = M[i] * scalar;
        return temp;
    }

    /// this * other: applied to a point, other acts first.
    CMatrix4<T> operator*(const CMatrix4<T>& m2) const
    {
        // Either shortcut returns a copy with its flag, so a product of two flagged identities
        // stays flagged.
        if (definitelyIdentityMatrix)
            return m2;
        if (m2.definitelyIdentityMatrix)
            return *this;
        CMatrix4<T> m3(EM4CONST_NOTHING);
        rowMatrixProduct(m3.M, M, m2.M);
        m3.definitelyIdentityMatrix = false;
        return m3;
    }

    /// this = this * other.
    CMatrix4<T>& operator*=(const CMatrix4<T>& other)
    {
        // The flag of the right factor is tested first: when both are flagged, nothing is written
        // at all.
        if (other.definitelyIdentityMatrix)
            return *this;
        if (definitelyIdentityMatrix)
            return (*this = other);
        T m1[16];
        std::memcpy(m1, M, 16 * sizeof(T));
        rowMatrixProduct(M, m1, other.M);
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// this = m1 * m2, using the identity flags.
    CMatrix4<T>& setbyproduct(const CMatrix4<T>& m1, const CMatrix4<T>& m2)
    {
        if (m1.definitelyIdentityMatrix)
            return (*this = m2);
        if (m2.definitelyIdentityMatrix)
            return (*this = m1);
        return setbyproduct_nocheck(m1, m2);
    }

    /// this = m1 * m2 without looking at the flags.
    CMatrix4<T>& setbyproduct_nocheck(const CMatrix4<T>& m1, const CMatrix4<T>& m2)
    {
        // The product is built in a local array because this may be m1 or m2; writing directly to
        // M would destroy factors still being read.
        T out[16];
        rowMatrixProduct(out, m1.M, m2.M);
        std::memcpy(M, out, sizeof(out));
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& makeIdentity()
    {
        std::memset(M, 0, 16 * sizeof(T));
        M[0] = M[5] = M[10] = M[15] = (T)1;
        definitelyIdentityMatrix = true;
        return *this;
    }

    /// True when the elements are those of the identity (checked, not only flagged).
    bool isIdentity() const
    {
        // The flag can prove the identity but not disprove it: a cleared flag just means unknown,
        // so the elements are compared exactly. The result is not stored back in the flag.
        if (definitelyIdentityMatrix)
            return true;
        for (s32 i = 0; i < 4; ++i)
            for (s32 j = 0; j < 4; ++j)
                if (M[i * 4 + j] != (i == j ? (T)1 : (T)0))
                    return false;
        return true;
    }

    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }

    CMatrix4<T>& setTranslation(const vector3d<T>& translation)
    {
        // The flag is cleared even for a zero translation; that costs later shortcuts but never
        // gives a wrong result.
        M[12] = translation.X;
        M[13] = translation.Y;
        M[14] = translation.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& setInverseTranslation(const vector3d<T>& translation)
    {
        return setTranslation(-translation);
    }

    /// Writes the rotation part from angles in radians about X, Y and Z;
    /// the fourth row and column are left as they are.
    CMatrix4<T>& setRotationRadians(const vector3d<T>& rotation)
    {
        // The angles act in the order X, then Y, then Z. For (0, 0, 90 degrees), cy = 0 and sy = 1
        // give M[0] = 0, M[1] = 1 and M[4] = -1, so the X axis turns onto the Y axis. Any scale
        // held in the upper 3 x 3 part is overwritten; combine rotation and scale by multiplying
        // two matrices.
        const f64 cr = std::cos(rotation.X);
        const f64 sr = std::sin(rotation.X);
        const f64 cp = std::cos(rotation.Y);
        const f64 sp = std::sin(rotation.Y);
        const f64 cy = std::cos(rotation.Z);
        const f64 sy = std::sin(rotation.Z);

        M[0] = (T)(cp * cy);
        M[1] = (T)(cp * sy);
        M[2] = (T)(-sp);

        const f64 srsp = sr * sp;
        const f64 crsp = cr * sp;

        M[4] = (T)(srsp * cy - cr * sy);
        M[5] = (T)(srsp * sy + cr * cy);
        M[6] = (T)(sr * cp);

        M[8] = (T)(crsp * cy + sr * sy);
        M[9] = (T)(crsp * sy - sr * cy);
        M[10] = (T)(cr * cp);
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& setRotationDegrees(const vector3d<T>& rotation) { return setRotationRadians(rotation * DEGTORAD); }

    CMatrix4<T>& setInverseRotationRadians(const vector3d<T>& rotation)
    {
        // The inverse of a pure rotation is its transpose, so the forward rotation is written
        // first and its three off-diagonal pairs are then swapped. The saved copies are needed
        // because M[1], M[2] and M[6] are overwritten before their old values move across. The
        // diagonal stays.
        setRotationRadians(rotation);
        const T m1 = M[1], m2 = M[2], m6 = M[6];
        M[1] = M[4];
        M[2] = M[8];
        M[6] = M[9];
        M[4] = m1;
        M[8] = m2;
        M[9] = m6;
        return *this;
    }

    CMatrix4<T>& setInverseRotationDegrees(const vector3d<T>& rotation) { return setInverseRotationRadians(rotation * DEGTORAD); }

    /// The rotation in degrees, for a matrix without shear.
    vector3d<T> getRotationDegrees() const
    {
        // Scale is divided out first so that the elements become sines and cosines again. This
        // needs a non-zero scale on each axis.
        const vector3d<T> scale = getScale();
        const vector3d<f64> invScale(1.0 / scale.X, 1.0 / scale.Y, 1.0 / scale.Z);
        // M[2] holds -sin(Y), hence the minus sign. Rounding can push the quotient slightly past
        // 1, where asin would return NaN, so it is clamped.
        f64 Y = -std::asin(clampUnit(M[2] * invScale.X));
        const f64 C = std::cos(Y);
        Y *= RADTODEG64;
        f64 rotx, roty, X, Z;
        // Away from Y = +-90 degrees, cos(Y) is divided out of the remaining elements, and atan2
        // finds the quadrant of X and Z.
        if (!iszero(C)) {
            const f64 invC = 1.0 / C;
            rotx = M[10] * invC * invScale.Z;
            roty = M[6] * invC * invScale.Y;
            X = std::atan2(roty, rotx) * RADTODEG64;
            rotx = M[0] * invC * invScale.X;
            roty = M[1] * invC * invScale.X;
            Z = std::atan2(roty, rotx) * RADTODEG64;
        } else {
            // With cos(Y) = 0, X and Z turn about the same line and cannot be told apart, so X is
            // fixed at 0 and Z takes the whole turn. A matrix set from (30, 90, 50) comes back as
            // about (0, 90, 20): other angles, same rotation.
            X = 0.0;
            rotx = M[5] * invScale.Y;
            roty = -M[4] * invScale.Y;
            Z = std::atan2(roty, rotx) * RADTODEG64;
        }
        // Negative angles move up by one turn, so -90 is reported as 270.
        if (X < 0.0) X += 360.0;
        if (Y < 0.0) Y += 360.0;
        if (Z < 0.0) Z += 360.0;
        return vector3d<T>((T)X, (T)Y, (T)Z);
    }

    CMatrix4<T>& setScale(const vector3d<T>& scale)
    {
        // Just the diagonal is written. On a matrix that already holds a rotation this replaces
        // part of it, so build scale and rotation separately and multiply them.
        M[0] = scale.X;
        M[5] = scale.Y;
        M[10] = scale.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& setScale(const T scale) { return setScale(vector3d<T>(scale, scale, scale)); }

    /// The lengths of the three axis images.
    vector3d<T> getScale() const
    {
        // With the off-diagonal elements near zero the diagonal is returned as it stands, sign
        // included: a scale of -2 reads as -2. The square roots below cannot give a negative
        // value, so a mirroring mixed with a rotation loses its sign.
        if (iszero(M[1]) && iszero(M[2]) && iszero(M[4]) && iszero(M[6]) && iszero(M[8]) && iszero(M[9]))
            return vector3d<T>(M[0], M[5], M[10]);
        return vector3d<T>((T)std::sqrt(M[0] * M[0] + M[1] * M[1] + M[2] * M[2]),
                           (T)std::sqrt(M[4] * M[4] + M[5] * M[5] + M[6] * M[6]),
                           (T)std::sqrt(M[8] * M[8] + M[9] * M[9] + M[10] * M[10]));
    }

    /// Turns a direction (no translation).
    void rotateVect(vector3d<T>& vect) const
    {
        // The copy is needed because all three results read the old X, Y and Z.
        const vector3d<T> tmp = vect;
        vect.X = tmp.X * M[0] + tmp.Y * M[4] + tmp.Z * M[8];
        vect.Y = tmp.X * M[1] + tmp.Y * M[5] + tmp.Z * M[9];
        vect.Z = tmp.X * M[2] + tmp.Y * M[6] + tmp.Z * M[10];
    }

    void rotateVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        // out and in must be different objects here, since out.X is written before in.X is last
        // read. Use the one-argument form to work in place.
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
    }

    /// Turns a direction by the transposed rotation part.
    void inverseRotateVect(vector3d<T>& vect) const
    {
        // This undoes rotateVect for a pure rotation, whose transpose is its inverse. Scale is not
        // undone but applied again: with a uniform scale of 2, a vector sent through both calls
        // comes back 4 times as long.
        const vector3d<T> tmp = vect;
        vect.X = tmp.X * M[0] + tmp.Y * M[1] + tmp.Z * M[2];
        vect.Y = tmp.X * M[4] + tmp.Y * M[5] + tmp.Z * M[6];
        vect.Z = tmp.X * M[8] + tmp.Y * M[9] + tmp.Z * M[10];
    }

    /// Transforms a point (rotation, scale and translation).
    void transformVect(vector3d<T>& vect) const
    {
        // The fourth component is neither computed nor divided by, so this fits matrices whose
        // M[3], M[7], M[11] and M[15] are 0, 0, 0 and 1. For perspective matrices use the overload
        // with four outputs.
        T vector[3];
        vector[0] = vect.X * M[0] + vect.Y * M[4] + vect.Z * M[8] + M[12];
        vector[1] = vect.X * M[1] + vect.Y * M[5] + vect.Z * M[9] + M[13];
        vector[2] = vect.X * M[2] + vect.Y * M[6] + vect.Z * M[10] + M[14];
        vect.X = vector[0];
        vect.Y = vector[1];
        vect.Z = vector[2];
    }

    void transformVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        // Unlike the one-argument form this has no temporary, so out must not be the same vector
        // as in.
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
    }

    /// Transforms a point into four homogeneous components.
    void transformVect(T* out, const vector3d<T>& in) const
    {
        // out needs room for four values. The caller does the division by out[3] that a
        // perspective projection needs.
        out[0] = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
        out[1] = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
        out[2] = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
        out[3] = in.X * M[3] + in.Y * M[7] + in.Z * M[11] + M[15];
    }

    void translateVect(vector3d<T>& vect) const
    {
        vect.X = vect.X + M[12];
        vect.Y = vect.Y + M[13];
        vect.Z = vect.Z + M[14];
    }

    /// Transforms a plane (by the inverse transposed matrix).
    void transformPlane(plane3d<f32>& plane) const
    {
        vector3df member;
        transformVect(member, plane.getMemberPoint());
        // A normal must stay perpendicular to its plane under uneven scale. With scale (2, 1, 1),
        // normal (1, 1, 0) and in-plane direction (1, -1, 0), the direction becomes (2, -1, 0);
        // the inverse transposed gives (0.5, 1, 0), whose product with it is 0, while scaling the
        // normal directly gives (2, 1, 0) and 3. For an affine matrix the transposition also moves
        // the translation into M[3], M[7] and M[11], which transformVect does not read.
        CMatrix4<T> transposedInverse(*this, EM4CONST_INVERSE_TRANSPOSED);
        vector3df normal = plane.Normal;
        transposedInverse.transformVect(normal);
        plane.setPlane(member, normal);
    }

    void transformPlane(const plane3d<f32>& in, plane3d<f32>& out) const
    {
        out = in;
        transformPlane(out);
    }

    /// Transforms the two corners of a box (fast, not exact under rotation).
    void transformBox(aabbox3d<f32>& box) const
    {
        if (isIdentity())
            return;
        // Two corners are not enough under rotation: the flat box from (-1, -1, 0) to (1, 1, 0)
        // turned by 45 degrees about Z has these corners at (0, -1.41, 0) and (0, 1.41, 0), so its
        // width along X is lost. Use transformBoxEx when rotation matters.
        transformVect(box.MinEdge);
        transformVect(box.MaxEdge);
        box.repair();
    }

    /// The box around the transformed box (exact under rotation).
    void transformBoxEx(aabbox3d<f32>& box) const
    {
        if (isIdentity())
            return;
        const f32 Amin[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
        const f32 Amax[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
        f32 Bmin[3];
        f32 Bmax[3];
        // Both bounds start at the translation, the image of the origin; the loop then adds the
        // extent contributed by each source axis.
        Bmin[0] = Bmax[0] = M[12];
        Bmin[1] = Bmax[1] = M[13];
        Bmin[2] = Bmax[2] = M[14];
        // Each output axis i is a sum of independent terms, so its minimum is the sum of the
        // smaller products and its maximum the sum of the larger. With an element of -2 and a
        // source range of 1 to 3, a = -2 and b = -6: the minimum receives -6 and the maximum -2.
        // This gives the bounds of all eight corners without transforming them.
        for (u32 i = 0; i < 3; ++i) {
            for (u32 j = 0; j < 3; ++j) {
                const f32 a = M[j * 4 + i] * Amin[j];
                const f32 b = M[j * 4 + i] * Amax[j];
                if (a < b) {
                    Bmin[i] += a;
                    Bmax[i] += b;
                } else {
                    Bmin[i] += b;
                    Bmax[i] += a;
                }
            }
        }
        box.MinEdge.set(Bmin[0], Bmin[1], Bmin[2]);
        box.MaxEdge.set(Bmax[0], Bmax[1], Bmax[2]);
    }

    /// Multiplies a column of four values by the matrix in place.
    void multiplyWith1x4Matrix(T* matrix) const
    {
        // The old values are copied because each result reads all four inputs.
        T mat[4] = {matrix[0], matrix[1], matrix[2], matrix[3]};
        matrix[0] = M[0] * mat[0] + M[4] * mat[1] + M[8] * mat[2] + M[12] * mat[3];
        matrix[1] = M[1] * mat[0] + M[5] * mat[1] + M[9] * mat[2] + M[13] * mat[3];
        matrix[2] = M[2] * mat[0] + M[6] * mat[1] + M[10] * mat[2] + M[14] * mat[3];
        matrix[3] = M[3] * mat[0] + M[7] * mat[1] + M[11] * mat[2] + M[15] * mat[3];
    }

    /// The inverse in out; false (out untouched) when |determinant| <= 1e-6.
    bool getInverse(CMatrix4<T>& out) const
    {
        if (definitelyIdentityMatrix) {
            out = *this;
            return true;
        }
        // m refers to this object and is read until the last element is written, so out must be
        // another matrix. makeInverse goes through a temporary for that reason.
        const CMatrix4<T>& m = *this;
        // 2 x 2 sub-determinants of the first two and the last two rows.
        const T s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
        const T s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
        const T s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
        const T s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
        const T s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
        const T s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
        const T c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
        const T c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
        const T c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
        const T c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
        const T c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
        const T c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);

        // The determinant is expanded over pairs of rows: each sub-determinant of the upper two
        // rows is multiplied by the one of the lower two rows that uses the other two columns. For
        // a diagonal matrix this leaves s0 * c5, the product of the diagonal.
        const T d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        // The limit is absolute, so very small scales count as singular too: a uniform scale of
        // 0.005 has determinant 0.000000125 and is refused.
        if (std::fabs(d) <= (T)ROUNDING_ERROR_32)
            return false;
        const T invd = (T)1 / d;

        T* o = out.M;
        // Each element is a cofactor, already transposed, times 1 / d. The c values serve the
        // first two columns of the result and the s values the last two.
        o[0] = (m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3) * invd;
        o[1] = (-m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3) * invd;
        o[2] = (m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3) * invd;
        o[3] = (-m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3) * invd;
        o[4] = (-m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1) * invd;
        o[5] = (m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1) * invd;
        o[6] = (-m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1) * invd;
        o[7] = (m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1) * invd;
        o[8] = (m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0) * invd;
        o[9] = (-m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0) * invd;
        o[10] = (m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0) * invd;
        o[11] = (-m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0) * invd;
        o[12] = (-m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0) * invd;
        o[13] = (m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0) * invd;
        o[14] = (-m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0) * invd;
        o[15] = (m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0) * invd;
        out.definitelyIdentityMatrix = false;
        return true;
    }

    /// Inverts in place; false (unchanged) when singular.
    bool makeInverse()
    {
        if (definitelyIdentityMatrix)
            return true;
        // The inverse goes to a temporary, both because getInverse cannot write over its source
        // and so that a failure leaves this matrix as it was.
        CMatrix4<T> temp(EM4CONST_NOTHING);
        if (getInverse(temp)) {
            *this = temp;
            return true;
        }
        return false;
    }

    /// The inverse of a rotation plus translation, without a general inverse.
    bool getInversePrimitive(CMatrix4<T>& out) const
    {
        // The 3 x 3 part is transposed, which inverts it just when it is a rotation without scale
        // or shear; this is not checked and the result is always true. out must not be this
        // matrix, because elements are read after their mirror has been written.
        out.M[0] = M[0]; out.M[1] = M[4]; out.M[2] = M[8]; out.M[3] = 0;
        out.M[4] = M[1]; out.M[5] = M[5]; out.M[6] = M[9]; out.M[7] = 0;
        out.M[8] = M[2]; out.M[9] = M[6]; out.M[10] = M[10]; out.M[11] = 0;
        // The new translation is the old one negated and turned back. For a 90 degree turn about Z
        // with translation (5, 0, 0), M[4] = -1 makes out.M[13] = 5; the point (5, 0, 0) then maps
        // to -5 + 5 = 0 in Y, back to the origin.
        out.M[12] = (T) - (M[12] * M[0] + M[13] * M[1] + M[14] * M[2]);
        out.M[13] = (T) - (M[12] * M[4] + M[13] * M[5] + M[14] * M[6]);
        out.M[14] = (T) - (M[12] * M[8] + M[13] * M[9] + M[14] * M[10]);
        out.M[15] = 1;
        out.definitelyIdentityMatrix = definitelyIdentityMatrix;
        return true;
    }

    CMatrix4<T> getTransposed() const
    {
        CMatrix4<T> t(EM4CONST_NOTHING);
        getTransposed(t);
        return t;
    }

    /// M[4i + j] of o = M[4j + i] of this; the flag is copied.
    void getTransposed(CMatrix4<T>& o) const
    {
        // The local array lets o be this very matrix.
        T t[16];
        for (s32 i = 0; i < 4; ++i)
            for (s32 j = 0; j < 4; ++j)
                t[4 * i + j] = M[4 * j + i];
        std::memcpy(o.M, t, sizeof(t));
        o.definitelyIdentityMatrix = definitelyIdentityMatrix;
    }

    /// A left-handed perspective projection.
    CMatrix4<T>& buildProjectionMatrixPerspectiveFovLH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear, f32 zFar)
    {
        // h is the cotangent of half the vertical angle: 90 degrees gives 1, and an aspect ratio
        // of 2 then halves the X factor to 0.5. The angle and the aspect ratio must not be 0, and
        // zNear and zFar must differ.
        const f64 h = 1.0 / std::tan(fieldOfViewRadians * 0.5);
        const T w = (T)(h / aspectRatio);
        std::memset(M, 0, sizeof(M));
        M[0] = w;
        M[5] = (T)h;
        // Depth runs from 0 at zNear to 1 at zFar after division by w, which M[11] sets to the
        // view z. With 1 and 101, M[10] = 1.01 and M[14] = -1.01: z = 1 gives 0, and z = 101 gives
        // 101 / 101 = 1.
        M[10] = (T)(zFar / (zFar - zNear));
        M[11] = 1;
        M[14] = (T)(-zNear * zFar / (zFar - zNear));
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// A right-handed perspective projection.
    CMatrix4<T>& buildProjectionMatrixPerspectiveFovRH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear, f32 zFar)
    {
        const f64 h = 1.0 / std::tan(fieldOfViewRadians * 0.5);
        const T w = (T)(h / aspectRatio);
        std::memset(M, 0, sizeof(M));
        M[0] = w;
        M[5] = (T)h;
        // The viewer looks along negative z here, so M[11] = -1 makes w positive in front of it. z
        // = -zNear still maps to depth 0 and z = -zFar to 1.
        M[10] = (T)(zFar / (zNear - zFar));
        M[11] = -1;
        M[14] = (T)(zNear * zFar / (zNear - zFar));
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// A left-handed orthogonal projection of the given view size.
    CMatrix4<T>& buildProjectionMatrixOrthoLH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear, f32 zFar)
    {
        std::memset(M, 0, sizeof(M));
        // The view volume is centred on the axis: x = widthOfViewVolume / 2 maps to 1. There is no
        // division by depth, as w stays 1, and z from zNear to zFar maps linearly to 0 to 1.
        M[0] = (T)(2 / widthOfViewVolume);
        M[5] = (T)(2 / heightOfViewVolume);
        M[10] = (T)(1 / (zFar - zNear));
        M[14] = (T)(zNear / (zNear - zFar));
        M[15] = 1;
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// A right-handed orthogonal projection of the given view size.
    CMatrix4<T>& buildProjectionMatrixOrthoRH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear, f32 zFar)
    {
        std::memset(M, 0, sizeof(M));
        M[0] = (T)(2 / widthOfViewVolume);
        M[5] = (T)(2 / heightOfViewVolume);
        // The negative z factor again makes z = -zNear give 0 and z = -zFar give 1.
        M[10] = (T)(1 / (zNear - zFar));
        M[14] = (T)(zNear / (zNear - zFar));
        M[15] = 1;
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// A left-handed view matrix looking from position at target.
    CMatrix4<T>& buildCameraLookAtMatrixLH(const vector3df& position, const vector3df& target, const vector3df& upVector)
    {
        // The z axis points from the viewer to the target, so visible points get positive z, as
        // the left-handed projections expect. position and target must differ, and upVector must
        // not be parallel to the view direction, or its cross product has no direction to
        // normalise.
        vector3df zaxis = target - position;
        zaxis.normalize();
        vector3df xaxis = upVector.crossProduct(zaxis);
        xaxis.normalize();
        // No normalisation is needed: the cross product of two perpendicular unit vectors already
        // has length 1.
        const vector3df yaxis = zaxis.crossProduct(xaxis);
        setView(xaxis, yaxis, zaxis, position);
        return *this;
    }

    /// A right-handed view matrix looking from position at target.
    CMatrix4<T>& buildCameraLookAtMatrixRH(const vector3df& position, const vector3df& target, const vector3df& upVector)
    {
        // The z axis points from the target back to the viewer, so visible points get negative z,
        // matching the right-handed projections.
        vector3df zaxis = position - target;
        zaxis.normalize();
        vector3df xaxis = upVector.crossProduct(zaxis);
        xaxis.normalize();
        const vector3df yaxis = zaxis.crossProduct(xaxis);
        setView(xaxis, yaxis, zaxis, position);
        return *this;
    }

    /// The blend b * time + this * (1 - time), element by element.
    CMatrix4<T> interpolate(const CMatrix4<T>& b, f32 time) const
    {
        // The time is not limited to 0 to 1. A blend of two rotations is in general no rotation:
        // halfway between the identity and a 180 degree turn about Z, M[0] is (1 - 1) / 2 = 0 and
        // the X axis collapses.
        CMatrix4<T> mat(EM4CONST_NOTHING);
        for (u32 i = 0; i < 16; ++i)
            mat.M[i] = (T)(M[i] + (b.M[i] - M[i]) * time);
        return mat;
    }

    /// A 2D texture transform: turn by rotateRad around center, then move and scale.
    CMatrix4<T>& buildTextureTransform(f32 rotateRad, const vector2d<T>& rotatecenter, const vector2d<T>& translate, const vector2d<T>& scale)
    {
        const f32 c = std::cos(rotateRad);
        const f32 s = std::sin(rotateRad);
        M[0] = (T)(c * scale.X);
        M[1] = (T)(s * scale.Y);
        M[2] = 0;
        M[3] = 0;
        M[4] = (T)(-s * scale.X);
        M[5] = (T)(c * scale.Y);
        M[6] = 0;
        M[7] = 0;
        M[8] = (T)(c * scale.X * rotatecenter.X + -s * rotatecenter.Y + translate.X);
        M[9] = (T)(s * scale.Y * rotatecenter.X + c * rotatecenter.Y + translate.Y);
        M[10] = 1;
        M[11] = 0;
        M[12] = 0;
        M[13] = 0;
        M[14] = 0;
        M[15] = 1;
        definitelyIdentityMatrix = false;
        return *this;
    }

    /// Texture coordinate translation (kept in M[8], M[9]).
    CMatrix4<T>& setTextureTranslate(f32 x, f32 y)
    {
        M[8] = (T)x;
        M[9] = (T)y;
        // The flag survives when it was set and the values written are those the identity already
        // has. It is never raised here, so a matrix that becomes the identity this way stays
        // unflagged.
        definitelyIdentityMatrix = definitelyIdentityMatrix && x == 0.0f && y == 0.0f;
        return *this;
    }

    /// Texture coordinate scale (M[0], M[5]).
    CMatrix4<T>& setTextureScale(f32 sx, f32 sy)
    {
        M[0] = (T)sx;
        M[5] = (T)sy;
        definitelyIdentityMatrix = definitelyIdentityMatrix && sx == 1.0f && sy == 1.0f;
        return *this;
    }

    /// Sets all sixteen elements from data.
    CMatrix4<T>& setM(const T* data)
    {
        std::memcpy(M, data, 16 * sizeof(T));
        definitelyIdentityMatrix = false;
        return *this;
    }

    bool getDefinitelyIdentityMatrix() const { return definitelyIdentityMatrix; }
    // Nothing is checked. Pass true just when the elements really are the identity, or products
    // will skip this matrix; passing false is harmless and merely costs speed.
    void setDefinitelyIdentityMatrix(bool isDefinitelyIdentityMatrix) { definitelyIdentityMatrix = isDefinitelyIdentityMatrix; }

    /// Equal within tolerance, element by element.
    bool equals(const CMatrix4<T>& other, const T tolerance = (T)ROUNDING_ERROR_64) const
    {
        if (definitelyIdentityMatrix && other.definitelyIdentityMatrix)
            return true;
        // The core:: prefix is needed because this member hides the free function of the same
        // name.
        for (s32 i = 0; i < 16; ++i)
            if (!core::equals(M[i], other.M[i], tolerance))
                return false;
        return true;
    }

private:
    // A NaN fails both comparisons and is returned unchanged.
    static f64 clampUnit(f64 v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); }

    // out[4i + j] = sum over k of a[4k + j] * b[4i + k]. out must not alias a or b.
    static void rowMatrixProduct(T* out, const T* a, const T* b)
    {
        // Each block of four is one axis image of b carried through a, and the last block does the
        // same for b's translation. With a moving by 5 along X and b scaling by 2, out[0] = 2 and
        // out[12] = 5, so x becomes 2x + 5; with the factors exchanged out[12] = 2 * 5 = 10.
        out[0] = a[0] * b[0] + a[4] * b[1] + a[8] * b[2] + a[12] * b[3];
        out[1] = a[1] * b[0] + a[5] * b[1] + a[9] * b[2] + a[13] * b[3];
        out[2] = a[2] * b[0] + a[6] * b[1] + a[10] * b[2] + a[14] * b[3];
        out[3] = a[3] * b[0] + a[7] * b[1] + a[11] * b[2] + a[15] * b[3];

        out[4] = a[0] * b[4] + a[4] * b[5] + a[8] * b[6] + a[12] * b[7];
        out[5] = a[1] * b[4] + a[5] * b[5] + a[9] * b[6] + a[13] * b[7];
        out[6] = a[2] * b[4] + a[6] * b[5] + a[10] * b[6] + a[14] * b[7];
        out[7] = a[3] * b[4] + a[7] * b[5] + a[11] * b[6] + a[15] * b[7];

        out[8] = a[0] * b[8] + a[4] * b[9] + a[8] * b[10] + a[12] * b[11];
        out[9] = a[1] * b[8] + a[5] * b[9] + a[9] * b[10] + a[13] * b[11];
        out[10] = a[2] * b[8] + a[6] * b[9] + a[10] * b[10] + a[14] * b[11];
        out[11] = a[3] * b[8] + a[7] * b[9] + a[11] * b[10] + a[15] * b[11];

        out[12] = a[0] * b[12] + a[4] * b[13] + a[8] * b[14] + a[12] * b[15];
        out[13] = a[1] * b[12] + a[5] * b[13] + a[9] * b[14] + a[13] * b[15];
        out[14] = a[2] * b[12] + a[6] * b[13] + a[10] * b[14] + a[14] * b[15];
        out[15] = a[3] * b[12] + a[7] * b[13] + a[11] * b[14] + a[15] * b[15];
    }

    void setView(const vector3df& xaxis, const vector3df& yaxis, const vector3df& zaxis, const vector3df& position)
    {
        // The axes are laid across the runs of four, so x' is the dot product of xaxis with the
        // point; this is the inverse of a camera rotation and needs perpendicular unit axes.
        M[0] = (T)xaxis.X; M[1] = (T)yaxis.X; M[2] = (T)zaxis.X; M[3] = 0;
        M[4] = (T)xaxis.Y; M[5] = (T)yaxis.Y; M[6] = (T)zaxis.Y; M[7] = 0;
        M[8] = (T)xaxis.Z; M[9] = (T)yaxis.Z; M[10] = (T)zaxis.Z; M[11] = 0;
        // The negated dot products make the result equal to axis . (p - position), so the camera's
        // own position maps to the origin.
        M[12] = (T)-xaxis.dotProduct(position);
        M[13] = (T)-yaxis.dotProduct(position);
        M[14] = (T)-zaxis.dotProduct(position);
        M[15] = 1;
        definitelyIdentityMatrix = false;
    }

    void clearAll()
    {
        std::memset(M, 0, 16 * sizeof(T));
        definitelyIdentityMatrix = false;
    }

    T M[16];
    // True promises that M is exactly the identity; false promises nothing. A new method that
    // writes M directly must clear this unless it can prove the identity still holds.
    bool definitelyIdentityMatrix;
};

template <class T>
inline CMatrix4<T> operator*(const T scalar, const CMatrix4<T>& mat) { return mat * scalar; }

typedef CMatrix4<f32> matrix4;

/// The identity, with its flag set.
extern const matrix4 IdentityMatrix;

} // namespace core
} // namespace zoz
