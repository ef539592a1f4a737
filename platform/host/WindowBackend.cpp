#include "GLBackend.h"

#include "GLFramebufferOES.h"
#include "HostLog.h"
#include "LandscapeMapping.h"
#include "TextEntryInput.h"

#include <GLES/gl.h>
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace host {

namespace {

/// The finger number the mouse's left button plays.
const int64_t kMouseFinger = INT64_MIN;

class WindowBackend : public GLBackend {
public:
    ~WindowBackend() override
    {
        destroyContext();
        for (const Controller& c : m_controllers)
            if (c.opened)
                SDL_GameControllerClose(c.opened);
        if (m_sensor)
            SDL_SensorClose(m_sensor);
        if (m_window)
            SDL_DestroyWindow(m_window);
        // SDL_Quit is left out on purpose: it unloads the GL driver, whose
        // remaining allocations would then be reported as anonymous leaks.
        // The process is ending; the window system cleans up after it.
    }

    bool open(int scale)
    {
        // Touches arrive as fingers only, and the mouse stays a mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // An EGL context, the same kind as a headless run's.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logf(LOG_ERROR, "no window: %s", SDL_GetError());
            return false;
        }
        // Loaded once more than the window needs, so destroying the window
        // does not unload the GL driver (see the destructor).
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            logf(LOG_WARNING, "GL library: %s", SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            for (int i = 0; i < SDL_NumSensors(); ++i) {
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                    m_sensor = SDL_SensorOpen(i);
                    if (m_sensor) {
                        logf(LOG_INFO, "accelerometer: %s", SDL_SensorGetName(m_sensor));
                        break;
                    }
                }
            }
        }
        // Game controllers by SDL's mapping database; each one plugged in,
        // at start or later, arrives as a device-added event.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            logf(LOG_WARNING, "no game controllers: %s", SDL_GetError());
        m_portraitScale = scale;
        if (scale <= 0) {
            SDL_Rect usable;
            scale = 1;
            m_portraitScale = 1;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                scale = std::max(1, std::min(usable.w / kLandscapeWidth, (usable.h - 64) / kLandscapeHeight));
                m_portraitScale = std::max(1, std::min(usable.w / kViewWidth, (usable.h - 64) / kViewHeight));
            }
        }
        m_landscapeScale = scale;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("Thorsk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kLandscapeWidth * scale, kLandscapeHeight * scale, SDL_WINDOW_OPENGL);
        if (!m_window) {
            logf(LOG_ERROR, "no window: %s", SDL_GetError());
            return false;
        }
        logf(LOG_INFO, "window %dx%d (picture scaled by %d)", kLandscapeWidth * scale, kLandscapeHeight * scale, scale);
        return true;
    }

    bool createContext() override
    {
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            logf(LOG_ERROR, "no GL ES 1.1 context for the window: %s", SDL_GetError());
            return false;
        }
        return makeCurrent(true);
    }

    bool makeCurrent(bool current) override
    {
        return SDL_GL_MakeCurrent(m_window, current ? m_context : nullptr) == 0;
    }

    void destroyContext() override
    {
        if (m_presentContext) {
            SDL_GL_MakeCurrent(m_window, m_presentContext);
            if (m_texture)
                glDeleteTextures(1, &m_texture);
            m_texture = 0;
            m_pictureKept = false;
            if (m_readFramebuffer)
                oes::glDeleteFramebuffersOES(1, &m_readFramebuffer);
            m_readFramebuffer = 0;
            SDL_GL_DeleteContext(m_presentContext);
            m_presentContext = nullptr;
        }
        if (m_context) {
            SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_context);
            m_context = nullptr;
        }
    }

    // The picture is drawn with a context of its own that shares the game's
    // objects, so the game's context keeps every state the engine has set and
    // cached. The renderbuffer is copied into a texture inside GL and drawn
    // turned onto the window; no pixel leaves GL.
    void present(unsigned renderbuffer, UIInterfaceOrientation held) override
    {
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        if (!m_presentContext) {
            SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
            m_presentContext = SDL_GL_CreateContext(m_window);
            SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
            if (!m_presentContext) {
                logf(LOG_ERROR, "cannot present: %s", SDL_GetError());
                SDL_GL_MakeCurrent(m_window, previous);
                return;
            }
            SDL_GL_SetSwapInterval(0);
        }
        SDL_GL_MakeCurrent(m_window, m_presentContext);
        turnWindow(held);
        if (copyRenderbuffer(renderbuffer))
            drawPicture(held);
        SDL_GL_SwapWindow(m_window);
        SDL_GL_MakeCurrent(m_window, previous);
    }

    /// Shows the last presented picture again: the window system asks for
    /// it when something that lay over the window has gone, also while the
    /// game, without the focus, draws nothing.
    void presentAgain()
    {
        if (!m_presentContext || !m_pictureKept)
            return;
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_GL_MakeCurrent(m_window, m_presentContext);
        drawPicture(m_shown);
        SDL_GL_SwapWindow(m_window);
        SDL_GL_MakeCurrent(m_window, previous);
    }

    /// Gives the window the shape of the picture shown: the device turned
    /// upright makes it a portrait window, turned back a landscape one.
    void turnWindow(UIInterfaceOrientation shown)
    {
        if (isPortrait(shown) == isPortrait(m_shown)) {
            m_shown = shown;
            return;
        }
        m_shown = shown;
        const CGSize picture = pictureSize(shown);
        const int scale = isPortrait(shown) ? m_portraitScale : m_landscapeScale;
        SDL_SetWindowSize(m_window, static_cast<int>(picture.width) * scale, static_cast<int>(picture.height) * scale);
    }

    /// Copies the portrait renderbuffer into the texture that keeps the
    /// picture shown (the present context is current); false where it
    /// cannot be read.
    bool copyRenderbuffer(unsigned renderbuffer)
    {
        if (!m_readFramebuffer)
            oes::glGenFramebuffersOES(1, &m_readFramebuffer);
        oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_readFramebuffer);
        oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                          renderbuffer);
        if (oes::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
            oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
            if (!m_warnedIncomplete)
                logf(LOG_ERROR, "cannot present: the view's renderbuffer cannot be read");
            m_warnedIncomplete = true;
            return false;
        }
        if (!m_texture) {
            glGenTextures(1, &m_texture);
            glBindTexture(GL_TEXTURE_2D, m_texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // RGB: a colour buffer without alpha may only be copied into a
            // texture without alpha.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        }
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kViewWidth, kViewHeight);
        oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        m_pictureKept = true;
        return true;
    }

    /// Draws the kept picture onto the window's framebuffer, turned the way
    /// the device is held (the present context is current).
    void drawPicture(UIInterfaceOrientation held)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // The texture holds the portrait buffer with GL's bottom row first:
        // s runs along the view's width, t along its height. Held with the
        // home button on the left, landscape x is the view's GL row and
        // landscape y its column; turned over, both run the other way.
        // Upright, the window shows the buffer as it stands.
        const float s = float(kViewWidth) / kTextureSize;
        const float t = float(kViewHeight) / kTextureSize;
        // Window corners top left, top right, bottom left, bottom right.
        const GLfloat vertices[] = {-1, 1, 1, 1, -1, -1, 1, -1};
        const GLfloat left[] = {0, 0, 0, t, s, 0, s, t};
        const GLfloat right[] = {s, t, s, 0, 0, t, 0, 0};
        const GLfloat upright[] = {0, t, s, t, 0, 0, s, 0};
        const GLfloat* coords = isPortrait(held) ? upright
                                : heldLandscape(held) == UIInterfaceOrientationLandscapeRight ? right
                                                                                              : left;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    bool readAccelerometer(double& x, double& y, double& z) override
    {
        if (!m_sensor)
            return false;
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(m_sensor, data, 3) != 0)
            return false;
        // The sensor reports the force holding the device up in m/s^2; the
        // game's readings are gravity itself, in g.
        x = -data[0] / SDL_STANDARD_GRAVITY;
        y = -data[1] / SDL_STANDARD_GRAVITY;
        z = -data[2] / SDL_STANDARD_GRAVITY;
        return true;
    }

    void setScreenSaverAllowed(bool allowed) override
    {
        if (allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }

    bool isHeadless() const override { return false; }

    void dispatchDue(int64_t) override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            translate(e);
    }

    int64_t nextEventTime() const override { return -1; }

    void waitUntil(const Clock& clock, int64_t deadline) override
    {
        int timeout = 100;
        if (deadline >= 0)
            timeout = static_cast<int>(std::max<int64_t>(0, (deadline - clock.nowMicros() + 999) / 1000));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            translate(e);
            dispatchDue(0);
        }
    }

