// The user service: its requests and refused arguments, and the replies it
// reads into its members.

#include "TamblorUser.h"
#include "WebFixture.h"

using namespace vendrel;
using namespace onlinetest;

namespace {

class UserServiceTest : public WebFixture {
protected:
    std::unique_ptr<TamblorUser> user;

    void SetUp() override
    {
        WebFixture::SetUp();
        user = std::make_unique<TamblorUser>();
        user->RegisterObserver(&observer);
        user->SetUID("77");
    }
    void Reply(int id, const std::string& payload)
    {
        server.setReplyBody(id, fixtures::webReplyBody(id, true, payload));
    }
    void Run(const std::function<int()>& send)
    {
        ASSERT_EQ(send(), 1);
        ASSERT_TRUE(Finish(*user));
    }
};

} // namespace

TEST_F(UserServiceTest, RequestsOnTheWire)
{
    struct Case {
        std::function<int()> send;
        std::string text;
        const char* method;
    };
    const int trophies[] = {3, 7, 12};
    const Case cases[] = {
        {[&] { return user->sendRegister("Hero", "pw", "h@x.org", "FR", 1, "host", "en", "UDID"); },
         "f|11|i|3|u|Hero|p|pw|e|h@x.org|c|FR|ef|1|o|1|l|en|d|host|udid|UDID|", "GET"},
        {[&] { return user->sendRegister("Hero", "pw", "h@x.org", "FR", 0, nullptr, "en", nullptr); },
         "f|11|i|3|u|Hero|p|pw|e|h@x.org|c|FR|ef|0|o|1|l|en|", "GET"},
        {[&] { return user->sendChangeUserName("Hero", "pw", "Hero2"); }, "f|14|i|3|u|Hero|p|pw|nu|Hero2|o|1|", "GET"},
        {[&] { return user->sendChangePassword("Hero", "old", "new", "new"); }, "f|50|i|3|u|Hero|p|old|np|new|vp|new|", "GET"},
        {[&] { return user->sendRetrievalPassword("Hero"); }, "f|52|i|3|u|Hero|", "GET"},
        {[&] { return user->sendGetUserGameList("Mia", 1, 2); }, "f|63|i|3|u|77|d|1|l|2|n|Mia|", "GET"},
        {[&] { return user->sendGetUserGameList(nullptr, 1, 2); }, "f|63|i|3|u|77|d|1|l|2|", "GET"},
        {[&] { return user->sendGetReputation(nullptr); }, "f|67|i|3|u|77|", "GET"},
        {[&] { return user->sendPointUserReputation("Mia", 5); }, "f|68|i|3|u|77|n|Mia|r|5|", "GET"},
        {[&] { return user->sendGetUserPhoto("Mia"); }, "f|70|i|3|u|77|n|Mia|", "GET"},
        {[&] { return user->sendUploadUserPhoto("s12-abc@def"); }, "f|71|i|3|u|77|d|s12|", "POST"},
        {[&] { return user->sendUploadUserPhoto("iVBORw0KGgo="); }, "f|71|i|3|u|77|d|iVBORw0KGgo=|", "POST"},
        {[&] { return user->sendGetUserInfo(nullptr); }, "f|81|i|3|u|77|", "GET"},
        {[&] { return user->sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, "1990-01-02"); },
         "f|82|i|3|u|77|birthday|1990-01-02|", "GET"},
        {[&] { return user->sendUpdateUserInfo("a@b.c", 1, "FR", "Ann", "Lee", 2, nullptr); },
         "f|82|i|3|u|77|email|a@b.c|email_flag|1|country|FR|firstname|Ann|lastname|Lee|sex|2|", "GET"},
        {[&] { return user->sendGetTrophyIcon(4); }, "f|84|i|3|u|77|t|4|", "GET"},
        {[&] { return user->sendAwardTrophy(trophies, 3); }, "f|85|i|3|u|77|t|3,7,12|", "GET"},
        {[&] { return user->sendAwardTrophy(trophies, 1); }, "f|85|i|3|u|77|t|3|", "GET"},
        {[&] { return user->sendGetGameTrophyList(-1); }, "f|86|i|3|u|77|", "GET"},
        {[&] { return user->sendGetGameTrophyList(2); }, "f|86|i|3|u|77|p|2|", "GET"},
        {[&] { return user->sendGetUserGameTrophyList(2, "Mia"); }, "f|87|i|3|u|77|p|2|n|Mia|", "GET"},
        {[&] { return user->sendGetAdvRSS(-1); }, "f|88|i|3|u|77|", "POST"},
        {[&] { return user->sendGetGameIcon(5); }, "f|90|i|3|u|77|p|5|", "GET"},
        {[&] { return user->sendGetGeneralCondition("en"); }, "f|98|i|3|u|12345|l|en|", "GET"},
        {[&] { return user->sendGetAttention(); }, "f|99|i|3|u|77|", "GET"},
        {[&] { return user->sendDownloadAvatar("s12-x@y"); }, "f|101|i|3|u|77|d|s12|", "GET"},
        {[&] { return user->sendDownloadAvatar("a-b"); }, "f|101|i|3|u|77|d|a-b|", "GET"},
        {[&] { return user->sendDelCustomAvatar("c5"); }, "f|102|i|3|u|77|d|c5|", "GET"},
        {[&] { return user->sendGetAvatarList(); }, "f|103|i|3|u|77|", "GET"},
    };
    for (const Case& c : cases) {
        Run(c.send);
        EXPECT_EQ(LastText(), c.text);
        EXPECT_EQ(server.requests().back().method, c.method) << c.text;
    }
}

