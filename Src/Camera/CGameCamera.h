#pragma once

#include "quaternion.h"
#include "vector3d.h"

#include <vector>

class CActorBase;
class CActor_Hero;
class CActorsManager;
class CAIManager;
class CBackGround;
class CGameObjectManager;
class CGameObject_WayPoint;
struct _BGSegmentNode;

namespace zoz {
namespace scene {
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
} // namespace zoz

enum CAMERAMODE {
    CAMERAMODE_NORMAL = 0,
    CAMERAMODE_SIDEVIEW = 1,
    CAMERAMODE_CINEMATIC = 2,
    CAMERAMODE_BATTLEZONE = 3,
    CAMERAMODE_REVERSEVIEW = 4,
    CAMERAMODE_BALANCE = 5,
    CAMERAMODE_CART = 6,
    CAMERAMODE_FLY = 7,
    CAMERAMODE_CIRCLE = 8,
    CAMERAMODE_CIRCLE2 = 9,
    CAMERAMODE_HOLDMIRROR = 10,
};

/// Camera flags of a way point on a camera route.
enum {
    CAMERA_WP_SIDEVIEW = 0x1,
    CAMERA_WP_KEEP_HEIGHT = 0x2,
    CAMERA_WP_WIDE = 0x4,
    CAMERA_WP_REVERSE = 0x8,
    CAMERA_WP_NO_LEAN = 0x10,
    CAMERA_WP_BALANCE = 0x20,
    CAMERA_WP_SHORT_AHEAD = 0x40,
    CAMERA_WP_RAIL = 0x80,
    CAMERA_WP_CIRCLE = 0x100,
    CAMERA_WP_KEEP_TURN_DISTANCE = 0x200,
};

/// One way point taken into a camera route.
struct _CameraRouteNode {
    zoz::core::vector3df position;
    int flags = 0;
    /// Number over all routes, in creation order.
    int index = 0;
    /// 1 when the way point's name begins with "CP".
    int checkpoint = 0;
    /// Set the first time the camera passes the node forward; the status
    /// save keeps it as a signed four-bit value.
    int checkpointReached = 0;
    /// 0 the main route, 1 or 2 a branch.
    int routeIndex = 0;
    int* visible = nullptr;
    float lengthToNext = 0.0f;
    zoz::core::vector3df dirToNext;
    float lengthToBranch = 0.0f;
    zoz::core::vector3df dirToBranch;
    _BGSegmentNode* bgSegment = nullptr;
    CGameObject_WayPoint* wayPoint = nullptr;
    _CameraRouteNode* prev = nullptr;
    /// On the main node where a branch rejoins: the branch's last node.
    _CameraRouteNode* branchEnd = nullptr;
    _CameraRouteNode* next = nullptr;
    /// On the main node where a branch leaves: the branch's first node.
    _CameraRouteNode* branchStart = nullptr;
};

struct _CameraWayPointRoute {
    CGameObject_WayPoint* start = nullptr;
    int count = 0;
    _CameraRouteNode* first = nullptr;
};

/// The stage's gameplay camera: follows the hero along the camera routes of
/// the level database and places the engine's camera node every frame.
class CGameCamera {
public:
    using RouteNode = _CameraRouteNode;

    /// Nodes a route takes at most; a longer chain of way points is cut
    /// there. Stages' routes have tens of nodes; the cap bounds what each
    /// frame's look-ups along a route cost.
    static constexpr int MAX_ROUTE_NODES = 4096;

    CGameCamera();
    ~CGameCamera();
    CGameCamera(const CGameCamera&) = delete;
    CGameCamera& operator=(const CGameCamera&) = delete;

    /// Links set by the AI manager.
    void SetLinks(CAIManager* ai, CActorsManager* actors, CBackGround* background, CGameObjectManager* database);

    void AddCameraSceneNode();
    void Initialize();
    void LoadWP();
    void ConnectWP2BGSegment();
    void SetTargetActor(CActor_Hero* hero);
    void SetCameraModeByCurrentNode();
    void InitBackDis();

