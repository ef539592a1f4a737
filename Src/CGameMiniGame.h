#pragma once

#include "CHQGameWndSession.h"

class CGameMenuBase;

/// The kind of mini-game a session hosts.
typedef int MINIGAME_TYPE;

/// What a finished mini-game reports: the level reached (from 0), the level count and the coins won.
struct ReportMiniGame {
    int level = 0;
    int levelCount = 0;
    int coins = 0;
};

// Stand-in: the real mini-game session hosts one of the mini-games with its
// menus and stops with 1 (back to the stage), 2 (back to the mini-games
// menu), 11 (quit to the title) or 12 (play again). This one plays nothing
// and, after RUN_FRAMES running frames, stops with 1 when it was started
// between stages, else with 2.
class CGameMiniGame : public CHQGameWndSession {
public:
    static constexpr int RUN_FRAMES = 30;

    explicit CGameMiniGame(MINIGAME_TYPE type);
    ~CGameMiniGame() override;

    void RenderPrivateData() override;

    void Pause();
    void Resume();
    /// Closes the open menu and opens the menu of `kind` (16 the pause menu).
    void EnterGameMenu(int kind, int);
    /// Keeps the report of the finished mini-game for its result menu.
    void SetReprotInfo(const ReportMiniGame& report) { m_Report = report; }

    MINIGAME_TYPE m_nType;
    /// Started between two stages.
    bool m_bBetweenStages = false;
    /// A new mini-game was unlocked by the stage break that started it.
    bool m_bNewUnlocked = false;
    /// The mini-game's own state; 0 and 1 before play begins.
    int m_nMiniGameState = 0;
    /// The open menu, or null, and its kind (-1 none).
    CGameMenuBase* m_pMenu = nullptr;
    int m_nMenuType = -1;
    bool m_bPause = false;
    ReportMiniGame m_Report;
    /// The coins won are added to the game's (copied from the level's heart flag).
    unsigned char m_bReward = 0;
};
