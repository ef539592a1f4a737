#include "DesktopControls.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameMenu_InGameNew.h"
#include "CGameMiniGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "LandscapeMapping.h"

namespace {

host::CGPoint middle(const zoz::core::rect<int>& area, bool flipped, host::UIInterfaceOrientation shown)
{
    return gamePointToPicture((area.UpperLeftCorner.X + area.LowerRightCorner.X) / 2.0f,
                              (area.UpperLeftCorner.Y + area.LowerRightCorner.Y) / 2.0f, flipped, shown);
}

} // namespace

host::CGPoint gamePointToPicture(float x, float y, bool flipped, host::UIInterfaceOrientation shown)
{
    if (flipped) {
        x = 480.0f - x;
        y = 320.0f - y;
    }
    // The view forwards its point p as x = 480 - p.y, y = p.x - 10.
    host::CGPoint view;
    view.x = y + 10.0f;
    view.y = 480.0f - x;
    return host::viewToPicture(view, shown);
}

host::ControlLayout desktopControlLayout(const CGame* game, host::UIInterfaceOrientation shown)
{
    host::ControlLayout layout;
    if (!game)
        return layout;
    const bool flipped = game->m_nScreenFlipped == 1;
    // The pause menu's back button, once the menu holds still, and a
    // mini-game's own pause button take the pause finger as the stage's
    // pause button does.
    auto pauseMenuBack = [&](const CGameMenuBase* menu, int type, int pauseType) {
        const CGameMenu_InGameNew* pause =
            type == pauseType ? dynamic_cast<const CGameMenu_InGameNew*>(menu) : nullptr;
        if (!pause || pause->m_nState != IGM_HOLDING)
            return;
        layout.pauseButton = true;
        layout.pause = middle(pause->m_rcBack, flipped, shown);
    };
    if (game->m_nState == GAMESTATE_MINIGAME) {
        const CGameMiniGame* session = game->m_pMiniGame;
        if (!session)
            return layout;
        if (session->m_pMenu) {
            pauseMenuBack(session->m_pMenu, session->m_nMenuType, GAMEMENU_MINIGAME_INGAME);
        } else if (session->m_pMiniGame && session->m_nMiniGameState == CGameMiniGame::STATE_PLAYING) {
            layout.pauseButton = true;
            layout.pause = middle(zoz::core::rect<int>(session->m_rcPause[0], session->m_rcPause[1],
                                                       session->m_rcPause[2], session->m_rcPause[3]),
                                  flipped, shown);
        }
        return layout;
    }
    const CGamePlay* play = game->m_nState == GAMESTATE_PLAY ? game->m_pGamePlay : nullptr;
    if (!play)
        return layout;
    const CGamePad* pad = play->m_pGamePad;
    // The pad reads no touches (a hint's text holds it, a cinematic or the
    // iris runs, its stage loads), whether its controls are drawn or not.
    layout.still = pad && (play->m_bLoading || !pad->ReadsTouches());
    if (play->m_pMenu) {
        pauseMenuBack(play->m_pMenu, play->m_nMenuType, GAMEMENU_INGAME);
        return layout;
    }
    if (!play->DrawsGamePad() || !play->m_pHUD)
        return layout;
    // The game pad draws nothing without a hero, and its buttons whenever it draws.
    const CAIManager* ai = game->m_pAIManager;
    if (!ai || !ai->m_pActorsManager || !ai->m_pActorsManager->GetHero())
        return layout;
    layout.buttons = true;
    layout.pauseButton = true;
    layout.jump = middle(pad->m_Button[1].area, flipped, shown);
    layout.hit = middle(pad->m_Button[0].area, flipped, shown);
    layout.third = middle(pad->m_Button[2].area, flipped, shown);
    layout.pause = middle(play->m_pHUD->m_Region[HUD::CONTROL_PAUSE], flipped, shown);
    if (const PAD_INFO* control = pad->ShownDirectionControl()) {
        layout.direction = true;
        layout.stick = control == pad->m_pPadD;
        layout.centre = gamePointToPicture(static_cast<float>(control->centerX), static_cast<float>(control->centerY),
                                           flipped, shown);
        layout.reach = static_cast<float>(CGamePad::StickReach());
        layout.deadZone = static_cast<float>(pad->DeadZone(control));
        layout.directionFree = !control->active && !control->tracking;
    }
    return layout;
}
