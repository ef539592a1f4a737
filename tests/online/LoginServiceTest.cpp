// The login service: the login request, the reply forms, the keep-alive
// rhythm on the virtual clock, and logging out.

#include "TamblorLogin.h"
#include "WebFixture.h"

using namespace vendrel;
using namespace onlinetest;

namespace {

// These tests drive a TamblorLogin directly, without the screen. The shared observer turns each
// callback into a line of text, so results and their order can be compared as strings.
class LoginServiceTest : public WebFixture {
protected:
    void LogIn(TamblorLogin& login)
    {
        login.RegisterObserver(&observer);
        // 1 means the request was accepted for sending. An ASSERT in a helper leaves only the
        // helper, so the calling test goes on even if this fails.
        ASSERT_EQ(login.SendLogin("Hero", "secret", 4, 1, true, "host", "en", "UDID1"), 1);
        ASSERT_TRUE(Finish(login));
    }
};

} // namespace

TEST_F(LoginServiceTest, LoginRequestsCarryTheirFieldsInOrder)
{
    struct Case {
        const char* name;
        int o;
        const char* d;
        const char* udid;
        bool gameVersion;
        std::string text;
    };
    // The server is sent exactly this text, so the order matters as well as the values. An o of 0,
    // a null d, a null udid and an unconfigured version each drop their key too, instead of
    // sending it empty.
    const Case cases[] = {
        {"every field", 1, "host", "UDID1", true, "f|15|i|3|u|Hero|p|secret|o|1|d|host|udid|UDID1|ver|1.0.4|un|1|n|1|l|en|t|4|"},
        {"o of 0, no d, no udid", 0, nullptr, nullptr, true, "f|15|i|3|u|Hero|p|secret|ver|1.0.4|un|1|n|1|l|en|t|4|"},
        {"no game version configured", 1, nullptr, nullptr, false, "f|15|i|3|u|Hero|p|secret|o|1|un|1|n|1|l|en|t|4|"},
    };
    for (const Case& c : cases) {
        // The configuration is rewritten before the login object of each case is made, so no case
        // sees the version setting of the one before.
        writeConfig(server.url(), c.gameVersion);
        TamblorLogin login;
        login.RegisterObserver(&observer);
        login.SendLogin("Hero", "secret", 4, c.o, true, c.d, "en", c.udid);
        ASSERT_TRUE(Finish(login)) << c.name;
        EXPECT_EQ(LastText(), c.text) << c.name;
    }
}

TEST_F(LoginServiceTest, ALongUserNameIsSentWholeAndKeptCut)
{
    TamblorLogin login;
    login.RegisterObserver(&observer);
    login.SendLogin("TwentyCharacterName1", "pw", 0, 0, false, nullptr, "en", nullptr);
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(server.requests().back().fields["u"], "TwentyCharacterName1");
    // The 20 characters go out whole, but the object keeps the first 15.
    EXPECT_STREQ(login.GetUserName(), "TwentyCharacter");
}

