/*
 * Loads a stage's static triangle mesh and answers height, segment and movement queries on it.
 * Loading reads vertices and triangles, computes bounds from them, then lists each triangle in
 * every cell of an XZ grid that its bounding rectangle touches. Point queries look in one cell and
 * segment queries in the rectangle of cells under the segment, so both depend on loading and
 * lookup sharing one cell calculation. Movement asks for ground at the target first and turns to
 * flagged triangle edges only when there is none. Segment tests also write visit marks kept in the
 * mesh, so two of them must not run on the same mesh at once.
 */
#include "CTavrixPhysicsMesh.h"

#include "CLevelFileReader.h"
#include "CZozDevice.h"
#include "IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <new>

using zoz::core::vector3df;

namespace {

// The "no ground" answer of the height queries. Vertex heights are read as signed 16-bit values,
// -32768 at the lowest, so no real height can equal it.
const float kNoGround = -40000.0f;
// Lower bound for the ground search after a slide. It lies below any loadable height yet above
// kNoGround, so a miss still fails the comparison with it.
const float kSlideFloor = -39000.0f;

// Reads 16 bits and reinterprets them as signed: a raw 65535 becomes -1. Counts read this way
// therefore end at 32767, and larger raw values arrive negative and fail the range checks. The
// value is left alone when the read fails.
bool ReadShort(CLevelFileReader& file, int& value)
{
    unsigned short raw = 0;
    if (!file.ReadUnsignedShort(raw))
        return false;
    value = (short)raw;
    return true;
}

} // namespace

int CTavrixPhysicsMesh::loadFromFile(CLevelFileReader& file)
{
    return loadFromFile(file, 0, 0);
}

