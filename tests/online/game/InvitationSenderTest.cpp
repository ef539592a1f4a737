// Who an invitation comes from: the name shown, asked for a photo and handed
// to the game is taken from the sender address the chat server reports, not
// from the name field the sender writes itself.

#include "GameTestSupport.h"
#include "VendrelMenu.h"
#include "VendrelStateChatInvitation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using gametest::HostTest;
using gametest::Screen;
using Overlay = VendrelStateChatInvitation;

namespace {

class InvitationSenderTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        m_menu = push(VendrelState::kMainMenu, "menu");
    }

    Screen* m_menu = nullptr;
    static std::vector<std::pair<int, std::string>> s_started;
};

std::vector<std::pair<int, std::string>> InvitationSenderTest::s_started;

TEST_F(InvitationSenderTest, TheInviterIsTheSenderTheServerReports)
{
    const std::string longLocal(300, 'n');
    const struct {
        std::string from;
        const char* name;
        std::string shown;
    } cases[] = {
        {"mallory@chat.example/phone", "bob", "mallory"},      // a name of someone else is not believed
        {"mallory@chat.example", "bob@chat.example", "mallory"}, // nor an address in the name field
        {"bob@chat.example/phone", "Bob", "Bob"},                // the same user keeps the case he writes
        {"bob@chat.example", "bob", "bob"},
        {"bob@chat.example", "", "bob"},
        {"bob@chat.example", nullptr, "bob"},
        {"bob@chat.example", "Bobby", "bob"},                    // a longer name is another name
        {"", "bob", ""},                                          // no sender: no name to show
        {"bob", "", "bob"},                                       // an address without a domain
        {longLocal + "@chat.example", "", std::string(127, 'n')},
        // A place in a room (a room that hides its occupants' addresses) or a
        // room itself names no one: the nick is the inviter's own choice.
        {"room1@conference.example/Bob", "", ""},
        {"Room1@Conference.example/Bob", "bob", ""},
        {"room1@conference.example/Mallory", "Bob", ""},
        {"room1@conference.example", "Bob", ""},
        {"room2@conference.example/Bob", "", ""},
        {"bob@Conference.Example/phone", "bob", ""},
    };
    for (const auto& c : cases) {
        m_menu->OnChatRoomInvitation("room1@conference.example", c.from.c_str(), "hi", nullptr, c.name);
        Overlay* overlay = m_host->m_pInvitationState;
        ASSERT_NE(overlay, nullptr) << c.from;
        EXPECT_EQ(std::string(overlay->Top()->invitorName), c.shown) << c.from << " / " << (c.name ? c.name : "null");
        EXPECT_EQ(std::string(overlay->Top()->invitorAddress), c.from) << "a decline goes to the sender";
        EXPECT_EQ(std::string(overlay->m_pMessageBox->m_pText).rfind("S165" + c.shown.substr(0, 100), 0), 0u)
            << overlay->m_pMessageBox->m_pText;
    }
}

TEST_F(InvitationSenderTest, AnInviterWhoCannotBeKnownIsShownWithoutANameOrPhoto)
{
    m_menu->OnChatRoomInvitation("room1@conference.example", "room1@conference.example/Bob", "hi", nullptr, "Bob");
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
    auto* overlay = static_cast<Overlay*>(m_host->GetCurState());
    EXPECT_STREQ(overlay->Top()->invitorName, "");
    m_host->Update();
    EXPECT_FALSE(overlay->m_bPhotoRequested);
    EXPECT_NE(overlay->m_pAvatar, nullptr);
}

TEST_F(InvitationSenderTest, AnInvitationToPlayFromSomeoneUnknownIsRefused)
{
    m_menu->OnChatRoomInvitation("-gameinv-42@conference.example", "-gameinv-42@conference.example/bob", "", nullptr,
                                 "bob");
    EXPECT_EQ(m_host->m_pInvitationState, nullptr);
}

TEST_F(InvitationSenderTest, AGameInvitationHandsTheSenderToTheGame)
{
    Overlay::s_autoStartGame = [](int mode, const char* name) { s_started.push_back({mode, name}); };
    m_menu->OnChatRoomInvitation("-gameinv-42@conference.example", "mallory@chat.example/phone", "", nullptr,
                                 "bob");
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
    auto* overlay = static_cast<Overlay*>(m_host->GetCurState());
    overlay->OnMenuItemClicked(CVendrelMessageBox::kYes);
    ASSERT_TRUE(overlay->m_bSigningOut);
    overlay->OnRequestSuccess(17, nullptr, 0);
    Overlay::s_autoStartGame = nullptr;
    ASSERT_EQ(s_started.size(), 1u);
    EXPECT_EQ(s_started[0], (std::pair<int, std::string>{2, "mallory"}));
}

} // namespace
