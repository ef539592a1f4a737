// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 10, the stage of the
// component-driven enemies. The hero runs past the cook, which charges and
// strikes him once and is beaten by its own blow, past the pig and its
// fire, the wolf and its whirlwind, the porcupine, the statue soldier and
// the porter; stops by the skeleton defender, whose bash burns him; meets
// the rogue on the route; and runs on past the swordsman, the mage and the
// lightning witch to the checkpoint. The log must show the cook's blow and
// the bash without a death; the status save of the checkpoint must hold the
// cook beaten and every other enemy alive in the stage; the screenshots must
// show the enemies' figures, the skeletons and the fire; and every file the
// game opened must be in the bundle.

#include "ComponentStage.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "SampleComponentEnemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace componentrun {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::ComponentStageLayout;

constexpr int kShotEvery = 15;

/// The hero's states the run goes through.
enum { DIE = 13, HURT = 15, HURT_HIP = 41 };

/// The floor's grey-blue chequer.
bool floorTile(const Rgb& c) { return c.r > 120 && c.r < 230 && c.g > c.r && c.b > c.g && c.b < c.r + 60; }
/// The figures as the screen shows them, lit: the pig's pink, the porter's
/// green, the porcupine's brown, the witch's dark blue, the skeletons'
/// additive white and the fire's orange.
bool pig(const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b > 130 && c.b < 210 && c.r > c.g + 40; }
bool porter(const Rgb& c) { return c.g > c.r + 25 && c.g > c.b + 40 && c.g < 170 && c.r < 110; }
bool porcupine(const Rgb& c) { return c.r > c.g + 25 && c.g > c.b + 20 && c.r < 170 && c.b < 80; }
bool witch(const Rgb& c) { return c.b > c.r + 70 && c.b > c.g + 70 && c.r < 80; }
bool bone(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 225; }
bool fire(const Rgb& c) { return c.r > 230 && c.g > 100 && c.g < 200 && c.b < 90; }

class ComponentEndToEnd : public e2e::StagePlayTest {
protected:
    ComponentEndToEnd() : StagePlayTest("component-e2e", "component/play-component.txt", kShotEvery) {}
};

TEST_F(ComponentEndToEnd, TheHeroGetsThroughTheStageOfTheComponentDrivenEnemies)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero in the log: the cook's blow by the cook, the bash's burn by
    // the defender, no death, and on to the far end.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    const L::Placed& cook = L::ENEMIES[0];
    const L::Placed& defender = L::ENEMIES[6];
    bool cookBlow = false, bashBurn = false;
    for (const HeroStep& s : hero) {
        EXPECT_NE(DIE, s.state) << "he died at x " << s.x;
        cookBlow |= s.state == HURT && std::fabs(s.x - (float)cook.x) < 600.0f;
        bashBurn |= s.state == HURT_HIP && std::fabs(s.x - (float)defender.x) < 1000.0f;
    }
    EXPECT_TRUE(cookBlow) << "the cook's charge never struck him";
    EXPECT_TRUE(bashBurn) << "the defender's bash never burnt him";
    EXPECT_GT(hero.back().x, (float)L::CHECKPOINT_X);

    // The status save of the checkpoint: its route node, then the records of
    // the hero (32 bytes) and of each enemy in order: 20 bytes {life, 0,
    // position}, the porter's 24 {0, position, its two way points}, the
    // statue's none.
    const std::vector<uint8_t> status = statusSave();
    size_t expected = 220 + 32;
    for (const L::Placed& e : L::ENEMIES)
        expected += e.type == 119 ? 0 : e.type == 134 ? 24 : 20;
    ASSERT_GE(status.size(), expected);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    size_t at = 220 + 32;
    for (const L::Placed& e : L::ENEMIES) {
        SCOPED_TRACE(e.type);
        if (e.type == 119)
            continue;
        const size_t point = e.type == 134 ? at + 4 : at + 8;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(std::isfinite(e2e::floatAt(status, point + 4 * (size_t)axis)));
        const float x = e2e::floatAt(status, point), z = e2e::floatAt(status, point + 8);
        if (e.type == 120) {
            EXPECT_EQ(0, e2e::intAt(status, at)) << "the cook beaten by its own blow";
        } else if (e.type != 134) {
            EXPECT_GT(e2e::intAt(status, at), 0) << "alive";
            EXPECT_LT(std::fabs(x - (float)e.x), 3500.0f);
            EXPECT_LE(std::fabs(z), (float)L::FLOOR_Z) << "inside the walls";
        }
        at += e.type == 134 ? 24 : 20;
    }

    // The screenshots of the stage: those whose lower half is mostly the
    // floor's chequer; each figure is seen in some of them.
    int pictures = 0, pigs = 0, porters = 0, porcupines = 0, witches = 0, skeletons = 0, fires = 0;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 160, 480, 320, floorTile) < 40000)
            return;
        ++pictures;
        // The scene between the HUD's top row and its buttons.
        pigs += p.count(60, 40, 400, 260, pig) > 100 ? 1 : 0;
        porters += p.count(60, 40, 400, 260, porter) > 80 ? 1 : 0;
        porcupines += p.count(60, 40, 400, 260, porcupine) > 300 ? 1 : 0;
        witches += p.count(60, 40, 400, 260, witch) > 200 ? 1 : 0;
        skeletons += p.count(60, 40, 400, 260, bone) > 2000 ? 1 : 0;
        fires += p.count(60, 40, 370, 260, fire) > 100 ? 1 : 0; // clear of the coin counter
    }));
    EXPECT_GT(pictures, 20);
    EXPECT_GT(pigs, 0) << "the pig is never seen";
    EXPECT_GT(porters, 0) << "the porter is never seen";
    EXPECT_GT(porcupines, 0) << "the porcupine is never seen";
    EXPECT_GT(witches, 2) << "the witch is never seen";
    EXPECT_GT(skeletons, 5) << "the skeletons are never seen";
    EXPECT_GT(fires, 1) << "no fire is ever seen";
    e2e::expectMadeInPlay(m_log, "component");
}

} // namespace componentrun