int CTavrixPhysicsMesh::loadFromFile(CLevelFileReader& file, int tileX, int tileZ, SCollisionGridBudget* budget)
{
    // The old mesh is dropped before anything is read, so a load that fails does not bring it
    // back.
    ReleaseMemory();
    // The stored bounds are replaced by the ones computed from the vertices.
    int bound = 0, vertexCount = 0, groupCount = 0;
    for (int i = 0; i < 4; ++i)
        if (!ReadShort(file, bound))
            return LOAD_BAD_RECORD;
    if (!ReadShort(file, vertexCount) || !ReadShort(file, groupCount))
        return LOAD_BAD_RECORD;
    if (vertexCount < 1)
        return LOAD_NO_VERTICES;
    // Each group needs a 2-byte size, so a count the rest of the file cannot hold is rejected
    // before the array is sized.
    if (groupCount < 0 || (size_t)groupCount * 2 > file.Remaining())
        return LOAD_BAD_RECORD;

    m_nGroupCount = groupCount;
    m_pGroupTriangleCounts.resize((size_t)groupCount);
    long triangleCount = 0;
    for (int& size : m_pGroupTriangleCounts) {
        if (!ReadShort(file, size) || size < 0)
            return LOAD_BAD_RECORD;
        triangleCount += size;
    }
    // Cell lists hold 16-bit triangle numbers.
    if (triangleCount > MAX_TRIANGLES)
        return LOAD_BAD_RECORD;
    // Six bytes per vertex are known to be present from here on, which is why the reads in the
    // vertex loop ignore their results.
    if ((size_t)vertexCount * 6 > file.Remaining())
        return LOAD_BAD_RECORD;

    const long offsetX = (long)tileX * TILE_SIZE;
    const long offsetZ = (long)tileZ * TILE_SIZE;
    // Inverted start values, so that the first vertex replaces both ends of each range.
    m_nMinX = m_nMinZ = 100000;
    m_nMaxX = m_nMaxZ = -100000;
    m_pVertices.resize((size_t)vertexCount);
    for (vector3df& v : m_pVertices) {
        int x = 0, b = 0, y = 0;
        ReadShort(file, x);
        ReadShort(file, b);
        ReadShort(file, y);
        const long wx = x + offsetX;
        // The second stored coordinate becomes Z with its sign turned, and the tile offset is
        // subtracted as well. With tileZ 0, a stored 100 gives Z = -100. The third stored
        // coordinate is the height and gets no offset.
        const long wz = -b - offsetZ;
        v = vector3df((float)wx, (float)y, (float)wz);
        m_nMinX = (int)std::min<long>(m_nMinX, wx);
        m_nMaxX = (int)std::max<long>(m_nMaxX, wx);
        m_nMinZ = (int)std::min<long>(m_nMinZ, wz);
        m_nMaxZ = (int)std::max<long>(m_nMaxZ, wz);
    }
    // Needs the finished X and Z ranges of the vertex loop.
    UpdateAABB();

    // A triangle record takes 8 bytes: three corner indices and the edge flags, 2 bytes each.
    if ((size_t)triangleCount * 8 > file.Remaining())
        return LOAD_BAD_RECORD;
    m_nTriangleCount = (int)triangleCount;
    m_pTriangles.resize((size_t)triangleCount);
    // Mark 0 means "not visited". The stamp is not reset on a reload, but segment queries skip
    // stamp 0, so fresh marks never match.
    m_pVisited.assign((size_t)triangleCount, 0);
    size_t t = 0;
    // Triangles are stored group after group, and the group number becomes their kind. Sizes 2 and
    // 3 give kind 0 to triangles 0-1 and kind 1 to triangles 2-4. The sizes add up to
    // triangleCount, so t stays inside the array.
    for (int group = 0; group < groupCount; ++group)
        for (int i = 0; i < m_pGroupTriangleCounts[(size_t)group]; ++i)
            m_pTriangles[t++].kind = (unsigned short)group;
    for (MeshTriangle& tri : m_pTriangles) {
        for (unsigned short& index : tri.index)
            file.ReadUnsignedShort(index);
        file.ReadUnsignedShort(tri.edgeFlags);
        // Later code indexes the vertices without a check, so a bad corner index has to end the
        // load here.
        for (unsigned short index : tri.index)
            if (index >= vertexCount)
                return LOAD_BAD_RECORD;
    }

    // The grid: at least one cell per axis, so a mesh flat in X or Z (a
    // wall) still has a cell to list its triangles in.
    m_nGridOriginX = m_nMinX;
    m_nGridOriginZ = m_nMinZ;
    m_nGridExtentX = m_nMaxX - m_nMinX;
    m_nGridExtentZ = m_nMaxZ - m_nMinZ;
    // Rounds up to whole cells of 1024 units: an extent of 1500 gives 2523 >> 10 = 2. The 1023
    // here and the 1024 in CellCoordinate belong to a CELL_SHIFT of 10 and must change together
    // with it.
    m_nCellsX = std::max(1, (m_nGridExtentX + 1023) >> CELL_SHIFT);
    m_nCellsZ = std::max(1, (m_nGridExtentZ + 1023) >> CELL_SHIFT);
    m_nCellCount = m_nCellsX * m_nCellsZ;

    struct SCellRect {
        int cx0, cx1, cz0, cz1;
    };
    // The inclusive range of cells under the triangle's XZ bounding rectangle. A slanted triangle
    // is thus also listed in cells it does not really cross; the queries sort that out with exact
    // tests.
    auto rectOf = [&](const MeshTriangle& tri) {
        const vector3df& a = m_pVertices[tri.index[0]];
        const vector3df& b = m_pVertices[tri.index[1]];
        const vector3df& c = m_pVertices[tri.index[2]];
        return SCellRect{CellCoordinate(std::min({a.X, b.X, c.X}), m_nGridOriginX, m_nCellsX),
                         CellCoordinate(std::max({a.X, b.X, c.X}), m_nGridOriginX, m_nCellsX),
                         CellCoordinate(std::min({a.Z, b.Z, c.Z}), m_nGridOriginZ, m_nCellsZ),
                         CellCoordinate(std::max({a.Z, b.Z, c.Z}), m_nGridOriginZ, m_nCellsZ)};
    };
    if (budget) {
        // The grid is paid for before any of it is built.
        long entries = 0;
        for (const MeshTriangle& tri : m_pTriangles) {
            const SCellRect r = rectOf(tri);
            // A triangle spanning 2 by 3 cells costs 6 list entries.
            entries += (long)(r.cx1 - r.cx0 + 1) * (r.cz1 - r.cz0 + 1);
            // Once over the limit the exact total no longer matters.
            if (entries > budget->entries)
                break;
        }
        if (m_nCellCount > budget->cells || entries > budget->entries) {
            // With no cells, the height, segment and slide queries report a miss instead of
            // reaching into lists that were not built.
            m_nCellCount = 0;
            return LOAD_PAST_GRID_BUDGET;
        }
        // Charged only when both limits hold, so a rejected mesh leaves the budget as it was for
        // the next one.
        budget->cells -= m_nCellCount;
        budget->entries -= entries;
    }
    try {
        m_pCells.resize((size_t)m_nCellCount);
    } catch (const std::bad_alloc&) {
        return LOAD_NO_CELL_MEMORY;
    }

    // First pass of two: count the entries per cell, so that each list can be reserved at its
    // exact size and the filling pass never has to grow one.
    std::vector<unsigned> counts((size_t)m_nCellCount, 0);
    auto forEachCell = [&](const MeshTriangle& tri, auto&& visit) {
        const SCellRect r = rectOf(tri);
        for (int cz = r.cz0; cz <= r.cz1; ++cz)
            for (int cx = r.cx0; cx <= r.cx1; ++cx)
                visit(cx + m_nCellsX * cz);
    };
    for (MeshTriangle& tri : m_pTriangles) {
        const vector3df& a = m_pVertices[tri.index[0]];
        // The corner order decides which side the normal points to. A triangle without area has a
        // zero cross product and keeps the zero normal, as it cannot be brought to unit length.
        vector3df n = (m_pVertices[tri.index[1]] - a).crossProduct(m_pVertices[tri.index[2]] - a);
        if (n.getLengthSQ() > 0.0f)
            n.normalize();
        tri.normal = n;
        forEachCell(tri, [&](int cell) { ++counts[(size_t)cell]; });
    }
    try {
        for (int cell = 0; cell < m_nCellCount; ++cell)
            m_pCells[(size_t)cell].triangles.reserve(counts[(size_t)cell]);
    } catch (const std::bad_alloc&) {
        return LOAD_NO_CELL_MEMORY;
    }
    // Triangles are added in ascending number, so each cell's list is sorted. Where two triangles
    // give the same best height, the lower number wins.
    for (int i = 0; i < m_nTriangleCount; ++i)
        forEachCell(m_pTriangles[(size_t)i], [&](int cell) { m_pCells[(size_t)cell].triangles.push_back((unsigned short)i); });
    return LOAD_OK;
}

