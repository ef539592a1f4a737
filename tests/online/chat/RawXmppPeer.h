#pragma once

// A chat server of the tests' own on a loopback port, run on a thread of its
// own so that it goes on whatever the client does (a client that blocks on
// it included): it answers the client by a script, then may write a flood
// of its own while reading nothing more, and closes the connection once the
// flood is written or cannot be, or, with no flood, when told or a while
// after the script.

#include "XmppStreamWriter.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace onlinetest {

struct RawXmppPlan {
    fixtures::xmpp::ServerScript script;
    /// Written once the script is done, without reading again: the opening
    /// once, then the unit again and again up to `floodBytes` in all.
    std::string floodOpening;
    std::string floodUnit;
    size_t floodBytes = 0;
    /// The flood gives up this long after it began (with no flood: the
    /// connection is closed this long after the script), unless the peer
    /// is stopped first.
    double closeAfterSeconds = 8.0;
    /// Receive buffer of the peer's socket (0: the system's).
    int receiveBuffer = 0;
    /// With a key and a certificate (PEM files): once a reply holding the
    /// go-ahead for TLS is written, the peer takes the client's handshake
    /// with them and speaks TLS from then on.
    std::string tlsKey;
    std::string tlsCertificate;
    /// Written in clear right after the handshake, into the encrypted
    /// stream, as someone on the path would.
    std::string inClearAfterHandshake;
    /// The TLS versions and ciphers the peer takes, in GnuTLS's priority
    /// syntax ("": the library's defaults).
    std::string tlsPriority;
    /// Ends TLS with a close_notify right after the handshake (and what is
    /// written in clear), and keeps the connection open.
    bool tlsCloseAfterHandshake = false;
};

class RawXmppPeer {
public:
    explicit RawXmppPeer(RawXmppPlan plan);
    ~RawXmppPeer();

    int port() const { return m_port; }
    /// Everything the client wrote so far.
    std::string clientBytes() const;
    bool scriptDone() const { return m_scriptDone; }
    /// Bytes of the flood written.
    size_t flooded() const { return m_flooded; }
    /// True once the peer closed the connection.
    bool closed() const { return m_closed; }
    /// Closes the connection and ends the thread.
    void stop();

private:
    RawXmppPlan m_plan;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_scriptDone{false};
    std::atomic<bool> m_closed{false};
    std::atomic<size_t> m_flooded{0};
    mutable std::mutex m_mutex;
    std::string m_clientBytes;
    std::thread m_thread;
    // The TLS side once the handshake is done (gnutls_session_t).
    void* m_tls = nullptr;
    void* m_credentials = nullptr;

    void Run();
    /// Writes all of `bytes` unless the connection breaks or the time is up:
    /// through TLS once it is taken, unless `inClear`.
    bool WriteAll(int fd, const std::string& bytes, double untilSeconds, bool inClear = false);
    bool ReadSome(int fd, int waitMs);
    double Now() const;
    /// Takes the client's TLS handshake; false when it fails.
    bool StartTls(int fd);
};

// A server that offers STARTTLS and a login that needs no clear text, and
// gives the go-ahead for TLS when asked.
RawXmppPlan PlanToStartTls();

} // namespace onlinetest
