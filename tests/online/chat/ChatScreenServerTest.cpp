// The chat screen against a real chat server (prosody) and the test web
// service: a room opened by the screen waits for its join, another user's
// invitation comes up over it and brings a second room in, lines arrive in
// their colours, and a typed line leaves with the chosen colour.

#include "../OnlineTestSupport.h"
#include "../WebTestServer.h"
#include "../game/GameTestSupport.h"
#include "CIPhoneSocket.h"
#include "CVendrel.h"
#include "ProsodyServer.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStateChatInvitation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace onlinetest;
using Chat = VendrelStateChat;

namespace {

// The test itself gives the screen's host and Bob's client their frames, so neither moves on
// unless a wait pumps it. Anna is the user behind the screen; Bob is a bare chat client watched
// through bobEvents.
class ChatScreenServerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::unique_ptr<ProsodyServer> chatServer;
    std::unique_ptr<WebTestServer> web;
    std::unique_ptr<gametest::Folders> folders;
    host::HeadlessGLContext gl;
    std::unique_ptr<CVendrel> host;
    std::unique_ptr<vendrel::TamblorChat> bob;
    RecordingObserver bobEvents;
    // Observes the web user and Anna's chat during SetUp. It is declared after host and so would
    // be destroyed before it; TearDown resets host by hand while this object still exists.
    RecordingObserver setup;

    void SetUp() override
    {
        if (ProsodyServer::Missing())
            GTEST_SKIP() << "prosody is not installed (scripts/deps installs it)";
        // Anna has Bob in her roster, while Bob's own roster is empty.
        chatServer = std::make_unique<ProsodyServer>(std::vector<ProsodyAccount>{
            {"anna", "anna-pw", {{"bob@localhost", "Bob", {"Friends"}}}}, {"bob", "bob-pw", {}}});
        ASSERT_EQ(chatServer->failure(), "");
        web = std::make_unique<WebTestServer>();
        vendrel::CIPhoneSocket::Startup();
        folders = std::make_unique<gametest::Folders>();
        // The settings can be written only now: the web address, the chat port and the certificate
        // are taken from servers that are already running.
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", web->url()).set("MqbxPHPVerNo", "2.1").set("GameVer", "1.0.4");
        config.set("WebRequireTLS", "0"); // the test web service speaks plain HTTP
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", ProsodyServer::kDomain);
        config.set("ChatRoomDomian", ProsodyServer::kRoomDomain).set("ChatPort", std::to_string(chatServer->port()));
        config.set("ChatCAFile", chatServer->certificate());
        config.save(folders->resources() + "/oconf.bar");
        gametest::WriteScreenPacks(*folders);
        ASSERT_TRUE(gl.create(320, 480)) << gl.error();
        host = std::make_unique<CVendrel>(nullptr, nullptr, nullptr, 0, "", false);
        host->Update();

        // Signed in as the login screen leaves it: the web user and the chat.
        web->setReplyBody(81, fixtures::webReplyBody(81, true, "x|12|x|anna|x|a@x.org|x|0|x|US|x||x||x|3|x||x||x||x|0|x|0|x|10"));
        // Both replies are in place before the first request goes out.
        web->setReplyBody(61, fixtures::webReplyBody(61, true, "x|1|y|f^bob^FR^2,0,0^1^2^^0^EN^^x"));
        for (vendrel::TamblorWebComponent* c : std::initializer_list<vendrel::TamblorWebComponent*>{
                 VendrelState::m_gl_user, VendrelState::m_gl_userFriend, VendrelState::m_gl_message,
                 VendrelState::m_gl_login})
            c->SetUID("77");
        // These components are static members of VendrelState, shared with the screens the host
        // shows, so what is set up here is what the chat screen finds.
        VendrelState::m_gl_user->RegisterObserver(&setup);
        VendrelState::m_gl_user->sendGetUserInfo(nullptr);
        ASSERT_TRUE(Pump([] { VendrelState::m_gl_user->Update(); },
                         [] { return !VendrelState::m_gl_user->IsRequestPending(); }));
        vendrel::TamblorChat* chat = VendrelState::m_gl_chat;
        // The observer is set before Login, so that the "connected" report awaited below cannot be
        // missed.
        chat->m_observer = chat->m_roomObserver = &setup;
        ASSERT_NE(chat->Login("anna", "anna-pw"), 0);
        ASSERT_TRUE(Pump([&] { chat->Update(); }, [&] { return setup.has("connected"); }, 10));

        bob = std::make_unique<vendrel::TamblorChat>();
        bob->m_observer = bob->m_roomObserver = &bobEvents;
        ASSERT_NE(bob->Login("bob", "bob-pw"), 0);
        ASSERT_TRUE(Pump([&] { bob->Update(); }, [&] { return bobEvents.has("connected"); }, 10));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped or failed halfway, so Bob may not exist
        // yet.
        if (bob)
            bob->Logout();
        bob.reset();
        // The host goes while the GL context and the folders it was built on still exist, and the
        // two servers stop last, after their clients are gone.
        host.reset();
        gl.destroy();
        folders.reset();
        vendrel::CIPhoneSocket::Clearup();
        web.reset();
        chatServer.reset();
    }
    /// Host and Bob frames until `done` holds.
    bool Until(const std::function<bool()>& done, double seconds = 10)
    {
        // Both clients get a frame at each step, because what one waits for often depends on the
        // other handling its traffic.
        return Pump(
            [&] {
                host->Update();
                bob->Update();
            },
            done, seconds);
    }
    static std::vector<std::string> Texts(Chat* chat, const std::string& address)
    {
        // Each line becomes "name colour text", for example "bob 3 hello anna", and system lines
        // are left out. An address with no room gives an empty list, so a wait can ask before the
        // room is there; find, unlike operator[], adds no entry to the map.
        std::vector<std::string> out;
        auto it = chat->m_rooms.find(address);
        if (it != chat->m_rooms.end())
            for (const auto& line : it->second->messages)
                if (!line.system)
                    out.push_back(line.name + " " + std::to_string(line.colour) + " " + line.text);
        return out;
    }
};

