#pragma once

#include "CHQGameWndSession.h"

class CCDialog;
class CGameMenuBase;
class CGamePad;
class HUD;

// Stand-in: the real gameplay session loads and plays a stage with its HUD,
// on-screen pad, menus and loading screens. This one creates the HUD and the
// pad and the dialogue box, draws nothing and, after RUN_FRAMES running frames, stops with code 10
// (a stage break into a mini-game) and 1 (back to the menus) in turn.
class CGamePlay : public CHQGameWndSession {
public:
    static constexpr int RUN_FRAMES = 30;

    CGamePlay();
    ~CGamePlay() override;

    int InitiaTexture() override;
    void RenderPrivateData() override;

    /// Pauses the stage and its sound.
    void Pause();
    /// Resumes the stage and its sound.
    void Resume();
    /// Closes the open menu and opens the menu of `kind` (-1 none).
    void EnterGameMenu(int kind, int);
    /// Starts the ready-go intro. Stand-in: it finishes when a test sets its flag.
    void StartReadyGO() { m_bReadyGoIntro = true; }

    HUD* m_pHUD = nullptr;
    /// The stage's dialogue box.
    CCDialog* m_pDialog = nullptr;
    CGamePad* m_pGamePad = nullptr;
    /// The stage is paused (menu open or application suspended).
    bool m_bLevelPause = false;
    /// The open in-stage menu, or null.
    CGameMenuBase* m_pMenu = nullptr;
    int m_nMenuType = -1;
    bool m_bInGameMenu = false;
    /// Non-zero while the level script shows the fog.
    int m_nShowFog = 0;
    /// Milliseconds of the current frame.
    int m_nFrameTime = 0;
    /// The HUD's timed challenge counts down.
    unsigned char m_bChallengeRunning = 0;
    /// The ready-go intro runs, and has finished.
    bool m_bReadyGoIntro = false;
    bool m_bReadyGoFinished = false;
};
