// Plays the built game headless with the input script kept beside this test
// (in villain/): from the title through the level chooser's stage grid (the
// developer mode switched on in the information menu) into stage 28, the
// villain's arena, where the goose rider runs his first attack cycle at the
// hero: his magic witch over his casting point with her black ball, which
// rolls after the hero and stops against the block before him, then his egg
// volleys, twice over. The hero picks up the egg of each second volley that
// lands at his feet and throws it back at him; the second one beats him: he
// falls to the ground, his end script takes him off the level and the
// game's credits open.
//
// The log must show his start, the cycle's steps in order round his first
// way point at his cruising height, each thrown-back egg hurting him by
// 100, his death, his end event and its command, and nothing of him after
// he is removed; the screenshots must show him, his eggs, the black ball and
// his magic witch during the fight, his scenery along the far wall, and the
// credits at the end. Every file
// the game opened must be in the bundle.
//
// A second run (villain/villain-defeat.txt), on the hard difficulty, leaves
// the hero standing in the rider's volleys without throwing an egg back:
// their hits kill him, and he must come back at the checkpoint the stage
// saved as it started, with full life, while the rider fights on unhurt.

#include "EndToEndSupport.h"
#include "SettingsSaveBuilder.h"
#include "VillainStage.h"
#include "WitchesStage.h"

#include <gtest/gtest.h>

#include <algorithm>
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
bool fire(const Rgb& c) { return like(c, C::FIRE, 30); }
bool flower(const Rgb& c) { return like(c, C::FLOWER, 30); }
/// The credits' green prompt to tap.
bool tapPrompt(const Rgb& c) { return like(c, {90, 203, 82, 255}, 16); }
/// The floor chequer dimmed behind the credits.
bool dimFloor(const Rgb& c) { return like(c, {41, 52, 41, 255}, 6) || like(c, {41, 48, 33, 255}, 6); }
/// The arena's floor chequer, as the screen shows it.
bool arenaFloor(const Rgb& c) { return like(c, {120, 150, 110, 255}, 12) || like(c, {135, 165, 125, 255}, 12); }

bool arenaShown(const Picture& p) { return p.count(0, 200, 480, 320, arenaFloor) > 5000; }
/// The credits: the stage dimmed behind them.
bool creditsShown(const Picture& p) { return !arenaShown(p) && p.count(0, 170, 480, 320, dimFloor) > 3000; }

class VillainFight : public e2e::StagePlayTest {
protected:
    VillainFight() : StagePlayTest("villain-e2e", "villain/villain-fight.txt", kShotEvery) {}
};

