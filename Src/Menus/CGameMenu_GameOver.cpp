/*
 * A message fades in and out, and then a question offers to continue or to give up. Render drives
 * it all: it calls Update, draws the current phase and advances the message clock, while
 * UpdatePadEvent ignores touches until the question is up. Initialize sets the first phase, starts
 * the music and marks the save. A yes refills the hero's settings, asks for the level to be loaded
 * again and sets m_bExit; a no stops the session instead.
 */
#include "CGameMenu_GameOver.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "SettingBlock.h"
#include "StringManager.h"

#include <cstdlib>

namespace {

const int kFontButton = 7;
const int kFontButtonPressed = 8;
const int kGameOverMusic = 305;
const int kMessageTime = 2000;
/// The hero's health word: full health after a continue.
const int kSettingHeroHealth = SETTING_CONTINUE_VALUE;

} // namespace

CGameMenu_GameOver::CGameMenu_GameOver(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pStringManager(nullptr)
    , m_pMenu1(nullptr)
    , m_nYesFont(0)
    , m_nNoFont(0)
    , m_nElapsed(0)
    , m_nPhase(0)
{
}

CGameMenu_GameOver::~CGameMenu_GameOver() { Release(); }

// Opacity of the message as a triangle over two seconds: 0 ms gives 0, 500 ms gives 127, 1000 ms
// gives the full 255, and 2000 ms is back at 0. Beyond 2000 the result would be negative, so the
// caller must leave the message phase by then.
int CGameMenu_GameOver::MessageAlpha(int elapsed) { return (1000 - std::abs(1000 - elapsed)) * 255 / 1000; }

void CGameMenu_GameOver::Initialize()
{
    InitRect();
    if (m_pGame) {
        m_pStringManager = m_pGame->m_pStringManager;
        m_pMenu1 = m_pGame->GetSprite(8);
    }
    m_nYesFont = kFontButton;
    m_nNoFont = kFontButton;
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kGameOverMusic, false, 0.0f);
    // The save is marked so that a later continue restarts the level from
    // its entry instead of the last checkpoint.
    if (m_pGame && m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_pActorsManager) {
        CActorsManager* actors = m_pGame->m_pAIManager->m_pActorsManager;
        actors->m_nLevelEntry = 1;
        actors->SaveStatusToFile();
    }
    m_nPhase = PHASE_MESSAGE;
    m_nElapsed = 0;
}

void CGameMenu_GameOver::InitRect()
{
    m_rcUnused = { 90, 110, 166, 174 };
    m_rcYes = { 105, 162, 214, 216 };
    m_rcNo = { 273, 162, 387, 216 };
}

void CGameMenu_GameOver::Release() { CGameMenuBase::Release(); }

int CGameMenu_GameOver::Update() { return UpdatePadEvent(); }

int CGameMenu_GameOver::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    // Touches during the message are not recorded, so a finger already down when the question
    // appears cannot answer it merely by lifting.
    if (m_nPhase != PHASE_QUESTION || !queue)
        return 0;
    const zoz::core::rect<int> buttons[2] = { m_rcYes, m_rcNo };
    const int pressed = m_Touch.Pressed(buttons, 2);
    if (pressed == 0)
        m_nYesFont = kFontButtonPressed;
    else if (pressed == 1)
        m_nNoFont = kFontButtonPressed;
    // Only the recorded touch moves the highlight, so a second finger sliding over the other
    // button changes nothing. A move outside both buttons keeps the last highlight.
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            if (MenuRectContains(m_rcYes, move->x, move->y)) {
                m_nYesFont = kFontButtonPressed;
                m_nNoFont = kFontButton;
            } else if (MenuRectContains(m_rcNo, move->x, move->y)) {
                m_nYesFont = kFontButton;
                m_nNoFont = kFontButtonPressed;
            }
        }
    if (!m_Touch.Lifted())
        return 0;
    m_nYesFont = kFontButton;
    m_nNoFont = kFontButton;
    // Both lookups need the recorded touch, so they have to come before Drop. A lift outside both
    // buttons gives no answer and the question stays open.
    const bool yes = m_Touch.LiftedIn(m_rcYes);
    const bool no = !yes && m_Touch.LiftedIn(m_rcNo);
    m_Touch.Drop();
    CGameObjectManager* db =
        m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    if (yes) {
        PlayMenuSound(MENU_SOUND_CONFIRM);
        if (db)
            db->LoadStatus(1);
        if (m_pGame) {
            unsigned char* block = m_pGame->m_Setting;
            SetSettingInt(block, kSettingHeroHealth, 100);
            SetSettingInt(block, SETTING_COINS, 0);
            const int difficulty = GetSettingInt(block, SETTING_DIFFICULTY);
            // Lives for the new attempt: 5 at difficulty 0, 4 at difficulty 1 and 2 at any other
            // value.
            SetSettingInt(block, SETTING_LIVES, difficulty == 0 ? 5 : difficulty == 1 ? 4 : 2);
            if (db) {
                // A restart from the pause menu opened while the screen
                // fades to black starts the level as this answer does.
                db->m_EntryStatus[1] = GetSettingInt(block, SETTING_COINS);
                db->m_EntryStatus[3] = GetSettingInt(block, SETTING_LIVES);
            }
        }
        m_bExit = true;
        if (db) {
            // The level begins anew with these: its entry is taken again
            // when its stage has loaded, whichever stage it was entered at.
            // Until then the entry held stays, for a restart from the pause
            // menu opened while the screen fades to black.
            db->TakeEntryStatusAtNextLoad();
            db->SetLoadScene(db->m_CurrentStatus[5], 0, true);
        }
    } else if (no) {
        PlayMenuSound(MENU_SOUND_CONFIRM);
        if (db)
            db->LoadStatus(1);
        // Here the session itself is stopped, so m_bExit is not set and no scene is requested.
        if (m_pSession)
            m_pSession->StopGameWndSession(1);
        if (m_pGame)
            m_pGame->m_nStatusBarMode = 0;
    }
    return 0;
}

void CGameMenu_GameOver::Render()
{
    // The shade goes first so that texts and buttons lie on top of it. Update follows before they
    // are drawn, so a highlight changed by a touch shows in the same frame.
    DrawMenuShade(172);
    Update();
    StringManager* strings = m_pStringManager;
    if (m_nPhase == PHASE_MESSAGE) {
        if (strings)
            strings->DrawString(11, 1040, 240, 160, ASprite::ANCHOR_HCENTER, false, -1, MessageAlpha(m_nElapsed));
        const CGamePlay* play = dynamic_cast<const CGamePlay*>(m_pSession);
        // The clock counts the stage's frame time, taken after drawing, so the first frame uses
        // alpha 0. At 33 ms a frame the total reaches 2013 after the 61st frame, and the question
        // is drawn from the next one.
        m_nElapsed += play ? play->m_nFrameTime : 0;
        if (m_nElapsed > kMessageTime - 1)
            m_nPhase = PHASE_QUESTION;
        return;
    }
    if (strings)
        strings->DrawPage(9, 1147, 240, 100, ASprite::ANCHOR_HCENTER, 400);
    PaintMenuFrame(m_pMenu1, 46, -260, 230);
    PaintMenuFrame(m_pMenu1, 46, -90, 230);
    if (strings) {
        strings->DrawString(m_nYesFont, 1116, 165, 204, ASprite::ANCHOR_HCENTER);
        strings->DrawString(m_nNoFont, 1117, 330, 204, ASprite::ANCHOR_HCENTER);
    }
}
