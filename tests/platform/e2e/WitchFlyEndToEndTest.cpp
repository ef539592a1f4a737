// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 13, the flying witch
// bosses' stage. The stage's start sets the three witch bosses off ahead of
// the hero; he flies along the route throwing apples at the nearest witch
// ahead. The log must show each boss's fight to its end: the lava caster
// and the bolt caster casting, the net striker never casting, and each of
// them beaten by an apple, flung away, landed on the floor and removed,
// every finished cast a whole volley of lava balls or fire bolts; then the
// flying witch waking, casting and beaten out of the sky. The checkpoint
// past the fights must hold the hero unhurt and the flying witch beaten
// where she fell out of sight; the screenshots must show the bosses and
// their fire bolts and no boss left at the end; and every file the game
// opened must be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "WitchFlyStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace witchflyrun {

using e2e::HeroStep;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::WitchFlyStageLayout;
using C = fixtures::WitchFlyColours;

/// The hero's states in the flying stage.
enum { FLY = 35, THROW_APPLE = 44 };
/// The witch boss's ranks and states.
enum { LAVA_CASTER = 0, STRIKER = 1, BOLT_CASTER = 2 };
enum { WAIT = 0, FLY_TO_START = 1, RISE_AWAY = 2, PATROL = 3, CAST = 4, HURT = 5, DYING = 6, REMOVED = 7 };
/// The flying witch's states.
enum { W_WAIT = 0, W_CAST = 1, W_FALL = 4, W_REMOVED = 6 };

/// One state change of a witch in the log.
struct WitchStep {
    int state, life;
    float x, y, z;
};

/// The witch bosses' steps by rank (one boss of each rank in the stage),
/// and the flying witch's steps.
struct WitchLog {
    std::map<int, std::vector<WitchStep>> bosses;
    std::vector<WitchStep> flying;
};

WitchLog witchLog(const std::string& log)
{
    WitchLog w;
    const std::regex line("witch boss rank ([0-9]) state ([0-9]+) life (-?[0-9]+) at (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)|"
                          "flying witch state ([0-9]+) life (-?[0-9]+) at (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        const int first = m[1].matched ? 2 : 7;
        const WitchStep s{std::stoi(m[first]), std::stoi(m[first + 1]), std::stof(m[first + 2]),
                          std::stof(m[first + 3]), std::stof(m[first + 4])};
        if (m[1].matched)
            w.bosses[std::stoi(m[1])].push_back(s);
        else
            w.flying.push_back(s);
    }
    return w;
}

std::vector<int> statesOf(const std::vector<WitchStep>& steps)
{
    std::vector<int> states;
    for (const WitchStep& s : steps)
        states.push_back(s.state);
    return states;
}

