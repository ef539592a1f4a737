// The web component: configuration, requests on the wire, reply parsing,
// time-outs on the virtual clock, recovery after a failed lookup, and
// servers that take a request slowly or not at all.

#include "TamblorHttp.h"
#include "TamblorUser.h"
#include "WebFixture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>

using namespace vendrel;
using namespace onlinetest;

namespace {

class WebComponentTest : public WebFixture {};

// Lets a test make LoopbackResolver fail or answer while it stays installed, since a plain
// function pointer can carry no state. The flag outlives a test, so one that sets it has to clear
// it again.
std::atomic<bool> g_dnsDown{false};

// Stands in for name lookup through CIPhoneSocket::SetResolver. It answers for "web.test" alone,
// so a lookup of another name fails instead of reaching real DNS. On failure the address and
// length are left untouched.
bool LoopbackResolver(const char* name, unsigned char* address, int* length)
{
    if (g_dnsDown || std::strcmp(name, "web.test") != 0)
        return false;
    // inet_pton writes four bytes in network order, so the caller's buffer must hold at least
    // four; the length set next tells it how many are valid.
    inet_pton(AF_INET, "127.0.0.1", address);
    *length = 4;
    return true;
}

} // namespace

// Writes the same settings in three layouts and expects the same values from the getters. Each
// round builds a new component after the file is written, so nothing read in an earlier layout can
// carry over.
TEST_F(WebComponentTest, ConfigurationLinesReadTheSameInEveryLayout)
{
    struct Case {
        const char* name;
        bool crlf;
        const char* blanks;
    };
    const Case cases[] = {{"LF", false, ""}, {"CR LF", true, ""}, {"blanks after the colon", true, "  "}};
    for (const Case& c : cases) {
        fixtures::OnlineConfig config;
        config.crlf = c.crlf;
        config.blanksAfterColon = c.blanks;
        // One URL feeds three getters: the host keeps its port ("svc.example:8080"), the port is
        // also given as the number 8080, and the path starts at the slash after it.
        config.set("QGI", "42").set("MarbexURL", "http://svc.example:8080/a/b.php").set("MqbxPHPVerNo", "2.1");
        // "Other" is a key that no getter here reports. Placed before "GameVer", it shows that an
        // unknown line is passed over and does not end the reading.
        config.set("Other", "x").set("GameVer", "1.0.4");
        bundle.write(config);
        TamblorWebComponent component;
        EXPECT_EQ(component.LoadConfig(), 1) << c.name;
        EXPECT_EQ(component.GetGameID(), 42) << c.name;
        EXPECT_STREQ(component.GetURL(), "http://svc.example:8080/a/b.php") << c.name;
        EXPECT_STREQ(component.GetHost(), "svc.example:8080") << c.name;
        EXPECT_STREQ(component.GetPath(), "/a/b.php") << c.name;
        EXPECT_EQ(component.GetPort(), 8080) << c.name;
        EXPECT_STREQ(component.GetProtocolVersion(), "2.1") << c.name;
        EXPECT_STREQ(component.GetGameVersion(), "1.0.4") << c.name;
    }
}

// Covers what a partial or absent settings file leaves behind: 0 for the game id, null for the
// strings and 80 for the port. The getters are read without calling LoadConfig first, so the
// component has to read the file by itself.
TEST_F(WebComponentTest, ConfigurationStopsAtTheFirstEmptyLineAndMatchesKeysExactly)
{
    fixtures::OnlineConfig config;
    // The key "QGI " has a trailing blank, so it does not count as "QGI" and the id stays 0. The
    // empty pair ends the reading, which is why "MqbxPHPVerNo" before it is found and "GameVer"
    // after it is not.
    config.set("QGI ", "5").set("MqbxPHPVerNo", "2.1").set("", "").set("GameVer", "9");
    bundle.write(config);
    TamblorWebComponent component;
    EXPECT_EQ(component.GetGameID(), 0);
    EXPECT_STREQ(component.GetProtocolVersion(), "2.1");
    EXPECT_EQ(component.GetGameVersion(), nullptr);
    EXPECT_EQ(component.GetPort(), 80);

    // With the file gone LoadConfig returns 0 and there is no URL. Sending is still accepted with
    // 1, and the observer has its "network" event by the end of the next Update, so callers learn
    // of the missing settings through the observer and not from the return value.
    std::remove((bundle.dir() + "/oconf.bar").c_str());
    TamblorWebComponent unconfigured;
    EXPECT_EQ(unconfigured.LoadConfig(), 0);
    EXPECT_EQ(unconfigured.GetURL(), nullptr);
    unconfigured.RegisterObserver(&observer);
    char text[] = "f|99|i|0|u||";
    EXPECT_EQ(unconfigured.SendByGet(text), 1);
    unconfigured.Update();
    EXPECT_EQ(observer.events, std::vector<std::string>{"network"});
}

