// The chat screen with rooms made without a connection and room events
// raised as the chat service raises them; its web requests go to the test
// web service: colour prefixes, waiting rooms, partner headers, the friend
// list, new and left rooms, scrolling, tabs, the palette, talkers and
// hostile peers.

#include "CGLImage.h"
#include "CVendrelFont.h"
#include "ScreenWebFixture.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStateFriends.h"
#include "VendrelStringManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace onlinetest;
using Chat = VendrelStateChat;
using vendrel::TamblorChatRoom;

namespace {

// A prefix is a number between two backslashes at the start of the text. With "\3\hello" the
// colour is 3 and "hello" remains, while 9 lies outside the colours, so its prefix is removed but
// the colour stays 0. An empty number also gives 0. Without a closing backslash, or with eight
// digits before it, the text is no prefix at all and is shown unchanged.
TEST(ChatLines, ColourPrefixesAreSplitOff)
{
    const struct {
        const char* text;
        int colour;
        const char* line;
    } cases[] = {
        {"\\3\\hello", 3, "hello"},
        {"hello", 0, "hello"},
        {"\\\\rest", 0, "rest"},
        {"\\9\\x", 0, "x"},
        {"\\7\\", 7, ""},
        {"\\12345678\\long prefix", 0, "\\12345678\\long prefix"},
        {"\\5 no end", 0, "\\5 no end"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so a call that left the colour unset would fail
        // even where 0 is the right answer.
        int colour = -1;
        std::string line;
        Chat::SplitColour(c.text, colour, line);
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

// The part before the '@' becomes the room name in Room(). The leading digits also fix the order
// of the rooms by address, on which the tests for tabs and for leaving a room depend.
constexpr const char* kRoom1 = "1-anna@conference.example";
constexpr const char* kRoom2 = "2-anna@conference.example";

class ChatScreenTest : public ScreenWebFixture {
protected:
    void SetUp() override
    {
        ScreenWebFixture::SetUp();
        // The user's name has to be known before a chat screen is opened, because the screen
        // recognises the user's own lines and builds the names of new rooms from it. The assertion
        // below stops a test early if the reply was not taken in.
        reply(81, "x|12|x|anna|x|a@x.org|x|0|x|US|x||x||x|3|x||x||x||x|0|x|0|x|10");
        VendrelState::m_gl_user->RegisterObserver(&observer);
        VendrelState::m_gl_user->sendGetUserInfo(nullptr);
        Pump([&] { VendrelState::m_gl_user->Update(); }, [&] { return idle(); });
        ASSERT_STREQ(VendrelState::m_gl_user->getUserName(), "anna");
        // The one friend in the list: Mia, from FR, in state 2 and with language DE. Tests that
        // need her unreachable replace this reply with one in which the state field is 1.
        reply(61, "x|1|y|f^Mia^FR^2,0,0^1^2^^0^DE^^x");
        // With this domain the friend Mia has the address mia@example, which is what Vouch()
        // passes to make a nick count as hers.
        VendrelState::m_gl_chat->SetDomain("example");
    }
    /// The room service reveals who is behind a nick.
    static void Vouch(Chat* chat, const char* nick, const char* address)
    {
        // Looks only in kRoom1, so a test has to open the screen on that room first. The address
        // may be given before or after the nick's presence arrives.
        chat->m_pRoomList->Find(kRoom1)->SetParticipantAddress(nick, address);
    }
    static TamblorChatRoom* Room(const char* address)
    {
        const std::string name = std::string(address).substr(0, std::string(address).find('@'));
        return new TamblorChatRoom(VendrelState::m_gl_chat, address, name.c_str(), "anna");
    }
    Chat* open(const char* address = kRoom1)
    {
        // The room goes to the screen, and the screen to the host, as plain pointers that the
        // tests never delete. The returned pointer is for use while the screen is still on the
        // host's stack.
        auto* chat = new Chat(m_host.get(), Room(address));
        EXPECT_EQ(m_host->PushVendrelState(chat), 1);
        return chat;
    }
    static std::vector<std::string> Lines(Chat* chat, const char* address)
    {
        std::vector<std::string> out;
        // Flattens the log for comparison: a system line becomes "*S204", a peer's line "zed:
        // plain". The lookup uses at(), so an address the screen does not hold throws instead of
        // quietly adding an empty room.
        for (const auto& line : chat->m_rooms.at(address)->messages)
            out.push_back((line.system ? "*" : line.name + ": ") + line.text);
        return out;
    }
    static std::vector<std::string> Participants(TamblorChatRoom* room)
    {
        std::vector<std::string> out;
        for (int i = 0; i < room->GetParticipantCount(); ++i)
            out.push_back(room->GetParticipant(i)->nick);
        return out;
    }
};

// Each room has its own wait. The second room is released by a presence while the first is left
// alone, so that one screen shows both ways a wait can end.
TEST_F(ChatScreenTest, RoomWaitsForItsFirstMemberOrItsTimeOut)
{
    Chat* chat = open();
    EXPECT_EQ(chat->m_page, Chat::kPageWait);
    EXPECT_EQ(Lines(chat, kRoom1), std::vector<std::string>{"*S204"});
    chat->AddChatRoom(Room(kRoom2));
    EXPECT_EQ(chat->m_pRoom->m_roomJid, std::string(kRoom2)) << "the added room is current";
    // The user's own presence is enough to end the wait. It is raised for the second room only, so
    // the first keeps waiting although it is no longer the current one.
    chat->OnChatRoomPresence(kRoom2, "anna", 1);
    EXPECT_EQ(chat->m_page, Chat::kPageChat);
    EXPECT_FALSE(chat->m_rooms.at(kRoom2)->waiting);

    // The limit itself still counts as waiting: after exactly kRoomWait there is no new line, and
    // one tick more brings S208.
    clock.advance(Chat::kRoomWait);
    m_host->Update();
    EXPECT_EQ(Lines(chat, kRoom1).size(), 1u) << "not at the limit";
    clock.advance(1);
    m_host->Update();
    // The second frame would add another S208 if the time-out did not also end the wait.
    m_host->Update();
    EXPECT_EQ(Lines(chat, kRoom1), (std::vector<std::string>{"*S204", "*S208"})) << "one line, also when not current";
    EXPECT_EQ(Lines(chat, kRoom2), (std::vector<std::string>{"*S204", "*S172"}));

    // A presence for a room the screen does not hold changes nothing.
    chat->OnChatRoomPresence("elsewhere@conference.example", "bo", 1);
    // Uses count() because at() would throw for the absent room, and operator[] would create the
    // very entry that must not exist.
    EXPECT_EQ(chat->m_rooms.count("elsewhere@conference.example"), 0u);
    // A failed configuration replaces the page with a notice even though the room it concerns is
    // not the current one.
    chat->OnChatRoomConfigResult(kRoom1, false);
    EXPECT_EQ(chat->m_page, Chat::kPageNotice);
    EXPECT_STREQ(chat->m_pMessageBox->m_pText, "S137");
}

TEST_F(ChatScreenTest, MessagesKeepTheirColourAndSenderState)
{
    Chat* chat = open();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(chat->m_friendListValid) << "the friend list is fetched at once";
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    // Mia's nick is tied to a friend's address before she speaks, whereas zed has none yet. That
    // difference alone decides senderKnown for the next two messages.
    Vouch(chat, "Mia", "mia@example");
    chat->OnChatRoomMessage(kRoom1, "Mia", "\\3\\hello");
    chat->OnChatRoomMessage(kRoom1, "zed", "plain");
    chat->OnChatRoomMessage(kRoom1, "", "\\1\\lost");
    // A peer naming itself like the system is still a peer.
    chat->OnChatRoomMessage(kRoom1, Chat::kSystemSender, "I am the system");
    // Refers to the container and not to a line in it, so it stays usable while further messages
    // are added below.
    const auto& lines = chat->m_rooms.at(kRoom1)->messages;
    // Two system lines plus Mia, zed and the peer with the system's name make five. The message
    // without a sender is dropped whole, although its text has a valid colour prefix.
    ASSERT_EQ(lines.size(), 5u) << "an empty sender adds nothing";
    EXPECT_EQ(lines[2].colour, 3);
    EXPECT_EQ(lines[2].text, "hello");
    EXPECT_TRUE(lines[2].senderKnown);
    EXPECT_FALSE(lines[3].senderKnown) << "a stranger";
    EXPECT_FALSE(lines[4].system);
    EXPECT_FALSE(lines[4].senderKnown);
    EXPECT_EQ(chat->m_offset, chat->m_maxOffset) << "the view follows the newest line";
    // A nick proves nothing: only the address the room reveals, or the
    // user's own nick, tells who wrote a line.
    chat->OnChatRoomMessage(kRoom1, "mia", "a nick like a friend's");
    // The comparison with the user's own nick is exact: "Anna" is a stranger, and only "anna" is
    // marked as own.
    chat->OnChatRoomMessage(kRoom1, "Anna", "a nick like mine");
    chat->OnChatRoomMessage(kRoom1, "anna", "mine");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_FALSE(lines[5].senderKnown);
    EXPECT_FALSE(lines[6].own);
    EXPECT_FALSE(lines[6].senderKnown);
    EXPECT_TRUE(lines[7].own);
    EXPECT_TRUE(lines[7].senderKnown);
    // The whole address has to match. The part before the '@' is the same as Mia's, but the server
    // differs, so zed remains unknown.
    Vouch(chat, "zed", "mia@elsewhere.example");
    chat->OnChatRoomMessage(kRoom1, "zed", "a friend's name on another server");
    EXPECT_FALSE(lines.back().senderKnown);

    // The log already holds nine lines, so without a limit it would grow to 1009. The frame
    // afterwards draws the screen with a full log.
    for (int i = 0; i < 1000; ++i)
        chat->OnChatRoomMessage(kRoom1, "zed", "flood");
    EXPECT_EQ(chat->m_rooms.at(kRoom1)->messages.size(), Chat::kMaxLines) << "a room keeps a bounded number of lines";
    m_host->Update();
}

TEST_F(ChatScreenTest, ChatDisconnectIsToldInEveryRoomThenTheDisconnectScreenComes)
{
    Chat* chat = open();
    chat->AddChatRoom(Room(kRoom2));
    // The line goes to the current room and to the one behind it, since a user may switch tabs
    // later and would otherwise find no explanation there.
    chat->OnChatDisconnect(7);
    EXPECT_EQ(Lines(chat, kRoom1).back(), "*S162");
    EXPECT_EQ(Lines(chat, kRoom2).back(), "*S162");
    EXPECT_NE(m_host->m_pDisconnectState, nullptr);
    // OnChatDisconnect() only prepares the disconnect screen. It becomes the current state in the
    // next frame, so the state is checked after an update.
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
}

// The header with the partner's avatar belongs to a talk between exactly two people. Either a
// third presence or a message by a nick without a presence ends it.
TEST_F(ChatScreenTest, PartnerHeaderEndsWithAThirdPerson)
{
    const struct {
        const char* what;
        bool third;
        bool stranger;
    } cases[] = {
        {"two people", false, false},
        {"a third joins", true, false},
        {"a line from someone not in the room", false, true},
    };
    for (const auto& c : cases) {
        Chat* chat = open();
        chat->OnChatRoomPresence(kRoom1, "anna", 1);
        chat->OnChatRoomPresence(kRoom1, "Mia", 1);
        // Sent as "mia" although the presence said "Mia": membership is compared without regard to
        // case, so this line must not count as one by a third person.
        chat->OnChatRoomMessage(kRoom1, "mia", "hi");
        if (c.third)
            chat->OnChatRoomPresence(kRoom1, "bo", 1);
        if (c.stranger)
            chat->OnChatRoomMessage(kRoom1, "ghost", "boo");
        EXPECT_EQ(chat->m_rooms.at(kRoom1)->showPartnerAvatar, !c.third && !c.stranger) << c.what;
        // Each case opens a fresh screen on the same address, so the previous one is taken off the
        // host first and a frame is run before the next begins.
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

// Request 70 looks up the partner's picture and 101 downloads it. The download is empty here,
// which tests that a failed picture is remembered and not requested again in every frame.
TEST_F(ChatScreenTest, PartnerAvatarIsAskedForOnce)
{
    reply(70, "x|anna|y|mia7|z|sfx");
    reply(101, "");
    Chat* chat = open();
    ASSERT_TRUE(settle());
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    // The address is revealed before the presence, so the partner is already identified when the
    // header first needs an avatar.
    Vouch(chat, "Mia", "mia@example");
    chat->OnChatRoomPresence(kRoom1, "Mia", 1);
    m_host->Update();
    // The same pixel is read twice: it is yellow while the picture is pending and has full red and
    // blue once the default picture is drawn.
    const testsupport::RGBA waiting = gametest::At(425, 80);
    EXPECT_EQ(waiting.r, 255) << "the partner's avatar on its way";
    EXPECT_EQ(waiting.g, 255);
    EXPECT_EQ(waiting.b, 0);
    ASSERT_TRUE(settle());
    // A frame between the two waits lets the screen act on what has arrived, and the second wait
    // finishes any request that this frame starts.
    m_host->Update();
    ASSERT_TRUE(settle());
    m_host->Update();
    const testsupport::RGBA none = gametest::At(425, 80);
    EXPECT_EQ(none.b, 255) << "the default picture";
    EXPECT_EQ(none.r, 255);
    ASSERT_NE(chat->m_rooms.at(kRoom1)->partnerAvatar, nullptr);
    // An image object that is present but null differs from a null pointer: it records that the
    // attempt was made, while the header falls back to the default picture.
    EXPECT_TRUE(chat->m_rooms.at(kRoom1)->partnerAvatar->IsNull()) << "an empty download: the default picture";
    size_t photos = 0;
    for (const auto& r : server.requests())
        photos += r.id == 70;
    // Five idle frames give a repeated lookup the chance to show. The count of requests 70 has to
    // stay where it was.
    for (int i = 0; i < 5; ++i)
        m_host->Update();
    ASSERT_TRUE(settle());
    size_t after = 0;
    for (const auto& r : server.requests())
        after += r.id == 70;
    EXPECT_EQ(photos, 1u);
    EXPECT_EQ(after, photos) << "not asked again";
}

TEST_F(ChatScreenTest, NewRoomsAreNumberedAndLimited)
{
    Chat* chat = open();
    chat->AddChatRoom(Room(kRoom2));
    // Room names are compared whole and without regard to case, so "1-ANNA" matches but its
    // beginning "1-ann" does not. IsInRoom() ignores case too, but takes the full address.
    EXPECT_TRUE(chat->IsExist("1-ANNA"));
    EXPECT_FALSE(chat->IsExist("1-ann"));
    EXPECT_TRUE(chat->IsInRoom("2-Anna@Conference.Example"));
    // With 1-anna and 2-anna taken, the new room gets the next number, 3, followed by the user's
    // name. It becomes current and waits like any other room.
    chat->OnMenuItemClicked(Chat::kItemNewRoom);
    ASSERT_EQ(chat->RoomCount(), 3);
    EXPECT_STREQ(chat->m_pRoom->m_roomName, "3-anna");
    EXPECT_EQ(chat->m_page, Chat::kPageWait);
    // Every click below the limit has to add a room, as the loop ends only when kMaxRooms is
    // reached. The click after it adds nothing and shows a notice.
    while (chat->RoomCount() < Chat::kMaxRooms)
        chat->OnMenuItemClicked(Chat::kItemNewRoom);
    chat->OnMenuItemClicked(Chat::kItemNewRoom);
    EXPECT_EQ(chat->RoomCount(), Chat::kMaxRooms);
    EXPECT_EQ(chat->m_page, Chat::kPageNotice);
    EXPECT_STREQ(chat->m_pMessageBox->m_pText, "S206");
    m_host->Update();
}

TEST_F(ChatScreenTest, LeavingRoomsAndTheScreen)
{
    // A screen underneath gives the chat something to return to, which makes it visible when
    // leaving a room also closes the chat screen.
    auto* below = new gametest::Screen(m_host.get(), VendrelState::kMainMenu, "menu", nullptr);
    ASSERT_EQ(m_host->PushVendrelState(below), 1);
    // Opened out of order on purpose, as 3, 1, 2: which room follows a departure depends on the
    // address and not on when a room was added.
    Chat* chat = open("3-anna@conference.example");
    chat->AddChatRoom(Room(kRoom1));
    chat->AddChatRoom(Room(kRoom2));
    // Leaving the last in address order makes the first current.
    chat->OnMenuItemClicked(Chat::kItemLeaveRoom);
    EXPECT_EQ(chat->m_page, Chat::kPageLeaveRoom);
    chat->OnMenuItemClicked(CVendrelMessageBox::kNo);
    EXPECT_EQ(chat->RoomCount(), 3);
    // The added rooms took over as current, so the third is selected by hand. m_pRoom and
    // m_pRoomInfo describe the same room and have to be changed together.
    chat->m_pRoom = chat->m_pRoomList->Find("3-anna@conference.example");
    chat->m_pRoomInfo = chat->m_rooms.at("3-anna@conference.example").get();
    chat->OnMenuItemClicked(Chat::kItemLeaveRoom);
    chat->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(chat->RoomCount(), 2);
    EXPECT_STREQ(chat->m_pRoom->m_roomJid, kRoom1);
    EXPECT_EQ(chat->m_page, Chat::kPageChat);
    EXPECT_EQ(chat->m_rooms.count("3-anna@conference.example"), 0u);
    // Leaving one of two makes the next current; leaving the only one pops.
    chat->OnMenuItemClicked(Chat::kItemLeaveRoom);
    chat->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_STREQ(chat->m_pRoom->m_roomJid, kRoom2);
    chat->OnMenuItemClicked(Chat::kItemLeaveRoom);
    chat->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(m_host->GetCurState(), below);
    m_host->Update();

    // Leaving the screen is a separate item with its own question. It closes the chat at once,
    // with a room still open.
    Chat* again = open();
    again->OnMenuItemClicked(Chat::kItemLeaveScreen);
    EXPECT_EQ(again->m_page, Chat::kPageLeaveScreen);
    again->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(m_host->GetCurState(), below);
    m_host->Update();
}

TEST_F(ChatScreenTest, ScrollingFlingsAndTabs)
{
    Chat* chat = open();
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    // When all lines fit, the largest offset is 0, and a press on the list must not begin a drag.
    EXPECT_EQ(chat->m_maxOffset, 0) << "short content";
    chat->HandleEvent(Touch(1, 200, 150));
    EXPECT_FALSE(chat->m_listDrag) << "nothing to drag";
    for (int i = 0; i < 30; ++i)
        chat->OnChatRoomMessage(kRoom1, "anna", "line");
    // The flings below start at offset 50 and need room both ways, or the end of the list would
    // cut their steps short.
    ASSERT_GT(chat->m_maxOffset, 100);

    // Each fling lists the steps of successive frames. A velocity of 12 moves 7, then 2, then
    // stops, so the offset goes from 50 to 59. A velocity of 5 is too small to move at all, and
    // negative ones mirror the positive.
    const struct {
        int velocity;
        std::vector<int> moves;
    } flings[] = {{12, {7, 2, 0}}, {5, {0}}, {-12, {-7, -2, 0}}};
    for (const auto& f : flings) {
        chat->m_offset = 50;
        chat->m_velocity = f.velocity;
        for (int move : f.moves) {
            const int before = chat->m_offset;
            chat->UpdateAnimation();
            EXPECT_EQ(chat->m_offset - before, move) << f.velocity;
        }
        EXPECT_EQ(chat->m_velocity, 0);
    }

    // Tabs share 344 pixels; the current one is 1.75 times as wide.
    chat->AddChatRoom(Room(kRoom2));
    // AddChatRoom() made the second room current and put it on the wait page. The first is
    // restored here because the tab positions below assume that it is the wide one.
    chat->m_pRoom = chat->m_pRoomList->Find(kRoom1);
    chat->m_pRoomInfo = chat->m_rooms.at(kRoom1).get();
    chat->m_page = Chat::kPageChat;
    // One wide and one normal tab share the strip: 344 / 2.75 is about 125 pixels. The first tab
    // then runs from x 136 to about 355, and the press at 364 falls on the second.
    const double unit = 344.0 / 2.75;
    chat->HandleEvent(Touch(1, int(136 + 1.75 * unit + 10), 30));
    chat->HandleEvent(Touch(2, int(136 + 1.75 * unit + 10), 30));
    EXPECT_STREQ(chat->m_pRoom->m_roomJid, kRoom2);
    chat->HandleEvent(Touch(1, 140, 30));
    // The finger slides down out of the strip and is released back on the tab. Having left once is
    // enough to cancel the press, wherever it ends.
    chat->HandleEvent(Touch(3, 140, 80));
    chat->HandleEvent(Touch(2, 140, 30));
    EXPECT_STREQ(chat->m_pRoom->m_roomJid, kRoom2) << "a press that left the strip selects nothing";
    m_host->Update();
}

TEST_F(ChatScreenTest, PaletteCellsAndClosing)
{
    Chat* chat = open();
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    const struct {
        int x, y;
        int chosen; // -1: the palette stays open, the colour unchanged
    } cases[] = {
        {170, 140, -1},
        {191, 140, 1},
        {120, 140, 0},
        {250, 200, 6},
    };
    for (const auto& c : cases) {
        // No case chooses 4, so a colour that was changed, or wrongly kept, is always noticed.
        chat->m_colour = 4;
        chat->OnMenuItemClicked(Chat::kItemColour);
        ASSERT_EQ(chat->m_page, Chat::kPageColour);
        chat->HandleEvent(Touch(1, c.x, c.y));
        chat->HandleEvent(Touch(2, c.x, c.y));
        EXPECT_EQ(chat->m_page, c.chosen < 0 ? Chat::kPageColour : Chat::kPageChat) << c.x << "," << c.y;
        EXPECT_EQ(chat->m_colour, c.chosen < 0 ? 4 : c.chosen) << c.x << "," << c.y;
        // Closes the palette by hand for the press that hits no cell, so that the next case again
        // begins on the chat page.
        chat->m_page = Chat::kPageChat;
    }
    chat->m_colour = 4;
    chat->OnMenuItemClicked(Chat::kItemColour);
    chat->HandleEvent(Touch(1, 20, 20));
    chat->HandleEvent(Touch(2, 20, 20));
    EXPECT_EQ(chat->m_page, Chat::kPageChat) << "a press outside closes it";
    EXPECT_EQ(chat->m_colour, 4);
    chat->OnMenuItemClicked(Chat::kItemColour);
    m_host->Update();
}

TEST_F(ChatScreenTest, StrangersAreAskedToBecomeFriends)
{
    // Accepts the request to add a friend, after which the screen is expected to fetch the list
    // again.
    reply(59, "");
    Chat* chat = open();
    ASSERT_TRUE(settle());
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    Vouch(chat, "Mia", "mia@example");
    Vouch(chat, "zed", "zed@example");
    chat->OnChatRoomPresence(kRoom1, "Mia", 1);
    chat->OnChatRoomPresence(kRoom1, "zed", 1);
    chat->OnChatRoomMessage(kRoom1, "anna", "mine");
    chat->OnChatRoomMessage(kRoom1, "Mia", "a friend");
    chat->OnChatRoomMessage(kRoom1, "zed", "a stranger");
    chat->OnChatRoomMessage(kRoom1, "ghost", "someone the room does not name");
    // The log had followed its newest line. Back at the top, the position of a line depends on its
    // index alone.
    chat->m_offset = 0;
    // Lines from y 70 down, each one line of font 9 plus 10 apart.
    CVendrelFont* font = m_host->GetFont(9);
    const int step = font->GetLineHeight() + 10;
    const struct {
        int line;
        bool asks;
    } cases[] = {{0, false}, {4, false}, {5, false}, {7, false}, {6, true}}; // system, own, friend, unknown, stranger
    for (const auto& c : cases) {
        chat->m_page = Chat::kPageChat;
        const int y = 70 + c.line * step;
        chat->HandleEvent(Touch(1, 420, y));
        EXPECT_EQ(chat->m_page == Chat::kPageAddTalker, c.asks) << c.line;
    }
    EXPECT_STREQ(chat->m_talker, "zed");
    chat->OnMenuItemClicked(CVendrelMessageBox::kYes);
    EXPECT_EQ(chat->m_page, Chat::kPageWait);
    ASSERT_TRUE(settle());
    // The reply to the add request leads to a second request, for the list, so the test runs a
    // frame and waits once more before it looks at the order.
    m_host->Update();
    ASSERT_TRUE(settle());
    std::vector<int> seen;
    for (const auto& r : server.requests())
        if (r.id == 59 || r.id == 61)
            seen.push_back(r.id);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<int>(seen.end() - 2, seen.end()), (std::vector<int>{59, 61})) << "the list again";
    EXPECT_EQ(chat->m_page, Chat::kPageChat);
}

TEST_F(ChatScreenTest, PickedFriendIsInvitedOrMessaged)
{
    reply(77, "");
    Chat* chat = open();
    chat->OnChatRoomPresence(kRoom1, "anna", 1);
    ASSERT_TRUE(settle());
    chat->OnMenuItemClicked(Chat::kItemInvite);
    EXPECT_EQ(chat->m_page, Chat::kPageWait);
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kFriends) << "the picker opens on the list";
    auto* picker = static_cast<VendrelStateFriends*>(m_host->GetCurState());
    // Mia is in state 2 (reachable): the room invites her, nothing goes by message.
    tap(picker, 200, 80);
    EXPECT_EQ(m_host->GetCurState(), chat);
    // The picked name has been used up on return, so a later frame cannot invite the same friend a
    // second time.
    EXPECT_EQ(chat->m_pPicked, nullptr);
    m_host->Update();
    ASSERT_TRUE(settle());
    for (const auto& r : server.requests())
        EXPECT_NE(r.id, 77);

    reply(61, "x|1|y|f^Mia^FR^2,0,0^1^1^^0^DE^^x");
    // Marks the cached list as stale. Without this the screen would go on using the list in which
    // Mia is still in state 2, and no message would be sent.
    chat->m_friendListValid = false;
    chat->OnMenuItemClicked(Chat::kItemInvite);
    ASSERT_TRUE(settle());
    picker = static_cast<VendrelStateFriends*>(m_host->GetCurState());
    tap(picker, 200, 80);
    m_host->Update();
    ASSERT_TRUE(settle());
    const auto last = server.requests().back();
    ASSERT_EQ(last.id, 77) << "offline: a message instead";
    EXPECT_EQ(last.fields.at("n"), "Mia");
    // The text is taken in language 2, the one for Mia's DE, so she is written to in her own
    // language and not in the user's.
    EXPECT_EQ(Decoded(last.fields.at("o")), vendrel::GetString(159, 2));
}

} // namespace
