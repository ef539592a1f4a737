// The camera's per-frame update and where each camera mode puts the eye.

#include "CActorBase.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CVectorHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

// Half a turn in radians. Headings here are integers in which 32768 is half a turn and 16384 a
// right angle, so 9000 is about 49 degrees and 23769 about 131.
const float PI = 3.14159265358979f;

vector3df unit(vector3df v) { return v.normalize(); }

// The way the mirror the hero turns is facing; a mirror whose facing is not
// known leaves the camera's direction as it is.
vector3df mirrorNormalOf(const CActorBase* actor, const vector3df& current)
{
    // The cast gives null both for a null actor and for one of another class, so the hero's
    // interactActor needs no check before the call.
    const CActor_LaserAid* mirror = dynamic_cast<const CActor_LaserAid*>(actor);
    if (!mirror || mirror->m_vFacing.getLength() == 0.0f)
        return current;
    // Returned at its stored length; the hold-mirror mode normalises it before using it as a
    // direction.
    return mirror->m_vFacing;
}

// The dragon boss keeps a flag that widens the circle view.
bool wideView(const CActorBase* target)
{
    const CBoss_Dragon* dragon = dynamic_cast<const CBoss_Dragon*>(target);
    return dragon && dragon->m_nWideView == 1;
}

// Tells whether the heading difference d points backwards, within 8999 units of half a turn: 32768
// - 8999 = 23769 and 32768 + 8999 = 41767. Cart and fly test d with its sign, so -30000 counts as
// a turn back in the other modes but not in these two.
bool isTurnBack(int mode, int d)
{
    if (mode == CAMERAMODE_CART || mode == CAMERAMODE_FLY)
        return d >= 23769 && d <= 41767;
    return std::abs(d) >= 23769;
}

} // namespace

// Scales per-frame steps to the time the frame took: 1 at a frame time of 66.6667, 0.5 at 33.3333,
// and 1 when there is no hero.
float CGameCamera::frameFactor() const { return m_pHero ? m_pHero->m_fFrameTime / 66.6667f : 1.0f; }

// Takes the sign of the hero's last displacement along the route segment, from a dot product in
// the XZ plane, so height plays no part. The result is 0 when the hero stood still or moved
// exactly across the segment. The hero must be set.
int CGameCamera::movementSign() const
{
    const vector3df d = m_pHero->m_vPosition - m_pHero->m_vPrevPosition;
    const float s = d.X * m_vSegmentDir.X + d.Z * m_vSegmentDir.Z;
    return s < 0.0f ? -1 : (s > 0.0f ? 1 : 0);
}

void CGameCamera::stepByMovement()
{
    if (m_pHero->speed == 0.0f)
        return;
    // A sign of 0 is treated as forward movement.
    if (movementSign() < 0)
        FindPrevWP();
    else
        FindNextWP();
}

// Moves the back distance towards wanted by at most 50 units times frameFactor and stops exactly
// there, so it cannot swing around the goal. At full frame time, going from 1300 to 1900 takes 12
// calls.
void CGameCamera::approach(float wanted)
{
    const float step = 50.0f * frameFactor();
    if (m_fBackDistance < wanted)
        m_fBackDistance = std::fmin(m_fBackDistance + step, wanted);
    else if (m_fBackDistance > wanted)
        m_fBackDistance = std::fmax(m_fBackDistance - step, wanted);
}

