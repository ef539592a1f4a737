// The chat layer against a real XMPP server (prosody, started by each test
// on a free loopback port): login over TLS, roster presence, one-to-one
// messages, rooms, invitations with the inviter's name, declines, a second
// login with the same resource, and the keep-alive.

#include "../OnlineTestSupport.h"
#include "ProsodyServer.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"

#include <gloox/logsink.h>
#include <gloox/message.h>
#include <gloox/rostermanager.h>
#include <gloox/tag.h>

#include <gtest/gtest.h>

#include <memory>

using namespace vendrel;
using namespace onlinetest;

namespace {

// Keeps the stanzas a client sends.
struct OutgoingLog : gloox::LogHandler {
    // Kept in the order of logging, so back() on a search result is the latest match.
    std::vector<std::string> stanzas;
    void handleLog(gloox::LogLevel, gloox::LogArea, const std::string& message) override
    {
        // Level and area are not looked at here, because the registration in Start already limits
        // the log to outgoing XML.
        stanzas.push_back(message);
    }
    std::vector<std::string> containing(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const auto& s : stanzas)
            if (s.find(part) != std::string::npos)
                found.push_back(s);
        return found;
    }
};

// Members are destroyed in reverse order, so the observer and the log go before the chat that
// points to them. That is why a user's chat is logged out before the user is dropped.
struct User {
    std::unique_ptr<TamblorChat> chat;
    RecordingObserver observer;
    OutgoingLog outgoing;
};

// Each test gets its own server and any number of clients. Clients advance only while a wait pumps
// them, and their reports collect in each user's observer as lines of text that the tests compare.
class ChatServerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    TempBundle bundle;
    std::unique_ptr<ProsodyServer> server;
    // Held by pointer because each chat keeps the addresses of its user's observer and log, and
    // tests keep references to users; growing the vector must not move them.
    std::vector<std::unique_ptr<User>> users;

    void SetUp() override
    {
        if (ProsodyServer::Missing())
            GTEST_SKIP() << "prosody is not installed (scripts/deps installs it)";
        // Bob is in two of Alice's groups while Alice is in one of Bob's, which lets a test tell
        // one report per group from one per contact. Carol shares no roster with either.
        ProsodyAccount alice{"alice", "alice-pw", {{"bob@localhost", "Bob", {"Friends", "Team"}}}};
        ProsodyAccount bob{"bob", "bob-pw", {{"alice@localhost", "Alice", {"Friends"}}}};
        ProsodyAccount carol{"carol", "carol-pw", {}};
        server = std::make_unique<ProsodyServer>(std::vector<ProsodyAccount>{alice, bob, carol});
        ASSERT_EQ(server->failure(), "");
        // Comes after the server's start, since the port and the certificate are the running
        // server's.
        WriteConfig(server->certificate());
    }
    void TearDown() override
    {
        // Logout drops the connection while the observers still exist, and the server stops only
        // after the clients are gone.
        for (auto& user : users)
            if (user->chat)
                user->chat->Logout();
        users.clear();
        server.reset();
    }

    // The certificate path is a parameter so that a test can name one that the server's
    // certificate does not chain to.
    void WriteConfig(const std::string& caFile)
    {
        fixtures::OnlineConfig config;
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", ProsodyServer::kDomain);
        config.set("ChatRoomDomian", ProsodyServer::kRoomDomain).set("ChatPort", std::to_string(server->port()));
        config.set("ChatCAFile", caFile);
        bundle.write(config);
    }

    /// A client that starts logging in; its outgoing stanzas are recorded.
    User& Start(const char* name, const char* password)
    {
        users.push_back(std::make_unique<User>());
        User& user = *users.back();
        user.chat = std::make_unique<TamblorChat>();
        // Set before Login, so that the first report of the connection is already caught.
        user.chat->m_observer = user.chat->m_roomObserver = &user.observer;
        // The log belongs to the gloox client, so it can be attached only once Login has succeeded
        // in starting and there is a client. If Login returns 0, nothing is recorded for this
        // user.
        if (user.chat->Login(name, password) && user.chat->GetClient())
            user.chat->GetClient()->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaXmlOutgoing,
                                                                     &user.outgoing);
        return user;
    }
    /// Runs every client's frame until `done` holds.
    bool Until(const std::function<bool()>& done, double seconds = 10)
    {
        return Pump(
            [&] {
                // All users get their frame, not only the one waited for, since a message needs
                // both its sender and its receiver to run. Each user in the list must have a chat
                // here.
                for (auto& user : users)
                    user->chat->Update();
            },
            done, seconds);
    }
    bool Has(User& user, const std::string& prefix)
    {
        // The text is matched from the start of a report, so "message " accepts a message from
        // anyone. Returns false when the time runs out.
        return Until([&] { return user.observer.has(prefix); });
    }
    User& Online(const char* name, const char* password)
    {
        User& user = Start(name, password);
        // Waiting for either result makes a refused login end the wait at once instead of using up
        // the whole time. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(Until([&] { return user.observer.has("connected") || user.observer.has("disconnect"); }));
        // "connected" must be the very first report; at() throws if there was none at all.
        EXPECT_EQ(user.observer.events.at(0), "connected") << name;
        return user;
    }
    void Say(User& from, const std::string& to, const std::string& text, gloox::Message::MessageType type)
    {
        // Goes straight through the gloox client, past TamblorChat, so a test can choose the
        // message type and the exact address.
        gloox::Message message(type, gloox::JID(to), text);
        from.chat->GetClient()->send(message);
    }
};

} // namespace

