/*
 * Tests points and segments against boxes and upright cylinders, supplies shared triangle and line
 * tests, and draws the shapes as wireframes. A query starts from a segment whose length, direction
 * and bounding box are already worked out, and the world-aligned bounds reject most misses
 * cheaply. A box then turns the segment into its own frame, while a cylinder works in world space
 * because a turn about Y does not change it. A hit writes the distance from the start and, if a
 * record is passed, the body, normal and owner. The bounds are cached from position, size, scale
 * and turn, so UpdateAABB has to run after any of these change.
 */
#include "CTavrixPhysicsGeom.h"

#include "CZozDevice.h"
#include "IVideoDriver.h"
#include "matrix4.h"

#include <algorithm>
#include <cmath>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;

// Whole-number part toward zero, kept in float so that huge or odd inputs
// never reach an integer conversion.
float WholePart(float v)
{
    // 2.9 gives 2 and -2.9 gives -2, so an offset from a body's centre can only shrink, by less
    // than one unit per axis.
    return std::trunc(v);
}

} // namespace

// Fills every derived field at once. Changing start or end directly would leave length, dir and
// the box stale, and the body tests rely on all of them.
void _TavrixIntersect_Segment::Set(const vector3df& from, const vector3df& to)
{
    start = from;
    end = to;
    const vector3df d = to - from;
    length = d.getLength();
    // A zero-length segment gets a zero direction instead of a division by zero. The box face
    // tests and the cylinder wall test then find no movement to follow and report no hit.
    dir = length > 0.0f ? d / length : vector3df(0.0f, 0.0f, 0.0f);
    boxMin = vector3df(std::min(from.X, to.X), std::min(from.Y, to.Y), std::min(from.Z, to.Z));
    boxMax = vector3df(std::max(from.X, to.X), std::max(from.Y, to.Y), std::max(from.Z, to.Z));
}

void _TavrixIntersect_Info::Clear()
{
    *this = _TavrixIntersect_Info();
    // Makes kind end as 0 whatever default the record type gives it.
    kind = 0;
}

// ---------------------------------------------------------------------------
// Base

void CTavrixPhysicsGeom::SetRotationY(float degrees)
{
    m_fRotationY = degrees + 90.0f;
    const float radians = m_fRotationY * kPi / 180.0f;
    // The cosine and sine are cached for the rotation and bounds code, so the angle must be
    // changed through this method. The turn flags and the bounds are not refreshed here.
    m_fCosY = std::cos(radians);
    m_fSinY = std::sin(radians);
}

// Limits are inclusive, so a point exactly on the bounds passes.
bool CTavrixPhysicsGeom::AABB_IntersectPoint(const vector3df& p) const
{
    return p.X >= m_vAABBMin.X && p.X <= m_vAABBMax.X && p.Y >= m_vAABBMin.Y && p.Y <= m_vAABBMax.Y &&
           p.Z >= m_vAABBMin.Z && p.Z <= m_vAABBMax.Z;
}

// Compares the segment's own box with the body's bounds. This is only a first filter: a diagonal
// segment can pass it and still miss the body, but one that fails cannot touch it.
bool CTavrixPhysicsGeom::AABB_IntersectSegment(const _TavrixIntersect_Segment& s) const
{
    return s.boxMin.X <= m_vAABBMax.X && s.boxMax.X >= m_vAABBMin.X && s.boxMin.Y <= m_vAABBMax.Y &&
           s.boxMax.Y >= m_vAABBMin.Y && s.boxMin.Z <= m_vAABBMax.Z && s.boxMax.Z >= m_vAABBMin.Z;
}

// Takes an offset from the body's centre, not a world point, and undoes the turn about Y. The
// special branches only swap or negate components, which avoids the small errors of a computed
// cosine and sine. The half and quarter branches are picked by flag, so flags and stored angle
// have to agree.
void CTavrixPhysicsGeom::RotateToLocal(const vector3df& d, vector3df& local, bool truncate) const
{
    local.Y = d.Y;
    if (m_fRotationY == 0.0f) {
        local = d;
    } else if (m_nFlags & FLAG_HALF_TURN) {
        local.X = -d.X;
        local.Z = -d.Z;
    } else if (m_nFlags & FLAG_QUARTER_TURN) {
        const float x = truncate ? WholePart(d.X) : d.X;
        if (m_fRotationY == 90.0f) {
            local.X = d.Z;
            local.Z = -x;
        } else {
            // A flagged angle that is not exactly 90 is taken as the opposite quarter turn, the
            // general formula with cosine 0 and sine -1.
            local.X = -d.Z;
            local.Z = x;
        }
    } else {
        local.X = d.X * m_fCosY + d.Z * m_fSinY;
        local.Z = d.Z * m_fCosY - d.X * m_fSinY;
    }
}

