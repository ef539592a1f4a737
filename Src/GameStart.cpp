// Stand-in: the real start-up mounts the six resource archives, reads the
// settings save, applies the screen orientation, builds the strings, starts
// the sound with the saved volumes and runs the splash steps that load the
// game-wide textures, sprites and the AI manager's parts. This one builds the
// objects the frame loop needs, uses default settings and loads nothing.

#include "GameStart.h"

#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "PlatformPaths.h"
#include "StringManager.h"

#include <cstring>
#include <unistd.h>

CGame* m_pMyGame = nullptr;
bool g_bAppExit = false;
bool m_paused = false;

namespace {

void recordFolder(char (&target)[1024], const std::string& folder)
{
    if (folder.empty() || folder.size() >= sizeof(target))
        return;
    if (chdir(folder.c_str()) != 0)
        return;
    std::memcpy(target, folder.c_str(), folder.size() + 1);
}

} // namespace

void ChangeCurrentDirToDocumentPath()
{
    recordFolder(g_AppDocumentPath, PlatformFolderWithSlash(GetPlatformDocumentsPath()));
}

void ChangeCurrentDirToApplicationDir()
{
    recordFolder(g_AppPath, PlatformFolderWithSlash(GetPlatformBundlePath()));
}

void GameStart()
{
    m_pMyGame = GAME_NEW CGame;
    ChangeCurrentDirToDocumentPath();
    ChangeCurrentDirToApplicationDir();
    m_pMyGame->OnInitialize();
}

void GameLoop()
{
    if (!g_bAppExit && m_pMyGame)
        m_pMyGame->OnMainLoop();
}

void GamePause()
{
    if (!m_paused) {
        if (m_pMyGame)
            m_pMyGame->Pause();
        m_paused = true;
    }
}

void GameResume()
{
    if (m_paused) {
        if (m_pMyGame)
            m_pMyGame->Resume();
        m_paused = false;
    }
}

void CGame::OnInitialize()
{
    m_pZozDevice = GAME_NEW CZozDevice;
    std::memset(m_Setting, 0, sizeof(m_Setting));
    std::memset(m_pSprite, 0, sizeof(m_pSprite));
    m_pDevice = GAME_NEW CDevice;
    m_pAIManager = GAME_NEW CAIManager;
    m_pPad = GAME_NEW CPad;
    m_pTouchPad = GAME_NEW CTouchPad;
    m_pMouseEventManager = GAME_NEW CMouseEventManager;
    GetSetting();
    // Orientation byte 0 (the default) turns the screen over.
    if (m_Setting[76] == 0)
        m_nScreenFlipped = 1;
    m_pStringManager = GAME_NEW StringManager;
    m_pStringManager->RefreshPacks(1);
    m_nFrameInterval = m_pDevice->m_nDeviceClass == 2 ? 30 : 60;
    EnterState(m_nState, 0, 0);
}

void CGame::OnInitializeDelayInGameSplashStep1()
{
    for (int i = 0; i < STAGE_COUNT; ++i) {
        if (!m_pStageTotals[i])
            m_pStageTotals[i] = GAME_NEW int[4];
        if (!m_pStageResults[i])
            m_pStageResults[i] = GAME_NEW int[5];
    }
}

void CGame::OnInitializeDelayInGameSplashStep2() {}

void CGame::OnInitializeDelayInGameSplashStep2_1()
{
    m_pPellixManager = GAME_NEW CPellixManager;
    m_pPellixManager->m_bSoundEnabled = true;
    m_pPellixManager->Init();
    if (!PellixSoundManager::GetInstance())
        GAME_NEW PellixSoundManager;
}

int CGame::OnInitializeDelayInGameSplashStep3()
{
    return m_pAIManager ? m_pAIManager->InitializeAIManagerByStep() : 0;
}

void CGame::LoadString()
{
    if (!m_pStringManager)
        return;
    if (m_nPreloadLanguage == m_pStringManager->m_nLanguage)
        ++m_nPreloadLanguage;
    if (m_nPreloadLanguage <= 7) {
        m_pStringManager->LoadString(m_nPreloadLanguage);
        ++m_nPreloadLanguage;
    }
}
