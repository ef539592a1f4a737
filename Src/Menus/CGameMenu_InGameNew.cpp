/*
 * Drives the pause menu as a state machine ticked from Render: opening slide, held state with
 * input, closing slide, then closed, which sets m_bExit or hands over to the options menu. While
 * held, input goes to the yes/no overlay alone if one is up, otherwise to the help arrows, the
 * items and the back button. A yes or no is acted on only after Render has played the button
 * effect out; m_nAnswer and m_bPressEffectPlaying carry it between the two. Closing can delete the
 * object, so after a result of -1 no member may be used.
 */
#include "CGameMenu_InGameNew.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "HUD.h"
#include "Memory.h"
#include "StringManager.h"

namespace {

const int kFontNormal = 4;
const int kFontHighlighted = 2;
const int kFontButton = 7;
const int kFontButtonPressed = 8;
const int kSoundBrowse = 287;
const int kSoundPause = 289;
const int kSoundUnpause = 290;
/// Presses in the developer corner after this many defeat every actor.
const int kDevTapsBeforeKill = 4;
const int kCentred = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER;

/// Labels of the items in a stage and in a mini-game (0: no item).
const int kLevelLabels[CGameMenu_InGameNew::ITEM_COUNT] = { 1140, 1025, 1035, 1028, 1027 };
// Item 1 carries 1028 here, the label of item 3 in a stage, because both lead to the title.
const int kMiniGameLabels[CGameMenu_InGameNew::ITEM_COUNT] = { 1142, 1028, 1035, 0, 0 };

CGameObjectManager* LevelDatabase(CGame* game)
{
    return game && game->m_pAIManager ? game->m_pAIManager->m_pGameObjectManager : nullptr;
}

} // namespace

