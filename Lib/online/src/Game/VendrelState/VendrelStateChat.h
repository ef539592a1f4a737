#pragma once

// Multi-user chat: up to eight rooms as tabs, each with its own lines, the
// user's text colour, inviting a friend into the current room, opening and
// leaving rooms, asking a stranger who spoke to become a friend, and the
// partner's avatar in a two-person room.

#include "VendrelState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vendrel {
class TamblorChatRoom;
class TamblorChatRoomList;
} // namespace vendrel

/// The text colours of chat lines (ARGB).
extern const uint32_t g_chatColor[8];

class VendrelStateChat : public VendrelState {
public:
    enum {
        kItemSend = 3072,
        kItemLeaveScreen = 3073,
        kItemColour = 3074,
        kItemInvite = 3075,
        kItemLeaveRoom = 3076,
        kItemNewRoom = 3077,
        kItemType = 3078,
    };
    enum Page {
        kPageChat = 1,
        kPageWait = 2,
        kPageColour = 3,
        kPageLeaveScreen = 4,
        kPageLeaveRoom = 5,
        kPageAddTalker = 6,
        kPageNotice = 7,
    };
    /// Rooms a chat screen holds at most.
    static constexpr int kMaxRooms = 8;
    /// A friend is invited only into a room with fewer participants.
    static constexpr int kMaxParticipants = 20;
    /// Lines a room keeps; the oldest go first. Peers cannot grow a room
    /// without limit, and every paint wraps a room's lines again.
    static constexpr size_t kMaxLines = 200;
    /// Milliseconds a room may wait for its creation or a first member.
    static constexpr uint32_t kRoomWait = 30000;
    static constexpr int kNameBytes = 16;
    static constexpr int kLineBytes = 256;
    /// The name system lines are shown under.
    static constexpr const char* kSystemSender = "Quarvel";

    struct MsgRecord {
        std::string name;
        std::string text;
        int colour = 0;
        bool senderKnown = true;
        /// Made by this screen; a peer may use any nick, so system lines are
        /// told by this flag, never by their sender's name.
        bool system = false;
        /// Written by the user: the sender held the user's own nick in the room.
        bool own = false;
        /// The sender's user name as the room service vouches for it; "" when
        /// the room keeps it to itself.
        std::string sender;
    };

    struct ChatRoomInfo {
        std::vector<MsgRecord> messages;
        int page = kPageChat;
        bool waiting = false;
        uint32_t waitStart = 0;
        bool showPartnerAvatar = true;
        bool partnerIsFriend = true;
        vendrel::CGLImage* partnerAvatar = nullptr;

        ChatRoomInfo() = default;
        ~ChatRoomInfo();
        ChatRoomInfo(const ChatRoomInfo&) = delete;
        ChatRoomInfo& operator=(const ChatRoomInfo&) = delete;
    };

    /// `room` is the first room, joined or being created; the screen owns it.
    VendrelStateChat(VendrelStateHandler* handler, vendrel::TamblorChatRoom* room);
    ~VendrelStateChat() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatDisconnect(int reason) override;
    void OnChatRoomMessage(const char* room, const char* from, const char* text) override;
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
    void OnChatRoomInvitationDecline(const char* room, const char* invitee, const char* reason) override;
    void OnChatRoomConfigResult(const char* room, bool success) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override;
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kChat; }
    bool IsProcess() override { return false; }

    /// Takes the room over and makes it the current one, waiting.
    void AddChatRoom(vendrel::TamblorChatRoom* room);
    bool IsInRoom(const char* roomAddress) const;
    /// True when a room's address is the name (any case) followed by '@'.
    bool IsExist(const char* name) const;
    int RoomCount() const;
    void CheckShowAvatar(const char* roomAddress);
    /// The sender of the line (or the partner) under y of the name column; null for none.
    const char* GetPosTalker(int y);
    void PaintMessageRect(int y, int h, bool own);
    bool HandleEventSetColor(vendrel::_event event);
    bool HandleEventChat(vendrel::_event event);
    /// The colour and text of a received room text.
    static void SplitColour(const char* text, int& colour, std::string& line);

    int m_page;
    vendrel::TamblorChatRoom* m_pRoom;
    vendrel::TamblorChatRoomList* m_pRoomList;
    std::map<std::string, std::unique_ptr<ChatRoomInfo>> m_rooms;
    ChatRoomInfo* m_pRoomInfo;
    char m_composed[kLineBytes];
    int m_colour;
    int m_highlightColour;
    int m_offset;
    int m_prevOffset;
    int m_frameOffset;
    int m_lastY;
    bool m_listDrag;
    int m_velocity;
    int m_maxOffset;
    bool m_thumbDrag;
    bool m_friendListValid;
    bool m_friendListRequested;
    bool m_openPickerOnList;
    bool m_returnOnList;
    char* m_pPicked;
    char m_talker[kNameBytes];
    bool m_avatarInFlight;
    std::string m_avatarRoom;
    /// The partner's user name found by the last talker look-up.
    std::string m_talkerName;
    std::string m_avatarId;
    bool m_pressingCell;
    bool m_pressedOutside;
    bool m_tabPress;
    VendrelMenu* m_pChatMenu;
    VendrelMenu* m_pConfirmMenu;

private:
    ChatRoomInfo& Record(const std::string& address);
    void AddLine(ChatRoomInfo& info, const std::string& name, const std::string& text, int colour, bool known,
                 bool system);
    void AddSystemLine(ChatRoomInfo& info, const std::string& text);
    void SelectRoom(vendrel::TamblorChatRoom* room, bool toEnd);
    void UpdateMaxOffset();
    void JumpToEnd();
    void SetOffset(int offset);
    /// Whether a user name is in the friend list (an empty name never is).
    bool IsFriend(const char* name) const;
    /// Whether a nick in the room is the user's own.
    static bool IsOwn(vendrel::TamblorChatRoom* room, const char* nick);
    /// The user name behind a nick, from the address the room service
    /// reveals for it on the chat domain; "" when it is not known.
    std::string UserOf(vendrel::TamblorChatRoom* room, const char* nick) const;
    /// The nick of the other participant of a two-person room.
    const char* Partner(vendrel::TamblorChatRoom* room) const;
    int LineHeight(const MsgRecord& line);
    void ShowNotice(int text);
    void Ask(int page, const char* text);
    void RequestFriendList();
    void SendComposed();
    void InvitePicked();
    void LeaveCurrentRoom();
    void UpdateChatPage();
    void FetchPartnerAvatar();
    void AvatarFailed();
    void PaintChat();
    void PaintColours();
};
