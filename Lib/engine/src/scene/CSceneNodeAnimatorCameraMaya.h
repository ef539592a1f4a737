/*
 * Keeps an orbit as lasting values, plus a start point and a flag for each kind of drag. While a
 * drag runs, the lasting values stay as they were, so getCurrentZoom shows a zoom only after
 * release.
 */
#pragma once

#include "ISceneNodeAnimatorCameraMaya.h"
#include "position2d.h"
#include "vector3d.h"

namespace zoz {
namespace gui {
class ICursorControl;
}
namespace scene {

class ICameraSceneNode;

/// Orbit camera control: left drag rotates around the target, middle (or
/// left and right) drag zooms, right drag moves the target.
class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya
{
public:
    // Speeds apply to a pointer move across the whole screen: zoom 200 means 200 units for it. The
    // sign sets the direction of the response.
    CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursor, f32 rotate = -1500.0f, f32 zoom = 200.0f,
                                 f32 translate = 1500.0f);
    virtual ~CSceneNodeAnimatorCameraMaya();

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual bool OnEvent(const SEvent& event);
    virtual f32 getMoveSpeed() const { return TranslateSpeed; }
    virtual void setMoveSpeed(f32 moveSpeed) { TranslateSpeed = moveSpeed; }
    virtual f32 getRotateSpeed() const { return RotateSpeed; }
    virtual void setRotateSpeed(f32 rotateSpeed) { RotateSpeed = rotateSpeed; }
    virtual f32 getZoomSpeed() const { return ZoomSpeed; }
    virtual void setZoomSpeed(f32 zoomSpeed) { ZoomSpeed = zoomSpeed; }
    virtual bool isEventReceiverEnabled() const { return true; }
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_CAMERA_MAYA; }
    virtual ISceneNodeAnimator* createClone();

    /// The distance from the target once no zoom drag is running.
    f32 getCurrentZoom() const { return CurrentZoom; }

private:
    enum { LEFT = 0, MIDDLE = 1, RIGHT = 2 };

    bool MouseKeys[3];
    gui::ICursorControl* CursorControl;
    // Camera position from the last animateNode call, needed for the next call's drag axes.
    core::vector3d<f32> Pos;
    bool Zooming;
    bool Rotating;
    bool Translating;
    f32 ZoomSpeed;
    f32 RotateSpeed;
    f32 TranslateSpeed;
    core::position2d<f32> RotateStart;
    core::position2d<f32> ZoomStart;
    core::position2d<f32> TranslateStart;
    f32 CurrentZoom;
    // Degrees, left unwrapped; RotX turns about the vertical and RotY tilts.
    f32 RotX;
    f32 RotY;
    core::vector3d<f32> OldTarget;
    core::vector3d<f32> Target;
    // Only compared, to notice a new camera; never dereferenced, and no reference is held.
    ICameraSceneNode* OldCamera;
    core::position2d<f32> MousePos;
};

} // namespace scene
} // namespace zoz
