/*
 * Places a camera on an orbit given by a target, a distance and two angles. OnEvent stores buttons
 * and pointer; animateNode works out zoom, translation and rotation in that order, then writes
 * position, target and up vector. Each drag notes its start on the first call, previews the change
 * in local values while held, and commits it to the lasting fields on release. Zoom comes first
 * because its flag shuts out the other two drags.
 */
#include "CSceneNodeAnimatorCameraMaya.h"

#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "IEventReceiver.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

const f64 kDegToRad = 0.017453292519943295;

/// Turns p about c in the x-y plane.
void rotateXYBy(core::vector3d<f32>& p, f64 degrees, const core::vector3d<f32>& c)
{
    const f64 a = degrees * kDegToRad;
    const f64 cs = cos(a), sn = sin(a);
    // Both offsets are copied before p is written, as each result needs both. 90 degrees takes c +
    // (1, 0) to c + (0, 1).
    const f64 x = p.X - c.X, y = p.Y - c.Y;
    p.X = (f32)(x * cs - y * sn) + c.X;
    p.Y = (f32)(y * cs + x * sn) + c.Y;
}

/// Turns p about c in the x-z plane.
void rotateXZBy(core::vector3d<f32>& p, f64 degrees, const core::vector3d<f32>& c)
{
    const f64 a = degrees * kDegToRad;
    const f64 cs = cos(a), sn = sin(a);
    const f64 x = p.X - c.X, z = p.Z - c.Z;
    p.X = (f32)(x * cs - z * sn) + c.X;
    p.Z = (f32)(z * cs + x * sn) + c.Z;
}

} // namespace

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursor, f32 rotate, f32 zoom,
                                                           f32 translate)
    : CursorControl(cursor), Pos(0, 0, 0), Zooming(false), Rotating(false), Translating(false),
      ZoomSpeed(zoom), RotateSpeed(rotate), TranslateSpeed(translate), RotateStart(0, 0), ZoomStart(0, 0),
      TranslateStart(0, 0), CurrentZoom(70.0f), RotX(0.0f), RotY(0.0f), OldTarget(0, 0, 0),
      Target(0, 0, 0), OldCamera(0), MousePos(0.5f, 0.5f)
{
    MouseKeys[0] = MouseKeys[1] = MouseKeys[2] = false;
    if (CursorControl) {
        CursorControl->grab();
        // A drag may begin before any mouse move, so its start needs the real pointer position
        // now.
        MousePos = CursorControl->getRelativePosition();
    }
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
    if (CursorControl)
        CursorControl->drop();
}

