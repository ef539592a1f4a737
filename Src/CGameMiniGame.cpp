/*
 * Drives a mini-game session one drawn frame at a time. RenderPrivateData looks at
 * m_nMiniGameState: in the loading and description states it only advances the scene, in the
 * countdown and playing states it runs Update, and then Render draws. Part of the state flow sits
 * in the drawing code: the loading screen gives way to the description when its black cover has
 * run out, and Render321 starts play after its last tick, so the session doesn't move on unless
 * frames are drawn. Menus take over through EnterGameMenu and Pause, and Render closes them once
 * they raise m_bExit. InitiaState has to run before drawing starts, since it fetches the sprites
 * and picks the first state.
 */
#include "CGameMiniGame.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CGame.h"
#include "CGameMenuBase.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "GameMenus.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "StringManager.h"
#include "os.h"
#include "rect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using zoz::core::vector3df;

namespace {

const int kSpriteMenu = 0;
const int kSpriteHint = 1;
const int kSpriteCurtain = 13;
const int kSpriteHUD = 14;
const int kSpriteMiniGame = 17;
const int kLoopForever = 0xFFFFFF;
const int kSoundPause = 289;
const int kStringTimeWarning = 1041;
const int kStringLoading = 4114;
const int kStringLevelUp = 1029;
const int kStringTitle = 1139;
const int kStringPrompt = 1057;
// Indexed by the game type, which RenderDescription first checks to be 0 to 3. The ids are not in
// rising order, so each has to stay at its type's place.
const int kDescriptionPage[4] = { 1134, 1133, 1131, 1132 };

unsigned int now() { return zoz::os::Timer::getRealTime(); }

// A zero vector comes back as zero instead of being divided by its length, so an effect whose
// start and target coincide gets no direction and stays where it is.
vector3df normalisedOrZero(vector3df v)
{
    const float length = v.getLength();
    return length > 0.0f ? v / length : vector3df(0, 0, 0);
}

} // namespace

// Only lets go of resources; the sprites are fetched later by InitiaState. That leaves time to set
// m_bBetweenStages after construction and before it decides the first state.
CGameMiniGame::CGameMiniGame(MINIGAME_TYPE type)
    : m_pMiniGame(nullptr)
    , m_nTimeLimit(TIME_LIMIT)
    , m_nSavedFPSMode(0)
    , m_nLastFrameTime(0)
    , m_pStringManager(nullptr)
    , m_pHUDSprite(nullptr)
    , m_pMenuSprite(nullptr)
    , m_pMiniGameSprite(nullptr)
    , m_pCurtainSprite(nullptr)
    , m_pDescriptionAnim(nullptr)
    , m_pCurtainAnim(nullptr)
    , m_bCurtainPlayed(false)
    , m_rcPause{ 0, 0, 0, 0 }
    , m_pPauseTouch(nullptr)
    , m_nStartTime(0)
    , m_nElapsedTime(0)
    , m_bTimeWarning(false)
    , m_nBlink(0)
    , m_bBetweenStages(false)
    , m_bNewUnlocked(false)
    , m_bPausePressed(false)
    , m_pMenu(nullptr)
    , m_nMenuType(-1)
    , m_bPause(false)
    , m_nType(type)
    , m_nMiniGameState(STATE_LOADING)
    , m_pLevelUpAnim(nullptr)
    , m_bLevelUpActive(false)
    , m_fLevelUpProgress(0.0f)
    , m_vLevelUpStart(240, 160, 0)
    , m_vLevelUpTarget(460, 20, 0)
    , m_bLevelUpArrived(false)
    , m_nLevelUpAlpha(0)
    , m_pBackground(nullptr)
    , m_bGame2D(true)
    , m_bBlackScreen(false)
    , m_nBlackScreenTime(0)
    , m_nBlackScreenStart(0)
    , m_nCountdown(0)
    , m_nLoadingAngle(0)
{
    // The mode in force is saved before it is overwritten, so the destructor can put it back. Mode
    // 1 selects the 28 to 40 ms band in ClampFrameTime.
    if (m_pAIManager) {
        m_nSavedFPSMode = m_pAIManager->m_nAIFPSMode;
        m_pAIManager->SetAIFPSMode(1);
        m_pAIManager->Release();
    }
    if (m_pGame) {
        m_pGame->ReleaseSFX();
        m_pGame->Release2DData();
        m_pGame->UnLoadSFXSound();
    }
}

