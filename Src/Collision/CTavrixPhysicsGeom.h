#pragma once

// The bodies of a stage's collision world: boxes turned about the vertical
// axis, vertical cylinders and (in CTavrixPhysicsMesh.h) the stage's static
// triangle meshes. Each body answers a point test, a general segment test and
// a downward segment test, and describes what it hit in a _TavrixIntersect_Info.
// Bodies do not move by themselves: their owner writes the position and asks
// for the bounding box to be refreshed. Angles of bodies are degrees.

#include "vector3d.h"

class CActorBase;
class CTavrixPhysicsGeom;
class CTavrixPhysicsMesh;

/// The segment handed to the body tests.
struct _TavrixIntersect_Segment {
    zoz::core::vector3df start;
    zoz::core::vector3df end;
    float length = 0.0f;
    /// Unit direction from start to end.
    zoz::core::vector3df dir;
    zoz::core::vector3df boxMin;
    zoz::core::vector3df boxMax;

    /// Length, direction and box from the two ends.
    void Set(const zoz::core::vector3df& from, const zoz::core::vector3df& to);
};

struct _TavrixIntersect_Ray {
    zoz::core::vector3df start;
    zoz::core::vector3df end;
    zoz::core::vector3df dir;
};

/// The result record of every collision query.
struct _TavrixIntersect_Info {
    /// Hit point of the answer.
    zoz::core::vector3df point;
    /// Surface normal at the latest hit.
    zoz::core::vector3df normal;
    CTavrixPhysicsGeom* hitGeom = nullptr;
    /// Latest box or cylinder hit.
    CTavrixPhysicsGeom* actorGeom = nullptr;
    /// Owner of the latest hit body; null for stage bodies.
    CActorBase* owner = nullptr;
    zoz::core::vector3df actorNormal;
    zoz::core::vector3df actorPoint;
    /// Latest mesh hit.
    CTavrixPhysicsMesh* levelGeom = nullptr;
    zoz::core::vector3df levelPoint;
    zoz::core::vector3df levelNormal;
    /// Ground kind (triangle group) of the latest mesh hit.
    int kind = -1;

    /// Everything 0, kind included (what the downward queries start from).
    void Clear();
};

class CTavrixPhysicsGeom {
public:
    enum { TYPE_BOX = 3, TYPE_CYLINDER = 4, TYPE_MESH = 7 };
    /// Flag bits that replace the rotation by a fixed half turn or quarter turn.
    enum { FLAG_HALF_TURN = 1 << 16, FLAG_QUARTER_TURN = 1 << 17 };

    CTavrixPhysicsGeom() = default;
    virtual ~CTavrixPhysicsGeom() = default;
    CTavrixPhysicsGeom(const CTavrixPhysicsGeom&) = delete;
    CTavrixPhysicsGeom& operator=(const CTavrixPhysicsGeom&) = delete;

