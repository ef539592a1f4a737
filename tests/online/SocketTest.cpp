// Sockets: the request steps against the test server, name resolution on
// its own thread with the host cache, failed lookups, cancelling, and the
// handling of reply headers.

#include "CIPhoneSocket.h"
#include "OnlineTestSupport.h"
#include "TamblorSocketFactory.h"
#include "WebTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

using namespace vendrel;
using onlinetest::Pump;
using onlinetest::WebReply;
using onlinetest::WebTestServer;

namespace {

std::atomic<int> g_lookups{0};
std::atomic<bool> g_holdLookups{false};
std::atomic<bool> g_failLookups{false};

// Resolves every name under ".test" to the loopback address; "nowhere.test"
// and, while g_failLookups is set, everything else fails.
bool FakeResolver(const char* name, unsigned char* address, int* length)
{
    ++g_lookups;
    while (g_holdLookups)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_failLookups || std::strcmp(name, "nowhere.test") == 0)
        return false;
    const std::string n = name;
    if (n.size() < 5 || n.compare(n.size() - 5, 5, ".test") != 0)
        return false;
    inet_pton(AF_INET, "127.0.0.1", address);
    *length = 4;
    return true;
}

struct Collector : TamblorSocketObserver {
    std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::string> bodies;
    const char* GetRequestData() override { return request.c_str(); }
    int GetRequestLength() override { return int(request.size()); }
    void SetResponseData(char* data, int length) override { bodies.emplace_back(data, size_t(length)); }
};

class SocketTest : public ::testing::Test {
protected:
    onlinetest::VirtualClock clock;
    WebTestServer server;
    Collector collector;

    void SetUp() override
    {
        CIPhoneSocket::Startup();
        CIPhoneSocket::SetResolver(&FakeResolver);
        g_lookups = 0;
        g_holdLookups = false;
        g_failLookups = false;
    }
    void TearDown() override
    {
        g_holdLookups = false;
        CIPhoneSocket::SetResolver(nullptr);
        CIPhoneSocket::Clearup();
    }
    std::unique_ptr<TamblorSocket> Make(const char* host)
    {
        return std::unique_ptr<TamblorSocket>(TamblorSocketFactory::GetSocket(const_cast<char*>(host), server.port(), &collector));
    }
    static bool Finish(TamblorSocket& socket)
    {
        return Pump([&] { socket.Run(); }, [&] { return !socket.IsInProgress(); });
    }
};

} // namespace

TEST_F(SocketTest, CompletesARequestAndCachesTheHost)
{
    auto socket = Make("web.test");
    EXPECT_EQ(socket->GetState(), TamblorSocket::Idle);
    EXPECT_EQ(socket->GetSocketDescriptor(), -1);
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);
    ASSERT_EQ(collector.bodies.size(), 1u);
    EXPECT_EQ(collector.bodies[0], "f|-1|r|s|");
    EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), 1);
    EXPECT_EQ(g_lookups, 1);
    EXPECT_EQ(server.requests().at(0).raw, collector.request);

    // A cached name creates the socket in the first step, without a lookup.
    auto second = Make("web.test");
    second->Start();
    second->Run();
    EXPECT_EQ(second->GetState(), TamblorSocket::Connect_);
    EXPECT_GE(second->GetSocketDescriptor(), 0);
    EXPECT_EQ(g_lookups, 1);
}

TEST_F(SocketTest, ReplyHeadersDecideWhenTheBodyIsComplete)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<size_t> splits;
        int state;
        const char* body;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: ";
    const Case cases[] = {
        {"declared empty body", head + "0\r\n\r\n", {}, TamblorSocket::Done, ""},
        {"body in several reads", head + "10\r\n\r\n0123456789", {head.size() + 7, head.size() + 11}, TamblorSocket::Done, "0123456789"},
        {"header in several reads", head + "3\r\n\r\nabc", {10}, TamblorSocket::Done, "abc"},
        {"leading blanks in the length", head + "  2\r\n\r\nok", {}, TamblorSocket::Done, "ok"},
        // Without the exact length field the body never completes; the
        // server closing then ends the request in error.
        {"no length field", "HTTP/1.1 200 OK\r\n\r\nabc", {}, TamblorSocket::Error, nullptr},
        {"other case of the field", "HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nabc", {}, TamblorSocket::Error, nullptr},
        {"body shorter than declared", head + "9\r\n\r\nabc", {}, TamblorSocket::Error, nullptr},
        {"body longer than declared", head + "1\r\n\r\nabc", {}, TamblorSocket::Error, nullptr},
        {"closed without a reply", "", {}, TamblorSocket::Error, nullptr},
        // Replies over the size limit are refused as soon as they are declared.
        {"oversized declared length", head + "99999999\r\n\r\nabc", {}, TamblorSocket::Error, nullptr},
    };
    for (const Case& c : cases) {
        WebReply reply;
        reply.bytes = c.bytes;
        reply.splits = c.splits;
        server.setReplyForAll(reply);
        collector.bodies.clear();
        auto socket = Make("web.test");
        socket->Start();
        ASSERT_TRUE(Finish(*socket)) << c.name;
        EXPECT_EQ(socket->GetState(), c.state) << c.name;
        EXPECT_EQ(socket->GetSocketDescriptor(), -1) << c.name;
        if (c.body) {
            ASSERT_EQ(collector.bodies.size(), 1u) << c.name;
            EXPECT_EQ(collector.bodies[0], c.body) << c.name;
        } else {
            EXPECT_TRUE(collector.bodies.empty()) << c.name;
        }
    }
}

