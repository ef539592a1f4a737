#include "ControlFingers.h"

#include "UIAccelerometer.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

/// A stick value brought into -1..1 (anything else, NaN included, is 0).
double clampUnit(double v)
{
    return v >= -1.0 && v <= 1.0 ? v : (v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : 0.0));
}

bool samePoint(CGPoint a, CGPoint b) { return a.x == b.x && a.y == b.y; }

} // namespace

void ControlFingers::handle(const InputEvent& event)
{
    // A new press of a button's key lands its finger, resting or not.
    auto press = [this](Held& held, bool down, Finger finger) {
        held.down = down;
        held.latched = held.latched || down;
        if (down && finger != DIRECTION)
            m_resting[finger] = false;
    };
    switch (event.kind) {
    case InputEvent::KEY_PRESS:
    case InputEvent::KEY_RELEASE: {
        if (event.key <= KEY_NONE || event.key >= KEY_COUNT)
            return;
        const Finger finger = event.key == KEY_SPACE ? JUMP
            : event.key == KEY_J                     ? HIT
            : event.key == KEY_K                     ? THIRD
            : event.key == KEY_ESCAPE                ? PAUSE
                                                     : DIRECTION;
        press(m_keys[event.key], event.kind == InputEvent::KEY_PRESS, finger);
        break;
    }
    case InputEvent::BUTTON_PRESS:
    case InputEvent::BUTTON_RELEASE: {
        if (event.button <= BUTTON_NONE || event.button >= BUTTON_COUNT)
            return;
        const Finger finger = event.button == BUTTON_A ? JUMP
            : event.button == BUTTON_B                 ? HIT
            : event.button == BUTTON_X                 ? THIRD
                                                       : PAUSE;
        press(m_buttons[event.button], event.kind == InputEvent::BUTTON_PRESS, finger);
        break;
    }
    case InputEvent::STICK:
        m_stickX = clampUnit(event.x);
        m_stickY = clampUnit(event.y);
        break;
    default:
        return;
    }
    updateTilt();
}

bool ControlFingers::wanted(Finger finger) const
{
    switch (finger) {
    case JUMP: return key(KEY_SPACE) || button(BUTTON_A);
    case HIT: return key(KEY_J) || button(BUTTON_B);
    case THIRD: return key(KEY_K) || button(BUTTON_X);
    case PAUSE: return key(KEY_ESCAPE) || button(BUTTON_START);
    default: break;
    }
    double x = 0.0, y = 0.0;
    return keyPush(x, y, true) || stickPush(x, y);
}

bool ControlFingers::keyPush(double& x, double& y, bool latchedToo) const
{
    auto held = [&](HostKey a, HostKey b) {
        return latchedToo ? key(a) || key(b) : m_keys[a].down || m_keys[b].down;
    };
    const bool left = held(KEY_LEFT, KEY_A), right = held(KEY_RIGHT, KEY_D);
    const bool up = held(KEY_UP, KEY_W), down = held(KEY_DOWN, KEY_S);
    x = (right ? 1.0 : 0.0) - (left ? 1.0 : 0.0);
    y = (down ? 1.0 : 0.0) - (up ? 1.0 : 0.0);
    return left || right || up || down;
}

bool ControlFingers::stickPush(double& x, double& y) const
{
    const double length = std::sqrt(m_stickX * m_stickX + m_stickY * m_stickY);
    if (!(length > kStickRest)) {
        x = y = 0.0;
        return false;
    }
    // The push grows from nothing at the rest's edge to 1 at the stick's rim.
    const double push = std::min(1.0, (length - kStickRest) / (1.0 - kStickRest));
    x = m_stickX / length * push;
    y = m_stickY / length * push;
    return true;
}

void ControlFingers::updateTilt()
{
    double right = 0.0, up = 0.0;
    if (!m_directionShown) {
        double x = 0.0, y = 0.0;
        if (keyPush(x, y, false) || stickPush(x, y)) {
            right = x;
            up = -y;
        }
    }
    if (right == m_tiltRight && up == m_tiltUp)
        return;
    m_tiltRight = right;
    m_tiltUp = up;
    UIAccelerometer::sharedAccelerometer()->setTilt(right, up);
}

void ControlFingers::send(InputSink& sink, InputEvent::Kind kind, Finger finger, CGPoint at)
{
    InputEvent event;
    event.kind = kind;
    event.finger = fingerNumber(finger);
    event.point = at;
    sink.handleInput(event);
    m_fingers[finger].down = kind == InputEvent::FINGER_DOWN || kind == InputEvent::FINGER_MOVE;
    m_fingers[finger].at = at;
}

