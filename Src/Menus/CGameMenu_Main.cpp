/*
 * Runs the title menu from its opening animation to the chosen action. Initialize decides whether
 * a game can be continued, and that flag selects the layout, touch regions and animations used
 * everywhere else. UpdatePadEvent turns a lifted finger into a choice; Update then waits for the
 * press effect, plays the closing animation and calls RunAction. The yes/no and difficulty
 * questions take over Update while they are open, and both keep their pending reply in m_nAnswer.
 * The tables are indexed by action, whereas m_nSelectedIndex is a row, so ActionOf and IndexOf
 * convert between the two.
 */
#include "CGameMenu_Main.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameSelect.h"
#include "CMouseEventManager.h"
#include "CNDSFile.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"

namespace {

const int kSpriteRay = 2;
const int kSpriteMenu1 = 8;
const int kSpriteMoreGame = 19;
const int kLoopForever = 16777215;
const char* const kStatusSave = "thorskstatus.sav";

const int kFontItem = 3;
const int kFontItemSelected = 5;
const int kFontSmall = 7;
const int kFontSmallSelected = 8;
const int kFontPage = 9;

/// One item: string, text anchor with and without the continue item, font.
struct ItemLayout {
    int stringId;
    int x, y;
    int xShort, yShort;
    int font;
};
// The first entry has no short position because the continue row is left out of that layout.
const ItemLayout kItems[CGameMenu_Main::ACTION_COUNT] = {
    { 1032, 250, 116, 0, 0, kFontItem },       { 1033, 250, 170, 250, 125, kFontItem },
    { 1034, 250, 215, 250, 192, kFontItem },   { 1035, 252, 270, 252, 270, kFontSmall },
    { 1036, 136, 263, 136, 263, kFontSmall },  { 1148, -360, 272, -360, 262, kFontSmall },
};

const zoz::core::rect<int> kRegions[CGameMenu_Main::ACTION_COUNT] = {
    { 70, 70, 437, 142 }, { 70, 143, 437, 190 },  { 70, 191, 437, 239 },
    { 191, 240, 308, 300 }, { 75, 235, 177, 292 }, { 316, 234, 423, 301 },
};
// Used when there is nothing to continue. The first rectangle is empty, its right edge being less
// than its left, and the two rows below it are taller to fill the space.
const zoz::core::rect<int> kRegionsShort[CGameMenu_Main::ACTION_COUNT] = {
    { 0, 0, -1, -1 },       { 75, 75, 428, 153 },  { 75, 154, 428, 236 },
    { 192, 237, 309, 301 }, { 75, 235, 177, 292 }, { 316, 234, 423, 301 },
};

/// Where the press effect of an item plays, with and without the continue item.
struct Point {
    int x, y;
};
const Point kPressAt[CGameMenu_Main::ACTION_COUNT] = { { -140, 132 }, { -136, 184 }, { -136, 232 },
                                                      { -136, 295 }, { 0, 0 },      { 0, 290 } };
const Point kPressAtShort[CGameMenu_Main::ACTION_COUNT] = { { 0, 0 },      { -136, 143 }, { -136, 210 },
                                                           { -136, 294 }, { 0, 0 },      { 0, 290 } };
// In the order yes, no, the same as the button array in UpdateYESNO, whose loop index selects the
// entry.
const Point kYesNoPressAt[2] = { { -225, 209 }, { -40, 209 } };
const Point kDiffPressAt[3] = { { -282, 209 }, { -140, 209 }, { -5, 209 } };

/// Lives a new game starts with, by difficulty.
const int kStartLives[3] = { 5, 4, 2 };

/// Highlight frames by action, and where they stand.
const int kHighlight[CGameMenu_Main::ACTION_COUNT] = { 21, 22, 23, 25, 24, 26 };

// Edges are inclusive, so neighbouring rectangles must differ by a pixel to stay apart, as 172 and
// 173 do in the difficulty buttons.
bool Contains(const zoz::core::rect<int>& r, int x, int y)
{
    return x >= r.UpperLeftCorner.X && x <= r.LowerRightCorner.X && y >= r.UpperLeftCorner.Y &&
           y <= r.LowerRightCorner.Y;
}

} // namespace

