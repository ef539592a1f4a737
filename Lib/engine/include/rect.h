#pragma once

// A rectangle: upper-left corner, then lower-right corner. Width and height
// are lower-right minus upper-left.

#include "dimension2d.h"
#include "position2d.h"

namespace zoz {
namespace core {

template <class T>
class rect {
public:
    rect() : UpperLeftCorner(0, 0), LowerRightCorner(0, 0) {}
    rect(T x, T y, T x2, T y2) : UpperLeftCorner(x, y), LowerRightCorner(x2, y2) {}
    rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight) : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight) {}
    rect(const position2d<T>& pos, const dimension2d<T>& size)
        : UpperLeftCorner(pos), LowerRightCorner(pos.X + size.Width, pos.Y + size.Height) {}

    /// Moved by a position (both corners).
    rect<T> operator+(const position2d<T>& pos) const { rect<T> r(*this); return r += pos; }
    rect<T>& operator+=(const position2d<T>& pos) { UpperLeftCorner += pos; LowerRightCorner += pos; return *this; }
    rect<T> operator-(const position2d<T>& pos) const { rect<T> r(*this); return r -= pos; }
    rect<T>& operator-=(const position2d<T>& pos) { UpperLeftCorner -= pos; LowerRightCorner -= pos; return *this; }

    bool operator==(const rect<T>& other) const
    {
        return UpperLeftCorner == other.UpperLeftCorner && LowerRightCorner == other.LowerRightCorner;
    }
    bool operator!=(const rect<T>& other) const { return !(*this == other); }

    /// By area.
    bool operator<(const rect<T>& other) const { return getArea() < other.getArea(); }

    T getArea() const { return getWidth() * getHeight(); }

    /// True when the point lies inside; all four edges count as inside.
    bool isPointInside(const position2d<T>& pos) const
    {
        return UpperLeftCorner.X <= pos.X && UpperLeftCorner.Y <= pos.Y && LowerRightCorner.X >= pos.X && LowerRightCorner.Y >= pos.Y;
    }

    /// True when the two rectangles overlap (touching edges do not count).
    bool isRectCollided(const rect<T>& other) const
    {
        return LowerRightCorner.Y > other.UpperLeftCorner.Y && UpperLeftCorner.Y < other.LowerRightCorner.Y &&
            LowerRightCorner.X > other.UpperLeftCorner.X && UpperLeftCorner.X < other.LowerRightCorner.X;
    }

    /// Clamps each edge into other; an upper-left coordinate beyond its
    /// lower-right counterpart is then set equal to it, so the size is never
    /// negative.
    void clipAgainst(const rect<T>& other)
    {
        if (other.LowerRightCorner.X < LowerRightCorner.X)
            LowerRightCorner.X = other.LowerRightCorner.X;
        if (other.LowerRightCorner.Y < LowerRightCorner.Y)
            LowerRightCorner.Y = other.LowerRightCorner.Y;
        if (other.UpperLeftCorner.X > UpperLeftCorner.X)
            UpperLeftCorner.X = other.UpperLeftCorner.X;
        if (other.UpperLeftCorner.Y > UpperLeftCorner.Y)
            UpperLeftCorner.Y = other.UpperLeftCorner.Y;
        if (UpperLeftCorner.Y > LowerRightCorner.Y)
            UpperLeftCorner.Y = LowerRightCorner.Y;
        if (UpperLeftCorner.X > LowerRightCorner.X)
            UpperLeftCorner.X = LowerRightCorner.X;
    }

    /// Moves the rectangle into other where it fits; false when it is larger.
    bool constrainTo(const rect<T>& other)
    {
        if (other.getWidth() < getWidth() || other.getHeight() < getHeight())
            return false;
        T diff = other.LowerRightCorner.X - LowerRightCorner.X;
        if (diff < 0) { LowerRightCorner.X += diff; UpperLeftCorner.X += diff; }
        diff = other.LowerRightCorner.Y - LowerRightCorner.Y;
        if (diff < 0) { LowerRightCorner.Y += diff; UpperLeftCorner.Y += diff; }
        diff = UpperLeftCorner.X - other.UpperLeftCorner.X;
        if (diff < 0) { UpperLeftCorner.X -= diff; LowerRightCorner.X -= diff; }
        diff = UpperLeftCorner.Y - other.UpperLeftCorner.Y;
        if (diff < 0) { UpperLeftCorner.Y -= diff; LowerRightCorner.Y -= diff; }
        return true;
    }

    T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }

    /// Swaps coordinates so that upper-left is not beyond lower-right.
    void repair()
    {
        if (LowerRightCorner.X < UpperLeftCorner.X)
            core::swap(LowerRightCorner.X, UpperLeftCorner.X);
        if (LowerRightCorner.Y < UpperLeftCorner.Y)
            core::swap(LowerRightCorner.Y, UpperLeftCorner.Y);
    }

    /// True when lower-right is not above or left of upper-left.
    bool isValid() const
    {
        return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y;
    }

    position2d<T> getCenter() const
    {
        return position2d<T>((UpperLeftCorner.X + LowerRightCorner.X) / 2, (UpperLeftCorner.Y + LowerRightCorner.Y) / 2);
    }

    dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }

    /// Grows the rectangle to hold the point.
    void addInternalPoint(const position2d<T>& p) { addInternalPoint(p.X, p.Y); }

    void addInternalPoint(T x, T y)
    {
        if (x > LowerRightCorner.X) LowerRightCorner.X = x;
        if (y > LowerRightCorner.Y) LowerRightCorner.Y = y;
        if (x < UpperLeftCorner.X) UpperLeftCorner.X = x;
        if (y < UpperLeftCorner.Y) UpperLeftCorner.Y = y;
    }

    position2d<T> UpperLeftCorner;
    position2d<T> LowerRightCorner;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;

} // namespace core
} // namespace zoz
