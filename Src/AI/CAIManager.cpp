/*
 * Creates the parts of a stage's world, connects them and drives them each frame.
 * InitializeAIManagerByStep comes first, then StartLoad and repeated UpdateLoadByStep calls, then
 * Update and Render per frame. Release empties the stage but keeps the objects, while
 * ReleaseAIManager deletes them. Most calls test each part for null, so they do nothing for parts
 * that do not exist yet.
 */
#include "CAIManager.h"

#include "CActorsManager.h"
#include "CBackGround.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CSpecialFXManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "CZozDevice.h"
#include "Memory.h"
#include "os.h"

#include <cstdio>

CAIManager::CAIManager()
{
    // The owned pointers are still null here, so this only stores the mode and sets up the game
    // object, if there is one.
    SetAIFPSMode(1);
}

CAIManager::~CAIManager() { ReleaseAIManager(); }

void CAIManager::ReleaseAIManager()
{
    // Each pointer is cleared after its delete, so an explicit release followed by the destructor
    // deletes nothing twice.
    delete m_pBackGround;
    m_pBackGround = nullptr;
    delete m_pGameCamera;
    m_pGameCamera = nullptr;
    // The actors go before the level database: releasing them clears the
    // database's hero.
    delete m_pActorsManager;
    m_pActorsManager = nullptr;
    delete m_pGameObjectManager;
    m_pGameObjectManager = nullptr;
    delete m_pCinematicManager;
    m_pCinematicManager = nullptr;
}

void CAIManager::SetAIFPSMode(int mode)
{
    // Stored before the actors are told, because their update call takes no argument that could
    // carry the mode.
    m_nAIFPSMode = mode;
    CGame* game = CGame::GetGame();
    if (game && (mode == 0 || mode == 1)) {
        game->m_nFrameInterval = mode == 1 ? 30 : 60;
        if (game->m_pDevice)
            game->m_pDevice->m_nDeviceClass = mode == 1 ? 2 : 1;
    }
    if (m_pActorsManager)
        m_pActorsManager->UpdateConstantWithAIFPSMode();
    if (m_pBackGround)
        m_pBackGround->SetAIFPSMode(mode);
}

int CAIManager::InitializeAIManagerByStep()
{
    if (!m_pGameObjectManager)
        m_pGameObjectManager = GAME_NEW CGameObjectManager;
    if (!m_pGameCamera)
        m_pGameCamera = GAME_NEW CGameCamera;
    if (!m_pBackGround)
        m_pBackGround = GAME_NEW CBackGround;
    if (!m_pActorsManager)
        m_pActorsManager = GAME_NEW CActorsManager;
    if (!m_pCinematicManager)
        m_pCinematicManager = GAME_NEW CCinematicManager;
    // The parts refer to each other, so all five must exist before any link is set. A repeated
    // call creates nothing new but sets the links and runs the initializers again.
    m_pActorsManager->m_pGameObjectManager = m_pGameObjectManager;
    m_pActorsManager->m_pGameCamera = m_pGameCamera;
    m_pActorsManager->m_pCinematicManager = m_pCinematicManager;
    m_pActorsManager->m_pAIManager = this;
    m_pActorsManager->m_pBackGround = m_pBackGround;
    m_pGameCamera->SetLinks(this, m_pActorsManager, m_pBackGround, m_pGameObjectManager);
    m_pBackGround->SetLinks(this, m_pActorsManager, m_pGameCamera, m_pGameObjectManager);
    m_pCinematicManager->Initialize(this);
    m_pGameCamera->Initialize();
    m_pGameObjectManager->InitializeGameObjectManager(this, m_pCinematicManager);
    return 0;
}

int CAIManager::StartLoad(int stage, int entry)
{
    if (m_pGameObjectManager)
        m_pGameObjectManager->StartLoad(stage, entry);
    return 0;
}

int CAIManager::UpdateLoadByStep()
{
    // Without a level database the result is the same 0 as for a stage that is ready.
    if (!m_pGameObjectManager)
        return 0;
    // One line a call, so that a run's log shows how the stage loaded.
    char message[64];
    std::snprintf(message, sizeof(message), "stage %d loading step %d", m_pGameObjectManager->m_nLoadStage,
                  m_pGameObjectManager->m_nLoadingStep);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    return m_pGameObjectManager->UpdateLoadByStep();
}

void CAIManager::Update(float frameTime)
{
    // Actors move before the background decides what is drawn and before
    // the camera follows the hero.
    if (m_pCinematicManager)
        m_pCinematicManager->Update(frameTime);
    if (m_pGameObjectManager) {
        const unsigned start = zoz::os::Timer::getRealTime();
        m_pGameObjectManager->Update(frameTime);
        const unsigned took = zoz::os::Timer::getRealTime() - start;
        // Keeps nine tenths of the old average: at 10 ms, an update of 20 ms gives 9 + 2 = 11. The
        // cast drops the fraction.
        m_nObjectUpdateAverage = (int)(0.9 * m_nObjectUpdateAverage + 0.1 * took);
    }
    if (m_pBackGround)
        m_pBackGround->Update();
    if (m_pGameCamera)
        m_pGameCamera->UpdateCamera();
    // Effects follow the camera, which the shake offsets.
    if (m_pSFXManager)
        m_pSFXManager->Update();
}

void CAIManager::Render()
{
    // The background renders first, then the database and the actors; changing the order changes
    // what is submitted first.
    if (m_pBackGround)
        m_pBackGround->Render();
    if (m_pGameObjectManager)
        m_pGameObjectManager->Render();
    if (m_pActorsManager)
        m_pActorsManager->Render();
}

void CAIManager::Release()
{
    if (m_pBackGround)
        m_pBackGround->ReleaseBackGround();
    if (m_pActorsManager)
        m_pActorsManager->ReleaseActors();
    // The stage's cinematics drive its actors: they go with them, so that a
    // frame run before the next load finds none still pointing at them.
    if (m_pCinematicManager)
        m_pCinematicManager->ReleaseCinematics();
    if (CGame* game = CGame::GetGame())
        game->ReleaseSFX();
    // The scene graph is emptied last, so the releases above run before the root lets its children
    // go. The root node itself stays for the next load.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        if (smgr->getRootSceneNode())
            smgr->getRootSceneNode()->removeAll();
}
