#pragma once

// Stand-in: the chat screen. The real one shows up to eight rooms as tabs
// with their lines, members and colours. This one shows the bottom bar; back
// returns to the screen beneath.

#include "VendrelState.h"

namespace vendrel {
class TamblorChatRoom;
}

class VendrelStateChat : public VendrelState {
public:
    VendrelStateChat(VendrelStateHandler* handler, vendrel::TamblorChatRoom* room)
        : VendrelState(handler, true), m_pRoom(room)
    {
    }

    void SwitchState() override {}
    int State() override { return kChat; }
    bool IsProcess() override { return false; }

    vendrel::TamblorChatRoom* m_pRoom;
};