    /// Stores degrees + 90 and its cosine and sine; the box is not refreshed.
    virtual void SetRotationY(float degrees);
    virtual void SetRotationX(float) {}
    virtual void SetSize(float a, float b, float c) = 0;
    virtual void UpdateAABB() = 0;
    virtual float GetSizeZ() const = 0;
    virtual float GetSizeX() const = 0;
    virtual float GetSizeY() const = 0;
    virtual int GetGeomCoverCount(int) { return 0; }
    virtual void GetGeomCovers(zoz::core::vector3df*, int, int) {}
    /// Downward test; distance is measured from the segment's start.
    virtual bool IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                            _TavrixIntersect_Info* info) const = 0;
    virtual bool IsIntersectSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                    _TavrixIntersect_Info* info) const = 0;
    virtual bool IsPointInThis(const zoz::core::vector3df& point) const = 0;
    virtual bool IsIntersectPhysicsGeom(const CTavrixPhysicsGeom&, _TavrixIntersect_Info*) const { return false; }
    virtual bool IsIntersectSphere(const zoz::core::vector3df&, float, const zoz::core::vector3df&,
                                   _TavrixIntersect_Info*) const
    {
        return false;
    }
    /// Draws the body's outline as 3D lines (a drawing aid).
    virtual void Render() const {}
    virtual void Move(int&, int&, int&, int, int, int) {}

    /// Inside the world box, bounds included.
    bool AABB_IntersectPoint(const zoz::core::vector3df& point) const;
    /// The segment's box overlaps the world box; touching counts.
    bool AABB_IntersectSegment(const _TavrixIntersect_Segment& segment) const;
    void WorldToLocal(const zoz::core::vector3df& world, zoz::core::vector3df& local) const;
    void LocalToWorld(const zoz::core::vector3df& local, zoz::core::vector3df& world) const;
    void TransformSegmentToLocalCoordinateSystem(const _TavrixIntersect_Segment& segment,
                                                 _TavrixIntersect_Segment& local) const;

    /// Height y of the upward-facing triangle at (x, z); triangles whose
    /// normal points down are never hit.
    static bool IsVerticalRayIntersectTriangle(const zoz::core::vector3df* const* triangle, float x, float z,
                                               float& y);
    /// Whether the segments (x1, z1)-(x2, z2) and (x3, z3)-(x4, z4) meet; ends count.
    static bool IsLineIntersectLine(float x1, float z1, float x2, float z2, float x3, float z3, float x4, float z4);
    static bool IsRayIntersectTriangle(const _TavrixIntersect_Ray& ray, const zoz::core::vector3df* const* triangle,
                                       float& distance, zoz::core::vector3df* point);

    /// First sub-body of a chain registered and removed together.
    CTavrixPhysicsGeom* m_pNext = nullptr;
    CActorBase* m_pOwner = nullptr;
    /// Centre of a box or cylinder; 0 for meshes.
    zoz::core::vector3df m_vPosition;
    /// The angle last given to SetRotationY plus 90, in degrees.
    float m_fRotationY = 0.0f;
    float m_fScale = 1.0f;
    /// Low byte: collision categories.
    int m_nFlags = 0;
    float m_fCosY = 1.0f;
    float m_fSinY = 0.0f;
    zoz::core::vector3df m_vAABBMin{-1.0f, -1.0f, -1.0f};
    zoz::core::vector3df m_vAABBMax{1.0f, 1.0f, 1.0f};
    int m_nType = 0;
    unsigned char m_bEnabled = 1;

protected:
    /// Turns an offset from the position into the local frame, or back.
    void RotateToLocal(const zoz::core::vector3df& d, zoz::core::vector3df& local, bool truncate) const;
    void RotateToWorld(const zoz::core::vector3df& local, zoz::core::vector3df& d) const;
};

class CTavrixPhysicsBox : public CTavrixPhysicsGeom {
public:
    CTavrixPhysicsBox() { m_nType = TYPE_BOX; }

    /// Half-sizes along local X, Y and local Z; a box within 2 degrees of a
    /// multiple of 90 is held in the frame of angle 0 with its horizontal
    /// sizes arranged along the world axes.
    void SetSize(float x, float y, float z) override;
    void UpdateAABB() override;
    float GetSizeZ() const override { return m_fHalfZ; }
    float GetSizeX() const override { return m_fHalfX; }
    float GetSizeY() const override { return m_fHalfY; }
    /// Top face only, for a segment starting at or above it.
    bool IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                    _TavrixIntersect_Info* info) const override;
    /// Slab test of the four side faces and the top; never the bottom.
    bool IsIntersectSegment(const _TavrixIntersect_Segment& segment, float& distance,
                            _TavrixIntersect_Info* info) const override;
    bool IsPointInThis(const zoz::core::vector3df& point) const override;
    void Render() const override;

    float m_fHalfX = 0.0f;
    float m_fHalfZ = 0.0f;
    float m_fHalfY = 0.0f;

private:
    bool LocalSegmentOutside(const _TavrixIntersect_Segment& local) const;
};

class CTavrixPhysicsCylinder : public CTavrixPhysicsGeom {
public:
    CTavrixPhysicsCylinder() { m_nType = TYPE_CYLINDER; }

    /// Radius and half-height; the third size is ignored and the rotation reset.
    void SetSize(float radius, float halfHeight, float) override;
    void UpdateAABB() override;
    float GetSizeZ() const override { return m_fRadius; }
    float GetSizeX() const override { return m_fRadius; }
    float GetSizeY() const override { return m_fHalfHeight; }
    /// Top disc, for a segment starting above it.
    bool IsIntersectVerticalSegment(const _TavrixIntersect_Segment& segment, float& distance,
                                    _TavrixIntersect_Info* info) const override;
    /// Side wall first, then the top disc.
    bool IsIntersectSegment(const _TavrixIntersect_Segment& segment, float& distance,
                            _TavrixIntersect_Info* info) const override;
    bool IsPointInThis(const zoz::core::vector3df& point) const override;
    void Render() const override;

    float m_fRadius = 0.0f;
    float m_fHalfHeight = 0.0f;

private:
    bool HitTop(const _TavrixIntersect_Segment& segment, float& distance, _TavrixIntersect_Info* info) const;
};
