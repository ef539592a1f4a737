#pragma once

// A small web service of our own for the tests, on a free loopback port. It
// reads GET and form POST requests, unpacks their request text with the
// shared symbol table and answers in the service's pipe-separated form:
// login, keep-alive and logout, canned replies per request id, raw replies
// (error pages, split or oversized replies), and replies held back so that
// the client's time-out runs out.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

/// Reverses the 6-bit packing for texts of bytes below 0x80.
std::string UnpackRequestText(const std::string& symbols);

struct WebRequest {
    std::string raw;      ///< the bytes received, header and body
    std::string method;   ///< "GET" or "POST"
    std::string target;   ///< the request target as sent
    std::string host;     ///< the Host header
    std::string packed;   ///< the value of b=
    std::string version;  ///< the value of v=
    std::string text;     ///< the unpacked request text
    std::map<std::string, std::string> fields; ///< name -> value pairs of the text
    int id = -1;          ///< the text's request id
};

struct WebReply {
    std::string bytes;    ///< written to the connection as they stand
    bool hold = false;    ///< answer nothing; keep the connection open
    bool closeAt = false; ///< close the connection without answering
    std::vector<size_t> splits{}; ///< write the bytes in pieces ending at these offsets
};

/// A key and a self-signed certificate made for one test (by the openssl
/// tool) in a folder of their own, removed with the object. The certificate
/// serves as its own authority: a CA file naming it trusts it.
class TestCertificate {
public:
    enum class Key { Ec, Rsa };
    /// `names` is the subjectAltName list, e.g. "DNS:localhost,IP:127.0.0.1";
    /// the key is an elliptic-curve one (P-256) unless RSA is asked for.
    explicit TestCertificate(const std::string& names, Key kind = Key::Ec);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool made() const { return m_made; }
    std::string certificate() const { return m_dir + "/cert.pem"; }
    std::string key() const { return m_dir + "/key.pem"; }

private:
    std::string m_dir;
    bool m_made = false;
};

class WebTestServer {
public:
    /// A plain HTTP server; with a certificate, an HTTPS one that shows it.
    explicit WebTestServer(const TestCertificate* tls = nullptr);
    ~WebTestServer();

    int port() const { return m_port; }
    /// "http://127.0.0.1:port/path" ("https://" for a TLS server).
    std::string url(const std::string& path = "/svc/api.php") const;
    /// Connections whose TLS handshake failed.
    size_t failedHandshakes() const;

    /// Answers request `id` with this reply body from now on.
    void setReplyBody(int id, const std::string& body);
    /// Answers request `id` with this whole reply from now on.
    void setReply(int id, const WebReply& reply);
    /// Answers every request with this reply (over the per-id ones).
    void setReplyForAll(const WebReply& reply);
    void clearReplies();

    /// The requests received so far, in order.
    std::vector<WebRequest> requests() const;
    size_t requestCount() const;

    /// The login the protocol model accepts; its reply gives uid and time stamp.
    std::string userName = "Hero";
    std::string password = "secret";
    std::string uid = "77";
    int timeStamp = 5;

private:
    struct Tls;
    Tls* m_tls = nullptr;
    size_t m_failedHandshakes = 0;
    int m_listen = -1;
    int m_port = 0;
    bool m_stop = false;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<WebRequest> m_requests;
    std::map<int, WebReply> m_replies;
    bool m_hasReplyForAll = false;
    WebReply m_replyForAll;

    void Serve();
    WebReply Answer(const WebRequest& request);
    WebReply ModelReply(const WebRequest& request);
};

/// A web server in bad faith: it accepts one connection (over TLS with a
/// certificate, finishing the handshake), then reads nothing, or a trickle
/// of `trickleBytes` every 20 ms, and answers nothing. Its receive buffer is
/// small, so a request of some size cannot be sent whole. It lets go of the
/// connection when destroyed or after `giveUpSeconds` of real time, so that
/// a client that waits on it is freed, late.
class StallingWebPeer {
public:
    StallingWebPeer(const TestCertificate* tls, size_t trickleBytes, double giveUpSeconds = 8.0);
    ~StallingWebPeer();
    StallingWebPeer(const StallingWebPeer&) = delete;
    StallingWebPeer& operator=(const StallingWebPeer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path = "/svc/api.php") const;
    /// True once the connection is accepted (and its handshake done).
    bool connected() const;
    /// Bytes of the request that reached this side: read, and waiting to be read.
    size_t bytesArrived() const;

private:
    const TestCertificate* m_tls;
    size_t m_trickle;
    double m_giveUp;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_lock;
    bool m_stop = false;
    bool m_connected = false;
    int m_fd = -1;
    size_t m_read = 0;

    void Serve();
};

} // namespace onlinetest
