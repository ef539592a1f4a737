// What the ridden heroes (the companion and the cart) share: the start
// sequence before the run, the end of each frame's move, the take-off of a
// jump, the stomp on a landing and the respawn at the last checkpoint.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorClasses.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "HeroSound.h"
#include "SaturatingMath.h"
#include "SettingBlock.h"

namespace {

const int kBurningGroundSound = 272;

} // namespace

// The caller keeps started between calls. The result turns true only once started is set and
// m_bReadyGo is clear; with no gameplay object, started alone decides.
bool CActor_Hero::StepRideStart(int readyHint, bool& started)
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CGamePlay* gameplay = game ? game->m_pGamePlay : nullptr;
    HUD* hud = gameplay ? gameplay->m_pHUD : nullptr;
    // Without a HUD there is no hint to wait for: the start goes at once.
    const bool hintShown = hud && (hud->m_bHintActive || hud->m_bTextOutActive);
    if (!hintShown && !started) {
        // The hint type left in the HUD tells whether the ready hint has been up. With another
        // type the hint is requested, and a later call that finds both flags clear and this type
        // in place starts the countdown.
        if (!hud || hud->m_nHintType == readyHint) {
            if (gameplay)
                gameplay->StartReadyGO();
            started = true;
        } else {
            hud->SetTextOutActive(true, readyHint, -1, -1, 30);
        }
    }
    return !(gameplay && gameplay->m_bReadyGo) && started;
}

void CActor_Hero::FinishRideMove(bool onGround, bool airborne)
{
    // Ground of kind 2 burns only when no actor carries him and no invulnerability frames remain.
    // A jump in sub-state 3 counts as touching it even when onGround is false.
    if (groundKind == 2 && invulnerableFrames == 0 && !groundActor
        && (onGround || (state == HERO_STATE_JUMP && subState == 3))) {
        m_nLife = SaturatingSub(m_nLife, 10);
        PROPERTY_SET(0, SaturatingSub(PROPERTY_GET(0), 10));
        HeroSound::play(kBurningGroundSound);
        SetState(HERO_STATE_HURT);
    }

    curPosition = m_vPosition;
    if (airborne)
        curPosition.Y = bodyHeight;
    // The gift ring stays round the body, just below it.
    if (giftCircle) {
        zoz::core::vector3df centre = GetBeAttackBox()->getCenter();
        centre.Y -= 100;
        giftCircle->UpdatePosition(centre);
    }
}

// Returns null, with the position unchanged, when there is no camera or neither lookup yields a
// node.
_CameraRouteNode* CActor_Hero::ReturnToCheckpoint()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    _CameraRouteNode* checkpoint = nullptr;
    if (camera) {
        // The respawn runs before m_nLastCheckpoint is read, so the node looked up is the one the
        // camera holds afterwards.
        camera->RespawnAtCP();
        checkpoint = camera->GetCameraWayPointByIndex(camera->m_nLastCheckpoint);
        if (!checkpoint)
            checkpoint = camera->m_Routes[0].first;
    }
    if (checkpoint)
        m_vPosition = checkpoint->position;
    curPosition = m_vPosition;
    // The mask keeps headings in 0 to 65535, where 65536 is a full turn.
    inputHeading = moveHeading = GetCameraRouteHeading() & 0xFFFF;
    return checkpoint;
}

CGamePlay* CActor_Hero::RestartAtCheckpoint(_CameraRouteNode* checkpoint, int keepLife)
{
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    if (checkpoint && checkpoint->wayPoint) {
        // A script ID of -1 means the way point has none for this event.
        const int script = GetEventScriptID(2, 1, checkpoint->wayPoint);
        if (script != -1 && db && db->m_pApplication)
            db->m_pApplication->METHOD_EXECUTESCRIPT(script);
    }
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // Only a zero keepLife takes a life.
    if (!keepLife) {
        if (game)
            SetSettingInt(game->m_Setting, SETTING_LIVES, GetSettingInt(game->m_Setting, SETTING_LIVES) - 1);
        if (CAchievementManager* achievements = CAchievementManager::GetInstance())
            achievements->Complete((ACHIEVEMENT_TYPE)0);
    }
    UpdateRotateAndPosition();
    CGamePlay* gameplay = game ? game->m_pGamePlay : nullptr;
    HUD* hud = gameplay ? gameplay->m_pHUD : nullptr;
    if (gameplay && !(hud && (hud->m_bHintActive || hud->m_bTextOutActive)))
        gameplay->StartReadyGO();
    return gameplay;
}

void CActor_Hero::StartRideJump(int kind, int bounce)
{
    subState = 0;
    verticalSpeed = frameConstants[8];
    // In these four states bodyHeight keeps the value it already has; from others the jump starts
    // at the height of m_vPosition.
    if (state != 6 && state != 11 && state != 26 && state != 27)
        bodyHeight = m_vPosition.Y;
    jumpKind = kind;
    jumpBounce = bounce;
    airAttack = fellOffEdge = 0;
    jumpAheadDistance = 0;
    takeoffGroundKind = groundKind;
}

void CActor_Hero::StompAndBounce()
{
    if (!groundActor || !groundActor->IsActivate() || !groundActor->IsEnemy())
        return;
    if (groundActor->IsAttackAble(0)) {
        // The parameter block lives on the stack, so it is valid only during the BeAttacked call.
        ATTACK_PARAM stomp;
        stomp.kind = 3;
        stomp.damage = PROPERTY_GET(6);
        stomp.extra = 0;
        stomp.attacker = this;
        groundActor->BeAttacked(&stomp);
    }
    // The bounce follows even when the enemy could not be attacked; only the damage depends on
    // IsAttackAble.
    SetState(HERO_STATE_JUMP, 0, 1);
}