// The rectangles of the questions are fixed here because they are the same in both layouts. Those
// of the rows wait for InitRect, which needs m_bHasContinue.
CGameMenu_Main::CGameMenu_Main(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pStringManager(nullptr)
    , m_nMenuState(STATE_IDLE)
    , m_pOpenAnim(nullptr)
    , m_pCloseAnim(nullptr)
    , m_pPressEffect(nullptr)
    , m_pRaySprite(nullptr)
    , m_pRays{ nullptr, nullptr, nullptr, nullptr }
    , m_pMoreGameSprite(nullptr)
    , m_bItemPressed(false)
    , m_bButtonPressed(false)
    , m_bStartClose(false)
    , m_rcMoreGames(386, 1, 479, 68)
    , m_rcYes(105, 152, 214, 206)
    , m_rcNo(273, 152, 387, 206)
    , m_nYesFont(kFontSmall)
    , m_nNoFont(kFontSmall)
    , m_nAnswer(0)
    , m_rcDiff{ { 40, 152, 172, 206 }, { 173, 152, 311, 206 }, { 312, 152, 449, 206 } }
    , m_nDiffFont{ kFontSmall, kFontSmall, kFontSmall }
    , m_bHasContinue(false)
    , m_bAskNewGame(false)
    , m_bShowDiff(false)
    , m_nItemTotal(0)
    , m_bMoreGamesPressed(false)
    , m_bGoMoreGames(false)
    , m_nLocked(0)
    , m_bBackPressed(false)
    , m_rcBack(0, 262, 60, 320)
{
    m_pStringManager = m_pGame ? m_pGame->m_pStringManager : nullptr;
}

CGameMenu_Main::~CGameMenu_Main() { Release(); }

void CGameMenu_Main::Initialize()
{
    // The status save is opened merely to learn whether it exists, and closed again at once.
    CNDSFile probe;
    const bool saved = probe.OpenSaveFile(kStatusSave, false);
    if (saved)
        probe.Close();
    unsigned char* noSavedGame = m_pGame ? &m_pGame->m_Setting[SETTING_FRESH_START] : nullptr;
    // Settings that claim a running game without a status save are turned back to a fresh start.
    // Continue thus needs both: flag 0 with the save present shows it, flag 0 without the save
    // becomes 1 and hides it, and flag 1 hides it even if the save is there.
    if (noSavedGame && *noSavedGame == 0 && !saved)
        *noSavedGame = 1;
    m_bHasContinue = noSavedGame && *noSavedGame == 0;
    // Must follow the decision above, since the regions differ between the two layouts.
    InitRect();

    m_nItemTotal = m_bHasContinue ? ACTION_COUNT : ACTION_COUNT - 1;
    InitMenuItem(m_nItemTotal, kItems[0].stringId, kFontItem);
    for (int i = 0; i < m_nItemTotal; ++i) {
        const ItemLayout& layout = kItems[ActionOf(i)];
        // Counts back from the end of m_items, whereas SetSelectedIndex counts from the front.
        // Both reach the same item as long as the list holds exactly m_nItemTotal entries.
        CGameMenuItem* item = m_items[m_items.size() - m_nItemTotal + i];
        item->m_nStringId = layout.stringId;
        item->m_nX = m_bHasContinue ? layout.x : layout.xShort;
        item->m_nY = m_bHasContinue ? layout.y : layout.yShort;
        item->m_nFont = layout.font;
    }

    if (m_pGame) {
        m_pSubSprite = m_pGame->GetSprite(kSpriteMenu1);
        m_pRaySprite = m_pGame->GetSprite(kSpriteRay);
        m_pMoreGameSprite = m_pGame->GetSprite(kSpriteMoreGame);
    }
    // The instances are built on sprites, so the sprites have to be fetched first.
    m_pPressEffect = GAME_NEW ASpriteInstance(m_pSubSprite);
    const Point rayPlaces[4] = { { -150, 200 }, { 50, 180 }, { 10, 180 }, { 100, 180 } };
    const int rayAnims[4] = { 0, 0, 1, 2 };
    for (int i = 0; i < 4; ++i) {
        m_pRays[i] = GAME_NEW ASpriteInstance(m_pRaySprite);
        m_pRays[i]->SetAnim(rayAnims[i], kLoopForever);
        m_pRays[i]->SetPosition(rayPlaces[i].x, rayPlaces[i].y);
    }

    m_pOpenAnim = GAME_NEW ASpriteInstance(m_pSubSprite);
    // The opening and closing animations come in pairs, 0 and 1 with the continue row, 3 and 4
    // without it. StartClose makes the same choice.
    m_pOpenAnim->SetAnim(m_bHasContinue ? 0 : 3, 0);
    m_pOpenAnim->SetPosition(0, 320);
    m_pCloseAnim = GAME_NEW ASpriteInstance(m_pSubSprite);
    m_pCloseAnim->SetAnim(m_bHasContinue ? 1 : 4, 0);
    m_pCloseAnim->SetPosition(0, 320);
    m_nMenuState = STATE_OPENING;

    m_bAskNewGame = false;
    m_nYesFont = m_nNoFont = kFontSmall;
    for (int& font : m_nDiffFont)
        font = kFontSmall;
    // A lock left over from an earlier difficulty question would keep the closing animation from
    // advancing.
    m_nLocked = 0;
    m_nAnswer = 0;
}

// Picks the whole set by layout. It has to run again if m_bHasContinue changes, or touches would
// be tested against the other layout's rows.
void CGameMenu_Main::InitRect()
{
    for (int i = 0; i < ACTION_COUNT; ++i)
        m_rcItems[i] = m_bHasContinue ? kRegions[i] : kRegionsShort[i];
}

void CGameMenu_Main::Release()
{
    CGameMenuBase::Release();
    // The instances go before the sprites they were built on are unloaded. Each pointer is cleared
    // because the destructor calls Release once more.
    for (ASpriteInstance** instance : { &m_pOpenAnim, &m_pCloseAnim, &m_pPressEffect, &m_pRays[0], &m_pRays[1],
                                        &m_pRays[2], &m_pRays[3] }) {
        delete *instance;
        *instance = nullptr;
    }
    if (!m_pGame)
        return;
    const unsigned int code = m_pSession ? m_pSession->m_nExitCode : 0;
    // These are the codes RunAction passes for more games and online. On other exits the two
    // sprites stay loaded; the level chooser, for one, draws with sprite 8 too.
    if (code == 6 || code == 8) {
        m_pGame->UnLoadSprite(kSpriteMenu1);
        m_pGame->UnLoadSprite(kSpriteRay);
    }
    m_pGame->UnLoadSprite(kSpriteMoreGame);
    m_pMoreGameSprite = nullptr;
}

// Takes an action, not a row. A negative action clears the highlight, and one beyond the last row
// changes nothing. Fonts of all rows are set afresh on each call, so no earlier row can stay
// highlighted.
void CGameMenu_Main::SetSelectedIndex(int action, bool)
{
    const int index = action < 0 ? -1 : IndexOf(action);
    if (index >= m_nItemTotal)
        return;
    for (int i = 0; i < static_cast<int>(m_items.size()) && i < m_nItemTotal; ++i) {
        if (!m_items[i])
            continue;
        const int a = ActionOf(i);
        const bool small = a == ACTION_OPTIONS || a == ACTION_ONLINE;
        m_items[i]->m_nFont = small ? kFontSmall : kFontItem;
        if (i == index)
            m_items[i]->m_nFont = small ? kFontSmallSelected : kFontItemSelected;
    }
    m_nSelectedIndex = index < 0 ? -1 : index;
}

// One effect serves rows and question buttons, and the flag tells Update what is waiting.
// m_bItemPressed holds back menu input, the questions and the closing; m_bButtonPressed holds back
// just the delivery of a stored answer.
void CGameMenu_Main::StartPressEffect(int x, int y, bool button)
{
    if (m_pPressEffect) {
        m_pPressEffect->SetAnim(2, 0);
        m_pPressEffect->SetPosition(x, y);
    }
    if (button)
        m_bButtonPressed = true;
    else
        m_bItemPressed = true;
}

// Rewinds the closing animation, so that it plays in full. RunAction follows from Update when it
// ends.
void CGameMenu_Main::StartClose()
{
    m_nMenuState = STATE_CLOSING;
    if (m_pCloseAnim)
        m_pCloseAnim->SetAnim(m_bHasContinue ? 1 : 4, 0);
}

// Returns 1 when a choice should close the menu and 0 otherwise. New game returns 0 because it
// either starts the closing itself or opens the yes/no question.
int CGameMenu_Main::UpdatePadEvent()
{
    if (m_nMenuState == STATE_CLOSING || m_bItemPressed)
        return 0;
    // Without the continue row the array handed to the touch code starts at entry 1, so a hit
    // reported as 0 has to become action 1. Adding first does that.
    const int first = m_bHasContinue ? 0 : 1;
    const int count = ACTION_COUNT - first;

    const int pressed = m_Touch.Pressed(&m_rcItems[first], count);
    if (pressed >= 0) {
        SetSelectedIndex(first + pressed, true);
        m_bMoreGamesPressed = false;
    } else if (m_Touch.Pressed(&m_rcMoreGames, 1) == 0) {
        m_bMoreGamesPressed = true;
    }
    // A finger sliding across the menu takes the highlight with it, and moving onto the more games
    // button removes it from the rows.
    const int moved = m_Touch.Moved(&m_rcItems[first], count);
    if (moved >= 0) {
        SetSelectedIndex(first + moved, true);
        m_bMoreGamesPressed = false;
    } else if (m_Touch.Moved(&m_rcMoreGames, 1) == 0) {
        SetSelectedIndex(-1, true);
        m_bMoreGamesPressed = true;
    }

    if (!m_Touch.Lifted())
        return 0;
    // A row is chosen when it is both highlighted and under the lifted finger. The info item skips
    // the first test and selects itself, since RunAction finds the action through
    // m_nSelectedIndex.
    const int selected = m_nSelectedIndex >= 0 ? ActionOf(m_nSelectedIndex) : -1;
    const Point* press = m_bHasContinue ? kPressAt : kPressAtShort;
    auto liftedOn = [&](int action) { return m_Touch.LiftedIn(m_rcItems[action]); };
    int action = -1;
    if (m_bHasContinue && selected == ACTION_CONTINUE && liftedOn(ACTION_CONTINUE)) {
        action = ACTION_CONTINUE;
    } else if (selected == ACTION_NEW_GAME && liftedOn(ACTION_NEW_GAME)) {
        m_Touch.Drop();
        StartPressEffect(press[ACTION_NEW_GAME].x, press[ACTION_NEW_GAME].y, false);
        PlayMenuSound(MENU_SOUND_CONFIRM);
        // With the fresh-start flag set there is no game to lose, so the menu closes straight
        // away. Otherwise the player is asked first, and the highlight is removed so that
        // answering no leaves a plain menu.
        if (m_pGame && m_pGame->m_Setting[SETTING_FRESH_START]) {
            SetSelectedIndex(ACTION_NEW_GAME, true);
            StartClose();
        } else {
            SetSelectedIndex(-1, true);
            m_bAskNewGame = true;
        }
        return 0;
    } else if (selected == ACTION_LOAD_LEVEL && liftedOn(ACTION_LOAD_LEVEL)) {
        action = ACTION_LOAD_LEVEL;
    } else if (selected == ACTION_OPTIONS && liftedOn(ACTION_OPTIONS)) {
        action = ACTION_OPTIONS;
    } else if (liftedOn(ACTION_INFO)) {
        SetSelectedIndex(ACTION_INFO, true);
        action = ACTION_INFO;
    } else if (selected == ACTION_ONLINE && liftedOn(ACTION_ONLINE)) {
        action = ACTION_ONLINE;
    } else if (m_Touch.LiftedIn(m_rcMoreGames)) {
        m_Touch.Drop();
        PlayMenuSound(MENU_SOUND_CONFIRM);
        // Remembered separately because this button is not a row and has no action. RunAction
        // reads the flag after the closing animation.
        m_bGoMoreGames = true;
        return 1;
    } else {
        m_Touch.Drop();
        SetSelectedIndex(-1, true);
        m_bMoreGamesPressed = false;
        return 0;
    }
    m_Touch.Drop();
    // Without an effect m_bItemPressed stays false, so for this action the closing can begin on
    // the next Update.
    if (action != ACTION_ONLINE)
        StartPressEffect(press[action].x, press[action].y, false);
    PlayMenuSound(MENU_SOUND_CONFIRM);
    return 1;
}

// The order matters: the press effect is advanced first, then an open question takes the whole
// call, and last come menu input and animations. A question returns early, so rays and menu stand
// still while it takes input. The result is -1 on every path.
int CGameMenu_Main::Update()
{
    if ((m_bItemPressed || m_bButtonPressed) && m_pPressEffect) {
        m_pPressEffect->Update();
        if (MenuAnimOver(m_pPressEffect)) {
            m_bItemPressed = false;
            m_bButtonPressed = false;
        }
    }
    if (m_bAskNewGame && !m_bItemPressed) {
        const int answer = UpdateYESNO();
        // An answer of 0 means still waiting. No closes the question, while yes goes on to the
        // difficulty without playing the closing animation.
        if (answer == -1) {
            m_bAskNewGame = false;
        } else if (answer == 1) {
            m_bAskNewGame = false;
            m_nLocked = 2;
            m_bShowDiff = true;
        }
        return -1;
    }
    if (m_bShowDiff && !m_bItemPressed) {
        const int difficulty = UpdateDiff();
        if (difficulty >= 1 && difficulty <= 3)
            StartNewGame(difficulty);
        return -1;
    }
    // Comes before UpdatePadEvent, so a choice made in this call closes the menu in a later one,
    // after its press effect has ended.
    if (m_bStartClose && !m_bItemPressed) {
        StartClose();
        m_bStartClose = false;
    }
    if (UpdatePadEvent() != 0 && m_nMenuState == STATE_IDLE)
        m_bStartClose = true;
    for (ASpriteInstance* ray : m_pRays)
        if (ray)
            ray->Update();
    if (m_nMenuState == STATE_OPENING) {
        if (AdvanceMenuAnim(m_pOpenAnim))
            m_nMenuState = STATE_IDLE;
    } else if (m_nMenuState == STATE_CLOSING && m_nLocked == 0) {
        // RunAction may lead to this menu being deleted, so no member may be read or written
        // between here and the return.
        if (AdvanceMenuAnim(m_pCloseAnim))
            RunAction();
    }
    return -1;
}

// The cast gives null when the host is some other kind of session, and nothing is done then.
void CGameMenu_Main::HideTitleEffects()
{
    if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession))
        title->DeactiveEffect();
}

