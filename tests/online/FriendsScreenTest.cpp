// The friends screen against the test web service: the list with avatars
// fetched one at a time and cached, hostile avatar replies, adding and
// deleting friends, the invitation to play, the comparison of common games,
// scrolling, rating and the picker mode.

#include "CGLImage.h"
#include "CVendrel.h"
#include "MqbxPorting.h"
#include "PngJpegFixtures.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "TamblorChatRoom.h"
#include "VendrelStateChat.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateFriends.h"
#include "VendrelStringManager.h"
#include "ScreenWebFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace onlinetest;
using Friends = VendrelStateFriends;

namespace {

// Kept at file level because the start hook is a plain function pointer and cannot carry a
// reference to the test. SetUp() empties it for every test.
std::vector<std::pair<int, std::string>> g_started;
void RecordStart(int mode, const char* name)
{
    g_started.emplace_back(mode, name ? name : "");
}

/// One record of a friend-list reply.
std::string Friend(const std::string& name, int state, const std::string& avatar = "", double reputation = 2,
                   const std::string& language = "EN")
{
    // The parts follow the order the friend service reads: name, country, three ratings, trophy
    // score, state, game, a number, language and avatar id. The score of 120 and the game are
    // fixed, as these tests vary only the rest.
    return "f^" + name + "^FR^" + std::to_string(reputation) + ",0,0^120^" + std::to_string(state) + "^Thorsk^0^" +
           language + "^" + avatar + "^x";
}

std::string List(const std::vector<std::string>& records)
{
    // The announced count always matches the records, so an empty vector gives "x|0|y". The test
    // of an oversized list overwrites this number afterwards.
    std::string out = "x|" + std::to_string(records.size()) + "|y";
    for (const auto& r : records)
        out += "|" + r;
    return out;
}

class FriendsScreenTest : public onlinetest::ScreenWebFixture {
protected:
    void SetUp() override
    {
        ScreenWebFixture::SetUp();
        g_started.clear();
        // Starting a game is replaced by a recorder, so a test can check the mode and the name
        // without launching anything.
        VendrelStateChatInvitation::s_autoStartGame = &RecordStart;
    }
    void TearDown() override
    {
        // The hook is static and would outlive the test, so it is cleared before the fixture is
        // taken down.
        VendrelStateChatInvitation::s_autoStartGame = nullptr;
        ScreenWebFixture::TearDown();
    }
    /// The friends screen on top, fed with the list reply `list`.
    Friends* open(const std::string& list, char* pick = nullptr)
    {
        // The reply is set before the screen is pushed, so that any list request, by the screen or
        // by the call below, already finds it. A non-null pick opens the screen as a picker that
        // writes into that buffer.
        reply(61, list);
        auto* screen = new Friends(m_host.get(), pick);
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        VendrelState::m_gl_userFriend->sendGetUserFriends(0, 0);
        EXPECT_TRUE(settle());
        return screen;
    }
};

// Of three friends, only Bo has a picture on disk. The requests show that his is skipped, and the
// saved file and the drawn pixels show that both sources end up in the list.
TEST_F(FriendsScreenTest, AvatarsComeOneAtATimeAndAreCached)
{
    const std::string red = Png(255, 0, 255);
    std::filesystem::create_directories(docs());
    {
        // The inner block closes the file, so all its bytes are on disk before the screen looks
        // for it.
        std::ofstream cached(docs() + "/b2.png", std::ios::binary);
        cached << Png(0, 255, 255);
    }
    reply(101, "|" + Base64(red));
    Friends* screen = open(List({Friend("Mia", 1, "a1"), Friend("Bo", 2, "b2"), Friend("Cy", 3, "c3")}));

    const auto downloads = requestsOf(101);
    ASSERT_EQ(downloads.size(), 2u) << "the cached avatar is not asked for";
    // The downloads follow the order of the list, with the cached b2 in between passed over.
    EXPECT_EQ(downloads[0].fields.at("d"), "a1");
    EXPECT_EQ(downloads[1].fields.at("d"), "c3");
    EXPECT_TRUE(screen->m_avatarsDone);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen->m_avatars[i], nullptr);
        EXPECT_FALSE(screen->m_avatars[i]->IsNull()) << i;
    }
    std::ifstream saved(docs() + "/a1.png", std::ios::binary);
    // The decoded bytes are stored unchanged under the avatar's id, in the place where a later
    // visit looks for them.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), red);

    m_host->Update();
    // Rows are 50 pixels apart, so the same x at y 86 and y 136 falls into the pictures of the
    // first and second friend.
    const testsupport::RGBA first = gametest::At(123, 86), second = gametest::At(123, 136);
    EXPECT_EQ(first.r, 255);
    EXPECT_EQ(first.g, 0);
    EXPECT_EQ(first.b, 255);
    EXPECT_EQ(second.r, 0) << "the cached picture of the second friend";
    EXPECT_EQ(second.g, 255);
}

