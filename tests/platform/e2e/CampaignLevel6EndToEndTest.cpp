// Plays the built game headless through level 6 of the sample campaign with
// the input script campaign/level6.txt, from a settings save of a player who
// has reached the level: the level chooser's sixth slide starts stage 8; its
// exit leads to stage 10, whose exit in a corner leads to the town (stage
// 23), whose exit leads to the ridden companion's run (stage 9) over its
// section files, whose exit ends the level: the level's result, and then the
// mini-game between the levels. The log must show the four stages' scenes
// loaded in that order, the hero inside each exit, the companion running
// and the mini-game state; the screenshots of each stage and of the result
// must match the kept images, and the saves at the end the kept files.
// campaign/companion-death.txt starts stage 9 from the developer grid and
// steers the companion over the burning patch past the checkpoint until it
// dies: it must come back at the checkpoint with a life fewer.

#include "CompanionStage.h"
#include "ComponentStage.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "SettingsSaveBuilder.h"
#include "TownStage.h"
#include "WitchesStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace campaignlevel6 {

using e2e::HeroStep;
using e2e::SceneLoad;

constexpr int kShotEvery = 100;
/// The hero's states the runs pass through (the companion's too).
enum { WAIT = 1, PREWAIT = 2, RUN = 3, DIE = 13, HURT = 15 };
/// The game state of the mini-game between levels.
const char* const kMiniGameState = "game state 9";

class CampaignLevel6 : public e2e::StagePlayTest {
protected:
    CampaignLevel6() : StagePlayTest("campaign-level6-e2e", "campaign/level6.txt", kShotEvery) { m_audioSeconds = 180; }
};

TEST_F(CampaignLevel6, TheLevelsFourStagesHandOverToEachOtherAndItsResultToTheMiniGame)
{
    // A player who has reached level 6, at the middle difficulty, with five
    // lives (the carried count, which a start copies); the developer mode
    // stays off.
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(6));
    ASSERT_NO_FATAL_FAILURE(playStage(fixtures::WitchesStageLayout::STAGE));
    EXPECT_EQ(std::vector<int>{8}, e2e::stagesLoaded(m_log)) << "only the level's first stage has the full loading";

    const std::vector<SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(4u, loads.size()) << m_log;
    EXPECT_EQ(8, loads[0].stage);
    EXPECT_EQ(10, loads[1].stage);
    EXPECT_EQ(23, loads[2].stage);
    EXPECT_EQ(9, loads[3].stage);

    // The hero's steps in each stage's part of the log.
    auto stepsOf = [&](size_t i) { return e2e::heroStepsInScene(m_log, loads, i); };
    auto farthest = [](const std::vector<HeroStep>& steps) {
        float x = -1e9f;
        for (const HeroStep& s : steps)
            x = std::max(x, s.x);
        return x;
    };
    {
        using L = fixtures::WitchesStageLayout;
        EXPECT_GE(farthest(stepsOf(0)), (float)(L::EXIT_X - L::EXIT_DEPTH)) << "the hero leaves stage 8 by its exit";
    }
    {
        using L = fixtures::ComponentStageLayout;
        bool inCorner = false;
        for (const HeroStep& s : stepsOf(1))
            inCorner = inCorner || (std::abs(s.x - (float)L::EXIT_X) <= (float)L::EXIT_HALF &&
                                    std::abs(s.z - (float)L::EXIT_Z) <= (float)L::EXIT_HALF);
        EXPECT_TRUE(inCorner) << "the hero leaves stage 10 by the exit in its corner";
    }
    {
        using L = fixtures::TownStageLayout;
        EXPECT_GE(farthest(stepsOf(2)), (float)(L::EXIT_X - L::EXIT_DEPTH)) << "the hero leaves the town by its exit";
    }
    // The companion sets off from the lane's start, and the level ends after
    // its stage: the result, then the mini-game.
    const std::vector<HeroStep> companion = stepsOf(3);
    ASSERT_FALSE(companion.empty());
    EXPECT_EQ(RUN, companion.back().state);
    EXPECT_NEAR(0.0f, companion.back().z, 1.0f);
    const size_t miniGame = m_log.find(kMiniGameState, loads[3].at);
    EXPECT_NE(std::string::npos, miniGame) << "no mini-game after the level's result";

    // The mini-game between the levels is counted; the level's end has kept
    // its clear before the break (the run quits during it): level 7 reached.
    const std::vector<uint8_t> saved = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, saved.size());
    EXPECT_EQ(1, e2e::intAt(saved, 96)) << "mini-games played between levels";
    EXPECT_EQ(7, e2e::intAt(saved, 88)) << "reached level";

    // Stage 8 at the shackle witch, stage 10 among its enemies, the town's
    // street, the companion's lane with a loaf ahead, and the level's result.
    for (int frame : {900, 1400, 2100, 2600, 4500})
        expectGoldenShot(frame, "campaign-level6-" + std::to_string(frame));
    expectGoldenSaves("campaign-level6");

    // Every row of the result shows its sign beside its count (a missing
    // one leaves fewer pixels changed than a kept image lets pass): the
    // heart of the lives row, the gift of the bonus row and the gem of the
    // last row, each where the result draws it at its size.
    const e2e::Picture result = e2e::readPicture(m_shots + "/frame-004500.png");
    ASSERT_TRUE(result.ok);
    auto red = [](const e2e::Rgb& c) { return c.r > 180 && c.g < 90 && c.b < 100; };
    auto cyan = [](const e2e::Rgb& c) { return c.r < 120 && c.g > 160 && c.b > 190; };
    EXPECT_GT(result.count(363, 141, 386, 165, red), 100) << "the lives row's heart";
    EXPECT_GT(result.count(212, 210, 231, 228, red), 60) << "the bonus row's gift";
    EXPECT_GT(result.count(365, 203, 390, 228, cyan), 60) << "the last row's gem";

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 8"}, 300.0);
    e2e::expectMadeInPlay(m_log, "level6");
}

