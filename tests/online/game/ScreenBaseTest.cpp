// What every screen inherits: the keep-alive failure count that brings up the
// disconnect screen, invitations and room events, the bottom bar, error
// texts, input checks, the country table and the local picture cache.

#include "CGLImage.h"
#include "CVendrelASprite.h"
#include "CVendrelGraphics.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "TamblorChat.h"
#include "VendrelMenu.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateDisconnect.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

using gametest::HostTest;
using gametest::Screen;
using testsupport::RGBA;

namespace {

using ScreenTest = HostTest;

TEST_F(ScreenTest, ThreeFailuresInARowBringUpTheDisconnectScreen)
{
    // n network error, k keep-alive failure, t keep-alive time-out,
    // o other failure (id 71, code 46), s keep-alive success.
    const struct {
        // Any mix of n, k and t adds up, and s starts the count again. An o neither adds nor
        // resets: "nonon" reaches three through its n steps, while "nnoo" stays at two.
        const char* steps;
        bool disconnect;
    } cases[] = {
        {"nnn", true}, {"kkk", true}, {"ttt", true}, {"nkt", true}, {"nn", false},
        {"nnsn", false}, {"nnsnnn", true}, {"ooo", false}, {"nnoo", false}, {"nonon", true},
    };
    for (const auto& c : cases) {
        Screen* screen = push(VendrelState::kMainMenu, "menu");
        // The count is static and outlives the screen, so "nn" would otherwise leave 2 behind for
        // the next row.
        VendrelState::m_iKeepFailedCount = 0;
        for (const char* p = c.steps; *p; ++p) {
            switch (*p) {
            case 'n': screen->OnNetworkError(); break;
            case 'k': screen->OnRequestFailure(VendrelState::kKeepAliveId, 46); break;
            case 't': screen->OnRequestTimeout(VendrelState::kKeepAliveId); break;
            case 'o': screen->OnRequestFailure(71, 46); break;
            case 's': screen->OnRequestSuccess(VendrelState::kKeepAliveId, nullptr, 0); break;
            }
        }
        EXPECT_EQ(m_host->m_pDisconnectState != nullptr, c.disconnect) << c.steps;
        // The third failure creates the disconnect screen at once, but it becomes the current
        // screen only in the next Update. That is why the pointer is checked before this call and
        // the current state after it.
        m_host->Update();
        EXPECT_EQ(m_host->GetCurState()->State() == VendrelState::kDisconnect, c.disconnect) << c.steps;
        // Popping stops at index 1, which leaves the login screen at the bottom. The Update after
        // the loop lets the host settle before the next row pushes its menu.
        while (m_host->m_stateIndex > 1)
            m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(ScreenTest, FailuresOnTheLoginScreenDoNotCount)
{
    VendrelState* login = m_host->GetCurState();
    // Five failures are more than the three that suffice elsewhere, and the count must still be 0,
    // not merely below the limit.
    for (int i = 0; i < 5; ++i)
        login->OnNetworkError();
    EXPECT_EQ(VendrelState::m_iKeepFailedCount, 0);
    EXPECT_EQ(m_host->m_pDisconnectState, nullptr);
}

TEST_F(ScreenTest, TextEntryGivesWayToTheDisconnectScreen)
{
    Screen* friends = push(VendrelState::kFriends, "friends");
    Screen* edit = push(VendrelState::kTextEntry, "edit");
    // The third call pops the very screen it is made on, so edit is not used after this loop.
    for (int i = 0; i < 3; ++i)
        edit->OnNetworkError();
    EXPECT_EQ(m_host->GetCurState(), friends) << "the text entry was popped";
    ASSERT_NE(m_host->m_pDisconnectState, nullptr);
    EXPECT_EQ(m_host->m_pDisconnectState->m_pPrevState, friends) << "drawn over the screen that opened the entry";
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
    // The friends screen keeps its place on the stack beneath the disconnect screen; it is
    // covered, not replaced.
    EXPECT_EQ(m_host->m_stateStack[2], friends);
}

TEST_F(ScreenTest, ChatDisconnectBringsUpTheDisconnectScreenAtOnce)
{
    Screen* chat = push(VendrelState::kChat, "chat");
    // One lost chat connection is enough here, without the count of three that network errors
    // need.
    chat->OnChatDisconnect(0);
    EXPECT_FALSE(VendrelState::m_bLoginFromOtherPlace) << "no conflict reported by the server";
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
    // A release goes back to the login screen.
    m_host->GetCurState()->HandleEvent(vendrel::_event{false, 2, 5, 5});
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kLogin);
}

TEST_F(ScreenTest, InvitationsArriveInOneOverlay)
{
    VendrelState* login = m_host->GetCurState();
    // The arguments are the room, the inviter's address, the reason, the room password and the
    // display name, as the checks on the stored entries below show.
    login->OnChatRoomInvitation("room0", "eve@example", "", nullptr, "Eve");
    EXPECT_EQ(m_host->m_pInvitationState, nullptr) << "dropped while the login screen is on top";

    Screen* menu = push(VendrelState::kMainMenu, "menu");
    push(VendrelState::kTextEntry, "edit");
    // The invitation arrives at the text entry, which is popped, and the menu beneath takes over.
    // The overlay must therefore remember the menu as its last state, not the entry.
    m_host->GetCurState()->OnChatRoomInvitation("room1", "bob@example.org/phone", "play?", "pw", "");
    EXPECT_EQ(m_host->GetCurState(), menu) << "the text entry was popped";
    VendrelStateChatInvitation* overlay = m_host->m_pInvitationState;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->m_pLastState, menu);
    EXPECT_EQ(VendrelState::m_gl_chat->m_observer, menu) << "the invited screen registered itself again";

    menu->OnChatRoomInvitation("room2", "carol@example.org", "", nullptr, "Carol");
    EXPECT_EQ(m_host->m_pInvitationState, overlay) << "a second invitation reuses the overlay";
    // Entries are kept in order of arrival: index 0 is still the invitation from bob, and Top() is
    // the newest one.
    ASSERT_EQ(overlay->Count(), 2);
    EXPECT_STREQ(overlay->m_stack[0]->invitorName, "bob") << "the address before the at sign";
    EXPECT_STREQ(overlay->m_stack[0]->room, "room1");
    EXPECT_STREQ(overlay->m_stack[0]->reason, "play?");
    EXPECT_STREQ(overlay->m_stack[0]->invitorAddress, "bob@example.org/phone");
    EXPECT_STREQ(overlay->Top()->invitorName, "Carol");

    const std::string longName(300, 'n');
    // The part before the at sign has 300 characters and is cut to 127.
    menu->OnChatRoomInvitation("room3", (longName + "@y").c_str(), "", nullptr, "");
    EXPECT_EQ(std::strlen(overlay->Top()->invitorName), 127u);
}

TEST_F(ScreenTest, RoomEventsReachTheChatScreenWhereverItIs)
{
    Screen* chat = push(VendrelState::kChat, "chat");
    Screen* edit = push(VendrelState::kTextEntry, "edit");
    m_log.clear();
    // The event is delivered to the top screen, but the chat screen beneath it is the one that
    // logs it.
    edit->OnChatRoomMessage("room1", "bob", "hello");
    EXPECT_EQ(m_log, (std::vector<std::string>{"chat: room message room1 bob hello"}));
    // The two pops remove the text entry and then the chat screen. With no chat screen left on the
    // stack, the next message must be dropped without a log entry.
    m_host->PopVendrelState(false);
    m_host->PopVendrelState(false);
    m_host->Update();
    m_log.clear();
    m_host->GetCurState()->OnChatRoomMessage("room1", "bob", "nobody listens");
    EXPECT_TRUE(m_log.empty());
    (void)chat;
}

TEST_F(ScreenTest, BottomBarBackPopsAndRefreshesTheScreenBeneath)
{
    Screen* menu = push(VendrelState::kMainMenu, "menu");
    Screen* friends = push(VendrelState::kFriends, "friends");
    const vendrel::_TouchRect back = friends->m_pMenu->GetItem(0)->GetRect();
    EXPECT_EQ(back.x, 12);
    EXPECT_EQ(back.y, 251);
    EXPECT_EQ(back.w, 40) << "the size of frame 8";
    EXPECT_EQ(back.h, 30);
    EXPECT_STREQ(friends->m_pMenu->GetItem(0)->m_pTitle, "S0");
    EXPECT_STREQ(friends->m_pMenu->GetItem(1)->m_pTitle, "S3");
    EXPECT_EQ(friends->m_pMenu->GetItem(1)->GetRect().x, 406);

    // A tap: portrait (x, y) of landscape (20, 260) is (320 - 1 - 260, 20)
    // for the default orientation; the touch pad turns it back.
    m_log.clear();
    // The point (20, 260) lies inside the back button, which spans 12 to 52 across and 251 to 281
    // down. The Update between press and release lets the host see them as two separate steps.
    m_host->handleTouch(59, 20, true);
    m_host->Update();
    m_host->handleTouch(59, 20, false);
    // The pop may need several updates after the release. The limit of ten makes the test fail
    // instead of running forever if the screen never goes away.
    for (int i = 0; i < 10 && m_host->GetCurState() == friends; ++i)
        m_host->Update();
    EXPECT_EQ(m_host->GetCurState(), menu);
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "menu: switch"), m_log.end());
}

