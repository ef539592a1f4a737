/*
 * Represents a 2D segment by its two end points, and measures it or finds where it crosses another
 * segment. Equality ignores direction, while getVector depends on it.
 */
#pragma once

// A 2D line segment (start, end).

#include "vector2d.h"

namespace zoz {
namespace core {

template <class T>
class line2d {
public:
    line2d() : start(0, 0), end(1, 1) {}
    line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
    line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

    bool operator==(const line2d<T>& other) const
    {
        // (0,0)-(1,1) equals (1,1)-(0,0), although their vectors are opposite.
        return (start == other.start && end == other.end) || (end == other.start && start == other.end);
    }
    bool operator!=(const line2d<T>& other) const { return !(*this == other); }

    void setLine(const T& xa, const T& ya, const T& xb, const T& yb) { start.set(xa, ya); end.set(xb, yb); }
    void setLine(const vector2d<T>& s, const vector2d<T>& e) { start = s; end = e; }

    T getLength() const { return start.getDistanceFrom(end); }
    T getLengthSQ() const { return start.getDistanceFromSQ(end); }
    vector2d<T> getMiddle() const { return (start + end) / (T)2; }
    vector2d<T> getVector() const { return vector2d<T>(end.X - start.X, end.Y - start.Y); }

    /// The intersection of the two segments in out; false when they do not cross.
    bool intersectWith(const line2d<T>& l, vector2d<T>& out) const
    {
        // The cross product of the two directions, zero when they are parallel. Each product is
        // taken in f64, so large integer coordinates do not overflow in the multiplication.
        const f64 commonDenominator = (f64)(l.end.Y - l.start.Y) * (end.X - start.X) - (f64)(l.end.X - l.start.X) * (end.Y - start.Y);
        const f64 numeratorA = (f64)(l.end.X - l.start.X) * (start.Y - l.start.Y) - (f64)(l.end.Y - l.start.Y) * (start.X - l.start.X);
        const f64 numeratorB = (f64)(end.X - start.X) * (start.Y - l.start.Y) - (f64)(end.Y - start.Y) * (start.X - l.start.X);
        // Parallel segments count as not crossing, even when they overlap on one line.
        if (commonDenominator == 0.0)
            return false;
        const f64 uA = numeratorA / commonDenominator;
        const f64 uB = numeratorB / commonDenominator;
        // uA and uB are the fractions along this segment and along l; touching at an end point
        // counts. For (0,0)-(4,4) and (0,4)-(4,0) the values are -16 / -32 = 0.5 for both, giving
        // (2,2).
        if (uA < 0.0 || uA > 1.0 || uB < 0.0 || uB > 1.0)
            return false;
        // Integer coordinates are truncated toward zero; out is written only on success.
        out.X = (T)(start.X + uA * (end.X - start.X));
        out.Y = (T)(start.Y + uA * (end.Y - start.Y));
        return true;
    }

    vector2d<T> start;
    vector2d<T> end;
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;

} // namespace core
} // namespace zoz
