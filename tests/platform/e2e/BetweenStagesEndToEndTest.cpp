// Plays the built game headless with minigames/between-stages.txt: from the
// title into stage 1, the last stage of the first level, through it into
// its exit, whose scene change into the second level's first stage waits
// for the level's result. The result must offer the mini-game, the
// mini-game (basketball, the first break's) must open on its black loading
// screen, be played and show its result, and the flying stage of the second
// level must then load behind its level screen and be played. The log must
// show those steps in order and no new game; the settings save must hold
// the stage's coins and the mini-game's, the unlocked mini-game and the
// second level's entry; and every file the game opened must be in the
// bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "ObjectsStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace betweenstagestest {

using e2e::Picture;
using e2e::Rgb;
using L = fixtures::ObjectsStageLayout;

constexpr int kShotEvery = 20;

bool near(const Rgb& c, int r, int g, int b, int tolerance = 14)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

/// Stage 1's floor chequer filling the lower half.
bool objectsStage(const Picture& p)
{
    const auto chequer = [](const Rgb& c) { return near(c, 107, 170, 82, 12) || near(c, 82, 142, 57, 12); };
    return p.count(0, 160, 480, 320, chequer) > 20000;
}

/// The result board of a level or a mini-game: its gold frame's left edge.
bool resultBoard(const Picture& p)
{
    return p.count(40, 50, 45, 270, [](const Rgb& c) { return c.r > 170 && c.g > 140 && c.b < 130; }) > 500;
}

/// The level result's prompt for the mini-game, green on the board's foot.
int miniGamePrompt(const Picture& p)
{
    return p.count(200, 255, 420, 275,
                   [](const Rgb& c) { return c.g > 120 && c.r < 110 && c.b < 100 && c.g > c.r + 50; });
}

/// The mini-game's black loading screen with its red title.
bool miniGameLoading(const Picture& p)
{
    return p.count(0, 0, 480, 320, [](const Rgb& c) { return c.r < 12 && c.g < 12 && c.b < 12; }) > 140000 &&
           p.count(180, 95, 320, 125, [](const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; }) > 50;
}

/// Basketball being played: the green slope under the hoop and the orange ball or rim.
bool basketball(const Picture& p)
{
    return p.count(100, 90, 380, 250, [](const Rgb& c) { return near(c, 41, 121, 66); }) > 15000 &&
           p.count(60, 40, 420, 310, [](const Rgb& c) {
               return c.r > 150 && c.g > 50 && c.g < 140 && c.b < 60 && c.r > c.g + 60;
           }) > 300;
}

/// The second level's loading screen, purple.
bool levelTwoScreen(const Picture& p)
{
    return p.count(0, 0, 480, 320, [](const Rgb& c) { return near(c, 107, 73, 156, 10); }) > 40000;
}

/// The flying stage: its sand chequer below, its sky above.
bool flyingStage(const Picture& p)
{
    const auto sand = [](const Rgb& c) { return c.r > 150 && c.g > 120 && c.b < 120 && c.r > c.b + 60; };
    const auto sky = [](const Rgb& c) { return near(c, 107, 162, 231); };
    return p.count(0, 200, 480, 320, sand) > 15000 && p.count(0, 0, 480, 100, sky) > 10000;
}

class BetweenStagesEndToEnd : public e2e::StagePlayTest {
protected:
    BetweenStagesEndToEnd() : StagePlayTest("between-stages", "minigames/between-stages.txt", kShotEvery) {}
};

TEST_F(BetweenStagesEndToEnd, TheLevelsResultLeadsThroughAMiniGameIntoTheNextLevelsFirstStage)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The log: stage 1, the mini-game from its loading screen (state 0, not
    // the description a game from the menus opens on) through a basket to
    // its report and result, then the next level's first stage.
    const std::vector<std::string> lines = {
        "stage 1 loading step 5",
        "mini-game 2 state 0",
        "mini-game 2 state 1",
        "mini-game 2 state 2",
        "mini-game 2 state 3",
        "basketball ball state 5, level 0, score 10",
        "mini-game 2 report: level 0 of 7, 1 points",
        "mini-game 2 menu 17",
        "stage " + std::to_string(L::NEXT_STAGE) + " loading step 5",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = m_log.find(line, at);
        ASSERT_NE(std::string::npos, found) << "no \"" << line << "\" after the lines before it";
        at = found;
    }
    EXPECT_LT(m_log.find("mini-game 2 state 0"), m_log.find("mini-game 2 state 1"))
        << "the mini-game opened on its description";

    // The settings: the stage's eleven coins and the mini-game's one, one
    // mini-game unlocked, and the second level's entry kept for the next
    // start (its stage, life and coins).
    const int coins = L::COINS + L::CRATE_COINS + L::CHEST_COINS + 1;
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(420u, settings.size());
    EXPECT_EQ(L::NEXT_STAGE, e2e::intAt(settings, 4));
    EXPECT_EQ(coins, e2e::intAt(settings, 8));
    EXPECT_EQ(1, e2e::intAt(settings, 96)) << "mini-games unlocked";
    EXPECT_EQ(100, e2e::intAt(settings, 352)) << "the entry's life";
    EXPECT_EQ(coins, e2e::intAt(settings, 356)) << "the entry's coins";
    EXPECT_EQ(L::NEXT_STAGE, e2e::intAt(settings, 372)) << "the entry's stage";

    // The pictures, in this order: the stage, its result with the prompt
    // for the mini-game, the mini-game's black loading screen, basketball
    // played, its result, the second level's screen and the flying stage.
    struct Phase {
        const char* what;
        std::function<bool(const Picture&)> shows;
        int least;
    };
    const Phase phases[] = {
        {"stage 1", objectsStage, 15},
        {"the level's result offering the mini-game",
         [](const Picture& p) { return resultBoard(p) && miniGamePrompt(p) > 100; }, 1},
        {"the mini-game's loading screen", miniGameLoading, 2},
        {"basketball played", basketball, 30},
        {"the mini-game's result", resultBoard, 1},
        {"the second level's loading screen", levelTwoScreen, 1},
        {"the flying stage", flyingStage, 5},
    };
    constexpr size_t kPhases = sizeof(phases) / sizeof(phases[0]);
    size_t phase = 0;
    int seen[kPhases] = {};
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        // A picture counts for the current phase, or starts the next once
        // the current one has been shown long enough; others (fades,
        // close-ups) count for none.
        if (phases[phase].shows(p))
            ++seen[phase];
        else if (phase + 1 < kPhases && seen[phase] >= phases[phase].least && phases[phase + 1].shows(p))
            ++seen[++phase];
    }));
    for (size_t i = 0; i < kPhases; ++i)
        EXPECT_GE(seen[i], phases[i].least) << phases[i].what << " is not shown in its turn";
}

} // namespace betweenstagestest
