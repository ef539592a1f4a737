#pragma once

// One TCP request driven step by step from the frame loop: resolve the host,
// connect without blocking, send what the connection takes each step,
// receive until the reply is whole however HTTP frames it, close, and hand
// the body to the observer. No step waits on the peer.

#include "TamblorHttpReply.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vendrel {

/// Where a socket gets its request bytes and delivers its reply body.
class TamblorSocketObserver {
public:
    virtual const char* GetRequestData() = 0;
    virtual int GetRequestLength() = 0;
    /// The reply body of a completed request; called once per request.
    virtual void SetResponseData(char* data, int length) = 0;

protected:
    ~TamblorSocketObserver() = default;
};

/// A resolved host: the name as looked up and its first IPv4 address.
struct TamblorHostEntry {
    std::string name;
    int addressLength = 0;
    unsigned char address[16] = {};
};

class TamblorSocket {
public:
    enum State { Idle, Resolve, Connect_, Send_, Receive, Close, Done, Error, Cancelled };
    enum ConnectPhase { NotStarted, Connecting, Connected, Failed };

    /// Longest reply body accepted; a larger declared or received one fails the request.
    static constexpr int kMaxReplyLength = 1 << 20;
    /// Milliseconds a lookup may take before the request fails.
    static constexpr uint32_t kLookupTimeout = 9999;
    /// Milliseconds a connect may take before it fails.
    static constexpr uint32_t kConnectTimeout = 30000;
    /// What `Recv` gives when the data that made the descriptor readable does
    /// not yet make up anything to hand on (a TLS record still arriving).
    static constexpr int kRecvWouldBlock = -2;

    TamblorSocket(const char* host, int port, TamblorSocketObserver* observer);
    virtual ~TamblorSocket();

    virtual int GetLocalIP(char* out) = 0;
    /// Begins a new request at the resolve step (an open connection is closed first).
    virtual void Start();
    /// Performs one step of the current state.
    virtual void Run();
    /// Abandons the request in flight: state Cancelled, descriptor closed.
    virtual void Cancel();
    virtual bool IsInProgress();
    virtual bool IsErrorOccurred();

    /// The entry of `name`, or null while it is unknown (a lookup is started).
    virtual std::shared_ptr<const TamblorHostEntry> GetHostByName(const char* name) = 0;
    virtual int GetHostName(char** out) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    /// One step of the non-blocking connect to the host entry; 1 when connected.
    virtual int Connect() = 0;
    virtual int ConnectByName(char* name) = 0;
    virtual int CloseSocket() = 0;
    /// Polls without waiting: flag 0 readable, 1 writable; the select result.
    virtual int Select(int flag) = 0;
    /// Writes what the connection takes now, without waiting: the number of
    /// bytes written (0 when none fit), negative on an error.
    virtual int Send(const char* data, int length) = 0;
    virtual int Recv(char* buffer, int size) = 0;
    virtual bool IsReadyForRW() = 0;
    virtual TamblorSocket* Accept() = 0;
    virtual int Bind(const char* address, unsigned short port) = 0;
    virtual int SendTo(const char* data, int length, const char* address, int port) = 0;
    virtual int RecvFrom(char* buffer, int size, const char* address, int port) = 0;
    virtual int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) = 0;
    virtual int Listen(int backlog) = 0;
    virtual int ConnectTo(const char* address, int port) = 0;
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    virtual char* GetSocketAddr() = 0;
    virtual int GetSocketPort() = 0;
    virtual int SetBroadcast() = 0;
    virtual int SendBroadcast(const char* data, int length, int port) = 0;

    void SetAcceptPort(int port) { m_acceptPort = port; }
    void SetSocket(int descriptor) { m_socket = descriptor; }
    void SetSocketType(int type) { m_socketType = type; }
    void SetAcceptIP(const char* address);
    /// Carries the request over TLS: the server's certificate must chain to
    /// a certificate of `caFile` (PEM) and name the host connected to.
    void SetTLS(const char* caFile);
    bool UsesTLS() const { return m_tls; }

    int GetState() const { return m_state; }
    int GetSocketDescriptor() const { return m_socket; }
    const char* GetAcceptIP() const { return m_acceptIP.empty() ? nullptr : m_acceptIP.c_str(); }
    int GetAcceptPort() const { return m_acceptPort; }

protected:
    int m_state = Idle;
    int m_socket = -1;
    std::shared_ptr<const TamblorHostEntry> m_hostEntry;
    int m_port = 0;
    const char* m_hostName = nullptr;
    TamblorSocketObserver* m_observer = nullptr;
    char m_readBuffer[2048] = {};
    int m_socketType = 1;
    std::string m_acceptIP;
    int m_acceptPort = 0;
    TamblorHttpReply m_reply{size_t(kMaxReplyLength)};
    int m_sent = 0; ///< bytes of the request written so far
    int m_connectPhase = NotStarted;
    uint32_t m_connectStartTime = 0;
    uint32_t m_lookupStartTime = 0;
    bool m_tls = false;
    std::string m_tlsCAFile;

    /// True when the lookup started for this socket found nothing.
    virtual bool LookupFailed() = 0;
    void Fail();
};

} // namespace vendrel
