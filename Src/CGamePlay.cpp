/*
 * Runs a stage: it builds the pad, HUD, dialog and fog, loads the stage step by step, and then
 * updates and draws it each frame. RenderPrivateData leads the frame: while the object manager is
 * loading, it draws a loading screen and does one load step; otherwise it calls Update, draws the
 * 3D scene and ends with Render2d. Menus, pause and the level's end meet in m_bLevelPause and
 * m_pMenu, set by Update and cleared by Render2d when a menu asks to close. Several counters, such
 * as those of the ready sign and the life hint, run in the drawing code and stand still when it
 * isn't reached. InitiaTexture has to come before InitiaMeshData, because it starts the load the
 * latter carries on.
 */
#include "CGamePlay.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCDialog.h"
#include "CCinematicBlack.h"
#include "CCinematicManager.h"
#include "CFog.h"
#include "CGame.h"
#include "CGameMenuBase.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "GameMenus.h"
#include "CGamePad.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "TTimer.h"
#include "os.h"

namespace {

enum {
    SPRITE_LOADING = 15,
    SPRITE_READY_GO = 14,
    SPRITE_LEVEL_PICTURES = 9,
    SPRITE_LEVEL_PICTURES_2 = 10,
    SPRITE_LOADING_FRAME = 8,
    FRAME_LOADING_ICON = 38,
    DRIVER_DYNAMIC_BATCHING = 128,
    SOUND_PAUSE = 289,
    SOUND_START = 288,
    PAUSE_BUTTON = 16,
    MENU_PAUSE = 2,
    MENU_RESULT = 15,
    FONT_LOADING = 9,
};

// Indexed by level - 1. Levels 1 to 6 use the first picture sprite and 7 to 30 the second, so
// level 8 takes frame 1 of the second.
const int kLevelPictureFrame[30] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Entry 0 is a filler: hint pages are numbered from 1 to 6.
const int kHintPageString[7] = {0, 0x453, 0x454, 0x455, 0x478, 0x479, 0x47A};

int now() { return (int)zoz::os::Timer::getRealTime(); }

zoz::video::IVideoDriver* driver() { return CZozDevice::GetVideoDriver(); }

// Falls back to mode 1 when there is no game or AI manager, so callers needn't test for either.
int aiMode()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pAIManager ? game->m_pAIManager->m_nAIFPSMode : 1;
}

CGameObjectManager* database()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pAIManager ? game->m_pAIManager->m_pGameObjectManager : nullptr;
}

CCinematicManager* cinematics()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pAIManager ? game->m_pAIManager->m_pCinematicManager : nullptr;
}

bool cinematicRunning()
{
    CCinematicManager* c = cinematics();
    return c && c->IsCinematicRun();
}

// Gives the bars only while they are visible, so null means either none or hidden ones.
CCinematicBlack* letterbox()
{
    CCinematicManager* c = cinematics();
    return c && c->m_pCinematicBlack && c->m_pCinematicBlack->m_bVisible ? c->m_pCinematicBlack : nullptr;
}

bool blackScreenRunning()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pBlackScreen && game->m_pBlackScreen->GetBackState() == 1;
}

// A missing sprite or a frame out of range draws nothing, which lets callers pass the result of
// GetSprite straight in.
void paintSpriteFrame(ASprite* sprite, int frame, int x, int y, int scale, EXT_DRAW_INFO* info = nullptr)
{
    if (!sprite || frame < 0 || frame >= sprite->GetFrameCount())
        return;
    for (int m = 0; m < sprite->GetFModuleCount(frame); ++m)
        sprite->PaintFModule(frame, m, x, y, 0, 0, 0, 255, 0, scale, scale, info);
}

bool dialogOpen(const CCDialog* dialog) { return dialog && dialog->m_nTextId >= 0 && !dialog->m_bFinished; }