TEST_F(FriendsScreenTest, HostileAvatarRepliesLeaveTheDefaultPicture)
{
    // Each case gives one friend a bad avatar, and the screen has to reach a settled state every
    // time. The hold case never gets an answer and is given up after kAvatarTries requests, while
    // the others cost a single request.
    const struct {
        const char* what;
        std::string avatar;
        std::string payload;
        bool hold;
        size_t downloads;
    } cases[] = {
        {"empty reply", "e1", "", false, 1},
        {"bad Base64", "b64", "|@@@!!!***", false, 1},
        {"not a picture", "np", "|" + Base64(std::string(5000, 'z')), false, 1},
        {"id leaving the folder", "../../escape", "|" + Base64(Png(1, 2, 3)), false, 1},
        {"time-outs, tried a bounded number of times", "t1", "", true, size_t(Friends::kAvatarTries)},
    };
    for (const auto& c : cases) {
        // Removes the replies of the previous case, including one set to hold, before this case
        // installs its own.
        server.clearReplies();
        if (c.hold) {
            onlinetest::WebReply held;
            held.hold = true;
            server.setReply(101, held);
        } else {
            reply(101, c.payload);
        }
        const auto downloads = [&] {
            size_t n = 0;
            for (const auto& r : requestsOf(101))
                n += r.fields.at("d") == c.avatar;
            return n;
        };
        reply(61, List({Friend("Mia", 1, c.avatar)}));
        auto* screen = new Friends(m_host.get(), nullptr);
        ASSERT_EQ(m_host->PushVendrelState(screen), 1);
        VendrelState::m_gl_userFriend->sendGetUserFriends(0, 0);
        const auto done = [&] { return screen->m_count[0] == 1 && screen->m_avatarsDone && idle(); };
        // The test clock moves 100 per frame so that time-outs come quickly, while the short real
        // sleep gives the web exchange time to proceed. The limit of 2000 frames turns a screen
        // that never finishes into a failure instead of a hang.
        for (int frame = 0; frame < 2000 && !done(); ++frame) {
            m_host->Update();
            clock.advance(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << c.what;
        // The screen first asks for the avatar of the list the service
        // still holds from the case before; only this friend's count here.
        EXPECT_EQ(downloads(), c.downloads) << c.what;
        ASSERT_NE(screen->m_avatars[0], nullptr) << c.what;
        // The picture with the odd id is valid and is shown. Its id only keeps it from being
        // written to disk, which is checked after the loop.
        EXPECT_EQ(screen->m_avatars[0]->IsNull(), c.avatar != "../../escape") << c.what;
        // Time-outs are told to the user in a notice, whereas a bad picture silently leaves the
        // list page as it is.
        EXPECT_EQ(screen->m_page, c.hold ? Friends::kPageNotice : Friends::kPageList) << c.what;
        m_host->PopVendrelState(false);
        m_host->Update();
    }
    EXPECT_FALSE(std::filesystem::exists(docs() + "/../../escape.png"));
    for (const char* name : {"e1.png", "b64.png", "np.png", "t1.png"})
        EXPECT_FALSE(std::filesystem::exists(docs() + "/" + name)) << name;
}

TEST_F(FriendsScreenTest, OversizedListAndLongNamesStayInTheirBuffers)
{
    std::vector<std::string> records;
    const std::string longName(300, 'N');
    records.push_back(Friend(longName, 1));
    for (int i = 0; i < 300; ++i)
        records.push_back(Friend("F" + std::to_string(i), 1));
    std::string list = List(records);
    // Replaces the true count of 301 with 99999 and leaves the records alone, so the reply
    // promises far more than it carries.
    list.replace(0, list.find("|y"), "x|99999");
    Friends* screen = open(list);
    EXPECT_EQ(screen->m_count[Friends::kScrollFriends], 301) << "the count is what the reply carries";
    tap(screen, 200, 80);
    ASSERT_EQ(screen->m_page, Friends::kPageDetail);
    screen->OnMenuItemClicked(Friends::kItemInvitePlay);
    // The name of 300 characters arrives cut to 15. The picker's buffer gets names of the same
    // length.
    EXPECT_EQ(std::string(screen->m_targetName), std::string(15, 'N'));
    m_host->Update();
}

TEST_F(FriendsScreenTest, ACountWithoutRecordsMakesNoMoreRowsThanAList)
{
    // A count reply raises the service's count without giving it any records. A screen opened now
    // takes its number of rows from that count, so it needs a limit of its own, the same as for a
    // received list.
    reply(73, "9999999");
    VendrelState::m_gl_userFriend->sendGetUserFriendsCount();
    ASSERT_TRUE(settle());
    ASSERT_EQ(VendrelState::m_gl_userFriend->GetFriendsCount(), 9999999);
    auto* screen = new Friends(m_host.get(), nullptr);
    EXPECT_EQ(m_host->PushVendrelState(screen), 1);
    EXPECT_EQ(screen->m_count[Friends::kScrollFriends], vendrel::TamblorWebComponent::kMaxListRecords);
}

TEST_F(FriendsScreenTest, AddingAFriendIsCheckedFirst)
{
    const struct {
        const char* typed;
        const char* notice; // null: the request goes out
    } cases[] = {
        {"hERO", "S175"},
        {"bad name!", "S176"},
        {"mia", "S244"},
        {"Zed", nullptr},
    };
    reply(59, "");
    reply(81, "x|12|x|Hero|x|h@x.org|x|0|x|US|x||x||x|3|x||x||x||x|0|x|0|x|10");
    Friends* screen = open(List({Friend("Mia", 1, "")}));
    // The user's own name, as the sign-in leaves it.
    VendrelState::m_gl_user->sendGetUserInfo(nullptr);
    ASSERT_TRUE(settle());
    for (const auto& c : cases) {
        const size_t adds = requestsOf(59).size();
        // Fills the buffer as finished typing would. The next frame finds it non-empty, handles
        // the name and clears it, so one entry is processed once.
        vendrel::Mqbx_CopyBounded(screen->m_addName, sizeof screen->m_addName, c.typed);
        m_host->Update();
        EXPECT_EQ(screen->m_addName[0], 0) << c.typed << ": the typed name is cleared";
        if (c.notice) {
            EXPECT_EQ(screen->m_page, Friends::kPageNotice) << c.typed;
            EXPECT_EQ(requestsOf(59).size(), adds) << c.typed;
            EXPECT_STREQ(screen->m_pMessageBox->m_pText, c.notice);
            // A release anywhere closes the notice, and the next case can start from the list.
            screen->HandleEvent(Touch(2, 5, 5));
            EXPECT_EQ(screen->m_page, Friends::kPageList);
            continue;
        }
        EXPECT_EQ(screen->m_page, Friends::kPageWait);
        // Two requests are finished here: the addition itself, and the new list that follows it
        // and leads back to the list page.
        ASSERT_TRUE(settle());
        ASSERT_EQ(requestsOf(59).size(), adds + 1);
        EXPECT_EQ(requestsOf(59).back().fields.at("n"), "Zed");
        EXPECT_EQ(ids().back(), 61) << "the list is fetched again";
        EXPECT_EQ(screen->m_page, Friends::kPageList);
    }
}

TEST_F(FriendsScreenTest, DetailDeleteAndAFriendThatCannotBeOpened)
{
    reply(60, "");
    Friends* screen = open(List({Friend("Mia", 4), Friend("Bo", 1)}));
    // The row is tapped like any other, but a friend in state 4 has no detail page.
    tap(screen, 200, 80);
    EXPECT_EQ(screen->m_page, Friends::kPageList) << "state 4 cannot be opened";
    tap(screen, 200, 130);
    ASSERT_EQ(screen->m_page, Friends::kPageDetail);
    EXPECT_EQ(screen->m_detailFriend, 1);
    screen->OnMenuItemClicked(Friends::kItemDelete);
    EXPECT_EQ(screen->m_page, Friends::kPageDelete);
    screen->OnMenuItemClicked(Friends::kItemNo);
    EXPECT_EQ(screen->m_page, Friends::kPageDetail);
    screen->OnMenuItemClicked(Friends::kItemDelete);
    // Set before the deletion is confirmed, because the screen fetches the list again straight
    // after it. The single remaining row shows that the new list was used.
    reply(61, List({Friend("Mia", 4)}));
    screen->OnMenuItemClicked(Friends::kItemYes);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsOf(60).back().fields.at("n"), "Bo");
    EXPECT_EQ(screen->m_page, Friends::kPageList);
    EXPECT_EQ(screen->m_count[Friends::kScrollFriends], 1);
    // Back returns to the previous page from the inner pages, but from the list it closes the
    // whole screen.
    screen->OnMenuItemClicked(VendrelState::kBack);
    m_host->Update();
    EXPECT_NE(m_host->GetCurState(), screen) << "back on the list leaves";
}

// Choosing a mode sets off a chain: the list is fetched again, the friend looked up in it, the
// user logged out, and the game started with the mode and the friend's name. A friend who has gone
// stops the chain before the logout, while a refused logout does not stop it.
TEST_F(FriendsScreenTest, InvitationToPlayLogsOutAndStartsTheGame)
{
    const struct {
        const char* what;
        bool logoutFails;
        bool friendGone;
    } cases[] = {
        {"logout done", false, false},
        {"logout failed", true, false},
        {"friend left the list", false, true},
    };
    for (const auto& c : cases) {
        g_started.clear();
        // An earlier case leaves the flag set, since starting the game also ends the host's run.
        // Without the reset the last case could not show that nothing was started.
        m_host->m_bTerminate = false;
        server.clearReplies();
        if (c.logoutFails)
            refuse(17, "30");
        Friends* screen = open(List({Friend("Mia", 1), Friend("Bo", 3)}));
        tap(screen, 200, 130);
        ASSERT_EQ(screen->m_page, Friends::kPageDetail) << c.what;
        screen->OnMenuItemClicked(Friends::kItemInvitePlay);
        EXPECT_EQ(screen->m_page, Friends::kPageGameSet);
        // The order matters: Bo has to be in the list when his page is opened, and missing from it
        // when the screen checks again before the start.
        if (c.friendGone)
            reply(61, List({Friend("Mia", 1)}));
        screen->OnMenuItemClicked(Friends::kItemMode3);
        EXPECT_TRUE(screen->IsProcess());
        ASSERT_TRUE(settle()) << c.what;
        if (c.friendGone) {
            EXPECT_TRUE(g_started.empty());
            EXPECT_EQ(screen->m_page, Friends::kPageNotice);
            EXPECT_STREQ(screen->m_pMessageBox->m_pText, "S210");
            EXPECT_FALSE(m_host->m_bTerminate);
        } else {
            // Logging out is the last request in both cases, successful or refused, so nothing
            // further is sent to the service on the way into the game.
            EXPECT_EQ(ids().back(), 17) << c.what;
            EXPECT_EQ(g_started, (std::vector<std::pair<int, std::string>>{{3, "Bo"}})) << c.what;
            EXPECT_TRUE(m_host->m_bTerminate) << c.what;
        }
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(FriendsScreenTest, InvitationToChatOpensARoomOrGoesAsAMessage)
{
    reply(77, "");
    reply(81, "x|12|x|Hero|x|h@x.org|x|0|x|US|x||x||x|3|x||x||x||x|0|x|0|x|10");
    VendrelState::m_gl_user->sendGetUserInfo(nullptr);
    ASSERT_TRUE(settle());

    // Reachable by chat: a room of the user's is opened and the chat screen comes up.
    Friends* screen = open(List({Friend("Mia", 2, "", 2, "DE")}));
    tap(screen, 200, 80);
    screen->OnMenuItemClicked(Friends::kItemInviteChat);
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kChat);
    auto* chat = static_cast<VendrelStateChat*>(m_host->GetCurState());
    ASSERT_NE(chat->m_pRoom, nullptr);
    // The first free number is 1, and the user's name is put in lower case, so Hero gets the room
    // "1-hero".
    EXPECT_STREQ(chat->m_pRoom->m_roomName, "1-hero");
    // The friends screen remains underneath and is already back on the detail page, ready for when
    // the chat is closed.
    EXPECT_EQ(screen->m_page, Friends::kPageDetail);
    EXPECT_TRUE(requestsOf(77).empty());
    m_host->PopVendrelState(true);
    m_host->Update();

    // Not reachable: the invitation goes as a message in the friend's language.
    reply(61, List({Friend("Mia", 1, "", 2, "DE")}));
    screen->OnMenuItemClicked(Friends::kItemInviteChat);
    ASSERT_TRUE(settle());
    const auto sent = requestsOf(77);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.at("n"), "Mia");
    EXPECT_EQ(sent[0].fields.at("t"), "2");
    // Both texts are encoded for transport and are taken in language 2, which corresponds to the
    // DE in Mia's record.
    EXPECT_EQ(Decoded(sent[0].fields.at("l")), vendrel::GetString(166, 2));
    EXPECT_EQ(Decoded(sent[0].fields.at("o")), vendrel::GetString(159, 2));
    EXPECT_EQ(screen->m_page, Friends::kPageDetail);
}

TEST_F(FriendsScreenTest, ComparisonFetchesCommonGamesTrophiesAndIcons)
{
    Friends* screen = open(List({Friend("Mia", 1)}));
    tap(screen, 200, 80);
    // Both players play the same three games and hold trophies 501 and 502.
    reply(63, "1^Thorsk^4|2^Other^9|3^Third^1");
    reply(87, "501^First^Do it^10^x|502^Second^More^20^y");
    reply(86, "501^First^a^10^x|502^Second^b^20^y|503^Third^c^5^z");
    std::filesystem::create_directories(docs());
    {
        // An icon is looked up under the game's number. With game-2.png present, only games 1 and
        // 3 need a download.
        std::ofstream cached(docs() + "/game-2.png", std::ios::binary);
        cached << Png(0, 0, 255);
    }
    const std::string icon = Png(0, 255, 0);
    reply(90, "a|" + Base64(icon) + "|b|tail");
    const size_t before = ids().size();
    screen->OnMenuItemClicked(Friends::kItemCompare);
    ASSERT_TRUE(settle());
    const std::vector<int> all = ids();
    // The requests run strictly in stages: the games of each player (63, twice), the trophies held
    // by each player in each game (87, six times), all trophies of each game (86, three times),
    // and last the two missing icons (90).
    EXPECT_EQ(std::vector<int>(all.begin() + long(before), all.end()),
              (std::vector<int>{63, 63, 87, 87, 87, 87, 87, 87, 86, 86, 86, 90, 90}))
        << "the cached game icon is not asked for";
    EXPECT_EQ(requestsOf(63)[1].fields.at("n"), "Mia");
    ASSERT_EQ(screen->m_page, Friends::kPageCompare);
    ASSERT_EQ(screen->m_commonCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->m_gameTrophyTotal[i], 3);
        EXPECT_EQ(screen->m_trophiesHeld[i], 2);
        ASSERT_NE(screen->m_commonGames[i].icon, nullptr);
        EXPECT_FALSE(screen->m_commonGames[i].icon->IsNull()) << i;
    }
    std::ifstream saved(docs() + "/game-1.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), icon);

    // A game's trophies: the icons of held trophies, an empty reply leaving none.
    reply(84, "");
    // The tap falls on the second row, game 2. Its page lists the trophies held, so there are two
    // rows although the game has three trophies.
    tap(screen, 200, 199);
    ASSERT_EQ(screen->m_page, Friends::kPageGameTrophies);
    EXPECT_EQ(screen->m_selRow, 1);
    EXPECT_EQ(screen->m_count[Friends::kScrollTrophies], 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsOf(84).size(), 2u) << "503 is held by neither";
    EXPECT_EQ(screen->m_commonGames[1].trophies[0].icon, nullptr);
    m_host->Update();
    screen->OnMenuItemClicked(VendrelState::kBack);
    EXPECT_EQ(screen->m_page, Friends::kPageCompare);

    // Short or odd icon replies are refused without reading outside them.
    for (const std::string& payload : std::vector<std::string>{"", "|", "a|", "ab|c|", "a|QUJD|b|" + std::string(40, 'x'), "||||"}) {
        // Back to the first game, so the reply passed in below is taken as that game's icon. The
        // old icon is deleted and cleared first, otherwise a picture from the previous stage would
        // hide the result.
        screen->m_gameStep = 0;
        delete screen->m_commonGames[0].icon;
        screen->m_commonGames[0].icon = nullptr;
        // The payload is copied into a writable block that ends right after its terminating zero.
        // The length passed on leaves the zero out, and a memory checker can notice a read past
        // the end.
        std::vector<char> text(payload.begin(), payload.end());
        text.push_back(0);
        screen->OnRequestSuccess(90, text.data(), int(payload.size()));
        EXPECT_TRUE(screen->m_commonGames[0].icon == nullptr || screen->m_commonGames[0].icon->IsNull()) << payload;
    }
    ASSERT_TRUE(settle());
}

TEST_F(FriendsScreenTest, ScrollingClampsAndFlingsStopOnARow)
{
    // Four rows of 50 pixels are visible, so ten rows allow an offset of (10 - 4) * 50 = 300. The
    // thumb moves over 200 in proportion: an offset of 150 puts it at 100.
    const struct {
        int count;
        int offset;
        int expected;
        int thumb;
    } cases[] = {
        {3, 40, 0, 0},    // fewer rows than are visible
        {4, 40, 0, 0},    // exactly the visible rows
        {10, -5, 0, 0},
        {10, 1000, 300, 200}, // the largest offset puts the thumb a list height down
        {10, 150, 150, 100},
    };
    Friends* screen = open(List({}));
    for (const auto& c : cases) {
        screen->m_count[0] = c.count;
        screen->ChangeOffset(c.offset, 0);
        EXPECT_EQ(screen->m_offset[0], c.expected) << c.count << " " << c.offset;
        EXPECT_EQ(screen->m_thumbPos[0], c.thumb) << c.count << " " << c.offset;
    }
    screen->m_count[0] = 10;
    // Starts 20 pixels before the end with a velocity that would carry the list past it. The
    // offset has to stop at 300, and the velocity has to be cleared with it.
    screen->ChangeOffset(280, 0);
    screen->m_velocity[0] = 17;
    for (int i = 0; i < 20; ++i)
        screen->UpdateAnimationList(0);
    EXPECT_EQ(screen->m_offset[0], 300) << "the end of the list";
    EXPECT_EQ(screen->m_velocity[0], 0);
    screen->ChangeOffset(0, 0);
    screen->m_velocity[0] = 9;
    // Forty steps are more than the glide needs. It must come to rest with a whole row at the top,
    // at a multiple of 50.
    for (int i = 0; i < 40; ++i)
        screen->UpdateAnimationList(0);
    EXPECT_EQ(screen->m_offset[0] % 50, 0) << "glides to a row boundary";
    EXPECT_EQ(screen->m_velocity[0], 0);

    // A drag of more than 2 pixels in one step is no tap.
    screen->m_count[0] = 0;
    screen->ChangeFriendCount(0);
    screen->HandleEvent(Touch(1, 200, 100));
    screen->HandleEvent(Touch(3, 200, 96));
    screen->HandleEvent(Touch(2, 200, 96));
    EXPECT_EQ(screen->m_selRow, -1);
}

TEST_F(FriendsScreenTest, RatingIsSentOnlyForAReleaseOnItsButton)
{
    reply(67, "");
    reply(68, "");
    Friends* screen = open(List({Friend("Mia", 1)}));
    tap(screen, 200, 80);
    // A press on the rating in the detail page opens the rating page, though only once the request
    // it makes has been answered.
    screen->HandleEvent(Touch(1, 200, 60));
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->m_page, Friends::kPageRating);
    screen->HandleEvent(Touch(1, 170, 150));
    // The finger moves from one button to another before the release. Neither the first nor the
    // second is taken, and the page stays open for a new attempt.
    screen->HandleEvent(Touch(3, 240, 150));
    screen->HandleEvent(Touch(2, 240, 150));
    EXPECT_EQ(screen->m_page, Friends::kPageRating);
    EXPECT_TRUE(requestsOf(68).empty()) << "slid off its button";
    screen->HandleEvent(Touch(1, 280, 150));
    screen->HandleEvent(Touch(2, 280, 150));
    ASSERT_TRUE(settle());
    ASSERT_EQ(requestsOf(68).size(), 1u);
    EXPECT_EQ(requestsOf(68)[0].fields.at("r"), "1");
    EXPECT_EQ(screen->m_page, Friends::kPageNotice);
    // Closing the notice leads to the detail page and not to the list. The list is fetched again
    // on the way, so the page is checked only after that request has finished.
    screen->HandleEvent(Touch(2, 5, 5));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ids().back(), 61) << "dismissing the notice refetches the list";
    EXPECT_EQ(screen->m_page, Friends::kPageDetail);
}

