/*
 * Plays the result screen as a chain of states: an optional pop-up, the title animation, then the
 * results. Render runs Update itself, which handles a tap first and then advances the state, so
 * the timers here count updates rather than time. Within the results, the m_bStep flags open one
 * stage after another: labels, level, coins and, with a reward, the payout. Coins are added to the
 * game as they are counted down, and a tap during the payout adds the rest in one go. The closing
 * tap is accepted once the prompt has been drawn for long enough.
 */
#include "CGameMenu_MiniGameReportResult.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "CZozDevice.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"

#include <cstdio>

namespace {

const int kSoundCoin = 294;
const int kSoundStageClear = 308;
const int kPauseUpdates = 16;
const int kPopupUpdates = 300;

} // namespace

CGameMenu_MiniGameReportResult::CGameMenu_MiniGameReportResult(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_nBlink(0)
    , m_nBlinkPeriod(15)
    , m_nState(STATE_RESULTS)
    , m_pPopup(nullptr)
    , m_pAchievementSprite(nullptr)
    , m_bPopupOpening(false)
    , m_bPopupClosing(false)
    , m_nLevelShown(0)
    , m_nCoinsShown(0)
    , m_nLevelReached(0)
    , m_nLevelCount(0)
    , m_nCoinsWon(0)
    , m_bStep{}
    , m_nPause(0)
    , m_fStart{}
    , m_fTarget{}
    , m_fCurrent{}
    , m_fDirection{}
    , m_bCoinFlying(false)
    , m_nPromptShown(0)
{
}

CGameMenu_MiniGameReportResult::~CGameMenu_MiniGameReportResult() { Release(); }

// False also when the session is null or not a mini-game, because the cast then gives null. It
// decides whether there is a payout step and which code ends the session.
bool CGameMenu_MiniGameReportResult::Reward() const
{
    const CGameMiniGame* mini = dynamic_cast<const CGameMiniGame*>(m_pSession);
    return mini && mini->m_bBetweenStages;
}

void CGameMenu_MiniGameReportResult::Initialize()
{
    if (m_pGame) {
        LoadResultArt(m_pGame);
        m_nBlinkPeriod = m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_nAIFPSMode != 0 ? 30 : 15;
        m_pAchievementSprite = m_pGame->GetSprite(18);
    }
    InitMenuAnim();
    if (const CGameMiniGame* mini = dynamic_cast<const CGameMiniGame*>(m_pSession)) {
        m_nLevelReached = mini->m_Report.level;
        m_nLevelCount = mini->m_Report.levelCount;
        m_nCoinsWon = mini->m_Report.coins;
    }
    m_nLevelShown = 0;
    m_nCoinsShown = 0;
    for (bool& step : m_bStep)
        step = false;
    MakeCoinIcon();
    // Deleting first lets Initialize run again without leaking the earlier pop-up; the
    // constructor's null makes the first run harmless.
    delete m_pPopup;
    m_pPopup = GAME_NEW ASpriteInstance(m_pMenu1);
    m_pPopup->SetAnim(6, 0);
    m_pPopup->SetPosition(124, 300);
    m_fStart[0] = 330.0f;
    m_fStart[1] = 200.0f;
    m_fTarget[0] = 385.0f;
    m_fTarget[1] = 68.0f;
    // Unit vector from start to target: the difference is (55, -132) and its length is exactly
    // 143. It must be worked out again if either point changes. The third component stays 0 from
    // the constructor.
    m_fDirection[0] = 55.0f / 143.0f;
    m_fDirection[1] = -132.0f / 143.0f;
    m_bCoinFlying = false;
    m_nPromptShown = 0;
    PlayMenuSound(kSoundStageClear);
}

// Picks the first state. The pop-up needs the three extra flags set and flag 13 still clear;
// without settings the title animation comes first.
void CGameMenu_MiniGameReportResult::InitMenuAnim()
{
    MakeTitleAnim();
    // The first result after the three mini-game achievements brings the fourth.
    const unsigned char* flags = m_pGame ? m_pGame->m_Setting : nullptr;
    const bool three = flags && flags[SETTING_ACHIEVEMENTS_EX] && flags[SETTING_ACHIEVEMENTS_EX + 1] &&
                       flags[SETTING_ACHIEVEMENTS_EX + 2];
    if (three && !flags[SETTING_ACHIEVEMENTS + 13]) {
        if (CAchievementManager* achievements = CAchievementManager::GetInstance())
            achievements->Complete(13);
        m_nState = STATE_POPUP;
        m_bPopupOpening = true;
    } else {
        m_nState = STATE_TITLE;
    }
    if (m_pGame)
        m_pGame->GetSprite(12);
}

void CGameMenu_MiniGameReportResult::Release()
{
    CGameMenuBase::Release();
    ReleaseResultArt();
    delete m_pPopup;
    m_pPopup = nullptr;
}

// Adds one per call, then waits with the final value on show before marking the step done. From a
// zero pause, an end of 3 takes three calls to count and 17 to rest, so the step is done on the
// 20th. An end of 0 goes straight to the rest.
void CGameMenu_MiniGameReportResult::CountStep(int step, int& shown, int end)
{
    if (shown < end) {
        ++shown;
        return;
    }
    shown = end;
    if (++m_nPause > kPauseUpdates) {
        m_bStep[step] = true;
        PlayMenuSound(kSoundCoin);
        m_nPause = 0;
    }
}

void CGameMenu_MiniGameReportResult::UpdateMenuState()
{
    switch (m_nState) {
    case STATE_POPUP:
        // Animation 6 opens the pop-up. When it is over, animation 20 is set but not advanced
        // until m_bPopupClosing, so the same block serves both directions.
        if ((m_bPopupOpening || m_bPopupClosing) && m_pPopup) {
            m_pPopup->Update();
            if (MenuAnimOver(m_pPopup)) {
                if (m_bPopupOpening) {
                    m_pPopup->SetAnim(20, 0);
                    m_bPopupOpening = false;
                } else {
                    m_pPopup->SetAnim(6, 0);
                    m_bPopupClosing = false;
                    m_nState = STATE_TITLE;
                }
            }
        }
        // The count runs during the opening too, so from zero the closing begins on the 302nd
        // update, whatever the length of the opening animation.
        if (m_nPause++ > kPopupUpdates) {
            m_bPopupClosing = true;
            m_nPause = 0;
        }
        break;
    case STATE_TITLE:
        if (m_pTitleAnim)
            m_pTitleAnim->Update();
        // Without a title animation the results start at once. Setting step 0 here is what lets
        // the counting below begin.
        if (!m_pTitleAnim || m_pTitleAnim->m_bWrapped) {
            m_nState = STATE_RESULTS;
            m_bStep[0] = true;
            PlayMenuSound(kSoundCoin);
        }
        break;
    default:
        if (m_bStep[0] && !m_bStep[1])
            CountStep(1, m_nLevelShown, m_nLevelReached);
        if (m_bStep[1] && !m_bStep[2])
            CountStep(2, m_nCoinsShown, m_nCoinsWon);
        // One coin leaves whenever the blink counter is a multiple of 15. With a period of 30 the
        // counter runs from 0 to 44, so coins leave at 0, 15 and 30.
        if (Reward() && m_bStep[2] && !m_bStep[3] && m_nBlink % 15 == 0) {
            if (m_nCoinsShown > 0) {
                --m_nCoinsShown;
                // The coin is credited as it leaves, not when it arrives; the flight is drawing
                // only, so cutting it short loses nothing.
                AddCoins(m_pGame, 1);
                PlayMenuSound(kSoundCoin);
                m_bCoinIcon = m_nCoinsShown > 0;
                for (int i = 0; i < 3; ++i)
                    m_fCurrent[i] = m_fStart[i];
                m_bCoinFlying = true;
            } else {
                m_bCoinIcon = false;
                m_bStep[3] = true;
                m_nPause = 0;
                PlayMenuSound(kSoundCoin);
            }
        }
        UpdateCoinIcon();
        break;
    }
}

int CGameMenu_MiniGameReportResult::UpdatePadEvent()
{
    if (m_nState == STATE_TITLE)
        return -1;
    CMouseEventManager* queue = CMenuTouch::Queue();
    const bool tapped = queue && queue->isClicked();
    if (tapped && m_nState == STATE_RESULTS) {
        // A tap completes the first unfinished step and returns, so it takes one tap for each step
        // and the same tap cannot also end the session.
        for (int step = 0; step <= LastStep(); ++step) {
            if (m_bStep[step])
                continue;
            if (step == 1) {
                m_nLevelShown = m_nLevelReached;
            } else if (step == 2) {
                m_nCoinsShown = m_nCoinsWon;
            } else if (step == 3) {
                // Pays what has not yet flown: with 10 won and 4 already sent, this adds 6.
                // Zeroing the count and setting the step flag keep those coins from being paid
                // twice.
                if (m_nCoinsShown > 0) {
                    AddCoins(m_pGame, m_nCoinsShown);
                    m_nCoinsShown = 0;
                    PlayMenuSound(kSoundCoin);
                }
                m_bCoinIcon = false;
            }
            m_bStep[step] = true;
            m_nPause = 0;
            return -1;
        }
    }
    // The prompt must have been drawn in 7 frames with a period of 15, or 15 with a period of 30.
    // As it appears after the last step, this also ignores taps during the pop-up.
    if (m_nPromptShown < m_nBlinkPeriod / 2 || !tapped)
        return -1;
    PlayMenuSound(MENU_SOUND_CONFIRM);
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->StopSound(kSoundStageClear, false, 0.0f);
    if (m_pSession)
        m_pSession->StopGameWndSession(Reward() ? 1 : 2);
    return 1;
}

// Taps come before the state advances, and after a result of 1 nothing more is updated because the
// session has been told to stop.
int CGameMenu_MiniGameReportResult::Update()
{
    if (UpdatePadEvent() == 1)
        return 1;
    if (++m_nBlink >= m_nBlinkPeriod * 3 / 2)
        m_nBlink = 0;
    UpdateMenuState();
    return -1;
}

void CGameMenu_MiniGameReportResult::PaintNumber(int value, int x, int y)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Digit modules follow the character codes: '0' is 48 and uses module 53, '9' uses 62. Every
    // digit advances 12, and the narrower '1' is shifted by 3 to sit centred in its cell.
    for (const char* c = text; *c; ++c, x += 12)
        if (m_pDigits)
            m_pDigits->PaintModule(*c + 5, *c == '1' ? x + 3 : x, y, 0, 0, 100, 100, 255, nullptr);
}