bool CSceneNodeAnimatorCameraMaya::OnEvent(const SEvent& event)
{
    if (event.EventType != EET_MOUSE_INPUT_EVENT)
        return false;
    switch ((u32)event.MouseInput.Event) {
    case EMIE_LMOUSE_PRESSED_DOWN: MouseKeys[LEFT] = true; break;
    case EMIE_RMOUSE_PRESSED_DOWN: MouseKeys[RIGHT] = true; break;
    case EMIE_MMOUSE_PRESSED_DOWN: MouseKeys[MIDDLE] = true; break;
    case EMIE_LMOUSE_LEFT_UP: MouseKeys[LEFT] = false; break;
    case EMIE_RMOUSE_LEFT_UP: MouseKeys[RIGHT] = false; break;
    case EMIE_MMOUSE_LEFT_UP: MouseKeys[MIDDLE] = false; break;
    case EMIE_MOUSE_MOVED:
        // Without a cursor control the pointer comes from the event, in the
        // same fractions of a 640 x 480 screen as the first-person control.
        if (CursorControl)
            MousePos = CursorControl->getRelativePosition();
        else
            MousePos = core::position2d<f32>((event.MouseInput.X - 320) / 640.f + 0.5f,
                                             (event.MouseInput.Y - 240) / 480.f + 0.5f);
        break;
    // These two are reported as not handled, while other unlisted mouse events count as handled.
    case 7:
    case 8:
        return false;
    default:
        break;
    }
    return true;
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, u32 timeMs)
{
    (void)timeMs;
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    // Only the target is taken from a new camera; distance and angles stay, so it jumps to the
    // present orbit. Later target changes made elsewhere are overwritten below.
    if (OldCamera != camera) {
        Target = camera->getTarget();
        OldCamera = camera;
    }
    OldTarget = camera->getTarget();
    const SViewFrustum* va = camera->getViewFrustum();

    f32 nZoom = CurrentZoom;
    f32 nRotX = RotX;
    f32 nRotY = RotY;

    // Zoom.
    if ((MouseKeys[LEFT] && MouseKeys[RIGHT]) || MouseKeys[MIDDLE]) {
        if (!Zooming) {
            ZoomStart = MousePos;
            Zooming = true;
        } else {
            // With speed 200, moving from 0.5 to 0.4 adds 20, so 70 becomes 90. The floor keeps
            // the camera off its target.
            nZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
            if (nZoom < 0.1f)
                nZoom = 0.1f;
        }
    } else if (Zooming) {
        const f32 old = CurrentZoom;
        CurrentZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
        // A result below zero discards the drag and restores the distance from before it.
        if (CurrentZoom < 0.f)
            CurrentZoom = old;
        nZoom = CurrentZoom;
        Zooming = false;
    }

    // Axes for moving the target.
    const core::vector3d<f32> up = camera->getUpVector();
    // Pos is still the place set by the previous call. On the very first call no drag is past its
    // start, so the axes go unused.
    const core::vector3d<f32> tvectX = math::normalized(math::cross(up, Pos - OldTarget));
    const core::vector3d<f32> e = va->getFarLeftDown() - va->getFarRightDown();
    const core::vector3d<f32> v = up.Y > 0.f ? Pos - OldTarget : OldTarget - Pos;
    const core::vector3d<f32> tvectY = math::normalized(math::cross(v, e));

    // Translation.
    core::vector3d<f32> translate = Target;
    // Left and right together mean zoom, so adding left during a right drag ends the translation
    // and keeps what it reached.
    if (MouseKeys[RIGHT] && !Zooming) {
        if (!Translating) {
            TranslateStart = MousePos;
            Translating = true;
        } else {
            translate += tvectX * (TranslateStart.X - MousePos.X) * TranslateSpeed +
                         tvectY * (TranslateStart.Y - MousePos.Y) * TranslateSpeed;
        }
    } else if (Translating) {
        translate += tvectX * (TranslateStart.X - MousePos.X) * TranslateSpeed +
                     tvectY * (TranslateStart.Y - MousePos.Y) * TranslateSpeed;
        Target = translate;
        Translating = false;
    }

    // Rotation.
    if (MouseKeys[LEFT] && !Zooming) {
        if (!Rotating) {
            RotateStart = MousePos;
            Rotating = true;
            nRotX = RotX;
            nRotY = RotY;
        } else {
            // The default speed is negative: moving from 0.5 to 0.52 gives -0.02 * -1500 = 30
            // degrees.
            nRotX = RotX + (RotateStart.X - MousePos.X) * RotateSpeed;
            nRotY = RotY + (RotateStart.Y - MousePos.Y) * RotateSpeed;
        }
    } else if (Rotating) {
        RotX += (RotateStart.X - MousePos.X) * RotateSpeed;
        RotY += (RotateStart.Y - MousePos.Y) * RotateSpeed;
        nRotX = RotX;
        nRotY = RotY;
        Rotating = false;
    }

    // Placement.
    OldTarget = translate;
    Pos = translate;
    Pos.X += nZoom;
    // Tilt comes first, while the arm still lies in the x-y plane, then the turn about the
    // vertical. At distance 70, nRotY 90 puts the camera 70 above the target; nRotX 90 without
    // tilt puts it 70 along Z.
    rotateXYBy(Pos, nRotY, translate);
    rotateXZBy(Pos, nRotX, translate);

    core::vector3d<f32> upVector(0, 1, 0);
    const core::vector3d<f32> origin(0, 0, 0);
    // The opposite tilt and the added half turn keep up at right angles to the arm, even overhead.
    // At nRotY 30 and nRotX 0 the arm points along (0.87, 0.5) and up along (-0.5, 0.87) in x and
    // y.
    rotateXYBy(upVector, -nRotY, origin);
    rotateXZBy(upVector, nRotX + 180.f, origin);

    camera->setPosition(Pos);
    camera->setTarget(translate);
    camera->setUpVector(upVector);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone()
{
    // The clone shares the cursor control and speeds but starts at the default distance and
    // angles.
    return new CSceneNodeAnimatorCameraMaya(CursorControl, RotateSpeed, ZoomSpeed, TranslateSpeed);
}

} // namespace scene
} // namespace zoz
