// The flying stage's flight with its speed boost, its aiming and its apples,
// the catch of a flying witch, the shackle witch's chain and the whirl that
// breaks it, handling a broom, and the celebration after a key or a gift.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"
#include "SFX_PooledParticles.h"
#include "CZozDevice.h"
#include "os.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Must match the speed set on entering the fly state.
const float kCruiseSpeed = 260.0f;
const float kBoostSpeed = 460.0f;
// Targets farther than this from the hero are not aimed at.
const float kTargetReach = 10000.0f;
// The squared screen radius around the aiming point, and the aiming point's
// lift above the hero on screen, in pixels.
const int kTargetRadiusSq = 90000;
// Also used for the aiming point stored in flyTarget, so the point that is stored and the point
// that is tested agree.
const int kTargetLift = 40;
// Attack presses in the struggle that break the chain.
const int kShakesToBreakFree = 3;
// The whirl ends once the hero has turned this far (about 1.95 turns).
const float kWhirlTurn = 127793.25f;
// Dust puffs while whirling, one every this many ms.
const int kWhirlDustMs = 300;

} // namespace

void CActor_Hero::ProcessState_Fly()
{
    // Measured in real time from the respawn, so slow frames or scaled game time do not change the
    // two seconds.
    if (respawnFlag && (int)zoz::os::Timer::getRealTime() - respawnTime >= 2001) {
        if (CGame* game = m_pGame ? m_pGame : CGame::GetGame())
            game->m_bBlackScreen = 0;
        respawnFlag = 0;
    }
    if (boostTimer > 0) {
        // Speed changes by 10 per update and not by time: 260 to 460 takes 20 updates, and the way
        // back as many. The clamps keep it from overshooting either end.
        if (speed < kBoostSpeed)
            speed = std::min(speed + 10, kBoostSpeed);
        boostTimer -= m_fFrameTime;
        if (boostTimer <= 0) {
            boostTimer = 0;
            if (windNode)
                windNode->setVisible(false);
        }
    } else {
        // Needed besides the hiding above because entering the state sets boostTimer to 0
        // directly, which can leave the wind showing.
        if (windNode && windNode->isVisible())
            windNode->setVisible(false);
        if (speed > kCruiseSpeed)
            speed = std::max(speed - 10, kCruiseSpeed);
    }
    // On the update of the throw the steering is skipped here; ProcessState_ThrowApple steers from
    // then on.
    if (pressMask & HERO_INPUT_ATTACK)
        SetState(HERO_STATE_THROWAPPLE);
    else
        UpdateControlInFlyStage();
}

void CActor_Hero::ProcessState_ThrowApple()
{
    // The apple leaves the hand once, after 300 ms of the clip. appleThrown is reset on entry and
    // stops a second throw while the clip runs on.
    if (!appleThrown && m_nAnimTime > 300) {
        appleThrown = 1;
        if (CActor_WeaponFlyApple* apple = apples[appleIndex & 7].apple) {
            // A target locked for less than 600 ms is not homed on.
            if (!attackTarget || flyTargetTime < 600)
                apple->SetTarget(nullptr, flyDirection, 0);
            else
                apple->SetTarget(attackTarget, flyDirection, 1);
        }
        // Steps on even when the slot is empty, and wraps from 7 to 0.
        appleIndex = (appleIndex + 1) & 7;
    }
    if (IsAnimationEnd()) {
        // With the target dropped, CheckTargetInFly sees a change at the next candidate and counts
        // its lock time from zero again.
        attackTarget = nullptr;
        SetState(HERO_STATE_FLY);
    }
    UpdateControlInFlyStage();
}

