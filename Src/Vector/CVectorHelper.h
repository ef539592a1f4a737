#pragma once

// Direction, angle and distance helpers of the gameplay code.
//
// Angles are 16-bit: 65536 units to the turn, heading a pointing along
// (sin a, 0, -cos a), so 0 faces -z and 16384 faces +x. Atan2i works in 4096
// units to the turn; RadiusFromCoofdinate answers in radians.

#include "vector3d.h"

/// atan2(b, a) in 4096 units per turn, 0 to 4095, looked up by octant.
/// Intermediates are 64-bit, so any pair of ints is answered.
int Atan2i(int a, int b);

/// The sine table: entry i is 4096 * sin(2 pi i / 4096), rounded; the cosine
/// of index i is entry (i + 1024) & 4095.
const short* GetSinTable();
/// atan(i / 512) scaled so that a quarter turn is 256, capped at 255 (513 entries).
const unsigned char* GetAtanTable();

class CVectorHelper {
public:
    /// b - a wrapped into [-32768, 32768].
    static int DegreeDiff(int a, int b);
    /// One of 16 directions to a 16-bit angle.
    static int DegreeFromDir(int index);
    /// The 16-bit angle whose direction is (x, z); 0 for the zero vector.
    static int DegreeFromCoordinate(float x, float z);
    /// (len sin a, 0, -len cos a) through the sine table.
    static zoz::core::vector3df Vec3FromDegreeAndLen(float len, int angle);
    /// (x, 0, z) scaled to len, with x truncated to a whole number in the
    /// length; the zero vector when that length is 0.
    static zoz::core::vector3df Vec3FromCoordinateAndLen(float len, float x, float z);
    /// sqrt(a^2 + b^2) with a^2 taken as a whole number.
    static float Distance(int a, float b);
    static float Distance(float x, float y, float z);
    /// Angle of (a, b) from +a towards +b, in radians in [0, 2 pi).
    static float RadiusFromCoofdinate(float a, float b);
    /// The foot of p on the line through a and b.
    static zoz::core::vector3df GetShadowPosition(const zoz::core::vector3df* p, const zoz::core::vector3df* a,
                                                  const zoz::core::vector3df* b);
    /// 0 when p lies between a and b along a->b, -1 before a, 1 beyond b.
    static int CheckPositionAtLeftOrRight(const zoz::core::vector3df* p, const zoz::core::vector3df* a,
                                          const zoz::core::vector3df* b);
};

/// Hermite cubic through P0 and P1 with tangents T0 and T1, at u in [0, 1].
zoz::core::vector3df GetPositionOnCubic(const zoz::core::vector3df& P0, const zoz::core::vector3df& T0,
                                        const zoz::core::vector3df& P1, const zoz::core::vector3df& T1, float u);

/// A cubic Hermite spline through up to 255 points, built one point at a
/// time: the oldest point is dropped when a full spline takes another.
class RNS {
public:
    enum { MAX_NODES = 255, NODE_SLOTS = 256 };

    struct Node {
        zoz::core::vector3df position;
        /// Unit tangent once the spline is built.
        zoz::core::vector3df tangent;
        /// Distance from this node to the next.
        float segmentLength = 0.0f;
        /// Sum of the segment lengths before this node.
        float runningLength = 0.0f;
    };

    RNS();
    ~RNS() {}

    /// Forgets the nodes; the lengths restart with the next first node.
    void Init() { m_nNodeCount = 0; }
    /// Appends p; true when a full spline dropped its oldest node for it.
    bool AddNode(const zoz::core::vector3df& p);
    /// Computes the tangents from node first on (callers pass 1).
    void BuildSpline(int first);
    /// The point at t in [0, 1] along segment (segment, segment + 1).
    zoz::core::vector3df GetPosition(int segment, int unused, float t) const;

    float m_fTotalLength = 0.0f;
    int m_nNodeCount = 0;
    Node m_Nodes[NODE_SLOTS];
};
