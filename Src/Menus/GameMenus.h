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
