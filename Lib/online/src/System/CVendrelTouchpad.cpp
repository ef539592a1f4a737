#include "CVendrelTouchpad.h"

#include "VDRServices.h"

namespace vendrel {

CVendrelTouchpad::CVendrelTouchpad()
    : m_counter(0), m_x(0), m_y(0), m_prevX(0), m_prevY(0), m_bDown(false), m_bPrevDown(false), m_pressCounter(0),
      m_pressCounterCopy(0)
{
}

void CVendrelTouchpad::Update(float x, float y, bool down)
{
    ++m_counter;
    m_bPrevDown = m_bDown;
    m_bDown = down;
    m_prevX = m_x;
    m_prevY = m_y;
    // Touches come from the view, inside the surface; anything else is held
    // to the int range before it is truncated.
    auto toInt = [](float v) { return v != v ? 0 : v < -1e9f ? -1000000000 : v > 1e9f ? 1000000000 : int(v); };
    m_x = toInt(x);
    m_y = toInt(y);
    if (!m_bPrevDown && m_bDown) {
        m_prevX = m_x;
        m_prevY = m_y;
        m_pressCounter = m_counter;
    } else {
        m_pressCounterCopy = m_pressCounter;
    }
}

void CVendrelTouchpad::SetTouchEvent(_event& e)
{
    e.bJustPressed = m_bDown && !m_bPrevDown;
    e.kind = m_bPrevDown ? (m_bDown ? 3 : 2) : (m_bDown ? 1 : 0);
    if (vdr_isLandscapeRight) {
        e.x = 480 - m_prevY;
        e.y = m_prevX;
    } else {
        e.x = m_prevY;
        e.y = 320 - m_prevX;
    }
}

} // namespace vendrel
