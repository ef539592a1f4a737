// Plays the campaign's opening headless: a new game from the title into
// stage 0, where the hero runs the stage's length into its exit. The exit
// changes the scene inside the level: stage 1 loads at once behind the small
// loading screen (no level result) and the hero starts it at its origin.
// He runs stage 1 into its exit, the end of the first level: the level's
// result, the first break's mini-game (basketball) played to its result,
// then the second level, the flying stage, flown into its exit: the level's
// result, the second break's mini-game (dancing) played to its result, and
// the third level's stage 7. The log must show the stages' scenes in that
// order and each mini-game's report; the screenshots of each stage and of
// each mini-game's result must match the kept images, and the saves at the
// end the kept files.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "FlyingStage.h"
#include "ObjectsStage.h"
#include "SampleStage.h"
#include "SettingsSaveBuilder.h"
#include "SwingStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace campaignopening {

using e2e::HeroStep;
using e2e::SceneLoad;
using L = fixtures::SampleStageLayout;
using OL = fixtures::ObjectsStageLayout;
using FL = fixtures::FlyingStageLayout;

constexpr int kShotEvery = 90;

/// The hero running.
enum { RUN = 3 };

class CampaignOpeningEndToEnd : public e2e::StagePlayTest {
protected:
    CampaignOpeningEndToEnd() : StagePlayTest("campaign-opening", "campaign/opening.txt", kShotEvery) { m_audioSeconds = 195; }
};

TEST_F(CampaignOpeningEndToEnd, ANewGamePlaysLevelsOneAndTwoAndTheMiniGamesAfterThemIntoLevelThree)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE, false));

    // The stages' scenes in play order; only each level's first stage has
    // the full loading.
    const std::vector<SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(4u, loads.size()) << m_log;
    EXPECT_EQ(L::STAGE, loads[0].stage);
    EXPECT_EQ(L::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(OL::NEXT_STAGE, loads[2].stage);
    EXPECT_EQ(FL::NEXT_STAGE, loads[3].stage);
    EXPECT_EQ((std::vector<int>{L::STAGE, FL::STAGE, fixtures::SwingStageLayout::STAGE}), e2e::stagesLoaded(m_log));

    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    // The hero reaches stage 0's exit's near side; the next step puts him at
    // the new stage's origin, and no level result opens between them.
    const auto exit = std::find_if(hero.begin(), hero.end(),
                                   [](const HeroStep& s) { return s.x >= L::EXIT_X - L::EXIT_DEPTH; });
    ASSERT_NE(hero.end(), exit) << "the hero never reached the exit";
    ASSERT_NE(hero.end(), exit + 1) << "the run ended at the exit";
    EXPECT_NEAR(0.0f, (exit + 1)->x, 1.0f);
    EXPECT_NEAR(0.0f, (exit + 1)->z, 1.0f);
    EXPECT_GT(m_log.find("font_thorsk_result"), loads[1].at) << "a level result opened before stage 1";

    // The hero runs stage 1 on past its checkpoint (his last change of
    // state; the level's result after it shows that he reached the exit,
    // as the flying hero's after his stage does).
    const std::vector<HeroStep> stageOne = e2e::heroStepsInScene(m_log, loads, 1);
    ASSERT_FALSE(stageOne.empty());
    EXPECT_EQ(RUN, stageOne.back().state);
    EXPECT_GT(stageOne.back().x, (float)OL::CHECKPOINT_X);

    // Each level's end: its result, its break's mini-game (basketball after
    // the first, dancing after the second) to its report and result, then
    // the next level's first stage.
    const std::string flyingLoaded = "stage " + std::to_string(FL::STAGE) + " loading step 5";
    const size_t second = e2e::expectLinesInOrder(m_log, e2e::basketballBreakLines(flyingLoaded), loads[1].at);
    ASSERT_NE(std::string::npos, second);
    ASSERT_NE(std::string::npos,
              e2e::expectLinesInOrder(m_log,
                                      {
                                          "game state 9",
                                          "mini-game 3 state 0",
                                          "dancing state 5, level 0, score 30, result 6",
                                          "mini-game 3 report: level 0 of 6, 3 points",
                                          "mini-game 3 menu 17",
                                          "stage " + std::to_string(FL::NEXT_STAGE) + " loading step 5",
                                      },
                                      second));

    // The settings: the third level reached and its entry kept, two
    // mini-games unlocked, stage 1's eleven coins and the mini-games' four.
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, settings.size());
    EXPECT_EQ(3, e2e::intAt(settings, 88)) << "reached level";
    EXPECT_EQ(2, e2e::intAt(settings, 96)) << "mini-games unlocked";
    EXPECT_EQ(OL::COINS + OL::CRATE_COINS + OL::CHEST_COINS + 1 + 3, e2e::intAt(settings, 8)) << "coins";
    EXPECT_EQ(FL::NEXT_STAGE, e2e::intAt(settings, 372)) << "the entry's stage";

    // Stage 0, stage 1 at the chest, basketball's result, the flying stage
    // with a crate aimed at, dancing's result; then the saves.
    for (int frame : {720, 1080, 2610, 2790, 4950})
        expectGoldenShot(frame, "campaign-opening-" + std::to_string(frame));
    expectGoldenSaves("campaign-opening");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 0", "mini-game"}, 300.0);
}

} // namespace campaignopening
