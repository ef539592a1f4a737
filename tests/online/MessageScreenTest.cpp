// The message screen: time stamps, links and titles; and against the test
// web service a message written and sent, the inbox read with its Base64
// texts, a friend request answered, the sent list, deleting, the input
// checks before sending, and a link opened only by a tap on it.

#include "CVendrelFont.h"
#include "ScreenWebFixture.h"
#include "VDRServices.h"
#include "VendrelMenu.h"
#include "VendrelStateFriends.h"
#include "VendrelStateMessage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace onlinetest;
using Messages = VendrelStateMessage;

namespace {

TEST(MessageTexts, TimeStampsFollowTheLanguage)
{
    const struct {
        const char* stamp;
        int language;
        const char* expected;
    } cases[] = {
        {"2009-03-07 08:05:09", 0, "03/07/2009 08:05:09"},
        {"2009-03-07 08:05:09", 1, "03/07/2009 08:05:09"},
        {"2009-03-07 08:05:09", 2, "07.03.2009 08:05:09"},
        {"2009-03-07 08:05:09", 3, "07/03/2009 08:05:09"},
        {"2009-03-07 08:05:09", 5, "07/03/2009 08:05:09"},
        {"2009-03-07 08:05:09", 6, ""},
        {"2009-12-31 23:59:10", 0, "12/31/2009 23:59:10"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        char out[32] = {};
        Messages::GetDateTimeStrByLang(c.stamp, out, sizeof out, c.language);
        EXPECT_STREQ(out, c.expected) << c.stamp << " " << c.language;
    }
    // Long fields from a peer and a small buffer stay inside it.
    char small[8];
    std::memset(small, 'x', sizeof small);
    const std::string hostile = std::string(500, '9') + "-" + std::string(300, '1') + " 1:2:3";
    Messages::GetDateTimeStrByLang(hostile.c_str(), small, sizeof small, 0);
    EXPECT_EQ(std::strlen(small), 7u);
    char none[4] = "abc";
    Messages::GetDateTimeStrByLang("2009-03-07 08:05:09", none, 0, 0);
    EXPECT_STREQ(none, "abc") << "a zero size writes nothing";
}

TEST(MessageTexts, LinksAreFoundFromTheirPrefix)
{
    const struct {
        const char* body;
        int start;
        int end;
    } cases[] = {
        {"abcdHTTP://123456789 xyz", 4, 20},
        {"see http://a.b", 4, 14},
        {"ends with http://", -1, -1},
        {"no link here", -1, -1},
        {"http://x.y\nnext", 0, 10},
        {"two http://a.b\tand http://c.d", 4, 14},
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        int start = 0, end = 0;
        Messages::checkHttpLink(c.body, start, end);
        EXPECT_EQ(start, c.start) << c.body;
        EXPECT_EQ(end, c.end) << c.body;
    }
}

TEST(MessageTexts, TitlesAreTheFirstLineCutAtACharacter)
{
    const std::string thirty(30, 'a');
    const std::string accents = std::string(30, 'b') + "\xC3\xA9" + "tail";
    const struct {
        std::string body;
        std::string title;
    } cases[] = {
        {"short", "short"},
        {thirty, thirty},
        {thirty + "bcd", thirty + "b"},
        {"first line\nsecond", "first line"},
        {accents, std::string(30, 'b')},
        {std::string(29, 'c') + "\xC3\xA9" + "x", std::string(29, 'c') + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        char title[Messages::kTitleBytes];
        Messages::MakeTitle(c.body.c_str(), title, sizeof title);
        EXPECT_EQ(std::string(title), c.title) << c.body;
    }
}

/// One inbox header: id, type, title, sender, time, read flag.
std::string Header(int id, int type, const std::string& title, const std::string& sender, int read)
{
    return std::to_string(id) + "^" + std::to_string(type) + "^" + title + "^" + sender + "^x^2009-03-07 08:05:09^" +
           std::to_string(read);
}

std::string Headers(const std::vector<std::string>& records)
{
    std::string out = "x|" + std::to_string(records.size()) + "|y";
    for (const auto& r : records)
        out += "|" + r;
    return out;
}

class MessageScreenTest : public ScreenWebFixture {
protected:
    /// The inbox on top, as the main menu opens it after its refresh.
    Messages* openInbox(const std::string& headers)
    {
        reply(75, headers);
        // The header list as the main menu leaves it; the screen beneath
        // stays out of it.
        VendrelState::m_gl_message->RegisterObserver(&observer);
        VendrelState::m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
        Pump([&] { VendrelState::m_gl_message->Update(); }, [&] { return idle(); });
        auto* screen = new Messages(m_host.get(), nullptr);
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        return screen;
    }
    void openRow(Messages* screen, int row)
    {
        const int y = 50 + 46 * row + 20;
        tap(screen, 200, y);
        if (screen->m_selRow == row && screen->m_page != Messages::kPageWait)
            tap(screen, 200, y);
    }
};

TEST_F(MessageScreenTest, MessageWrittenFromTheFriendsScreenIsSentAndReturns)
{
    auto* below = new gametest::Screen(m_host.get(), VendrelState::kFriends, "friends", nullptr);
    ASSERT_EQ(m_host->PushVendrelState(below), 1);
    const char name[] = "Mia";
    auto* screen = new Messages(m_host.get(), name);
    ASSERT_EQ(m_host->PushVendrelState(screen), 1);
    EXPECT_EQ(screen->m_page, Messages::kPageWrite);
    EXPECT_TRUE(screen->m_pMenu->GetItem(1)->m_bVisible) << "go sends";
    m_host->Update();
    const testsupport::RGBA go = gametest::At(420, 262);
    EXPECT_EQ(go.r, 255) << "the go button is drawn on the writing page";
    EXPECT_EQ(go.b, 0);
    reply(77, "");
    const std::string body = "Hello there, this is a first line\nand a second";
    std::strcpy(screen->m_body, body.c_str());
    screen->OnMenuItemClicked(VendrelState::kGo);
    EXPECT_TRUE(screen->IsProcess());
    ASSERT_TRUE(settle());
    const auto sent = server.requests().back();
    ASSERT_EQ(sent.id, 77);
    EXPECT_EQ(sent.fields.at("n"), "Mia");
    EXPECT_EQ(sent.fields.at("t"), "2");
    EXPECT_EQ(Decoded(sent.fields.at("l")), "Hello there, this is a first li");
    EXPECT_EQ(Decoded(sent.fields.at("o")), body);
    ASSERT_EQ(screen->m_page, Messages::kPageNotice);
    EXPECT_STREQ(screen->m_pMessageBox->m_pText, "S178");
    screen->HandleEvent(Touch(2, 5, 5));
    EXPECT_EQ(m_host->GetCurState(), below) << "the sent notice returns to the opener";
    m_host->Update();
}

TEST_F(MessageScreenTest, SendingChecksTheRecipientAndTheBody)
{
    const struct {
        const char* recipient;
        const char* body;
        const char* notice;
    } cases[] = {
        {"", "hi", "S179"},
        {"Mia Bo", "hi", "S176"},
        {"Mia", "", "S188"},
    };
    for (const auto& c : cases) {
        auto* screen = new Messages(m_host.get(), c.recipient);
        ASSERT_EQ(m_host->PushVendrelState(screen), 1);
        std::strcpy(screen->m_body, c.body);
        screen->OnMenuItemClicked(VendrelState::kGo);
        EXPECT_EQ(screen->m_page, Messages::kPageNotice) << c.notice;
        EXPECT_STREQ(screen->m_pMessageBox->m_pText, c.notice);
        screen->HandleEvent(Touch(2, 5, 5));
        EXPECT_EQ(screen->m_page, Messages::kPageWrite) << c.notice;
        m_host->PopVendrelState(false);
        m_host->Update();
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MessageScreenTest, InboxMessageIsReadWithItsButtons)
{
    const struct {
        const char* what;
        int type;
        const char* sender;
        bool reply;
        bool addFriend;
    } cases[] = {
        {"a stranger's message", 2, "Zed", true, true},
        {"a friend's message", 2, "Mia", true, false},
        {"the service's message", 1, "Quarvel", false, false},
    };
    reply(61, "x|1|y|f^Mia^FR^2,0,0^1^1^^0^EN^^x");
    for (const auto& c : cases) {
        const std::string title = c.type == 2 ? Base64("Greetings") : "Greetings";
        Messages* screen = openInbox(Headers({Header(7, 1, "News", "Quarvel", 1), Header(9, c.type, title, c.sender, 0)}));
        EXPECT_EQ(Messages::GetNewMsgCount(), 1);
        reply(76, c.type == 2 ? Base64("Body text") : "Body text");
        openRow(screen, 1);
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(server.requests().back().id, 61) << c.what << ": the friends decide the buttons";
        bool asked = false;
        for (const auto& r : server.requests())
            asked |= r.id == 76 && r.fields.count("m") && r.fields.at("m") == "9";
        EXPECT_TRUE(asked) << c.what;
        ASSERT_EQ(screen->m_page, Messages::kPageRead) << c.what;
        EXPECT_STREQ(VendrelState::m_gl_message->getMsgBody(), "Body text") << c.what;
        EXPECT_EQ(screen->m_readMenu->GetItemById(Messages::kItemReply)->m_bVisible, c.reply) << c.what;
        EXPECT_EQ(screen->m_readMenu->GetItemById(Messages::kItemAddSender)->m_bVisible, c.addFriend) << c.what;
        m_host->Update();
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(MessageScreenTest, FriendRequestIsAnsweredAfterARefresh)
{
    for (int answer : {1, 0}) {
        const std::string headers = Headers({Header(12, 4, "req", "Zed", 0)});
        Messages* screen = openInbox(headers);
        reply(75, headers);
        reply(76, "Zed wants to be your friend");
        reply(62, "");
        openRow(screen, 0);
        ASSERT_TRUE(settle());
        ASSERT_EQ(screen->m_page, Messages::kPageNotice);
        EXPECT_TRUE(screen->m_confirmVisible);
        EXPECT_STREQ(screen->m_pMessageBox->m_pText, "Zed wants to be your friend");
        const size_t before = server.requestCount();
        screen->OnMenuItemClicked(answer ? Messages::kItemYes : Messages::kItemNo);
        ASSERT_TRUE(settle());
        const auto all = server.requests();
        std::vector<int> after;
        for (size_t i = before; i < all.size(); ++i)
            after.push_back(all[i].id);
        EXPECT_EQ(after, (std::vector<int>{62, 75}));
        EXPECT_EQ(all[before].fields.at("n"), "Zed");
        EXPECT_EQ(all[before].fields.at("c"), std::to_string(answer));
        EXPECT_EQ(screen->m_page, Messages::kPageInbox);
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(MessageScreenTest, SentListReadAndDeleted)
{
    Messages* screen = openInbox(Headers({}));
    EXPECT_EQ(screen->m_selRow, -1);
    m_host->Update();
    EXPECT_EQ(gametest::At(420, 262).r, 0) << "the inbox hides the go button";
    screen->OnMenuItemClicked(Messages::kItemDelete);
    EXPECT_EQ(screen->m_page, Messages::kPageInbox) << "nothing to delete";
    tap(screen, 200, 70);
    EXPECT_EQ(screen->m_selRow, -1) << "no row to select";

    reply(92, "x|1|y|5^" + Base64("To Mia") + "^x^Mia^2009-03-07 08:05:09^1");
    reply(93, Base64("what I wrote"));
    reply(94, "");
    screen->OnMenuItemClicked(Messages::kItemSentList);
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->m_page, Messages::kPageSent);
    EXPECT_STREQ(VendrelState::m_gl_message->getMsgTitle(0), "To Mia");
    openRow(screen, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->m_page, Messages::kPageRead);
    EXPECT_STREQ(VendrelState::m_gl_message->getMsgBody(), "what I wrote");
    EXPECT_FALSE(screen->m_readMenu->GetItemById(Messages::kItemReply)->m_bVisible);
    EXPECT_FALSE(screen->m_readMenu->GetItemById(Messages::kItemAddSender)->m_bVisible);
    screen->OnMenuItemClicked(Messages::kItemReadDelete);
    ASSERT_EQ(screen->m_page, Messages::kPageNotice);
    screen->OnMenuItemClicked(Messages::kItemYes);
    ASSERT_TRUE(settle());
    const auto all = server.requests();
    EXPECT_EQ(all[all.size() - 2].id, 94);
    EXPECT_EQ(all[all.size() - 2].fields.at("m"), "5");
    EXPECT_EQ(all.back().id, 92);
    EXPECT_EQ(screen->m_page, Messages::kPageSent);
    m_host->Update();
}

TEST_F(MessageScreenTest, LinkOpensOnlyForATapOnIt)
{
    std::vector<std::string> opened;
    vendrel::VDRSetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    reply(61, "x|0|y");
    reply(76, "Look: http://example.org/page now");
    Messages* screen = openInbox(Headers({Header(3, 1, "News", "Quarvel", 0)}));
    openRow(screen, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->m_page, Messages::kPageRead);
    ASSERT_NE(screen->m_linkText, nullptr);
    EXPECT_STREQ(screen->m_linkText, "http://example.org/page");
    const int sx = screen->m_linkRect[0], sy = screen->m_linkRect[1], ex = screen->m_linkRect[2];
    ASSERT_LT(sx, ex);
    const int midX = (sx + ex) / 2, y = sy + 5;
    const struct {
        const char* what;
        int fromX, toX;
        bool opens;
    } cases[] = {
        {"starts off the link, ends on it", 300, midX, false},
        {"starts on the link, ends off it", midX, 300, false},
        {"a tap on the link", midX, midX, true},
    };
    for (const auto& c : cases) {
        opened.clear();
        screen->HandleEvent(Touch(1, c.fromX, y));
        screen->HandleEvent(Touch(2, c.toX, y));
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.org/page"});
    vendrel::VDRSetLinkOpener(nullptr);
    m_host->Update();
}

TEST_F(MessageScreenTest, HostileRepliesAreRefusedWithoutHarm)
{
    // A header count beyond the records, titles that are no Base64, and a
    // body that decodes to bytes with a zero inside.
    reply(61, "x|0|y");
    const std::string headers = "x|99999|y|" + Header(1, 2, "@@@!!!", std::string(300, 'S'), 0) + "|" +
                                Header(2, 2, std::string(2000, 'Q'), "Bo", 0);
    Messages* screen = openInbox(headers);
    reply(75, headers);
    screen->OnMenuItemClicked(Messages::kItemRefresh);
    ASSERT_TRUE(settle());
    EXPECT_EQ(VendrelState::m_gl_message->getMsgListCount(), 2);
    reply(76, Base64(std::string("ab\0cd", 5)) + "%%%");
    openRow(screen, 0);
    ASSERT_TRUE(settle());
    EXPECT_STREQ(VendrelState::m_gl_message->getMsgBody(), "ab");
    screen->OnMenuItemClicked(Messages::kItemReply);
    EXPECT_EQ(std::strlen(screen->m_recipient), size_t(Messages::kRecipientBytes - 1)) << "a long sender is cut";
    for (int i = 0; i < 3; ++i)
        m_host->Update();
}

} // namespace
