// The host's frame: loading on the first update, the stack of screens with
// deferred deletion, the overlays that come up, and one event per frame.

#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "GameTestSupport.h"
#include "TamblorChat.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateDisconnect.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

using gametest::HostTest;
using gametest::Screen;
using Log = std::vector<std::string>;

namespace {

// These tests drive a real host frame by frame on an off-screen GL surface and read back its
// stack, its overlay fields and the calls logged by recording screens. Update deletes the screens
// popped earlier, brings up a waiting overlay when it may, then runs the top screen's update,
// event and paint. Pushes, pops and network callbacks between two updates therefore take effect in
// stages, and the tests check both sides of each step. The services are static members shared by
// the screens, so their observer has to follow the top of the stack.
TEST(Host, FirstUpdateLoadsPushesTheLoginAndRunsIt)
{
    gametest::Folders folders;
    host::HeadlessGLContext gl;
    ASSERT_TRUE(gl.create(320, 480)) << gl.error();
    {
        // The inner block destroys the host while the GL surface still exists, and lets the checks
        // after it see what the host left in the statics.
        CVendrel host(nullptr, nullptr, nullptr, 2, "", false);
        EXPECT_EQ(g_pVendrelInstance, &host);
        EXPECT_EQ(host.GetGraphics(), nullptr) << "nothing loads before the first frame";
        EXPECT_EQ(host.GetCurState(), nullptr);
        EXPECT_FALSE(host.Update());
        EXPECT_NE(host.GetGraphics(), nullptr);
        for (int i = 0; i < CVendrel::kFontCount; ++i)
            EXPECT_NE(host.GetFont(i), nullptr) << i;
        EXPECT_NE(host.GetASprite(0), nullptr);
        EXPECT_NE(host.GetASprite(1), nullptr);
        EXPECT_EQ(host.m_pResFile, nullptr) << "no picture pack in this bundle";
        EXPECT_EQ(host.m_stateIndex, 1);
        ASSERT_NE(host.GetCurState(), nullptr);
        EXPECT_EQ(host.GetCurState()->State(), VendrelState::kLogin);
        EXPECT_EQ(VendrelState::m_frameCount, 1) << "the login screen ran in the same frame";
        EXPECT_NE(VendrelState::m_gl_login, nullptr);
        EXPECT_EQ(VendrelState::m_gl_chat->m_observer, host.GetCurState());
        EXPECT_GT(std::strlen(host.m_udid), 0u);
    }
    EXPECT_EQ(g_pVendrelInstance, nullptr);
    EXPECT_EQ(VendrelState::m_instanceCount, 0);
    EXPECT_EQ(VendrelState::m_gl_login, nullptr) << "the last screen releases the services";
    EXPECT_EQ(VendrelState::m_gl_chat, nullptr);
    gl.destroy();
}

TEST(Host, LanguageOutsideTheSixIsTheFirst)
{
    const struct {
        // Both -1 and 6, one past the last language, fall back to 0, while 5 is kept.
        int given, kept;
    } cases[] = {{-1, 0}, {0, 0}, {5, 5}, {6, 0}, {3, 3}};
    for (const auto& c : cases) {
        CVendrel host(nullptr, nullptr, nullptr, c.given, "", false);
        EXPECT_EQ(host.m_language, c.kept) << c.given;
        EXPECT_TRUE(host.m_bInviteToPlay);
    }
}

TEST_F(HostTest, NineteenScreensAtMost)
{
    std::vector<Screen*> pushed;
    // The login screen already holds slot 1, so eighteen pushes fill slots 2 to 19.
    for (int i = 2; i <= 19; ++i)
        pushed.push_back(push(VendrelState::kFriends, "s" + std::to_string(i)));
    EXPECT_EQ(m_host->m_stateIndex, 19);
    // A refused push leaves the screen with its caller, which is why this one can live on the
    // test's stack. It has no log, so its notes go nowhere.
    Screen extra(m_host.get(), VendrelState::kFriends, "extra", nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_host->PushVendrelState(&extra), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Too more game state! Push failed!"), std::string::npos);
    EXPECT_EQ(m_host->m_stateIndex, 19);
    EXPECT_EQ(m_host->GetCurState(), pushed.back());
}

TEST_F(HostTest, TwoPopsInOneFrameAreDeletedTogetherAtTheNextFrame)
{
    push(VendrelState::kMainMenu, "menu");
    push(VendrelState::kFriends, "friends");
    push(VendrelState::kProfile, "profile");
    m_log.clear();
    // The argument decides whether the uncovered screen gets SwitchState. Popping profile with
    // false only cancels the requests of friends; popping friends with true cancels those of menu
    // and then switches to it.
    EXPECT_EQ(m_host->PopVendrelState(false), 1);
    EXPECT_EQ(m_host->PopVendrelState(true), 1);
    EXPECT_EQ(m_log, (Log{"friends: cancel", "menu: cancel", "menu: switch"}));
    EXPECT_TRUE(m_host->m_bPopPending);
    EXPECT_EQ(VendrelState::m_gl_chat->m_observer, m_host->GetCurState()) << "the uncovered screen observes";
    m_log.clear();
    EXPECT_FALSE(m_host->Update());
    // Deletion comes before the top screen runs, and the lower screen goes first although profile
    // was popped first.
    EXPECT_EQ(m_log, (Log{"friends: deleted", "profile: deleted", "menu: update", "menu: event 0", "menu: paint"}));
    EXPECT_FALSE(m_host->m_bPopPending);
}

TEST_F(HostTest, PoppingTheLoginEndsTheHostWithoutRunningAScreen)
{
    EXPECT_EQ(m_host->PopVendrelState(true), 1);
    // An update that returns true tells the caller to stop; here it does so with an empty stack.
    EXPECT_TRUE(m_host->Update());
    EXPECT_EQ(m_host->GetCurState(), nullptr);
    EXPECT_EQ(m_host->PopVendrelState(true), 0) << "nothing left to pop";
}

TEST_F(HostTest, TerminateFinishesTheFrameFirst)
{
    Screen* screen = push(VendrelState::kMainMenu, "menu");
    m_host->TerminateGame();
    m_log.clear();
    // The request to end shows only in the return value: the screen still gets its whole frame and
    // stays on the stack.
    EXPECT_TRUE(m_host->Update());
    EXPECT_EQ(m_log, (Log{"menu: update", "menu: event 0", "menu: paint"}));
    EXPECT_EQ(m_host->GetCurState(), screen);
}

TEST_F(HostTest, EveryFrameDeliversOneEvent)
{
    push(VendrelState::kMainMenu, "menu");
    // The kind comes from comparing the touch with the frame before: up to down gives 1, still
    // down 3, down to up 2, and still up 0.
    const struct {
        float x, y;
        bool down;
        int kind;
    } frames[] = {{0, 0, false, 0}, {100, 200, true, 1}, {100, 200, true, 3}, {100, 200, false, 2}, {0, 0, false, 0}};
    for (const auto& f : frames) {
        m_log.clear();
        m_host->handleTouch(f.x, f.y, f.down);
        m_host->Update();
        EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "menu: event " + std::to_string(f.kind)), 1) << f.kind;
    }
}

