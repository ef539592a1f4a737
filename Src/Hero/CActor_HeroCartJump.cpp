// The cart hero off the road and at the end of a run: jumps with stomps on
// enemies, the slide, hits, the float after a wind hit, death and the
// respawn at the last checkpoint, and the script methods.

#include "CActor_HeroCart.h"

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_AIMoves.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CTavrixPhysics.h"
#include "HUD.h"
#include "HeroSound.h"
#include "IActor_AI.h"
#include "ISceneNode.h"
#include "SettingBlock.h"

using zoz::core::vector3df;

namespace {

const int kJumpSound = 324;
const int kLandingSound = 365;
const int kZeroLifeSound = 369;

// Indices of the jump's tuning values in frameConstants.
const int kTakeoffSpeed = 8;
const int kJumpGravity = 10;
const int kJumpHoldGravity = 11;
const int kApexSpeed = 16;

using HeroSound::play;

} // namespace

// ---------------------------------------------------------------------------
// Jumps

void CActor_HeroCart::EnterJump(int kind, int bounce)
{
    StartRideJump(kind, bounce);
    CheckAheadActor();
    SetCurrentAnimation(7, false);
    play(kJumpSound);
}

void CActor_HeroCart::Land(bool bounce, int sound)
{
    bodyHeight = m_vPosition.Y;
    subState = 3;
    SetCurrentAnimation(10, false);
    SetCurrentAnimation_Part(7, false);
    if (sound >= 0)
        play(sound);
    if (bounce)
        StompAndBounce();
}