// Carries out the selected row's action. The result is false when the host has replaced the menu,
// and the caller must then leave the object alone.
bool CGameMenu_Main::RunAction()
{
    const int action = m_nSelectedIndex >= 0 ? ActionOf(m_nSelectedIndex) : -1;
    CAIManager* ai = m_pGame ? m_pGame->m_pAIManager : nullptr;
    switch (action) {
    case ACTION_CONTINUE:
        HideTitleEffects();
        if (m_pSession)
            m_pSession->StopGameWndSession(1);
        if (m_pGame)
            m_pGame->m_nPlayMode = 1;
        if (ai && ai->m_pActorsManager && m_pGame) {
            // Has to come before m_Current is read. The stage found there goes to the game, the
            // settings block and the object manager, which must agree on what is loaded.
            ai->m_pActorsManager->LoadStatusFromFile(0);
            // The stage of the status save's current progress snapshot.
            const int stage = ai->m_pActorsManager->m_Current[5];
            m_pGame->m_nLoadStage = stage;
            SetSettingInt(m_pGame->m_Setting, SETTING_STAGE, stage);
            if (ai->m_pGameObjectManager)
                ai->m_pGameObjectManager->m_nLoadStage = stage;
            // A level cleared before the break between the levels, the break
            // left for the title: nothing of the next level was played, so
            // it starts as the break's end starts it, a new entry.
            if (ai->m_pActorsManager->NextLevelNotEntered())
                m_pGame->m_nPlayMode = 2;
        }
        break;
    case ACTION_NEW_GAME:
        HideTitleEffects();
        if (m_pGame) {
            SetSettingInt(m_pGame->m_Setting, SETTING_STAGE, 0);
            m_pGame->SaveSetting();
            m_pGame->m_nPlayMode = 0;
        }
        // Update passes over the difficulty branch while a row's press effect still runs. The lock
        // then keeps the finished closing animation from calling RunAction a second time.
        m_nLocked = 2;
        m_bShowDiff = true;
        break;
    case ACTION_LOAD_LEVEL:
        if (m_pGame)
            m_pGame->m_nPlayMode = 2;
        if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession)) {
            // The host deletes this menu: nothing of it may be touched afterwards.
            title->EnterMenu(GAMEMENU_LOADLEVEL, GAMEMENU_NONE);
            return false;
        }
        break;
    case ACTION_OPTIONS:
        // Changes no menu here. These members ask the host to switch, and name the menu to come
        // back to.
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_OPTION;
        m_nReturnMenu = GAMEMENU_MAIN;
        break;
    case ACTION_ONLINE:
        if (m_pSession)
            m_pSession->StopGameWndSession(8);
        break;
    case ACTION_INFO:
        m_bChangeMenu = true;
        m_nNextMenu = GAMEMENU_INFO;
        m_nReturnMenu = GAMEMENU_MAIN;
        break;
    default:
        break;
    }
    // Reached with no row selected when the more games button closed the menu. Its exit code 6 is
    // one of the two that Release checks.
    if ((action == ACTION_ONLINE || action < 0) && m_bGoMoreGames) {
        if (m_pSession)
            m_pSession->StopGameWndSession(6);
        m_bGoMoreGames = false;
    }
    return true;
}

