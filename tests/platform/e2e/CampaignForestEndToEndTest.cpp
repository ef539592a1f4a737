// Plays the built game headless with campaign/stage17.txt: from the title
// through the level chooser's stage grid (the developer mode switched on in
// the information menu) into stage 17, the forest. The hero runs along the
// route past the trigger that fells the trunk beside it and stops short of
// the exit; the screenshots must show the bumpers, the trunk fallen before
// he comes near and the wood pile beside the way, and one of them is kept.

#include "EndToEndSupport.h"
#include "ForestStage.h"
#include "SampleForest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace campaignforest {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::ForestStageLayout;
using C = fixtures::SampleForestColours;

/// The hero's states: standing, running, stopping.
enum { STAND = 1, RUN = 3 };

class Forest : public e2e::StagePlayTest {
protected:
    Forest() : StagePlayTest("forest-e2e", "campaign/stage17.txt", 30) {}
};

TEST_F(Forest, TheHeroRunsThroughTheForestPastTheFallingTrunk)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // He runs from the start past the trunk's trigger and stops short of
    // the exit, so the next stage never loads.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t run = e2e::findStep(hero, 0, RUN);
    ASSERT_LT(run, hero.size()) << m_log;
    EXPECT_LT(hero[run].x, (float)L::FELL_X - L::FELL_RADIUS);
    ASSERT_FALSE(hero.empty());
    EXPECT_GT(hero.back().x, (float)L::FELL_X + L::FELL_RADIUS);
    EXPECT_LT(hero.back().x, (float)L::EXIT_X - L::EXIT_RADIUS);
    EXPECT_EQ(STAND, hero.back().state);
    EXPECT_EQ(std::string::npos, m_log.find("stage " + std::to_string(L::NEXT_STAGE) + " loading step")) << m_log;

    // Beside the way as he runs: the bumpers' caps, the trunk on his left
    // and the wood pile. The trunk is felled before he comes near: it never
    // stands up to the top of the picture.
    const auto trunkColour = [](const Rgb& c) { return e2e::like(c, C::PUSH_TRUNK, 20); };
    int bumper = 0, trunk = 0, trunkAtTop = 0, wood = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        bumper += p.count(0, 0, 480, 320, [](const Rgb& c) { return e2e::like(c, C::BUMPER, 20); }) > 200;
        trunk += p.count(0, 0, 240, 320, trunkColour) > 200;
        trunkAtTop += p.count(0, 0, 240, 30, trunkColour) > 20;
        wood += p.count(240, 0, 480, 320, [](const Rgb& c) { return e2e::like(c, C::WOOD, 20); }) > 200;
    }));
    EXPECT_GT(bumper, 0);
    EXPECT_GT(trunk, 0);
    EXPECT_EQ(0, trunkAtTop);
    EXPECT_GT(wood, 0);

    expectGoldenShot(750, "campaign-forest-750");
}

} // namespace campaignforest
