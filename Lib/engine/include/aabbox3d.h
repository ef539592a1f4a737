#pragma once

// An axis-aligned box: MinEdge, then MaxEdge.

#include "line3d.h"
#include "plane3d.h"
#include "vector3d.h"

namespace zoz {
namespace core {

template <class T>
class aabbox3d {
public:
    /// The box from (-1, -1, -1) to (1, 1, 1).
    aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
    aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : MinEdge(min), MaxEdge(max) {}
    /// The box of one point.
    explicit aabbox3d(const vector3d<T>& init) : MinEdge(init), MaxEdge(init) {}
    aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz) : MinEdge(minx, miny, minz), MaxEdge(maxx, maxy, maxz) {}

    bool operator==(const aabbox3d<T>& other) const { return MinEdge == other.MinEdge && other.MaxEdge == MaxEdge; }
    bool operator!=(const aabbox3d<T>& other) const { return !(*this == other); }

    /// Resets the box to one point.
    void reset(T x, T y, T z)
    {
        MaxEdge.set(x, y, z);
        MinEdge = MaxEdge;
    }

    void reset(const aabbox3d<T>& initValue) { *this = initValue; }

    void reset(const vector3d<T>& initValue)
    {
        MaxEdge = initValue;
        MinEdge = initValue;
    }

    /// Grows the box to hold the point.
    void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }

    /// Grows the box to hold the other box.
    void addInternalBox(const aabbox3d<T>& b)
    {
        addInternalPoint(b.MaxEdge);
        addInternalPoint(b.MinEdge);
    }

    void addInternalPoint(T x, T y, T z)
    {
        if (x > MaxEdge.X) MaxEdge.X = x;
        if (y > MaxEdge.Y) MaxEdge.Y = y;
        if (z > MaxEdge.Z) MaxEdge.Z = z;
        if (x < MinEdge.X) MinEdge.X = x;
        if (y < MinEdge.Y) MinEdge.Y = y;
        if (z < MinEdge.Z) MinEdge.Z = z;
    }

    vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / 2; }

    /// The size along each axis.
    vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    /// True when the box has no size (within the rounding tolerance).
    bool isEmpty() const { return MinEdge.equals(MaxEdge); }

    T getVolume() const
    {
        const vector3d<T> e = getExtent();
        return e.X * e.Y * e.Z;
    }

    T getArea() const
    {
        const vector3d<T> e = getExtent();
        return 2 * (e.X * e.Y + e.X * e.Z + e.Y * e.Z);
    }

    /// Writes the eight corners: bit 2 of the index selects the maximum X,
    /// bit 0 the maximum Y, bit 1 the maximum Z.
    void getEdges(vector3d<T>* edges) const
    {
        const vector3d<T> middle = getCenter();
        const vector3d<T> diag = middle - MaxEdge;
        edges[0].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
        edges[1].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
        edges[2].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
        edges[3].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
        edges[4].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
        edges[5].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
        edges[6].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
        edges[7].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
    }

    /// Swaps coordinates so that MinEdge is not above MaxEdge.
    void repair()
    {
        if (MinEdge.X > MaxEdge.X) core::swap(MinEdge.X, MaxEdge.X);
        if (MinEdge.Y > MaxEdge.Y) core::swap(MinEdge.Y, MaxEdge.Y);
        if (MinEdge.Z > MaxEdge.Z) core::swap(MinEdge.Z, MaxEdge.Z);
    }

    /// The box between other (d = 0) and this one (d = 1).
    aabbox3d<T> getInterpolated(const aabbox3d<T>& other, f32 d) const
    {
        const f32 inv = 1.0f - d;
        return aabbox3d<T>((other.MinEdge * inv) + (MinEdge * d), (other.MaxEdge * inv) + (MaxEdge * d));
    }

    /// Inside or on the surface.
    bool isPointInside(const vector3d<T>& p) const
    {
        return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y && p.Z >= MinEdge.Z && p.Z <= MaxEdge.Z;
    }

    /// Strictly inside.
    bool isPointTotalInside(const vector3d<T>& p) const
    {
        return p.X > MinEdge.X && p.X < MaxEdge.X && p.Y > MinEdge.Y && p.Y < MaxEdge.Y && p.Z > MinEdge.Z && p.Z < MaxEdge.Z;
    }

    /// True when this box lies within other.
    bool isFullInside(const aabbox3d<T>& other) const
    {
        return MinEdge.X >= other.MinEdge.X && MinEdge.Y >= other.MinEdge.Y && MinEdge.Z >= other.MinEdge.Z &&
            MaxEdge.X <= other.MaxEdge.X && MaxEdge.Y <= other.MaxEdge.Y && MaxEdge.Z <= other.MaxEdge.Z;
    }

    /// True when the boxes overlap or touch.
    bool intersectsWithBox(const aabbox3d<T>& other) const
    {
        return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z &&
            MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
    }

    /// True when the segment meets the box.
    bool intersectsWithLine(const line3d<T>& line) const
    {
        vector3d<T> v = line.getVector();
        return intersectsWithLine(line.getMiddle(), v.normalize(), (T)(line.getLength() * 0.5));
    }

    /// True when the segment of half-length halflength around linemiddle along the unit linevect meets the box.
    bool intersectsWithLine(const vector3d<T>& linemiddle, const vector3d<T>& linevect, T halflength) const
    {
        const vector3d<T> e = getExtent() * (T)0.5;
        const vector3d<T> t = getCenter() - linemiddle;
        if ((std::fabs(t.X) > e.X + halflength * std::fabs(linevect.X)) ||
            (std::fabs(t.Y) > e.Y + halflength * std::fabs(linevect.Y)) ||
            (std::fabs(t.Z) > e.Z + halflength * std::fabs(linevect.Z)))
            return false;
        T r = e.Y * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.Y);
        if (std::fabs(t.Y * linevect.Z - t.Z * linevect.Y) > r)
            return false;
        r = e.X * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.X);
        if (std::fabs(t.Z * linevect.X - t.X * linevect.Z) > r)
            return false;
        r = e.X * (T)std::fabs(linevect.Y) + e.Y * (T)std::fabs(linevect.X);
        if (std::fabs(t.X * linevect.Y - t.Y * linevect.X) > r)
            return false;
        return true;
    }

    /// Front when the box lies wholly in front of the plane, back when wholly
    /// behind, clipped otherwise.
    EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
    {
        vector3d<T> nearPoint(MaxEdge);
        vector3d<T> farPoint(MinEdge);
        if (plane.Normal.X > (T)0) { nearPoint.X = MinEdge.X; farPoint.X = MaxEdge.X; }
        if (plane.Normal.Y > (T)0) { nearPoint.Y = MinEdge.Y; farPoint.Y = MaxEdge.Y; }
        if (plane.Normal.Z > (T)0) { nearPoint.Z = MinEdge.Z; farPoint.Z = MaxEdge.Z; }
        if (plane.Normal.dotProduct(nearPoint) + plane.D > (T)0)
            return ISREL3D_FRONT;
        if (plane.Normal.dotProduct(farPoint) + plane.D > (T)0)
            return ISREL3D_CLIPPED;
        return ISREL3D_BACK;
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;
typedef aabbox3d<s32> aabbox3di;

} // namespace core
} // namespace zoz
