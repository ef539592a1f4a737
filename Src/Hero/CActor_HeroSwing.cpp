// Hanging from a swing point, which the hero pumps by pressing toward his
// facing, and from a rope, along which he moves hand over hand or slides
// down by himself; and the catch of either while falling.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActor_Rope.h"
#include "CActor_SwingPoint.h"
#include "CActorsManager.h"
#include "CPellixManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"

#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

// Swing angles (radians) of 30 and 60 degrees.
const float kSwingNarrow = 0.523599f;
const float kSwingWide = 1.0472f;
// A direction this close to the facing pumps the swing.
const int kPumpCone = 4095;
// The hands hold the rope this far above the feet.
const float kGrabHeight = 550.0f;
const int kRopeSlideSound = 426;

// Values of subState while on a rope. They choose the branch in ProcessState_Rope and decide
// whether the slide sound may go on.
enum {
    kRopeTakeHold = 0,
    kRopeTurn = 1,
    kRopeHang = 2,
    kRopeLeanA = 3,
    kRopeLeanB = 4,
    kRopeAttack = 5,
    kRopeDash = 6,
    kRopeHit = 7,
    kRopeDying = 8,
};

// Clip numbers. Two names can share one clip: 72 serves both the hang on a sliding rope and the
// front end of a swing.
enum {
    kAnimFall = 13,
    kAnimHang = 70,
    kAnimSlideHang = 72,
    kAnimSwingBackEnd = 71,
    kAnimSwingFrontEnd = 72,
    kAnimSwingBackOut = 75,
    kAnimSwingIn = 76,
    kAnimSwingBackIn = 77,
    kAnimSwingFrontIn = 78,
    kAnimRopeMove = 130,
    kAnimRopeDashStart = 131,
    kAnimRopeDash = 132,
    kAnimRopeDashEnd = 133,
    kAnimRopeSlide = 134,
    kAnimRopeAttack = 135,
    kAnimRopeLeanA = 138,
    kAnimRopeLeanB = 139,
};

bool slideSoundPlaying()
{
    // With no sound manager this is false, so a true result also proves that GetPellix gives a
    // manager.
    CPellixManager* p = CPellixManager::GetPellix();
    return p && p->IsSoundPlaying(kRopeSlideSound);
}

} // namespace

void CActor_Hero::CatchSwingActor()
{
    // A catch needs a jump that is already falling; while he rises, nothing is caught.
    if (state != HERO_STATE_JUMP || !(verticalSpeed < 0))
        return;
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    CActorBase* reach = actors ? actors->IsHeroNearSwingActor() : nullptr;
    if (!reach)
        return;
    if (!reach->IsRopeSwingActor()) {
        // A swing point swinging wide cannot be caught.
        CActor_SwingPoint* point = dynamic_cast<CActor_SwingPoint*>(reach);
        // An angle of 0.4 can be caught and 0.6 cannot. An actor that is neither a rope nor a
        // swing point fails the cast and is ignored.
        if (point && point->m_fSwingAngle < kSwingNarrow) {
            // The previous actor must be saved before swingActor is overwritten. Catching a rope
            // leaves lastSwingActor alone.
            lastSwingActor = swingActor;
            swingActor = point;
            SetState(HERO_STATE_SWING);
        }
        return;
    }
    swingActor = reach;
    SetState(HERO_STATE_ROPE);
}

void CActor_Hero::EnterSwing()
{
    SetCurrentAnimation(kAnimHang, true);
    CActor_SwingPoint* point = dynamic_cast<CActor_SwingPoint*>(swingActor);
    if (!point)
        return;
    // The offset runs from the hands to the swing point at the catch. Entry 0 keeps this starting
    // value, while BlendGrabOffset shrinks entry 1 to zero.
    grabOffset[0] = grabOffset[1] = point->m_vPosition - (curPosition + vector3df(0, kGrabHeight, 0));
    point->EnterState(2);
    // A running catch pushes the swing.
    if (speed > 10.0f) {
        // Mode 1 halves the push: a speed of 20 gives 0.025 instead of 0.05. The hero's speed is
        // cleared only after it has been used here.
        const bool thirtyMs = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
        point->m_fSwingAngleSpeed = speed / (thirtyMs ? 800.0f : 400.0f);
    }
    point->m_nRotY = m_nRotY;
    speed = 0;
}

