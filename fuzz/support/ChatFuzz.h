#pragma once

// The chat targets' client: a real chat client connected over loopback to a
// server that the target plays itself, on the same thread. The server
// either answers the client's opening with the input (the whole handshake
// comes from the fuzzer) or logs the client in first without TLS, the
// fixture's way, and writes the input after that. Either way the bytes take
// the client's real path: its socket, its reader of the stream and its
// bounds, the library's handling of the trees read and the chat's handlers.

#include "OnlineConfigWriter.h"
#include "TamblorChat.h"
#include "TamblorChatClient.h"
#include "TamblorChatSession.h"
#include "TamblorObserver.h"
#include "VDRServices.h"
#include "XmppStreamWriter.h"

#include <gloox/connectiontcpbase.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/sockios.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace chatfuzz {

// Reads every text it is given, so that a bad pointer shows.
struct ReadingObserver : vendrel::TamblorObserver {
    size_t total = 0;
    bool connected = false;
    void Read(const char* text) { total += text ? std::strlen(text) : 0; }
    void OnMenuItemClicked(int) override {}
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, char* text, int) override { Read(text); }
    void OnRequestFailure(int, int) override {}
    void OnChatConnected() override { connected = true; }
    void OnChatDisconnect(int) override {}
    void OnChatRoster(const char* a, const char* b, const char* c, int) override { Read(a), Read(b), Read(c); }
    void OnChatRosterPresence(const char* a, const char* b, const char* c, int) override { Read(a), Read(b), Read(c); }
    void OnChatSession(char* peer) override { Read(peer); }
    void OnChatMessage(char* sender, char* text) override { Read(sender), Read(text); }
    void OnChatAddBuddy(const char* a) override { Read(a); }
    void OnChatRemoveBuddy(const char* a) override { Read(a); }
    void OnChatBuddyRequest(const char* a, const char* b) override { Read(a), Read(b); }
    void OnChatRoomInvitation(const char* a, const char* b, const char* c, const char* d, const char* e) override
    {
        Read(a), Read(b), Read(c), Read(d), Read(e);
    }
    void OnChatRoomMessage(const char* a, const char* b, const char* c) override { Read(a), Read(b), Read(c); }
    void OnChatRoomFound(const char* a, const char* b) override { Read(a), Read(b); }
    void OnChatRoomPresence(const char* a, const char* b, int) override { Read(a), Read(b); }
    void OnChatRoomInvitationDecline(const char* a, const char* b, const char* c) override { Read(a), Read(b), Read(c); }
    void OnChatRoomConfigResult(const char* a, bool) override { Read(a); }
};

class LoopbackChat {
public:
    static LoopbackChat& Get()
    {
        static LoopbackChat chat;
        return chat;
    }

    /// Connects a chat to the server; with `logIn` the server logs it in
    /// (without TLS) before it returns. Null when that did not work out.
    /// Making a chat's client sets up its certificate checks, which takes
    /// long and leaves allocations of the TLS library behind, so there is one
    /// chat for each TLS setting, logged in once and then connected again for
    /// every input: each input has a connection and a stream of its own.
    vendrel::TamblorChat* Start(bool requireTLS, bool logIn)
    {
        End();
        std::unique_ptr<vendrel::TamblorChat>& chat = m_chats[requireTLS ? 1 : 0];
        m_observer = ReadingObserver();
        m_clientBytes.clear();
        m_recording = true;
        if (!chat) {
            if (!Make(requireTLS ? 1 : 0))
                return nullptr;
            m_chat = chat.get();
        }
        else {
            m_chat = chat.get();
            // The chat forgets the password once logged in; the server
            // takes any, but the library logs in only with one.
            if (!m_chat->GetClient())
                return nullptr;
            m_chat->GetClient()->setPassword("anna-pw");
            if (!m_chat->GetClient()->connect(false))
                return nullptr;
        }
        Accept();
        if (m_server < 0) {
            Drop();
            return nullptr;
        }
        fixtures::xmpp::ServerScript script;
        if (logIn)
            script = fixtures::xmpp::loginScript(Login());
        else
            script.then("<stream:stream", "");
        for (int frame = 0; frame < 20000 && !script.done() && Connected(); ++frame) {
            Frame();
            const std::string reply = script.answer(m_clientBytes);
            if (!reply.empty() && !Write(reply))
                return nullptr;
        }
        m_recording = false;
        if (!script.done() || (logIn && !m_observer.connected)) {
            Drop();
            return nullptr;
        }
        return m_chat;
    }

