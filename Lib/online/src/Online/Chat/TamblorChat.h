#pragma once

// The chat side of the online services: one XMPP connection to the chat
// server for the user's contacts, one-to-one chat and rooms. The library
// does the stream and the protocols; this class sets it up, polls it from
// the frame loop, sends the keep-alive and turns every event into a report
// to the observers.

#include "TamblorObserver.h"

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/loghandler.h>
#include <gloox/rosterlistener.h>

#include <cstdint>
#include <string>

namespace vendrel {

class TamblorChatSessionHandler;
class TamblorChatRoomHandler;
class TamblorChatDiscoverHandler;
class TamblorChatRoom;

class TamblorChat : public gloox::ConnectionListener, public gloox::RosterListener {
public:
    /// Milliseconds between keep-alives; one more and the next goes out.
    static constexpr uint32_t kKeepAliveInterval = 180000;
    /// Longest lower-cased user name, and longest user address.
    static constexpr size_t kMaxUserName = 63;
    static constexpr size_t kMaxAddress = 127;
    /// Longest text that the room operations lower-case (a room name or address).
    static constexpr size_t kMaxRoomText = 63;

    /// Receives connection, contact and one-to-one events (set by the owner).
    TamblorObserver* m_observer = nullptr;
    /// Receives room events (set by the owner).
    TamblorObserver* m_roomObserver = nullptr;

    TamblorChat();
    ~TamblorChat() override;

    /// Reads the chat settings of "oconf.bar"; 1 when read, 0 when it cannot be opened.
    int LoadConfig();
    int SetServer(const char* server);
    int SetDomain(const char* domain);
    int SetConferenceDomain(const char* domain);

    /// Starts connecting and logging in; non-zero while the connection is on
    /// its way (a server that cannot be found or reached is reported from
    /// Update). Refused (0) without a domain or with an over-long name.
    int Login(const char* user, const char* password);
    /// Ends the connection at once, sending nothing and reporting nothing.
    void Logout();
    /// Polls the connection and sends the keep-alive; called every frame.
    void Update();
    void SendKeepAliveMessage();

    TamblorChatRoom* CreateChatRoom(const char* name, const char* nick);
    TamblorChatRoom* AcceptRoomInvitation(const char* roomAddress, const char* nick);
    int RejectRoomInvitation(const char* roomAddress, const char* inviterAddress, const char* nick);

    /// Copies src into dst with A to Z lower-cased; returns src.
    static const char* ToLower(const char* src, char* dst);

    // Reports of the handlers, each forwarded to an observer.
    void OnChatSessionCreated(char* peer);
    void OnChatMessageArrived(char* from, char* text);
    void OnChatMUCInvitation(const char* room, const char* inviter, const char* reason, const char* body,
                             const char* password, bool continued, const char* inviterName);
    void OnChatMUCParticipantPresence(const char* roomName, const char* nick, int code);
    void OnChatMUCMessage(const char* roomName, const char* nick, const char* text, bool history,
                          const char* timeStamp, bool privateMessage);
    void OnChatMUCConfigResult(const char* roomName, bool success, int operation);
    void OnChatMUCInviteDecline(const char* roomName, const char* invitee, const char* reason);

    /// The library client (null while logged out).
    gloox::Client* GetClient() const { return m_client; }
    /// Why the server ended the stream (the condition of its stream error;
    /// "conflict" when the same address logged in elsewhere).
    gloox::StreamError GetStreamError() const;
    bool IsLoggedIn() const { return m_loggedIn; }
    const char* GetDomain() const { return m_domain; }
    const char* GetConferenceDomain() const { return m_conferenceDomain; }
    const char* GetServer() const { return m_server; }
    int GetPort() const { return m_port; }
    bool IsTLSRequired() const { return m_requireTLS; }
    uint32_t GetLastKeepAliveTime() const { return m_lastKeepAlive; }
    TamblorChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }
    TamblorChatSessionHandler* GetSessionHandler() const { return m_sessionHandler; }
    /// The user address of the last login.
    const std::string& GetAddress() const { return m_address; }

    // gloox::ConnectionListener
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    // gloox::RosterListener
    void handleItemAdded(const gloox::JID& jid) override;
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID& jid) override;
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string& msg) override;
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& msg) override;
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

    /// The condition of the first `<stream:error>` in `xml` (undefined when none).
    static gloox::StreamError ReadStreamErrorCondition(const std::string& xml);

    /// The presence code reported for a library presence (0 none to 6 unavailable).
    static int PresenceCode(gloox::Presence::PresenceType presence);

private:
    char* m_domain = nullptr;
    char* m_conferenceDomain = nullptr;
    char* m_server = nullptr;
    gloox::Client* m_client = nullptr;
    TamblorChatSessionHandler* m_sessionHandler = nullptr;
    TamblorChatRoomHandler* m_roomHandler = nullptr;
    TamblorChatDiscoverHandler* m_discoverHandler = nullptr;
    bool m_loggedIn = false;
    uint32_t m_lastKeepAlive = 0;

    // Settings beside the library's defaults: the port (-1: the standard
    // one), whether the stream must be encrypted, and the certificates the
    // server's certificate is verified against.
    int m_port = -1;
    bool m_requireTLS = true;
    std::string m_caFile = "/etc/ssl/certs/ca-certificates.crt";
    std::string m_address;
    size_t m_passwordLength = 0;

    // The library leaves its stream error undefined for conditions that
    // carry their namespace; the condition is read from the stream itself.
    struct StreamErrorWatch : gloox::LogHandler {
        gloox::StreamError condition = gloox::StreamErrorUndefined;
        void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;
    } m_streamErrorWatch;

    std::string RoomAddress(const char* roomName) const;
    TamblorChatRoom* JoinRoom(const char* roomAddress, const char* nick);
};

} // namespace vendrel