// Expects 1 to 3, which Update checks, because difficulty - 1 indexes kStartLives: answer 3 stores
// difficulty 2 and 2 lives. The block is filled completely before SaveSetting writes it.
void CGameMenu_Main::StartNewGame(int difficulty)
{
    m_bShowDiff = false;
    if (m_pGame) {
        unsigned char* block = m_pGame->m_Setting;
        SetSettingInt(block, SETTING_DIFFICULTY, difficulty - 1);
        HideTitleEffects();
        block[SETTING_FRESH_START] = 0;
        SetSettingInt(block, SETTING_STAGE, 0);
        SetSettingInt(block, SETTING_LIVES, kStartLives[difficulty - 1]);
        SetSettingInt(block, SETTING_COINS, 0);
        SetSettingInt(block, SETTING_GIFT_COUNTER, 0);
        m_pGame->SaveSetting();
        m_pGame->m_nLoadStage = 0;
        // The object manager keeps its own stage number, so it is reset together with the game's.
        if (m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_pGameObjectManager)
            m_pGame->m_pAIManager->m_pGameObjectManager->m_nLoadStage = m_pGame->m_nLoadStage;
    }
    if (m_pSession)
        m_pSession->StopGameWndSession(1);
}

// Returns 1 for yes, -1 for no and 0 while undecided. A tap is stored first and delivered after
// the button's effect: no is loop index 1, stored as 2, and comes back as -1.
int CGameMenu_Main::UpdateYESNO()
{
    if (m_nAnswer && !m_bButtonPressed) {
        const int answer = m_nAnswer == 1 ? 1 : -1;
        m_nAnswer = 0;
        return answer;
    }
    const zoz::core::rect<int> buttons[2] = { m_rcYes, m_rcNo };
    const int pressed = m_Touch.Pressed(buttons, 2);
    if (pressed == 0)
        m_nYesFont = kFontSmallSelected;
    else if (pressed == 1)
        m_nNoFont = kFontSmallSelected;
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (queue && m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            // Both fonts are set from the same position. The two rectangles do not overlap, so at
            // most one label is lit.
            m_nYesFont = Contains(m_rcYes, move->x, move->y) ? kFontSmallSelected : kFontSmall;
            m_nNoFont = Contains(m_rcNo, move->x, move->y) ? kFontSmallSelected : kFontSmall;
        }
    if (!m_Touch.Lifted())
        return 0;
    m_nYesFont = m_nNoFont = kFontSmall;
    for (int i = 0; i < 2; ++i)
        if (m_Touch.LiftedIn(buttons[i])) {
            PlayMenuSound(MENU_SOUND_CONFIRM);
            m_nAnswer = i + 1;
            // A second tap during the effect replaces the stored answer but does not restart the
            // animation.
            if (!m_bButtonPressed)
                StartPressEffect(kYesNoPressAt[i].x, kYesNoPressAt[i].y, true);
            break;
        }
    m_Touch.Drop();
    return 0;
}

