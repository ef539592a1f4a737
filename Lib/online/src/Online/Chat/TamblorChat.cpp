#include "TamblorChat.h"

#include "MqbxPorting.h"
#include "TamblorChatClient.h"
#include "TamblorChatRoom.h"
#include "TamblorChatSession.h"
#include "TamblorChatTls.h"
#include "VDRServices.h"

#include <gloox/disco.h>
#include <gloox/gloox.h>
#include <gloox/message.h>
#include <gloox/rostermanager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vendrel {

namespace {

constexpr int kKeySize = 32;
constexpr int kValueSize = 256;

char* CopyOf(const char* text)
{
    return Mqbx_API_STRNEW(text ? text : "");
}

// Lower-cases `text` into `out` when it has at most `limit` characters.
bool LowerBounded(const char* text, size_t limit, std::string& out)
{
    if (!text || std::strlen(text) > limit)
        return false;
    std::vector<char> lowered(std::strlen(text) + 1);
    TamblorChat::ToLower(text, lowered.data());
    out = lowered.data();
    return true;
}

} // namespace

TamblorChat::TamblorChat()
{
    LoadConfig();
}

TamblorChat::~TamblorChat()
{
    delete[] m_domain;
    delete[] m_conferenceDomain;
    delete[] m_server;
    delete m_sessionHandler;
    delete m_roomHandler;
    delete m_discoverHandler;
    delete m_client;
}

int TamblorChat::LoadConfig()
{
    char path[1024] = {};
    if (VDRGetConfigFilePath(path, "oconf.bar") < 0)
        return 0;
    const int file = Mqbx_API_FILE_OPEN(path, "r");
    if (!file) {
        Mqbx_DEBUG_OUT("[TamblorChat] no configuration file");
        return 0;
    }
    const int length = Mqbx_API_FILE_GET_LENGTH(file);
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        Mqbx_API_FILE_READ(text.data(), 1, length, file);
    Mqbx_API_FILE_CLOSE(file);

    const char* cursor = text.data();
    while (*cursor) {
        const char* end = std::strchr(cursor, '\n');
        std::string line(cursor, end ? end : cursor + std::strlen(cursor));
        cursor = end ? end + 1 : cursor + line.size();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        const size_t colon = line.find(':');
        char key[kKeySize] = {};
        char value[kValueSize] = {};
        Mqbx_CopyBounded(key, sizeof key, line.substr(0, colon).c_str());
        if (colon != std::string::npos)
            Mqbx_CopyBounded(value, sizeof value, line.c_str() + colon + 1);
        Mqbx_API_STRTRIM(key);
        Mqbx_API_STRTRIM(value);
        if (std::strcmp(key, "ChatServer") == 0)
            SetServer(value);
        else if (std::strcmp(key, "ChatDomian") == 0)
            SetDomain(value);
        else if (std::strcmp(key, "ChatRoomDomian") == 0)
            SetConferenceDomain(value);
        else if (std::strcmp(key, "ChatPort") == 0)
            m_port = value[0] ? std::atoi(value) : -1;
        else if (std::strcmp(key, "ChatRequireTLS") == 0)
            m_requireTLS = std::atoi(value) != 0;
        else if (std::strcmp(key, "ChatCAFile") == 0)
            m_caFile = value;
    }
    return 1;
}

int TamblorChat::SetServer(const char* server)
{
    delete[] m_server;
    m_server = server && *server ? CopyOf(server) : nullptr;
    return 1;
}

int TamblorChat::SetDomain(const char* domain)
{
    delete[] m_domain;
    m_domain = CopyOf(domain);
    return 1;
}

int TamblorChat::SetConferenceDomain(const char* domain)
{
    delete[] m_conferenceDomain;
    m_conferenceDomain = CopyOf(domain);
    return 1;
}

const char* TamblorChat::ToLower(const char* src, char* dst)
{
    if (!src || !dst)
        return src;
    size_t i = 0;
    for (; src[i]; ++i)
        dst[i] = src[i] >= 'A' && src[i] <= 'Z' ? char(src[i] - 'A' + 'a') : src[i];
    dst[i] = '\0';
    return src;
}

