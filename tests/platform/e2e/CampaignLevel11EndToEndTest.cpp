// Plays the built game headless through level 11 of the sample campaign, the
// last, with the input script campaign/level11.txt, from a settings save of
// a player who has reached the level: the level chooser's eleventh slide
// starts stage 20, the dragon's arena, where the hero beats the dragon with
// stones; its defeat opens the exit behind him, which leads to stage 27,
// where he waits for the fire dragon to fly past and runs on into the exit
// at the route's end; stage 31, the dragon's lair, where he runs past the
// dragon into the exit in the far corner; stage 26, the catkin slope, and
// its exit into stage 28, where he throws two of the villain's eggs back at
// him and the villain's end opens the game's credits.
//
// The log must show the five stages' scenes loaded in that order, the
// dragon's phases to its defeat before the hero leaves its arena, the hero
// inside each exit and never dead, and the villain's end; the screenshots
// must show the credits at the end, and one of each stage must match its
// kept image, as the saves at the end must the kept files.

#include "CatkinStage.h"
#include "DragonStage.h"
#include "EndToEndSupport.h"
#include "SlideStage.h"
#include "VillainStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace campaignlevel11 {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using D = fixtures::DragonStageLayout;
using S = fixtures::SlideStageLayout;
using K = fixtures::CatkinStageLayout;

constexpr int kShotEvery = 30;
/// The hero's state when he dies.
enum { DIE = 13 };

/// The stages whose scenes the log shows loaded, in order, and where in the
/// log each load is.
struct SceneLoad {
    int stage;
    size_t at;
};

std::vector<SceneLoad> sceneLoads(const std::string& log)
{
    std::vector<SceneLoad> loads;
    static const std::regex line("Loaded mesh: stage/stage([0-9]+)/scene\\.bdae");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        loads.push_back({std::stoi((*it)[1]), (size_t)it->position()});
    return loads;
}

/// The dragon's phase events in a part of a verbose log, in order.
std::vector<int> dragonEvents(const std::string& log)
{
    std::vector<int> events;
    static const std::regex line("dragon event ([0-9]+)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        events.push_back(std::stoi((*it)[1]));
    return events;
}

/// The credits' green prompt to tap, and the villain's arena dimmed behind
/// them.
bool tapPrompt(const Rgb& c) { return e2e::like(c, {90, 203, 82, 255}, 16); }
bool dimFloor(const Rgb& c) { return e2e::like(c, {41, 52, 41, 255}, 6) || e2e::like(c, {41, 48, 33, 255}, 6); }

class CampaignLevel11 : public e2e::StagePlayTest {
protected:
    CampaignLevel11() : StagePlayTest("campaign-level11-e2e", "campaign/level11.txt", kShotEvery) { m_audioSeconds = 115; }
};

TEST_F(CampaignLevel11, TheDragonsDefeatLeadsThroughTheLevelsStagesToTheVillainAndTheCredits)
{
    // A player who has reached the last level, at the middle difficulty,
    // with five lives (the carried count, which a start copies); the
    // developer mode stays off.
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(11));
    ASSERT_NO_FATAL_FAILURE(playStage(D::STAGE));
    EXPECT_EQ(std::vector<int>{D::STAGE}, e2e::stagesLoaded(m_log)) << "only the level's first stage has the full loading";

    const std::vector<SceneLoad> loads = sceneLoads(m_log);
    std::vector<int> order;
    for (const SceneLoad& l : loads)
        order.push_back(l.stage);
    ASSERT_EQ((std::vector<int>{D::STAGE, S::STAGE, D::LAIR_STAGE, K::STAGE, fixtures::VillainStageLayout::STAGE}),
              order)
        << m_log;
    auto partOf = [&](size_t i) {
        const size_t from = loads[i].at, to = i + 1 < loads.size() ? loads[i + 1].at : m_log.size();
        return m_log.substr(from, to - from);
    };

    // The dragon went through its phases to its defeat (its air phase ended,
    // its first hurt on the ground took it back up, the air phase ended
    // again, both ground phases ended, the finish's blow marked its hands,
    // it was beaten) before the hero left its arena.
    EXPECT_EQ((std::vector<int>{0, 6, 0, 1, 2, 4, 3}), dragonEvents(partOf(0)));

    // He crossed each exit, and never died on the way.
    std::vector<std::vector<HeroStep>> steps;
    for (size_t i = 0; i < loads.size(); ++i) {
        steps.push_back(e2e::heroSteps(partOf(i)));
        EXPECT_EQ(steps[i].size(), e2e::findStep(steps[i], 0, DIE)) << "the hero died in stage " << loads[i].stage;
    }
    auto reached = [&](size_t i, auto inside) {
        return std::any_of(steps[i].begin(), steps[i].end(), inside);
    };
    EXPECT_TRUE(reached(0, [](const HeroStep& s) { return s.z >= (float)(D::EXIT_Z - D::EXIT_DEPTH); }))
        << "the hero leaves the arena by the exit behind him";
    EXPECT_TRUE(reached(1, [](const HeroStep& s) { return s.x >= (float)(S::EXIT_X - S::EXIT_DEPTH); }))
        << "the hero leaves stage 27 by its exit";
    EXPECT_TRUE(reached(2, [](const HeroStep& s) {
        return std::abs(s.x - (float)D::LAIR_EXIT_X) <= (float)D::LAIR_EXIT_HALF &&
               std::abs(s.z - (float)D::LAIR_EXIT_Z) <= (float)D::LAIR_EXIT_HALF;
    })) << "the hero leaves the lair by the exit past the dragon";
    EXPECT_TRUE(reached(3, [](const HeroStep& s) { return s.x >= (float)(K::EXIT_X - K::EXIT_DEPTH); }))
        << "the hero leaves the slope by its exit";

    // The villain fell dead and his end ran; the run ends in the credits.
    const std::string villain = partOf(4);
    EXPECT_NE(std::string::npos, villain.find("villain state 9 phase 0 life 0 ")) << villain;
    EXPECT_NE(std::string::npos, villain.find("villain command 1")) << villain;
    // (The credits: the arena dimmed behind them, their prompt to tap
    // blinking in green at the foot of the screen.)
    bool last = false;
    int prompts = 0;
    eachShot([&](Picture&& p) {
        last = p.count(0, 170, 480, 320, dimFloor) > 3000;
        prompts += last && p.count(160, 255, 320, 295, tapPrompt) > 100 ? 1 : 0;
    });
    EXPECT_TRUE(last) << "the run ends in the credits";
    EXPECT_GT(prompts, 1);

    // The dragon beside the pillar, its laser sweeping the arena; the fire
    // dragon flying over stage 27's route in its smoke; the lair's dragon
    // and its lava balls beside the hero running past; the catkin slope's
    // lower floor; the villain's arena behind the block, an egg at the
    // hero's feet; the credits over it.
    for (int frame : {1020, 1380, 1740, 1950, 2460, 2880})
        expectGoldenShot(frame, "campaign-level11-" + std::to_string(frame));
    expectGoldenSaves("campaign-level11");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 20"}, 300.0);
}

} // namespace campaignlevel11
