// What the ridden heroes (the companion and the cart) share: the start
// sequence before the run and the end of each frame's move.

#include "CActor_Hero.h"

#include "CActorStandIns.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "HUD.h"

namespace {

const int kBurningGroundSound = 272;

} // namespace

bool CActor_Hero::StepRideStart(int readyHint, bool& started)
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CGamePlay* gameplay = game ? game->m_pGamePlay : nullptr;
    HUD* hud = gameplay ? gameplay->m_pHUD : nullptr;
    // Without a HUD there is no hint to wait for: the start goes at once.
    const bool hintShown = hud && (hud->m_bHintActive || hud->m_bTextOutActive);
    if (!hintShown && !started) {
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
    if (groundKind == 2 && invulnerableFrames == 0 && !groundActor
        && (onGround || (state == HERO_STATE_JUMP && subState == 3))) {
        m_nLife -= 10;
        PROPERTY_SET(0, PROPERTY_GET(0) - 10);
        if (CPellixManager* p = CPellixManager::GetPellix())
            p->PlaySound(kBurningGroundSound, false, 0.0f);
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
