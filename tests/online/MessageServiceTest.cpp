// The message service: its requests with category filters, the count,
// header and read replies, and local creation times.

#include "TamblorMessage.h"
#include "WebFixture.h"

#include <cstdlib>
#include <ctime>

using namespace vendrel;
using namespace onlinetest;

namespace {

class MessageServiceTest : public WebFixture {
protected:
    TamblorMessage* messages = nullptr;

    void SetUp() override
    {
        WebFixture::SetUp();
        messages = new TamblorMessage();
        messages->RegisterObserver(&observer);
        messages->SetUID("77");
    }
    void TearDown() override
    {
        delete messages;
        WebFixture::TearDown();
    }
    void Reply(int id, const std::string& payload)
    {
        server.setReplyBody(id, fixtures::webReplyBody(id, true, payload));
    }
    void Run(const std::function<int()>& send)
    {
        ASSERT_EQ(send(), 1);
        ASSERT_TRUE(Finish(*messages));
    }
};

} // namespace

TEST_F(MessageServiceTest, RequestsOnTheWire)
{
    struct Case {
        std::function<int()> send;
        std::string text;
    };
    const Case cases[] = {
        {[&] { return messages->SendGetMessageCount(-1, 2); }, "f|74|i|3|u|77|"},
        {[&] { return messages->SendGetMessageCount(3, 2); }, "f|74|i|3|u|77|t|1,2|r|2|"},
        {[&] { return messages->SendGetMessageCount(32, 2); }, "f|74|i|3|u|77|t||r|2|"},
        {[&] { return messages->SendGetMessageHeader(5, 1, 0, 10); }, "f|75|i|3|u|77|t|1,4|r|1|a|0|c|10|"},
        {[&] { return messages->SendGetMessageHeader(-1, 1, 0, 10); }, "f|75|i|3|u|77|r|1|a|0|c|10|"},
        {[&] { return messages->SendGetMessageHeader(63, 0, 0, 5); }, "f|75|i|3|u|77|t|1,2,4,8,16,32|r|0|a|0|c|5|"},
        {[&] { return messages->SendReadMessage(42); }, "f|76|i|3|u|77|m|42|"},
        {[&] { return messages->SendOnlineMessage("Mia", 2, "VGl0bGU=", "Qm9keQ==", 8); },
         "f|77|i|3|u|77|t|2|l|VGl0bGU=|o|Qm9keQ==|n|Mia|"},
        {[&] { return messages->SendDeleteMessage(42); }, "f|78|i|3|u|77|m|42|"},
        {[&] { return messages->SendGetMySentMessageHeader(48, 0, 3); }, "f|92|i|3|u|77|t|16|a|0|c|3|"},
        {[&] { return messages->SendGetMySentMessageHeader(-1, 0, 3); }, "f|92|i|3|u|77|a|0|c|3|"},
        {[&] { return messages->SendReadMySentMessage(9); }, "f|93|i|3|u|77|m|9|"},
        {[&] { return messages->SendDeleteMySentMessage(9); }, "f|94|i|3|u|77|m|9|"},
    };
    for (const Case& c : cases) {
        Run(c.send);
        EXPECT_EQ(LastText(), c.text);
    }
}

TEST_F(MessageServiceTest, SendingRefusesBadArguments)
{
    struct Case {
        const char* recipient;
        int type;
        const char* title;
        const char* text;
        int length;
    };
    const std::string huge(1100, 'Q');
    const Case cases[] = {
        {nullptr, 2, "t", "b", 1}, {"Mia", 2, nullptr, "b", 1}, {"Mia", 2, "t", nullptr, 1},
        {"Mia", 2, "t", "b", 0},   {"Mia", 1, "t", "b", 1},     {"Mia|n|Bo", 2, "t", "b", 1},
        {"Mia", 2, "t|x", "b", 1}, {"Mia", 2, "t", huge.c_str(), 1100},
    };
    for (const Case& c : cases) {
        observer.events.clear();
        EXPECT_EQ(messages->SendOnlineMessage(c.recipient, c.type, c.title, c.text, c.length), 0);
        EXPECT_EQ(observer.events, std::vector<std::string>{"failure 77 -100"});
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageServiceTest, CountRepliesFillSixCategories)
{
    Reply(74, "a^0^0^0|x^1^2^3|c^4^5^6|d^7^8^9|e^1^1^1|f^2^2^2");
    Run([&] { return messages->SendGetMessageCount(-1, 0); });
    EXPECT_EQ(messages->getMsgCount(2, 0), 1);
    EXPECT_EQ(messages->getMsgCount(2, 2), 3);
    EXPECT_EQ(messages->getMsgCount(32, 1), 2);
    EXPECT_EQ(messages->getMsgCount(3, 0), -1);
    EXPECT_EQ(messages->getMsgCount(2, 3), -1);
    Reply(74, "a^9^9^9");
    Run([&] { return messages->SendGetMessageCount(-1, 0); });
    EXPECT_EQ(messages->getMsgCount(2, 0), 0);
    EXPECT_EQ(messages->getMsgCount(1, 0), 9);
}

TEST_F(MessageServiceTest, HeaderRepliesFillTheList)
{
    Reply(75, "x|3|y|41^2^Hello^Mia^more^2009-07-01 12:00:00^1|42^3^Hi^Bo^^2009-01-01 00:00:00^0|43^2^T^Al^^^7");
    Run([&] { return messages->SendGetMessageHeader(-1, 0, 0, 10); });
    ASSERT_EQ(messages->getMsgListCount(), 3);
    EXPECT_EQ(messages->getMsgID(1), 42);
    EXPECT_EQ(messages->getMsgType(1), 3);
    EXPECT_STREQ(messages->getMsgTitle(0), "Hello");
    EXPECT_STREQ(messages->getMsgSender(0), "Mia");
    EXPECT_EQ(messages->getMsgReadState(0), 1);
    EXPECT_EQ(messages->getMsgReadState(2), 1);
    EXPECT_EQ(messages->getMsgID(3), -1);
    EXPECT_EQ(messages->getMsgTitle(3), nullptr);

    Reply(76, "body|with|bars");
    Run([&] { return messages->SendReadMessage(42); });
    EXPECT_STREQ(messages->getMsgBody(), "body|with|bars");
    EXPECT_EQ(messages->getCurrentMsgPosition(), 1);
    Run([&] { return messages->SendReadMessage(99); });
    EXPECT_EQ(messages->getCurrentMsgPosition(), -1);

    // A sent list carries recipients and no types; it replaces the list.
    Reply(92, "x|9|y|7^Sent title^more^Bo^2009-07-01 12:00:00^0");
    Run([&] { return messages->SendGetMySentMessageHeader(-1, 0, 10); });
    ASSERT_EQ(messages->getMsgListCount(), 1);
    EXPECT_EQ(messages->getMsgID(0), 7);
    EXPECT_STREQ(messages->getMsgTitle(0), "Sent title");
    EXPECT_STREQ(messages->getMsgSender(0), "Bo");
    EXPECT_EQ(messages->getMsgReadState(0), 0);
}

TEST_F(MessageServiceTest, CreationTimesBecomeLocalWallTime)
{
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    struct Case {
        const char* zone;
        const char* server;
        const char* local;
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2009-07-01 12:00:00", "2009-07-01 14:00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2009-01-01 23:30:00", "2009-01-02 00:30:00"},
        {"UTC0", "2009-07-01 12:00:00", "2009-07-01 12:00:00"},
        {"UTC0", "garbage", ""},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(TamblorMessage::convertTime(c.server), c.local) << c.zone << " " << c.server;
    }
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