void CGameCamera::backDistanceWhileRunning(int mode)
{
    // Below this speed the distance stays as it is, so a hero turning on the spot does not make
    // the camera pump in and out.
    if (m_pHero->speed < 10.0f)
        return;
    const int d = CVectorHelper::DegreeDiff(m_pHero->moveHeading, m_pHero->inputHeading);
    const bool reverse = mode == CAMERAMODE_REVERSEVIEW;
    // The side view boundary outranks the flags of the node ahead. When the heading difference
    // lies between the forward and the turn-back range, no branch applies and the distance is
    // held.
    if (m_pSideViewBoundary) {
        approach(1700.0f);
    } else if (std::abs(d) < 9000) {
        const int flags = m_pAheadNode ? m_pAheadNode->flags : 0;
        // A node with both kinds of flag gets 2200, even in reverse view, because this test comes
        // before the one for CAMERA_WP_SHORT_AHEAD.
        if (m_pAheadNode && (flags & (CAMERA_WP_KEEP_HEIGHT | CAMERA_WP_WIDE)))
            approach(2200.0f);
        else if (m_pAheadNode && (flags & CAMERA_WP_SHORT_AHEAD))
            approach(reverse ? 2600.0f : (mode == CAMERAMODE_NORMAL ? 1900.0f : 2200.0f));
        else
            approach(reverse ? 2600.0f : 1300.0f);
    } else if (isTurnBack(mode, d)) {
        // Running back towards the camera normally widens the view to 2600; in normal mode a node
        // can keep the close distance through its flag.
        const bool keep = mode == CAMERAMODE_NORMAL && m_pCurNode && (m_pCurNode->flags & CAMERA_WP_KEEP_TURN_DISTANCE);
        approach(keep ? 1300.0f : 2600.0f);
    }
}

// Works out how far eye and look-at rise with the hero above the focus height. The eye takes two
// thirds of the height and the look-at half, so a hero 300 above the focus lifts them by 200 and
// 150 and the view tilts down a little. Both stay 0 when no case below applies.
void CGameCamera::verticalLift(float& eyeLift, float& lookLift) const
{
    eyeLift = lookLift = 0.0f;
    const float y = m_vFocus.Y;
    const bool jumpLike = m_pHero->IsCurrentJumpLikeState();
    float j;
    // With ground no more than 20 below the focus height, j may be negative and lower the camera
    // with the hero.
    if (m_pHero->groundPoint.Y >= y - 20.0f) {
        j = (jumpLike ? m_pHero->bodyHeight : m_pHero->m_vPosition.Y) - y;
    } else if (jumpLike) {
        // Over lower ground a jump can raise the camera but not drag it down: falling below the
        // focus height leaves both lifts at 0.
        j = m_pHero->bodyHeight - y;
        if (j < 0.0f)
            return;
    } else if (m_pHero->groundActor) {
        j = m_pHero->m_vPosition.Y - y;
    } else {
        return;
    }
    eyeLift = 2.0f * j / 3.0f;
    lookLift = j / 2.0f;
}

// Slides x and z between the focus point (blend 0) and the given position (blend 100), after
// moving the blend 10 points towards its target. With the focus at 1000, x at 1400 and a blend of
// 50, x becomes 1200. The step counts calls, not time, so call it once a frame, with m_vFocus
// already settled.
void CGameCamera::railBlend(float& x, float& z)
{
    if (m_nRailBlend < m_nRailBlendTarget)
        m_nRailBlend = std::min(m_nRailBlend + 10, m_nRailBlendTarget);
    else if (m_nRailBlend > m_nRailBlendTarget)
        m_nRailBlend = std::max(m_nRailBlend - 10, m_nRailBlendTarget);
    if (m_nRailBlend >= 100)
        return;
    x = m_vFocus.X + (x - m_vFocus.X) * m_nRailBlend / 100.0f;
    z = m_vFocus.Z + (z - m_vFocus.Z) * m_nRailBlend / 100.0f;
}

// Places the eye behind (x, z) along the camera direction and the look-at above it, both measured
// from the focus height. With top 490, base 300, no lift and a level direction, the eye is 790 up
// and the look-at 490. This fills the desired points; InterpolateEyePositionToTarget is called
// afterwards to act on them.
void CGameCamera::compose(float x, float z, float top, float base)
{
    float eyeLift, lookLift;
    verticalLift(eyeLift, lookLift);
    const float y = m_vFocus.Y;
    const vector3df& c = m_vCameraDir;
    const float d = m_fBackDistance;
    // Added equally to eye, look-at and zoom anchor, so shake and side offset shift the picture
    // without turning it.
    const vector3df extra = m_vShake + m_vSideOffset;
    m_vDesiredEye = vector3df(x - c.X * d, y + top + eyeLift + base - c.Y * d, z - c.Z * d) + extra;
    m_vDesiredLookAt = vector3df(x, y + top + lookLift, z) + extra;
    m_vZoomAnchor = vector3df(x, y, z) + extra;
}

