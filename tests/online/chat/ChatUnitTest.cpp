// The chat layer's own bookkeeping, without a server: configuration, the
// rules before and after a session, room lists and participant lists.

#include "../OnlineTestSupport.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"

#include <gtest/gtest.h>

using namespace vendrel;
using namespace onlinetest;

// These tests exercise TamblorChat, its rooms and its room list without a connection, through
// return values and the state read back. The configuration tests write a bundle, or leave it
// without a file, before making the chat, since the chat reads its configuration when it is made.
// The room tests feed presences by hand in the numeric codes that another test ties to gloox's
// presence types. The list tests give rooms to a list that owns them, and the last test reads
// error conditions from plain text.
TEST(TamblorChatConfig, ReadsTheChatKeysUpToTheFirstEmptyLine)
{
    TempBundle bundle;
    fixtures::OnlineConfig config;
    // With CRLF line ends and a blank after the colon, the exact comparisons below also show that
    // neither stays in a value.
    config.crlf = true;
    config.blanksAfterColon = " ";
    config.set("MarbexURL", "http://x/y").set("ChatServer", "chat.example").set("ChatDomian", "example.org");
    // ChatDomian is set a second time, and the later value, example.net, is the one read back. The
    // empty key and value end the reading, so the late.example set after them has no effect.
    config.set("ChatRoomDomian", "rooms.example.org").set("ChatDomian", "example.net").set("", "");
    config.set("ChatServer", "late.example");
    bundle.write(config);
    TamblorChat chat;
    EXPECT_STREQ(chat.GetServer(), "chat.example");
    EXPECT_STREQ(chat.GetDomain(), "example.net");
    EXPECT_STREQ(chat.GetConferenceDomain(), "rooms.example.org");
    // Neither a port nor a TLS setting was written: the port then reads as -1, and TLS is
    // required.
    EXPECT_EQ(chat.GetPort(), -1);
    EXPECT_TRUE(chat.IsTLSRequired());
    chat.SetServer("");
    // An empty server name reads back as null, not as an empty string.
    EXPECT_EQ(chat.GetServer(), nullptr);
}

TEST(TamblorChatConfig, WithoutAFileOrADomainThereIsNoLogin)
{
    TempBundle bundle;
    TamblorChat chat;
    RecordingObserver observer;
    chat.m_observer = chat.m_roomObserver = &observer;
    EXPECT_EQ(chat.LoadConfig(), 0);
    EXPECT_EQ(chat.GetDomain(), nullptr);
    EXPECT_EQ(chat.Login("alice", "pw"), 0);
    EXPECT_FALSE(chat.IsLoggedIn());
    EXPECT_EQ(chat.GetClient(), nullptr);
    chat.SetDomain("localhost");
    // The domain is now set, so this refusal is due to the name of 64 characters.
    EXPECT_EQ(chat.Login(std::string(64, 'a').c_str(), "pw"), 0);
    // Update and Logout before any login do nothing.
    chat.Update();
    chat.Logout();
    // The refused logins are told by their return value of 0; the observer hears nothing of them.
    EXPECT_TRUE(observer.events.empty());
}

TEST(TamblorChat, ToLowerLowersOnlyAsciiLetters)
{
    char out[32];
    const char* in = "MiXeD-Case_9\xC3\x89";
    // The return value is the input pointer, not the lowered copy, which is in `out`. That buffer
    // must hold the text and its terminator, here 14 bytes and one more.
    EXPECT_EQ(TamblorChat::ToLower(in, out), in);
    EXPECT_STREQ(out, "mixed-case_9\xC3\x89");
    EXPECT_EQ(TamblorChat::ToLower(nullptr, out), nullptr);
}

TEST(TamblorChat, PresenceCodesByName)
{
    using P = gloox::Presence;
    struct Case {
        P::PresenceType presence;
        int contact;
        int room;
    };
    // The two scales part after 4: extended away is 5 for a contact but shares 3 with away in a
    // room, and unavailable is 6 for a contact but 5 in a room. A code must therefore not be
    // carried from one to the other.
    const Case cases[] = {
        {P::Available, 1, 1}, {P::Chat, 2, 2},        {P::Away, 3, 3},  {P::DND, 4, 4},
        {P::XA, 5, 3},        {P::Unavailable, 6, 5}, {P::Probe, 0, 0}, {P::Error, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TamblorChat::PresenceCode(c.presence), c.contact);
        EXPECT_EQ(TamblorChatRoomHandler::RoomPresenceCode(c.presence), c.room);
    }
}

