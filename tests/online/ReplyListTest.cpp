// Long reply lists of the web services: every list reply is read in work
// that grows with its length, however many records it carries.

#include "MqbxPorting.h"
#include "OnlineConfigWriter.h"
#include "OnlineTestSupport.h"
#include "TamblorHttp.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"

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
        EXPECT_EQ(c.parse(body), kRecords) << c.what;
        const uint64_t work = Mqbx_FieldCharactersScanned() - before;
        // Each character is stepped over a few times at most (the list, then
        // its record's sub-fields); a look-up per record from the start of
        // the reply would step over thousands of times its length.
        EXPECT_LE(work, 4 * body.size()) << c.what << ": " << body.size() << " characters";
    }
}
