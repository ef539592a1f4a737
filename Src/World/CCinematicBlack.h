#pragma once

// The letterbox bars of a foreground cinematic on the 480 x 320 screen: they
// open (directly, or through a full black screen that then opens), hold at
// 20 pixels and close when the last cinematic ends. A skippable cinematic
// shows a skip button in the top right corner, pressed by touch.

#include "rect.h"

class CCinematicManager;
class CGame;
class CMouseEventManager;
class HUD;

enum CINEMATIC_BLACK {
    CINEMATIC_BLACK_OPEN = 0,
    /// The whole screen black.
    CINEMATIC_BLACK_FULL = 1,
    CINEMATIC_BLACK_OPEN_FROM_FULL = 2,
    CINEMATIC_BLACK_STEADY = 4,
    CINEMATIC_BLACK_CLOSE = 5
};

class CCinematicBlack {
public:
    static constexpr int SCREEN_WIDTH = 480;
    static constexpr int SCREEN_HEIGHT = 320;
    static constexpr int SKIP_SOUND = 288;
    static constexpr int SKIP_STRING = 1031;

    /// Takes the game's touch queue, HUD and cinematic manager when they exist.
    explicit CCinematicBlack(CGame* game);
    ~CCinematicBlack() = default;

    void InitCinematicBlack(CINEMATIC_BLACK step, bool visible, bool fadeThroughBlack);
    /// The bars vanish at once.
    void EndCinematicBlack();
    /// Counts the frame and handles the skip button.
    void Update();
    /// The bars, then the skip button; only while visible.
    void Draw();
    /// Draws the bars of the current step, moving to the next step when its
    /// frame count is reached; returns the bar height drawn, or -1 for none.
    int DrawCinematicBlankByStep();

    /// Bar height in pixels for a step and frame count.
    static int BarHeight(CINEMATIC_BLACK step, int frame, bool fadeThroughBlack);

    CGame* m_pGame;
    int m_nFrame = 0;
    unsigned char m_bVisible = 0;
    unsigned char m_bFade = 0;
    CINEMATIC_BLACK m_eStep = CINEMATIC_BLACK_CLOSE;
    zoz::core::rect<int> m_SkipRegion{370, 0, 480, 70};
    unsigned char m_bPressed = 0;
    /// The finger that pressed the button; only compared.
    void* m_pTouch = nullptr;
    unsigned char m_bSkipFired = 0;

    CMouseEventManager* m_pMouseEventManager = nullptr;
    HUD* m_pHUD = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;
    /// The game's interface-hidden value: while it is 1 the skip does not fire.
    const int* m_pInterfaceHidden = nullptr;

private:
    bool CurrentIsSkippable() const;
    void Skip();
};