TEST_F(FriendsScreenTest, PickerWritesTheNameAndReturns)
{
    // The screen writes the chosen name here, so the buffer has to outlive it and hold kNameBytes.
    // It starts zeroed, so a screen that wrote nothing would leave an empty name.
    char picked[Friends::kNameBytes] = {};
    auto* below = new gametest::Screen(m_host.get(), VendrelState::kMessages, "below", nullptr);
    ASSERT_EQ(m_host->PushVendrelState(below), 1);
    Friends* screen = open(List({Friend("Mia", 1), Friend(std::string(40, 'L'), 1)}), picked);
    // Adding is switched off in two ways when picking: the button is not drawn, and a press where
    // it would be is not handled.
    EXPECT_FALSE(screen->m_listMenu->GetItemById(Friends::kItemAdd)->m_bVisible);
    EXPECT_FALSE(screen->HandleEvent(Touch(1, 430, 20))) << "the add button is not active";
    // One tap both writes the name and closes the picker, with no detail page in between. The
    // forty letters are cut to 15, and the screen underneath is current again at once.
    tap(screen, 200, 130);
    EXPECT_EQ(std::string(picked), std::string(15, 'L'));
    EXPECT_EQ(m_host->GetCurState(), below);
    m_host->Update();
}

} // namespace
