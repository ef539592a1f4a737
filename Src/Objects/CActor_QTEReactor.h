#pragma once

// An invisible actor through which a level script starts a quick-time
// event: the HUD shows the gesture prompt of a tracer kind at a screen point,
// and when the player completes or fails it the reactor runs the success or
// the failure script of its record.

#include "CActorBase.h"

class CActor_QTEReactor : public CActorBase {
public:
    enum { METHOD_QTE = 8 };

    ~CActor_QTEReactor() override;

    /// Method 8 {tracer kind, screen x, screen y} starts an event, {-1}
    /// cancels a pending one; the others go to the base. A method given
    /// fewer parameters than it reads does nothing.
    void ExecuteMethod(int method, int count, int* params) override;
    void Render() override {}
    void UpdateRotateAndPosition() override {}
    /// Runs the script of a resolved event once, then stays shown.
    void Update() override;
    void Initialize() override;

    /// The scripts of the record's event entries of kind 0 with keys 9 and 10; -1 for none.
    int m_nSuccessScript = -1;
    int m_nFailureScript = -1;
    /// An event is pending (the HUD draws its prompt while it is).
    bool m_bAwaiting = false;
    /// -1 pending, 0 completed, 1 failed or cancelled; the HUD writes it.
    int m_nOutcome = -1;
    /// The event's screen point and tracer kind (POINT_TRACER_MANAGER_TYPE).
    int m_nScreenX = 0;
    int m_nScreenY = 0;
    int m_nTracerType = 0;

private:
    /// Records the reactor as the HUD's current one, or (null) makes the HUD forget it.
    void TellHud(CActor_QTEReactor* reactor);
};
