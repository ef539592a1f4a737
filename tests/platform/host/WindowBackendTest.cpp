// The window backend on SDL's offscreen video driver: the window's size is
// the landscape picture times a whole factor, and what the window system
// reports (mouse, touch-screen fingers, arrow keys, focus) becomes the
// host's input with window points turned back into picture points.

#include "GLBackend.h"
#include "GLFramebufferOES.h"
#include "LandscapeMapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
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

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat, SDL_Scancode place = SDL_SCANCODE_UNKNOWN)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = place;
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

/// Makes `sink` the backend's receiver, after whatever the window system
/// said on opening.
void listen(host::GLBackend& backend, RecordingSink& sink)
{
    backend.setInputSink(&sink);
    backend.dispatchDue(0);
    sink.events.clear();
}

/// What the backend makes of one SDL event.
std::vector<host::InputEvent> deliver(host::GLBackend& backend, RecordingSink& sink, SDL_Event& e)
{
    sink.events.clear();
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    backend.dispatchDue(0);
    return sink.events;
}

TEST(WindowBackend, WindowInputBecomesHostInputInPicturePoints)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(2);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    RecordingSink sink;
    listen(*backend, sink);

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
        // The game's keys arrive (the arrows first of them); a key's
        // auto-repeat and other keys do nothing.
        {keyEvent(SDL_KEYDOWN, SDLK_LEFT, 0), true, InputEvent::KEY_PRESS, 0, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), false, InputEvent::QUIT, 0, 0, 0},
        {keyEvent(SDL_KEYUP, SDLK_LEFT, 0), true, InputEvent::KEY_RELEASE, 0, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_q, 0), false, InputEvent::QUIT, 0, 0, 0},
        // Focus: lost resigns once, gained becomes active once.
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, InputEvent::QUIT, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, InputEvent::RESIGN_ACTIVE, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, InputEvent::QUIT, 0, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, InputEvent::BECOME_ACTIVE, 0, 0, 0},
    };
    int index = 0;
    for (Case& c : cases) {
        const std::vector<InputEvent> events = deliver(*backend, sink, c.sdl);
        if (!c.delivered) {
            EXPECT_TRUE(events.empty()) << "case " << index;
        } else {
            ASSERT_EQ(events.size(), 1u) << "case " << index;
            const InputEvent& e = events[0];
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

SDL_Event controllerAxis(Uint8 axis, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event controllerButton(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

TEST(WindowBackend, KeysAndAGameControllerBecomeTheHostsKeysButtonsAndStick)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(1);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    RecordingSink sink;
    listen(*backend, sink);

    using host::InputEvent;
    struct Case {
        SDL_Event sdl;
        bool delivered;
        InputEvent::Kind kind;
        host::HostKey key;
        host::HostButton button;
        double x, y;
    } cases[] = {
        // W, A, S and D by their place: on a French keyboard the keys there
        // say Z, Q, S and D, and its W sits where Z does.
        {keyEvent(SDL_KEYDOWN, SDLK_z, 0, SDL_SCANCODE_W), true, InputEvent::KEY_PRESS, host::KEY_W,
         host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYUP, SDLK_q, 0, SDL_SCANCODE_A), true, InputEvent::KEY_RELEASE, host::KEY_A,
         host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_s, 0, SDL_SCANCODE_S), true, InputEvent::KEY_PRESS, host::KEY_S,
         host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_d, 0, SDL_SCANCODE_D), true, InputEvent::KEY_PRESS, host::KEY_D,
         host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_w, 0, SDL_SCANCODE_Z), false, InputEvent::QUIT, host::KEY_NONE,
         host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_UP, 0), true, InputEvent::KEY_PRESS, host::KEY_UP, host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_SPACE, 0), true, InputEvent::KEY_PRESS, host::KEY_SPACE, host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_j, 0), true, InputEvent::KEY_PRESS, host::KEY_J, host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_k, 0), true, InputEvent::KEY_PRESS, host::KEY_K, host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYUP, SDLK_ESCAPE, 0), true, InputEvent::KEY_RELEASE, host::KEY_ESCAPE, host::BUTTON_NONE, 0, 0},
        {keyEvent(SDL_KEYDOWN, SDLK_SPACE, 1), false, InputEvent::QUIT, host::KEY_NONE, host::BUTTON_NONE, 0, 0},
        // The left stick's two axes make one deflection, -1..1 each way.
        {controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), true, InputEvent::STICK, host::KEY_NONE,
         host::BUTTON_NONE, 1.0, 0.0},
        {controllerAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), true, InputEvent::STICK, host::KEY_NONE,
         host::BUTTON_NONE, 1.0, -1.0},
        {controllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 0), true, InputEvent::STICK, host::KEY_NONE, host::BUTTON_NONE,
         0.0, -1.0},
        {controllerAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), false, InputEvent::QUIT, host::KEY_NONE,
         host::BUTTON_NONE, 0, 0},
        {controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), true, InputEvent::BUTTON_PRESS,
         host::KEY_NONE, host::BUTTON_A, 0, 0},
        {controllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), true, InputEvent::BUTTON_RELEASE,
         host::KEY_NONE, host::BUTTON_B, 0, 0},
        {controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), true, InputEvent::BUTTON_PRESS,
         host::KEY_NONE, host::BUTTON_X, 0, 0},
        {controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), true, InputEvent::BUTTON_PRESS,
         host::KEY_NONE, host::BUTTON_START, 0, 0},
        {controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y), false, InputEvent::QUIT,
         host::KEY_NONE, host::BUTTON_NONE, 0, 0},
    };
    int index = 0;
    for (Case& c : cases) {
        const std::vector<InputEvent> events = deliver(*backend, sink, c.sdl);
        if (!c.delivered) {
            EXPECT_TRUE(events.empty()) << "case " << index;
        } else {
            ASSERT_EQ(events.size(), 1u) << "case " << index;
            const InputEvent& e = events[0];
            EXPECT_EQ(e.kind, c.kind) << "case " << index;
            EXPECT_EQ(e.key, c.key) << "case " << index;
            EXPECT_EQ(e.button, c.button) << "case " << index;
            EXPECT_DOUBLE_EQ(e.x, c.x) << "case " << index;
            EXPECT_DOUBLE_EQ(e.y, c.y) << "case " << index;
        }
        ++index;
    }
}

