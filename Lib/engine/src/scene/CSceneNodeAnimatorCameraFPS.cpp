/*
 * Steers a camera from input gathered between frames. OnEvent only records which actions are held
 * and where the pointer is. animateNode takes yaw and pitch from the camera's present target,
 * turns them by the pointer offset, moves the position for the held actions and sets a new target
 * 100 units ahead. The camera itself thus carries the view angles from call to call.
 */
#include "CSceneNodeAnimatorCameraFPS.h"

#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "IEventReceiver.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

const f64 kRadToDeg = 57.29577951308232;
const f64 kDegToRad = 0.017453292519943295;

// Corrects by one turn at most, which is enough for the atan2 results passed in: -90 becomes 270
// and 90 stays.
f32 wrapDegrees(f32 a)
{
    if (a < 0.f)
        a += 360.f;
    else if (a >= 360.f)
        a -= 360.f;
    return a;
}

} // namespace

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                         f32 moveSpeed, f32 jumpSpeed,
                                                         const SKeyMap* keyMapArray, u32 keyMapSize,
                                                         bool noVerticalMovement)
    : CursorControl(cursorControl), MaxVerticalAngle(88.0f), MoveSpeed(moveSpeed / 1000.0f),
      RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed), LastAnimationTime(0), TargetVector(0, 0, 0),
      CenterCursor(0.5f, 0.5f), CursorPos(0.5f, 0.5f), firstUpdate(true),
      NoVerticalMovement(noVerticalMovement)
{
    if (CursorControl)
        CursorControl->grab();
    for (u32 i = 0; i < 6; ++i)
        CursorKeys[i] = false;
    if (!keyMapArray || !keyMapSize) {
        KeyMap.push_back(SKeyMap(EKA_MOVE_FORWARD, KEY_UP));
        KeyMap.push_back(SKeyMap(EKA_MOVE_BACKWARD, KEY_DOWN));
        KeyMap.push_back(SKeyMap(EKA_STRAFE_LEFT, KEY_LEFT));
        KeyMap.push_back(SKeyMap(EKA_STRAFE_RIGHT, KEY_RIGHT));
        KeyMap.push_back(SKeyMap(EKA_JUMP_UP, KEY_KEY_J));
    } else {
        setKeyMap(keyMapArray, keyMapSize);
    }
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
    if (CursorControl)
        CursorControl->drop();
}