    /// Writes `bytes` as the server and runs frames until the client has
    /// read them all or the stream is over; false when it ended.
    bool Write(const std::string& bytes)
    {
        size_t at = 0;
        for (int frame = 0; frame < 200000 && Connected(); ++frame) {
            if (at < bytes.size()) {
                const ssize_t put = ::send(m_server, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (put > 0)
                    at += size_t(put);
                else if (put < 0 && errno != EAGAIN && errno != EINTR)
                    return false;
            }
            Frame();
            if (at == bytes.size() && Unread() == 0)
                return true;
        }
        return false;
    }

    /// Lets the client finish, then closes the connection and runs frames
    /// until the client has seen it closed.
    void End()
    {
        if (m_server >= 0) {
            for (int frame = 0; frame < 3 && Connected(); ++frame)
                Frame();
            ::close(m_server);
            m_server = -1;
            for (int frame = 0; frame < 2000 && Connected(); ++frame)
                Frame();
        }
        // A client the library could not take back to the start, or one
        // that an input took into TLS (it would read the next stream as TLS
        // records), is made anew.
        if (m_chat && (Connected() || static_cast<vendrel::TamblorChatClient*>(m_chat->GetClient())->IsEncrypted()))
            Drop();
        m_chat = nullptr;
    }

    static fixtures::xmpp::Login Login()
    {
        fixtures::xmpp::Login login;
        login.jid = "anna@localhost/TamblorChat";
        login.roster = {{"bob@localhost", "Bob", "both", {"Friends", "Team"}}};
        return login;
    }

private:
    int m_listener = -1;
    int m_server = -1;
    std::string m_folders[2];
    std::unique_ptr<vendrel::TamblorChat> m_chats[2];
    vendrel::TamblorChat* m_chat = nullptr;
    ReadingObserver m_observer;
    std::string m_clientBytes;
    bool m_recording = false;

    LoopbackChat()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        for (int tls = 0; tls < 2; ++tls) {
            char pattern[] = "/tmp/thorsk-fuzz-chat-XXXXXX";
            const char* made = mkdtemp(pattern);
            m_folders[tls] = made ? made : "/tmp";
            fixtures::OnlineConfig config;
            config.set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
            config.set("ChatRoomDomian", "conference.localhost").set("ChatPort", std::to_string(ntohs(address.sin_port)));
            config.set("ChatRequireTLS", tls ? "1" : "0").set("ChatCAFile", m_folders[tls] + "/none.pem");
            config.save(m_folders[tls] + "/oconf.bar");
        }
    }
    ~LoopbackChat()
    {
        End();
        for (std::unique_ptr<vendrel::TamblorChat>& chat : m_chats)
            if (chat)
                chat->Logout();
        ::close(m_listener);
        for (const std::string& folder : m_folders) {
            std::remove((folder + "/oconf.bar").c_str());
            if (folder != "/tmp")
                ::rmdir(folder.c_str());
        }
    }

    // Makes the chat of a TLS setting and starts its login; false when the
    // login does not start.
    bool Make(int slot)
    {
        vendrel::VDRSetResourcePath(m_folders[slot].c_str());
        m_chats[slot].reset(new vendrel::TamblorChat);
        m_chats[slot]->m_observer = m_chats[slot]->m_roomObserver = &m_observer;
        if (m_chats[slot]->Login("anna", "anna-pw"))
            return true;
        m_chats[slot].reset();
        return false;
    }

    // Takes the current chat's connection.
    void Accept()
    {
        for (int frame = 0; frame < 2000 && m_server < 0; ++frame) {
            Frame();
            pollfd waiting = {m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 1) > 0)
                m_server = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        }
    }

    // Ends the current chat and makes its successor at once, its first
    // connection taken and closed: what an input frees of the old chat then
    // pays for what the new one takes, and the fuzzer sees no input that
    // keeps more than it frees.
    void Drop()
    {
        if (m_server >= 0)
            ::close(m_server);
        m_server = -1;
        for (int slot = 0; slot < 2; ++slot)
            if (m_chats[slot] && m_chats[slot].get() == m_chat) {
                m_chats[slot]->Logout();
                m_chats[slot].reset();
                m_chat = nullptr;
                if (!Make(slot))
                    continue;
                m_chat = m_chats[slot].get();
                Accept();
                if (m_server >= 0)
                    ::close(m_server);
                m_server = -1;
                for (int frame = 0; frame < 2000 && Connected(); ++frame)
                    Frame();
                if (Connected()) {
                    m_chats[slot]->Logout();
                    m_chats[slot].reset();
                }
            }
        m_chat = nullptr;
    }

    bool Connected() const
    {
        return m_chat && m_chat->GetClient() && m_chat->GetClient()->state() != gloox::StateDisconnected;
    }

    // One frame of the game, and the server reading what the client wrote.
    // A chat connected again has no login of its own (its flag stays
    // clear), so its frame is what Update does for a logged-in one.
    void Frame()
    {
        if (m_chat->IsLoggedIn())
            m_chat->Update();
        else if (auto* client = static_cast<vendrel::TamblorChatClient*>(m_chat->GetClient())) {
            client->recv(10);
            if (!client->EndFaultyStream() && m_chat->GetSessionHandler())
                m_chat->GetSessionHandler()->ReleaseDropped();
        }
        if (m_server < 0)
            return;
        char buffer[16384];
        ssize_t got;
        // The client's bytes are kept while the server logs it in, to
        // find the ids it answers; after that they are only taken.
        while ((got = ::recv(m_server, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            if (m_recording)
                m_clientBytes.append(buffer, size_t(got));
        // Acknowledged at once, so that the client's next small write is
        // not held back waiting for it.
        const int quick = 1;
        ::setsockopt(m_server, IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
    }

    // Bytes on their way to the client that it has not read yet: on
    // loopback what is sent is in the client's queue at once, whether or not
    // it has been acknowledged.
    size_t Unread() const
    {
        int queued = 0;
        if (::ioctl(m_server, SIOCOUTQNSD, &queued) != 0)
            return 0;
        int waiting = 0;
        auto* connection = dynamic_cast<gloox::ConnectionTCPBase*>(m_chat->GetClient()->connectionImpl());
        if (connection && connection->socket() >= 0 && ::ioctl(connection->socket(), FIONREAD, &waiting) != 0)
            waiting = 0;
        return size_t(queued) + size_t(waiting);
    }
};

} // namespace chatfuzz