TEST_F(SocketTest, CancelClosesWhileInProgressAndChangesNothingAfterwards)
{
    WebReply hold;
    hold.hold = true;
    server.setReplyForAll(hold);
    auto socket = Make("web.test");
    socket->Start();
    ASSERT_TRUE(Pump([&] { socket->Run(); }, [&] { return socket->GetState() == TamblorSocket::Receive; }));
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Cancelled);
    EXPECT_EQ(socket->GetSocketDescriptor(), -1);
    EXPECT_FALSE(socket->IsInProgress());
    EXPECT_FALSE(socket->IsErrorOccurred());

    server.clearReplies();
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);

    auto failing = Make("nowhere.test");
    failing->Start();
    ASSERT_TRUE(Finish(*failing));
    failing->Cancel();
    EXPECT_EQ(failing->GetState(), TamblorSocket::Error);
}

TEST_F(SocketTest, AFailedLookupFailsItsRequestAndTheNextRequestLooksUpAgain)
{
    g_failLookups = true;
    auto socket = Make("web.test");
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_TRUE(socket->IsErrorOccurred());
    EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), 0);

    g_failLookups = false;
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);
    EXPECT_EQ(g_lookups, 2);
    EXPECT_EQ(collector.bodies.size(), 1u);
}

TEST_F(SocketTest, ALookupThatTakesTooLongFailsOnTheClock)
{
    g_holdLookups = true;
    auto socket = Make("slow.test");
    socket->Start();
    socket->Run();
    clock.advance(TamblorSocket::kLookupTimeout);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Resolve);
    clock.advance(1);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Error);
    // The socket goes while its lookup still runs; the late result is dropped.
    socket.reset();
    g_holdLookups = false;
    ASSERT_TRUE(Pump([] {}, [] { return CIPhoneSocket::GetHostCacheCount() == 1; }));
}

TEST_F(SocketTest, TheCacheKeepsFourHostsAndAFifthStillConnects)
{
    const char* hosts[] = {"a.test", "b.test", "c.test", "d.test", "e.test"};
    for (const char* host : hosts) {
        auto socket = Make(host);
        socket->Start();
        ASSERT_TRUE(Finish(*socket)) << host;
        EXPECT_EQ(socket->GetState(), TamblorSocket::Done) << host;
    }
    EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), 4);
}

TEST_F(SocketTest, ConnectRefusedEndsInError)
{
    // A port that was free a moment ago and has no listener now.
    int port = 0;
    {
        WebTestServer gone;
        port = gone.port();
    }
    std::unique_ptr<TamblorSocket> socket(TamblorSocketFactory::GetSocket(const_cast<char*>("web.test"), port, &collector));
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_TRUE(socket->IsErrorOccurred());
    EXPECT_EQ(socket->GetSocketDescriptor(), -1);
}

TEST_F(SocketTest, AConnectThatHangsFailsAfter30000Milliseconds)
{
    // A listener that accepts nothing and whose queue is full leaves further
    // connects unanswered.
    CIPhoneSocket listener(nullptr, 0, nullptr);
    ASSERT_EQ(listener.CreateTcpSocket(), 1);
    const int port = listener.Bind("127.0.0.1", 0);
    ASSERT_EQ(listener.Listen(0), 1);
    std::vector<std::unique_ptr<CIPhoneSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr));
        fillers.back()->CreateTcpSocket();
        fillers.back()->ConnectTo("127.0.0.1", port);
    }
    std::unique_ptr<TamblorSocket> socket(TamblorSocketFactory::GetSocket(const_cast<char*>("web.test"), port, &collector));
    socket->Start();
    ASSERT_TRUE(Pump([&] { socket->Run(); }, [&] { return socket->GetState() == TamblorSocket::Connect_; }));
    socket->Run();
    clock.advance(TamblorSocket::kConnectTimeout);
    socket->Run();
    if (socket->GetState() != TamblorSocket::Connect_)
        GTEST_SKIP() << "the loopback queue took the connection; nothing hangs here";
    clock.advance(1);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Error);
    EXPECT_EQ(socket->GetSocketDescriptor(), -1);
}

TEST_F(SocketTest, DatagramsAndListeningSockets)
{
    CIPhoneSocket receiver(nullptr, 0, nullptr);
    ASSERT_EQ(receiver.CreateUdpSocket(), 1);
    const int port = receiver.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    CIPhoneSocket sender(nullptr, 0, nullptr);
    ASSERT_EQ(sender.CreateUdpSocket(), 1);
    ASSERT_GT(sender.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(sender.SendTo("ping", 4, "127.0.0.1", port), 4);
    char buffer[16] = {};
    char* from = nullptr;
    int fromPort = 0;
    ASSERT_EQ(receiver.RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort), 4);
    EXPECT_STREQ(buffer, "ping");
    EXPECT_STREQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, sender.GetSocketPort());
    delete[] from;

    CIPhoneSocket listener(nullptr, 0, nullptr);
    ASSERT_EQ(listener.CreateTcpSocket(), 1);
    const int listenPort = listener.Bind("127.0.0.1", 0);
    ASSERT_EQ(listener.Listen(4), 1);
    CIPhoneSocket client(nullptr, 0, nullptr);
    ASSERT_EQ(client.CreateTcpSocket(), 1);
    bool connected = false;
    ASSERT_TRUE(Pump([&] { connected = client.ConnectTo("127.0.0.1", listenPort) == 1; }, [&] { return connected; }));
    std::unique_ptr<TamblorSocket> accepted(listener.Accept());
    ASSERT_TRUE(accepted);
    EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.1");
    EXPECT_EQ(accepted->GetAcceptPort(), client.GetSocketPort());
}
