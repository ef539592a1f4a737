/*
 * Runs the options screen: four items on the left, with m_nSelectedIndex deciding which panel is
 * drawn and which extra regions react. Presses and drags change the highlights and the selection,
 * while most actions wait for the finger to lift. The sound panel is a layer on top that takes all
 * input until its OK button closes it. Control layout and language go straight into the game's
 * settings. Render draws first and polls the touches afterwards if no Update came before it,
 * because handling a touch can destroy the menu.
 */
#include "CGameMenu_Option.h"

#include "ASprite.h"
#include "CGame.h"
#include "CGameSelect.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "PellixSoundManager.h"
#include "SettingBlock.h"
#include "StringManager.h"

// Both tables are read with the same list position, one for the picture and one for the language
// it selects, so their entries must be reordered together. Position 0 shows module 4 and selects
// language 0.
const int LANGUAGE_SPRITE_ID[8] = { 4, 3, 2, 1, 0, 6, 5, 7 };
const int LANGUAGE[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };

namespace {

const int kFontNormal = 4;
const int kFontHighlighted = 2;
const int kSoundBrowse = 287;

bool Contains(const zoz::core::rect<int>& r, int x, int y) { return MenuRectContains(r, x, y); }

PellixSoundManager* MusicPlayer() { return PellixSoundManager::GetInstance(); }

} // namespace

CGameMenu_Option::CGameMenu_Option(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pMenuSprite1(nullptr)
    , m_pLanguageSprite(nullptr)
    , m_pHudSprite(nullptr)
    , m_pStringManager(nullptr)
    , m_nItemFont{}
    , m_nSchemeFont{}
    , m_bBackHighlighted(false)
    , m_nSchemeHighlighted(-1)
    , m_nLanguageTop(0)
    , m_nArrowPressed(0)
    , m_nRowPressed(-1)
    , m_bSoundOpen(false)
    , m_bOkHighlighted(false)
    , m_bPlayerPausedHere(false)
    , m_bUpdated(false)
{
}

CGameMenu_Option::~CGameMenu_Option() { Release(); }

void CGameMenu_Option::Initialize()
{
    if (m_pGame) {
        ReadSliderValues(m_pGame);
        m_pMenuSprite1 = m_pGame->GetSprite(8);
        m_pLanguageSprite = m_pGame->GetSprite(16);
        m_pHudSprite = m_pGame->GetSprite(14);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    for (int& font : m_nItemFont)
        font = kFontNormal;
    for (int& font : m_nSchemeFont)
        font = kFontNormal;
    InitRect();
}

void CGameMenu_Option::InitRect()
{
    m_rcItems[0] = { 0, 64, 226, 99 };
    m_rcItems[1] = { 0, 100, 226, 133 };
    m_rcItems[2] = { 0, 134, 226, 166 };
    m_rcItems[3] = { 0, 173, 226, 201 };
    m_rcBack = { 0, 271, 64, 313 };
    m_rcScheme[0] = { 263, 89, 442, 128 };
    m_rcScheme[1] = { 263, 129, 442, 160 };
    m_rcUp = { 273, 8, 368, 61 };
    // Four rows of 53 fill the space between the arrows: row 0 starts at 61 where the up arrow
    // ends, and row 3 ends at 273 where the down arrow begins.
    for (int r = 0; r < 4; ++r)
        m_rcLanguageRows[r] = { 273, 61 + 53 * r, 368, 114 + 53 * r };
    m_rcDown = { 273, 273, 368, 326 };
    m_rcOk = { 377, 270, 480, 320 };
    PlaceKnobs();
}

void CGameMenu_Option::Release() { CGameMenuBase::Release(); }

// The flag is set before the touches are handled, since the menu may no longer exist when
// UpdatePadEvent returns.
int CGameMenu_Option::Update()
{
    m_bUpdated = true;
    return UpdatePadEvent();
}

// Fonts and selection change together, so the highlighted label matches the open panel. This
// happens on the press already, not on the lift.
void CGameMenu_Option::HighlightItem(int item)
{
    for (int i = 0; i < ITEM_COUNT; ++i)
        m_nItemFont[i] = i == item ? kFontHighlighted : kFontNormal;
    m_nSelectedIndex = item;
}

void CGameMenu_Option::HighlightScheme(int scheme)
{
    for (int i = 0; i < 2; ++i)
        m_nSchemeFont[i] = i == scheme ? kFontHighlighted : kFontNormal;
    m_nSchemeHighlighted = scheme;
}

// Input of the sound panel. Returns 1 when OK closes it and 0 otherwise, also while a slider is
// being dragged.
int CGameMenu_Option::UpdateSound()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;
    if (m_Touch.Pressed(&m_rcOk, 1) == 0)
        m_bOkHighlighted = true;
    StartSliderDrag(m_Touch, queue);
    if (m_Touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_Touch.m_pTouch)) {
            m_bOkHighlighted = Contains(m_rcOk, move->x, move->y);
            DragSliders(m_pGame, move->x, true);
        }
    if (!m_Touch.Lifted())
        return 0;
    // OK needs the finger to be on the button both at its last move and at the lift; sliding off
    // first cancels it.
    if (m_bOkHighlighted && m_Touch.LiftedIn(m_rcOk)) {
        m_Touch.Drop();
        m_bOkHighlighted = false;
        PlayMenuSound(MENU_SOUND_CONFIRM);
        m_bSoundOpen = false;
        // The player resumes only if opening this panel paused it, so music that was already
        // stopped stays stopped.
        if (m_bPlayerPausedHere) {
            if (PellixSoundManager* player = MusicPlayer())
                player->Ipod_Play();
            m_bPlayerPausedHere = false;
        }
        return 1;
    }
    // Any other lift finishes the slider drags and leaves the panel open.
    EndSliderDrags(m_pGame);
    m_bOkHighlighted = false;
    m_Touch.Drop();
    return 0;
}

