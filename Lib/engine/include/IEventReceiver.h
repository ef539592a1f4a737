#pragma once

// Input and GUI events and the receivers they are offered to.

#include "Keycodes.h"
#include "zozTypes.h"

namespace zoz {

namespace gui {
class IGUIElement;
}

/// Kinds of events.
enum EEVENT_TYPE {
    EET_GUI_EVENT = 0,
    EET_MOUSE_INPUT_EVENT = 1,
    EET_KEY_INPUT_EVENT = 2,
    /// Kinds the GUI passes through untouched.
    EET_LOG_TEXT_EVENT = 3,
    EET_USER_EVENT = 4,
    EGUIET_FORCE_32_BIT = 0x7fffffff
};

/// Kinds of mouse input.
enum EMOUSE_INPUT_EVENT {
    EMIE_LMOUSE_PRESSED_DOWN = 0,
    EMIE_RMOUSE_PRESSED_DOWN = 1,
    EMIE_MMOUSE_PRESSED_DOWN = 2,
    EMIE_LMOUSE_LEFT_UP = 3,
    EMIE_RMOUSE_LEFT_UP = 4,
    EMIE_MMOUSE_LEFT_UP = 5,
    EMIE_MOUSE_MOVED = 6,
    /// The wheel moved; Wheel holds the delta.
    EMIE_MOUSE_WHEEL = 7,
    EMIE_COUNT
};

struct SEvent {
    /// A GUI event: the element it is about, a second element (focus changes)
    /// and the GUI event kind.
    struct SGUIEvent {
        gui::IGUIElement* Caller;
        gui::IGUIElement* Element;
        s32 EventType;
    };

    struct SMouseInput {
        s32 X;
        s32 Y;
        /// Wheel delta, set for EMIE_MOUSE_WHEEL.
        f32 Wheel;
        EMOUSE_INPUT_EVENT Event;
    };

    struct SKeyInput {
        /// The character of the key, 0 when it produces none.
        wchar_t Char;
        EKEY_CODE Key;
        bool PressedDown;
        bool Shift;
        bool Control;
    };

    struct SLogEvent {
        const c8* Text;
        s32 Level;
    };

    struct SUserEvent {
        s32 UserData1;
        s32 UserData2;
    };

    EEVENT_TYPE EventType;
    union {
        SGUIEvent GUIEvent;
        SMouseInput MouseInput;
        SKeyInput KeyInput;
        SLogEvent LogEvent;
        SUserEvent UserEvent;
    };
};

class IEventReceiver {
public:
    virtual ~IEventReceiver() {}

    /// Offers an event; true when it was absorbed.
    virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace zoz
