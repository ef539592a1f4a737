#include "DesktopControls.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CGame.h"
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
    const CGamePlay* play = game && game->m_nState == GAMESTATE_PLAY ? game->m_pGamePlay : nullptr;
    if (!play || !play->DrawsGamePad() || !play->m_pHUD)
        return layout;
    // The game pad draws nothing without a hero, and its buttons whenever it draws.
    const CAIManager* ai = game->m_pAIManager;
    if (!ai || !ai->m_pActorsManager || !ai->m_pActorsManager->GetHero())
        return layout;
    const CGamePad* pad = play->m_pGamePad;
    const bool flipped = game->m_nScreenFlipped == 1;
    layout.buttons = true;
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
    // The pad drawn may still hold its controls (a hint's text shows).
    layout.still = !pad->ReadsTouches();
    return layout;
}
