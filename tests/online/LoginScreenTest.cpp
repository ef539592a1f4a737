// The login screen against the test web service: the sign-in chain, the
// terms page, the remembered profile, input errors, failures and the time
// limit, with the requests the server saw and the files written.

#include "CVendrel.h"
#include "HeadlessGLContext.h"
#include "OnlineSaveWriter.h"
#include "OnlineSecretStore.h"
#include "MqbxPorting.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStateLogin.h"
#include "VendrelStateTrophy.h"
#include "WebFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using onlinetest::Pump;
using Login = VendrelStateLogin;

namespace {

// Each test gets its own document folder, the in-memory secret backend, a GL context and, through
// start(), a host of its own. A test types into the login screen's fields and calls its handlers
// directly, then pumps frames and compares the ids the server recorded.
class LoginScreenTest : public onlinetest::WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
        // mkdtemp overwrites the trailing X's in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/thorsk-login-docs-XXXXXX";
        const char* made = mkdtemp(pattern);
        // A fatal failure here skips the test body, but TearDown still runs, with m_docs left
        // empty.
        ASSERT_NE(made, nullptr);
        m_docs = made;
        vendrel::VDRSetSavePath(m_docs.c_str());
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
    }
    void TearDown() override
    {
        // The host has to go while the GL context it was created under still exists, so the order
        // is the reverse of the set-up.
        m_host.reset();
        m_gl.destroy();
        vendrel::VDRSetSavePath("./");
        // With an error_code, remove_all reports a failed removal instead of throwing out of
        // TearDown.
        std::error_code ignored;
        // Empty when no folder was made; there is nothing to delete then.
        if (!m_docs.empty())
            std::filesystem::remove_all(m_docs, ignored);
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
        WebFixture::TearDown();
    }

    // Anything the screen should find at start-up, such as a saved profile, must be written before
    // this call: the one frame run here is enough to begin an automatic sign-in.
    Login* start()
    {
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 2, "", false));
        m_host->Update();
        // The cast is unchecked and relies on the login screen being the second entry of the state
        // stack after one frame.
        return static_cast<Login*>(m_host->m_stateStack[1]);
    }
    /// Runs frames until the server has seen `count` requests and the last reply arrived.
    bool runUntilRequests(size_t count, bool settle = true)
    {
        // `count` is a total since the server started, not an increase, so a second round has to
        // pass the earlier total plus its own requests.
        const bool seen = Pump([&] { m_host->Update(); }, [&] { return chainRequests() >= count; });
        // Then until the last reply has been handled.
        const auto idle = [] {
            // Without a login service nothing can be pending, and the null test also guards the
            // three services behind it. All four must be quiet, since the steps of the chain are
            // spread over them.
            return !VendrelState::m_gl_login || (!VendrelState::m_gl_login->IsRequestPending() &&
                                                 !VendrelState::m_gl_user->IsRequestPending() &&
                                                 !VendrelState::m_gl_message->IsRequestPending() &&
                                                 !VendrelState::m_gl_userFriend->IsRequestPending());
        };
        // If the requests never came there is no point in settling. A test that holds a reply back
        // passes settle as false, because its service would stay pending.
        return seen && (!settle || Pump([&] { m_host->Update(); }, idle));
    }
    /// The ids of the requests the server saw, keep-alives left out (they
    /// go out on their own clock once the login succeeded).
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& r : server.requests())
            if (r.id != 16)
                out.push_back(r.id);
        return out;
    }
    // Counts only what ids() keeps. With 15, 16, 99 on the server this gives 2, so the waiting
    // does not depend on when a keep-alive happens to go out.
    size_t chainRequests() const { return ids().size(); }
    // Writes straight into the screen's own buffer, past any key handling. The text and its
    // terminating zero must fit the field.
    static void type(char* field, const char* text) { std::strcpy(field, text); }

    std::string doc(const char* name) const { return m_docs + "/" + name; }
    std::vector<int> idsFrom(size_t first) const
    {
        // ids() returns a new vector on each call, so both iterators must come from this one copy.
        std::vector<int> all = ids();
        // The start is clamped to the size, so a `first` past the end gives an empty list instead
        // of an iterator out of range.
        return std::vector<int>(all.begin() + long(std::min(first, all.size())), all.end());
    }

    std::string m_docs;
    host::HeadlessGLContext m_gl;
    // Declared last, so it is destroyed first even without TearDown, ahead of the GL context.
    std::unique_ptr<CVendrel> m_host;
};