// Inverse of RotateToLocal without its truncation. Each branch here has to mirror the branch
// there, or normals and drawn corners would be turned differently from the tested shape.
void CTavrixPhysicsGeom::RotateToWorld(const vector3df& local, vector3df& d) const
{
    d.Y = local.Y;
    if (m_fRotationY == 0.0f) {
        d = local;
    } else if (m_nFlags & FLAG_HALF_TURN) {
        d.X = -local.X;
        d.Z = -local.Z;
    } else if (m_nFlags & FLAG_QUARTER_TURN) {
        if (m_fRotationY == 90.0f) {
            d.Z = local.X;
            d.X = -local.Z;
        } else {
            d.Z = -local.X;
            d.X = local.Z;
        }
    } else {
        d.X = local.X * m_fCosY - local.Z * m_fSinY;
        d.Z = local.X * m_fSinY + local.Z * m_fCosY;
    }
}

void CTavrixPhysicsGeom::WorldToLocal(const vector3df& world, vector3df& local) const
{
    RotateToLocal(world - m_vPosition, local, true);
}

void CTavrixPhysicsGeom::LocalToWorld(const vector3df& local, vector3df& world) const
{
    vector3df d;
    RotateToWorld(local, d);
    world = d + m_vPosition;
}

void CTavrixPhysicsGeom::TransformSegmentToLocalCoordinateSystem(const _TavrixIntersect_Segment& s,
                                                                 _TavrixIntersect_Segment& local) const
{
    // Keeps the length from the world segment: a turn and a shift do not change it, so a distance
    // found in the local frame is also valid in the world. The box does change with the turn and
    // is rebuilt below.
    local = s;
    RotateToLocal(s.start - m_vPosition, local.start, true);
    RotateToLocal(s.end - m_vPosition, local.end, true);
    // The direction is a unit vector: cutting it to whole numbers would lose it.
    RotateToLocal(s.dir, local.dir, false);
    local.boxMin = vector3df(std::min(local.start.X, local.end.X), std::min(local.start.Y, local.end.Y),
                             std::min(local.start.Z, local.end.Z));
    local.boxMax = vector3df(std::max(local.start.X, local.end.X), std::max(local.start.Y, local.end.Y),
                             std::max(local.start.Z, local.end.Z));
}

// Finds the height of a triangle at (x, z), with no limit above or below; y is written only on
// success.
bool CTavrixPhysicsGeom::IsVerticalRayIntersectTriangle(const vector3df* const* t, float x, float z, float& y)
{
    const vector3df& a = *t[0];
    const vector3df& b = *t[1];
    const vector3df& c = *t[2];
    // This is the negated Y part of the cross product (B - A) x (C - A), so a negative value means
    // that the normal points upward. Downward-facing, vertical and degenerate triangles are all
    // rejected, which also keeps the later division away from zero.
    const float o = (a.X - c.X) * (b.Z - c.Z) - (b.X - c.X) * (a.Z - c.Z);
    if (o >= 0.0f)
        return false;
    // Barycentric weights of A and B scaled by |o| (o is negative here).
    const float wa = -((b.Z - c.Z) * (x - c.X) - (b.X - c.X) * (z - c.Z));
    const float wb = -((a.X - c.X) * (z - c.Z) - (a.Z - c.Z) * (x - c.X));
    const float area = -o;
    // The weight of C is what remains of area, so these three tests mean that no weight is
    // negative. Points on an edge are accepted.
    if (wa < 0.0f || wb < 0.0f || wa + wb > area)
        return false;
    // Example: A (0, 10, 0), B (0, 20, 10), C (10, 30, 0) at x = 2, z = 2 give area 100, wa 60 and
    // wb 20, so y = 30 + (-20 * 60 - 10 * 20) / 100 = 16.
    y = c.Y + ((a.Y - c.Y) * wa + (b.Y - c.Y) * wb) / area;
    return true;
}

