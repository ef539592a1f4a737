// Plays the built game headless with the input scripts kept beside this
// test: from the title (the developer mode switched on in the information
// menu, which opens every mini-game) through the options to the mini-game
// chooser, into basketball, dancing or archery, through its description,
// countdown and play to its result menu, and back to the chooser. The log
// must show the session's states, what the player scored and the report;
// the screenshots must show the game's court, stage or range while it is
// played and the chooser after the result; and every file the game opened
// must be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SampleMiniGames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace minigamesrun {

namespace fs = std::filesystem;
using e2e::Picture;
using e2e::Rgb;

constexpr int kShotEvery = 20;

/// Within `tolerance` of the colour on every channel.
bool near(const Rgb& c, int r, int g, int b, int tolerance = 14)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

/// The chooser's first slide, basketball: its picture's blue field.
bool chooserField(const Rgb& c) { return near(c, 0x3a, 0x5a, 0x8a); }

/// One mini-game's run: its script, the kind the session logs, what the log
/// must hold, and a test of the pictures taken while it is played.
struct GameRun {
    const char* script;
    int kind;
    std::vector<std::string> logLines;
    std::function<bool(const Picture&)> played;
};

class MiniGamesEndToEnd : public e2e::GameRunTest {
protected:
    MiniGamesEndToEnd() : GameRunTest("minigames-e2e") {}

    void Play(const GameRun& run)
    {
        const std::string script = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/minigames/" + run.script;
        ASSERT_TRUE(fs::exists(script)) << script;
        // The whole sample bundle, movies included, as scripts/run plays it.
        const std::string shots = m_dir + "/shots";
        ASSERT_EQ(runGame(e2e::kBundle, "--headless --screenshot-every " + std::to_string(kShotEvery) + " '" + shots +
                                            "' --input-script '" + script + "' -v"),
                  0)
            << m_log;
        EXPECT_EQ("", e2e::unopenedFiles(m_log)) << "files missing from the bundle";

        // The session from its description through the countdown to play and
        // the result menu, in that order, with the game's own lines between.
        const std::string prefix = "mini-game " + std::to_string(run.kind) + " ";
        size_t at = 0;
        std::vector<std::string> lines = { prefix + "state 1", prefix + "state 2", prefix + "state 3" };
        lines.insert(lines.end(), run.logLines.begin(), run.logLines.end());
        lines.push_back(prefix + "menu 17");
        for (const std::string& line : lines) {
            const size_t found = m_log.find(line, at);
            EXPECT_NE(std::string::npos, found) << "no \"" << line << "\" after the lines before it";
            if (found != std::string::npos)
                at = found;
        }

        // The pictures: the game while it is played, then the chooser, which
        // the last tap on the result brings back.
        int played = 0, firstChooserAfterPlay = -1, lastPlayed = -1, index = 0;
        // Light pixels left of the result's title, where the pause button's
        // first bar lies (under the result's shade): the result's title
        // strip must hide it.
        std::vector<int> pauseShows;
        Picture last;
        for (int frame = kShotEvery;; frame += kShotEvery, ++index) {
            char name[32];
            std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
            if (!fs::exists(shots + name))
                break;
            Picture p = e2e::readPicture(shots + name);
            ASSERT_TRUE(p.ok) << name;
            pauseShows.push_back(
                p.count(14, 16, 20, 32, [](const Rgb& c) { return c.r > 120 && c.g > 110 && c.b > 80; }));
            if (run.played(p)) {
                ++played;
                lastPlayed = index;
            } else if (lastPlayed >= 0 && firstChooserAfterPlay < 0 &&
                       p.count(0, 0, 480, 320, chooserField) > 60000) {
                firstChooserAfterPlay = index;
            }
            last = std::move(p);
        }
        EXPECT_GT(played, 30) << "too few pictures of the game being played";
        EXPECT_GT(firstChooserAfterPlay, lastPlayed) << "the chooser does not follow the game";
        EXPECT_GT(firstChooserAfterPlay, lastPlayed + 1) << "no picture of the result";
        for (int i = lastPlayed + 1; i < firstChooserAfterPlay; ++i)
            EXPECT_EQ(0, pauseShows[i]) << "the pause button shows through the result, frame " << (i + 1) * kShotEvery;
        ASSERT_TRUE(last.ok);
        EXPECT_GT(last.count(0, 0, 480, 320, chooserField), 60000) << "the run does not end in the chooser";
    }
};

TEST_F(MiniGamesEndToEnd, BasketballScoresABasketAndEndsInItsResult)
{
    Play({ "play-basketball.txt",
           2,
           { "basketball ball state 2, level 0, score 0", "basketball ball state 3, level 0, score 0",
             "basketball ball state 5, level 0, score 10", "basketball ball state 1, level 0, score 10",
             "mini-game 2 report: level 0 of 7, 1 points" },
           [](const Picture& p) {
               // The green slope under the hoop, and the orange ball or rim.
               const int slope = p.count(100, 90, 380, 250, [](const Rgb& c) { return near(c, 41, 121, 66); });
               const int orange = p.count(60, 40, 420, 310, [](const Rgb& c) {
                   return c.r > 150 && c.g > 50 && c.g < 140 && c.b < 60 && c.r > c.g + 60;
               });
               return slope > 15000 && orange > 300;
           } });
}

TEST_F(MiniGamesEndToEnd, ArcheryHitsTheTargetTwiceAndEndsInItsResult)
{
    Play({ "play-archery.txt",
           1,
           { "archery state 2, level 0, score 0", "archery state 4, level 0, score 0",
             "archery state 5, level 0, score 10", "archery state 5, level 0, score 20",
             "mini-game 1 report: level 0 of 7, 2 points" },
           e2e::archeryRange });
}

TEST_F(MiniGamesEndToEnd, DancingPlaysAPerfectTurnAndAWrongOneAndEndsInItsResult)
{
    Play({ "play-dancing.txt",
           3,
           { "dancing sequence", "dancing state 4, level 0, score 0", "dancing state 5, level 0, score 30, result 6",
             "dancing state 5, level 0, score 30, result 2", "dancing state 6, level 0, score 30",
             "mini-game 3 report: level 0 of 6, 3 points" },
           [](const Picture& p) {
               // The dancer's green tunic in the middle and the four blue instrument buttons below.
               const int tunic = p.count(150, 120, 330, 250, [](const Rgb& c) {
                   return c.g > 100 && c.r < 110 && c.b < 110 && c.g > c.r + 40;
               });
               const int buttons = p.count(60, 210, 420, 290, [](const Rgb& c) { return c.b > 120 && c.r < 80 && c.g < 120; });
               return tunic > 300 && buttons > 5000;
           } });
}

TEST_F(MiniGamesEndToEnd, EscapePausesBasketballAndGoesBackFromItsPauseMenu)
{
    const std::string script = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/minigames/escape-basketball.txt";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_EQ(runGame(e2e::kBundle, "--headless --input-script '" + script + "' -v"), 0) << m_log;
    // Escape presses the game's own pause button: its pause menu opens; the
    // second goes back from it, and the ball is thrown after that.
    e2e::expectLinesInOrder(m_log, { "mini-game 2 state 3", "basketball ball state 2, level 0, score 0",
                                     "mini-game 2 menu 16", "mini-game 2 menu -1",
                                     "basketball ball state 3, level 0, score 0" });
}

} // namespace minigamesrun
