#include "TamblorChatClient.h"

#include "MqbxPorting.h"
#include "TamblorChatTls.h"

#include <gloox/gloox.h>
#include <gloox/tag.h>
#include <gloox/tlsbase.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vendrel {

// --- the client ----------------------------------------------------------------

TamblorChatClient::TamblorChatClient(const gloox::JID& jid, const std::string& password, int port)
    : gloox::Client(jid, password, port)
{
    m_parseErrors.client = this;
    registerConnectionListener(&m_parseErrors);
}

TamblorChatClient::~TamblorChatClient()
{
    removeConnectionListener(&m_parseErrors);
}

void TamblorChatClient::ParseErrorListener::onDisconnect(gloox::ConnectionError)
{
    // Whatever ended the stream, its TLS session went with it.
    client->m_undecryptedBytes = 0;
}

bool TamblorChatClient::DropClearTextAuthentication(gloox::Tag* features)
{
    if (!features)
        return false;
    features->removeChild("auth", gloox::XMLNS_STREAM_IQAUTH);
    bool safe = features->findChild("starttls") != nullptr;
    if (gloox::Tag* mechanisms = features->findChild("mechanisms", "xmlns", gloox::XMLNS_STREAM_SASL)) {
        gloox::TagList plain;
        for (gloox::Tag* mechanism : mechanisms->findChildren("mechanism")) {
            const std::string& name = mechanism->cdata();
            if (name == "PLAIN")
                plain.push_back(mechanism);
            else if (name == "SCRAM-SHA-1" || name == "SCRAM-SHA-1-PLUS" || name == "DIGEST-MD5")
                safe = true;
        }
        for (gloox::Tag* mechanism : plain) {
            mechanisms->removeChild(mechanism); // unlinks it only
            delete mechanism;
        }
    }
    return safe;
}

namespace {

bool InStreamNamespace(const gloox::Tag& tag)
{
    return tag.xmlns() == gloox::XMLNS_STREAM || tag.prefix() == "stream";
}

// The elements a stream is set up with: its opening, features and errors,
// the answers to STARTTLS and the steps of a SASL login.
bool IsStreamElement(const gloox::Tag& tag)
{
    const std::string& name = tag.name();
    if (InStreamNamespace(tag))
        return name == "stream" || name == "features" || name == "error";
    if (tag.xmlns() == gloox::XMLNS_STREAM_TLS)
        return name == "proceed" || name == "failure";
    if (tag.xmlns() == gloox::XMLNS_STREAM_SASL)
        return name == "challenge" || name == "success" || name == "failure";
    return false;
}

} // namespace

bool TamblorChatClient::TrustsStanzas() const
{
    return m_authed && (m_encryptionActive || m_tls != gloox::TLSRequired);
}

bool TamblorChatClient::IsLegacyLoginAnswer(const gloox::Tag& tag) const
{
    // The legacy login (iq:auth) is offered only inside an encrypted
    // stream; the server answers its requests before the user is logged in.
    // An answer reaches no one but the request it answers.
    if (m_authed || !m_encryptionActive || tag.name() != "iq")
        return false;
    const std::string& type = tag.findAttribute("type");
    return type == "result" || type == "error";
}

bool TamblorChatClient::IsForeignRosterPush(const gloox::Tag& tag)
{
    if (tag.name() != "iq" || tag.findAttribute("type") != "set"
        || !tag.findChild("query", "xmlns", gloox::XMLNS_ROSTER))
        return false;
    // The server sends pushes with no sender or with the account's own
    // bare address; any other sender is someone else writing into the roster.
    if (!tag.hasAttribute("from"))
        return false;
    const gloox::JID from(tag.findAttribute("from"));
    return !from || !from.resource().empty() || from.bare() != jid().bare();
}

