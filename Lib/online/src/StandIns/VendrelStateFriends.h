#pragma once

// Stand-in: the friends screen. The real one lists the friends with their
// avatars, compares games and trophies, and invites to chat or to play. This
// one shows the bottom bar; back returns to the screen beneath.

#include "VendrelState.h"

class VendrelStateFriends : public VendrelState {
public:
    VendrelStateFriends(VendrelStateHandler* handler, VendrelState* picker) : VendrelState(handler, true), m_pPicker(picker) {}

    void SwitchState() override {}
    int State() override { return kFriends; }
    bool IsProcess() override { return false; }

    VendrelState* m_pPicker;
};