void CActor_Hero::EnterRope()
{
    speed = 0;
    CActor_Rope* rope = dynamic_cast<CActor_Rope*>(swingActor);
    SetCurrentAnimation(rope && rope->m_nSlide ? kAnimSlideHang : kAnimHang, true);
    if (!rope)
        return;
    grabOffset[0] = grabOffset[1] = rope->m_vGrabPoint - (curPosition + vector3df(0, kGrabHeight, 0));
    const vector3df span = rope->m_vEnd[1] - rope->m_vEnd[0];
    const int ropeHeading = CVectorHelper::DegreeFromCoordinate(span.X, span.Z);
    const int d = CVectorHelper::DegreeDiff(ropeHeading, moveHeading);
    // Tells which way along the rope he faces: 1 from end 0 toward end 1, 0 the other way. Less
    // than a quarter turn off counts as forward, so a difference of 12000 gives 1 and 20000 gives
    // 0.
    balanceForward = d >= -16383 && d <= 16383 ? 1 : 0;
    subState = kRopeTakeHold;
}

// Moves the hands onto the hold over the given frames instead of in one jump. With 4 frames,
// stateFrames 1 leaves three quarters of the offset and 4 leaves none; after that it stays zero.
void CActor_Hero::BlendGrabOffset(int frames)
{
    if (stateFrames <= frames)
        grabOffset[1] = grabOffset[0] * ((float)(frames - stateFrames) / (float)frames);
    else
        grabOffset[1] = vector3df();
}

void CActor_Hero::ProcessState_Swing()
{
    CActor_SwingPoint* point = dynamic_cast<CActor_SwingPoint*>(swingActor);
    if (!point)
        return;
    const float ts = GetCurFrameUseTimeScaleFactor();
    if (pressMask & HERO_INPUT_JUMP) {
        // The launch speed comes from the angle at the moment of release, 0.5 giving 50, so it is
        // read before the swing point changes state.
        speed = point->m_fSwingAngle * 100;
        point->EnterState(0);
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }

    bool steered = false;
    const float stick = GetStickAngle();
    // A stick angle of -1 means the stick is idle; otherwise it takes precedence over the pad. A
    // negative pad heading leaves the swing neither steered nor accelerated in this call.
    if (stick != -1.0f) {
        FollowCameraRoute();
        targetHeading = StickHeading(stick);
        steered = true;
    } else if ((holdMask & HERO_INPUT_DIRECTION) == 0) {
        point->AccelerateSwingAngleSpeed(0);
    } else {
        const int heading = PadHeading();
        if (heading >= 0) {
            FollowCameraRoute();
            targetHeading = heading;
            steered = true;
        }
    }
    if (steered) {
        const int d = CVectorHelper::DegreeDiff(targetHeading, moveHeading);
        // While the swing still reaches wider than 30 degrees the hero cannot turn it.
        if (std::fabs(point->m_fReversalAngle) < kSwingNarrow) {
            // The swing point takes over the hero's new heading, so both stay in one plane.
            moveHeading = TurnToward(moveHeading, targetHeading, (int)(2000 * ts));
            point->m_nRotY = moveHeading;
        }
        // The difference was measured before the turn above, so the pump is judged by the facing
        // at the start of the call. The cone reaches about 22.5 degrees to either side.
        if (d >= -kPumpCone && d <= kPumpCone) {
            if (point->m_nState != 2)
                point->EnterState(2);
            point->AccelerateSwingAngleSpeed(1);
        } else {
            point->AccelerateSwingAngleSpeed(0);
        }
    }

    const bool thirtyMs = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
    BlendGrabOffset(thirtyMs ? 8 : 4);

    // Angle and direction of motion pick the clip: at -0.7 a negative speed gives
    // kAnimSwingBackOut, otherwise kAnimSwingBackIn. Within 30 degrees of the middle, a swing that
    // is not moving forward keeps its present clip.
    int anim = m_nCurAnimation;
    bool loop = false;
    if (point->m_nPumping == 0) {
        anim = kAnimHang;
        loop = true;
    } else {
        const float a = point->m_fSwingAngle;
        const float w = point->m_fSwingAngleSpeed;
        if (a < -kSwingWide)
            anim = kAnimSwingBackEnd;
        else if (a < -kSwingNarrow)
            anim = w < 0 ? kAnimSwingBackOut : kAnimSwingBackIn;
        else if (a > kSwingWide)
            anim = kAnimSwingFrontEnd;
        else if (a > kSwingNarrow)
            anim = w < 0 ? kAnimSwingFrontIn : kAnimSwingIn;
        else if (w > 0)
            anim = kAnimSwingIn;
    }
    // Starting a clip only on a change keeps it from being restarted on each call.
    if (anim != m_nCurAnimation)
        SetCurrentAnimation(anim, loop);
}

