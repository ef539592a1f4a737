// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 3, the flying stage. There
// the hero flies along the route on his broom, aims at each of the three
// crates beside it in turn and breaks each with an apple. The log must show
// three throws, each well before the crate it was meant for, in a flight that
// never stops; the status save of the checkpoint past the crates must hold
// them broken; the screenshots must show the crates, the aim's mark over
// them, the apples in flight, and no crate left at the end; and every file
// the game opened must be in the bundle. A second script flies the stage
// with a desktop player's keys and a game controller: J breaks the crates,
// the left arrow and then the controller's stick tilt the device and steer
// the hero off the route to either side, where J and the controller's B
// button throw again.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "FlyingStage.h"
#include "SampleObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace flyingrun {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::FlyingStageLayout;
using C = fixtures::SampleObjectColours;

/// The hero's states in the flying stage.
enum { FLY = 35, THROW_APPLE = 44 };

/// The sandy floor's chequer.
bool sand(const Rgb& c) { return c.r > 170 && c.g > 140 && c.b > 60 && c.b < 150 && c.r > c.b + 60; }
/// The crate, lit: within 40 of its colour.
bool crate(const Rgb& c) { return e2e::like(c, C::CRATE, 40) && c.b > c.r + 20; }
/// The apple is red; the HUD's hearts are kept out of where it is looked for.
bool apple(const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
/// The aim's blinking cross of lime ticks.
bool aimMark(const Rgb& c) { return c.r > 110 && c.r < 170 && c.g > 230 && c.b < 80; }

class FlyingEndToEnd : public e2e::StagePlayTest {
protected:
    FlyingEndToEnd() : StagePlayTest("flying-e2e", "flying/play-flying.txt", 5) {}
};

class FlyingKeysEndToEnd : public e2e::StagePlayTest {
protected:
    FlyingKeysEndToEnd() : StagePlayTest("flying-keys-e2e", "flying/keys-flying.txt", 20) {}
};

/// The hero's throws; each of the first three starts well before the crate
/// it is for.
std::vector<HeroStep> throwsAtTheCrates(const std::vector<HeroStep>& hero)
{
    std::vector<HeroStep> throws;
    for (const HeroStep& step : hero)
        if (step.state == THROW_APPLE)
            throws.push_back(step);
    EXPECT_GE(throws.size(), (size_t)L::CRATES);
    for (int k = 0; k < L::CRATES && k < (int)throws.size(); ++k) {
        const float crateX = (float)(L::CRATE_X0 + k * L::CRATE_STEP);
        EXPECT_LT(throws[k].x, crateX - 2000) << "throw " << k;
        if (k > 0) {
            EXPECT_GT(throws[k].x, crateX - L::CRATE_STEP) << "throw " << k << " passed the crate before";
        }
    }
    return throws;
}

TEST_F(FlyingEndToEnd, TheFlyingHeroAimsAtEachCrateAndBreaksItWithAnApple)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero in the log: he flies from the start, throws three times and
    // flies on after each throw; each throw starts well before the crate
    // it is for, the flight always moving forwards along the route.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_EQ(FLY, hero.front().state);
    std::vector<HeroStep> throws;
    for (size_t i = 0; i < hero.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(hero[i].x, hero[i - 1].x) << "the flight stopped at x " << hero[i].x;
        }
        EXPECT_NEAR(0.0f, hero[i].z, 1.0f) << "off the route at x " << hero[i].x;
        if (hero[i].state == THROW_APPLE) {
            throws.push_back(hero[i]);
            ASSERT_LT(i + 1, hero.size());
            EXPECT_EQ(FLY, hero[i + 1].state);
        }
    }
    ASSERT_EQ((size_t)L::CRATES, throws.size());
    throwsAtTheCrates(hero);

    // The status save of the checkpoint: its route node; the hero's life
    // untouched; then the records of the stage's first actors in their
    // order: the hero's (32 bytes) and each crate's {intact, thrown}.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 8u * L::CRATES);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    EXPECT_EQ(100, e2e::intAt(status, 4));
    for (int k = 0; k < L::CRATES; ++k)
        EXPECT_EQ(0, e2e::intAt(status, 220 + 32 + 8 * k)) << "crate " << k << " is not broken";

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's chequer.
    std::vector<Picture> pictures;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 200, 480, 320, sand) > 20000)
            pictures.push_back(std::move(p));
    }));
    ASSERT_GT(pictures.size(), 30u);

    // Out of the HUD's corners: the scene between the top bar and the buttons.
    auto inScene = [](const Picture& p, bool (*test)(const Rgb&)) { return p.count(60, 100, 340, 250, test); };
    int firstCrate = -1, lastCrate = -1, marks = 0, apples = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (inScene(pictures[i], crate) > 30) {
            if (firstCrate < 0)
                firstCrate = (int)i;
            lastCrate = (int)i;
        }
        marks += inScene(pictures[i], aimMark) > 40 ? 1 : 0;
        apples += inScene(pictures[i], apple) > 10 ? 1 : 0;
    }
    EXPECT_EQ(0, firstCrate) << "a crate ahead from the start";
    EXPECT_GT(marks, 5) << "the aim's mark is never drawn over a crate";
    EXPECT_GT(apples, 2) << "no apple is ever seen in flight";
    // Past the last crate, all of them broken, none is left to be seen.
    EXPECT_LT(lastCrate, (int)pictures.size() - 10);
    EXPECT_EQ(0, inScene(pictures.back(), crate));
    EXPECT_EQ(0, inScene(pictures.back(), aimMark));
}

TEST_F(FlyingKeysEndToEnd, TheKeysAndAControllerThrowAndSteerTheFlyingHero)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // J breaks the three crates on the route as the touches do; every
    // crate is broken in the checkpoint's status save.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_EQ(FLY, hero.front().state);
    const std::vector<HeroStep> throws = throwsAtTheCrates(hero);
    ASSERT_EQ((size_t)L::CRATES + 2, throws.size()) << m_log;
    for (int k = 0; k < L::CRATES; ++k)
        EXPECT_NEAR(0.0f, throws[k].z, 1.0f) << "off the route before the tilt, throw " << k;
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 8u * L::CRATES);
    for (int k = 0; k < L::CRATES; ++k)
        EXPECT_EQ(0, e2e::intAt(status, 220 + 32 + 8 * k)) << "crate " << k << " is not broken";

    // The left arrow steered him far to the left of the route, where J
    // threw; the controller's stick far to its right, where B threw.
    EXPECT_LT(throws[L::CRATES].z, -1000.0f) << "the left arrow did not steer the hero";
    EXPECT_GT(throws[L::CRATES + 1].z, 1000.0f) << "the controller's stick did not steer the hero";
    EXPECT_GT(throws[L::CRATES + 1].x, throws[L::CRATES].x);
}

} // namespace flyingrun