// Tests two segments in the XZ plane. Touching end points count as crossing, but parallel segments
// never do, even when they overlap.
bool CTavrixPhysicsGeom::IsLineIntersectLine(float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                                             float z4)
{
    const float dx1 = x2 - x1, dz1 = z2 - z1;
    const float dx2 = x4 - x3, dz2 = z4 - z3;
    const float denominator = dx1 * dz2 - dz1 * dx2;
    if (denominator == 0.0f)
        return false;
    // s and t are the fractions along the first and second segment. For (0, 0)-(10, 0) and (5,
    // -5)-(5, 5) the denominator is 100 and both come out as 0.5, a crossing at the two midpoints.
    const float s = ((x3 - x1) * dz2 - (z3 - z1) * dx2) / denominator;
    const float t = ((x3 - x1) * dz1 - (z3 - z1) * dx1) / denominator;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

// Accepts hits from either side of the triangle. A point past ray.end is also accepted, so a
// caller that needs a bounded segment has to compare distance with its own length.
bool CTavrixPhysicsGeom::IsRayIntersectTriangle(const _TavrixIntersect_Ray& ray, const vector3df* const* t,
                                                float& distance, vector3df* point)
{
    const vector3df& a = *t[0];
    const vector3df& b = *t[1];
    const vector3df& c = *t[2];
    vector3df n = (b - a).crossProduct(c - a);
    // A triangle with no area has no normal to work with.
    if (n.getLengthSQ() == 0.0f)
        return false;
    n.normalize();
    const float nd = n.dotProduct(ray.dir);
    // A ray parallel to the plane would divide by almost zero below.
    if (std::fabs(nd) <= 0.000001f)
        return false;
    const float along = n.dotProduct(a - ray.start) / nd;
    const vector3df p = ray.start + ray.dir * along;
    // Same side of all three edges as the normal; on an edge counts as inside.
    if ((b - a).crossProduct(p - a).dotProduct(n) < 0.0f || (c - b).crossProduct(p - b).dotProduct(n) < 0.0f ||
        (a - c).crossProduct(p - c).dotProduct(n) < 0.0f)
        return false;
    // Behind the start: farther from the end than both the start and the
    // segment's own length.
    const float toEnd = p.getDistanceFromSQ(ray.end);
    const float lengthSQ = ray.end.getDistanceFromSQ(ray.start);
    // With a length of 10, a point 3 behind the start has squared distances 169 to the end and 9
    // to the start and is rejected. A point 15 ahead has 25 to the end and is kept, with distance
    // 15.
    if (toEnd > lengthSQ && toEnd > p.getDistanceFromSQ(ray.start))
        return false;
    distance = p.getDistanceFrom(ray.start);
    if (point)
        *point = p;
    return true;
}

// ---------------------------------------------------------------------------
// Box

void CTavrixPhysicsBox::SetSize(float x, float y, float z)
{
    // Sizes are half extents and are stored unscaled; m_fScale is applied wherever they are used.
    m_fHalfX = x;
    m_fHalfY = y;
    m_fHalfZ = z;
    // The choice below reads the stored angle, so the body has to be turned before it is sized.
    const float r = m_fRotationY;
    if (r < 2.0f || r > 358.0f || (r > 178.0f && r < 182.0f)) {
        SetRotationY(0.0f);
    } else if ((r > 88.0f && r < 92.0f) || (r > 268.0f && r < 272.0f)) {
        SetRotationY(0.0f);
        m_fHalfX = z;
        m_fHalfZ = x;
    }
    UpdateAABB();
}

void CTavrixPhysicsBox::UpdateAABB()
{
    const float x = m_fHalfX * m_fScale, y = m_fHalfY * m_fScale, z = m_fHalfZ * m_fScale;
    const float c = std::fabs(m_fCosY), s = std::fabs(m_fSinY);
    // Projects the turned rectangle onto the world axes. Half sizes 100 and 20 at a stored angle
    // of 30 degrees give about 96.6 in X and 67.3 in Z. The absolute values make the result the
    // same for every quadrant.
    const vector3df half(c * x + s * z, y, s * x + c * z);
    m_vAABBMin = m_vPosition - half;
    m_vAABBMax = m_vPosition + half;
}

bool CTavrixPhysicsBox::IsPointInThis(const vector3df& point) const
{
    if (!AABB_IntersectPoint(point))
        return false;
    // An unturned box fills its bounds exactly, so the first test was already the full answer.
    if (m_fRotationY == 0.0f)
        return true;
    vector3df local;
    WorldToLocal(point, local);
    // Y needs no second check: the turn is about Y, so the bounds test has settled the height.
    return std::fabs(local.X) <= m_fHalfX * m_fScale && std::fabs(local.Z) <= m_fHalfZ * m_fScale;
}

// Repeats the box-against-box filter in the body's frame, where the limits fit the box exactly
// instead of its wider world bounds.
bool CTavrixPhysicsBox::LocalSegmentOutside(const _TavrixIntersect_Segment& l) const
{
    const float x = m_fHalfX * m_fScale, y = m_fHalfY * m_fScale, z = m_fHalfZ * m_fScale;
    return l.boxMin.X > x || l.boxMax.X < -x || l.boxMin.Y > y || l.boxMax.Y < -y || l.boxMin.Z > z ||
           l.boxMax.Z < -z;
}

bool CTavrixPhysicsBox::IsIntersectSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                           _TavrixIntersect_Info* info) const
{
    if (!m_bEnabled || !AABB_IntersectSegment(segment))
        return false;
    _TavrixIntersect_Segment l;
    TransformSegmentToLocalCoordinateSystem(segment, l);
    if (LocalSegmentOutside(l))
        return false;
    // Half extents serve as corners because the local origin is the centre of the box.
    const vector3df mx(m_fHalfX * m_fScale, m_fHalfY * m_fScale, m_fHalfZ * m_fScale);
    const vector3df mn = -mx;
    const vector3df& s = l.start;
    const vector3df& d = l.dir;
    // Faces in order: -Z, +Z, -X, +X, top. The first whose plane point lies
    // inside the face wins.
    float t = 0.0f;
    vector3df localNormal;
    bool hit = false;
    // Checks the two axes other than the face's own; the skipped coordinate lies on the plane by
    // construction, and rounding could otherwise reject it.
    auto inside = [&](float along, int skipAxis) {
        const vector3df p = s + d * along;
        return (skipAxis == 0 || (p.X >= mn.X && p.X <= mx.X)) && (skipAxis == 1 || (p.Y >= mn.Y && p.Y <= mx.Y)) &&
               (skipAxis == 2 || (p.Z >= mn.Z && p.Z <= mx.Z));
    };
    // A face counts only if the start is on or outside its plane and the segment heads inward, so
    // a start strictly inside the box gives no hit. LocalSegmentOutside has already shown that the
    // segment reaches this plane, so t is not compared with the length. With mn.Z = -50, s.Z = -80
    // and d.Z = 1, t is 30.
    if (!hit && s.Z <= mn.Z && d.Z > 0.0f) {
        t = (mn.Z - s.Z) / d.Z;
        if ((hit = inside(t, 2)))
            localNormal = vector3df(0.0f, 0.0f, -1.0f);
    }
    if (!hit && s.Z >= mx.Z && d.Z < 0.0f) {
        t = (mx.Z - s.Z) / d.Z;
        if ((hit = inside(t, 2)))
            localNormal = vector3df(0.0f, 0.0f, 1.0f);
    }
    if (!hit && s.X <= mn.X && d.X > 0.0f) {
        t = (mn.X - s.X) / d.X;
        if ((hit = inside(t, 0)))
            localNormal = vector3df(-1.0f, 0.0f, 0.0f);
    }
    if (!hit && s.X >= mx.X && d.X < 0.0f) {
        t = (mx.X - s.X) / d.X;
        if ((hit = inside(t, 0)))
            localNormal = vector3df(1.0f, 0.0f, 0.0f);
    }
    // Only the top is tested on this axis; a segment that enters through the underside gets no
    // hit.
    if (!hit && s.Y >= mx.Y && d.Y < 0.0f) {
        t = (mx.Y - s.Y) / d.Y;
        if ((hit = inside(t, 1)))
            localNormal = vector3df(0.0f, 1.0f, 0.0f);
    }
    if (!hit)
        return false;
    distance = t;
    if (info) {
        vector3df worldNormal;
        // The normal was found in the body's frame and has to be turned back before callers can
        // use it.
        RotateToWorld(localNormal, worldNormal);
        info->actorGeom = info->hitGeom = const_cast<CTavrixPhysicsBox*>(this);
        info->actorNormal = info->normal = worldNormal;
        info->owner = m_pOwner;
    }
    return true;
}