TEST_F(UserServiceTest, BadArgumentsAreRefusedUnsent)
{
    struct Case {
        std::function<int()> send;
        int id;
    };
    const int trophies[] = {1};
    const Case cases[] = {
        {[&] { return user->sendRegister(nullptr, "pw", "e", "c", 0, nullptr, "en", nullptr); }, 11},
        {[&] { return user->sendRegister("Hero", "pw", nullptr, "c", 0, nullptr, "en", nullptr); }, 11},
        {[&] { return user->sendRegister("Hero|u|x", "pw", "e", "c", 0, nullptr, "en", nullptr); }, 11},
        {[&] { return user->sendChangeUserName("Hero", "pw", nullptr); }, 14},
        {[&] { return user->sendChangePassword("Hero", "old", "new", "other"); }, 50},
        {[&] { return user->sendChangePassword("Hero", "old", "n|p|x", "n|p|x"); }, 50},
        {[&] { return user->sendRetrievalPassword(nullptr); }, 52},
        {[&] { return user->sendGetUserGameList(nullptr, -1, 0); }, 63},
        {[&] { return user->sendPointUserReputation("Mia", 3); }, 68},
        {[&] { return user->sendPointUserReputation(nullptr, 1); }, 68},
        {[&] { return user->sendUploadUserPhoto(nullptr); }, 71},
        {[&] { return user->sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); }, 82},
        {[&] { return user->sendUpdateUserInfo(nullptr, -1, "F,R", nullptr, nullptr, -1, nullptr); }, 82},
        {[&] { return user->sendAwardTrophy(nullptr, 1); }, 85},
        {[&] { return user->sendAwardTrophy(trophies, 0); }, 85},
        {[&] { return user->sendDownloadAvatar(nullptr); }, 101},
        {[&] { return user->sendGetUserInfo("Mia|n|Bo"); }, 81},
    };
    for (const Case& c : cases) {
        observer.events.clear();
        EXPECT_EQ(c.send(), 0) << c.id;
        EXPECT_EQ(observer.events, std::vector<std::string>{"failure " + std::to_string(c.id) + " -100"});
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UserServiceTest, UserInformationRepliesFillTheProfile)
{
    Reply(81, "n|Mia|x|12|x|Mia|x|m@x.org|x|5|x|FR|x|s3|x|p:q|x|4|x|one|x|two|x|1|x|three|x|8|x|120");
    Run([&] { return user->sendGetUserInfo("Mia"); });
    EXPECT_STREQ(user->getNamedUser(), "Mia");
    EXPECT_EQ(user->getUserNumber(), 12);
    EXPECT_STREQ(user->getUserName(), "Mia");
    EXPECT_STREQ(user->getEmail(), "m@x.org");
    EXPECT_EQ(user->getEmailFlag(), 1);
    EXPECT_STREQ(user->getCountry(), "FR");
    EXPECT_STREQ(user->getAvatarId(), "s3-p@q");
    EXPECT_DOUBLE_EQ(user->getUserReputation(), 4);
    EXPECT_STREQ(user->getFurtherText(0), "one");
    EXPECT_STREQ(user->getFurtherText(2), "three");
    EXPECT_EQ(user->getFurtherFlag(), 1);
    EXPECT_EQ(user->getFurtherNumber(), 8);
    EXPECT_EQ(user->getTotalTrophy(), 120);

    // Without the name pair the values start one field in; earlier values go.
    Reply(81, "x|13|x|Hero");
    Run([&] { return user->sendGetUserInfo(nullptr); });
    EXPECT_STREQ(user->getNamedUser(), "");
    EXPECT_EQ(user->getUserNumber(), 13);
    EXPECT_STREQ(user->getUserName(), "Hero");
    EXPECT_STREQ(user->getEmail(), "");
    EXPECT_EQ(user->getTotalTrophy(), 0);
}