TEST_F(ChatServerTest, LogsInOverTlsAndSeesTheRosterPresencePerGroup)
{
    User& alice = Online("Alice", "alice-pw");
    // The name was given as "Alice" and comes out in lower case, with the resource that the other
    // tests address.
    EXPECT_EQ(alice.chat->GetAddress(), "alice@localhost/TamblorChat");
    // Logged in, the password is gone from the connection; a second login
    // needs a Logout first.
    EXPECT_TRUE(alice.chat->GetClient()->password().empty());
    // Returns 0 while the first connection is still up.
    EXPECT_EQ(alice.chat->Login("alice", "alice-pw"), 0);
    User& bob = Online("bob", "bob-pw");
    ASSERT_TRUE(Has(alice, "presence bob@localhost Bob Team 1"));
    // Looked up without a further wait, so the report for Friends must be there by the time the
    // one for Team is.
    EXPECT_TRUE(alice.observer.has("presence bob@localhost Bob Friends 1"));
    ASSERT_TRUE(Has(bob, "presence alice@localhost Alice Friends 1"));
    // Alice is in one group of Bob's: one call per presence change.
    bob.observer.events.clear();
    alice.chat->GetClient()->setPresence(gloox::Presence::Away, 5, "");
    // The last field is the presence: 1 when a contact came online above, 3 now that Alice is
    // away.
    ASSERT_TRUE(Has(bob, "presence alice@localhost Alice Friends 3"));
    EXPECT_EQ(bob.observer.events.size(), 1u);
}

TEST_F(ChatServerTest, FailedLoginsReportTheLibrarysConnectionError)
{
    // Start is used because Online expects the login to succeed.
    User& wrong = Start("alice", "not-the-password");
    ASSERT_TRUE(Has(wrong, "disconnect"));
    // The whole list is compared: a single disconnect, with no "connected" before it and no second
    // report after it.
    EXPECT_EQ(wrong.observer.events, std::vector<std::string>{"disconnect " + std::to_string(gloox::ConnAuthenticationFailed)});
    EXPECT_FALSE(wrong.chat->IsLoggedIn());

    // A certificate that does not chain to the configured one is refused.
    WriteConfig("/nonexistent/ca.pem");
    // A new client is needed for the rewritten settings to count; the first user stays in the list
    // and is still pumped.
    User& untrusting = Start("alice", "alice-pw");
    ASSERT_TRUE(Has(untrusting, "disconnect"));
    EXPECT_EQ(untrusting.observer.events, std::vector<std::string>{"disconnect " + std::to_string(gloox::ConnTlsFailed)});
    // The connection ends at the certificate, before any authentication is sent.
    EXPECT_TRUE(untrusting.outgoing.containing("<auth").empty());
}

TEST_F(ChatServerTest, WithoutAServerSettingTheDomainIsConnectedTo)
{
    // Writes its own settings instead of calling WriteConfig, because that always sets ChatServer.
    fixtures::OnlineConfig config;
    config.set("ChatDomian", ProsodyServer::kDomain).set("ChatRoomDomian", ProsodyServer::kRoomDomain);
    config.set("ChatPort", std::to_string(server->port())).set("ChatCAFile", server->certificate());
    bundle.write(config);
    User& alice = Online("alice", "alice-pw");
    EXPECT_EQ(alice.chat->GetServer(), nullptr);
    EXPECT_TRUE(alice.chat->IsLoggedIn());
}

