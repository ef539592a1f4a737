#pragma once

// A desktop player's hands on the stage's on-screen controls. The game is
// played with two or three fingers at once: a thumb on the direction control
// (the 8-way pad or the stick) and others on the buttons. Here the keys and a
// game controller hold those fingers: the arrows or W, A, S, D one finger on
// the direction control, pushed their way (two keys a diagonal), the
// controller's left stick the same finger with its deflection; Space (A),
// J (B) and K (X) a finger each on the jump, hit and third buttons; Escape
// (Start) one on the pause button, or on the button that stands for it (the
// pause menu's back button, a mini-game's pause button). The game sees only
// touches.
//
// A button's finger lands on a press: a button key held while its control
// goes away (a menu, a stage change, a cinematic, a loading screen) presses
// nothing when the control comes back, as a thumb left on the glass presses
// nothing; it presses again on a new press. The direction finger lands again
// while its key is held: the hero runs on.
//
// The places come from the game's own layout of its controls, handed over
// once a frame before the game reads that frame's touches. Where the
// direction control is not drawn (the hero flying, a mini-game, the menus),
// the direction keys and the stick tilt the device instead.

#include "HostTypes.h"
#include "InputEvent.h"

#include <climits>
#include <cstdint>

namespace host {

/// Where the stage's controls are this frame, in points of the picture shown.
struct ControlLayout {
    /// The stage's jump, hit and third buttons are drawn and take fingers.
    bool buttons = false;
    /// A pause button, or a back button that stands for it, is drawn at
    /// `pause` and takes the pause finger.
    bool pauseButton = false;
    /// The direction control is drawn.
    bool direction = false;
    /// The direction control is the floating stick, whose centre a finger's
    /// first move places; later moves push it.
    bool stick = false;
    /// The direction control's rest position, and how far from it a full
    /// push puts the finger.
    CGPoint centre;
    float reach = 0.0f;
    /// Where a finger presses the jump, hit, third and pause buttons.
    CGPoint jump, hit, third, pause;
    /// The direction control holds no finger: a held direction finger the
    /// control has not taken (it landed in a frame a button was pressed, or
    /// while another finger held the control) moves to be taken again.
    bool directionFree = false;
    /// How far from its rest a finger must push the direction control to
    /// press it no more than: the controller's stick pushes at least one
    /// unit further.
    float deadZone = 0.0f;
    /// The game pad takes no touches now (a hint's text holds its controls,
    /// a cinematic or the iris runs, its stage loads) and would not see a
    /// finger lift: the fingers on its buttons stay where they are while
    /// their keys hold them, drawn or not, and the direction finger where
    /// its control is drawn, as a resting thumb would. A key pressed during
    /// the hold lands when it ends only where its button stayed drawn (a
    /// hint's text); after a cinematic, the iris or a load it waits for a
    /// new press. The pause button is not held: the HUD reads it all the
    /// same.
    bool still = false;
};

class ControlFingers {
public:
    /// The fingers, by what they press.
    enum Finger { DIRECTION, JUMP, HIT, THIRD, PAUSE, FINGER_COUNT };
    /// The finger number each plays in the input events it sends (the
    /// mouse's is INT64_MIN).
    static int64_t fingerNumber(Finger finger) { return INT64_MIN + 1 + finger; }
    /// A stick deflection up to this length is the stick at rest.
    static constexpr double kStickRest = 0.25;

    /// Takes a key, stick or controller button event (others are ignored).
    void handle(const InputEvent& event);

    /// Once a game frame, before the game reads its touches: puts down,
    /// moves and lifts the fingers on the controls of `layout` as the keys
    /// and the controller hold them, as input events into `sink`.
    void frame(const ControlLayout& layout, InputSink& sink);

private:
    struct Held {
        bool down = false;
        /// Pressed since the last frame: a press shorter than a frame still
        /// puts its finger down for one frame.
        bool latched = false;
    };
    struct Placed {
        bool down = false;
        CGPoint at;
    };

    bool key(HostKey k) const { return m_keys[k].down || m_keys[k].latched; }
    bool button(HostButton b) const { return m_buttons[b].down || m_buttons[b].latched; }
    /// Whether the finger's keys or buttons hold it.
    bool wanted(Finger finger) const;
    /// The direction keys' push (x right, y down, each -1, 0 or 1); false
    /// when no direction key is held.
    bool keyPush(double& x, double& y, bool latchedToo) const;
    /// The stick's push past its rest, 0..1 long; false at rest.
    bool stickPush(double& x, double& y) const;
    /// Tilts the device by the direction keys or the stick where no direction
    /// control is drawn, and levels it where one is.
    void updateTilt();
    void send(InputSink& sink, InputEvent::Kind kind, Finger finger, CGPoint at);

    Held m_keys[KEY_COUNT];
    Held m_buttons[BUTTON_COUNT];
    double m_stickX = 0.0, m_stickY = 0.0;
    Placed m_fingers[FINGER_COUNT];
    /// The button fingers whose keys were held while their control was not
    /// drawn: they land only on a new press of one of their keys.
    bool m_resting[FINGER_COUNT] = {};
    /// The last frame's layout drew the direction control.
    bool m_directionShown = false;
    double m_tiltRight = 0.0, m_tiltUp = 0.0;
};

} // namespace host