void CActor_Hero::ProcessState_Catch()
{
    UpdateControlInFlyStage();
    // Clip 180 is the grab, handled below. Once another clip runs, such as 181 for the release,
    // nothing is left but to wait for its end and fly on.
    if (m_nCurAnimation != 180) {
        if (IsAnimationEnd()) {
            catchWitch = nullptr;
            SetState(HERO_STATE_FLY);
        }
        return;
    }
    CActorBase* witch = catchWitch;
    // A fixed grip point relative to the hero, used while the witch is being drawn in and whenever
    // there is no hand node.
    const zoz::core::vector3df grip = curPosition + zoz::core::vector3df(-221.68f, 264.86f, -41.48f);
    zoz::core::vector3df hand = grip;
    if (witch) {
        // The witch is drawn into the hand over the first 500 ms.
        const int t = m_nAnimTime;
        if (t < 500) {
            // The starting offset shrinks in a straight line: whole at 0 ms, half at 250 ms, gone
            // at 500 ms, when the hand node takes over.
            catchOffset[1] = catchOffset[0] * ((float)(500 - t) * 0.002f);
        } else {
            catchOffset[1] = zoz::core::vector3df();
            if (handNode)
                hand = handNode->getAbsolutePosition();
        }
        // The witch's origin is kept 600 below the hand, so that she hangs from it. Her node is
        // updated right away to keep up with the hero.
        witch->m_vPosition = hand + catchOffset[1] + zoz::core::vector3df(0, -600, 0) + moveVector;
        witch->UpdateRotateAndPosition();
    }
    if (!IsAnimationEnd())
        return;
    if (witch) {
        // Changing the clip sends the next update into the first branch. catchWitch stays set
        // until that clip has ended.
        SetCurrentAnimation(181, false);
        witch->m_vPosition = hand - zoz::core::vector3df(0, 500, 0);
        // Let go, she falls away.
        if (CEnemy_WitchStand* flying = dynamic_cast<CEnemy_WitchStand*>(witch))
            flying->EnterState(4, nullptr, 0);
    } else {
        catchWitch = nullptr;
        SetState(HERO_STATE_FLY);
    }
}