    void UpdateCamera();
    void UpdateCamera_Normal();
    void UpdateCamera_SideView();
    void UpdateCamera_Cinematic();
    void UpdateCamera_BattleZone();
    void UpdateCamera_ReverseView();
    void UpdateCamera_Balance();
    void UpdateCamera_Cart();
    void UpdateCamera_Fly();
    void UpdateCamera_Circle();
    void UpdataCamera_HoldMirror();
    void UpdataCamera_Spcial();

    void SetCameraMode(int mode);
    void CheckNeedChangeCameraMode();
    void FindNextWP();
    void FindPrevWP();
    void StickCameraDirToWPDir(int snap);
    void GetAheadPositionInWP();
    float GetFarClipDistance();
    void GetFarClipWP();
    bool IsActorInView(CActorBase* actor) const;
    int IsBGSegmentInView(const _BGSegmentNode* segment) const;
    RouteNode* FindNearestNodeFromRoute(const zoz::core::vector3df& position, float maximum, int route) const;
    RouteNode* GetCameraWayPointByIndex(int index);
    int GetCameraRouteNodeCount() const { return (int)m_RouteNodes.size(); }
    void InterpolateEyePositionToTarget(int snap, int unclamped);
    void UpdateFocusMode();
    void SetFocusPosition(const zoz::core::vector3df* point, float distance);
    void SetFocusActor(CActorBase* actor, float distance);
    void EnableZoom(int on, int pulse);
    void EnableFOVAnimation(int kind);
    void UpdateHeroOffsetInSideView();
    void RespawnAtCP();
    void UpdateWPInCinematic();
    /// Arms the swing that the ridden companion's jump starts.
    void StartSpecialSwing();

    void StartCameraCinematic();
    void EndCameracinematic();
    void SetCameraCinematicPos(const zoz::core::vector3df& p);
    void SetCameraCinematicLookAt(const zoz::core::vector3df& p);
    void SetCameraCinematicFov(float degrees);
    /// Roll in degrees.
    void SetCameraCinematicRoateZ(float degrees);
    float GetCameraCinematicRotateZ() const;
    /// Eye velocity, look-at velocity and roll velocity in degrees.
    void SetCameraCinematicSpeed(float* speed) { m_pCinematicSpeed = speed; }
    void SetCameraTargetActor(CActorBase* actor);
    void SetCameraFollowActor(CActorBase* actor);
    zoz::core::vector3df GetCameraCinematicPos() const { return m_vPosition; }
    zoz::core::vector3df GetCameraCinematicTarget() const { return m_vLookAt; }
    void SetLoadSceneInCinematic(int value);
    zoz::core::vector3df GetCameraCurView() const;
    zoz::core::quaternion GetRationByBillboard(const zoz::core::vector3df& p) const;
    zoz::core::quaternion GetCameraRationYFromInit() const;

    // Links.
    CActorsManager* m_pActorsManager = nullptr;
    CBackGround* m_pBackGround = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    CAIManager* m_pAIManager = nullptr;
    zoz::scene::ISceneManager* m_pSceneManager = nullptr;

    // Scene-change freeze (the hero ignores input while it is set).
    zoz::core::vector3df m_vFreezeEye;
    zoz::core::vector3df m_vFreezeLookAt;
    int m_nLoadSceneInCinematic = 0;

    // Focus: kind 0 none, 1 a fixed point, 2 an actor.
    float m_fFocusDistance = 0.0f;
    float m_fFocusWeight = 1.0f;
    int m_nFocusKind = 0;
    CActorBase* m_pFocusActor = nullptr;
    zoz::core::vector3df m_vFocusPoint;

    // Zoom: kind 0 none, 1 held, 2 pulse.
    int m_nZoomKind = 0;
    int m_nZoomCounter = 0;
    float m_fZoomFactor = 1.0f;

    zoz::core::vector3df m_vSmoothEye;
    zoz::core::vector3df m_vSmoothLookAt;
    zoz::core::vector3df m_vFinalLookAt;
    zoz::core::vector3df m_vFinalEye;
    zoz::core::vector3df m_vDesiredEye;
    zoz::core::vector3df m_vDesiredLookAt;
    zoz::core::vector3df m_vZoomAnchor;