// Expects a segment straight down. Its local box is then a single point in X and Z, so
// LocalSegmentOutside alone decides whether it lies over the box.
bool CTavrixPhysicsBox::IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                                   _TavrixIntersect_Info* info) const
{
    if (!m_bEnabled || !AABB_IntersectSegment(segment))
        return false;
    _TavrixIntersect_Segment l;
    TransformSegmentToLocalCoordinateSystem(segment, l);
    if (LocalSegmentOutside(l))
        return false;
    const float top = m_fHalfY * m_fScale;
    if (l.start.Y < top)
        return false;
    // With the centre at Y 100, a scaled half height of 40 and a start at Y 300, the local start
    // is 200 and the distance 160, which puts the hit at Y 140.
    distance = l.start.Y - top;
    if (info) {
        info->actorGeom = info->hitGeom = const_cast<CTavrixPhysicsBox*>(this);
        info->actorNormal = info->normal = vector3df(0.0f, 1.0f, 0.0f);
        info->owner = m_pOwner;
    }
    return true;
}

void CTavrixPhysicsBox::Render() const
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    const float x = m_fHalfX * m_fScale, y = m_fHalfY * m_fScale, z = m_fHalfZ * m_fScale;
    vector3df corners[8];
    // Bits 0, 1 and 2 of the corner number choose the sign of X, Y and Z. The edge table relies on
    // this: each pair differs in exactly one bit.
    for (int i = 0; i < 8; ++i)
        LocalToWorld(vector3df(i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z), corners[i]);
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges)
        driver->draw3DLine(corners[e[0]], corners[e[1]], zoz::video::SColor(0x88FF8888));
}

