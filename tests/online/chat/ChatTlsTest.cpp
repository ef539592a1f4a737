// The chat's TLS against servers of the tests' own: what a login leaves on
// the heap once it is over, however it ended, and a record that TLS refuses
// inside the encrypted stream. The client is the real one, connected over
// loopback; each client runs in a child process.

#include "../OnlineTestSupport.h"
#include "../WebTestServer.h"
#include "ChildProcess.h"
#include "HeapBytes.h"
#include "RawXmppPeer.h"
#include "TamblorChat.h"
#include "XmppStreamWriter.h"

#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace vendrel;
using namespace onlinetest;
namespace xmpp = fixtures::xmpp;

namespace {

// A chat made once its bundle is written (it reads the configuration when
// made), requiring TLS of a server on a loopback port.
class TlsBundle : public TempBundle {
public:
    TlsBundle(int port, const std::string& caFile)
    {
        fixtures::OnlineConfig config;
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
        config.set("ChatRoomDomian", "conference.localhost").set("ChatPort", std::to_string(port));
        config.set("ChatRequireTLS", "1").set("ChatCAFile", caFile);
        write(config);
    }
};

class TlsChat : private TlsBundle, public TamblorChat {
public:
    TlsChat(const RawXmppPeer& peer, const std::string& caFile) : TlsBundle(peer.port(), caFile)
    {
        m_observer = m_roomObserver = &observer;
    }

    /// Logs in and runs frames until the login connected or the stream
    /// ended (or `seconds` passed); then logs out. What was reported.
    std::string LogInAndOut(double seconds)
    {
        std::string seen;
        if (Login("alice", "alice-pw") == 0)
            seen = "no login";
        else {
            Pump([&] { Update(); }, [&] { return observer.has("connected") || observer.has("disconnect"); },
                 seconds);
            for (const std::string& event : observer.events)
                seen += (seen.empty() ? "" : "; ") + event;
        }
        Logout();
        observer.events.clear();
        return seen;
    }

