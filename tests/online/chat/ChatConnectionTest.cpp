// The chat connection without a working server: signing in to a server that
// cannot be reached leaves the frame running, and stanzas that arrive from
// strangers leave nothing behind but the few sessions of those who wrote last.

#include "../OnlineTestSupport.h"
#include "HeapBytes.h"
#include "RawXmppPeer.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "TamblorChatSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>


using namespace vendrel;
using namespace onlinetest;
namespace xmpp = fixtures::xmpp;

namespace {

const char kUserAddress[] = "alice@localhost/TamblorChat";

int LoopbackSocket(int port, bool listening, int backlog = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (listening) {
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, backlog);
    }
    return fd;
}

int PortOf(int fd)
{
    sockaddr_in address = {};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A port that takes no connection and refuses none: a listener whose
// queue is full, never accepted from, so that new connections hang in
// their handshake as with a server that is switched off behind a firewall.
struct BlackholeListener {
    int listener = -1;
    std::vector<int> queued;
    int port = 0;
    bool works = false;

    BlackholeListener()
    {
        listener = LoopbackSocket(0, true, 0);
        port = PortOf(listener);
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(uint16_t(port));
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            queued.push_back(fd);
        }
        // The last one must still be waiting for its handshake.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pollfd waiting = {queued.back(), POLLOUT, 0};
        works = ::poll(&waiting, 1, 0) == 0;
    }
    ~BlackholeListener()
    {
        for (int fd : queued)
            ::close(fd);
        ::close(listener);
    }
};

// A port on this machine that refuses connections: bound, then closed.
int ClosedPort()
{
    const int closed = LoopbackSocket(0, true);
    const int port = PortOf(closed);
    ::close(closed);
    return port;
}

// A bundle whose configuration sends the chat to server:port.
class ChatBundle : public TempBundle {
public:
    ChatBundle(const std::string& server, int port, bool requireTLS)
    {
        fixtures::OnlineConfig config;
        config.set("ChatServer", server).set("ChatDomian", "localhost").set("ChatRoomDomian", "conference.localhost");
        config.set("ChatPort", std::to_string(port)).set("ChatRequireTLS", requireTLS ? "1" : "0");
        write(config);
    }
};

// A chat made once its bundle is written (it reads the configuration when
// made), reporting to an observer that records what it hears.
class ConfiguredChat : private ChatBundle, public TamblorChat {
public:
    ConfiguredChat(const std::string& server, int port, bool requireTLS = true)
        : ChatBundle(server, port, requireTLS)
    {
        m_observer = m_roomObserver = &observer;
    }

    RecordingObserver observer;
};

} // namespace

TEST(ChatConnection, AnUnreachableServerDoesNotHoldTheFrame)
{
    BlackholeListener blackhole;
    if (!blackhole.works)
        GTEST_SKIP() << "this system completes connections to a full listener";
    VirtualClock clock;
    ConfiguredChat chat("127.0.0.1", blackhole.port);

    // Waiting here for the connection would take minutes and end in a
    // failure; the login says instead that the connection is on its way.
    EXPECT_NE(chat.Login("alice", "pw"), 0);
    // Frame after frame the game goes on while the connection waits; the
    // keep-alive clock runs as usual and nothing is reported.
    for (int frame = 0; frame < 20; ++frame) {
        chat.Update();
        clock.advance(10000);
    }
    EXPECT_TRUE(chat.IsLoggedIn());
    EXPECT_TRUE(chat.observer.events.empty());
    // Signing out while it waits ends it at once, silently.
    chat.Logout();
    EXPECT_TRUE(chat.observer.events.empty());
}

TEST(ChatConnection, ServersThatCannotBeReachedAreReportedFromTheFrame)
{
    // A closed port refuses; a name that cannot be found is looked up on a
    // thread of its own and reported as not found.
    const int closedPort = ClosedPort();
    const struct {
        std::string server;
        int error;
    } cases[] = {
        {"127.0.0.1", gloox::ConnConnectionRefused},
        {"chat.invalid", gloox::ConnDnsError},
    };
    for (const auto& c : cases) {
        ConfiguredChat chat(c.server, closedPort);
        chat.Login("alice", "pw");
        EXPECT_TRUE(Pump([&] { chat.Update(); }, [&] { return !chat.observer.events.empty(); }, 20.0)) << c.server;
        EXPECT_EQ(chat.observer.events, std::vector<std::string>{"disconnect " + std::to_string(c.error)}) << c.server;
        EXPECT_FALSE(chat.IsLoggedIn());
        chat.Logout();
    }
}

