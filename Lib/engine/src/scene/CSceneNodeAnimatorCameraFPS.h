/*
 * Splits control between OnEvent, which stores input, and animateNode, which applies it to the
 * camera it is given, so input has no effect until the next animation call.
 */
#pragma once

#include "ISceneNodeAnimatorCameraFPS.h"
#include "position2d.h"
#include "vector3d.h"
#include "zozArray.h"

namespace zoz {
namespace gui {
class ICursorControl;
}
namespace scene {

/// First-person camera control: the mapped keys move the camera, the
/// pointer turns it.
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
    /// moveSpeed in units per second; a null or empty key map gives the
    /// arrow keys and J.
    CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed = 100.0f,
                                f32 moveSpeed = 500.0f, f32 jumpSpeed = 0.f, const SKeyMap* keyMapArray = 0,
                                u32 keyMapSize = 0, bool noVerticalMovement = false);
    virtual ~CSceneNodeAnimatorCameraFPS();

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual bool OnEvent(const SEvent& event);
    virtual f32 getMoveSpeed() const { return MoveSpeed; }
    // Takes units per millisecond, as the field holds them; 0.5 here equals 500 in the
    // constructor.
    virtual void setMoveSpeed(f32 moveSpeed) { MoveSpeed = moveSpeed; }
    virtual f32 getRotateSpeed() const { return RotateSpeed; }
    virtual void setRotateSpeed(f32 rotateSpeed) { RotateSpeed = rotateSpeed; }
    virtual void setKeyMap(const SKeyMap* map, u32 count);
    virtual void setVerticalMovement(bool allow) { NoVerticalMovement = !allow; }
    virtual bool isEventReceiverEnabled() const { return true; }
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_CAMERA_FPS; }
    virtual ISceneNodeAnimator* createClone();

private:
    gui::ICursorControl* CursorControl;
    f32 MaxVerticalAngle;
    f32 MoveSpeed;
    f32 RotateSpeed;
    // Units per millisecond, used as passed in; at the default 0 the jump key moves nothing.
    f32 JumpSpeed;
    u32 LastAnimationTime;
    core::vector3d<f32> TargetVector;
    core::array<SKeyMap> KeyMap;
    // Pointer position at rest, in fractions of the screen; with a cursor control, a differing
    // CursorPos means a turn is due.
    core::position2d<f32> CenterCursor;
    core::position2d<f32> CursorPos;
    // Held state by action number, so setKeyMap must keep actions within these bounds.
    bool CursorKeys[6];
    bool firstUpdate;
    bool NoVerticalMovement;
};

} // namespace scene
} // namespace zoz
