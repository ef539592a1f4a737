#include "CIPhoneSocket.h"

#include "MqbxPorting.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vendrel {

struct CIPhoneSocket::LookupSlot {
    std::mutex lock;
    bool done = false;
    std::shared_ptr<const TamblorHostEntry> entry;
};

// The TLS side of a connection: the certificates trusted (read once per
// socket) and the session of the connection in flight.
struct CIPhoneSocket::TlsChannel {
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    bool handshaking = false;

    ~TlsChannel()
    {
        EndSession();
        if (credentials)
            gnutls_certificate_free_credentials(credentials);
    }
    void EndSession()
    {
        if (session)
            gnutls_deinit(session);
        session = nullptr;
        handshaking = false;
    }
};

namespace {

bool IsAddressLiteral(const char* host)
{
    unsigned char address[16];
    return inet_pton(AF_INET, host, address) == 1 || inet_pton(AF_INET6, host, address) == 1;
}

std::mutex g_cacheLock;
std::vector<std::shared_ptr<const TamblorHostEntry>> g_hostCache;

bool ResolveWithGetAddrInfo(const char* name, unsigned char* address, int* length)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address, &in->sin_addr, 4);
    *length = 4;
    freeaddrinfo(found);
    return true;
}

std::atomic<CIPhoneSocket::Resolver> g_resolver{&ResolveWithGetAddrInfo};

std::shared_ptr<const TamblorHostEntry> FindCached(const char* name)
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    for (const auto& entry : g_hostCache)
        if (entry->name == name)
            return entry;
    return nullptr;
}

char* DottedCopy(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return Mqbx_API_STRNEW(text);
}

bool FillAddress(sockaddr_in& out, const char* address, int port)
{
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(uint16_t(port));
    if (!address) {
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, address, &out.sin_addr) == 1;
}

} // namespace

CIPhoneSocket::CIPhoneSocket(const char* host, int port, TamblorSocketObserver* observer)
    : TamblorSocket(host, port, observer)
{
    FD_ZERO(&m_selectSet);
}

CIPhoneSocket::~CIPhoneSocket()
{
    // A lookup still running keeps its own share of the slot and finishes
    // into it unobserved.
    m_lookup.reset();
    CloseSocket();
    m_channel.reset();
}

void CIPhoneSocket::Start()
{
    // A finished lookup, failed ones included, is not reused: the next request
    // finds the name in the cache or looks it up afresh.
    if (m_lookup && !LookupRunning())
        m_lookup.reset();
    TamblorSocket::Start();
}

void CIPhoneSocket::Startup()
{
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_hostCache.clear();
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
}

void CIPhoneSocket::Clearup()
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    g_hostCache.clear();
}

void CIPhoneSocket::SetResolver(Resolver resolver)
{
    g_resolver = resolver ? resolver : &ResolveWithGetAddrInfo;
}

int CIPhoneSocket::GetHostCacheCount()
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    return int(g_hostCache.size());
}

bool CIPhoneSocket::LookupRunning() const
{
    if (!m_lookup)
        return false;
    std::lock_guard<std::mutex> lock(m_lookup->lock);
    return !m_lookup->done;
}

bool CIPhoneSocket::LookupFailed()
{
    if (!m_lookup)
        return false;
    std::lock_guard<std::mutex> lock(m_lookup->lock);
    return m_lookup->done && !m_lookup->entry;
}

void CIPhoneSocket::StartLookup(const char* name)
{
    m_lookupStartTime = Mqbx_API_GET_TIME();
    auto slot = std::make_shared<LookupSlot>();
    m_lookup = slot;
    std::string host(name, strnlen(name, kMaxHostNameLength - 1));
    const Resolver resolver = g_resolver.load();
    std::thread([slot, host, resolver]() {
        auto entry = std::make_shared<TamblorHostEntry>();
        entry->name = host;
        const bool found = resolver(host.c_str(), entry->address, &entry->addressLength)
                           && entry->addressLength > 0 && entry->addressLength <= 16;
        if (found) {
            std::lock_guard<std::mutex> lock(g_cacheLock);
            bool cached = false;
            for (const auto& e : g_hostCache)
                cached = cached || e->name == host;
            if (!cached && g_hostCache.size() < size_t(kHostCacheSize))
                g_hostCache.push_back(entry);
        }
        std::lock_guard<std::mutex> lock(slot->lock);
        slot->done = true;
        if (found)
            slot->entry = entry;
    }).detach();
}

