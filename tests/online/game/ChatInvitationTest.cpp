// The invitation overlay: its stack of up to 50, accept and decline with and
// without a chat screen, the room-full notice, and invitations to play.

#include "GameTestSupport.h"
#include "TamblorChatRoom.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStateChatInvitation.h"

#include <gtest/gtest.h>

#include <string>

using gametest::HostTest;
using gametest::Screen;
using Overlay = VendrelStateChatInvitation;

namespace {

// Puts a menu screen on the host and sends invitations through whichever screen is current, as the
// chat would. The overlay they build up is reached through the host's m_pInvitationState, and only
// an update makes it the current screen, so tests call invite and then raise.
class ChatInvitationTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        m_menu = push(VendrelState::kMainMenu, "menu");
    }
    /// Invitations from "user<i>@chat.example" to "room<i>@conference.example".
    Overlay* invite(int from, int to, const char* prefix = "room")
    {
        // Sent in ascending order, so the invitation numbered `to` ends on top.
        for (int i = from; i <= to; ++i) {
            const std::string room = prefix + std::to_string(i) + "@conference.example";
            const std::string sender = "user" + std::to_string(i) + "@chat.example";
            m_host->GetCurState()->OnChatRoomInvitation(room.c_str(), sender.c_str(), "come", nullptr, "");
        }
        // Taken from the host because the overlay is not yet the current screen.
        return m_host->m_pInvitationState;
    }
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
    // the cast relies on it having held.
    Overlay* raise()
    {
        m_host->Update();
        EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
        return static_cast<Overlay*>(m_host->GetCurState());
    }

    Screen* m_menu = nullptr;
    // Static because the start-game hook below is a lambda without captures, which can reach only
    // static storage.
    static std::vector<std::pair<int, std::string>> s_started;
};

std::vector<std::pair<int, std::string>> ChatInvitationTest::s_started;

TEST_F(ChatInvitationTest, NewestShowsFirstWithTheCount)
{
    Overlay* overlay = invite(1, 3);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Count(), 3);
    EXPECT_STREQ(overlay->Top()->room, "room3@conference.example");
    EXPECT_STREQ(overlay->m_pMessageBox->m_pTitle, "S166(3)");
    EXPECT_STREQ(overlay->m_pMessageBox->m_pText, "S165user3\ncome");
    raise();
    // Declining takes away the one on top: room3 goes, room2 shows, and the title's count follows.
    overlay->OnMenuItemClicked(CVendrelMessageBox::kNo);
    EXPECT_EQ(overlay->Count(), 2);
    EXPECT_STREQ(overlay->Top()->invitorName, "user2");
    EXPECT_STREQ(overlay->m_pMessageBox->m_pTitle, "S166(2)");
    overlay->OnMenuItemClicked(CVendrelMessageBox::kNo);
    overlay->OnMenuItemClicked(CVendrelMessageBox::kNo);
    EXPECT_EQ(overlay->Count(), 0);
    // The emptied overlay leaves the stack only with this update, so its count is read before it
    // and the pointer is not used after.
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), m_menu) << "the last decline closed the overlay";
    EXPECT_EQ(m_host->m_pInvitationState, nullptr);
}

TEST_F(ChatInvitationTest, FiftyAreKept)
{
    Overlay* overlay = invite(1, 50);
    EXPECT_EQ(overlay->Count(), 50);
    // Pushed directly to see the result: the fifty-first is turned away and neither replaces the
    // oldest nor covers the top.
    EXPECT_FALSE(overlay->PushInvitation("room51", "x", "", "x@y"));
    EXPECT_EQ(overlay->Count(), 50);
    EXPECT_STREQ(overlay->Top()->room, "room50@conference.example");
}

TEST_F(ChatInvitationTest, AcceptingWithoutAChatScreenOpensOneAndMovesTheRest)
{
    Overlay* first = invite(1, 3);
    raise();
    // Accepts room3, the newest. From the bottom the stack then holds the menu, the emptied first
    // overlay, the new chat screen and a second overlay with the two invitations left.
    first->OnMenuItemClicked(CVendrelMessageBox::kYes);
    const int top = m_host->m_stateIndex;
    ASSERT_EQ(m_host->m_stateStack[top]->State(), VendrelState::kChatInvitation);
    ASSERT_EQ(m_host->m_stateStack[top - 1]->State(), VendrelState::kChat);
    auto* next = static_cast<Overlay*>(m_host->m_stateStack[top]);
    EXPECT_NE(next, first);
    EXPECT_EQ(m_host->m_pInvitationState, next) << "the host points to the new overlay";
    EXPECT_EQ(next->Count(), 2);
    EXPECT_STREQ(next->Top()->room, "room2@conference.example");
    // The order survives the move: index 0 is still the oldest, room1, and room2 is on top.
    EXPECT_STREQ(next->m_stack[0]->room, "room1@conference.example");
    EXPECT_EQ(first->Count(), 0);
    auto* chat = static_cast<VendrelStateChat*>(m_host->m_stateStack[top - 1]);
    EXPECT_TRUE(chat->IsInRoom("room3@conference.example"));

    // Both declined; back on the chat screen; leaving it uncovers the emptied
    // first overlay, which goes at once.
    next->OnMenuItemClicked(CVendrelMessageBox::kNo);
    next->OnMenuItemClicked(CVendrelMessageBox::kNo);
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), chat);
    EXPECT_EQ(m_host->m_pInvitationState, nullptr);
    m_host->PopVendrelState(true);
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), m_menu);
}