TEST_F(LoginScreenTest, LoginRunsTheWholeChainAndOpensTheMainMenu)
{
    // Read before any request is made, so the comparison with the saved profile does not depend on
    // what the server's stamp becomes later.
    const int loginStamp = server.timeStamp;
    Login* login = start();
    ASSERT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    login->OnMenuItemClicked(Login::kItemLogin);
    // The click itself switches to the waiting page; no frame has run since.
    EXPECT_EQ(login->m_iSubState, Login::SUB_WAIT);
    EXPECT_TRUE(login->IsProcess());
    ASSERT_TRUE(runUntilRequests(7));
    // The whole list is compared, so a missing, repeated or reordered step fails as well as a
    // wrong one.
    EXPECT_EQ(ids(), (std::vector<int>{15, 99, 73, 74, 86, 81, 88}));
    const auto first = server.requests().front();
    EXPECT_EQ(first.fields.at("u"), "Hero");
    EXPECT_EQ(first.fields.at("l"), "DE") << "the server language of host language 2";
    EXPECT_NE(g_pAvatarImage, nullptr) << "no avatar id: the empty picture";

    char user[16], password[16];
    int stamp = 0;
    // The profile is already on disk at this point, before the chat connection is reported.
    ASSERT_TRUE(CVendrel::ReadUserInfo(user, 16, password, 16, &stamp));
    EXPECT_STREQ(user, "Hero");
    EXPECT_STREQ(password, "secret") << "remember-me starts ticked";
    EXPECT_EQ(stamp, loginStamp);

    // The test reports the chat connection by hand. It is the last step of the sign-in, and only
    // after it is the main menu expected on top.
    login->OnChatConnected();
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kMainMenu);
    EXPECT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    EXPECT_EQ(login->m_userName[0], 0) << "the fields are emptied behind the menu";
    // -1 means that no chain is being timed, so the time limit has nothing to count from.
    EXPECT_EQ(login->m_iRequestTime, -1);
}