TEST_F(HostTest, InvitationOverlayWaitsForAnIdleScreen)
{
    Screen* menu = push(VendrelState::kMainMenu, "menu");
    // The host sees this through IsProcess, and an invitation must not cover a screen with a
    // request under way.
    menu->m_busy = true;
    menu->OnChatRoomInvitation("room1@conference.example", "bob@example/res", "hi", "secret", "Bob");
    ASSERT_NE(m_host->m_pInvitationState, nullptr);
    EXPECT_EQ(VendrelState::m_gl_chat->m_observer, menu) << "the invited screen observes until the overlay is up";
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), menu);
    menu->m_busy = false;
    m_host->Update();
    ASSERT_NE(m_host->GetCurState(), menu);
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
    EXPECT_EQ(VendrelState::m_gl_chat->m_observer, m_host->GetCurState());
    EXPECT_EQ(m_host->m_pInvitationState->m_pLastState, menu);
}

TEST_F(HostTest, DisconnectComesUpAboveTheInvitationOverlay)
{
    Screen* menu = push(VendrelState::kMainMenu, "menu");
    menu->OnChatRoomInvitation("room1", "bob@example", "", nullptr, "");
    m_host->Update();
    VendrelState* overlay = m_host->GetCurState();
    ASSERT_EQ(overlay->State(), VendrelState::kChatInvitation);
    // Three errors are enough to create the disconnect screen, which then waits in the host's
    // field until the next update.
    for (int i = 0; i < 3; ++i)
        overlay->OnNetworkError();
    ASSERT_NE(m_host->m_pDisconnectState, nullptr);
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
    // The overlay keeps its slot directly below, so the disconnect screen is stacked on it and
    // does not replace it.
    EXPECT_EQ(m_host->m_stateStack[m_host->m_stateIndex - 1], overlay);
    EXPECT_EQ(m_host->m_pDisconnectState, nullptr) << "the stack owns it now";
}