void ControlFingers::frame(const ControlLayout& layout, InputSink& sink)
{
    m_directionShown = layout.direction;
    updateTilt();

    bool want[FINGER_COUNT];
    CGPoint target[FINGER_COUNT];
    const CGPoint places[FINGER_COUNT] = {layout.centre, layout.jump, layout.hit, layout.third, layout.pause};
    for (int f = 0; f < FINGER_COUNT; ++f) {
        want[f] = wanted(Finger(f));
        target[f] = places[f];
    }
    double x = 0.0, y = 0.0, distance = layout.reach;
    if (keyPush(x, y, true)) {
        const double length = std::sqrt(x * x + y * y);
        if (length > 0.0) {
            x /= length;
            y /= length;
        }
    } else if (stickPush(x, y)) {
        // The stick's push starts one unit past the control's dead zone, so
        // that any push past the stick's rest presses the control, and a
        // further diagonal unit: the game reads the finger in whole units,
        // which may take that much off its distance.
        const double push = std::sqrt(x * x + y * y);
        const double start = std::min<double>(layout.reach, layout.deadZone + 1.0 + std::sqrt(2.0));
        distance = start + (layout.reach - start) * push;
        x /= push;
        y /= push;
    }
    target[DIRECTION].x = static_cast<float>(layout.centre.x + distance * x);
    target[DIRECTION].y = static_cast<float>(layout.centre.y + distance * y);

    // Lifts: a finger whose keys let go is lifted; one whose control is no
    // longer drawn is taken away from under the held key (cancelled). The
    // direction finger goes at once and lands again when its control is
    // back. A button's finger stays until the game pad can see it go: a
    // button the pad saw pressed and never let go would hold its key. Held
    // while its control was away, it rests until its keys press anew, for a
    // landing is a press; and it goes where the control is back, for the
    // view tells of every finger down when another moves, and the pad takes
    // one told of on a button as a slide onto it. While the controls hold
    // still the fingers on them stay, unmoved, and new ones wait.
    for (int i = 0; i < FINGER_COUNT; ++i) {
        const Finger f = Finger(i);
        const bool shown = f == DIRECTION ? layout.direction : (f == PAUSE ? layout.pauseButton : layout.buttons);
        const bool held = layout.still && f != PAUSE;
        if (f != DIRECTION)
            m_resting[f] = want[f] && (m_resting[f] || !shown);
        const bool stays = f == DIRECTION ? want[f] && shown : want[f] && (held || (shown && !m_resting[f]));
        if (m_fingers[f].down && !stays)
            send(sink, want[f] ? InputEvent::FINGER_CANCEL : InputEvent::FINGER_UP, f, m_fingers[f].at);
        want[f] = want[f] && shown && !held && !m_resting[f];
    }

    // The held direction finger follows the push. One the control has not
    // taken moves to be taken: onto the stick's centre, whose first move
    // places it, or straight to its push on the pad.
    if (want[DIRECTION] && m_fingers[DIRECTION].down) {
        if (layout.directionFree)
            send(sink, InputEvent::FINGER_MOVE, DIRECTION, layout.stick ? layout.centre : target[DIRECTION]);
        else if (!samePoint(m_fingers[DIRECTION].at, target[DIRECTION]))
            send(sink, InputEvent::FINGER_MOVE, DIRECTION, target[DIRECTION]);
    }

    bool buttonWentDown = false;
    for (int f = JUMP; f < FINGER_COUNT; ++f) {
        if (want[f] && !m_fingers[f].down) {
            send(sink, InputEvent::FINGER_DOWN, Finger(f), target[f]);
            buttonWentDown = true;
        }
    }
    // The pad and the stick ignore a finger that lands in the frame a
    // button is pressed, so the direction finger waits for the next frame.
    bool directionWaits = false;
    if (want[DIRECTION] && !m_fingers[DIRECTION].down) {
        if (buttonWentDown) {
            directionWaits = true;
        } else {
            send(sink, InputEvent::FINGER_DOWN, DIRECTION, layout.centre);
            // The stick's centre is where the finger first moves: it moves
            // on the spot now and is pushed in the next frame. The pad is
            // pushed at once.
            const CGPoint first = layout.stick ? layout.centre : target[DIRECTION];
            send(sink, InputEvent::FINGER_MOVE, DIRECTION, first);
        }
    }

    for (int k = 0; k < KEY_COUNT; ++k) {
        const bool direction = k == KEY_LEFT || k == KEY_RIGHT || k == KEY_UP || k == KEY_DOWN || k == KEY_W ||
            k == KEY_A || k == KEY_S || k == KEY_D;
        if (!(direction && directionWaits))
            m_keys[k].latched = false;
    }
    for (Held& b : m_buttons)
        b.latched = false;
}

} // namespace host
