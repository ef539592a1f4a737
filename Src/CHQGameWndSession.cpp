/*
 * Drives a session one frame at a time, first through numbered loading steps and then through its
 * main loop, and reports the stop flag after either. The base steps report success at once and the
 * other hooks do nothing, so a session overrides what it needs. StopGameWndSession just sets the
 * flag and the code; the frame in progress still runs to its end.
 */
#include "CHQGameWndSession.h"

#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPad.h"
#include "CZozDevice.h"
#include "HUD.h"

// The device and game pointers are read once here, so a device or game created later is not picked
// up. Without a game the AI manager stays null.
CHQGameWndSession::CHQGameWndSession()
    : m_pFileSystem(CZozDevice::GetFileSystem())
    , m_pVideoDriver(CZozDevice::GetVideoDriver())
    , m_pSceneManager(CZozDevice::GetSceneManager())
    , m_pVudoredeDevice(CZozDevice::GetVudoredeDevice())
    , m_pGUIEnvironment(CZozDevice::GetGUIEnvironment())
    , m_bStop(false)
    , m_nExitCode(0)
    , m_nLoadingStep(0)
    , m_bLoading(false)
    , m_pAIManager(CGame::GetGame() ? CGame::GetGame()->m_pAIManager : nullptr)
    , m_pGame(CGame::GetGame())
    , m_nFrameCount(0)
    , m_nExitArg(0)
{
}

CHQGameWndSession::~CHQGameWndSession() = default;

void CHQGameWndSession::RenderPrivateData() {}
void CHQGameWndSession::RenderDebugInfo() {}
void CHQGameWndSession::InitiaFinished() {}
int CHQGameWndSession::InitiaMatrix() { return 1; }
int CHQGameWndSession::InitiaOthers() { return 1; }
int CHQGameWndSession::InitiaMeshData() { return 1; }
int CHQGameWndSession::InitiaSound() { return 1; }
int CHQGameWndSession::InitiaTexture() { return 1; }
int CHQGameWndSession::InitiaState() { return 1; }
void CHQGameWndSession::OnLoadingLoop(int) {}
void CHQGameWndSession::OnKeyClick(int, bool) {}
void CHQGameWndSession::DrawLoadingBar() {}

void CHQGameWndSession::StartSession()
{
    m_nExitCode = 0;
    m_bLoading = true;
    m_nLoadingStep = 0;
}

void CHQGameWndSession::StopGameWndSession(unsigned int code)
{
    m_bStop = true;
    m_nExitCode = code;
}

bool CHQGameWndSession::LoadingLoop()
{
    int done = 0;
    switch (m_nLoadingStep) {
    case 0: done = InitiaState(); break;
    case 1: done = InitiaTexture(); break;
    case 2: done = InitiaMeshData(); break;
    case 3: done = InitiaOthers(); break;
    case 4: done = InitiaMatrix(); break;
    case 5: done = InitiaSound(); break;
    case 6:
        // Cleared before InitiaFinished, so that an override can set it again and stay in loading
        // at step 7.
        m_bLoading = false;
        InitiaFinished();
        done = 1;
        break;
    default:
        // Past the last step: the session keeps itself loading (waiting on
        // its loading screen) and only the bar is drawn.
        break;
    }
    if (done)
        ++m_nLoadingStep;
    // Comes after the step, so the bar is also drawn on the frame that finishes loading.
    DrawLoadingBar();
    return m_bStop;
}

bool CHQGameWndSession::MainRenderLoop()
{
    CGame* game = CGame::GetGame();
    // Stage play: the HUD and the on-screen pad turn this frame's touches into keys.
    CGamePlay* play = game && game->m_nState == 2 && !m_bLoading ? game->m_pGamePlay : nullptr;
    if (play) {
        if (play->m_pHUD)
            play->m_pHUD->UpdatePadEvent();
        if (play->m_pGamePad)
            play->m_pGamePad->Update();
    }
    // Comes after the HUD and the pad, so that the key state takes in the keys they set this
    // frame.
    if (game && game->m_pPad)
        game->m_pPad->UpdateKeyStatus();
    ++m_nFrameCount;
    RenderPrivateData();
    // The state is read again: a RenderPrivateData that changed it skips the HUD.
    play = game && game->m_nState == 2 && !m_bLoading ? game->m_pGamePlay : nullptr;
    if (play && play->m_pHUD)
        play->m_pHUD->Update();
    return m_bStop;
}