void pauseSound()
{
    if (CPellixManager* sound = CPellixManager::GetPellix()) {
        sound->PauseCurMusic(0.0f);
        sound->PauseSound();
    }
}

void resumeSound()
{
    if (CPellixManager* sound = CPellixManager::GetPellix()) {
        sound->ResumeSound();
        sound->ResumeCurMusic(0.0f);
    }
}

} // namespace

// The driver outlives the session, so the option switched on here is switched off again in the
// destructor.
CGamePlay::CGamePlay()
{
    if (zoz::video::IVideoDriver* d = driver())
        d->setOption(DRIVER_DYNAMIC_BATCHING, true);
}

CGamePlay::~CGamePlay()
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->StopAllAudio();
    if (zoz::video::IVideoDriver* d = driver())
        d->setOption(DRIVER_DYNAMIC_BATCHING, false);
    Release();
}

// Deleted pointers are set to null, so running this a second time doesn't free them twice.
void CGamePlay::Release()
{
    CGame* game = CGame::GetGame();
    if (game)
        game->Release2DData();
    delete m_pMenu;
    m_pMenu = nullptr;
    delete m_pDialog;
    m_pDialog = nullptr;
    delete m_pGamePad;
    m_pGamePad = nullptr;
    delete m_pHUD;
    m_pHUD = nullptr;
    delete m_pFog;
    m_pFog = nullptr;
    if (game && game->m_pAIManager) {
        game->m_pAIManager->Release();
        if (CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager) {
            // A stage change still pending is dropped before the manager is released, so it
            // doesn't carry over from this session.
            db->ForgetStageChange();
            db->ReleaseManager();
        }
    }
}

int CGamePlay::InitiaState()
{
    if (CGame* game = CGame::GetGame()) {
        m_pLoadingSprite = game->GetSprite(SPRITE_LOADING);
        m_pReadyGoSprite = game->GetSprite(SPRITE_READY_GO);
    }
    // -1 means no hint page has been chosen yet; DrawLoadingBar picks one on its first loading
    // frame.
    m_nHintPage = -1;
    return 1;
}

int CGamePlay::InitiaTexture()
{
    m_pGamePad = GAME_NEW CGamePad;
    m_pGamePad->Init();
    m_pHUD = GAME_NEW HUD;
    m_pHUD->Init();
    m_pDialog = GAME_NEW CCDialog;
    m_pFog = GAME_NEW CFog;
    CGame* game = CGame::GetGame();
    m_pFog->Initialize(game);
    if (game) {
        // The entry a level's end deferred to is for this one start: any
        // later start begins at its stage's first entry unless handed another.
        const int entry = game->m_nLoadEntry;
        game->m_nLoadEntry = 0;
        // Only starts the load; InitiaMeshData then moves it on one step per call.
        if (game->m_pAIManager)
            game->m_pAIManager->StartLoad(game->m_nLoadStage, entry);
        game->UnLoadSFXSound();
    }
    return 1;
}

int CGamePlay::InitiaMeshData()
{
    CGame* game = CGame::GetGame();
    if (!game || !game->m_pAIManager)
        return 1;
    // UpdateLoadByStep returns 0 when nothing is left, and this method returns 1 when it is done,
    // hence the inversion. Without an AI manager it reports done at once instead of waiting for a
    // load that can't progress.
    return game->m_pAIManager->UpdateLoadByStep() == 0 ? 1 : 0;
}

void CGamePlay::InitiaFinished()
{
    // The data is in, but m_bLoading stays up until the loading screen lets go: on a tap in
    // DrawLoadingBar, or at once in DrawLoadingBar2.
    m_bLoading = true;
    m_bLoadFinished = true;
    m_nLastUpdateTime = now();
}

// The floor is 28 in mode 1 and 50 in others, and the cap is 200 for both: 10 gives 28 or 50, 33
// stays 33 in mode 1, and 500 gives 200.
int CGamePlay::ClampFrameTime(int measured, int mode)
{
    if (mode == 1) {
        if ((float)measured < 28.571428f)
            measured = 28;
    } else if (measured < 50) {
        measured = 50;
    }
    return measured > 200 ? 200 : measured;
}

