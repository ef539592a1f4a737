#pragma once

#include "CHQGameWndSession.h"

class ASprite;
class CCDialog;
class CFog;
class CGameMenuBase;
class CGamePad;
class HUD;

// The session that plays a stage: it has the AI manager load the stage one
// step per frame behind a loading screen, waits for a tap on the finished
// screen of a level's first stage, then advances the stage by the measured
// frame time, draws the scene and the 2D layer over it, and opens the
// in-stage menus. Dynamic batching is on while it lives.
class CGamePlay : public CHQGameWndSession {
public:
    CGamePlay();
    ~CGamePlay() override;

    int InitiaState() override;
    int InitiaTexture() override;
    /// Repeats until the AI manager has loaded the stage.
    int InitiaMeshData() override;
    int InitiaOthers() override { return 1; }
    int InitiaMatrix() override { return 1; }
    int InitiaSound() override { return 1; }
    /// Keeps the session on its loading screen until the player taps it.
    void InitiaFinished() override;
    void OnKeyClick(int, bool) override {}
    /// The full loading screen (a level's first stage).
    void DrawLoadingBar() override;
    /// The small loading screen of a stage inside a level.
    void DrawLoadingBar2();
    void RenderPrivateData() override;

    /// Advances the stage by this frame's clamped time.
    void Update();
    void Render2d();
    void RenderReadyGO();
    /// True while the key message covers the on-screen controls, which are
    /// then not drawn (the ridden companion keeps them).
    bool KeyMessageHidesControls() const;
    /// True while the 2D pass draws the on-screen controls and the HUD: the
    /// stage is not loading nor changing, and no menu, cinematic, letterbox
    /// or black-screen transition covers them.
    bool ShowsControls() const;
    /// True while the stage shows its on-screen game pad for a player's
    /// fingers: the controls are shown and no key message covers the pad.
    bool DrawsGamePad() const;

    /// Pauses the stage and its sound.
    void Pause();
    /// Resumes the stage and its sound.
    void Resume();
    /// Closes the open menu and opens the menu of `kind` (-1 none).
    void EnterGameMenu(int kind, int);
    void StartDialog(int text, int speaker, bool openAnim, bool closeAnim, int);
    /// Starts the ready-go countdown.
    void StartReadyGO();
    /// Divisor of the frame time given to the stage (2 runs it at half speed).
    void SetSlowDownFactor(float factor) { m_fSlowDownFactor = factor; }
    /// Freezes the stage while the low-life hint shows.
    void EnableLifeHint();
    void RestartFromCheckPoint();
    /// Unloads the level pictures of the loading screen.
    void ReleaseData();
    /// The 2D data, the menus, the dialogue box, the controls, the HUD, the
    /// fog and the stage.
    void Release();

    /// The frame time given to the stage for a measured one: at least 28 ms
    /// (30 ms frames, AI mode 1) or 50 ms (60 ms frames), at most 200 ms.
    static int ClampFrameTime(int measured, int aiMode);

    ASprite* m_pLoadingSprite = nullptr;
    int m_nLoadingIconAngle = 0;
    int m_nLifeHintFrames = 0;
    int m_bLifeHint = 0;
    int m_nLastUpdateTime = 0;
    /// The stage is paused (menu open or application suspended).
    bool m_bLevelPause = false;
    /// The stage's dialogue box.
    CCDialog* m_pDialog = nullptr;
    CGamePad* m_pGamePad = nullptr;
    HUD* m_pHUD = nullptr;
    ASprite* m_pReadyGoSprite = nullptr;
    CFog* m_pFog = nullptr;
    /// Non-zero while the level script shows the fog.
    int m_nShowFog = 0;
    bool m_bReadyGo = false;
    /// Countdown progress in 30 ms ticks.
    int m_nReadyGoTicks = 0;
    /// Milliseconds of the current frame, clamped.
    int m_nFrameTime = 0;
    int m_nMenuType = -1;
    bool m_bInGameMenu = false;
    /// The open in-stage menu, or null.
    CGameMenuBase* m_pMenu = nullptr;
    /// The stage has ended and its result menu is open.
    bool m_bLevelEnd = false;
    bool m_bOgreGame = false;
    float m_fSlowDownFactor = 1.0f;
    int m_nBlinkCounter = 0;
    bool m_bLoadFinished = false;
    /// The running stage change starts a level: the full loading screen.
    bool m_bLevelLoadScreen = false;
    /// Hint page of the full loading screen, 1-6; -1 until one is picked.
    int m_nHintPage = -1;
    /// The HUD's timed challenge counts down.
    unsigned char m_bChallengeRunning = 0;
    /// Set when the ready-go countdown has run out; the HUD's challenge
    /// starts on it.
    bool m_bReadyGoFinished = false;
    /// When the stage finished loading (real-time clock, ms); the result
    /// menu measures the stage's play time from it.
    int m_nLevelStartTime = 0;
    /// Cleared while a cinematic runs, set again when it stops.
    unsigned char m_bInPlay = 0;
    /// Enemies placed in the stage (each enemy's construction counts itself)
    /// and enemies defeated or scared to death, against which an enemy
    /// completes the all-enemies mission; a stage load clears both.
    int m_nEnemyPlaced = 0;
    int m_nEnemyDefeated = 0;
};
