/*
 * Follows the fingers on the direction control and the three buttons, passes presses and lifts on
 * to the key objects, and draws the controls. Init makes the two direction records and places
 * everything; until then the direction methods do nothing. Update reads the frame's queued touch
 * events in a fixed order: button presses, slides, lifts, and last the direction control of the
 * chosen layout. A control keeps the touch that last engaged it, so another finger's lift does not
 * release it. Drawing and the angle and length getters only read the state Update left.
 */
#include "CGamePad.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CActor_HeroMulrow.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "HUD.h"
#include "Memory.h"
#include "SettingBlock.h"

#include <cmath>
#include <cstring>

namespace {

enum {
    KEY_BUTTON1 = 1,
    KEY_BUTTON2 = 2,
    KEY_BUTTON3 = 3,
    KEY_STICK_RELEASE = 4,
    KEY_UP = 10,
    KEY_LEFT = 11,
    KEY_RIGHT = 12,
    KEY_DOWN = 13
};

enum { DIR_UP = 1, DIR_DOWN = 2, DIR_LEFT = 4, DIR_RIGHT = 8 };

const int kPad8DeadZone = 6;
const int kStickDeadZone = 2;
const double kStickReach = 50.0;
const int kRiddenCompanionType = 116;
const int kBalanceState = 21;
const int kHoldChestState = 18;
const int kSpriteControls = 14;

int setting(CGame* game, int offset)
{
    return game ? GetSettingInt(game->m_Setting, offset) : 0;
}

// Resets what both controls share. The deflection dx, dy and the origin are left alone, since only
// the stick moves its origin; CleanPad_D resets those itself.
void idle(PAD_INFO* pad)
{
    pad->direction = 0;
    pad->touch = nullptr;
    pad->active = false;
    pad->tracking = false;
    pad->angle = -1.0;
    pad->length = 0;
}

bool contains(const zoz::core::rect<int>& area, int x, int y)
{
    return area.UpperLeftCorner.X <= x && x <= area.LowerRightCorner.X && area.UpperLeftCorner.Y <= y &&
        y <= area.LowerRightCorner.Y;
}

} // namespace

CGamePad::CGamePad()
    : m_pPad8(nullptr)
    , m_pPadD(nullptr)
    , m_bButton1Enable(1)
    , m_bButton1EnableLast(1)
    , m_bButton3Request(0)
    , m_bButton3EnableLast(0)
    , m_bButton1Hint(0)
    , m_bButtonTouched(0)
    , m_nLayout(LAYOUT_PAD8)
    , m_pSprite(nullptr)
    , m_pGame(CGame::GetGame())
{
    for (Button& button : m_Button) {
        button.area = zoz::core::rect<int>();
        button.drawX = 0;
        button.drawY = 0;
        button.touch = nullptr;
        button.down = false;
    }
}

CGamePad::~CGamePad()
{
    delete m_pPad8;
    m_pPad8 = nullptr;
    delete m_pPadD;
    m_pPadD = nullptr;
}

// A second call keeps the existing records and places them again, so changed offset or layout
// settings take effect without a new object. The angles start at -1 because 0 would already mean a
// push to the right.
void CGamePad::Init()
{
    if (!m_pPad8)
        m_pPad8 = GAME_NEW PAD_INFO;
    if (!m_pPadD)
        m_pPadD = GAME_NEW PAD_INFO;
    m_pPad8->angle = -1.0;
    m_pPadD->angle = -1.0;
    InitPad_8();
    InitPad_D();
    InitOther();
    m_pSprite = m_pGame ? m_pGame->GetSprite(kSpriteControls) : nullptr;
    m_nLayout = setting(m_pGame, SETTING_CONTROL_LAYOUT) != 0 ? LAYOUT_STICK : LAYOUT_PAD8;
}

