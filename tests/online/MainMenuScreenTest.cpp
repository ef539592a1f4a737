// The online main menu against the test web service: sign-out both ways,
// errors, the trophy binding question, the minute's refresh of the counters,
// the new-message notice; and the disconnect screen.

#include "CVendrel.h"
#include "HeadlessGLContext.h"
#include "MqbxPorting.h"
#include "OnlineSaveWriter.h"
#include "OnlineSecretStore.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelMenu.h"
#include "VendrelStateDisconnect.h"
#include "VendrelStateLogin.h"
#include "VendrelStateMenu.h"
#include "VendrelStringManager.h"
#include "WebFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using onlinetest::Pump;
using Menu = VendrelStateMenu;

namespace {

class MainMenuScreenTest : public onlinetest::WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
        char pattern[] = "/tmp/thorsk-menu-docs-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_docs = made;
        vendrel::VDRSetSavePath(m_docs.c_str());
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 0, "", false));
        m_host->Update();
        VendrelState::m_gl_user->SetUID("77");
        VendrelState::m_gl_message->SetUID("77");
        VendrelState::m_gl_userFriend->SetUID("77");
        VendrelState::m_gl_user->setUserNumber("12");
    }
    void TearDown() override
    {
        m_host.reset();
        m_gl.destroy();
        vendrel::VDRSetSavePath("./");
        std::error_code ignored;
        std::filesystem::remove_all(m_docs, ignored);
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
        WebFixture::TearDown();
    }

    Menu* openMenu()
    {
        auto* menu = new Menu(m_host.get());
        EXPECT_EQ(m_host->PushVendrelState(menu), 1);
        return menu;
    }
    /// Frames until the services are idle again (and at least one has run).
    bool settle()
    {
        m_host->Update();
        return Pump([&] { m_host->Update(); },
                    [] {
                        return !VendrelState::m_gl_login->IsRequestPending() &&
                               !VendrelState::m_gl_user->IsRequestPending() &&
                               !VendrelState::m_gl_message->IsRequestPending() &&
                               !VendrelState::m_gl_userFriend->IsRequestPending();
                    });
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& r : server.requests())
            if (r.id != 16)
                out.push_back(r.id);
        return out;
    }
    void reply(int id, const std::string& payload) { server.setReplyBody(id, fixtures::webReplyBody(id, true, payload)); }

    std::string m_docs;
    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrel> m_host;
};

TEST_F(MainMenuScreenTest, BackLeavesAndLogOutReturnsToTheLogin)
{
    const struct {
        const char* what;
        int item;
        bool fails;
        bool leaves;
    } cases[] = {
        {"back", VendrelState::kBack, false, true},
        {"log out", Menu::kItemLogOut, false, false},
        {"back, sign-out refused", VendrelState::kBack, true, true},
        {"log out, sign-out refused", Menu::kItemLogOut, true, false},
    };
    for (const auto& c : cases) {
        if (c.fails)
            server.setReplyBody(17, fixtures::webReplyBody(17, false, "30"));
        else
            server.clearReplies();
        m_host->m_bTerminate = false;
        VendrelState::m_bAutoLogin = true;
        Menu* menu = openMenu();
        menu->OnMenuItemClicked(c.item);
        EXPECT_TRUE(menu->IsProcess()) << c.what;
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(ids().back(), 17) << c.what;
        EXPECT_EQ(m_host->m_bTerminate, c.leaves) << c.what;
        if (!c.leaves) {
            EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kLogin) << c.what;
            EXPECT_FALSE(VendrelState::m_bAutoLogin) << c.what;
        } else {
            m_host->PopVendrelState(false);
        }
        m_host->Update();
    }
}

TEST_F(MainMenuScreenTest, NetworkErrorShowsTheBoxAndDoesNotCount)
{
    Menu* menu = openMenu();
    for (int i = 0; i < 4; ++i)
        menu->OnNetworkError();
    EXPECT_EQ(menu->m_page, Menu::kPageError);
    EXPECT_EQ(VendrelState::m_iKeepFailedCount, 0);
    EXPECT_EQ(m_host->m_pDisconnectState, nullptr);
    menu->HandleEvent(vendrel::_event{false, 2, 1, 1});
    EXPECT_EQ(menu->m_page, Menu::kPageMain);
}

