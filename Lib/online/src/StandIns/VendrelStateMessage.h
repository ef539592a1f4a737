#pragma once

// Stand-in: the message screen. The real one shows the inbox and the sent
// messages, reads, writes, answers and deletes them. This one shows the
// bottom bar; back returns to the screen beneath.

#include "VendrelState.h"

class VendrelStateMessage : public VendrelState {
public:
    VendrelStateMessage(VendrelStateHandler* handler, const char* recipient)
        : VendrelState(handler, true), m_pRecipient(recipient)
    {
    }

    void SwitchState() override {}
    int State() override { return kMessages; }
    bool IsProcess() override { return false; }

    const char* m_pRecipient;
};