TEST_F(ScreenTest, BottomBarPaintsItsButtonsAndHidesGo)
{
    Screen* screen = push(VendrelState::kFriends, "friends");
    const auto paint = [&] {
        // Clearing before each pass matters for the second one: the go button drawn earlier would
        // otherwise still be visible after it was hidden.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_host->GetGraphics()->BeginDraw2D(320, 480);
        m_host->GetGraphics()->ResetClip();
        // The qualified name switches off virtual dispatch, so the base class paints here even if
        // the test screen overrides Paint.
        screen->VendrelState::Paint();
        m_host->GetGraphics()->EndDraw2D();
    };
    const auto at = gametest::At;
    // The first pass proves that both probes hit a button: (14, 253) is just inside the back
    // button at (12, 251), and x 420 is 14 pixels into the go button that starts at 406.
    paint();
    EXPECT_EQ(at(14, 253), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(at(420, 270), (RGBA{255, 0, 0, 255}));
    screen->EnableGo(false);
    paint();
    EXPECT_EQ(at(14, 253), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(at(420, 270).r, 0) << "the go button is hidden";
}

TEST_F(ScreenTest, AvatarsShowTheirStateAndScale)
{
    Screen* screen = push(VendrelState::kFriends, "friends");
    // An image object without a picture is not the same as a null pointer: null means the picture
    // is still awaited and draws yellow, an empty image means there is none and draws white.
    vendrel::CGLImage empty;
    struct Case {
        const char* what;
        vendrel::CGLImage* image;
        int w, h;
        RGBA inside;
        int probeX, probeY;
    };
    // Size 0 draws at natural size, so the 40 x 30 frame reaches to (140, 130) and contains (130,
    // 125). At 32 x 32 it reaches only to (120, 115), so that row probes (110, 110).
    const Case cases[] = {
        {"waiting", nullptr, 0, 0, {255, 255, 0, 255}, 130, 125},
        {"no picture", &empty, 0, 0, {255, 255, 255, 255}, 130, 125},
        {"no picture at half size", &empty, 32, 32, {255, 255, 255, 255}, 110, 110},
    };
    for (const Case& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_host->GetGraphics()->BeginDraw2D(320, 480);
        m_host->GetGraphics()->ResetClip();
        screen->PaintAvatar(c.image, 100, 100, c.w, c.h);
        m_host->GetGraphics()->EndDraw2D();
        EXPECT_EQ(gametest::At(c.probeX, c.probeY), c.inside) << c.what;
        // This point is one pixel left of the frame and must stay black at every size.
        EXPECT_EQ(gametest::At(99, 102).r, 0) << c.what;
    }
    // At half size the 40 x 30 frame covers 20 x 15 from (100, 100).
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_host->GetGraphics()->BeginDraw2D(320, 480);
    m_host->GetGraphics()->ResetClip();
    screen->PaintAvatar(&empty, 100, 100, 32, 32);
    m_host->GetGraphics()->EndDraw2D();
    // (125, 117) is inside the full 40 x 30 frame but outside the half-size one, so it would be
    // white if the scaling were ignored.
    EXPECT_EQ(gametest::At(125, 117).r, 0);
}

TEST_F(ScreenTest, ErrorCodesChooseTheirTexts)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {41, "S137"}, {46, "S138"}, {47, "S139"}, {48, "S141"}, {49, "S142"}, {54, "S184"},
        {55, "S18"}, {60, "S144"}, {62, "S145"}, {63, "S146"}, {65, "S147"}, {67, "S176"},
        {69, "S185"}, {70, "S207"}, {93, "S217"}, {97, "S17"}, {1000, "S149"}, {1001, "S154"},
        {1002, "S155"}, {1003, "S190"}, {1004, "S140"}, {1005, "S244"}, {0, "S136"}, {-2, "S136"},
        {42, "S136"}, {1006, "S136"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(VendrelState::GetErrorString(c.code), c.text) << c.code;
}

TEST(ScreenHelpers, InputAndEmailChecks)
{
    // The input check accepts letters, digits and underscores. The e-mail check is far looser: it
    // refuses the texts with a space but asks for no at sign. An empty text passes both, so
    // callers must test for emptiness themselves.
    const struct {
        const char* text;
        bool input, email;
    } cases[] = {
        {"", true, true},           {"Player_01", true, true},   {"two words", false, false},
        {"hy-phen", false, true},   {"a@b.c", false, true},      {"no-at-sign", false, true},
        {"trailing ", false, false}, {"\xC3\xA9t\xC3\xA9", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendrelState::CheckInput(c.text), c.input) << c.text;
        EXPECT_EQ(VendrelState::CheckEmail(c.text), c.email) << c.text;
    }
}

TEST(ScreenHelpers, CountriesByNumberAndBack)
{
    // Numbering starts at 1 and ends at 83; the numbers outside that range give an empty code
    // instead of an error.
    const struct {
        int index;
        const char* code;
    } cases[] = {{1, "US"}, {24, "DE"}, {72, "ES"}, {80, "GB"}, {83, "VE"}, {0, ""}, {84, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(VendrelState::IndexToCountry(c.index), c.code) << c.index;
    // The round trip also proves that the codes are unique, since a code listed twice could not
    // lead back to both of its numbers.
    for (int i = 1; i <= VendrelState::kCountryCount; ++i)
        EXPECT_EQ(VendrelState::CountryToIndex(VendrelState::IndexToCountry(i)), i);
    // Unknown, lower-case and null codes fall back to 1, the number of "US", so a result of 1 does
    // not prove that the code was found.
    EXPECT_EQ(VendrelState::CountryToIndex("XX"), 1);
    EXPECT_EQ(VendrelState::CountryToIndex("ve"), 1) << "exact comparison";
    EXPECT_EQ(VendrelState::CountryToIndex(nullptr), 1);
}

// A small valid PNG of one colour.
std::string Png(int size)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng passes each finished piece to this callback, and png_get_io_ptr returns the address
    // of out given here, so the picture is built up in memory without a file.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One RGBA pixel takes four bytes, so a picture of size 64 has rows of 256 bytes. The same row
    // is written for every line.
    std::vector<png_byte> row(size_t(size) * 4, 200);
    for (int y = 0; y < size; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST_F(ScreenTest, LocalCacheKeepsFilesUnderLowerCaseNames)
{
    const std::string data = "12345\n";
    EXPECT_TRUE(VendrelState::SaveFileToLocal("gcTime_Player", data.data(), int(data.size())));
    EXPECT_TRUE(std::filesystem::exists(m_folders.documents() + "/gctime_player"));
    char* buffer = nullptr;
    int length = 0;
    ASSERT_TRUE(VendrelState::LoadFileFromLocal("GCTIME_PLAYER", buffer, length));
    // The string is built from the returned length, so the test does not rely on a closing zero.
    // The buffer belongs to the caller and is released with delete[].
    EXPECT_EQ(std::string(buffer, size_t(length)), data);
    delete[] buffer;

    buffer = nullptr;
    // The odd starting value shows that a failed load leaves both output arguments alone.
    length = 7;
    EXPECT_FALSE(VendrelState::LoadFileFromLocal("missing", buffer, length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 7) << "left as it was";
    EXPECT_FALSE(VendrelState::SaveFileToLocal("empty", data.data(), 0));
    EXPECT_FALSE(VendrelState::SaveFileToLocal("null", nullptr, 4));
    EXPECT_FALSE(VendrelState::SavePicToLocal(nullptr, data.data(), 4));
}

TEST_F(ScreenTest, LocalCacheNamesNeverLeaveTheFolder)
{
    // Avatar ids and user names come from other players.
    const char* names[] = {"../escape", "a/b", "..", ".", "", "sub\\dir", "line\nbreak"};
    const std::string data = "x";
    for (const char* name : names) {
        EXPECT_FALSE(VendrelState::SaveFileToLocal(name, data.data(), 1)) << name;
        char* buffer = nullptr;
        int length = 0;
        EXPECT_FALSE(VendrelState::LoadFileFromLocal(name, buffer, length)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folders.documents() + "/../escape"));
    // The picture functions add a suffix to the name, so the refusal has to hold on their path
    // too.
    EXPECT_FALSE(VendrelState::SavePicToLocal("../../avatar", data.data(), 1));
    EXPECT_EQ(VendrelState::LoadPicFromLocal("../avatar"), nullptr);
}

TEST_F(ScreenTest, LocalPicturesLoadAsImages)
{
    const std::string png = Png(64);
    ASSERT_TRUE(VendrelState::SavePicToLocal("Avatar12", png.data(), int(png.size())));
    EXPECT_TRUE(std::filesystem::exists(m_folders.documents() + "/avatar12.png"));
    std::unique_ptr<vendrel::CGLImage> image(VendrelState::LoadPicFromLocal("avatar12"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsNull());

    std::unique_ptr<vendrel::CGLImage> none(VendrelState::LoadPicFromLocal(""));
    // A load has three outcomes: a null pointer for a picture not in the cache, an empty image for
    // no picture, and a decoded image. PaintAvatar draws the first two differently, so they must
    // not be mixed up.
    ASSERT_NE(none, nullptr) << "an empty name is an empty picture";
    EXPECT_TRUE(none->IsNull());
    EXPECT_EQ(VendrelState::LoadPicFromLocal("avatar13"), nullptr) << "a missing picture is still to be fetched";

    const std::string broken = png.substr(0, png.size() / 2);
    // Saving does not check that the bytes form a picture. Half a PNG is stored successfully, and
    // the damage shows only when it is loaded.
    ASSERT_TRUE(VendrelState::SavePicToLocal("broken", broken.data(), int(broken.size())));
    std::unique_ptr<vendrel::CGLImage> damaged(VendrelState::LoadPicFromLocal("broken"));
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->IsNull()) << "a picture that does not decode draws as no picture";
}

} // namespace
