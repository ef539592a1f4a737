#pragma once

// A run-time actor for trying a tactic in a stage: a barrel that starts a
// patrol and follows the position it reports, without turning.

#include "CActorBase.h"

class CActor_AITest : public CActorBase {
public:
    enum State { STATE_WAITING = 0, STATE_RUNNING = 1 };
    /// The first test actor waits this many frames before its patrol starts.
    enum { START_DELAY_FRAMES = 50 };

    CActor_AITest();
    ~CActor_AITest() override;

    void Render() override {}
    void Update() override;
    /// Places the node at the position; the barrel never turns.
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void InitForTemp() override;

    int m_nState = STATE_WAITING;
    /// A patrol (owned).
    IActor_AI* m_pAI = nullptr;
    IActor_AI* m_pAI2 = nullptr;

    /// Frames counted by every test actor together, 0 at program start.
    static int s_nStartCounter;

private:
    void loadModel();
};
