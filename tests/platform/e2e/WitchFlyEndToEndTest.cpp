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
// opened must be in the bundle. The beaten bosses leave a gift and a life
// that the hero flies through, counted in the settings.
//
// A second script shares the way in and lets the hero fly on without a
// throw: at the end wall the lava caster, zigzagging short of it, beats him
// with two balls of a volley, the hearts on the HUD going half and then
// all; the level chooser's start leaves no life to spare, so the game-over
// question follows, and its continue starts the level again with his hearts
// and four lives.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SettingsSaveBuilder.h"
#include "WitchFlyStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
enum { DIE = 13, FLY = 35, THROW_APPLE = 44 };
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

/// A screenshot of the stage in play: its lower half mostly the floor's
/// green chequer.
bool inStage(const Picture& p)
{
    return p.count(0, 220, 480, 320, [](const Rgb& c) { return c.g > 110 && c.g > c.r + 15 && c.g > c.b + 15; })
        > 15000;
}

/// How many times the log holds `text` (a model loaded once for every actor
/// that loads it, a blow once for every hit).
int occurrences(const std::string& log, const std::string& text)
{
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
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

    // The beaten lava caster leaves a gift and the bolt caster a life, and
    // the hero flies through both: the settings count the stage's gift and
    // the life (the level chooser's start has none to spare).
    e2e::expectMadeInPlay(m_log, "witchfly");
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, settings.size());
    EXPECT_EQ(1, settings[105 + L::STAGE]) << "the stage's gift";
    EXPECT_EQ(1, e2e::intAt(settings, 12)) << "lives";

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's green chequer.
    std::vector<Picture> pictures;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (inStage(p))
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
    EXPECT_EQ(13 * finishedCasts(lavaCaster), occurrences(m_log, "Loaded mesh: actors/laveball.bdae"));
    EXPECT_EQ(24 * finishedCasts(boltCaster), occurrences(m_log, "Loaded mesh: actors/eff_fire.bdae"));
    // All three gone, none is left to be seen.
    EXPECT_EQ(0, pictures.back().count(0, 0, 480, 250, boss));
}

class WitchFlyLoss : public e2e::StagePlayTest {
protected:
    WitchFlyLoss() : StagePlayTest("witchfly-loss-e2e", "witchfly/lose-to-witches.txt", 5) {}
};

TEST_F(WitchFlyLoss, ALavaVolleyBeatsTheHeroAtTheEndWallAndTheGameOversContinueStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The only blows he takes are the lava caster's balls, two of them, and
    // they beat him where he has stopped at the end wall; the continue
    // brings him back flying at the route's start.
    EXPECT_EQ(2, occurrences(m_log, "hero hit by")) << m_log;
    EXPECT_EQ(2, occurrences(m_log, "hero hit by actor type 9979,"));
    EXPECT_NE(std::string::npos, m_log.find("hero hit by actor type 9979, life 0"));
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t death = e2e::findStep(hero, 0, DIE);
    ASSERT_LT(death + 1, hero.size()) << m_log;
    EXPECT_GT(hero[death].x, (float)L::BOSS_ROUTE_X1);
    EXPECT_EQ(FLY, hero[death + 1].state);
    EXPECT_NEAR(0.0f, hero[death + 1].x, 1.0f);
    const WitchLog witches = witchLog(m_log);
    EXPECT_TRUE(has(statesOf(witches.bosses.at(LAVA_CASTER)), CAST));
    EXPECT_FALSE(has(statesOf(witches.bosses.at(LAVA_CASTER)), DYING));

    // The pictures in the stage: the hero's hearts, half of them gone with
    // the first ball and none left after the second; then the game-over
    // question; then the level begun again with his hearts back.
    std::vector<int> before, after;
    bool asked = false;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        const int hearts = e2e::hudHearts(p);
        if (!before.empty() && e2e::yesNoQuestion(p))
            asked = true;
        else if (!before.empty() || (inStage(p) && hearts > 0))
            (asked ? after : before).push_back(hearts);
    }));
    EXPECT_TRUE(asked) << "no game-over question";
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    const int full = after.back();
    EXPECT_GT(full, 100);
    auto seen = [&](int hearts) {
        return std::any_of(before.begin(), before.end(), [&](int h) { return std::abs(h - hearts) < 10; });
    };
    EXPECT_TRUE(seen(full)) << "the stage's start shows other hearts than the continue's";
    EXPECT_TRUE(seen(full / 2)) << "the first ball took no half of his hearts";
    EXPECT_EQ(0, before.back());

    // The settings: the continue's four lives of the middle difficulty.
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(size_t{fixtures::SettingsSaveBuilder::kSize}, settings.size());
    EXPECT_EQ(4, e2e::intAt(settings, 12)) << "lives";
}

} // namespace witchflyrun
