/*
 * Plays the remote side for the web tests: loopback servers that run on threads of their own
 * beside the test. WebTestServer polls its connections, collects bytes until ParseRequest finds a
 * whole request, records it and answers with a reply set by the test or with a modelled one, then
 * closes. StallingWebPeer accepts one connection and reads little or none of it, to test a client
 * whose data is not taken. Test and server threads share the recorded requests, replies and
 * counters under m_lock, and both destructors raise the stop flag, join the thread and then close
 * the listening socket. TestCertificate supplies the key and certificate files for TLS.
 */
#include "WebTestServer.h"

#include "OnlineConfigWriter.h"
#include "SSEncDec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onlinetest {

// Turns packed symbols back into text, six bits each, lowest bits first. Symbol values 38 and 1
// give 38 + (1 << 6) = 102, the letter "f", with four bits kept for the next character. Decoding
// stops at the first character outside the alphabet and returns what it has so far.
std::string UnpackRequestText(const std::string& symbols)
{
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char symbol : symbols) {
        const char* found = std::strchr(vendrel::kSSEncDecSymbols, symbol);
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own check or it would count as a symbol.
        if (!found || symbol == '\0')
            return out;
        bits |= unsigned(found - vendrel::kSSEncDecSymbols) << count;
        count += 6;
        if (count >= 8) {
            out += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    }
    // Fewer than eight bits left over are padding from the packing and are dropped.
    return out;
}