// Returns the difficulty plus one, or 0 while undecided, with the same delay for the effect as
// UpdateYESNO.
int CGameMenu_Main::UpdateDiff()
{
    if (m_nAnswer && !m_bButtonPressed) {
        const int answer = m_nAnswer;
        m_nAnswer = 0;
        return answer;
    }
    const int chosen = TrackMenuDifficulty(m_Touch, m_rcDiff, m_rcBack, m_nDiffFont, m_bBackPressed,
                                           kFontSmallSelected, kFontSmallSelected, kFontSmall);
    if (chosen == MENU_DIFF_BACK) {
        // The question may have been opened after the closing animation, so going back must
        // restore the idle state and remove the lock. Otherwise the menu would stay closed.
        m_nMenuState = STATE_IDLE;
        SetSelectedIndex(-1, true);
        m_nLocked = 0;
        m_bShowDiff = false;
    } else if (chosen != MENU_DIFF_NONE) {
        m_nAnswer = chosen + 1;
        if (!m_bButtonPressed)
            StartPressEffect(kDiffPressAt[chosen].x, kDiffPressAt[chosen].y, true);
    }
    return 0;
}

// Paints from back to front: rays, the menu for its current state, an open question, then the
// press effect. Nothing is advanced here, unlike in the level chooser.
void CGameMenu_Main::Render()
{
    for (ASpriteInstance* ray : m_pRays)
        if (ray)
            ray->Draw(nullptr);
    if (m_nMenuState == STATE_OPENING) {
        if (m_pOpenAnim)
            m_pOpenAnim->Draw(nullptr);
    } else if (m_nMenuState == STATE_CLOSING) {
        // Once the closing animation is over no menu is drawn, so a difficulty question that
        // follows it stands over the rays alone.
        if (!MenuAnimOver(m_pCloseAnim))
            m_pCloseAnim->Draw(nullptr);
    } else {
        const int action = m_nSelectedIndex >= 0 ? ActionOf(m_nSelectedIndex) : -1;
        if (action >= 0) {
            // The short layout reuses frames made for the full one, so the highlights of its two
            // large rows are shifted to fit.
            int x = 0, y = 320;
            if (!m_bHasContinue && action == ACTION_NEW_GAME) {
                x = 7;
                y = 328;
            } else if (!m_bHasContinue && action == ACTION_LOAD_LEVEL) {
                x = 7;
                y = 296;
            }
            // Without the continue item, new game takes the first row's highlight.
            const int frame = !m_bHasContinue && action == ACTION_NEW_GAME ? kHighlight[0] : kHighlight[action];
            PaintMenuFrame(m_pSubSprite, frame, x, y);
        }
        PaintMenuFrame(m_pSubSprite, m_bHasContinue ? 0 : 31, 0, 320);
        RenderMenuItem();
        PaintMenuFrame(m_pSubSprite, 120, 350, 287);
        if (m_bMoreGamesPressed)
            PaintMenuFrame(m_pSubSprite, 106, 0, 320);
        // The language number serves directly as the frame number, with frame 0 when there is no
        // string manager.
        PaintMenuFrame(m_pMoreGameSprite, m_pStringManager ? m_pStringManager->m_nLanguage : 0, 478, 3);
    }
    // Same condition as in Update, so the question appears when it begins to take input.
    if (m_bAskNewGame && !m_bItemPressed) {
        DrawMenuShade(210);
        if (m_pStringManager) {
            m_pStringManager->DrawPage(kFontPage, 1125, 240, 90, ASprite::ANCHOR_HCENTER, 400);
        }
        PaintMenuFrame(m_pSubSprite, 46, -260, 220);
        PaintMenuFrame(m_pSubSprite, 46, -90, 220);
        if (m_pStringManager) {
            const int anchor = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER;
            m_pStringManager->DrawString(m_nYesFont, 1116, 160, 202, anchor);
            m_pStringManager->DrawString(m_nNoFont, 1117, 330, 202, anchor);
        }
    }
    if (m_bShowDiff) {
        // The page waits for the row's effect. That effect is drawn here because the return skips
        // the drawing at the end.
        if (m_bItemPressed) {
            if (m_pPressEffect)
                m_pPressEffect->Draw(nullptr);
            return;
        }
        DrawMenuShade(192);
        if (m_pStringManager)
            m_pStringManager->DrawPage(kFontPage, 1071, 240, 90, ASprite::ANCHOR_HCENTER, 400);
        PaintMenuFrame(m_pSubSprite, m_bBackPressed ? 70 : 69, 0, 310);
        const int buttonX[3] = { -320, -180, -40 };
        const int labelX[3] = { 103, 243, 383 };
        for (int i = 0; i < 3; ++i) {
            PaintMenuFrame(m_pSubSprite, 133, buttonX[i], 220);
            // Label i belongs to difficulty i, the same order as m_rcDiff and m_nDiffFont, so the
            // three must be kept in step.
            if (m_pStringManager)
                m_pStringManager->DrawString(m_nDiffFont[i], 1064 + i, labelX[i], 202,
                                             ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER);
        }
    }
    if ((m_bItemPressed || m_bButtonPressed) && m_pPressEffect)
        m_pPressEffect->Draw(nullptr);
}
