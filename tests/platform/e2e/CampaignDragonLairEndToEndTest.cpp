// Plays the built game headless with campaign/stage31.txt: from the title
// through the level chooser's stage grid (the developer mode switched on in
// the information menu) into stage 31, the dragon's lair. The hero walks
// out into the dragon's fire and dies; the dragon fought him from the air,
// and restored from the checkpoint's status save it must come back in its
// second ground phase at its home, its fire put out, and fight on there,
// while he comes back where he started. The screenshots must show the
// shackles lying on the floor to his left.
//
// A second run, campaign/stage27.txt, starts stage 27 the same way: its
// start script sends the fire dragon flying across the route ahead of the
// waiting hero, and the screenshots must show it above the floor.

#include "DragonStage.h"
#include "EndToEndSupport.h"
#include "SlideStage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace campaigndragonlair {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using D = fixtures::DragonStageLayout;

/// The hero's states the script goes through.
enum { WAIT = 1, DIE = 13 };
/// The dragon's: waiting in the air and on the ground, idle on the ground;
/// its phases.
enum { GROUND_WAIT = 0, GROUND_IDLE = 11, FLY_WAIT = 15, PHASE_AIR = 0, PHASE_GROUND_2 = 2 };

/// A state change of the dragon in a verbose log: its state and phase,
/// where, and at which game frame.
struct DragonStep {
    int state, phase;
    float x, z;
    int frame;
};

std::vector<DragonStep> dragonSteps(const std::string& log)
{
    std::vector<DragonStep> out;
    const std::regex line("game frame ([0-9]+)|dragon state ([0-9]+) phase ([0-9]+) life -?[0-9]+ at (-?[0-9]+) "
                          "-?[0-9]+ (-?[0-9]+)");
    int frame = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched)
            frame = std::stoi(m[1]);
        else
            out.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stof(m[4]), std::stof(m[5]), frame});
    }
    return out;
}

/// The arena's floor chequers, as the screen shows them.
bool lairFloor(const Rgb& c) { return e2e::like(c, {90, 81, 66, 255}, 4) || e2e::like(c, {123, 101, 82, 255}, 4); }
bool shackles(const Rgb& c) { return e2e::like(c, fixtures::SHACKLES_COLOUR, 20); }
/// Above the stick and left of the buttons, below the HUD's top bar.
int shacklesSeen(const Picture& p) { return p.count(0, 100, 420, 185, shackles); }

class DragonLair : public e2e::StagePlayTest {
protected:
    DragonLair() : StagePlayTest("dragon-lair-e2e", "campaign/stage31.txt", 10) {}
};

TEST_F(DragonLair, TheDragonKillingTheHeroFromTheAirComesBackOnTheGround)
{
    ASSERT_NO_FATAL_FAILURE(playStage(D::LAIR_STAGE));

    // He walks out to the dragon's side and dies there; then he waits where
    // he started.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t death = e2e::findStep(hero, 0, DIE);
    ASSERT_LT(death + 1, hero.size()) << m_log;
    EXPECT_GT(hero[death].x, 2000.0f) << "he died behind the pillars";
    EXPECT_EQ(WAIT, hero[death + 1].state);
    EXPECT_NEAR(0.0f, hero[death + 1].x, 1.0f);
    EXPECT_NEAR((float)D::HERO_Z, hero[death + 1].z, 1.0f);

    // Until then the dragon fought from the air; restored after his death
    // it waits at its home in its second ground phase, goes idle with its
    // fire put out and fights on there.
    const std::vector<DragonStep> dragon = dragonSteps(m_log);
    size_t restored = 0;
    while (restored < dragon.size() && dragon[restored].frame <= hero[death].frame) {
        EXPECT_EQ(PHASE_AIR, dragon[restored].phase);
        ++restored;
    }
    ASSERT_GT(restored, 0u) << m_log;
    ASSERT_LT(restored + 2, dragon.size()) << m_log;
    const DragonStep& back = dragon[restored];
    EXPECT_EQ(GROUND_WAIT, back.state);
    EXPECT_EQ(PHASE_GROUND_2, back.phase);
    EXPECT_NEAR(0.0f, back.x, 1.0f);
    EXPECT_NEAR((float)D::DRAGON_Z, back.z, 1.0f);
    EXPECT_EQ(GROUND_IDLE, dragon[restored + 1].state);
    int fought = 0;
    for (size_t i = restored + 1; i < dragon.size(); ++i) {
        EXPECT_EQ(PHASE_GROUND_2, dragon[i].phase);
        fought += dragon[i].state != GROUND_WAIT && dragon[i].state != GROUND_IDLE ? 1 : 0;
    }
    EXPECT_GT(fought, 1) << "the dragon does not fight on";

    // The shackles on the floor to the left, from the start to the end.
    std::vector<Picture> pictures;
    eachShot([&](Picture&& p) {
        if (p.count(0, 200, 480, 320, lairFloor) > 5000)
            pictures.push_back(std::move(p));
    });
    ASSERT_GT(pictures.size(), 50u);
    EXPECT_GT(shacklesSeen(pictures.front()), 1000);
    EXPECT_GT(shacklesSeen(pictures.back()), 1000);
}

class FireDragonFlyPast : public e2e::StagePlayTest {
protected:
    FireDragonFlyPast() : StagePlayTest("fire-dragon-e2e", "campaign/stage27.txt", 10) {}
};

/// The slide stage's floor, bluish grey as the screen shows it.
bool slideFloor(const Rgb& c) { return c.b > 150 && c.b > c.r + 20; }
bool fireDragon(const Rgb& c) { return e2e::like(c, fixtures::SlideStageLayout::FIRE_DRAGON, 24); }

TEST_F(FireDragonFlyPast, TheStartScriptSendsTheFireDragonAcrossTheRoute)
{
    ASSERT_NO_FATAL_FAILURE(playStage(fixtures::SlideStageLayout::STAGE));

    // Above the horizon (the hero, orange too, stands below it): none when
    // the stage shows first, the flying dragon in later pictures.
    std::vector<int> seen;
    eachShot([&](Picture&& p) {
        if (p.count(0, 200, 480, 320, slideFloor) > 5000)
            seen.push_back(p.count(0, 0, 480, 165, fireDragon));
    });
    ASSERT_GT(seen.size(), 20u);
    EXPECT_EQ(0, seen.front());
    int flying = 0;
    for (int n : seen)
        flying += n > 300 ? 1 : 0;
    EXPECT_GE(flying, 2) << "the fire dragon is not seen flying";
}

} // namespace campaigndragonlair
