// The friend service: its requests, the list and count replies, and the
// arguments it refuses.

#include "TamblorUserFriend.h"
#include "WebFixture.h"

using namespace vendrel;
using namespace onlinetest;

namespace {

// Drives the service directly, with no screen above it. The id "77" given in SetUp() is the value
// of the u field in every request checked below.
class FriendServiceTest : public WebFixture {
protected:
    std::unique_ptr<TamblorUserFriend> friends;

    void SetUp() override
    {
        WebFixture::SetUp();
        friends = std::make_unique<TamblorUserFriend>();
        friends->RegisterObserver(&observer);
        friends->SetUID("77");
    }
    void Reply(int id, const std::string& payload)
    {
        server.setReplyBody(id, fixtures::webReplyBody(id, true, payload));
    }
};

} // namespace

TEST_F(FriendServiceTest, RequestsOnTheWire)
{
    struct Case {
        // The calls are stored as functions so that each is made inside the loop, after the
        // request before it has finished. LastText() then belongs to the case being checked.
        std::function<int()> send;
        std::string text;
    };
    // The f field holds the request's id. A null message leaves out the m field altogether, and a
    // confirmation is reduced to 0 or 1, so an argument of 7 goes out as c|1.
    const Case cases[] = {
        {[&] { return friends->sendAddUserFriend("Mia", "hello there"); }, "f|59|i|3|u|77|n|Mia|m|hello there|"},
        {[&] { return friends->sendAddUserFriend("Mia", nullptr); }, "f|59|i|3|u|77|n|Mia|"},
        {[&] { return friends->sendDelUserFriend("Mia"); }, "f|60|i|3|u|77|n|Mia|"},
        {[&] { return friends->sendGetUserFriends(0, 0); }, "f|61|i|3|u|77|a|0|c|0|"},
        {[&] { return friends->sendConfirmUserFriend("Mia", 7); }, "f|62|i|3|u|77|n|Mia|c|1|"},
        {[&] { return friends->sendConfirmUserFriend("Mia", 0); }, "f|62|i|3|u|77|n|Mia|c|0|"},
        {[&] { return friends->sendGetUserFriendsCount(); }, "f|73|i|3|u|77|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.send(), 1) << c.text;
        ASSERT_TRUE(Finish(*friends)) << c.text;
        EXPECT_EQ(LastText(), c.text);
    }
}

TEST_F(FriendServiceTest, BadNamesAreRefusedUnsent)
{
    struct Case {
        std::function<int()> send;
        int id;
    };
    // '|' separates fields and '^' the parts of a record, so a name or message containing one
    // could add fields of its own, as "Mia|u|1" would. Null names and a message of 260 characters
    // are refused as well.
    const Case cases[] = {
        {[&] { return friends->sendAddUserFriend(nullptr, "hi"); }, 59},
        {[&] { return friends->sendDelUserFriend(nullptr); }, 60},
        {[&] { return friends->sendConfirmUserFriend(nullptr, 1); }, 62},
        {[&] { return friends->sendAddUserFriend("Mia|u|1", nullptr); }, 59},
        {[&] { return friends->sendAddUserFriend("Mia", "hi|c|1"); }, 59},
        {[&] { return friends->sendDelUserFriend("a^b"); }, 60},
        {[&] { return friends->sendAddUserFriend("Mia", std::string(260, 'm').c_str()); }, 59},
    };
    for (const Case& c : cases) {
        observer.events.clear();
        EXPECT_EQ(c.send(), 0);
        // The refusal is reported before the call returns, as a failure with code -100 under the
        // id the request would have had.
        EXPECT_EQ(observer.events, std::vector<std::string>{"failure " + std::to_string(c.id) + " -100"});
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(FriendServiceTest, ListRepliesFillTheList)
{
    const std::string language12 = "abcdefghijkl";
    // Only the first of the three comma-separated numbers is the reputation, and the language is
    // cut to nine characters. Mia's avatar id is joined from two parts, "s9" and "a:b", with the
    // colon turned into '@', whereas Bo's is the single part "plain".
    Reply(61, "x|2|y|first^Mia^FR^4.5,1,9^120^3^Thorsk^8^" + language12 + "^s9^a:b|v^Bo^DE^2,0,1^7^1^^0^de^plain^zz");
    friends->sendGetUserFriends(0, 0);
    ASSERT_TRUE(Finish(*friends));
    ASSERT_EQ(friends->GetFriendsCount(), 2);
    EXPECT_STREQ(friends->GetName(0), "Mia");
    EXPECT_STREQ(friends->GetCountry(0), "FR");
    EXPECT_DOUBLE_EQ(friends->GetReputation(0), 4.5);
    EXPECT_EQ(friends->GetTotalTrophyScore(0), 120);
    EXPECT_EQ(friends->GetState(0), 3);
    EXPECT_STREQ(friends->GetCurrentGame(0), "Thorsk");
    EXPECT_STREQ(friends->GetCurrentLanguage(0), "abcdefghi");
    EXPECT_STREQ(friends->GetAvatarId(0), "s9-a@b");
    EXPECT_STREQ(friends->GetAvatarId(1), "plain");
    // An index outside the list is answered with null or -1, on both sides of the valid range of 0
    // to 1.
    EXPECT_EQ(friends->GetName(2), nullptr);
    EXPECT_EQ(friends->GetName(-1), nullptr);
    EXPECT_DOUBLE_EQ(friends->GetReputation(2), -1.0);
    EXPECT_EQ(friends->GetState(2), -1);
}

TEST_F(FriendServiceTest, ListCountsAreCappedAtTheRecordsPresent)
{
    struct Case {
        std::string payload;
        int count;
    };
    // The count is the smaller of the announced number and the records that follow, and never
    // below 0. The service is reused from case to case, so records of an earlier reply must not
    // survive either.
    const Case cases[] = {
        {"x|2|y|a^Mia", 1},
        {"x|2000000000|y|a^Mia|b^Bo", 2},
        {"x|-5|y|a^Mia", 0},
        {"x|3", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        Reply(61, c.payload);
        friends->sendGetUserFriends(0, 0);
        ASSERT_TRUE(Finish(*friends)) << c.payload;
        EXPECT_EQ(friends->GetFriendsCount(), c.count) << c.payload;
        EXPECT_EQ(friends->GetName(c.count), nullptr) << c.payload;
    }
}

TEST_F(FriendServiceTest, ACountReplyGivesTheCountAndEmptiesTheList)
{
    Reply(61, "x|1|y|a^Mia");
    friends->sendGetUserFriends(0, 0);
    ASSERT_TRUE(Finish(*friends));
    Reply(73, "12345678|x");
    friends->sendGetUserFriendsCount();
    ASSERT_TRUE(Finish(*friends));
    // Only seven digits of the count are kept, so 12345678 becomes 1234567. The count can
    // therefore be large while the list is empty, and callers have to expect null names below it.
    EXPECT_EQ(friends->GetFriendsCount(), 1234567);
    EXPECT_EQ(friends->GetName(0), nullptr);
    // The observer still gets the untouched payload and its full length of 10.
    EXPECT_EQ(observer.events.back(), "success 73 [12345678|x] 10");
}