CGameMenu_InGameNew::CGameMenu_InGameNew(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_nDevTaps(0)
    , m_pMenu1(nullptr)
    , m_pHud1(nullptr)
    , m_pStringManager(nullptr)
    , m_pPressEffect(nullptr)
    , m_bPressEffectPlaying(false)
    , m_nItemFont{}
    , m_bBackHighlighted(false)
    , m_nHelpPage(0)
    , m_bHelpPrevHighlighted(false)
    , m_bHelpNextHighlighted(false)
    , m_bHelpVisible(false)
    , m_nState(IGM_OPENING)
    , m_pOpenClose(nullptr)
    , m_nYesFont(0)
    , m_nNoFont(0)
    , m_nAnswer(ANSWER_NONE)
    , m_bConfirmItem0(false)
    , m_bConfirmItem1(false)
    , m_bConfirmItem3(false)
    , m_bOpenOptions(false)
    , m_nRestartSelector(0)
{
}

// Turns the status bar off however the menu ends, since the back button does not do so itself.
CGameMenu_InGameNew::~CGameMenu_InGameNew()
{
    SetStatusBar(0);
    Release();
}

bool CGameMenu_InGameNew::InMiniGame() const { return m_pGame && m_pGame->m_nState == GAMESTATE_MINIGAME; }

// At most one flag is up at a time: while this returns anything but CONFIRM_NONE, UpdatePadEvent
// stops at the overlay and cannot raise a second.
int CGameMenu_InGameNew::Confirmation() const
{
    if (m_bConfirmItem0)
        return CONFIRM_ITEM0;
    if (m_bConfirmItem1)
        return CONFIRM_ITEM1;
    if (m_bConfirmItem3)
        return CONFIRM_ITEM3;
    return CONFIRM_NONE;
}

void CGameMenu_InGameNew::SetStatusBar(int mode)
{
    if (m_pGame)
        m_pGame->m_nStatusBarMode = mode;
}

void CGameMenu_InGameNew::ShowStatusBar() { SetStatusBar(m_pGame && m_pGame->m_nScreenFlipped == 1 ? 1 : 2); }

void CGameMenu_InGameNew::Initialize()
{
    if (m_pGame) {
        m_pMenu1 = m_pGame->GetSprite(8);
        m_pHud1 = m_pGame->GetSprite(14);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    for (int& font : m_nItemFont)
        font = kFontNormal;
    InitRect();
    m_nYesFont = kFontButton;
    m_nNoFont = kFontButton;
    ShowStatusBar();
    // Deleting first lets Initialize run again without a leak; both pointers start out null, which
    // delete accepts. The instances must exist before EnterState(IGM_OPENING) below, which would
    // otherwise skip setting the slide animation.
    delete m_pOpenClose;
    m_pOpenClose = GAME_NEW ASpriteInstance(m_pMenu1);
    delete m_pPressEffect;
    m_pPressEffect = GAME_NEW ASpriteInstance(m_pMenu1);
    PlayMenuSound(kSoundPause);
    m_nAnswer = ANSWER_NONE;
    EnterState(IGM_OPENING);
}

void CGameMenu_InGameNew::InitRect()
{
    m_rcItems[0] = { 0, 64, 226, 99 };
    m_rcItems[1] = { 0, 100, 226, 133 };
    m_rcItems[2] = { 0, 134, 226, 166 };
    m_rcItems[3] = { 0, 173, 226, 201 };
    m_rcItems[4] = { 0, 204, 213, 233 };
    m_rcBack = { 0, 280, 62, 320 };
    m_rcYes = { 105, 152, 214, 206 };
    m_rcNo = { 273, 152, 387, 206 };
    m_rcHelpPrev = { 227, 80, 280, 140 };
    m_rcHelpNext = { 422, 80, 480, 140 };
}

// The pointers are nulled because the destructor calls this again after an earlier Release, and
// deleting the same instance twice would be undefined behaviour.
void CGameMenu_InGameNew::Release()
{
    CGameMenuBase::Release();
    delete m_pOpenClose;
    m_pOpenClose = nullptr;
    delete m_pPressEffect;
    m_pPressEffect = nullptr;
}

// One sprite instance plays both slides, with animations 9 and 10 in a stage and 17 and 18 in a
// mini-game.
void CGameMenu_InGameNew::EnterState(IGM_STATE state)
{
    m_nState = state;
    const bool mini = InMiniGame();
    switch (state) {
    case IGM_OPENING:
        if (m_pOpenClose) {
            m_pOpenClose->SetAnim(mini ? 17 : 9, 0);
            m_pOpenClose->SetPosition(0, 320);
        }
        m_nDevTaps = 0;
        break;
    case IGM_CLOSING:
        if (m_pOpenClose) {
            m_pOpenClose->SetAnim(mini ? 18 : 10, 0);
            m_pOpenClose->SetPosition(0, 320);
        }
        break;
    case IGM_CLOSED:
        // m_bOpenOptions was set when the closing slide began. Without it the menu simply exits,
        // and it also exits when the session is neither kind of host, as nobody could then open
        // the options.
        if (!m_bOpenOptions) {
            m_bExit = true;
        } else if (CGameMiniGame* host = dynamic_cast<CGameMiniGame*>(m_pSession)) {
            // Either host deletes this menu: nothing of it may be touched afterwards.
            host->EnterGameMenu(GAMEMENU_INGAMEOPTION, 0);
        } else if (CGamePlay* host = dynamic_cast<CGamePlay*>(m_pSession)) {
            host->EnterGameMenu(GAMEMENU_INGAMEOPTION, 0);
        } else {
            m_bExit = true;
        }
        break;
    default:
        break;
    }
}

int CGameMenu_InGameNew::Update()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (m_pGame && m_pGame->m_bCheatOpened && queue) {
        const zoz::core::rect<int> corner(400, 0, 480, 80);
        // Tested before the switch, so presses count in each state. The count restarts with the
        // opening slide; the fifth press acts, and so does each one after it.
        if (queue->isRegionClicked(&corner)) {
            ++m_nDevTaps;
            if (m_nDevTaps > kDevTapsBeforeKill && m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_pActorsManager)
                m_pGame->m_pAIManager->m_pActorsManager->MakeAllDie();
        }
    }
    switch (m_nState) {
    case IGM_OPENING:
        if (AdvanceMenuAnim(m_pOpenClose))
            EnterState(IGM_HOLDING);
        return 0;
    case IGM_HOLDING:
        if (!InMiniGame())
            if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession))
                if (play->m_pHUD) {
                    // Set again on each held update, so the counter's frame count is kept at 0 for
                    // as long as the menu is held.
                    play->m_pHUD->m_bCoinCounterVisible = true;
                    play->m_pHUD->m_nCoinCounterFrames = 0;
                }
        return UpdatePadEvent();
    case IGM_CLOSING:
        if (AdvanceMenuAnim(m_pOpenClose)) {
            // The result after this call is a literal because the object may be gone; reading a
            // member here would touch freed memory.
            EnterState(IGM_CLOSED);
            return -1;
        }
        return 0;
    // Reached when the menu is closed and waits for its exit; -1 keeps Render from drawing it.
    default:
        return -1;
    }
}

