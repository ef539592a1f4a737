/*
 * Runs an iris transition over a 480 by 320 screen, with black bars closing in on or drawing back
 * from a central hole that the mask texture fills. EnterState arms a transition, and each Render
 * call then draws one step and advances it, so its length is counted in calls, not in time.
 * m_nProgress carries the outcome: 1 while running, 2 once closed, 3 once opened.
 */
#include "CBlackScreen.h"

#include "ASprite.h"
#include "CGame.h"
#include "CGameMenuBase.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "rect.h"

using namespace zoz;

namespace {

const int kLastStep = 15;
// The level result menu, which a completed close takes down.
const int kResultMenu = 15;
// The HUD's white helix fade.
const int kWhiteFade = 3;

void fillRect(video::IVideoDriver* driver, video::SColor c, int x0, int y0, int x1, int y1)
{
    driver->draw2DRectangle(c, core::rect<s32>(x0, y0, x1, y1), nullptr);
}

} // namespace

CBlackScreen::CBlackScreen(CGame* game)
    : m_nProgress(0)
    , m_nState(BLACK_STATE_NONE)
    , m_nStep(0)
    , m_pGame(game)
    , m_pMask(nullptr)
    , m_bJustClosed(false)
    , m_bSurround(true)
{
}

CBlackScreen::~CBlackScreen()
{
    // The game object holds the same cached texture and removes it from the
    // cache itself: the iris keeps a reference of its own and takes the
    // texture out of the cache only when the cache alone still holds it.
    if (m_pMask) {
        // Must be read before the drop: 2 stands for the cache's reference plus this one.
        const bool lastHolder = m_pMask->getReferenceCount() == 2;
        m_pMask->drop();
        video::IVideoDriver* driver = ASprite::GetVideoDriver();
        if (lastHolder && driver)
            driver->removeTexture(m_pMask);
        m_pMask = nullptr;
    }
}

void CBlackScreen::Initialize()
{
    m_nStep = 0;
    video::IVideoDriver* driver = ASprite::GetVideoDriver();
    // Gives back the reference from an earlier call, so repeated initialization does not pile up
    // references.
    if (m_pMask)
        m_pMask->drop();
    m_pMask = driver ? driver->getTexture("Sprites/s.tga") : nullptr;
    if (m_pMask)
        m_pMask->grab();
    m_nProgress = 0;
}

void CBlackScreen::EnterState(int transition, bool surround)
{
    // A call during a running transition keeps the step count, so repeating the request does not
    // restart it.
    if (m_nProgress != 1)
        m_nStep = 0;
    m_nState = transition;
    m_bSurround = surround;
    m_nProgress = 1;
    if (m_pGame && m_pGame->m_pGamePlay && m_pGame->m_pGamePlay->m_pGamePad)
        m_pGame->m_pGamePlay->m_pGamePad->Clean();
}

void CBlackScreen::Render()
{
    // The flag lasts from the Render that finishes a close until the next Render.
    m_bJustClosed = false;
    if (m_nState != BLACK_STATE_CLOSE && m_nState != BLACK_STATE_OPEN)
        return;
    video::IVideoDriver* driver = ASprite::GetVideoDriver();
    const bool close = m_nState == BLACK_STATE_CLOSE;
    CGamePlay* play = m_pGame ? m_pGame->m_pGamePlay : nullptr;
    const bool whiteFade = play && play->m_pHUD && play->m_pHUD->m_nFadeMode == kWhiteFade;

    // Each step moves the edges 24 pixels: a close goes from 360 at step 0 to 24 at step 14 and 0
    // at step 15, and an open runs the other way.
    int a = 0;
    if (close && m_nStep <= kLastStep)
        a = (kLastStep - m_nStep) * 360 / kLastStep;
    else if (!close && m_nStep >= 0)
        a = m_nStep * 360 / kLastStep;

    if (m_bSurround && driver) {
        const video::SColor black(255, 0, 0, 0);
        fillRect(driver, black, 0, 0, 240 - a, 320);
        fillRect(driver, black, 220 + a, 0, 480, 320);
        fillRect(driver, black, 0, 0, 480, 160 - a);
        fillRect(driver, black, 0, 160 + a, 480, 320);
        // At a = 24 the hole spans 216 to 244 across and 136 to 184 down. At a = 0 its width is
        // -20, so the mask is skipped and the overlapping bars black out the screen.
        const core::rect<s32> hole(240 - a, 160 - a, 220 + a, 160 + a);
        if (m_pMask && hole.getWidth() > 0 && hole.getHeight() > 0) {
            const core::dimension2d<s32>& size = m_pMask->getOriginalSize();
            const video::SColor white[4] = {video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255),
                                            video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255)};
            driver->draw2DImage(m_pMask, hole, core::rect<s32>(0, 0, size.Width, size.Height), &hole, white, true);
        }
    }
    if (whiteFade && driver && !close)
        fillRect(driver, video::SColor(255, 255, 255, 255), 0, 0, 480, 320);

    // Advances even when nothing was drawn, so a transition still ends without a driver or
    // surround.
    ++m_nStep;
    if (m_nStep > kLastStep) {
        if (close) {
            m_nProgress = 2;
            m_nState = BLACK_STATE_NONE;
            m_bJustClosed = true;
            if (play && play->m_pMenu && play->m_nMenuType == kResultMenu) {
                play->m_pMenu->m_bExit = true;
                play->Resume();
                play->EnterGameMenu(-1, 0);
            }
        } else {
            m_nProgress = 3;
            m_nState = BLACK_STATE_NONE;
        }
    }
    if (whiteFade && driver && close)
        fillRect(driver, video::SColor(255, 255, 255, 255), 0, 0, 480, 320);
}
