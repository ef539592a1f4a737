#pragma once

// The on-screen controls of a stage: a direction control in the lower left
// (a fixed eight-way pad or a floating analog stick, by the control-scheme
// setting) and three buttons on the right. Each frame turns the touches of
// the frame into logical keys: 10 up, 11 left, 12 right, 13 down from the
// direction control, 1 to 3 from the buttons through the touch pad.

#include "CMouseEventManager.h"
#include "rect.h"

class ASprite;
class CActor_Hero;
class CGame;

/// One direction control.
struct PAD_INFO {
    /// Where a finger engages the control.
    zoz::core::rect<int> touchArea;
    /// The whole screen.
    zoz::core::rect<int> screenArea;
    int drawX, drawY;
    /// Rest position.
    int centerX, centerY;
    /// Where the deflection is measured from: the centre, or where the stick's finger settled.
    int originX, originY;
    /// Last position of the engaged finger.
    int touchX, touchY;
    /// Deflection from the origin in screen units (y downward); the stick's is capped to length 50.
    double dx, dy;
    /// Direction of the deflection in degrees: 0 right, 90 up, in [0, 360); -1 while idle.
    double angle;
    /// Length of the deflection in whole units, not capped.
    int length;
    /// Keys now pressed: 1 up, 2 down, 4 left, 8 right.
    int direction;
    bool active;
    bool tracking;
    /// The stick's origin has been placed.
    bool originSet;
    /// The followed finger.
    void* touch;
};

class CGamePad {
public:
    enum { LAYOUT_PAD8 = 0, LAYOUT_STICK = 1 };

    CGamePad();
    ~CGamePad();

    CGamePad(const CGamePad&) = delete;
    CGamePad& operator=(const CGamePad&) = delete;

    /// Makes the two control records, places everything from the settings and takes the sprite.
    void Init();
    /// Place the eight-way pad, the stick and the buttons from the offset settings.
    void InitPad_8();
    void InitPad_D();
    void InitOther();

    /// Turns the frame's touches into keys.
    void Update();
    /// Whether Update reads this frame's touches: there is a hero, and no
    /// hint text (but the ridden companion's key message), cinematic or
    /// black-screen transition holds the controls.
    bool ReadsTouches() const;
    void Render();

    /// Lets go of both direction controls and buttons 1 and 2.
    void Clean();
    void CleanPad_8();
    void CleanPad_D();

    /// The stick's direction in radians, 0 up and growing counter-clockwise
    /// (the balance state only knows forward 0 and back pi); -1 when idle,
    /// within the dead zone or in the eight-way layout.
    double GetCurrentAngle();
    /// The stick's deflection length; 0 in the eight-way layout.
    int GetCurrentLength();

    /// The direction control Render draws (the eight-way pad or the stick,
    /// by the layout), or null when it draws none: no hero, the ridden
    /// companion or the cart, the hero flying.
    const PAD_INFO* ShownDirectionControl() const;
    /// How far from its origin the stick's deflection reaches.
    static double StickReach();
    /// How far from its rest a finger may push `control` (the eight-way pad
    /// or the stick) without pressing a direction.
    int DeadZone(const PAD_INFO* control) const;

    /// One on-screen button.
    struct Button {
        zoz::core::rect<int> area;
        int drawX, drawY;
        /// The finger that pressed it.
        void* touch;
        bool down;
    };

    PAD_INFO* m_pPad8;
    PAD_INFO* m_pPadD;
    Button m_Button[3];
    /// Button 1: enabled this frame (objects clear it), and as seen by the last Update.
    unsigned char m_bButton1Enable;
    unsigned char m_bButton1EnableLast;
    /// Button 3: requested this frame (objects set it), and as seen by the last Update.
    unsigned char m_bButton3Request;
    unsigned char m_bButton3EnableLast;
    /// Set by the hero while wall-climbing; the HUD shows a hint over button 1 and clears it.
    unsigned char m_bButton1Hint;
    /// A touch-down landed on a button this frame.
    unsigned char m_bButtonTouched;
    /// LAYOUT_PAD8 or LAYOUT_STICK.
    int m_nLayout;
    ASprite* m_pSprite;
    CGame* m_pGame;

private:
    void UpdatePad_8();
    void UpdatePad_D();
    void RenderPad_8();
    void RenderPad_D();
    void RenderOther();

    CActor_Hero* Hero() const;
    void PlaceButton(int index, int offset, int left, int top, int right, int bottom, int drawX, int drawY);
    void PressButton(int number, void* touch);
    void LiftButton(int number);
    /// A finger moving on button `onto` that may have slid there from
    /// button `from`.
    void SlideOnto(int onto, int from, void* touch);
    /// Lets go of every button and direction control whose finger lifted
    /// this frame, releasing its keys.
    void LetGoLifted();
    /// The newest move in the control's touch area of a finger that neither
    /// the idle control nor a button follows: a finger that went down while
    /// the controls were held (an iris, a cinematic, a hint) or let go of,
    /// and that the platform still reports as held.
    const CMouseEventManager::TouchEvent* HeldFingerIn(const PAD_INFO* pad) const;
    /// Deflection from the origin to the touch position.
    static void Measure(PAD_INFO* pad);
    /// Presses the keys of the deflection's direction when it is longer than the dead zone.
    void PressDirection(PAD_INFO* pad, int deadZone);
    void ReleaseDirection(PAD_INFO* pad);
    void DrawFrame(int frame, int x, int y);
};