// The settings hold x at the offset and y 4 bytes further on. With offsets 10 and -5 the touch
// area becomes 10 to 160 across and 150 to 315 down, and the centre 68, 253. Touch area, drawing
// position and centre must shift together. The origin stays at the centre, unlike the stick's.
void CGamePad::InitPad_8()
{
    if (!m_pPad8)
        return;
    const int ox = setting(m_pGame, SETTING_PAD8_OFFSET);
    const int oy = setting(m_pGame, SETTING_PAD8_OFFSET + 4);
    PAD_INFO* pad = m_pPad8;
    pad->touchArea = zoz::core::rect<int>(0 + ox, 155 + oy, 150 + ox, 320 + oy);
    pad->screenArea = zoz::core::rect<int>(0, 0, 480, 320);
    pad->drawX = 20 + ox;
    pad->drawY = 300 + oy;
    pad->centerX = 58 + ox;
    pad->centerY = 258 + oy;
    pad->originX = pad->centerX;
    pad->originY = pad->centerY;
}

void CGamePad::InitPad_D()
{
    if (!m_pPadD)
        return;
    const int ox = setting(m_pGame, SETTING_STICK_OFFSET);
    const int oy = setting(m_pGame, SETTING_STICK_OFFSET + 4);
    PAD_INFO* pad = m_pPadD;
    pad->touchArea = zoz::core::rect<int>(0 + ox, 176 + oy, 135 + ox, 320 + oy);
    pad->screenArea = zoz::core::rect<int>(0, 0, 480, 320);
    pad->drawX = 30 + ox;
    pad->drawY = 310 + oy;
    pad->centerX = 68 + ox;
    pad->centerY = 240 + oy;
    pad->originX = pad->centerX;
    pad->originY = pad->centerY;
}

void CGamePad::PlaceButton(int index, int offset, int left, int top, int right, int bottom, int drawX, int drawY)
{
    const int ox = setting(m_pGame, offset);
    const int oy = setting(m_pGame, offset + 4);
    Button& button = m_Button[index];
    button.area = zoz::core::rect<int>(left + ox, top + oy, right + ox, bottom + oy);
    button.drawX = drawX + ox;
    button.drawY = drawY + oy;
}

// Edges are inclusive, so button 1 ends at 411 where button 2 starts at 412. With equal offsets no
// point belongs to two buttons; different offsets can make them overlap.
void CGamePad::InitOther()
{
    PlaceButton(0, SETTING_BUTTON1_OFFSET, 336, 238, 411, 320, 350, 310);
    PlaceButton(1, SETTING_BUTTON2_OFFSET, 412, 190, 480, 275, 417, 260);
    PlaceButton(2, SETTING_BUTTON3_OFFSET, 403, 112, 480, 189, 417, 185);
}

CActor_Hero* CGamePad::Hero() const
{
    if (!m_pGame || !m_pGame->m_pAIManager || !m_pGame->m_pAIManager->m_pActorsManager)
        return nullptr;
    return m_pGame->m_pAIManager->m_pActorsManager->GetHero();
}

void CGamePad::PressButton(int number, void* touch)
{
    if (m_pGame && m_pGame->m_pTouchPad)
        m_pGame->m_pTouchPad->Touch(number);
    m_Button[number - 1].touch = touch;
    m_Button[number - 1].down = true;
}

void CGamePad::SlideOnto(int onto, int from, void* touch)
{
    // A button another finger holds stays that finger's, so that its lift
    // lets it go; the button the moving finger came from goes up, and one
    // another finger still holds stays down.
    const Button& target = m_Button[onto - 1];
    if (!target.down || target.touch == touch)
        PressButton(onto, touch);
    const Button& left = m_Button[from - 1];
    if (!left.down || left.touch == touch)
        LiftButton(from);
}