void CGameMenu_MiniGameReportResult::RenderBonus()
{
    DrawCoinCounter(m_pGame);
    if (!m_bCoinFlying)
        return;
    const float tx = m_fTarget[0] - m_fStart[0], ty = m_fTarget[1] - m_fStart[1];
    const float cx = m_fCurrent[0] - m_fStart[0], cy = m_fCurrent[1] - m_fStart[1];
    // Squared distances from the start show when the coin has passed its target. In steps of 16 it
    // is drawn at 0 to 128; the next position, 144, exceeds 143 and ends the flight.
    if (cx * cx + cy * cy > tx * tx + ty * ty)
        m_bCoinFlying = false;
    else
        PaintMenuFrame(m_pHud1, 10, static_cast<int>(m_fCurrent[0]), static_cast<int>(m_fCurrent[1]));
    for (int i = 0; i < 3; ++i)
        m_fCurrent[i] += 16.0f * m_fDirection[i];
}

void CGameMenu_MiniGameReportResult::RenderRetValue()
{
    StringManager* strings = m_pStringManager;
    if (m_bStep[0]) {
        if (strings)
            strings->DrawString(4, 1090, 236, 144, 0);
        // The level is stored from zero and shown from one, so a reached level of 2 appears as 3.
        // The total is drawn as stored.
        PaintNumber(m_nLevelShown + 1, 316, 130);
        if (m_pDigits)
            m_pDigits->PaintModule(74, 328, 130, 0, 0, 100, 100, 255, nullptr);
        PaintNumber(m_nLevelCount, 340, 130);
    }
    if (m_bStep[1]) {
        const CGameMiniGame* mini = dynamic_cast<const CGameMiniGame*>(m_pSession);
        const int type = mini ? mini->m_nType : -1;
        // Module 1 at 220 remains in use when the session is not a mini-game or has another type.
        int module = 1, x = 220;
        if (type == 1) {
            module = 15;
            x = 230;
        } else if (type == 2) {
            module = 16;
        } else if (type == 0) {
            module = 17;
            x = 230;
        }
        if (ASprite* pictures = m_pGame ? m_pGame->GetSprite(1) : nullptr)
            pictures->PaintModule(module, x, 155, 0, 0, 100, 100, 255, nullptr);
        if (m_pDigits)
            m_pDigits->PaintModule(24, 314, 186, 0, 0, 100, 100, 255, nullptr);
        PaintNumber(m_nCoinsShown, 328, 185);
    }
    if (Reward() && m_bStep[2])
        RenderBonus();
}

