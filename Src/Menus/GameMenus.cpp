/*
 * Maps menu kinds to menu objects and back. Three factories, one for each host type, switch on the
 * kind and allocate the matching menu for that host; nothing here keeps the pointer, so the caller
 * owns the menu. MenuKind goes the other way and finds the kind from the object's dynamic type. A
 * new menu class needs a case in its host's factory and a test in MenuKind, or an open menu of
 * that class is reported as GAMEMENU_NONE.
 */
#include "GameMenus.h"

#include "CGame.h"
#include "CGameMenu_Achievement.h"
#include "CGameMenu_Customize.h"
#include "CGameMenu_GameOver.h"
#include "CGameMenu_InGameAbout.h"
#include "CGameMenu_InGameNew.h"
#include "CGameMenu_Info.h"
#include "CGameMenu_InGameOption.h"
#include "CGameMenu_Language.h"
#include "CGameMenu_LoadLevel.h"
#include "CGameMenu_Main.h"
#include "CGameMenu_MiniGame.h"
#include "CGameMenu_MiniGameReportResult.h"
#include "CGameMenu_Option.h"
#include "CGameMenu_PlayList.h"
#include "CGameMenu_ReportResult.h"
#include "CGameMiniGame.h"
#include "CGamePlay.h"
#include "CGameSelect.h"
#include "Memory.h"

namespace {

/// The restart selector of each mini-game kind (balance, archery, basketball, dancing).
const int kRestartSelector[4] = { 1, 4, 2, 3 };

} // namespace

CGameMenuBase* CreateTitleMenu(CGameSelect* host, GAMEMENU_TYPE type)
{
    switch (type) {
    case GAMEMENU_MAIN: return GAME_NEW CGameMenu_Main(host);
    case GAMEMENU_LOADLEVEL: return GAME_NEW CGameMenu_LoadLevel(host);
    case GAMEMENU_OPTION: return GAME_NEW CGameMenu_Option(host);
    case GAMEMENU_INFO: return GAME_NEW CGameMenu_Info(host);
    case GAMEMENU_MINIGAME: return GAME_NEW CGameMenu_MiniGame(host);
    case GAMEMENU_CUSTOMIZE: return GAME_NEW CGameMenu_Customize(host);
    case GAMEMENU_ACHIEVEMENT: return GAME_NEW CGameMenu_Achievement(host);
    case GAMEMENU_LANGUAGE: return GAME_NEW CGameMenu_Language(host);
    default: return nullptr;
    }
}

CGameMenuBase* CreateLevelMenu(CGamePlay* host, GAMEMENU_TYPE type)
{
    switch (type) {
    case GAMEMENU_INGAME: return GAME_NEW CGameMenu_InGameNew(host);
    case GAMEMENU_ABOUT: return GAME_NEW CGameMenu_InGameAbout(host);
    case GAMEMENU_INGAMEOPTION: return GAME_NEW CGameMenu_InGameOption(host);
    case GAMEMENU_CUSTOMIZE: return GAME_NEW CGameMenu_Customize(host);
    // Both option menus can be opened from a stage: this kind creates the class that the title
    // uses too, GAMEMENU_INGAMEOPTION the one shared with the mini-games.
    case GAMEMENU_OPTION: return GAME_NEW CGameMenu_Option(host);
    case GAMEMENU_GAMEOVER: return GAME_NEW CGameMenu_GameOver(host);
    case GAMEMENU_REPORTRESULT: return GAME_NEW CGameMenu_ReportResult(host);
    case GAMEMENU_PLAYLIST: return GAME_NEW CGameMenu_PlayList(host);
    default: return nullptr;
    }
}

CGameMenuBase* CreateMiniGameMenu(CGameMiniGame* host, GAMEMENU_TYPE type)
{
    switch (type) {
    case GAMEMENU_MINIGAME_INGAME: {
        CGameMenu_InGameNew* pause = GAME_NEW CGameMenu_InGameNew(host);
        // Guards the table index: with a null host or a type outside 0-3 the selector keeps the
        // value it had after construction. Type 1, for example, gets selector 4.
        if (host && host->m_nType >= 0 && host->m_nType < 4)
            pause->m_nRestartSelector = kRestartSelector[host->m_nType];
        return pause;
    }
    case GAMEMENU_INGAMEOPTION: return GAME_NEW CGameMenu_InGameOption(host);
    case GAMEMENU_MINIGAME_RESULT: return GAME_NEW CGameMenu_MiniGameReportResult(host);
    default: return nullptr;
    }
}

// Tests one class after another and returns at the first match. Because dynamic_cast also succeeds
// for derived classes, a menu class that derives from another one tested here has to come before
// its base. The kind does not tell the host: a customize menu gives the same answer in the title
// and in a stage.
GAMEMENU_TYPE MenuKind(const CGameMenuBase* menu)
{
    if (!menu)
        return GAMEMENU_NONE;
    if (dynamic_cast<const CGameMenu_Main*>(menu))
        return GAMEMENU_MAIN;
    if (dynamic_cast<const CGameMenu_LoadLevel*>(menu))
        return GAMEMENU_LOADLEVEL;
    if (dynamic_cast<const CGameMenu_Option*>(menu))
        return GAMEMENU_OPTION;
    if (dynamic_cast<const CGameMenu_Language*>(menu))
        return GAMEMENU_LANGUAGE;
    if (dynamic_cast<const CGameMenu_MiniGame*>(menu))
        return GAMEMENU_MINIGAME;
    if (dynamic_cast<const CGameMenu_MiniGameReportResult*>(menu))
        return GAMEMENU_MINIGAME_RESULT;
    if (dynamic_cast<const CGameMenu_Info*>(menu))
        return GAMEMENU_INFO;
    if (dynamic_cast<const CGameMenu_Achievement*>(menu))
        return GAMEMENU_ACHIEVEMENT;
    if (dynamic_cast<const CGameMenu_PlayList*>(menu))
        return GAMEMENU_PLAYLIST;
    if (dynamic_cast<const CGameMenu_ReportResult*>(menu))
        return GAMEMENU_REPORTRESULT;
    if (dynamic_cast<const CGameMenu_GameOver*>(menu))
        return GAMEMENU_GAMEOVER;
    if (dynamic_cast<const CGameMenu_Customize*>(menu))
        return GAMEMENU_CUSTOMIZE;
    if (dynamic_cast<const CGameMenu_InGameOption*>(menu))
        return GAMEMENU_INGAMEOPTION;
    if (dynamic_cast<const CGameMenu_InGameAbout*>(menu))
        return GAMEMENU_ABOUT;
    // One class serves as the pause menu of both hosts, so its type alone does not settle the kind
    // and the object itself is asked.
    if (const CGameMenu_InGameNew* pause = dynamic_cast<const CGameMenu_InGameNew*>(menu))
        return pause->InMiniGame() ? GAMEMENU_MINIGAME_INGAME : GAMEMENU_INGAME;
    return GAMEMENU_NONE;
}
