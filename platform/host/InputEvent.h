#pragma once

// Outside input in the host's own terms, whatever produced it (the window,
// a touch screen, a sensor or a headless input script).

#include "HostTypes.h"

#include <cstdint>

namespace host {

/// The keys the host gives a meaning to: the arrows tilt the device.
enum HostKey {
    KEY_NONE = 0,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
};

struct InputEvent {
    enum Kind {
        FINGER_DOWN,
        FINGER_MOVE,
        FINGER_UP,
        FINGER_CANCEL,
        KEY_PRESS,
        KEY_RELEASE,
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
    double x = 0.0, y = 0.0, z = 0.0;
};

/// Receives input events in the order they happened.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void handleInput(const InputEvent& event) = 0;
};

} // namespace host
