// Plays the built game headless through level 4 of the sample campaign with
// the input script campaign/level4.txt, from a settings save of a player who
// has reached the level: the level chooser's fourth slide starts stage 4,
// whose raft the hero pushes into its exit; stage 5 follows at once, and
// the hero opens its prison gate, wins its quick-time event and runs on into
// its exit, which ends the level. Its result leads to the mini-game between
// the levels (the run's first break: basketball), played to its result, and
// on to level 5, whose first stage loads. The log must show those steps in
// order; the screenshots of each stage, the mini-game's result and the next
// level's loading screen must match the kept images, and the saves at the
// end the kept files.

#include "EndToEndSupport.h"
#include "GuardsStage.h"
#include "PlatformsStage.h"
#include "SettingsSaveBuilder.h"
#include "SwampStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace campaignlevel4 {

using e2e::HeroStep;
using PL = fixtures::PlatformsStageLayout;
using GL = fixtures::GuardsStageLayout;

constexpr int kShotEvery = 60;
/// The hero's states the run passes through.
enum { RUN = 3, ROAR = 10, PUSH = 34 };

class CampaignLevel4 : public e2e::StagePlayTest {
protected:
    CampaignLevel4() : StagePlayTest("campaign-level4-e2e", "campaign/level4.txt", kShotEvery) { m_audioSeconds = 130; }
};

TEST_F(CampaignLevel4, TheRaftsExitLeadsStraightToTheGuardsStageWhoseExitEndsTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(4));
    ASSERT_NO_FATAL_FAILURE(playStage(PL::STAGE));

    // Stage 5 inside the level (no full loading, no result before it), then
    // the next level's first stage.
    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(3u, loads.size()) << m_log;
    EXPECT_EQ(PL::STAGE, loads[0].stage);
    EXPECT_EQ(PL::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(GL::NEXT_STAGE, loads[2].stage);
    EXPECT_EQ((std::vector<int>{PL::STAGE, fixtures::SwampStageLayout::STAGE}), e2e::stagesLoaded(m_log));
    EXPECT_GT(m_log.find("font_thorsk_result"), loads[1].at) << "a level result opened before stage 5";

    // Stage 4's hero pushes the raft down the river.
    const std::vector<HeroStep> river = e2e::heroStepsInScene(m_log, loads, 0);
    EXPECT_LT(e2e::findStep(river, 0, PUSH), river.size()) << "he never pushed the raft";

    // Stage 5's hero starts at its origin, roars at the switch and runs on
    // past the checkpoint (the exit's result shows the rest).
    const std::vector<HeroStep> guards = e2e::heroStepsInScene(m_log, loads, 1);
    ASSERT_FALSE(guards.empty()) << m_log;
    EXPECT_NEAR(0.0f, guards.front().x, 1.0f);
    EXPECT_LT(e2e::findStep(guards, 0, ROAR), guards.size()) << "no roar at the prison switch";
    EXPECT_EQ(RUN, guards.back().state);
    EXPECT_GT(guards.back().x, (float)GL::CHECKPOINT_X);

    // The level's result, the mini-game through a basket to its report and
    // result, then the next level.
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(m_log, e2e::basketballBreakLines("game state 2"), loads[1].at));

    // The fifth level reached, its entry kept at stage 6.
    const std::vector<uint8_t> saved = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, saved.size());
    EXPECT_EQ(5, e2e::intAt(saved, 88)) << "reached level";
    EXPECT_EQ(1, e2e::intAt(saved, 96)) << "mini-games unlocked";
    EXPECT_EQ(GL::NEXT_STAGE, e2e::intAt(saved, 372)) << "the entry's stage";

    // Stage 4 with the hero pushing the raft, stage 5 among its traps,
    // basketball's result and level 5's loading screen; then the saves.
    for (int frame : {780, 1560, 3240, 3300})
        expectGoldenShot(frame, "campaign-level4-" + std::to_string(frame));
    expectGoldenSaves("campaign-level4");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 4", "mini-game"}, 300.0);
}

} // namespace campaignlevel4
