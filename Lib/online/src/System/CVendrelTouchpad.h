#pragma once

namespace vendrel {

/// What a screen's event handler receives for a frame.
struct _event {
    /// The touch went down this frame.
    bool bJustPressed;
    /// 0 nothing, 1 pressed, 2 released, 3 held or moved.
    int kind;
    /// Logical landscape pixels.
    int x;
    int y;
};

/// Turns the latest physical touch of each frame (portrait pixels) into one event.
class CVendrelTouchpad {
public:
    CVendrelTouchpad();

    void Update(float x, float y, bool down);
    void SetTouchEvent(_event& e);

    int m_counter;
    int m_x;
    int m_y;
    int m_prevX;
    int m_prevY;
    bool m_bDown;
    bool m_bPrevDown;
    int m_pressCounter;
    int m_pressCounterCopy;
};

} // namespace vendrel