TEST(TamblorChatRoom, ParticipantListFollowsPresences)
{
    TamblorChatRoom room(nullptr, "party@rooms", "party", "me");
    room.OnParticipantPresence("Mia", 1);
    room.OnParticipantPresence("Bo", 3);  // unknown: not added
    room.OnParticipantPresence("Bo", 1);
    // Mia and Bo, each added by code 1. The ASSERT keeps the next line from following a null
    // pointer if the list is empty.
    ASSERT_EQ(room.GetParticipantCount(), 2);
    EXPECT_STREQ(room.GetParticipant(0)->nick, "Mia");
    room.OnParticipantPresence("Mia", 4);
    EXPECT_EQ(room.FindParticipant("Mia")->presence, 4);
    room.OnParticipantPresence("Mia", 1);
    EXPECT_EQ(room.FindParticipant("Mia")->presence, 1);
    EXPECT_EQ(room.GetParticipantCount(), 2);
    // Nicks are compared with case, so "mia" is nobody.
    EXPECT_EQ(room.FindParticipant("mia"), nullptr);
    room.OnParticipantPresence("Mia", 9);
    // 5 is a room's code for unavailable and takes Mia off the list, which leaves Bo at index 0.
    room.OnParticipantPresence("Mia", 5);
    EXPECT_EQ(room.GetParticipantCount(), 1);
    EXPECT_EQ(room.GetParticipant(1), nullptr);
    EXPECT_EQ(room.GetParticipant(-1), nullptr);
    // 0 says that there was nobody to remove, as Mia has already gone; Bo gives 1.
    EXPECT_EQ(room.RemoveParticipant("Mia"), 0);
    EXPECT_EQ(room.RemoveParticipant("Bo"), 1);
    EXPECT_EQ(room.SendChatMessage("hello"), 1);
}

TEST(TamblorChatRoomList, KeepsRoomsInKeyOrder)
{
    TamblorChatRoomList list;
    auto* a = new TamblorChatRoom(nullptr, "a@r", "a", "n");
    auto* b = new TamblorChatRoom(nullptr, "b@r", "b", "n");
    auto* c = new TamblorChatRoom(nullptr, "c@r", "c", "n");
    // Added as c, a, b and read back as a, b, c: the order comes from the keys, not from the order
    // of adding.
    list.Add("c@r", c);
    list.Add("a@r", a);
    list.Add("b@r", b);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(0), a);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Find("b@r"), b);
    EXPECT_EQ(list.Find("B@r"), nullptr);
    // Null answers an unknown key here and also the removal of the last room below, so the count
    // is what tells the two apart.
    EXPECT_EQ(list.Remove("x@r"), nullptr);
    EXPECT_EQ(list.Count(), 3);
    // Remove returns the room that follows the removed one, not the removed one. Removing c from
    // a, b, c wraps round to a; removing a then gives b.
    EXPECT_EQ(list.Remove("c@r"), a);  // the last one: the first follows
    EXPECT_EQ(list.Remove("a@r"), b);
    EXPECT_EQ(list.Remove("b@r"), nullptr);
    EXPECT_EQ(list.Count(), 0);

}

TEST(TamblorChatRoomList, OwnsWhatItHolds)
{
    // A second room under one key replaces the first and deletes it (the
    // leak checker reports the first otherwise); the same room added again
    // stays alive (the address checker reports a use after free otherwise).
    TamblorChatRoomList list;
    auto* first = new TamblorChatRoom(nullptr, "d@r", "d", "n");
    auto* second = new TamblorChatRoom(nullptr, "d@r", "d2", "n");
    EXPECT_EQ(list.Add("d@r", first), 1);
    EXPECT_EQ(list.Add("d@r", second), 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Find("d@r"), second);
    // Replacing deletes the room held before, so adding the same pointer must be noticed first, or
    // the list would keep a deleted room.
    EXPECT_EQ(list.Add("d@r", second), 1);
    ASSERT_EQ(list.Get(0), second);
    EXPECT_STREQ(list.Get(0)->m_roomName, "d2");
    // The rooms left over go with the list.
    list.Add("e@r", new TamblorChatRoom(nullptr, "e@r", "e", "n"));
    EXPECT_EQ(list.Count(), 2);
}

TEST(TamblorChat, StreamErrorConditionsAreReadFromTheStream)
{
    struct Case {
        std::string xml;
        gloox::StreamError condition;
    };
    // Declares the stream's prefix itself, because the text is read apart from the root that would
    // normally declare it.
    const std::string head = "<stream:error xmlns:stream='http://etherx.jabber.org/streams'>";
    // The condition is known by its element's name, even without its namespace, as
    // xml-not-well-formed shows. An unknown name, a text cut short and a conflict inside a message
    // all give StreamErrorUndefined.
    const Case cases[] = {
        {head + "<conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/><text>Replaced</text></stream:error>",
         gloox::StreamErrorConflict},
        {head + "<system-shutdown xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>", gloox::StreamErrorSystemShutdown},
        {head + "<xml-not-well-formed/></stream:error>", gloox::StreamErrorXmlNotWellFormed},
        {head + "<made-up/></stream:error>", gloox::StreamErrorUndefined},
        {head, gloox::StreamErrorUndefined},
        {"<stream:error", gloox::StreamErrorUndefined},
        {"<message><conflict/></message>", gloox::StreamErrorUndefined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TamblorChat::ReadStreamErrorCondition(c.xml), c.condition) << c.xml;
}
