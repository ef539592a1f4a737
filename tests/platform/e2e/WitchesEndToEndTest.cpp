// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 8, the stage of the
// witches' enemies. The hero runs past the hopping pumpkins, the bounding
// wheel, the snapping plant, the skull on its chain and the walking plants
// to the witch on her broom, who throws her apples at him. The log must show
// the stage loaded and the hero running that far without dying; the
// screenshots must show every enemy; and every file the game opened must be
// in the bundle.

#include "EndToEndSupport.h"
#include "WitchesStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace witchesrun {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::WitchesStageLayout;
using C = fixtures::SampleWitchesColours;

constexpr int kShotEvery = 10;

/// The hero's states that matter here.
enum { DIE = 13, HURT = 15 };

/// Within 12 of the colour on every channel (the screen keeps 5 or 6 bits).
/// The colour as a lit face shows it, or as a face turned from the light does.
bool shade(const Rgb& c, const fixtures::BdaeColor& k)
{
    const fixtures::BdaeColor dim{(uint8_t)(k.r * 9 / 10), (uint8_t)(k.g * 9 / 10), (uint8_t)(k.b * 9 / 10), k.a};
    return like(c, k) || like(c, dim);
}

struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
};
const Drawn kEnemies[] = {
    {"pumpkin", C::PUMPKIN}, {"wheel", C::WHEEL}, {"plant", C::PLANT}, {"skull", C::SKULL}, {"witch", C::WITCH},
};
constexpr size_t kEnemyCount = sizeof(kEnemies) / sizeof(kEnemies[0]);

class WitchesEndToEnd : public e2e::StagePlayTest {
protected:
    WitchesEndToEnd() : StagePlayTest("witches-e2e", "witches/play-witches.txt", kShotEvery) {}
};

TEST_F(WitchesEndToEnd, TheHeroRunsPastEveryEnemyToTheWitchOnHerBroom)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));
    EXPECT_NE(std::string::npos, m_log.find("actors/pumpkin_chip_anim.bdae")) << "no pumpkin burst";

    // The hero in the log: he runs from the start past the skull and the
    // walking plants, on the floor all the way, and lives.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_NEAR(0.0f, hero.front().x, 1.0f);
    float farthest = 0.0f;
    for (const HeroStep& step : hero) {
        farthest = std::max(farthest, step.x);
        EXPECT_GT(step.y, -1.0f) << "the hero fell at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }
    EXPECT_GT(farthest, (float)L::WOOD2_X);

    // Every enemy is drawn in some screenshot, outside the HUD's corners,
    // the pad and the buttons.
    int most[kEnemyCount] = {};
    int pictures = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        ++pictures;
        for (size_t i = 0; i < kEnemyCount; ++i) {
            const fixtures::BdaeColor k = kEnemies[i].colour;
            const auto seen = [&k](const Rgb& c) { return shade(c, k); };
            const int n = p.count(200, 0, 370, 110, seen) + p.count(0, 110, 480, 180, seen)
                + p.count(130, 180, 330, 320, seen);
            most[i] = std::max(most[i], n);
        }
    }));
    ASSERT_GT(pictures, 50);
    for (size_t i = 0; i < kEnemyCount; ++i)
        EXPECT_GE(most[i], 100) << "the " << kEnemies[i].what << " is never drawn";
}

} // namespace witchesrun
