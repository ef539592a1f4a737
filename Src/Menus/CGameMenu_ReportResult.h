#pragma once

#include "CGameMenuBase.h"
#include "MenuResultBoard.h"

/// The stages of each level 1-11 (-1 none).
extern const int STAGEID[11][5];

// The end-of-level result: after a short title animation it counts four
// result values up one by one, turns the remaining bonus pickups into coins
// (10 each, a coin flying into the counter) and then waits for a tap, which
// leads to the mini-game that follows the level or to the next stage.
class CGameMenu_ReportResult : public CGameMenuBase, public CMenuResultBoard {
public:
    enum { PHASE_TITLE = 0, PHASE_COUNT = 1 };
    enum { COUNTERS = 4, TOTALS = 5 };
    /// Exit values kept in m_nExitParam.
    enum { EXIT_MINIGAME = 1, EXIT_NEXT_STAGE = 2 };

    explicit CGameMenu_ReportResult(CHQGameWndSession* session);
    ~CGameMenu_ReportResult() override;

    void Initialize() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void InitMenuAnim();
    void UpdateMenuState();
    void RenderRetValue();
    void RenderBonus();
    /// Draws a decimal value in the digit font from x, 12 pixels a digit; the x after it.
    int PaintNumber(int value, bool asTime, int x, int y, int spacing);

    /// Every count, the coin transfer included, is finished.
    bool AllDone() const { return m_bDone[4]; }
    /// The stage whose result is shown.
    int CurrentStage() const;

    int m_nBlink;
    int m_nBlinkPeriod;
    int m_nPhase;
    int m_nShown[COUNTERS];
    int m_nTotal[TOTALS];
    /// Counters 0, 1, 2, the coin transfer and counter 3.
    bool m_bDone[5];
    int m_nPause;
    float m_fStart[3], m_fTarget[3], m_fCurrent[3], m_fVelocity[3];
    bool m_bCoinFlying;
    float m_fSpeed;
    int m_nExitShown;

private:
    /// Converts one bonus into coins and sends a coin flying.
    void ConvertBonus();
    /// The stage in progress: 0-2 counters, 3 the coin transfer, 4 counter 3, 5 none.
    int StageInProgress() const;
    void FinishStage(int stage);
    bool MiniGameFollows() const;
};
