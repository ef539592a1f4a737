/*
 * Lets the player choose a level and start it, asking for a difficulty first when the settings
 * hold no game. A tap on back or start plays the press effect and sets m_nState, and Update
 * carries that state out once the effect has ended. Browsing changes m_nSelectedIndex at once,
 * while the slide and the scrolling name catch up inside Render, which therefore advances state as
 * well as drawing. In developer mode a grid of stage numbers takes over both input and drawing
 * while m_bGridOn is set. Initialize comes first, since it fetches the sprites and creates the
 * press effect.
 */
#include "CGameMenu_LoadLevel.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameSelect.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"

#include <string>

// Indexed by the zero-based level. PaintSlide picks the sprite separately, so level 6 is frame 0
// of the second sprite.
const int level_frm[18] = { 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 };

namespace {

// String of level 0. The level index is added to it, so index 3 is named by string 1045.
const int kFirstName = 1042;
const int kNameCount = 14;
const int kNameFont = 1;
const int kSoundBrowse = 287;
// Indexed by difficulty 0 to 2. The main menu keeps its own table with the same values, so a
// change here needs the same change there.
const int kStartLives[3] = { 5, 4, 2 };

// All four edges count as inside, so a rectangle whose right edge is less than its left edge
// contains no point.
bool Contains(const zoz::core::rect<int>& r, int x, int y)
{
    return x >= r.UpperLeftCorner.X && x <= r.LowerRightCorner.X && y >= r.UpperLeftCorner.Y &&
           y <= r.LowerRightCorner.Y;
}

} // namespace

// m_bSlideDone starts true so that the first Render draws one resting slide instead of a
// transition.
CGameMenu_LoadLevel::CGameMenu_LoadLevel(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenuSprite1(nullptr)
    , m_pHudSprite(nullptr)
    , m_pSlideSprites{ nullptr, nullptr }
    , m_pPressEffect(nullptr)
    , m_pStringManager(nullptr)
    , m_bLeftPressed(false)
    , m_bRightPressed(false)
    , m_bBackPressed(false)
    , m_bStartPressed(false)
    , m_nGridFont(1)
    , m_nSlideOffset(0)
    , m_nSlideX(0)
    , m_bSlideDone(true)
    , m_bSlideRight(false)
    , m_bGridOn(false)
    , m_bEffectRuns(false)
    , m_nState(STATE_CHOOSING)
    , m_nMarquee(0)
    , m_nMarqueeMin(0)
    , m_nMarqueeMax(0)
    , m_nMarqueeWait(0)
    , m_bMarqueeForward(false)
    , m_bMarquee(false)
    , m_nDiffFont{ 7, 7, 7 }
    , m_nAnswer(0)
{
    m_nSelectedIndex = 0;
}

CGameMenu_LoadLevel::~CGameMenu_LoadLevel() { Release(); }

void CGameMenu_LoadLevel::Initialize()
{
    if (m_pGame) {
        m_pMenuSprite1 = m_pGame->GetSprite(8);
        m_pHudSprite = m_pGame->GetSprite(14);
        m_pSlideSprites[0] = m_pGame->GetSprite(9);
        m_pSlideSprites[1] = m_pGame->GetSprite(10);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    // Created after the sprites are fetched because it is built on m_pMenuSprite1. Release deletes
    // it.
    m_pPressEffect = GAME_NEW ASpriteInstance(m_pMenuSprite1);
    m_nGridFont = m_pStringManager && m_pStringManager->IsAsianLanguage() ? 3 : 1;
    InitRect();
    InitMenuItem(kNameCount, kFirstName, kNameFont);
    for (int i = 0; i < kNameCount; ++i) {
        m_items[i]->m_nX = 240;
        m_items[i]->m_nY = 50 + 40 * i;
    }
    // Needs m_pStringManager, and prepares the scrolling of the first name before anything is
    // drawn.
    MeasureName();
    for (int& font : m_nDiffFont)
        font = 7;
    m_nState = STATE_CHOOSING;
}

void CGameMenu_LoadLevel::InitRect()
{
    m_rcLeft = { 0, 145, 62, 225 };
    m_rcRight = { 419, 117, 480, 200 };
    m_rcBack = { 0, 262, 60, 320 };
    m_rcStart = { 360, 248, 480, 320 };
    // Eight columns of 50-pixel cells. Cell 10 is column 2, row 1, which gives { 124, 70, 174, 120
    // }. Render places the numbers with the same division, so the two must change together.
    for (int i = 0; i < GRID_CELLS; ++i)
        m_rcGrid[i] = { 24 + 50 * (i % 8), 20 + 50 * (i / 8), 74 + 50 * (i % 8), 70 + 50 * (i / 8) };
    m_rcGridToggle = { 300, 256, 400, 290 };
    m_rcDiff[0] = { 40, 152, 172, 206 };
    m_rcDiff[1] = { 173, 152, 311, 206 };
    m_rcDiff[2] = { 312, 152, 449, 206 };
}

// The pointer is cleared after the delete because the destructor calls Release again, and deleting
// null does nothing.
void CGameMenu_LoadLevel::Release()
{
    delete m_pPressEffect;
    m_pPressEffect = nullptr;
    CGameMenuBase::Release();
}

bool CGameMenu_LoadLevel::DeveloperMode() const { return m_pGame && m_pGame->m_bCheatOpened; }

// Returns a zero-based index, while the setting counts from one: a stored 4 gives 3, and both 0
// and 1 give 0, so the first level can be chosen even in a new game.
int CGameMenu_LoadLevel::GetMaxLevel() const
{
    if (DeveloperMode())
        return 10;
    const int unlocked = m_pGame ? GetSettingInt(m_pGame->m_Setting, SETTING_REACHED_LEVEL) : 0;
    return unlocked - 1 < 0 ? 0 : unlocked - 1;
}

// Decides whether the selected name must scroll, and sets the range. A width of 350 against 310
// gives -30 to 30: centred on 190, the text then ends at 335 in the leftmost position and begins
// at 45 in the rightmost, both inside the clip strip from 30 to 340. It must run after each change
// of m_nSelectedIndex, or the old name's range would be applied to the new one.
void CGameMenu_LoadLevel::MeasureName()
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
        m_nMarqueeWait = 0;
        m_bMarquee = true;
    }
}