void CGamePlay::RenderPrivateData()
{
    CGame* game = CGame::GetGame();
    CGameObjectManager* db = database();
    // A stage change within the session ends up here. The frame stops after one load step, so a
    // half-loaded stage is neither updated nor drawn, and the loading icon keeps turning between
    // steps.
    if (db && db->m_nLoading) {
        if (m_bLevelLoadScreen)
            DrawLoadingBar();
        else
            DrawLoadingBar2();
        db->UpdateLoadByStep();
        return;
    }
    // Each pass is measured for the debug overlay.
    const bool frozen = (game && game->m_bPaused) || m_bLifeHint;
    TTimer::Start("3D_U");
    // Freezing stops the updates but not the drawing. It has to: the life hint's frame count runs
    // down in Render2d, and without it the freeze would not end.
    if (!frozen)
        Update();
    TTimer::End("3D_U");
    TTimer::Start("3D_R");
    if (m_pSceneManager)
        m_pSceneManager->drawAll();
    if (game && game->m_pAIManager)
        game->m_pAIManager->Render();
    if (game && game->m_pSFXManager)
        game->m_pSFXManager->Render();
    TTimer::End("3D_R");
    TTimer::Start("2D_U");
    // These depend on the freeze alone; m_bLevelPause isn't tested here, since it takes effect
    // inside Update.
    if (!frozen) {
        if (dialogOpen(m_pDialog))
            m_pDialog->Update();
        if (m_nShowFog && m_pFog)
            m_pFog->Update();
        if (CCinematicBlack* bars = letterbox())
            bars->Update();
    }
    TTimer::End("2D_U");
    TTimer::Start("2D_R");
    Render2d();
    TTimer::End("2D_R");
}

void CGamePlay::Update()
{
    CGame* game = CGame::GetGame();
    if (!game)
        return;
    // While the black screen runs in this state the whole update is skipped, pause button and
    // clock included. The next update measures the full wait, which ClampFrameTime cuts to 200.
    if (game->m_pBlackScreen && game->m_pBlackScreen->m_nState == 2 && game->m_pBlackScreen->GetBackState() == 1)
        return;
    CGameObjectManager* db = database();
    CGameObject_Application* level = db ? db->m_pApplication : nullptr;
    // The level's end is tested before the pause button, so the result menu wins if both come in
    // one frame.
    if (level && level->m_bLoadSceneDeferred) {
        m_bLevelEnd = true;
        m_bLevelPause = true;
        pauseSound();
        EnterGameMenu(MENU_RESULT, 0);
        // Cleared once the result menu is open, so later frames don't open it again.
        level->m_bLoadSceneDeferred = false;
    } else if (game->m_pTouchPad && game->m_pTouchPad->IsPadUnTouched(PAUSE_BUTTON) && !m_pMenu
               && !(db && db->StageChangePending())) {
        // A stage change already chose the stage that plays next: no pause
        // menu opens over it, whose ways out could leave it pending.
        m_bLevelPause = true;
        // The running sounds are paused first and the click is started after that.
        pauseSound();
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySound(SOUND_PAUSE, false, 0.0f);
        EnterGameMenu(MENU_PAUSE, 0);
    }
    // The clock is read before the pause test below, so time under a menu doesn't pile up into the
    // first step after it.
    const int t = now();
    m_nFrameTime = ClampFrameTime(t - m_nLastUpdateTime, aiMode());
    m_nLastUpdateTime = t;
    if (m_bLevelPause)
        return;
    CAIManager* ai = game->m_pAIManager;
    if (cinematicRunning()) {
        CCinematicBlack* bars = cinematics()->m_pCinematicBlack;
        // A letterbox that opens through black holds the stage still while
        // frames run as fast as they can.
        const float step = bars && bars->m_eStep == CINEMATIC_BLACK_OPEN && bars->m_bFade ? 0.0f : (float)m_nFrameTime;
        game->m_nFrameInterval = step == 0.0f ? 0 : 60;
        if (ai)
            ai->Update(step);
        // The scene and the AI get the same step, also when it is 0, so the two stay together.
        // Cinematics use the plain frame time, without the slow-down factor.
        if (m_pSceneManager)
            m_pSceneManager->update(step, false);
        return;
    }
    // A factor of 2 turns 40 ms into a step of 20. The factor is a divisor and must not be 0;
    // m_nFrameTime itself keeps the undivided value.
    const float step = (float)m_nFrameTime / m_fSlowDownFactor;
    TTimer::Start("ai_u");
    if (ai)
        ai->Update(step);
    TTimer::End("ai_u");
    TTimer::Start("sm_u");
    if (m_pSceneManager)
        m_pSceneManager->update(step, false);
    TTimer::End("sm_u");
}

