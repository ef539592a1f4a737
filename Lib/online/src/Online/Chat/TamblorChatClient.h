#pragma once

// The library's client and TCP connection as the chat uses them: the client
// never offers the password in clear over a stream that is not encrypted,
// reads no stanza before the stream is encrypted and logged in, and reads
// the stream with a reader of its own that keeps at most a bounded part of
// an element not yet closed, nested a bounded number of levels; the
// connection is made, read and written without blocking the frame.

#include "TamblorChatStreamReader.h"

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/connectiontcpclient.h>

#include <memory>
#include <string>

struct addrinfo;

namespace vendrel {

/// The library client, minus the authentication methods that would send the
/// password as it stands (SASL PLAIN and the legacy iq:auth) while the
/// stream is not encrypted: a server that offers nothing else on such a
/// stream ends the login with "no supported authentication".
///
/// Until the stream is encrypted (where encryption is required) and the
/// user logged in, only the stream's own elements (its features, errors,
/// STARTTLS and SASL, and inside an encrypted stream the answers to the
/// legacy login's requests) are read: anyone on the path can write into a
/// stream before it is encrypted, so messages, presences and iqs are
/// dropped then.
/// A roster push is obeyed only from the user's own account.
///
/// No byte of the stream reaches the library's parser: the client reads
/// the stream (in clear, or as TLS decrypts it) with TamblorChatStreamReader
/// and hands the library the trees it built. An element that grows past
/// kMaxOpenElement bytes without closing, one that would open past kMaxDepth
/// levels, or anything that is no XML of a stream, ends the stream with a
/// parse error; the reader starts a new stream with each connection and
/// where the library restarts one (after the go-ahead for TLS and after a
/// SASL login).
class TamblorChatClient : public gloox::Client {
public:
    /// Most bytes the client takes of one element of the stream (a stanza,
    /// the stream's opening) before it closes.
    static constexpr size_t kMaxOpenElement = size_t(1) << 20;
    /// Most levels of elements open at once, the stream's root included:
    /// no stanza the chat reads nests more than about ten.
    static constexpr size_t kMaxDepth = 256;
    /// Most bytes an encrypted stream may bring without a byte decrypted:
    /// TLS decrypts each record of at most 18 KB as it completes, so past
    /// this the stream brings nothing but records with nothing to read.
    static constexpr size_t kMaxUndecrypted = size_t(1) << 20;

    TamblorChatClient(const gloox::JID& jid, const std::string& password, int port = -1);
    ~TamblorChatClient() override;
    void handleTag(gloox::Tag* tag) override;
    void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
    void handleConnect(const gloox::ConnectionBase* connection) override;
    void handleDecompressedData(const std::string& data) override;
    void handleDecryptedData(const gloox::TLSBase* base, const std::string& data) override;
    /// A failed handshake ends the stream with "TLS failed" once the
    /// library is out of its TLS call (see EndFaultyStream).
    void handleHandshakeResult(const gloox::TLSBase* base, bool success, gloox::CertInfo& certinfo) override;
    bool IsEncrypted() const { return m_encryptionActive; }
    /// Ends a stream found at fault while it was read: with "no supported
    /// authentication" when the server offered no login that keeps the
    /// password hidden, with a parse error past an element's bound, with
    /// "TLS failed" after a failed TLS handshake, a record that the chat's
    /// TLS layer refused, or once an encrypted stream brings
    /// kMaxUndecrypted bytes without a byte to read, with "stream closed"
    /// once the server closed TLS or ended its stream. Called between
    /// receives; false when there is none to end.
    bool EndFaultyStream();

    /// Removes PLAIN and iq:auth from stream features received in clear;
    /// true when a way to log in that keeps the password hidden is left
    /// (STARTTLS, SCRAM or DIGEST-MD5).
    static bool DropClearTextAuthentication(gloox::Tag* features);

private:
    // Hears the library end a stream, whatever ended it.
    struct ParseErrorListener : gloox::ConnectionListener {
        TamblorChatClient* client = nullptr;
        void onConnect() override {}
        void onDisconnect(gloox::ConnectionError error) override;
        bool onTLSConnect(const gloox::CertInfo&) override { return true; }
    };

    // The error the stream is to be ended with (none while it is sound).
    gloox::ConnectionError m_fault = gloox::ConnNoError;
    // Bytes of the encrypted stream received since TLS last decrypted any.
    size_t m_undecryptedBytes = 0;
    // What reads the stream; it hands its trees to handleTag.
    TamblorChatStreamReader m_reader{*this, kMaxDepth, kMaxOpenElement};
    ParseErrorListener m_parseErrors;

    /// Whether the stream may carry stanzas yet (encrypted where required, logged in).
    bool TrustsStanzas() const;
    /// Whether the tag answers a request of the legacy login in an encrypted stream.
    bool IsLegacyLoginAnswer(const gloox::Tag& tag) const;
    bool IsForeignRosterPush(const gloox::Tag& tag);
    /// Reads bytes of the stream as they come in clear or out of TLS.
    void ReadStream(const std::string& data);
};

/// A TCP connection to the chat server that resolves the host on a thread
/// of its own and connects without blocking; both steps are polled from
/// `recv`, which the client calls every frame. The library's own socket
/// reading takes over once connected. A host that cannot be resolved ends
/// with "host not found", a connection that cannot be made with "connection
/// refused", as the library reports them.
///
/// The socket stays non-blocking: what cannot be written at once is kept
/// and written on the next receives. A peer that leaves more than
/// kMaxUnsent bytes untaken is disconnected with an input/output error.
class TamblorChatConnection : public gloox::ConnectionTCPClient {
public:
    TamblorChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log, const std::string& host,
                          int port);
    ~TamblorChatConnection() override;

    /// Most bytes kept for a peer that does not read.
    static constexpr size_t kMaxUnsent = size_t(1) << 20;

    gloox::ConnectionError connect() override;
    gloox::ConnectionError recv(int timeout = -1) override;
    bool send(const std::string& data) override;
    void disconnect() override;
    void cleanup() override;
    gloox::ConnectionBase* newInstance() const override;

    /// True while the host is being resolved or the connection made.
    bool IsConnecting() const { return m_lookup != nullptr || m_pending >= 0; }

    struct Lookup;

private:
    std::shared_ptr<Lookup> m_lookup;
    ::addrinfo* m_addresses = nullptr;
    ::addrinfo* m_next = nullptr;
    int m_pending = -1;
    std::string m_unsent;
    bool m_stalled = false;

    void Abandon();
    /// Writes what the socket takes now of m_unsent; false on a broken connection.
    bool Flush();
    /// Starts a non-blocking connect to the next address; false when none is left.
    bool ConnectNext();
    void Fail(gloox::ConnectionError error);
};

} // namespace vendrel
