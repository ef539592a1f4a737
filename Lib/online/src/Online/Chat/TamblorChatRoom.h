#pragma once

// Multi-user chat rooms: the room wrapper with its participant list, the
// container of rooms by address, and the handler that turns the library's
// room events and received invitations into reports of the chat client.
// Invitations carry the inviting user's display name in an `invitorName`
// element beside the room service's own invitation element.

#include <gloox/messagehandler.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>
#include <gloox/stanzaextension.h>

#include <map>
#include <string>
#include <vector>

namespace vendrel {

class TamblorChat;

/// Room presence codes: 1 available, 2 free for chat, 3 away, 4 do not disturb, 5 left.
struct _TamblorChatRoomParticipant {
    char* nick = nullptr;
    int presence = 0;
};

/// The `invitorName` child of an invitation message: the inviter's own name.
class TamblorInvitorName : public gloox::StanzaExtension {
public:
    static const int kType = gloox::ExtUser + 29;
    explicit TamblorInvitorName(const std::string& name = std::string());
    explicit TamblorInvitorName(const gloox::Tag* tag);
    const std::string& name() const { return m_name; }
    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override;
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override;

private:
    std::string m_name;
};

/// The room service's invitation or decline element as this client sends
/// it: `x` of the MUC user namespace holding `invite` or `decline` with its
/// `to` address, and a `reason` only when there is one.
class TamblorMUCUserRequest : public gloox::StanzaExtension {
public:
    static const int kType = gloox::ExtUser + 30;
    TamblorMUCUserRequest(const std::string& element, const std::string& to, const std::string& reason);
    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag*) const override { return nullptr; }
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override;

private:
    std::string m_element, m_to, m_reason;
};

/// The library room, able to forget its room without sending anything so
/// that it can be destroyed after the connection is gone.
class TamblorChatRoom;

class TamblorMUCRoom : public gloox::MUCRoom {
public:
    TamblorMUCRoom(TamblorChatRoom* owner, gloox::ClientBase* client, const gloox::JID& place,
                   gloox::MUCRoomHandler* handler, gloox::MUCRoomConfigHandler* configHandler)
        : gloox::MUCRoom(client, place, handler, configHandler)
        , m_owner(owner)
    {
    }
    bool IsJoined() const { return m_joined; }
    /// Marks the room not joined and detaches it from the connection.
    void Forget();
    /// The room object this library room belongs to.
    TamblorChatRoom* Owner() const { return m_owner; }
    /// The client the room is registered with (null once forgotten).
    gloox::ClientBase* Parent() const { return m_parent; }

private:
    TamblorChatRoom* m_owner;
};

class TamblorChatRoom {
public:
    TamblorChatRoom(TamblorChat* chat, const char* roomAddress, const char* roomName, const char* nick);
    ~TamblorChatRoom();
    TamblorChatRoom(const TamblorChatRoom&) = delete;
    TamblorChatRoom& operator=(const TamblorChatRoom&) = delete;

    void Join();
    /// Leaves the room while logged in; otherwise only forgets it.
    void Leave();
    /// Posts the text to the room; 1 (nothing is sent while not joined).
    int SendChatMessage(const char* text);
    /// Invites user@domain, with the inviter's own name beside the invitation.
    void Invite(const char* user, const char* reason, const char* inviterName);
    void Decline(const char* roomAddress, const char* inviterAddress, const char* nick);
    int GetParticipantCount() const { return int(m_participants.size()); }
    _TamblorChatRoomParticipant* GetParticipant(int i);
    _TamblorChatRoomParticipant* FindParticipant(const char* nick);
    int RemoveParticipant(const char* nick);
    void OnParticipantPresence(const char* nick, int code);
    /// The bare address of the user behind a nick, as the room service
    /// reveals it (rooms that keep their occupants' addresses to themselves
    /// reveal none); null when unknown. Nicks are each occupant's own choice
    /// and say nothing of who is behind them.
    const char* GetParticipantAddress(const char* nick) const;
    /// Records (or, with an empty address, forgets) the address behind a nick.
    void SetParticipantAddress(const char* nick, const char* address);
    /// The user's own nick in this room: the room lets no one else take it.
    const char* GetNick() const { return m_nick.c_str(); }

    char* m_roomName = nullptr;
    char* m_roomJid = nullptr;

    TamblorMUCRoom* GetLibraryRoom() const { return m_room; }

private:
    TamblorChat* m_chat = nullptr;
    TamblorMUCRoom* m_room = nullptr;
    std::vector<_TamblorChatRoomParticipant*> m_participants;
    size_t m_cursor = 0;
    std::string m_nick;
    std::map<std::string, std::string> m_addresses;
};

/// Rooms by key (compared byte-wise); the list owns its rooms.
class TamblorChatRoomList {
public:
    TamblorChatRoomList() = default;
    ~TamblorChatRoomList();
    TamblorChatRoomList(const TamblorChatRoomList&) = delete;
    TamblorChatRoomList& operator=(const TamblorChatRoomList&) = delete;

    /// Stores the room under the key; a different room already there is deleted.
    int Add(const char* key, TamblorChatRoom* room);
    TamblorChatRoom* Find(const char* key) const;
    int Count() const { return int(m_rooms.size()); }
    TamblorChatRoom* Get(int i) const;
    /// Deletes the key's room; returns the room that followed it (or the
    /// first, when it was the last), or null.
    TamblorChatRoom* Remove(const char* key);
    void Clear();

private:
    std::map<std::string, TamblorChatRoom*> m_rooms;
};

class TamblorChatRoomHandler : public gloox::MUCInvitationHandler,
                               public gloox::MUCRoomHandler,
                               public gloox::MUCRoomConfigHandler,
                               public gloox::MessageHandler {
public:
    TamblorChatRoomHandler(TamblorChat* chat, gloox::ClientBase* client);
    ~TamblorChatRoomHandler() override;

    /// An invitation as received, with the inviter's name ("" when absent).
    void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string& body, const std::string& password, bool cont,
                             const std::string& thread) override;
    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
    void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
                       const gloox::DataForm* infoForm) override;
    void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;
    void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
                             gloox::MUCOperation operation) override;
    void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
    void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
    void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

    /// Reads invitations out of the messages that reach no session.
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

    /// The room presence code of a library presence, or 0 when it is not reported.
    static int RoomPresenceCode(gloox::Presence::PresenceType presence);

private:
    TamblorChat* m_chat;
};

} // namespace vendrel