TEST_F(VillainFight, TwoEggsThrownBackBeatTheGooseRiderAndTheCreditsFollow)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    const std::vector<VillainStep> steps = villainSteps(m_log);
    ASSERT_GE(steps.size(), 2u) << m_log;
    EXPECT_FALSE(steps[0].attack);
    EXPECT_EQ(0, steps[0].value) << "he starts";
    EXPECT_FALSE(steps[1].attack);
    EXPECT_EQ(1, steps[1].value) << "and attacks";

    // What followed: his attack steps, all of phase 0, at his height round
    // his first way point (he circles it 300 from its centre), his hurts
    // and his death.
    std::vector<int> attacks;
    std::vector<VillainStep> hurts;
    size_t died = steps.size(), removed = steps.size();
    for (size_t i = 2; i < steps.size(); ++i) {
        const VillainStep& s = steps[i];
        EXPECT_EQ(0, s.phase) << i;
        if (s.attack) {
            attacks.push_back(s.value);
            EXPECT_NEAR((float)L::BOSS_Y, s.y, 1.0f) << i;
            EXPECT_NEAR(300.0f, std::hypot(s.x - (float)L::ARENA[0][0], s.z - (float)L::ARENA[0][1]), 20.0f) << i;
        } else if (s.value == 8) {
            hurts.push_back(s);
        } else if (s.value == 9 && died == steps.size()) {
            died = i;
        } else if (s.value == 10) {
            removed = i;
        }
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), attacks) << "the cycle up to his death";
    ASSERT_EQ(1u, hurts.size()) << m_log;
    ASSERT_LT(died, steps.size()) << m_log;
    ASSERT_LT(removed, steps.size()) << m_log;
    // Each egg takes 100 of his 200: the first hurts him, the second kills him.
    EXPECT_NE(std::string::npos, m_log.find("villain state 8 phase 0 life 100 ")) << m_log;
    EXPECT_NE(std::string::npos, m_log.find("villain state 9 phase 0 life 0 ")) << m_log;
    EXPECT_GT(steps[died].frame, hurts[0].frame);
    // Landed dead, his end event runs his script: he leaves; no second
    // death follows his removal.
    EXPECT_EQ(removed + 1, steps.size()) << m_log;
    EXPECT_EQ(0.0f, steps[removed].y) << "on the ground";
    const size_t event = m_log.find("villain event 1");
    ASSERT_NE(std::string::npos, event) << m_log;
    EXPECT_LT(event, m_log.find("villain command 1")) << m_log;
    // The hero picked up an egg and threw it, twice.
    int picks = 0, throws = 0;
    for (size_t at = 0; (at = m_log.find("hero state 23 ", at)) != std::string::npos; ++at)
        ++picks;
    for (size_t at = 0; (at = m_log.find("hero state 25 ", at)) != std::string::npos; ++at)
        ++throws;
    EXPECT_EQ(2, picks) << m_log;
    EXPECT_EQ(2, throws) << m_log;
    // The block stopped the black balls: they never knocked him away.
    EXPECT_EQ(std::string::npos, m_log.find("hero state 43 ")) << m_log;

    // The screenshots of the arena: he is always there; his eggs fly, his
    // witch comes down and her black ball lies on the floor in some.
    std::vector<Picture> pictures;
    int credits = 0, prompts = 0;
    bool last = false;
    eachShot([&](Picture&& p) {
        const bool arena = arenaShown(p);
        // The credits, their prompt to tap blinking in green at the foot of
        // the screen.
        const bool dimmed = creditsShown(p);
        last = dimmed;
        credits += dimmed ? 1 : 0;
        prompts += dimmed && p.count(160, 255, 320, 295, tapPrompt) > 100 ? 1 : 0;
        if (arena)
            pictures.push_back(std::move(p));
    });
    EXPECT_TRUE(last) << "the run ends in the credits";
    EXPECT_GT(credits, 10);
    EXPECT_GT(prompts, 3);
    ASSERT_GT(pictures.size(), 50u);
    int seen = 0, eggs = 0, balls = 0, witches = 0, scenery = 0;
    for (const Picture& p : pictures) {
        scenery += p.count(0, 0, 480, 200, fire) > 40 && p.count(0, 0, 480, 200, flower) > 40 ? 1 : 0;
        seen += p.count(60, 0, 420, 250, rider) > 80 && p.count(60, 0, 420, 250, goose) > 80 ? 1 : 0;
        eggs += p.count(60, 60, 480, 320, egg) > 200 ? 1 : 0;
        balls += p.count(60, 80, 480, 260, blackBall) > 40 ? 1 : 0;
        witches += p.count(60, 0, 480, 250, witch) > 200 ? 1 : 0;
    }
    EXPECT_GT(seen, (int)pictures.size() * 8 / 10);
    EXPECT_GT(eggs, 3);
    EXPECT_GT(balls, 3);
    EXPECT_GT(witches, 1);
    EXPECT_GT(scenery, (int)pictures.size() / 2) << "his fire bowl and flower along the far wall";
}

class VillainDefeat : public e2e::StagePlayTest {
protected:
    VillainDefeat() : StagePlayTest("villain-defeat-e2e", "villain/villain-defeat.txt", kShotEvery) {}
};