bool has(const std::vector<int>& states, int state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

/// The casts a boss finished (a cast followed by her patrol, not cut short
/// by a hit): each of them let a volley go.
int finishedCasts(const std::vector<int>& states)
{
    int n = 0;
    for (size_t i = 1; i < states.size(); ++i)
        n += states[i - 1] == CAST && states[i] == PATROL ? 1 : 0;
    return n;
}

/// The boss's crimson robe, lit.
bool boss(const Rgb& c) { return c.r > 140 && c.g < 70 && c.b > 50 && c.b < 140 && c.r > c.b + 60; }
/// The fire bolt's yellow, drawn as it is (the lava balls are drawn
/// additively, pale over the sky, and are counted in the log instead).
bool fire(const Rgb& c) { return e2e::like(c, C::FIRE, 25); }

/// How many times the log shows the model loaded: once for every actor
/// that loads it.
int loads(const std::string& log, const std::string& model)
{
    int n = 0;
    for (size_t at = log.find(model); at != std::string::npos; at = log.find(model, at + 1))
        ++n;
    return n;
}

class WitchFlyEndToEnd : public e2e::StagePlayTest {
protected:
    WitchFlyEndToEnd() : StagePlayTest("witchfly-e2e", "witchfly/fight-witches.txt", 5) {}
};

TEST_F(WitchFlyEndToEnd, TheFlyingHeroBeatsEachWitchBossAndTheFlyingWitch)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero flies forward from the start and throws again and again,
    // then flies on (past the checkpoint, whose save is read below).
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_EQ(FLY, hero.front().state);
    int throws = 0;
    for (size_t i = 1; i < hero.size(); ++i) {
        EXPECT_GE(hero[i].x, hero[i - 1].x) << "the flight turned back";
        throws += hero[i].state == THROW_APPLE ? 1 : 0;
    }
    EXPECT_GE(throws, 4);
    EXPECT_EQ(FLY, hero.back().state);

    // The three bosses, each set off by the stage's start, each fought to
    // her end: beaten by an apple, flung away, landed on the floor and
    // blinked out, never reaching her route's end.
    const WitchLog witches = witchLog(m_log);
    ASSERT_EQ(3u, witches.bosses.size()) << m_log;
    for (const auto& [rank, steps] : witches.bosses) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        const std::vector<int> states = statesOf(steps);
        ASSERT_GE(states.size(), 5u);
        EXPECT_EQ((std::vector<int>{WAIT, FLY_TO_START, PATROL}), std::vector<int>(states.begin(), states.begin() + 3));
        EXPECT_EQ((std::vector<int>{DYING, REMOVED}), std::vector<int>(states.end() - 2, states.end()));
        EXPECT_FALSE(has(states, RISE_AWAY));
        EXPECT_EQ(L::BOSS_LIFE, steps[steps.size() - 3].life);
        EXPECT_EQ(0, steps.back().life);
        EXPECT_NEAR(0.0f, steps.back().y, 1.0f) << "she landed on the floor";
        EXPECT_LT(steps.back().x, (float)L::FLOOR_X1);
        EXPECT_LT(std::abs(steps.back().z), (float)L::FLOOR_Z);
    }
    const std::vector<int> lavaCaster = statesOf(witches.bosses.at(LAVA_CASTER));
    const std::vector<int> boltCaster = statesOf(witches.bosses.at(BOLT_CASTER));
    EXPECT_GE(finishedCasts(lavaCaster), 1);
    EXPECT_GE(finishedCasts(boltCaster), 1);
    // The striker never casts: her attack is the net she passes.
    EXPECT_FALSE(has(statesOf(witches.bosses.at(STRIKER)), CAST));

    // The flying witch wakes as the hero comes near and casts, and his
    // apple beats her: she falls until she is out of sight.
    const std::vector<int> flying = statesOf(witches.flying);
    ASSERT_GE(flying.size(), 4u) << m_log;
    EXPECT_EQ((std::vector<int>{W_WAIT, W_CAST}), std::vector<int>(flying.begin(), flying.begin() + 2));
    EXPECT_EQ((std::vector<int>{W_FALL, W_REMOVED}), std::vector<int>(flying.end() - 2, flying.end()));
    EXPECT_EQ(L::WITCH_LIFE, witches.flying.front().life);
    EXPECT_EQ(0, witches.flying.back().life);

    // The checkpoint's status save, written past the fights: the hero
    // unhurt, then the flying witch's record {life, 0, position} right
    // after his (the bosses and the net keep none), beaten where she was
    // last seen.
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 20u);
    EXPECT_EQ(L::HERO_LIFE, e2e::intAt(status, 4));
    EXPECT_EQ(0, e2e::intAt(status, 220 + 32));
    EXPECT_EQ(0, e2e::intAt(status, 220 + 32 + 4));
    EXPECT_NEAR(witches.flying.back().x, e2e::floatAt(status, 220 + 32 + 8), 1.0f);

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's green chequer.
    std::vector<Picture> pictures;
    auto floor = [](const Rgb& c) { return c.g > 110 && c.g > c.r + 15 && c.g > c.b + 15; };
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 220, 480, 320, floor) > 15000)
            pictures.push_back(std::move(p));
    }));
    ASSERT_GT(pictures.size(), 40u);
    int bossSeen = 0, fireSeen = 0;
    for (const Picture& p : pictures) {
        bossSeen += p.count(0, 0, 480, 250, boss) > 40 ? 1 : 0;
        fireSeen += p.count(0, 0, 330, 250, fire) > 3 ? 1 : 0;
    }
    EXPECT_GT(bossSeen, 5) << "no witch boss is ever seen";
    EXPECT_GT(fireSeen, 2) << "no fire bolt is ever seen";
    // Every finished lava cast let a volley of thirteen balls go, every
    // bolt cast two cones of twelve.
    EXPECT_EQ(13 * finishedCasts(lavaCaster), loads(m_log, "Loaded mesh: actors/laveball.bdae"));
    EXPECT_EQ(24 * finishedCasts(boltCaster), loads(m_log, "Loaded mesh: actors/eff_fire.bdae"));
    // All three gone, none is left to be seen.
    EXPECT_EQ(0, pictures.back().count(0, 0, 480, 250, boss));
}

} // namespace witchflyrun
