// The ridden companion off the ground and at the end of a run: jumps (with
// spring jumps in a row and stomps on enemies), the slide, hits, death and
// the respawn at the last checkpoint.

#include "CActor_HeroMulrow.h"

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "HUD.h"
#include "HeroSound.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"
#include "SFX_PooledParticles.h"
#include "CSpecialFXManager.h"
#include "SettingBlock.h"
#include "os.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const int kJumpSound = 324;
const int kHurtSound = 325;
const int kZeroLifeSound = 369;
const int kHeadingFollowStep = 1500;
const int kTurnRate = 8000;

// Indices of the jump's tuning values in frameConstants.
const int kTakeoffSpeed = 8;
const int kJumpGravity = 10;
const int kJumpHoldGravity = 11;
const int kApexSpeed = 16;

using HeroSound::play;

unsigned now() { return zoz::os::Timer::getRealTime(); }

} // namespace

// ---------------------------------------------------------------------------
// Jumps

void CActor_HeroMulrow::EnterJump(int kind, int bounce)
{
    // Sets up a jump after the base class has started it. A kind of zero is the player's own jump
    // and ends any row; a nonzero kind is a spring jump and counts towards one.
    StartRideJump(kind, bounce);
    springJump = kind != 0;
    // Phase 1 is the one that shows the slide prompt on the pad, so a jump that cuts a slide short
    // must move the phase on here, because ProcessState_Slide no longer runs to do it.
    slidePhase = 2;
    CheckAheadActor();
    if (!kind) {
        fastTimeScale = 0;
        springJumpCount = 0;
        SetCurrentAnimation(11, false);
    } else {
        // The stamp is renewed on each frame of a spring jump, so the gap runs from the end of the
        // last jump, not its take-off. Unsigned subtraction keeps the gap right when the timer
        // wraps.
        if (now() - lastSpringJumpTime > (unsigned)SPRING_ROW_TIME)
            springJumpCount = 0;
        ++springJumpCount;
        speed = 120;
        // In a row, jump 1 plays animation 11, jump 2 plays 23 and jump 3 plays 24. From jump 4 on
        // the count keeps rising and the plain animation 11 returns, until a pause or an ordinary
        // jump resets it.
        if (springJumpCount == 2 || springJumpCount == 3) {
            fastTimeScale = 1;
            if (m_pTimeline)
                m_pTimeline->setScale(1.0f);
            SetCurrentAnimation(springJumpCount == 2 ? 23 : 24, true);
        } else {
            fastTimeScale = 0;
            SetCurrentAnimation(11, true);
        }
    }
    play(kJumpSound);
}

void CActor_HeroMulrow::LandOnGround()
{
    // Snaps the body to m_vPosition.Y, the ground level that the airborne substates compare
    // bodyHeight with, so a fast fall does not leave it below the ground for a frame.
    bodyHeight = m_vPosition.Y;
    subState = 3;
    SetCurrentAnimation(14, false);
}