// Ignored while a slide is moving, so one transition ends before the next begins. The index is
// raised first and put back when it passes the highest level, in which case neither slide nor
// sound starts.
void CGameMenu_LoadLevel::MoveSlide_Right()
{
    if (!m_bSlideDone)
        return;
    ++m_nSelectedIndex;
    const int highest = GetMaxLevel();
    if (m_nSelectedIndex > highest) {
        m_nSelectedIndex = highest < 0 ? 0 : highest;
        return;
    }
    // Reads m_nSelectedIndex, so it has to follow the range check above.
    MeasureName();
    m_bSlideRight = true;
    m_bSlideDone = false;
    m_nSlideOffset = 0;
    m_nSlideX = 0;
    PlayMenuSound(kSoundBrowse);
}

// Mirror of MoveSlide_Right with 0 as the limit. The index already names the new level when the
// slide starts, and Render finds the old one at index + 1.
void CGameMenu_LoadLevel::MoveSlide_Left()
{
    if (!m_bSlideDone)
        return;
    --m_nSelectedIndex;
    if (m_nSelectedIndex < 0) {
        m_nSelectedIndex = 0;
        return;
    }
    MeasureName();
    m_nSlideOffset = 0;
    m_nSlideX = 0;
    m_bSlideRight = false;
    m_bSlideDone = false;
    PlayMenuSound(kSoundBrowse);
}

// Restarts the one shared effect at the given place. Update clears m_bEffectRuns when the
// animation ends, and the state changes wait for that flag.
void CGameMenu_LoadLevel::StartEffect(int x, int y)
{
    if (m_pPressEffect) {
        m_pPressEffect->SetAnim(2, 0);
        m_pPressEffect->SetPosition(x, y);
    }
    m_bEffectRuns = true;
}

