/*
 * Offers sound, language and, in a stage, controls, and goes back to the pause menu when its
 * closing slide ends. Render calls Update, which takes input only while the menu is held, and
 * UpdateVoice gets all of it while the sound overlay is open. m_nSelectedIndex ties the two sides
 * together: it decides which panel is drawn on the right and which panel's cells react. Scheme and
 * language choices go into the game's settings at once. Both closing and opening the customize
 * screen replace this menu, so a nonzero result from Update stops Render.
 */
#include "CGameMenu_InGameOption.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CGameMenu_Option.h"
#include "CGameMiniGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "SettingBlock.h"
#include "StringManager.h"

namespace {

const int kFontNormal = 4;
const int kFontHighlighted = 2;
/// Top and bottom of the four rows of language cells.
const int kCellTop[4] = { 63, 113, 163, 214 };
const int kCellBottom[4] = { 112, 162, 213, 364 };
/// The flag frame of the language sprite drawn in cell 0-7.
const int kCellFlag[8] = { 0, 3, 2, 1, 4, 6, 5, 7 };
const int kCellPressedY[4] = { 38, 90, 139, 194 };

PellixSoundManager* MusicPlayer() { return PellixSoundManager::GetInstance(); }

} // namespace

CGameMenu_InGameOption::CGameMenu_InGameOption(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pStringManager(nullptr)
    , m_pMenu1(nullptr)
    , m_pLanguageSprite(nullptr)
    , m_pHud1(nullptr)
    , m_pOpenClose(nullptr)
    , m_nSchemeHighlighted(-1)
    , m_nState(IGM_OPENING)
    , m_bBackHighlighted(false)
    , m_nSchemeFont{}
    , m_nItemFont{}
    , m_nCellPressed(-1)
    , m_bSoundOpen(false)
    , m_bOkHighlighted(false)
    , m_bPlayerPausedHere(false)
{
}

// Release leaves m_pOpenClose alone, unlike the pause menu's, so the destructor has to delete it.
CGameMenu_InGameOption::~CGameMenu_InGameOption()
{
    Release();
    delete m_pOpenClose;
}

bool CGameMenu_InGameOption::InMiniGame() const { return m_pGame && m_pGame->m_nState == GAMESTATE_MINIGAME; }

void CGameMenu_InGameOption::Initialize()
{
    InitRect();
    if (m_pGame) {
        m_pStringManager = m_pGame->m_pStringManager;
        m_pMenu1 = m_pGame->GetSprite(8);
        m_pLanguageSprite = m_pGame->GetSprite(16);
        m_pHud1 = m_pGame->GetSprite(14);
    }
    if (m_pMenu1)
        m_pMenu1->NearestImage();
    // Frees the instance of an earlier Initialize. The new one must exist before EnterState, which
    // sets the slide animation on it.
    delete m_pOpenClose;
    m_pOpenClose = GAME_NEW ASpriteInstance(m_pMenu1);
    EnterState(IGM_OPENING);
    for (int& font : m_nItemFont)
        font = kFontNormal;
    for (int& font : m_nSchemeFont)
        font = kFontNormal;
}

// The layout depends on the game state at the time of the call. In a mini-game the language item
// moves up to second place and the controls item gets a rect of -1 values.
void CGameMenu_InGameOption::InitRect()
{
    const bool mini = InMiniGame();
    if (mini) {
        m_rcItems[ITEM_SOUND] = { 0, 62, 226, 99 };
        m_rcItems[ITEM_CONTROLS] = { -1, -1, -1, -1 }; // none
        m_rcItems[ITEM_LANGUAGE] = { 0, 100, 226, 133 };
    } else {
        m_rcItems[ITEM_SOUND] = { 0, 62, 226, 97 };
        m_rcItems[ITEM_CONTROLS] = { 0, 98, 226, 132 };
        m_rcItems[ITEM_LANGUAGE] = { 0, 133, 226, 165 };
    }
    m_rcBack = { 0, 280, 62, 320 };
    m_rcScheme[0] = { 263, 59, 442, 98 };
    m_rcScheme[1] = { 263, 99, 442, 130 };
    m_rcScheme[2] = { 263, 131, 442, 165 };
    // Cells run down the left column and then the right: cell 5 is row 1 on the right, from (330,
    // 113) to (420, 162). RenderMenu places the flags with the same split, so the two must change
    // together.
    for (int k = 0; k < LANGUAGE_CELLS; ++k) {
        const int row = k % 4;
        m_rcCells[k] = k < 4 ? zoz::core::rect<int>(245, kCellTop[row], 329, kCellBottom[row])
                             : zoz::core::rect<int>(330, kCellTop[row], 420, kCellBottom[row]);
    }
    m_rcOk = { 377, 270, 480, 320 };
    ReadSliderValues(m_pGame);
    PlaceKnobs();
}

void CGameMenu_InGameOption::Release() { CGameMenuBase::Release(); }

// One instance plays both slides, with animations 15 and 16 in a stage and 28 and 29 in a
// mini-game. Closed asks the host for its pause menu, and sets m_bExit if the session is neither
// host.
void CGameMenu_InGameOption::EnterState(IGM_STATE state)
{
    m_nState = state;
    const bool mini = InMiniGame();
    if (state == IGM_OPENING || state == IGM_CLOSING) {
        if (m_pOpenClose) {
            m_pOpenClose->SetAnim(state == IGM_OPENING ? (mini ? 28 : 15) : (mini ? 29 : 16), 0);
            m_pOpenClose->SetPosition(0, 320);
        }
    } else if (state == IGM_CLOSED) {
        // Either host deletes this menu: nothing of it may be touched afterwards.
        if (CGameMiniGame* host = dynamic_cast<CGameMiniGame*>(m_pSession))
            host->EnterGameMenu(GAMEMENU_MINIGAME_INGAME, 0);
        else if (CGamePlay* host = dynamic_cast<CGamePlay*>(m_pSession))
            host->EnterGameMenu(GAMEMENU_INGAME, 0);
        else
            m_bExit = true;
    }
}

// Returns 0 while the menu lives on and -1 once it may have been replaced. After
// EnterState(IGM_CLOSED) no member is read, because the object may already be deleted.
int CGameMenu_InGameOption::Update()
{
    switch (m_nState) {
    case IGM_OPENING:
        if (AdvanceMenuAnim(m_pOpenClose))
            EnterState(IGM_HOLDING);
        return 0;
    case IGM_HOLDING:
        return UpdatePadEvent();
    case IGM_CLOSING:
        if (AdvanceMenuAnim(m_pOpenClose)) {
            EnterState(IGM_CLOSED);
            return -1;
        }
        return 0;
    default:
        return 0;
    }
}

void CGameMenu_InGameOption::HighlightItem(int item)
{
    for (int i = 0; i < ITEM_COUNT; ++i)
        m_nItemFont[i] = i == item ? kFontHighlighted : kFontNormal;
    m_nSelectedIndex = item;
}

// The highlighted row is kept apart from the stored scheme, since row 2 can be highlighted but is
// a way to another screen and not a scheme.
void CGameMenu_InGameOption::HighlightScheme(int row)
{
    for (int i = 0; i < SCHEME_ROWS; ++i)
        m_nSchemeFont[i] = i == row ? kFontHighlighted : kFontNormal;
    m_nSchemeHighlighted = row;
}

// Changes the setting only. The pad of a running stage keeps its layout until UpdatePadEvent sets
// m_nLayout on the lift.
void CGameMenu_InGameOption::SetScheme(int scheme)
{
    if (m_pGame)
        SetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT, scheme);
}

