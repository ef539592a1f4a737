#pragma once

// Stand-in: the disconnect screen. The real one tells the player the
// connection was lost (or the account signed in elsewhere) over the screen
// beneath and goes back to the login screen. This one paints the screen it
// was raised over and, on any click, pops every screen above the login.

#include "VendrelState.h"

class VendrelStateDisconnect : public VendrelState {
public:
    VendrelStateDisconnect(VendrelStateHandler* handler, VendrelState* lastState)
        : VendrelState(handler, true), m_pLastState(lastState)
    {
    }

    void SwitchState() override {}
    int State() override { return kDisconnect; }
    bool IsProcess() override { return false; }
    void Paint() override
    {
        if (m_pLastState)
            m_pLastState->Paint();
        VendrelState::Paint();
    }
    void OnMenuItemClicked(int) override
    {
        while (m_pHandler->GetCurState() && m_pHandler->GetCurState()->State() != kLogin)
            m_pHandler->PopVendrelState(false);
    }

    VendrelState* m_pLastState;
};