// Clearing the touch matters as much as the flag: isUnClicked returns false for null, so a button
// lifted here does not react to later lifts.
void CGamePad::LiftButton(int number)
{
    if (m_pGame && m_pGame->m_pTouchPad)
        m_pGame->m_pTouchPad->UnTouch(number);
    m_Button[number - 1].touch = nullptr;
    m_Button[number - 1].down = false;
}

// Screen y grows downward, so dy is negated to make up 90 degrees. A finger 30 right of and 40
// above the origin gives dx 30, dy -40, length 50 and an angle of about 53. With no deflection the
// angle is 0, the same as right, and only the length tells them apart.
void CGamePad::Measure(PAD_INFO* pad)
{
    pad->dx = static_cast<double>(pad->touchX - pad->originX);
    pad->dy = static_cast<double>(pad->touchY - pad->originY);
    pad->length = static_cast<int>(std::sqrt(pad->dx * pad->dx + pad->dy * pad->dy));
    if (pad->dy == 0.0) {
        pad->angle = pad->dx >= 0.0 ? 0.0 : 180.0;
    } else if (pad->dx == 0.0) {
        pad->angle = pad->dy < 0.0 ? 90.0 : 270.0;
    } else {
        double degrees = std::atan2(-pad->dy, pad->dx) * 180.0 / M_PI;
        if (degrees < 0.0)
            degrees += 360.0;
        if (degrees >= 360.0)
            degrees -= 360.0;
        pad->angle = degrees;
    }
}

// Only adds keys. Inside the dead zone it returns without touching the keys or the direction, so a
// caller following a moving finger must call ReleaseDirection first.
void CGamePad::PressDirection(PAD_INFO* pad, int deadZone)
{
    if (pad->length <= deadZone)
        return;
    struct Sector {
        float upTo;
        int direction;
        int keys[2];
    };
    // Straight directions get 55 degrees, diagonals 35.
    static const Sector sectors[] = {
        {27.5f, DIR_RIGHT, {KEY_RIGHT, 0}},
        {62.5f, DIR_RIGHT | DIR_UP, {KEY_RIGHT, KEY_UP}},
        {117.5f, DIR_UP, {KEY_UP, 0}},
        {152.5f, DIR_UP | DIR_LEFT, {KEY_UP, KEY_LEFT}},
        {207.5f, DIR_LEFT, {KEY_LEFT, 0}},
        {242.5f, DIR_LEFT | DIR_DOWN, {KEY_LEFT, KEY_DOWN}},
        {297.5f, DIR_DOWN, {KEY_DOWN, 0}},
        {332.5f, DIR_DOWN | DIR_RIGHT, {KEY_DOWN, KEY_RIGHT}},
        {360.0f, DIR_RIGHT, {KEY_RIGHT, 0}},
    };
    const float angle = static_cast<float>(pad->angle);
    for (const Sector& sector : sectors) {
        // The limits ascend, so the first one above the angle decides. At 45 degrees 27.5 fails
        // and 62.5 fits: direction becomes 9, and keys 12 and 10 go down. Right needs two rows
        // because it spans 0, from 332.5 round to 27.5.
        if (angle < sector.upTo) {
            pad->direction = sector.direction;
            CPad* keys = m_pGame ? m_pGame->m_pPad : nullptr;
            if (keys) {
                for (int key : sector.keys)
                    if (key)
                        keys->KeyClick(key, true);
            }
            return;
        }
    }
}

void CGamePad::ReleaseDirection(PAD_INFO* pad)
{
    if (CPad* keys = m_pGame ? m_pGame->m_pPad : nullptr) {
        keys->KeyClick(KEY_RIGHT, false);
        keys->KeyClick(KEY_UP, false);
        keys->KeyClick(KEY_LEFT, false);
        keys->KeyClick(KEY_DOWN, false);
    }
    pad->direction = 0;
}

