// The chat client against chat servers of the tests' own acting in bad
// faith: one that writes stanzas before the stream is encrypted and logged
// in, one that stops reading, one that sends an element without end or one
// nested too deep, and pushes into the roster from other accounts. The
// client is the real one, connected over loopback; every frame's Update
// must stay short meanwhile.

#include "../OnlineTestSupport.h"
#include "ChildProcess.h"
#include "HeapBytes.h"
#include "RawXmppPeer.h"
#include "TamblorChat.h"
#include "TamblorChatClient.h"
#include "../WebTestServer.h"
#include "XmppStreamWriter.h"

#include <gtest/gtest.h>

#include <gloox/connectiondatahandler.h>
#include <gloox/connectiontcpbase.h>
#include <gloox/logsink.h>
#include <gloox/rostermanager.h>
#include <gloox/tlsbase.h>
#include <gloox/tlshandler.h>

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>


using namespace vendrel;
using namespace onlinetest;
namespace xmpp = fixtures::xmpp;

namespace {

const char kAlice[] = "alice@localhost/TamblorChat";

// Longest a frame may take: a client that waited on its server would wait
// until the server gives up (RawXmppPlan::closeAfterSeconds) or for ever; a
// sanitizer build on a few loaded cores may take a good part of a second
// for a frame that does not wait.
constexpr double kLongestFrame = 2.0;

// A chat made once its bundle is written (it reads the configuration when
// made), sending the chat to a loopback port.
class PeerBundle : public TempBundle {
public:
    PeerBundle(int port, bool requireTLS, const std::string& caFile = "")
    {
        fixtures::OnlineConfig config;
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
        config.set("ChatRoomDomian", "conference.localhost").set("ChatPort", std::to_string(port));
        config.set("ChatRequireTLS", requireTLS ? "1" : "0");
        if (!caFile.empty())
            config.set("ChatCAFile", caFile);
        write(config);
    }
};

class PeerChat : private PeerBundle, public TamblorChat {
public:
    PeerChat(const RawXmppPeer& peer, bool requireTLS, const std::string& caFile = "")
        : PeerBundle(peer.port(), requireTLS, caFile)
    {
        m_observer = m_roomObserver = &observer;
    }

    /// Runs frames until `done` holds (or a generous deadline passes),
    /// keeping the longest Update; true when done.
    template <typename Done> bool Run(Done done, double seconds = 30.0)
    {
        return Pump(
            [&] {
                const auto start = std::chrono::steady_clock::now();
                Update();
                longestUpdate = std::max(longestUpdate, std::chrono::duration<double>(
                                                            std::chrono::steady_clock::now() - start)
                                                            .count());
                heapGrowth = std::max(heapGrowth, liveHeapBytes() - std::min(liveHeapBytes(), heapBase));
            },
            done, seconds);
    }
    /// Counts the heap's growth from now on.
    void WatchHeap()
    {
        heapBase = liveHeapBytes();
        heapGrowth = 0;
    }
    /// The client's socket (-1 while not connected).
    int Socket() const
    {
        auto* connection = dynamic_cast<gloox::ConnectionTCPBase*>(GetClient()->connectionImpl());
        return connection ? connection->socket() : -1;
    }
    bool Disconnected() const { return observer.has("disconnect"); }

    RecordingObserver observer;
    double longestUpdate = 0;
    size_t heapBase = 0;
    size_t heapGrowth = 0;
};

// What a screen would show of a stanza: anything but the connection's own news.
std::vector<std::string> Shown(const RecordingObserver& observer)
{
    std::vector<std::string> shown;
    for (const std::string& event : observer.events)
        if (event != "connected" && event.compare(0, 10, "disconnect") != 0)
            shown.push_back(event);
    return shown;
}

// An invitation, a message, a presence of a contact, a roster push naming
// him and a request the library would answer by itself.
std::string StanzasFromBob()
{
    xmpp::Invitation invitation;
    invitation.room = "party@conference.localhost";
    invitation.inviter = "bob@localhost/home";
    invitation.reason = "come";
    invitation.inviterName = "Bob";
    return xmpp::rosterPush("", "push1", {"bob@localhost", "Bob", "both", {"Friends"}})
           + xmpp::invitation(invitation, kAlice) + xmpp::chatMessage("bob@localhost/home", kAlice, "hi")
           + xmpp::presence("bob@localhost/home", kAlice) + xmpp::discoInfoRequest("bob@localhost/home", kAlice, "d1");
}

const std::vector<std::string> kShownFromBob = {
    "invitation party@conference.localhost bob@localhost/home [come] [] [Bob]",
    "session bob@localhost",
    "message bob@localhost hi",
    "presence bob@localhost Bob Friends 1",
};

// The client's answer to the discovery request.
bool AnsweredDisco(const std::string& clientBytes)
{
    return clientBytes.find("id='d1'") != std::string::npos;
}

} // namespace