int CGameMenu_Option::UpdatePadEvent()
{
    if (m_bSoundOpen)
        return UpdateSound();
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;

    // Presses and drags into the items and the back button.
    int item = m_Touch.Pressed(m_rcItems, ITEM_COUNT);
    // A finger already down can also slide onto an item, so the selection follows it along the
    // list.
    if (item < 0)
        item = m_Touch.Moved(m_rcItems, ITEM_COUNT);
    if (item >= 0)
        HighlightItem(item);
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackHighlighted = true;
    // Stays null without a tracked finger, which keeps the highlights below as they are.
    const CMouseEventManager::TouchEvent* move = m_Touch.HasTouch() ? queue->isMoved(m_Touch.m_pTouch) : nullptr;
    if (move)
        m_bBackHighlighted = Contains(m_rcBack, move->x, move->y);

    if (m_nSelectedIndex == ITEM_CONTROLS) {
        int scheme = m_Touch.Pressed(m_rcScheme, 2);
        if (scheme < 0) {
            // A temporary touch object does the drag test, so m_Touch keeps its own state for the
            // lift handling below.
            CMenuTouch drag;
            scheme = drag.Moved(m_rcScheme, 2);
        }
        // The layout is stored as soon as a scheme is touched, which makes the picture in Render
        // follow the finger.
        if (scheme >= 0) {
            if (m_pGame)
                SetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT, scheme);
            HighlightScheme(scheme);
        }
    } else if (m_nSelectedIndex == ITEM_LANGUAGE) {
        if (m_Touch.Pressed(&m_rcUp, 1) == 0)
            m_nArrowPressed = 1;
        else if (m_Touch.Pressed(&m_rcDown, 1) == 0)
            m_nArrowPressed = 2;
        const int row = m_Touch.Pressed(m_rcLanguageRows, 4);
        if (row >= 0)
            m_nRowPressed = row;
        // The marks are rebuilt from the finger's position, so leaving an arrow or row clears its
        // mark.
        if (move) {
            m_nArrowPressed = Contains(m_rcUp, move->x, move->y) ? 1 : Contains(m_rcDown, move->x, move->y) ? 2 : 0;
            m_nRowPressed = -1;
            for (int r = 0; r < 4; ++r)
                if (Contains(m_rcLanguageRows[r], move->x, move->y))
                    m_nRowPressed = r;
        }
    }

    // Everything below runs on a lift. Each path drops the touch before it returns, so that the
    // next press starts afresh.
    if (!m_Touch.Lifted())
        return 0;

    switch (m_nSelectedIndex) {
    case ITEM_MINIGAMES:
        // The touch and the sound are dealt with before EnterMenu, because no member may be used
        // after it.
        m_Touch.Drop();
        PlayMenuSound(MENU_SOUND_CONFIRM);
        if (CGameSelect* title = dynamic_cast<CGameSelect*>(m_pSession)) {
            // The host deletes this menu: nothing of it may be touched afterwards.
            title->EnterMenu(GAMEMENU_MINIGAME, GAMEMENU_NONE);
        }
        return 1;
    case ITEM_SOUND:
        if (m_Touch.LiftedIn(m_rcItems[ITEM_SOUND])) {
            m_Touch.Drop();
            PlayMenuSound(MENU_SOUND_CONFIRM);
            m_bSoundOpen = true;
            PellixSoundManager* player = MusicPlayer();
            // The player is paused while the panel is open, and the flag remembers that it was
            // this menu that did so.
            if (player && player->Ipod_IsPlaying()) {
                player->Ipod_Pause();
                m_bPlayerPausedHere = true;
            }
            PlayMenuSound(MENU_SOUND_CONFIRM);
            return 1;
        }
        break;
    case ITEM_CONTROLS:
        if (m_Touch.LiftedIn(m_rcItems[ITEM_CONTROLS])) {
            // Shows the stored layout as highlighted; any nonzero value counts as scheme 1.
            HighlightScheme(m_pGame && GetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT) ? 1 : 0);
            PlayMenuSound(MENU_SOUND_CONFIRM);
        }
        for (int s = 0; s < 2; ++s)
            if (m_Touch.LiftedIn(m_rcScheme[s])) {
                if (m_pGame)
                    SetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT, s);
                HighlightScheme(s);
                PlayMenuSound(MENU_SOUND_CONFIRM);
                m_Touch.Drop();
                return 1;
            }
        break;
    case ITEM_LANGUAGE:
        // A lift clears both marks wherever it lands, otherwise an arrow or row would stay lit.
        m_nArrowPressed = 0;
        m_nRowPressed = -1;
        if (m_Touch.LiftedIn(m_rcItems[ITEM_LANGUAGE]))
            PlayMenuSound(MENU_SOUND_CONFIRM);
        if (m_Touch.LiftedIn(m_rcUp)) {
            m_Touch.Drop();
            // Adding 7 modulo 8 steps back by one without going negative: from 0 the top becomes
            // 7, and the rows show positions 7, 0, 1 and 2.
            m_nLanguageTop = (m_nLanguageTop + 7) % 8;
            PlayMenuSound(kSoundBrowse);
            return 1;
        }
        if (m_Touch.LiftedIn(m_rcDown)) {
            m_Touch.Drop();
            m_nLanguageTop = (m_nLanguageTop + 1) % 8;
            PlayMenuSound(kSoundBrowse);
            return 1;
        }
        for (int r = 0; r < 4; ++r)
            if (m_Touch.LiftedIn(m_rcLanguageRows[r])) {
                m_Touch.Drop();
                // The visible row is turned into a position in the circular list: with the top at
                // 6, row 3 is position 9 % 8 = 1.
                const int language = LANGUAGE[(m_nLanguageTop + r) % 8];
                // The string packs are refreshed along with the language number so that the labels
                // change at once, and saving the settings keeps the choice.
                if (m_pStringManager) {
                    m_pStringManager->m_nLanguage = language;
                    m_pStringManager->RefreshPacks(language);
                }
                if (m_pGame) {
                    SetSettingInt(m_pGame->m_Setting, SETTING_LANGUAGE, language);
                    m_pGame->SaveSetting();
                }
                PlayMenuSound(MENU_SOUND_CONFIRM);
                return 1;
            }
        break;
    default:
        break;
    }
    // Reached when the selected item's own case did not already use the lift.
    if (m_bBackHighlighted && m_Touch.LiftedIn(m_rcBack)) {
        m_Touch.Drop();
        m_bBackHighlighted = false;
        PlayMenuSound(MENU_SOUND_BACK);
        // The title is asked to switch to the main menu; any other session gets the exit flag
        // instead.
        if (dynamic_cast<CGameSelect*>(m_pSession)) {
            m_bChangeMenu = true;
            m_nNextMenu = GAMEMENU_MAIN;
        } else {
            // Opened by a stage: back closes the options and play resumes.
            m_bExit = true;
        }
        return 1;
    }
    // The highlighted scheme is -1 until one has been chosen, so it must be checked before it is
    // used as an index.
    if (m_nSchemeHighlighted >= 0 && m_Touch.LiftedIn(m_rcScheme[m_nSchemeHighlighted])) {
        m_Touch.Drop();
        return 1;
    }
    m_Touch.Drop();
    return 0;
}

