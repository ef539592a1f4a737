/*
 * Runs a GnuTLS client session over memory alone: received bytes enter through `decrypt` and wait
 * in `m_input` until GnuTLS pulls them, and what GnuTLS writes leaves through the handler's
 * `handleEncryptedData`. `handshake` sends the first message, and each later `decrypt` carries the
 * handshake on until it is done; from then on the same calls hand out plaintext. The credentials
 * last from one `init` to the next, while `cleanup` replaces only the session. A counter raised
 * whenever a session is dropped lets `decrypt` notice that a handler ended the stream during a
 * callback.
 */
#include "TamblorChatTls.h"

#include "MqbxPorting.h"

#include <gloox/tlshandler.h>
#include <gnutls/gnutls.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vendrel {

namespace {

// TLS 1.2 alone: the versions before it are broken or retired, and
// SCRAM-SHA-1-PLUS binds the login to the channel with tls-unique, which
// TLS 1.3 does not define. No RSA key exchange, so that a recorded stream
// stays secret should the server's key ever leak, and no SHA-1 signatures.
const char kPriorities[] = "SECURE128:-VERS-ALL:+VERS-TLS1.2:-RSA";

// GnuTLS calls back through plain functions: the pointer is the `this` registered in
// `MakeSession`, which is why `Pull` and `Push` are public.
ssize_t PullFrom(gnutls_transport_ptr_t tls, void* buffer, size_t size)
{
    return static_cast<TamblorChatTls*>(tls)->Pull(buffer, size);
}

ssize_t PushTo(gnutls_transport_ptr_t tls, const void* data, size_t size)
{
    return static_cast<TamblorChatTls*>(tls)->Push(data, size);
}

// The certificate checks that failed, as the library names them.
int CertStatus(unsigned failed)
{
    const struct {
        unsigned gnutls;
        int status;
    } kinds[] = {
        {GNUTLS_CERT_SIGNER_NOT_FOUND, gloox::CertSignerUnknown}, {GNUTLS_CERT_REVOKED, gloox::CertRevoked},
        {GNUTLS_CERT_EXPIRED, gloox::CertExpired},               {GNUTLS_CERT_NOT_ACTIVATED, gloox::CertNotActive},
        {GNUTLS_CERT_UNEXPECTED_OWNER, gloox::CertWrongPeer},    {GNUTLS_CERT_SIGNER_NOT_CA, gloox::CertSignerNotCa},
    };
    // CertInvalid is set for any failed bit, so a failure missing from the table still does not
    // pass as CertOk. An expired certificate, for example, gives CertInvalid | CertExpired.
    int status = failed != 0 ? gloox::CertInvalid : gloox::CertOk;
    for (const auto& kind : kinds)
        if (failed & kind.gnutls)
            status |= kind.status;
    return status;
}

} // namespace

TamblorChatTls::TamblorChatTls(gloox::TLSHandler* handler, const std::string& server)
    : gloox::TLSBase(handler, server)
{
}

TamblorChatTls::~TamblorChatTls()
{
    // The session goes before the credentials, since it refers to them without owning them; `init`
    // keeps the same order.
    FreeSession();
    if (m_credentials)
        gnutls_certificate_free_credentials(m_credentials);
}

bool TamblorChatTls::init(const std::string& clientKey, const std::string& clientCerts,
                          const gloox::StringList& cacerts)
{
    FreeSession();
    if (m_credentials)
        gnutls_certificate_free_credentials(m_credentials);
    m_credentials = nullptr;
    m_valid = false;
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
    m_cacerts = cacerts;
    if (gnutls_certificate_allocate_credentials(&m_credentials) != 0) {
        // Null again, so that neither the destructor nor the next `init` frees credentials that
        // were not made.
        m_credentials = nullptr;
        return false;
    }
    for (const std::string& file : m_cacerts)
        if (gnutls_certificate_set_x509_trust_file(m_credentials, file.c_str(), GNUTLS_X509_FMT_PEM) < 0)
            Mqbx_DEBUG_OUT("[TamblorChat] no trusted certificates read from %s", file.c_str());
    if (!m_clientKey.empty() && !m_clientCerts.empty()
        && gnutls_certificate_set_x509_key_file(m_credentials, m_clientCerts.c_str(), m_clientKey.c_str(),
                                                GNUTLS_X509_FMT_PEM)
               < 0)
        Mqbx_DEBUG_OUT("[TamblorChat] the user's certificate could not be read");
    m_valid = MakeSession();
    return m_valid;
}

