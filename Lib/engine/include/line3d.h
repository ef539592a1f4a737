#pragma once

// A 3D line segment (start, end).

#include "vector3d.h"

namespace zoz {
namespace core {

template <class T>
class line3d {
public:
    line3d() : start(0, 0, 0), end(1, 1, 1) {}
    line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
    line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

    line3d<T> operator+(const vector3d<T>& point) const { return line3d<T>(start + point, end + point); }
    line3d<T>& operator+=(const vector3d<T>& point) { start += point; end += point; return *this; }
    line3d<T> operator-(const vector3d<T>& point) const { return line3d<T>(start - point, end - point); }
    line3d<T>& operator-=(const vector3d<T>& point) { start -= point; end -= point; return *this; }

    bool operator==(const line3d<T>& other) const
    {
        return (start == other.start && end == other.end) || (end == other.start && start == other.end);
    }
    bool operator!=(const line3d<T>& other) const { return !(*this == other); }

    void setLine(const vector3d<T>& s, const vector3d<T>& e) { start = s; end = e; }

    T getLength() const { return start.getDistanceFrom(end); }
    T getLengthSQ() const { return start.getDistanceFromSQ(end); }
    vector3d<T> getMiddle() const { return (start + end) * (T)0.5; }
    vector3d<T> getVector() const { return end - start; }

    /// True when point, assumed on the line, lies between start and end.
    bool isPointBetweenStartAndEnd(const vector3d<T>& point) const { return point.isBetweenPoints(start, end); }

    /// The point of the segment nearest to point.
    vector3d<T> getClosestPoint(const vector3d<T>& point) const
    {
        vector3d<T> c = point - start;
        vector3d<T> v = end - start;
        const T d = v.getLength();
        if (d == 0)
            return start;
        v /= d;
        const T t = v.dotProduct(c);
        if (t < (T)0.0)
            return start;
        if (t > d)
            return end;
        v *= t;
        return start + v;
    }

    /// Whether the line through the segment meets the sphere; outdistance
    /// receives the distance from start along the line to the first contact.
    bool getIntersectionWithSphere(vector3d<T> sorigin, T sradius, f64& outdistance) const
    {
        const vector3d<T> q = sorigin - start;
        const T c = q.getLength();
        const T v = q.dotProduct(getVector().normalize());
        const T d = sradius * sradius - (c * c - v * v);
        if (d < 0.0)
            return false;
        outdistance = v - std::sqrt((f64)d);
        return true;
    }

    vector3d<T> start;
    vector3d<T> end;
};

typedef line3d<f32> line3df;
typedef line3d<s32> line3di;

} // namespace core
} // namespace zoz
