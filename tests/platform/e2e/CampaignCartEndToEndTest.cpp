// Plays the built game headless through level 8 of the sample campaign with
// the input script campaign/level8.txt, from a settings save of a player who
// has reached the level: the level chooser's eighth slide starts stage 16,
// the first cart race. The cart rolls by itself, the device's tilt steers it
// past the blocking stone over the coins, it slides on the oil, jumps the
// burning strip and leaves at once for the forest (stage 17), whose exit
// brings stage 30, the second race: steered the other way, it jumps the
// spikes and its exit ends the level, whose result leads to the mini-game.
// The log's state lines of the cart show each of these where the stage has
// it; the screenshots show the cart with its shadow, the tumbrils and the
// burning strip, and one picture of each race is kept.

#include "CartStage.h"
#include "EndToEndSupport.h"
#include "SampleCart.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace campaigncart {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L16 = fixtures::CartRace16Layout;
using L30 = fixtures::CartRace30Layout;

/// The cart's states the run passes through.
enum { PREWAIT = 2, RUN = 3, JUMP = 6, SLIDE = 12, HURT = 15, LEAN_LEFT = 28, LEAN_RIGHT = 29 };
/// The game state of the mini-game between levels.
const char* const kMiniGameState = "game state 9";
/// The cart's model, its shadow and the burning strip, as drawn.
const fixtures::BdaeColor kCart{120, 80, 40, 255};
const fixtures::BdaeColor kShadow{32, 32, 32, 255};
const fixtures::BdaeColor kBurning{230, 50, 20, 255};

/// Where in the log each stage's scene loaded, in order.
struct SceneLoad {
    int stage;
    size_t at;
};

std::vector<SceneLoad> sceneLoads(const std::string& log)
{
    std::vector<SceneLoad> loads;
    static const std::regex line("Loaded mesh: stage/stage([0-9]+)/scene\\.bdae");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        loads.push_back({std::stoi((*it)[1]), (size_t)it->position()});
    return loads;
}

/// How far the cart rolled a frame, on average, from one step to another.
float perFrame(const HeroStep& from, const HeroStep& to)
{
    return to.frame > from.frame ? (to.x - from.x) / (float)(to.frame - from.frame) : 0.0f;
}

/// What a race's steps must show: the cart waits, then rolls by itself from
/// the start; a lean to the given side carries it onto the coins' line
/// before the stone; a jump before the hazard at hazardX lands beyond
/// hazardEnd; nothing hurts it (the stage that follows shows it reached
/// the exit).
void expectRace(const std::vector<HeroStep>& steps, int lean, float coinZ, float stoneX, float hazardX,
                float hazardEnd)
{
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(PREWAIT, steps[0].state);
    const size_t run = e2e::findStep(steps, 0, RUN);
    ASSERT_LT(run, steps.size());
    EXPECT_NEAR(0.0f, steps[run].x, 1.0f) << "it sets off from the start";

    const size_t leaned = e2e::findStep(steps, run, lean);
    ASSERT_LT(leaned + 1, steps.size()) << "the tilt leans it";
    const HeroStep& straight = steps[leaned + 1];
    EXPECT_EQ(RUN, straight.state) << "level again, it rolls straight on";
    EXPECT_NEAR(coinZ, straight.z, 100.0f) << "on the coins' line";
    EXPECT_LT(straight.x, stoneX) << "before the stone";
    EXPECT_GT(perFrame(steps[run], steps[leaned]), 50.0f) << "it rolls by itself";

    const size_t jump = e2e::findStep(steps, leaned, JUMP);
    ASSERT_LT(jump + 1, steps.size()) << "no jump";
    EXPECT_LT(steps[jump].x, hazardX) << "it takes off before the hazard";
    EXPECT_GT(steps[jump + 1].x, hazardEnd) << "and lands beyond it";
    EXPECT_EQ(RUN, steps[jump + 1].state);
    for (const HeroStep& s : steps)
        EXPECT_NE(HURT, s.state) << "hurt at " << s.x << " " << s.z;
}

class CampaignCart : public e2e::StagePlayTest {
protected:
    CampaignCart() : StagePlayTest("campaign-cart-e2e", "campaign/level8.txt", 30) { m_audioSeconds = 80; }
};