int TamblorChat::Login(const char* user, const char* password)
{
    std::string name;
    // A session still held (even a disconnected one) must be ended with Logout first.
    if (m_client || !m_domain || !*m_domain || !password || !LowerBounded(user, kMaxUserName, name)) {
        Mqbx_DEBUG_OUT("[TamblorChat] login refused: no domain or a bad user name");
        return 0;
    }
    const std::string address = name + "@" + m_domain + "/TamblorChat";
    if (address.size() > kMaxAddress) {
        Mqbx_DEBUG_OUT("[TamblorChat] login refused: address too long");
        return 0;
    }
    m_loggedIn = true;
    m_lastKeepAlive = Mqbx_API_GET_TIME();
    m_address = address;

    m_client = new TamblorChatClient(gloox::JID(address), password, m_port);
    m_passwordLength = std::strlen(password);
    m_sessionHandler = new TamblorChatSessionHandler(this, m_client);
    m_roomHandler = new TamblorChatRoomHandler(this, m_client);
    m_discoverHandler = new TamblorChatDiscoverHandler(this);

    m_streamErrorWatch.condition = gloox::StreamErrorUndefined;
    m_client->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaXmlIncoming, &m_streamErrorWatch);
    m_client->setPresence(gloox::Presence::Available, 5, "");
    if (m_server)
        m_client->setServer(m_server);
    // The stream carries the user's web password: it must be encrypted and
    // the server's certificate verified; PLAIN is allowed only then.
    m_client->setTls(m_requireTLS ? gloox::TLSRequired : gloox::TLSOptional);
    // The stream's encryption is the chat's own, trusting the configured
    // certificates only and checking the certificate's name against the
    // host connected to. It is set even when it cannot be made, so that the
    // library does not make one of its own: a handshake then fails.
    auto* tls = new TamblorChatTls(m_client, m_server ? m_server : m_domain);
    tls->init(gloox::EmptyString, gloox::EmptyString, gloox::StringList{m_caFile});
    m_client->setEncryptionImpl(tls);
    // PLAIN and the legacy login are dropped by the client from any offer
    // made on a stream that is not encrypted.
    m_client->setSASLMechanisms(gloox::SaslMechScramSha1 | gloox::SaslMechScramSha1Plus | gloox::SaslMechDigestMd5
                                | gloox::SaslMechPlain);
    m_client->setCompression(false);
    // The host is resolved and connected to while the frame goes on; the
    // outcome arrives through Update.
    const std::string host = m_server ? m_server : m_domain;
    m_client->setConnectionImpl(new TamblorChatConnection(m_client, m_client->logInstance(), host, m_port));

    m_client->registerConnectionListener(this);
    m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
    m_client->rosterManager()->registerRosterListener(this, false);
    // Invitations are read from the message itself so that the inviter's
    // name beside the invitation element reaches the observer too.
    m_client->registerMessageHandler(m_roomHandler);

    m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Win32");
    m_client->disco()->setIdentity("client", "marbex");

    return m_client->connect(false) ? 1 : 0;
}

void TamblorChat::Logout()
{
    if (m_client) {
        // Nothing is reported from here on: the connection just goes.
        m_client->removeConnectionListener(this);
        m_client->rosterManager()->removeRosterListener();
        m_client->removeMessageHandler(m_roomHandler);
        m_client->registerMessageSessionHandler(nullptr, gloox::Message::Chat | gloox::Message::Groupchat);
    }
    delete m_sessionHandler;
    m_sessionHandler = nullptr;
    delete m_roomHandler;
    m_roomHandler = nullptr;
    delete m_discoverHandler;
    m_discoverHandler = nullptr;
    delete m_client;
    m_client = nullptr;
    m_loggedIn = false;
}

void TamblorChat::Update()
{
    if (!m_loggedIn || !m_client)
        return;
    m_client->recv(10);
    if (m_client && static_cast<TamblorChatClient*>(m_client)->EndFaultyStream())
        return;
    if (m_sessionHandler)
        m_sessionHandler->ReleaseDropped();
    if (!m_loggedIn)
        return;
    if (Mqbx_TimeSince(m_lastKeepAlive) > kKeepAliveInterval)
        SendKeepAliveMessage();
}

void TamblorChat::SendKeepAliveMessage()
{
    if (m_client)
        m_client->whitespacePing();
    m_lastKeepAlive = Mqbx_API_GET_TIME();
}

