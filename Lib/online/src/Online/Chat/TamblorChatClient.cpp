#include "TamblorChatClient.h"

#include "MqbxPorting.h"

#include <gloox/gloox.h>
#include <gloox/tag.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vendrel {

// --- the client ----------------------------------------------------------------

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

void TamblorChatClient::handleTag(gloox::Tag* tag)
{
    // Whatever the settings say, the password goes out as it stands only
    // inside an encrypted stream. The library takes a stream that offers it
    // no login it knows for one of the old servers and tries the legacy
    // login then, so such an offer goes no further and the stream is ended
    // once the library is done reading (see EndRefusedLogin).
    if (tag && !m_encryptionActive && !m_authed && tag->name() == "features"
        && (tag->xmlns() == gloox::XMLNS_STREAM || tag->prefix() == "stream")
        && !DropClearTextAuthentication(tag)) {
        Mqbx_DEBUG_OUT("[TamblorChat] the server offers no login that keeps the password out of clear text");
        m_loginRefused = true;
    }
    if (m_loginRefused)
        return;
    gloox::Client::handleTag(tag);
}

bool TamblorChatClient::EndRefusedLogin()
{
    if (!m_loginRefused)
        return false;
    m_loginRefused = false;
    gloox::ClientBase::disconnect(gloox::ConnNoSupportedAuth);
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
    gloox::ConnectionTCPClient::disconnect();
}

void TamblorChatConnection::cleanup()
{
    Abandon();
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
        // Connected: the library reads and writes the socket from here on,
        // in blocking mode as it expects.
        const int fd = m_pending;
        m_pending = -1;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        freeaddrinfo(m_addresses);
        m_addresses = m_next = nullptr;
        m_socket = fd;
        m_cancel = false;
        m_state = gloox::StateConnected;
        m_handler->handleConnect(this);
        return gloox::ConnNoError;
    }
    return gloox::ConnectionTCPClient::recv(timeout);
}

} // namespace vendrel