// Handles the sound overlay until OK is released, the only way out of it; the items and the back
// button do not react meanwhile.
int CGameMenu_InGameOption::UpdateVoice()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    if (m_Touch.Pressed(&m_rcOk, 1) == 0)
        m_bOkHighlighted = true;
    StartSliderDrag(m_Touch, queue);
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            m_bOkHighlighted = MenuRectContains(m_rcOk, move->x, move->y);
            // In a paused stage the music stays as the overlay left it.
            DragSliders(m_pGame, move->x, false);
        }
    if (!m_Touch.Lifted())
        return 0;
    // Undoes what opening the overlay did: the music is paused again, m_bResumeMusic is cleared
    // and an interrupted player goes on.
    if (m_bOkHighlighted && m_Touch.LiftedIn(m_rcOk)) {
        m_Touch.Drop();
        m_bOkHighlighted = false;
        m_bSoundOpen = false;
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PauseCurMusic(0.0f);
        m_bResumeMusic = false;
        PlayMenuSound(MENU_SOUND_CONFIRM);
        // Only a player that was running when the overlay opened is started again; one that was
        // silent stays silent.
        if (m_bPlayerPausedHere) {
            if (PellixSoundManager* player = MusicPlayer())
                player->Ipod_Play();
            m_bPlayerPausedHere = false;
        }
        return 0;
    }
    // A lift anywhere but on OK ends the slider drags, even one far from the sliders.
    EndSliderDrags(m_pGame);
    m_bOkHighlighted = false;
    m_Touch.Drop();
    return 0;
}

