#pragma once

class CGame;

// Stand-in: the real black screen is the iris transition between stages.
// This one never runs a transition.
class CBlackScreen {
public:
    explicit CBlackScreen(CGame* game) : m_pGame(game) {}

    void Initialize() {}
    void Render() {}
    void EnterState(int state, bool) { m_nState = state; }

    CGame* m_pGame;
    /// 2 while the stage close runs, 3 while the stage open runs, else 0.
    int m_nState = 0;
    /// 0 idle, 1 running, 2 closed, 3 opened.
    int m_nProgress = 0;
};
