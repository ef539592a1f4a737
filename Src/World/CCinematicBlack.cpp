/*
 * Runs the letterbox bars as a chain of steps timed by one frame counter, and the touch handling
 * of the skip button. Update raises the counter and follows the finger, while Draw changes the
 * steps and paints, so both must run once per frame for the bars to move on. InitCinematicBlack
 * starts a chain; the closing step ends it by clearing the visible flag, after which Draw does
 * nothing.
 */
#include "CCinematicBlack.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CCDialog.h"
#include "CCinematic.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "IVideoDriver.h"
#include "StringManager.h"

namespace {

const int kSkipSprite = 8;
const int kSkipFrame = 119;
// The HUD's black-screen mode that hides the bars at once when closing.
const int kHudBlackMode = 3;

} // namespace

// The links are read once here, so a HUD or cinematic manager created later is not picked up by
// itself.
CCinematicBlack::CCinematicBlack(CGame* game)
    : m_pGame(game)
{
    if (game) {
        m_pMouseEventManager = game->m_pMouseEventManager;
        if (game->m_pGamePlay)
            m_pHUD = game->m_pGamePlay->m_pHUD;
        if (game->m_pAIManager)
            m_pCinematicManager = game->m_pAIManager->m_pCinematicManager;
    }
}

void CCinematicBlack::InitCinematicBlack(CINEMATIC_BLACK step, bool visible, bool fadeThroughBlack)
{
    m_eStep = step;
    m_bVisible = visible;
    m_bFade = fadeThroughBlack;
    // Every step counts from its own start, so the counter returns to 0 here and at each change of
    // step.
    m_nFrame = 0;
    m_bSkipFired = 0;
}

void CCinematicBlack::EndCinematicBlack()
{
    m_bVisible = 0;
    m_bFade = 0;
    m_eStep = CINEMATIC_BLACK_CLOSE;
    m_nFrame = 0;
}

int CCinematicBlack::BarHeight(CINEMATIC_BLACK step, int frame, bool fadeThroughBlack)
{
    switch (step) {
    case CINEMATIC_BLACK_OPEN:
        // Through black, frame 14 gives 149 pixels before the full step's 160; directly, frame 14
        // gives 18 before the steady 20.
        return fadeThroughBlack ? (int)(frame * 10.6667f) : (int)(frame * 1.33333f);
    case CINEMATIC_BLACK_FULL:
        return SCREEN_HEIGHT / 2;
    case CINEMATIC_BLACK_OPEN_FROM_FULL:
        // Runs from 160 at frame 0 to 34 at frame 9, meeting the full step before it and nearing
        // the steady 20 after it.
        return (int)((10 - frame) * 14 + 20);
    case CINEMATIC_BLACK_STEADY:
        return 20;
    case CINEMATIC_BLACK_CLOSE:
        return (int)((10 - frame) * 2);
    }
    return 0;
}

int CCinematicBlack::DrawCinematicBlankByStep()
{
    // The step changes before the height is worked out, so the frame that reaches a limit is
    // already drawn as frame 0 of the next step.
    switch (m_eStep) {
    case CINEMATIC_BLACK_OPEN:
        if (m_nFrame >= 15) {
            m_eStep = m_bFade ? CINEMATIC_BLACK_FULL : CINEMATIC_BLACK_STEADY;
            m_nFrame = 0;
        }
        break;
    case CINEMATIC_BLACK_FULL:
        if (m_nFrame >= 5) {
            m_eStep = CINEMATIC_BLACK_OPEN_FROM_FULL;
            m_nFrame = 0;
        }
        break;
    case CINEMATIC_BLACK_OPEN_FROM_FULL:
        if (m_nFrame >= 10) {
            m_eStep = CINEMATIC_BLACK_STEADY;
            m_nFrame = 0;
        }
        break;
    case CINEMATIC_BLACK_CLOSE:
        // Returns before any drawing, so the last closing height seen is 2 pixels, at frame 9.
        if (m_nFrame >= 10 || (m_pHUD && m_pHUD->m_nFadeMode == kHudBlackMode)) {
            m_bVisible = 0;
            m_bFade = 0;
            return -1;
        }
        break;
    default:
        break;
    }
    const int h = BarHeight(m_eStep, m_nFrame, m_bFade);
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver()) {
        const zoz::video::SColor black(0xFF000000);
        driver->draw2DRectangle(black, zoz::core::rect<int>(0, 0, SCREEN_WIDTH, h));
        // At height 160 the two bars meet in the middle and cover the whole screen.
        driver->draw2DRectangle(black, zoz::core::rect<int>(0, SCREEN_HEIGHT - h, SCREEN_WIDTH, SCREEN_HEIGHT));
    }
    return h;
}

