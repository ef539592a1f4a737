#pragma once

// The socket operations on BSD sockets. Host names are resolved on a
// short-lived thread per lookup; the thread writes its result into a slot
// that it shares with the socket, so a socket destroyed mid-lookup simply
// drops its share and the late result goes nowhere. Addresses found are kept
// in a process-wide cache of four entries.

#include "TamblorSocket.h"

#include <memory>
#include <sys/select.h>

namespace vendrel {

class CIPhoneSocket : public TamblorSocket {
public:
    /// Resolves `name` to its first IPv4 address (4 bytes written, length set);
    /// true when found. Replaceable so that tests need no name service.
    using Resolver = bool (*)(const char* name, unsigned char* address, int* length);

    static constexpr int kHostCacheSize = 4;
    static constexpr int kMaxHostNameLength = 1024;

    CIPhoneSocket(const char* host, int port, TamblorSocketObserver* observer);
    ~CIPhoneSocket() override;

    /// Empties the host cache and ignores SIGPIPE process-wide.
    static void Startup();
    /// Frees every host cache entry.
    static void Clearup();
    /// Replaces the resolver (null restores getaddrinfo).
    static void SetResolver(Resolver resolver);
    /// Number of host cache entries.
    static int GetHostCacheCount();

    void Start() override;
    int GetLocalIP(char* out) override;
    std::shared_ptr<const TamblorHostEntry> GetHostByName(const char* name) override;
    int GetHostName(char** out) override;
    int CreateSocket() override;
    int GetLastError() override;
    int SetNonBlocking() override;
    int Connect() override;
    int ConnectByName(char* name) override;
    int CloseSocket() override;
    int Select(int flag) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int size) override;
    bool IsReadyForRW() override;
    TamblorSocket* Accept() override;
    int Bind(const char* address, unsigned short port) override;
    int SendTo(const char* data, int length, const char* address, int port) override;
    int RecvFrom(char* buffer, int size, const char* address, int port) override;
    int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    char* GetSocketAddr() override;
    int GetSocketPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* data, int length, int port) override;

    struct LookupSlot;
    struct TlsChannel;

protected:
    bool LookupFailed() override;

private:
    fd_set m_selectSet;
    bool m_readyForRW = false;
    std::shared_ptr<LookupSlot> m_lookup;
    std::unique_ptr<TlsChannel> m_channel;

    bool LookupRunning() const;
    void StartLookup(const char* name);
    int ConnectStep(const unsigned char* address, int length, bool timed);
    int SetBlocking(bool blocking);
    void FailConnect();
    /// Sets up the TLS session over the connected descriptor; false when it cannot be.
    bool StartTLS();
    /// One step of the TLS handshake; 1 when it is complete and the server verified.
    int HandshakeStep(bool timed);
};

} // namespace vendrel