// ---------------------------------------------------------------------------
// Cylinder

void CTavrixPhysicsCylinder::SetSize(float radius, float halfHeight, float)
{
    m_fRadius = radius;
    m_fHalfHeight = halfHeight;
    // A circle looks the same at any angle, so the turn is reset and the third size is ignored.
    SetRotationY(0.0f);
    UpdateAABB();
}

void CTavrixPhysicsCylinder::UpdateAABB()
{
    const float r = m_fRadius * m_fScale;
    const vector3df half(r, m_fHalfHeight * m_fScale, r);
    m_vAABBMin = m_vPosition - half;
    m_vAABBMax = m_vPosition + half;
}

bool CTavrixPhysicsCylinder::IsPointInThis(const vector3df& p) const
{
    if (!AABB_IntersectPoint(p))
        return false;
    const float r = m_fRadius * m_fScale;
    // Offsets are cut to whole units, so points slightly outside the circle can count. With a
    // radius of 30, offsets of 21.9 and 21.9 become 21 and 21, and 882 is within 900.
    const float dx = WholePart(p.X - m_vPosition.X), dz = WholePart(p.Z - m_vPosition.Z);
    return dx * dx + dz * dz <= r * r;
}

// Tests the top disc only. Both callers run the bounds test first, which ensures that the segment
// comes down as far as the top, so t needs no check against the length.
bool CTavrixPhysicsCylinder::HitTop(const _TavrixIntersect_Segment& s, float& distance,
                                    _TavrixIntersect_Info* info) const
{
    const float top = m_vPosition.Y + m_fHalfHeight * m_fScale;
    // The segment must start above the top and come down to it.
    if (!(s.start.Y > top) || !(s.end.Y < s.start.Y))
        return false;
    // Both differences are negative, so t is positive. From Y 300 to Y 100 with length 250 and the
    // top at 140, t = -160 * 250 / -200 = 200.
    const float t = (top - s.start.Y) * s.length / (s.end.Y - s.start.Y);
    const vector3df p = s.start + s.dir * t;
    const float r = m_fRadius * m_fScale;
    const float dx = WholePart(p.X - m_vPosition.X), dz = WholePart(p.Z - m_vPosition.Z);
    // The rim itself is excluded here, whereas IsPointInThis includes it. The negated comparison
    // also rejects a NaN offset.
    if (std::fabs(dx) > r || std::fabs(dz) > r || !(dx * dx + dz * dz < r * r))
        return false;
    distance = t;
    if (info) {
        info->actorGeom = info->hitGeom = const_cast<CTavrixPhysicsCylinder*>(this);
        info->actorNormal = info->normal = vector3df(0.0f, 1.0f, 0.0f);
        info->owner = m_pOwner;
    }
    return true;
}

