// Long reply lists of the web services: every list reply is read in work
// that grows with its length, however many records it carries, and keeps
// at most the records a screen pages through.

#include "MqbxPorting.h"
#include "OnlineConfigWriter.h"
#include "OnlineTestSupport.h"
#include "TamblorHttp.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelStateTrophy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vendrel;

namespace {

// A service given a reply body as if its request had just completed.
template <typename Service>
struct ServiceFedAReply : Service {
    void Feed(const std::string& body)
    {
        this->m_request->SetResponseData(const_cast<char*>(body.data()), int(body.size()));
        this->OnUpdateParse();
    }
};

// `count` records joined by '|', each `record` with its index appended.
std::string RecordList(const std::string& head, const std::string& record, int count)
{
    std::string list = head;
    for (int i = 0; i < count; ++i)
        list += (i ? "|" : "") + record + std::to_string(i);
    return list;
}

} // namespace

TEST(ReplyLists, AreReadInWorkThatGrowsWithTheirLength)
{
    constexpr int kRecords = 4000;
    struct Case {
        const char* what;
        int id;
        std::string payload;
        std::function<int(const std::string& body)> parse; // the entries it read
    };
    const Case cases[] = {
        {"friends", 61, RecordList("x|" + std::to_string(kRecords) + "|y|", "f^Mia^FR^4.5,1,9^120^3^Thorsk^8^en^s9^a:", kRecords),
         [](const std::string& body) {
             ServiceFedAReply<TamblorUserFriend> s;
             s.Feed(body);
             return s.GetFriendsCount();
         }},
        {"received messages", 75, RecordList("x|" + std::to_string(kRecords) + "|y|", "41^2^Hello^Mia^more^2009-07-01 12:00:00^", kRecords),
         [](const std::string& body) {
             ServiceFedAReply<TamblorMessage> s;
             s.Feed(body);
             return s.getMsgListCount();
         }},
        {"sent messages", 92, RecordList("x|" + std::to_string(kRecords) + "|y|", "7^Sent^more^Bo^2009-07-01 12:00:00^", kRecords),
         [](const std::string& body) {
             ServiceFedAReply<TamblorMessage> s;
             s.Feed(body);
             return s.getMsgListCount();
         }},
        {"games", 63, RecordList("n|Mia|", "p1^Thorsk^", kRecords),
         [](const std::string& body) {
             ServiceFedAReply<TamblorUser> s;
             s.Feed(body);
             return s.getNumberUserGameList();
         }},
        {"avatars", 103, RecordList("", "s1^x:y^", kRecords),
         [](const std::string& body) {
             ServiceFedAReply<TamblorUser> s;
             s.Feed(body);
             return s.getNumberAvatarList();
         }},
    };
    for (const Case& c : cases) {
        const std::string body = fixtures::webReplyBody(c.id, true, c.payload);
        const uint64_t before = Mqbx_FieldCharactersScanned();
        // Past its cap a list keeps the records up to it.
        EXPECT_EQ(c.parse(body), c.id == 103 ? TamblorWebComponent::kMaxAvatarRecords : TamblorWebComponent::kMaxListRecords)
            << c.what;
        const uint64_t work = Mqbx_FieldCharactersScanned() - before;
        // Each character is stepped over a few times at most (the list, then
        // its record's sub-fields); a look-up per record from the start of
        // the reply would step over thousands of times its length.
        EXPECT_LE(work, 4 * body.size()) << c.what << ": " << body.size() << " characters";
    }
}

TEST(ReplyLists, KeepTheFirstRecordsUpToTheCapAndDropTheRest)
{
    struct Read {
        int count;
        std::string last; // what the last entry kept holds
    };
    struct Case {
        const char* what;
        int id;
        std::function<std::string(int records)> payload;
        std::function<Read(const std::string& body)> parse;
    };
    auto counted = [](const std::string& record) {
        return [record](int n) { return RecordList("x|" + std::to_string(n) + "|y|", record, n); };
    };
    const Case cases[] = {
        {"friends", 61, counted("f^Mia"),
         [](const std::string& body) {
             ServiceFedAReply<TamblorUserFriend> s;
             s.Feed(body);
             const char* name = s.GetName(s.GetFriendsCount() - 1);
             return Read{s.GetFriendsCount(), name ? name : "(none)"};
         }},
        {"received messages", 75, counted("41^2^Hello"),
         [](const std::string& body) {
             ServiceFedAReply<TamblorMessage> s;
             s.Feed(body);
             const char* title = s.getMsgTitle(s.getMsgListCount() - 1);
             return Read{s.getMsgListCount(), title ? title : "(none)"};
         }},
        {"sent messages", 92, counted("7^Sent"),
         [](const std::string& body) {
             ServiceFedAReply<TamblorMessage> s;
             s.Feed(body);
             const char* title = s.getMsgTitle(s.getMsgListCount() - 1);
             return Read{s.getMsgListCount(), title ? title : "(none)"};
         }},
        {"games", 63, [](int n) { return RecordList("", "p^Game", n); },
         [](const std::string& body) {
             ServiceFedAReply<TamblorUser> s;
             s.Feed(body);
             const char* name = s.getUserGameName(s.getNumberUserGameList() - 1);
             return Read{s.getNumberUserGameList(), name ? name : "(none)"};
         }},
        {"avatars", 103, [](int n) { return RecordList("", "c", n); },
         [](const std::string& body) {
             ServiceFedAReply<TamblorUser> s;
             s.Feed(body);
             const char* id = s.getUserAvatarId(s.getNumberAvatarList() - 1);
             return Read{s.getNumberAvatarList(), id ? id : "(none)"};
         }},
        {"trophies", 87, [](int n) { return RecordList("", "1^Trophy", n); },
         [](const std::string& body) {
             // The trophy screens read the payload after the service's fields.
             std::string payload = body.substr(body.find("|s|") + 3);
             int count = 0;
             TrophyInfo* list = VendrelStateTrophy::processTrophyList(&payload[0], int(payload.size()), count);
             Read read{count, list && count > 0 ? list[count - 1].name : "(none)"};
             delete[] list;
             return read;
         }},
    };
    for (const Case& c : cases) {
        const int cap = c.id == 103 ? TamblorWebComponent::kMaxAvatarRecords : TamblorWebComponent::kMaxListRecords;
        for (int records : {cap, cap + 1, 20000}) {
            const Read read = c.parse(fixtures::webReplyBody(c.id, true, c.payload(records)));
            EXPECT_EQ(read.count, cap) << c.what << ", " << records << " records";
            const std::string index = std::to_string(cap - 1);
            ASSERT_GE(read.last.size(), index.size()) << c.what;
            EXPECT_EQ(read.last.substr(read.last.size() - index.size()), index) << c.what << ", " << records;
        }
    }
    // A reply of bars alone is as many empty records.
    ServiceFedAReply<TamblorUser> user;
    user.Feed(fixtures::webReplyBody(103, true, std::string(1000000, '|')));
    EXPECT_EQ(user.getNumberAvatarList(), TamblorWebComponent::kMaxAvatarRecords);
}
