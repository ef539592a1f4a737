/*
 * Runs a screen with a column of entries on the left and a panel on the right that holds either
 * the paged help or the scrolling credits. Initialize has to run before the first Update or
 * Render, since it fetches the sprites and strings and fills the touch regions. Update first
 * advances the open panel, then hands over to UpdatePadEvent, which deals with the column and the
 * back button and returns 1 when another menu is to follow. Render draws from the state these
 * leave behind: the selected entry, the two panel flags, the help page and the credits offset.
 */
#include "CGameMenu_Info.h"

#include "ASprite.h"
#include "CDevice.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "DeveloperSwitch.h"
#include "IVideoDriver.h"
#include "StringManager.h"
#include "rect.h"

namespace {

const int kFontNormal = 4;
const int kFontHighlighted = 2;
const int kSoundBrowse = 287;
const int kItemLabels[4] = { 1129, 1027, 1128, 1037 };
const int kItemLabelY[4] = { 104, 138, 171, 205 };
// Credits offsets are added to the y of each row. Row 0 stands at 150 plus the offset, so it opens
// at y 250; at the lower limit of 170 it stands at 320, the bottom edge of the screen.
const float kCreditsStart = 100.0f;
// At this limit the last of the 242 rows stands at 150 + 20 * 241 - 5200 = -230, plus the space
// added by wrapped rows. The value has to follow the length of the credits.
const float kCreditsTop = -5200.0f;
const float kCreditsBottom = 170.0f;
const int kCreditFont = 4;

} // namespace

CGameMenu_Info::CGameMenu_Info(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenu1(nullptr)
    , m_pHud1(nullptr)
    , m_pStringManager(nullptr)
    , m_nItemFont{}
    , m_bBackPressed(false)
    , m_nDeveloperFont(0)
    , m_bAboutOpen(false)
    , m_bHelpOpen(false)
    , m_fCreditsOffset(0.0f)
    , m_nHelpPage(0)
    , m_bLeftPressed(false)
    , m_bRightPressed(false)
    , m_bDragging(false)
    , m_nLastDragY(0)
    , m_pDragTouch(nullptr)
{
}

CGameMenu_Info::~CGameMenu_Info() { Release(); }

void CGameMenu_Info::Initialize()
{
    if (m_pGame) {
        m_pMenu1 = m_pGame->GetSprite(8);
        m_pHud1 = m_pGame->GetSprite(14);
        m_pStringManager = m_pGame->m_pStringManager;
        // The tap progress lives in the game object and outlasts this menu, so a half-entered
        // sequence is cleared here.
        m_pGame->m_nCheatStep = 0;
    }
    for (int& font : m_nItemFont)
        font = kFontNormal;
    InitRect();
}

void CGameMenu_Info::InitRect()
{
    m_rcItems[0] = { 0, 62, 134, 100 };
    m_rcItems[1] = { 0, 101, 134, 136 };
    m_rcItems[2] = { 0, 137, 134, 170 };
    m_rcItems[3] = { 0, 171, 134, 203 };
    m_rcItems[4] = { 0, 204, 134, 238 };
    m_rcLeftCorner = { 0, 0, 70, 50 };
    m_rcRightCorner = { 380, 0, 480, 50 };
    m_rcBack = { 0, 280, 41, 320 };
    m_rcLeftArrow = { 145, 80, 200, 140 };
    m_rcRightArrow = { 395, 80, 463, 140 };
    m_rcCredits = { 145, 81, 469, 313 };
}

void CGameMenu_Info::Release() { CGameMenuBase::Release(); }

// Exactly one entry is lit at a time. The index must lie in 0 to 4: it addresses the font array
// and also picks the background frame in Render.
void CGameMenu_Info::Highlight(int item)
{
    for (int& font : m_nItemFont)
        font = kFontNormal;
    m_nSelectedIndex = item;
    m_nItemFont[item] = kFontHighlighted;
}

// Help and credits share the panel, so opening one closes the other. Each opening starts again at
// the first page.
void CGameMenu_Info::OpenHelp()
{
    m_bHelpOpen = true;
    m_bAboutOpen = false;
    m_nHelpPage = 0;
}

void CGameMenu_Info::OpenAbout()
{
    m_bAboutOpen = true;
    m_bHelpOpen = false;
    m_fCreditsOffset = kCreditsStart;
}

// Acts only in a frame with a new touch down. A tap that does not fit the expected corner,
// wherever it lands, sends the progress back to 0.
void CGameMenu_Info::UpdateDeveloperSwitch()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    const DeveloperSwitchSetting& setting = DeveloperSwitch();
    if (!m_pGame || !queue || !setting.enabled || !queue->isClicked())
        return;
    const int length = static_cast<int>(setting.sequence.size());
    int& step = m_pGame->m_nCheatStep;
    const bool left = queue->isRegionClicked(&m_rcLeftCorner) != nullptr;
    const bool right = queue->isRegionClicked(&m_rcRightCorner) != nullptr;
    // Guards the index below and also covers an empty sequence. After a complete run the step
    // equals the length, so the next tap only rewinds it and is not matched.
    if (step < 0 || step >= length) {
        step = 0;
        return;
    }
    // 'L' asks for the left corner, any other character for the right one. A wrong tap is not
    // tried again as the first step of a new run.
    const bool wantLeft = setting.sequence[step] == 'L';
    if (!(wantLeft ? left && !right : right && !left)) {
        step = 0;
        return;
    }
    // With a sequence of LR, a left tap makes the step 1 and a right tap makes it 2, the length,
    // which flips both flags. Another complete run flips them back.
    if (++step == length) {
        m_pGame->m_bCheatOpened = m_pGame->m_bCheatOpened == 0 ? 1 : 0;
        m_pGame->m_bNoProgress = !m_pGame->m_bNoProgress;
    }
}

