#pragma once

// A board that drops away under the hero at intervals: solid, then a sand
// warning, then open (its body off, so the hero falls through), then solid
// again.

#include "CActorBase.h"

class CActor_Board : public CActorBase {
public:
    enum ACTOR_STATE { STATE_START = 0, STATE_SOLID = 1, STATE_WARNING = 2, STATE_OPEN = 3 };
    enum { WARNING_MS = 1000 };

    ~CActor_Board() override;

    void Render() override {}
    void Update() override;
    /// The sand turns with the board and sits 350 ahead of it.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();

    int m_nState = STATE_START;
    /// Milliseconds: level properties 1, 2 and 3.
    int m_nFirstDelay = 0, m_nSolidTime = 0, m_nOpenTime = 0;
    int m_nTimer = 0;
    zoz::scene::ISceneNode* m_pSandNode = nullptr;
};
