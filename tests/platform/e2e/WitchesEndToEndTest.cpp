// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 8, the stage of the
// witches' enemies. The hero runs past the hopping pumpkins, the bounding
// wheel, the snapping plant, the skull on its chain and the walking plants
// to the witch on her broom, who throws her apples at him, and on to the
// shackle witch, whose chain binds him: he shakes himself free, swings her
// round him and flings her off, while a cabinet comes along throwing its
// scissors. The log must show the stage loaded, the hero running that far
// without dying, bound, breaking free and whirling; the screenshots must show
// every enemy and the shackle witch gone after her flight; and every file
// the game opened must be in the bundle.

#include "EndToEndSupport.h"
#include "MadeInPlay.h"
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
enum { WAIT = 1, DIE = 13, HURT = 15, BEBOUND = 31, WHIRL = 38 };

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
    {"pumpkin", C::PUMPKIN}, {"wheel", C::WHEEL},     {"plant", C::PLANT},
    {"skull", C::SKULL},     {"witch", C::WITCH},     {"shackle witch", C::SHACKLE_WITCH},
    {"cabinet", C::CABINET}, {"scissors", C::SCISSORS},
};
constexpr size_t kShackleWitch = 5;
constexpr size_t kEnemyCount = sizeof(kEnemies) / sizeof(kEnemies[0]);

class WitchesEndToEnd : public e2e::StagePlayTest {
protected:
    WitchesEndToEnd() : StagePlayTest("witches-e2e", "witches/play-witches.txt", kShotEvery) {}
};

TEST_F(WitchesEndToEnd, TheHeroRunsPastEveryEnemyBreaksTheShackleWitchsChainAndFlingsHerOff)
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

    // Near the shackle witch her chain binds him; he breaks free into the
    // whirl before the fire reaches him (no hurt between), and the whirl
    // ends in the break-free clip and then in waiting.
    const size_t bound = e2e::findStep(hero, 0, BEBOUND);
    ASSERT_LT(bound, hero.size()) << "never bound";
    EXPECT_NEAR((float)L::SHACKLE_X, hero[bound].x, 1600.0f);
    const size_t whirl = e2e::findStep(hero, bound, WHIRL);
    ASSERT_LT(whirl, hero.size()) << "never broke free";
    EXPECT_EQ(whirl, std::min(whirl, e2e::findStep(hero, bound, HURT))) << "burnt before breaking free";
    EXPECT_LT(hero[whirl].frame - hero[bound].frame, 60) << "the chain is taut for 1.5 s only";
    ASSERT_LT(whirl + 2, hero.size());
    EXPECT_EQ(BEBOUND, hero[whirl + 1].state) << "the whirl ends in the break-free clip";
    EXPECT_EQ(WAIT, hero[whirl + 2].state);
    const int whirlFrame = hero[whirl].frame;

    // Every enemy is drawn in some screenshot, outside the HUD's corners,
    // the pad and the buttons.
    // The last pictures come 6 s and more after the whirl: by then the
    // flung witch has landed, blinked and gone.
    int most[kEnemyCount] = {};
    std::vector<int> shackleWitchSeen;
    int pictures = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        ++pictures;
        for (size_t i = 0; i < kEnemyCount; ++i) {
            const fixtures::BdaeColor k = kEnemies[i].colour;
            const auto seen = [&k](const Rgb& c) { return shade(c, k); };
            const int n = p.count(200, 0, 370, 110, seen) + p.count(0, 110, 480, 180, seen)
                + p.count(130, 180, 330, 320, seen);
            most[i] = std::max(most[i], n);
            if (i == kShackleWitch)
                shackleWitchSeen.push_back(n);
        }
    }));
    ASSERT_GT(pictures, 50);
    for (size_t i = 0; i < kEnemyCount; ++i)
        EXPECT_GE(most[i], 100) << "the " << kEnemies[i].what << " is never drawn";
    // The game's last frame is the whirl's frame plus the frames to the end
    // of the script; the last ten pictures (the last 100 frames) are well
    // after her ten blinks of 500 ms.
    ASSERT_GT(hero.back().frame, whirlFrame);
    ASSERT_GT(shackleWitchSeen.size(), 10u);
    for (size_t i = shackleWitchSeen.size() - 10; i < shackleWitchSeen.size(); ++i)
        EXPECT_EQ(0, shackleWitchSeen[i]) << "the flung shackle witch is still there in picture " << i;
    e2e::expectMadeInPlay(m_log, "witches");
}

} // namespace witchesrun