void TamblorChatClient::handleTag(gloox::Tag* tag)
{
    // The server ended its stream: it is ended here too once the library is
    // out of its receive.
    if (!tag) {
        if (m_fault == gloox::ConnNoError)
            m_fault = gloox::ConnStreamClosed;
        return;
    }
    if (m_fault != gloox::ConnNoError) {
        m_reader.Stop();
        return;
    }
    // Whatever the settings say, the password goes out as it stands only
    // inside an encrypted stream. The library takes a stream that offers it
    // no login it knows for one of the old servers and tries the legacy
    // login then, so such an offer goes no further and the stream is ended
    // once the library is done reading (see EndFaultyStream).
    if (!m_encryptionActive && !m_authed && tag->name() == "features" && InStreamNamespace(*tag)
        && !DropClearTextAuthentication(tag)) {
        Mqbx_DEBUG_OUT("[TamblorChat] the server offers no login that keeps the password out of clear text");
        m_fault = gloox::ConnNoSupportedAuth;
        return;
    }
    // From the go-ahead for TLS until its handshake is done the server
    // writes only the handshake: an element the parser still finds then
    // was written in clear after the go-ahead (a SASL success or stanzas
    // of someone on the path), and nothing of it is read.
    if (m_encryptionActive && (!m_encryption || !m_encryption->isSecure())) {
        Mqbx_DEBUG_OUT("[TamblorChat] dropped a <%s> written in clear after the go-ahead for TLS", tag->name().c_str());
        return;
    }
    if (!TrustsStanzas() && !IsStreamElement(*tag) && !IsLegacyLoginAnswer(*tag)) {
        Mqbx_DEBUG_OUT("[TamblorChat] dropped a <%s> that came before the login", tag->name().c_str());
        return;
    }
    if (IsForeignRosterPush(*tag)) {
        Mqbx_DEBUG_OUT("[TamblorChat] dropped a roster change from another account");
        return;
    }
    // The go-ahead for TLS and a SASL success restart the stream: what the
    // server writes next begins a new one.
    const bool restarts = (tag->name() == "proceed" && tag->xmlns() == gloox::XMLNS_STREAM_TLS && !m_encryptionActive)
                          || (tag->name() == "success" && tag->xmlns() == gloox::XMLNS_STREAM_SASL && !m_authed);
    const bool encrypted = m_encryptionActive;
    const bool authed = m_authed;
    gloox::Client::handleTag(tag);
    if (state() == gloox::StateDisconnected)
        m_reader.Stop();
    else if (restarts && (m_encryptionActive != encrypted || m_authed != authed))
        m_reader.RestartAfterElement();
}

void TamblorChatClient::ReadStream(const std::string& data)
{
    const bool connected = state() != gloox::StateDisconnected;
    const bool encrypted = m_encryptionActive;
    for (size_t at = 0; at < data.size() && m_fault == gloox::ConnNoError;) {
        // Nothing more is read of a stream the library ended meanwhile.
        if (connected && state() == gloox::StateDisconnected)
            break;
        // Nor what comes in clear after the go-ahead for TLS in the same
        // read: the client speaks first in the handshake, so those bytes are
        // no part of it but were written by someone on the path.
        if (m_encryptionActive != encrypted)
            break;
        at += m_reader.Read(data.data() + at, data.size() - at);
        if (m_reader.status() == TamblorChatStreamReader::Status::Refused) {
            Mqbx_DEBUG_OUT("[TamblorChat] the stream brought %s", m_reader.fault().c_str());
            m_fault = gloox::ConnParseError;
        }
        if (m_reader.status() != TamblorChatStreamReader::Status::Restarted)
            break;
    }
}

void TamblorChatClient::handleConnect(const gloox::ConnectionBase* connection)
{
    // Each connection brings a stream of its own.
    m_reader.Reset();
    gloox::Client::handleConnect(connection);
}

void TamblorChatClient::handleDecompressedData(const std::string& data)
{
    ReadStream(data);
}

