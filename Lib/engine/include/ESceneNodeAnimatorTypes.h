#pragma once

namespace zoz {
namespace scene {

/// What an animator is; returned by ISceneNodeAnimator::getType.
enum ESCENE_NODE_ANIMATOR_TYPE {
    ESNAT_FLY_CIRCLE = 0,
    ESNAT_FLY_STRAIGHT = 1,
    ESNAT_FOLLOW_SPLINE = 2,
    ESNAT_ROTATION = 3,
    ESNAT_TEXTURE = 4,
    ESNAT_DELETION = 5,
    ESNAT_COLLISION_RESPONSE = 6,
    ESNAT_CAMERA_FPS = 7,
    ESNAT_CAMERA_MAYA = 8,
    ESNAT_COUNT = 9,
    ESNAT_UNKNOWN = 10
};

/// Names of the animator types 0 to 8, in order, closed by a null entry.
extern const char* const SceneNodeAnimatorTypeNames[];

} // namespace scene
} // namespace zoz