// Fonts and index change together, because the index also picks the background frame in RenderHeld
// and decides in UpdatePadEvent which item a lift may fire.
void CGameMenu_InGameNew::HighlightItem(int item)
{
    for (int i = 0; i < ITEM_COUNT; ++i)
        m_nItemFont[i] = i == item ? kFontHighlighted : kFontNormal;
    m_nSelectedIndex = item;
}

// Dropping the touch keeps the lift that raised the overlay from answering it as well: item 3
// overlaps the Yes button, so a lift at (150, 185) lies in both. m_nAnswer must be cleared too, or
// UpdateYESNO would report the previous answer at once.
void CGameMenu_InGameNew::RaiseConfirmation(bool& flag)
{
    flag = true;
    m_Touch.Drop();
    m_bHelpVisible = false;
    m_nAnswer = ANSWER_NONE;
    PlayMenuSound(MENU_SOUND_CONFIRM);
    SetStatusBar(0);
}

// Works in two steps. The lift stores the answer and starts the effect but still returns 0; a
// later call reports it, once Render has cleared m_bPressEffectPlaying. Without an effect instance
// the next call reports it.
int CGameMenu_InGameNew::UpdateYESNO()
{
    if (m_nAnswer != ANSWER_NONE && !m_bPressEffectPlaying)
        return m_nAnswer == ANSWER_YES ? 1 : -1;
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    const zoz::core::rect<int> buttons[2] = { m_rcYes, m_rcNo };
    const int pressed = m_Touch.Pressed(buttons, 2);
    if (pressed == 0)
        m_nYesFont = kFontButtonPressed;
    else if (pressed == 1)
        m_nNoFont = kFontButtonPressed;
    // Sliding off a button takes its pressed look away; the answer depends only on where the
    // finger lifts.
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            m_nYesFont = MenuRectContains(m_rcYes, move->x, move->y) ? kFontButtonPressed : kFontButton;
            m_nNoFont = MenuRectContains(m_rcNo, move->x, move->y) ? kFontButtonPressed : kFontButton;
        }
    if (m_Touch.Lifted()) {
        m_nYesFont = kFontButton;
        m_nNoFont = kFontButton;
        const bool yes = m_Touch.LiftedIn(m_rcYes);
        const bool no = !yes && m_Touch.LiftedIn(m_rcNo);
        if (yes || no) {
            PlayMenuSound(MENU_SOUND_CONFIRM);
            m_nAnswer = yes ? ANSWER_YES : ANSWER_NO;
            if (!m_bPressEffectPlaying && m_pPressEffect) {
                m_pPressEffect->SetAnim(2, 0);
                m_pPressEffect->SetPosition(yes ? -225 : -40, 209);
                m_bPressEffectPlaying = true;
            }
        }
        m_Touch.Drop();
    }
    return 0;
}

