// The hero's ground movement states: Wait, Run, Turn, Stop, Dash and Slide.
// They read the key masks, set the speed and the headings and change state;
// the move that follows the state step carries the hero along moveHeading.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CVectorHelper.h"

#include <cmath>
#include <cstdlib>

namespace {

// Steps the ground states. A step first tests the ground, pickups and buttons in a fixed order,
// and most of these tests change state and return, so an earlier one wins. Several transitions run
// the new state's step in the same call, so the input takes effect without waiting a frame. What
// is left sets the speed, scaled by the frame's time factor, and brings moveHeading toward
// targetHeading by a limited step through TurnToward. Headings are 16-bit, 65536 to the full
// circle, and -1 from PadHeading or GetStickAngle means no input.
const int kLandingRunAnimation = 36;
const int kWalkAnimation = 46;
const int kRunAnimation = 1;
const int kSlideGroundSound = 273;
const int kSlideWaterSound = 274;
// A stick deflected further than this runs; closer, the hero walks.
const int kWalkDeflection = 14;
// Headings further apart than this turn on the spot first.
const int kTurnLimit = 24575;

// Wait and Run enter the slide on these kinds and the slide ends itself when the ground is
// neither, so entry and exit must share this test or the states would flip back and forth.
bool isSlideGround(int kind) { return kind == 1 || kind == 4; }

} // namespace

// Chains punches: with attackTime below 400 the index advances 0, 1, 2 and back to 0, otherwise
// the combo restarts at 0. If CanChainThirdPunch refuses the step from 1 to 2, the index also
// returns to 0. ProcessState_WeaponAttack picks its damage by the same index.
void CActor_Hero::StartPunch()
{
    if (attackTime < 400) {
        ++comboIndex;
        if (comboIndex == 2 && !CanChainThirdPunch())
            comboIndex = 0;
        if (comboIndex > 2)
            comboIndex = 0;
    } else {
        comboIndex = 0;
    }
    comboSoundPending = 1;
    SetState(HERO_STATE_HIT);
}

// The state is checked again after SetState because the change may not have taken place; roarSlot
// must then stay untouched. Wait and Stop pass true to run the roar step at once, Run passes false
// and only changes the state.
void CActor_Hero::StartRoar(bool runNow)
{
    SetState(HERO_STATE_ROAR);
    if (state != HERO_STATE_ROAR)
        return;
    // The blast goes off a few frames into the roar.
    roarSlot = 0;
    if (runNow)
        ProcessState_Roar();
}

// The tests are in priority order: with several buttons down, attack beats roar, roar beats jump,
// jump beats dash and dash beats moving. Only when none applies does the hero stand and play his
// idle clips.
void CActor_Hero::ProcessState_Wait()
{
    const bool attack = ((pressMask | holdMask) & HERO_INPUT_ATTACK) != 0;
    if (isSlideGround(groundKind)) {
        SetState(HERO_STATE_SLIDE);
        return;
    }
    if (CheckHoldChest())
        return;
    // This needs a fresh press and must precede the punch test below, which accepts the same
    // button and would otherwise take it.
    if (thrashFlag && (pressMask & HERO_INPUT_ATTACK)) {
        SetState(HERO_STATE_THRASH, 0, thrashBlock);
        return;
    }
    if (CheckPickUpWeapone())
        return;
    // A queued combo punches even with the button up, and a held button counts as well as a
    // pressed one.
    if (attack || comboQueued) {
        comboQueued = 1;
        StartPunch();
        return;
    }
    if (holdMask & HERO_INPUT_ROAR) {
        StartRoar(true);
        return;
    }
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }
    if (holdMask & HERO_INPUT_DASH) {
        SetState(HERO_STATE_DASH);
        ProcessState_Dash();
        return;
    }
    if (PadHeading() >= 0 || GetStickAngle() != -1.0f) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
        return;
    }
    speed = 0;
    moveVector = zoz::core::vector3df();
    FollowCameraRoute();
    if (m_nCurAnimation != 0) {
        if (IsAnimationEnd())
            SetCurrentAnimation(0, true);
    } else if (m_nAnimTime >= 4000) {
        // The clip played now follows the previous draw, and the new draw decides the next one: an
        // old subState of 0 gives clip 11, anything else 23. The branch above returns to looping
        // clip 0 when it ends.
        const int old = subState;
        subState = CRandom::Random(0, 1);
        SetCurrentAnimation(old == 0 ? 11 : 23, false);
    }
}

