// The hero's input: the logical keys become two bit masks once a frame, and
// the direction part becomes a heading relative to the camera. In the flying
// stage the device tilt steers.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CVectorHelper.h"

#include <cstdlib>

namespace {

const float kPi = 3.14159265358979f;
const float kMaxTilt = 0.261799f;

// The 16-way index of each direction part held alone or with a neighbour;
// -1 for none and for opposite keys.
int directionIndex(int direction)
{
    switch (direction) {
    case 4: return 0;
    case 6: return 2;
    case 2: return 4;
    case 10: return 6;
    case 8: return 8;
    case 9: return 10;
    case 1: return 12;
    case 5: return 14;
    default: return -1;
    }
}

// The bits of one update: 11 before 12, 10 before 13, then the buttons.
template <typename Key>
int readMask(Key key)
{
    int mask = 0;
    if (key(11))
        mask |= HERO_INPUT_KEY11;
    else if (key(12))
        mask |= HERO_INPUT_KEY12;
    if (key(10))
        mask |= HERO_INPUT_KEY10;
    else if (key(13))
        mask |= HERO_INPUT_KEY13;
    if (key(1))
        mask |= HERO_INPUT_ATTACK;
    if (key(2))
        mask |= HERO_INPUT_JUMP;
    if (key(3))
        mask |= HERO_INPUT_ROAR;
    if (key(8) || key(4))
        mask |= HERO_INPUT_DASH;
    return mask;
}

// A tilt of up to 15 degrees either way gives a proportional speed and
// tilt; beyond, both are held at their limits.
void tiltResponse(float degrees, float sign, float& speedOut, float& tiltTarget)
{
    if (degrees > 15) {
        speedOut = 280;
        tiltTarget = sign * kMaxTilt;
    } else if (degrees < -15) {
        speedOut = -280;
        tiltTarget = -sign * kMaxTilt;
    } else {
        tiltTarget = degrees * sign * kPi / 180;
        speedOut = degrees * 280 / 15;
    }
}

void approach(float& value, float target, float step)
{
    if (value < target)
        value = value + step > target ? target : value + step;
    else if (value > target)
        value = value - step < target ? target : value - step;
}

} // namespace

int CActor_Hero::TurnToward(int a, int b, int step)
{
    const int d = CVectorHelper::DegreeDiff(a, b);
    if (std::abs(d) <= step)
        return b & 0xFFFF;
    return (d > 0 ? a + step : a - step) & 0xFFFF;
}

void CActor_Hero::UpdateControlInfo()
{
    prevHoldMask = holdMask;
    prevPressMask = pressMask;
    if (IsCameraInputLocked()) {
        holdMask = 0;
        pressMask = 0;
        return;
    }
    holdMask = readMask([this](int k) { return IsKeyHold(k); });
    pressMask = readMask([this](int k) { return IsKeyPressed(k); });
}

void CActor_Hero::FollowCameraRoute() { inputHeading = TurnToward(inputHeading, GetCameraRouteHeading(), 1000); }

void CActor_Hero::CheckInputDirection()
{
    const float angle = GetStickAngle();
    const int view = GetCameraViewHeading();
    if (angle != -1.0f) {
        FollowCameraRoute();
        targetHeading = (view - (int)(angle * 65535 / (2 * kPi))) & 0xFFFF;
    } else {
        const int index = directionIndex(holdMask & HERO_INPUT_DIRECTION);
        if (index >= 0) {
            FollowCameraRoute();
            targetHeading = (CVectorHelper::DegreeFromDir(index) + view) & 0xFFFF;
        }
    }
    if (state != HERO_STATE_JUMP || takeoffGroundKind != 1 || !(groundNormal.Y < 0.9f))
        return;
    inputHeading = targetHeading = CVectorHelper::DegreeFromCoordinate(groundNormal.X, groundNormal.Z) & 0xFFFF;
    const int index = directionIndex(holdMask & HERO_INPUT_DIRECTION);
    if (index < 0)
        return;
    const int input = (CVectorHelper::DegreeFromDir(index) + view) & 0xFFFF;
    const int d = CVectorHelper::DegreeDiff(input, targetHeading);
    if (std::abs(d) > 4096 && d >= -28671 && d <= 28671)
        targetHeading = (targetHeading + (d > 0 ? -8192 : 8192)) & 0xFFFF;
}