void TamblorChatTls::setCACerts(const gloox::StringList& cacerts)
{
    m_cacerts = cacerts;
}

void TamblorChatTls::setClientCert(const std::string& clientKey, const std::string& clientCerts)
{
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
}

// Expects `m_session` to be null, as `gnutls_init` overwrites it: callers run `FreeSession` first.
bool TamblorChatTls::MakeSession()
{
    if (!m_credentials)
        return false;
    if (gnutls_init(&m_session, GNUTLS_CLIENT) != 0) {
        m_session = nullptr;
        return false;
    }
    if (gnutls_priority_set_direct(m_session, kPriorities, nullptr) != 0
        || gnutls_credentials_set(m_session, GNUTLS_CRD_CERTIFICATE, m_credentials) != 0) {
        FreeSession();
        return false;
    }
    // GnuTLS keeps this address for the session's life, so the object must stay where it is; its
    // copying is deleted.
    gnutls_transport_set_ptr(m_session, this);
    gnutls_transport_set_pull_function(m_session, PullFrom);
    gnutls_transport_set_push_function(m_session, PushTo);
    return true;
}

void TamblorChatTls::FreeSession()
{
    if (m_session)
        gnutls_deinit(m_session);
    m_session = nullptr;
    m_input.clear();
    m_inputAt = 0;
    m_secure = false;
    m_broken = false;
    m_refused = false;
    m_closed = false;
    // Raised even if there was no session or no new one follows: a caller further up the stack
    // only compares the value with the one it saved.
    ++m_generation;
}

void TamblorChatTls::cleanup()
{
    // The connection is closed by now: a goodbye would reach no one.
    FreeSession();
    m_valid = MakeSession();
}

ssize_t TamblorChatTls::Pull(void* buffer, size_t size)
{
    const size_t available = m_input.size() - m_inputAt;
    if (available == 0) {
        // With -1 and EAGAIN, GnuTLS stops with GNUTLS_E_AGAIN and can be called again once more
        // bytes came. A return of 0 would tell it that the connection had ended.
        gnutls_transport_set_errno(m_session, EAGAIN);
        return -1;
    }
    const size_t taken = std::min(size, available);
    std::memcpy(buffer, m_input.data() + m_inputAt, taken);
    m_inputAt += taken;
    return ssize_t(taken);
}

ssize_t TamblorChatTls::Push(const void* data, size_t size)
{
    if (m_handler)
        m_handler->handleEncryptedData(this, std::string(static_cast<const char*>(data), size));
    // The whole size counts as taken, so GnuTLS never holds back output to send again, and
    // `encrypt` needs no handling for a transport that is full.
    return ssize_t(size);
}