int CGameMenu_InGameNew::HandleConfirmation()
{
    // Read before the flags are cleared below, since the switch still has to know which item
    // asked.
    const int confirmation = Confirmation();
    const int answer = UpdateYESNO();
    if (answer == 0)
        return 0;
    const bool mini = InMiniGame();
    m_bConfirmItem0 = m_bConfirmItem1 = m_bConfirmItem3 = false;
    // No takes the overlay away and brings back the status bar that RaiseConfirmation hid; the
    // menu stays held.
    if (answer < 0) {
        ShowStatusBar();
        return 0;
    }
    CGameObjectManager* db = LevelDatabase(m_pGame);
    CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession);
    switch (confirmation) {
    case CONFIRM_ITEM1: // restart the level, or leave the mini-game for the title
        if (mini) {
            if (m_pSession)
                m_pSession->StopGameWndSession(11);
        } else {
            m_bExit = true;
            if (play)
                play->m_bReadyGo = false;
            if (db)
                db->LoadStatus(1);
            if (m_pGame)
                m_pGame->m_nPlayMode = 2;
            // Must follow LoadStatus(1): the scene and entry are read from the database as the
            // load leaves them, and an earlier call would use the values from before it.
            if (db)
                db->SetLoadScene(db->m_CurrentStatus[5], db->m_nLoadEntry, true);
        }
        break;
    case CONFIRM_ITEM3: // back to the title from a stage
        if (m_pGame)
            m_pGame->m_nPlayMode = 2;
        if (db)
            db->LoadStatus(1);
        if (m_pSession)
            m_pSession->StopGameWndSession(1);
        break;
    case CONFIRM_ITEM0: // restart from the checkpoint, or play the mini-game again
        if (mini) {
            if (m_pSession) {
                // Stored before the stop, so the argument is in place when the session is told to
                // end.
                m_pSession->m_nExitArg = m_nRestartSelector;
                m_pSession->StopGameWndSession(12);
            }
        } else {
            CActorsManager* actors =
                m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pActorsManager : nullptr;
            // Marks the hero before the black screen starts to close and the checkpoint restart is
            // requested. A missing object only skips its own step; the menu exits in any case.
            if (CActor_Hero* hero = actors ? actors->GetHero() : nullptr)
                hero->m_bRespawnOnBlack = true;
            if (m_pGame && m_pGame->m_pBlackScreen)
                m_pGame->m_pBlackScreen->EnterState(BLACK_STATE_CLOSE, true);
            if (play)
                play->RestartFromCheckPoint();
            m_bExit = true;
        }
        break;
    default:
        break;
    }
    SetStatusBar(0);
    return 1;
}

// Leaves the touch in place, because UpdatePadEvent goes on with it and drops it at the end. The
// arrows start at x 227 and the items end at 226, so one lift cannot hit both.
void CGameMenu_InGameNew::UpdateHelp()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return;
    const zoz::core::rect<int> arrows[2] = { m_rcHelpPrev, m_rcHelpNext };
    int arrow = m_Touch.Pressed(arrows, 2);
    if (arrow < 0 && m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch))
            arrow = MenuRectContains(m_rcHelpPrev, move->x, move->y)   ? 0
                    : MenuRectContains(m_rcHelpNext, move->x, move->y) ? 1
                                                                       : -1;
    if (arrow >= 0) {
        m_bHelpPrevHighlighted = arrow == 0;
        m_bHelpNextHighlighted = arrow == 1;
    }
    if (!m_Touch.Lifted())
        return;
    if (m_Touch.LiftedIn(m_rcHelpPrev)) {
        PlayMenuSound(kSoundBrowse);
        // Adding HELP_PAGES first keeps the value from going negative: from page 0, (0 + 7 - 1) %
        // 7 gives 6. Forward from page 6 gives 0.
        m_nHelpPage = (m_nHelpPage + HELP_PAGES - 1) % HELP_PAGES;
    } else if (m_Touch.LiftedIn(m_rcHelpNext)) {
        PlayMenuSound(kSoundBrowse);
        m_nHelpPage = (m_nHelpPage + 1) % HELP_PAGES;
    }
    m_bHelpPrevHighlighted = false;
    m_bHelpNextHighlighted = false;
}

