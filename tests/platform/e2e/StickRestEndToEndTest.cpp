// Plays the built game headless with the input script kept beside this test:
// a new game into the sample stage on the stick (the control scheme of a
// first start), where a new player's thumb goes down on the stick, slides
// once (settling the stick's centre there) and rests, while another finger
// taps the jump button and later the hit button. The resting thumb pushes
// nothing: the log must show the hero jumping straight up and landing where
// he took off, then punching, and never walking, running or spinning.

#include "EndToEndSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace stickrest {

using e2e::HeroStep;

/// The hero's states that matter here.
enum { WAIT = 1, RUN = 3, TURN = 4, HIT = 5, JUMP = 6, SPIN = 17 };

constexpr int kShotEvery = 30;
/// The control-scheme field of the settings save: 1 the stick.
constexpr size_t kControlLayout = 148;

class StickRestEndToEnd : public e2e::StagePlayTest {
protected:
    StickRestEndToEnd() : StagePlayTest("stick-rest", "stick/rest-on-stick.txt", kShotEvery) {}
};

TEST_F(StickRestEndToEnd, AThumbRestingOnTheStickLeavesTheHeroStandingToJumpStraightUpAndPunch)
{
    ASSERT_NO_FATAL_FAILURE(playStage(0, false));
    EXPECT_EQ(1, e2e::intAt(settingsSave(), kControlLayout)) << "the stage was not played on the stick";
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);

    // The jump lands where it took off.
    const size_t jump = e2e::findStep(hero, 0, JUMP);
    ASSERT_LT(jump + 1, hero.size()) << m_log;
    const HeroStep& takeOff = hero[jump];
    const HeroStep& landing = hero[jump + 1];
    EXPECT_EQ(WAIT, landing.state);
    EXPECT_NEAR(takeOff.x, landing.x, 1.0f) << "the jump carried the hero aside";
    EXPECT_NEAR(takeOff.z, landing.z, 1.0f) << "the jump carried the hero aside";
    EXPECT_GE(landing.frame - takeOff.frame, 8) << "no jump from level ground";

    // The hit button gives a punch, and he stands again after it.
    const size_t punch = e2e::findStep(hero, jump, HIT);
    ASSERT_LT(punch, hero.size()) << m_log;
    EXPECT_EQ(WAIT, hero.back().state);

    // From the jump on the thumb rests, then lifts: he never walks, runs,
    // turns or spins, and he does not leave the punch's reach.
    for (size_t i = jump; i < hero.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(RUN, hero[i].state);
        EXPECT_NE(TURN, hero[i].state);
        EXPECT_NE(SPIN, hero[i].state);
        EXPECT_LT(std::hypot(hero[i].x - takeOff.x, hero[i].z - takeOff.z), 150.0f);
    }
}

} // namespace stickrest
