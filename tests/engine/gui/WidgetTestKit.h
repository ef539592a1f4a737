#pragma once

// A GUI environment on the recording driver with a virtual clock, synthetic
// pointer and key input, and a receiver that logs the GUI events reaching
// the root as "name:caller id".

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGUIEnvironment.h"
#include "RecordingDriver.h"
#include "os.h"

namespace guitest {

using namespace zoz;
using namespace zoz::gui;

inline std::string guiEventName(s32 type)
{
    static const char* const names[] = {"lost", "focused", "hovered", "left", "closed", "clicked", "scrolled",
                                        "checked", "listChanged", "listAgain", "fileSelected", "fileCancelled",
                                        "yes", "no", "ok", "cancel", "enter", "tabChanged", "menuItem",
                                        "comboChanged", "spinChanged", "tableChanged", "tableHeader",
                                        "tableAgain"};
    return type >= 0 && type < (s32)(sizeof(names) / sizeof(names[0])) ? names[type] : std::to_string(type);
}

/// Logs GUI events; hover changes are left out so that logs show what the
/// widgets announce and how the focus moves.
struct GUIEventLog : public IEventReceiver {
    bool OnEvent(const SEvent& e) override
    {
        if (e.EventType != EET_GUI_EVENT || e.GUIEvent.EventType == GUI_EVENT_HOVERED ||
            e.GUIEvent.EventType == GUI_EVENT_LEFT)
            return false;
        Log.push_back(guiEventName(e.GUIEvent.EventType) + ":" + std::to_string(e.GUIEvent.Caller->getID()));
        return false;
    }
    std::vector<std::string> Log;
};

using Log = std::vector<std::string>;

/// One synthetic input: a pointer event at (x, y) or a key going down or up.
struct Input {
    enum Kind { Press, Release, Move, Wheel, KeyDown, KeyUp, Wait } kind;
    s32 x = 0;
    s32 y = 0;
    EKEY_CODE key = KEY_KEY_CODES_COUNT;
    f32 wheel = 0.f;
    wchar_t character = 0;
    bool shift = false;
    bool control = false;
};

inline Input press(s32 x, s32 y) { return Input{Input::Press, x, y}; }
inline Input release(s32 x, s32 y) { return Input{Input::Release, x, y}; }
inline Input moveTo(s32 x, s32 y) { return Input{Input::Move, x, y}; }
inline Input wheel(s32 x, s32 y, f32 w) { return Input{Input::Wheel, x, y, KEY_KEY_CODES_COUNT, w}; }
inline Input keyDown(EKEY_CODE k) { return Input{Input::KeyDown, 0, 0, k}; }
inline Input keyUp(EKEY_CODE k) { return Input{Input::KeyUp, 0, 0, k}; }
/// A key press that types a character (letters use their key code).
inline Input typed(wchar_t c)
{
    const EKEY_CODE code = (EKEY_CODE)(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    return Input{Input::KeyDown, 0, 0, code, 0.f, c};
}
/// A key press with shift, control or both held.
inline Input shifted(EKEY_CODE k) { Input in{Input::KeyDown, 0, 0, k}; in.shift = true; return in; }
inline Input ctrl(EKEY_CODE k) { Input in{Input::KeyDown, 0, 0, k}; in.control = true; return in; }
inline Input ctrlShift(EKEY_CODE k) { Input in = ctrl(k); in.shift = true; return in; }
/// Moves the virtual clock on by `ms`.
inline Input wait(s32 ms) { return Input{Input::Wait, ms}; }

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::Timer::resetForTests();
        os::Timer::setTime(10000);
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        env->setUserEventReceiver(&receiver);
    }
    void TearDown() override
    {
        env->drop();
        driver->drop();
        os::Timer::resetForTests();
    }

    bool post(const Input& in)
    {
        if (in.kind == Input::Wait) {
            os::Timer::setTime(os::Timer::getTime() + (u32)in.x);
            return false;
        }
        SEvent e;
        if (in.kind == Input::KeyDown || in.kind == Input::KeyUp) {
            e.EventType = EET_KEY_INPUT_EVENT;
            e.KeyInput.Char = in.character;
            e.KeyInput.Key = in.key;
            e.KeyInput.PressedDown = in.kind == Input::KeyDown;
            e.KeyInput.Shift = in.shift;
            e.KeyInput.Control = in.control;
        } else {
            e.EventType = EET_MOUSE_INPUT_EVENT;
            e.MouseInput.X = in.x;
            e.MouseInput.Y = in.y;
            e.MouseInput.Wheel = in.wheel;
            e.MouseInput.Event = in.kind == Input::Press     ? EMIE_LMOUSE_PRESSED_DOWN
                : in.kind == Input::Release                  ? EMIE_LMOUSE_LEFT_UP
                : in.kind == Input::Move                     ? EMIE_MOUSE_MOVED
                                                             : EMIE_MOUSE_WHEEL;
        }
        return env->postEventFromUser(e);
    }

    /// Posts the inputs in order and returns the GUI events they caused.
    Log run(const std::vector<Input>& inputs)
    {
        receiver.Log.clear();
        for (const Input& in : inputs)
            post(in);
        Log l;
        l.swap(receiver.Log);
        return l;
    }

    /// The driver calls `e` makes when drawn alone.
    std::vector<DrawCall> drawn(IGUIElement* e)
    {
        driver->Calls.clear();
        e->draw();
        return driver->Calls;
    }

    /// The driver calls a drawing step makes, for building expectations out
    /// of skin primitives that have their own tests.
    std::vector<DrawCall> calls(const std::function<void()>& step)
    {
        driver->Calls.clear();
        step();
        return driver->Calls;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    GUIEventLog receiver;
};

inline std::vector<DrawCall> operator+(std::vector<DrawCall> a, const std::vector<DrawCall>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace guitest