// Shares m_Touch with UpdatePadEvent, which runs right after it in the same frame. The page turns
// when the touch lifts on an arrow, not when it goes down.
void CGameMenu_Info::UpdateHelp()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return;
    const zoz::core::rect<int> arrows[2] = { m_rcLeftArrow, m_rcRightArrow };
    const int pressed = m_Touch.Pressed(arrows, 2);
    if (pressed >= 0) {
        m_bLeftPressed = pressed == 0;
        m_bRightPressed = pressed == 1;
    }
    if (m_Touch.HasTouch()) {
        if (queue->isRegionMoved(&m_rcLeftArrow, m_Touch.m_pTouch)) {
            m_bLeftPressed = true;
            m_bRightPressed = false;
        } else if (queue->isRegionMoved(&m_rcRightArrow, m_Touch.m_pTouch)) {
            m_bRightPressed = true;
            m_bLeftPressed = false;
        }
    }
    if (!m_Touch.Lifted())
        return;
    if (m_Touch.LiftedIn(m_rcLeftArrow)) {
        PlayMenuSound(kSoundBrowse);
        // Adding HELP_PAGES - 1 steps back without going negative: page 0 gives 6 % 7 = 6, page 3
        // gives 9 % 7 = 2.
        m_nHelpPage = (m_nHelpPage + HELP_PAGES - 1) % HELP_PAGES;
    }
    if (m_Touch.LiftedIn(m_rcRightArrow)) {
        PlayMenuSound(kSoundBrowse);
        m_nHelpPage = (m_nHelpPage + 1) % HELP_PAGES;
    }
    m_bLeftPressed = false;
    m_bRightPressed = false;
}

int CGameMenu_Info::Update()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (m_bHelpOpen) {
        UpdateHelp();
    } else if (m_bAboutOpen && queue) {
        // The drag keeps its own touch pointer, so the credits follow that finger and ignore the
        // movement of others.
        if (const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&m_rcCredits)) {
            m_bDragging = true;
            m_nLastDragY = down->y;
            m_pDragTouch = down->pTouch;
        }
        if (m_bDragging)
            if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_pDragTouch)) {
                // Only the change since the last move counts: from y 200 to y 180 the offset drops
                // by 20 and the text moves up with the finger.
                m_fCreditsOffset += static_cast<float>(move->y - m_nLastDragY);
                m_nLastDragY = move->y;
            }
        if (m_bDragging && queue->isUnClicked(m_pDragTouch))
            m_bDragging = false;
        // The credits run on by themselves once the finger is up. One round from 170 to -5200
        // takes about 5370 updates at a step of 1.
        if (!m_bDragging) {
            const bool slowDevice = m_pGame && m_pGame->m_pDevice && m_pGame->m_pDevice->m_nDeviceClass == 2;
            m_fCreditsOffset -= slowDevice ? 0.5f : 1.0f;
        }
        // The offset wraps both ways: dragging down past 170 jumps to the end of the credits,
        // running past -5200 brings them in again from below.
        if (m_fCreditsOffset > kCreditsBottom)
            m_fCreditsOffset = kCreditsTop;
        else if (m_fCreditsOffset < kCreditsTop)
            m_fCreditsOffset = kCreditsBottom;
    }
    return UpdatePadEvent();
}