// Highlights follow the press and the move, while most actions wait for the lift; rows 0 and 1 of
// the controls panel store their scheme on touch. Returns -1 only when the customize screen has
// replaced this menu, otherwise 0.
int CGameMenu_InGameOption::UpdatePadEvent()
{
    if (m_bSoundOpen)
        return UpdateVoice();
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    const bool mini = InMiniGame();

    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackHighlighted = true;
    const CMouseEventManager::TouchEvent* move = m_Touch.HasTouch() ? queue->isMoved(m_Touch.m_pTouch) : nullptr;
    if (move)
        m_bBackHighlighted = MenuRectContains(m_rcBack, move->x, move->y);

    // The first item touched wins. Items that HasItem rejects are passed over here and again on
    // the lift.
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (!HasItem(i))
            continue;
        if (m_Touch.Pressed(&m_rcItems[i], 1) == 0 || m_Touch.Moved(&m_rcItems[i], 1) == 0) {
            HighlightItem(i);
            break;
        }
    }
    if (!mini && m_nSelectedIndex == ITEM_CONTROLS) {
        int row = m_Touch.Pressed(m_rcScheme, SCHEME_ROWS);
        if (row < 0)
            row = m_Touch.Moved(m_rcScheme, SCHEME_ROWS);
        if (row >= 0) {
            HighlightScheme(row);
            // Stored on touch, so the picture in RenderMenu, which reads the setting, changes
            // under the finger. Row 2 stores nothing.
            if (row < 2)
                SetScheme(row);
        }
    } else if (m_nSelectedIndex == ITEM_LANGUAGE) {
        int cell = m_Touch.Pressed(m_rcCells, LANGUAGE_CELLS);
        if (cell < 0)
            cell = m_Touch.Moved(m_rcCells, LANGUAGE_CELLS);
        // Sliding off all cells leaves the last one marked until the lift clears it.
        if (cell >= 0)
            m_nCellPressed = cell;
    }

    if (!m_Touch.Lifted())
        return 0;

    if (m_bBackHighlighted && m_Touch.LiftedIn(m_rcBack)) {
        m_bBackHighlighted = false;
        m_Touch.Drop();
        PlayMenuSound(MENU_SOUND_BACK);
        EnterState(IGM_CLOSING);
        return 0;
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (!HasItem(i) || !m_Touch.LiftedIn(m_rcItems[i]))
            continue;
        PlayMenuSound(MENU_SOUND_CONFIRM);
        HighlightItem(i);
        if (i == ITEM_SOUND) {
            m_bSoundOpen = true;
            // Music is resumed for as long as the overlay is open. A player found running is
            // paused, and m_bPlayerPausedHere remembers to start it again on OK.
            m_bResumeMusic = true;
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->ResumeCurMusic(0.0f);
            PellixSoundManager* player = MusicPlayer();
            if (player && player->Ipod_IsPlaying()) {
                player->Ipod_Pause();
                m_bPlayerPausedHere = true;
            }
        } else if (i == ITEM_CONTROLS) {
            // A stored value other than 1 highlights row 0, in line with the picture RenderMenu
            // chooses.
            HighlightScheme(m_pGame && GetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT) == 1 ? 1 : 0);
        }
        break;
    }
    // A lift on the controls item also gets here, but it cannot hit a row: the items end at x 226
    // and the rows start at 263. The language cells, from 245, are clear of the items in the same
    // way.
    if (!mini && m_nSelectedIndex == ITEM_CONTROLS) {
        for (int row = 0; row < 2; ++row)
            if (m_Touch.LiftedIn(m_rcScheme[row])) {
                SetScheme(row);
                // Brings the pad of the running stage into line with the setting just stored.
                if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession))
                    if (play->m_pGamePad)
                        play->m_pGamePad->m_nLayout = row;
                PlayMenuSound(MENU_SOUND_CONFIRM);
            }
        if (m_Touch.LiftedIn(m_rcScheme[2])) {
            PlayMenuSound(MENU_SOUND_CONFIRM);
            if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession)) {
                // The stage deletes this menu: nothing of it may be touched afterwards.
                play->EnterGameMenu(GAMEMENU_CUSTOMIZE, 0);
                // Leaves without dropping the touch, because m_Touch is gone together with the
                // menu.
                return -1;
            }
        }
    }
    if (m_nSelectedIndex == ITEM_LANGUAGE) {
        m_nCellPressed = -1;
        for (int k = 0; k < LANGUAGE_CELLS; ++k)
            if (m_Touch.LiftedIn(m_rcCells[k])) {
                // LANGUAGE turns the cell number into the language id. The id goes to the string
                // manager, which refreshes its packs, and to the settings, which are saved at
                // once.
                const int language = LANGUAGE[k];
                if (m_pStringManager) {
                    m_pStringManager->m_nLanguage = language;
                    m_pStringManager->RefreshPacks(language);
                }
                if (m_pGame) {
                    SetSettingInt(m_pGame->m_Setting, SETTING_LANGUAGE, language);
                    m_pGame->SaveSetting();
                }
                PlayMenuSound(MENU_SOUND_CONFIRM);
                break;
            }
    }
    m_Touch.Drop();
    return 0;
}