TEST_F(ChatServerTest, OneToOneMessagesBothWays)
{
    User& alice = Online("alice", "alice-pw");
    User& bob = Online("bob", "bob-pw");
    Say(bob, "alice@localhost/TamblorChat", "hello alice", gloox::Message::Chat);
    ASSERT_TRUE(Has(alice, "message "));
    // Sent only after the first message has arrived, so it falls into the session that the first
    // one opened.
    Say(bob, "alice@localhost/TamblorChat", "again", gloox::Message::Chat);
    ASSERT_TRUE(Has(alice, "message bob@localhost again"));
    std::vector<std::string> chat;
    // Both prefixes are 8 characters long with their space. Presence reports may come at any point
    // and are left out, while the order of the rest is kept.
    for (const auto& e : alice.observer.events)
        if (e.compare(0, 8, "session ") == 0 || e.compare(0, 8, "message ") == 0)
            chat.push_back(e);
    EXPECT_EQ(chat, (std::vector<std::string>{"session bob@localhost", "message bob@localhost hello alice",
                                              "message bob@localhost again"}));

    // A message of another thread opens a second session for the same peer,
    // which replaces the first without a second report of the session.
    gloox::Message threaded(gloox::Message::Chat, gloox::JID("alice@localhost/TamblorChat"), "new thread", "", "t-2");
    // The empty argument is the subject and "t-2" the thread, which the earlier messages did not
    // carry.
    bob.chat->GetClient()->send(threaded);
    ASSERT_TRUE(Has(alice, "message bob@localhost new thread"));
    size_t sessions = 0;
    // The comparison adds 1 for each match, so sessions counts the session reports over the whole
    // test.
    for (const auto& e : alice.observer.events)
        sessions += e.compare(0, 8, "session ") == 0;
    EXPECT_EQ(sessions, 1u);

    Say(alice, "bob@localhost/TamblorChat", "hi bob", gloox::Message::Chat);
    ASSERT_TRUE(Has(bob, "message alice@localhost hi bob"));
    // Bob had sent messages before, but past his chat layer, so the session is reported to him
    // when Alice's message arrives.
    EXPECT_TRUE(bob.observer.has("session alice@localhost"));
}

TEST_F(ChatServerTest, GroupChatFromARoomNotJoinedAndTypelessMessagesAreDropped)
{
    User& alice = Online("alice", "alice-pw");
    User& bob = Online("bob", "bob-pw");
    // Bob's presence is awaited and then cleared away; arriving later, it would upset the exact
    // comparison at the end.
    ASSERT_TRUE(Has(alice, "presence bob@localhost Bob Team 1"));
    alice.observer.events.clear();
    Say(bob, "alice@localhost/TamblorChat", "posing as a room", gloox::Message::Groupchat);
    Say(bob, "alice@localhost/TamblorChat", "a normal message", gloox::Message::Normal);
    // XMPP keeps the order of stanzas between two addresses, so once this last message is
    // reported, the two before it have been handled and can be seen to have left nothing.
    Say(bob, "alice@localhost/TamblorChat", "a chat message", gloox::Message::Chat);
    ASSERT_TRUE(Has(alice, "message "));
    EXPECT_EQ(alice.observer.events,
              (std::vector<std::string>{"session bob@localhost", "message bob@localhost a chat message"}));
}

