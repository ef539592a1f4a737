// The window backend on SDL's offscreen video driver: the window's size is
// the landscape picture times a whole factor, and what the window system
// reports (mouse, touch-screen fingers, arrow keys, focus) becomes the
// host's input with window points turned back into picture points.

#include "GLBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct RecordingSink : host::InputSink {
    std::vector<host::InputEvent> events;
    void handleInput(const host::InputEvent& event) override { events.push_back(event); }
};

/// The most recently made SDL window.
SDL_Window* newestWindow()
{
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 256; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            found = w;
    }
    return found;
}

std::unique_ptr<host::GLBackend> openOffscreenWindow(int scale)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return host::createWindowBackend(scale);
}

TEST(WindowBackend, WindowIsThePictureTimesAWholeFactor)
{
    for (int scale : {1, 2, 3}) {
        std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(scale);
        if (!backend)
            GTEST_SKIP() << "SDL has no offscreen video driver here";
        SDL_Window* window = newestWindow();
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, 480 * scale);
        EXPECT_EQ(h, 320 * scale);
        EXPECT_FALSE(backend->isHeadless());
    }
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(Uint32 buttons, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowBackend, WindowInputBecomesHostInputInPicturePoints)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(2);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    RecordingSink sink;
    backend->setInputSink(&sink);
    backend->dispatchDue(0); // whatever the window system said on opening
    sink.events.clear();

    using host::InputEvent;
    const int64_t mouse = INT64_MIN;
    struct Case {
        SDL_Event sdl;
        bool delivered;
        InputEvent::Kind kind;
        int64_t finger;
        float x, y;
    } cases[] = {
        // The left button is a finger; window points are halved.
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 300), true, InputEvent::FINGER_DOWN, mouse, 100, 150},
        {mouseMotion(SDL_BUTTON_LMASK, 959, 639), true, InputEvent::FINGER_MOVE, mouse, 479.5f, 319.5f},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), true, InputEvent::FINGER_UP, mouse, 0, 0},
        // Moving without the button, and other buttons, touch nothing.
        {mouseMotion(0, 10, 10), false, InputEvent::QUIT, 0, 0, 0},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), false, InputEvent::QUIT, 0, 0, 0},
        // Touch-screen fingers come in window fractions and keep their number.
        {fingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.5f), true, InputEvent::FINGER_DOWN, 7, 120, 160},
        {fingerEvent(SDL_FINGERMOTION, 7, 0.5f, 0.25f), true, InputEvent::FINGER_MOVE, 7, 240, 80},
        {fingerEvent(SDL_FINGERUP, 7, 1.0f, 1.0f), true, InputEvent::FINGER_UP, 7, 480, 320},
        // Arrow keys tilt; a key's auto-repeat and other keys do nothing.
        {keyEvent(SDL_KEYDOWN, SDLK_LEFT, 0), true, InputEvent::KEY_PRESS, 0, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), false, InputEvent::QUIT, 0, 0, 0},
        {keyEvent(SDL_KEYUP, SDLK_LEFT, 0), true, InputEvent::KEY_RELEASE, 0, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_a, 0), false, InputEvent::QUIT, 0, 0, 0},
        // Focus: lost resigns once, gained becomes active once.
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, InputEvent::QUIT, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, InputEvent::RESIGN_ACTIVE, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, InputEvent::QUIT, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, InputEvent::BECOME_ACTIVE, 0, 0, 0},
    };
    int index = 0;
    for (Case& c : cases) {
        sink.events.clear();
        ASSERT_EQ(SDL_PushEvent(&c.sdl), 1) << SDL_GetError();
        backend->dispatchDue(0);
        if (!c.delivered) {
            EXPECT_TRUE(sink.events.empty()) << "case " << index;
        } else {
            ASSERT_EQ(sink.events.size(), 1u) << "case " << index;
            const InputEvent& e = sink.events[0];
            EXPECT_EQ(e.kind, c.kind) << "case " << index;
            if (c.kind == InputEvent::FINGER_DOWN || c.kind == InputEvent::FINGER_MOVE ||
                c.kind == InputEvent::FINGER_UP) {
                EXPECT_EQ(e.finger, c.finger) << "case " << index;
                EXPECT_FLOAT_EQ(e.point.x, c.x) << "case " << index;
                EXPECT_FLOAT_EQ(e.point.y, c.y) << "case " << index;
            }
            if (c.kind == InputEvent::KEY_PRESS || c.kind == InputEvent::KEY_RELEASE) {
                EXPECT_EQ(e.key, host::KEY_LEFT) << "case " << index;
            }
        }
        ++index;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    sink.events.clear();
    backend->dispatchDue(0);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, InputEvent::QUIT);
}

} // namespace