TEST(WindowBackend, AGameControllerPluggedInIsReadAndUnpluggedLetsGo)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(1);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    RecordingSink sink;
    listen(*backend, sink);
    // A virtual controller plugged in while the game runs; the offscreen
    // window never has the focus, without which SDL drops a controller's input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0)
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    backend->dispatchDue(0);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr) << "the backend did not open the controller";
    sink.events.clear();

    // Announced again, it is still one controller.
    SDL_Event again{};
    again.type = SDL_CONTROLLERDEVICEADDED;
    again.cdevice.which = device;
    deliver(*backend, sink, again);

    // A second controller, plugged in too.
    const int device2 = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device2, 0) << SDL_GetError();
    const SDL_JoystickID id2 = SDL_JoystickGetDeviceInstanceID(device2);
    backend->dispatchDue(0);
    SDL_Joystick* joystick2 = SDL_JoystickFromInstanceID(id2);
    ASSERT_NE(joystick2, nullptr) << "the backend did not open the second controller";
    sink.events.clear();

    using host::InputEvent;
    // The second holds B and A; the first pushes its stick up and holds A.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick2, SDL_CONTROLLER_BUTTON_B, 1), 0) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick2, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    backend->dispatchDue(0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768), 0) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    backend->dispatchDue(0);
    bool stick = false, pressed = false;
    for (const InputEvent& e : sink.events) {
        stick = stick || (e.kind == InputEvent::STICK && e.x == 0.0 && e.y == -1.0);
        pressed = pressed || (e.kind == InputEvent::BUTTON_PRESS && e.button == host::BUTTON_A);
    }
    EXPECT_TRUE(stick) << "the left stick pushed up";
    EXPECT_TRUE(pressed) << "its A button";

    // The first unplugged: its stick rests; of its buttons none is let go,
    // for the second still holds A.
    sink.events.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    backend->dispatchDue(0);
    const InputEvent* lastStick = nullptr;
    std::set<host::HostButton> released;
    for (const InputEvent& e : sink.events) {
        if (e.kind == InputEvent::STICK)
            lastStick = &e;
        if (e.kind == InputEvent::BUTTON_RELEASE)
            released.insert(e.button);
    }
    ASSERT_NE(lastStick, nullptr);
    EXPECT_EQ(lastStick->x, 0.0);
    EXPECT_EQ(lastStick->y, 0.0);
    EXPECT_EQ(released, std::set<host::HostButton>{});

    // The second unplugged lets go of its A and B; its stick never moved.
    sink.events.clear();
    int index2 = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id2)
            index2 = i;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index2), 0) << SDL_GetError();
    backend->dispatchDue(0);
    released.clear();
    for (const InputEvent& e : sink.events) {
        EXPECT_NE(e.kind, InputEvent::STICK);
        if (e.kind == InputEvent::BUTTON_RELEASE)
            released.insert(e.button);
    }
    EXPECT_EQ(released, (std::set<host::HostButton>{host::BUTTON_A, host::BUTTON_B}));
}

} // namespace

