// Start-up of the game and the plain functions through which the platform
// drives it: start, one frame, pause and resume. Starting builds the device
// objects, mounts the resource archives, reads the settings and enters the
// splash state; the rest of the start-up runs later, so that the splash can
// show meanwhile: the sound on the first frame, and the splash steps from
// the splash session's loading steps.

#include "GameStart.h"

#include "CAIManager.h"
#include "CBlackScreen.h"
#include "CDevice.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "PlatformPaths.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

CGame* m_pMyGame = nullptr;
bool g_bAppExit = false;
bool m_paused = false;

namespace {

// Makes a folder and the folders above it; true when it exists afterwards.
bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder the working directory and records it; a missing folder
// or one that does not fit the record leaves both as they were.
void enterFolder(char (&record)[1024], const std::string& folder)
{
    if (folder.empty() || folder.size() >= sizeof(record))
        return;
    if (chdir(folder.c_str()) != 0)
        return;
    std::memcpy(record, folder.c_str(), folder.size() + 1);
}

struct Archive {
    const char* name;
    bool ignorePaths;
};

// Mounted in this order; names inside them are matched without case.
const Archive kArchives[] = {
    {"sfx.bar", false},
    {"sprite.bar", false},
    {"strings.bar", true},
    {"data.bar", false},
    {"data2.bar", false},
    {"sound.bar", true},
};

} // namespace

void ChangeCurrentDirToDocumentPath()
{
    // The host's save folder may not exist yet on a first start.
    const std::string documents = PlatformFolderWithSlash(GetPlatformDocumentsPath());
    if (!documents.empty() && !makeFolders(documents.substr(0, documents.size() - 1)))
        zoz::os::Printer::log("cannot make the Documents folder", documents.c_str(), zoz::ELL_WARNING);
    enterFolder(g_AppDocumentPath, documents);
}

void ChangeCurrentDirToApplicationDir()
{
    enterFolder(g_AppPath, PlatformFolderWithSlash(GetPlatformBundlePath()));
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
    LoadArchive();
    // The AI manager's constructor selects 30 ms frames and device class 2.
    m_pAIManager = GAME_NEW CAIManager;
    m_pPad = GAME_NEW CPad;
    m_pTouchPad = GAME_NEW CTouchPad;
    m_pMouseEventManager = GAME_NEW CMouseEventManager;
    GetSetting();

    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (m_Setting[SETTING_ORIENTATION] != 0) {
        if (m_nScreenFlipped != 0) {
            m_nScreenFlipped = 0;
            if (driver) {
                driver->setOrientation3D(zoz::video::EOO_90);
                driver->setOrthoOrientation(zoz::video::EOO_90);
            }
        }
    } else if (m_nScreenFlipped != 1) {
        m_nScreenFlipped = 1;
        if (driver) {
            driver->setOrientation3D(zoz::video::EOO_270);
            driver->setOrthoOrientation(zoz::video::EOO_270);
        }
    }

    m_pStringManager = GAME_NEW StringManager;
    m_pStringManager->RefreshPacks(1);
    m_nFrameInterval = m_pDevice->m_nDeviceClass == 2 ? 30 : 60;
    EnterState(m_nState, 0, 0);
}

void CGame::LoadArchive()
{
    zoz::io::IFileSystem* fs = g_zozFileSystem;
    if (!fs)
        return;
    // A missing archive is simply not mounted.
    for (const Archive& archive : kArchives)
        fs->addZipFileArchive(archive.name, true, archive.ignorePaths);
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

void CGame::OnInitializeDelayInGameSplashStep2()
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (driver)
        m_pBlackTexture = driver->getTexture("Sprites/s.tga");
    if (!m_pBlackScreen) {
        m_pBlackScreen = GAME_NEW CBlackScreen(this);
        m_pBlackScreen->Initialize();
    }
    if (!driver)
        return;
    for (int i = 0; i < RIM_TEXTURE_COUNT; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "sfx/rim%d.tga", i);
        m_pRimTexture[i] = driver->getTexture(name);
    }
}

void CGame::OnInitializeDelayInGameSplashStep2_1()
{
    m_pPellixManager = GAME_NEW CPellixManager;
    m_pPellixManager->m_bSoundEnabled = GetSettingInt(m_Setting, SETTING_SOUND_ON) != 0;
    m_pPellixManager->Init();
    m_pPellixManager->SetMasterVolume(GetSettingInt(m_Setting, SETTING_MASTER_VOLUME) / 100.0f);
    m_pPellixManager->SetMusicVolume(GetSettingInt(m_Setting, SETTING_MUSIC_VOLUME) / 100.0f);
    m_pPellixManager->SetSoundVolume(GetSettingInt(m_Setting, SETTING_SOUND_VOLUME) / 100.0f);

    // The music-player control registers itself as the one instance.
    PellixSoundManager* player = PellixSoundManager::GetInstance();
    if (!player)
        player = GAME_NEW PellixSoundManager;
    player->SetPellixEngine(m_pPellixManager->m_pEngine);
    // The game's music replaces the player's own music, unless the game is silent.
    if (player->Ipod_IsPlaying() && m_pPellixManager->GetMusicVolume() != 0 &&
        m_pPellixManager->GetMasterVolume() != 0)
        player->Ipod_Pause();
}

int CGame::OnInitializeDelayInGameSplashStep3()
{
    return m_pAIManager ? m_pAIManager->InitializeAIManagerByStep() : 0;
}

void CGame::InitFont() {}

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