void CActor_HeroMulrow::ProcessState_Jump()
{
    // Runs one airborne frame: heading first, then steering, then the vertical move by subState: 0
    // rising, 1 over the top, 2 falling, 3 landed. A short jump can land straight from 1 without
    // passing through 2.
    inputHeading = TurnToward(inputHeading, GetCameraRouteHeading(), kHeadingFollowStep);
    targetHeading = GetCameraViewHeading();
    StickRotationAngleToTarget(kTurnRate);
    CheckInputDirection();

    // Air steering: a lean key gives a fixed sideways speed.
    if (holdMask & (HERO_INPUT_KEY11 | HERO_INPUT_KEY12)) {
        // With both lean keys held, left wins.
        const bool left = (holdMask & HERO_INPUT_KEY11) != 0;
        const int bit = left ? HERO_INPUT_KEY11 : HERO_INPUT_KEY12;
        // The hold count starts at 1 on a fresh press and stops at 20, so the lean grows by 0.03 a
        // frame up to 0.6. The sideways speed stays at 30 however long the key is held.
        steerHoldTime = (prevHoldMask & bit) ? std::min(steerHoldTime + 1, 20.0f) : 1.0f;
        tiltLean = steerHoldTime * (left ? -0.03f : 0.03f);
        steerValue = left ? -30 : 30;
    } else {
        if (!springJump) {
            // Puts the looping air animation back if something else is playing. Spring jumps are
            // left out because they keep the animation chosen in EnterJump.
            if (subState == 1 && m_nCurAnimation != 12)
                SetCurrentAnimation(12, true);
            else if (subState == 2 && m_nCurAnimation != 13)
                SetCurrentAnimation(13, true);
        }
        steerValue = 0;
        steerHoldTime = 0;
        // The lean fades out instead of snapping upright: 0.6 becomes 0.48, then 0.384.
        tiltLean *= 0.8f;
    }
    // Must follow the key handling, which assigns steerValue and tiltLean outright and would wipe
    // out a tilt blended in earlier.
    SteerByTilt();

    const float ts = GetCurFrameUseTimeScaleFactor();
    if (springJump) {
        lastSpringJumpTime = now();
        speed = ts * 120;
    }
    const bool fast = FastFrames();
    // Spring jumps ignore the jump key, so holding it does not change their height.
    const bool held = (holdMask & HERO_INPUT_JUMP) && !springJump;
    const float g = frameConstants[kJumpGravity];
    // The fall is capped at the take-off speed turned downwards.
    const float floor = -frameConstants[kTakeoffSpeed];
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CGamePlay* gameplay = game ? game->m_pGamePlay : nullptr;

    switch (subState) {
    case 0:
        // While the key is held the rise uses its own gravity value, and letting go switches to
        // the normal one, so the height of the jump depends on how long the key is down. The held
        // branches do not scale with ts.
        if (held)
            verticalSpeed += frameConstants[kJumpHoldGravity] * -0.7f;
        else if (fast)
            verticalSpeed += g * ts * -1.4f;
        else
            verticalSpeed -= g * ts;
        bodyHeight += verticalSpeed;
        // A spring jump may also leave the rise when its animation ends, even if it is still
        // faster than the apex speed.
        if (verticalSpeed < frameConstants[kApexSpeed] || (jumpKind != 0 && IsAnimationEnd())) {
            subState = 1;
            if (!springJump)
                SetCurrentAnimation(12, false);
        }
        landingSmoke[1] = 0;
        break;
    case 1:
        bodyHeight += verticalSpeed;
        // Holding the key also softens the fall: with ts at 1 the pull is 0.8 g instead of g, or
        // 0.9 g instead of 1.5 g at fast frames.
        if (held)
            verticalSpeed += g * (fast ? -0.9f : -0.8f);
        else if (fast)
            verticalSpeed += g * ts * -1.5f;
        else
            verticalSpeed -= g * ts;
        // The flag set by jumps 2 and 3 of a row is used up here, so the camera swing and the
        // slow-down start once, on the first frame of this substate.
        if (fastTimeScale) {
            fastTimeScale = 0;
            if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr)
                camera->StartSpecialSwing();
            if (gameplay)
                gameplay->SetSlowDownFactor(9.0f);
            if (springJumpCount == 3)
                ShowLight(true);
        }
        if (verticalSpeed < 0 && IsAnimationEnd()) {
            subState = 2;
            if (!springJump)
                SetCurrentAnimation(13, false);
        }
        if (verticalSpeed < floor)
            verticalSpeed = floor;
        // Tested after the change to substate 2 above, so a landing on the same frame still ends
        // in substate 3.
        if (bodyHeight <= m_vPosition.Y) {
            // Landing comes before the stomp because it overwrites bodyHeight, subState and the
            // animation, and would undo a bounce set up earlier.
            LandOnGround();
            // A landing on an enemy stomps it and bounces the companion.
            StompAndBounce();
        } else {
            if (verticalSpeed < 0)
                landingSmoke[2] = 1;
            // Entry 2 is armed while falling and entry 1 marks the smoke as already requested.
            // Entry 0 is therefore raised once per jump, when the body is less than 10 above the
            // ground, for example at 6. Substate 0 clears entry 1 for the next jump.
            if (landingSmoke[2] && airAttack == 0 && bodyHeight - m_vPosition.Y < 10) {
                if (!landingSmoke[1]) {
                    landingSmoke[0] = 1;
                    landingSmoke[1] = 1;
                }
                landingSmoke[2] = 0;
            }
        }
        break;
    case 2:
        ShowLight(false);
        if (gameplay)
            gameplay->SetSlowDownFactor(1.0f);
        bodyHeight += verticalSpeed;
        if (held)
            verticalSpeed += g * (fast ? -0.8f : -0.7f);
        else if (fast)
            verticalSpeed += g * 0.9f * ts * -1.5f;
        else
            verticalSpeed += -0.9f * g * ts;
        if (verticalSpeed < floor)
            verticalSpeed = floor;
        if (bodyHeight <= m_vPosition.Y)
            LandOnGround();
        break;
    case 3:
        ShowLight(false);
        bodyHeight = m_vPosition.Y;
        // Waits until the landing animation has advanced, so at least its start is shown before
        // the run or a new jump.
        if (m_nAnimTime > 0) {
            if (pressMask & HERO_INPUT_JUMP) {
                SetState(HERO_STATE_JUMP);
            } else {
                if (m_pTimeline)
                    m_pTimeline->setScale(1.0f);
                SetState(HERO_STATE_RUN);
                // Runs the new state's body at once, so the companion does not lose a frame of
                // running on the change.
                ProcessState_Run();
            }
        }
        // The companion has no dash: holding the dash keys on the first
        // frame of a landing changes nothing, the landing goes on into the
        // run (or a new jump) like any other.
        CheckNeedDie(1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Slide and hurt

void CActor_HeroMulrow::ProcessState_Slide()
{
    // Frame limits are about doubled at fast frames to keep the slide's length in time similar.
    // slideFrames counts through all phases, so the limit of 80 or 40 includes the starting phase.
    const bool fast = FastFrames();
    ++slideFrames;
    switch (slidePhase) {
    case 0:
        if (slideFrames > (fast ? 15 : 7)) {
            slidePhase = 1;
            SetCurrentAnimation(20, true);
            if (m_pTimeline)
                m_pTimeline->setScale(0.7f);
        }
        break;
    case 1:
        // The request is latched because the key may be released before the looping animation
        // reaches its end; the change to the ending animation waits for that point.
        if (slideFrames > (fast ? 80 : 40) || (holdMask & HERO_INPUT_ATTACK) || slideEndRequested) {
            slideEndRequested = 1;
            if (IsAnimationEnd()) {
                slidePhase = 2;
                SetCurrentAnimation(17, false);
                slideEndRequested = 0;
            }
        }
        break;
    case 2:
        if (IsAnimationEnd()) {
            if (m_pTimeline)
                m_pTimeline->setScale(1.0f);
            SetState(HERO_STATE_RUN);
            ProcessState_Run();
            slideFrames = 0;
            slideStarted = 0;
        }
        break;
    default:
        break;
    }
}

void CActor_HeroMulrow::ProcessState_Hurt()
{
    if (IsAnimationEnd()) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
    }
}

bool CActor_HeroMulrow::BeAttacked(ATTACK_PARAM* param)
{
    // Returns false only when the hit kills; an ignored hit and a survived one both return true.
    if (invulnerableFrames > 0 || !param)
        return true;
    // A slide plays its animation at 0.7 speed, and a hit can interrupt it before the slide
    // restores the scale.
    if (m_pTimeline)
        m_pTimeline->setScale(1.0f);
    lastAttacker = param->attacker;
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pSFXManager)
        if (CSfxHitChipParticle* chip = game->m_pSFXManager->GetHitChipParticle())
            chip->Play(m_vPosition + vector3df(0, 500, 100), vector3df(0, 0, 0), false);
    // Kind 11 costs a fixed 10 points whatever damage it carries: from 100 life, a hit of that
    // kind with damage 50 leaves 90.
    const int damage = param->kind == 11 ? 10 : param->damage;
    m_nLife = SaturatingSub(m_nLife, damage);
    // Property 0 mirrors the hit points and must change together with m_nLife, including the clamp
    // to 0 below.
    PROPERTY_SET(0, SaturatingSub(PROPERTY_GET(0), damage));
    play(kHurtSound);
    if (m_nLife < 1) {
        m_nLife = 0;
        PROPERTY_SET(0, 0);
        SetState(HERO_STATE_DIE);
        return false;
    }
    invulnerableFrames = FastFrames() ? 40 : 20;
    SetState(HERO_STATE_HURT);
    slidePhase = 2;
    return true;
}