// Draws the flat layer from back to front, so the order of the calls decides what covers what. The
// letterbox and the controls exclude each other.
void CGamePlay::Render2d()
{
    CGame* game = CGame::GetGame();
    zoz::video::IVideoDriver* d = driver();
    if (!d)
        return;
    d->beginScene2D();
    d->set2DUseVertexAlpha(true);
    const zoz::core::CMatrix4<float> projection = d->getTransform(zoz::video::ETS_PROJECTION);
    if (game && game->m_pSFXManager)
        game->m_pSFXManager->Render2D();
    if (m_nShowFog && m_pFog)
        m_pFog->Render();
    if (m_pMenu) {
        m_pMenu->Render();
        // Tested again because the menu's own Render may have replaced or closed it through
        // EnterGameMenu. Closing here, after Render has returned, avoids deleting the menu in the
        // middle of its own call.
        if (m_pMenu && m_pMenu->m_bExit) {
            m_bLevelPause = false;
            resumeSound();
            EnterGameMenu(-1, 0);
        }
    }
    if (CCinematicBlack* bars = letterbox()) {
        // The bars are drawn after the menu and would lie over the result menu, so they are left
        // out once the level has ended.
        if (!m_bLevelEnd) {
            // letterbox() returned visible bars, so if m_bVisible is false in the test below, it
            // was this Draw that ended them.
            bars->Draw();
            // Bars that close into a white fade leave a white screen behind.
            if (m_pHUD && m_pHUD->m_nFadeMode == 3 && !bars->m_bVisible) {
                d->draw2DRectangle(zoz::video::SColor(0xFFFFFFFF), zoz::core::rect<zoz::s32>(0, 0, 480, 320));
                d->endScene2D();
                return;
            }
        }
        if (m_pHUD && m_pHUD->m_bFadeActive)
            m_pHUD->RenderBlackScreen();
    } else if (ShowsControls()) {
        if (DrawsGamePad())
            m_pGamePad->Render();
        if (m_pHUD)
            m_pHUD->Render();
    }
    if (dialogOpen(m_pDialog))
        m_pDialog->Render();
    // The count advances only when it is drawn, so an open menu or the life hint also holds it.
    if (m_bReadyGo && !m_pMenu && !m_bLifeHint)
        RenderReadyGO();
    if (game && game->m_pBlackScreen)
        game->m_pBlackScreen->Render();
    // Drawn after the black screen, as is the life hint, so both stay visible on top of it.
    if (m_pHUD)
        m_pHUD->DrawInteractionButton();
    if (m_bLifeHint) {
        if (m_pHUD)
            m_pHUD->RenderLifeHint();
        // Counts drawn frames, not milliseconds; EnableLifeHint sets the number to suit the
        // frame-rate mode.
        if (--m_nLifeHintFrames <= 0) {
            m_bLifeHint = 0;
            // A stage change asked for at the respawn (by the checkpoint's
            // death script) closed the iris under this screen and waits to
            // see it closed: the iris stays shut, and the load opens it.
            const CGameObjectManager* db = database();
            if (game && game->m_pBlackScreen && !(db && db->StageChangePending()))
                game->m_pBlackScreen->EnterState(3, true);
        }
    }
    // Puts back the projection read at the start of the pass, in case a layer drawn since has
    // changed it.
    d->setTransform(zoz::video::ETS_PROJECTION, projection);
    d->endScene2D();
}

