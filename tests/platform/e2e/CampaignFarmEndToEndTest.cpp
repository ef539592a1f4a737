// Plays the built game headless with campaign/farm.txt: from the title
// through the level chooser's stage grid (the developer mode switched on in
// the information menu) into stage 11, the farm. The stage's start script
// sets the bonus barrel rolling across the field and has the emitter send
// out its band; the hero runs up the field past the scenery. The
// screenshots must show the farm's figures and the barrel on its way.

#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "FarmStage.h"
#include "SampleFarm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace campaignfarm {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using C = fixtures::SampleFarmColours;
using L = fixtures::FarmStageLayout;

/// The hero's running state.
enum { RUN = 3 };

/// The field's chequers as the screen shows them: a light green (the level
/// chooser's meadow is darker).
bool field(const Rgb& c) { return c.r > 90 && c.g > c.r + 15 && c.g > c.b + 40; }
bool barrel(const Rgb& c) { return e2e::like(c, C::BONUS_BARREL, 20); }
/// The haystacks and the danger sign, yellow in their light and shade.
bool hay(const Rgb& c) { return c.r > 180 && c.g > 140 && c.b < 90; }
/// The farmers in blue, lit or in shade.
bool farmer(const Rgb& c) { return c.b > c.r + 60 && c.b > c.g + 40; }

/// How often `name` is loaded in the log after the stage's last loading step.
int loadsAfterLoading(const std::string& log, const std::string& name)
{
    const size_t loaded = log.find("stage " + std::to_string(L::STAGE) + " loading step 5");
    int n = 0;
    for (size_t at = log.find(name, loaded); loaded != std::string::npos && at != std::string::npos;
         at = log.find(name, at + 1))
        ++n;
    return n;
}

/// The mean column of the pixels that pass `test` (-1000 when none do).
template <class Test> int meanColumn(const Picture& p, Test test)
{
    long long sum = 0, n = 0;
    for (int x = 0; x < 480; ++x) {
        const int c = p.count(x, 0, x + 1, 320, test);
        sum += (long long)c * x;
        n += c;
    }
    return n > 100 ? (int)(sum / n) : -1000;
}

class Farm : public e2e::StagePlayTest {
protected:
    Farm() : StagePlayTest("campaign-farm-e2e", "campaign/farm.txt", 30) {}
};

TEST_F(Farm, TheStartScriptRollsTheBarrelAndSendsOutTheEmittersBand)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The emitter's band, two villagers and a thrower, is made once the
    // stage has started: their figures load then.
    EXPECT_EQ(2, loadsAfterLoading(m_log, "Loaded mesh: actors/villager_1_anim.bdae")) << m_log;
    EXPECT_EQ(1, loadsAfterLoading(m_log, "Loaded mesh: actors/villager_2.bdae")) << m_log;

    // He runs up the field past the thrower.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t run = e2e::findStep(hero, 0, RUN);
    ASSERT_LT(run, hero.size()) << m_log;
    EXPECT_GT(hero.back().x, (float)L::THROWER_X) << m_log;

    // The farm's figures stand along the field from the first picture of
    // the stage on; the bonus barrel rolls into view.
    std::vector<Picture> pictures;
    eachShot([&](Picture&& p) {
        if (p.count(0, 200, 480, 320, field) > 5000)
            pictures.push_back(std::move(p));
    });
    ASSERT_GT(pictures.size(), 5u);
    EXPECT_GT(pictures.front().count(0, 0, 480, 320, hay), 1000);
    // Above the stick and the buttons, below the HUD's top bar.
    EXPECT_GT(pictures.front().count(50, 60, 420, 200, farmer), 200);
    // The barrel in the last three pictures, while he stands: it rolls on
    // across the field, so it moves across the screen.
    std::vector<int> columns;
    for (size_t i = pictures.size() - 3; i < pictures.size(); ++i)
        columns.push_back(meanColumn(pictures[i], barrel));
    EXPECT_GT(std::abs(columns.front() - columns.back()), 40) << "the bonus barrel is not seen rolling";

    expectGoldenShot(720, "campaign-farm-720");
    e2e::expectMadeInPlay(m_log, "farm");
}

} // namespace campaignfarm
