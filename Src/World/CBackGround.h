#pragma once

#include "vector3d.h"

struct _CameraRouteNode;

namespace zoz {
namespace scene {
class ISceneNode;
} // namespace scene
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

/// The stage's static world: its scene split into segments and its collision.
class CBackGround {
public:
    CBackGround() = default;
    ~CBackGround();
    CBackGround(const CBackGround&) = delete;
    CBackGround& operator=(const CBackGround&) = delete;

    /// Every segment's visibility counter back to 0.
    void ClearBackGroundVisible();
    /// The segment whose centre is nearest to the position; the limit has no
    /// effect. Null when there are no segments.
    _BGSegmentNode* FindNearestBGSegmentNode(const zoz::core::vector3df& position, float limit) const;
    /// Appends the segment at the end of the list.
    void AddNodeToBGSegmentList(_BGSegmentNode* segment);
    void ReleaseSegments();

    _BGSegmentNode* m_pSegments = nullptr;
};