// Runs one camera frame: the freeze first, then forced mode changes, then the placement of the
// resulting mode and the special step. Changes are settled before the switch so that the new mode
// already places this frame.
void CGameCamera::UpdateCamera()
{
    if (m_nLoadSceneInCinematic) {
        placeNode(m_vFreezeEye, m_vFreezeLookAt);
        return;
    }
    // A nonzero m_nDisabled on the current way point holds the camera in the circle or battle zone
    // mode. Those modes test the same field and leave once it is 0.
    if (m_nMode != CAMERAMODE_CINEMATIC && m_pCurNode && m_pCurNode->wayPoint && m_pCurNode->wayPoint->m_nDisabled) {
        if (m_pCurNode->flags & CAMERA_WP_CIRCLE) {
            if (m_nMode != CAMERAMODE_CIRCLE)
                SetCameraMode(CAMERAMODE_CIRCLE);
        } else if (m_nMode != CAMERAMODE_BATTLEZONE) {
            SetCameraMode(CAMERAMODE_BATTLEZONE);
        }
    }
    if (m_pHero) {
        // Switches the mode directly and remembers the old one. The early return matters: entering
        // the same mode again would overwrite m_nPrevMode with it, and the hold-mirror mode would
        // lose the mode it has to return to.
        auto enter = [this](int mode) {
            if (m_nMode == mode)
                return;
            m_nPrevMode = m_nMode;
            m_nMode = mode;
            m_nModeFrames = 0;
        };
        if (m_pHero->m_nState == 21 && m_pHero->balanceKind == 0)
            enter(CAMERAMODE_BALANCE);
        else if (m_pHero->m_nState == 32)
            enter(CAMERAMODE_HOLDMIRROR);
    }
    // Counted after the reset in enter, so the mode's first frame sees 1.
    ++m_nModeFrames;
    switch (m_nMode) {
    case CAMERAMODE_NORMAL:
        UpdateCamera_Normal();
        // Recorded once, after a normal frame with a hero; without one UpdateCamera_Normal returns
        // before placing anything.
        if (!m_bInitDirRecorded && m_pHero) {
            m_vInitDir = unit(m_vLookAt - m_vPosition);
            m_bInitDirRecorded = true;
        }
        break;
    case CAMERAMODE_SIDEVIEW: UpdateCamera_SideView(); break;
    case CAMERAMODE_CINEMATIC: UpdateCamera_Cinematic(); break;
    case CAMERAMODE_BATTLEZONE: UpdateCamera_BattleZone(); break;
    case CAMERAMODE_REVERSEVIEW: UpdateCamera_ReverseView(); break;
    case CAMERAMODE_BALANCE: UpdateCamera_Balance(); break;
    case CAMERAMODE_CART: UpdateCamera_Cart(); break;
    case CAMERAMODE_FLY: UpdateCamera_Fly(); break;
    case CAMERAMODE_CIRCLE:
    case CAMERAMODE_CIRCLE2: UpdateCamera_Circle(); break;
    case CAMERAMODE_HOLDMIRROR: UpdataCamera_HoldMirror(); break;
    default: break;
    }
    UpdataCamera_Spcial();
}

void CGameCamera::UpdateCamera_Normal()
{
    if (!m_pHero)
        return;
    // In state 21 balanceForward gives the direction along the route. State 37 uses the
    // displacement whatever the hero's speed, while the remaining states step when speed is not 0.
    if (m_pHero->m_nState == 21) {
        if (m_pHero->balanceForward)
            FindNextWP();
        else
            FindPrevWP();
    } else if (m_pHero->m_nState == 37) {
        if (movementSign() < 0)
            FindPrevWP();
        else
            FindNextWP();
    } else {
        stepByMovement();
    }
    backDistanceWhileRunning(CAMERAMODE_NORMAL);
    StickCameraDirToWPDir(0);
    m_fSideOffsetTarget = 0.0f;
    float x = m_pHero->groundPoint.X, z = m_pHero->groundPoint.Z;
    railBlend(x, z);
    // The eye rests 790 above the focus either way (690 + 100 or 490 + 300); a low camera just
    // raises the look-at by 200, which flattens the view.
    const bool low = m_pHero->lowCamera == 1;
    compose(x, z, low ? 690.0f : 490.0f, low ? 100.0f : 300.0f);
    // The balance mode leaves a tilted up vector behind, so it is set upright again here.
    setUp(vector3df(0, 1, 0));
    InterpolateEyePositionToTarget(0, 0);
}