// The menu, the hosted game and the three sprite instances belong to this object and are deleted;
// the sprites and the string manager are borrowed from the game and are not.
CGameMiniGame::~CGameMiniGame()
{
    delete m_pMenu;
    m_pMenu = nullptr;
    delete m_pMiniGame;
    m_pMiniGame = nullptr;
    // The texture came from the video driver's getTexture, so it is given back through
    // removeTexture and not deleted.
    if (m_pBackground) {
        if (m_pVideoDriver)
            m_pVideoDriver->removeTexture(m_pBackground);
        m_pBackground = nullptr;
    }
    if (m_pAIManager) {
        m_pAIManager->Release();
        m_pAIManager->SetAIFPSMode(m_nSavedFPSMode);
    }
    if (m_pGame)
        m_pGame->UnLoadSFXSound();
    if (m_pStringManager)
        m_pStringManager->FreeAllFontRes();
    if (m_pGame) {
        m_pGame->ReleaseSFX();
        m_pGame->Release2DData();
    }
    delete m_pDescriptionAnim;
    delete m_pCurtainAnim;
    delete m_pLevelUpAnim;
}

// ---------------------------------------------------------------------------
// Loading

int CGameMiniGame::InitiaState()
{
    if (m_pGame) {
        m_pHUDSprite = m_pGame->GetSprite(kSpriteHUD);
        m_pMenuSprite = m_pGame->GetSprite(kSpriteMenu);
        m_pMiniGameSprite = m_pGame->GetSprite(kSpriteMiniGame);
        m_pCurtainSprite = m_pGame->GetSprite(kSpriteCurtain);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    // Each instance is deleted before it is made again, and the background is fetched only when
    // there is none, so a second run of this method doesn't leak them.
    delete m_pCurtainAnim;
    m_pCurtainAnim = GAME_NEW ASpriteInstance(m_pCurtainSprite);
    // The second argument is 0 and not kLoopForever, because Render waits for IsAnimOver2 to end
    // the curtain.
    m_pCurtainAnim->SetAnim(0, 0);
    m_pCurtainAnim->SetPosition(0, 300);
    delete m_pDescriptionAnim;
    m_pDescriptionAnim = GAME_NEW ASpriteInstance(m_pGame ? m_pGame->GetSprite(kSpriteHint) : nullptr);
    delete m_pLevelUpAnim;
    m_pLevelUpAnim = GAME_NEW ASpriteInstance(m_pHUDSprite);
    m_pLevelUpAnim->SetAnim(24, kLoopForever);
    m_pLevelUpAnim->SetPosition(375, 58);
    if (m_pVideoDriver && !m_pBackground)
        m_pBackground = m_pVideoDriver->getTexture("./Sprites/bg.tga");
    // Left, top, right and bottom of the pause button's touch area: the upper left 50 by 50
    // pixels. UpdatePadEvent builds its rectangle from these in this order.
    m_rcPause[0] = 0;
    m_rcPause[1] = 0;
    m_rcPause[2] = 50;
    m_rcPause[3] = 50;
    m_ScoreAward.active = false;
    // Coming from a stage, the black loading screen is shown first; from the menus the session
    // opens on the description at once.
    EnterState(m_bBetweenStages ? STATE_LOADING : STATE_DESCRIPTION);
    return 1;
}

// Both clocks start here so that the first frame time is not measured from zero. Entering the
// countdown sets them again, which keeps loading and reading time out of the time limit.
void CGameMiniGame::InitiaFinished()
{
    m_pMiniGame = CMiniGame_Base::CreateMiniGame(m_nType);
    m_nLastFrameTime = m_nStartTime = now();
}

void CGameMiniGame::DrawLoadingBar()
{
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->beginScene2D();
    m_pVideoDriver->set2DUseVertexAlpha(true);
    if (m_pBackground)
        m_pVideoDriver->draw2DImage(m_pBackground, zoz::core::position2d<zoz::s32>(0, 0));
    if (m_pMenuSprite) {
        EXT_DRAW_INFO info;
        info.angle = m_nLoadingAngle;
        // The angle reaches the sprite only through PaintFModule's info, so frame 27 is painted
        // module by module, each with the same angle.
        const int modules = m_pMenuSprite->GetFModuleCount(27);
        for (int m = 0; m < modules; ++m)
            m_pMenuSprite->PaintFModule(27, m, 400, 310, 0, 0, 0, 255, 0, 100, 100, &info);
    }
    m_nLoadingAngle += 20;
    m_pVideoDriver->endScene2D();
}

// ---------------------------------------------------------------------------
// The frame

float CGameMiniGame::ClampFrameTime(float delta, int fpsMode)
{
    // In mode 1 a delta of 10 gives 28, 33 stays 33 and 250 gives 40; in other modes 10 gives 50
    // and 250 gives 100. After a long stall the game therefore takes one bounded step instead of a
    // jump.
    if (fpsMode == 1) {
        if (delta < 200.0f / 7.0f)
            return 28.0f;
        if (delta > 40.0f)
            return 40.0f;
        return delta;
    }
    if (delta < 50.0f)
        return 50.0f;
    if (delta > 100.0f)
        return 100.0f;
    return delta;
}

// Call it once a frame: a second call would measure almost nothing and return the lower bound.
// Without an AI manager the band of mode 1 applies.
float CGameMiniGame::ClampedFrameTime()
{
    const unsigned int t = now();
    // The subtraction is unsigned, so it survives the timer's wrap: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    const int delta = (int)(t - m_nLastFrameTime);
    m_nLastFrameTime = t;
    return ClampFrameTime((float)delta, m_pAIManager ? m_pAIManager->m_nAIFPSMode : 1);
}

void CGameMiniGame::RenderPrivateData()
{
    switch (m_nMiniGameState) {
    case STATE_LOADING: {
        const float dt = ClampedFrameTime();
        if (m_pSceneManager)
            m_pSceneManager->update(dt, false);
        Render();
        break;
    }
    case STATE_DESCRIPTION: {
        const float dt = ClampedFrameTime();
        if (m_pSceneManager)
            m_pSceneManager->update(dt, false);
        // A click here enters the countdown before Render runs, so the same frame already draws
        // the countdown.
        UpdatePadEvent();
        Render();
        break;
    }
    case STATE_COUNTDOWN:
    case STATE_PLAYING:
        Update();
        Render();
        break;
    default:
        break;
    }
}

// The checks run in a fixed order: time limit, pause button, game over, then the step. Each of the
// first three ends the frame's update when it applies, so the hosted game doesn't move in that
// frame. The hosted game is also updated during the countdown.
void CGameMiniGame::Update()
{
    // Measured on the real clock, not summed from clamped steps. Pause doesn't move m_nStartTime,
    // so time spent in a menu counts toward the limit.
    m_nElapsedTime = now() - m_nStartTime;
    // With the default limit of 3000000 the warning comes on after 2998000 ms. The signed 64-bit
    // comparison matters for limits under 2000, where the left-over is negative and would turn
    // into a huge number if compared as unsigned.
    if (m_nTimeLimit != 0 && (long long)m_nElapsedTime > (long long)m_nTimeLimit - 2000)
        m_bTimeWarning = true;
    if (m_nTimeLimit != 0 && (long long)m_nElapsedTime > (long long)m_nTimeLimit) {
        StopGameWndSession(m_bBetweenStages ? 1 : 2);
        return;
    }
    if (UpdatePadEvent()) {
        if (!m_pMenu) {
            EnterGameMenu(GAMEMENU_MINIGAME_INGAME, 0);
            Pause();
        }
        return;
    }
    if (m_pMiniGame && m_pMiniGame->IsGameOver()) {
        // IsGameOver may hold for many frames; the test for an open menu keeps the result menu
        // from being built again in each of them.
        if (!m_pMenu) {
            EnterGameMenu(GAMEMENU_MINIGAME_RESULT, 0);
            Pause();
        }
        return;
    }
    // Read before the pause test so that the reference time keeps moving under a menu. Otherwise
    // the first step after a pause would measure the whole pause and come out at the upper bound.
    const float dt = ClampedFrameTime();
    if (m_bPause)
        return;
    if (m_pMiniGame)
        m_pMiniGame->Update(dt);
    if (m_pSceneManager)
        m_pSceneManager->update(dt, false);
}

// A press only arms the pause button; 1 is returned when the same touch is reported as released on
// it. The two tests follow one another without an else, so a press and release within one frame
// still count. During the countdown the button does nothing.
int CGameMiniGame::UpdatePadEvent()
{
    CMouseEventManager* queue = m_pGame ? m_pGame->m_pMouseEventManager : nullptr;
    if (!queue)
        return 0;
    if (m_nMiniGameState == STATE_DESCRIPTION) {
        if (queue->isClicked())
            EnterState(STATE_COUNTDOWN);
        return 0;
    }
    if (m_nMiniGameState != STATE_PLAYING)
        return 0;
    const zoz::core::rect<int> button(m_rcPause[0], m_rcPause[1], m_rcPause[2], m_rcPause[3]);
    if (const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&button)) {
        m_bPausePressed = true;
        m_pPauseTouch = down->pTouch;
    }
    if (m_bPausePressed && queue->isRegionUnClicked(&button, m_pPauseTouch)) {
        MiniGamePlaySound(kSoundPause);
        m_bPausePressed = false;
        m_pPauseTouch = nullptr;
        return 1;
    }
    return 0;
}

