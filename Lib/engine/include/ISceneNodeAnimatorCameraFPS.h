#pragma once

#include "ISceneNodeAnimator.h"

namespace zoz {

/// One key binding: an action of a camera control and the key code for it.
struct SKeyMap
{
    SKeyMap() : Action(0), KeyCode(0) {}
    SKeyMap(s32 action, u32 keyCode) : Action(action), KeyCode(keyCode) {}
    s32 Action;
    u32 KeyCode;
};

namespace scene {

/// Actions of the first-person camera control.
enum EKEY_ACTION {
    EKA_MOVE_FORWARD = 0,
    EKA_MOVE_BACKWARD,
    EKA_STRAFE_LEFT,
    EKA_STRAFE_RIGHT,
    EKA_JUMP_UP,
    EKA_COUNT
};

/// A first-person camera control: keys move, the pointer turns.
class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
    /// Units per millisecond.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    /// Replaces the key map with the entries whose action is known.
    virtual void setKeyMap(const SKeyMap* map, u32 count) = 0;
    virtual void setVerticalMovement(bool allow) = 0;
};

} // namespace scene
} // namespace zoz