void CGameCamera::UpdateCamera_SideView()
{
    if (!m_pHero)
        return;
    // Becomes the angle between the hero's heading and the line across the route, folded so that
    // both ways across give 0: a difference of 32000 turns into 768. Above 300 the hero is moving
    // at least slightly along the route, and the side offset target may change.
    int g = std::abs(CVectorHelper::DegreeDiff(m_pHero->moveHeading, m_nRouteYaw + 16384));
    if (g > 16384)
        g = 32768 - g;
    auto next = [&] {
        FindNextWP();
        if (g > 300)
            m_fSideOffsetTarget = 300.0f;
    };
    auto prev = [&] {
        FindPrevWP();
        if (g > 300)
            m_fSideOffsetTarget = -300.0f;
    };
    if (m_pHero->m_nState == 21 || m_pHero->m_nState == 37) {
        if (m_pHero->balanceForward)
            next();
        else
            prev();
    } else if (std::fabs(m_pHero->speed) > 2.0f) {
        if (movementSign() < 0)
            prev();
        else
            next();
    }
    // Must follow the stepping above, which may have set the target to 300 or -300; the offset is
    // withdrawn when the next node is no side view node.
    if (!m_pNextNode || !(m_pNextNode->flags & CAMERA_WP_SIDEVIEW))
        m_fSideOffsetTarget = 0.0f;
    if (m_pHero->speed >= 10.0f) {
        // This is the hero's heading itself, not its difference from the input. The ranges lie
        // within 8999 of 0 and of 32768; for other headings the distance is held.
        const int h = m_pHero->moveHeading;
        if (m_pHero->m_nState == 21)
            approach(2200.0f);
        else if (m_pAheadNode && (m_pAheadNode->flags & CAMERA_WP_SHORT_AHEAD))
            approach(2200.0f);
        else if ((h >= -8999 && h <= 8999) || (h >= 23769 && h <= 41767))
            approach(1700.0f);
    }
    StickCameraDirToWPDir(0);
    UpdateHeroOffsetInSideView();
    compose(m_pHero->groundPoint.X, m_pHero->groundPoint.Z, 490.0f, 300.0f);
    InterpolateEyePositionToTarget(0, 0);
}

void CGameCamera::UpdateCamera_ReverseView()
{
    if (!m_pHero)
        return;
    stepByMovement();
    if (m_pHero->speed >= 10.0f) {
        // Whatever mode this selects, the rest of this frame is still placed as a reverse view.
        CheckNeedChangeCameraMode();
        backDistanceWhileRunning(CAMERAMODE_REVERSEVIEW);
    }
    StickCameraDirToWPDir(0);
    m_fSideOffsetTarget = 0.0f;
    compose(m_pHero->groundPoint.X, m_pHero->groundPoint.Z, 490.0f, 300.0f);
    InterpolateEyePositionToTarget(0, 0);
}

void CGameCamera::UpdateCamera_Cinematic()
{
    GetFarClipWP();
    const float* v = m_pCinematicSpeed;
    if (!m_bCinematicPaused) {
        vector3df eye = m_vPosition, look = m_vLookAt;
        if (v) {
            eye += vector3df(v[0], v[1], v[2]) + m_vShake;
            look += vector3df(v[3], v[4], v[5]) + m_vShake;
            SetCameraCinematicRoateZ((float)(int)(m_fRoll + v[6]));
        }
        // Following an actor replaces both eye and look-at, discarding the velocities and shake
        // just added; a target actor replaces the look-at alone. The roll change stays in both
        // cases.
        if (m_pFollowActor) {
            look = m_pFollowActor->m_vPosition;
            eye = m_pFollowActor->m_vPosition + m_vFollowOffset;
        } else if (m_pTargetActor) {
            look = m_pTargetActor->m_vPosition;
        }
        placeNode(eye, look);
    } else if (m_bTimedMove) {
        // A timed move goes on while a dialogue line holds the cinematic.
        placeNode(m_vPosition + m_vTimedEye, m_vLookAt + m_vTimedLookAt);
    }
}

