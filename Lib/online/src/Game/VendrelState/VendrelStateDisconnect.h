#pragma once

// The modal screen after the connection was lost (three keep-alive failures
// in a row, or the chat server closing the stream because the account signed
// in elsewhere): a message over the screen beneath; a release goes back to
// the login screen and signs out of the services.

#include "VendrelState.h"

class VendrelStateDisconnect : public VendrelState {
public:
    VendrelStateDisconnect(VendrelStateHandler* handler, VendrelState* previous);

    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    int State() override { return kDisconnect; }
    /// Always: no invitation comes up over it.
    bool IsProcess() override { return true; }

    VendrelState* m_pPrevState;
};
