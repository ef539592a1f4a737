/*
 * Fingers drag the shown direction control and the three buttons, and each accepted move is stored
 * at once as x and y offsets in the game's settings block, from which touch rectangles and draw
 * points are derived. UpdatePadEvent handles presses first, then moves, lifts, and last the reset
 * and done buttons. Initialize has to come first, since it creates the two pads and places the
 * controls. Render runs Update itself unless m_bUpdated says that it has already run. After a
 * non-zero result from Update the menu may be gone, so a caller must not touch it.
 */
#include "CGameMenu_Customize.h"

#include "ASprite.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"

// Indexed by m_nJitter, which flips between 0 and 1 on each update, so a resting control is drawn
// one pixel higher on every other update.
const int CGameMenu_Customize::dither[2] = { -1, 0 };

namespace {

const int kFontNormal = 7;
const int kFontPressed = 8;
const int kSoundBrowse = 287;

/// Where a control may be moved: offset ranges, and the touch window in which it follows the finger.
struct Limits {
    int minX, maxX, minY, maxY;
    bool clamp;
};
// Limits are offsets from the home place, not screen coordinates. The stick's touch area spans x 0
// to 135 at home, so -17 to 337 lets it travel from -17..118 to 337..472 on the 480 pixel wide
// screen.
const Limits kPadLimits = { -17, 337, -185, 14, true };
// Indexed by button number. A spans x 336 to 411 at home: offset -335 puts its left edge at 1 and
// offset 65 its right edge at 476. C has no clamp; the finger window in Follows bounds it instead.
const Limits kButtonLimits[CGameMenu_Customize::BUTTON_COUNT] = {
    { -335, 65, -255, 5, true },  // A
    { -405, 0, -192, 47, true },  // B
    { 0, 0, 0, 0, false },        // C
};
const int kButtonOffset[CGameMenu_Customize::BUTTON_COUNT] = { SETTING_BUTTON1_OFFSET, SETTING_BUTTON2_OFFSET,
                                                               SETTING_BUTTON3_OFFSET };
const zoz::core::rect<int> kButtonHome[CGameMenu_Customize::BUTTON_COUNT] = {
    { 336, 238, 411, 320 }, { 412, 190, 480, 275 }, { 403, 112, 480, 189 } };
/// Draw points of the buttons at offset 0, and their frames (normal; dragged is one more).
const int kButtonDrawX[CGameMenu_Customize::BUTTON_COUNT] = { 350, 417, 417 };
const int kButtonDrawY[CGameMenu_Customize::BUTTON_COUNT] = { 310, 260, 185 };
const int kButtonFrame[CGameMenu_Customize::BUTTON_COUNT] = { 2, 4, 6 };

// Tells whether a dragged button may follow a finger at (x, y). C is held to a window inside the
// screen; A and B follow only in the lower half, and their offsets are clamped afterwards as well.
bool Follows(int button, int x, int y)
{
    if (button == CGameMenu_Customize::BUTTON_C)
        return x >= 47 && x <= 429 && y >= 32 && y <= 274;
    return y > 160;
}

void ClampTo(int& value, int low, int high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// Derives a pad's whole geometry from its home place plus the offset, and puts its input state at
// rest in the centre. For the stick, offset (100, -50) gives the touch area 100, 126 to 235, 270
// and the centre (168, 190). The tracking flag and the touch are left alone on purpose: this also
// runs in the middle of a drag, which must go on.
void PlacePad(PAD_INFO* pad, bool stick, int ox, int oy)
{
    if (!pad)
        return;
    if (stick) {
        pad->touchArea = zoz::core::rect<int>(0 + ox, 176 + oy, 135 + ox, 320 + oy);
        pad->drawX = 30 + ox;
        pad->drawY = 310 + oy;
        pad->centerX = 68 + ox;
        pad->centerY = 240 + oy;
    } else {
        pad->touchArea = zoz::core::rect<int>(0 + ox, 155 + oy, 150 + ox, 320 + oy);
        pad->drawX = 20 + ox;
        pad->drawY = 300 + oy;
        pad->centerX = 58 + ox;
        pad->centerY = 258 + oy;
    }
    pad->screenArea = zoz::core::rect<int>(0, 0, 480, 320);
    pad->originX = pad->touchX = pad->centerX;
    pad->originY = pad->touchY = pad->centerY;
    pad->dx = pad->dy = 0.0;
    pad->angle = -1.0;
    pad->direction = 0;
}

} // namespace

// The scheme is read once here, through the m_pGame that the base constructor has set up before;
// layout value 1 means the stick. It stays fixed for the life of the menu.
CGameMenu_Customize::CGameMenu_Customize(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_pHud1(nullptr)
    , m_pMenu1(nullptr)
    , m_pStringManager(nullptr)
    , m_nResetFont(0)
    , m_nDoneFont(0)
    , m_pPad8(nullptr)
    , m_pPadD(nullptr)
    , m_nJitter(0)
    , m_bButtonDragging{}
    , m_pButtonTouch{}
    , m_nButtonLastX{}
    , m_nButtonLastY{}
    , m_nPadLastX(0)
    , m_nPadLastY(0)
    , m_bShowStick(m_pGame && GetSettingInt(m_pGame->m_Setting, SETTING_CONTROL_LAYOUT) == 1)
    , m_nFrameResult(0)
    , m_bUpdated(false)
{
}

CGameMenu_Customize::~CGameMenu_Customize() { Release(); }

// The argument is a byte position in the settings block. Each control keeps its x there and its y
// 4 bytes further on. Without a game the offset reads as 0, the home place.
int CGameMenu_Customize::Offset(int offset) const { return m_pGame ? GetSettingInt(m_pGame->m_Setting, offset) : 0; }

void CGameMenu_Customize::SetOffset(int offset, int value)
{
    if (m_pGame)
        SetSettingInt(m_pGame->m_Setting, offset, value);
}

void CGameMenu_Customize::Initialize()
{
    if (m_pGame) {
        m_pHud1 = m_pGame->GetSprite(14);
        m_pMenu1 = m_pGame->GetSprite(8);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    m_nResetFont = kFontNormal;
    m_nDoneFont = kFontNormal;
    // Created only when absent, so that a second call reuses the pads instead of leaking them.
    if (!m_pPad8)
        m_pPad8 = GAME_NEW PAD_INFO();
    if (!m_pPadD)
        m_pPadD = GAME_NEW PAD_INFO();
    PlacePads();
    PlaceButtons();
    InitRect();
}

void CGameMenu_Customize::InitRect()
{
    m_rcReset = { 100, 0, 220, 61 };
    m_rcDone = { 250, 0, 371, 61 };
}

// The pointers are cleared after the deletes because the destructor calls this again after an
// explicit release.
void CGameMenu_Customize::Release()
{
    CGameMenuBase::Release();
    delete m_pPad8;
    m_pPad8 = nullptr;
    delete m_pPadD;
    m_pPadD = nullptr;
}

void CGameMenu_Customize::PlacePads()
{
    PlacePad(m_pPad8, false, Offset(SETTING_PAD8_OFFSET), Offset(SETTING_PAD8_OFFSET + 4));
    PlacePad(m_pPadD, true, Offset(SETTING_STICK_OFFSET), Offset(SETTING_STICK_OFFSET + 4));
}

// Rebuilds each rectangle from its home and the stored offset rather than shifting the old one, so
// it can be called any number of times. Button A at offset (-100, -20) becomes 236, 218 to 311,
// 300.
void CGameMenu_Customize::PlaceButtons()
{
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        const int ox = Offset(kButtonOffset[b]), oy = Offset(kButtonOffset[b] + 4);
        m_rcButton[b] = zoz::core::rect<int>(kButtonHome[b].UpperLeftCorner.X + ox, kButtonHome[b].UpperLeftCorner.Y + oy,
                                             kButtonHome[b].LowerRightCorner.X + ox,
                                             kButtonHome[b].LowerRightCorner.Y + oy);
    }
}

void CGameMenu_Customize::Select(int which)
{
    m_nSelectedIndex = which;
    m_nResetFont = which == SELECT_RESET ? kFontPressed : kFontNormal;
    m_nDoneFont = which == SELECT_DONE ? kFontPressed : kFontNormal;
}

int CGameMenu_Customize::Update()
{
    m_nJitter ^= 1;
    const int result = UpdatePadEvent();
    if (result != 0)
        return result; // "done": a stage has deleted this menu already
    m_nFrameResult = 0;
    m_bUpdated = true;
    return 0;
}

int CGameMenu_Customize::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return 0;

    // The reset and done buttons.
    const zoz::core::rect<int> buttons[2] = { m_rcReset, m_rcDone };
    // A fresh press takes precedence; moves count only when no press hit either button. With
    // neither, the highlight stays as it was.
    int chosen = m_Touch.Pressed(buttons, 2);
    if (chosen < 0)
        chosen = m_Touch.Moved(buttons, 2);
    if (chosen >= 0)
        Select(chosen);

    // Presses that pick up a control: B, C, A, then the direction control.
    const int order[BUTTON_COUNT] = { BUTTON_B, BUTTON_C, BUTTON_A };
    // Each control records its own touch, so several fingers can drag different controls at the
    // same time.
    for (int b : order)
        if (const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&m_rcButton[b])) {
            m_bButtonDragging[b] = true;
            m_pButtonTouch[b] = down->pTouch;
            m_nButtonLastX[b] = down->x;
            m_nButtonLastY[b] = down->y;
        }
    // Only the control of the scheme in use can be picked up; the hidden one keeps its stored
    // offset.
    PAD_INFO* pad = ShownPad();
    if (pad)
        if (const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&pad->touchArea)) {
            pad->tracking = true;
            pad->touch = down->pTouch;
            m_nPadLastX = down->x;
            m_nPadLastY = down->y;
        }

    // Dragged controls follow their fingers.
    bool buttonsMoved = false;
    for (int b : order) {
        if (!m_bButtonDragging[b])
            continue;
        // Outside the allowed window the last position is deliberately not updated, so when the
        // finger comes back the control catches up with the whole distance moved meanwhile.
        const CMouseEventManager::TouchEvent* move = queue->isMoved(m_pButtonTouch[b]);
        if (!move || !Follows(b, move->x, move->y))
            continue;
        // The offset grows by the finger's travel since the last accepted move, which keeps the
        // control under the same point of the finger. Offset 10 with a finger going from x 200 to
        // 206 gives 16.
        int ox = Offset(kButtonOffset[b]) + move->x - m_nButtonLastX[b];
        int oy = Offset(kButtonOffset[b] + 4) + move->y - m_nButtonLastY[b];
        m_nButtonLastX[b] = move->x;
        m_nButtonLastY[b] = move->y;
        // The last position was stored before clamping, so a control at its limit reacts as soon
        // as the finger turns. B at its maximum x of 0 stays there for a move of +20, and a
        // following move of -5 brings it to -5.
        if (kButtonLimits[b].clamp) {
            ClampTo(ox, kButtonLimits[b].minX, kButtonLimits[b].maxX);
            ClampTo(oy, kButtonLimits[b].minY, kButtonLimits[b].maxY);
        }
        SetOffset(kButtonOffset[b], ox);
        SetOffset(kButtonOffset[b] + 4, oy);
        buttonsMoved = true;
    }
    if (buttonsMoved)
        PlaceButtons();
    if (pad && pad->tracking)
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(pad->touch))
            if (move->y > 160) {
                // The offset written must be that of the scheme shown, or the drag would shift the
                // hidden control instead.
                const int offset = m_bShowStick ? SETTING_STICK_OFFSET : SETTING_PAD8_OFFSET;
                int ox = Offset(offset) + move->x - m_nPadLastX;
                int oy = Offset(offset + 4) + move->y - m_nPadLastY;
                m_nPadLastX = move->x;
                m_nPadLastY = move->y;
                ClampTo(ox, kPadLimits.minX, kPadLimits.maxX);
                ClampTo(oy, kPadLimits.minY, kPadLimits.maxY);
                SetOffset(offset, ox);
                SetOffset(offset + 4, oy);
                PlacePad(pad, m_bShowStick, ox, oy);
            }

    // Lifted fingers put their controls down.
    for (int b = 0; b < BUTTON_COUNT; ++b)
        if (m_bButtonDragging[b] && queue->isUnClicked(m_pButtonTouch[b])) {
            m_bButtonDragging[b] = false;
            m_pButtonTouch[b] = nullptr;
            PlayMenuSound(kSoundBrowse);
        }
    if (pad && pad->tracking && queue->isUnClicked(pad->touch)) {
        pad->tracking = false;
        pad->touch = nullptr;
        PlayMenuSound(kSoundBrowse);
    }

    // From here on only the touch that belongs to reset and done matters; it is separate from the
    // touches dragging controls.
    if (!m_Touch.Lifted())
        return 0;
    const bool reset = m_Touch.LiftedIn(m_rcReset);
    const bool done = !reset && m_Touch.LiftedIn(m_rcDone);
    m_Touch.Drop();
    m_nResetFont = kFontNormal;
    m_nDoneFont = kFontNormal;
    if (reset) {
        // Clears every 4-byte word from the stick's offset up to the y of button C. This relies on
        // the layout of the settings block: any other setting placed within that range would be
        // zeroed too.
        for (int offset = SETTING_STICK_OFFSET; offset < SETTING_BUTTON3_OFFSET + 8; offset += 4)
            SetOffset(offset, 0);
        PlaceButtons();
        PlacePads();
        PlayMenuSound(MENU_SOUND_CONFIRM);
    } else if (done) {
        PlayMenuSound(MENU_SOUND_BACK);
        // The session's type tells a stage from the title. In a stage the pad must be set up again
        // before EnterGameMenu, since play is a local that stays usable but this menu's members do
        // not.
        if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession)) {
            if (play->m_pGamePad) {
                play->m_pGamePad->InitPad_8();
                play->m_pGamePad->InitPad_D();
                play->m_pGamePad->InitOther();
            }
            // The stage deletes this menu: nothing of it may be touched afterwards.
            play->EnterGameMenu(GAMEMENU_INGAMEOPTION, 0);
        } else {
            // In the title the layout goes back to the options.
            m_bChangeMenu = true;
            m_nNextMenu = GAMEMENU_OPTION;
        }
        return 1;
    }
    return 0;
}

