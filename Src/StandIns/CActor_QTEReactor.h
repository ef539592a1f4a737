#pragma once

#include "CActorBase.h"

// Stand-in: the real interaction point waits for the player's gesture and
// runs its success or failure script. This one keeps the fields the HUD reads
// and writes and counts its updates.
class CActor_QTEReactor : public CActorBase {
public:
    /// Runs the success or failure script once an outcome is set.
    void Update() override { ++m_nUpdateCount; }

    /// Screen point of the prompt.
    int m_nScreenX = 0;
    int m_nScreenY = 0;
    /// The tracer type (POINT_TRACER_MANAGER_TYPE).
    int m_nTracerType = 0;
    /// Waiting for the player's gesture.
    bool m_bAwaiting = false;
    /// -1 none, 0 success, 1 failure.
    int m_nOutcome = -1;

    // Stand-in: what the tests look at.
    int m_nUpdateCount = 0;
};
