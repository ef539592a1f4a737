#pragma once

// A static triangle mesh of the stage collision file, with a grid of
// 1024-unit cells over X and Z that lists the triangles touching each cell.
// Triangles carry their group number as ground kind and edge flags that mark
// the edges a sliding actor is stopped by. The mesh works in world
// coordinates and ignores rotation.

#include "CTavrixPhysicsGeom.h"

#include <cstdint>
#include <vector>

class CLevelFileReader;

struct MeshTriangle {
    unsigned short index[3] = {0, 0, 0};
    /// Bit 0: edge 0-1, bit 1: edge 1-2, bit 2: edge 0-2 block slides.
    unsigned short edgeFlags = 0;
    /// The triangle's group number.
    unsigned short kind = 0;
    /// Unit normal of (B - A) x (C - A); zero for a degenerate triangle.
    zoz::core::vector3df normal;
};

struct TavrixPhysics_MeshBlock {
    /// Triangle numbers of the cell, in triangle order.
    std::vector<unsigned short> triangles;
};

/// What the grids of one collision file may hold together: the cells of all
/// its meshes and their triangle numbers (each triangle once in every cell
/// its rectangle covers). The stages of the sample bundle use at most 4,053
/// cells and 8,310 entries in one file; a full 64 x 64 grid is 4,096 cells.
struct SCollisionGridBudget {
    enum : long { MAX_CELLS = 65536, MAX_ENTRIES = 1L << 20 };
    long cells = MAX_CELLS;
    long entries = MAX_ENTRIES;
};

class CTavrixPhysicsMesh : public CTavrixPhysicsGeom {
public:
    enum { CELL_SHIFT = 10, TILE_SIZE = 60000, MAX_TRIANGLES = 65535 };
    /// loadFromFile results.
    enum {
        LOAD_OK = 0,
        LOAD_NO_VERTICES = -1,
        LOAD_BAD_RECORD = -2,
        LOAD_PAST_GRID_BUDGET = -3,
        LOAD_NO_CELL_MEMORY = -101
    };

    CTavrixPhysicsMesh() { m_nType = TYPE_MESH; }
    ~CTavrixPhysicsMesh() override { ReleaseMemory(); }

    /// Reads one mesh record and builds the mesh; the tile form moves it by
    /// tileX * 60000 along X and -tileZ * 60000 along Z. A record with no
    /// vertex gives LOAD_NO_VERTICES; one with a negative group count or size,
    /// more than 65535 triangles, a vertex index past the vertices or too few
    /// bytes gives LOAD_BAD_RECORD. Counts are checked before anything is sized.
    /// With a budget, the grid's cells and entries are taken from it; a grid
    /// past what is left gives LOAD_PAST_GRID_BUDGET before it is built.
    int loadFromFile(CLevelFileReader& file);
    int loadFromFile(CLevelFileReader& file, int tileX, int tileZ, SCollisionGridBudget* budget = nullptr);
    void ReleaseMemory();

    void SetSize(float, float, float) override {}
    void UpdateAABB() override;
    float GetSizeZ() const override { return m_vAABBMax.Z - m_vAABBMin.Z; }
    float GetSizeX() const override { return m_vAABBMax.X - m_vAABBMin.X; }
    float GetSizeY() const override { return m_vAABBMax.Y - m_vAABBMin.Y; }
    /// The highest triangle under the segment's start within its vertical span.
    bool IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                    _TavrixIntersect_Info* info) const override;
    /// The nearest triangle along the segment; each triangle tested once.
    bool IsIntersectSegment(const _TavrixIntersect_Segment& segment, float& distance,
                            _TavrixIntersect_Info* info) const override;
    bool IsPointInThis(const zoz::core::vector3df& point) const override { return AABB_IntersectPoint(point); }
    void Render() const override;
    using CTavrixPhysicsGeom::SetRotationY;
    virtual void SetRotationY(int) {}

    /// Highest surface h at (x, z) with low < h <= high, or -40000; kind gets
    /// the triangle's group when one is accepted and kind is not null.
    float GetHeight(float x, float z, float low, float high, int* kind) const;
    /// The same, also writing the accepted triangle's normal.
    float GetHeight(float x, float z, float low, float high, int* kind, zoz::core::vector3df* normal) const;

    /// Moves on the ground toward the column (tx, tz): 1 moved there, 2 slid
    /// along a blocking edge (or blocked by one with no ground beside it), 0
    /// no blocking edge crossed.
    int MoveSlide_OnGround(float& x, float& y, float& z, float tx, float tz, float climb, float drop,
                           int* kind) const;
    int MoveSlide_InAir(float& x, float& y, float& z, float tx, float tz, float climb, float drop,
                        int* kind) const;

    /// Cell number of a point, clamped to the grid; -1 when the mesh has none.
    int CellOf(float x, float z) const;

    std::vector<zoz::core::vector3df> m_pVertices;
    std::vector<int> m_pGroupTriangleCounts;
    int m_nTriangleCount = 0;
    /// Visit stamps, one per triangle: a triangle listed in several cells is
    /// tested once per segment test.
    mutable std::vector<uint32_t> m_pVisited;
    std::vector<MeshTriangle> m_pTriangles;
    std::vector<TavrixPhysics_MeshBlock> m_pCells;
    int m_nGroupCount = 0;
    int m_nMinX = 0, m_nMinZ = 0, m_nMaxX = 0, m_nMaxZ = 0;
    int m_nCellCount = 0, m_nCellsX = 0, m_nCellsZ = 0;
    int m_nGridOriginX = 0, m_nGridOriginZ = 0, m_nGridExtentX = 0, m_nGridExtentZ = 0;

private:
    float BestHeight(float x, float z, float low, float high, int* kind, zoz::core::vector3df* normal) const;
    int Slide(float& x, float& y, float& z, float tx, float tz, float climb, float drop, int* kind,
              bool inAir) const;
    int CellCoordinate(float value, int origin, int count) const;
    void Triangle(int t, const zoz::core::vector3df* out[3]) const;

    mutable uint32_t m_nVisitStamp = 0;
};
