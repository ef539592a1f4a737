#pragma once

// The chat stream's encryption: a TLS client over GnuTLS that the chat
// library drives through its encryption interface.

#include <gloox/tlsbase.h>

#include <string>
#include <sys/types.h>

struct gnutls_session_int;
struct gnutls_certificate_credentials_st;

namespace vendrel {

/// A TLS client for the chat stream. The server's certificate is verified
/// against the trusted certificates given to `init` (PEM files) and its name
/// against the host connected to; the outcome reaches the library in the
/// handshake's certificate information, which the chat accepts only when it
/// is sound. Channel binding (tls-unique) is offered for SCRAM-SHA-1-PLUS,
/// so TLS 1.3, which has none of that kind, is not negotiated; nor is any
/// version before TLS 1.2, nor a key exchange without forward secrecy.
///
/// Everything it allocates is its own and freed with it: the trusted
/// certificates are read once per object, the session is made anew after
/// every end of a stream.
///
/// A record that TLS refuses after the handshake (bytes written in clear
/// into the encrypted stream, a record that does not decrypt, a fatal
/// alert) breaks the session: nothing more is read of it, and `Refused`
/// tells the client to end the stream; so does `Closed` once the server
/// ends TLS. A failed handshake is reported to the library as such.
class TamblorChatTls : public gloox::TLSBase {
public:
    /// `server`: the host whose name the certificate must bear.
    TamblorChatTls(gloox::TLSHandler* handler, const std::string& server);
    ~TamblorChatTls() override;
    TamblorChatTls(const TamblorChatTls&) = delete;
    TamblorChatTls& operator=(const TamblorChatTls&) = delete;

    /// Reads the trusted certificates and makes a session; false when
    /// GnuTLS cannot make one. A file that cannot be read adds no trust, so
    /// that every certificate is then refused.
    bool init(const std::string& clientKey = gloox::EmptyString, const std::string& clientCerts = gloox::EmptyString,
              const gloox::StringList& cacerts = gloox::StringList()) override;
    bool encrypt(const std::string& data) override;
    int decrypt(const std::string& data) override;
    /// Ends the session (the stream it belonged to is gone) and makes a new one.
    void cleanup() override;
    bool handshake() override;
    bool hasChannelBinding() const override { return true; }
    const std::string channelBinding() const override;
    /// Takes the trusted certificates for the next `init`.
    void setCACerts(const gloox::StringList& cacerts) override;
    /// Takes the user's key and certificate for the next `init`.
    void setClientCert(const std::string& clientKey, const std::string& clientCerts) override;

    /// True once a record was refused after the handshake, until `cleanup`.
    bool Refused() const { return m_refused; }
    /// True once the server closed TLS after the handshake, until `cleanup`.
    bool Closed() const { return m_closed; }

    /// GnuTLS's transport, over the bytes `decrypt` was given and the
    /// handler's `handleEncryptedData`.
    ssize_t Pull(void* buffer, size_t size);
    ssize_t Push(const void* data, size_t size);

private:
    gnutls_session_int* m_session = nullptr;
    gnutls_certificate_credentials_st* m_credentials = nullptr;
    // Received bytes that GnuTLS has not taken yet: less than one record.
    std::string m_input;
    size_t m_inputAt = 0;
    // The handshake failed, or a record was refused, or the peer closed TLS:
    // nothing more is read of this session.
    bool m_broken = false;
    bool m_refused = false;
    bool m_closed = false;
    // Counts the sessions made, so that a read that hands data on learns
    // whether the stream ended (and the session went) meanwhile.
    unsigned m_generation = 0;

    bool MakeSession();
    void FreeSession();
    /// Goes on with the handshake; reports its outcome once it is done.
    void HandshakeStep();
    /// Hands on every record that the received bytes complete.
    void ReadRecords();
    void FillCertInfo();
};

} // namespace vendrel