bool CGamePad::ReadsTouches() const
{
    CActor_Hero* hero = Hero();
    if (!hero || !m_pGame)
        return false;
    CGamePlay* play = m_pGame->m_pGamePlay;
    HUD* hud = play ? play->m_pHUD : nullptr;
    if (hud && hud->m_bTextOutActive && !(hud->m_nHintType == 43 && hero->m_nType == kRiddenCompanionType))
        return false;
    CAIManager* ai = m_pGame->m_pAIManager;
    if (ai->m_pCinematicManager && ai->m_pCinematicManager->IsCinematicRun())
        return false;
    if (m_pGame->m_pBlackScreen && m_pGame->m_pBlackScreen->m_nProgress == 1)
        return false;
    return true;
}

// Checks both direction records whatever the layout. The down and tracking tests come first, so
// controls at rest release no keys.
void CGamePad::LetGoLifted()
{
    CMouseEventManager* touches = m_pGame ? m_pGame->m_pMouseEventManager : nullptr;
    if (!touches)
        return;
    for (int number = 1; number <= 3; ++number)
        if (m_Button[number - 1].down && touches->isUnClicked(m_Button[number - 1].touch))
            LiftButton(number);
    if (m_pPad8 && m_pPad8->tracking && touches->isUnClicked(m_pPad8->touch))
        CleanPad_8();
    if (m_pPadD && m_pPadD->tracking && touches->isUnClicked(m_pPadD->touch))
        CleanPad_D();
}

// Lifts are handled after presses and slides, so a tap that starts and ends within one frame is
// pressed and then released instead of staying down.
void CGamePad::Update()
{
    m_bButtonTouched = 0;
    if (!ReadsTouches()) {
        // A finger lifted while the controls are held (a hint, a cinematic,
        // the iris) still lets its control go, drawn up, its keys released:
        // the touch it kept is never read again, and names a later finger.
        LetGoLifted();
        return;
    }
    CActor_Hero* hero = Hero();
    CMouseEventManager* touches = m_pGame->m_pMouseEventManager;
    if (!touches)
        return;
    const bool variant = hero->m_nVariant == 1;

    if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Button[1].area)) {
        PressButton(2, e->pTouch);
        m_bButtonTouched = 1;
    }

    // Takes over the value left since the last pass and restores the default. An object that wants
    // button 1 off must clear the flag again each frame: cleared once, it blocks presses for a
    // single pass.
    m_bButton1EnableLast = m_bButton1Enable;
    m_bButton1Enable = 1;
    if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Button[0].area)) {
        // A touch-down on the disabled button does not set m_bButtonTouched, so the direction
        // control may take that finger and follow it.
        if (m_bButton1EnableLast) {
            PressButton(1, e->pTouch);
            m_bButtonTouched = 1;
        }
    }

    if (!variant) {
        // Button 3 works the other way round: it is off unless requested again each frame. When
        // the request lapses the button is lifted here, since a finger still resting on it would
        // otherwise keep it down.
        if (m_bButton3EnableLast && !m_bButton3Request)
            LiftButton(3);
        m_bButton3EnableLast = m_bButton3Request;
        m_bButton3Request = 0;
        if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Button[2].area)) {
            if (m_bButton3EnableLast) {
                PressButton(3, e->pTouch);
                m_bButtonTouched = 1;
            }
        }
    }

    // A finger sliding from one of buttons 1 and 2 onto the other swaps them.
    if (const CMouseEventManager::TouchEvent* e = touches->isRegionMoved(&m_Button[0].area)) {
        if (m_bButton1EnableLast)
            SlideOnto(1, 2, e->pTouch);
    }
    if (const CMouseEventManager::TouchEvent* e = touches->isRegionMoved(&m_Button[1].area))
        SlideOnto(2, 1, e->pTouch);

    if (touches->isUnClicked(m_Button[1].touch))
        LiftButton(2);
    if (touches->isUnClicked(m_Button[0].touch) && m_Button[0].down)
        LiftButton(1);
    if (!variant) {
        if (touches->isUnClicked(m_Button[2].touch))
            LiftButton(3);
        // Runs after the buttons because both direction controls read m_bButtonTouched and the
        // touches the buttons hold.
        if (m_nLayout == LAYOUT_PAD8)
            UpdatePad_8();
        else if (m_nLayout == LAYOUT_STICK)
            UpdatePad_D();
    }
}