std::shared_ptr<const TamblorHostEntry> CIPhoneSocket::GetHostByName(const char* name)
{
    if (!name || std::strlen(name) > size_t(kMaxHostNameLength))
        return nullptr;
    if (auto cached = FindCached(name))
        return cached;
    if (m_lookup) {
        std::lock_guard<std::mutex> lock(m_lookup->lock);
        if (!m_lookup->done)
            return nullptr;
        // A failed lookup fails this request; Start clears it for the next one.
        if (!m_lookup->entry)
            return nullptr;
        // A fifth host is resolved but not cached: its own lookup still serves it.
        if (m_lookup->entry->name == name)
            return m_lookup->entry;
    }
    StartLookup(name);
    return nullptr;
}

int CIPhoneSocket::GetHostName(char** out)
{
    if (!out)
        return 0;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return 0;
    *out = Mqbx_API_STRNEW(name);
    return 1;
}

int CIPhoneSocket::CreateSocket()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) {
        m_state = Error;
        return 0;
    }
    return 1;
}

int CIPhoneSocket::GetLastError()
{
    return errno;
}

int CIPhoneSocket::SetBlocking(bool blocking)
{
    const int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0)
        return 0;
    return fcntl(m_socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0 ? 1 : 0;
}

int CIPhoneSocket::SetNonBlocking()
{
    if (m_socket >= 0 && SetBlocking(false))
        return 1;
    CloseSocket();
    m_state = Error;
    return 0;
}

void CIPhoneSocket::FailConnect()
{
    CloseSocket();
    m_state = Error;
    m_connectPhase = Failed;
}

int CIPhoneSocket::ConnectStep(const unsigned char* address, int length, bool timed)
{
    switch (m_connectPhase) {
    case NotStarted: {
        sockaddr_in target = {};
        target.sin_family = AF_INET;
        target.sin_port = htons(uint16_t(m_port));
        std::memcpy(&target.sin_addr, address, size_t(length < 4 ? length : 4));
        if (!SetNonBlocking()) {
            m_connectPhase = Failed;
            return 0;
        }
        if (connect(m_socket, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 || errno == EINPROGRESS) {
            m_connectPhase = Connecting;
            m_connectStartTime = Mqbx_API_GET_TIME();
        } else {
            FailConnect();
        }
        return 0;
    }
    case Connecting: {
        if (m_channel && m_channel->handshaking)
            return HandshakeStep(timed);
        const int ready = Select(1);
        if (ready < 0) {
            FailConnect();
            return 0;
        }
        if (ready > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
                FailConnect();
                return 0;
            }
            if (m_tls) {
                // The handshake runs without blocking too, one step a call,
                // within the connect's time limit.
                if (!StartTLS()) {
                    FailConnect();
                    return 0;
                }
                return HandshakeStep(timed);
            }
            // A web request keeps the descriptor non-blocking: every step
            // of it polls. A connection made by ConnectTo is handed over
            // blocking.
            if (!timed)
                SetBlocking(true);
            m_connectPhase = Connected;
            return 1;
        }
        if (timed && Mqbx_TimeSince(m_connectStartTime) > kConnectTimeout)
            FailConnect();
        return 0;
    }
    default:
        return 0;
    }
}

bool CIPhoneSocket::StartTLS()
{
    if (!m_channel)
        m_channel = std::make_unique<TlsChannel>();
    TlsChannel& tls = *m_channel;
    if (!tls.credentials) {
        if (gnutls_certificate_allocate_credentials(&tls.credentials) != GNUTLS_E_SUCCESS) {
            tls.credentials = nullptr;
            return false;
        }
        // Only the certificates named are trusted; none read, none trusted.
        if (m_tlsCAFile.empty()
            || gnutls_certificate_set_x509_trust_file(tls.credentials, m_tlsCAFile.c_str(), GNUTLS_X509_FMT_PEM) <= 0) {
            Mqbx_DEBUG_OUT("[CIPhoneSocket] no trusted certificates in %s", m_tlsCAFile.c_str());
            gnutls_certificate_free_credentials(tls.credentials);
            tls.credentials = nullptr;
            return false;
        }
    }
    tls.EndSession();
    // Without a host name there is nothing to check the certificate against.
    const char* host = m_hostName ? m_hostName : "";
    if (!*host)
        return false;
    if (gnutls_init(&tls.session, GNUTLS_CLIENT | GNUTLS_NONBLOCK) != GNUTLS_E_SUCCESS) {
        tls.session = nullptr;
        return false;
    }
    // The handshake fails unless the certificate chains to a trusted one
    // and names the host (a name, or an address literal of the URL).
    if (gnutls_set_default_priority(tls.session) != GNUTLS_E_SUCCESS
        || gnutls_credentials_set(tls.session, GNUTLS_CRD_CERTIFICATE, tls.credentials) != GNUTLS_E_SUCCESS
        || (!IsAddressLiteral(host)
            && gnutls_server_name_set(tls.session, GNUTLS_NAME_DNS, host, std::strlen(host)) != GNUTLS_E_SUCCESS)) {
        tls.EndSession();
        return false;
    }
    gnutls_session_set_verify_cert(tls.session, host, 0);
    gnutls_transport_set_int(tls.session, m_socket);
    tls.handshaking = true;
    return true;
}