private:
    void send(InputEvent::Kind kind, int64_t finger, CGPoint point)
    {
        if (!m_sink)
            return;
        InputEvent event;
        event.kind = kind;
        event.finger = finger;
        event.point = point;
        m_sink->handleInput(event);
    }

    CGPoint mousePoint(int x, int y)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        return windowToPicture(float(x), float(y), w, h, m_shown);
    }

    /// W, A, S and D by where they sit (the scancode), so that they make the
    /// same cross on any keyboard layout; the others by what they say.
    static HostKey hostKey(const SDL_Keysym& keysym)
    {
        switch (keysym.scancode) {
        case SDL_SCANCODE_W: return KEY_W;
        case SDL_SCANCODE_A: return KEY_A;
        case SDL_SCANCODE_S: return KEY_S;
        case SDL_SCANCODE_D: return KEY_D;
        default: break;
        }
        switch (keysym.sym) {
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_RIGHT: return KEY_RIGHT;
        case SDLK_UP: return KEY_UP;
        case SDLK_DOWN: return KEY_DOWN;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_j: return KEY_J;
        case SDLK_k: return KEY_K;
        case SDLK_ESCAPE: return KEY_ESCAPE;
        default: return KEY_NONE;
        }
    }

    static HostButton hostButton(Uint8 button)
    {
        switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return BUTTON_A;
        case SDL_CONTROLLER_BUTTON_B: return BUTTON_B;
        case SDL_CONTROLLER_BUTTON_X: return BUTTON_X;
        case SDL_CONTROLLER_BUTTON_START: return BUTTON_START;
        default: return BUTTON_NONE;
        }
    }

    /// What one game controller holds. Each controller's stick and buttons
    /// are its own; the host sees the stick last moved and a button held
    /// while any controller holds it.
    struct Controller {
        SDL_JoystickID id = -1;
        SDL_GameController* opened = nullptr;
        double stickX = 0.0, stickY = 0.0;
        bool held[BUTTON_COUNT] = {};
    };

    Controller& controller(SDL_JoystickID id)
    {
        for (Controller& c : m_controllers)
            if (c.id == id)
                return c;
        m_controllers.push_back(Controller{});
        m_controllers.back().id = id;
        return m_controllers.back();
    }

    bool heldByAny(HostButton button) const
    {
        for (const Controller& c : m_controllers)
            if (c.held[button])
                return true;
        return false;
    }

    void sendStick(const Controller& c)
    {
        m_stickOwner = c.id;
        InputEvent event;
        event.kind = InputEvent::STICK;
        event.x = c.stickX;
        event.y = c.stickY;
        m_sink->handleInput(event);
    }

    void sendButton(HostButton button, bool down)
    {
        InputEvent event;
        event.kind = down ? InputEvent::BUTTON_PRESS : InputEvent::BUTTON_RELEASE;
        event.button = button;
        m_sink->handleInput(event);
    }

    /// A controller plugged in is opened once, however often it is announced.
    void controllerAdded(int device)
    {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        for (const Controller& c : m_controllers)
            if (c.id == id && c.opened)
                return;
        if (SDL_GameController* opened = SDL_GameControllerOpen(device)) {
            logf(LOG_INFO, "game controller: %s", SDL_GameControllerName(opened));
            controller(id).opened = opened;
        }
    }

    /// A controller unplugged lets go of what it held: its stick, if it moved
    /// last, and the buttons no other controller holds.
    void controllerRemoved(SDL_JoystickID id)
    {
        for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
            if (it->id != id)
                continue;
            const Controller gone = *it;
            if (gone.opened)
                SDL_GameControllerClose(gone.opened);
            m_controllers.erase(it);
            if (m_stickOwner == id) {
                Controller rest;
                rest.id = -1;
                sendStick(rest);
            }
            for (int b = BUTTON_NONE + 1; b < BUTTON_COUNT; ++b)
                if (gone.held[b] && !heldByAny(HostButton(b)))
                    sendButton(HostButton(b), false);
            return;
        }
    }

    void translate(const SDL_Event& e)
    {
        if (!m_sink || TextEntryHandleSdlEvent(e))
            return;
        InputEvent event;
        switch (e.type) {
        case SDL_QUIT:
            event.kind = InputEvent::QUIT;
            m_sink->handleInput(event);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_active) {
                m_active = false;
                event.kind = InputEvent::RESIGN_ACTIVE;
                m_sink->handleInput(event);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !m_active) {
                m_active = true;
                event.kind = InputEvent::BECOME_ACTIVE;
                m_sink->handleInput(event);
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                presentAgain();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                send(InputEvent::FINGER_DOWN, kMouseFinger, mousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                send(InputEvent::FINGER_UP, kMouseFinger, mousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                send(InputEvent::FINGER_MOVE, kMouseFinger, mousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const CGSize picture = pictureSize(m_shown);
            CGPoint p;
            p.x = e.tfinger.x * picture.width;
            p.y = e.tfinger.y * picture.height;
            InputEvent::Kind kind = e.type == SDL_FINGERDOWN     ? InputEvent::FINGER_DOWN
                                    : e.type == SDL_FINGERMOTION ? InputEvent::FINGER_MOVE
                                                                 : InputEvent::FINGER_UP;
            send(kind, static_cast<int64_t>(e.tfinger.fingerId), p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                break;
            const HostKey key = hostKey(e.key.keysym);
            if (key == KEY_NONE)
                break;
            event.kind = e.type == SDL_KEYDOWN ? InputEvent::KEY_PRESS : InputEvent::KEY_RELEASE;
            event.key = key;
            m_sink->handleInput(event);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // -32768..32767 to -1..1.
                const double value = std::max(-1.0, e.caxis.value / 32767.0);
                Controller& c = controller(e.caxis.which);
                (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? c.stickX : c.stickY) = value;
                sendStick(c);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const HostButton button = hostButton(e.cbutton.button);
            if (button == BUTTON_NONE)
                break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const bool before = heldByAny(button);
            controller(e.cbutton.which).held[button] = down;
            // Pressed when the first controller presses it, let go when none holds it.
            if (down ? !before : !heldByAny(button))
                sendButton(button, down);
            break;
        }
        default:
            break;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    SDL_GLContext m_presentContext = nullptr;
    SDL_Sensor* m_sensor = nullptr;
    /// The controllers heard from, opened or not.
    std::vector<Controller> m_controllers;
    /// The controller whose stick the host was last told of.
    SDL_JoystickID m_stickOwner = -1;
    /// The smallest power of two holding 320 x 480: the texture's side.
    static constexpr int kTextureSize = 512;
    /// The last presented picture, in the present context.
    GLuint m_texture = 0;
    bool m_pictureKept = false;
    GLuint m_readFramebuffer = 0;
    bool m_warnedIncomplete = false;
    bool m_active = true;
    /// How the last present showed the picture, which the window's shape follows.
    UIInterfaceOrientation m_shown = UIInterfaceOrientationLandscapeLeft;
    int m_landscapeScale = 1;
    int m_portraitScale = 1;
};

} // namespace

std::unique_ptr<GLBackend> createWindowBackend(int scale)
{
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    if (!backend->open(scale))
        return nullptr;
    return backend;
}

} // namespace host