// Compares the exact bytes the server received with a request built by hand, for GET and POST. The
// request line carries the full URL, not just the path, and the Host header includes the port.
TEST_F(WebComponentTest, RequestsOnTheWireByteForByte)
{
    const std::string url = server.url();
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        const char* text;
        bool post;
        std::string sentText;
    };
    const Case cases[] = {
        {"f|99|i|3|u|7|", false, "f|99|i|3|u|7|"},
        {"f|99|i|3|u|7", false, "f|99|i|3|u|7|"},  // GET adds the final '|'
        {"f|71|i|3|u|7|d|x", true, "f|71|i|3|u|7|d|x"}, // POST never does
    };
    for (const Case& c : cases) {
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        // The server lives for the whole test and its count keeps growing, so each case is judged
        // by the difference.
        const size_t before = server.requestCount();
        if (c.post)
            component.SendByPost(c.text);
        else
            component.SendByGet(c.text);
        // Waiting for the reply is enough to make the recorded request visible: the server stores
        // a request before it answers. The assertion after this one also keeps back() from being
        // called on an empty list.
        ASSERT_TRUE(Finish(component)) << c.text;
        ASSERT_EQ(server.requestCount(), before + 1) << c.text;
        const WebRequest sent = server.requests().back();
        // The version is part of the form, so a POST counts "&v=2.1" in its Content-length as
        // well.
        const std::string form = "b=" + Packed(c.sentText) + "&v=2.1";
        std::string expected;
        if (c.post)
            expected = "POST " + url + " HTTP/1.1\r\nHost: " + host
                       + "\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: "
                       + std::to_string(form.size()) + "\r\n\r\n" + form;
        else
            expected = "GET " + url + "?" + form + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
        EXPECT_EQ(sent.raw, expected) << c.text;
        // Packed uses the same encoder as the component, so the comparison above would not notice
        // an encoding error. This one checks the text as decoded by the server's separate
        // UnpackRequestText.
        EXPECT_EQ(sent.text, c.sentText) << c.text;
    }
}

// Feeds one reply body per case to a new component and compares the whole list of events, so a
// missing report and a surplus one both fail. The number at the end of a success event is the
// length of the payload.
TEST_F(WebComponentTest, RepliesAreParsedIntoOneReportEach)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> events;
    };
    // A reply starting with "g" has 500 added to its number: 3 is reported as 503. For 2147483647
    // the sum would not fit an int, and -1 is reported; the same number after "f" passes
    // unchanged. The payload is everything after the fourth bar, unsplit, so "a|b^c|" arrives as 6
    // characters. An unknown status ends the request with no report at all, while a reply that
    // lacks the expected shape counts as a network error.
    const Case cases[] = {
        {"failure", "f|15|r|e|40", {"failure 15 40"}},
        {"success of the second range", "g|3|r|s|x", {"success 503 [x] 1"}},
        {"second-range number beyond every id", "g|2147483647|r|s|x", {"success -1 [x] 1"}},
        {"first-range number at the largest id", "f|2147483647|r|s|x", {"success 2147483647 [x] 1"}},
        {"success with a payload of fields", "f|99|r|s|a|b^c|", {"success 99 [a|b^c|] 6"}},
        {"unknown status", "f|15|r|x", {}},
        {"error page", "<html><body>500 Internal Server Error</body></html>", {"network"}},
        {"empty reply", "", {"network"}},
        {"third field not r", "f|15|q|s|x", {"network"}},
        {"truncated", "f|15", {"network"}},
        {"failure without a code", "f|15|r|e", {"failure 15 0"}},
        {"oversized token", "f|15|r|s|" + std::string(5000, 'x'), {"success 15 [" + std::string(5000, 'x') + "] 5000"}},
    };
    for (const Case& c : cases) {
        // The reply is chosen by the id of the request, 99 in each case, while the id in the event
        // is the one the reply names. That is why a request for 99 can be reported as 15 or 503.
        server.setReplyBody(99, c.body);
        observer.events.clear();
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        component.SendByGet("f|99|i|3|u|7|");
        ASSERT_TRUE(Finish(component)) << c.name;
        EXPECT_EQ(observer.events, c.events) << c.name;
    }
}