TEST_F(VillainDefeat, HisVolleysKillTheHeroWhoComesBackAtTheCheckpointWithFullLife)
{
    enum { HERO_WAIT = 1, HERO_DIE = 13, HERO_HURT = 15 };
    // A first start's settings but for the hard difficulty, which doubles
    // every hit on the hero.
    seedSettings(fixtures::SettingsSaveBuilder().firstRunDefaults().difficulty(2).bytes());
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    const std::vector<e2e::HeroStep> hero = e2e::heroSteps(m_log);
    const size_t death = e2e::findStep(hero, 0, HERO_DIE);
    ASSERT_LT(death + 1, hero.size()) << m_log;
    int hurt = 0;
    for (size_t i = 0; i < death; ++i)
        hurt += hero[i].state == HERO_HURT ? 1 : 0;
    EXPECT_EQ(4, hurt) << "20 of his 100 a hit: the fifth kills him";
    EXPECT_NEAR((float)L::HERO_Z, hero[death].z, 50.0f) << "where he stood";
    // Back at the stage's start, standing, with no death after it.
    const e2e::HeroStep& back = hero[death + 1];
    EXPECT_EQ(HERO_WAIT, back.state);
    EXPECT_NEAR(0.0f, back.x, 1.0f);
    EXPECT_NEAR((float)L::HERO_Z, back.z, 1.0f);
    EXPECT_GT(back.frame, hero[death].frame);
    EXPECT_EQ(hero.size(), e2e::findStep(hero, death + 1, HERO_DIE));

    // He came back at the checkpoint the stage saved as it started: its
    // node, full life, stage 28.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 28u);
    EXPECT_EQ(0, e2e::intAt(status, 0));
    EXPECT_EQ(100, e2e::intAt(status, 4));
    EXPECT_EQ(L::STAGE, e2e::intAt(status, 24));

    // The rider was never hurt: the fight is still in his first phase.
    const std::vector<VillainStep> steps = villainSteps(m_log);
    ASSERT_FALSE(steps.empty()) << m_log;
    for (const VillainStep& s : steps) {
        EXPECT_EQ(0, s.phase);
        EXPECT_TRUE(s.attack || (s.value != 8 && s.value != 9)) << "hurt or beaten";
    }

    // The HUD: full hearts in the fight's first picture, fewer in the last
    // before his death, full again at the end (the pictures are numbered by
    // game frame).
    int first = -1, beforeDeath = -1, last = -1, frame = 0;
    eachShot([&](Picture&& p) {
        frame += kShotEvery;
        if (p.count(0, 200, 480, 320, arenaFloor) < 5000)
            return;
        last = e2e::hudHearts(p);
        if (first < 0)
            first = last;
        if (frame < hero[death].frame)
            beforeDeath = last;
    });
    EXPECT_GT(first, 100) << "no hearts at the start";
    EXPECT_LT(beforeDeath, first / 2) << "his life nearly gone";
    EXPECT_GE(last, first * 9 / 10) << "full life again";
    e2e::expectMadeInPlay(m_log, "villain-defeat");
}

/// The summoned witches' lines of a verbose log: actor type and state.
std::vector<std::pair<int, int>> summonSteps(const std::string& log)
{
    std::vector<std::pair<int, int>> steps;
    const std::regex line("summoned witch ([0-9]+) state ([0-9]+) at");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        steps.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    return steps;
}

class VillainPhases : public e2e::StagePlayTest {
protected:
    VillainPhases() : StagePlayTest("villain-phases-e2e", "villain/villain-phases.txt", kShotEvery) {}
};