// Pressing merely lights a button, and the action follows when the finger lifts inside it. The
// result is 0 on every path, as the outcome is left in the members for Update.
int CGameMenu_LoadLevel::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    if (m_Touch.Pressed(&m_rcLeft, 1) == 0)
        m_bLeftPressed = true;
    if (m_Touch.Pressed(&m_rcRight, 1) == 0)
        m_bRightPressed = true;
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackPressed = true;
    if (m_nState != STATE_STARTING && m_Touch.Pressed(&m_rcStart, 1) == 0)
        m_bStartPressed = true;

    // Swipes: any finger that went down this frame becomes the swipe finger.
    const int swipe = m_Swipe.Track(queue);
    if (swipe == CMenuSwipe::SWIPE_LEFT)
        MoveSlide_Left();
    else if (swipe == CMenuSwipe::SWIPE_RIGHT)
        MoveSlide_Right();

    // Recomputed from the finger's current position, so a button goes dark when the finger slides
    // off it and lights again when it returns.
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            m_bLeftPressed = Contains(m_rcLeft, move->x, move->y);
            m_bRightPressed = Contains(m_rcRight, move->x, move->y);
            m_bBackPressed = Contains(m_rcBack, move->x, move->y);
            m_bStartPressed = m_nState != STATE_STARTING && Contains(m_rcStart, move->x, move->y);
        }

    if (DeveloperMode()) {
        m_GridTouch.Pressed(&m_rcGridToggle, 1);
        if (m_GridTouch.Lifted()) {
            if (m_GridTouch.LiftedIn(m_rcGridToggle))
                m_bGridOn = true;
            m_GridTouch.Drop();
        }
    }

    if (!m_Touch.Lifted())
        return 0;
    // Cleared before the lift is examined, so no button stays lit when the finger comes up outside
    // all of them.
    m_bLeftPressed = m_bRightPressed = m_bBackPressed = m_bStartPressed = false;
    if (m_Touch.LiftedIn(m_rcLeft)) {
        MoveSlide_Left();
    } else if (m_Touch.LiftedIn(m_rcRight)) {
        MoveSlide_Right();
    } else if (m_Touch.LiftedIn(m_rcBack)) {
        PlayMenuSound(MENU_SOUND_BACK);
        // A running effect is not restarted, and the state stays as it is in that case.
        if (!m_bEffectRuns) {
            StartEffect(-355, 305);
            m_nState = STATE_BACK;
        }
    } else if (m_nState != STATE_STARTING && m_Touch.LiftedIn(m_rcStart)) {
        if (m_pGame) {
            // The selected index counts from 0 and level IDs from 1, so index 3 asks for the stage
            // of level 4. The object manager holds its own copy of the stage, which is set to
            // match.
            m_pGame->m_nLoadStage = m_pGame->GetStageIDFromLevelID(m_nSelectedIndex + 1);
            if (m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_pGameObjectManager)
                m_pGame->m_pAIManager->m_pGameObjectManager->m_nLoadStage = m_pGame->m_nLoadStage;
        }
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->StopMusic();
        PlayMenuSound(MENU_SOUND_CONFIRM);
        if (!m_bEffectRuns) {
            StartEffect(50, 305);
            // A game exists when the fresh-start flag is 0 or some level has been reached.
            // Otherwise the difficulty question has to be answered before the session can end.
            const bool hasGame = m_pGame && (m_pGame->m_Setting[SETTING_FRESH_START] == 0 ||
                                             GetSettingInt(m_pGame->m_Setting, SETTING_REACHED_LEVEL) != 0);
            m_nState = hasGame ? STATE_STARTING : STATE_DIFFICULTY;
        }
        PlayMenuSound(MENU_SOUND_CONFIRM);
    }
    m_Touch.Drop();
    return 0;
}

// Replaces UpdatePadEvent while the grid is shown. The cell gives the stage number directly,
// without the level-to-stage lookup: cell 0 loads stage 1 and cell 38 stage 39. Cell 39 closes the
// grid instead.
int CGameMenu_LoadLevel::UpdatePadEvent_Cheat()
{
    const int pressed = m_GridTouch.Pressed(m_rcGrid, GRID_CELLS);
    (void)pressed;
    if (!m_GridTouch.Lifted())
        return 0;
    for (int i = 0; i < GRID_CELLS; ++i)
        if (m_GridTouch.LiftedIn(m_rcGrid[i])) {
            m_GridTouch.Drop();
            if (i == GRID_CELLS - 1) {
                m_bGridOn = false;
                return 0;
            }
            if (m_pGame)
                m_pGame->m_nLoadStage = i + 1;
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->StopMusic();
            PlayMenuSound(MENU_SOUND_CONFIRM);
            if (m_pSession)
                m_pSession->StopGameWndSession(1);
            return 1;
        }
    m_GridTouch.Drop();
    return 0;
}