int CIPhoneSocket::HandshakeStep(bool timed)
{
    TlsChannel& tls = *m_channel;
    const int result = gnutls_handshake(tls.session);
    if (result == GNUTLS_E_SUCCESS) {
        tls.handshaking = false;
        m_connectPhase = Connected;
        return 1;
    }
    if (gnutls_error_is_fatal(result)) {
        Mqbx_DEBUG_OUT("[CIPhoneSocket] TLS handshake with %s refused: %s", m_hostName ? m_hostName : "",
                       gnutls_strerror(result));
        FailConnect();
        return 0;
    }
    if (timed && Mqbx_TimeSince(m_connectStartTime) > kConnectTimeout)
        FailConnect();
    return 0;
}

int CIPhoneSocket::Connect()
{
    if (!m_hostEntry) {
        FailConnect();
        return 0;
    }
    return ConnectStep(m_hostEntry->address, m_hostEntry->addressLength, true);
}

int CIPhoneSocket::ConnectByName(char* name)
{
    if (m_connectPhase == NotStarted && !m_hostEntry) {
        m_hostEntry = GetHostByName(name);
        if (!m_hostEntry) {
            if (LookupFailed() || Mqbx_TimeSince(m_lookupStartTime) > kLookupTimeout) {
                m_state = Error;
                m_connectPhase = Failed;
            }
            return 0;
        }
    }
    return Connect();
}

int CIPhoneSocket::ConnectTo(const char* address, int port)
{
    if (m_connectPhase == NotStarted) {
        sockaddr_in target;
        if (!FillAddress(target, address, port)) {
            FailConnect();
            return 0;
        }
        m_port = port;
        return ConnectStep(reinterpret_cast<const unsigned char*>(&target.sin_addr), 4, false);
    }
    return ConnectStep(nullptr, 0, false);
}

int CIPhoneSocket::CloseSocket()
{
    if (m_channel)
        m_channel->EndSession();
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    return 1;
}

int CIPhoneSocket::Select(int flag)
{
    if (m_socket < 0 || (flag != 0 && flag != 1) || m_socket >= FD_SETSIZE)
        return -1;
    // Data the TLS session already holds is waiting to be read as well.
    if (flag == 0 && m_channel && m_channel->session && !m_channel->handshaking
        && gnutls_record_check_pending(m_channel->session) > 0) {
        m_readyForRW = true;
        return 1;
    }
    FD_ZERO(&m_selectSet);
    FD_SET(m_socket, &m_selectSet);
    timeval none = {0, 0};
    const int result = flag == 0 ? select(m_socket + 1, &m_selectSet, nullptr, nullptr, &none)
                                 : select(m_socket + 1, nullptr, &m_selectSet, nullptr, &none);
    m_readyForRW = result > 0 && FD_ISSET(m_socket, &m_selectSet);
    return result;
}

int CIPhoneSocket::Send(const char* data, int length)
{
    if (m_socket < 0 || !data || length < 0)
        return -1;
    int sent = 0;
    if (m_channel && m_channel->session) {
        // A record the connection could not take whole is kept by the
        // session; the next call, with the same bytes, finishes it.
        while (sent < length) {
            const ssize_t n = gnutls_record_send(m_channel->session, data + sent, size_t(length - sent));
            if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED)
                break;
            if (n < 0)
                return -1;
            sent += int(n);
        }
        return sent;
    }
    while (sent < length) {
        const ssize_t n = send(m_socket, data + sent, size_t(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return -1;
        }
        sent += int(n);
    }
    return sent;
}

int CIPhoneSocket::Recv(char* buffer, int size)
{
    if (m_socket < 0 || !buffer || size <= 0)
        return -1;
    if (m_channel && m_channel->session) {
        const ssize_t n = gnutls_record_recv(m_channel->session, buffer, size_t(size));
        if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED)
            return kRecvWouldBlock;
        return n < 0 ? -1 : int(n);
    }
    const ssize_t n = recv(m_socket, buffer, size_t(size), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return kRecvWouldBlock;
    return int(n);
}