void TamblorChatClient::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data)
{
    // Encrypted bytes are counted once they are decrypted. A record that
    // TLS refuses (bytes written into the stream by someone on the path, a
    // record that does not decrypt, a fatal alert) ends the stream at once,
    // and so does the server's end of TLS; one that goes on with records
    // that bring nothing to read is ended past a bound.
    if (m_encryptionActive || m_compressionActive) {
        if (m_fault != gloox::ConnNoError)
            return;
        m_undecryptedBytes += data.size();
        gloox::Client::handleReceivedData(connection, data);
        const auto* tls = dynamic_cast<const TamblorChatTls*>(m_encryption);
        if (m_encryptionActive && m_fault == gloox::ConnNoError && tls && tls->Refused()) {
            Mqbx_DEBUG_OUT("[TamblorChat] the encrypted stream brought a record that TLS refused");
            m_fault = gloox::ConnTlsFailed;
        }
        else if (m_encryptionActive && m_fault == gloox::ConnNoError && tls && tls->Closed()) {
            // Whatever follows on the connection is no part of the stream.
            Mqbx_DEBUG_OUT("[TamblorChat] the server closed TLS");
            m_fault = gloox::ConnStreamClosed;
        }
        else if (m_encryptionActive && m_fault == gloox::ConnNoError && m_undecryptedBytes > kMaxUndecrypted) {
            Mqbx_DEBUG_OUT("[TamblorChat] the encrypted stream brought %zu bytes that TLS did not read", m_undecryptedBytes);
            m_fault = gloox::ConnTlsFailed;
        }
        return;
    }
    ReadStream(data);
}

void TamblorChatClient::handleDecryptedData(const gloox::TLSBase* base, const std::string& data)
{
    m_undecryptedBytes = 0;
    ReadStream(data);
}

void TamblorChatClient::handleHandshakeResult(const gloox::TLSBase* base, bool success, gloox::CertInfo& certinfo)
{
    if (success || !base) {
        gloox::Client::handleHandshakeResult(base, success, certinfo);
        return;
    }
    // The stream is ended after the receive, not from inside the TLS
    // layer's handshake.
    Mqbx_DEBUG_OUT("[TamblorChat] the TLS handshake failed");
    if (m_fault == gloox::ConnNoError)
        m_fault = gloox::ConnTlsFailed;
}

bool TamblorChatClient::EndFaultyStream()
{
    if (m_fault == gloox::ConnNoError)
        return false;
    const gloox::ConnectionError fault = m_fault;
    m_fault = gloox::ConnNoError;
    m_undecryptedBytes = 0;
    gloox::ClientBase::disconnect(fault);
    return true;
}

// --- the connection ------------------------------------------------------------

// What the resolving thread hands back; shared so that the thread may
// outlive a connection that is given up while it resolves.
struct TamblorChatConnection::Lookup {
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    struct addrinfo* result = nullptr;
};

namespace {

struct addrinfo Hints(bool numericOnly)
{
    struct addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST | AI_NUMERICSERV : AI_NUMERICSERV;
    return hints;
}

} // namespace

TamblorChatConnection::TamblorChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
                                             const std::string& host, int port)
    : gloox::ConnectionTCPClient(handler, log, host, port > 0 ? port : 5222)
{
}

TamblorChatConnection::~TamblorChatConnection()
{
    Abandon();
}

gloox::ConnectionBase* TamblorChatConnection::newInstance() const
{
    return new TamblorChatConnection(m_handler, m_logInstance, m_server, m_port);
}

void TamblorChatConnection::Abandon()
{
    if (m_lookup) {
        std::lock_guard<std::mutex> lock(m_lookup->mutex);
        m_lookup->abandoned = true;
        if (m_lookup->result)
            freeaddrinfo(m_lookup->result);
        m_lookup->result = nullptr;
    }
    m_lookup.reset();
    if (m_pending >= 0)
        ::close(m_pending);
    m_pending = -1;
    if (m_addresses)
        freeaddrinfo(m_addresses);
    m_addresses = m_next = nullptr;
}

void TamblorChatConnection::disconnect()
{
    Abandon();
    m_unsent.clear();
    m_stalled = false;
    gloox::ConnectionTCPClient::disconnect();
}

void TamblorChatConnection::cleanup()
{
    Abandon();
    m_unsent.clear();
    m_stalled = false;
    gloox::ConnectionTCPClient::cleanup();
}

void TamblorChatConnection::Fail(gloox::ConnectionError error)
{
    Abandon();
    m_state = gloox::StateDisconnected;
    if (m_handler)
        m_handler->handleDisconnect(this, error);
}