// Sends the same ten-byte body under different framings and expects one identical event. A reader
// that took in the bytes past the declared length would report "x|extra" with length 7 instead of
// "x" with length 1.
TEST_F(WebComponentTest, HowAReplyIsFramedDoesNotChangeWhatIsReported)
{
    const std::string body = "f|99|r|s|x";
    // The declared length has to match the body by hand: "f|99|r|s|x" is ten characters.
    const std::string withLength = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + body;
    // The chunked case splits the body into 4 and 6 bytes, in the middle of a field boundary, and
    // gives the second chunk an extension that must be skipped. The case without a length relies
    // on the server closing the connection after its last write. The split in the last case makes
    // the server pause exactly where the declared body ends.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<size_t> splits;
    } cases[] = {
        {"a length in lower case", "HTTP/1.1 200 OK\r\ncontent-length: 10\r\n\r\n" + body, {}},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nf|99\r\n6;x=1\r\n|r|s|x\r\n0\r\n\r\n", {}},
        {"the close", "HTTP/1.1 200 OK\r\n\r\n" + body, {}},
        // What follows the declared length is no part of the reply, however it comes.
        {"a length, bytes past it in the same read", withLength + "|extra", {}},
        {"a length, bytes past it in a later read", withLength + "|extra", {withLength.size()}},
    };
    for (const auto& c : cases) {
        WebReply reply;
        // These bytes go out verbatim, status line and headers included, unlike setReplyBody,
        // which builds the headers itself.
        reply.bytes = c.bytes;
        reply.splits = c.splits;
        server.setReply(99, reply);
        observer.events.clear();
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        component.SendByGet("f|99|i|3|u|7|");
        ASSERT_TRUE(Finish(component)) << c.what;
        EXPECT_EQ(observer.events, std::vector<std::string>{"success 99 [x] 1"}) << c.what;
    }
}

// Pins the limit to the millisecond on the virtual clock: 18000 elapsed is still pending, 18001 is
// a time-out. The result must be reported once and leave no request behind.
TEST_F(WebComponentTest, ATimeOutIsReportedOnceAfter18000Milliseconds)
{
    struct Case {
        const char* name;
        uint32_t start;
    };
    // The second start puts the clock's wrap inside the request.
    const Case cases[] = {{"plain", 1000000}, {"across the wrap", 0xFFFFFFFFu - 100}};
    // In the second case the clock goes from 0xFFFFFFFF - 100 to 899 after the first 1000 ms.
    // Elapsed time therefore has to come from an unsigned difference; comparing the clock with a
    // precomputed deadline would go wrong here.
    for (const Case& c : cases) {
        clock.set(c.start);
        WebReply hold;
        // A held request is recorded but gets no answer and its connection stays open, so the
        // clock is the only thing that can end it.
        hold.hold = true;
        server.setReply(99, hold);
        observer.events.clear();
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        const size_t before = server.requestCount();
        component.SendByGet("f|99|i|3|u|7|");
        // The clock stands still while the request travels, so the elapsed time below counts from
        // the start value however long this takes in real time.
        ASSERT_TRUE(WaitForRequests(component, before + 1)) << c.name;
        // An Update part of the way through must not restart the count; if it did, the time-out
        // would not come at 18001 ms.
        clock.advance(1000);
        component.Update();
        clock.advance(17000);
        component.Update();
        EXPECT_TRUE(observer.events.empty()) << c.name;
        EXPECT_TRUE(component.IsRequestPending()) << c.name;
        clock.advance(1);
        component.Update();
        EXPECT_EQ(observer.events, std::vector<std::string>{"timeout 99"}) << c.name;
        // Once the time-out is reported the component has no current request, which the id -1
        // shows.
        EXPECT_EQ(component.GetRequestID(), -1);
        component.Update();
        EXPECT_EQ(observer.events.size(), 1u) << c.name;
    }
}