bool CIPhoneSocket::IsReadyForRW()
{
    return m_readyForRW;
}

TamblorSocket* CIPhoneSocket::Accept()
{
    sockaddr_in peer = {};
    socklen_t size = sizeof peer;
    const int accepted = accept(m_socket, reinterpret_cast<sockaddr*>(&peer), &size);
    if (accepted < 0)
        return nullptr;
    auto* socket = new CIPhoneSocket(nullptr, 0, nullptr);
    socket->SetSocket(accepted);
    char* dotted = DottedCopy(peer.sin_addr);
    socket->SetAcceptIP(dotted);
    delete[] dotted;
    socket->SetAcceptPort(ntohs(peer.sin_port));
    socket->SetSocketType(1);
    return socket;
}

int CIPhoneSocket::Bind(const char* address, unsigned short port)
{
    if (m_socket < 0)
        return 0;
    const int on = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Tries the ports upwards from the one asked for; 0 when none up to the
    // last port can be bound.
    for (unsigned port32 = port; port32 <= 65535; ++port32) {
        sockaddr_in local;
        if (!FillAddress(local, address, int(port32)))
            return 0;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
            return port32 == 0 ? GetSocketPort() : int(port32);
        if (port32 == 0)
            return 0;
    }
    return 0;
}

int CIPhoneSocket::SendTo(const char* data, int length, const char* address, int port)
{
    sockaddr_in target;
    if (m_socket < 0 || !FillAddress(target, address, port))
        return -1;
    return int(sendto(m_socket, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target), sizeof target));
}

int CIPhoneSocket::RecvFrom(char* buffer, int size, const char* address, int port)
{
    sockaddr_in expected;
    if (m_socket < 0 || !FillAddress(expected, address, port))
        return -1;
    sockaddr_in sender = {};
    socklen_t length = sizeof sender;
    const ssize_t n = recvfrom(m_socket, buffer, size_t(size), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 0)
        return -1;
    if (sender.sin_addr.s_addr != expected.sin_addr.s_addr || sender.sin_port != expected.sin_port)
        return 0;
    return int(n);
}

int CIPhoneSocket::RecvFromUnkownIP(char* buffer, int size, char** address, int* port)
{
    if (m_socket < 0)
        return -1;
    sockaddr_in sender = {};
    socklen_t length = sizeof sender;
    const ssize_t n = recvfrom(m_socket, buffer, size_t(size), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 0)
        return -1;
    if (address)
        *address = DottedCopy(sender.sin_addr);
    if (port)
        *port = ntohs(sender.sin_port);
    return int(n);
}

int CIPhoneSocket::Listen(int backlog)
{
    return m_socket >= 0 && listen(m_socket, backlog) == 0 ? 1 : 0;
}

int CIPhoneSocket::CreateTcpSocket()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        return 0;
    m_socketType = 1;
    return 1;
}

int CIPhoneSocket::CreateUdpSocket()
{
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socket < 0)
        return 0;
    m_socketType = 2;
    return 1;
}

char* CIPhoneSocket::GetSocketAddr()
{
    char* name = nullptr;
    if (!GetHostName(&name))
        return nullptr;
    unsigned char address[16] = {};
    int length = 0;
    const bool found = g_resolver.load()(name, address, &length);
    delete[] name;
    if (!found || length != 4)
        return nullptr;
    in_addr in;
    std::memcpy(&in, address, 4);
    return DottedCopy(in);
}

int CIPhoneSocket::GetSocketPort()
{
    sockaddr_in local = {};
    socklen_t size = sizeof local;
    if (m_socket < 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

int CIPhoneSocket::SetBroadcast()
{
    const int on = 1;
    return m_socket >= 0 && setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 ? 1 : 0;
}

int CIPhoneSocket::SendBroadcast(const char* data, int length, int port)
{
    return SendTo(data, length, "255.255.255.255", port);
}

int CIPhoneSocket::GetLocalIP(char* out)
{
    ifaddrs* interfaces = nullptr;
    if (!out || getifaddrs(&interfaces) != 0)
        return 0;
    out[0] = '\0';
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        if (std::strcmp(text, "127.0.0.1") != 0)
            std::memcpy(out, text, sizeof text);
    }
    freeifaddrs(interfaces);
    return 1;
}

} // namespace vendrel