// A true result means the hero has already left for the jump state, so the caller must not go on
// working with the rope.
bool CActor_Hero::FallOffRopeEnd(CActor_Rope* rope)
{
    if (!rope->IsGrabPositionOutOfRope())
        return false;
    rope->EnterState(0);
    SetState(HERO_STATE_JUMP, 0, 0);
    // These fields turn the jump into a plain fall. They are set after SetState so that nothing it
    // sets up for a jump can replace them.
    subState = 1;
    verticalSpeed = 0;
    airAttack = 0;
    fellOffEdge = 1;
    SetCurrentAnimation(kAnimFall, false);
    return true;
}

// The distance is signed, so one direction vector serves both ways. False means he fell off the
// end and the state has changed; callers return at once, before PlaceOnRope.
bool CActor_Hero::SlideOnRope(CActor_Rope* rope, const vector3df& direction, float distance)
{
    rope->m_vGrabPoint += direction * distance;
    if (FallOffRopeEnd(rope))
        return false;
    // Shakes the rope every tenth frame, at stateFrames 5, 15, 25 and so on.
    if (stateFrames % 10 == 5)
        rope->AddWave(160, 30);
    return true;
}

void CActor_Hero::PlaceOnRope(CActor_Rope* rope)
{
    const vector3df& g = rope->m_vGrabPoint;
    const vector3df& w = grabOffset[1];
    // Reverses the offset taken in EnterRope. With the full offset this gives the position at the
    // catch, so there is no jump, and as the offset shrinks the feet settle 550 below the grab
    // point.
    m_vPosition = vector3df(g.X - w.X, g.Y - w.Y - kGrabHeight, g.Z - w.Z);
    bodyHeight = m_vPosition.Y - rope->m_fSag;
    float height = 0;
    int kind = 0;
    vector3df normal;
    CTavrixPhysics* world = GetCollisionWorld();
    // The ground is looked up from the height of the hands. If some is found, m_vPosition rests on
    // it while bodyHeight keeps the hanging height; otherwise both are the same.
    if (world && world->GetHeight(m_vPosition.X, m_vPosition.Z, bodyHeight + kGrabHeight, &height, this, &kind,
                                  &normal, 1))
        m_vPosition.Y = height;
    else
        m_vPosition.Y = bodyHeight;
}