namespace {

/// Fills the part [x0, x1) x [y0, y1) of the bound framebuffer with a colour.
void fillRect(int x0, int y0, int x1, int y1, float r, float g, float b)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

/// Makes the game's portrait colour buffer and binds it to be drawn to.
void bindGameBuffer(GLuint& fb, GLuint& rb)
{
    using namespace host::oes;
    glGenFramebuffersOES(1, &fb);
    glGenRenderbuffersOES(1, &rb);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, rb);
    glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGB565_OES, host::kViewWidth, host::kViewHeight);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, rb);
}

} // namespace

TEST(WindowBackend, PresentShowsTheRenderbufferAsThePictureShown)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(1);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    if (!backend->createContext())
        GTEST_SKIP() << "no GL ES context on the offscreen window";
    using namespace host::oes;
    GLuint fb = 0, rb = 0;
    bindGameBuffer(fb, rb);
    ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    // A portrait buffer that tells every corner apart.
    fillRect(0, 0, 320, 480, 0, 0, 0);
    fillRect(0, 0, 40, 40, 0, 1, 0);
    fillRect(280, 0, 320, 40, 1, 0, 0);
    fillRect(0, 440, 40, 480, 0, 0, 1);
    std::vector<uint8_t> portrait(320 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data());

    for (host::UIInterfaceOrientation held :
         {host::UIInterfaceOrientationLandscapeLeft, host::UIInterfaceOrientationLandscapeRight}) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
        backend->present(rb, held);
        // The window's own framebuffer, read through the game's context.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        std::vector<uint8_t> window(480 * 320 * 4);
        glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        const std::vector<uint8_t> expected = host::portraitToLandscape(portrait.data(), held);
        const int points[][2] = {{5, 5}, {474, 5}, {5, 314}, {474, 314}, {240, 160}, {20, 300}, {300, 20}};
        for (const auto& p : points) {
            const int x = p[0], y = p[1];
            const uint8_t* got = &window[((319 - y) * 480 + x) * 4]; // GL rows run bottom up
            const uint8_t* want = &expected[(y * 480 + x) * 4];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 8) << "held " << held << " at " << x << "," << y << " channel " << c;
        }
    }

    // Turned upright the window takes the portrait shape and shows the buffer
    // as it stands; mouse points are then points of the portrait picture.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    backend->present(rb, host::UIInterfaceOrientationPortrait);
    SDL_Window* sdlWindow = newestWindow();
    ASSERT_NE(sdlWindow, nullptr);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdlWindow, &ww, &wh);
    EXPECT_EQ(ww, 320);
    EXPECT_EQ(wh, 480);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    std::vector<uint8_t> upright(320 * 480 * 4);
    glReadPixels(0, 0, 320, 320, GL_RGBA, GL_UNSIGNED_BYTE, upright.data());
    const std::vector<uint8_t> expected = host::portraitToPicture(portrait.data(), host::UIInterfaceOrientationPortrait);
    // SDL's offscreen driver keeps the surface it opened with (480 x 320):
    // only the picture's lower 320 rows reach it. Its two coloured corners
    // and the black between tell the upright picture from a turned one.
    const int points[][2] = {{5, 474}, {314, 474}, {160, 474}, {160, 240}, {5, 300}};
    for (const auto& p : points) {
        const int x = p[0], y = p[1];
        const uint8_t* got = &upright[((479 - y) * 320 + x) * 4];
        const uint8_t* want = &expected[(y * 320 + x) * 4];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 8) << "upright at " << x << "," << y << " channel " << c;
    }
    RecordingSink sink;
    backend->setInputSink(&sink);
    backend->dispatchDue(0);
    sink.events.clear();
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    backend->dispatchDue(0);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_FLOAT_EQ(sink.events[0].point.x, 300);
    EXPECT_FLOAT_EQ(sink.events[0].point.y, 400);

    // Back in landscape, the window is landscape again.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    backend->present(rb, host::UIInterfaceOrientationLandscapeLeft);
    SDL_GetWindowSize(sdlWindow, &ww, &wh);
    EXPECT_EQ(ww, 480);
    EXPECT_EQ(wh, 320);
    backend->setInputSink(nullptr);

    glDeleteFramebuffersOES(1, &fb);
    glDeleteRenderbuffersOES(1, &rb);
    backend->destroyContext();
}

