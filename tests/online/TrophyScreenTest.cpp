// The trophy screen against the test web service: the loading chain with
// its icon cache, hostile replies, the carousel, taps and the grid's scroll,
// and what the front card paints.

#include "CGLImage.h"
#include "ScreenFixture.h"
#include "VendrelStateTrophy.h"

#include <gtest/gtest.h>

#include <filesystem>

using onlinetest::Pump;
using Trophy = VendrelStateTrophy;

namespace {

using onlinetest::Png;

std::string Encode(const fixtures::Bytes& bytes)
{
    return onlinetest::Base64(bytes);
}

class TrophyScreenTest : public onlinetest::ScreenFixture {
protected:
    /// Loads the user's game list through request 63.
    void games(const std::string& list)
    {
        reply(63, list);
        userRequest([](vendrel::TamblorUser& user) { user.sendGetUserGameList(nullptr, 0, 0); });
    }
    Trophy* open()
    {
        auto* screen = new Trophy(m_host.get());
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        return screen;
    }
    /// The requests sent since the game list, as "id:p" (p the game or t the trophy).
    std::vector<std::string> sent() const
    {
        std::vector<std::string> out;
        for (const auto& r : sentRequests()) {
            std::string key = std::to_string(r.id);
            if (r.fields.count("p"))
                key += ":" + r.fields.at("p");
            if (r.fields.count("t"))
                key += ":" + r.fields.at("t");
            out.push_back(key);
        }
        return out;
    }
    std::string cached(const std::string& name) const { return documentsFile(name); }
    void drag(Trophy* screen, int fromX, int fromY, int toX, int toY)
    {
        screen->HandleEvent(vendrel::_event{true, 1, fromX, fromY});
        screen->HandleEvent(vendrel::_event{false, 3, (fromX + toX) / 2, (fromY + toY) / 2});
        screen->HandleEvent(vendrel::_event{false, 3, toX, toY});
        screen->HandleEvent(vendrel::_event{false, 2, toX, toY});
    }
};

TEST_F(TrophyScreenTest, LoadsIconsAndListsInOneChainAndCachesTheIcons)
{
    const fixtures::Bytes gameIcon = Png(57, 57, 200);
    const fixtures::Bytes trophyIcon = Png(48, 48, 100);
    // Game 7's icon and trophy 702's are in the cache already.
    fixtures::saveBytes(m_folders.documents() + "/game-7.png", Png(57, 57, 50));
    fixtures::saveBytes(m_folders.documents() + "/trophy-702.png", trophyIcon);
    games("5^Thorsk^300|7^Other^20");
    reply(90, "x|" + Encode(gameIcon) + "|y|abc");
    server.setReplyBody(87, fixtures::webReplyBody(87, true, "501^First^Do it^10^a|503^Third^Again^30^c"));
    reply(86, "501^First^Do it^10^a|502^Second^More^20^b|503^Third^Again^30^c");
    reply(84, Encode(trophyIcon));

    Trophy* screen = open();
    ASSERT_TRUE(settle());
    // Each game's user list is answered with the same canned text: 501 and 503
    // for both games, whose icons game 7 then finds in the cache.
    EXPECT_EQ(sent(), (std::vector<std::string>{"90:5", "87:5", "87:7", "86:5", "86:7", "84:501", "84:503"}));
    EXPECT_EQ(cached("game-5.png"), std::string(gameIcon.begin(), gameIcon.end()));
    EXPECT_EQ(cached("trophy-501.png"), std::string(trophyIcon.begin(), trophyIcon.end()));
    ASSERT_EQ(screen->m_gameCount, 2);
    EXPECT_STREQ(screen->m_pUserGames[0].name, "Thorsk");
    EXPECT_EQ(screen->m_pUserGames[0].trophyScore, 300);
    for (int g = 0; g < 2; ++g) {
        ASSERT_NE(screen->m_pUserGames[g].icon, nullptr);
        EXPECT_FALSE(screen->m_pUserGames[g].icon->IsNull());
        EXPECT_EQ(screen->m_pGameTrophies[g].trophyCount, 3);
        ASSERT_EQ(screen->m_pUserGames[g].trophyCount, 2);
        EXPECT_NE(screen->m_pUserGames[g].trophies[1].icon, nullptr);
    }
    EXPECT_EQ(screen->GetPageLines(0), 1);

    // A second visit finds every icon in the cache and asks only for the lists.
    m_host->PopVendrelState(false);
    m_host->Update();
    m_seen = server.requestCount();
    open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(), (std::vector<std::string>{"87:5", "87:7", "86:5", "86:7"}));
}