// Reports a choice in two steps so that the press effect can play first. The middle button gives
// chosen 1, stored as 2 because 0 means no answer. A later call, with the effect over, returns 2,
// and Update then stores difficulty 1 and 4 lives.
int CGameMenu_LoadLevel::UpdateDiff()
{
    if (m_nAnswer && !m_bEffectRuns) {
        const int answer = m_nAnswer;
        m_nAnswer = 0;
        return answer;
    }
    const int chosen = TrackMenuDifficulty(m_Touch, m_rcDiff, m_rcBack, m_nDiffFont, m_bBackPressed, 4, 8, 7);
    if (chosen == MENU_DIFF_BACK) {
        m_nState = STATE_CHOOSING;
    } else if (chosen != MENU_DIFF_NONE) {
        const int effectX[3] = { -282, -140, -5 };
        m_nAnswer = chosen + 1;
        if (!m_bEffectRuns)
            StartEffect(effectX[chosen], 209);
    }
    return 0;
}

int CGameMenu_LoadLevel::Update()
{
    // Advanced first, so that a state waiting for the effect can act in the same call in which it
    // ends.
    if (m_bEffectRuns) {
        if (AdvanceMenuAnim(m_pPressEffect))
            m_bEffectRuns = false;
    }
    if (m_nState == STATE_DIFFICULTY && !m_bEffectRuns) {
        const int d = UpdateDiff();
        if (d >= 1 && d <= 3 && m_pGame) {
            // Leaves the question state at once, so a further Update does not ask again.
            m_nState = STATE_STARTING;
            unsigned char* block = m_pGame->m_Setting;
            SetSettingInt(block, SETTING_DIFFICULTY, d - 1);
            m_pGame->ResetSetting();
            if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession))
                title->DeactiveEffect();
            // These values are written after ResetSetting, so they are what stands in the block,
            // and before SaveSetting, so they reach the save.
            block[SETTING_FRESH_START] = 0;
            SetSettingInt(block, SETTING_STAGE, 0);
            SetSettingInt(block, SETTING_LIVES, kStartLives[d - 1]);
            SetSettingInt(block, SETTING_COINS, 0);
            SetSettingInt(block, SETTING_GIFT_COUNTER, 0);
            m_pGame->SaveSetting();
            m_pGame->m_nLoadStage = 0;
            if (m_pSession)
                m_pSession->StopGameWndSession(1);
        }
        return -1;
    }
    if (m_nState == STATE_STARTING && !m_bEffectRuns) {
        // Starting waits for the confirm sound as well as the effect. Without a sound object the
        // session ends right away.
        CPellixManager* sound = CPellixManager::GetPellix();
        if (!sound || !sound->IsSoundPlaying(MENU_SOUND_CONFIRM))
            if (m_pSession)
                m_pSession->StopGameWndSession(1);
        return -1;
    }
    if (m_nState == STATE_BACK && !m_bEffectRuns) {
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_MAIN;
        return -1;
    }
    if (m_bGridOn)
        UpdatePadEvent_Cheat();
    else
        UpdatePadEvent();
    return -1;
}

// The range check keeps level_frm from being read out of bounds.
void CGameMenu_LoadLevel::PaintSlide(int level, int x)
{
    if (level < 0 || level >= 18)
        return;
    PaintMenuFrame(m_pSlideSprites[level <= 5 ? 0 : 1], level_frm[level], x, 320);
}

