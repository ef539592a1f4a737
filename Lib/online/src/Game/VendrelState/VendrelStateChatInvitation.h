#pragma once

// The overlay that shows the room invitations of other users over the
// current online screen, newest first, to accept (the room opens in the chat
// screen) or decline. An invitation to a room whose address starts with
// "-gameinv-" is an invitation to play: accepting it signs out and hands
// over to the game.

#include "VendrelState.h"

namespace vendrel {
class CGLImage;
}

class VendrelStateChatInvitation : public VendrelState {
public:
    static constexpr int kMaxInvitations = 50;

    /// One pending invitation; owns its texts.
    struct InvitorInfo {
        char* room = nullptr;
        char* invitorName = nullptr;
        char* reason = nullptr;
        char* invitorAddress = nullptr;

        InvitorInfo() = default;
        ~InvitorInfo();
        InvitorInfo(const InvitorInfo&) = delete;
        InvitorInfo& operator=(const InvitorInfo&) = delete;
    };

    VendrelStateChatInvitation(VendrelStateHandler* handler, VendrelState* lastState);
    ~VendrelStateChatInvitation() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(vendrel::_event event) override;
    /// Pops the overlay when it holds no invitation.
    void SwitchState() override;
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kChatInvitation; }
    bool IsProcess() override { return false; }

    /// False, storing nothing, when 50 are held.
    bool PushInvitation(const char* room, const char* invitorName, const char* reason, const char* invitorAddress);
    void PopInvitation();
    void SetLastState(VendrelState* state) { m_pLastState = state; }
    int Count() const { return m_top + 1; }
    const InvitorInfo* Top() const { return m_top >= 0 ? m_stack[m_top] : nullptr; }

    /// The game's hook that starts a game with the invitor (mode, name).
    static void (*s_autoStartGame)(int mode, const char* friendName);

    VendrelState* m_pLastState;
    InvitorInfo* m_stack[kMaxInvitations];
    int m_top;
    vendrel::CGLImage* m_pAvatar;
    bool m_bPhotoRequested;
    bool m_bSigningOut;
    bool m_bNotice;
    VendrelMenu* m_pButtons;

private:
    static bool IsGameInvitation(const char* room);
    void WriteMessageForm();
    void Accept();
    void Decline();
    void StartGame();
    const char* UserName() const;
};