TEST_F(ChatInvitationTest, RoomsTheChatScreenHoldsOrCannotTake)
{
    // Holds the same address invite(1, 1) sends, so accepting finds the room already there.
    auto* chat = new VendrelStateChat(m_host.get(), new vendrel::TamblorChatRoom(VendrelState::m_gl_chat,
                                                                                 "room1@conference.example", "room1", "Hero"));
    m_host->PushVendrelState(chat);
    Overlay* overlay = invite(1, 1);
    raise();
    overlay->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(chat->RoomCount(), 1) << "already in the room: nothing joined";
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), chat);

    // Names are numbered by the current count, other1, other2 and so on, so no address repeats
    // while the screen fills up.
    while (chat->RoomCount() < VendrelStateChat::kMaxRooms)
        chat->AddChatRoom(new vendrel::TamblorChatRoom(
            VendrelState::m_gl_chat, ("other" + std::to_string(chat->RoomCount()) + "@conference.example").c_str(),
            "other", "Hero"));
    overlay = invite(2, 4);
    raise();
    // With no place left the notice replaces the question, and accepting takes nothing off the
    // stack: all three are still counted.
    overlay->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_TRUE(overlay->m_bNotice);
    EXPECT_STREQ(overlay->m_pMessageBox->m_pText, "S206");
    EXPECT_EQ(overlay->Count(), 3);
    // While the notice shows, each touch drops one invitation, so the count runs 2, 1, 0.
    for (int left = 2; left >= 0; --left) {
        EXPECT_TRUE(overlay->HandleEvent(vendrel::_event{true, 1, 10, 10}));
        EXPECT_EQ(overlay->Count(), left);
    }
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), chat) << "closed after the last";
    EXPECT_EQ(chat->RoomCount(), VendrelStateChat::kMaxRooms);
}

TEST_F(ChatInvitationTest, AnInvitationToPlaySignsOutAndStartsTheGame)
{
    s_started.clear();
    Overlay::s_autoStartGame = [](int mode, const char* name) { s_started.push_back({mode, name}); };
    // The first name is cut at the @. The second has none and is cut by length, from 21 characters
    // to 15. The flag chooses how the sign-out ends.
    const struct {
        const char* invitor;
        const char* name;
        bool fails;
    } cases[] = {
        {"bob@chat.example", "bob", false},
        {"averyveryverylongname", "averyveryverylo", true},
    };
    for (const auto& c : cases) {
        s_started.clear();
        // Starting the game sets this, so it is cleared or the second case would pass on the first
        // one's result.
        m_host->m_bTerminate = false;
        // The room's -gameinv- prefix makes this an invitation to play, which shows under the
        // title S189 instead of S166.
        m_menu->OnChatRoomInvitation("-gameinv-42@conference.example", c.invitor, "", nullptr, "");
        Overlay* overlay = raise();
        EXPECT_STREQ(overlay->m_pMessageBox->m_pTitle, "S189(1)");
        // Yes only begins the sign-out. The invitation stays counted and touches do nothing until
        // a reply arrives.
        overlay->OnMenuItemClicked(CVendrelMessageBox::kYes);
        EXPECT_TRUE(overlay->m_bSigningOut);
        EXPECT_TRUE(overlay->HandleEvent(vendrel::_event{true, 1, 120, 240})) << "touches are swallowed";
        EXPECT_EQ(overlay->Count(), 1);
        // A sign-out that fails must start the game just as one that succeeds.
        if (c.fails)
            overlay->OnRequestFailure(71, 46);
        else
            overlay->OnRequestSuccess(17, nullptr, 0);
        ASSERT_EQ(s_started.size(), 1u) << c.invitor;
        EXPECT_EQ(s_started[0].first, 2);
        EXPECT_EQ(s_started[0].second, c.name);
        EXPECT_TRUE(m_host->m_bTerminate);
        // Takes the overlay off by hand, so that the next case raises a new one over the menu.
        m_host->PopVendrelState(false);
        m_host->Update();
    }
    // The hook is static and would otherwise stay set for the tests that follow.
    Overlay::s_autoStartGame = nullptr;
}

TEST_F(ChatInvitationTest, PaintsTheInvitationOverTheDimmedScreen)
{
    invite(1, 1);
    raise();
    // raise has already painted once; clearing to opaque black makes sure that the blue pixel
    // comes from the update below.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_host->Update();
    // The panel's frames (blue here, placed at the origin) over the dimmed screen.
    EXPECT_EQ(gametest::At(5, 5), (testsupport::RGBA{0, 0, 255, 255}));
    EXPECT_EQ(gametest::At(300, 200), (testsupport::RGBA{0, 0, 0, 255}));
}

} // namespace
