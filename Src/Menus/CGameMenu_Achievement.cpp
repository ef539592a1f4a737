/*
 * Each frame's touches become arrow and back button highlights, and a lift turns the page with
 * wraparound or asks the host for the information menu. Update passes straight to UpdatePadEvent,
 * which changes m_nPage and the pressed flags; Render reads them to pick the picture, the texts
 * and the lit buttons. Initialize has to run first to fetch the sprites and load font 4, while the
 * touch rectangles are ready from the constructor.
 */
#include "CGameMenu_Achievement.h"

#include "ASprite.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "SettingBlock.h"
#include "StringManager.h"

#include <cwchar>

namespace {

const int kSoundBrowse = 287;
const int kLanguageJapanese = 6;
// Ids are pack x 1024 + index, so 0x5800 is pack 22, index 0. The 14 names fill indexes 0 to 13
// and the descriptions start right behind at 14 (0x580E); with more pages the name ids would run
// into the descriptions.
const int kNameStrings = 0x5800;
const int kDescriptionStrings = 0x580E;

} // namespace

CGameMenu_Achievement::CGameMenu_Achievement(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenu1(nullptr)
    , m_pAchievementSprite(nullptr)
    , m_rcLeft(117, 112, 203, 183)
    , m_rcRight(376, 112, 463, 187)
    , m_rcBack(10, 257, 78, 313)
    , m_nPage(0)
    , m_bLeftPressed(false)
    , m_bRightPressed(false)
    , m_bBackPressed(false)
{
}

CGameMenu_Achievement::~CGameMenu_Achievement() { Release(); }

void CGameMenu_Achievement::Initialize()
{
    m_pGame = CGame::GetGame();
    if (!m_pGame)
        return;
    m_pMenu1 = m_pGame->GetSprite(8);
    m_pAchievementSprite = m_pGame->GetSprite(18);
    if (m_pGame->m_pStringManager)
        m_pGame->m_pStringManager->LoadFont(4);
}

// The sprites come from the game and no items are appended here, so there is nothing to delete.
void CGameMenu_Achievement::Release() {}

bool CGameMenu_Achievement::Unlocked(int n) const
{
    return m_pGame && n >= 0 && n < PAGES && m_pGame->m_Setting[SETTING_ACHIEVEMENTS + n] != 0;
}

int CGameMenu_Achievement::Update()
{
    return UpdatePadEvent();
}

int CGameMenu_Achievement::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    const zoz::core::rect<int> regions[3] = { m_rcLeft, m_rcRight, m_rcBack };
    const int pressed = m_Touch.Pressed(regions, 3);
    if (pressed == 0)
        m_bLeftPressed = true;
    else if (pressed == 1)
        m_bRightPressed = true;
    else if (pressed == 2)
        m_bBackPressed = true;
    const int moved = m_Touch.Moved(regions, 3);
    // Sliding from one arrow to the other carries the highlight along, so just one of them is lit.
    if (moved == 0 || moved == 1) {
        m_bLeftPressed = moved == 0;
        m_bRightPressed = moved == 1;
    }
    // Moved reports a touch only while it is inside a region, so leaving the back button must be
    // read from the followed touch itself. Its highlight then goes out, and a lift elsewhere does
    // not leave the screen.
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch))
            m_bBackPressed = MenuRectContains(m_rcBack, move->x, move->y);
    if (!m_Touch.Lifted())
        return 0;
    if (m_Touch.LiftedIn(m_rcLeft)) {
        m_Touch.Drop();
        // Adding PAGES - 1 instead of subtracting 1 keeps the dividend from going negative: page 0
        // gives (0 + 13) % 14 = 13, the last page.
        m_nPage = (m_nPage + PAGES - 1) % PAGES;
        m_bLeftPressed = false;
        PlayMenuSound(kSoundBrowse);
        return 1;
    }
    if (m_Touch.LiftedIn(m_rcRight)) {
        m_Touch.Drop();
        m_nPage = (m_nPage + 1) % PAGES;
        m_bRightPressed = false;
        PlayMenuSound(kSoundBrowse);
        return 1;
    }
    if (m_bBackPressed && m_Touch.LiftedIn(m_rcBack)) {
        m_Touch.Drop();
        PlayMenuSound(MENU_SOUND_BACK);
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_INFO;
        m_nReturnMenu = GAMEMENU_MAIN;
        m_bBackPressed = false;
        return 1;
    }
    m_Touch.Drop();
    m_bLeftPressed = false;
    m_bRightPressed = false;
    return 0;
}

void CGameMenu_Achievement::Render()
{
    PaintMenuFrame(m_pMenu1, 91, 0, 320);
    PaintMenuFrame(m_pAchievementSprite, Unlocked(m_nPage) ? m_nPage : LOCKED_FRAME, 271, 118);
    PaintMenuFrame(m_pMenu1, m_bBackPressed ? 70 : 69, 0, 320);
    if (m_pMenu1) {
        const int arrow = 129;
        for (int i = 0; i < m_pMenu1->GetFModuleCount(arrow); ++i) {
            if (m_bLeftPressed)
                m_pMenu1->PaintFModule(arrow, i, 184, 171, 7, 0, 0, 255, 0, 100, 100, nullptr);
            if (m_bRightPressed)
                m_pMenu1->PaintFModule(arrow, i, 402, 131, 4, 0, 0, 255, 0, 100, 100, nullptr);
        }
    }
    StringManager* strings = m_pGame ? m_pGame->m_pStringManager : nullptr;
    if (!strings)
        return;
    // The spacing belongs to the string manager's font, not to this menu, so it is kept here and
    // put back after the description is drawn.
    const int spacing = strings->GetFontLineSpace(4);
    strings->SetFontLineSpace(4, strings->m_nLanguage == kLanguageJapanese ? 0 : 5);
    strings->DrawString(4, kNameStrings + m_nPage, 297, 187, ASprite::ANCHOR_HCENTER);
    strings->DrawPage(4, kDescriptionStrings + m_nPage, 297, 270, ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER,
                      280);
    strings->SetFontLineSpace(4, spacing);
    // Room for the largest page number, "14", and its terminator.
    wchar_t number[5];
    std::swprintf(number, 5, L"%d", m_nPage + 1);
    const bool asian = strings->m_nLanguage >= 5;
    strings->DrawString(asian ? 3 : 1, number, 445, 315, ASprite::ANCHOR_VCENTER | ASprite::ANCHOR_RIGHT);
    strings->DrawString(0, 0x469, 20, 30, 0);
    strings->DrawString(0, 0x469, 20, 30, 0);
}
