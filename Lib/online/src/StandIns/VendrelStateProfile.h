#pragma once

// Stand-in: the profile screen. The real one edits the user's name, avatar,
// country, e-mail and password. This one shows the bottom bar; back returns
// to the screen beneath.

#include "VendrelState.h"

class VendrelStateProfile : public VendrelState {
public:
    explicit VendrelStateProfile(VendrelStateHandler* handler) : VendrelState(handler, true) {}

    void SwitchState() override {}
    int State() override { return kProfile; }
    bool IsProcess() override { return false; }
};