TEST_F(UserServiceTest, ListAndValueReplies)
{
    Reply(103, "a^b^2|s1^x:y^0");
    Run([&] { return user->sendGetAvatarList(); });
    ASSERT_EQ(user->getNumberAvatarList(), 2);
    EXPECT_STREQ(user->getUserAvatarId(0), "a");
    EXPECT_STREQ(user->getUserAvatarId(1), "s1-x@y");
    EXPECT_EQ(user->getUserAvatarState(0), 2);
    EXPECT_EQ(user->getUserAvatarState(1), 0);
    EXPECT_EQ(user->getUserAvatarId(2), nullptr);

    Reply(63, "n|Mia|p1^Thorsk^4|p2^Other^0");
    Run([&] { return user->sendGetUserGameList("Mia", 0, 0); });
    ASSERT_EQ(user->getNumberUserGameList(), 2);
    EXPECT_STREQ(user->getUserGamePID(1), "p2");
    EXPECT_STREQ(user->getUserGameName(0), "Thorsk");
    EXPECT_EQ(user->getUserGameTrophy(0), 4);
    EXPECT_EQ(user->getUserGameName(2), nullptr);
    EXPECT_EQ(user->getUserGameTrophy(2), -1);

    Reply(63, "p1^Thorsk^4|");
    Run([&] { return user->sendGetUserGameList(nullptr, 0, 0); });
    ASSERT_EQ(user->getNumberUserGameList(), 2);
    EXPECT_STREQ(user->getUserGamePID(1), "");

    Reply(67, "4.5,1,9");
    Run([&] { return user->sendGetReputation(nullptr); });
    EXPECT_DOUBLE_EQ(user->getUserReputation(), 4.5);
    EXPECT_EQ(user->getUserBadReputationCount(), 1);
    EXPECT_EQ(user->getUserGoodReputationCount(), 9);

    Reply(70, "x|s5|x|a:b");
    Run([&] { return user->sendGetUserPhoto(nullptr); });
    EXPECT_STREQ(user->getAvatarId(), "s5-a@b");
    EXPECT_STREQ(user->getOtherUserAvatar(), "");
    Reply(70, "n|Mia|x|s6|x|c");
    Run([&] { return user->sendGetUserPhoto("Mia"); });
    EXPECT_STREQ(user->getOtherUserAvatar(), "s6-c");
    EXPECT_STREQ(user->getAvatarId(), "s5-a@b");

    Reply(99, "Read|this|notice");
    Run([&] { return user->sendGetAttention(); });
    EXPECT_STREQ(user->getAttention(), "Read|this|notice");

    Reply(90, "x|ICONDATA|x|abcdefghijk|x|17");
    Run([&] { return user->sendGetGameIcon(1); });
    EXPECT_EQ(user->getGameIcon(), "ICONDATA");
    EXPECT_STREQ(user->getGameIconText(), "abcdefg");
    EXPECT_EQ(user->getGameIconNumber(), 17);
}

TEST_F(UserServiceTest, ATakenNameProposesAnother)
{
    server.setReplyBody(11, fixtures::webReplyBody(11, false, "48|u|Hero12345678901234"));
    Run([&] { return user->sendRegister("Hero", "pw", "e@x.org", "FR", 0, nullptr, "en", nullptr); });
    EXPECT_EQ(observer.events.back(), "failure 11 48");
    EXPECT_STREQ(user->getProposedName(), "Hero123456789012");
}

TEST_F(UserServiceTest, ThePasswordIsKeptUntilCleared)
{
    user->setPassword("secret");
    EXPECT_STREQ(user->getPassword(), "secret");
    user->ClearPassword();
    EXPECT_EQ(user->getPassword(), nullptr);
}