void CGamePlay::RenderReadyGO()
{
    // Returning before the tick count makes the countdown wait for a cinematic or the black screen
    // to finish, instead of running on unseen.
    if (cinematicRunning() || blackScreenRunning() || !m_bReadyGo)
        return;
    // 80 ticks take 80 frames in mode 1 and 40 in the slower mode, where each frame counts double.
    m_nReadyGoTicks += aiMode() == 1 ? 1 : 2;
    const int t = m_nReadyGoTicks;
    if (t >= 80) {
        m_bReadyGo = false;
        m_bReadyGoFinished = true;
        return;
    }
    if (t >= 60) {
        // The sign jitters by 6 pixels: two frames at each height in mode 1, and a change every
        // frame when ticks go by twos.
        paintSpriteFrame(m_pReadyGoSprite, 118, 190, (t % 4) < 2 ? 127 : 133, 100);
        return;
    }
    // Three, two, one: each grows from 100 to 242 percent over 20 ticks.
    const int frame = t < 20 ? 97 : (t < 40 ? 96 : 95);
    // The whole-number division t / 20 takes off the finished figures, so growth starts over with
    // each: tick 45 gives (6750 - 6000) / 20 + 100 = 137 percent.
    const int scale = (150 * t - 3000 * (t / 20)) / 20 + 100;
    paintSpriteFrame(m_pReadyGoSprite, frame, 240, 140, scale);
}

// The plain screen, black with a turning icon. It waits for no tap: once the load has finished it
// lowers m_bLoading itself.
void CGamePlay::DrawLoadingBar2()
{
    zoz::video::IVideoDriver* d = driver();
    if (d) {
        d->beginScene2D();
        d->set2DUseVertexAlpha(true);
        d->draw2DRectangle(zoz::video::SColor(0xFF000000), zoz::core::rect<zoz::s32>(0, 0, 480, 320));
    }
    EXT_DRAW_INFO info;
    info.angle = m_nLoadingIconAngle;
    paintSpriteFrame(m_pLoadingSprite, FRAME_LOADING_ICON, 390, 280, 100, &info);
    m_nLoadingIconAngle += 8;
    if (m_bLoadFinished) {
        ReleaseData();
        m_bLoading = false;
    }
    if (d)
        d->endScene2D();
}