int CGameMenu_Info::UpdatePadEvent()
{
    UpdateDeveloperSwitch();
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    // Pressed returns the index of the region that was hit, so with a single region passed in, 0
    // means a hit.
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (m_Touch.Pressed(&m_rcItems[i], 1) == 0)
            Highlight(i);
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackPressed = true;
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (queue->isRegionMoved(&m_rcItems[i])) {
            Highlight(i);
            // Sliding onto an entry opens its panel at once. The check for an open panel matters:
            // without it each further move on the entry would reset the page or the scroll
            // position.
            if (i == 1 && !m_bHelpOpen)
                OpenHelp();
            else if (i == 2 && !m_bAboutOpen)
                OpenAbout();
        }
    // The back button stays lit only while the finger is on it; sliding off clears it, sliding on
    // lights it again.
    if (m_Touch.HasTouch() && queue->isMoved(m_Touch.m_pTouch)) {
        m_bBackPressed = false;
        if (m_Touch.Moved(&m_rcBack, 1) == 0)
            m_bBackPressed = true;
    }
    if (!m_Touch.Lifted())
        return 0;

    if (m_Touch.LiftedIn(m_rcItems[0])) {
        PlayMenuSound(MENU_SOUND_CONFIRM);
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_ACHIEVEMENT;
        m_nReturnMenu = GAMEMENU_INFO;
        return 1;
    }
    if (m_Touch.LiftedIn(m_rcItems[1])) {
        PlayMenuSound(MENU_SOUND_CONFIRM);
        OpenHelp();
        return 0;
    }
    if (m_Touch.LiftedIn(m_rcItems[2])) {
        PlayMenuSound(MENU_SOUND_CONFIRM);
        OpenAbout();
        return 0;
    }
    // Both entries end the session and differ only in the code passed on: 9 for the fourth, 7 for
    // the fifth. The result stays 0 because no menu change is requested.
    if (m_Touch.LiftedIn(m_rcItems[3]) || m_Touch.LiftedIn(m_rcItems[4])) {
        const bool moreGames = m_Touch.LiftedIn(m_rcItems[3]);
        PlayMenuSound(MENU_SOUND_CONFIRM);
        if (m_pSession)
            m_pSession->StopGameWndSession(moreGames ? 9 : 7);
        return 0;
    }
    if (m_Touch.LiftedIn(m_rcBack)) {
        m_Touch.Drop();
        m_bBackPressed = false;
        m_bChangeMenu = true;
        m_nNextMenu = m_nReturnMenu;
        PlayMenuSound(MENU_SOUND_BACK);
        return 1;
    }
    return 0;
}

void CGameMenu_Info::Render()
{
    PaintMenuFrame(m_pMenu1, 122 + m_nSelectedIndex, 0, 320);
    StringManager* strings = m_pStringManager;
    if (strings && m_pGame && m_pGame->m_bCheatOpened)
        strings->DrawString(m_nDeveloperFont, L"cheat opened", 240, 20, ASprite::ANCHOR_HCENTER);
    if (strings)
        strings->DrawString(0, 1151, 60, 30, 4);
    PaintMenuFrame(m_pMenu1, m_bBackPressed ? 70 : 69, 0, 320);
    if (strings)
        for (int i = 0; i < 4; ++i)
            strings->DrawString(m_nItemFont[i], kItemLabels[i], 76, kItemLabelY[i],
                                ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER);
    PaintMenuFrame(m_pMenu1, 102, 9, 242);
    if (m_bAboutOpen)
        RenderAbout();
    if (m_bHelpOpen)
        RenderHelp();
}