// Action later indexes CursorKeys, so entries outside the known range are dropped. A null map
// leaves no keys at all, not the constructor's defaults.
void CSceneNodeAnimatorCameraFPS::setKeyMap(const SKeyMap* map, u32 count)
{
    KeyMap.clear();
    if (!map)
        return;
    for (u32 i = 0; i < count; ++i)
        if (map[i].Action >= EKA_MOVE_FORWARD && map[i].Action <= EKA_JUMP_UP)
            KeyMap.push_back(map[i]);
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_MOUSE_MOVED) {
        if (CursorControl)
            CursorPos = CursorControl->getRelativePosition();
        else
            CursorPos = core::position2d<f32>((event.MouseInput.X - 320) / 640.f + 0.5f,
                                              (event.MouseInput.Y - 240) / 480.f + 0.5f);
        return true;
    }
    if (event.EventType == EET_KEY_INPUT_EVENT) {
        for (u32 i = 0; i < KeyMap.size(); ++i) {
            if (KeyMap[i].KeyCode == (u32)event.KeyInput.Key) {
                CursorKeys[KeyMap[i].Action] = event.KeyInput.PressedDown;
                return true;
            }
        }
    }
    return false;
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    // Elapsed time is zero on the first call, so held keys move nothing yet. With a cursor control
    // the present pointer becomes the rest position, so nothing turns either.
    if (firstUpdate) {
        if (CursorControl)
            CenterCursor = CursorPos = CursorControl->getRelativePosition();
        LastAnimationTime = timeMs;
        firstUpdate = false;
    }

    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 10
    // gives 16.
    const f32 dt = (f32)(u32)(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;

    core::vector3d<f32> pos = camera->getPosition();
    const core::vector3d<f32> d = camera->getTarget() - camera->getAbsolutePosition();
    f32 yaw = wrapDegrees((f32)(atan2((f64)d.X, (f64)d.Z) * kRadToDeg));
    // The angle from the vertical less 90 makes level 0, down positive and up negative: 30 degrees
    // up gives 60 - 90 = -30, wrapped to 330.
    f32 pitch = wrapDegrees((f32)(atan2(sqrt((f64)(d.X * d.X + d.Z * d.Z)), (f64)d.Y) * kRadToDeg - 90.0));

    // Without a control the pointer is never recentred, so each call turns by its offset from the
    // middle.
    const bool turn = CursorControl ? (CursorPos.X != CenterCursor.X || CursorPos.Y != CenterCursor.Y) : true;
    if (turn) {
        pitch -= (0.5f - CursorPos.Y) * RotateSpeed;
        const f32 m = MaxVerticalAngle;
        // With the limit at 88, 95 is cut to 88, while 270, being past twice the limit, counts as
        // looking up and becomes 272. Staying off the vertical keeps the strafe cross product from
        // vanishing under an upright up vector.
        if (pitch > 2.f * m && pitch < 360.f - m)
            pitch = 360.f - m;
        else if (pitch > m && pitch < 360.f - m)
            pitch = m;
        yaw += (0.5f - CursorPos.X) * RotateSpeed;
        if (CursorControl) {
            CursorControl->setPosition(0.5f, 0.5f);
            // The position is read back because it may differ slightly from 0.5, which would
            // otherwise count as movement on the next call.
            CenterCursor = CursorPos = CursorControl->getRelativePosition();
        } else {
            CenterCursor = CursorPos;
        }
    }

    const f64 p = pitch * kDegToRad;
    const f64 y = yaw * kDegToRad;
    // Reverses the angle extraction above. The sine is negated because positive pitch looks down,
    // so 330 gives Y = 50.
    const core::vector3d<f32> look((f32)(100.0 * cos(p) * sin(y)), (f32)(-100.0 * sin(p)),
                                   (f32)(100.0 * cos(p) * cos(y)));
    core::vector3d<f32> walk = look;
    if (NoVerticalMovement)
        walk = core::vector3d<f32>((f32)(100.0 * sin(y)), 0.f, (f32)(100.0 * cos(y)));
    walk = math::normalized(walk);

    if (CursorKeys[EKA_MOVE_FORWARD])
        pos += walk * dt * MoveSpeed;
    if (CursorKeys[EKA_MOVE_BACKWARD])
        pos -= walk * dt * MoveSpeed;

    // Operand order fixes the sign: the result is added for left and subtracted for right.
    // Flattening comes before normalizing so that the step keeps its full length.
    core::vector3d<f32> strafe = math::cross(camera->getUpVector(), look);
    if (NoVerticalMovement)
        strafe.Y = 0.f;
    strafe = math::normalized(strafe);
    if (CursorKeys[EKA_STRAFE_LEFT])
        pos += strafe * dt * MoveSpeed;
    if (CursorKeys[EKA_STRAFE_RIGHT])
        pos -= strafe * dt * MoveSpeed;
    if (CursorKeys[EKA_JUMP_UP])
        pos += camera->getUpVector() * dt * JumpSpeed;

    camera->setPosition(pos);
    TargetVector = look;
    camera->setTarget(pos + look);
}

// MoveSpeed is scaled back to units per second because the constructor divides by 1000 again. Held
// keys and timing start afresh in the copy.
ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone()
{
    // The copy takes the current key map, not the array the original was
    // built from, which may be gone by now.
    CSceneNodeAnimatorCameraFPS* copy = new CSceneNodeAnimatorCameraFPS(
        CursorControl, RotateSpeed, MoveSpeed * 1000.0f, JumpSpeed, 0, 0, NoVerticalMovement);
    copy->KeyMap = KeyMap;
    return copy;
}

} // namespace scene
} // namespace zoz
