// Plays the built game headless through the first two stages of level 7 of
// the sample campaign with the input script campaign/level7.txt, from a
// settings save of a player who has reached the level: the level chooser's
// seventh slide starts stage 11, the farm, where the hero punches his way
// through the emitter's band and runs up the field past the villager boss's
// ring into the exit, which brings stage 12, the princess's bout, at once.
// There he holds his ground before the block and beats her through her four
// bouts. The log must show both scenes in that order with no level result,
// her defeat and the hero alive throughout; a screenshot of each stage must
// match the kept images, and the saves at the end the kept files.

#include "EndToEndSupport.h"
#include "FarmStage.h"
#include "PrincessStage.h"
#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace campaignlevel7 {

using e2e::HeroStep;
using FL = fixtures::FarmStageLayout;
using PL = fixtures::PrincessStageLayout;

constexpr int kShotEvery = 30;
/// The hero's death; the princess's last two states.
enum { DIE = 13, DYING = 16, GONE = 19 };

class CampaignLevel7 : public e2e::StagePlayTest {
protected:
    CampaignLevel7() : StagePlayTest("campaign-level7-e2e", "campaign/level7.txt", kShotEvery) {}
};

TEST_F(CampaignLevel7, TheFarmsExitLeadsToThePrincessWhomTheHeroBeatsWithoutALevelResult)
{
    // A player who has reached level 7, at the middle difficulty, with five
    // lives (the carried count, which a start copies); the developer mode
    // stays off.
    fixtures::SettingsSaveBuilder settings;
    settings.firstRunDefaults().byte(24, 0).languageFromDevice(0).language(0).reachedLevel(7).lives(5).carriedLives(5)
        .difficulty(1);
    ASSERT_NO_FATAL_FAILURE(seedSettings(settings.bytes()));
    ASSERT_NO_FATAL_FAILURE(playStage(FL::STAGE));
    EXPECT_EQ(std::vector<int>{FL::STAGE}, e2e::stagesLoaded(m_log)) << "only the level's first stage has the full loading";

    // The farm, then the princess's bout inside the same level.
    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(2u, loads.size()) << m_log;
    EXPECT_EQ(FL::STAGE, loads[0].stage);
    EXPECT_EQ(FL::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(PL::STAGE, loads[1].stage);

    // The hero crossed the farm's exit: his farthest step reaches it.
    float farthest = -1e9f;
    for (const HeroStep& s : e2e::heroStepsInScene(m_log, loads, 0))
        farthest = std::max(farthest, s.x);
    EXPECT_GE(farthest, (float)(FL::EXIT_X - FL::EXIT_DEPTH)) << "the hero never reached the farm's exit";

    // She loses her fourth bout, dies and is gone; he never dies.
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(m_log, {"princess state 16 bouts 4", "princess state 19 bouts 4"}, loads[1].at));
    for (const HeroStep& s : e2e::heroSteps(m_log))
        EXPECT_NE(DIE, s.state) << "the hero died at frame " << s.frame;

    // No level result: the level goes on after the princess.
    EXPECT_EQ(std::string::npos, m_log.find("font_thorsk_result"));

    // The hero running up the farm's field; the princess's bout
    // with her hearts behind the block; then the saves.
    for (int frame : {1080, 3270})
        expectGoldenShot(frame, "campaign-level7-" + std::to_string(frame));
    expectGoldenSaves("campaign-level7");
}

} // namespace campaignlevel7