TEST(ChatConnection, GroupChatFromStrangersLeavesNoSessionsBehind)
{
    // Logged in by a server of the tests' own, so that the stanzas are read.
    RawXmppPlan plan;
    plan.script = fixtures::xmpp::loginScript(fixtures::xmpp::Login());
    RawXmppPeer peer(std::move(plan));
    ConfiguredChat chat("127.0.0.1", peer.port(), false);
    chat.Login("alice", "pw");
    ASSERT_NE(chat.GetClient(), nullptr);
    ASSERT_NE(chat.GetSessionHandler(), nullptr);
    ASSERT_TRUE(Pump([&] { chat.Update(); }, [&] { return chat.observer.has("connected"); }));
    chat.observer.events.clear();

    // What arrives on the stream is read and handed out.
    for (int i = 0; i < 2000; ++i) {
        const std::string room = "room" + std::to_string(i) + "@conference.localhost";
        chat.GetClient()->handleReceivedData(
            nullptr, "<message type='groupchat' from='" + room + "/x' to='alice@localhost/TamblorChat'><body>hi</body>"
                     "</message>");
        ASSERT_LE(chat.GetSessionHandler()->DroppedCount(), 1u) << i;
    }
    EXPECT_TRUE(chat.observer.events.empty());
    chat.Logout();
}

namespace {

// A chat logged in by a server of the tests' own whose roster holds bob, so
// that what the tests hand the client as read from the stream is taken in.
struct LoggedInChat {
    RawXmppPeer peer;
    ConfiguredChat chat;

    static RawXmppPlan Plan()
    {
        xmpp::Login login;
        login.roster = {{"bob@localhost", "Bob", "both", {"Friends"}}};
        RawXmppPlan plan;
        plan.script = xmpp::loginScript(login);
        return plan;
    }
    LoggedInChat() : peer(Plan()), chat("127.0.0.1", peer.port(), false) {}
    bool LogIn()
    {
        chat.Login("alice", "pw");
        return chat.GetSessionHandler()
               && Pump([&] { chat.Update(); }, [&] { return chat.observer.has("connected"); });
    }
    /// What the screens hear of `stanza` read from the stream.
    std::vector<std::string> Read(const std::string& stanza)
    {
        chat.observer.events.clear();
        chat.GetClient()->handleReceivedData(nullptr, stanza);
        return chat.observer.events;
    }
    std::vector<std::string> Chat(const std::string& from, const std::string& text)
    {
        return Read(xmpp::chatMessage(from + "@localhost/home", kUserAddress, text));
    }
};

std::vector<std::string> Opened(const std::string& peer, const std::string& text)
{
    return {"session " + peer + "@localhost", "message " + peer + "@localhost " + text};
}

std::vector<std::string> Continued(const std::string& peer, const std::string& text)
{
    return {"message " + peer + "@localhost " + text};
}

} // namespace

TEST(ChatConnection, ChatFromEverNewStrangersKeepsNoMoreThanChatFromOneSender)
{
    LoggedInChat logged;
    ASSERT_TRUE(logged.LogIn());
    const TamblorChatSessionHandler& sessions = *logged.chat.GetSessionHandler();
    constexpr int kMessages = 4000;
    const size_t kept = TamblorChatSessionHandler::kMaxStrangerSessions;
    ASSERT_EQ(logged.Chat("bob", "hi"), Opened("bob", "hi"));
    ASSERT_EQ(logged.Chat("carol", "hi"), Opened("carol", "hi"));

    // The same number of messages from one stranger and from as many
    // strangers: the library looks each message's session up among the
    // sessions held, so the sessions held bound a frame's work as they
    // bound the memory.
    size_t base = liveHeapBytes();
    for (int i = 0; i < kMessages; ++i)
        ASSERT_EQ(logged.Chat("carol", "hi"), Continued("carol", "hi")) << i;
    const long long oneSender = (long long)liveHeapBytes() - (long long)base;

    base = liveHeapBytes();
    size_t most = 0;
    for (int i = 0; i < kMessages; ++i) {
        const std::string stranger = "s" + std::to_string(i);
        ASSERT_EQ(logged.Chat(stranger, "hi"), Opened(stranger, "hi")) << i;
        most = std::max(most, sessions.SessionCount());
    }
    const long long strangers = (long long)liveHeapBytes() - (long long)base;
    EXPECT_LE(most, kept + 1) << "the strangers who wrote last, and bob";
    EXPECT_EQ(sessions.StrangerCount(), kept);
    EXPECT_LT(strangers, oneSender + 256 * 1024) << "one sender kept " << oneSender << " bytes";

    // The contact's conversation is still the one it was.
    EXPECT_EQ(logged.Chat("bob", "still"), Continued("bob", "still"));
    logged.chat.Logout();
}

