#include "GameMenus.h"

#include "ASprite.h"
#include "CGame.h"
#include "CGameMenu_Language.h"
#include "CGameMenu_LoadLevel.h"
#include "CGameMenu_Main.h"
#include "CGameMenu_Option.h"
#include "CGameSelect.h"
#include "Memory.h"
#include "StringManager.h"
#include "rect.h"

CGameMenuBase* CreateTitleMenu(CGameSelect* host, GAMEMENU_TYPE type)
{
    switch (type) {
    case GAMEMENU_MAIN: return GAME_NEW CGameMenu_Main(host);
    case GAMEMENU_LOADLEVEL: return GAME_NEW CGameMenu_LoadLevel(host);
    case GAMEMENU_OPTION: return GAME_NEW CGameMenu_Option(host);
    case GAMEMENU_INFO: return GAME_NEW CGameMenuStandIn(host, type, 1148);
    case GAMEMENU_MINIGAME: return GAME_NEW CGameMenuStandIn(host, type, 1148);
    case GAMEMENU_CUSTOMIZE: return GAME_NEW CGameMenuStandIn(host, type, 1035);
    case GAMEMENU_ACHIEVEMENT: return GAME_NEW CGameMenuStandIn(host, type, 1148);
    case GAMEMENU_LANGUAGE: return GAME_NEW CGameMenu_Language(host);
    default: return nullptr;
    }
}

CGameMenuStandIn::CGameMenuStandIn(CHQGameWndSession* session, GAMEMENU_TYPE type, int titleString)
    : CGameMenuBase(session, type)
    , m_nTitleString(titleString)
{
}

void CGameMenuStandIn::Render()
{
    CGameMenuBase::Render();
    if (m_pGame && m_pGame->m_pStringManager)
        m_pGame->m_pStringManager->DrawString(3, m_nTitleString, 240, 160,
                                              ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER);
}

int CGameMenuStandIn::Update()
{
    UpdatePadEvent();
    return -1;
}

int CGameMenuStandIn::UpdatePadEvent()
{
    const zoz::core::rect<int> screen(0, 0, 479, 319);
    m_Touch.Pressed(&screen, 1);
    if (!m_Touch.Lifted())
        return -1;
    m_Touch.Drop();
    PlayMenuSound(MENU_SOUND_BACK);
    m_bChangeMenu = true;
    m_nNextMenu = GAMEMENU_MAIN;
    m_nReturnMenu = GAMEMENU_MAIN;
    return 1;
}
