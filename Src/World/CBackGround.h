#pragma once

#include "vector3d.h"

class CActorBase;
class CActorsManager;
class CAIManager;
class CGameCamera;
class CGameObjectManager;
class CTavrixPhysics;
struct _CameraRouteNode;
struct _TavrixIntersect_Info;

namespace zoz {
namespace scene {
class ILightSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace zoz

/// One numbered part of the stage scene, shown while the camera's route needs it.
struct _BGSegmentNode {
    zoz::scene::ISceneNode* node = nullptr;
    int index = 0;
    /// Centre of the segment's first mesh's bounding box.
    zoz::core::vector3df centre;
    /// Raised by the camera for segments near its visible route nodes.
    int visibleCount = 0;
    /// Per camera route, the route node nearest to the centre.
    _CameraRouteNode* routeNodes[3] = {nullptr, nullptr, nullptr};
    int shown = 0;
    _BGSegmentNode* next = nullptr;
    _BGSegmentNode* prev = nullptr;
};

/// The stage's static world: its scene and sky, split into segments that are
/// drawn only while the camera's route needs them, and its collision world,
/// through which every actor reaches the ground and the walls.
class CBackGround {
public:
    CBackGround() = default;
    ~CBackGround();
    CBackGround(const CBackGround&) = delete;
    CBackGround& operator=(const CBackGround&) = delete;

    /// Links set by the AI manager.
    void SetLinks(CAIManager* ai, CActorsManager* actors, CGameCamera* camera, CGameObjectManager* database);

    /// Loads the stage's scene, sky, light and collision; always 0.
    int LoadBackGroundFromGameObjectManager(int stage);
    void LoadCollideInfo(int stage);
    void InitializeAll();
    void Update();
    void Render() {}
    void UpdateForCameraClip();
    void ClearBackGroundVisible();
    /// The segment whose centre is nearest to the position; the limit has no
    /// effect. Null when there are no segments.
    _BGSegmentNode* FindNearestBGSegmentNode(const zoz::core::vector3df& position, float limit) const;
    void SetUpFog();
    void SetUpFog(zoz::scene::ISceneNode* node, int on);
    void SetAIFPSMode(int mode);
    void SetupBGSegmentList();
    /// Appends the segment at the end of the list.
    void AddNodeToBGSegmentList(_BGSegmentNode* segment);
    /// The first Collada mesh node of the subtree, depth first; null when none.
    static zoz::scene::ISceneNode* FindMeshNode(zoz::scene::ISceneNode* node);
    void OptimizeHierarchy(zoz::scene::ISceneNode* node, int crystal, int fog);
    void SetupLightMapAll(int stage);
    void SetupLightMap(zoz::scene::ISceneNode* node, int slot);
    /// Light-map slot of segment n of a stage; -1 for none.
    static int LightMapSlot(int stage, int segment);
    void ReleaseBackGround();

    // Ground and wall queries, forwarded to the collision world with their
    // arguments as they stand; without one there is no ground and a move
    // goes through unchanged.
    bool GetHeight(float x, float z, float top, float* height, CActorBase* actor, int* kind,
                   zoz::core::vector3df* normal, int, _TavrixIntersect_Info* info = nullptr) const;
    bool GetHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                            _TavrixIntersect_Info* info) const;
    bool GetHeightWithActor(float x, float z, float top, float bottom, float* height, CActorBase* actor, int,
                            _TavrixIntersect_Info* info) const;
    bool GetInitiaHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                                  _TavrixIntersect_Info* info) const;
    int MoveWithSpeed(zoz::core::vector3df& position, zoz::core::vector3df speed, CActorBase* actor, int flag,
                      _TavrixIntersect_Info* info, int* kind, zoz::core::vector3df* normal) const;

    CActorsManager* m_pActorsManager = nullptr;
    CGameCamera* m_pGameCamera = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    CAIManager* m_pAIManager = nullptr;
    zoz::video::IVideoDriver* m_pDriver = nullptr;
    zoz::scene::ISceneManager* m_pSceneManager = nullptr;
    CTavrixPhysics* m_pPhysics = nullptr;
    zoz::video::ITexture* m_pLightMaps[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    _BGSegmentNode* m_pSegments = nullptr;
    int m_nStage = 0;
    zoz::scene::ISceneNode* m_pSkyNode = nullptr;
    zoz::scene::ILightSceneNode* m_pLightNode = nullptr;
    zoz::scene::ISceneNode* m_pSceneNode = nullptr;

private:
    void releaseSegments();
    int aiMode() const;
};