TEST_F(VillainPhases, HisSummonsFallHisChainsHoldHimAndAnEggOfHisLastPhaseBeatsHim)
{
    enum { BROOM_WITCH = 103, GROUND_WITCH = 66, CHAIN_WITCH = 104 };
    enum { BROOM_HURT = 8, BROOM_DYING = 9, GROUND_DIE = 13, CHAIN_HURT = 10, CHAIN_DYING = 11 };
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));
    e2e::expectMadeInPlay(m_log, "villain-phases");

    // His states in order: the first phase's attack, hurt by the one egg
    // thrown back; three summons each watched until its witches fall, the
    // last ending in his chains; the second phase's attack and its three
    // summons, again ending in his chains; the last phase's big light and
    // attack, and his death in it.
    std::vector<std::pair<int, int>> states;
    for (const VillainStep& s : villainSteps(m_log))
        if (!s.attack)
            states.push_back({s.value, s.phase});
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {1, 0}, {8, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {3, 0}, {2, 0}, {3, 0}, {7, 0}, {3, 0}, {1, 1},
        {2, 1}, {3, 1}, {2, 1}, {3, 1}, {2, 1}, {3, 1}, {7, 1}, {3, 1}, {5, 2}, {1, 2}, {9, 2}, {10, 2}};
    EXPECT_EQ(expected, states) << m_log;
    // Each time his chains held him, his quick-time script ran: back to
    // the places saved, then 50 off in the first phase and 30 in the second;
    // the last phase's first big light ran its script, his ring.
    const size_t locked = m_log.find("villain event 0\n");
    ASSERT_NE(std::string::npos, locked) << m_log;
    EXPECT_NE(std::string::npos, m_log.find("villain command 0\n", locked));
    EXPECT_LT(m_log.find("villain command 4\n", locked), m_log.find("villain state 3 phase 0 life 50 ", locked));
    const size_t lockedLater = m_log.find("villain event 3\n");
    ASSERT_NE(std::string::npos, lockedLater) << m_log;
    EXPECT_LT(m_log.find("villain command 5\n", lockedLater),
              m_log.find("villain state 3 phase 1 life 20 ", lockedLater));
    const size_t bigLight = m_log.find("villain event 2\n");
    ASSERT_NE(std::string::npos, bigLight) << m_log;
    EXPECT_LT(m_log.find("villain state 5 phase 2 "), bigLight);
    EXPECT_NE(std::string::npos, m_log.find("villain command 2\n", bigLight));
    // His big light brought him down to the floor.
    for (const VillainStep& s : villainSteps(m_log))
        if (!s.attack && s.value == 1 && s.phase == 2) {
            EXPECT_LT(s.y, 100.0f) << "landed";
        }
    EXPECT_NE(std::string::npos, m_log.find("villain state 9 phase 2 ")) << m_log;
    const size_t event = m_log.find("villain event 1\n");
    ASSERT_NE(std::string::npos, event) << m_log;
    EXPECT_LT(event, m_log.find("villain command 1\n", event)) << m_log;

    // Each summon's witches: a broom witch and a ground witch twice, then
    // the chain witch; in the second phase a broom witch and two ground
    // witches twice, then the chain witch. The hero beats every one.
    int brooms = 0, grounds = 0, chains = 0;
    for (const auto& [type, state] : summonSteps(m_log)) {
        brooms += type == BROOM_WITCH && state == 0 ? 1 : 0;
        grounds += type == GROUND_WITCH && state == GROUND_DIE ? 1 : 0;
        chains += type == CHAIN_WITCH && state == 0 ? 1 : 0;
    }
    EXPECT_EQ(4, brooms);
    EXPECT_EQ(6, grounds) << "every ground witch falls";
    EXPECT_EQ(2, chains);
    const std::vector<std::pair<int, int>> steps = summonSteps(m_log);
    const auto count = [&](int type, int state) {
        return std::count(steps.begin(), steps.end(), std::make_pair(type, state));
    };
    EXPECT_EQ(4, count(BROOM_WITCH, BROOM_DYING));
    EXPECT_GE(count(BROOM_WITCH, BROOM_HURT), 4);
    EXPECT_EQ(2, count(CHAIN_WITCH, CHAIN_HURT));
    EXPECT_EQ(2, count(CHAIN_WITCH, CHAIN_DYING));

    // Each chain witch leaves her shackles as she falls; the hero picks
    // them up and throws them, and they hold him before his next phase.
    size_t from = 0;
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        const size_t shackles = m_log.find("actor type 213 made", from);
        ASSERT_NE(std::string::npos, shackles) << m_log;
        const size_t pick = m_log.find("hero state 23 ", shackles), thrown = m_log.find("hero state 25 ", pick);
        const size_t held = m_log.find("villain state 7 phase " + std::to_string(phase) + " ", shackles);
        const size_t next = m_log.find("villain state 1 phase " + std::to_string(phase + 1) + " ");
        const size_t big = m_log.find("villain state 5 phase 2 ");
        EXPECT_LT(pick, thrown);
        EXPECT_LT(thrown, held);
        EXPECT_LT(held, phase == 0 ? next : big);
        from = held;
    }
    // His lightning struck the hero; his black hole came in the last phase
    // before the egg the hero threw beat him.
    EXPECT_NE(std::string::npos, m_log.find("hero hit by actor type 10001,")) << m_log;
    const size_t hole = m_log.find("actor type 10004 made");
    ASSERT_NE(std::string::npos, hole) << m_log;
    EXPECT_LT(m_log.find("villain state 5 phase 2 "), hole);
    const size_t egg = m_log.find("hero state 25 ", hole);
    EXPECT_LT(egg, m_log.find("villain state 9 phase 2 ")) << m_log;
    EXPECT_EQ(std::string::npos, m_log.find("hero state 13 ")) << "the hero never fell";

    // He fights to the end: the arena all along, the credits at the end.
    int arena = 0;
    bool last = false;
    eachShot([&](Picture&& p) {
        arena += arenaShown(p) ? 1 : 0;
        last = creditsShown(p);
    });
    EXPECT_GT(arena, 400);
    EXPECT_TRUE(last) << "the run ends in the credits";
}

} // namespace villainrun
