#pragma once

// A chain or cable drawn as a three-sided tube through a list of points:
// each point gets a small triangle of corners (a ring) turned across the
// direction from the previous point, and each pair of rings is joined by
// three textured faces. The dynamic chain lays such a tube along a thrown
// curve. Every buffer is a fixed array: building and drawing allocate nothing.

#include "IObject.h"
#include "vector3d.h"

class IActor_AI;

class CObjectChain : public IObject {
public:
    enum {
        MAX_POINTS = 96,
        MAX_RINGS = MAX_POINTS / 3,
        VERTICES_PER_SEGMENT = 18,
        MAX_VERTICES = VERTICES_PER_SEGMENT * (MAX_RINGS - 1),
    };

    /// Draws the built segments; nothing with fewer than two rings.
    void Render() override;
    void Update(int) override {}

    /// Appends a ring around p and, from the second ring on, the segment that
    /// joins it to the previous one; nothing once 32 rings are held.
    void AddPoint(const zoz::core::vector3df& p);
    /// Forgets every ring and segment.
    void Clear();
    /// Rings held.
    int RingCount() const { return m_nPointCount / 3; }

    /// The ring corners, three a ring, in order.
    zoz::core::vector3df m_Points[MAX_POINTS];
    int m_nPointCount = 0;
    zoz::video::S3DVertex m_Vertices[MAX_VERTICES];
    zoz::u16 m_Indices[MAX_VERTICES];
    /// How far a ring's corners stand from its point.
    int m_nRadius = 50;

private:
    void buildSegment(int ring);
};

class CObjectDynamicChain : public CObjectChain {
public:
    CObjectDynamicChain();
    ~CObjectDynamicChain() override;

    void Render() override { CObjectChain::Render(); }
    void Update(int ms) override { CObjectChain::Update(ms); }

    /// Rebuilds the chain along a throw from start towards end (aimed with a
    /// small random spread), sampled every 20 ms for duration ms, and answers
    /// the last sample: the start for a duration under 20 ms, (0, 0, 0) for
    /// one of -20 ms or less. The float is not read.
    zoz::core::vector3df SetDynamicParam(zoz::core::vector3df start, zoz::core::vector3df end, int duration, float);

    /// The throw; owned.
    IActor_AI* m_pFlight = nullptr;
    zoz::core::vector3df m_vStart, m_vEnd;
};
