#pragma once

// The one callback interface through which the online services report to
// the online screens. Every report is made on the main thread; texts handed
// over are valid only during the call.

namespace vendrel {

class TamblorObserver {
public:
    /// A menu item of the online interface was chosen; the services never raise it.
    virtual void OnMenuItemClicked(int item) = 0;
    /// A web request failed in transport, or its reply was not one of the web service.
    virtual void OnNetworkError() = 0;
    /// Web request `id` got no complete reply in time and was cancelled.
    virtual void OnRequestTimeout(int id) = 0;
    /// Web request `id` succeeded; `text` points into the component's reply.
    virtual void OnRequestSuccess(int id, char* text, int length) = 0;
    /// Web request `id` failed with `code` (-100: refused arguments, nothing sent).
    virtual void OnRequestFailure(int id, int code) = 0;
    /// The chat session is up: roster received, presence sent.
    virtual void OnChatConnected() = 0;
    /// The chat connection ended or could not be made; `error` is the library's ConnectionError.
    virtual void OnChatDisconnect(int error) = 0;
    /// Never raised.
    virtual void OnChatRoster(const char*, const char*, const char*, int) = 0;
    /// A contact's presence changed; one call per roster group of the contact.
    virtual void OnChatRosterPresence(const char* address, const char* name, const char* group, int presence) = 0;
    /// A contact opened a one-to-one chat (bare address), once per peer and login.
    virtual void OnChatSession(char* peer) = 0;
    /// A one-to-one message with text arrived from `sender` (bare address).
    virtual void OnChatMessage(char* sender, char* text) = 0;
    virtual void OnChatAddBuddy(const char* address) = 0;
    virtual void OnChatRemoveBuddy(const char* address) = 0;
    /// Another user asks to become a contact.
    virtual void OnChatBuddyRequest(const char* address, const char* message) = 0;
    /// An invitation to `room` from `inviter` (the address the room service
    /// asserts); `inviterName` is the inviting user's own free text.
    virtual void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason,
                                      const char* password, const char* inviterName) = 0;
    virtual void OnChatRoomMessage(const char* room, const char* nick, const char* text) = 0;
    /// Never raised.
    virtual void OnChatRoomFound(const char*, const char*) = 0;
    virtual void OnChatRoomPresence(const char* room, const char* nick, int presence) = 0;
    /// Never raised.
    virtual void OnChatRoomInvitationDecline(const char*, const char*, const char*) = 0;
    /// Result of creating and configuring a room.
    virtual void OnChatRoomConfigResult(const char* room, bool success) = 0;
};

} // namespace vendrel
