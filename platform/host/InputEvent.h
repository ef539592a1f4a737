#pragma once

// Outside input in the host's own terms, whatever produced it (the window,
// a touch screen, a sensor or a headless input script).

#include "HostTypes.h"

#include <cstdint>

namespace host {

/// The keys the host gives a meaning to. The arrows and W, A, S, D hold a
/// finger on the stage's direction control, or tilt the device where none is
/// drawn; Space, J and K press the jump, hit and third buttons; Escape the
/// pause button.
enum HostKey {
    KEY_NONE = 0,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_W,
    KEY_A,
    KEY_S,
    KEY_D,
    KEY_SPACE,
    KEY_J,
    KEY_K,
    KEY_ESCAPE,
    KEY_COUNT
};

/// The buttons of a game controller the host gives a meaning to (SDL's
/// names: A is the lower face button, B the right, X the left).
enum HostButton {
    BUTTON_NONE = 0,
    BUTTON_A,
    BUTTON_B,
    BUTTON_X,
    BUTTON_START,
    BUTTON_COUNT
};

struct InputEvent {
    enum Kind {
        FINGER_DOWN,
        FINGER_MOVE,
        FINGER_UP,
        FINGER_CANCEL,
        KEY_PRESS,
        KEY_RELEASE,
        /// A game controller's left stick: x right, y down, each -1..1.
        STICK,
        /// A game controller's button goes down or up.
        BUTTON_PRESS,
        BUTTON_RELEASE,
        /// An accelerometer reading (x, y, z in g, portrait axes).
        TILT,
        /// The user closes the application.
        QUIT,
        /// The application loses and regains the user's attention.
        RESIGN_ACTIVE,
        BECOME_ACTIVE,
    };

    Kind kind = QUIT;
    /// Finger number: the same for every event of one finger while it is down.
    int64_t finger = 0;
    /// Position in the picture shown (0..480 x 0..320 in landscape, 0..320 x
    /// 0..480 with the device upright; origin top left).
    CGPoint point;
    HostKey key = KEY_NONE;
    HostButton button = BUTTON_NONE;
    double x = 0.0, y = 0.0, z = 0.0;
};

/// Receives input events in the order they happened.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void handleInput(const InputEvent& event) = 0;
};

} // namespace host
