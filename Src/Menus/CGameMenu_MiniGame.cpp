/*
 * Shows one mini-game slide at a time and turns touches into browsing, starting a mini-game or
 * going back. Update polls the touches and keeps its result for Render, which draws nothing when
 * that result is nonzero. An arrow tap or swipe changes m_nSelectedIndex at once, and Render then
 * slides the pictures until they catch up. m_bSlideDone links the two: while it is false, further
 * moves are ignored. Names too wide for their box scroll back and forth, within limits that are
 * measured again whenever the selection changes.
 */
#include "CGameMenu_MiniGame.h"

#include "ASprite.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "IVideoDriver.h"
#include "SettingBlock.h"
#include "StringManager.h"

namespace {

// Name strings are consecutive from this id, so mini-game 2 uses string 1088 and the order of the
// strings must match the slides.
const int kFirstName = 1086;
const int kNameFont = 1;
const int kSoundBrowse = 287;
const int kLockFrame = 4;

} // namespace

CGameMenu_MiniGame::CGameMenu_MiniGame(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenuSprite1(nullptr)
    , m_pMiniGameSprite(nullptr)
    , m_pStringManager(nullptr)
    , m_bLeftPressed(false)
    , m_bRightPressed(false)
    , m_bBackPressed(false)
    , m_bStartPressed(false)
    , m_nSlideOffset(0)
    , m_nSlideX(0)
    , m_bSlideDone(true)
    , m_bSlideRight(false)
    , m_nMarquee(0)
    , m_nMarqueeMin(0)
    , m_nMarqueeMax(0)
    , m_bMarqueeForward(true)
    , m_bMarquee(false)
    , m_nFrameResult(0)
    , m_bUpdated(false)
{
    m_nSelectedIndex = 0;
}

CGameMenu_MiniGame::~CGameMenu_MiniGame() { Release(); }

void CGameMenu_MiniGame::Initialize()
{
    if (m_pGame)
        m_pStringManager = m_pGame->m_pStringManager;
    InitRect();
    if (m_pGame) {
        m_pMenuSprite1 = m_pGame->GetSprite(8);
        m_pMiniGameSprite = m_pGame->GetSprite(17);
    }
    MeasureName();
}

void CGameMenu_MiniGame::InitRect()
{
    m_rcLeft = { 0, 145, 62, 225 };
    m_rcRight = { 419, 117, 480, 200 };
    m_rcBack = { 0, 262, 60, 320 };
    m_rcStart = { 360, 248, 480, 320 };
}

void CGameMenu_MiniGame::Release() { CGameMenuBase::Release(); }

// The setting is a count, not an index: a value of 2 opens mini-games 0 and 1 and leaves 2 closed.
// The cheat flag opens them all.
bool CGameMenu_MiniGame::IsOpen(int k) const
{
    if (!m_pGame)
        return false;
    return m_pGame->m_bCheatOpened || k < GetSettingInt(m_pGame->m_Setting, SETTING_MINIGAMES_UNLOCKED);
}

// Sets the scroll limits, as offsets of the name's centre, for a name wider than NAME_WIDTH. A
// width of 400 gives -55 to 55: half the excess of 90, plus 10 so that both ends come fully into
// view. A name that fits, or a missing font or string, leaves m_bMarquee false and the name is
// drawn still.
void CGameMenu_MiniGame::MeasureName()
{
    m_bMarquee = false;
    ASprite* font = m_pStringManager ? m_pStringManager->GetFont(kNameFont) : nullptr;
    wchar_t* name = m_pStringManager ? m_pStringManager->GetString(kFirstName + m_nSelectedIndex) : nullptr;
    if (!font || !name)
        return;
    const int width = font->GetStringSize(name, 0, -1, false, false);
    if (width > NAME_WIDTH) {
        m_nMarqueeMax = (width - NAME_WIDTH) / 2 + 10;
        m_nMarqueeMin = m_nMarquee = (NAME_WIDTH - width) / 2 - 10;
        m_bMarqueeForward = true;
        m_bMarquee = true;
    }
}

// The selection changes before the animation starts, so Render has to draw the outgoing picture as
// index - 1. The list does not wrap: at the last mini-game the call does nothing.
void CGameMenu_MiniGame::MoveSlide_Right()
{
    if (!m_bSlideDone)
        return;
    if (m_nSelectedIndex + 1 > GAMES - 1)
        return;
    ++m_nSelectedIndex;
    MeasureName();
    m_bSlideRight = true;
    m_bSlideDone = false;
    m_nSlideOffset = 0;
    m_nSlideX = 0;
    PlayMenuSound(kSoundBrowse);
}

void CGameMenu_MiniGame::MoveSlide_Left()
{
    if (!m_bSlideDone)
        return;
    if (m_nSelectedIndex - 1 < 0)
        return;
    --m_nSelectedIndex;
    MeasureName();
    m_bSlideRight = false;
    m_bSlideDone = false;
    m_nSlideOffset = 0;
    m_nSlideX = 0;
    PlayMenuSound(kSoundBrowse);
}

int CGameMenu_MiniGame::Update()
{
    m_nFrameResult = UpdatePadEvent();
    m_bUpdated = true;
    return m_nFrameResult;
}

// Returns 1 when the menu is being left, by back or by a start, and 0 otherwise. Presses and moves
// just set the highlights; the buttons act on the lift.
int CGameMenu_MiniGame::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    const bool open = IsOpen(m_nSelectedIndex);
    if (m_Touch.Pressed(&m_rcLeft, 1) == 0)
        m_bLeftPressed = true;
    if (m_Touch.Pressed(&m_rcRight, 1) == 0)
        m_bRightPressed = true;
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackPressed = true;
    if (m_Touch.Pressed(&m_rcStart, 1) == 0 && open)
        m_bStartPressed = true;

    // Swipes: any finger that went down this frame becomes the swipe finger.
    const int swipe = m_Swipe.Track(queue);
    if (swipe == CMenuSwipe::SWIPE_LEFT)
        MoveSlide_Left();
    else if (swipe == CMenuSwipe::SWIPE_RIGHT)
        MoveSlide_Right();

    // A moving finger sets the highlights afresh, so sliding off a button releases it and sliding
    // onto another one presses that.
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            m_bLeftPressed = MenuRectContains(m_rcLeft, move->x, move->y);
            m_bRightPressed = MenuRectContains(m_rcRight, move->x, move->y);
            m_bBackPressed = MenuRectContains(m_rcBack, move->x, move->y);
            m_bStartPressed = open && MenuRectContains(m_rcStart, move->x, move->y);
        }

    if (!m_Touch.Lifted())
        return 0;
    m_bLeftPressed = m_bRightPressed = m_bBackPressed = m_bStartPressed = false;
    // The lift is tested against all four rectangles before Drop, and the branches below use just
    // these saved answers.
    const bool left = m_Touch.LiftedIn(m_rcLeft);
    const bool right = m_Touch.LiftedIn(m_rcRight);
    const bool back = m_Touch.LiftedIn(m_rcBack);
    const bool start = m_Touch.LiftedIn(m_rcStart);
    m_Touch.Drop();
    if (left) {
        MoveSlide_Left();
    } else if (right) {
        MoveSlide_Right();
    } else if (back) {
        PlayMenuSound(MENU_SOUND_BACK);
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_OPTION;
        return 1;
    } else if (start && open) {
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->StopMusic();
        PlayMenuSound(MENU_SOUND_CONFIRM);
        // The session ends with code 3, 4 or 5 for mini-games 0, 1 and 2.
        if (m_pSession)
            m_pSession->StopGameWndSession(3 + m_nSelectedIndex);
        return 1;
    }
    return 0;
}

