/*
 * Runs the credits from the draw call: Render first calls Update, which moves the scroll offset
 * and polls for the closing tap, and draws only if that tap has not ended the session. RenderAbout
 * lays the texts out afresh on each draw, adding up heights from m_fScroll, so no positions are
 * stored. The elapsed time and the blink counter advance at the end of Render, which makes draws
 * the clock for both.
 */
#include "CGameMenu_InGameAbout.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "IVideoDriver.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "rect.h"

namespace {

// m_fScroll is the y of the first credit. From 170 it takes 5371 updates of one pixel to pass
// -5200 and wrap. If the credits grow taller than this range, the wrap cuts off their end.
const float kScrollTop = -5200.0f;
const float kScrollBottom = 170.0f;
const int kCreditFont = 4;
const int kPageWidth = 300;
const int kLineStep = 20;

} // namespace

CGameMenu_InGameAbout::CGameMenu_InGameAbout(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenuSprite1(nullptr)
    , m_pStringManager(nullptr)
    , m_fScroll(0.0f)
    , m_nElapsed(0)
    , m_nBlink(0)
{
}

CGameMenu_InGameAbout::~CGameMenu_InGameAbout() { Release(); }

void CGameMenu_InGameAbout::Initialize()
{
    if (m_pGame) {
        m_pMenuSprite1 = m_pGame->GetSprite(8);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    m_fScroll = 100.0f;
    m_nElapsed = 0;
    m_nBlink = 0;
    const int difficulty = m_pGame ? GetSettingInt(m_pGame->m_Setting, SETTING_DIFFICULTY) : 0;
    // Difficulty 2 completes both 10 and 11, difficulty 1 only 10, and 0, also assumed without a
    // game, neither.
    if (CAchievementManager* achievements = CAchievementManager::GetInstance()) {
        if (difficulty >= 1)
            achievements->Complete(10);
        if (difficulty == 2)
            achievements->Complete(11);
    }
}

void CGameMenu_InGameAbout::InitRect() {}

void CGameMenu_InGameAbout::Release() { CGameMenuBase::Release(); }

bool CGameMenu_InGameAbout::SlowFrames() const
{
    return m_pGame && m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_nAIFPSMode == 1;
}

int CGameMenu_InGameAbout::Update()
{
    const bool slowDevice = m_pGame && m_pGame->m_pDevice && m_pGame->m_pDevice->m_nDeviceClass == 2;
    m_fScroll -= slowDevice ? 0.5f : 1.0f;
    if (m_fScroll < kScrollTop)
        m_fScroll = kScrollBottom;
    else if (m_fScroll > kScrollBottom)
        m_fScroll = kScrollTop;
    return UpdatePadEvent();
}

int CGameMenu_InGameAbout::UpdatePadEvent()
{
    if (CMouseEventManager* queue = CMenuTouch::Queue())
        if (const CMouseEventManager::TouchEvent* down = queue->isClicked())
            m_Touch.m_pTouch = down->pTouch;
    // The time must exceed 2000: 31 draws at 66 ms (2046) or 61 draws at 33 ms (2013).
    if (!m_Touch.Lifted() || m_nElapsed <= MIN_TIME)
        return 0;
    m_Touch.Drop();
    m_bChangeMenu = true;
    if (m_pSession)
        m_pSession->StopGameWndSession(1);
    if (m_pGame)
        m_pGame->m_Setting[SETTING_FRESH_START] = 1;
    PlayMenuSound(MENU_SOUND_CONFIRM);
    return 1;
}

void CGameMenu_InGameAbout::Render()
{
    if (Update() == 1)
        return;
    DrawMenuShade(172);
    RenderAbout();
    const bool slow = SlowFrames();
    const int cycle = slow ? 46 : 23;
    const int shown = slow ? 23 : 12;
    if (m_nBlink < shown && m_pStringManager) {
        // The spacing is kept in the game's string manager, so it is put back after this one line.
        const int spacing = m_pStringManager->GetFontLineSpace(kCreditFont);
        m_pStringManager->SetFontLineSpace(kCreditFont, 4);
        m_pStringManager->DrawString(kCreditFont, 1057, 240, 280, ASprite::ANCHOR_HCENTER, false, 0, 255, 0, 80, 80);
        m_pStringManager->SetFontLineSpace(kCreditFont, spacing);
    }
    m_nBlink = (m_nBlink + 1) % cycle;
    // Counting stops once past 49999, so the int cannot overflow on a screen left running.
    if (m_nElapsed <= MAX_TIME)
        m_nElapsed += slow ? 1000 / 30 : 1000 / 15;
}

void CGameMenu_InGameAbout::RenderAbout()
{
    if (!m_pStringManager)
        return;
    zoz::video::IVideoDriver* driver = m_pSession ? m_pSession->m_pVideoDriver : nullptr;
    if (driver)
        driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480, 320));
    int y = static_cast<int>(m_fScroll);
    for (int id = FIRST_CREDIT; id <= LAST_CREDIT; ++id, y += kLineStep) {
        wchar_t* text = m_pStringManager->GetString(id);
        // A missing text still takes its 20 pixels, because continue runs the loop's increment.
        if (!text)
            continue;
        // The line count is needed even for a credit off the screen, since it places the ones
        // below.
        const int lines = m_pStringManager->DrawPage(kCreditFont, text, 240, y, 0, -1, 0, ASprite::ANCHOR_HCENTER,
                                                     kPageWidth, 0, false, false, true);
        const bool visible = y >= -279 && y <= 549;
        if (id == VERSION_CREDIT) {
            if (visible) {
                m_pStringManager->DrawString(9, text, 240, y, ASprite::ANCHOR_HCENTER);
                m_pStringManager->DrawString(9, L"V1.0.0", 240, y + kLineStep, ASprite::ANCHOR_HCENTER);
            }
            // Added outside the visibility test, so the credits below do not jump when this one
            // leaves the screen.
            y += kLineStep;
        } else if (visible) {
            const int font = text[0] == L'\\' && text[1] == L'0' ? 2 : 9;
            m_pStringManager->DrawPage(font, text, 240, y, 0, -1, 0, ASprite::ANCHOR_HCENTER, kPageWidth, 0, false,
                                       true, true);
        }
        y += CreditGap(lines);
    }
    if (driver)
        driver->resetScissor();
}

// Comes on top of the 20 pixel step. Three lines of height 14 in a non-Asian language give 3 * 14
// + 2 * 12 = 66; a single line gives 0.
int CGameMenu_InGameAbout::CreditGap(int lines) const
{
    if (lines <= 1 || !m_pStringManager)
        return 0;
    // The page's text lines at the font's text height, and the gaps between them.
    ASprite* font = m_pStringManager->GetFont(kCreditFont);
    const int height = font ? font->GetModuleHeight(0) & 0xFF : 0;
    return lines * height + (lines - 1) * (m_pStringManager->IsAsianLanguage() ? 4 : 12);
}
