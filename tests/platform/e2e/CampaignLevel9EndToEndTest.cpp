// Plays the built game headless through level 9 of the sample campaign with
// the input script campaign/level9.txt, from a settings save of a player who
// has reached the level: the level chooser's ninth slide starts stage 13,
// where the flying hero beats the three witch bosses and the flying witch
// with his apples; then the device is tilted and he steers off the route
// into the gate by the side wall, which leads to stage 2 at once. He runs
// stage 2 into its exit, which ends the level: its result, tapped through
// to the mini-game between the levels. The log must show those steps in
// order; the screenshots of the fight, the steering, stage 2 and the result
// must match the kept images, and the saves at the end the kept files.

#include "EndToEndSupport.h"
#include "SettingsSaveBuilder.h"
#include "WitchFlyStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace campaignlevel9 {

using e2e::HeroStep;
using WL = fixtures::WitchFlyStageLayout;

constexpr int kShotEvery = 30;
/// Level 10's first stage, the dungeon, which follows the break.
constexpr int kNextLevelStage = 15;

class CampaignLevel9 : public e2e::StagePlayTest {
protected:
    CampaignLevel9() : StagePlayTest("campaign-level9-e2e", "campaign/level9.txt", kShotEvery) { m_audioSeconds = 60; }
};

TEST_F(CampaignLevel9, TheWitchesBeatenTheTiltedFlightTakesTheSideGateToStageTwoWhoseExitEndsTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(9));
    ASSERT_NO_FATAL_FAILURE(playStage(WL::STAGE));

    // Stage 2 follows inside the level, without a result between them.
    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(2u, loads.size()) << m_log;
    EXPECT_EQ(WL::STAGE, loads[0].stage);
    EXPECT_EQ(WL::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(std::vector<int>{WL::STAGE}, e2e::stagesLoaded(m_log));
    EXPECT_GT(m_log.find("font_thorsk_result"), loads[1].at) << "a level result opened before stage 2";

    // Each witch boss and the flying witch beaten before the gate.
    const std::string fight = m_log.substr(loads[0].at, loads[1].at - loads[0].at);
    for (const char* beaten : {"witch boss rank 0 state 6 life 0", "witch boss rank 1 state 6 life 0",
                               "witch boss rank 2 state 6 life 0", "flying witch state 4 life 0"})
        EXPECT_NE(std::string::npos, fight.find(beaten)) << beaten;

    // The hero flies the route's middle until the tilt, then steers off it
    // to the side of the gate (its last step there is on his way).
    const std::vector<HeroStep> flight = e2e::heroStepsInScene(m_log, loads, 0);
    ASSERT_GE(flight.size(), 2u) << m_log;
    for (size_t i = 0; i + 1 < flight.size(); ++i)
        EXPECT_NEAR(0.0f, flight[i].z, 1.0f) << "off the route before the tilt at x " << flight[i].x;
    EXPECT_LT(flight.back().z, -1000.0f) << "the tilt did not steer the hero towards the gate";

    // Stage 2's hero starts at its origin; the stage's exit ends the level:
    // its result, then the mini-game.
    const std::vector<HeroStep> run = e2e::heroStepsInScene(m_log, loads, 1);
    ASSERT_FALSE(run.empty());
    EXPECT_NEAR(0.0f, run.front().x, 1.0f);
    EXPECT_NE(std::string::npos, e2e::expectLinesInOrder(m_log, {"font_thorsk_result", "game state 9"}, loads[1].at));

    // The level's end keeps its clear before its mini-game: level 10
    // reached, its first stage the entry to go on from.
    const std::vector<uint8_t> saved = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, saved.size());
    EXPECT_EQ(10, e2e::intAt(saved, 88)) << "reached level";
    EXPECT_EQ(kNextLevelStage, e2e::intAt(saved, 372)) << "the entry's stage";

    // The bosses ahead, the hero leaning into the turn to the gate, stage 2
    // with its bat and the level's result; then the saves.
    for (int frame : {690, 840, 1020, 1230})
        expectGoldenShot(frame, "campaign-level9-" + std::to_string(frame));
    expectGoldenSaves("campaign-level9");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 13"}, 300.0);
}

} // namespace campaignlevel9