// The bounds and the grid origin keep their last values; it is the zero cell count that turns the
// queries into misses.
void CTavrixPhysicsMesh::ReleaseMemory()
{
    m_pCells.clear();
    m_pVertices.clear();
    m_pTriangles.clear();
    m_pVisited.clear();
    m_pGroupTriangleCounts.clear();
    m_nTriangleCount = m_nGroupCount = 0;
    m_nCellCount = m_nCellsX = m_nCellsZ = 0;
}

// X and Z come from the vertices, but the vertical range is a fixed span wider than any 16-bit
// height. The box therefore never rejects a segment at ordinary heights by Y; the query does that
// per triangle.
void CTavrixPhysicsMesh::UpdateAABB()
{
    m_vAABBMin = vector3df((float)m_nMinX, -100000.0f, (float)m_nMinZ);
    m_vAABBMax = vector3df((float)m_nMaxX, 100000.0f, (float)m_nMaxZ);
}

// The result never falls as value rises, so a point within a triangle's X and Z range always lands
// in a cell that lists the triangle. Loading and queries must both go through here to keep that
// true. Example: value 1500.7 with origin 100 gives 1400, which is cell 1.
int CTavrixPhysicsMesh::CellCoordinate(float value, int origin, int count) const
{
    // Computed in double and clamped before any integer conversion, so that
    // a point far outside (or not a number) lands on a border cell.
    double c = std::trunc((double)value) - origin;
    // Written as a negation so that a NaN, which fails every comparison, also ends in cell 0.
    if (!(c > 0.0))
        return 0;
    // The far border belongs to the last cell: with 2 cells, an offset of exactly 2048 gives cell
    // 1, not 2.
    if (c >= (double)count * 1024.0)
        return count - 1;
    return std::min(count - 1, (int)((long)c >> CELL_SHIFT));
}

