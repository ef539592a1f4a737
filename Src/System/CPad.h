#pragma once

#include <cstdint>

// The key state of the game: for each of the 26 logical keys, whether it is
// held, went down or up in the current update, and whether it was pressed
// twice in quick succession. On-screen controls feed it through KeyClick;
// game logic reads it once UpdateKeyStatus has aged the one-update flags.
class CPad {
public:
    /// Number of logical keys; keys are numbered 0 to KEY_COUNT - 1.
    static constexpr int KEY_COUNT = 26;
    /// Game frames after a first press within which a second press is a double click.
    static constexpr int DOUBLE_CLICK_FRAMES = 9;

    CPad();
    virtual ~CPad();

    /// Records one change of a key: down true for a press, false for a release.
    void KeyClick(int key, bool down);
    /// True during the game frame of the key's press.
    bool IsKeyPressed(int key) const;
    /// True while the key is down.
    bool IsKeyHold(int key) const;
    /// True during the game frame of the key's release.
    bool IsKeyReleased(int key) const;
    /// True during the game frame of a double click of the key.
    bool IsKeyDoubleClicked(int key) const;
    /// Ages the one-update flags of all keys; once per running game frame.
    void UpdateKeyStatus();
    /// Forgets every key's state, held keys included.
    void ClearKeyPress();

protected:
    /// Called last by KeyClick with the same arguments; nothing here.
    virtual void OnKeyClick(int key, bool down);

private:
    struct PressRecord {
        int32_t pressed;
        int32_t ack;
        int32_t down;
    };
    struct FlagRecord {
        int32_t flag;
        int32_t ack;
    };
    struct ClickRecord {
        int32_t clicked;
        int32_t ack;
        int16_t state;    // 0 idle, 1 first press held, 2 first press released, 3 double click seen
        uint16_t counter; // game frames since the first press
    };

    static bool IsValidKey(int key) { return key >= 0 && key < KEY_COUNT; }

    int16_t m_nHold[KEY_COUNT];
    PressRecord m_Pressed[KEY_COUNT];
    FlagRecord m_Released[KEY_COUNT];
    ClickRecord m_Click[KEY_COUNT];
};
