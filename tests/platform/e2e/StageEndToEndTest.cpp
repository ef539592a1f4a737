// Plays the built game headless with the input script kept beside this test:
// it taps through the title and the new-game menus into the sample stage,
// which loads step by step, opens with its cinematic (black bars, a dialogue
// line, the hero walked past the checkpoint into the trigger) and then
// follows the hero with the game camera. Then the hero runs along the stage,
// drops off the plateau's edge and jumps, veers towards the farmer and roars
// him away: the farmer flies off, drops his rake and vanishes. The
// screenshots must show the bars, the dialogue window, the stage's ground and
// sky, the hero and the rake lying on the ground; the log must show the
// hero's run, fall, jump and roar and the farmer's flight, his rake and his
// end; the status save must hold the checkpoint.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::HeroStep;
using e2e::kCheckpointNode;
using e2e::Picture;
using e2e::Rgb;

const std::string kStageScripts = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/stage/";
const std::string kPlayStageScript = kStageScripts + "play-stage.txt";

constexpr int kShotEvery = 10;
/// The middle of the picture, clear of the HUD's tiles: x0, y0, x1, y1.
constexpr int kMiddle[4] = {150, 100, 400, 260};
/// Height of the plateau the opening cinematic leaves the hero on.
constexpr float kPlateauTop = 200.0f;

// Colours of the sample stage: a blue sky, a green chequered floor with
// brown steps, a red box; the bars are black.
bool black(const Rgb& c) { return c.r < 16 && c.g < 16 && c.b < 16; }
bool sky(const Rgb& c) { return c.b > 200 && c.b > c.g + 40 && c.g > c.r + 20; }
bool ground(const Rgb& c) { return (c.g > c.r + 30 && c.g > c.b + 30) || (c.r > c.g + 30 && c.g > c.b + 15); }
bool redBox(const Rgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
/// The sample hero's figure.
bool heroOrange(const Rgb& c) { return c.r > 180 && c.g > 100 && c.g < 150 && c.b < 90; }
/// The dialogue window of the sample sprites: a violet tile in the lower left.
bool violet(const Rgb& c) { return c.b > 100 && c.r > 60 && c.g < c.b - 30; }
/// The straw-yellow shaft of the farmer's rake (the roar button's yellow is
/// redder).
bool rakeYellow(const Rgb& c) { return c.r > 190 && c.g > 165 && c.g <= c.r && c.r - c.g < 45 && c.b < 60; }
/// The cream of a button's word, and the dark blue of the skip button's
/// backing where it reaches below the top bar.
bool cream(const Rgb& c) { return c.r > 200 && c.g > 180 && c.b > 100; }
bool backing(const Rgb& c) { return c.r + c.g + c.b > 0 && c.r + c.g + c.b < 200 && c.b >= c.g; }

/// Rows of black bars at the top of the picture (measured across its middle).
int barRows(const Picture& p)
{
    int rows = 0;
    while (rows < p.height && p.count(100, rows, 380, rows + 1, black) == 280)
        ++rows;
    return rows;
}

class StageEndToEnd : public e2e::GameRunTest {
protected:
    StageEndToEnd() : GameRunTest("stage-e2e") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameRunTest::SetUp());
        ASSERT_TRUE(fs::exists(kPlayStageScript)) << kPlayStageScript;
    }

    /// Runs the game on the whole sample bundle, movies included, as
    /// scripts/run does: the script's times count them in.
    int run(const std::string& args) { return runGame(e2e::kBundle, args); }

    /// Plays `script` and checks the run, the jump and the roar.
    void playsTheStage(const std::string& script);
};

TEST_F(StageEndToEnd, TheScriptPlaysIntoTheSampleStageWhereTheHeroRunsAndJumps)
{
    playsTheStage(kPlayStageScript);
}

TEST_F(StageEndToEnd, TheKeysPlayTheStageAsTheTouchesDo)
{
    playsTheStage(kStageScripts + "keys-stage.txt");
}

TEST_F(StageEndToEnd, AGameControllerPlaysTheStageAsTheKeysDo)
{
    playsTheStage(kStageScripts + "controller-stage.txt");
}