// Returns 1 when a lift carried something out and 0 otherwise. Render reacts only to -1, which
// this method does not return.
int CGameMenu_InGameNew::UpdatePadEvent()
{
    if (Confirmation() != CONFIRM_NONE)
        return HandleConfirmation();
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    if (m_bHelpVisible)
        UpdateHelp();

    const bool mini = InMiniGame();
    const int active = mini ? 3 : ITEM_COUNT;
    // A press is tested against all five rects, but the index must then be below active, so in a
    // mini-game a press on item 3 or 4 highlights nothing.
    int item = m_Touch.Pressed(m_rcItems, ITEM_COUNT);
    if (item < 0)
        item = m_Touch.Moved(m_rcItems, active);
    if (item >= 0 && item < active)
        HighlightItem(item);
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackHighlighted = true;
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch))
            m_bBackHighlighted = MenuRectContains(m_rcBack, move->x, move->y);

    if (!m_Touch.Lifted())
        return 0;
    // An item fires only if it is highlighted and the finger lifts inside it. Sliding onto another
    // item highlights that one, so the item under the finger at the end is the one that fires.
    const auto releasedOn = [&](int i) { return m_nSelectedIndex == i && m_Touch.LiftedIn(m_rcItems[i]); };
    if (releasedOn(0)) {
        RaiseConfirmation(m_bConfirmItem0);
        return 1;
    }
    if (releasedOn(1)) {
        RaiseConfirmation(m_bConfirmItem1);
        return 1;
    }
    if (releasedOn(2)) {
        m_Touch.Drop();
        // Kept through the closing slide until EnterState(IGM_CLOSED) reads it; the back button
        // clears it so that the same slide ends in an exit.
        m_bOpenOptions = true;
        EnterState(IGM_CLOSING);
        m_bHelpVisible = false;
        PlayMenuSound(MENU_SOUND_CONFIRM);
        SetStatusBar(0);
        return 1;
    }
    if (!mini && releasedOn(3)) {
        RaiseConfirmation(m_bConfirmItem3);
        return 1;
    }
    if (!mini && releasedOn(4)) {
        m_Touch.Drop();
        m_bHelpVisible = true;
        m_nHelpPage = 0;
        HighlightItem(4);
        SetStatusBar(0);
        PlayMenuSound(MENU_SOUND_CONFIRM);
        return 1;
    }
    if (m_bBackHighlighted && m_Touch.LiftedIn(m_rcBack)) {
        m_Touch.Drop();
        m_bBackHighlighted = false;
        m_bOpenOptions = false;
        PlayMenuSound(kSoundUnpause);
        EnterState(IGM_CLOSING);
        m_bHelpVisible = false;
        return 1;
    }
    m_Touch.Drop();
    return 0;
}

void CGameMenu_InGameNew::Render()
{
    // Comes before Update, which can delete this menu and so rule out drawing anything afterwards.
    DrawMenuShade(100);
    if (Update() == -1)
        return;
    if (m_nState == IGM_OPENING || m_nState == IGM_CLOSING) {
        if (m_pOpenClose)
            m_pOpenClose->Draw(nullptr);
    } else if (m_nState == IGM_HOLDING) {
        RenderHeld();
    }
    // Drawn last, over the menu. Clearing the flag is what lets UpdateYESNO report the stored
    // answer, so the overlay stays up until the effect has run.
    if (m_bPressEffectPlaying && m_pPressEffect) {
        m_pPressEffect->Draw(nullptr);
        m_pPressEffect->Update();
        if (MenuAnimOver(m_pPressEffect))
            m_bPressEffectPlaying = false;
    }
}

// Paints back to front, overlays last. The background is a base frame plus the selected index:
// item 2 gives 40 in a stage and 86 in a mini-game.
void CGameMenu_InGameNew::RenderHeld()
{
    const bool mini = InMiniGame();
    PaintMenuFrame(m_pMenu1, (mini ? 84 : 38) + m_nSelectedIndex, 0, 320);
    if (m_pStringManager) {
        if (mini) {
            const int ys[3] = { 102, 136, 169 };
            for (int i = 0; i < 3; ++i)
                m_pStringManager->DrawString(m_nItemFont[i], kMiniGameLabels[i], 110, ys[i], kCentred);
        } else {
            const int xs[ITEM_COUNT] = { 116, 110, 110, 110, 110 };
            const int ys[ITEM_COUNT] = { 102, 136, 169, 205, 237 };
            for (int i = 0; i < ITEM_COUNT; ++i)
                m_pStringManager->DrawString(m_nItemFont[i], kLevelLabels[i], xs[i], ys[i], kCentred);
        }
    }
    PaintMenuFrame(m_pMenu1, m_bBackHighlighted ? 70 : 69, 0, 320);
    if (!mini)
        if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession))
            if (play->m_pHUD)
                play->m_pHUD->RenderBonus();
    if (Confirmation() != CONFIRM_NONE)
        RenderYesNo();
    if (m_bHelpVisible)
        RenderHelp();
}