void CActor_Hero::ProcessState_Run()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    if (isSlideGround(groundKind)) {
        SetState(HERO_STATE_SLIDE);
        return;
    }
    if (CheckHoldChest() || CheckPickUpWeapone())
        return;
    if (holdMask & HERO_INPUT_DASH) {
        SetState(HERO_STATE_DASH);
        ProcessState_Dash();
        UpdateFootSound();
        return;
    }
    if (pressMask & HERO_INPUT_ROAR) {
        StartRoar(false);
        UpdateFootSound();
        return;
    }
    const float angle = GetStickAngle();
    const bool stick = angle != -1.0f;
    const int pad = PadHeading();
    // Attacking on the move spins instead of punching. Without a direction this falls through to
    // the last branch, which goes to Stop or Wait, where a button still held starts a punch.
    if ((pressMask & HERO_INPUT_ATTACK) && IsStickTouchAccepted() && (stick || pad >= 0)) {
        SetState(HERO_STATE_SPIN, 0, 0);
        return;
    }
    if ((pressMask & HERO_INPUT_JUMP) && !IsOnBalancePassage()) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        UpdateFootSound();
        return;
    }
    // The landing clip plays out before the looping run replaces it; the pad branch relies on
    // this, as it starts no run clip itself.
    if (m_nCurAnimation == kLandingRunAnimation && IsAnimationEnd())
        SetCurrentAnimation(kRunAnimation, true);

    const int halfClip = runClipLength / 2;
    if (stick) {
        FollowCameraRoute();
        targetHeading = StickHeading(angle);
        // A difference above 24575, about 135 degrees, goes to the Turn state; smaller ones are
        // steered while running.
        if (std::abs(CVectorHelper::DegreeDiff(targetHeading, moveHeading)) > kTurnLimit) {
            SetState(HERO_STATE_TURN);
            UpdateFootSound();
            return;
        }
        if (GetStickLength() > kWalkDeflection) {
            speed = runSpeed * fs;
            if (m_nCurAnimation != kRunAnimation) {
                // The footstep marks belong to the clip being played, so they are cleared before a
                // different one starts.
                footStep1 = footStep2 = footLoop = 0;
                SetCurrentAnimation(kRunAnimation, true);
            }
        } else {
            speed = hurtPushSpeed * fs;
            if (m_nCurAnimation != kWalkAnimation) {
                footStep1 = footStep2 = footLoop = 0;
                SetCurrentAnimation(kWalkAnimation, true);
            }
        }
        if (m_nAnimTime2 > halfClip) {
            if (m_nCurAnimation == kWalkAnimation)
                if (CPellixManager* p = CPellixManager::GetPellix())
                    p->PlaySound(241, false, 0.0f);
            m_nAnimTime2 = 0;
        }
    } else if (pad >= 0) {
        FollowCameraRoute();
        targetHeading = pad;
        if (std::abs(CVectorHelper::DegreeDiff(targetHeading, moveHeading)) > kTurnLimit) {
            SetState(HERO_STATE_TURN);
            UpdateFootSound();
            return;
        }
        // Pad running ramps up from hurtPushSpeed: runFrames 0 to 3 add 0, 25, 50 and 75 percent
        // of the gap to runSpeed, and from 4 on the full speed applies. The stick needs no ramp,
        // since its deflection picks the speed.
        const float base = runFrames <= 3 ? hurtPushSpeed + (runSpeed - hurtPushSpeed) * runFrames * 0.25f : runSpeed;
        speed = base * fs;
        ++runFrames;
        if ((m_nCurAnimation == kRunAnimation || m_nCurAnimation == kWalkAnimation) && m_nAnimTime2 > halfClip)
            m_nAnimTime2 = 0;
    } else {
        SetState(m_nAnimTime > 1333.33f ? HERO_STATE_STOP : HERO_STATE_WAIT);
        UpdateFootSound();
        return;
    }
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    UpdateFootSound();
}

void CActor_Hero::ProcessState_Turn()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }
    CheckInputDirection();
    // At scale 1 a difference of 30000 shrinks to 22000, 14000 and then 6000, which is within
    // 7999, so the third step leaves the state. The run then steers off the remainder.
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    if (std::abs(CVectorHelper::DegreeDiff(moveHeading, targetHeading)) <= 7999)
        SetState(PadHeading() >= 0 || GetStickAngle() != -1.0f ? HERO_STATE_RUN : HERO_STATE_WAIT);
}

void CActor_Hero::ProcessState_Stop()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    if (CheckPickUpWeapone())
        return;
    const bool attack = ((pressMask | holdMask) & HERO_INPUT_ATTACK) != 0;
    if (attack || comboQueued) {
        if (attack)
            comboQueued = 1;
        StartPunch();
        return;
    }
    if (holdMask & HERO_INPUT_ROAR) {
        StartRoar(true);
        return;
    }
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }
    if (holdMask & HERO_INPUT_DASH) {
        SetState(HERO_STATE_DASH);
        ProcessState_Dash();
        return;
    }
    if (PadHeading() >= 0 || GetStickAngle() != -1.0f) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
        return;
    }
    CheckInputDirection();
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * fs));
    const bool fastFrames = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
    // Braking is per call: at scale 1 a speed of 60 loses 12 a call and is zero after five. The
    // clamp keeps it from going negative and carrying the hero backwards.
    speed -= (fastFrames ? 18 : 12) * fs;
    if (speed < 0)
        speed = 0;
    if (IsAnimationEnd())
        SetState(HERO_STATE_WAIT);
}

