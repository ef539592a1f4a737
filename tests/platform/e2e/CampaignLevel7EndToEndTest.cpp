// Plays the built game headless through level 7 of the sample campaign with
// the input script campaign/level7.txt, from a settings save of a player who
// has reached the level: the level chooser's seventh slide starts stage 11,
// the farm, where the hero punches his way through the emitter's band, waits
// by the villager boss's ring for its charges and beats it in its dizzy spell
// after the charge round the ring, then runs into the exit, which brings
// stage 12, the princess's bout, at once. He beats her through her four
// bouts, then runs and jumps from before the block into the strip along the
// far wall, which brings the palace (stage 25) at once; he runs it into its
// exit, which ends the level: its result, tapped through to the mini-game
// between the levels. The log must show the three scenes in that order, both
// bosses beaten in their stages and no level result before the palace's end;
// a screenshot of each stage and of the result must match the kept images,
// and the saves at the end the kept files.

#include "EndToEndSupport.h"
#include "FarmStage.h"
#include "PalaceStage.h"
#include "PrincessStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace campaignlevel7 {

using e2e::HeroStep;
using FL = fixtures::FarmStageLayout;
using PL = fixtures::PrincessStageLayout;

constexpr int kShotEvery = 30;
/// The hero's death.
enum { DIE = 13 };

class CampaignLevel7 : public e2e::StagePlayTest {
protected:
    CampaignLevel7() : StagePlayTest("campaign-level7-e2e", "campaign/level7.txt", kShotEvery) { m_audioSeconds = 200; }
};

TEST_F(CampaignLevel7, TheFarmsBossAndThePrincessBeatenThePalacesExitEndsTheLevel)
{
    // A player who has reached level 7, at the middle difficulty, with five
    // lives (the carried count, which a start copies); the developer mode
    // stays off.
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(7));
    ASSERT_NO_FATAL_FAILURE(playStage(FL::STAGE));
    EXPECT_EQ(std::vector<int>{FL::STAGE}, e2e::stagesLoaded(m_log)) << "only the level's first stage has the full loading";

    // The farm, the princess's bout and the palace inside the same level.
    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(3u, loads.size()) << m_log;
    EXPECT_EQ(FL::STAGE, loads[0].stage);
    EXPECT_EQ(FL::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(PL::STAGE, loads[1].stage);
    EXPECT_EQ(PL::NEXT_STAGE, loads[2].stage);
    EXPECT_EQ(fixtures::PalaceStageLayout::STAGE, loads[2].stage);

    // The villager boss: two punches in its dizzy spell spend its life, the
    // third raises its destroyed event, all on the farm.
    const std::string farm = m_log.substr(loads[0].at, loads[1].at - loads[0].at);
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(farm, {"villager boss state 9 life 20", "villager boss state 12 life 10",
                                             "villager boss state 12 life 0", "villager boss destroyed"}));
    float farthest = -1e9f;
    for (const HeroStep& s : e2e::heroStepsInScene(m_log, loads, 0))
        farthest = std::max(farthest, s.x);
    EXPECT_GE(farthest, (float)(FL::EXIT_X - FL::EXIT_DEPTH)) << "the hero never reached the farm's exit";

    // The princess loses her fourth bout, dies and is gone before the hero
    // reaches the strip; he leaves her stage towards the far wall.
    const std::string bout = m_log.substr(loads[1].at, loads[2].at - loads[1].at);
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(bout, {"princess state 16 bouts 4", "princess state 19 bouts 4"}));
    const std::vector<HeroStep> toStrip = e2e::heroStepsInScene(m_log, loads, 1);
    ASSERT_FALSE(toStrip.empty());
    EXPECT_GE(toStrip.back().z, (float)(PL::EXIT_Z - PL::EXIT_DEPTH)) << "the hero left her stage elsewhere";

    // He never dies.
    for (const HeroStep& s : e2e::heroSteps(m_log))
        EXPECT_NE(DIE, s.state) << "the hero died at frame " << s.frame;

    // The level's result only after the palace, then the mini-game.
    EXPECT_GT(m_log.find("font_thorsk_result"), loads[2].at) << "a level result opened before the palace's end";
    EXPECT_NE(std::string::npos, e2e::expectLinesInOrder(m_log, {"font_thorsk_result", "game state 9"}, loads[2].at));

    // The boss punched in its dizzy spell, the princess's hearts behind the
    // block, the palace's second hall and the level's result; then the saves.
    for (int frame : {1530, 3690, 4950, 5220})
        expectGoldenShot(frame, "campaign-level7-" + std::to_string(frame));
    expectGoldenSaves("campaign-level7");

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 11", "mini-game"}, 300.0);
}

} // namespace campaignlevel7