TEST_F(LoginScreenTest, ChangedTermsAreShownAndAcceptedOnce)
{
    // The gct field carries the stamp of the current terms. No accepted stamp is stored in this
    // fresh folder, so it counts as changed.
    server.setReplyBody(15, fixtures::webReplyBody(15, true, "u|77|t|9|gct|2031-05-01|un|12|"));
    server.setReplyBody(98, fixtures::webReplyBody(98, true, "x|These are the terms.|y|2031-05-01|"));
    Login* login = start();
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    login->OnMenuItemClicked(Login::kItemLogin);
    ASSERT_TRUE(runUntilRequests(2));
    // Request 98 takes the place of 99 here: the chain stops for the terms and sends nothing
    // further until they are accepted.
    EXPECT_EQ(ids(), (std::vector<int>{15, 98}));
    ASSERT_EQ(login->m_iSubState, Login::SUB_PROTOCOL);
    EXPECT_STREQ(login->m_pProtocolText, "These are the terms.");
    VendrelMenuItem* accept = login->m_pProtocolMenu->GetItemById(Login::kItemTermsAccept);
    EXPECT_FALSE(accept->IsEnable()) << "disabled until the box is ticked";
    login->OnMenuItemClicked(Login::kItemTermsTick);
    EXPECT_TRUE(accept->IsEnable());
    login->OnMenuItemClicked(Login::kItemTermsAccept);
    EXPECT_EQ(login->m_iSubState, Login::SUB_WAIT);
    // The file name uses the user name in lower case, so "Hero" gives gctime_hero. It is read
    // before the next frame, which shows that accepting writes it at once.
    std::ifstream accepted(doc("gctime_hero"));
    std::string stamp((std::istreambuf_iterator<char>(accepted)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stamp, "2031-05-01");
    // Two requests were made before the page and six follow it. Request 15 is not repeated.
    ASSERT_TRUE(runUntilRequests(8));
    EXPECT_EQ(ids(), (std::vector<int>{15, 98, 99, 73, 74, 86, 81, 88})) << "the chain goes on after the terms";

    // The same stamp next time: no terms page.
    const size_t before = chainRequests();
    // OnChatConnected is not called in this test, so the timer and the page are put back by hand
    // before the second sign-in.
    login->m_iRequestTime = -1;
    login->SetSubState(Login::SUB_LOGIN);
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    login->OnMenuItemClicked(Login::kItemLogin);
    // `before` is 8, so this waits for a total of 15. The server still sends the same gct, which
    // now matches the stored stamp.
    ASSERT_TRUE(runUntilRequests(before + 7));
    EXPECT_EQ(idsFrom(before), (std::vector<int>{15, 99, 73, 74, 86, 81, 88}));
}

TEST_F(LoginScreenTest, ALongLoginReplyIsReadInWorkThatGrowsWithItsLength)
{
    // Thousands of unknown key and value pairs before the terms' stamp: each
    // field is read once, and the stamp is still found behind them.
    std::string reply = "u|77|t|9|";
    // The pairs run from k0 to k3999 and make the reply 30920 characters long.
    for (int i = 0; i < 4000; ++i)
        reply += "k" + std::to_string(i) + "|v|";
    reply += "gct|2031-05-01|un|12|";
    server.setReplyBody(15, fixtures::webReplyBody(15, true, reply));
    server.setReplyBody(98, fixtures::webReplyBody(98, true, "x|Terms|y|2031-05-01|"));
    Login* login = start();
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    // The counter keeps running across calls, so only the difference from this starting value
    // belongs to the sign-in.
    const uint64_t before = vendrel::Mqbx_FieldCharactersScanned();
    login->OnMenuItemClicked(Login::kItemLogin);
    ASSERT_TRUE(runUntilRequests(2));
    EXPECT_EQ(ids(), (std::vector<int>{15, 98})) << "the changed terms' stamp was read";
    // The bound is 4 * 30920 = 123680 characters, which also has to cover the other parsing in the
    // chain. Searching from the start again for each of the 4000 keys would read tens of millions.
    EXPECT_LT(vendrel::Mqbx_FieldCharactersScanned() - before, 4 * reply.size());
}

TEST_F(LoginScreenTest, BackOnTheTermsPageKeepsWhatWasTyped)
{
    // The stamp need not look like a date: "new" brings up the terms page just the same.
    server.setReplyBody(15, fixtures::webReplyBody(15, true, "u|77|t|9|gct|new|"));
    server.setReplyBody(98, fixtures::webReplyBody(98, true, "x|Terms|y|new|"));
    Login* login = start();
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    login->OnMenuItemClicked(Login::kItemLogin);
    ASSERT_TRUE(runUntilRequests(2));
    ASSERT_EQ(login->m_iSubState, Login::SUB_PROTOCOL);
    login->OnMenuItemClicked(VendrelState::kBack);
    EXPECT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    EXPECT_STREQ(login->m_userName, "Hero");
    EXPECT_STREQ(login->m_password, "secret");
    // Going back also ends the timing of the chain; otherwise the limit could still run out while
    // the user sits on the login page.
    EXPECT_EQ(login->m_iRequestTime, -1);
    EXPECT_FALSE(login->IsProcess());
}

TEST_F(LoginScreenTest, RememberedProfileSignsInByItself)
{
    CVendrel::SaveUserInfo(true, "Hero", "secret", 5);
    Login* login = start();
    EXPECT_EQ(login->m_iSubState, Login::SUB_WAIT);
    ASSERT_TRUE(runUntilRequests(1));
    // The stored password and the stored stamp, 5, both go out in the request, with nothing typed
    // on the screen.
    EXPECT_EQ(server.requests()[0].fields.at("p"), "secret");
    EXPECT_EQ(server.requests()[0].fields.at("t"), "5");
}

TEST_F(LoginScreenTest, ProfileWithoutPasswordShowsTheName)
{
    // The first argument is false, so the profile keeps the name but no password, and there is
    // nothing to sign in with.
    CVendrel::SaveUserInfo(false, "Hero", "", 0);
    Login* login = start();
    EXPECT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    EXPECT_STREQ(login->m_userName, "Hero");
    EXPECT_EQ(login->m_password[0], 0);
    EXPECT_TRUE(VendrelState::m_bAutoLogin) << "the box starts ticked";
    // One more frame gives an automatic sign-in a second chance to start before the request count
    // is checked.
    m_host->Update();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginScreenTest, InputErrorsShowTheirCodeAndKeepTheFields)
{
    struct Case {
        const char* what;
        int page; // 0 login, 1 registration
        const char* user;
        const char* password;
        const char* confirm;
        const char* email;
        int code;
    };
    // Some rows have several faults and so fix the order of the checks. "he-ro" has no password
    // either but gives 1003, so the name is tested first. A missing password is 47 on the login
    // page and 1004 on the registration page.
    const Case cases[] = {
        {"no user name", 0, "", "pw", "", "", 46},
        {"no password", 0, "Hero", "", "", "", 47},
        {"registration without a name", 1, "", "pw", "pw", "a@b", 46},
        {"hyphen in the name", 1, "he-ro", "", "", "", 1003},
        {"space in the password", 1, "hero", "p w", "p w", "a@b", 1003},
        {"no registration password", 1, "hero", "", "", "a@b", 1004},
        {"passwords differ", 1, "hero", "one", "two", "a@b", 1000},
        {"no e-mail", 1, "hero", "pw", "pw", "", 54},
        {"e-mail with a space", 1, "hero", "pw", "pw", "a b@c", 55},
    };
    // One screen serves all the cases, so each round sets the page and all four fields again, and
    // nothing carries over from the row before.
    Login* login = start();
    for (const Case& c : cases) {
        login->SetSubState(c.page == 0 ? Login::SUB_LOGIN : Login::SUB_REGISTER);
        type(login->m_userName, c.user);
        type(login->m_password, c.password);
        type(login->m_confirmPassword, c.confirm);
        type(login->m_email, c.email);
        login->OnMenuItemClicked(c.page == 0 ? Login::kItemLogin : Login::kItemSubmitRegistration);
        EXPECT_EQ(login->m_iSubState, Login::SUB_MESSAGE) << c.what;
        EXPECT_EQ(login->m_iErrorCode, c.code) << c.what;
        // A release closes the box; the page comes back as it was.
        login->HandleEvent(vendrel::_event{false, 2, 10, 10});
        EXPECT_EQ(login->m_iSubState, c.page == 0 ? Login::SUB_LOGIN : Login::SUB_REGISTER) << c.what;
        EXPECT_STREQ(login->m_userName, c.user) << c.what;
        EXPECT_STREQ(login->m_password, c.password) << c.what;
    }
    // All nine inputs were turned down on the device, without asking the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginScreenTest, EmailFlagNeedsAnAddress)
{
    Login* login = start();
    login->SetSubState(Login::SUB_REGISTER);
    login->OnMenuItemClicked(Login::kItemEmailFlag);
    // Without an address the click is simply ignored; no message box is involved.
    EXPECT_FALSE(login->m_bEmailFlag);
    type(login->m_email, "me@example.org");
    login->OnMenuItemClicked(Login::kItemEmailFlag);
    EXPECT_TRUE(login->m_bEmailFlag);
    login->m_email[0] = 0;
    // The flag follows the address once per frame, not at the moment the field changes, so a frame
    // has to run first.
    m_host->Update();
    EXPECT_FALSE(login->m_bEmailFlag) << "emptying the address unticks the box";
}

TEST_F(LoginScreenTest, WrongPasswordShowsTheServersCode)
{
    Login* login = start();
    type(login->m_userName, "Hero");
    type(login->m_password, "wrong");
    login->OnMenuItemClicked(Login::kItemLogin);
    ASSERT_TRUE(runUntilRequests(1));
    EXPECT_EQ(login->m_iSubState, Login::SUB_MESSAGE);
    // Unlike the input errors, this code comes from the server's reply, so one request has been
    // made.
    EXPECT_EQ(login->m_iErrorCode, 21);
    EXPECT_EQ(login->m_iLastSubState, Login::SUB_LOGIN) << "the page the request came from";
    EXPECT_EQ(VendrelState::m_iKeepFailedCount, 0) << "nothing counts on the login screen";
}

TEST_F(LoginScreenTest, ChainThatTakesTooLongTimesOutAndLateRepliesAreIgnored)
{
    // The server records request 99 but keeps its reply back, which leaves the chain waiting in
    // its second step.
    onlinetest::WebReply hold;
    hold.hold = true;
    server.setReply(99, hold);
    Login* login = start();
    type(login->m_userName, "Hero");
    type(login->m_password, "secret");
    login->OnMenuItemClicked(Login::kItemLogin);
    ASSERT_TRUE(runUntilRequests(2, false));
    EXPECT_EQ(login->m_iSubState, Login::SUB_WAIT);
    // Every step answers within the services' own time-out; the whole chain
    // has its own limit, counted from the login request.
    login->m_iRequestTime = int64_t(vendrel::Mqbx_API_GET_TIME()) - int64_t(Login::kChainLimit);
    // The elapsed time is exactly kChainLimit here, and that still counts as within the limit.
    m_host->Update();
    EXPECT_EQ(login->m_iSubState, Login::SUB_WAIT) << "not before the limit has passed";
    // Moving the start back by one makes the elapsed time kChainLimit + 1, the first value that is
    // too long.
    login->m_iRequestTime -= 1;
    m_host->Update();
    EXPECT_EQ(login->m_iSubState, Login::SUB_MESSAGE);
    EXPECT_EQ(login->m_iErrorCode, 41);
    // A late reply arrives with no data at all, so the screen must drop it by its state, before
    // reading the reply.
    login->OnRequestSuccess(99, nullptr, 0);
    login->OnChatConnected();
    EXPECT_EQ(m_host->GetCurState(), login) << "replies after the time-out change nothing";
    // Still only 15 and 99: the late reply did not set off the next step.
    EXPECT_EQ(chainRequests(), 2u);
}

TEST_F(LoginScreenTest, RegistrationThenNoKeepsTheNewAccountTyped)
{
    Login* login = start();
    login->OnMenuItemClicked(Login::kItemRegister);
    // Registration shows the terms first, and fetching them is the one request made before the
    // form appears.
    ASSERT_TRUE(runUntilRequests(1));
    ASSERT_EQ(login->m_iSubState, Login::SUB_PROTOCOL);
    login->OnMenuItemClicked(Login::kItemTermsTick);
    login->OnMenuItemClicked(Login::kItemTermsAccept);
    ASSERT_EQ(login->m_iSubState, Login::SUB_REGISTER);
    type(login->m_userName, "Newbie");
    type(login->m_password, "pw");
    type(login->m_confirmPassword, "pw");
    type(login->m_email, "new@example.org");
    // The country is a global, so it is emptied here to get the fallback "US" whatever the machine
    // reports.
    vdr_country[0] = 0;
    login->OnMenuItemClicked(Login::kItemSubmitRegistration);
    ASSERT_TRUE(runUntilRequests(2));
    EXPECT_EQ(server.requests()[1].id, 11);
    EXPECT_EQ(server.requests()[1].fields.at("c"), "US") << "no device country";
    ASSERT_TRUE(login->m_bRegisterDone);
    EXPECT_EQ(login->m_iSubState, Login::SUB_MESSAGE);
    // Two buttons, because the box asks a question; the answer No leads to the login page with the
    // new account already filled in.
    EXPECT_TRUE(login->m_pMessageBox->m_bTwoButtons);
    login->OnMenuItemClicked(CVendrelMessageBox::kNo);
    EXPECT_EQ(login->m_iSubState, Login::SUB_LOGIN);
    EXPECT_STREQ(login->m_userName, "Newbie");
    EXPECT_STREQ(login->m_password, "pw");
}

TEST_F(LoginScreenTest, TrophyUploadSendsWhatTheGameRecordedForTheAccount)
{
    Login* login = start();
    (void)login;
    // The user number must equal the account in the trophy file, 12 in both, or the upload is
    // refused as at the end of this test.
    VendrelState::m_gl_user->setUserNumber("12");
    VendrelState::m_gl_user->SetUID("77");
    fixtures::OnlineTrophies file;
    file.account = 12;
    // These are positions in the list, not trophy ids. The ids start at 5000, so 3 and 1004 become
    // 5003 and 6004 in the request.
    file.earned = {3, 1004};
    fixtures::saveBytes(doc("trophy.sav"), file.bytes());
    std::string list;
    for (int i = 0; i < 1200; ++i)
        list += std::to_string(5000 + i) + "^T^D^2^x" + (i + 1 < 1200 ? "|" : "");
    int count = 0;
    TrophyInfo* trophies = VendrelStateTrophy::processTrophyList(&list[0], int(list.size()), count);
    // The list keeps as many trophies as the record has flags for.
    ASSERT_EQ(count, vendrel::TamblorWebComponent::kMaxListRecords);
    EXPECT_EQ(Login::UploadTrophyData(trophies, count), 4) << "the points of the two earned";
    // The upload takes the list over and clears the caller's pointer, so the second call below
    // needs a freshly parsed list.
    EXPECT_EQ(trophies, nullptr);
    ASSERT_TRUE(Pump([&] { m_host->Update(); }, [&] { return server.requestCount() >= 1; }));
    EXPECT_EQ(server.requests()[0].id, 85);
    EXPECT_EQ(server.requests()[0].fields.at("t"), "5003,6004");

    fixtures::saveBytes(doc("trophy.sav"), fixtures::OnlineTrophies{}.bytes());
    trophies = VendrelStateTrophy::processTrophyList(&list[0], int(list.size()), count);
    EXPECT_EQ(Login::UploadTrophyData(trophies, count), -1) << "the file belongs to no account";
}

TEST(LoginHelpers, LanguagesTagsAndBase64)
{
    const struct {
        const char* code;
        // The comparison is exact: "fr" in lower case, an unknown code and null all fall back to
        // 0, the index of "EN".
        int index;
    } languages[] = {{"FR", 3}, {"EN", 0}, {"ES", 5}, {"fr", 0}, {"XX", 0}, {nullptr, 0}};
    for (const auto& l : languages)
        EXPECT_EQ(Login::getLangIndexFromServer(l.code), l.index) << (l.code ? l.code : "null");

    const struct {
        const char* src;
        const char* tag;
        const char* content;
    } tags[] = {
        {"<rss><item><title>Sale</title><link>http://x</link></item></rss>", "title", "Sale"},
        {"<item><titles>A</titles><title>B</title></item>", "title", "A"},
        {"<item><title>Open", "title", ""},
        {"<item></item>", "title", ""},
        {"<t>abcdefghij</t>", "t", "abcd"},
    };
    for (const auto& t : tags) {
        // Five bytes hold four characters and the terminating zero, so "abcdefghij" is cut to
        // "abcd". The other rows use the large buffer, where nothing is cut.
        char dst[5] = {};
        char big[64] = {};
        Login::getXMLContent(std::strcmp(t.content, "abcd") == 0 ? dst : big,
                             std::strcmp(t.content, "abcd") == 0 ? int(sizeof dst) : int(sizeof big), t.src, t.tag);
        EXPECT_STREQ(std::strcmp(t.content, "abcd") == 0 ? dst : big, t.content) << t.src;
    }

    const struct {
        const char* plain;
        const char* encoded;
    } codes[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : codes) {
        char* out = nullptr;
        int length = 0;
        base64_encode(c.plain, int(std::strlen(c.plain)), out, length);
        EXPECT_STREQ(out, c.encoded);
        EXPECT_EQ(length, int(std::strlen(c.encoded)));
        base64_decode(c.encoded, int(std::strlen(c.encoded)), out, length);
        // Compared by the returned length, so the check does not need a terminating zero after the
        // decoded bytes.
        EXPECT_EQ(std::string(out, size_t(length)), c.plain);
        delete[] out;
    }
    char* out = new char[3];
    int length = 0;
    base64_decode(nullptr, 4, out, length);
    EXPECT_EQ(out, nullptr);
    // -1 tells a missing source apart from an empty text, which decodes to length 0.
    EXPECT_EQ(length, -1);
    base64_decode("Zm9v", 400, out, length);
    EXPECT_EQ(std::string(out, size_t(length)), "foo") << "a length past the text is cut to it";
    delete[] out;
}

} // namespace