void CGameMenu_Info::RenderHelp()
{
    PaintMenuFrame(m_pMenu1, 89, 17, 335);
    ASprite* arrows = m_pGame ? m_pGame->GetSprite(16) : nullptr;
    PaintMenuFrame(arrows, m_bLeftPressed ? 9 : 8, 150, 92);
    PaintMenuFrame(arrows, m_bRightPressed ? 11 : 10, 420, 92);
    StringManager* strings = m_pStringManager;
    if (!strings)
        return;
    const int centred = ASprite::ANCHOR_HCENTER;
    const int middle = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER;
    // Pages 0 and 1 open with the same text. The line space belongs to the shared string manager,
    // so the old value is put back after drawing.
    const auto firstText = [&] {
        const int spacing = strings->GetFontLineSpace(1);
        strings->SetFontLineSpace(1, 6);
        strings->DrawPage(1, 23552, 300, 120, centred, 180);
        strings->SetFontLineSpace(1, spacing);
    };
    switch (m_nHelpPage) {
    case 0:
        firstText();
        PaintMenuFrame(m_pHud1, 52, 255, 270);
        strings->DrawPage(1, 23554, 295, 295, centred, 240);
        break;
    case 1:
        firstText();
        PaintMenuFrame(m_pHud1, 0, 255, 290);
        PaintMenuFrame(m_pHud1, 1, 275, 262);
        strings->DrawPage(1, 23553, 295, 295, centred, 240);
        break;
    case 2:
        PaintMenuFrame(m_pHud1, 6, 275, 165);
        strings->DrawPage(1, 23555, 305, 195, centred, 240);
        break;
    case 3:
        PaintMenuFrame(m_pHud1, 2, 275, 165);
        strings->DrawPage(1, 23556, 305, 195, centred, 240);
        break;
    // Pages 4 to 6 map to indices 0 to 2. A higher HELP_PAGES needs more entries in both tables,
    // and the page number below is a single digit.
    default: {
        const int titles[3] = { 23560, 23561, 23562 };
        const int texts[3] = { 23558, 23559, 23557 };
        strings->DrawString(1, titles[m_nHelpPage - 4], 304, 120, centred);
        strings->DrawPage(1, texts[m_nHelpPage - 4], 305, 225, middle, 240);
        break;
    }
    }
    const wchar_t number[2] = { static_cast<wchar_t>(L'1' + m_nHelpPage), 0 };
    strings->DrawString(1, number, 435, 285, 0);
}

void CGameMenu_Info::RenderAbout()
{
    PaintMenuFrame(m_pMenu1, 89, 17, 335);
    StringManager* strings = m_pStringManager;
    zoz::video::IVideoDriver* driver = m_pSession ? m_pSession->m_pVideoDriver : nullptr;
    if (driver)
        driver->setScissor(zoz::core::rect<zoz::s32>(100, 94, 480, 300));
    if (strings) {
        ASprite* font = strings->GetFont(kCreditFont);
        const int height = font ? font->GetModuleHeight(0) & 0xFF : 0; // the text height of the font
        const int gap = strings->IsAsianLanguage() ? 4 : 12;
        int extra = 0;
        // k rises with the id even when a string is missing, so a missing credit still leaves its
        // 20 units of height.
        for (int id = FIRST_CREDIT, k = 0; id <= LAST_CREDIT; ++id, ++k) {
            wchar_t* text = strings->GetString(id);
            if (!text)
                continue;
            // This pass is there for the line count, which decides how far the rows below move
            // down.
            const int lines =
                strings->DrawPage(kCreditFont, text, 600, 86, 0, 10, -1, 4, 300, -1, false, false, true);
            const int y = static_cast<int>(static_cast<float>(150 + 20 * k) + m_fCreditsOffset +
                                           static_cast<float>(extra));
            // The space is added after y was computed, so it shifts only later rows. It must also
            // come before the visibility test, or the text would jump as rows leave the screen.
            if (id == VERSION_CREDIT)
                extra += 20;
            if (lines > 1)
                extra += lines * height + (lines - 1) * gap;
            // The range reaches well above the screen, so a wrapped credit that starts above the
            // top edge still shows its lower lines.
            if (y < -199 || y > 499)
                continue;
            if (id == VERSION_CREDIT) {
                strings->DrawString(1, id, 308, y, ASprite::ANCHOR_HCENTER);
                strings->DrawString(1, L"V1.0.0", 308, y + 20, ASprite::ANCHOR_HCENTER);
            } else {
                const int spacing = strings->GetFontLineSpace(kCreditFont);
                strings->SetFontLineSpace(kCreditFont, 6);
                // A credit that begins with a backslash and the digit 0 uses the credit font, the
                // others font 1. For an empty text the first test fails and text[1] is not read.
                const int slot = text[0] == L'\\' && text[1] == L'0' ? kCreditFont : 1;
                strings->DrawPage(slot, text, 308, y, 0, 20, -1, ASprite::ANCHOR_HCENTER, 300, -1, false, true,
                                  true);
                strings->SetFontLineSpace(kCreditFont, spacing);
            }
        }
    }
    if (driver) {
        const int scale = m_pGame ? m_pGame->GetGameScale() : 1;
        // Widens the clip to the whole screen again; otherwise whatever is drawn next would stay
        // cut to the credits panel.
        driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480 * scale, 320 * scale));
    }
}