TEST(WindowBackend, AnExposedWindowShowsTheLastPictureAgainWhileTheGameDrawsNothing)
{
    std::unique_ptr<host::GLBackend> backend = openOffscreenWindow(1);
    if (!backend)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    if (!backend->createContext())
        GTEST_SKIP() << "no GL ES context on the offscreen window";
    using namespace host::oes;
    GLuint fb = 0, rb = 0;
    bindGameBuffer(fb, rb);
    ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    fillRect(0, 0, 320, 480, 0, 0, 1);
    fillRect(0, 0, 40, 40, 0, 1, 0);
    const host::UIInterfaceOrientation held = host::UIInterfaceOrientationLandscapeLeft;
    backend->present(rb, held);
    auto windowAt = [](int x, int y) {
        std::vector<uint8_t> window(480 * 320 * 4);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        const uint8_t* p = &window[((319 - y) * 480 + x) * 4]; // GL rows run bottom up
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> corner = windowAt(5, 5), middle = windowAt(240, 160);
    ASSERT_NE(corner, middle) << "the picture's corner and middle differ";

    RecordingSink sink;
    listen(*backend, sink);
    SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    deliver(*backend, sink, lost);
    // A window that lay over this one took its picture with it; the game,
    // without the focus, presents nothing. The exposed window shows the last
    // picture again, and the game's buffer is left as it was.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_NE(windowAt(240, 160), middle);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    fillRect(0, 0, 320, 480, 1, 1, 0);
    SDL_Event exposed = windowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(deliver(*backend, sink, exposed).empty()) << "the game hears nothing of it";
    EXPECT_EQ(windowAt(5, 5), corner);
    EXPECT_EQ(windowAt(240, 160), middle);
    backend->setInputSink(nullptr);

    glDeleteFramebuffersOES(1, &fb);
    glDeleteRenderbuffersOES(1, &rb);
    backend->destroyContext();
}
