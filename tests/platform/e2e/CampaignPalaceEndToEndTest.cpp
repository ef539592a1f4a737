// Plays the built game headless with campaign/stage25.txt: from the title
// through the level chooser's stage grid (the developer mode switched on in
// the information menu) into stage 25, the palace that ends level 7. The
// hero punches the vase and the statue out of his way and jumps the
// statue's rubble, a floor switch slides the double door open, the
// chandelier falls beside him, he punches the stone slab in the second
// doorway to rubble, a second floor switch sinks the last door and the exit
// ends the level with its result. The log must show his punches, his jump
// and his way through all three doorways unhurt, then the result; the
// checkpoint's status save what lay broken, stood open and had fallen by
// then; the screenshots the slab filling the view before his punch and
// gone after it, and the great platform's tiles beside his way; and a kept
// image the chandelier on the floor before the slab.

#include "EndToEndSupport.h"
#include "PalaceStage.h"
#include "SamplePalace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace campaignpalace {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::PalaceStageLayout;
using C = fixtures::SamplePalaceColours;

/// The hero's states the run goes through.
enum { RUN = 3, HIT = 5, JUMP = 6, DIE = 13, HURT = 15 };
/// The states of the doors' and the chandelier's status records.
enum { DOOR_OPEN = 2, DOOR_SHUT = 4, CHANDELIER_LANDED = 2 };

/// The kept image's picture: the chandelier fallen on the floor on his
/// right, the slab in the doorway ahead.
const int kShot = 900;

bool slab(const Rgb& c) { return e2e::like(c, C::SLAB, 25); }
bool turntable(const Rgb& c) { return e2e::like(c, C::TURNTABLE, 25); }

class Palace : public e2e::StagePlayTest {
protected:
    Palace() : StagePlayTest("campaign-palace-e2e", "campaign/stage25.txt", 30) {}
};

TEST_F(Palace, TheHeroBreaksAndSwitchesHisWayThroughThePalaceIntoTheLevelsResult)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));
    const size_t here = m_log.find("stage/stage25/scene.bdae");
    ASSERT_NE(std::string::npos, here);

    // He punches the vase and the statue where they stop him, jumps the
    // statue's rubble and punches the slab in the second doorway, never hurt.
    // (The exit, past the last doorway, shows that door sunk: below.)
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t vase = e2e::findStep(hero, 0, HIT);
    ASSERT_LT(vase, hero.size()) << m_log;
    EXPECT_NEAR(L::VASE_X - 200, hero[vase].x, 100.0f);
    const size_t statue = e2e::findStep(hero, vase + 1, HIT);
    ASSERT_LT(statue, hero.size()) << m_log;
    EXPECT_NEAR(L::STATUE_X - 320, hero[statue].x, 100.0f);
    const size_t jump = e2e::findStep(hero, statue, JUMP);
    ASSERT_LT(jump, hero.size()) << m_log;
    EXPECT_LT(hero[jump].x, (float)L::STATUE_X);
    const size_t run = e2e::findStep(hero, jump, RUN);
    ASSERT_LT(run, hero.size()) << m_log;
    EXPECT_GT(hero[run].x, (float)L::STATUE_X) << "he did not get over the rubble";
    const size_t slabPunch = e2e::findStep(hero, run, HIT);
    ASSERT_LT(slabPunch, hero.size()) << m_log;
    EXPECT_NEAR(L::WALL_X[1] - 200, hero[slabPunch].x, 100.0f) << "the slab did not stop him in its doorway";
    for (const HeroStep& step : hero) {
        EXPECT_NE(HURT, step.state) << "at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The checkpoint's status save, taken as he passed it in the second
    // hall: its route node, his coins (the vase's two), then the records of
    // the stage's actors that keep one, in their order: the hero's (32
    // bytes); the vase's and the statue's {hit points, 0, position}, both
    // broken; the double door's {0, state, ...}, open; the chandelier's {0,
    // state, position}, landed on the floor beside the route; the last
    // door's, still shut.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 352u);
    EXPECT_EQ(3, e2e::intAt(status, 0)) << "the checkpoint is the route's fourth point";
    EXPECT_EQ(2, e2e::intAt(status, 8));
    size_t at = 220 + 32;
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the vase is not broken";
    EXPECT_EQ((float)L::VASE_X, e2e::floatAt(status, at + 8));
    at += 20;
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the statue is not broken";
    EXPECT_EQ((float)L::STATUE_X, e2e::floatAt(status, at + 8));
    at += 20;
    EXPECT_EQ(DOOR_OPEN, e2e::intAt(status, at + 4)) << "the double door";
    at += 20;
    EXPECT_EQ(CHANDELIER_LANDED, e2e::intAt(status, at + 4)) << "the chandelier";
    EXPECT_EQ((float)L::CHANDELIER_X, e2e::floatAt(status, at + 8));
    EXPECT_LT(e2e::floatAt(status, at + 12), 50.0f) << "the chandelier is not down";
    EXPECT_EQ((float)L::CHANDELIER_Z, e2e::floatAt(status, at + 16));
    at += 20;
    EXPECT_EQ(DOOR_SHUT, e2e::intAt(status, at + 4)) << "the last door";

    // The slab fills most of the view as he stands before it, and once his
    // punch has tumbled it little of it is left in the view. In the third
    // hall the tiles of the turning platform are in view on his left.
    std::vector<int> slabPixels;
    int tiles = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        slabPixels.push_back(p.count(0, 0, 480, 320, slab));
        tiles = std::max(tiles, p.count(0, 0, 240, 320, turntable));
    }));
    EXPECT_GT(tiles, 2000) << "the great platform's tiles never came into view";
    size_t most = 0;
    for (size_t i = 0; i < slabPixels.size(); ++i)
        if (slabPixels[i] > slabPixels[most])
            most = i;
    EXPECT_GT(slabPixels[most], 480 * 320 / 2);
    bool gone = false;
    for (size_t i = most + 1; i < slabPixels.size(); ++i)
        gone = gone || slabPixels[i] < 480 * 320 / 20;
    EXPECT_TRUE(gone) << "the slab still stands in the view";

    // The exit beyond the last door ends the level: its result opens after
    // the stage, which was the only one loaded.
    static_assert(L::EXIT_X - L::EXIT_DEPTH > L::WALL_X[2], "the exit lies past the last door");
    EXPECT_EQ(std::vector<int>{L::STAGE}, e2e::stagesLoaded(m_log));
    EXPECT_NE(std::string::npos, m_log.find("sprites/font_thorsk_result.tga", here)) << "no level result";

    expectGoldenShot(kShot, "campaign-stage25-" + std::to_string(kShot));
}

} // namespace campaignpalace
