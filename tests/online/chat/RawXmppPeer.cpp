/*
 * Plays the server's side of one XMPP connection from a plan. The constructor opens the listener
 * and starts Run on its own thread, which accepts a single client, feeds what it reads to the
 * script, writes the answers and switches to TLS when the plan has a certificate. After the script
 * it either floods or keeps reading, then closes. The test's thread sees progress through atomics
 * and the mutex-guarded m_clientBytes, and stop() ends the polling loops through m_stop before it
 * joins.
 */
#include "RawXmppPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onlinetest {

RawXmppPeer::RawXmppPeer(RawXmppPlan plan) : m_plan(std::move(plan))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set on the listener before it listens: the accepted socket inherits the size, and the window
    // is settled while connecting.
    if (m_plan.receiveBuffer > 0)
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &m_plan.receiveBuffer, sizeof m_plan.receiveBuffer);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, when the listener and the port are in place for Run to use.
    m_thread = std::thread([this] { Run(); });
}

RawXmppPeer::~RawXmppPeer()
{
    // Joins the thread first, so nothing still uses the listener or the TLS session freed below.
    stop();
    ::close(m_listener);
    // The session goes before the credentials it refers to.
    if (m_tls)
        gnutls_deinit(static_cast<gnutls_session_t>(m_tls));
    if (m_credentials)
        gnutls_certificate_free_credentials(static_cast<gnutls_certificate_credentials_t>(m_credentials));
}

bool RawXmppPeer::StartTls(int fd)
{
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_certificate_allocate_credentials(&credentials);
    // Stored before anything can fail, so the destructor frees it on every path; the session is
    // stored early for the same reason.
    m_credentials = credentials;
    if (gnutls_certificate_set_x509_key_file(credentials, m_plan.tlsCertificate.c_str(), m_plan.tlsKey.c_str(),
                                             GNUTLS_X509_FMT_PEM)
        < 0)
        return false;
    gnutls_session_t session = nullptr;
    gnutls_init(&session, GNUTLS_SERVER);
    m_tls = session;
    if (m_plan.tlsPriority.empty())
        gnutls_set_default_priority(session);
    else if (gnutls_priority_set_direct(session, m_plan.tlsPriority.c_str(), nullptr) < 0)
        return false;
    gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
    gnutls_transport_set_int(session, fd);
    // Ten seconds, in milliseconds, so a client that falls silent cannot hold the thread for good.
    gnutls_handshake_set_timeout(session, 10000);
    int result;
    do
        result = gnutls_handshake(session);
    while (result < 0 && !gnutls_error_is_fatal(result) && !m_stop);
    if (result != 0) {
        // As servers do, the client is told why (no version or cipher in
        // common, say) before the connection closes.
        gnutls_alert_send_appropriate(session, result);
        return false;
    }
    if (!WriteAll(fd, m_plan.inClearAfterHandshake, Now() + 30, true))
        return false;
    // Sends the close_notify without waiting for the client's; the TCP connection stays open.
    if (m_plan.tlsCloseAfterHandshake)
        gnutls_bye(session, GNUTLS_SHUT_WR);
    return true;
}

void RawXmppPeer::stop()
{
    // May be called again, as the destructor does after a test's own call: a joined thread is no
    // longer joinable.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::string RawXmppPeer::clientBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientBytes;
}

double RawXmppPeer::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// False means that the connection is over, by a close or a hard error. A wait that ran out returns
// true, since the client may still write.
bool RawXmppPeer::ReadSome(int fd, int waitMs)
{
    pollfd waiting = {fd, POLLIN, 0};
    if (::poll(&waiting, 1, waitMs) <= 0)
        return true;
    // Holds the largest TLS record, 2^14 = 16384 bytes. A rest left inside GnuTLS would be
    // invisible to the poll above.
    char buffer[16384];
    if (m_tls) {
        const ssize_t got = gnutls_record_recv(static_cast<gnutls_session_t>(m_tls), buffer, sizeof buffer);
        if (got == 0 || (got < 0 && gnutls_error_is_fatal(int(got))))
            return false;
        if (got > 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_clientBytes.append(buffer, size_t(got));
        }
        return true;
    }
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (got > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clientBytes.append(buffer, size_t(got));
    }
    return true;
}

bool RawXmppPeer::WriteAll(int fd, const std::string& bytes, double until, bool inClear)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // Checked at least every 20 ms or so while the client takes nothing, as the poll below
        // waits no longer than that.
        if (m_stop || Now() > until)
            return false;
        pollfd waiting = {fd, POLLOUT, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        if (m_tls && !inClear) {
            const ssize_t put = gnutls_record_send(static_cast<gnutls_session_t>(m_tls), bytes.data() + at,
                                                   bytes.size() - at);
            // Nothing is counted as sent, so the next turn offers the same bytes again, as GnuTLS
            // asks after an interrupted send.
            if (put < 0 && !gnutls_error_is_fatal(int(put)))
                continue;
            if (put <= 0)
                return false;
            at += size_t(put);
            continue;
        }
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and could end the test program.
        const ssize_t put = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (put <= 0)
            return false;
        at += size_t(put);
    }
    return true;
}

void RawXmppPeer::Run()
{
    const double start = Now();
    int fd = -1;
    while (fd < 0 && !m_stop && Now() < start + 60) {
        pollfd waiting = {m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) > 0)
            fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    // Nobody connected; closed() stays false, as there was no connection to close.
    if (fd < 0)
        return;
    bool open = true;
    while (open && !m_stop && !m_plan.script.done() && Now() < start + 60) {
        open = ReadSome(fd, 20);
        // The script gets everything read so far, not just the last piece, so a tag split over two
        // reads is seen whole.
        const std::string reply = m_plan.script.answer(clientBytes());
        if (!reply.empty())
            open = WriteAll(fd, reply, Now() + 30);
        // The go-ahead has already been written in clear at this point; the m_tls check lets the
        // handshake happen only once.
        if (open && !m_tls && !m_plan.tlsCertificate.empty() && reply.find("<proceed") != std::string::npos)
            open = StartTls(fd);
    }
    m_scriptDone = m_plan.script.done();
    const double until = Now() + m_plan.closeAfterSeconds;
    if (open && m_scriptDone && (!m_plan.floodOpening.empty() || m_plan.floodBytes > 0)) {
        // From here on nothing is read: the client's writes pile up.
        open = WriteAll(fd, m_plan.floodOpening, until);
        m_flooded += m_plan.floodOpening.size();
        // Whole units are written, so the total may pass the limit by less than one: an opening of
        // 100 bytes, units of 1000 and a limit of 2500 end at 3100.
        while (open && !m_plan.floodUnit.empty() && m_flooded < m_plan.floodBytes) {
            open = WriteAll(fd, m_plan.floodUnit, until);
            if (open)
                m_flooded += m_plan.floodUnit.size();
        }
    }
    else {
        // Reading on keeps the client's writes from piling up, and notices when it closes first.
        while (open && !m_stop && Now() < until)
            open = ReadSome(fd, 20);
    }
    ::close(fd);
    m_closed = true;
}

// The plan has no key or certificate yet. The caller adds them; otherwise the peer gives the
// go-ahead and no handshake follows.
RawXmppPlan PlanToStartTls()
{
    fixtures::xmpp::Features offer;
    offer.starttls = true;
    offer.mechanisms = {"SCRAM-SHA-1"};
    RawXmppPlan plan;
    plan.script.then("<stream:stream", fixtures::xmpp::streamOpening("s1") + fixtures::xmpp::features(offer))
        .then("<starttls", "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    return plan;
}

} // namespace onlinetest