// Only the newest move in the area is looked at: if a button follows that finger, the answer is
// null for this frame even when another finger moved there earlier.
const CMouseEventManager::TouchEvent* CGamePad::HeldFingerIn(const PAD_INFO* pad) const
{
    if (pad->tracking)
        return nullptr;
    const CMouseEventManager::TouchEvent* move = m_pGame->m_pMouseEventManager->isRegionMoved(&pad->touchArea);
    if (!move)
        return nullptr;
    for (const Button& button : m_Button)
        if (button.touch == move->pTouch)
            return nullptr;
    return move;
}

// Tracking means a finger is followed; active means it has reached the touch area and may press
// keys, which a later move can still bring about.
void CGamePad::UpdatePad_8()
{
    PAD_INFO* pad = m_pPad8;
    if (!pad)
        return;
    CMouseEventManager* touches = m_pGame->m_pMouseEventManager;

    const CMouseEventManager::TouchEvent* down = touches->isRegionClicked(&pad->screenArea);
    const CMouseEventManager::TouchEvent* held = down ? nullptr : HeldFingerIn(pad);
    // The screen area also covers the buttons, so m_bButtonTouched keeps a new button press from
    // engaging the pad. An active pad ignores further fingers, while one that is only tracking
    // passes to the newest touch-down.
    if ((down || held) && !pad->active && !m_bButtonTouched) {
        const CMouseEventManager::TouchEvent* finger = down ? down : held;
        pad->touch = finger->pTouch;
        pad->tracking = true;
        if (held || touches->isRegionClicked(&pad->touchArea)) {
            pad->active = true;
            pad->touchX = finger->x;
            pad->touchY = finger->y;
            Measure(pad);
            PressDirection(pad, kPad8DeadZone);
        }
    }

    const CMouseEventManager::TouchEvent* move = touches->isMoved(pad->touch);
    if (move && pad->tracking) {
        // The old keys go up before the new ones go down. Sliding from up-right to right would
        // otherwise leave the up key pressed.
        ReleaseDirection(pad);
        // A move outside the area does not clear the active flag, so a thumb that slides out keeps
        // steering until it lifts.
        if (contains(pad->touchArea, move->x, move->y))
            pad->active = true;
        if (pad->active) {
            pad->touchX = move->x;
            pad->touchY = move->y;
            Measure(pad);
            PressDirection(pad, kPad8DeadZone);
        }
    }

    if (touches->isUnClicked(pad->touch))
        CleanPad_8();
}

// A touch-down presses no key here, unlike on the eight-way pad. The first move inside the area
// sets the origin, and only a move in a later frame is measured. An origin at 60, 250 and a finger
// then at 60, 200 give dy -50, angle 90 and the up key.
void CGamePad::UpdatePad_D()
{
    PAD_INFO* pad = m_pPadD;
    if (!pad)
        return;
    CMouseEventManager* touches = m_pGame->m_pMouseEventManager;

    const CMouseEventManager::TouchEvent* down = touches->isRegionClicked(&pad->screenArea);
    const CMouseEventManager::TouchEvent* held = down ? nullptr : HeldFingerIn(pad);
    if ((down || held) && !pad->active && !m_bButtonTouched) {
        const CMouseEventManager::TouchEvent* finger = down ? down : held;
        if (held || touches->isRegionClicked(&pad->touchArea))
            pad->active = true;
        pad->tracking = true;
        pad->touch = finger->pTouch;
        pad->touchX = finger->x;
        pad->touchY = finger->y;
    }

    const CMouseEventManager::TouchEvent* move = touches->isMoved(pad->touch);
    if (move && pad->tracking) {
        ReleaseDirection(pad);
        if (!pad->originSet) {
            if (contains(pad->touchArea, move->x, move->y)) {
                pad->originX = move->x;
                pad->originY = move->y;
                pad->active = true;
                pad->originSet = true;
            }
        } else {
            pad->touchX = move->x;
            pad->touchY = move->y;
            Measure(pad);
            // Shortens dx and dy only, which place the knob; length and angle keep their values. A
            // finger 120 to the right gives dx 50 and dy 0, while GetCurrentLength still returns
            // 120.
            if (pad->length > kStickReach) {
                const float radians = static_cast<float>(pad->angle * M_PI / 180.0);
                pad->dx = kStickReach * std::cos(radians);
                pad->dy = -kStickReach * std::sin(radians);
            }
            PressDirection(pad, kStickDeadZone);
        }
    }

    if (touches->isUnClicked(pad->touch))
        CleanPad_D();
}