void CActor_Hero::StickRotationAngleToTarget(int rate)
{
    const int step = (int)(rate * GetCurFrameUseTimeScaleFactor());
    moveHeading = TurnToward(moveHeading, targetHeading, step);
}

void CActor_Hero::RotateHero(int angle)
{
    targetHeading -= angle;
    moveHeading = targetHeading;
}

void CActor_Hero::UpdateControlInFlyStage()
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    float climbTarget = 0;
    tiltResponse(GetTiltXFrom120(), 1.0f, climbSpeed, climbTarget);
    flightHeight += climbSpeed * ts;
    if (flightHeight < 0)
        flightHeight = 0;
    if (flightHeight > 2250)
        flightHeight = 2250;
    approach(climbTilt, climbTarget, 0.16f * ts);
    float sideTarget = 0;
    tiltResponse(GetTiltY() - 90, -1.0f, sideSpeed, sideTarget);
    approach(sideTilt, sideTarget, 0.16f * ts);
}

// ---------------------------------------------------------------------------
// What the hero reads of the game

bool CActor_Hero::IsCameraInputLocked()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    return camera && camera->m_nLoadSceneInCinematic != 0;
}

int CActor_Hero::GetCameraRouteHeading()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    return camera ? camera->m_nRouteYaw : 0;
}

int CActor_Hero::GetCameraViewHeading()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    return camera ? camera->m_nCameraYaw : 0;
}

float CActor_Hero::GetStickAngle()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (!game || !game->m_pGamePlay || !game->m_pGamePlay->m_pGamePad)
        return -1.0f;
    return (float)game->m_pGamePlay->m_pGamePad->GetCurrentAngle();
}

int CActor_Hero::GetStickLength()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (!game || !game->m_pGamePlay || !game->m_pGamePlay->m_pGamePad)
        return 0;
    return game->m_pGamePlay->m_pGamePad->GetCurrentLength();
}

bool CActor_Hero::IsStickTouchAccepted()
{
    // Button 1 as the pad's last update saw it: each update enables it again,
    // and an object that holds off the hero's attack disables it for a frame.
    // Without a pad nothing is touched.
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (!game || !game->m_pGamePlay || !game->m_pGamePlay->m_pGamePad)
        return false;
    return game->m_pGamePlay->m_pGamePad->m_bButton1EnableLast != 0;
}

bool CActor_Hero::IsOnBalancePassage()
{
    // Route node flag 0x20 marks a node on a bridge or a ledge.
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    return camera && camera->m_pCurNode && camera->m_pNextNode && (camera->m_pCurNode->flags & 0x20)
           && (camera->m_pNextNode->flags & 0x20);
}

int CActor_Hero::PadHeading()
{
    const int index = directionIndex(holdMask & HERO_INPUT_DIRECTION);
    if (index < 0)
        return -1;
    return (CVectorHelper::DegreeFromDir(index) + GetCameraViewHeading()) & 0xFFFF;
}

int CActor_Hero::StickHeading(float angle)
{
    return (GetCameraViewHeading() + 65536 - (int)(angle * 65535 / (2 * kPi))) & 0xFFFF;
}

bool CActor_Hero::IsKeyHold(int key)
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    return game && game->IsKeyHold(key);
}

bool CActor_Hero::IsKeyPressed(int key)
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    return game && game->IsKeyPressed(key);
}

float CActor_Hero::GetTiltXFrom120()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    return game && game->m_pDevice ? game->m_pDevice->GetAngelXFrom120() : 0.0f;
}

float CActor_Hero::GetTiltY()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    return game && game->m_pDevice ? game->m_pDevice->GetAngleY() : 90.0f;
}
