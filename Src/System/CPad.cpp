/*
 * Turns key-down and key-up calls into held, pressed, released and double-clicked answers for each
 * key. KeyClick writes the records at once; UpdateKeyStatus then ages the three transient flags.
 * Its first pass over a raised flag only marks it as seen and the second lowers it, so a press
 * recorded between two updates is still visible after the next one. The hold state does not age.
 */
#include "CPad.h"

#include <cstring>

CPad::CPad()
{
    ClearKeyPress();
}

CPad::~CPad() = default;

void CPad::OnKeyClick(int, bool) {}

void CPad::KeyClick(int key, bool down)
{
    // Only keys 0-25 exist; a number outside them would write past the tables.
    if (!IsValidKey(key))
        return;

    m_nHold[key] = down ? 1 : 0;
    ClickRecord& click = m_Click[key];
    if (down) {
        PressRecord& press = m_Pressed[key];
        // The down mark stays set until a release, so repeated down calls for a held key do not
        // raise the pressed flag again.
        if (press.down == 0) {
            press.pressed = 1;
            press.ack = 0;
            press.down = 1;
        }
        // The counter runs from the first press, not from its release: once the key is let go, a
        // second press at counter 9 is a double click, while at 10 it starts a new first press.
        const bool firstPress = click.state == 0 || (click.state == 2 && click.counter > DOUBLE_CLICK_FRAMES);
        if (firstPress) {
            click.state = 1;
            click.counter = 0;
            click.clicked = 0;
            click.ack = 0;
        } else if (click.state == 2) {
            click.clicked = 1;
            click.ack = 0;
            click.state = 3;
        }
    } else {
        m_Released[key].flag = 1;
        m_Released[key].ack = 0;
        m_Pressed[key].down = 0;
        // State 3 is left alone by a release; UpdateKeyStatus takes it back to 0 when the double
        // click expires.
        if (click.state == 1)
            click.state = 2;
    }
    OnKeyClick(key, down);
}

bool CPad::IsKeyPressed(int key) const
{
    return IsValidKey(key) && m_Pressed[key].pressed != 0;
}

bool CPad::IsKeyHold(int key) const
{
    return IsValidKey(key) && m_nHold[key] != 0;
}

bool CPad::IsKeyReleased(int key) const
{
    return IsValidKey(key) && m_Released[key].flag != 0;
}

bool CPad::IsKeyDoubleClicked(int key) const
{
    return IsValidKey(key) && m_Click[key].clicked != 0;
}

void CPad::UpdateKeyStatus()
{
    for (int key = 0; key < KEY_COUNT; ++key) {
        ClickRecord& click = m_Click[key];
        if (click.clicked) {
            if (click.ack == 0) {
                click.ack = 1;
            } else {
                click.clicked = 0;
                click.ack = 0;
                click.state = 0;
                click.counter = 0;
            }
        }
        if (click.state != 0)
            click.counter = static_cast<uint16_t>(click.counter + 1);

        PressRecord& press = m_Pressed[key];
        if (press.pressed) {
            if (press.ack == 0) {
                press.ack = 1;
            } else {
                press.pressed = 0;
                press.ack = 0;
            }
        }

        FlagRecord& released = m_Released[key];
        if (released.flag) {
            if (released.ack == 0) {
                released.ack = 1;
            } else {
                released.flag = 0;
                released.ack = 0;
            }
        }
    }
}

void CPad::ClearKeyPress()
{
    std::memset(m_nHold, 0, sizeof(m_nHold));
    std::memset(m_Pressed, 0, sizeof(m_Pressed));
    std::memset(m_Released, 0, sizeof(m_Released));
    std::memset(m_Click, 0, sizeof(m_Click));
}