TEST_F(ChatServerTest, RoomsAreCreatedJoinedAndTalkedIn)
{
    User& alice = Online("alice", "alice-pw");
    User& bob = Online("bob", "bob-pw");
    // The caller owns the room it gets back. The room's name and address are put in lower case,
    // "Party" becoming "party", while the nick "Alice" keeps its capital in the reports.
    std::unique_ptr<TamblorChatRoom> aliceRoom(alice.chat->CreateChatRoom("Party", "Alice"));
    ASSERT_TRUE(aliceRoom);
    EXPECT_STREQ(aliceRoom->m_roomName, "party");
    EXPECT_STREQ(aliceRoom->m_roomJid, "party@conference.localhost");
    ASSERT_TRUE(Has(alice, "room-config party@conference.localhost 1"));
    ASSERT_TRUE(Has(alice, "room-presence party@conference.localhost Alice 1"));

    // The room's name is the part of the address before the '@', again in lower case, so both
    // clients meet in the same room.
    std::unique_ptr<TamblorChatRoom> bobRoom(bob.chat->AcceptRoomInvitation("PARTY@conference.localhost", "Bob"));
    ASSERT_TRUE(bobRoom);
    EXPECT_STREQ(bobRoom->m_roomName, "party");
    ASSERT_TRUE(Has(alice, "room-presence party@conference.localhost Bob 1"));
    // Only the user who created the room is told of its configuration; Bob entered one that
    // already existed.
    EXPECT_FALSE(bob.observer.has("room-config"));

    bobRoom->SendChatMessage("hello room");
    ASSERT_TRUE(Has(alice, "room-message party@conference.localhost Bob hello room"));

    bobRoom->Leave();
    // The closing field went from 1 when Bob entered to 5 now that he has left.
    ASSERT_TRUE(Has(alice, "room-presence party@conference.localhost Bob 5"));
}

TEST_F(ChatServerTest, InvitationsCarryTheInvitersNameAndAddressAndCanBeDeclined)
{
    User& alice = Online("alice", "alice-pw");
    User& bob = Online("bob", "bob-pw");
    std::unique_ptr<TamblorChatRoom> room(alice.chat->CreateChatRoom("party", "Alice"));
    // The room must exist on the server before anyone can be invited to it.
    ASSERT_TRUE(Has(alice, "room-config party@conference.localhost 1"));

    // The invited user is given by name alone; the domain is filled in by the chat layer.
    room->Invite("bob", "join us", "Alice Wonder");
    ASSERT_TRUE(Has(bob, "invitation "));
    // The inviter's address is the one the room service asserts (her place
    // in the room); her name is what she wrote.
    EXPECT_TRUE(bob.observer.has("invitation party@conference.localhost party@conference.localhost/Alice [join us] [] [Alice Wonder]"))
        << bob.observer.events.back();
    const auto invites = alice.outgoing.containing("<invite");
    ASSERT_EQ(invites.size(), 1u);
    // The name comes after the closing tag of the room service's x element, so it is a child of
    // the message itself and not part of the invitation element.
    EXPECT_LT(invites[0].find("</x>"), invites[0].find("<invitorName>Alice Wonder</invitorName>"));

    User& carol = Online("carol", "carol-pw");
    room->Invite("carol", "", "");
    ASSERT_TRUE(Has(carol, "invitation "));
    EXPECT_TRUE(carol.observer.has("invitation party@conference.localhost party@conference.localhost/Alice [] [] []"))
        << carol.observer.events.back();
    // Counted before back() is examined, so that the checks below look at Carol's invitation and
    // not at Bob's. An empty reason or name leaves its element out instead of sending an empty
    // one.
    EXPECT_EQ(alice.outgoing.containing("<invite").size(), 2u);
    EXPECT_EQ(alice.outgoing.containing("<invite").back().find("invitorName"), std::string::npos);
    EXPECT_EQ(alice.outgoing.containing("<invite").back().find("<reason"), std::string::npos);

    // Both addresses are tidied before sending: the room's is put in lower case, and the inviter's
    // also loses its resource, so that "Alice@localhost/TamblorChat" goes out as
    // "alice@localhost".
    EXPECT_EQ(bob.chat->RejectRoomInvitation("Party@Conference.localhost", "Alice@localhost/TamblorChat", "Bob"), 1);
    ASSERT_TRUE(Until([&] { return !bob.outgoing.containing("<decline").empty(); }));
    const auto declines = bob.outgoing.containing("<decline");
    ASSERT_EQ(declines.size(), 1u);
    EXPECT_NE(declines[0].find("to='party@conference.localhost'"), std::string::npos) << declines[0];
    EXPECT_NE(declines[0].find("<decline to='alice@localhost'"), std::string::npos) << declines[0];
    EXPECT_EQ(declines[0].find("<reason"), std::string::npos) << declines[0];
    // Declining must not enter the room, which a presence sent to it would do.
    EXPECT_TRUE(bob.outgoing.containing("<presence to='party").empty());
}

