#pragma once

// The menus each host opens, by kind.

#include "CGameMenuBase.h"

class CGameMiniGame;
class CGamePlay;
class CGameSelect;

/// The language menu has no GAMEMENU_TYPE of its own; the title opens it by this value.
enum { GAMEMENU_LANGUAGE = -100 };

/// A new, not yet initialised menu of `type` for the title session; null
/// for a kind the title does not host.
CGameMenuBase* CreateTitleMenu(CGameSelect* host, GAMEMENU_TYPE type);
/// The same for a stage (2, 3, 4, 7, 12, 15, 18, 20).
CGameMenuBase* CreateLevelMenu(CGamePlay* host, GAMEMENU_TYPE type);
/// The same for a mini-game (3, 16, 17).
CGameMenuBase* CreateMiniGameMenu(CGameMiniGame* host, GAMEMENU_TYPE type);

/// The kind of an open menu (GAMEMENU_LANGUAGE for the language menu; the
/// pause menu answers 2 in a stage and 16 in a mini-game); -1 for null.
GAMEMENU_TYPE MenuKind(const CGameMenuBase* menu);

// Stand-in: the real menus of these kinds are still to come. Each draws
// the dimming overlay and its title string; a tap anywhere goes back to the
// main menu in the title and closes the menu in a stage or a mini-game, so
// that every path stays reachable.
class CGameMenuStandIn : public CGameMenuBase {
public:
    CGameMenuStandIn(CHQGameWndSession* session, GAMEMENU_TYPE type, int titleString);
    void Render() override;
    int Update() override;
    int UpdatePadEvent() override;

    GAMEMENU_TYPE m_nType;
    int m_nTitleString;
    CMenuTouch m_Touch;
    /// Render has already run this frame's Update.
    bool m_bUpdated = false;
};