void CGameMenu_Option::Render()
{
    ASprite* menu = m_pMenuSprite1;
    PaintMenuFrame(menu, 4 + m_nSelectedIndex, 0, 320);
    if (m_nSelectedIndex == ITEM_CONTROLS) {
        PaintMenuFrame(menu, 67, 0, 320);
        if (m_nSchemeHighlighted == 0 || m_nSchemeHighlighted == 1)
            PaintMenuFrame(menu, 11 + m_nSchemeHighlighted, 0, 320);
        if (m_pStringManager) {
            m_pStringManager->DrawString(m_nSchemeFont[0], 1113, 357, 121, ASprite::ANCHOR_HCENTER);
            m_pStringManager->DrawString(m_nSchemeFont[1], 1114, 357, 152, ASprite::ANCHOR_HCENTER);
        }
        // Previews the control layout: value 1 draws two separate HUD frames, any other value a
        // single one.
        if (m_pGame && GetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT) == 1) {
            PaintMenuFrame(m_pHudSprite, 0, 295, 300);
            PaintMenuFrame(m_pHudSprite, 1, 315, 272);
        } else {
            PaintMenuFrame(m_pHudSprite, 52, 300, 280);
        }
    } else if (m_nSelectedIndex == ITEM_LANGUAGE) {
        PaintMenuFrame(menu, 43, 270, 320);
        if (m_nRowPressed >= 0)
            PaintMenuFrame(m_pHudSprite, 93, 275, 38 + 53 * m_nRowPressed);
        for (int r = 0; r < 4; ++r)
            if (m_pLanguageSprite)
                m_pLanguageSprite->PaintModule(LANGUAGE_SPRITE_ID[(m_nLanguageTop + r) % 8], 296, 68 + 53 * r, 0, 0,
                                               100, 100, 255, nullptr);
        PaintMenuFrame(menu, m_nArrowPressed == 1 ? 45 : 44, 307, 17);
        // The down arrow is the up arrow's frame flipped vertically. It is painted module by
        // module because the flip flag is passed to PaintFModule.
        if (menu) {
            const int frame = m_nArrowPressed == 2 ? 45 : 44;
            for (int i = 0; i < menu->GetFModuleCount(frame); ++i)
                menu->PaintFModule(frame, i, 311, 317, ASprite::FLAG_FLIP_Y, 0, 0, 255, 0, 100, 100, nullptr);
        }
    }
    if (m_pStringManager) {
        const int anchor = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER;
        const int labels[ITEM_COUNT] = { 1070, 1072, 1073, 1082 };
        const int ys[ITEM_COUNT] = { 102, 137, 172, 205 };
        for (int i = 0; i < ITEM_COUNT; ++i)
            m_pStringManager->DrawString(m_nItemFont[i], labels[i], 110, ys[i], anchor);
    }
    PaintMenuFrame(menu, m_bBackHighlighted ? 70 : 69, 0, 320);
    if (m_pStringManager)
        m_pStringManager->DrawString(0, 1035, 5, 20, 4);
    // Drawn after the rest of the menu, so that the shade dims it and the panel lies on top.
    if (m_bSoundOpen) {
        DrawMenuShade(172);
        // Positions, labels and m_nSliderValue share the slider index, so the three must keep one
        // order. The label ids are deliberately not consecutive: the middle bar uses 1103.
        const int barY[SLIDER_COUNT] = { 100, 180, 260 };
        const int labels[SLIDER_COUNT] = { 1101, 1103, 1102 };
        for (int s = 0; s < SLIDER_COUNT; ++s) {
            PaintMenuFrame(menu, 34, 45, barY[s]);
            // A value of 0 puts the knob at 213, and each unit moves it one to the right.
            PaintMenuFrame(menu, 35, 213 + m_nSliderValue[s], barY[s] + 5);
            if (m_pStringManager)
                m_pStringManager->DrawString(4, labels[s], 41, barY[s] - 18, 4);
        }
        PaintMenuFrame(menu, 46, 10, 335);
        if (m_pStringManager) {
            if (m_bOkHighlighted)
                m_pStringManager->DrawString(5, 1104, 430, 305, ASprite::ANCHOR_HCENTER);
            else
                m_pStringManager->DrawString(7, 1104, 430, 309, ASprite::ANCHOR_HCENTER);
        }
    }
    // The title host updates the menu before drawing it; a frame's touches
    // are handled once.
    const bool updated = m_bUpdated;
    // The flag is copied and cleared before Update runs, because Update may lead to this menu
    // being deleted and must stay the last thing done here.
    m_bUpdated = false;
    if (!updated)
        Update();
}