TEST_F(ChatServerTest, AnInvitationSentStraightFromAUserIsNotBelieved)
{
    // Carol writes the room service's invitation element herself, naming
    // Alice as the inviter; only the room service may say who invites.
    User& bob = Online("bob", "bob-pw");
    User& carol = Online("carol", "carol-pw");
    const struct {
        const char* to;
        const char* type;
    } cases[] = {{"bob@localhost/TamblorChat", "normal"}, {"bob@localhost", nullptr}};
    // The forgery is tried in two shapes: typed "normal" to Bob's full address, and with no type
    // at all to his bare address.
    for (const auto& c : cases) {
        auto* message = new gloox::Tag("message");
        message->addAttribute("to", c.to);
        if (c.type)
            message->addAttribute("type", c.type);
        // A tag built with a parent belongs to that parent, and send takes over the finished
        // message, so nothing is deleted here.
        auto* x = new gloox::Tag(message, "x");
        x->setXmlns("http://jabber.org/protocol/muc#user");
        auto* invite = new gloox::Tag(x, "invite");
        invite->addAttribute("from", "alice@localhost/TamblorChat");
        new gloox::Tag(invite, "reason", "play with me");
        // The same element that a real invitation carries, so the forged one differs in its sender
        // and not in its form.
        new gloox::Tag(message, "invitorName", "alice");
        carol.chat->GetClient()->send(message);
    }
    // A plain message sent after them tells when Bob has read them all.
    Say(carol, "bob@localhost/TamblorChat", "done", gloox::Message::Chat);
    ASSERT_TRUE(Has(bob, "message carol@localhost done"));
    // "invitation " is 11 characters long; none of Bob's reports may start with it.
    for (const auto& e : bob.observer.events)
        EXPECT_NE(e.compare(0, 11, "invitation "), 0) << e;
}

TEST_F(ChatServerTest, ASecondLoginWithTheSameResourceEndsTheFirstWithAConflict)
{
    User& first = Online("alice", "alice-pw");
    // The first client is pumped during this login too, so its disconnect may be reported before
    // the wait below begins.
    User& second = Online("alice", "alice-pw");
    ASSERT_TRUE(Has(first, "disconnect"));
    EXPECT_EQ(first.observer.events.back(), "disconnect " + std::to_string(gloox::ConnStreamError));
    // After a conflict the client object is kept, which is what lets the stream error be read.
    // Only Logout drops it.
    ASSERT_NE(first.chat->GetClient(), nullptr);
    EXPECT_EQ(first.chat->GetStreamError(), gloox::StreamErrorConflict);
    EXPECT_FALSE(first.chat->IsLoggedIn());
    EXPECT_TRUE(second.chat->IsLoggedIn());
    // A disconnected client neither polls nor reports.
    const size_t reports = first.observer.events.size();
    for (int i = 0; i < 10; ++i)
        first.chat->Update();
    EXPECT_EQ(first.observer.events.size(), reports);
}

TEST_F(ChatServerTest, TheKeepAliveGoesOutEvery180001Milliseconds)
{
    User& alice = Online("alice", "alice-pw");
    const uint32_t login = alice.chat->GetLastKeepAliveTime();
    // Advancing by exactly the interval sends nothing, as the time passed must exceed it. One
    // millisecond more sends the keep-alive.
    clock.advance(TamblorChat::kKeepAliveInterval);
    alice.chat->Update();
    EXPECT_EQ(alice.chat->GetLastKeepAliveTime(), login);
    clock.advance(1);
    alice.chat->Update();
    EXPECT_EQ(alice.chat->GetLastKeepAliveTime(), login + TamblorChat::kKeepAliveInterval + 1);
    clock.advance(TamblorChat::kKeepAliveInterval + 1);
    alice.chat->Update();
    // The next interval counts from the last keep-alive and not from login: two steps of 180001
    // give login + 360002.
    EXPECT_EQ(alice.chat->GetLastKeepAliveTime(), login + 2 * (TamblorChat::kKeepAliveInterval + 1));
    // The connection stays up through the keep-alives.
    User& bob = Online("bob", "bob-pw");
    Say(bob, "alice@localhost/TamblorChat", "still there?", gloox::Message::Chat);
    ASSERT_TRUE(Has(alice, "message bob@localhost still there?"));
}

