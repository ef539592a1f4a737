#pragma once

// The base of every online screen, and the one observer of the online
// services while the screen is on top. It gives each screen the bottom bar
// (back and go), a message box slot, the shared services and their per-frame
// pumping, the keep-alive failure count that brings up the disconnect screen,
// the routing of room events to the chat screen, the arrival of room
// invitations, and the helpers the screens share.

#include "CVendrelTouchpad.h"
#include "TamblorObserver.h"
#include "VendrelStateHandler.h"

#include <string>

class VendrelMenu;
class CVendrelMessageBox;

namespace vendrel {
class CGLImage;
class TamblorLogin;
class TamblorMessage;
class TamblorUser;
class TamblorUserFriend;
class TamblorChat;
} // namespace vendrel

class VendrelState : public vendrel::TamblorObserver {
public:
    /// The value of State() for each screen (5 is not used).
    enum {
        kProfile = 1,
        kFriends = 2,
        kMainMenu = 3,
        kLogin = 4,
        kChat = 6,
        kTextEntry = 7,
        kMessages = 8,
        kTrophies = 9,
        kChatInvitation = 10,
        kDisconnect = 11,
    };
    /// The bottom bar's items.
    enum { kBack = 0, kGo = 1 };
    /// The keep-alive request of the login service.
    static constexpr int kKeepAliveId = 16;
    /// The code a request's time-out is reported with.
    static constexpr int kTimeoutCode = 41;
    /// Consecutive keep-alive failures that bring up the disconnect screen.
    static constexpr int kKeepFailedLimit = 3;
    /// Numbered countries, from 1.
    static constexpr int kCountryCount = 83;

    /// `cancel` false only for the invitation overlay, built while another
    /// screen may still wait for replies.
    VendrelState(VendrelStateHandler* handler, bool cancel);
    virtual ~VendrelState();
    VendrelState(const VendrelState&) = delete;
    VendrelState& operator=(const VendrelState&) = delete;

    void OnMenuItemClicked(int id) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatConnected() override {}
    void OnChatDisconnect(int reason) override;
    void OnChatRoster(const char*, const char*, const char*, int) override {}
    void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
    void OnChatSession(char*) override {}
    void OnChatMessage(char*, char*) override {}
    void OnChatAddBuddy(const char*) override {}
    void OnChatRemoveBuddy(const char*) override {}
    void OnChatBuddyRequest(const char*, const char*) override {}
    void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
                              const char* invitorName) override;
    /// The inviter's name as the chat server vouches for it: the part before
    /// '@' of the inviter's own address; "" when the sender cannot be known
    /// (no address, or only a place in a room, whose nick anyone may take).
    static std::string InviterOf(const char* room, const char* from);
    void OnChatRoomMessage(const char* room, const char* from, const char* text) override;
    void OnChatRoomFound(const char*, const char*) override {}
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomConfigResult(const char*, bool) override {}

    virtual bool HandleEvent(vendrel::_event event);
    /// The screen is on top again after a pop that asked for it.
    virtual void SwitchState() = 0;
    virtual void Paint();
    /// Pumps the services and the bottom bar; true when the bar clicked.
    virtual bool UpdateAnimation();
    virtual int State() = 0;
    /// True while the screen waits for a service reply.
    virtual bool IsProcess() = 0;
    virtual void PaintLoading();
    /// A 64 x 64 avatar scaled to w x h (its own size when either is 0 or
    /// less); the waiting animation while `image` is null.
    virtual void PaintAvatar(vendrel::CGLImage* image, int x, int y, int w, int h);
    virtual void CancelRequest();

    /// Makes this screen the observer of every service.
    void RegisterOnlineObject();
    void EnableGo(bool visible);

    static const char* GetErrorString(int code);
    /// Letters, digits and '_' only (the empty text passes).
    static bool CheckInput(const char* text);
    /// False only for a text with a space in it.
    static bool CheckEmail(const char* text);
    /// The code of country 1-83, or the empty text.
    static const char* IndexToCountry(int index);
    /// The number of the code; 1 (US) for null or an unknown code.
    static int CountryToIndex(const char* code);

    /// The local cache in the Documents folder; names are lower-cased. The
    /// loaded buffer is the caller's (delete[]).
    static bool LoadFileFromLocal(const char* name, char*& buffer, int& length);
    static bool SaveFileToLocal(const char* name, const char* data, int length);
    /// An empty picture for an empty name, null when the file is missing.
    static vendrel::CGLImage* LoadPicFromLocal(const char* name);
    static bool SavePicToLocal(const char* name, const char* data, int length);

    VendrelStateHandler* m_pHandler;
    VendrelMenu* m_pMenu;
    CVendrelMessageBox* m_pMessageBox;

    static vendrel::TamblorLogin* m_gl_login;
    static vendrel::TamblorMessage* m_gl_message;
    static vendrel::TamblorUser* m_gl_user;
    static vendrel::TamblorUserFriend* m_gl_userFriend;
    static vendrel::TamblorChat* m_gl_chat;
    static int m_instanceCount;
    static int m_frameCount;
    static bool m_bAutoLogin;
    static int m_iKeepFailedCount;
    static bool m_bLoginFromOtherPlace;

    static const char k_country[kCountryCount][3];
};
