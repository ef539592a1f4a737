// Plays the built game headless through level 3 of the sample campaign with
// the input script campaign/level3.txt, from a settings save of a player who
// has reached the level: the level chooser's third slide starts stage 7,
// whose swing, rope and light-beam puzzle the hero passes; at the route's
// end he turns to the exit by the left wall, which ends the level. Its
// result leads to the mini-game between the levels (the run's first break:
// basketball), played to its result, and on to level 4, whose first stage
// loads. The log must show those steps in order; the screenshots of the
// stage, the mini-game's result and the next level's loading screen must
// match the kept images, and the saves at the end the kept files.

#include "EndToEndSupport.h"
#include "PlatformsStage.h"
#include "SettingsSaveBuilder.h"
#include "SwingStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace campaignlevel3 {

using e2e::HeroStep;
using L = fixtures::SwingStageLayout;

constexpr int kShotEvery = 60;

class CampaignLevel3 : public e2e::StagePlayTest {
protected:
    CampaignLevel3() : StagePlayTest("campaign-level3-e2e", "campaign/level3.txt", kShotEvery) { m_audioSeconds = 100; }
};

TEST_F(CampaignLevel3, TheSwingStagesSideExitEndsTheLevelAndItsMiniGameLeadsToLevelFour)
{
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(3));
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(2u, loads.size()) << m_log;
    EXPECT_EQ(L::STAGE, loads[0].stage);
    EXPECT_EQ(L::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ((std::vector<int>{L::STAGE, L::NEXT_STAGE}), e2e::stagesLoaded(m_log));

    // The hero's last step in stage 7 lies near the exit by the left wall,
    // off the route's middle.
    const std::vector<HeroStep> hero = e2e::heroStepsInScene(m_log, loads, 0);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_GT(hero.back().x, (float)L::CHECKPOINT_X);
    EXPECT_LT(std::hypot(hero.back().x - L::EXIT_X, hero.back().z - L::EXIT_Z), 3.0f * L::EXIT_RADIUS);

    // The level's result, the mini-game from its loading screen through a
    // basket to its report and result, then the next level's first stage.
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(m_log, e2e::basketballBreakLines("game state 2"), loads[0].at));

    // The fourth level reached, its entry kept: stage 4 with the
    // mini-game's coin.
    const std::vector<uint8_t> saved = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, saved.size());
    EXPECT_EQ(4, e2e::intAt(saved, 88)) << "reached level";
    EXPECT_EQ(1, e2e::intAt(saved, 96)) << "mini-games unlocked";
    EXPECT_EQ(fixtures::PlatformsStageLayout::STAGE, e2e::intAt(saved, 372)) << "the entry's stage";
    EXPECT_EQ(1, e2e::intAt(saved, 356)) << "the entry's coins";

    // Stage 7 by the swinging iron ball, basketball's result and level 4's
    // loading screen; then the saves.
    for (int frame : {720, 2400, 2460})
        expectGoldenShot(frame, "campaign-level3-" + std::to_string(frame));
    expectGoldenSaves("campaign-level3");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 7", "mini-game"}, 300.0);
}

} // namespace campaignlevel3