void CGameMenu_InGameNew::RenderYesNo()
{
    DrawMenuShade(210);
    const bool mini = InMiniGame();
    // The default covers item 3 of a stage. Item 1 of a mini-game uses the same prompt, as both
    // leave for the title.
    int prompt = 1124;
    if (m_bConfirmItem0)
        prompt = mini ? 1143 : 1141;
    else if (m_bConfirmItem1)
        prompt = mini ? 1124 : 1123;
    if (m_pStringManager)
        m_pStringManager->DrawPage(9, prompt, 240, 115, ASprite::ANCHOR_HCENTER, 450);
    // One button frame painted twice, 170 pixels apart, the same distance as between the labels at
    // 160 and 330.
    PaintMenuFrame(m_pMenu1, 46, -260, 220);
    PaintMenuFrame(m_pMenu1, 46, -90, 220);
    if (m_pStringManager) {
        m_pStringManager->DrawString(m_nYesFont, 1116, 160, 202, kCentred);
        m_pStringManager->DrawString(m_nNoFont, 1117, 330, 202, kCentred);
    }
}

void CGameMenu_InGameNew::RenderHelp()
{
    PaintMenuFrame(m_pMenu1, 127, 97, 335);
    ASprite* arrows = m_pGame ? m_pGame->GetSprite(16) : nullptr;
    PaintMenuFrame(arrows, m_bHelpPrevHighlighted ? 9 : 8, 230, 92);
    PaintMenuFrame(arrows, m_bHelpNextHighlighted ? 11 : 10, 440, 92);
    StringManager* strings = m_pStringManager;
    if (!strings)
        return;
    const int anchor = ASprite::ANCHOR_HCENTER;
    // Shared by pages 0 and 1. The spacing of font 1 is changed for this text alone and put back,
    // since the other help texts use the same font.
    const auto firstText = [&] {
        const int spacing = strings->GetFontLineSpace(1);
        strings->SetFontLineSpace(1, 6);
        strings->DrawPage(1, 23552, 350, 114, anchor, 180);
        strings->SetFontLineSpace(1, spacing);
    };
    switch (m_nHelpPage) {
    case 0:
        PaintMenuFrame(m_pHud1, 52, 295, 270);
        firstText();
        strings->DrawPage(1, 23554, 345, 295, anchor, 240);
        break;
    case 1:
        PaintMenuFrame(m_pHud1, 0, 295, 290);
        PaintMenuFrame(m_pHud1, 1, 315, 262);
        firstText();
        strings->DrawPage(1, 23553, 345, 295, anchor, 240);
        break;
    case 2:
        PaintMenuFrame(m_pHud1, 6, 315, 165);
        strings->DrawPage(1, 23555, 345, 200, anchor, 190);
        break;
    case 3:
        PaintMenuFrame(m_pHud1, 2, 315, 165);
        strings->DrawPage(1, 23556, 345, 195, anchor, 190);
        break;
    case 4:
        strings->DrawString(1, 23560, 350, 115, kCentred);
        strings->DrawPage(1, 23558, 352, 155, anchor, 190);
        break;
    case 5:
        strings->DrawString(1, 23561, 350, 115, kCentred);
        strings->DrawPage(1, 23559, 352, 155, anchor, 190);
        break;
    default:
        strings->DrawString(1, 23562, 350, 115, kCentred);
        strings->DrawPage(1, 23557, 352, 175, anchor, 240);
        break;
    }
    // A single digit is enough for up to nine pages: page 6 shows 7. The second element ends the
    // string.
    const wchar_t number[2] = { static_cast<wchar_t>(L'1' + m_nHelpPage), 0 };
    strings->DrawString(1, number, 445, 305, kCentred);
}
