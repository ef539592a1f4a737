#pragma once

#include "CHQGameWndSession.h"

class ASprite;
class StringManager;

// The splash session, the first state after start-up. Its loading steps
// finish the game's start-up one step per frame behind the white splash
// picture; it then shows that picture for three seconds of counted time,
// asks for the intro movie, loads the strings of the current language and
// preloads more, and shows the title screen with a blinking line until the
// player taps. The tap stops the session with exit code 1 (the menus).
class CGameSplash : public CHQGameWndSession {
public:
    /// m_nStep values.
    enum { STEP_SPLASH = 2, STEP_TITLE = 3 };
    /// Counted time the splash picture shows, and the most one update counts.
    enum { SPLASH_TIME = 3000, MAX_FRAME_TIME = 60 };

    CGameSplash();
    ~CGameSplash() override;

    void RenderPrivateData() override;
    void InitiaFinished() override;
    int InitiaMatrix() override;
    int InitiaOthers() override;
    int InitiaMeshData() override;
    int InitiaSound() override;
    int InitiaTexture() override;
    int InitiaState() override;
    void DrawLoadingBar() override;

    /// Counts the time, switches to the title screen and reads the tap.
    void Update();

    ASprite* m_pSplashSprite;
    StringManager* m_pStringManager;
    bool m_bTouched;
    void* m_pTouchId;
    /// 0 to 29; the line shows while it is at most 14.
    int m_nBlinkFrame;
    int m_nLastTime;
    int m_nStep;
    int m_nElapsed;

private:
    /// The white fill and the splash picture.
    void DrawSplash();
};
