// The flying stage's flight with its speed boost, handling a broom, and the
// celebration after a key or a gift.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorStandIns.h"
#include "CGameCamera.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "os.h"

#include <algorithm>
#include <cstdlib>

namespace {

const float kCruiseSpeed = 260.0f;
const float kBoostSpeed = 460.0f;

} // namespace

void CActor_Hero::ProcessState_Fly()
{
    if (respawnFlag && (int)zoz::os::Timer::getRealTime() - respawnTime >= 2001) {
        // Stand-in: the game's black-screen flag is cleared here too once the
        // game keeps one.
        respawnFlag = 0;
    }
    if (boostTimer > 0) {
        if (speed < kBoostSpeed)
            speed = std::min(speed + 10, kBoostSpeed);
        boostTimer -= m_fFrameTime;
        if (boostTimer <= 0) {
            boostTimer = 0;
            if (windNode)
                windNode->setVisible(false);
        }
    } else {
        if (windNode && windNode->isVisible())
            windNode->setVisible(false);
        if (speed > kCruiseSpeed)
            speed = std::max(speed - 10, kCruiseSpeed);
    }
    if (pressMask & HERO_INPUT_ATTACK)
        SetState(HERO_STATE_THROWAPPLE);
    else
        UpdateControlInFlyStage();
}

void CActor_Hero::ProcessState_ThrowApple()
{
    if (!appleThrown && m_nAnimTime > 300) {
        appleThrown = 1;
        if (CActor_WeaponFlyApple* apple = apples[appleIndex & 7].apple) {
            // A target locked for less than 600 ms is not homed on.
            if (!attackTarget || flyTargetTime < 600)
                apple->SetTarget(nullptr, flyDirection, 0);
            else
                apple->SetTarget(attackTarget, flyDirection, 1);
        }
        appleIndex = (appleIndex + 1) & 7;
    }
    if (IsAnimationEnd()) {
        attackTarget = nullptr;
        SetState(HERO_STATE_FLY);
    }
    UpdateControlInFlyStage();
}

void CActor_Hero::ProcessState_Catch()
{
    UpdateControlInFlyStage();
    if (m_nCurAnimation != 180) {
        if (IsAnimationEnd()) {
            catchWitch = nullptr;
            SetState(HERO_STATE_FLY);
        }
        return;
    }
    CActorBase* witch = catchWitch;
    const zoz::core::vector3df grip = curPosition + zoz::core::vector3df(-221.68f, 264.86f, -41.48f);
    zoz::core::vector3df hand = grip;
    if (witch) {
        // The witch is drawn into the hand over the first 500 ms.
        const int t = m_nAnimTime;
        if (t < 500) {
            catchOffset[1] = catchOffset[0] * ((float)(500 - t) * 0.002f);
        } else {
            catchOffset[1] = zoz::core::vector3df();
            if (handNode)
                hand = handNode->getAbsolutePosition();
        }
        witch->m_vPosition = hand + catchOffset[1] + zoz::core::vector3df(0, -600, 0) + moveVector;
        witch->UpdateRotateAndPosition();
    }
    if (!IsAnimationEnd())
        return;
    if (witch) {
        SetCurrentAnimation(181, false);
        witch->m_vPosition = hand - zoz::core::vector3df(0, 500, 0);
        // Stand-in: the flying witch enters her state 4 here once she has
        // her states.
    } else {
        catchWitch = nullptr;
        SetState(HERO_STATE_FLY);
    }
}

void CActor_Hero::ProcessState_HoldBesom()
{
    CActor_Weapon* broom = dynamic_cast<CActor_Weapon*>(heldWeapon);
    // A jump pressed leaves on foot at once.
    auto jumpOff = [&]() {
        if (!(pressMask & HERO_INPUT_JUMP))
            return false;
        SetState(HERO_STATE_JUMP);
        ProcessState_Jump();
        return true;
    };
    switch (subState) {
    case 0:
        if (IsCurrentAnimPlayToTime(900) && broom)
            broom->EnterState(1);
        if (IsAnimationEnd()) {
            SetState(HERO_STATE_HOLDBESOM, 1);
            if (broom)
                broom->ResetTranslation(0);
        }
        break;
    case 1:
        if (IsDirectionHeld())
            SetState(HERO_STATE_HOLDBESOM, 2);
        if (pressMask & HERO_INPUT_JUMP) {
            SetState(HERO_STATE_HOLDBESOM, 3);
            if (broom)
                broom->ResetTranslation(1);
        }
        break;
    case 2: case 3:
        jumpOff();
        break;
    case 4:
        if (IsCurrentAnimPlayToTime(10) && broom)
            broom->EnterState(1);
        if (IsAnimationEnd())
            SetState(HERO_STATE_HOLDBESOM, 5);
        break;
    case 5:
        if (holdMask & HERO_INPUT_ATTACK)
            SetState(HERO_STATE_HOLDBESOM, 6);
        jumpOff();
        break;
    case 6:
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        jumpOff();
        break;
    default: break;
    }
}

void CActor_Hero::ProcessState_Celeberate()
{
    speed = 0;
    if (m_nCurAnimation == 0) {
        if (m_nAnimTime < 500)
            return;
        SetCurrentAnimation(29, false);
    }
    const int camera = (GetCameraViewHeading() + 0x8000) & 0xFFFF;
    const int rate = (int)((float)std::abs(CVectorHelper::DegreeDiff(celebrateHeading, camera)) * m_fFrameTime / 500);
    const int t = m_nAnimTime;
    const int length = m_pTimeline ? m_pTimeline->getCurrentClipLength() : 0;
    if (t < 500) {
        targetHeading = camera;
        moveHeading = TurnToward(moveHeading, camera, rate);
    } else if (t > length - 500) {
        targetHeading = celebrateHeading;
        moveHeading = TurnToward(moveHeading, celebrateHeading, rate);
    } else {
        targetHeading = moveHeading = camera;
    }
    moveHeading &= 0xFFFF;
    if (IsAnimationEnd())
        SetState(HERO_STATE_WAIT);
}