// Runs in two chains by subState: 0 leads to 1 and from there to 2 or 3, and 4 leads to 5 and 6.
// Apart from steps 0, 1 and 4, a jump press leaves the state at any time.
void CActor_Hero::ProcessState_HoldBesom()
{
    CActor_Weapon* broom = dynamic_cast<CActor_Weapon*>(heldWeapon);
    // A jump pressed leaves on foot at once.
    auto jumpOff = [&]() {
        if (!(pressMask & HERO_INPUT_JUMP))
            return false;
        SetState(HERO_STATE_JUMP);
        // The jump is processed in the same update, so the press costs no frame.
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
        // Tested after the direction: with both pressed in one update, step 3 is set last and
        // wins.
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
        // Holding the button is enough, it need not be pressed anew. The jump is checked
        // afterwards and overrides the step just set.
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
    // The hero stands in clip 0 for 500 ms before the celebration clip 29 begins.
    if (m_nCurAnimation == 0) {
        if (m_nAnimTime < 500)
            return;
        SetCurrentAnimation(29, false);
    }
    // Half a turn from the camera's view, so that he faces it.
    const int camera = (GetCameraViewHeading() + 0x8000) & 0xFFFF;
    // The turn is spread over 500 ms. For a difference of 16384 and a frame of 20 ms the rate is
    // 655; after 25 updates 9 units remain, which the middle part takes up by setting the heading
    // outright.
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

// ---------------------------------------------------------------------------
// Aiming in the flight

zoz::core::position2di CActor_Hero::GetScreenPoint(const zoz::core::vector3df& point)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::scene::ISceneCollisionManager* collision = smgr ? smgr->getSceneCollisionManager() : nullptr;
    // Stands for a point that could not be projected, when there is no scene or collision manager.
    if (!collision)
        return zoz::core::position2di(-1000, -1000);
    return collision->getScreenCoordinatesFrom3DPosition(point, smgr->getActiveCamera());
}

// Looks for the actor nearest in the world among those whose box centre falls within 300 pixels of
// the aiming point on screen. Screen distance decides who qualifies, world distance who wins.
void CActor_Hero::CheckTargetInFly()
{
    const zoz::core::position2di hero = GetScreenPoint(curPosition);
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    CActorBase* candidate = nullptr;
    zoz::core::position2di aim(0, 0);
    float nearest = (float)(1 << 28);
    for (int i = 0; actors && actors->m_ppActors && i < actors->m_nActorCount; ++i) {
        CActorBase* actor = actors->m_ppActors[i];
        if (!actor || actor == this || !actor->IsActivate() || !actor->IsAttackAble(0) || !actor->IsVisiable())
            continue;
        zoz::core::aabbox3df* box = actor->GetBeAttackBox();
        if (!box)
            continue;
        const float distance = box->getCenter().getDistanceFrom(curPosition);
        if (distance > kTargetReach)
            continue;
        const zoz::core::position2di screen = GetScreenPoint(box->getCenter());
        // Widened before squaring, since points behind or beside the camera can lie far off: 50000
        // squared no longer fits in 32 bits.
        const long long dx = (long long)screen.X - hero.X;
        const long long dy = (long long)screen.Y - ((long long)hero.Y - kTargetLift);
        if (dx * dx + dy * dy < kTargetRadiusSq && distance < nearest) {
            nearest = distance;
            candidate = actor;
            aim = screen;
        }
    }
    // A change of target, also to none, starts the lock time again. ProcessState_ThrowApple homes
    // once it has reached 600 ms.
    if (candidate != attackTarget) {
        attackTarget = candidate;
        flyTargetTime = 0;
    }
    // Holds the target's screen point and then the aiming point. Without a target the first pair
    // is 0, 0.
    flyTarget[0] = aim.X;
    flyTarget[1] = aim.Y;
    flyTarget[2] = hero.X;
    flyTarget[3] = SaturatingSub(hero.Y, kTargetLift);
    // Whole ms are added: at 16.7 ms per frame each update counts 16, so the lock of 600 is
    // reached after 38 updates.
    if (attackTarget)
        flyTargetTime += (int)m_fFrameTime;
}

// ---------------------------------------------------------------------------
// The shackle witch's chain

void CActor_Hero::ProcessState_BeBound()
{
    // Step 0 is the binding, 1 the struggle and 2 the recovery after the whirl, which
    // ProcessState_Whirl enters.
    switch (subState) {
    case 0:
        // Cleared on each update of this step, so presses made before the struggle do not count.
        shakeCount = 0;
        if (IsAnimationEnd())
            SetState(HERO_STATE_BEBOUND, 1);
        break;
    case 1:
        // Presses made while the chain is not taut are still counted. With three already in, it
        // breaks on the first update that finds the witch in state 4.
        if (pressMask & HERO_INPUT_ATTACK)
            ++shakeCount;
        // The chain breaks only while it is taut.
        if (shakeCount >= kShakesToBreakFree && bindingWitch && bindingWitch->m_nState == 4) {
            int none = 0;
            // State 7 is what ProcessState_Whirl looks for at its end, before it sends her on to
            // state 8.
            bindingWitch->EnterState(7, &none);
            SetState(HERO_STATE_WHIRL);
        }
        break;
    case 2:
        if (IsAnimationEnd()) {
            SetState(HERO_STATE_WAIT);
            bindingWitch = nullptr;
        }
        break;
    default:
        break;
    }
    // Runs after any change of state above, so it also overrides a speed set by the entry of the
    // new state.
    speed = 0;
}

void CActor_Hero::ProcessState_Whirl()
{
    // In heading units, 65536 to a turn. A frame of 20 ms turns the hero by 2000, so the whirl
    // takes 64 updates, about 1.3 seconds.
    const int step = (int)(100 * m_fFrameTime);
    moveHeading -= step;
    // Sums up the units turned, not frames, which is why it is compared with kWhirlTurn.
    whirlFrames += step;
    if ((float)whirlFrames < kWhirlTurn) {
        whirlDust += (int)m_fFrameTime;
        if (whirlDust > kWhirlDustMs) {
            // The remainder is carried over and not cleared, which keeps the average spacing at
            // 300 ms: a count of 310 goes on from 10.
            whirlDust -= kWhirlDustMs;
            CGame* game = m_pGame ? m_pGame : CGame::GetGame();
            CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr;
            if (CSfxFootSmokeParticle* smoke = fx ? fx->GetFootSmokeParticle() : nullptr) {
                zoz::core::vector3df away;
                // The dust blows away from the witch; without her the direction stays zero.
                if (bindingWitch)
                    away = (m_vPosition - bindingWitch->m_vPosition).normalize();
                smoke->SetStrategy(0);
                smoke->SetType(1);
                smoke->Play(m_vPosition, away, false);
            }
        }
        return;
    }
    // Reset for the next whirl, which counts from this field without setting it first.
    whirlFrames = 0;
    SetState(HERO_STATE_BEBOUND, 2);
    // She flies off along the circle.
    if (bindingWitch && bindingWitch->m_nState == 7) {
        bindingWitch->EnterState(8, nullptr);
        // Let go here when she is sent off; otherwise the recovery step of ProcessState_BeBound
        // drops the pointer once its clip ends.
        bindingWitch = nullptr;
    }
}