int CTavrixPhysicsMesh::CellOf(float x, float z) const
{
    // Callers must test for -1 before indexing the cell array.
    if (m_nCellCount <= 0)
        return -1;
    return CellCoordinate(x, m_nGridOriginX, m_nCellsX) + m_nCellsX * CellCoordinate(z, m_nGridOriginZ, m_nCellsZ);
}

void CTavrixPhysicsMesh::Triangle(int t, const vector3df* out[3]) const
{
    const MeshTriangle& tri = m_pTriangles[(size_t)t];
    for (int i = 0; i < 3; ++i)
        out[i] = &m_pVertices[tri.index[i]];
}

// Finds the highest surface above low and not above high at (x, z). The lower bound is open and
// the upper one closed: for low 0, high 100 and surfaces at 0, 40, 100 and 120 the answer is 100.
// On a miss, kind and normal are not written.
float CTavrixPhysicsMesh::BestHeight(float x, float z, float low, float high, int* kind, vector3df* normal) const
{
    const int cell = CellOf(x, z);
    if (cell < 0)
        return kNoGround;
    // A separate flag is needed because heights may be negative, so the starting 0 in best cannot
    // stand for "nothing yet".
    bool found = false;
    float best = 0.0f;
    int bestTriangle = 0;
    for (unsigned short t : m_pCells[(size_t)cell].triangles) {
        const vector3df* v[3];
        Triangle(t, v);
        // Cheap box rejections come before the exact triangle test.
        if (x < std::min({v[0]->X, v[1]->X, v[2]->X}) || x > std::max({v[0]->X, v[1]->X, v[2]->X}) ||
            z < std::min({v[0]->Z, v[1]->Z, v[2]->Z}) || z > std::max({v[0]->Z, v[1]->Z, v[2]->Z}))
            continue;
        if (std::min({v[0]->Y, v[1]->Y, v[2]->Y}) > high || std::max({v[0]->Y, v[1]->Y, v[2]->Y}) < low)
            continue;
        float h = 0.0f;
        if (!IsVerticalRayIntersectTriangle(v, x, z, h))
            continue;
        if (h > low && h <= high && (!found || h > best)) {
            found = true;
            best = h;
            bestTriangle = t;
        }
    }
    if (!found)
        return kNoGround;
    if (kind)
        *kind = m_pTriangles[(size_t)bestTriangle].kind;
    if (normal)
        *normal = m_pTriangles[(size_t)bestTriangle].normal;
    return best;
}

float CTavrixPhysicsMesh::GetHeight(float x, float z, float low, float high, int* kind) const
{
    return BestHeight(x, z, low, high, kind, nullptr);
}

float CTavrixPhysicsMesh::GetHeight(float x, float z, float low, float high, int* kind, vector3df* normal) const
{
    return BestHeight(x, z, low, high, kind, normal);
}

bool CTavrixPhysicsMesh::IsIntersectVerticalSegment(const _TavrixIntersect_Segment& s, float& distance,
                                                    _TavrixIntersect_Info* info) const
{
    int kind = 0;
    vector3df normal;
    // Only the start's X and Z are used, so the segment is taken to be vertical.
    const float h = BestHeight(s.start.X, s.start.Z, s.boxMin.Y, s.boxMax.Y, &kind, &normal);
    // Every accepted height lies above the segment's bottom.
    if (!(h > s.boxMin.Y) || h == kNoGround)
        return false;
    // Measured from the top of the segment's box: top 200 and ground 150 give 50. This is the
    // distance from the start when the segment runs downward.
    distance = s.boxMax.Y - h;
    // Only the level and common fields are written; the actor fields keep what an earlier body
    // test put there.
    if (info) {
        info->levelGeom = const_cast<CTavrixPhysicsMesh*>(this);
        info->hitGeom = info->levelGeom;
        info->owner = m_pOwner;
        info->levelPoint = info->point = vector3df(s.start.X, h, s.start.Z);
        info->levelNormal = info->normal = normal;
        info->kind = kind;
    }
    return true;
}