bool TamblorChatConnection::ConnectNext()
{
    while (m_next) {
        const struct addrinfo* address = m_next;
        m_next = m_next->ai_next;
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                address->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0 || errno == EINPROGRESS) {
            m_pending = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

gloox::ConnectionError TamblorChatConnection::connect()
{
    if (!m_handler)
        return gloox::ConnNotConnected;
    if ((m_socket >= 0 && m_state > gloox::StateDisconnected) || IsConnecting())
        return gloox::ConnNoError;
    m_state = gloox::StateConnecting;
    const std::string port = std::to_string(m_port);
    // An address written as numbers needs no resolver; a name is resolved
    // on a thread so that the frame goes on meanwhile.
    const struct addrinfo numeric = Hints(true);
    if (getaddrinfo(m_server.c_str(), port.c_str(), &numeric, &m_addresses) == 0) {
        m_next = m_addresses;
        if (!ConnectNext()) {
            Fail(gloox::ConnConnectionRefused);
            return gloox::ConnConnectionRefused;
        }
        return gloox::ConnNoError;
    }
    m_addresses = nullptr;
    m_lookup = std::make_shared<Lookup>();
    std::thread([lookup = m_lookup, host = m_server, port] {
        const struct addrinfo hints = Hints(false);
        struct addrinfo* result = nullptr;
        if (getaddrinfo(host.c_str(), port.c_str(), &hints, &result) != 0)
            result = nullptr;
        std::lock_guard<std::mutex> lock(lookup->mutex);
        if (lookup->abandoned) {
            if (result)
                freeaddrinfo(result);
        }
        else
            lookup->result = result;
        lookup->done = true;
    }).detach();
    return gloox::ConnNoError;
}

gloox::ConnectionError TamblorChatConnection::recv(int timeout)
{
    if (m_lookup) {
        {
            std::lock_guard<std::mutex> lock(m_lookup->mutex);
            if (!m_lookup->done)
                return gloox::ConnNoError;
            m_addresses = m_next = m_lookup->result;
            m_lookup->result = nullptr;
        }
        m_lookup.reset();
        if (!m_addresses) {
            Mqbx_DEBUG_OUT("[TamblorChat] chat server not found");
            Fail(gloox::ConnDnsError);
            return gloox::ConnDnsError;
        }
        if (!ConnectNext()) {
            Fail(gloox::ConnConnectionRefused);
            return gloox::ConnConnectionRefused;
        }
    }
    if (m_pending >= 0) {
        struct pollfd waiting = {m_pending, POLLOUT, 0};
        if (::poll(&waiting, 1, 0) <= 0)
            return gloox::ConnNoError;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(m_pending, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(m_pending);
            m_pending = -1;
            if (ConnectNext())
                return gloox::ConnNoError;
            Fail(gloox::ConnConnectionRefused);
            return gloox::ConnConnectionRefused;
        }
        // Connected: the library reads the socket from here on, after
        // select says there is something; writes go through send below.
        const int fd = m_pending;
        m_pending = -1;
        freeaddrinfo(m_addresses);
        m_addresses = m_next = nullptr;
        m_socket = fd;
        m_cancel = false;
        m_state = gloox::StateConnected;
        m_handler->handleConnect(this);
        return gloox::ConnNoError;
    }
    if (m_socket >= 0 && !Flush())
        m_stalled = true;
    if (m_stalled) {
        Mqbx_DEBUG_OUT("[TamblorChat] the chat server takes nothing more: disconnected");
        cleanup();
        if (m_handler)
            m_handler->handleDisconnect(this, gloox::ConnIoError);
        return gloox::ConnIoError;
    }
    return gloox::ConnectionTCPClient::recv(timeout);
}

bool TamblorChatConnection::Flush()
{
    while (!m_unsent.empty()) {
        const ssize_t written = ::send(m_socket, m_unsent.data(), m_unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            m_unsent.erase(0, size_t(written));
            m_totalBytesOut += written;
        }
        else if (written < 0 && errno == EINTR)
            continue;
        else
            return written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

bool TamblorChatConnection::send(const std::string& data)
{
    // Never waits for the peer: what the socket does not take now is kept
    // for the next receive, up to a bound; past it, or on a broken
    // connection, the next receive reports the connection lost.
    if (m_socket < 0 || data.empty() || m_stalled)
        return false;
    m_unsent += data;
    if (!Flush() || m_unsent.size() > kMaxUnsent) {
        m_unsent.clear();
        m_stalled = true;
        return false;
    }
    return true;
}

} // namespace vendrel
