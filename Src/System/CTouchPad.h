#pragma once

class CPad;

// The bridge between on-screen buttons and logical keys: touching button n
// presses key n on the game's key pad, letting it go releases it. The
// let-go flags last until the frame-end Clear.
class CTouchPad {
public:
    /// Number of on-screen button numbers, 0 to BUTTON_COUNT - 1.
    static constexpr int BUTTON_COUNT = 255;

    /// Forwards to the key pad of the game object.
    CTouchPad();
    /// Forwards to the given key pad.
    explicit CTouchPad(CPad* pad);

    /// Button n goes down: touched, not let go; key n pressed.
    void Touch(int n);
    /// Button n is let go: not touched, let go; key n released.
    void UnTouch(int n);
    /// 1 when button n was let go since the last Clear, else 0.
    int IsPadUnTouched(int n) const;
    /// 1 while button n is held, else 0.
    int IsPadTouched(int n) const;
    /// Forgets every touched and let-go flag; the key pad is not changed.
    void Clear();

private:
    static bool IsValidButton(int n) { return n >= 0 && n < BUTTON_COUNT; }

    unsigned char m_Touched[BUTTON_COUNT];
    unsigned char m_UnTouched[BUTTON_COUNT];
    CPad* m_pPad;
};