TEST(ChatHostilePeer, StanzasWrittenBeforeTheStreamIsEncryptedReachNothing)
{
    // With TLS required, a server offering STARTTLS writes the stanzas in
    // clear: in the same write as its features, before them so that
    // whatever the client answered would come before its STARTTLS; or
    // after its go-ahead for TLS, with a SASL success of its own making,
    // in the same write, before any TLS. The client asks for TLS and
    // nothing of the stanzas is read.
    const std::string proceed = "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>";
    const struct {
        const char* what;
        bool withFeatures;
        std::string afterStarttls;
    } cases[] = {
        {"with the features", true, ""},
        {"after the go-ahead for TLS", false, proceed + xmpp::saslSuccess() + StanzasFromBob()},
        {"after the go-ahead, on a new stream", false,
         proceed + xmpp::saslSuccess() + xmpp::streamOpening("s2") + StanzasFromBob()},
    };
    xmpp::Features offer;
    offer.starttls = true;
    offer.mechanisms = {"SCRAM-SHA-1"};
    for (const auto& c : cases) {
        RawXmppPlan plan;
        plan.script
            .then("<stream:stream",
                  xmpp::streamOpening("s1") + (c.withFeatures ? StanzasFromBob() : "") + xmpp::features(offer))
            .then("<starttls", c.afterStarttls);
        RawXmppPeer peer(std::move(plan));
        PeerChat chat(peer, true);
        ASSERT_NE(chat.Login("alice", "alice-pw"), 0) << c.what;
        ASSERT_TRUE(chat.Run([&] { return peer.scriptDone(); })) << c.what;
        // A few frames more for anything the client might still do with them.
        for (int frame = 0; frame < 20; ++frame)
            chat.Update();
        EXPECT_EQ(Shown(chat.observer), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(AnsweredDisco(peer.clientBytes())) << c.what;
        EXPECT_EQ(chat.GetClient()->rosterManager()->getRosterItem(gloox::JID("bob@localhost")), nullptr) << c.what;
        chat.Logout();
    }
}

namespace {

// Encryption that passes the bytes through as they are and has its
// handshake done at once with a trusted certificate: a server of the
// tests' own can then speak to a client that requires TLS.
class ClearTls : public gloox::TLSBase {
public:
    explicit ClearTls(gloox::TLSHandler* handler) : gloox::TLSBase(handler, "localhost") {}
    bool init(const std::string&, const std::string&, const gloox::StringList&) override { return true; }
    bool encrypt(const std::string& data) override
    {
        m_handler->handleEncryptedData(this, data);
        return true;
    }
    int decrypt(const std::string& data) override
    {
        m_handler->handleDecryptedData(this, data);
        return int(data.size());
    }
    void cleanup() override { m_secure = false; }
    bool handshake() override
    {
        m_secure = true;
        m_certInfo.status = gloox::CertOk;
        m_handler->handleHandshakeResult(this, true, m_certInfo);
        return true;
    }
    void setCACerts(const gloox::StringList&) override {}
    void setClientCert(const std::string&, const std::string&) override {}
};

} // namespace

TEST(ChatHostilePeer, AServerWithOnlyTheLegacyLoginLogsInOverTls)
{
    // Inside the encrypted stream the server offers only the legacy login
    // of iq:auth: its answers to the client's requests come before the
    // client is logged in, and the login goes through.
    const std::string legacyOnly = "<stream:features><auth xmlns='http://jabber.org/features/iq-auth'/></stream:features>";
    xmpp::Features offer;
    offer.starttls = true;
    RawXmppPlan plan;
    plan.script.then("<stream:stream", xmpp::streamOpening("s1") + xmpp::features(offer))
        .then("<starttls", "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")
        .then("<stream:stream", xmpp::streamOpening("s2") + legacyOnly)
        .then("jabber:iq:auth", "<iq type='result' id='$ID'><query xmlns='jabber:iq:auth'><username/><password/>"
                                "<resource/></query></iq>")
        .then("jabber:iq:auth", "<iq type='result' id='$ID'/>")
        .then("roster:delimiter", xmpp::rosterDelimiterResult("$ID"))
        .then("jabber:iq:roster", xmpp::rosterResult("$ID"))
        .then("<presence", "");
    RawXmppPeer peer(std::move(plan));
    PeerChat chat(peer, true);
    ASSERT_NE(chat.Login("alice", "alice-pw"), 0);
    chat.GetClient()->setEncryptionImpl(new ClearTls(chat.GetClient()));
    EXPECT_TRUE(chat.Run([&] { return chat.observer.has("connected") && peer.scriptDone(); }, 20.0));
    EXPECT_FALSE(chat.Disconnected());
    chat.Logout();
}

TEST(ChatHostilePeer, StanzasReachTheScreensOnlyOnceLoggedIn)
{
    // The same stanzas without TLS: written with the first features they
    // reach nothing; written once the client is logged in they all arrive.
    const struct {
        bool beforeLogin;
        std::vector<std::string> shown;
    } cases[] = {
        {true, {}},
        {false, kShownFromBob},
    };
    for (const auto& c : cases) {
        xmpp::Login login;
        (c.beforeLogin ? login.beforeLogin : login.afterLogin) = StanzasFromBob();
        RawXmppPlan plan;
        plan.script = xmpp::loginScript(login);
        RawXmppPeer peer(std::move(plan));
        PeerChat chat(peer, false);
        ASSERT_NE(chat.Login("alice", "alice-pw"), 0);
        ASSERT_TRUE(chat.Run([&] { return chat.observer.has("connected") && peer.scriptDone(); }))
            << c.beforeLogin;
        // Whatever the client wrote before its presence the peer has read
        // by now; an answer after the login comes later.
        const auto enough = [&] {
            return Shown(chat.observer).size() >= c.shown.size()
                   && (c.beforeLogin || AnsweredDisco(peer.clientBytes()));
        };
        ASSERT_TRUE(chat.Run(enough)) << c.beforeLogin;
        for (int frame = 0; frame < 20; ++frame)
            chat.Update();
        EXPECT_EQ(Shown(chat.observer), c.shown) << c.beforeLogin;
        EXPECT_EQ(AnsweredDisco(peer.clientBytes()), !c.beforeLogin) << c.beforeLogin;
        EXPECT_FALSE(chat.Disconnected()) << c.beforeLogin;
        chat.Logout();
    }
}

TEST(ChatHostilePeer, OnlyTheAccountItselfChangesTheRoster)
{
    // Pushes with no sender or from the account's bare address are the
    // server's; one from another user, or from another resource of the
    // account, is refused before the roster sees it, and that user's
    // presence is then no contact's.
    const struct {
        std::string from;
        std::string contact;
        bool obeyed;
    } cases[] = {
        {"", "carol@localhost", true},
        {"alice@localhost", "dave@localhost", true},
        {"Alice@LocalHost", "heidi@localhost", true},
        {"mallory@localhost", "mallory@localhost", false},
        {"mallory@localhost/home", "erin@localhost", false},
        {"alice@localhost/elsewhere", "frank@localhost", false},
        {"localhost", "grace@localhost", false},
    };
    std::string pushes;
    std::string presences;
    int id = 0;
    for (const auto& c : cases) {
        pushes += xmpp::rosterPush(c.from, "p" + std::to_string(++id), {c.contact, "Bob", "both", {"Friends"}});
        presences += xmpp::presence(c.contact + "/home", kAlice);
    }
    xmpp::Login login;
    login.roster = {{"bob@localhost", "Bob", "both", {"Friends"}}};
    login.afterLogin = pushes + presences + xmpp::chatMessage("bob@localhost/home", kAlice, "last");
    RawXmppPlan plan;
    plan.script = xmpp::loginScript(login);
    RawXmppPeer peer(std::move(plan));
    PeerChat chat(peer, false);
    ASSERT_NE(chat.Login("alice", "alice-pw"), 0);
    ASSERT_TRUE(chat.Run([&] { return chat.observer.has("message bob@localhost last"); }));

    gloox::RosterManager& roster = *chat.GetClient()->rosterManager();
    for (const auto& c : cases) {
        EXPECT_EQ(roster.getRosterItem(gloox::JID(c.contact)) != nullptr, c.obeyed) << c.from;
        const std::string shown = "presence " + c.contact + " Bob Friends 1";
        EXPECT_EQ(std::count(chat.observer.events.begin(), chat.observer.events.end(), shown), c.obeyed ? 1 : 0)
            << c.from;
    }
    EXPECT_NE(roster.getRosterItem(gloox::JID("bob@localhost")), nullptr);
    chat.Logout();
}

TEST(ChatHostilePeer, AServerThatStopsReadingIsDisconnectedWithoutHoldingTheFrame)
{
    // Once the client is logged in the server asks it for its features
    // again and again (the library answers each by itself) and reads none
    // of the answers. The frame never waits for the server: the answers
    // are kept up to a bound, and past it the connection is ended as an
    // input/output error.
    xmpp::Login login;
    RawXmppPlan plan;
    plan.script = xmpp::loginScript(login);
    plan.floodUnit = xmpp::discoInfoRequest("localhost", kAlice, "flood");
    plan.floodBytes = size_t(64) << 20;
    plan.receiveBuffer = 4096;
    // Time enough for the client to reach the bound on a slow machine.
    plan.closeAfterSeconds = 30.0;
    RawXmppPeer peer(std::move(plan));
    PeerChat chat(peer, false);
    ASSERT_NE(chat.Login("alice", "alice-pw"), 0);
    ASSERT_TRUE(chat.Run([&] { return chat.observer.has("connected"); }));
    // Small socket buffers on both sides, so that the bound is reached soon.
    const int small = 16384;
    ASSERT_EQ(::setsockopt(chat.Socket(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    chat.longestUpdate = 0;
    ASSERT_TRUE(chat.Run([&] { return chat.Disconnected(); }, 60.0));
    EXPECT_EQ(chat.observer.events.back(), "disconnect " + std::to_string(gloox::ConnIoError));
    EXPECT_LT(chat.longestUpdate, kLongestFrame);
    EXPECT_FALSE(chat.IsLoggedIn());
    chat.Logout();
}

TEST(ChatHostilePeer, AnElementWithoutEndEndsTheStream)
{
    // A server writes an element that never closes: a message body once
    // logged in, or an attribute of its stream's opening. The client keeps
    // at most a bounded part of it and ends the stream past the bound, long
    // before the server is done writing.
    const std::string never(4096, 'a');
    const struct {
        const char* what;
        bool loggedIn;
        std::string opening;
    } cases[] = {
        {"message body", true, "<message type='chat' from='bob@localhost/home' to='alice@localhost/TamblorChat'><body>"},
        {"stream opening", false,
         "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'"
         " from='"},
    };
    for (const auto& c : cases) {
        RawXmppPlan plan;
        if (c.loggedIn)
            plan.script = xmpp::loginScript(xmpp::Login());
        else
            plan.script.then("<stream:stream", "");
        plan.floodOpening = c.opening;
        plan.floodUnit = never;
        plan.floodBytes = size_t(24) << 20;
        plan.closeAfterSeconds = 30.0;
        RawXmppPeer peer(std::move(plan));
        PeerChat chat(peer, false);
        ASSERT_NE(chat.Login("alice", "alice-pw"), 0) << c.what;
        chat.WatchHeap();
        ASSERT_TRUE(chat.Run([&] { return chat.Disconnected(); }, 60.0)) << c.what;
        EXPECT_EQ(chat.observer.events.back(), "disconnect " + std::to_string(gloox::ConnParseError)) << c.what;
        // What the client holds stays near the bound (the parser's text
        // grows by doubling), far below what the server would write.
        EXPECT_LT(chat.heapGrowth, 6 * TamblorChatClient::kMaxOpenElement) << c.what;
        EXPECT_LT(chat.longestUpdate, kLongestFrame) << c.what;
        chat.Logout();
    }
}

namespace {

// Where a server of the tests' own writes a stanza nested deep.
enum class NestedAt {
    AfterLogin,     // once the client is logged in
    BeforeLogin,    // right after the first features, without TLS
    BeforeFeatures, // in clear before the features that offer STARTTLS, with TLS required
    InsideTls,      // first thing in the encrypted stream, before the login
};

// A message from Bob with elements nested below it, down to `levels`
// levels counting the stream's root as one (the message is the second),
// all closed or none; `before` comes right after the message's body.
std::string NestedMessage(size_t levels, bool closed, const std::string& before = "")
{
    std::string stanza =
        "<message type='chat' from='bob@localhost/home' to='alice@localhost/TamblorChat'><body>deep</body>" + before;
    stanza.reserve(stanza.size() + 7 * levels + 16);
    if (!closed) {
        for (size_t level = 3; level <= levels; ++level)
            stanza += "<a>";
        return stanza;
    }
    for (size_t level = 3; level < levels; ++level)
        stanza += "<a>";
    stanza += "<a/>";
    for (size_t level = 3; level < levels; ++level)
        stanza += "</a>";
    return stanza + "</message>";
}

// A message from Bob holding `count` times `unit` after its body.
std::string MessageHolding(const std::string& unit, size_t count)
{
    std::string stanza =
        "<message type='chat' from='bob@localhost/home' to='alice@localhost/TamblorChat'><body>deep</body>";
    stanza.reserve(stanza.size() + unit.size() * count + 16);
    for (size_t i = 0; i < count; ++i)
        stanza += unit;
    return stanza + "</message>";
}

// Logs in until the stream ends, then logs in again on the same chat at the
// sound peer: the reports of the first stream, "; ", then whether the next
// login connected.
std::string EndThenLogInAgain(PeerChat& chat, const RawXmppPeer& sound)
{
    if (chat.Login("alice", "alice-pw") == 0)
        return "no login";
    chat.Run([&] { return chat.Disconnected(); }, 20.0);
    // A few frames more for anything the client might still do.
    for (int frame = 0; frame < 20; ++frame)
        chat.Update();
    std::string seen;
    for (const std::string& event : chat.observer.events)
        seen += event + "; ";
    chat.Logout();
    chat.observer.events.clear();
    {
        PeerBundle elsewhere(sound.port(), false);
        chat.LoadConfig();
    }
    if (chat.Login("alice", "alice-pw") == 0)
        return seen + "no next login";
    chat.Run([&] { return chat.observer.has("connected") || chat.Disconnected(); }, 20.0);
    seen += chat.observer.has("connected") ? "next login connected" : "next login failed";
    chat.Logout();
    return seen;
}

// Writes `nested` where `at` says, to a client in a child process: the
// reports it showed of it and how its stream ended ("open" while it did
// not), after the client is deleted.
std::string ReadNested(const std::string& nested, NestedAt at)
{
    xmpp::Features offer;
    offer.starttls = true;
    offer.mechanisms = {"SCRAM-SHA-1"};
    RawXmppPlan plan;
    xmpp::Login login;
    switch (at) {
    case NestedAt::AfterLogin:
        login.afterLogin = nested;
        plan.script = xmpp::loginScript(login);
        break;
    case NestedAt::BeforeLogin:
        login.beforeLogin = nested;
        plan.script = xmpp::loginScript(login);
        break;
    case NestedAt::BeforeFeatures:
        plan.script.then("<stream:stream", xmpp::streamOpening("s1") + nested + xmpp::features(offer));
        break;
    case NestedAt::InsideTls:
        plan.script.then("<stream:stream", xmpp::streamOpening("s1") + xmpp::features(offer))
            .then("<starttls", "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")
            .then("<stream:stream", xmpp::streamOpening("s2") + nested);
        break;
    }
    const bool requireTLS = at == NestedAt::BeforeFeatures || at == NestedAt::InsideTls;
    return inChildProcess([&] {
        RawXmppPeer peer(std::move(plan));
        PeerChat chat(peer, requireTLS);
        if (chat.Login("alice", "alice-pw") == 0)
            return std::string("no login");
        if (at == NestedAt::InsideTls)
            chat.GetClient()->setEncryptionImpl(new ClearTls(chat.GetClient()));
        const bool afterLogin = at == NestedAt::AfterLogin;
        chat.Run([&] { return chat.Disconnected() || chat.observer.has(afterLogin ? "message" : "connected"); });
        // A few frames more for anything the client might still do with it.
        for (int frame = 0; frame < 20; ++frame)
            chat.Update();
        std::string shown;
        for (const std::string& event : Shown(chat.observer))
            shown += event + "; ";
        if (!afterLogin && chat.observer.has("connected"))
            shown += "connected; ";
        const std::string end = chat.Disconnected() ? chat.observer.events.back() : "open";
        // Deleting the client deletes what its parser holds.
        chat.Logout();
        return shown + end;
    });
}

} // namespace

TEST(ChatHostilePeer, AnElementNestedPastTheBoundEndsTheStreamBeforeItIsBuilt)
{
    // One stanza nested deep, written after the login, before it, in clear
    // before the features of a stream that must be encrypted, and inside the
    // encrypted stream. A stanza of ten levels, or one just at the bound,
    // arrives whole; one level more ends the stream as a parse error,
    // closed or left open, whether or not it would have crashed the client
    // (a thousand levels would not), and the client is then deleted.
    const size_t bound = TamblorChatClient::kMaxDepth;
    const std::string whole = "session bob@localhost; message bob@localhost deep; open";
    const std::string refused = "disconnect " + std::to_string(gloox::ConnParseError);
    const struct {
        NestedAt at;
        size_t levels;
        bool closed;
        std::string outcome;
    } cases[] = {
        {NestedAt::AfterLogin, 10, true, whole},
        {NestedAt::AfterLogin, bound, true, whole},
        {NestedAt::AfterLogin, bound + 1, true, refused},
        {NestedAt::AfterLogin, bound + 1, false, refused},
        {NestedAt::AfterLogin, 1000, true, refused},
        {NestedAt::AfterLogin, 100000, true, refused},
        {NestedAt::AfterLogin, 250000, false, refused},
        {NestedAt::BeforeLogin, 10, true, "connected; open"},
        {NestedAt::BeforeLogin, 1000, true, refused},
        {NestedAt::BeforeLogin, 145000, true, refused},
        {NestedAt::BeforeLogin, 340000, false, refused},
        {NestedAt::BeforeFeatures, 1000, true, refused},
        {NestedAt::BeforeFeatures, 340000, false, refused},
        {NestedAt::InsideTls, 1000, true, refused},
        {NestedAt::InsideTls, 340000, false, refused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNested(NestedMessage(c.levels, c.closed), c.at), c.outcome)
            << c.levels << (c.closed ? " levels closed, at " : " levels open, at ") << int(c.at);
    }
}

TEST(ChatHostilePeer, ElementsNestedPastTheBoundWhereAParserMightLoseCountEndTheStream)
{
    // Past the bound behind what a parser that follows tags loosely reads
    // otherwise: an attribute whose name begins with '=' and a quote (no
    // XML), elements named "stream" among elements of the prefix "stream".
    // Written after the login, before it, in clear before the features of a
    // stream that must be encrypted and inside the encrypted stream, closed
    // or left open, 300 levels deep and far deeper: each ends the stream as
    // a parse error, and deleting the client then deletes what it holds.
    // The same elements named "stream", each closed at once beside the
    // other, are no deeper than the message and arrive whole (up to the
    // bound of an element's bytes).
    const std::string refused = "disconnect " + std::to_string(gloox::ConnParseError);
    const NestedAt places[] = {NestedAt::AfterLogin, NestedAt::BeforeLogin, NestedAt::BeforeFeatures,
                               NestedAt::InsideTls};
    for (const NestedAt at : places) {
        for (const size_t levels : {size_t(300), size_t(120000)}) {
            for (const bool closed : {true, false}) {
                const std::string where = std::to_string(levels) + (closed ? " closed, at " : " open, at ")
                                          + std::to_string(int(at));
                EXPECT_EQ(ReadNested(NestedMessage(levels, closed, "<a ='='='>"), at), refused)
                    << "after an odd name, " << where;
                std::string prefixed = MessageHolding("<stream:a><stream/>", levels);
                prefixed.resize(prefixed.size() - std::string("</message>").size());
                if (closed) {
                    for (size_t level = 0; level < levels; ++level)
                        prefixed += "</stream:a>";
                    prefixed += "</message>";
                }
                EXPECT_EQ(ReadNested(prefixed, at), refused) << "elements named stream, " << where;
            }
        }
    }
    const std::string sideBySide = MessageHolding("<stream:a/><stream/>", 50000);
    EXPECT_EQ(ReadNested(sideBySide, NestedAt::AfterLogin), "session bob@localhost; message bob@localhost deep; open");
    EXPECT_EQ(ReadNested(sideBySide, NestedAt::BeforeLogin), "connected; open");
}

TEST(ChatHostilePeer, MessagesHoldingElementsOfTheStreamsNameAreAllRead)
{
    // Elements of a namespace of their own whose names end in "stream" and
    // whose prefix is the stream's, in one message after another: every
    // message arrives and the stream stays open.
    std::string messages;
    for (int i = 0; i < 300; ++i)
        messages += "<message type='chat' from='bob@localhost/home' to='" + std::string(kAlice) + "'><body>m"
                    + std::to_string(i) + "</body><stream:bytestream xmlns:stream='urn:x'><streamhost jid='p'/>"
                    "</stream:bytestream></message>";
    xmpp::Login login;
    login.afterLogin = messages + xmpp::chatMessage("bob@localhost/home", kAlice, "last");
    RawXmppPlan plan;
    plan.script = xmpp::loginScript(login);
    RawXmppPeer peer(std::move(plan));
    PeerChat chat(peer, false);
    ASSERT_NE(chat.Login("alice", "alice-pw"), 0);
    ASSERT_TRUE(chat.Run([&] { return chat.observer.has("message bob@localhost last") || chat.Disconnected(); }));
    const auto shown = Shown(chat.observer);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& event) { return event.compare(0, 23, "message bob@localhost m") == 0; }),
              300);
    EXPECT_FALSE(chat.Disconnected());
    chat.Logout();
}

TEST(ChatHostilePeer, ABrokenTlsHandshakeEndsTheStreamAndTheNextLoginWorks)
{
    // A server (or anyone on the path before TLS) answers STARTTLS with a
    // go-ahead and then, to the client's hello, bytes that are no TLS, a
    // fatal alert, or the start of a hello of its own and a close. The
    // stream ends with "TLS failed" (the close, with what the connection
    // reports of it), the client is deleted, and a next login of the same
    // chat goes through.
    const std::string clientHello("\x16\x03", 2);
    const std::string tlsFailed = "disconnect " + std::to_string(gloox::ConnTlsFailed);
    const struct {
        const char* what;
        std::string answer;
        double closeAfterSeconds;
        std::string outcome;
    } cases[] = {
        {"bytes that are no TLS", "<stream:features/>garbage garbage garbage\r\n", 8.0, tlsFailed},
        {"a fatal alert", std::string("\x15\x03\x03\x00\x02\x02\x28", 7), 8.0, tlsFailed},
        {"an alert cut short", std::string("\x15\x03\x03\x00\x02\x02", 6), 0.2,
         "disconnect " + std::to_string(gloox::ConnStreamClosed)},
        {"a hello cut short by the close", std::string("\x16\x03\x03\x00\x7a\x02\x00\x00\x76\x03\x03", 11), 0.2,
         "disconnect " + std::to_string(gloox::ConnStreamClosed)},
    };
    for (const auto& c : cases) {
        const std::string outcome = inChildProcess([&] {
            RawXmppPlan plan = PlanToStartTls();
            plan.script.then(clientHello, c.answer);
            plan.closeAfterSeconds = c.closeAfterSeconds;
            RawXmppPeer peer(std::move(plan));
            RawXmppPlan next;
            next.script = xmpp::loginScript(xmpp::Login());
            RawXmppPeer sound(std::move(next));
            PeerChat chat(peer, true);
            return EndThenLogInAgain(chat, sound);
        });
        EXPECT_EQ(outcome, c.outcome + "; next login connected") << c.what;
    }
}

TEST(ChatHostilePeer, ATlsFaultAfterTheHandshakeEndsTheStreamAndTheNextLoginWorks)
{
    // A server that takes the client's handshake for real: with a
    // certificate the client does not trust the stream ends with "TLS
    // failed"; with a trusted one, bytes written in clear into the
    // encrypted stream (by someone on the path) break it, and the stream
    // ends with "TLS failed" too, whatever follows them. Either way a next
    // login of the same chat goes through.
    TestCertificate served("DNS:localhost,IP:127.0.0.1");
    TestCertificate other("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(served.made() && other.made()) << "openssl could not make the certificates";
    const struct {
        const char* what;
        std::string caFile;
        std::string inClear;
        std::string outcome;
        double closeAfterSeconds;
    } cases[] = {
        {"untrusted certificate", other.certificate(), "", "disconnect " + std::to_string(gloox::ConnTlsFailed), 1.0},
        {"bytes in clear inside TLS", served.certificate(), std::string("\x17\x03\x03\x00\x05garbage", 12),
         "disconnect " + std::to_string(gloox::ConnTlsFailed), 1.0},
        {"an alert in clear inside TLS", served.certificate(), std::string("\x15\x03\x03\x00\x02\x02\x28", 7),
         "disconnect " + std::to_string(gloox::ConnTlsFailed), 1.0},
        {"bytes in clear inside TLS, then more than the client keeps", served.certificate(),
         std::string("\x17\x03\x03\x00\x05garbage", 12) +
             std::string(TamblorChatClient::kMaxUndecrypted + 65536, 'x'),
         "disconnect " + std::to_string(gloox::ConnTlsFailed), 60.0},
    };
    for (const auto& c : cases) {
        const std::string outcome = inChildProcess([&] {
            RawXmppPlan plan = PlanToStartTls();
            plan.tlsKey = served.key();
            plan.tlsCertificate = served.certificate();
            plan.inClearAfterHandshake = c.inClear;
            plan.closeAfterSeconds = c.closeAfterSeconds;
            RawXmppPeer peer(std::move(plan));
            RawXmppPlan next;
            next.script = xmpp::loginScript(xmpp::Login());
            RawXmppPeer sound(std::move(next));
            PeerChat chat(peer, true, c.caFile);
            return EndThenLogInAgain(chat, sound);
        });
        EXPECT_EQ(outcome, c.outcome + "; next login connected") << c.what;
    }
}

namespace {

struct DisconnectRecorder : gloox::ConnectionDataHandler {
    std::vector<int> errors;
    void handleReceivedData(const gloox::ConnectionBase*, const std::string&) override {}
    void handleConnect(const gloox::ConnectionBase*) override {}
    void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError error) override
    {
        errors.push_back(int(error));
    }
};

} // namespace

TEST(ChatConnectionWrites, WhatTheSocketCannotTakeIsWrittenOnLaterReceives)
{
    // A peer with little room: the write returns at once, and what did not
    // fit goes out, in order, as the peer reads between receives.
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    const int small = 8192;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    DisconnectRecorder handler;
    gloox::LogSink log;
    TamblorChatConnection connection(&handler, log, "127.0.0.1", 5222);
    connection.setSocket(ends[0]);

    std::string sent;
    for (int i = 0; sent.size() < 300000; ++i)
        sent += "<message id='" + std::to_string(i) + "'/>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(connection.send(sent.substr(0, 100000)));
    EXPECT_TRUE(connection.send(sent.substr(100000)));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kLongestFrame);

    std::string received;
    char buffer[4096];
    for (int frame = 0; frame < 100000 && received.size() < sent.size(); ++frame) {
        const ssize_t got = ::recv(ends[1], buffer, sizeof buffer, 0);
        if (got > 0)
            received.append(buffer, size_t(got));
        connection.recv(0);
    }
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size();
    EXPECT_TRUE(handler.errors.empty());

    // A peer that takes nothing: past the bound the next receive reports the
    // connection lost, and nothing more is written.
    for (size_t kept = 0; kept <= TamblorChatConnection::kMaxUnsent; kept += sent.size())
        connection.send(sent);
    connection.recv(0);
    EXPECT_EQ(handler.errors, std::vector<int>{gloox::ConnIoError});
    EXPECT_FALSE(connection.send("<presence/>"));
    ::close(ends[1]);
}