bool CTavrixPhysicsMesh::IsIntersectSegment(const _TavrixIntersect_Segment& s, float& distance,
                                            _TavrixIntersect_Info* info) const
{
    if (!m_bEnabled || m_nCellCount <= 0 || !AABB_IntersectSegment(s))
        return false;
    // A new stamp makes all old marks stale without clearing them. When the counter wraps to 0,
    // marks of long past queries could match again, so they are wiped and counting restarts at 1.
    if (++m_nVisitStamp == 0) {
        std::fill(m_pVisited.begin(), m_pVisited.end(), 0u);
        m_nVisitStamp = 1;
    }
    const int cx0 = CellCoordinate(s.boxMin.X, m_nGridOriginX, m_nCellsX);
    const int cx1 = CellCoordinate(s.boxMax.X, m_nGridOriginX, m_nCellsX);
    const int cz0 = CellCoordinate(s.boxMin.Z, m_nGridOriginZ, m_nCellsZ);
    const int cz1 = CellCoordinate(s.boxMax.Z, m_nGridOriginZ, m_nCellsZ);
    const _TavrixIntersect_Ray ray{s.start, s.end, s.dir};
    // Starts at the segment's length and shrinks with each hit, so only hits nearer than the end
    // and than the best so far are taken. On a miss, distance and info stay untouched.
    float best = s.length;
    int bestTriangle = -1;
    vector3df bestPoint;
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            for (unsigned short t : m_pCells[(size_t)(cx + m_nCellsX * cz)].triangles) {
                // A triangle listed in several cells is tested once per query.
                if (m_pVisited[t] == m_nVisitStamp)
                    continue;
                m_pVisited[t] = m_nVisitStamp;
                const vector3df* v[3];
                Triangle(t, v);
                if (std::min({v[0]->X, v[1]->X, v[2]->X}) > s.boxMax.X ||
                    std::max({v[0]->X, v[1]->X, v[2]->X}) < s.boxMin.X ||
                    std::min({v[0]->Y, v[1]->Y, v[2]->Y}) > s.boxMax.Y ||
                    std::max({v[0]->Y, v[1]->Y, v[2]->Y}) < s.boxMin.Y ||
                    std::min({v[0]->Z, v[1]->Z, v[2]->Z}) > s.boxMax.Z ||
                    std::max({v[0]->Z, v[1]->Z, v[2]->Z}) < s.boxMin.Z)
                    continue;
                float d = 0.0f;
                vector3df p;
                if (IsRayIntersectTriangle(ray, v, d, &p) && d < best) {
                    best = d;
                    bestTriangle = t;
                    bestPoint = p;
                }
            }
        }
    }
    if (bestTriangle < 0)
        return false;
    distance = best;
    if (info) {
        const MeshTriangle& tri = m_pTriangles[(size_t)bestTriangle];
        info->levelGeom = const_cast<CTavrixPhysicsMesh*>(this);
        info->hitGeom = info->levelGeom;
        info->owner = m_pOwner;
        info->levelPoint = info->point = bestPoint;
        info->levelNormal = info->normal = tri.normal;
        info->kind = tri.kind;
    }
    return true;
}

