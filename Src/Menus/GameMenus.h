#pragma once

// The menus that the title session opens, by kind.

#include "CGameMenuBase.h"

class CGameSelect;

/// The language menu has no GAMEMENU_TYPE of its own; the title opens it by this value.
enum { GAMEMENU_LANGUAGE = -100 };

/// A new, not yet initialised menu of `type` for the title session; null
/// for a kind the title does not host.
CGameMenuBase* CreateTitleMenu(CGameSelect* host, GAMEMENU_TYPE type);

// Stand-in: the real menus of these kinds are still to come. Each draws
// the dimming overlay and its title string, and a tap anywhere goes back to
// the main menu, so that every front-end path stays reachable.
class CGameMenuStandIn : public CGameMenuBase {
public:
    CGameMenuStandIn(CHQGameWndSession* session, GAMEMENU_TYPE type, int titleString);
    void Render() override;
    int Update() override;
    int UpdatePadEvent() override;

    int m_nTitleString;
    CMenuTouch m_Touch;
};