namespace {

// Returns the first value for the name, undecoded. An absent name and an empty value both give an
// empty string.
std::string QueryValue(const std::string& query, const std::string& name)
{
    size_t pos = 0;
    while (pos <= query.size()) {
        const size_t end = query.find('&', pos);
        const std::string pair = query.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Comparing with the "=" included keeps "b" from matching a longer name such as "bx".
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return "";
}

// Matches the name exactly, letter case included, and expects one blank after the colon. The line
// break in front keeps the request line and the middle of another header from matching.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return "";
    const size_t start = at + name.size() + 4;
    // The last header has no line break after it, because the head is cut before the blank line.
    // find then returns npos, and the huge length makes substr run to the end.
    return head.substr(start, head.find("\r\n", start) - start);
}

// Parses a whole request when `data` holds one; false while more is needed.
bool ParseRequest(const std::string& data, WebRequest& request)
{
    const size_t blank = data.find("\r\n\r\n");
    if (blank == std::string::npos)
        return false;
    const std::string head = data.substr(0, blank);
    const size_t bodyStart = blank + 4;
    request.method = head.substr(0, head.find(' '));
    const size_t targetStart = request.method.size() + 1;
    request.target = head.substr(targetStart, head.find(' ', targetStart) - targetStart);
    request.host = HeaderValue(head, "Host");
    std::string query;
    if (request.method == "POST") {
        const std::string length = HeaderValue(head, "Content-length");
        const size_t size = length.empty() ? 0 : std::stoul(length);
        // A body still on its way returns false with some fields already filled in. Serve
        // therefore passes a new WebRequest at each attempt.
        if (data.size() < bodyStart + size)
            return false;
        query = data.substr(bodyStart, size);
        // Bytes past the declared length are left out of the raw request.
        request.raw = data.substr(0, bodyStart + size);
    } else {
        const size_t mark = request.target.find('?');
        query = mark == std::string::npos ? "" : request.target.substr(mark + 1);
        request.raw = data.substr(0, bodyStart);
    }
    request.packed = QueryValue(query, "b");
    request.version = QueryValue(query, "v");
    request.text = UnpackRequestText(request.packed);
    std::vector<std::string> parts;
    size_t pos = 0;
    // A bar at the very end adds no empty part: "f|99|i|3|" gives four parts, because the loop
    // ends once pos reaches the end of the text.
    while (pos < request.text.size()) {
        const size_t bar = request.text.find('|', pos);
        parts.push_back(request.text.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        if (bar == std::string::npos)
            break;
        pos = bar + 1;
    }
    // Parts are taken as name and value in turn. A name without a value at the end is ignored, and
    // a repeated name keeps its last value.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        request.fields[parts[i]] = parts[i + 1];
    if (request.fields.count("f"))
        request.id = std::atoi(request.fields["f"].c_str());
    return true;
}

// One accepted connection; with a TLS session its bytes pass through it.
struct Connection {
    // The value -1 marks a closed connection, which Serve then drops from its list.
    int fd;
    gnutls_session_t session;
    std::string data;
    bool answered;
};

// Repeats until everything is written, since one send may take only part of it, and gives up
// quietly when the client is gone. MSG_NOSIGNAL keeps a plain connection closed by the client from
// ending the whole test process with SIGPIPE.
void WriteAll(const Connection& c, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = c.session ? gnutls_record_send(c.session, bytes.data() + sent, bytes.size() - sent)
                                    : send(c.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

void Close(Connection& c)
{
    if (c.session) {
        // Has to come before the socket is closed, as it still sends TLS's closing message.
        // GNUTLS_SHUT_WR means it does not wait for the client's answer.
        gnutls_bye(c.session, GNUTLS_SHUT_WR);
        gnutls_deinit(c.session);
    }
    close(c.fd);
    c.fd = -1;
    c.session = nullptr;
}

} // namespace

TestCertificate::TestCertificate(const std::string& names, Key kind)
{
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/thorsk-webtls-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return;
    m_dir = made;
    const std::string newKey = kind == Key::Rsa ? "rsa:2048" : "ec -pkeyopt ec_paramgen_curve:prime256v1";
    const std::string command = "openssl req -x509 -newkey " + newKey + " -nodes -days 2"
                                " -subj /CN=thorsk-test -addext subjectAltName=" + names + " -keyout " + key()
                                + " -out " + certificate() + " >/dev/null 2>&1";
    m_made = std::system(command.c_str()) == 0;
}

TestCertificate::~TestCertificate()
{
    // An empty name means that no directory was made and there is nothing to remove.
    if (!m_dir.empty())
        std::system(("rm -rf " + m_dir).c_str());
}

struct WebTestServer::Tls {
    gnutls_certificate_credentials_t credentials = nullptr;
};

// The certificate files are loaded here, so the TestCertificate need not outlive the constructor.
// The thread starts last because Serve uses the socket and the credentials set up before it.
WebTestServer::WebTestServer(const TestCertificate* tls)
{
    if (tls) {
        m_tls = new Tls;
        gnutls_certificate_allocate_credentials(&m_tls->credentials);
        gnutls_certificate_set_x509_key_file(m_tls->credentials, tls->certificate().c_str(), tls->key().c_str(),
                                             GNUTLS_X509_FMT_PEM);
    }
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so several servers can run at once; getsockname
    // below finds out which it was.
    address.sin_port = 0;
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // From here the system queues connections, so a client may connect before the thread has
    // reached its first poll.
    listen(m_listen, 16);
    socklen_t size = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

WebTestServer::~WebTestServer()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    // Joined after the lock is released, because Serve takes the same lock to see the stop flag.
    // The socket and the credentials are freed only once the thread no longer uses them.
    m_thread.join();
    close(m_listen);
    if (m_tls) {
        gnutls_certificate_free_credentials(m_tls->credentials);
        delete m_tls;
    }
}

std::string WebTestServer::url(const std::string& path) const
{
    return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

size_t WebTestServer::failedHandshakes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_failedHandshakes;
}

void WebTestServer::setReplyBody(int id, const std::string& body)
{
    WebReply reply;
    reply.bytes = fixtures::httpReply(body);
    setReply(id, reply);
}

void WebTestServer::setReply(int id, const WebReply& reply)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies[id] = reply;
}

// Takes precedence over replies set for single ids until clearReplies is called.
void WebTestServer::setReplyForAll(const WebReply& reply)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replyForAll = reply;
    m_hasReplyForAll = true;
}

void WebTestServer::clearReplies()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies.clear();
    m_hasReplyForAll = false;
}

// Returns a copy made under the lock, so the caller can go through it while the server goes on
// recording.
std::vector<WebRequest> WebTestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

size_t WebTestServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests.size();
}