    RecordingObserver observer;
};

// The same server taking the handshake with `certificate`.
RawXmppPlan PlanToTakeTls(const TestCertificate& certificate)
{
    RawXmppPlan plan = PlanToStartTls();
    plan.tlsKey = certificate.key();
    plan.tlsCertificate = certificate.certificate();
    return plan;
}

// A server that logs the client in over TLS with DIGEST-MD5.
RawXmppPlan PlanToLogInOverTls(const TestCertificate& certificate)
{
    RawXmppPlan plan = PlanToTakeTls(certificate);
    xmpp::Features offer;
    offer.mechanisms = {"DIGEST-MD5"};
    xmpp::Features bound;
    bound.bind = true;
    plan.script.then("<stream:stream", xmpp::streamOpening("s2") + xmpp::features(offer))
        .then("<auth", xmpp::digestChallenge())
        .then("<response", xmpp::saslSuccess())
        .then("<stream:stream", xmpp::streamOpening("s3") + xmpp::features(bound))
        .then("urn:ietf:params:xml:ns:xmpp-bind", xmpp::bindResult("$ID", "alice@localhost/TamblorChat"))
        .then("roster:delimiter", xmpp::rosterDelimiterResult("$ID"))
        .then("jabber:iq:roster", xmpp::rosterResult("$ID"))
        .then("<presence", "");
    return plan;
}

const std::string kTlsFailedReport = "disconnect " + std::to_string(gloox::ConnTlsFailed);

// What the chat reports of a stream that `plan` serves, then of a next
// login of the same chat to a sound server: whatever ended the first, the
// chat must be ready for the next.
std::string LogInThenAgainToASoundServer(RawXmppPlan plan, const TestCertificate& served)
{
    RawXmppPeer peer(std::move(plan));
    TlsChat chat(peer, served.certificate());
    std::string seen = chat.LogInAndOut(20.0);
    RawXmppPeer sound(PlanToLogInOverTls(served));
    {
        TlsBundle elsewhere(sound.port(), served.certificate());
        chat.LoadConfig();
    }
    return seen + "; next login " + chat.LogInAndOut(20.0);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ChatTls, LoginsKeepNothingOnTheHeapPastTheFirst)
{
    // Fifty logins in a row, one after another of: a handshake answered
    // with bytes that are no TLS, one answered with a fatal alert, a server
    // that closes right after its go-ahead for TLS, and a sound login over
    // TLS. Each is logged out and its server gone before the heap is read.
    // The client trusts the served certificate among many others, as it
    // trusts the system's list by default, so that a login that kept what
    // it read of them would show.
    TestCertificate served("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(served.made()) << "openssl could not make the certificate";
    std::vector<std::unique_ptr<TestCertificate>> others;
    std::string trusted = ReadFile(served.certificate());
    for (int other = 0; other < 32; ++other) {
        others.push_back(std::make_unique<TestCertificate>("DNS:other" + std::to_string(other) + ".example"));
        ASSERT_TRUE(others.back()->made()) << "openssl could not make the certificates";
        trusted += ReadFile(others.back()->certificate());
    }
    const std::string trustedFile = served.certificate() + ".trusted"; // removed with the certificate's folder
    ASSERT_TRUE(fixtures::writeFileBytes(trustedFile, trusted));
    const std::string clientHello("\x16\x03", 2);
    const struct {
        const char* what;
        std::string answer; // to the client's hello; none: the server takes the handshake
        double closeAfterSeconds;
        std::string outcome;
    } kinds[] = {
        {"a broken handshake", "<stream:features/>garbage garbage garbage\r\n", 8.0, kTlsFailedReport},
        {"a fatal alert", std::string("\x15\x03\x03\x00\x02\x02\x28", 7), 8.0, kTlsFailedReport},
        {"a close after the go-ahead", "", 0.0, "disconnect " + std::to_string(gloox::ConnStreamClosed)},
        {"a sound login", "", 8.0, "connected"},
    };
    const std::string outcome = inChildProcess([&] {
        size_t afterFirst = 0;
        for (int login = 0; login < 50; ++login) {
            const auto& kind = kinds[login % 4];
            RawXmppPlan plan = login % 4 == 3 ? PlanToLogInOverTls(served) : PlanToStartTls();
            if (!kind.answer.empty())
                plan.script.then(clientHello, kind.answer);
            plan.closeAfterSeconds = kind.closeAfterSeconds;
            std::string seen;
            {
                RawXmppPeer peer(std::move(plan));
                TlsChat chat(peer, trustedFile);
                seen = chat.LogInAndOut(20.0);
            }
            if (seen != kind.outcome)
                return std::string(kind.what) + ": " + seen;
            if (login == 0)
                afterFirst = liveHeapBytes();
        }
        const size_t kept = liveHeapBytes() - std::min(liveHeapBytes(), afterFirst);
        return kept <= (size_t(1) << 20) ? std::string("within 1 MB")
                                         : "kept " + std::to_string(kept / 1024) + " KB past the first";
    });
    EXPECT_EQ(outcome, "within 1 MB");
}

TEST(ChatTls, ARecordThatTlsRefusesEndsTheStreamAtOnce)
{
    // Right after the handshake, before the client's stream is answered,
    // someone on the path writes into the encrypted stream: a record that
    // does not decrypt, an alert in clear, a record longer than TLS allows,
    // a stanza in clear. The server then holds the stream open for a
    // minute: the stream ends with "TLS failed" long before, and the next
    // login of the same chat goes through.
    TestCertificate served("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(served.made()) << "openssl could not make the certificate";
    const struct {
        const char* what;
        std::string inClear;
    } cases[] = {
        {"a record that does not decrypt", std::string("\x17\x03\x03\x00\x05garbage", 12)},
        {"an alert in clear", std::string("\x15\x03\x03\x00\x02\x02\x28", 7)},
        {"a record longer than TLS allows", std::string("\x17\x03\x03\xff\xff", 5) + std::string(64, 'x')},
        {"a stanza in clear", "<message from='bob@localhost/home' type='chat'><body>hi</body></message>"},
    };
    for (const auto& c : cases) {
        const std::string outcome = inChildProcess([&] {
            RawXmppPlan plan = PlanToTakeTls(served);
            plan.inClearAfterHandshake = c.inClear;
            plan.closeAfterSeconds = 60.0;
            return LogInThenAgainToASoundServer(std::move(plan), served);
        });
        EXPECT_EQ(outcome, kTlsFailedReport + "; next login connected") << c.what;
    }
}

TEST(ChatTls, OnlyTls12WithForwardSecrecyIsSpoken)
{
    // Servers that take the handshake with a trusted certificate, each
    // speaking only what the row names. The stream carries the password:
    // a version before TLS 1.2, or a key exchange whose secrets a leak of
    // the server's key would reveal, ends it with "TLS failed".
    TestCertificate ec("DNS:localhost,IP:127.0.0.1");
    TestCertificate rsa("DNS:localhost,IP:127.0.0.1", TestCertificate::Key::Rsa);
    ASSERT_TRUE(ec.made() && rsa.made()) << "openssl could not make the certificates";
    const struct {
        const char* what;
        const TestCertificate& certificate;
        std::string priority;
        std::string outcome;
    } cases[] = {
        {"TLS 1.0 only", ec, "NORMAL:-VERS-ALL:+VERS-TLS1.0", kTlsFailedReport},
        {"TLS 1.1 only", ec, "NORMAL:-VERS-ALL:+VERS-TLS1.1", kTlsFailedReport},
        {"RSA key exchange only", rsa, "NORMAL:-VERS-ALL:+VERS-TLS1.2:-KX-ALL:+RSA", kTlsFailedReport},
        {"TLS 1.2, elliptic-curve key", ec, "NORMAL:-VERS-ALL:+VERS-TLS1.2", "connected"},
        {"TLS 1.2, RSA key, ephemeral key exchange", rsa, "NORMAL:-VERS-ALL:+VERS-TLS1.2", "connected"},
    };
    for (const auto& c : cases) {
        const std::string outcome = inChildProcess([&] {
            RawXmppPlan plan = PlanToLogInOverTls(c.certificate);
            plan.tlsPriority = c.priority;
            RawXmppPeer peer(std::move(plan));
            TlsChat chat(peer, c.certificate.certificate());
            return chat.LogInAndOut(20.0);
        });
        EXPECT_EQ(outcome, c.outcome) << c.what;
    }
}

TEST(ChatTls, AServerThatClosesTlsEndsTheStreamAtOnce)
{
    // Right after the handshake the server ends TLS (close_notify), and
    // holds the connection open for a minute: nothing more can come
    // through the stream, which ends as closed long before; the next login
    // of the same chat goes through.
    TestCertificate served("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(served.made()) << "openssl could not make the certificate";
    const std::string outcome = inChildProcess([&] {
        RawXmppPlan plan = PlanToTakeTls(served);
        plan.tlsCloseAfterHandshake = true;
        plan.closeAfterSeconds = 60.0;
        return LogInThenAgainToASoundServer(std::move(plan), served);
    });
    EXPECT_EQ(outcome, "disconnect " + std::to_string(gloox::ConnStreamClosed) + "; next login connected");
}