// Sets the state and does its one-time setup. Playing needs none and falls through to the default
// case.
void CGameMiniGame::EnterState(MINIGAME_STATE state)
{
    m_nMiniGameState = state;
    MiniGameLog("mini-game %d state %d", m_nType, state);
    switch (state) {
    case STATE_LOADING:
        m_bBlackScreen = true;
        m_nBlackScreenTime = BLACK_SCREEN_MS;
        m_nBlackScreenStart = now();
        break;
    case STATE_DESCRIPTION: {
        // One row for each game type: x, y and animation number. Type 2, for example, plays
        // animation 14 at (130, 240).
        static const int places[4][3] = { { 110, 230, 15 }, { 110, 250, 13 }, { 130, 240, 14 }, { 90, 200, 16 } };
        if (m_pDescriptionAnim && m_nType >= 0 && m_nType < 4) {
            m_pDescriptionAnim->SetAnim(places[m_nType][2], kLoopForever);
            m_pDescriptionAnim->SetPosition(places[m_nType][0], places[m_nType][1]);
        }
        break;
    }
    case STATE_COUNTDOWN:
        // The time limit counts from here, so the countdown itself is part of it.
        m_nLastFrameTime = m_nStartTime = now();
        m_nCountdown = 0;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CGameMiniGame::Render()
{
    // The scene, the hosted game and its effects are drawn before beginScene2D; what follows up to
    // endScene2D is the flat layer, where later calls lie on top of earlier ones.
    if (m_pSceneManager)
        m_pSceneManager->drawAll();
    if (m_pMiniGame) {
        m_pMiniGame->Render();
        m_pMiniGame->RenderSFX();
    }
    if (m_pVideoDriver)
        m_pVideoDriver->beginScene2D();
    if (m_pMiniGame) {
        if (m_nMiniGameState == STATE_PLAYING)
            MiniGamePaintFrame(m_pHUDSprite, m_bPausePressed ? 47 : 46, 10, 15);
        if (m_bGame2D)
            m_pMiniGame->Render2D();
        if (m_bTimeWarning && m_pStringManager)
            m_pStringManager->DrawString(11, kStringTimeWarning, 240, 160, 3, false, -1, 255, 0, 100, 100);
    }
    // The curtain rises over the loading screen, and over the description of
    // a game entered from the menus.
    const bool curtain = m_nMiniGameState == STATE_LOADING || (m_nMiniGameState == STATE_DESCRIPTION && !m_bBetweenStages);
    // The curtain flag above is worked out before this switch because its cases can change the
    // state, and the curtain should go by the state the frame began with.
    switch (m_nMiniGameState) {
    case STATE_LOADING:
        RenderBlackScreen();
        if (m_pStringManager)
            m_pStringManager->DrawString(11, kStringLoading, 250, 120, 1, false, -1, 255, 0, 120, 120);
        // RenderBlackScreen has just run and clears the flag 6000 ms after the state began: 3000
        // fully black and 3000 more.
        if (!m_bBlackScreen)
            EnterState(STATE_DESCRIPTION);
        break;
    case STATE_DESCRIPTION:
        RenderDescription();
        break;
    case STATE_COUNTDOWN:
        Render321();
        break;
    case STATE_PLAYING:
        // The awards and the badge move inside their drawing methods, so not drawing them under a
        // pause also holds them in place.
        if (!m_bPause) {
            RenderAward(m_ScoreAward);
            RenderAward(m_TimeAward);
            if (m_bLevelUpActive)
                RenderAnimLevelUp();
        }
        break;
    default:
        break;
    }
    if (curtain && !m_bCurtainPlayed && m_pCurtainAnim) {
        m_pCurtainAnim->Update();
        if (m_pCurtainAnim->IsAnimOver2()) {
            m_pCurtainAnim->SetAnim(0, 0);
            m_bCurtainPlayed = true;
        } else {
            m_pCurtainAnim->Draw(nullptr);
        }
    }
    if (m_pMenu) {
        m_pMenu->Render();
        // The pointer is tested again because a menu that calls EnterGameMenu from its Render
        // changes it. Closing waits until Render has returned, so the menu isn't deleted here
        // while its own code runs.
        if (m_pMenu && m_pMenu->m_bExit) {
            m_bPause = false;
            if (CPellixManager* sound = CPellixManager::GetPellix()) {
                sound->ResumeCurMusic(0.0f);
                sound->ResumeSound();
            }
            EnterGameMenu(-1, 0);
        }
    }
    if (m_pVideoDriver)
        m_pVideoDriver->endScene2D();
}

void CGameMiniGame::RenderBlackScreen()
{
    const int t = (int)(now() - m_nBlackScreenStart);
    int alpha = 255;
    if (t > m_nBlackScreenTime) {
        // Beyond the black time the cover thins: 200 ms over gives 800 * 255 / 1000 = 204. From
        // 412 ms on it stays at 150, leaving the picture behind dimmed until the flag is cleared.
        const int over = t - m_nBlackScreenTime;
        alpha = (int)((float)(1000 - over) * 255.0f / 1000.0f);
        if (alpha < 150)
            alpha = 150;
        if (alpha > 255)
            alpha = 255;
        if (over > 2999)
            m_bBlackScreen = false;
    }
    if (!m_pVideoDriver)
        return;
    if (alpha < 255)
        m_pVideoDriver->set2DUseVertexAlpha(true);
    m_pVideoDriver->draw2DRectangle(zoz::video::SColor((zoz::u32)alpha, 0, 0, 0),
                                    zoz::core::rect<zoz::s32>(0, 0, 480, 320));
}

void CGameMiniGame::RenderDescription()
{
    if (m_pVideoDriver) {
        m_pVideoDriver->set2DUseVertexAlpha(true);
        m_pVideoDriver->draw2DRectangle(zoz::video::SColor(156, 0, 0, 0), zoz::core::rect<zoz::s32>(0, 0, 480, 320));
    }
    if (m_pStringManager && m_nType >= 0 && m_nType < 4) {
        // The line space is a setting of the font itself, so it is saved, changed for this page
        // and put back; other text in font 9 would otherwise take on the 10.
        const int spacing = m_pStringManager->GetFontLineSpace(9);
        m_pStringManager->SetFontLineSpace(9, 10);
        m_pStringManager->DrawPage(9, kDescriptionPage[m_nType], 250, 120, 4, 200);
        m_pStringManager->SetFontLineSpace(9, spacing);
        m_pStringManager->DrawString(11, kStringTitle, 240, 40, 1);
    }
    if (m_pDescriptionAnim) {
        m_pDescriptionAnim->Update();
        m_pDescriptionAnim->Draw(nullptr);
    }
    // The counter runs from 0 to 15 and the prompt shows from 0 to 7, so it is on for 8 frames and
    // off for 8.
    if (m_nBlink <= 7 && m_pStringManager)
        m_pStringManager->DrawString(9, kStringPrompt, 240, 287, 1);
    if (++m_nBlink > 15)
        m_nBlink = 0;
}

// Counted in drawn frames. Mode 0 has longer frames and adds 2, which keeps the countdown's length
// roughly alike.
void CGameMiniGame::Render321()
{
    m_nCountdown += m_pAIManager && m_pAIManager->m_nAIFPSMode == 0 ? 2 : 1;
    const int c = m_nCountdown;
    // Each figure grows over 20 ticks and the next starts small again: tick 10 gives 100 + 75 =
    // 175 percent, and so does tick 30. From 60 to 79 the sign jitters between two heights, and at
    // 80 play begins.
    if (c < 20)
        MiniGamePaintFrame(m_pHUDSprite, 97, 240, 140, 255, 100 + c * 150 / 20, 100 + c * 150 / 20);
    else if (c < 40)
        MiniGamePaintFrame(m_pHUDSprite, 96, 240, 140, 255, 100 + (c * 150 - 3000) / 20, 100 + (c * 150 - 3000) / 20);
    else if (c < 60)
        MiniGamePaintFrame(m_pHUDSprite, 95, 240, 140, 255, 100 + (c * 150 - 6000) / 20, 100 + (c * 150 - 6000) / 20);
    else if (c < 80)
        MiniGamePaintFrame(m_pHUDSprite, 118, 190, c % 4 == 0 || c % 4 == 1 ? 127 : 133);
    else
        EnterState(STATE_PLAYING);
}

// Moves 2 pixels per drawn frame, whatever the frame time. With a distance of 100 the award is
// drawn 50 times and ends on the 51st call, when it has gone past.
void CGameMiniGame::RenderAward(SAward& award)
{
    if (!award.active)
        return;
    const vector3df direction = normalisedOrZero(award.target - award.start);
    award.current += direction * 2.0f;
    if ((award.current - award.start).getLength() > award.distance) {
        award.active = false;
        return;
    }
    // Alpha drops from 255 in steps of 4 and stops at 7, so it can't go below zero on a long
    // flight.
    if (award.alpha > 10)
        award.alpha -= 4;
    MiniGamePaintFrame(m_pHUDSprite, 106, (int)award.current.X - 14, (int)award.current.Y, award.alpha, 80, 80);
    PaintNumber(award.value, (int)award.current.X, (int)award.current.Y, 0, award.alpha, false, false);
}

void CGameMiniGame::RenderAnimLevelUp()
{
    if (!m_bLevelUpArrived) {
        // The badge covers 16 pixels a frame, or about 27 in mode 0. The path is about 261 long,
        // so it arrives on the 16th or the 10th frame. Arrival is noticed only if a step lands
        // within 10 pixels of the target, which matters when changing speed or end points.
        m_fLevelUpProgress += m_pAIManager && m_pAIManager->m_nAIFPSMode == 0 ? 66.6667f : 40.0f;
        const vector3df position =
            m_vLevelUpStart + normalisedOrZero(m_vLevelUpTarget - m_vLevelUpStart) * m_fLevelUpProgress * 0.4f;
        if ((position - m_vLevelUpTarget).getLength() < 10.0f)
            m_bLevelUpArrived = true;
        else if (m_pLevelUpAnim)
            m_pLevelUpAnim->SetPosition((int)position.X, (int)position.Y);
    }
    if (m_pLevelUpAnim) {
        m_pLevelUpAnim->Update();
        m_pLevelUpAnim->Draw(nullptr);
    }
    // The fade ends the effect, not the arrival: 62 calls bring alpha from 255 to 7 and the next
    // one switches the effect off.
    if (m_nLevelUpAlpha > 10)
        m_nLevelUpAlpha -= 4;
    else
        m_bLevelUpActive = false;
    if (m_pStringManager)
        m_pStringManager->DrawString(11, kStringLevelUp, 240, 160, 1, false, -1, m_nLevelUpAlpha, 0, 100, 100);
}

int CGameMiniGame::PaintNumber(int value, int x, int y, int, int alpha, bool asTime, bool rightAligned)
{
    char text[32];
    int colonAfter = -1;
    if (asTime) {
        // 125 seconds become "0205", with the colon painted before the third digit. Whole hours
        // drop out: 3725 gives "0205" as well.
        const int minutes = (value / 60) % 60;
        const int seconds = value % 60;
        std::snprintf(text, sizeof text, "%02d%02d", minutes, seconds);
        colonAfter = (int)std::strlen(text) - 2;
    } else {
        std::snprintf(text, sizeof text, "%d", value);
    }
    if (rightAligned)
        x -= 7 * (int)std::strlen(text);
    for (int i = 0; text[i]; ++i) {
        if (i == colonAfter) {
            MiniGamePaintFrame(m_pHUDSprite, 76, x + 2, y + 4, 255, 80, 80);
            x += 8;
        }
        // Turns a character code into its HUD frame: '3' is 51 and gives frame 97, the one the
        // countdown uses for three.
        const int frame = (unsigned char)text[i] + 46;
        MiniGamePaintFrame(m_pHUDSprite, frame, x, y, alpha, 80, 80);
        // The digits are painted at 80 percent, so the step to the next one is 80 percent of the
        // frame's width.
        x += m_pHUDSprite ? (int)((float)m_pHUDSprite->GetFrameWidth(frame) * 0.8f) : 0;
    }
    return x;
}

// ---------------------------------------------------------------------------
// Menus and services

void CGameMiniGame::EnterGameMenu(int kind, int)
{
    // The open menu is deleted at once, so code running inside a menu must not touch its own
    // members after calling this. A kind for which no menu is created leaves m_pMenu null and the
    // type at -1.
    delete m_pMenu;
    m_pMenu = nullptr;
    m_nMenuType = kind;
    if (kind == GAMEMENU_MINIGAME_RESULT)
        m_bGame2D = false;
    MiniGameLog("mini-game %d menu %d", m_nType, kind);
    m_pMenu = CreateMiniGameMenu(this, kind);
    if (m_pMenu)
        m_pMenu->Initialize();
    else
        m_nMenuType = -1;
}

// Opening a menu doesn't stop the game by itself, so Update calls this right after EnterGameMenu.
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

// Keeps a copy and doesn't end the game; the result menu opens when Update finds IsGameOver true.
void CGameMiniGame::SetReprotInfo(const ReportMiniGame& report)
{
    m_Report = report;
    MiniGameLog("mini-game %d report: level %d of %d, %d points", m_nType, report.level, report.levelCount,
                report.coins);
}

// There is one slot, so a new award replaces one still flying. From y 200 the distance is 200,
// about 100 drawn frames.
void CGameMiniGame::StartAinmWardScore(int x, int y, int value)
{
    m_ScoreAward.start = m_ScoreAward.current = vector3df((float)x, (float)y, 0);
    m_ScoreAward.target = vector3df((float)x, 0, 0);
    m_ScoreAward.distance = std::fabs((float)y);
    m_ScoreAward.value = value;
    m_ScoreAward.alpha = 255;
    m_ScoreAward.active = true;
}

void CGameMiniGame::StartAinmWardTime(int x, int y, int value)
{
    m_TimeAward.start = m_TimeAward.current = vector3df((float)x, (float)y, 0);
    m_TimeAward.target = vector3df((float)x, 160, 0);
    // The absolute value lets the award go either way: from y 220 it climbs 60 and from y 100 it
    // sinks 60.
    m_TimeAward.distance = std::fabs((float)(y - 160));
    m_TimeAward.value = value;
    m_TimeAward.alpha = 255;
    m_TimeAward.active = true;
}

// Resets progress, alpha and arrival together, so a call during a flight starts it over.
void CGameMiniGame::StartAnimLevelUp()
{
    m_bLevelUpActive = true;
    m_fLevelUpProgress = 0.0f;
    m_vLevelUpStart = vector3df(240, 160, 0);
    m_vLevelUpTarget = vector3df(460, 20, 0);
    m_nLevelUpAlpha = 255;
    m_bLevelUpArrived = false;
    if (m_pLevelUpAnim)
        m_pLevelUpAnim->SetAnim(24, kLoopForever);
}
