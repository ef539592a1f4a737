/*
 * Shows eight flags in a grid and makes the one on which the touch lifts the language of the game.
 * Update passes to UpdatePadEvent, which tracks the pressed cell, applies and saves the choice,
 * and then sends the title to the main menu. That last step deletes this object, so a non-zero
 * result tells the caller to leave it alone. Render draws the mark and the flags, and runs Update
 * itself when none came before it.
 */
#include "CGameMenu_Language.h"

#include "ASprite.h"
#include "CGame.h"
#include "CGameSelect.h"
#include "CMouseEventManager.h"
#include "SettingBlock.h"
#include "StringManager.h"

namespace {

// The touch region and the drawing positions are separate. In each cell the mark lies 21 left of
// and 31 above the flag: flag 100, 125 has its mark at 79, 94.
struct Cell {
    zoz::core::rect<int> region;
    int flagFrame;
    int flagX, flagY;
    int markX, markY;
};
// Cell k sets language k and shows its flag: the frame of the language
// sheet that the stage's language grid shows for it.
const Cell kCells[CGameMenu_Language::CELL_COUNT] = {
    { { 90, 110, 166, 174 }, 0, 100, 125, 79, 94 },    { { 167, 110, 240, 174 }, 3, 173, 125, 152, 94 },
    { { 241, 110, 312, 174 }, 2, 246, 125, 225, 94 },  { { 313, 110, 385, 174 }, 1, 319, 125, 298, 94 },
    { { 90, 175, 166, 241 }, 4, 100, 189, 79, 158 },   { { 167, 175, 240, 241 }, 6, 173, 189, 152, 158 },
    { { 241, 175, 312, 241 }, 5, 246, 189, 225, 158 }, { { 313, 175, 385, 241 }, 7, 319, 189, 298, 158 },
};

} // namespace

CGameMenu_Language::CGameMenu_Language(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pStringManager(nullptr)
    , m_pMenuSprite1(nullptr)
    , m_pLanguageSprite(nullptr)
    , m_pHudSprite(nullptr)
    , m_nPressedCell(-1)
    , m_bUpdated(false)
{
}

CGameMenu_Language::~CGameMenu_Language() { Release(); }

void CGameMenu_Language::Initialize()
{
    if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession))
        title->DeactiveEffect();
    InitRect();
    if (m_pGame) {
        m_pStringManager = m_pGame->m_pStringManager;
        m_pMenuSprite1 = m_pGame->GetSprite(8);
        m_pHudSprite = m_pGame->GetSprite(14);
        m_pLanguageSprite = m_pGame->GetSprite(16);
        if (m_pMenuSprite1)
            m_pMenuSprite1->NearestImage();
        if (m_pLanguageSprite)
            m_pLanguageSprite->NearestImage();
    }
}

// The touch helper takes a plain array of rectangles, so the regions are copied out of the table
// in the same order; the index found is the language number.
void CGameMenu_Language::InitRect()
{
    for (int k = 0; k < CELL_COUNT; ++k)
        m_rcCells[k] = kCells[k].region;
}

void CGameMenu_Language::Release() { CGameMenuBase::Release(); }

int CGameMenu_Language::Update()
{
    m_bUpdated = true;
    return UpdatePadEvent();
}

int CGameMenu_Language::UpdatePadEvent()
{
    const int pressed = m_Touch.Pressed(m_rcCells, CELL_COUNT);
    if (pressed >= 0)
        m_nPressedCell = pressed;
    CMouseEventManager* queue = CMenuTouch::Queue();
    // The mark follows the finger from cell to cell. Off the grid it stays on the last cell until
    // the touch lifts.
    if (queue && m_Touch.HasTouch())
        for (int k = 0; k < CELL_COUNT; ++k)
            if (queue->isRegionMoved(&m_rcCells[k], m_Touch.m_pTouch)) {
                m_nPressedCell = k;
                break;
            }
    if (!m_Touch.Lifted())
        return 0;
    for (int k = 0; k < CELL_COUNT; ++k)
        if (m_Touch.LiftedIn(m_rcCells[k])) {
            // The touch is dropped and the setting saved before EnterMenu, because no member may
            // be used after that call.
            m_Touch.Drop();
            if (m_pStringManager) {
                m_pStringManager->m_nLanguage = k;
                m_pStringManager->RefreshPacks(k);
            }
            if (m_pGame) {
                SetSettingInt(m_pGame->m_Setting, SETTING_LANGUAGE, k);
                m_pGame->SaveSetting();
            }
            if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession)) {
                // The host deletes this menu: nothing of it may be touched afterwards.
                title->EnterMenu(GAMEMENU_MAIN, GAMEMENU_NONE);
            }
            return 1;
        }
    // Lifting outside the grid chooses nothing: the mark goes and the menu stays open.
    m_Touch.Drop();
    m_nPressedCell = -1;
    return 0;
}

void CGameMenu_Language::Render()
{
    // The title host updates the menu before drawing it; a frame's touches
    // are handled once.
    const bool updated = m_bUpdated;
    m_bUpdated = false;
    // After a non-zero result the menu may be gone, so drawing ends before another member is read.
    if (!updated && Update() != 0)
        return;
    // The mark is painted before the flags, so the flag lies on top of it.
    if (m_nPressedCell >= 0)
        PaintMenuFrame(m_pHudSprite, 93, kCells[m_nPressedCell].markX, kCells[m_nPressedCell].markY);
    RenderFlag();
    if (m_pStringManager)
        m_pStringManager->DrawString(9, 1126, 240, 100, ASprite::ANCHOR_HCENTER);
}

void CGameMenu_Language::RenderFlag()
{
    for (const Cell& cell : kCells)
        PaintMenuFrame(m_pLanguageSprite, cell.flagFrame, cell.flagX, cell.flagY);
}
