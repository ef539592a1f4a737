// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 2, the stage of the small
// creatures. The hero runs past the fire-brand villager and the lava-stone
// emitter, watches the fish leap in its pool, is swooped on by the bat,
// passes the lizard on its rock wall and the spitting spider, runs beside
// the rolling boulder past the checkpoint to the rat holes, whose figures
// rise in their challenge, and on towards the goose. The log must show the
// hero running that far without dying; the checkpoint's status save must
// hold the creatures' records; the screenshots must show every creature,
// the bat close over the hero and the figures rising only once the
// challenge runs; and every file the game opened must be in the bundle.

#include "CrittersStage.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "SampleCritters.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace crittersrun {

using e2e::HeroStep;
using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::CrittersStageLayout;
using C = fixtures::SampleCritterColours;

/// The hero's states that matter here.
enum { DIE = 13 };

/// The colour as a lit face shows it, or as a face turned from the light does.
bool shade(const Rgb& c, const fixtures::BdaeColor& k)
{
    const fixtures::BdaeColor dim{(uint8_t)(k.r * 9 / 10), (uint8_t)(k.g * 9 / 10), (uint8_t)(k.b * 9 / 10), k.a};
    return like(c, k) || like(c, dim);
}

/// The stage's floor, as the screen shows its two greens.
bool floorGreen(const Rgb& c)
{
    return like(c, {99, 142, 107, 255}) || like(c, {123, 162, 123, 255});
}

/// The creatures and throwers, as the screenshots are checked for them.
struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
};
const Drawn kCreatures[] = {
    {"fish", C::FISH},       {"bat", C::BAT},          {"lizard", C::LIZARD},
    {"spider", C::SPIDER},   {"boulder", C::BOULDER}, {"rat hole", C::RAT_HOLE},
    {"goose", C::GOOSE},     {"villager", {170, 140, 90, 255}},
};
constexpr size_t kCreatureCount = sizeof(kCreatures) / sizeof(kCreatures[0]);

/// What a screenshot of the stage shows: the pixels of each creature's
/// colour and of the pop-up figures' colours, outside the HUD's corners,
/// the pad and the buttons.
struct Shown {
    int creatures[kCreatureCount] = {};
    int figures = 0;
};

Shown shownIn(const Picture& p)
{
    Shown s;
    const int rects[3][4] = {{200, 0, 370, 110}, {0, 110, 480, 180}, {130, 180, 330, 320}};
    for (const auto& r : rects)
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x) {
                const Rgb c = p.at(x, y);
                for (size_t i = 0; i < kCreatureCount; ++i)
                    if (shade(c, kCreatures[i].colour)) {
                        ++s.creatures[i];
                        break;
                    }
                for (const fixtures::BdaeColor& k : C::FIGURE)
                    if (shade(c, k))
                        ++s.figures;
            }
    return s;
}

class CrittersEndToEnd : public e2e::StagePlayTest {
protected:
    CrittersEndToEnd() : StagePlayTest("critters-e2e", "critters/play-critters.txt", 10) {}
};

TEST_F(CrittersEndToEnd, TheHeroRunsPastEveryCreatureToTheRatHolesAndTheCheckpointKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero in the log: he runs from the start past the checkpoint and
    // the first rat hole, on the floor all the way, and lives.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_NEAR(0.0f, hero.front().x, 1.0f);
    EXPECT_GT(hero.back().x, (float)L::RAT_X0);
    for (const HeroStep& step : hero) {
        EXPECT_GT(step.y, -1.0f) << "the hero fell at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The status save of the checkpoint: its route node and the records of
    // the stage's first actors in their order: the hero's (32 bytes), the
    // bat's {alive, x, y, z}, the spider's {alive, x, y, z} and the
    // boulder's {alive, x, y, z, state, leg start, leg end}. The spider has
    // not left its thread's low point while the hero was away; the boulder
    // rolled along its chain on the left.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32 + 16 + 16 + 28);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    size_t at = 220 + 32;
    EXPECT_EQ(1, e2e::intAt(status, at)) << "the bat is alive";
    EXPECT_GT(e2e::floatAt(status, at + 8), 0.0f) << "the bat flies";
    at += 16;
    EXPECT_EQ(1, e2e::intAt(status, at)) << "the spider is alive";
    EXPECT_EQ((float)L::SPIDER_X, e2e::floatAt(status, at + 4));
    EXPECT_EQ((float)L::SPIDER_Z, e2e::floatAt(status, at + 12));
    at += 16;
    EXPECT_EQ(1, e2e::intAt(status, at)) << "the boulder is there";
    EXPECT_GT(e2e::floatAt(status, at + 4), (float)L::BOULDER_X0) << "it has rolled";
    EXPECT_LE(e2e::floatAt(status, at + 4), (float)L::BOULDER_X1);
    EXPECT_EQ((float)L::BOULDER_Z, e2e::floatAt(status, at + 12));
    const int legStart = e2e::intAt(status, at + 20), legEnd = e2e::intAt(status, at + 24);
    EXPECT_GE(legStart, 0);
    EXPECT_TRUE(legEnd == -1 || legEnd == legStart + 1) << legStart << " " << legEnd;

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's chequer. Among all of them, the challenge's hint
    // opens on its panel, whose gold rim runs down its left side under the
    // title.
    std::vector<Shown> shown;
    int hintPanels = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 160, 480, 320, floorGreen) > 15000)
            shown.push_back(shownIn(p));
        if (p.count(298, 12, 301, 138, [](const Rgb& c) { return c.r > 150 && c.g > 120 && c.b < 140; }) > 200)
            ++hintPanels;
    }));
    ASSERT_GT(shown.size(), 50u);
    EXPECT_GT(hintPanels, 0) << "the challenge's hint has no panel";

    // Every creature is drawn in some picture; the bat swoops close over the
    // hero; the rat holes' figures rise, but not at the start.
    for (size_t i = 0; i < kCreatureCount; ++i) {
        int most = 0;
        for (const Shown& s : shown)
            most = std::max(most, s.creatures[i]);
        EXPECT_GE(most, 100) << "the " << kCreatures[i].what << " is never drawn";
    }
    int batClose = 0, figures = 0;
    for (const Shown& s : shown) {
        batClose = std::max(batClose, s.creatures[1]);
        figures = std::max(figures, s.figures);
    }
    EXPECT_GT(batClose, 3000) << "the bat never came down to the hero";
    EXPECT_GT(figures, 100) << "no figure rose from a rat hole";
    EXPECT_EQ(0, shown.front().figures) << "a figure up before the challenge ran";
    e2e::expectMadeInPlay(m_log, "critters");
}

} // namespace crittersrun