TEST_F(ChatServerTest, SubscriptionRequestsAreReportedAndLogoutIsSilent)
{
    User& alice = Online("alice", "alice-pw");
    User& carol = Online("carol", "carol-pw");
    // Carol asks through the gloox roster directly, with no name or groups, only the text that
    // Alice is to see.
    carol.chat->GetClient()->rosterManager()->subscribe(gloox::JID("alice@localhost"), "", gloox::StringList(),
                                                         "please add me");
    ASSERT_TRUE(Has(alice, "buddy-request carol@localhost please add me"));
    // The request is reported but not granted by itself: no "subscribed" goes out.
    EXPECT_TRUE(alice.outgoing.containing("type='subscribed'").empty());

    std::unique_ptr<TamblorChatRoom> room(alice.chat->CreateChatRoom("quiet", "Alice"));
    ASSERT_TRUE(Has(alice, "room-config quiet@conference.localhost 1"));
    // Counted just before Logout. The two calls that follow must add no report, not even a
    // disconnect, and Update has to cope with having no client.
    const size_t reports = alice.observer.events.size();
    alice.chat->Logout();
    alice.chat->Update();
    EXPECT_EQ(alice.observer.events.size(), reports);
    EXPECT_EQ(alice.chat->GetClient(), nullptr);
    // After the connection is gone, leaving only forgets the room.
    room->Leave();
    room.reset();
}

TEST_F(ChatServerTest, WithoutEncryptionThePasswordNeverGoesOutInClear)
{
    // Servers that do not encrypt, met with TLS not required by the settings.
    const struct {
        const char* what;
        // The first field turns encryption off, the second adds server modules, and the third
        // lists the login mechanisms taken away. "PLAIN only", for example, takes away DIGEST-MD5
        // and both SCRAM forms.
        ProsodyOptions options;
        int outcome; // 0: logged in
    } cases[] = {
        {"SCRAM only", {false, {}, {"DIGEST-MD5", "PLAIN"}}, 0},
        {"PLAIN only", {false, {}, {"DIGEST-MD5", "SCRAM-SHA-1", "SCRAM-SHA-1-PLUS"}}, gloox::ConnNoSupportedAuth},
        {"iq:auth only",
         {false, {"legacyauth"}, {"DIGEST-MD5", "SCRAM-SHA-1", "SCRAM-SHA-1-PLUS", "PLAIN"}},
         gloox::ConnNoSupportedAuth},
        {"PLAIN and iq:auth",
         {false, {"legacyauth"}, {"DIGEST-MD5", "SCRAM-SHA-1", "SCRAM-SHA-1-PLUS"}},
         gloox::ConnNoSupportedAuth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clients of the case before leave while their server is still up.
        for (auto& user : users)
            user->chat->Logout();
        users.clear();
        // The new server is started before the assignment stops the old one, so for a moment both
        // run. The settings below must therefore take the port from the new one.
        server = std::make_unique<ProsodyServer>(
            std::vector<ProsodyAccount>{{"alice", "alice-pw", {}}}, c.options);
        ASSERT_EQ(server->failure(), "");
        fixtures::OnlineConfig config;
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", ProsodyServer::kDomain);
        config.set("ChatRoomDomian", ProsodyServer::kRoomDomain).set("ChatPort", std::to_string(server->port()));
        // Without this setting at 0 the outcome would not depend on the mechanisms offered, as the
        // server has no TLS to give.
        config.set("ChatCAFile", server->certificate()).set("ChatRequireTLS", "0");
        bundle.write(config);

        User& alice = Start("alice", "alice-pw");
        ASSERT_TRUE(Until([&] { return alice.observer.has("connected") || alice.observer.has("disconnect"); }));
        EXPECT_EQ(alice.observer.events.at(0), c.outcome ? "disconnect " + std::to_string(c.outcome) : "connected");
        // These checks hold for the case that logs in as well: SCRAM proves knowledge of the
        // password without sending it.
        EXPECT_TRUE(alice.outgoing.containing("mechanism='PLAIN'").empty());
        EXPECT_TRUE(alice.outgoing.containing("jabber:iq:auth").empty());
        EXPECT_TRUE(alice.outgoing.containing("alice-pw").empty());
        EXPECT_TRUE(alice.outgoing.containing("AGFsaWNlAGFsaWNlLXB3").empty()); // "\0alice\0alice-pw" in Base64
    }
}
