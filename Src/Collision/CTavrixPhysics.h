#pragma once

// The collision world of one stage: the static triangle meshes and placed
// bodies of the stage collision file, and the boxes and cylinders actors
// register while the stage runs. It answers height queries, segment tests
// and collide-and-slide moves; there is no dynamics. The background owns it.
//
// The stage collision file (little-endian, signed 16-bit values unless
// said): a mesh count and mesh records, then a body count and 16-byte body
// records. A stored triple (a, b, c) is the engine point (a, c, -b).

#include "CTavrixPhysicsMesh.h"

#include <cstddef>
#include <vector>

class CBackGround;
class CNDSFile;

class CTavrixPhysics {
public:
    /// LoadPhysics results.
    enum { LOAD_OK = 0, LOAD_NO_MESH_BODY = -4, LOAD_BAD_MESH = -5 };
    /// Start of every downward search and the answer "no ground".
    static constexpr float NO_GROUND = -40000.0f;
    /// Category byte of level meshes and of most actor bodies.
    enum { LEVEL_MESH_FLAGS = 0x43 };

    explicit CTavrixPhysics(CBackGround* owner);
    ~CTavrixPhysics();
    CTavrixPhysics(const CTavrixPhysics&) = delete;
    CTavrixPhysics& operator=(const CTavrixPhysics&) = delete;

    /// A new box (3), cylinder (4) or mesh (7); null for any other type.
    static CTavrixPhysicsGeom* NewOnePhysicsGeom(int type);
    /// Creates a body, places, turns and sizes it, and registers it with its
    /// chain. Null (and nothing registered) for an unknown type. The caller
    /// sets owner, categories and scale.
    CTavrixPhysicsGeom* AddOnePhysicsGeom(const zoz::core::vector3df& position, float rotationY, int type,
                                          float sizeA, float sizeB, float sizeC);
    /// Appends a body that is not listed, with the bodies of its chain, at
    /// the end; a body already listed stays where it is.
    void RegisterGeom(CTavrixPhysicsGeom* body);
    /// Unlists the body and its chain, deleting them when deleteIt is set.
    /// A body that is not listed, or a level mesh, is left alone.
    void UnRegisterGeom(CTavrixPhysicsGeom* body, bool deleteIt);

    /// Reads one collision file from the stream's current position; the tile
    /// form moves its meshes by (tileX * 60000, -tileZ * 60000) in X and Z.
    int LoadPhysics(CNDSFile* file);
    int LoadPhysics(CNDSFile* file, int tileX, int tileZ);
    int LoadPhysicsFromMemory(const unsigned char* data, size_t size, int tileX, int tileZ,
                              const char* fileName = "Stage.PHY");

    /// The tile of section file j (1 to 9) of a stage made of sections
    /// (stages 6, 9 and 15); false for any other stage or number. Entry 0 is
    /// the main file at (0, 0).
    static bool GetSectionTile(int stage, int section, int& tileX, int& tileZ);

    /// Highest level-mesh surface at (x, z) not above top.
    bool GetHeight(float x, float z, float top, float* height, CActorBase* actor, int* kind,
                   zoz::core::vector3df* normal, int) const;
    /// Highest surface below top over every body that counts for actor.
    bool GetHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                            _TavrixIntersect_Info* info) const;
    /// The same; the search always runs down to -40000 whatever bottom says.
    bool GetHeightWithActor(float x, float z, float top, float bottom, float* height, CActorBase* actor, int,
                            _TavrixIntersect_Info* info) const;
    /// Over every body, active or not, with the general segment tests: used
    /// to place actors at start.
    bool GetInitiaHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                                  _TavrixIntersect_Info* info) const;

    /// Nearest hit along the segment; the end is pulled in at each hit.
    bool _IntersectTestLine(bool meshesOnly, const zoz::core::vector3df& start, const zoz::core::vector3df& end,
                            int include, int exclude, CActorBase* actor, _TavrixIntersect_Info* info) const;
    /// First box or cylinder (list order) the segment hits.
    bool _IntersectActorsTestLine(const zoz::core::vector3df& start, const zoz::core::vector3df& end, int, int,
                                  CActorBase* actor, _TavrixIntersect_Info* info) const;
    /// First level mesh (load order) the segment hits.
    bool _IntersectGroundTestLine(const zoz::core::vector3df& start, const zoz::core::vector3df& end, int, int,
                                  CActorBase* actor, _TavrixIntersect_Info* info) const;
    bool _IntersectVerticalTestLine(bool meshesOnly, float x, float z, float top, float bottom, float*,
                                    CActorBase* actor, int, _TavrixIntersect_Info* info) const;
    bool _IntersectVerticalTestLineAll(bool meshesOnly, float x, float z, float top, float bottom, float*,
                                       CActorBase* actor, int, _TavrixIntersect_Info* info) const;
    /// Casts straight down from (x, top, z) through the meshes (or every
    /// body), shortening the cast at each hit; verticalTest uses the bodies'
    /// vertical-segment test and records where an actor body was hit.
    bool CastDown(bool meshesOnly, bool verticalTest, float x, float z, float top, CActorBase* actor,
                  _TavrixIntersect_Info* info) const;

    /// Collide-and-slide: moves position by delta, tested 40 units above the
    /// feet. 0 moved (or stayed without a block), 2 blocked or slid.
    int Move(zoz::core::vector3df& position, const zoz::core::vector3df& delta, CActorBase* actor, int* kind,
             zoz::core::vector3df* normal, _TavrixIntersect_Info* info, bool onGround, float climb, float drop) const;

    CBackGround* m_pBackGround;
    std::vector<CTavrixPhysicsGeom*> m_GeomList;
    int m_nGeomCount = 0;
    std::vector<CTavrixPhysicsMesh*> m_MeshList;

private:
    void AppendChain(CTavrixPhysicsGeom* body);
    bool IsListed(const CTavrixPhysicsGeom* body) const;
    bool IsLevelMesh(const CTavrixPhysicsGeom* body) const;
    bool BestGround(float x, float z, float top, float* height, int* kind, zoz::core::vector3df* normal) const;
    /// Whether the segment crosses a wall or overhang of the stage meshes (a
    /// triangle whose normal is not turned upward); floors do not count.
    bool CrossesWall(const zoz::core::vector3df& start, const zoz::core::vector3df& end) const;
};

/// The record Move uses when its caller passes none.
extern _TavrixIntersect_Info g_intersect_info;
