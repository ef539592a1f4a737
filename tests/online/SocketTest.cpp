// Sockets: the request steps against the test server, name resolution on
// its own thread with the host cache, failed lookups, cancelling, and the
// framing of replies.

#include "CIPhoneSocket.h"
#include "OnlineTestSupport.h"
#include "TamblorSocketFactory.h"
#include "WebTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace vendrel;
using onlinetest::Pump;
using onlinetest::WebReply;
using onlinetest::WebTestServer;

namespace {

// Lookups run on a thread of their own while the test thread sets and reads these, hence the
// atomics.
std::atomic<int> g_lookups{0};
std::atomic<bool> g_holdLookups{false};
std::atomic<bool> g_failLookups{false};

// Resolves every name under ".test" to the loopback address; "nowhere.test"
// and, while g_failLookups is set, everything else fails.
bool FakeResolver(const char* name, unsigned char* address, int* length)
{
    // Counting on entry includes lookups that are held or fail later.
    ++g_lookups;
    // A held lookup stays in this loop until a test or TearDown() clears the flag.
    while (g_holdLookups)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_failLookups || std::strcmp(name, "nowhere.test") == 0)
        return false;
    const std::string n = name;
    // The size test comes first, since size() - 5 would wrap for a shorter name. For "web.test", 8
    // characters, the comparison starts at 3.
    if (n.size() < 5 || n.compare(n.size() - 5, 5, ".test") != 0)
        return false;
    inet_pton(AF_INET, "127.0.0.1", address);
    *length = 4;
    return true;
}

// Plays both ends of an exchange for a socket: it supplies the request text and records each
// delivered body. The number of bodies shows whether a reply was handed over at all. It has to
// outlive the sockets that point to it.
struct Collector : TamblorSocketObserver {
    std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::string> bodies;
    const char* GetRequestData() override { return request.c_str(); }
    int GetRequestLength() override { return int(request.size()); }
    void SetResponseData(char* data, int length) override { bodies.emplace_back(data, size_t(length)); }
};

// Gives each test a clock it can move, a server and an empty resolver history. Sockets are made
// inside the tests, so they are gone before the collector they report to.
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
        // The release comes before the clean-up; otherwise a lookup thread could stay in
        // FakeResolver.
        g_holdLookups = false;
        CIPhoneSocket::SetResolver(nullptr);
        CIPhoneSocket::Clearup();
    }
    std::unique_ptr<TamblorSocket> Make(const char* host)
    {
        // The socket is returned idle. The caller starts it and then has to call Run() repeatedly,
        // as Finish() does.
        return std::unique_ptr<TamblorSocket>(TamblorSocketFactory::GetSocket(const_cast<char*>(host), server.port(), &collector));
    }
    // True means only that the socket has stopped, be it in Done, Error or Cancelled, so tests
    // check the state separately.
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