TEST_F(MainMenuScreenTest, TrophiesOfNoAccountAreBoundAfterTheQuestion)
{
    fixtures::OnlineTrophies file;
    file.earned = {0};
    fixtures::saveBytes(m_docs + "/trophy.sav", file.bytes());
    reply(63, "p1^Thorsk^4|");
    reply(86, "501^First^Do it^10^x|502^Second^More^20^y");
    reply(81, "x|12|x|Hero|x|h@x.org|x|0|x|US|x||x||x|3|x||x||x||x|0|x|0|x|10");
    Menu* menu = openMenu();
    menu->OnMenuItemClicked(Menu::kItemTrophies);
    ASSERT_TRUE(settle());
    ASSERT_EQ(menu->m_page, Menu::kPageBind);
    EXPECT_TRUE(menu->m_pMessageBox->m_bTwoButtons);
    menu->OnMenuItemClicked(CVendrelMessageBox::kNo);
    EXPECT_EQ(menu->m_page, Menu::kPageMain);
    EXPECT_EQ(CVendrel::ReadTrophyAccount(), -1) << "no keeps the record unbound";

    menu->OnMenuItemClicked(Menu::kItemTrophies);
    ASSERT_TRUE(settle());
    menu->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(CVendrel::ReadTrophyAccount(), 12);
    ASSERT_TRUE(settle());
    const std::vector<int> seen = ids();
    const std::vector<int> tail(seen.end() - 4, seen.end());
    EXPECT_EQ(tail, (std::vector<int>{86, 85, 81, 63})) << "upload, new totals, game list";
    EXPECT_EQ(server.requests().back().id, 63);
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kTrophies) << "bound now: the trophy screen opens";
}

TEST_F(MainMenuScreenTest, CountersAreRefreshedEveryMinute)
{
    reply(74, "a^0^0^0|x^0^0^0");
    Menu* menu = openMenu();
    m_host->Update();
    EXPECT_EQ(ids().size(), 0u);
    clock.advance(Menu::kRefreshInterval);
    m_host->Update();
    EXPECT_FALSE(menu->m_bRefreshing) << "not before the minute has passed";
    clock.advance(1);
    m_host->Update();
    EXPECT_TRUE(menu->m_bRefreshing);
    EXPECT_EQ(menu->m_page, Menu::kPageMain) << "no waiting animation for the timed refresh";
    ASSERT_TRUE(settle());
    EXPECT_EQ(ids(), (std::vector<int>{67, 74, 73}));
    EXPECT_FALSE(menu->m_bRefreshing);

    // Back from a screen above: the same chain behind the waiting animation.
    menu->SwitchState();
    EXPECT_EQ(menu->m_page, Menu::kPageWait);
    ASSERT_TRUE(settle());
    EXPECT_EQ(menu->m_page, Menu::kPageMain);
}

TEST_F(MainMenuScreenTest, NewMessagesAreAnnouncedFirst)
{
    reply(74, "a^0^2^0|x^0^1^0");
    VendrelState::m_gl_message->SendGetMessageCount(-1, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(Menu::GetNewMsgCount(), 3);
    reply(75, "x|1|y|41^2^" + std::string("SGVsbG8=") + "^Mia^more^2009-07-01 12:00:00^1");
    Menu* menu = openMenu();
    ASSERT_EQ(menu->m_page, Menu::kPageNotice);
    menu->HandleEvent(vendrel::_event{false, 2, 5, 5});
    EXPECT_EQ(menu->m_page, Menu::kPageMain) << "a release outside the panel only closes it";
    menu->m_page = Menu::kPageNotice;
    menu->HandleEvent(vendrel::_event{false, 2, 200, 150});
    EXPECT_EQ(menu->m_page, Menu::kPageWait);
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kMessages);
    EXPECT_STREQ(VendrelState::m_gl_message->getMsgTitle(0), "Hello") << "titles arrive decoded";
}

TEST_F(MainMenuScreenTest, DisconnectScreenExplainsAndReturnsToTheLogin)
{
    Menu* menu = openMenu();
    VendrelState::m_bLoginFromOtherPlace = true;
    for (int text : {242, 174}) {
        auto* disconnect = new VendrelStateDisconnect(m_host.get(), menu);
        EXPECT_STREQ(disconnect->m_pMessageBox->m_pText, vendrel::GetString(text, -1));
        EXPECT_FALSE(VendrelState::m_bLoginFromOtherPlace);
        delete disconnect;
    }
    auto* disconnect = new VendrelStateDisconnect(m_host.get(), menu);
    ASSERT_EQ(m_host->PushVendrelState(disconnect), 1);
    EXPECT_TRUE(disconnect->IsProcess());
    EXPECT_TRUE(disconnect->HandleEvent(vendrel::_event{true, 1, 5, 5}));
    EXPECT_EQ(m_host->GetCurState(), disconnect) << "a press does nothing";
    disconnect->HandleEvent(vendrel::_event{false, 2, 5, 5});
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kLogin);
    EXPECT_FALSE(VendrelState::m_gl_login->IsLoggedIn());
    m_host->Update();
}

} // namespace
