/*
 * Creates the level database, camera and cinematic manager, links them to an actors manager
 * assigned from outside, and forwards stage loading to the database. InitializeAIManagerByStep has
 * to run before StartLoad, which otherwise starts nothing yet still returns 0. The destructor
 * deletes the assigned actors manager too.
 */
#include "CAIManager.h"

#include "CActorsManager.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "Memory.h"

CAIManager::CAIManager()
{
    SetAIFPSMode(1);
}

CAIManager::~CAIManager()
{
    // The actors go before the level database: releasing them clears the
    // database's hero.
    delete m_pGameCamera;
    m_pGameCamera = nullptr;
    delete m_pActorsManager;
    m_pActorsManager = nullptr;
    delete m_pGameObjectManager;
    m_pGameObjectManager = nullptr;
    delete m_pCinematicManager;
    m_pCinematicManager = nullptr;
}

// Any mode is stored, but the frame interval and device class change only for 0 and 1, and only if
// the game exists.
void CAIManager::SetAIFPSMode(int mode)
{
    m_nAIFPSMode = mode;
    CGame* game = CGame::GetGame();
    if (!game || (mode != 0 && mode != 1))
        return;
    game->m_nFrameInterval = mode == 1 ? 30 : 60;
    if (game->m_pDevice)
        game->m_pDevice->m_nDeviceClass = mode == 1 ? 2 : 1;
}

int CAIManager::InitializeAIManagerByStep()
{
    if (!m_pGameObjectManager)
        m_pGameObjectManager = GAME_NEW CGameObjectManager;
    if (!m_pGameCamera)
        m_pGameCamera = GAME_NEW CGameCamera;
    if (!m_pCinematicManager)
        m_pCinematicManager = GAME_NEW CCinematicManager;
    // The links are copied at this moment, so the actors manager and background must be assigned
    // beforehand to be included. A repeated call keeps the existing objects and links them again.
    if (m_pActorsManager) {
        m_pActorsManager->m_pGameObjectManager = m_pGameObjectManager;
        m_pActorsManager->m_pGameCamera = m_pGameCamera;
        m_pActorsManager->m_pCinematicManager = m_pCinematicManager;
        m_pActorsManager->m_pAIManager = this;
        m_pActorsManager->m_pBackGround = m_pBackGround;
    }
    m_pGameObjectManager->InitializeGameObjectManager(this, m_pCinematicManager);
    m_pCinematicManager->Initialize(this);
    return 0;
}

int CAIManager::StartLoad(int stage, int entry)
{
    if (m_pGameObjectManager)
        m_pGameObjectManager->StartLoad(stage, entry);
    return 0;
}

int CAIManager::UpdateLoadByStep() { return m_pGameObjectManager ? m_pGameObjectManager->UpdateLoadByStep() : 0; }
void CAIManager::Update(float) {}
void CAIManager::Render() {}
void CAIManager::Release() {}