TEST_F(StageEndToEnd, SpaceHeldPastTheOpeningCinematicJumpsOnlyOnItsNextPress)
{
    const std::string script = kStageScripts + "keys-held-through-cinematic.txt";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_EQ(run("--headless --input-script '" + script + "' -v"), 0) << m_log;
    // One jump (state 6) from the plateau where the cinematic left the hero,
    // in a frame after the second press at 32 s: after every frame that
    // started before it (a step counts the frames played before its own).
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    std::vector<HeroStep> jumps;
    for (const HeroStep& step : hero)
        if (step.state == 6)
            jumps.push_back(step);
    ASSERT_EQ(jumps.size(), 1u) << m_log;
    EXPECT_NEAR(kPlateauTop, jumps[0].y, 1.0f);
    const std::regex frameLine("game frame ([0-9]+) at ([0-9]+) ms");
    int framesBeforePress = -1;
    for (std::sregex_iterator it(m_log.begin(), m_log.end(), frameLine), end; it != end; ++it)
        if (std::stol((*it)[2]) < 32000)
            framesBeforePress = std::stoi((*it)[1]);
    EXPECT_GE(jumps[0].frame, framesBeforePress) << "the jump came before the second press";
}

void StageEndToEnd::playsTheStage(const std::string& script)
{
    ASSERT_TRUE(fs::exists(script)) << script;
    const std::string shots = m_dir + "/shots";
    ASSERT_EQ(run("--headless --frames 1500 --screenshot-every " + std::to_string(kShotEvery) + " '" + shots +
                  "' --input-script '" + script + "' -v"),
              0)
        << m_log;

    // The stage loaded one step a frame, in order, through the AI manager.
    std::vector<int> steps;
    std::vector<size_t> where;
    const std::regex stepLine("stage 0 loading step ([0-9]+)");
    for (std::sregex_iterator it(m_log.begin(), m_log.end(), stepLine), end; it != end; ++it) {
        steps.push_back(std::stoi((*it)[1]));
        where.push_back(static_cast<size_t>(it->position()));
    }
    ASSERT_FALSE(steps.empty()) << m_log;
    EXPECT_EQ(0, steps.front());
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], steps[i - 1]);
        // A game frame passes between two steps.
        EXPECT_NE(std::string::npos, m_log.substr(where[i - 1], where[i] - where[i - 1]).find("game frame"));
    }
    EXPECT_EQ(5, steps.back());

    // The screenshots in order: the cinematic's bars open, the dialogue
    // window shows while they stand, then the bars go and the camera follows
    // the hero from the checkpoint.
    std::vector<Picture> pictures;
    for (int frame = kShotEvery;; frame += kShotEvery) {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
        if (!fs::exists(shots + name))
            break;
        pictures.push_back(e2e::readPicture(shots + name));
        ASSERT_TRUE(pictures.back().ok) << name;
    }
    ASSERT_GT(pictures.size(), 30u);
    int firstBars = -1, dialogue = -1, afterBars = -1, boxAhead = -1;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const Picture& p = pictures[i];
        const bool scene = p.count(0, 120, 480, 200, ground) > 480 * 80 / 2;
        const int bars = barRows(p);
        if (scene && bars >= 20 && firstBars < 0)
            firstBars = i;
        if (firstBars >= 0 && bars >= 20 && dialogue < 0 && p.count(0, 280, 60, 320, violet) > 200)
            dialogue = i;
        if (dialogue >= 0 && scene && bars == 0 && afterBars < 0)
            afterBars = i;
        if (afterBars >= 0 && boxAhead < 0 && p.count(kMiddle[0], kMiddle[1], kMiddle[2], kMiddle[3], redBox) > 100)
            boxAhead = i;
    }
    ASSERT_GE(firstBars, 0) << "no picture of the stage between black bars";
    // The cinematic offers its skip button on the top bar: its word on its
    // backing.
    const Picture& barred = pictures[firstBars];
    EXPECT_GT(barred.count(396, 6, 436, 26, cream), 60) << "the skip button's word";
    EXPECT_GT(barred.count(386, 21, 444, 27, backing), 100) << "the skip button's backing";
    EXPECT_GE(dialogue, firstBars) << "no dialogue window under the bars";
    ASSERT_GT(afterBars, firstBars) << "the bars never opened onto the stage again";
    EXPECT_GE(boxAhead, afterBars) << "the red box never showed ahead of the hero";

    // The last picture: the sky over the stage, its floor and the hero in
    // the middle; the red box lies behind him now.
    const Picture& last = pictures.back();
    EXPECT_EQ(0, barRows(last));
    EXPECT_GT(last.count(0, 20, 480, 60, sky), 480 * 40 / 2);
    EXPECT_GT(last.count(0, 200, 480, 280, ground), 480 * 80 / 2);
    EXPECT_GT(last.count(180, 100, 300, 320, heroOrange), 2000);
    EXPECT_LT(last.count(kMiddle[0], kMiddle[1], kMiddle[2], kMiddle[3], redBox), 20);
    // The farmer's rake lies flat on the ground ahead and left of the hero;
    // none of it stands up into the picture above the ground.
    EXPECT_GT(last.count(130, 195, 190, 250, rakeYellow), 60);
    EXPECT_EQ(0, last.count(0, 60, 400, 195, rakeYellow));

    // The hero in the log: he stands on the plateau where the cinematic left
    // him, runs (state 3) along the stage, drops off the plateau's edge into
    // the jump's fall (state 6) and lands lower down, jumps from the floor
    // and lands again well ahead, then stands (state 1).
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    auto find = [&](size_t from, int state) {
        for (size_t i = from; i < hero.size(); ++i)
            if (hero[i].state == state)
                return i;
        return hero.size();
    };
    const size_t run = find(0, 3);
    ASSERT_LT(run, hero.size()) << m_log;
    EXPECT_NEAR(kPlateauTop, hero[run].y, 1.0f);
    const size_t drop = find(run, 6);
    ASSERT_LT(drop + 1, hero.size()) << m_log;
    EXPECT_EQ(3, hero[drop + 1].state);
    EXPECT_NEAR(0.0f, hero[drop + 1].y, 1.0f) << "the hero did not land on the floor below the plateau";
    EXPECT_GT(hero[drop].x, hero[run].x + 300);
    const size_t jump = find(drop + 1, 6);
    ASSERT_LT(jump + 1, hero.size()) << m_log;
    EXPECT_EQ(3, hero[jump + 1].state);
    EXPECT_NEAR(hero[jump].y, hero[jump + 1].y, 1.0f);
    // A jump from level ground keeps him in the air for a good many frames.
    EXPECT_GE(hero[jump + 1].frame - hero[jump].frame, 12);
    EXPECT_GT(hero[jump + 1].x, hero[jump].x + 500);
    EXPECT_EQ(1, hero.back().state);
    EXPECT_GT(hero.back().x, hero[run].x + 3000);

    // Landed, he roars (state 10) at the farmer running at him: the farmer
    // is scared (11), flies off (15, then 13 in its flight style 1), lets
    // his rake fall (16), which is made then, lands (13 in style 4) and
    // ends as scared to death (19).
    const size_t roar = find(jump + 1, 10);
    ASSERT_LT(roar, hero.size()) << m_log;
    EXPECT_GT(m_log.find("farmer state 11 "), m_log.find("hero state 10 at")) << "scared before the roar";
    e2e::expectLinesInOrder(m_log,
                            {"farmer state 4 ", "hero state 10 at", "farmer state 11 ", "farmer state 15 ",
                             "farmer state 13 style 1 ", "farmer state 16 ", "actor type 9998 made",
                             "farmer state 13 style 4 ", "farmer state 19 "});

    // The camera saved the status when the cinematic left the hero by the
    // checkpoint: the save starts with the checkpoint's route node.
    std::ifstream status(m_dir + "/data/thorsk/thorskstatus.sav", std::ios::binary);
    ASSERT_TRUE(status.good());
    int32_t checkpoint = -1;
    status.read(reinterpret_cast<char*>(&checkpoint), sizeof(checkpoint));
    EXPECT_EQ(kCheckpointNode, checkpoint);
    e2e::expectMadeInPlay(m_log, "stage");
}

} // namespace
