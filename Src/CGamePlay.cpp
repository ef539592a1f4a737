#include "CGamePlay.h"

#include "CCDialog.h"
#include "GameMenus.h"
#include "CGamePad.h"
#include "CPellixManager.h"
#include "HUD.h"
#include "Memory.h"

namespace {

unsigned int s_nextExit = 10;

} // namespace

CGamePlay::CGamePlay() = default;

CGamePlay::~CGamePlay()
{
    if (CPellixManager::GetPellix())
        CPellixManager::GetPellix()->StopAllAudio();
    delete m_pMenu;
    m_pMenu = nullptr;
    delete m_pGamePad;
    m_pGamePad = nullptr;
    delete m_pHUD;
    m_pHUD = nullptr;
    delete m_pDialog;
    m_pDialog = nullptr;
}

int CGamePlay::InitiaTexture()
{
    m_pGamePad = GAME_NEW CGamePad;
    m_pGamePad->Init();
    m_pHUD = GAME_NEW HUD;
    m_pHUD->Init();
    m_pDialog = GAME_NEW CCDialog;
    return 1;
}

void CGamePlay::RenderPrivateData()
{
    if (m_nFrameCount == RUN_FRAMES && !m_bStop) {
        StopGameWndSession(s_nextExit);
        s_nextExit = s_nextExit == 10 ? 1 : 10;
    }
}

void CGamePlay::Pause()
{
    m_bLevelPause = true;
    if (CPellixManager* sound = CPellixManager::GetPellix()) {
        sound->PauseCurMusic(0.0f);
        sound->PauseSound();
    }
}

void CGamePlay::Resume()
{
    m_bLevelPause = false;
    if (CPellixManager* sound = CPellixManager::GetPellix()) {
        sound->ResumeSound();
        sound->ResumeCurMusic(0.0f);
    }
}

void CGamePlay::EnterGameMenu(int kind, int)
{
    delete m_pMenu;
    m_pMenu = nullptr;
    m_nMenuType = kind;
    m_bInGameMenu = kind == 2;
    m_pMenu = CreateLevelMenu(this, kind);
    if (m_pMenu)
        m_pMenu->Initialize();
    else
        m_nMenuType = -1;
}
