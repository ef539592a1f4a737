// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 13, the flying witch
// bosses' stage. The stage's start sets the three witch bosses off; the
// hero flies along the route throwing apples at whatever he has aimed at.
// The log must show the lava caster casting volley after volley until she
// rises away at her route's end, the bolt caster casting, then beaten by an
// apple, flung away and removed, the net striker reaching her route's end by
// the net and rising away, and the flying witch waking, casting apples and
// flying on to her route's end; the checkpoint's status save must hold the hero unhurt and the flying
// witch alive; the screenshots must show the bosses and their fire bolts,
// and no boss left at the end, while the log shows every lava ball and bolt
// of their volleys made; and every file the game opened must be in the
// bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "WitchFlyStage.h"

#include <gtest/gtest.h>

#include <algorithm>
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
enum { W_WAIT = 0, W_CAST = 1, W_FLY = 2, W_STOPPED = 7 };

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

TEST_F(WitchFlyEndToEnd, TheFlyingHeroBeatsTheBoltCasterWhileTheOtherWitchesFlyTheirRoutes)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero flies forward from the start and throws again and again.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_EQ(FLY, hero.front().state);
    int throws = 0;
    for (size_t i = 1; i < hero.size(); ++i) {
        EXPECT_GE(hero[i].x, hero[i - 1].x) << "the flight turned back";
        throws += hero[i].state == THROW_APPLE ? 1 : 0;
    }
    EXPECT_GE(throws, 5);
    EXPECT_EQ((float)L::FLOOR_X1, hero.back().x) << "he flew to the end wall";

    // The three bosses, each set off by the stage's start.
    const WitchLog witches = witchLog(m_log);
    ASSERT_EQ(3u, witches.bosses.size()) << m_log;
    const std::vector<int> lavaCaster = statesOf(witches.bosses.at(LAVA_CASTER));
    const std::vector<int> striker = statesOf(witches.bosses.at(STRIKER));
    const std::vector<int> boltCaster = statesOf(witches.bosses.at(BOLT_CASTER));
    for (const std::vector<int>* casting : {&lavaCaster, &boltCaster}) {
        ASSERT_GE(casting->size(), 6u);
        EXPECT_EQ((std::vector<int>{WAIT, FLY_TO_START, PATROL, CAST}),
                  std::vector<int>(casting->begin(), casting->begin() + 4));
    }
    // The bolt caster, beaten by an apple: flung away, landed on the floor,
    // blinked out.
    EXPECT_EQ((std::vector<int>{DYING, REMOVED}), std::vector<int>(boltCaster.end() - 2, boltCaster.end()));
    EXPECT_FALSE(has(boltCaster, RISE_AWAY));
    EXPECT_EQ(0, witches.bosses.at(BOLT_CASTER).back().life);
    EXPECT_NEAR(0.0f, witches.bosses.at(BOLT_CASTER).back().y, 1.0f) << "she landed on the floor";
    // The lava caster, never hit, casts every interval all along her route
    // and rises away at its end.
    EXPECT_GE(std::count(lavaCaster.begin(), lavaCaster.end(), CAST), 3);
    EXPECT_EQ((std::vector<int>{RISE_AWAY, REMOVED}), std::vector<int>(lavaCaster.end() - 2, lavaCaster.end()));
    EXPECT_FALSE(has(lavaCaster, DYING));
    // The striker never casts: her short route ends by the net and she
    // rises 2000 and vanishes.
    EXPECT_EQ((std::vector<int>{WAIT, FLY_TO_START, PATROL, RISE_AWAY, REMOVED}), striker);
    const std::vector<WitchStep>& strikerSteps = witches.bosses.at(STRIKER);
    ASSERT_EQ(5u, strikerSteps.size());
    EXPECT_NEAR(2000.0f, strikerSteps[4].y - strikerSteps[3].y, 200.0f);

    // The flying witch wakes as the hero comes near, casts, flies on and
    // casts again, and stops at her route's end.
    const std::vector<int> flying = statesOf(witches.flying);
    ASSERT_GE(flying.size(), 4u) << m_log;
    EXPECT_EQ((std::vector<int>{W_WAIT, W_CAST, W_FLY, W_CAST}), std::vector<int>(flying.begin(), flying.begin() + 4));
    EXPECT_EQ(W_STOPPED, flying.back());
    EXPECT_EQ(L::WITCH_LIFE, witches.flying.back().life);

    // The checkpoint's status save: the hero unhurt, then the flying
    // witch's record {life, 0, position} right after his (the bosses and
    // the net keep none).
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u + 32u + 20u);
    EXPECT_EQ(L::HERO_LIFE, e2e::intAt(status, 4));
    EXPECT_EQ(L::WITCH_LIFE, e2e::intAt(status, 220 + 32));
    EXPECT_EQ(0, e2e::intAt(status, 220 + 32 + 4));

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
    // Every lava volley is thirteen balls, every bolt volley two cones of
    // twelve.
    const int lavaVolleys = (int)std::count(lavaCaster.begin(), lavaCaster.end(), CAST);
    EXPECT_EQ(13 * lavaVolleys, loads(m_log, "Loaded mesh: actors/laveball.bdae"));
    EXPECT_EQ(0, loads(m_log, "Loaded mesh: actors/eff_fire.bdae") % 24);
    EXPECT_LE(24, loads(m_log, "Loaded mesh: actors/eff_fire.bdae"));
    // All three gone, none is left to be seen.
    EXPECT_EQ(0, pictures.back().count(0, 0, 480, 250, boss));
}

} // namespace witchflyrun
