#pragma once

// Stand-in: the online main menu. The real one shows the player's counters,
// the advertisement and the way to every other screen, and logs out. This
// one shows the bottom bar; back returns to the login screen.

#include "VendrelState.h"

class VendrelStateMenu : public VendrelState {
public:
    explicit VendrelStateMenu(VendrelStateHandler* handler) : VendrelState(handler, true) {}

    void SwitchState() override {}
    int State() override { return kMainMenu; }
    bool IsProcess() override { return false; }
};