std::string TamblorChat::RoomAddress(const char* roomName) const
{
    return std::string(roomName ? roomName : "") + "@" + (m_conferenceDomain ? m_conferenceDomain : "");
}

TamblorChatRoom* TamblorChat::JoinRoom(const char* roomAddress, const char* nick)
{
    std::string address;
    if (!LowerBounded(roomAddress, kMaxRoomText, address))
        return nullptr;
    const std::string name = address.substr(0, address.find('@'));
    auto* room = new TamblorChatRoom(this, address.c_str(), name.c_str(), nick);
    room->Join();
    return room;
}

TamblorChatRoom* TamblorChat::CreateChatRoom(const char* name, const char* nick)
{
    std::string lowered;
    if (!LowerBounded(name, kMaxRoomText, lowered))
        return nullptr;
    const std::string address = RoomAddress(lowered.c_str());
    auto* room = new TamblorChatRoom(this, address.c_str(), lowered.c_str(), nick);
    room->Join();
    return room;
}

TamblorChatRoom* TamblorChat::AcceptRoomInvitation(const char* roomAddress, const char* nick)
{
    return JoinRoom(roomAddress, nick);
}

int TamblorChat::RejectRoomInvitation(const char* roomAddress, const char* inviterAddress, const char* nick)
{
    std::string room;
    std::string inviter;
    if (!LowerBounded(roomAddress, kMaxRoomText, room) || !LowerBounded(inviterAddress, kMaxRoomText, inviter))
        return 1;
    const std::string name = room.substr(0, room.find('@'));
    TamblorChatRoom declining(this, room.c_str(), name.c_str(), nick);
    declining.Decline(room.c_str(), inviter.c_str(), nick);
    return 1;
}

gloox::StreamError TamblorChat::GetStreamError() const
{
    if (m_client && m_client->streamError() != gloox::StreamErrorUndefined)
        return m_client->streamError();
    return m_streamErrorWatch.condition;
}

gloox::StreamError TamblorChat::ReadStreamErrorCondition(const std::string& xml)
{
    static const char* const kConditions[] = {
        "bad-format", "bad-namespace-prefix", "conflict", "connection-timeout", "host-gone", "host-unknown",
        "improper-addressing", "internal-server-error", "invalid-from", "invalid-id", "invalid-namespace",
        "invalid-xml", "not-authorized", "policy-violation", "remote-connection-failed", "resource-constraint",
        "restricted-xml", "see-other-host", "system-shutdown", "undefined-condition", "unsupported-encoding",
        "unsupported-stanza-type", "unsupported-version", "xml-not-well-formed",
    };
    const size_t error = xml.find("<stream:error");
    if (error == std::string::npos)
        return gloox::StreamErrorUndefined;
    const size_t close = xml.find('>', error);
    const size_t child = close == std::string::npos ? std::string::npos : xml.find('<', close);
    if (child == std::string::npos)
        return gloox::StreamErrorUndefined;
    const size_t end = xml.find_first_of(" />", child + 1);
    const std::string name = xml.substr(child + 1, end == std::string::npos ? std::string::npos : end - child - 1);
    for (size_t i = 0; i < sizeof kConditions / sizeof kConditions[0]; ++i)
        if (name == kConditions[i])
            return gloox::StreamError(gloox::StreamErrorBadFormat + int(i));
    return gloox::StreamErrorUndefined;
}

void TamblorChat::StreamErrorWatch::handleLog(gloox::LogLevel, gloox::LogArea, const std::string& message)
{
    const gloox::StreamError found = ReadStreamErrorCondition(message);
    if (found != gloox::StreamErrorUndefined)
        condition = found;
}

// --- reports -------------------------------------------------------------------

void TamblorChat::OnChatSessionCreated(char* peer)
{
    if (m_observer)
        m_observer->OnChatSession(peer);
}

void TamblorChat::OnChatMessageArrived(char* from, char* text)
{
    Mqbx_DEBUG_OUT("[TamblorChat] message from %s", from);
    if (m_observer)
        m_observer->OnChatMessage(from, text);
}

void TamblorChat::OnChatMUCInvitation(const char* room, const char* inviter, const char* reason, const char*,
                                      const char* password, bool, const char* inviterName)
{
    if (m_roomObserver)
        m_roomObserver->OnChatRoomInvitation(room, inviter, reason, password, inviterName);
}

