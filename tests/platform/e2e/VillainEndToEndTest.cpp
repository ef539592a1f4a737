// Plays the built game headless with the input script kept beside this test
// (in villain/): from the title through the level chooser's stage grid (the
// developer mode switched on in the information menu) into stage 14, the
// villain's arena, where the goose rider runs his first attack cycle at the
// hero: his magic witch over his casting point with her black ball, then
// his egg volleys, twice over, and the witch once more; then he summons a
// witch on the ground and one on a broom and watches them fight, throwing
// his feathers.
//
// The log must show his start, the seven steps of the cycle in order, him
// circling his first way point at his cruising height throughout, and his
// summon 10 s after the cycle's last step; the screenshots must show him,
// his eggs in flight, the black ball, his magic witch, the summoned witches
// and his feathers. Every file the game opened must be in the bundle.

#include "EndToEndSupport.h"
#include "VillainStage.h"
#include "WitchesStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace villainrun {

using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::VillainStageLayout;
using C = fixtures::SampleVillainColours;

constexpr int kShotEvery = 10;

/// A line of the rider's in a verbose log: a state change or an attack
/// step, his phase, where he was, and at which game frame.
struct VillainStep {
    bool attack;
    int value, phase;
    float x, y, z;
    int frame;
};

std::vector<VillainStep> villainSteps(const std::string& log)
{
    std::vector<VillainStep> steps;
    const std::regex line("game frame ([0-9]+)|villain (state|attack) ([0-9]+) phase ([0-9]+)(?: life -?[0-9]+)? at "
                          "(-?[0-9]+) (-?[0-9]+) (-?[0-9]+)");
    int frame = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched)
            frame = std::stoi(m[1]);
        else
            steps.push_back({m[2] == "attack", std::stoi(m[3]), std::stoi(m[4]), std::stof(m[5]), std::stof(m[6]),
                             std::stof(m[7]), frame});
    }
    return steps;
}

bool rider(const Rgb& c) { return like(c, C::RIDER, 20); }
bool goose(const Rgb& c) { return like(c, C::GOOSE, 12); }
bool egg(const Rgb& c) { return like(c, C::EGG, 20); }
bool blackBall(const Rgb& c) { return like(c, C::BLACK_BALL, 14); }
bool witch(const Rgb& c) { return like(c, fixtures::SampleWitchesColours::WITCH, 20); }
bool groundWitch(const Rgb& c) { return like(c, C::GROUND_WITCH, 20); }
/// Lying flat, the feathers show darker than their colour.
bool feather(const Rgb& c) { return like(c, C::FEATHER, 32); }
/// The arena's floor chequer, as the screen shows it.
bool arenaFloor(const Rgb& c) { return like(c, {120, 150, 110, 255}, 12) || like(c, {135, 165, 125, 255}, 12); }

class VillainFight : public e2e::StagePlayTest {
protected:
    VillainFight() : StagePlayTest("villain-e2e", "villain/villain-fight.txt", kShotEvery) {}
};

TEST_F(VillainFight, TheGooseRiderCirclesHisWayPointThrowingEggsAndCallingHisWitch)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // No level script drives him in this part of the fight.
    EXPECT_EQ(std::string::npos, m_log.find("villain command")) << m_log;
    const std::vector<VillainStep> steps = villainSteps(m_log);
    ASSERT_EQ(11u, steps.size()) << m_log;
    EXPECT_FALSE(steps[0].attack);
    EXPECT_EQ(0, steps[0].value) << "he starts";
    EXPECT_FALSE(steps[1].attack);
    EXPECT_EQ(1, steps[1].value) << "and attacks";
    // The cycle's seven steps in order, all of phase 0, at his height and
    // round his first way point (he circles it 300 from its centre).
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const VillainStep& s = steps[2 + (size_t)i];
        EXPECT_TRUE(s.attack);
        EXPECT_EQ(i, s.value);
        EXPECT_EQ(0, s.phase);
        EXPECT_NEAR((float)L::BOSS_Y, s.y, 1.0f);
        const float r = std::hypot(s.x - (float)L::ARENA[0][0], s.z - (float)L::ARENA[0][1]);
        EXPECT_NEAR(300.0f, r, 20.0f);
    }
    // Magic, eggs, pickable eggs, magic, ...: 5 s, 2 s and 1 s apart at the
    // game's frame time (about 36 ms); the magic waits on while the last
    // black ball still rolls (it swells, rolls and shrinks away within 12 s).
    const int gaps[6] = {5000, 2000, 1000, 5000, 2000, 1000};
    for (int i = 0; i < 6; ++i) {
        const int frames = steps[3 + (size_t)i].frame - steps[2 + (size_t)i].frame;
        if (steps[3 + (size_t)i].value % 3 == 0) {
            EXPECT_GE(frames, gaps[i] / 36.0 * 0.85) << i;
            EXPECT_LE(frames, (gaps[i] + 12000) / 36.0) << i;
        } else {
            EXPECT_NEAR(gaps[i] / 36.0, frames, gaps[i] / 36.0 * 0.15 + 2) << i;
        }
    }

    // The summon: 10 s after the last step, then 4 s on, the watching.
    EXPECT_FALSE(steps[9].attack);
    EXPECT_EQ(2, steps[9].value);
    EXPECT_NEAR(10000 / 36.0, steps[9].frame - steps[8].frame, 10000 / 36.0 * 0.15);
    EXPECT_FALSE(steps[10].attack);
    EXPECT_EQ(3, steps[10].value);
    EXPECT_NEAR(4000 / 36.0, steps[10].frame - steps[9].frame, 4000 / 36.0 * 0.15);

    // The screenshots of the arena: he is always there; his eggs fly, his
    // witch comes down and her black ball lies on the floor in some; the
    // summoned witches and his feathers at the end.
    std::vector<Picture> pictures;
    eachShot([&](Picture&& p) {
        if (p.count(0, 200, 480, 320, arenaFloor) > 5000)
            pictures.push_back(std::move(p));
    });
    ASSERT_GT(pictures.size(), 50u);
    int seen = 0, eggs = 0, balls = 0, witches = 0, groundWitches = 0, feathers = 0;
    for (const Picture& p : pictures) {
        seen += p.count(60, 0, 420, 250, rider) > 80 && p.count(60, 0, 420, 250, goose) > 80 ? 1 : 0;
        groundWitches += p.count(60, 60, 420, 250, groundWitch) > 300 ? 1 : 0;
        feathers += p.count(60, 60, 480, 320, feather) > 50 ? 1 : 0;
        eggs += p.count(60, 60, 480, 320, egg) > 200 ? 1 : 0;
        balls += p.count(60, 80, 480, 260, blackBall) > 40 ? 1 : 0;
        witches += p.count(60, 0, 480, 250, witch) > 200 ? 1 : 0;
    }
    EXPECT_GT(seen, (int)pictures.size() * 9 / 10);
    EXPECT_GT(eggs, 3);
    EXPECT_GT(balls, 3);
    EXPECT_GT(witches, 1);
    EXPECT_GT(groundWitches, 3);
    EXPECT_GT(feathers, 1);
}

} // namespace villainrun
