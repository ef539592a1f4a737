// Plays the campaign's opening headless: a new game from the title into
// stage 0, where the hero runs the stage's length into its exit. The exit
// changes the scene inside the level: stage 1 loads at once behind the small
// loading screen (no level result) and the hero starts it at its origin.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace campaignopening {

using e2e::HeroStep;
using L = fixtures::SampleStageLayout;

constexpr int kShotEvery = 60;

class CampaignOpeningEndToEnd : public e2e::StagePlayTest {
protected:
    CampaignOpeningEndToEnd() : StagePlayTest("campaign-opening", "campaign/opening.txt", kShotEvery) {}
};

TEST_F(CampaignOpeningEndToEnd, StageZerosExitLeadsStraightIntoStageOne)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE, false));

    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    // The hero reaches the exit's near side; the next step puts him at the
    // new stage's origin.
    const auto exit = std::find_if(hero.begin(), hero.end(),
                                   [](const HeroStep& s) { return s.x >= L::EXIT_X - L::EXIT_DEPTH; });
    ASSERT_NE(hero.end(), exit) << "the hero never reached the exit";
    ASSERT_NE(hero.end(), exit + 1) << "the run ended at the exit";
    EXPECT_NEAR(0.0f, (exit + 1)->x, 1.0f);
    EXPECT_NEAR(0.0f, (exit + 1)->z, 1.0f);
    for (auto step = exit + 1; step != hero.end(); ++step)
        EXPECT_LT(step->x, 1500.0f) << "stage 1's hero ran on";

    // Stage 1's scene is read after stage 0's, and no level result opens
    // between them.
    const size_t first = m_log.find("stage/stage0/scene.bdae");
    const size_t next = m_log.find("stage/stage1/scene.bdae");
    ASSERT_NE(std::string::npos, first) << m_log;
    ASSERT_NE(std::string::npos, next) << "stage 1 never loaded";
    EXPECT_LT(first, next);
    EXPECT_EQ(std::string::npos, m_log.find("font_thorsk_result")) << "a level result opened";
}

} // namespace campaignopening