void CActor_Hero::ProcessState_Dash()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    if (pressMask & HERO_INPUT_JUMP) {
        // The first extra argument is 1 only for a jump out of a dash, and the jump step is not
        // run in this call.
        SetState(HERO_STATE_JUMP, 1, 0);
        UpdateFootSound();
        return;
    }
    CheckInputDirection();
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * fs));
    speed = dashSpeed * fs;
    if (pressMask & HERO_INPUT_ATTACK) {
        SetState(HERO_STATE_SPIN, 0, 0);
        return;
    }
    if (holdMask & HERO_INPUT_DASH) {
        UpdateFootSound();
        return;
    }
    // The first released call clears dashHeld and zeroes the count; later ones count up, so the
    // dash ends on the twelfth, when the count reaches 11.
    if (dashHeld) {
        dashHeld = 0;
        dashReleaseFrames = 0;
    } else {
        ++dashReleaseFrames;
    }
    // The speed was set afresh from dashSpeed above, so this reduction does not build up: the hero
    // coasts at a constant lower speed.
    speed -= 25;
    if (dashReleaseFrames > 10)
        SetState(PadHeading() >= 0 || GetStickAngle() != -1.0f ? HERO_STATE_RUN : HERO_STATE_DASHSTOP);
    UpdateFootSound();
}

void CActor_Hero::ProcessState_Slide()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    CPellixManager* sound = CPellixManager::GetPellix();
    const int loop = groundKind == 1 ? kSlideGroundSound : kSlideWaterSound;
    const int other = groundKind == 1 ? kSlideWaterSound : kSlideGroundSound;
    const int anim = groundKind == 1 ? 9 : 91;
    if (m_nCurAnimation != anim)
        SetCurrentAnimation(anim, true);
    // The loop is started only when it is not already sounding, otherwise it would restart on
    // every call; the other ground's loop is stopped first so the two never overlap.
    if (sound && !sound->IsSoundPlaying(loop)) {
        sound->StopSound(other, false, 0.0f);
        sound->PlaySound(loop, true, 0.0f);
    }
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
    } else {
        float target = slideSpeed * fs;
        if (groundNormal.Y < 0.9999f) {
            // The horizontal part of the ground normal points downhill, and that is the base
            // heading. On nearly level ground the last target is kept, since the normal gives no
            // usable direction.
            inputHeading = targetHeading = CVectorHelper::DegreeFromCoordinate(groundNormal.X, groundNormal.Z) & 0xFFFF;
            FollowCameraRoute();
            const float angle = GetStickAngle();
            if (angle != -1.0f) {
                int a = (65536 - (int)(angle * 65535 / 6.2831853f)) & 0xFFFF;
                // The stick angle becomes a signed offset from downhill, without the camera yaw. A
                // backward half is mirrored to the front, so 20000 becomes 12768, and the clamp
                // then limits it to 8192, or 45 degrees.
                if (a > 32768) {
                    a -= 65536;
                    if (a <= -16384)
                        a = -32768 - a;
                } else if (a > 16383) {
                    a = 32768 - a;
                }
                if (a < -8192)
                    a = -8192;
                if (a > 8192)
                    a = 8192;
                targetHeading = (targetHeading + a) & 0xFFFF;
                // Dividing by the cosine keeps the downhill part of the speed constant: at the
                // full 45 degrees the target grows by about 1.414. The clamp above keeps the
                // cosine well away from zero.
                target /= std::fabs(std::cos(a * 6.2831853f / 65536));
            } else {
                const int pad = PadHeading();
                if (pad >= 0) {
                    const int d = CVectorHelper::DegreeDiff(pad, targetHeading);
                    // The pad swerves 45 degrees toward its side of the slope. A heading within
                    // 22.5 degrees of straight down or straight up has no clear side and leaves
                    // the slide straight.
                    if (std::abs(d) > 4096 && std::abs(d) <= 28671)
                        targetHeading = (targetHeading + (d < 0 ? 8192 : -8192)) & 0xFFFF;
                    if (holdMask & (HERO_INPUT_KEY11 | HERO_INPUT_KEY12))
                        target *= 1.414f;
                }
            }
        }
        // Speed moves by at most 4 a call and stops exactly at the target, so changes of slope or
        // steering do not jerk the hero.
        if (speed < target)
            speed = speed + 4 > target ? target : speed + 4;
        else if (speed > target)
            speed = speed - 4 < target ? target : speed - 4;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    }
    if (!isSlideGround(groundKind)) {
        if (sound) {
            sound->StopSound(kSlideGroundSound, false, 0.0f);
            sound->StopSound(kSlideWaterSound, false, 0.0f);
        }
        SetState(groundKind == 2 ? HERO_STATE_HURTFEET : HERO_STATE_STOP);
    }
}
