#pragma once

// The library's client and TCP connection as the chat uses them: the client
// never offers the password in clear over a stream that is not encrypted,
// and the connection is made without blocking the frame.

#include <gloox/client.h>
#include <gloox/connectiontcpclient.h>

#include <memory>
#include <string>

struct addrinfo;

namespace vendrel {

/// The library client, minus the authentication methods that would send the
/// password as it stands (SASL PLAIN and the legacy iq:auth) while the
/// stream is not encrypted: a server that offers nothing else on such a
/// stream ends the login with "no supported authentication".
class TamblorChatClient : public gloox::Client {
public:
    using gloox::Client::Client;
    void handleTag(gloox::Tag* tag) override;
    bool IsEncrypted() const { return m_encryptionActive; }
    /// Ends, with "no supported authentication", a stream whose server
    /// offered no login that keeps the password hidden; called between
    /// receives. False when there is none to end.
    bool EndRefusedLogin();

    /// Removes PLAIN and iq:auth from stream features received in clear;
    /// true when a way to log in that keeps the password hidden is left
    /// (STARTTLS, SCRAM or DIGEST-MD5).
    static bool DropClearTextAuthentication(gloox::Tag* features);

private:
    bool m_loginRefused = false;
};

/// A TCP connection to the chat server that resolves the host on a thread
/// of its own and connects without blocking; both steps are polled from
/// `recv`, which the client calls every frame. The library's own socket
/// reading takes over once connected. A host that cannot be resolved ends
/// with "host not found", a connection that cannot be made with "connection
/// refused", as the library reports them.
class TamblorChatConnection : public gloox::ConnectionTCPClient {
public:
    TamblorChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log, const std::string& host,
                          int port);
    ~TamblorChatConnection() override;

    gloox::ConnectionError connect() override;
    gloox::ConnectionError recv(int timeout = -1) override;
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

    void Abandon();
    /// Starts a non-blocking connect to the next address; false when none is left.
    bool ConnectNext();
    void Fail(gloox::ConnectionError error);
};

} // namespace vendrel