// Answers like a small web service when the test has set no reply. Answer calls it with m_lock
// held, so it must not take the lock itself.
WebReply WebTestServer::ModelReply(const WebRequest& request)
{
    using fixtures::webReplyBody;
    WebReply reply;
    std::string body;
    const auto field = [&](const char* name) {
        auto it = request.fields.find(name);
        return it == request.fields.end() ? std::string() : it->second;
    };
    switch (request.id) {
    // Succeeds only if both name and password match the server's own values; otherwise it fails
    // with code 21.
    case 15:
        if (field("u") == userName && field("p") == password)
            body = webReplyBody(15, true, "u|" + uid + "|t|" + std::to_string(timeStamp) + "|welcome");
        else
            body = webReplyBody(15, false, "21");
        break;
    case 16:
        // The time stamp is raised only when the user id matches, so successive successes carry
        // different values; a mismatch fails with code 30 and leaves it alone.
        body = webReplyBody(16, field("u") == uid, field("u") == uid ? "k|" + std::to_string(++timeStamp) + "|" : "30");
        break;
    case 17:
        body = webReplyBody(17, true, "bye");
        break;
    default:
        body = webReplyBody(request.id, true, "");
        break;
    }
    reply.bytes = fixtures::httpReply(body);
    return reply;
}

// Records the request before choosing a reply, so held requests are counted too. A reply for all
// ids comes first, then one for this id, then the model.
WebReply WebTestServer::Answer(const WebRequest& request)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(request);
    if (m_hasReplyForAll)
        return m_replyForAll;
    auto it = m_replies.find(request.id);
    if (it != m_replies.end())
        return it->second;
    return ModelReply(request);
}

// Runs on the server's thread and handles connections one after another; a handshake or a split
// reply makes the others wait.
void WebTestServer::Serve()
{
    std::vector<Connection> connections;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop)
                break;
        }
        std::vector<pollfd> polls;
        polls.push_back({m_listen, POLLIN, 0});
        bool pending = false;
        for (const auto& c : connections) {
            polls.push_back({c.fd, POLLIN, 0});
            // GnuTLS may already hold decrypted bytes that poll cannot see on the socket. Polling
            // then uses no wait, or those bytes would sit until more traffic came.
            pending = pending || (c.session && gnutls_record_check_pending(c.session) > 0);
        }
        // The wait of 10 ms also bounds how long an idle server takes to notice the stop flag.
        if (poll(polls.data(), polls.size(), pending ? 0 : 10) < 0 && errno != EINTR)
            break;
        if (polls[0].revents & POLLIN) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd >= 0) {
                Connection c{fd, nullptr, std::string(), false};
                if (m_tls) {
                    // The client drives its side of the handshake from its
                    // own frames; this side waits for it, within a limit.
                    gnutls_init(&c.session, GNUTLS_SERVER);
                    gnutls_set_default_priority(c.session);
                    gnutls_credentials_set(c.session, GNUTLS_CRD_CERTIFICATE, m_tls->credentials);
                    gnutls_transport_set_int(c.session, fd);
                    gnutls_handshake_set_timeout(c.session, 5000);
                    int result;
                    // Errors that GnuTLS does not call fatal only mean that the handshake has to
                    // be tried again.
                    do
                        result = gnutls_handshake(c.session);
                    while (result < 0 && !gnutls_error_is_fatal(result));
                    if (result < 0) {
                        std::lock_guard<std::mutex> lock(m_lock);
                        ++m_failedHandshakes;
                        gnutls_deinit(c.session);
                        close(fd);
                        // Keeps the failed connection out of the list below; its socket is already
                        // closed.
                        c.fd = -1;
                    }
                }
                if (c.fd >= 0)
                    connections.push_back(c);
            }
        }
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            const bool buffered = c.session && gnutls_record_check_pending(c.session) > 0;
            // Entry 0 of polls is the listening socket, so connection i has entry i + 1. A
            // connection accepted in this round has no entry yet and waits for the next one,
            // unless GnuTLS already holds data for it.
            if (!buffered && !(polls.size() > i + 1 && (polls[i + 1].revents & (POLLIN | POLLHUP | POLLERR))))
                continue;
            char buffer[4096];
            const ssize_t n = c.session ? gnutls_record_recv(c.session, buffer, sizeof buffer)
                                        : recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                Close(c);
                continue;
            }
            c.data.append(buffer, size_t(n));
            WebRequest request;
            // One answer per connection: later bytes are still read, so that the client's close is
            // noticed, but are not parsed again.
            if (c.answered || !ParseRequest(c.data, request))
                continue;
            c.answered = true;
            const WebReply reply = Answer(request);
            // The connection stays in the list unanswered until the client closes it or the server
            // stops.
            if (reply.hold)
                continue;
            // With closeAt set nothing is written, and the client sees the connection close
            // without a reply.
            if (!reply.closeAt) {
                size_t start = 0;
                // Splits are offsets from the start of the reply, in rising order, not the lengths
                // of the pieces.
                for (size_t split : reply.splits) {
                    WriteAll(c, reply.bytes.substr(start, split - start));
                    start = split;
                    // Gives the client a chance to read each piece on its own.
                    usleep(20000);
                }
                WriteAll(c, reply.bytes.substr(start));
            }
            // The close also marks the end of a reply that declares no length.
            Close(c);
        }
        // Closed connections are taken out after the loop, because removing them inside it would
        // shift the indexes that pair connections with polls.
        std::vector<Connection> open;
        for (const auto& c : connections)
            if (c.fd >= 0)
                open.push_back(c);
        connections.swap(open);
    }
    for (auto& c : connections)
        Close(c);
}