TEST_F(ChatScreenServerTest, RoomWithAnInvitation)
{
    const std::string own = "1-anna@" + std::string(ProsodyServer::kRoomDomain);
    // The test does not delete the screen after pushing it on the host, and later compares the
    // host's current state with this pointer.
    auto* chat = new Chat(host.get(), VendrelState::m_gl_chat->CreateChatRoom("1-anna", "anna"));
    ASSERT_EQ(host->PushVendrelState(chat), 1);
    // Checked before any frame is pumped, while the join is still unanswered.
    EXPECT_EQ(chat->m_page, Chat::kPageWait);
    ASSERT_TRUE(Until([&] { return chat->m_page == Chat::kPageChat; })) << "the join ends the waiting";
    EXPECT_FALSE(chat->m_rooms.at(own)->waiting);

    // Bob's room and his invitation: it comes up over the chat screen.
    std::unique_ptr<vendrel::TamblorChatRoom> room(bob->CreateChatRoom("party", "bob"));
    vendrel::TamblorChatRoom* party = room.get();
    // Bob invites only after the room has answered him with a presence.
    ASSERT_TRUE(Pump([&] { bob->Update(); }, [&] { return bobEvents.has("room-presence"); }, 10));
    party->Invite("anna", "come over", "Bob");
    ASSERT_TRUE(Until([&] { return host->GetCurState()->State() == VendrelState::kChatInvitation; }));
    // The room keeps its occupants' addresses to itself and tells who
    // invited only by his place in it, a nick anyone may take: the
    // invitation shows no name.
    EXPECT_STREQ(static_cast<VendrelStateChatInvitation*>(host->GetCurState())->Top()->invitorName, "");
    host->GetCurState()->OnMenuItemClicked(CVendrelMessageBox::kYes);
    const std::string partyAddress = "party@" + std::string(ProsodyServer::kRoomDomain);
    // Accepting has to do two things: bring the same chat screen back as the current state, and
    // add Bob's room to it.
    ASSERT_TRUE(Until([&] { return host->GetCurState() == chat && chat->IsInRoom(partyAddress.c_str()); }));
    EXPECT_EQ(chat->RoomCount(), 2);
    EXPECT_STREQ(chat->m_pRoom->m_roomJid, partyAddress.c_str()) << "the accepted room is current";
    ASSERT_TRUE(Until([&] { return chat->m_page == Chat::kPageChat && chat->m_pRoom->GetParticipantCount() == 2; }));

    // Bob speaks in colour 3; Anna answers in colour 5.
    party->SendChatMessage("\\3\\hello anna");
    ASSERT_TRUE(Until([&] { return !Texts(chat, partyAddress).empty(); }));
    // The sent text is \3\hello anna: the number between the backslashes becomes the line's
    // colour, and only the rest is kept as its text.
    EXPECT_EQ(Texts(chat, partyAddress), std::vector<std::string>{"bob 3 hello anna"});
    chat->m_colour = 5;
    std::strcpy(chat->m_composed, "ok");
    // With a composed line waiting, this call sends it and empties the buffer.
    chat->SwitchState();
    EXPECT_EQ(chat->m_composed[0], 0);
    // Bob's observer gets the text as it travelled, with the colour still in front: colour 5 and
    // "ok" arrive as \5\ok.
    ASSERT_TRUE(Until([&] { return bobEvents.has("room-message " + partyAddress + " anna \\5\\ok"); }))
        << (bobEvents.events.empty() ? "" : bobEvents.events.back());
    // Anna's own line is the second one here, after Bob's.
    ASSERT_TRUE(Until([&] { return Texts(chat, partyAddress).size() == 2; }));
    EXPECT_EQ(Texts(chat, partyAddress).back(), "anna 5 ok") << "shown when the room delivers it back";
    EXPECT_TRUE(chat->m_rooms.at(partyAddress)->messages.back().senderKnown);

    // Leaving the screen leaves both rooms.
    chat->OnMenuItemClicked(Chat::kItemLeaveScreen);
    // The first click only asks; the answer comes back through the same method with the message
    // box's own item.
    chat->OnMenuItemClicked(CVendrelMessageBox::kYes);
    host->Update();
    // Only Bob is pumped from here on, so Anna's leaving must already have been sent by the single
    // host frame above. The closing 5 marks an occupant who left.
    ASSERT_TRUE(Pump([&] { bob->Update(); }, [&] { return bobEvents.has("room-presence " + partyAddress + " anna 5"); }, 10));
}

} // namespace