void CGameCamera::UpdateCamera_BattleZone()
{
    if (!m_pCurNode || !m_pCurNode->wayPoint || !m_pCurNode->wayPoint->m_nDisabled || !m_pBattleTarget) {
        // Out of the battle zone, or a zone without its boss: back to the route.
        enterNormal();
        m_nPrevMode = CAMERAMODE_BATTLEZONE;
        UpdateCamera_Normal();
        return;
    }
    if (!m_pHero)
        return;
    const vector3df& h = m_pHero->m_vPosition;
    const vector3df& t = m_pBattleTarget->m_vPosition;
    // The horizontal gap between hero and target, at least 1200, so both fit as they part: offsets
    // of 900 and 1200 give 1500. The steps of 200 below are per call, not scaled by frame time.
    const float wanted = std::fmax(1200.0f, std::sqrt((h.X - t.X) * (h.X - t.X) + (h.Z - t.Z) * (h.Z - t.Z)));
    if (m_fBackDistance < wanted)
        m_fBackDistance = std::fmin(m_fBackDistance + 200.0f, wanted);
    else if (m_fBackDistance > wanted)
        m_fBackDistance = std::fmax(m_fBackDistance - 200.0f, wanted);
    StickCameraDirToWPDir(0);
    m_fSideOffsetTarget = 0.0f;
    const float y = m_vFocus.Y;
    const vector3df m((h.X + t.X) / 2.0f, 0.0f, (h.Z + t.Z) / 2.0f);
    const float j = (m_pHero->IsCurrentJumpLikeState() ? m_pHero->bodyHeight : h.Y) - y;
    const vector3df& c = m_vCameraDir;
    const vector3df extra = m_vShake + m_vSideOffset;
    // For type 38 the eye hangs behind the way point; for other targets it hangs 800 further back
    // behind the midpoint of the two. Both look at the midpoint.
    const bool boss = m_pBattleTarget->m_nType == 38;
    const float d = boss ? m_fBackDistance : m_fBackDistance + 800.0f;
    const float ax = boss ? m_pCurNode->position.X : m.X;
    const float az = boss ? m_pCurNode->position.Z : m.Z;
    m_vDesiredEye = vector3df(ax - c.X * d, y + 490.0f + 2.0f * j / 3.0f + 300.0f - c.Y * d, az - c.Z * d) + extra;
    m_vDesiredLookAt = vector3df(m.X, y + 490.0f + j / 2.0f, m.Z) + extra;
    m_vZoomAnchor = vector3df(m.X, y, m.Z) + extra;
    InterpolateEyePositionToTarget(1, 0);
}

void CGameCamera::UpdateCamera_Balance()
{
    if (!m_pHero)
        return;
    if (m_pHero->balanceForward)
        FindNextWP();
    else
        FindPrevWP();
    CheckNeedChangeCameraMode();
    const int d = CVectorHelper::DegreeDiff(m_pHero->moveHeading, m_pHero->inputHeading);
    if (m_pSideViewBoundary) {
        if (m_fBackDistance < 1700.0f)
            m_fBackDistance = std::fmin(m_fBackDistance + 50.0f, 1700.0f);
        else
            m_fBackDistance = std::fmax(m_fBackDistance - 50.0f, 1700.0f);
    } else if (d >= -8999 && d <= 8999) {
        const bool wide = m_pAheadNode && (m_pAheadNode->flags & (CAMERA_WP_KEEP_HEIGHT | CAMERA_WP_WIDE));
        approach(wide ? 2200.0f : 1300.0f);
    } else if (d >= 23769 && d <= 41769) {
        approach(2600.0f);
    }
    StickCameraDirToWPDir(0);
    m_fSideOffsetTarget = 0.0f;
    // A sixth of the hero's balance angle, reversed: 8192 units are 45 degrees and give -7.5.
    const float r = -((float)m_pHero->m_nBalance * PI / 32768.0f) / 6.0f;
    const vector3df axis = unit(m_vCameraDir);
    const float cr = std::cos(r), sr = std::sin(r);
    const vector3df base(0.0f, 300.0f, 0.0f);
    // Rotates the 300 unit rise about the view direction. The result serves as both the eye's
    // offset from the look-at and the up vector, so the camera leans around the hero and rolls by
    // the same angle.
    const vector3df u = base * cr + axis.crossProduct(base) * sr + axis * (axis.dotProduct(base) * (1.0f - cr));
    const float x = m_pHero->groundPoint.X, z = m_pHero->groundPoint.Z, y = m_vFocus.Y;
    const vector3df extra = m_vShake + m_vSideOffset;
    m_vDesiredLookAt = vector3df(x, y + 490.0f, z) + extra;
    m_vDesiredEye = m_vDesiredLookAt - m_vCameraDir * m_fBackDistance + u;
    m_vZoomAnchor = vector3df(x, y, z) + extra;
    InterpolateEyePositionToTarget(0, 0);
    setUp(unit(u));
}