// Returns 1 when the full move succeeds, 0 when there is no usable ground and no edge was crossed,
// and 2 when an edge was crossed. With 2 the position has either slid along the edge or stayed
// put, so a caller that needs to know must compare positions. x, y and z change only on success.
int CTavrixPhysicsMesh::Slide(float& x, float& y, float& z, float tx, float tz, float climb, float drop, int* kind,
                              bool inAir) const
{
    const float dx = tx - x, dz = tz - z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // climb and drop are height per unit of horizontal distance. A move of 10 from y 100 with
    // climb 0.5 and drop 1 accepts ground above 90 and up to 105.
    const float high = y + d * climb;
    if (inAir) {
        // In the air, any ground below the current height will do, however deep. The search is
        // capped at y, so the height is kept.
        const float h = GetHeight(tx, tz, kNoGround, y, nullptr);
        if (h > kNoGround) {
            x = tx;
            z = tz;
            y = std::max(y, h);
            return 1;
        }
    } else {
        const float low = y - d * drop;
        const float h = GetHeight(tx, tz, low, high, kind);
        if (h > kNoGround && h >= low && h <= high) {
            x = tx;
            z = tz;
            y = h;
            return 1;
        }
    }

    // Edges are taken only from triangles listed in the cell of the starting point.
    const int cell = CellOf(x, z);
    if (cell < 0)
        return 0;
    int result = 0;
    // Each row holds a flag bit and the two corners of its edge: bit 1 is edge 0-1, bit 2 is edge
    // 1-2 and bit 4 is edge 0-2.
    static const int edges[3][3] = {{1, 0, 1}, {2, 1, 2}, {4, 0, 2}};
    for (unsigned short t : m_pCells[(size_t)cell].triangles) {
        const MeshTriangle& tri = m_pTriangles[t];
        if (!tri.edgeFlags)
            continue;
        for (const auto& edge : edges) {
            if (!(tri.edgeFlags & edge[0]))
                continue;
            const vector3df& e0 = m_pVertices[tri.index[edge[1]]];
            const vector3df& e1 = m_pVertices[tri.index[edge[2]]];
            const float loX = std::min(e0.X, e1.X), hiX = std::max(e0.X, e1.X);
            const float loZ = std::min(e0.Z, e1.Z), hiZ = std::max(e0.Z, e1.Z);
            // Both ends of the move lie beyond the same side of the edge's rectangle, so they
            // cannot cross.
            if ((x < loX && tx < loX) || (x > hiX && tx > hiX) || (z < loZ && tz < loZ) || (z > hiZ && tz > hiZ))
                continue;
            // An edge wholly above the reachable height does not block, so one can pass beneath
            // it.
            if (e0.Y > high && e1.Y > high)
                continue;
            if (!IsLineIntersectLine(x, z, tx, tz, e0.X, e0.Z, e1.X, e1.Z))
                continue;
            // The move projected on the edge's direction, nudged one unit
            // away from the target on a diagonal edge.
            const float hx = e1.X - e0.X, hz = e1.Z - e0.Z;
            // k is the share of the edge vector to move by. A move of (10, 0) from the origin
            // along an edge (3, 4) gives k = 30 / 25 = 1.2 and the point (3.6, 4.8). X is then
            // farther from the target (6.4 against 4.8), so the nudge makes it 2.6. k is not
            // limited to the edge's length; the ground search decides whether the point holds.
            const float k = (dx * hx + dz * hz) / (hx * hx + hz * hz);
            float cx = x + hx * k, cz = z + hz * k;
            if (hx != 0.0f && hz != 0.0f) {
                if (std::fabs(cx - tx) >= std::fabs(cz - tz))
                    cx += cx > tx ? 1.0f : -1.0f;
                else
                    cz += cz > tz ? 1.0f : -1.0f;
            }
            // A slide obeys the climb limit but not the drop limit, so on the ground it can step
            // down to any depth.
            const float h2 = GetHeight(cx, cz, kSlideFloor, high, inAir ? nullptr : kind);
            if (h2 > kSlideFloor && h2 <= high) {
                x = cx;
                z = cz;
                y = inAir ? std::max(y, h2) : h2;
                return 2;
            }
            // The edge was crossed but offered no ground to slide to; the remaining edges still
            // get their turn.
            result = 2;
        }
    }
    return result;
}

int CTavrixPhysicsMesh::MoveSlide_OnGround(float& x, float& y, float& z, float tx, float tz, float climb, float drop,
                                           int* kind) const
{
    return Slide(x, y, z, tx, tz, climb, drop, kind, false);
}

// The drop limit and kind have no part in the air: the caller's kind is never written.
int CTavrixPhysicsMesh::MoveSlide_InAir(float& x, float& y, float& z, float tx, float tz, float climb, float,
                                        int*) const
{
    return Slide(x, y, z, tx, tz, climb, 0.0f, nullptr, true);
}

void CTavrixPhysicsMesh::Render() const
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    // Edges shared by two triangles are drawn twice.
    for (int t = 0; t < m_nTriangleCount; ++t) {
        const vector3df* v[3];
        Triangle(t, v);
        driver->draw3DLine(*v[0], *v[1]);
        driver->draw3DLine(*v[1], *v[2]);
        driver->draw3DLine(*v[2], *v[0]);
    }
}
