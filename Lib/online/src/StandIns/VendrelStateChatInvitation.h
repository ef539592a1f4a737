#pragma once

// Stand-in: the chat-invitation overlay. The real one shows the queued room
// invitations one by one over the screen beneath for the player to accept or
// decline. This one queues them, paints the screen beneath, and pops itself
// on a click of its bottom bar, dropping what it holds.

#include "VendrelState.h"

#include <string>
#include <vector>

class VendrelStateChatInvitation : public VendrelState {
public:
    /// Invitations kept at most; further ones are dropped.
    static constexpr size_t kMaxInvitations = 50;

    struct InvitorInfo {
        std::string room;
        std::string invitor;
        std::string reason;
        std::string from;
    };

    VendrelStateChatInvitation(VendrelStateHandler* handler, VendrelState* lastState);
    ~VendrelStateChatInvitation() override;

    void SwitchState() override {}
    int State() override { return kChatInvitation; }
    bool IsProcess() override { return false; }
    void Paint() override;
    void OnMenuItemClicked(int id) override;

    void PushInvitation(const char* room, const char* invitor, const char* reason, const char* from);
    void SetLastState(VendrelState* state) { m_pLastState = state; }

    VendrelState* m_pLastState;
    std::vector<InvitorInfo> m_invitations;
};