void CActor_HeroCart::ProcessState_Jump()
{
    FollowRoute();
    FaceView();
    CheckInputDirection();

    // In the air the lean keys give the full sideways speed.
    if (holdMask & HERO_INPUT_KEY11)
        steerValue = -120;
    else if (holdMask & HERO_INPUT_KEY12)
        steerValue = 120;
    else if (steerValue > 0)
        steerValue = steerValue - 10 < 0 ? 0 : steerValue - 10;
    else if (steerValue < 0)
        steerValue = steerValue + 10 > 0 ? 0 : steerValue + 10;

    const float ts = GetCurFrameUseTimeScaleFactor();
    float g = ts, h = 0.9f * ts;
    if (FastFrames()) {
        g = 2 * ts;
        h = 1 + 0.8f * (2 * ts - 1);
    }
    const bool held = (holdMask & HERO_INPUT_JUMP) != 0;
    const bool boosted = boostTimer > 0;
    const float gravity = frameConstants[kJumpGravity];
    const float floor = -frameConstants[kTakeoffSpeed];

    switch (subState) {
    case 0:
        if (held)
            verticalSpeed -= frameConstants[kJumpHoldGravity] * 0.7f * g;
        else
            verticalSpeed -= gravity * g;
        bodyHeight += verticalSpeed * h;
        if (verticalSpeed < frameConstants[kApexSpeed] || (jumpKind != 0 && IsAnimationEnd())) {
            subState = 1;
            SetCurrentAnimation(8, false);
            SetCurrentAnimation_Part(5, false);
        }
        break;
    case 1: {
        bodyHeight += verticalSpeed * h;
        const float k = boosted ? (held ? 0.4f : 0.5f) : (held ? 0.8f : 1.0f);
        verticalSpeed -= gravity * k * g;
        if (verticalSpeed < 0 && IsAnimationEnd()) {
            subState = 2;
            SetCurrentAnimation(9, false);
            SetCurrentAnimation_Part(6, false);
        }
        if (verticalSpeed < floor)
            verticalSpeed = floor;
        if (bodyHeight <= m_vPosition.Y)
            Land(true, -1);
        break;
    }
    case 2: {
        bodyHeight += verticalSpeed * h;
        const float k = boosted ? (held ? 0.2f : 0.4f) : (held ? 0.7f : 0.9f);
        verticalSpeed -= gravity * k * g;
        if (verticalSpeed < floor)
            verticalSpeed = floor;
        if (bodyHeight <= m_vPosition.Y)
            Land(false, kLandingSound);
        break;
    }
    case 3:
        bodyHeight = m_vPosition.Y;
        if (m_nAnimTime > 0) {
            if (pressMask & HERO_INPUT_JUMP) {
                SetState(HERO_STATE_JUMP);
            } else if (holdMask & HERO_INPUT_KEY11) {
                SetState(HERO_STATE_EXCURLEFT);
                ProcessState_ExcurLeft();
            } else {
                SetState(HERO_STATE_RUN);
                ProcessState_Run();
            }
        }
        CheckNeedDie(1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Slide and hurt

void CActor_HeroCart::ProcessState_Slide()
{
    ++slideFrames;
    if (slidePhase != 0 || !IsAnimationEnd())
        return;
    if (holdMask & HERO_INPUT_KEY11) {
        SetState(HERO_STATE_EXCURLEFT);
        ProcessState_ExcurLeft();
    } else {
        SetState(HERO_STATE_RUN);
    }
    slideStarted = 0;
    slideFrames = 0;
}

void CActor_HeroCart::SinkToGround()
{
    const float ground = groundPoint.Y;
    if (bodyHeight > ground) {
        bodyHeight -= 50;
        if (bodyHeight < ground)
            bodyHeight = ground;
    } else {
        bodyHeight = ground;
    }
}

void CActor_HeroCart::ProcessState_Hurt()
{
    SinkToGround();
    FollowRoute();
    speed = cruiseSpeed * GetCurFrameUseTimeScaleFactor();
    const float angle = GetTiltY();
    if ((holdMask & HERO_INPUT_KEY11) || angle < 90) {
        TiltSteer(-1);
        FaceView();
    } else if ((holdMask & HERO_INPUT_KEY12) || angle > 90) {
        TiltSteer(1);
        FaceView();
    } else {
        leanTarget = 0;
    }
    if (!IsAnimationEnd())
        return;
    invulnerableFrames = FastFrames() ? 40 : 20;
    if (holdMask & HERO_INPUT_KEY11) {
        SetState(HERO_STATE_EXCURLEFT);
        ProcessState_ExcurLeft();
    } else {
        SetState(HERO_STATE_RUN);
    }
}

bool CActor_HeroCart::BeAttacked(ATTACK_PARAM* param)
{
    // The hero's rules decide the damage, the hurt and death.
    const bool standing = CActor_Hero::BeAttacked(param);
    if (param && param->attacker && param->attacker->m_nType == WIND_PROJECTILE_ID && floatCount < 2) {
        ++floatCount;
        if (floatCount == 2)
            floatBase = floatOffset;
        if (floatMove) {
            CActor_AIAcceleratedMove::InitParam start;
            start.start = vector3df(0, 0, 0);
            start.direction = vector3df(0, 1, 0);
            start.initialSpeed = 0.9f;
            start.acceleration = -0.00098f;
            floatMove->Initialize(&start);
        }
    }
    return standing;
}

void CActor_HeroCart::UpdateFolatEffect()
{
    if (floatCount != 1 && floatCount != 2) {
        floatOffset = vector3df();
        return;
    }
    if (floatMove) {
        floatMove->Update((int)m_fFrameTime);
        IAIStateData data;
        floatMove->GetAIStateData(&data);
        floatOffset = data.vec(0);
    }
    vector3df model = m_vPosition + floatOffset;
    if (floatCount == 2)
        model += floatBase;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(model);
    // The float ends once the model is back down on the road.
    _TavrixIntersect_Info info;
    float height = 0;
    if (GetHeightWithActor(model.X, model.Z, model.Y + 1000, &height, &info) && model.Y <= height)
        floatCount = floatCount > 0 ? floatCount - 1 : 0;
}

zoz::core::aabbox3df* CActor_HeroCart::GetBeAttackBox()
{
    beAttackBox = zoz::core::aabbox3df(curPosition + vector3df(-200, -100, -200), curPosition + vector3df(200, 500, 200));
    return &beAttackBox;
}

// ---------------------------------------------------------------------------
// Death and respawn

void CActor_HeroCart::ProcessState_Die()
{
    SinkToGround();
    speed = 0;
    steerValue = 0;
    floatCount = 0;
    EndDeath();
}

void CActor_HeroCart::Die(int keepLife, int showLifeHint)
{
    _CameraRouteNode* checkpoint = ReturnToCheckpoint();
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    if (camera)
        camera->RespawnAtCP();
    if (!keepLife)
        m_nLife = 100;
    PutOnGround();

    groundKind = 0;
    groundActor = attackTarget = lastAttacker = aheadBreakable = catchWitch = nullptr;
    SetState(HERO_STATE_WAIT);

    CGamePlay* gameplay = RestartAtCheckpoint(checkpoint, keepLife);
    boostTimer = 0;
    speedUpActive = false;
    targetHeading = moveHeading = GetCameraViewHeading();
    lean = 0;
    SetState(HERO_STATE_PREWAIT);
    ProcessState_PreWait();
    if (showLifeHint && gameplay)
        gameplay->EnableLifeHint();
}

// ---------------------------------------------------------------------------
// Script methods

void CActor_HeroCart::METHOD_SETHP(int hp)
{
    m_nLife = hp;
    if (hp <= 0) {
        play(kZeroLifeSound);
        if (CAchievementManager* achievements = CAchievementManager::GetInstance())
            achievements->CompleteOne((ACHIEVE_COUNT_TYPE)3);
    }
}

void CActor_HeroCart::ExecuteMethod(int method, int count, int* params)
{
    if ((method == 8 || method == 16) && (count < 1 || !params))
        return;
    if (method == 8)
        METHOD_SETHP(params[0]);
    else if (method == 16)
        METHOD_SETACCELERATE(params[0]);
    else
        CActorBase::ExecuteMethod(method, count, params);
}