void CGamePad::CleanPad_8()
{
    if (!m_pPad8)
        return;
    ReleaseDirection(m_pPad8);
    if (CActor_Hero* hero = Hero())
        hero->m_nRunStartCounter = 0;
    idle(m_pPad8);
}

// Clearing dx and dy puts the knob back at rest, and clearing originSet lets the next finger
// choose its own origin. Left set, that finger would be measured from the centre at once.
void CGamePad::CleanPad_D()
{
    if (!m_pPadD)
        return;
    ReleaseDirection(m_pPadD);
    if (CPad* keys = m_pGame ? m_pGame->m_pPad : nullptr)
        keys->KeyClick(KEY_STICK_RELEASE, false);
    if (CActor_Hero* hero = Hero())
        hero->m_nRunStartCounter = 0;
    idle(m_pPadD);
    m_pPadD->dx = 0.0;
    m_pPadD->dy = 0.0;
    m_pPadD->originSet = false;
    m_pPadD->originX = m_pPadD->centerX;
    m_pPadD->originY = m_pPadD->centerY;
}

void CGamePad::Clean()
{
    CleanPad_8();
    CleanPad_D();
    LiftButton(1);
    LiftButton(2);
}

double CGamePad::GetCurrentAngle()
{
    if (m_nLayout == LAYOUT_PAD8 || !m_pPadD)
        return -1.0;
    // Within the dead zone the stick is not pushed, for the hero as for the
    // keys: a thumb resting where it settled leaves him standing.
    const double theta = m_pPadD->length > kStickDeadZone ? m_pPadD->angle : -1.0;
    if (theta < 0.0)
        return theta;
    // Turns the zero from right to up: up at 90 becomes 0, left at 180 becomes 90 or about 1.57
    // radians, and right at 0 becomes -90, hence 270 or about 4.71.
    double turned = theta - 90.0;
    if (turned < 0.0)
        turned += 360.0;
    CActor_Hero* hero = Hero();
    // The upper half, both horizontals included, counts as 0 and the rest as pi, so a push
    // straight left or right gives 0.
    if (hero && hero->m_nState == kBalanceState)
        return (turned <= 90.0 || turned >= 270.0) ? 0.0 : 3.14159263;
    return turned * 0.0174532924;
}

// Not subject to the dead zone: a length of 1 or 2 is returned as it is while GetCurrentAngle
// gives -1.
int CGamePad::GetCurrentLength()
{
    if (m_nLayout == LAYOUT_PAD8 || !m_pPadD)
        return 0;
    return m_pPadD->length;
}

void CGamePad::DrawFrame(int frame, int x, int y)
{
    if (!m_pSprite)
        return;
    const int modules = m_pSprite->GetFModuleCount(frame);
    for (int m = 0; m < modules; ++m)
        m_pSprite->PaintFModule(frame, m, x, y, 0, 0, 0, 255, 0, 100, 100, nullptr);
}