TEST_F(CampaignCart, TheCartRollsSteersAndJumpsThroughBothRacesIntoTheirExits)
{
    // A player who has reached level 8, at the middle difficulty, with five
    // lives carried; the developer mode stays off.
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(8));
    ASSERT_NO_FATAL_FAILURE(playStage(L16::STAGE));
    EXPECT_EQ(std::vector<int>{16}, e2e::stagesLoaded(m_log)) << "only the level's first stage has the full loading";

    // The races and the forest between them, each through its exit; the
    // next level's first stage waits for the result.
    const std::vector<SceneLoad> loads = sceneLoads(m_log);
    ASSERT_EQ(3u, loads.size()) << m_log;
    EXPECT_EQ(L16::STAGE, loads[0].stage);
    EXPECT_EQ(L16::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(L30::STAGE, loads[2].stage);
    auto stepsOf = [&](size_t i) {
        const size_t from = loads[i].at, to = i + 1 < loads.size() ? loads[i + 1].at : m_log.size();
        return e2e::heroSteps(m_log.substr(from, to - from));
    };

    // Stage 16: right onto the coins past the stone; the pad speeds it up
    // (it rolls faster from there to the jump than it set off); the oil
    // patch on that line makes it slide; it jumps the burning strip.
    const std::vector<HeroStep> first = stepsOf(0);
    ASSERT_NO_FATAL_FAILURE(expectRace(first, LEAN_RIGHT, (float)L16::COIN_Z, (float)L16::STONE_X,
                                       (float)L16::BURN_X0, (float)L16::BURN_X1));
    const size_t run = e2e::findStep(first, 0, RUN), leaned = e2e::findStep(first, run, LEAN_RIGHT);
    const size_t jump = e2e::findStep(first, leaned, JUMP);
    EXPECT_GT(perFrame(first[leaned + 1], first[jump]), 1.2f * perFrame(first[run], first[leaned]))
        << "the pad boosts it";
    const size_t slide = e2e::findStep(first, leaned, SLIDE);
    ASSERT_LT(slide, first.size()) << "no slide";
    EXPECT_NEAR((float)L16::OIL_X, first[slide].x, 400.0f);
    EXPECT_NEAR((float)L16::OIL_Z, first[slide].z, 200.0f);
    EXPECT_LT(slide, jump);

    // Stage 30: left onto the coins past the stone, over the pad, over the
    // spikes; its exit ends the level and the result leads to the mini-game.
    ASSERT_NO_FATAL_FAILURE(expectRace(stepsOf(2), LEAN_LEFT, (float)L30::COIN_Z, (float)L30::STONE_X,
                                       (float)L30::SPIKES_X - 200.0f, (float)L30::SPIKES_X + 200.0f));
    EXPECT_NE(std::string::npos, m_log.find(kMiniGameState, loads[2].at)) << "no mini-game after the level's result";

    // On screen: the cart in the lower middle with its shadow beside it,
    // the tumbrils beside the starts and the burning strip across the first
    // lane. The shadow is the cart's and its riders' size (largest under the
    // cart in the air), never a flood of its colour over the lane.
    const auto shadowColour = [](const Rgb& c) { return e2e::like(c, kShadow, 6); };
    int cart = 0, shadow = 0, shadowFloods = 0, tumbrils = 0, burning = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        cart += p.count(160, 160, 320, 300, [](const Rgb& c) { return e2e::like(c, kCart, 12); }) > 2000;
        shadow += p.count(160, 160, 400, 320, shadowColour) > 300;
        shadowFloods += p.count(0, 0, 480, 320, shadowColour) > 10000;
        tumbrils += p.count(0, 0, 480, 320, [](const Rgb& c) {
            return e2e::like(c, fixtures::SampleCartColours::TUMBRIL, 20);
        }) > 2000;
        burning += p.count(0, 160, 480, 320, [](const Rgb& c) { return e2e::like(c, kBurning, 20); }) > 300;
    }));
    EXPECT_GT(cart, 10);
    EXPECT_GT(shadow, 10);
    EXPECT_EQ(0, shadowFloods);
    EXPECT_GT(tumbrils, 0);
    EXPECT_GT(burning, 0);

    // The first race on the coins' line beside the stone, the second one
    // leaning towards its coins with the stone ahead.
    for (int frame : {840, 1560})
        expectGoldenShot(frame, "campaign-cart-" + std::to_string(frame));

    // The music and sounds of each scene are heard, and nothing clips.
    expectSoundInScenes({"menus", "stage 16"}, 300.0);
}

} // namespace campaigncart
