/*
 * Cuts images, lines and triangles to the clip box and passes what remains on to be drawn. m_clip
 * holds the left, top, right and bottom edges, the last two exclusive. Filled triangles go through
 * m_spans: Prepare resets the rows, EmitEdge widens them with each side, and FillTriangle paints
 * one strip per row. Prepare has to succeed before edges are emitted.
 */
#include "CVendrelGraphics.h"

#include "CVendrelImage.h"

#include <cstdint>
#include <initializer_list>

namespace vendrel {

// Bit 1 mirrors left-right, 2 top-bottom and 4 makes a quarter turn, so transforms 4 to 7 are the
// ones that swap width and height.
const int CVendrelGraphics::TransformToFlag[8] = {0, 2, 1, 3, 6, 4, 7, 5};

// 0 means inside; a corner sets two bits, as 1 | 8 for above and left. ClipLine relies on a shared
// bit meaning that both ends lie beyond the same side.
int findRegion(int x, int y, int w, int h)
{
    int code = 0;
    if (y < 0)
        code = 1;
    else if (y >= h)
        code = 2;
    if (x >= w)
        code |= 4;
    else if (x < 0)
        code |= 8;
    return code;
}

// Works relative to the rectangle's corner and writes line back only on success; when 0 is
// returned it is untouched.
int ClipLine(int* rect, int* line)
{
    const int w = rect[2];
    const int h = rect[3];
    int x1 = line[0] - rect[0], y1 = line[1] - rect[1];
    int x2 = line[2] - rect[0], y2 = line[3] - rect[1];
    int c1 = findRegion(x1, y1, w, h);
    int c2 = findRegion(x2, y2, w, h);
    // Each pass puts one end on an edge; a few passes settle any line.
    for (int pass = 0; (c1 | c2) != 0; ++pass) {
        if ((c1 & c2) != 0 || pass >= 8)
            return 0;
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        // 128-bit products: ends far outside must not overflow.
        const __int128 dx = __int128(x2) - x1;
        const __int128 dy = __int128(y2) - y1;
        __int128 nx, ny;
        // The ends share no outside side at this point, so the divisor cannot be zero. In a 100 x
        // 50 box, (10, -10) to (30, 10) gives nx = 10 + 10 * 20 / 20 = 20, cutting the line at
        // (20, 0).
        if (code & 1) {
            nx = x1 - y1 * dx / dy;
            ny = 0;
        } else if (code & 2) {
            nx = x1 + dx * (h - y1) / dy;
            ny = h - 1;
        } else if (code & 4) {
            ny = y1 + dy * (w - x1) / dx;
            nx = w - 1;
        } else {
            ny = y1 - x1 * dy / dx;
            nx = 0;
        }
        if (first) {
            x1 = int(nx);
            y1 = int(ny);
            c1 = findRegion(x1, y1, w, h);
        } else {
            x2 = int(nx);
            y2 = int(ny);
            c2 = findRegion(x2, y2, w, h);
        }
    }
    line[0] = x1 + rect[0];
    line[1] = y1 + rect[1];
    line[2] = x2 + rect[0];
    line[3] = y2 + rect[1];
    return 1;
}

// Rounds towards minus infinity for positive b, where C++ division rounds towards zero: -7 and 3
// give q = -3 and r = 2.
void CFMath::FloorDivMod(int a, int b, int& q, int& r)
{
    q = a / b;
    r = a % b;
    if (a < 0 && r != 0) {
        q -= 1;
        r = b - (-a % b);
    }
}

bool CVendrelGraphics::CSpanGenerator::Prepare(int top, int bottom, int clipTop, int clipBottom)
{
    m_clipTop = clipTop;
    m_clipBottom = clipBottom;
    if (top < clipTop)
        top = clipTop;
    if (bottom > clipBottom)
        bottom = clipBottom;
    const int rows = bottom - top;
    if (rows < 1 || rows > kRows - 1)
        return false;
    m_firstRow = top;
    m_endRow = bottom;
    // Inverted extremes, so the first edge to touch a row sets both ends.
    for (int i = 0; i < rows; ++i)
        m_rows[i] = Row{32767, -32768};
    return true;
}

void CVendrelGraphics::CSpanGenerator::EmitEdge(const Vertex2D& a, const Vertex2D& b)
{
    const Vertex2D& upper = a.y <= b.y ? a : b;
    const Vertex2D& lower = a.y <= b.y ? b : a;
    // 64-bit steps: corners far outside the screen must not overflow.
    const int64_t dx = int64_t(lower.x) - upper.x;
    const int64_t dy = int64_t(lower.y) - upper.y;
    const int start = upper.y > m_firstRow ? upper.y : m_firstRow;
    const int end = lower.y < m_endRow ? lower.y : m_endRow;
    // The lower end's row is excluded, so a corner joining two sides is not counted twice, and
    // level sides add nothing.
    if (dy <= 0 || start >= end)
        return;
    auto floorDivMod = [dy](int64_t n, int64_t& q, int64_t& r) {
        q = n / dy;
        r = n % dy;
        if (r < 0) {
            q -= 1;
            r += dy;
        }
    };
    int64_t x, remainder, step, stepRemainder;
    {
        // Starts directly at the first visible row. Taking 1 off before the floor and adding it
        // back after rounds up: with dx 3 and dy 2 the rows get x 0 and 2, the latter from 1.5.
        const __int128 n = __int128(dx) * (int64_t(start) - upper.y) - 1;
        __int128 q = n / dy, r = n % dy;
        if (r < 0) {
            q -= 1;
            r += dy;
        }
        // Beyond the rows' 16-bit range any value clamps alike.
        x = q > (__int128(1) << 40) ? (int64_t(1) << 40) : q < -(__int128(1) << 40) ? -(int64_t(1) << 40) : int64_t(q);
        remainder = int64_t(r);
    }
    x += int64_t(upper.x) + 1;
    floorDivMod(dx, step, stepRemainder);
    for (int y = start; y < end; ++y) {
        Row& row = m_rows[y - m_firstRow];
        const int16_t clamped = int16_t(x < -32768 ? -32768 : x > 32767 ? 32767 : x);
        if (clamped < row.left)
            row.left = clamped;
        if (clamped > row.right)
            row.right = clamped;
        x += step;
        remainder += stepRemainder;
        if (remainder >= dy) {
            remainder -= dy;
            ++x;
        }
    }
}

CVendrelGraphics::CVendrelGraphics()
    : m_clip{0, 0, 0, 0}, m_savedClip{0, 0, 0, 0}, m_scaleX(1.0f), m_scaleY(1.0f), m_scaleOffsetX(0.0f),
      m_scaleOffsetY(0.0f), m_color(0xFF000000u), m_pTarget(nullptr), m_bTint(false), m_bReflection(false)
{
}

CVendrelGraphics::~CVendrelGraphics() {}

void CVendrelGraphics::SetClip(int x, int y, int w, int h)
{
    m_clip[0] = int16_t(x);
    m_clip[1] = int16_t(y);
    m_clip[2] = int16_t(x + w);
    m_clip[3] = int16_t(y + h);
    // Raised after the bottom edge is computed, so y = -10 with h = 30 leaves rows 0 to 19.
    if (m_clip[1] < 0)
        m_clip[1] = 0;
    if (m_pTarget) {
        if (m_clip[2] > m_pTarget->m_width)
            m_clip[2] = int16_t(m_pTarget->m_width);
        if (m_clip[3] > m_pTarget->m_height)
            m_clip[3] = int16_t(m_pTarget->m_height);
    }
}

void CVendrelGraphics::ResetClip()
{
    m_clip[0] = 0;
    m_clip[1] = 0;
    m_clip[2] = int16_t(m_pTarget ? m_pTarget->m_width : 0);
    m_clip[3] = int16_t(m_pTarget ? m_pTarget->m_height : 0);
}

// One slot only: a second save before LoadClip overwrites the first.
void CVendrelGraphics::SaveClip()
{
    for (int i = 0; i < 4; ++i)
        m_savedClip[i] = m_clip[i];
}

void CVendrelGraphics::LoadClip()
{
    SetClip(m_savedClip[0], m_savedClip[1], m_savedClip[2] - m_savedClip[0], m_savedClip[3] - m_savedClip[1]);
}

void CVendrelGraphics::DrawRegion(CVendrelImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                                  unsigned anchor)
{
    if (!image || transform < 0 || transform > 7)
        return;
    const int f = TransformToFlag[transform];
    const int L = m_clip[0], T = m_clip[1], R = m_clip[2], B = m_clip[3];
    if (!(f & 4)) {
        if (x < L) {
            const int d = L - x;
            w -= d;
            x = L;
            // Cut columns come off the source's start, unless it is mirrored, where they are its
            // far end: at x = -5 with L = 0 and w = 20, w becomes 15 and sx moves by 5 or stays.
            if (!(f & 1))
                sx += d;
        }
        if (x + w > R) {
            const int e = x + w - R;
            w -= e;
            if (f & 1)
                sx += e;
        }
        if (y < T) {
            const int d = T - y;
            h -= d;
            y = T;
            if (!(f & 2))
                sy += d;
        }
        if (y + h > B) {
            const int e = y + h - B;
            h -= e;
            if (f & 2)
                sy += e;
        }
    } else {
        // Turned a quarter: the region covers h pixels across and w down.
        if (x < L) {
            const int d = L - x;
            h -= d;
            x = L;
            // Screen columns now run along source rows. Without the top-bottom flag the left
            // column shows the last source row, so a left cut only shrinks h and a right cut moves
            // sy.
            if (f & 2)
                sy += d;
        }
        if (x + h > R) {
            const int e = x + h - R;
            h -= e;
            if (!(f & 2))
                sy += e;
        }
        if (y < T) {
            const int d = T - y;
            w -= d;
            y = T;
            if (!(f & 1))
                sx += d;
        }
        if (y + w > B) {
            const int e = y + w - B;
            w -= e;
            if (f & 1)
                sx += e;
        }
    }
    if (w > 0 && h > 0)
        DrawRegion_NoClip_NoTranslat(image, sx, sy, w, h, transform, x, y, anchor);
}

void CVendrelGraphics::DrawImage(CVendrelImage* image, int x, int y, int anchor)
{
    if (!image)
        return;
    if (anchor & 1)
        x -= image->m_width / 2;
    else if (anchor & 8)
        x -= image->m_width;
    if (anchor & 2)
        y -= image->m_height / 2;
    else if (anchor & 32)
        y -= image->m_height;
    DrawRegion(image, 0, 0, image->m_width, image->m_height, 0, x, y, unsigned(anchor));
}

void CVendrelGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    int rect[4] = {m_clip[0], m_clip[1], m_clip[2] - m_clip[0], m_clip[3] - m_clip[1]};
    int line[4] = {x1, y1, x2, y2};
    if (ClipLine(rect, line))
        DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

void CVendrelGraphics::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const Vertex2D v1{x1, y1}, v2{x2, y2}, v3{x3, y3};
    int top = y1, bottom = y1;
    for (int y : {y2, y3}) {
        if (y < top)
            top = y;
        if (y > bottom)
            bottom = y;
    }
    // False when the triangle is flat, outside the clip or too tall for the row buffer; the
    // outline below is still drawn.
    if (m_spans.Prepare(top, bottom, m_clip[1], m_clip[3])) {
        m_spans.EmitEdge(v1, v2);
        m_spans.EmitEdge(v2, v3);
        m_spans.EmitEdge(v3, v1);
        for (int i = 0; i < m_spans.m_endRow - m_spans.m_firstRow; ++i) {
            const CSpanGenerator::Row& row = m_spans.m_rows[i];
            FillRect(row.left, m_spans.m_firstRow + i, row.right - row.left, 1);
        }
    }
    // The strips stop short of their right ends and of the bottom row, which the outline fills in.
    DrawLine(x1, y1, x2, y2);
    DrawLine(x2, y2, x3, y3);
    DrawLine(x1, y1, x3, y3);
}

} // namespace vendrel