// True means under way or done, not secured: normally the first message goes out and the step then
// stops for want of an answer. Success is reported later, from `decrypt`.
bool TamblorChatTls::handshake()
{
    if (!m_session) {
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    HandshakeStep();
    return !m_broken;
}

void TamblorChatTls::HandshakeStep()
{
    int result;
    // Results that are neither fatal nor a lack of bytes, such as a warning alert, leave the
    // handshake usable, so it is simply called again.
    do
        result = gnutls_handshake(m_session);
    while (result < 0 && result != GNUTLS_E_AGAIN && !gnutls_error_is_fatal(result));
    if (result == GNUTLS_E_AGAIN)
        return;
    if (result < 0) {
        Mqbx_DEBUG_OUT("[TamblorChat] TLS handshake failed: %s", gnutls_strerror(result));
        // Set before the handler is told, so that `decrypt` takes no further bytes for this
        // session.
        m_broken = true;
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return;
    }
    // Set before the handler is told, so that it can already call `encrypt` or `channelBinding`
    // from inside the callback.
    m_secure = true;
    FillCertInfo();
    m_handler->handleHandshakeResult(this, true, m_certInfo);
}

void TamblorChatTls::FillCertInfo()
{
    m_certInfo = gloox::CertInfo();
    unsigned failed = 0;
    // A negative return means that the check itself could not be made, which may leave `failed` at
    // 0; without this the certificate would count as sound.
    if (gnutls_certificate_verify_peers3(m_session, m_server.c_str(), &failed) < 0)
        failed = GNUTLS_CERT_INVALID;
    m_certInfo.status = CertStatus(failed);
    m_certInfo.chain = failed == 0;
    m_certInfo.server = m_server;
    m_certInfo.protocol = gnutls_protocol_get_name(gnutls_protocol_get_version(m_session));
    m_certInfo.cipher = gnutls_cipher_get_name(gnutls_cipher_get(m_session));
    m_certInfo.mac = gnutls_mac_get_name(gnutls_mac_get(m_session));
}

int TamblorChatTls::decrypt(const std::string& data)
{
    if (!m_session || m_broken)
        return 0;
    m_input.append(data);
    // Both steps below call the handler, which may run `cleanup`. The saved value then differs,
    // and the new session's input and state are left alone.
    const unsigned generation = m_generation;
    if (!m_secure)
        HandshakeStep();
    // Not an else branch: the bytes that finish the handshake may already carry the first records,
    // which would otherwise wait for the next read.
    if (generation == m_generation && m_secure && !m_broken)
        ReadRecords();
    // What is left is the start of a record, kept for the next bytes.
    if (generation == m_generation) {
        m_input.erase(0, m_inputAt);
        m_inputAt = 0;
    }
    return int(data.size());
}

void TamblorChatTls::ReadRecords()
{
    // The handler may end the stream, and with it this session, while it
    // takes what was decrypted.
    const unsigned generation = m_generation;
    char buffer[16384];
    while (generation == m_generation && !m_broken) {
        const ssize_t got = gnutls_record_recv(m_session, buffer, sizeof buffer);
        if (got > 0)
            m_handler->handleDecryptedData(this, std::string(buffer, size_t(got)));
        else if (got == 0) {
            // The server closed TLS (close_notify): nothing more comes
            // through it, whether or not the connection is closed after.
            m_broken = true;
            m_closed = true;
        }
        else if (got == GNUTLS_E_AGAIN || got == GNUTLS_E_INTERRUPTED)
            return;
        else if (gnutls_error_is_fatal(int(got))) {
            Mqbx_DEBUG_OUT("[TamblorChat] TLS refused a record: %s", gnutls_strerror(int(got)));
            m_broken = true;
            m_refused = true;
        }
        // Otherwise a warning, or a request to renegotiate that a client
        // may leave unanswered: the next record is read.
    }
}

bool TamblorChatTls::encrypt(const std::string& data)
{
    if (!m_session || !m_secure || m_broken)
        return false;
    // GnuTLS may take less than it is offered, as a record has a largest size: if 16384 of 20000
    // bytes go first, the next round offers 3616. On a failure, earlier rounds have already been
    // sent.
    for (size_t at = 0; at < data.size();) {
        const ssize_t put = gnutls_record_send(m_session, data.data() + at, data.size() - at);
        if (put <= 0)
            return false;
        at += size_t(put);
    }
    return true;
}

const std::string TamblorChatTls::channelBinding() const
{
    gnutls_datum_t binding = {nullptr, 0};
    if (!m_session || !m_secure || gnutls_session_channel_binding(m_session, GNUTLS_CB_TLS_UNIQUE, &binding) != 0)
        return gloox::EmptyString;
    // Built with its size, as the binding is raw bytes that may include zeros. GnuTLS allocated
    // the data for the caller, so it is freed here.
    std::string data(reinterpret_cast<const char*>(binding.data), binding.size);
    gnutls_free(binding.data);
    return data;
}

} // namespace vendrel
