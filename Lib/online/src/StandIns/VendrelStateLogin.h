#pragma once

// Stand-in: the login screen, the bottom screen of the host's stack. The real
// one signs the player in (remembered login, registration, terms) and opens
// the online main menu. This one shows the bottom bar; its back button pops
// it, which ends the online interface.

#include "VendrelState.h"

class VendrelStateLogin : public VendrelState {
public:
    explicit VendrelStateLogin(VendrelStateHandler* handler) : VendrelState(handler, true) {}

    void SwitchState() override {}
    int State() override { return kLogin; }
    bool IsProcess() override { return false; }
};