void CGameMenu_InGameOption::Render()
{
    // Drawn ahead of Update, since after a nonzero result this menu may no longer exist.
    DrawMenuShade(100);
    if (Update() != 0)
        return;
    if (m_nState == IGM_OPENING || m_nState == IGM_CLOSING) {
        if (m_pOpenClose)
            m_pOpenClose->Draw(nullptr);
    } else if (m_nState == IGM_HOLDING) {
        RenderMenu();
    }
}

void CGameMenu_InGameOption::RenderMenu()
{
    const bool mini = InMiniGame();
    // In a stage the frame follows the index. A mini-game has no controls item, so its frames are
    // picked one by one, with 112 when neither item is selected.
    if (!mini)
        PaintMenuFrame(m_pMenu1, 84 + m_nSelectedIndex, 0, 320);
    else
        PaintMenuFrame(m_pMenu1, m_nSelectedIndex == ITEM_SOUND ? 113 : m_nSelectedIndex == ITEM_LANGUAGE ? 114 : 112,
                       0, 320);
    if (!mini && m_nSelectedIndex == ITEM_CONTROLS) {
        PaintMenuFrame(m_pMenu1, 66, 0, 290);
        if (m_nSchemeHighlighted >= 0)
            PaintMenuFrame(m_pMenu1, 11 + m_nSchemeHighlighted, 0, 290);
        if (m_pStringManager) {
            m_pStringManager->DrawString(m_nSchemeFont[0], 1113, 357, 91, ASprite::ANCHOR_HCENTER);
            m_pStringManager->DrawString(m_nSchemeFont[1], 1114, 357, 122, ASprite::ANCHOR_HCENTER);
            m_pStringManager->DrawString(m_nSchemeFont[2], 1111, 357, 157, ASprite::ANCHOR_HCENTER);
        }
        // Shows the stored layout and not the highlighted row, so the picture stays as it is while
        // row 2 is highlighted.
        if (m_pGame && GetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT) == 1) {
            PaintMenuFrame(m_pHud1, 0, 290, 320);
            PaintMenuFrame(m_pHud1, 1, 310, 292);
        } else {
            PaintMenuFrame(m_pHud1, 52, 295, 300);
        }
    }
    if (m_nSelectedIndex == ITEM_LANGUAGE) {
        if (m_nCellPressed >= 0)
            PaintMenuFrame(m_pHud1, 93, m_nCellPressed < 4 ? 229 : 330, kCellPressedY[m_nCellPressed % 4]);
        // Flag frames are not in cell order: cell 6 draws frame 5 at x 350, y 70 + 50 * 2 = 170.
        for (int k = 0; k < LANGUAGE_CELLS; ++k)
            PaintMenuFrame(m_pLanguageSprite, kCellFlag[k], k < 4 ? 250 : 350, 70 + 50 * (k % 4));
    }
    PaintMenuFrame(m_pMenu1, m_bBackHighlighted ? 70 : 69, 0, 320);
    RenderString();
    if (m_bSoundOpen) {
        // A second shade dims the menu, which takes no input while the overlay is open.
        DrawMenuShade(172);
        RenderVoice();
    }
}