void CGameMenu_MiniGameReportResult::Render()
{
    if (Update() == 1)
        return;
    DrawMenuShade(100);
    StringManager* strings = m_pStringManager;
    if (m_nState == STATE_POPUP) {
        // While the pop-up opens or closes just its animation is drawn; the still panel with the
        // picture and text replaces it in between.
        if (m_bPopupOpening || m_bPopupClosing) {
            if (m_pPopup)
                m_pPopup->Draw(nullptr);
            return;
        }
        PaintMenuFrame(m_pMenu1, 51, -44, 300);
        PaintMenuFrame(m_pAchievementSprite, 13, 260, 56);
        if (strings) {
            strings->DrawString(0, 0x581C, 477, 39, ASprite::ANCHOR_VCENTER | ASprite::ANCHOR_RIGHT);
            if (wchar_t* text = strings->GetString(0x580D))
                strings->DrawPage(4, text, 384, 100, 0, 4, -1, ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER, 150,
                                  -1, false, true, true);
        }
        return;
    }
    if (m_nState == STATE_TITLE) {
        PaintMenuFrame(m_pMenu1, 36, 0, 320);
        if (m_pTitleAnim)
            m_pTitleAnim->Draw();
        return;
    }
    // Vertex alpha is turned off for the results and back on at the end. An early return added
    // between the two would leave it off for later drawing.
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (driver)
        driver->set2DUseVertexAlpha(false);
    PaintMenuFrame(m_pMenu1, 20, 0, 320);
    RenderRetValue();
    if (strings) {
        strings->DrawString(10, 1105, 310, 80, ASprite::ANCHOR_HCENTER);
        strings->DrawString(0, 1106, 20, 30, 0);
        // With a period of 15 the prompt shows for counter values 0 to 11 out of 0 to 21, and each
        // frame drawn counts towards accepting the closing tap.
        if (m_bStep[LastStep()] && m_nBlink <= m_nBlinkPeriod * 3 / 4) {
            // The line spacing belongs to font 4 as a whole, so it is put back after the prompt
            // for other text in that font.
            const int spacing = strings->GetFontLineSpace(4);
            strings->SetFontLineSpace(4, 4);
            strings->DrawString(4, 1057, 310, 267, ASprite::ANCHOR_HCENTER);
            strings->SetFontLineSpace(4, spacing);
            ++m_nPromptShown;
        }
    }
    if (driver)
        driver->set2DUseVertexAlpha(true);
}