void CGameMenu_Customize::Render()
{
    // The title updates its menu before drawing it; a stage only draws.
    if (!m_bUpdated && Update() != 0)
        return; // handed back: this menu is gone
    // Cleared on each drawn frame, so that the next Render runs Update again unless the host has
    // called it by then.
    m_bUpdated = false;
    if (m_bShowStick) {
        if (m_pPadD) {
            // The base and the knob share this y, so they shiver together; a stick being dragged
            // is drawn steady.
            const int y = m_pPadD->drawY + (m_pPadD->tracking ? 0 : dither[m_nJitter]);
            PaintMenuFrame(m_pHud1, 0, m_pPadD->drawX, y);
            PaintMenuFrame(m_pHud1, 1, m_pPadD->drawX + 20 + static_cast<int>(m_pPadD->dx),
                           y - 28 + static_cast<int>(m_pPadD->dy));
        }
    } else {
        RenderPad_8();
    }
    RenderOther();
    PaintMenuFrame(m_pMenu1, 130, 65, 15);
    PaintMenuFrame(m_pMenu1, 130, 245, 15);
    if (m_pStringManager) {
        const int anchor = ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER;
        m_pStringManager->DrawString(m_nResetFont, 1083, 150, 53, anchor);
        m_pStringManager->DrawString(m_nDoneFont, 1084, 330, 53, anchor);
    }
}

void CGameMenu_Customize::RenderPad_8()
{
    if (m_pPad8)
        PaintMenuFrame(m_pHud1, 52, m_pPad8->drawX, m_pPad8->drawY + (m_pPad8->tracking ? 0 : dither[m_nJitter]));
}

// Later buttons are painted over earlier ones where they overlap, so C ends up on top. A dragged
// button uses the frame after its normal one, for example 3 instead of 2 for A, and does not
// shiver.
void CGameMenu_Customize::RenderOther()
{
    const int order[BUTTON_COUNT] = { BUTTON_B, BUTTON_A, BUTTON_C };
    for (int b : order) {
        const int x = kButtonDrawX[b] + Offset(kButtonOffset[b]);
        const int y = kButtonDrawY[b] + Offset(kButtonOffset[b] + 4);
        if (m_bButtonDragging[b])
            PaintMenuFrame(m_pHud1, kButtonFrame[b] + 1, x, y);
        else
            PaintMenuFrame(m_pHud1, kButtonFrame[b], x, y + dither[m_nJitter]);
    }
}