void CGamePlay::DrawLoadingBar()
{
    CGame* game = CGame::GetGame();
    CGameObjectManager* db = database();
    // The object manager knows the stage being loaded now, including one changed to within the
    // session; the game's own number is the fallback.
    const int stage = db ? db->m_nLoadStage : (game ? game->m_nLoadStage : 0);
    const int level = game ? game->GetLevelIDFromStageID(stage) : -1;
    // Maps the stage to its level and back. If another stage comes out, this one is not the
    // level's own entry in that mapping and gets the plain screen, except in play mode 1.
    if (game && game->GetStageIDFromLevelID(level) != stage && game->m_nPlayMode != 1) {
        DrawLoadingBar2();
        return;
    }
    zoz::video::IVideoDriver* d = driver();
    if (d) {
        d->beginScene2D();
        d->set2DUseVertexAlpha(true);
    }
    // The range test guards the 30-entry picture table, which is read at level - 1.
    if (game && level != -1 && level >= 1 && level <= 30)
        paintSpriteFrame(game->GetSprite(level <= 6 ? SPRITE_LEVEL_PICTURES : SPRITE_LEVEL_PICTURES_2),
                         kLevelPictureFrame[level - 1], 0, 320, 100);
    if (game)
        paintSpriteFrame(game->GetSprite(SPRITE_LOADING_FRAME), 92, 0, 0, 100);
    if (d)
        d->draw2DRectangle(zoz::video::SColor(0x80000000), zoz::core::rect<zoz::s32>(0, 230, 480, 320));
    StringManager* strings = game ? game->m_pStringManager : nullptr;
    auto drawHintPage = [&] {
        if (strings && m_nHintPage >= 1 && m_nHintPage <= 6)
            strings->DrawPage(FONT_LOADING, kHintPageString[m_nHintPage], 10, 296, 6, 345, -1, false, true);
    };
    // m_bLoadFinished stays set after the session's first load, so the manager's loading flag is
    // needed to show the busy screen during a later stage change.
    if (!m_bLoadFinished || (db && db->m_nLoading)) {
        EXT_DRAW_INFO info;
        info.angle = m_nLoadingIconAngle;
        paintSpriteFrame(m_pLoadingSprite, FRAME_LOADING_ICON, 390, 280, 100, &info);
        m_nLoadingIconAngle += 8;
        // Chosen once and kept, so the text doesn't change from frame to frame and stays the same
        // when the tap prompt appears.
        if (m_nHintPage == -1)
            m_nHintPage = CRandom::Random(1, 6);
        drawHintPage();
        if (strings)
            strings->DrawString(FONT_LOADING, 0x101A, 475, 313, 8, false, -1, 255, 0, 100, 100, false, false, 0);
    } else {
        drawHintPage();
        // The counter runs from 0 to 29 and the prompt shows up to 14: 15 frames on, 15 off.
        if (m_nBlinkCounter <= 14 && strings)
            strings->DrawString(FONT_LOADING, 0x421, 240, 200, 1, false, -1, 255, 0, 100, 100, false, false, 0);
        if (++m_nBlinkCounter > 29)
            m_nBlinkCounter = 0;
    }
    if (strings)
        strings->DrawPage(FONT_LOADING, 0x411 + level, 10, 26, 4, 300, -1, false, true);
    if (d)
        d->endScene2D();
    // The stage starts on a tap of the session's finished loading screen,
    // which the session waits on in its loading loop. The full screen of a
    // stage change inside the running session takes no tap: its stage starts
    // once loaded. A stage change asked for during the session's own load
    // (a continue's respawn at a checkpoint whose death script changes
    // stage) marks the change's screen to come, not this one: the tap still
    // starts the session's stage, and the change follows it.
    if (m_bLoadFinished && (!m_bLevelLoadScreen || m_bLoading) && game && game->m_pMouseEventManager &&
        game->m_pMouseEventManager->isClicked()) {
        ReleaseData();
        if (CPellixManager* sound = CPellixManager::GetPellix()) {
            // The setting is a percentage and the sound manager takes a fraction, so 80 becomes
            // 0.8.
            sound->SetMasterVolume((float)GetSettingInt(game->m_Setting, SETTING_MASTER_VOLUME) / 100.0f);
            sound->ResumeCurMusic(0.0f);
            sound->PlaySound(SOUND_START, false, 0.0f);
        }
        m_bLoading = false;
        // Leaving mode 1 here limits its full loading screen to this start; later stages go
        // through the level check above.
        if (game->m_nPlayMode == 1)
            game->m_nPlayMode = 2;
    }
}

// Stops the stage and its sound without opening a menu; Resume undoes both.
void CGamePlay::Pause()
{
    m_bLevelPause = true;
    pauseSound();
}

void CGamePlay::Resume()
{
    m_bLevelPause = false;
    resumeSound();
}

