// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 7, the stage of the
// swinging, climbing and light-beam objects. There the hero swings across a
// gap on a swing point, climbs a rope over a ditch and turns a mirror of the
// light-beam puzzle until the beam reaches the hourglass, whose event bursts
// the light ball on the route. The log must show his swing, his climb, his
// hold of the mirror and the hourglass setting him free, and no hurt; the
// status save of the checkpoint must hold the puzzle and the burst ball; the
// screenshots must show every figure, the beams and the rope; and every
// file the game opened must be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SampleSwings.h"
#include "SwingStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace swingrun {

using e2e::HeroStep;
using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::SwingStageLayout;
using C = fixtures::SampleSwingColours;

/// The hero's states the script goes through.
enum { WAIT = 1, RUN = 3, JUMP = 6, DIE = 13, HURT = 15, SWING = 26, HOLD_MIRROR = 32, ROPE = 37 };

/// The figures' colours, as the screenshots are checked for them.
struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
};
const Drawn kFigures[] = {
    {"swing point's ring", C::RING}, {"light source", C::SOURCE}, {"mirror", C::MIRROR},
    {"hourglass", C::HOURGLASS},     {"light ball", C::LIGHT_BALL}, {"bird", C::BIRD},
    {"tree", C::TREE},               {"flower", C::FLOWER},
};
constexpr size_t kFigureCount = sizeof(kFigures) / sizeof(kFigures[0]);

/// The rope's lighter stripe (Actors/rope.tga, 170 125 70), as the stage's
/// light shades it.
bool ropeBrown(const Rgb& c) { return like(c, {152, 112, 58, 255}); }
/// The beams and the spots: near white, far brighter than anything else.
bool beamWhite(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 180; }

class SwingEndToEnd : public e2e::StagePlayTest {
protected:
    SwingEndToEnd() : StagePlayTest("swing-e2e", "swing/play-swing.txt", 10) {}
};

TEST_F(SwingEndToEnd, TheHeroSwingsAcrossAGapClimbsARopeAndSolvesTheTwoMirrorPuzzle)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE, false));

    // The hero in the log: he catches the swing point over the gap, lands
    // beyond it, catches the rope over the ditch, lands beyond that, holds
    // the mirror, is set free by the hourglass and ends past the checkpoint;
    // never hurt, never dead.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t swing = e2e::findStep(hero, 0, SWING);
    ASSERT_LT(swing, hero.size()) << m_log;
    EXPECT_GT(hero[swing].x, L::GAP_X0);
    EXPECT_LT(hero[swing].x, L::GAP_X1);
    const size_t offSwing = e2e::findStep(hero, swing, JUMP);
    ASSERT_LT(offSwing, hero.size());
    const size_t landed = e2e::findStep(hero, offSwing, RUN);
    ASSERT_LT(landed, hero.size());
    EXPECT_GT(hero[landed].x, L::GAP_X1) << "over the gap";
    EXPECT_NEAR(0.0f, hero[landed].y, 1.0f);
    const size_t rope = e2e::findStep(hero, landed, ROPE);
    ASSERT_LT(rope, hero.size()) << m_log;
    EXPECT_GT(hero[rope].x, L::DITCH_X0);
    EXPECT_LT(hero[rope].x, L::DITCH_X1);
    const size_t offRope = e2e::findStep(hero, rope, JUMP);
    ASSERT_LT(offRope, hero.size());
    EXPECT_GT(hero[offRope].x, hero[rope].x + 1500) << "climbed along it";
    const size_t across = e2e::findStep(hero, offRope, RUN);
    ASSERT_LT(across, hero.size());
    EXPECT_GT(hero[across].x, L::DITCH_X1) << "over the ditch";
    EXPECT_NEAR(0.0f, hero[across].y, 1.0f);
    const size_t mirror = e2e::findStep(hero, across, HOLD_MIRROR);
    ASSERT_LT(mirror, hero.size()) << m_log;
    EXPECT_NEAR(L::MIRROR_X, hero[mirror].x, 400.0f);
    const size_t freed = e2e::findStep(hero, mirror, WAIT);
    ASSERT_LT(freed, hero.size()) << "the hourglass never set the hero free";
    for (size_t i = mirror; i < freed; ++i)
        EXPECT_EQ(HOLD_MIRROR, hero[i].state) << "the hero let go of the mirror himself";
    EXPECT_GT(hero.back().x, L::CHECKPOINT_X);
    EXPECT_NEAR(0.0f, hero.back().y, 1.0f);
    for (const HeroStep& step : hero) {
        EXPECT_NE(HURT, step.state) << "at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The status save of the checkpoint: its route node; then the records
    // in the level's order: the hero's (32 bytes), mirror B's, mirror A's,
    // the source's and the hourglass's (36 bytes each: 20 zero bytes, the
    // facing given by the level, the switched-on byte, 3 zero bytes) and the
    // light ball's {property 0, burst}.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 416u);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    size_t at = 220 + 32;
    const int switchedOn[4] = {0, 0, 1, 0};
    for (int piece = 0; piece < 4; ++piece, at += 36) {
        SCOPED_TRACE(piece);
        for (size_t b = 0; b < 20; ++b)
            EXPECT_EQ(0, status[at + b]);
        EXPECT_EQ(switchedOn[piece], status[at + 32]);
        EXPECT_EQ(0, status[at + 33] | status[at + 34] | status[at + 35]);
    }
    const float bx = e2e::floatAt(status, 220 + 32 + 20), bz = e2e::floatAt(status, 220 + 32 + 28);
    EXPECT_NEAR(-std::cos(51.0f * 3.14159265f / 180), bx, 1e-3f) << "mirror B's facing as the level gives it";
    EXPECT_NEAR(-std::sin(51.0f * 3.14159265f / 180), bz, 1e-3f);
    EXPECT_EQ(1, e2e::intAt(status, at + 4)) << "the light ball burst";

    // The screenshots of the stage, in order: those after the level chooser.
    std::vector<Picture> pictures;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        pictures.push_back(std::move(p));
    }));
    ASSERT_GT(pictures.size(), 100u);
    // Every figure is drawn in some picture; so are the beams and spots and the rope.
    int most[kFigureCount] = {};
    int beams = 0, ropes = 0;
    for (const Picture& p : pictures) {
        for (size_t i = 0; i < kFigureCount; ++i)
            most[i] = std::max(most[i], p.count(0, 90, 480, 320, [&](const Rgb& c) { return like(c, kFigures[i].colour); }));
        beams = std::max(beams, p.count(0, 90, 480, 320, beamWhite));
        ropes = std::max(ropes, p.count(0, 0, 480, 320, ropeBrown));
    }
    for (size_t i = 0; i < kFigureCount; ++i)
        EXPECT_GE(most[i], 200) << "the " << kFigures[i].what << " is never drawn";
    EXPECT_GE(beams, 500) << "no picture shows a light beam";
    EXPECT_GE(ropes, 2000) << "no picture shows the rope";
}

} // namespace swingrun