TEST_F(HostTest, WaitingDisconnectPaintsTheScreenLeftAfterAPop)
{
    Screen* menu = push(VendrelState::kMainMenu, "menu");
    Screen* friends = push(VendrelState::kFriends, "friends");
    for (int i = 0; i < 3; ++i)
        friends->OnNetworkError();
    ASSERT_NE(m_host->m_pDisconnectState, nullptr);
    EXPECT_EQ(m_host->m_pDisconnectState->m_pPrevState, friends);
    // The screen goes in the same frame, before the disconnect screen is up.
    m_host->PopVendrelState(false);
    // This update deletes friends, so a disconnect screen that still pointed to it would paint a
    // deleted screen. The pointer has to move to menu first.
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
    EXPECT_EQ(static_cast<VendrelStateDisconnect*>(m_host->GetCurState())->m_pPrevState, menu);
}

TEST_F(HostTest, ClosedOverlayLetsANewOneComeUp)
{
    Screen* menu = push(VendrelState::kMainMenu, "menu");
    menu->OnChatRoomInvitation("room1", "bob@example", "", nullptr, "");
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
    m_host->PopVendrelState(false);
    // The popped overlay lives until this update. Its destruction must clear the host's field, or
    // the next invitation would be added to a deleted object.
    m_host->Update();
    EXPECT_EQ(m_host->m_pInvitationState, nullptr) << "the deleted overlay cleared the host's field";
    menu->OnChatRoomInvitation("room2", "carol@example", "", nullptr, "");
    m_host->Update();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kChatInvitation);
    auto* overlay = static_cast<VendrelStateChatInvitation*>(m_host->GetCurState());
    // A count of one shows that room1 did not carry over into the new overlay.
    ASSERT_EQ(overlay->Count(), 1);
    EXPECT_STREQ(overlay->Top()->room, "room2");
}

TEST_F(HostTest, ChatScreenIsFoundBelowTheTop)
{
    EXPECT_EQ(m_host->GetChatState(), nullptr);
    Screen* chat = push(VendrelState::kChat, "chat");
    push(VendrelState::kTextEntry, "edit");
    EXPECT_EQ(m_host->GetChatState(), chat);
}

TEST_F(HostTest, ClearScreenPaintsBlackAndButtonsBlue)
{
    // The surface starts white, so black pixels can only come from ClearScreen.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m_host->GetGraphics()->BeginDraw2D(320, 480);
    m_host->ClearScreen();
    m_host->DrawButton(vendrel::_TouchRect{100, 50, 20, 10});
    m_host->GetGraphics()->EndDraw2D();
    EXPECT_EQ(gametest::At(240, 160), (testsupport::RGBA{0, 0, 0, 255}));
    // The button covers x from 100 to 119 and y from 50 to 59, in landscape coordinates. Its first
    // and last pixels are blue, and x = 120 is already outside.
    EXPECT_EQ(gametest::At(100, 50), (testsupport::RGBA{0, 0, 255, 255}));
    EXPECT_EQ(gametest::At(119, 59), (testsupport::RGBA{0, 0, 255, 255}));
    EXPECT_EQ(gametest::At(120, 59), (testsupport::RGBA{0, 0, 0, 255}));
}

} // namespace