void CGameCamera::UpdateCamera_Cart()
{
    if (!m_pHero)
        return;
    stepByMovement();
    backDistanceWhileRunning(CAMERAMODE_CART);
    StickCameraDirToWPDir(0);
    const float y = m_vFocus.Y;
    const float j = (m_pHero->IsCurrentJumpLikeState() ? m_pHero->bodyHeight : m_pHero->m_vPosition.Y) - y;
    // A hero below the focus height does not pull the camera down: both heights then stay 490
    // above it.
    const float eyeHeight = j < 0.0f ? y + 490.0f : y + 490.0f + 2.0f * j / 3.0f;
    const float lookHeight = j < 0.0f ? y + 490.0f : y + 490.0f + j / 2.0f;
    float x = m_pHero->groundPoint.X, z = m_pHero->groundPoint.Z;
    railBlend(x, z);
    const vector3df& c = m_vCameraDir;
    // The extra 800 is not stored in m_fBackDistance, so it does not build up from frame to frame.
    const float d = m_fBackDistance + 800.0f;
    const vector3df extra = m_vShake + m_vSideOffset;
    placeNode(vector3df(x - c.X * d, eyeHeight + 100.0f - c.Y * d, z - c.Z * d) + extra,
              vector3df(x, lookHeight, z) + extra);
    setUp(vector3df(0, 1, 0));
}

void CGameCamera::UpdateCamera_Fly()
{
    if (!m_pHero)
        return;
    stepByMovement();
    backDistanceWhileRunning(CAMERAMODE_FLY);
    StickCameraDirToWPDir(0);
    float x = m_pHero->curPosition.X, z = m_pHero->curPosition.Z;
    railBlend(x, z);
    const float h = m_pHero->flightHeight;
    // While the rail blend is under way the route's height is the base, otherwise the height under
    // the flying hero plus 100. With bodyHeight 1000 and flightHeight 500 the base is 600 and the
    // look-at 600 + 400 + 290 = 1290. Read after railBlend, which updates the blend.
    const float base = (m_nRailBlend > 0 && m_nRailBlend < 100) ? m_vFocus.Y : m_pHero->bodyHeight - h + 100.0f;
    const vector3df look = vector3df(x, base + 4.0f * h / 5.0f + 290.0f, z) + m_vShake + m_vSideOffset;
    placeNode(look - m_vCameraDir * m_fBackDistance + vector3df(0, 100, 0), look);
    setUp(vector3df(0, 1, 0));
}