    int m_nModeFrames = 0;

    int m_nFOVAnimation = 0;
    float m_fFOV = 0.785398163f;
    float m_fFOVProgress = 0.0f;
    float m_fFOVStep = 0.0f;

    int m_nRouteCount = 0;
    _CameraWayPointRoute m_Routes[3];
    /// Every node of the three routes, by index; linked with pointers.
    std::vector<RouteNode> m_RouteNodes;
    std::vector<int> m_Visible;

    int m_nRouteYaw = 0;
    zoz::core::vector3df m_vSegmentDir;
    RouteNode* m_pCurNode = nullptr;
    RouteNode* m_pNextNode = nullptr;
    RouteNode* m_pSideViewBoundary = nullptr;
    RouteNode* m_pAheadNode = nullptr;
    float m_fAheadDistance = 5000.0f;
    zoz::core::vector3df m_vFocus;
    /// Index of the last checkpoint node reached; -1 for the route start.
    int m_nLastCheckpoint = -1;
    RouteNode* m_pFarthestVisible = nullptr;
    float m_fFarClip = 0.0f;

    int m_nMode = CAMERAMODE_NORMAL;
    int m_nPrevMode = CAMERAMODE_NORMAL;

    zoz::scene::ICameraSceneNode* m_pCameraNode = nullptr;
    zoz::scene::ICameraSceneNode* m_pDebugCamera = nullptr;

    CActorBase* m_pBattleTarget = nullptr;
    CActor_Hero* m_pHero = nullptr;
    CActorBase* m_pTargetActor = nullptr;
    CActorBase* m_pFollowActor = nullptr;
    zoz::core::vector3df m_vFollowOffset;

    int m_nRailBlend = 100;
    int m_nRailBlendTarget = 100;
    zoz::core::vector3df m_vHeroStart;

    float m_fSideOffset = 0.0f;
    float m_fSideOffsetTarget = 0.0f;
    zoz::core::vector3df m_vSideOffset;

    float m_fBackDistance = 1300.0f;

    zoz::core::vector3df m_vAheadPoint;
    zoz::core::vector3df m_vTargetDir;
    zoz::core::vector3df m_vCameraDir;
    int m_nCameraYaw = 0;

    bool m_bCinematicPaused = false;
    /// A cinematic's timed eye or look-at move runs with the velocities below.
    bool m_bTimedMove = false;
    zoz::core::vector3df m_vTimedEye;
    zoz::core::vector3df m_vTimedLookAt;

    /// Written by the effects' screen shake.
    zoz::core::vector3df m_vShake;

    zoz::core::vector3df m_vInitDir;
    bool m_bInitDirRecorded = false;

    float* m_pCinematicSpeed = nullptr;

    bool m_bSwing = false;
    int m_nSwingAngle = 90;
    int m_nSwingTime = 250;
    int m_nHoldTime = 1000;
    unsigned m_nSwingStart = 0;

    /// Where the camera node is and what it looks at, with its up vector,
    /// roll in degrees and field of view; kept also without a scene.
    zoz::core::vector3df m_vPosition;
    zoz::core::vector3df m_vLookAt;
    zoz::core::vector3df m_vUp{0.0f, 1.0f, 0.0f};
    float m_fRoll = 0.0f;

private:
    void clearRoutes();
    void placeNode(const zoz::core::vector3df& eye, const zoz::core::vector3df& lookAt);
    void setUp(const zoz::core::vector3df& up);
    float frameFactor() const;
    int movementSign() const;
    void stepByMovement();
    void approach(float wanted);
    void backDistanceWhileRunning(int mode);
    void verticalLift(float& eyeLift, float& lookLift) const;
    void railBlend(float& x, float& z);
    void compose(float x, float z, float top, float base);
    void markVisible(RouteNode* node);
    void refindCurrentNode();
    void passCheckpoint(RouteNode* node);
    void enterNormal();
    void segmentDirection();
};