void CGameMenu_MiniGame::Render()
{
    // The title runs Update before Render; a frame's touches are handled once.
    const int result = m_bUpdated ? m_nFrameResult : Update();
    // Clearing the flag makes a later Render without its own Update poll again instead of reusing
    // an old result.
    m_bUpdated = false;
    if (result != 0)
        return;
    if (m_bSlideDone) {
        PaintMenuFrame(m_pMiniGameSprite, m_nSelectedIndex, 0, 320);
    } else {
        // A slide takes five frames of 96. Going right, the old picture moves from -96 to -480 and
        // the new one from 384 to 0. The fifth frame brings m_nSlideX to 480 and ends the slide
        // with the new picture already at its resting place.
        m_nSlideX += SLIDE_STEP;
        if (m_bSlideRight) {
            m_nSlideOffset -= SLIDE_STEP;
            PaintMenuFrame(m_pMiniGameSprite, m_nSelectedIndex - 1, m_nSlideOffset, 320);
            PaintMenuFrame(m_pMiniGameSprite, m_nSelectedIndex, m_nSlideOffset + 480, 320);
        } else {
            m_nSlideOffset += SLIDE_STEP;
            PaintMenuFrame(m_pMiniGameSprite, m_nSelectedIndex + 1, m_nSlideOffset, 320);
            PaintMenuFrame(m_pMiniGameSprite, m_nSelectedIndex, m_nSlideOffset - 480, 320);
        }
        if (m_nSlideX > 479)
            m_bSlideDone = true;
    }
    if (IsOpen(m_nSelectedIndex)) {
        PaintMenuFrame(m_pMenuSprite1, 15, 0, 320);
        if (m_pStringManager)
            m_pStringManager->DrawString(m_bStartPressed ? 5 : 3, 1085, 423,
                                         m_pStringManager->IsAsianLanguage() ? 302 : 300,
                                         ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER);
    } else {
        // The shade goes over the slide but under the lock, so the closed picture is dimmed and
        // the lock stays bright.
        DrawMenuShade(120);
        PaintMenuFrame(m_pMenuSprite1, 128, 0, 320);
        PaintMenuFrame(m_pMiniGameSprite, kLockFrame, 0, 320);
    }
    if (m_nSelectedIndex > 0)
        PaintMenuFrame(m_pMenuSprite1, m_bLeftPressed ? 17 : 16, 0, 320);
    if (m_nSelectedIndex < GAMES - 1)
        PaintMenuFrame(m_pMenuSprite1, m_bRightPressed ? 19 : 18, 0, 320);
    PaintMenuFrame(m_pMenuSprite1, m_bBackPressed ? 70 : 69, 0, 310);
    if (!m_pStringManager)
        return;
    const int name = kFirstName + m_nSelectedIndex;
    zoz::video::IVideoDriver* driver = m_pSession ? m_pSession->m_pVideoDriver : nullptr;
    if (m_bMarquee && driver) {
        driver->setScissor(zoz::core::rect<zoz::s32>(30, 50, 340, 90));
        m_pStringManager->DrawString(kNameFont, name, 190 + m_nMarquee, 79, ASprite::ANCHOR_HCENTER);
        const int scale = m_pGame ? m_pGame->GetGameScale() : 1;
        // The clip must be opened to the whole screen again, or the heading drawn at the end,
        // which lies above the name box, would be cut off.
        driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480 * scale, 320 * scale));
        // The name moves one unit per drawn frame and turns round at either limit, so scrolling
        // speed follows the frame rate.
        if (m_bMarqueeForward) {
            if (++m_nMarquee >= m_nMarqueeMax)
                m_bMarqueeForward = false;
        } else if (--m_nMarquee <= m_nMarqueeMin) {
            m_bMarqueeForward = true;
        }
    } else {
        m_pStringManager->DrawString(kNameFont, name, 190, 79, ASprite::ANCHOR_HCENTER);
    }
    m_pStringManager->DrawString(0, 1070, 20, 30, 0);
}
