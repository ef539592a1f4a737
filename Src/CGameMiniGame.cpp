#include "CGameMiniGame.h"

#include "GameMenus.h"
#include "CPellixManager.h"
#include "Memory.h"

CGameMiniGame::CGameMiniGame(MINIGAME_TYPE type)
    : m_nType(type)
{
}

CGameMiniGame::~CGameMiniGame()
{
    delete m_pMenu;
}

void CGameMiniGame::RenderPrivateData()
{
    if (m_nFrameCount == RUN_FRAMES && !m_bStop)
        StopGameWndSession(m_bBetweenStages ? 1 : 2);
}

void CGameMiniGame::Pause()
{
    m_bPause = true;
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PauseCurMusic(0.0f);
}

void CGameMiniGame::Resume()
{
    m_bPause = false;
    if (CPellixManager* sound = CPellixManager::GetPellix()) {
        sound->ResumeCurMusic(0.0f);
        sound->ResumeSound();
    }
}

void CGameMiniGame::EnterGameMenu(int kind, int)
{
    delete m_pMenu;
    m_pMenu = nullptr;
    m_nMenuType = kind;
    m_pMenu = CreateMiniGameMenu(this, kind);
    if (m_pMenu)
        m_pMenu->Initialize();
    else
        m_nMenuType = -1;
}