// Cancels a request that one Update has already set going. Neither Cancel itself nor the frames
// after it may call the observer, even though the server would answer this request.
TEST_F(WebComponentTest, CancelThenUpdateReportsNothing)
{
    TamblorWebComponent component;
    component.RegisterObserver(&observer);
    component.SendByGet("f|99|i|3|u|7|");
    component.Update();
    component.Cancel();
    for (int i = 0; i < 20; ++i)
        component.Update();
    EXPECT_TRUE(observer.events.empty());
    EXPECT_FALSE(component.IsRequestPending());
}

// The observer sends again while the component is still inside its own success report. The
// component must be ready for a new request by then and must not wipe it when the callback
// returns.
TEST_F(WebComponentTest, ARequestSentFromInsideASuccessReportIsDriven)
{
    TamblorWebComponent component;
    component.RegisterObserver(&observer);
    bool resent = false;
    observer.onSuccess = [&](int id, char*, int) {
        // Without this flag the success of request 98 would send yet another request, and so on
        // for as long as frames run.
        if (!resent) {
            resent = true;
            component.SendByGet("f|98|i|3|u|7|");
        }
    };
    component.SendByGet("f|99|i|3|u|7|");
    // Waits for two events and not for an idle component, so the pump succeeds only if the second
    // request was really driven to its own report.
    ASSERT_TRUE(Pump([&] { component.Update(); }, [&] { return observer.events.size() == 2; }));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"success 99 [] 0", "success 98 [] 0"}));
}

// Uses one component for both requests, so the failed lookup must leave nothing behind that spoils
// the next one. A network error is reported without a request id.
TEST_F(WebComponentTest, AFailedLookupIsANetworkErrorAndTheNextRequestRecovers)
{
    // The resolver is static and so shared by all sockets; it is taken out again below, before
    // later tests look up names.
    CIPhoneSocket::SetResolver(&LoopbackResolver);
    // The address is given by name here because the fixture's numeric one would not depend on the
    // resolver's answer.
    writeConfig("http://web.test:" + std::to_string(server.port()) + "/svc/api.php");
    TamblorWebComponent component;
    component.RegisterObserver(&observer);
    g_dnsDown = true;
    component.SendByGet("f|99|i|3|u|7|");
    ASSERT_TRUE(Finish(component));
    g_dnsDown = false;
    component.SendByGet("f|99|i|3|u|7|");
    ASSERT_TRUE(Finish(component));
    CIPhoneSocket::SetResolver(nullptr);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"network", "success 99 [] 0"}));
}

TEST_F(WebComponentTest, ARequestTooLongForItsBufferIsRefusedUnsent)
{
    TamblorWebComponent component;
    component.RegisterObserver(&observer);
    // The text has 15 + 800 + 1 = 816 characters. Packed at six bits a symbol it grows to 1088
    // symbols, before the URL and the headers are added.
    const std::string text = "f|99|i|3|u|7|n|" + std::string(800, 'n') + "|";
    // A refusal is reported from inside the call, with no Update in between: the return value is 0
    // and the observer gets the request's own id with the code -100.
    EXPECT_EQ(component.SendByGet(text.c_str()), 0);
    EXPECT_EQ(observer.events, std::vector<std::string>{"failure 99 -100"});
    EXPECT_FALSE(component.IsRequestPending());
    // The same text goes as a form body, which has no such limit.
    EXPECT_EQ(component.SendByPost(text.c_str()), 1);
    ASSERT_TRUE(Finish(component));
    EXPECT_EQ(LastText(), text);
}