class CompanionDeath : public e2e::StagePlayTest {
protected:
    CompanionDeath() : StagePlayTest("campaign-companion-death-e2e", "campaign/companion-death.txt", kShotEvery) {}
};

TEST_F(CompanionDeath, TheCompanionBurntToDeathComesBackAtTheCheckpointWithALifeFewer)
{
    using L = fixtures::CompanionStageLayout;
    fixtures::SettingsSaveBuilder settings;
    settings.firstRunDefaults().byte(24, 0).languageFromDevice(0).language(0).lives(5).carriedLives(5);
    ASSERT_NO_FATAL_FAILURE(seedSettings(settings.bytes()));
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // Hurt on the patch only (by the right wall, between its ends), three
    // times, then dead there; back at the checkpoint, on the lane's middle,
    // and running again.
    const std::vector<HeroStep> steps = e2e::heroSteps(m_log);
    const size_t died = e2e::findStep(steps, 0, DIE);
    ASSERT_LT(died, steps.size()) << m_log;
    int burns = 0;
    for (size_t i = 0; i <= died; ++i) {
        if (steps[i].state != HURT && steps[i].state != DIE)
            continue;
        burns += steps[i].state == HURT;
        EXPECT_GE(steps[i].x, (float)L::BURN_X);
        EXPECT_LE(steps[i].z, (float)L::BURN_Z0 + 1.0f);
        EXPECT_GE(steps[i].z, (float)L::BURN_Z1);
    }
    EXPECT_EQ(3, burns) << "life " << L::HERO_LIFE << " lasts three burns";
    ASSERT_LT(died + 1, steps.size());
    const HeroStep& back = steps[died + 1];
    EXPECT_NEAR(0.0f, back.x, 1.0f);
    EXPECT_NEAR((float)L::CHECKPOINT_Z, back.z, 1.0f);
    EXPECT_EQ(RUN, steps.back().state);
    EXPECT_NEAR((float)L::CHECKPOINT_Z, steps.back().z, 1.0f);
    EXPECT_EQ(4, e2e::intAt(settingsSave(), 12)) << "lives";

    // The companion by the right wall with the burning patch ahead, and back
    // at the checkpoint with the achievement of a first death shown.
    for (int frame : {900, 1100})
        expectGoldenShot(frame, "campaign-companion-death-" + std::to_string(frame));
}

} // namespace campaignlevel6