bool CTavrixPhysicsCylinder::IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                                        _TavrixIntersect_Info* info) const
{
    if (!AABB_IntersectSegment(segment))
        return false;
    return HitTop(segment, distance, info);
}

bool CTavrixPhysicsCylinder::IsIntersectSegment(const _TavrixIntersect_Segment& s, float& distance,
                                                _TavrixIntersect_Info* info) const
{
    if (!m_bEnabled || !AABB_IntersectSegment(s))
        return false;
    const float r = m_fRadius * m_fScale;
    float hx = s.dir.X, hz = s.dir.Z;
    // A purely vertical segment has no horizontal direction and cannot cross the wall, so it goes
    // straight to the top test.
    if (hx != 0.0f || hz != 0.0f) {
        // The wall is found along the horizontal direction; for a sloped
        // segment the distance along the segment is longer by 1 / horizontal.
        float horizontal = 1.0f;
        if (s.dir.Y != 0.0f) {
            horizontal = std::sqrt(hx * hx + hz * hz);
            hx /= horizontal;
            hz /= horizontal;
        }
        float sx = s.start.X, sz = s.start.Z;
        float ex = m_vPosition.X - sx, ez = m_vPosition.Z - sz;
        float a = ex * ex + ez * ez;
        double advance = 0.0;
        // A distant start is first moved close to the cylinder, so that the squares subtracted
        // below stay small and keep their precision. No point of the wall is nearer than the
        // centre distance minus the radius, so the move cannot pass it.
        if (a >= 4.0f * r * r) {
            advance = std::sqrt((double)a) - (double)r;
            sx = (float)(sx + hx * advance);
            sz = (float)(sz + hz * advance);
            ex = m_vPosition.X - sx;
            ez = m_vPosition.Z - sz;
            a = ex * ex + ez * ez;
        }
        const float g = ex * hx + ez * hz;
        // g is how far ahead the centre lies along the line, and off is the squared distance from
        // the centre to the line. An off value above r * r means that the line misses the circle;
        // the range check also keeps the square root below real.
        const float off = a - g * g;
        if (g > 0.0f && off >= 0.0f && off <= r * r) {
            // Steps back from the closest point by half the chord to reach the near wall. With the
            // centre 1000 ahead and a radius of 50, the advance is 950 and g is 50, so t = 950 +
            // 50 - 50 = 950. For a direction of (0.6, -0.8, 0), 30 horizontal units become 50
            // along the segment.
            const float t = ((float)advance + g - std::sqrt(r * r - off)) / horizontal;
            const vector3df p = s.start + s.dir * t;
            const float halfHeight = m_fHalfHeight * m_fScale;
            if (t <= s.length && p.Y >= m_vPosition.Y - halfHeight && p.Y <= m_vPosition.Y + halfHeight) {
                vector3df n(p.X - m_vPosition.X, 0.0f, p.Z - m_vPosition.Z);
                // With a zero radius the hit lies on the axis and has no outward direction; the
                // normal then stays zero.
                if (n.getLengthSQ() > 0.0f)
                    n.normalize();
                distance = t;
                if (info) {
                    info->actorGeom = info->hitGeom = const_cast<CTavrixPhysicsCylinder*>(this);
                    info->actorNormal = info->normal = n;
                    info->owner = m_pOwner;
                }
                return true;
            }
        }
    }
    // Reached when no wall hit was accepted, for example when the segment passes over the rim and
    // comes down on the top.
    return HitTop(s, distance, info);
}

void CTavrixPhysicsCylinder::Render() const
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    zoz::core::CMatrix4<float> world;
    // The lines below are given relative to the centre, so the world matrix has to carry the
    // position.
    world.setTranslation(m_vPosition);
    driver->setTransform(zoz::video::ETS_WORLD, world);
    const float r = m_fRadius * m_fScale, h = m_fHalfHeight * m_fScale;
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4.0f;
        const float x = r * std::cos(a), z = r * std::sin(a);
        driver->draw3DLine(vector3df(x, -h, z), vector3df(x, h, z), zoz::video::SColor(0x88FF8888));
    }
}
