// The login's last step against a real chat server: after the web sign-in
// chain the login screen signs the user in to prosody, and the main menu
// opens when the chat reports back; a chat that refuses the password shows
// the error on the login screen instead. A renaming on the profile screen
// signs the chat in again under the new name.

#include "../WebFixture.h"
#include "CVendrel.h"
#include "HeadlessGLContext.h"
#include "OnlineSecretStore.h"
#include "ProsodyServer.h"
#include "TamblorChat.h"
#include "VendrelStateProfile.h"
#include "VendrelStateLogin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace onlinetest;
using Login = VendrelStateLogin;

namespace {

// Each test starts from a fresh docs folder, a real GL context and a web service that knows alice.
// The chat server is left to startServers, because its password differs from test to test, so a
// test calls startServers before signIn.
class LoginChatTest : public ::testing::Test {
protected:
    VirtualClock clock;
    WebTestServer web;
    TempBundle bundle;
    std::unique_ptr<ProsodyServer> chat;

    void SetUp() override
    {
        // A skip leaves SetUp here but TearDown still runs, with no folder made and no host or
        // chat created.
        if (ProsodyServer::Missing())
            GTEST_SKIP() << "prosody is not installed (scripts/deps installs it)";
        vendrel::CIPhoneSocket::Startup();
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/thorsk-loginchat-docs-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_docs = made;
        vendrel::VDRSetSavePath(m_docs.c_str());
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        // These match what signIn types, so the web chain passes in each test and only the chat's
        // password decides the outcome.
        web.userName = "alice";
        web.password = "alice-pw";
        // The user info names the user the chat signs in.
        web.setReplyBody(81, fixtures::webReplyBody(81, true, "x|12|x|alice|x|a@x.org|x|0|x|US|x||x||x|3"));
    }
    void TearDown() override
    {
        // The host goes first, while the GL context and the chat server it was using still exist.
        m_host.reset();
        m_gl.destroy();
        chat.reset();
        vendrel::VDRSetSavePath("./");
        std::error_code ignored;
        // Empty when SetUp was skipped before it made the folder.
        if (!m_docs.empty())
            std::filesystem::remove_all(m_docs, ignored);
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
        vendrel::CIPhoneSocket::Clearup();
    }

    /// Starts prosody with alice's chat password and points the bundle at both servers.
    void startServers(const std::string& chatPassword)
    {
        // Both names get the same password: the renaming test signs in as alicia with the password
        // alice had.
        chat = std::make_unique<ProsodyServer>(
            std::vector<ProsodyAccount>{{"alice", chatPassword, {}}, {"alicia", chatPassword, {}}});
        ASSERT_EQ(chat->failure(), "");
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", web.url()).set("MqbxPHPVerNo", "2.1").set("GameVer", "1.0.4");
        config.set("WebRequireTLS", "0"); // the test web service speaks plain HTTP
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", ProsodyServer::kDomain);
        config.set("ChatRoomDomian", ProsodyServer::kRoomDomain).set("ChatPort", std::to_string(chat->port()));
        config.set("ChatCAFile", chat->certificate());
        bundle.write(config);
    }
    // Builds the host on the bundle written by startServers. The single update brings up the
    // screens, and the login is expected at index 1 of the stack; the cast does not check that.
    // The fields are filled directly, then the login item is clicked as a user would.
    Login* signIn()
    {
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 0, "", false));
        m_host->Update();
        auto* login = static_cast<Login*>(m_host->m_stateStack[1]);
        std::strcpy(login->m_userName, "alice");
        std::strcpy(login->m_password, "alice-pw");
        login->OnMenuItemClicked(Login::kItemLogin);
        return login;
    }
    // Runs one host update per turn of Pump and gives its result back, false meaning that the
    // condition did not come true within the limit.
    bool runUntil(const std::function<bool()>& done)
    {
        return Pump([&] { m_host->Update(); }, done, 20.0);
    }

    std::string m_docs;
    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrel> m_host;
};

TEST_F(LoginChatTest, TheChatSignInOpensTheMainMenu)
{
    startServers("alice-pw");
    Login* login = signIn();
    ASSERT_TRUE(runUntil([&] { return m_host->GetCurState()->State() == VendrelState::kMainMenu; }))
        << "login page " << login->m_iSubState << ", error " << login->m_iErrorCode;
    EXPECT_EQ(VendrelState::m_gl_chat->GetAddress(), "alice@localhost/TamblorChat");
    // The login is read after the menu has covered it, so it has to stay alive further down the
    // stack.
    EXPECT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    EXPECT_EQ(login->m_iRequestTime, -1);
    EXPECT_EQ(login->m_password[0], 0) << "the typed password is not kept";
    bool menuRequested = false;
    for (const auto& r : web.requests())
        menuRequested = menuRequested || r.id == 88;
    EXPECT_TRUE(menuRequested) << "the chat step comes after the web chain";
}

TEST_F(LoginChatTest, AChatThatRefusesThePasswordShowsTheErrorOnTheLogin)
{
    // The web service still takes alice-pw while prosody wants another password, so the chain gets
    // as far as the chat and fails there.
    startServers("another-pw");
    Login* login = signIn();
    ASSERT_TRUE(runUntil([&] { return login->m_iSubState == Login::SUB_MESSAGE; }))
        << "login page " << login->m_iSubState;
    EXPECT_EQ(m_host->GetCurState(), login);
    // The message page remembers the page it came from.
    EXPECT_EQ(login->m_iLastSubState, Login::SUB_LOGIN);
    EXPECT_NE(login->m_iErrorCode, 0);
}

TEST_F(LoginChatTest, RenamingOnTheProfileSignsTheChatInAgainUnderTheNewName)
{
    startServers("alice-pw");
    signIn();
    ASSERT_TRUE(runUntil([&] { return m_host->GetCurState()->State() == VendrelState::kMainMenu; }));
    // Kept to compare by identity below: the profile has to return to this very menu, not to a new
    // one.
    VendrelState* menu = m_host->GetCurState();
    auto* profile = new VendrelStateProfile(m_host.get());
    ASSERT_EQ(m_host->PushVendrelState(profile), 1);
    std::strcpy(profile->m_userName, "alicia");
    // The service knows the new name from now on.
    web.setReplyBody(81, fixtures::webReplyBody(81, true, "x|12|x|alicia|x|a@x.org|x|0|x|US|x||x||x|3"));
    // Splits the log at the click: requests of the first sign-in stay out of the comparison. Those
    // with id 16 are dropped too, so a log of 14, 16, 81 after the click still compares equal to
    // 14, 81.
    const size_t before = web.requestCount();
    profile->OnMenuItemClicked(VendrelState::kGo);
    const bool back = runUntil([&] { return m_host->GetCurState() == menu; });
    std::vector<int> ids;
    const auto all = web.requests();
    for (size_t i = before; i < all.size(); ++i)
        if (all[i].id != 16)
            ids.push_back(all[i].id);
    // The profile's page is read only while it has not given way to the menu; after that the
    // pointer is no longer followed.
    EXPECT_TRUE(back) << "profile page " << (back ? 0 : profile->m_iSubState) << ", top screen "
                      << m_host->GetCurState()->State();
    EXPECT_EQ(ids, (std::vector<int>{14, 81}));
    EXPECT_EQ(VendrelState::m_gl_chat->GetAddress(), "alicia@localhost/TamblorChat");
}

} // namespace