// Each row is one raw reply served to a new socket. A request either ends in Done with exactly one
// body delivered, or in Error with none.
TEST_F(SocketTest, ReplyFramingDecidesWhenTheBodyIsComplete)
{
    struct Case {
        const char* name;
        std::string bytes;
        // Byte offsets at which the server breaks up its sending. In "body in several reads" the
        // length and the blank line take 6 bytes after `head`, so offsets 7 and 11 deliver the
        // body as "0", "1234" and "56789".
        std::vector<size_t> splits;
        int state;
        std::string body; // compared when the request is done
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: ";
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are hexadecimal, so "A" announces ten bytes. Whatever follows the semicolon is
    // ignored, a quoted semicolon included, and the trailer fields don't reach the body: 3 + 10
    // bytes give "abc0123456789".
    const std::string chunked = chunkedHead + "3;name=\"v;x\"\r\nabc\r\nA ; ext\r\n0123456789\r\n0;last\r\n"
                                              "X-Checksum: 1\r\nX-Other: 2\r\n\r\n";
    const size_t cap = size_t(TamblorSocket::kMaxReplyLength);
    // A body of exactly the cap, and one byte more, in chunks of 64 KB.
    auto chunks = [&](size_t total) {
        std::string bytes = chunkedHead;
        for (size_t done = 0; done < total;) {
            // The last chunk takes the remainder. A total of 65537 becomes a chunk of 10000 hex
            // bytes, a chunk of 1 and the closing zero chunk.
            const size_t n = std::min<size_t>(0x10000, total - done);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            bytes += size + std::string(n, 'c') + "\r\n";
            done += n;
        }
        return bytes + "0\r\n\r\n";
    };
    // Whole replies, to be followed by bytes of no reply.
    const std::string lengthReply = head + "11\r\n\r\nf|1|r|s|abc";
    const std::string chunkedReply = chunkedHead + "2\r\nok\r\n0\r\n\r\n";
    // Lengths are decimal and repeats must agree: "3, 3" counts as 3, while "3, 2" fails. Without
    // a length or chunks the close ends the body, but a close before a declared length or the
    // final chunk is an error. A size line over the cap is refused for the number it announces,
    // even when only three bytes follow it.
    const Case cases[] = {
        {"declared empty body", head + "0\r\n\r\n", {}, TamblorSocket::Done, ""},
        {"body in several reads", head + "10\r\n\r\n0123456789", {head.size() + 7, head.size() + 11}, TamblorSocket::Done, "0123456789"},
        {"header in several reads", head + "3\r\n\r\nabc", {10}, TamblorSocket::Done, "abc"},
        {"leading blanks in the length", head + "  2\r\n\r\nok", {}, TamblorSocket::Done, "ok"},
        {"field name in lower case", "HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nabc", {}, TamblorSocket::Done, "abc"},
        {"field name in upper case", "HTTP/1.1 200 OK\r\nCONTENT-LENGTH:3\r\n\r\nabc", {}, TamblorSocket::Done, "abc"},
        {"one length given twice", head + "3\r\ncontent-length: 3, 3\r\n\r\nabc", {}, TamblorSocket::Done, "abc"},
        {"no length: the body runs to the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc", {}, TamblorSocket::Done, "abc"},
        {"HTTP/1.0 reply ended by the close", "HTTP/1.0 200 OK\r\n\r\nf|1|r|s|", {}, TamblorSocket::Done, "f|1|r|s|"},
        {"chunked with extensions and trailer fields", chunked, {}, TamblorSocket::Done, "abc0123456789"},
        {"chunked split inside its lines", chunked, {chunkedHead.size() + 1, chunkedHead.size() + 14, chunked.size() - 3},
         TamblorSocket::Done, "abc0123456789"},
        {"chunked named in any case", "HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked \r\n\r\n2\r\nok\r\n0\r\n\r\n", {},
         TamblorSocket::Done, "ok"},
        {"chunked body of the whole cap", chunks(cap), {}, TamblorSocket::Done, std::string(cap, 'c')},
        {"interim reply before the reply", "HTTP/1.1 100 Continue\r\n\r\n" + head + "2\r\n\r\nok", {}, TamblorSocket::Done, "ok"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", {}, TamblorSocket::Done, ""},
        {"body ended by the close, the whole cap", "HTTP/1.1 200 OK\r\n\r\n" + std::string(cap, 'u'), {},
         TamblorSocket::Done, std::string(cap, 'u')},
        // The reply ends where its framing says; what follows, in the same
        // read or a later one, is not read.
        {"bytes past the length in the same read", lengthReply + "|extra", {}, TamblorSocket::Done, "f|1|r|s|abc"},
        {"bytes past the length in a later read", lengthReply + "|extra", {lengthReply.size()}, TamblorSocket::Done,
         "f|1|r|s|abc"},
        {"bytes past the last chunk in the same read", chunkedReply + "|extra", {}, TamblorSocket::Done, "ok"},
        {"bytes past the last chunk in a later read", chunkedReply + "|extra", {chunkedReply.size()},
         TamblorSocket::Done, "ok"},
        {"bytes past a reply without content", "HTTP/1.1 204 No Content\r\n\r\n|extra", {}, TamblorSocket::Done, ""},
        // The reply is text: a zero byte ends it.
        {"zero byte in the body", head + "5\r\n\r\nab" + std::string(1, '\0') + "cd", {}, TamblorSocket::Done, "ab"},
        // Framing that cannot be read exactly fails the request.
        {"body shorter than declared", head + "9\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"closed without a reply", "", {}, TamblorSocket::Error, ""},
        {"oversized declared length", head + "99999999\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"negative length", head + "-1\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"length not a number", head + "3x\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"conflicting lengths", head + "3\r\nContent-Length: 2\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"conflicting lengths in one field", head + "3, 2\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"a length beside chunked", head + "3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", {},
         TamblorSocket::Error, ""},
        {"unknown transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", {},
         TamblorSocket::Error, ""},
        {"chunk size past the cap", chunkedHead + "100001\r\nabc", {}, TamblorSocket::Error, ""},
        {"chunk size past every number", chunkedHead + "FFFFFFFFFFFFFFFFFFFFFFFF\r\nabc", {}, TamblorSocket::Error, ""},
        {"chunks adding up past the cap", chunks(cap + 1), {}, TamblorSocket::Error, ""},
        {"chunk size not a number", chunkedHead + "zz\r\nabc\r\n0\r\n\r\n", {}, TamblorSocket::Error, ""},
        {"chunk without its line end", chunkedHead + "3\r\nabcX0\r\n\r\n", {}, TamblorSocket::Error, ""},
        {"chunked body cut by the close", chunkedHead + "3\r\nabc\r\n", {}, TamblorSocket::Error, ""},
        {"body ended by the close, past the cap", "HTTP/1.1 200 OK\r\n\r\n" + std::string(cap + 1, 'u'), {},
         TamblorSocket::Error, ""},
        {"no status line", "f|1|r|s|\r\n\r\nabc", {}, TamblorSocket::Error, ""},
        {"blank before the colon", "HTTP/1.1 200 OK\r\nContent-Length : 3\r\n\r\nabc", {}, TamblorSocket::Error, ""},
    };
    for (const Case& c : cases) {
        WebReply reply;
        reply.bytes = c.bytes;
        reply.splits = c.splits;
        server.setReplyForAll(reply);
        // The collector is shared by the rows, so the old bodies go before the count is checked.
        collector.bodies.clear();
        auto socket = Make("web.test");
        socket->Start();
        ASSERT_TRUE(Finish(*socket)) << c.name;
        EXPECT_EQ(socket->GetState(), c.state) << c.name;
        // The descriptor must be closed after success and failure alike.
        EXPECT_EQ(socket->GetSocketDescriptor(), -1) << c.name;
        if (c.state == TamblorSocket::Done) {
            ASSERT_EQ(collector.bodies.size(), 1u) << c.name;
            // Some bodies are as long as the cap; comparing inside EXPECT_TRUE prints only the
            // first 64 characters on a mismatch.
            EXPECT_TRUE(collector.bodies[0] == c.body) << c.name << ": " << collector.bodies[0].substr(0, 64);
        } else {
            // A body that was partly received before the error must not be delivered.
            EXPECT_TRUE(collector.bodies.empty()) << c.name;
        }
    }
}

namespace {

// Two outcomes are equal when status and body match; the body is left empty unless the reply
// completed.
struct ReplyOutcome {
    TamblorHttpReply::Status status;
    std::string body;
    bool operator==(const ReplyOutcome& other) const { return status == other.status && body == other.body; }
};

// What the socket makes of a reply whose bytes its reads take in pieces
// ending at `cuts`: it reads until the reply is done, and the peer closes
// after the last piece.
ReplyOutcome ReadReplyInPieces(const std::string& bytes, const std::vector<size_t>& cuts)
{
    // Feeds the reply reader directly, with the same cap as the socket but without a connection.
    TamblorHttpReply reply(size_t(TamblorSocket::kMaxReplyLength));
    TamblorHttpReply::Status status = TamblorHttpReply::Incomplete;
    size_t start = 0;
    // There is one piece more than there are cuts: for 10 bytes and cuts 3 and 7 the pieces are
    // 0-3, 3-7 and 7-10. The loop stops at the first final status, so later bytes are never fed.
    // Cuts must ascend and lie within the bytes, or end - start would wrap.
    for (size_t i = 0; i <= cuts.size() && status == TamblorHttpReply::Incomplete; ++i) {
        const size_t end = i < cuts.size() ? cuts[i] : bytes.size();
        status = reply.Feed(bytes.data() + start, end - start);
        start = end;
    }
    // The close decides only replies that are still open: it completes a body without a declared
    // length and refuses one that is short of its length.
    if (status == TamblorHttpReply::Incomplete)
        status = reply.Close();
    return {status, status == TamblorHttpReply::Complete ? reply.Body() : std::string()};
}

} // namespace

// Each reply is read whole, in two pieces at every possible cut, and one byte at a time. This
// catches a reader that depends on a line end, a size or a header arriving in one read.
TEST(HttpReply, TheSameBytesGiveTheSameOutcomeHoweverTheReadsCutThem)
{
    const std::string reply = "f|1|r|s|abc";
    const struct {
        const char* name;
        std::string bytes;
        ReplyOutcome outcome;
    } cases[] = {
        {"a length, then bytes past it", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n" + reply + "|extra",
         {TamblorHttpReply::Complete, reply}},
        {"chunks with a trailer, then bytes past them",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=1\r\nf|1|\r\n7\r\nr|s|abc\r\n0\r\nX-Sum: 1\r\n\r\n|extra",
         {TamblorHttpReply::Complete, reply}},
        {"an interim reply, a reply without content, then bytes past it",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n|extra", {TamblorHttpReply::Complete, ""}},
        {"a body up to the close", "HTTP/1.1 200 OK\r\n\r\n" + reply + "|extra", {TamblorHttpReply::Complete, reply + "|extra"}},
        {"a length that the close cuts short", "HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\n" + reply,
         {TamblorHttpReply::Refused, ""}},
        {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX0\r\n\r\n",
         {TamblorHttpReply::Refused, ""}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ReadReplyInPieces(c.bytes, {}) == c.outcome) << c.name << ", in one read";
        std::vector<size_t> everyByte;
        std::string differing;
        // Cuts run from 1 to size - 1, so both pieces hold at least one byte.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            // Failing positions are gathered into one string, so a single failed expectation lists
            // them all.
            if (!(ReadReplyInPieces(c.bytes, {cut}) == c.outcome))
                differing += " " + std::to_string(cut);
            // After the loop this holds every position, which makes the last reading below a byte
            // at a time.
            everyByte.push_back(cut);
        }
        EXPECT_EQ(differing, "") << c.name << ", in two reads cut after these bytes";
        EXPECT_TRUE(ReadReplyInPieces(c.bytes, everyByte) == c.outcome) << c.name << ", a byte a read";
    }
}

TEST_F(SocketTest, CancelClosesWhileInProgressAndChangesNothingAfterwards)
{
    WebReply hold;
    // The server withholds its answer, which keeps the socket in Receive long enough to be
    // cancelled there.
    hold.hold = true;
    server.setReplyForAll(hold);
    auto socket = Make("web.test");
    socket->Start();
    ASSERT_TRUE(Pump([&] { socket->Run(); }, [&] { return socket->GetState() == TamblorSocket::Receive; }));
    // Cancelling closes the descriptor at once and counts as neither in progress nor an error.
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Cancelled);
    EXPECT_EQ(socket->GetSocketDescriptor(), -1);
    EXPECT_FALSE(socket->IsInProgress());
    EXPECT_FALSE(socket->IsErrorOccurred());

    // The held reply would apply to the next request too, so it is removed before the same socket
    // starts again.
    server.clearReplies();
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);
    // A finished request keeps its result: cancelling afterwards leaves Done as Done and, further
    // down, Error as Error.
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
    // A failure is not cached, so the second request below has to look the name up again.
    EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), 0);

    g_failLookups = false;
    socket->Start();
    ASSERT_TRUE(Finish(*socket));
    EXPECT_EQ(socket->GetState(), TamblorSocket::Done);
    // One lookup for each request, the failed one included; only the second request delivers a
    // body.
    EXPECT_EQ(g_lookups, 2);
    EXPECT_EQ(collector.bodies.size(), 1u);
}