// Checks that an http URL is not enough to get plain HTTP. Unless "WebRequireTLS" is "0", the
// request ends as a network error and the server sees nothing.
TEST_F(WebComponentTest, PlainHttpIsUsedOnlyWhenTheSettingsNameIt)
{
    const struct {
        const char* what;
        const char* requireTLS; // null: not set
        std::vector<std::string> events;
        size_t requests;
    } cases[] = {
        {"by default", nullptr, {"network"}, 0},
        {"TLS required", "1", {"network"}, 0},
        {"plain HTTP named", "0", {"success 99 [] 0"}, 1},
    };
    for (const auto& c : cases) {
        // Builds its own settings, since the fixture's writeConfig names plain HTTP and would hide
        // the default.
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", server.url()).set("MqbxPHPVerNo", "2.1");
        if (c.requireTLS)
            config.set("WebRequireTLS", c.requireTLS);
        bundle.write(config);
        observer.events.clear();
        const size_t before = server.requestCount();
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        // False in every case, also when TLS is required: IsSecure follows the http URL here and
        // does not tell whether sending is allowed.
        EXPECT_FALSE(component.IsSecure()) << c.what;
        component.SendByGet("f|99|i|3|u|7|");
        ASSERT_TRUE(Finish(component)) << c.what;
        EXPECT_EQ(observer.events, c.events) << c.what;
        EXPECT_EQ(server.requestCount() - before, c.requests) << c.what << ": nothing sent in plain text";
    }
}

// The web service over TLS: a server whose certificate the CA file named by
// the settings vouches for, reached by its address or by its name.
class WebOverTlsTest : public WebFixture {
protected:
    // Leaves "WebRequireTLS" unset, so these tests run under the default that refuses plain HTTP.
    // The CA file's path is stored as given and need not exist.
    void writeTlsConfig(const std::string& url, const std::string& caFile)
    {
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", url).set("MqbxPHPVerNo", "2.1").set("WebCAFile", caFile);
        bundle.write(config);
    }
    // Runs one request on a new component and returns its events. The settings must be written
    // before the call. It uses EXPECT throughout because gtest's ASSERT macros need a function
    // that returns void.
    std::vector<std::string> RunOneRequest()
    {
        observer.events.clear();
        TamblorWebComponent component;
        component.RegisterObserver(&observer);
        EXPECT_TRUE(component.IsSecure());
        component.SendByGet("f|99|i|3|u|7|p|secret|");
        EXPECT_TRUE(Finish(component));
        return observer.events;
    }
};

// Reaches the same server by address and by name, both of which the certificate lists. Inside the
// TLS stream the request line still carries the full https URL.
TEST_F(WebOverTlsTest, TheRequestGoesOverTlsWithTheSameBytes)
{
    TestCertificate certificate("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(certificate.made()) << "openssl could not make the certificate";
    WebTestServer secure(&certificate);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const std::string url = "https://" + std::string(host) + ":" + std::to_string(secure.port()) + "/svc/api.php";
        // The certificate is self-signed, so the same file serves as the server's certificate and
        // as the CA that vouches for it.
        writeTlsConfig(url, certificate.certificate());
        EXPECT_EQ(RunOneRequest(), std::vector<std::string>{"success 99 [] 0"}) << host;
        const auto requests = secure.requests();
        ASSERT_FALSE(requests.empty()) << host;
        EXPECT_EQ(requests.back().raw, "GET " + url + "?b=" + Packed("f|99|i|3|u|7|p|secret|")
                                           + "&v=2.1 HTTP/1.1\r\nHost: " + host + ":" + std::to_string(secure.port())
                                           + "\r\n\r\n")
            << host;
    }
    EXPECT_EQ(secure.failedHandshakes(), 0u);
}