void CActor_Hero::ProcessState_Rope()
{
    CActor_Rope* rope = dynamic_cast<CActor_Rope*>(swingActor);
    if (!rope)
        return;
    const float ts = GetCurFrameUseTimeScaleFactor();
    const bool sliding = rope->m_nSlide != 0;

    if (pressMask & HERO_INPUT_JUMP) {
        rope->EnterState(0);
        SetState(HERO_STATE_JUMP, 0, 0);
        // Both speeds are set after SetState and before the jump is processed, so the first jump
        // step already uses them. Only a sliding rope gives forward speed.
        speed = sliding ? frameConstants[4] * 1.2f : 0.0f;
        verticalSpeed = frameConstants[8] * 1.2f;
        ProcessState_Jump();
        return;
    }

    vector3df n = rope->m_vEnd[1] - rope->m_vEnd[0];
    const float length = n.getLength();
    // Two ends at the same point leave a zero direction instead of a division by zero.
    if (length != 0)
        n /= length;
    const int ropeHeading = CVectorHelper::DegreeFromCoordinate(n.X, n.Z);
    // How far the rope turns from the view: below 16384 it runs away from the camera.
    const int c = std::abs(CVectorHelper::DegreeDiff(ropeHeading, GetCameraViewHeading()));
    const bool thirtyMs = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
    // Sliding covers 80 per call at scale 1, twice the pace of moving hand over hand.
    const float slide = 80 * ts;

    switch (subState) {
    case kRopeTakeHold: {
        // The same frame count drives the blend and the end of this sub-state, so the hands have
        // arrived when he may first act.
        const int frames = thirtyMs ? 4 : 2;
        BlendGrabOffset(frames);
        int facing = ropeHeading;
        // On a sliding rope he faces the way he slides, toward end 1, however he caught it.
        if (sliding)
            balanceForward = 1;
        else if (balanceForward == 0)
            facing = CVectorHelper::DegreeFromCoordinate(-n.X, -n.Z);
        targetHeading = facing & 0xFFFF;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * ts));
        if (stateFrames > frames) {
            subState = kRopeHang;
            // Snaps the rest of the turn, since the few frames here may be too short to finish it.
            moveHeading = targetHeading;
        }
        break;
    }
    case kRopeTurn:
        speed = 0;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * ts));
        if (moveHeading == (targetHeading & 0xFFFF)) {
            subState = kRopeHang;
            stateFrames = 0;
        }
        break;
    case kRopeHang:
        if (pressMask & HERO_INPUT_DASH) {
            subState = kRopeDash;
            SetCurrentAnimation(kAnimRopeDashStart, false);
            return;
        }
        if (sliding) {
            if (!slideSoundPlaying())
                if (CPellixManager* p = CPellixManager::GetPellix())
                    p->PlaySound(kRopeSlideSound, true, 0.0f);
            // The two keys swap once the rope runs toward the camera. The lean clip is then chosen
            // by the facing as well.
            const int keyA = c <= 16383 ? HERO_INPUT_KEY11 : HERO_INPUT_KEY12;
            const int keyB = c <= 16383 ? HERO_INPUT_KEY12 : HERO_INPUT_KEY11;
            const int lean = (holdMask & keyA) ? kRopeLeanA : (holdMask & keyB) ? kRopeLeanB : 0;
            if (lean != 0) {
                subState = lean;
                const bool first = (lean == kRopeLeanA) == (balanceForward != 0);
                SetCurrentAnimation(first ? kAnimRopeLeanA : kAnimRopeLeanB, false);
                // This frame moves the grab point and returns without the end test or PlaceOnRope;
                // the lean sub-state does both on the next call.
                rope->m_vGrabPoint += n * slide;
                return;
            }
            if (!SlideOnRope(rope, n, slide))
                return;
            if (m_nCurAnimation != kAnimRopeSlide)
                SetCurrentAnimation(kAnimRopeSlide, true);
        } else {
            // Attacking and moving by hand exist only on a rope that does not slide.
            if (holdMask & HERO_INPUT_ATTACK) {
                subState = kRopeAttack;
                SetCurrentAnimation(kAnimRopeAttack, false);
                return;
            }
            if ((holdMask & HERO_INPUT_DIRECTION) == 0) {
                if (m_nCurAnimation != kAnimHang)
                    SetCurrentAnimation(kAnimHang, true);
                break;
            }
            // Within 45 degrees of the view axis, either way, keys 10 and 13 move him; on a rope
            // across the view, keys 12 and 11 do. So c = 4000 uses the first pair and 16000 the
            // second.
            const bool alongView = c < 8192 || c > 24576;
            const int towardSecond = alongView ? HERO_INPUT_KEY10 : HERO_INPUT_KEY12;
            const int towardFirst = alongView ? HERO_INPUT_KEY13 : HERO_INPUT_KEY11;
            // The key for the end behind him turns him round first; he moves only toward the end
            // he faces.
            const int turnKey = balanceForward ? towardFirst : towardSecond;
            const int moveKey = balanceForward ? towardSecond : towardFirst;
            if (holdMask & turnKey) {
                subState = kRopeTurn;
                balanceForward = 1 - balanceForward;
                // Half a turn, wrapped to 16 bits: 40000 becomes 7232.
                targetHeading = (targetHeading + 32768) & 0xFFFF;
            } else if (holdMask & moveKey) {
                if (!SlideOnRope(rope, n, balanceForward ? 40 * ts : -40 * ts))
                    return;
                if (m_nCurAnimation != kAnimRopeMove)
                    SetCurrentAnimation(kAnimRopeMove, true);
            }
        }
        break;
    // These actions do not halt a sliding rope: the grab point goes on, and he can still fall off
    // its end in the middle of a clip.
    case kRopeLeanA:
    case kRopeLeanB:
    case kRopeAttack:
        if (sliding && !SlideOnRope(rope, n, slide))
            return;
        if (IsAnimationEnd())
            subState = kRopeHang;
        break;
    case kRopeDash:
        if (sliding && !SlideOnRope(rope, n, slide))
            return;
        // The dash runs through three clips: the start plays once, the middle loops while the key
        // is held, and the end leads back to hanging.
        if (m_nCurAnimation == kAnimRopeDashStart) {
            if (IsAnimationEnd())
                SetCurrentAnimation(kAnimRopeDash, true);
        } else if (m_nCurAnimation == kAnimRopeDash) {
            if (!(holdMask & HERO_INPUT_DASH))
                SetCurrentAnimation(kAnimRopeDashEnd, false);
        } else if (IsAnimationEnd()) {
            subState = kRopeHang;
        }
        break;
    case kRopeHit:
        if (IsAnimationEnd())
            subState = kRopeHang;
        break;
    case kRopeDying:
        if (IsAnimationEnd()) {
            // The fall costs a life: back to the checkpoint.
            Die(0, 1);
            // Leaves before PlaceOnRope, which would otherwise put him back at the rope after Die.
            return;
        }
        break;
    default:
        break;
    }

    // The looping slide sound may go on only while hanging or leaning, so an attack, dash, hit or
    // turn silences it.
    if (subState != kRopeHang && subState != kRopeLeanA && subState != kRopeLeanB && slideSoundPlaying())
        CPellixManager::GetPellix()->StopSound(kRopeSlideSound, false, 0.0f);
    // Placing comes last so that the hero follows the grab point as moved in this call.
    PlaceOnRope(rope);
}