TEST_F(SocketTest, ALookupThatTakesTooLongFailsOnTheClock)
{
    g_holdLookups = true;
    auto socket = Make("slow.test");
    socket->Start();
    socket->Run();
    // The limit must be exceeded, not just reached: at exactly kLookupTimeout the socket still
    // resolves, and one millisecond later it fails.
    clock.advance(TamblorSocket::kLookupTimeout);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Resolve);
    clock.advance(1);
    socket->Run();
    EXPECT_EQ(socket->GetState(), TamblorSocket::Error);
    // The socket goes while its lookup still runs; the late result is dropped.
    socket.reset();
    g_holdLookups = false;
    // The address still enters the host cache although its socket is gone. Waiting for that also
    // lets the lookup finish before TearDown() runs.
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
    // The count shows that four hosts are kept, not which four.
    EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), 4);
}

TEST_F(SocketTest, ConnectRefusedEndsInError)
{
    // A port that was free a moment ago and has no listener now.
    int port = 0;
    {
        // The server lives only inside this block; its destruction frees the port, so the connect
        // to the loopback address finds no listener.
        WebTestServer gone;
        port = gone.port();
    }
    // Make() is tied to the fixture's server, so the socket for the other port comes straight from
    // the factory.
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
    // Port 0 lets the system choose a free port, and Bind() returns the number chosen.
    const int port = listener.Bind("127.0.0.1", 0);
    ASSERT_EQ(listener.Listen(0), 1);
    // The fillers are kept in the vector because each must stay open to hold its place in the
    // listener's queue.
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
    // How many connections a queue of length 0 takes differs between systems. If this one got
    // through there is no hanging connect to time, so the test is skipped.
    if (socket->GetState() != TamblorSocket::Connect_)
        GTEST_SKIP() << "the loopback queue took the connection; nothing hangs here";
    // As with lookups, the connect fails only once the limit has been passed.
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
    // Binding the sender gives it a port of its own, which the receiver must report as the
    // datagram's origin.
    ASSERT_GT(sender.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(sender.SendTo("ping", 4, "127.0.0.1", port), 4);
    // The buffer starts zeroed, so the four bytes received can be read as a terminated string.
    char buffer[16] = {};
    char* from = nullptr;
    int fromPort = 0;
    ASSERT_EQ(receiver.RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort), 4);
    EXPECT_STREQ(buffer, "ping");
    EXPECT_STREQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, sender.GetSocketPort());
    // The address string was allocated by the receive call and belongs to the caller.
    delete[] from;

    CIPhoneSocket listener(nullptr, 0, nullptr);
    ASSERT_EQ(listener.CreateTcpSocket(), 1);
    const int listenPort = listener.Bind("127.0.0.1", 0);
    ASSERT_EQ(listener.Listen(4), 1);
    CIPhoneSocket client(nullptr, 0, nullptr);
    ASSERT_EQ(client.CreateTcpSocket(), 1);
    bool connected = false;
    // ConnectTo() returns 1 once the connection stands and is repeated until then. The listener's
    // queue completes the connection before Accept() is called.
    ASSERT_TRUE(Pump([&] { connected = client.ConnectTo("127.0.0.1", listenPort) == 1; }, [&] { return connected; }));
    // Accept() returns a new socket that the caller owns; the listener stays separate.
    std::unique_ptr<TamblorSocket> accepted(listener.Accept());
    ASSERT_TRUE(accepted);
    EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.1");
    // The accepted socket reports the client's own port, not the one listened on.
    EXPECT_EQ(accepted->GetAcceptPort(), client.GetSocketPort());
}