// Keeps the certificate pointer and loads its files later on the thread, so the TestCertificate
// must outlive the peer.
StallingWebPeer::StallingWebPeer(const TestCertificate* tls, size_t trickleBytes, double giveUpSeconds)
    : m_tls(tls)
    , m_trickle(trickleBytes)
    , m_giveUp(giveUpSeconds)
{
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    // Set before listening, so that the accepted connection offers a small
    // window and small segments: the client's side then grows no large send
    // buffer either, as it would for loopback's usual 64 KB segments.
    const int small = 4096;
    setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const int segment = 536;
    setsockopt(m_listen, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listen, 4);
    socklen_t size = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

StallingWebPeer::~StallingWebPeer()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_thread.join();
    close(m_listen);
}

std::string StallingWebPeer::url(const std::string& path) const
{
    return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

bool StallingWebPeer::connected() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connected;
}

// Adds what was read to what still waits in the socket, so data shows up even when the peer reads
// nothing. Over TLS the read part counts decrypted bytes and the waiting part encrypted ones.
// Bytes consumed by the handshake are not counted.
size_t StallingWebPeer::bytesArrived() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    int waiting = 0;
    if (m_fd >= 0)
        ioctl(m_fd, FIONREAD, &waiting);
    return m_read + size_t(waiting > 0 ? waiting : 0);
}

void StallingWebPeer::Serve()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_giveUp);
    // Ends the thread on request or after the give-up time, which runs on the real clock and not
    // on the test's virtual one.
    auto stopping = [&] {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_stop || std::chrono::steady_clock::now() > giveUp;
    };
    int fd = -1;
    // Accepts a single connection, polling in 10 ms steps so that a peer nobody connects to can
    // still be stopped.
    while (fd < 0 && !stopping()) {
        pollfd ready = {m_listen, POLLIN, 0};
        if (poll(&ready, 1, 10) > 0)
            fd = accept(m_listen, nullptr, nullptr);
    }
    if (fd < 0)
        return;
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    if (m_tls) {
        gnutls_certificate_allocate_credentials(&credentials);
        gnutls_certificate_set_x509_key_file(credentials, m_tls->certificate().c_str(), m_tls->key().c_str(),
                                             GNUTLS_X509_FMT_PEM);
        gnutls_init(&session, GNUTLS_SERVER);
        gnutls_set_default_priority(session);
        gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
        gnutls_transport_set_int(session, fd);
        gnutls_handshake_set_timeout(session, 5000);
        int result;
        do
            result = gnutls_handshake(session);
        while (result < 0 && !gnutls_error_is_fatal(result));
        // After a failed handshake the socket stays open but the session is null, which leaves
        // connected() false.
        if (result < 0) {
            gnutls_deinit(session);
            session = nullptr;
        }
    }
    // Reads from here on never wait: the client may send nothing more.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fd = fd;
        m_connected = !m_tls || session;
    }
    while (!stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // With no trickle the loop just keeps the connection open, so the client's data backs up
        // in the socket buffers.
        if (!m_trickle)
            continue;
        std::vector<char> buffer(m_trickle);
        const ssize_t n = session ? gnutls_record_recv(session, buffer.data(), buffer.size())
                                  : recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // Nothing to read, an error and a closed connection are all ignored; the peer holds on
        // until it is told to stop.
        if (n > 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_read += size_t(n);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Cleared under the lock before the socket is closed, so bytesArrived cannot query a
        // closed descriptor or one that has been reused.
        m_fd = -1;
    }
    // The session refers to the credentials, so it goes first. No closing message is sent, as that
    // could wait on a full connection.
    if (session)
        gnutls_deinit(session);
    if (credentials)
        gnutls_certificate_free_credentials(credentials);
    close(fd);
}

} // namespace onlinetest