void CGamePlay::StartDialog(int text, int speaker, bool openAnim, bool closeAnim, int)
{
    if (m_pDialog)
        m_pDialog->SetDialogInfo(text, speaker, 1, openAnim, closeAnim);
}

// Sets every part of the countdown back, so it can be played again in the same session.
// RenderReadyGO raises the finished flag after tick 80.
void CGamePlay::StartReadyGO()
{
    m_bReadyGo = true;
    m_bReadyGoFinished = false;
    m_nReadyGoTicks = 0;
}

void CGamePlay::EnableLifeHint()
{
    // The mode 1 count is twice the other because its frames are shorter, so the hint stays up for
    // a similar time.
    m_nLifeHintFrames = aiMode() == 1 ? 40 : 20;
    m_bLifeHint = 1;
}

void CGamePlay::RestartFromCheckPoint()
{
    // If this mode is on in the HUD, it is started again with the script number the HUD already
    // holds, and its text is brought back. The session's own flag is lowered either way.
    if (m_pHUD && m_pHUD->m_bOgreActive) {
        m_pHUD->SetOgreGameActive(m_pHUD->m_nOgreScript);
        m_pHUD->SetTextOutActive(true, 36, -1, -1, 0);
    }
    m_bOgreGame = false;
}

// Changes nothing, so it can be asked at any time. It tests the letterbox although Render2d
// already has, which lets DrawsGamePad rely on it alone.
bool CGamePlay::ShowsControls() const
{
    // A stage change is pending from the iris's close to the load's start:
    // the frame between them shows the closed picture, not the controls.
    const CGameObjectManager* db = database();
    return !m_bLoading && !(db && (db->m_nLoading || db->m_bLoadScene)) && !letterbox() && !m_pMenu &&
        !cinematicRunning() && !blackScreenRunning();
}

// Stricter than ShowsControls: a key message takes away the pad while the rest of the HUD stays.
bool CGamePlay::DrawsGamePad() const { return ShowsControls() && m_pGamePad && !KeyMessageHidesControls(); }

bool CGamePlay::KeyMessageHidesControls() const
{
    // The hint type outlives its message: only a message on screen counts.
    if (!m_pHUD || !m_pHUD->m_bTextOutActive || m_pHUD->m_nHintType != 43)
        return false;
    CGame* game = CGame::GetGame();
    CActorsManager* actors = game && game->m_pAIManager ? game->m_pAIManager->m_pActorsManager : nullptr;
    // With a hero of type 116 the pad stays in spite of the message. Without a hero the message
    // hides it.
    return !(actors && actors->m_pHero && actors->m_pHero->m_nType == 116);
}

// Drops the two level-picture sprites, which serve only the loading screen here; DrawLoadingBar
// calls this after its last drawing call.
void CGamePlay::ReleaseData()
{
    if (CGame* game = CGame::GetGame()) {
        game->UnLoadSprite(SPRITE_LEVEL_PICTURES);
        game->UnLoadSprite(SPRITE_LEVEL_PICTURES_2);
    }
}

void CGamePlay::EnterGameMenu(int kind, int)
{
    delete m_pMenu;
    // Cleared before the new menu is made, so m_pMenu never points at the deleted one while
    // CreateLevelMenu runs.
    m_pMenu = nullptr;
    m_nMenuType = kind;
    // The flag stays up while the pause menu hands over to its own menus
    // (options, controls, play list); only closing the menus lowers it.
    if (kind == -1) {
        m_bInGameMenu = false;
    } else if (kind == 2) {
        m_bInGameMenu = true;
        if (CGame* game = CGame::GetGame())
            if (game->m_pSFXManager)
                game->m_pSFXManager->CloseBeadEffect();
    }
    // A kind without a menu, such as -1, is how menus are closed: m_pMenu stays null and the type
    // becomes -1.
    m_pMenu = CreateLevelMenu(this, kind);
    if (m_pMenu)
        m_pMenu->Initialize();
    else
        m_nMenuType = -1;
}