bool CCinematicBlack::CurrentIsSkippable() const
{
    // Skip and Draw use the manager and its current cinematic without their own null tests, so
    // they must run only after this returned true.
    return m_pCinematicManager && m_pCinematicManager->m_pCurrent && m_pCinematicManager->m_pCurrent->m_bSkippable;
}

void CCinematicBlack::Skip()
{
    // Forgetting the finger first means that another skip needs a new press.
    m_bPressed = 0;
    m_pTouch = nullptr;
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySound(SKIP_SOUND, false, 0);
    m_bSkipFired = 1;
    m_pCinematicManager->SkipCinematic();
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopVoice();
    // Without this, page times still pending would go on advancing the dialogue after the skip.
    if (m_pGame && m_pGame->m_pGamePlay && m_pGame->m_pGamePlay->m_pDialog)
        m_pGame->m_pGamePlay->m_pDialog->ClearTime();
}

void CCinematicBlack::Update()
{
    // Counted before the early return, because the bars need the counter even when the cinematic
    // cannot be skipped.
    ++m_nFrame;
    if (!CurrentIsSkippable() || !m_pMouseEventManager)
        return;
    const CMouseEventManager& touches = *m_pMouseEventManager;
    if (const CMouseEventManager::TouchEvent* down = touches.isRegionClicked(&m_SkipRegion)) {
        m_bPressed = 1;
        m_pTouch = down->pTouch;
    }
    // Order matters: a move anywhere drops the press, and the next test restores it if the move
    // lies inside the region. A finger that slides off thus loses the button and regains it on
    // return. One that slides in from outside presses it too.
    if (m_pTouch && touches.isMoved(m_pTouch))
        m_bPressed = 0;
    if (const CMouseEventManager::TouchEvent* move = touches.isRegionMoved(&m_SkipRegion)) {
        m_bPressed = 1;
        m_pTouch = move->pTouch;
    }
    // Fires on release, by the remembered finger and inside the region; a null m_pInterfaceHidden
    // counts as not hidden.
    if (m_pTouch && m_bPressed && touches.isRegionUnClicked(&m_SkipRegion, m_pTouch) &&
        !(m_pInterfaceHidden && *m_pInterfaceHidden == 1))
        Skip();
}

void CCinematicBlack::Draw()
{
    if (!m_bVisible)
        return;
    DrawCinematicBlankByStep();
    if (!CurrentIsSkippable() || !m_pGame)
        return;
    if (ASprite* sprite = m_pGame->GetSprite(kSkipSprite))
        for (int i = 0; i < sprite->GetFModuleCount(kSkipFrame); ++i)
            sprite->PaintFModule(kSkipFrame, i, 350, 40, 0, 0, 0, 255, 0, 100, 100, nullptr);
    // Once skipped, the button picture stays but its label is no longer drawn.
    if (m_pCinematicManager->m_pCurrent->m_bSkipped || !m_pGame->m_pStringManager)
        return;
    StringManager* strings = m_pGame->m_pStringManager;
    strings->DrawString(m_bPressed ? 5 : 3, SKIP_STRING, 415, strings->IsAsianLanguage() ? 27 : 24, 1);
}