// In a mini-game the language label stands at y 125, where a stage has the controls label, to
// match the rects from InitRect.
void CGameMenu_InGameOption::RenderString()
{
    if (!m_pStringManager)
        return;
    m_pStringManager->DrawString(m_nItemFont[ITEM_SOUND], 1072, 110, 90, ASprite::ANCHOR_HCENTER);
    if (InMiniGame()) {
        m_pStringManager->DrawString(m_nItemFont[ITEM_LANGUAGE], 1082, 110, 125, ASprite::ANCHOR_HCENTER);
    } else {
        m_pStringManager->DrawString(m_nItemFont[ITEM_CONTROLS], 1073, 110, 125, ASprite::ANCHOR_HCENTER);
        m_pStringManager->DrawString(m_nItemFont[ITEM_LANGUAGE], 1082, 110, 160, ASprite::ANCHOR_HCENTER);
    }
}

void CGameMenu_InGameOption::RenderVoice()
{
    const int barY[SLIDER_COUNT] = { 100, 180, 260 };
    const int labels[SLIDER_COUNT] = { 1101, 1103, 1102 };
    const int labelY[SLIDER_COUNT] = { 94, 174, 254 };
    for (int s = 0; s < SLIDER_COUNT; ++s) {
        PaintMenuFrame(m_pMenu1, 34, 45, barY[s]);
        // The knob's x is the slider value plus 210: a value of 0 puts it at 210, a value of 50 at
        // 260.
        PaintMenuFrame(m_pMenu1, 35, 210 + m_nSliderValue[s], barY[s] + 5);
        if (m_pStringManager)
            m_pStringManager->DrawString(4, labels[s], 41, labelY[s], ASprite::ANCHOR_VCENTER | 4);
    }
    PaintMenuFrame(m_pMenu1, 46, 10, 335);
    if (m_pStringManager)
        m_pStringManager->DrawString(m_bOkHighlighted ? 8 : 7, 1104, 430, 317,
                                     ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER);
}