const PAD_INFO* CGamePad::ShownDirectionControl() const
{
    CActor_Hero* hero = Hero();
    if (!hero || hero->m_nVariant == 1 || hero->m_nFlyMode != 0)
        return nullptr;
    return m_nLayout == LAYOUT_PAD8 ? m_pPad8 : m_nLayout == LAYOUT_STICK ? m_pPadD : nullptr;
}

double CGamePad::StickReach() { return kStickReach; }

int CGamePad::DeadZone(const PAD_INFO* control) const { return control == m_pPad8 ? kPad8DeadZone : kStickDeadZone; }

void CGamePad::Render()
{
    if (!Hero())
        return;
    if (const PAD_INFO* shown = ShownDirectionControl()) {
        if (shown == m_pPad8)
            RenderPad_8();
        else
            RenderPad_D();
    }
    RenderOther();
}

void CGamePad::RenderPad_8()
{
    if (!m_pPad8)
        return;
    DrawFrame(52, m_pPad8->drawX, m_pPad8->drawY);
    // 0 stands for no overlay here, so a pad without a direction shows frame 52 alone. The overlay
    // frames run clockwise from 53 for up to 60 for up-left.
    int frame = 0;
    switch (m_pPad8->direction) {
    case DIR_UP: frame = 53; break;
    case DIR_UP | DIR_RIGHT: frame = 54; break;
    case DIR_RIGHT: frame = 55; break;
    case DIR_DOWN | DIR_RIGHT: frame = 56; break;
    case DIR_DOWN: frame = 57; break;
    case DIR_DOWN | DIR_LEFT: frame = 58; break;
    case DIR_LEFT: frame = 59; break;
    case DIR_UP | DIR_LEFT: frame = 60; break;
    default: break;
    }
    if (frame)
        DrawFrame(frame, m_pPad8->drawX, m_pPad8->drawY);
}

void CGamePad::RenderPad_D()
{
    if (!m_pPadD)
        return;
    DrawFrame(0, m_pPadD->drawX, m_pPadD->drawY);
    // The knob rests 20 right of and 28 above the drawing point and moves by the deflection: with
    // 30, 310 and dx 50, dy 0 it is drawn at 100, 282.
    const int knobX = static_cast<int>(m_pPadD->drawX + 20 + m_pPadD->dx);
    const int knobY = static_cast<int>(m_pPadD->drawY - 28 + m_pPadD->dy);
    if (m_pPadD->active)
        DrawFrame(69, knobX, knobY);
    DrawFrame(1, knobX, knobY);
}

void CGamePad::RenderOther()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    const bool variant = hero->m_nVariant == 1;
    const Button& b1 = m_Button[0];
    const Button& b2 = m_Button[1];
    const Button& b3 = m_Button[2];

    if (hero->m_nState != kHoldChestState && hero->m_nFlyMode == 0)
        DrawFrame(b2.down ? 5 : 4, b2.drawX, b2.drawY);

    if (variant) {
        // Only the ridden companion has a slide phase; the cart shows no button 1.
        if (hero->m_nType == kRiddenCompanionType && dynamic_cast<CActor_HeroMulrow*>(hero) &&
            dynamic_cast<CActor_HeroMulrow*>(hero)->m_nSlidePhase == 1)
            DrawFrame(b1.down ? 73 : 72, b1.drawX, b1.drawY);
    } else {
        // Reads the value taken by the last Update, because m_bButton1Enable may already be back
        // at its default. Disabled wins over down, so frame 74 shows even while a finger holds the
        // button.
        DrawFrame(m_bButton1EnableLast == 0 ? 74 : (b1.down ? 3 : 2), b1.drawX, b1.drawY);
    }

    if (m_pGame && m_pGame->m_nLoadStage != 6 && !variant && m_bButton3EnableLast != 0)
        DrawFrame(b3.down ? 7 : 6, b3.drawX, b3.drawY);
}