zoz::core::aabbox3df* CActor_HeroMulrow::GetBeAttackBox()
{
    // Angles here have 65536 steps to a full turn, so 16384 is a quarter turn.
    const double a = (m_nRotY & 0xFFFF) * 2 * 3.14159265358979323846 / 65536.0;
    const float c = (float)std::cos(a), s = (float)std::sin(a);
    const vector3df corners[2] = {vector3df(-80, -100, -170), vector3df(80, 500, 170)};
    vector3df turned[2];
    for (int i = 0; i < 2; ++i)
        turned[i] = vector3df(corners[i].X * c + corners[i].Z * s, corners[i].Y, -corners[i].X * s + corners[i].Z * c);
    // Turning can swap which corner is the lower one, so each axis is sorted again to keep the box
    // valid.
    vector3df lo(std::min(turned[0].X, turned[1].X), std::min(turned[0].Y, turned[1].Y),
                 std::min(turned[0].Z, turned[1].Z));
    vector3df hi(std::max(turned[0].X, turned[1].X), std::max(turned[0].Y, turned[1].Y),
                 std::max(turned[0].Z, turned[1].Z));
    // A thin side is widened to 200 so that hits from the side still land.
    if (hi.X - lo.X < 200) {
        lo.X = -100;
        hi.X = 100;
    }
    if (hi.Z - lo.Z < 200) {
        lo.Z = -100;
        hi.Z = 100;
    }
    beAttackBox = zoz::core::aabbox3df(lo + curPosition, hi + curPosition);
    // The box is a member that the next call overwrites, so callers must not keep the pointer as a
    // snapshot or free it.
    return &beAttackBox;
}