void TamblorChat::OnChatMUCParticipantPresence(const char* roomName, const char* nick, int code)
{
    if (code == 0 || !m_roomObserver)
        return;
    const std::string room = RoomAddress(roomName);
    m_roomObserver->OnChatRoomPresence(room.c_str(), nick, code);
}

void TamblorChat::OnChatMUCMessage(const char* roomName, const char* nick, const char* text, bool, const char*, bool)
{
    if (!m_roomObserver)
        return;
    const std::string room = RoomAddress(roomName);
    m_roomObserver->OnChatRoomMessage(room.c_str(), nick, text);
}

void TamblorChat::OnChatMUCConfigResult(const char* roomName, bool success, int)
{
    if (!m_roomObserver)
        return;
    const std::string room = RoomAddress(roomName);
    m_roomObserver->OnChatRoomConfigResult(room.c_str(), success);
}

void TamblorChat::OnChatMUCInviteDecline(const char*, const char*, const char*)
{
}

// --- library callbacks ------------------------------------------------------------

void TamblorChat::onConnect()
{
    // Logged in: the password is not needed any more; its bytes in the
    // library's copy are overwritten before the copy is emptied.
    if (m_client) {
        m_client->setPassword(std::string(m_passwordLength, '\0'));
        m_client->setPassword(std::string());
    }
    if (m_observer)
        m_observer->OnChatConnected();
}

void TamblorChat::onDisconnect(gloox::ConnectionError error)
{
    m_loggedIn = false;
    if (error == gloox::ConnAuthenticationFailed && m_client)
        Mqbx_DEBUG_OUT("[TamblorChat] authentication failed: %d", int(m_client->authError()));
    if (m_observer)
        m_observer->OnChatDisconnect(int(error));
}

bool TamblorChat::onTLSConnect(const gloox::CertInfo& info)
{
    const bool trusted = info.status == gloox::CertOk;
    if (!trusted)
        Mqbx_DEBUG_OUT("[TamblorChat] server certificate refused: %d", info.status);
    return trusted;
}

int TamblorChat::PresenceCode(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available:
        return 1;
    case gloox::Presence::Chat:
        return 2;
    case gloox::Presence::Away:
        return 3;
    case gloox::Presence::DND:
        return 4;
    case gloox::Presence::XA:
        return 5;
    case gloox::Presence::Unavailable:
        return 6;
    default:
        return 0;
    }
}

void TamblorChat::handleItemAdded(const gloox::JID&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] item added");
}

void TamblorChat::handleItemSubscribed(const gloox::JID& jid)
{
    if (m_observer)
        m_observer->OnChatAddBuddy(jid.full().c_str());
}

void TamblorChat::handleItemRemoved(const gloox::JID& jid)
{
    if (m_sessionHandler)
        m_sessionHandler->ContactRemoved(jid);
    if (m_observer)
        m_observer->OnChatRemoveBuddy(jid.full().c_str());
}

void TamblorChat::handleItemUpdated(const gloox::JID&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] item updated");
}

void TamblorChat::handleItemUnsubscribed(const gloox::JID&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] item unsubscribed");
}

void TamblorChat::handleRoster(const gloox::Roster&)
{
}

void TamblorChat::handleRosterPresence(const gloox::RosterItem& item, const std::string&,
                                       gloox::Presence::PresenceType presence, const std::string&)
{
    if (!m_observer)
        return;
    const std::string address = item.jidJID().bare();
    const int code = PresenceCode(presence);
    for (const std::string& group : item.groups())
        m_observer->OnChatRosterPresence(address.c_str(), item.name().c_str(), group.c_str(), code);
}

void TamblorChat::handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                                     const std::string&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] self presence");
}

bool TamblorChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
    if (m_observer)
        m_observer->OnChatBuddyRequest(jid.bare().c_str(), msg.c_str());
    return true;
}

bool TamblorChat::handleUnsubscriptionRequest(const gloox::JID&, const std::string&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] unsubscription request");
    return true;
}

void TamblorChat::handleNonrosterPresence(const gloox::Presence&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] presence from outside the roster");
}

void TamblorChat::handleRosterError(const gloox::IQ&)
{
    Mqbx_DEBUG_OUT("[TamblorChat] roster error");
}

} // namespace vendrel
