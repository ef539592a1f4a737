// The spinning attack: the hero whirls, hitting everything the spin's box
// touches; he steers, can chain a finishing spin during a hit-stop, and runs
// out of the spin into running.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CPellixManager.h"
#include "ITimelineController.h"

namespace {

const int kSpinHitSound = 281;
const int kFinishHitSound = 282;
const int kFinishAnimation = 34;
const int kRunOutAnimation = 35;
const int kHipLandingAnimation = 47;
const int kStandUpAnimation = 54;
const int kRunUpAnimation = 55;
const int kHitStopFrames = 4;

} // namespace

void CActor_Hero::CloseSpin()
{
    trailSlot[3] = trailSlot[4] = -1;
    trailNodeR = nullptr;
}

void CActor_Hero::SteerSpin()
{
    CheckInputDirection();
    // The turn is limited to 11000 units times the time scale, about 60 degrees a call at scale 1.
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * GetCurFrameUseTimeScaleFactor()));
}

void CActor_Hero::OrderFinishingSpin()
{
    // The press counts only while slowDownFrames is running, which SpinHit starts on a hit, so a
    // spin that touches nothing cannot be chained this way.
    if ((pressMask & HERO_INPUT_ATTACK) && slowDownFrames != 0)
        comboIndex = 2;
}

// Returns true only when something was hit; the sound and the hit-stop follow only then.
bool CActor_Hero::SpinHit(int sound)
{
    zoz::core::aabbox3df* box = GetAttackBox();
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (!box || !actors)
        return false;
    ATTACK_PARAM attack;
    attack.kind = 4;
    const zoz::core::vector3df centre = box->getCenter();
    attack.x = centre.X;
    attack.y = centre.Y;
    attack.z = centre.Z;
    attack.damage = PROPERTY_GET(5);
    attack.attacker = this;
    if (actors->CheckAttckByAttackBox(box, this, &attack, nullptr, -1, -1) == 0)
        return false;
    if (CPellixManager* p = CPellixManager::GetPellix())
        p->PlaySound(sound, false, 0.0f);
    slowDownFrames = kHitStopFrames;
    // The clip crawls during the hit-stop, slower still once the finishing spin is ordered.
    if (m_pTimeline)
        m_pTimeline->setScale(comboIndex == 2 ? 0.1f : 0.3f);
    return true;
}

void CActor_Hero::ProcessState_Spin()
{
    // The jump is tested before anything else and its state is processed in the same call, so no
    // frame is lost between spin and jump.
    if (pressMask & HERO_INPUT_JUMP) {
        CloseSpin();
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }
    const float ts = GetCurFrameUseTimeScaleFactor();
    const bool direction = (holdMask & HERO_INPUT_DIRECTION) != 0;
    switch (subState) {
    case 0:
    case 3: {
        SteerSpin();
        OrderFinishingSpin();
        const bool fastFrames = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
        // Sub-state 3 and mode 1 lose a fixed 8 per call from 800 on; otherwise the loss is scaled
        // by time and starts at 933.33. The clamp below stops the hero from sliding backwards.
        if (subState == 3 || fastFrames) {
            if (m_nAnimTime >= 800)
                speed -= 8;
        } else if (m_nAnimTime >= 933.33f) {
            speed -= 5 * ts;
        }
        if (speed < 0)
            speed = 0;
        SpinHit(kSpinHitSound);
        // An ordered finish takes precedence over running out: holding a direction has no effect
        // on it, and the spin plays on past 866.67 before the finishing clip starts.
        if (comboIndex == 2) {
            if (m_nAnimTime > 866.67f) {
                CloseSpin();
                subState = 1;
                SetCurrentAnimation(kFinishAnimation, false);
                return;
            }
        } else if (m_nAnimTime >= 800 && direction) {
            CloseSpin();
            subState = 2;
            SetCurrentAnimation(kRunOutAnimation, false);
            return;
        }
        // Sub-state 0 simply waits for its clip to end. Sub-state 3 goes on through a landing
        // clip, then a run-up or a stand-up chosen by whether a direction is held at that moment.
        if (subState == 0) {
            if (IsAnimationEnd())
                SetState(HERO_STATE_WAIT, 0, 0);
            return;
        }
        if (m_nCurAnimation == kHipLandingAnimation) {
            if (!IsAnimationEnd())
                return;
            CloseSpin();
            SetCurrentAnimation(direction ? kRunUpAnimation : kStandUpAnimation, false);
            return;
        }
        // This replaces the slowed speed from above: the run-up moves at run speed, while other
        // clips hold him still.
        speed = m_nCurAnimation == kRunUpAnimation ? runSpeed * ts : 0;
        if (IsAnimationEnd()) {
            CloseSpin();
            SetState(m_nCurAnimation == kRunUpAnimation ? HERO_STATE_RUN : HERO_STATE_WAIT, 0, 0);
        }
        return;
    }
    // The finishing spin still hits but cannot be steered, unlike the run-out in sub-state 2.
    case 1:
        SpinHit(kFinishHitSound);
        if (IsAnimationEnd()) {
            CloseSpin();
            SetState(HERO_STATE_WAIT, 0, 0);
        }
        return;
    case 2:
        SteerSpin();
        SpinHit(kSpinHitSound);
        if (IsAnimationEnd()) {
            CloseSpin();
            SetState(HERO_STATE_RUN, 0, 0);
        }
        return;
    default:
        return;
    }
}