void CGameMenu_LoadLevel::Render()
{
    if (m_bGridOn) {
        if (m_pStringManager)
            for (int i = 0; i < GRID_CELLS; ++i) {
                const std::wstring number = std::to_wstring(i + 1);
                m_pStringManager->DrawString(m_nGridFont, number.c_str(), 50 + 50 * (i % 8), 50 + 50 * (i / 8),
                                             ASprite::ANCHOR_HCENTER);
            }
        return;
    }
    if (m_bSlideDone) {
        PaintSlide(m_nSelectedIndex, 0);
    } else {
        // Each Render moves the slides 96 pixels, so a transition takes five draws: going right,
        // the old slide stands at -96, -192, -288, -384 and -480 while the new one follows 480
        // pixels behind and ends at 0.
        m_nSlideX += SLIDE_STEP;
        if (m_bSlideRight) {
            m_nSlideOffset -= SLIDE_STEP;
            PaintSlide(m_nSelectedIndex - 1, m_nSlideOffset);
            PaintSlide(m_nSelectedIndex, m_nSlideOffset + 480);
        } else {
            m_nSlideOffset += SLIDE_STEP;
            PaintSlide(m_nSelectedIndex + 1, m_nSlideOffset);
            PaintSlide(m_nSelectedIndex, m_nSlideOffset - 480);
        }
        if (m_nSlideX > 479) {
            m_bSlideDone = true;
            // Puts the name back to the start of its scroll, since it has been moving during the
            // transition.
            MeasureName();
        }
    }
    PaintMenuFrame(m_pMenuSprite1, 15, 0, 320);
    if (m_nSelectedIndex > 0)
        PaintMenuFrame(m_pMenuSprite1, m_bLeftPressed ? 17 : 16, 0, 320);
    if (m_nSelectedIndex < GetMaxLevel())
        PaintMenuFrame(m_pMenuSprite1, m_bRightPressed ? 19 : 18, 0, 320);
    PaintMenuFrame(m_pMenuSprite1, m_bBackPressed ? 70 : 69, 0, 310);

    if (m_pStringManager) {
        const int name = kFirstName + m_nSelectedIndex;
        zoz::video::IVideoDriver* driver = m_pSession ? m_pSession->m_pVideoDriver : nullptr;
        if (m_bMarquee && driver) {
            driver->setScissor(zoz::core::rect<zoz::s32>(30, 50, 340, 90));
            m_pStringManager->DrawString(kNameFont, name, 190 + m_nMarquee, 79, ASprite::ANCHOR_HCENTER);
            const int scale = m_pGame ? m_pGame->GetGameScale() : 1;
            // Restores the full screen, scaled to the real size. Without this, everything drawn
            // later would be clipped to the name strip.
            driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480 * scale, 320 * scale));
            // At either end the name rests for 20 draws, and the direction turns when the count
            // reaches 0. In between it moves one pixel per draw.
            if (m_nMarqueeWait > 0) {
                if (--m_nMarqueeWait == 0)
                    m_bMarqueeForward = !m_bMarqueeForward;
            } else if (m_bMarqueeForward) {
                if (++m_nMarquee >= m_nMarqueeMax)
                    m_nMarqueeWait = 20;
            } else if (--m_nMarquee <= m_nMarqueeMin) {
                m_nMarqueeWait = 20;
            }
        } else {
            m_pStringManager->DrawString(kNameFont, name, 190, 79, ASprite::ANCHOR_HCENTER);
        }
        m_pStringManager->DrawString(m_bStartPressed ? 5 : 3, 1085, 423, 290, ASprite::ANCHOR_HCENTER);
        m_pStringManager->DrawString(0, 1135, 5, 25, 4);
    }
    if (m_nState == STATE_DIFFICULTY) {
        // Drawn over the level page, so the back button is painted a second time to stand above
        // the shade.
        DrawMenuShade(192);
        if (m_pStringManager)
            m_pStringManager->DrawPage(9, 1071, 240, 90, ASprite::ANCHOR_HCENTER, 400);
        PaintMenuFrame(m_pMenuSprite1, m_bBackPressed ? 70 : 69, 0, 310);
        const int buttonX[3] = { -320, -180, -40 };
        const int labelX[3] = { 103, 243, 383 };
        for (int i = 0; i < 3; ++i) {
            PaintMenuFrame(m_pMenuSprite1, 133, buttonX[i], 220);
            if (m_pStringManager)
                m_pStringManager->DrawString(m_nDiffFont[i], 1064 + i, labelX[i], 193, ASprite::ANCHOR_HCENTER);
        }
    }
    if (m_bEffectRuns && m_pPressEffect)
        m_pPressEffect->Draw(nullptr);
}