TEST_F(LoginServiceTest, RefusedArgumentsAreReportedAtOnceAndNothingIsSent)
{
    struct Case {
        const char* user;
        const char* password;
        const char* language;
    };
    // The bar separates fields and ^ separates parts within a value. Sent as it is, "Hero|u|admin"
    // would read as a second u field.
    const Case cases[] = {
        {nullptr, "pw", "en"},
        {"Hero", nullptr, "en"},
        {"Hero|u|admin", "pw", "en"},  // a value may not add fields
        {"He^ro", "pw", "en"},
        {"Hero", "pw|x", "en"},
        {"Hero", "pw", "en|t|9"},
    };
    for (const Case& c : cases) {
        observer.events.clear();
        TamblorLogin login;
        login.RegisterObserver(&observer);
        EXPECT_EQ(login.SendLogin(c.user, c.password, 0, 1, false, nullptr, c.language, nullptr), 0);
        // The failure is reported from inside SendLogin, without a frame or a reply, so the test
        // does not call Finish.
        EXPECT_EQ(observer.events, std::vector<std::string>{"failure 15 -100"});
        EXPECT_FALSE(login.IsRequestPending());
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginServiceTest, LoginRepliesSetTheSessionOrFailWithCode40)
{
    struct Case {
        const char* name;
        std::string payload;
        std::vector<std::string> events;
        const char* uid;
        int timeStamp;
        bool loggedIn;
    };
    // The text in brackets is what remains after the user id and time stamp, followed by its
    // length: "extra|x" has 7 characters.
    const Case cases[] = {
        {"user id and time stamp only", "u|77|t|5", {"success 15 [] 0"}, "77", 5, true},
        {"with further fields", "u|78|t|6|extra|x", {"success 15 [extra|x] 7"}, "78", 6, true},
        {"no user id first", "x|77|t|5", {"failure 15 40"}, nullptr, 0, false},
        {"no time stamp after the user id", "u|79|q|5", {"failure 15 40"}, "79", 0, false},
        {"empty payload", "", {"failure 15 40"}, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        server.setReplyBody(15, fixtures::webReplyBody(15, true, c.payload));
        observer.events.clear();
        TamblorLogin login;
        login.RegisterObserver(&observer);
        login.SendLogin("Hero", "secret", 0, 1, false, nullptr, "en", nullptr);
        ASSERT_TRUE(Finish(login)) << c.name;
        EXPECT_EQ(observer.events, c.events) << c.name;
        // The reply is read in order, so the fourth case keeps the user id "79" although the login
        // fails. Only IsLoggedIn tells whether there is a session.
        if (c.uid)
            EXPECT_STREQ(login.GetUID(), c.uid) << c.name;
        else
            EXPECT_EQ(login.GetUID(), nullptr) << c.name;
        EXPECT_EQ(login.GetTimeStamp(), c.timeStamp) << c.name;
        EXPECT_EQ(login.IsLoggedIn(), c.loggedIn) << c.name;
    }
}

TEST_F(LoginServiceTest, KeepAlivesFollowTheLoginEvery50000Milliseconds)
{
    TamblorLogin login;
    LogIn(login);
    ASSERT_TRUE(login.IsLoggedIn());
    EXPECT_EQ(server.requestCount(), 1u);

    // The first frame after the login sends a keep-alive.
    login.Update();
    ASSERT_TRUE(Finish(login));
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(LastText(), "f|16|i|3|u|77|t|5|");
    // Each reply brings a new stamp, and the next request must carry it: 5 went out, 6 came back
    // and is sent next.
    EXPECT_EQ(login.GetTimeStamp(), 6);

    // Exactly 50000 ms is not yet enough; the keep-alive goes out one millisecond later.
    clock.advance(TamblorLogin::kKeepAliveInterval);
    login.Update();
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_FALSE(login.IsRequestPending());
    clock.advance(1);
    login.Update();
    ASSERT_TRUE(Finish(login));
    ASSERT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(LastText(), "f|16|i|3|u|77|t|6|");

    // Logging out stops the keep-alives at once, before the reply.
    login.SendLogout();
    EXPECT_FALSE(login.IsLoggedIn());
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(LastText(), "f|17|i|3|u|77|t|7|");
    // Ten intervals pass and several frames run, yet the total stays at four: the login, two
    // keep-alives and the logout.
    clock.advance(10 * TamblorLogin::kKeepAliveInterval);
    for (int i = 0; i < 5; ++i)
        login.Update();
    EXPECT_EQ(server.requestCount(), 4u);
    EXPECT_EQ(observer.events.back(), "success 17 [bye] 3");
}

TEST_F(LoginServiceTest, KeepAlivesGoOnAcrossTheClockWrap)
{
    // The 32-bit clock starts 20000 ms before its highest value, so advancing 50000 wraps it round
    // to 29999. The elapsed time must come from an unsigned difference; comparing the two readings
    // directly would go wrong here.
    clock.set(0xFFFFFFFFu - 20000);
    TamblorLogin login;
    LogIn(login);
    login.Update();
    ASSERT_TRUE(Finish(login));
    ASSERT_EQ(server.requestCount(), 2u);
    clock.advance(TamblorLogin::kKeepAliveInterval);
    login.Update();
    EXPECT_FALSE(login.IsRequestPending());
    clock.advance(1);
    login.Update();
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(LoginServiceTest, AFailedKeepAliveLeavesTheSessionLoggedIn)
{
    TamblorLogin login;
    LogIn(login);
    // A refused reply carries only its code, and the 30 reaches the observer unchanged.
    server.setReplyBody(16, fixtures::webReplyBody(16, false, "30"));
    login.Update();
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(observer.events.back(), "failure 16 30");
    // Only the one keep-alive failed. The session ends through SendLogout, not through a refused
    // keep-alive.
    EXPECT_TRUE(login.IsLoggedIn());
}