void CGameCamera::UpdateCamera_Circle()
{
    // Leaving the circle, the next node decides between reverse and normal view, and that mode
    // places the current frame.
    if (!m_pCurNode || !m_pCurNode->wayPoint || !m_pCurNode->wayPoint->m_nDisabled || !m_pBattleTarget) {
        if (m_pNextNode && (m_pNextNode->flags & CAMERA_WP_REVERSE)) {
            m_nPrevMode = m_nMode;
            m_nMode = CAMERAMODE_REVERSEVIEW;
            m_nModeFrames = 0;
            UpdateCamera_ReverseView();
        } else {
            enterNormal();
            UpdateCamera_Normal();
        }
        return;
    }
    if (!m_pHero)
        return;
    const bool wide = wideView(m_pBattleTarget);
    approach(wide ? 2600.0f : 1700.0f);
    m_vFocus = m_pCurNode->position;
    m_fAheadDistance = 2500.0f;
    m_pAheadNode = m_pCurNode;
    // The view runs from the hero to the node at the centre, which keeps the hero between camera
    // and centre. The focus, directions and yaws are set here because this mode does not call
    // StickCameraDirToWPDir.
    m_vTargetDir = unit(m_vFocus - m_pHero->m_vPosition);
    GetFarClipWP();
    m_vCameraDir = m_vSegmentDir = m_vTargetDir;
    m_nRouteYaw = m_nCameraYaw = CVectorHelper::DegreeFromCoordinate(m_vTargetDir.X, m_vTargetDir.Z);
    float eyeLift, lookLift;
    verticalLift(eyeLift, lookLift);
    float x = m_pHero->groundPoint.X, z = m_pHero->groundPoint.Z;
    railBlend(x, z);
    const float top = m_pHero->lowCamera == 1 ? 690.0f : 490.0f;
    const float y = m_vFocus.Y;
    const vector3df& c = m_vCameraDir;
    const float d = m_fBackDistance;
    const vector3df extra = m_vShake + m_vSideOffset;
    m_vDesiredEye = vector3df(x - c.X * d, y + top + eyeLift - c.Y * d, z - c.Z * d) + extra;
    if (wide) {
        const vector3df& t = m_pBattleTarget->m_vPosition;
        m_vDesiredLookAt = vector3df((x + t.X) / 2.0f, y + top + lookLift, (z + t.Z) / 2.0f) + extra;
    } else {
        m_vDesiredLookAt = vector3df(x, y + top + lookLift, z) + extra;
    }
    m_vZoomAnchor = vector3df(x, y, z) + extra;
    setUp(vector3df(0, 1, 0));
    InterpolateEyePositionToTarget(0, 0);
}

void CGameCamera::UpdataCamera_HoldMirror()
{
    if (!m_pHero)
        return;
    if (m_pHero->m_nState == 32) {
        m_vCameraDir = unit(mirrorNormalOf(m_pHero->interactActor, m_vCameraDir));
        m_fBackDistance = 800.0f;
        StickCameraDirToWPDir(0);
        m_fSideOffsetTarget = 0.0f;
        const float x = m_pHero->groundPoint.X, z = m_pHero->groundPoint.Z, y = m_vFocus.Y;
        const vector3df extra = m_vShake + m_vSideOffset;
        m_vDesiredEye = vector3df(x, y + 490.0f, z) - m_vCameraDir * 800.0f + vector3df(0, 300, 0) + extra;
        m_vDesiredLookAt = vector3df(x, y + 640.0f, z) + extra;
        m_vZoomAnchor = vector3df(x, y + 150.0f, z) + extra;
        InterpolateEyePositionToTarget(0, 0);
        return;
    }
    // The hero has let go of the mirror: restore the default distance and swap back to the mode
    // stored on entry.
    m_fBackDistance = 1300.0f;
    const int back = m_nPrevMode;
    m_nPrevMode = m_nMode;
    m_nMode = back;
    if (back == CAMERAMODE_NORMAL)
        m_nRailBlend = m_nRailBlendTarget = 100;
    // The battle zone and circle modes fall back to another view without a target, so it is looked
    // up again before they run.
    if (m_pActorsManager) {
        if (back == CAMERAMODE_BATTLEZONE) {
            m_pBattleTarget = m_pActorsManager->FindFirstActor(38);
            if (!m_pBattleTarget)
                m_pBattleTarget = m_pActorsManager->FindFirstActor(212);
        } else if (back == CAMERAMODE_CIRCLE || back == CAMERAMODE_CIRCLE2) {
            m_pBattleTarget = m_pActorsManager->FindFirstActor(198);
        }
    }
    m_nModeFrames = 0;
    // Lets the restored mode place this frame. The check prevents endless recursion, since a
    // stored hold-mirror mode would come straight back here.
    if (back != CAMERAMODE_HOLDMIRROR)
        UpdateCamera();
    StickCameraDirToWPDir(1);
}