TEST_F(WebOverTlsTest, AServerTheCAFileDoesNotVouchForIsRefused)
{
    TestCertificate served("DNS:localhost,IP:127.0.0.1");
    TestCertificate other("DNS:localhost,IP:127.0.0.1");
    TestCertificate elsewhere("DNS:other.example");
    ASSERT_TRUE(served.made() && other.made() && elsewhere.made()) << "openssl could not make the certificates";
    const struct {
        const char* what;
        // Held by reference because the destructor of a TestCertificate deletes the files the
        // server has to load.
        const TestCertificate& shown;
        std::string caFile;
    } cases[] = {
        {"untrusted certificate", served, other.certificate()},
        {"certificate for another host name", elsewhere, elsewhere.certificate()},
        {"no CA file", served, "/nonexistent/ca.pem"},
    };
    for (const auto& c : cases) {
        WebTestServer secure(&c.shown);
        writeTlsConfig(secure.url(), c.caFile);
        EXPECT_EQ(RunOneRequest(), std::vector<std::string>{"network"}) << c.what;
        // The event alone would not show whether data went out before the failure; the server's
        // count does.
        EXPECT_EQ(secure.requestCount(), 0u) << c.what << ": the request never left";
    }
}

// Uploads to a peer that reads little or nothing, over plain HTTP and TLS. The upload must end by
// the virtual clock's time-out, and no single frame may block meanwhile.
TEST_F(WebOverTlsTest, AServerThatStopsReadingDuringAPostHoldsNoFrame)
{
    TestCertificate certificate("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(certificate.made()) << "openssl could not make the certificate";
    const struct {
        const char* what;
        bool tls;
        // Bytes the peer reads about every 20 ms of real time; 0 makes it read none of the
        // request.
        size_t trickle;
    } cases[] = {
        {"plain HTTP, reads nothing", false, 0},
        {"plain HTTP, reads a trickle", false, 512},
        {"TLS, reads nothing", true, 0},
        {"TLS, reads a trickle", true, 512},
    };
    // A photo upload far larger than what the server's side takes in.
    const std::string photo = "\"" + std::string(150000, 'Q');
    for (const auto& c : cases) {
        StallingWebPeer peer(c.tls ? &certificate : nullptr, c.trickle);
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", peer.url()).set("MqbxPHPVerNo", "2.1");
        config.set("WebRequireTLS", c.tls ? "1" : "0").set("WebCAFile", certificate.certificate());
        bundle.write(config);
        observer.events.clear();
        TamblorUser user;
        user.RegisterObserver(&observer);
        double longest = 0;
        // Times each Update with the real clock, because the virtual one stands still during a
        // frame and would not show a blocking call.
        auto frame = [&] {
            const auto start = std::chrono::steady_clock::now();
            user.Update();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        ASSERT_EQ(user.sendUploadUserPhoto(photo.c_str()), 1) << c.what;
        // Frames on a still clock until the request begins to arrive, then
        // a tenth of a second a frame until the time-out.
        ASSERT_TRUE(Pump(frame, [&] { return peer.bytesArrived() > 0 || !observer.events.empty(); })) << c.what;
        // 200 frames of 100 ms give 20,000 ms of virtual time, enough to pass the limit of 18,000.
        // The loop ends early once a report comes, and its bound keeps a missing time-out from
        // hanging the test.
        for (int i = 0; i < 200 && observer.events.empty(); ++i) {
            frame();
            clock.advance(100);
        }
        // For TLS this means the handshake was completed, so the stall hit the request itself and
        // not the connection set-up.
        EXPECT_TRUE(peer.connected()) << c.what;
        EXPECT_LT(peer.bytesArrived(), photo.size()) << c.what << ": the request was never sent whole";
        EXPECT_EQ(observer.events, std::vector<std::string>{"timeout 71"}) << c.what;
        // Generous: a frame that polls takes well under a millisecond; one
        // that waits on the server takes seconds.
        EXPECT_LT(longest, 1.0) << c.what;
    }
}

// Checks the cap from the component's side: the largest real photo passes, while one whose data
// alone is as long as the cap is refused with code -100 and leaves the server's count unchanged.
TEST_F(WebComponentTest, AFormBodyPastItsCapIsRefusedUnsent)
{
    // The largest photo the game posts: a 64 x 64 picture as PNG stored
    // without compression (16,516 bytes), in Base64.
    const size_t largestPhoto = (16516 + 2) / 3 * 4;
    const struct {
        const char* what;
        size_t length;
        std::vector<std::string> events;
        size_t sent;
    } cases[] = {
        {"the largest photo", largestPhoto, {"success 71 [] 0"}, 1},
        {"a body past the cap", size_t(TamblorHttp::kMaxPostBodyLength), {"failure 71 -100"}, 0},
    };
    for (const auto& c : cases) {
        observer.events.clear();
        const size_t before = server.requestCount();
        TamblorUser user;
        user.RegisterObserver(&observer);
        user.sendUploadUserPhoto(("\"" + std::string(c.length, 'Q')).c_str());
        ASSERT_TRUE(Finish(user)) << c.what;
        EXPECT_EQ(observer.events, c.events) << c.what;
        EXPECT_EQ(server.requestCount() - before, c.sent) << c.what;
    }
}

// Drives TamblorHttp directly, without a component or the fixture, so it has to start and clear up
// the sockets itself.
TEST(TamblorHttp, AFormBodyIsSentUpToItsCapAndNoFurther)
{
    WebTestServer server;
    CIPhoneSocket::Startup();
    TamblorHttp http("127.0.0.1", "2.1", "/svc/api.php", server.port());
    const std::string url = server.url();
    // The body sent is the one given with "&v=2.1" after it.
    const std::string longest = "b=" + std::string(size_t(TamblorHttp::kMaxPostBodyLength) - 8, 'Q');
    // The prefix "b=" takes 2 characters and "&v=2.1" takes 6, so the longest form plus its
    // version is exactly the cap. One more "Q" is a byte too many, and the refusal must leave the
    // object idle and usable for the next send.
    EXPECT_FALSE(http.sendByPost(url.c_str(), (longest + "Q").c_str()));
    EXPECT_FALSE(http.IsInProgress());
    ASSERT_TRUE(http.sendByPost(url.c_str(), longest.c_str()));
    ASSERT_TRUE(Pump([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].raw.find("Content-length: " + std::to_string(TamblorHttp::kMaxPostBodyLength) + "\r\n"),
              std::string::npos);
    // Measures what follows the blank line, whose four characters are subtracted, so the body
    // really received must match the length declared in the header.
    EXPECT_EQ(requests[0].raw.size() - requests[0].raw.find("\r\n\r\n") - 4, size_t(TamblorHttp::kMaxPostBodyLength));
    CIPhoneSocket::Clearup();
}

// Reuses one object for a POST and then a GET. The constructor gets the host without a port, yet
// the Host header must show the port, which the URL supplies.
TEST(TamblorHttp, AGetAfterAPostSendsTheGetAndTheHostComesFromTheUrl)
{
    WebTestServer server;
    CIPhoneSocket::Startup();
    TamblorHttp http("127.0.0.1", "2.1", "/a/b/c.php", server.port());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/a/b/c.php";
    ASSERT_TRUE(http.sendByPost(url.c_str(), "b=AB"));
    ASSERT_TRUE(Pump([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); }));
    ASSERT_TRUE(http.sendByGet(url.c_str(), "b=CD"));
    // Starting a new request drops the POST's response at once, so a caller cannot mistake the old
    // reply for the new one.
    EXPECT_EQ(http.GetResponse(), nullptr);
    ASSERT_TRUE(Pump([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); }));
    ASSERT_NE(http.GetResponse(), nullptr);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // An exact comparison, so a content header or a body left over from the POST would show up.
    EXPECT_EQ(requests[1].raw, "GET " + url + "?b=CD&v=2.1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
    // "b=AB&v=2.1" is ten characters.
    EXPECT_NE(requests[0].raw.find("Content-length: 10\r\n"), std::string::npos);
    // A null URL and a query too long for the GET buffer are both refused by returning false.
    EXPECT_FALSE(http.sendByGet(nullptr, "b=CD"));
    EXPECT_FALSE(http.sendByGet(url.c_str(), std::string(1024, 'q').c_str()));
    CIPhoneSocket::Clearup();
}