TEST(ChatConnection, ContactsKeepTheirSessionsAndStrangersOnlyWhileTheyWroteLately)
{
    LoggedInChat logged;
    ASSERT_TRUE(logged.LogIn());
    const int kept = int(TamblorChatSessionHandler::kMaxStrangerSessions);
    EXPECT_EQ(logged.Chat("bob", "hello"), Opened("bob", "hello"));
    EXPECT_EQ(logged.Chat("mallory", "one"), Opened("mallory", "one"));
    EXPECT_EQ(logged.Chat("trent", "one"), Opened("trent", "one"));
    EXPECT_EQ(logged.Chat("zoe", "one"), Opened("zoe", "one"));
    // Zoe is added to the roster by the server after she first wrote.
    EXPECT_TRUE(logged.Read(xmpp::rosterPush("", "push1", {"zoe@localhost", "Zoe", "both", {"Friends"}})).empty());
    // As many new strangers as are kept write after them; trent goes on writing.
    for (int i = 0; i < kept; ++i) {
        const std::string stranger = "s" + std::to_string(i);
        ASSERT_EQ(logged.Chat(stranger, "x"), Opened(stranger, "x")) << stranger;
        ASSERT_EQ(logged.Chat("trent", "more"), Continued("trent", "more")) << stranger;
    }
    const struct {
        const char* what;
        std::string from;
        std::vector<std::string> heard;
    } later[] = {
        {"a contact", "bob", Continued("bob", "again")},
        {"a stranger who became a contact", "zoe", Continued("zoe", "again")},
        {"a stranger who kept writing", "trent", Continued("trent", "again")},
        {"one of the strangers who wrote last", "s1", Continued("s1", "again")},
        // Mallory's session was let go: she is a new sender again.
        {"the stranger who wrote least lately", "mallory", Opened("mallory", "again")},
    };
    for (const auto& c : later)
        EXPECT_EQ(logged.Chat(c.from, "again"), c.heard) << c.what;

    // A contact taken off the roster is a stranger from then on.
    logged.Read(xmpp::rosterPush("", "push2", {"bob@localhost", "", "remove", {}}));
    for (int i = 0; i <= kept; ++i) {
        const std::string stranger = "t" + std::to_string(i);
        ASSERT_EQ(logged.Chat(stranger, "x"), Opened(stranger, "x")) << stranger;
    }
    EXPECT_EQ(logged.Chat("bob", "back"), Opened("bob", "back"));
    EXPECT_EQ(logged.Chat("zoe", "still"), Continued("zoe", "still"));
    EXPECT_EQ(logged.chat.GetSessionHandler()->StrangerCount(), size_t(kept));
    logged.chat.Logout();
}

TEST(ChatConnection, ARoomLeftAfterADisconnectionIsGoneFromTheClient)
{
    ConfiguredChat chat("127.0.0.1", ClosedPort());
    chat.Login("alice", "pw");
    ASSERT_TRUE(Pump([&] { chat.Update(); }, [&] { return !chat.observer.events.empty(); }));
    ASSERT_FALSE(chat.IsLoggedIn());
    ASSERT_NE(chat.GetClient(), nullptr) << "the disconnected client stays until Logout";

    // The room is left and deleted while the client still exists; what the
    // client reads afterwards must not reach the deleted room.
    std::unique_ptr<TamblorChatRoom> room(chat.CreateChatRoom("party", "alice"));
    ASSERT_NE(room, nullptr);
    room->Leave();
    room.reset();
    chat.observer.events.clear();
    chat.GetClient()->handleReceivedData(
        nullptr, "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' id='s2'"
                 " version='1.0'><message type='groupchat' from='party@conference.localhost/bob'><body>late</body>"
                 "</message><presence from='party@conference.localhost/bob'/>");
    EXPECT_TRUE(chat.observer.events.empty());
    chat.Logout();
}