// ---------------------------------------------------------------------------
// Death and respawn

void CActor_HeroMulrow::ProcessState_Die()
{
    EndDeath();
}

void CActor_HeroMulrow::Die(int keepLife, int showLifeHint)
{
    // The checkpoint found here is handed to RestartAtCheckpoint below, after the ground, steering
    // and speed left from the lost run have been cleared.
    _CameraRouteNode* checkpoint = ReturnToCheckpoint();
    PutOnGround();

    groundKind = 0;
    groundActor = nullptr;
    pushBackFlag = 0;
    steerValue = 0;
    tiltLean = 0;
    SetState(HERO_STATE_WAIT);
    runSpeed = NormalRunSpeed();
    EndSpeedUp();
    if (!keepLife)
        m_nLife = 100;

    CGamePlay* gameplay = RestartAtCheckpoint(checkpoint, keepLife);
    EndSpeedUp();
    // Comes last so that the respawn ends in the pre-wait state, replacing the wait state set
    // above.
    SetState(HERO_STATE_PREWAIT);
    if (showLifeHint && gameplay)
        gameplay->EnableLifeHint();
}

// ---------------------------------------------------------------------------
// Script methods

void CActor_HeroMulrow::METHOD_SETHP(int hp)
{
    // The value is stored as given. Reaching zero plays the sound and counts towards the
    // achievement, but does not change the state here.
    m_nLife = hp;
    if (hp <= 0) {
        play(kZeroLifeSound);
        if (CAchievementManager* achievements = CAchievementManager::GetInstance())
            achievements->CompleteOne((ACHIEVE_COUNT_TYPE)3);
    }
}

void CActor_HeroMulrow::ExecuteMethod(int method, int count, int* params)
{
    // Method 8 ends here even when its parameter is missing, in which case the hit points stay as
    // they are.
    if (method == 8) {
        if (count >= 1 && params)
            METHOD_SETHP(params[0]);
        return;
    }
    // Names CActorBase directly, so any handling in CActor_Hero is passed over.
    CActorBase::ExecuteMethod(method, count, params);
}