TEST_F(TrophyScreenTest, FailuresAndHostileRepliesSkipTheIconOrStopTheChain)
{
    const std::string huge = Encode(Png(4096, 16, 1));
    const std::vector<std::string> all = {"90:5", "87:5", "86:5", "84:501"};
    const struct {
        const char* what;
        int id;
        bool ok;
        std::string payload;
        std::vector<std::string> requests;
    } cases[] = {
        {"game icon refused", 90, false, "30", all},
        {"game icon empty", 90, true, "", all},
        {"game icon not Base64", 90, true, "x|!!!*&^%$|y|z", all},
        {"game icon not a picture", 90, true, "x|" + Encode({1, 2, 3, 4, 5}) + "|y|z", all},
        {"game icon too large", 90, true, "x|" + huge + "|y|z", all},
        {"user list refused", 87, false, "30", {"90:5", "87:5"}},
        {"full list refused", 86, false, "30", {"90:5", "87:5", "86:5"}},
        {"trophy icon refused", 84, false, "30", all},
        {"trophy icon not a picture", 84, true, Encode({9, 9, 9}), all},
    };
    for (const auto& c : cases) {
        server.clearReplies();
        games("5^Thorsk^300");
        reply(90, "");
        reply(87, "501^First^Do it^10^a");
        reply(86, "501^First^Do it^10^a|502^Second^More^20^b");
        reply(84, "");
        server.setReplyBody(c.id, fixtures::webReplyBody(c.id, c.ok, c.payload));
        Trophy* screen = open();
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(sent(), c.requests) << c.what;
        const vendrel::CGLImage* icon = screen->m_pUserGames[0].icon;
        EXPECT_TRUE(icon == nullptr || icon->IsNull()) << c.what;
        if (c.id == 84 && screen->m_pUserGames[0].trophyCount == 1) {
            const vendrel::CGLImage* trophy = screen->m_pUserGames[0].trophies[0].icon;
            EXPECT_TRUE(trophy == nullptr || trophy->IsNull()) << c.what;
        }
        m_host->Update();
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(TrophyScreenTest, HostileTrophyListsAreReadWithinTheirBounds)
{
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += std::to_string(i) + "^" + std::string(200, 'n') + "^d^1^e|";
    const struct {
        std::string list;
        int count;
    } cases[] = {
        {"", 0},
        {"1^a^b^5^e|2^c^d^6^f", 2},
        {"1^a^b^5^e|2^c^d^6^f|", 3},
        {"^^^^^^^^|||", 4},
        {many, 301},
    };
    for (const auto& c : cases) {
        int count = -1;
        std::string text = c.list;
        TrophyInfo* list = Trophy::processTrophyList(text.empty() ? nullptr : &text[0], int(text.size()), count);
        EXPECT_EQ(count, c.count) << c.list.substr(0, 40);
        EXPECT_EQ(list == nullptr, c.count == 0);
        if (c.count == 3) {
            EXPECT_EQ(list[1].id, 2);
            EXPECT_EQ(list[1].points, 6);
            EXPECT_STREQ(list[1].description, "d");
            EXPECT_EQ(list[2].id, 0) << "a trailing '|' gives an empty last entry";
            EXPECT_STREQ(list[2].name, "");
        }
        delete[] list;
    }
}

TEST_F(TrophyScreenTest, CarouselSnapsToACardWithinTheGames)
{
    games("1^A^0|2^B^0|3^C^0|4^D^0|5^E^0");
    Trophy* screen = open();
    ASSERT_EQ(screen->m_gameCount, 5);
    const struct {
        int delta;
        int position;
        int game;
    } cases[] = {
        {130, 120, 2}, {-170, -120, 1}, {-181, -240, 3}, {50, 0, 0}, {-400, -240, 3}, {400, 240, 4},
    };
    for (const auto& c : cases) {
        screen->m_carouselPos = 0;
        drag(screen, 240, 100, 240 + c.delta, 102);
        EXPECT_EQ(screen->m_carouselPos, c.position) << c.delta;
        EXPECT_EQ(screen->m_curGame, c.game) << c.delta;
        EXPECT_EQ(screen->m_dragDelta, 0);
    }
}

TEST_F(TrophyScreenTest, TapsSelectATrophyAndTheGridScrollsWithinItsRows)
{
    games("5^Thorsk^300");
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += std::to_string(600 + i) + "^T^D^1^x" + (i < 9 ? "|" : "");
    reply(90, "");
    reply(87, "600^T^D^1^x");
    reply(86, ten);
    reply(84, "");
    Trophy* screen = open();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->GetPageLines(0), 3);
    const struct {
        int x, y, selected;
    } taps[] = {{100, 140, 0}, {250, 220, 6}, {95, 290, -1}, {380, 210, 7}};
    for (const auto& t : taps) {
        screen->HandleEvent(vendrel::_event{true, 1, t.x, t.y});
        screen->HandleEvent(vendrel::_event{false, 2, t.x, t.y});
        EXPECT_EQ(screen->m_pSelected[0], t.selected) << t.x << "," << t.y;
    }
    drag(screen, 200, 250, 201, 50);
    EXPECT_EQ(screen->m_pListScroll[0], -74) << "ten trophies scroll one row at most";
    drag(screen, 200, 140, 201, 260);
    EXPECT_EQ(screen->m_pListScroll[0], 0);
    // The thumb follows the finger over the track.
    drag(screen, 380, 130, 381, 270);
    EXPECT_EQ(screen->m_pListScroll[0], -74);
}

TEST_F(TrophyScreenTest, NoGamesSendsNothingAndPaintsNoCard)
{
    Trophy* screen = open();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(screen->m_gameCount, 0);
    m_host->Update();
    // Blue is the background and the cards; red and green the bottom bar only.
    EXPECT_EQ(gametest::At(240, 150), (testsupport::RGBA{0, 0, 0, 255}));
    drag(screen, 240, 100, 400, 100);
    EXPECT_EQ(screen->m_carouselPos, 0);
}

TEST_F(TrophyScreenTest, FrontCardShowsIconsAndLockedTrophies)
{
    const testsupport::RGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        black{0, 0, 0, 255};
    const struct {
        const char* what;
        bool iconsArrive;
        testsupport::RGBA icon;
    } cases[] = {
        {"icons downloaded", true, red},
        {"icons refused: the waiting animation", false, yellow},
    };
    for (const auto& c : cases) {
        server.clearReplies();
        games("5^Thorsk^300");
        if (c.iconsArrive) {
            reply(90, "x|" + Encode(Png(57, 57, 255)) + "|y|z");
            reply(84, Encode(Png(48, 48, 255)));
        } else {
            refuse(90);
            refuse(84);
        }
        reply(87, "501^First^Do it^10^a");
        reply(86, "501^First^Do it^10^a|502^Second^More^20^b");
        open();
        ASSERT_TRUE(settle()) << c.what;
        m_host->Update();
        EXPECT_EQ(gametest::At(100, 45), c.icon) << c.what << ": the game icon";
        EXPECT_EQ(gametest::At(115, 160), c.icon) << c.what << ": the earned trophy";
        EXPECT_EQ(gametest::At(185, 155), blue) << c.what << ": the locked trophy";
        EXPECT_EQ(gametest::At(90, 25), blue) << c.what << ": the card";
        EXPECT_EQ(gametest::At(300, 200), black) << c.what;
        m_host->PopVendrelState(false);
        m_host->Update();
        std::filesystem::remove_all(m_folders.documents());
        std::filesystem::create_directories(m_folders.documents());
    }
}

} // namespace
