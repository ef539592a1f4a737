// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 4, the stage of the
// platforms. There the hero stops on the moving platform, which carries him
// over the pit; he runs on over the bounce pad, which throws him up, to the
// river, stops on the raft by its edge and pushes it down the river; off it
// he jumps over a lotus leaf into the passive boat and on into the sailing
// boat, which carries him to its path's end. The log must show each ride,
// the bounce, the push, both boats boarded, the sailing boat's voyage and
// the floating boards made; the screenshots must show the hero on the
// moving platform and on the raft, and the stage's other platforms; and
// every file the game opened must be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "PlatformsStage.h"
#include "SamplePlatforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platformsrun {

using e2e::HeroStep;
using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::PlatformsStageLayout;
using C = fixtures::SamplePlatformColours;

/// The hero's states the script goes through.
enum { WAIT = 1, RUN = 3, JUMP = 6, DIE = 13, HURT = 15, PUSH = 34 };

/// The colour k as a face of a figure shows it, lit from some side: k
/// scaled by 0.7 to 1.05, each channel within 10.
bool lit(const Rgb& c, const fixtures::BdaeColor& k)
{
    const float scale = (float)(c.r + c.g + c.b) / (float)(k.r + k.g + k.b);
    if (scale < 0.7f || scale > 1.05f)
        return false;
    return std::abs(c.r - k.r * scale) <= 10 && std::abs(c.g - k.g * scale) <= 10 && std::abs(c.b - k.b * scale) <= 10;
}

/// The sample hero's figure.
bool heroOrange(const Rgb& c) { return c.r > 180 && c.g > 100 && c.g < 150 && c.b < 90; }

/// The stage's sandy floor, as the screen shows its two shades.
bool sand(const Rgb& c) { return like(c, {181, 170, 132, 255}) || like(c, {156, 150, 115, 255}); }

/// The river's water, as the screen shows it.
bool water(const Rgb& c) { return like(c, {49, 97, 181, 255}); }

/// The platforms' colours, as the screenshots are checked for them.
struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
};
const Drawn kObjects[] = {
    {"moving platform", C::PLATFORM}, {"raft", C::RAFT}, {"boat", C::BOAT},
    {"floating board", C::BOARD},     {"rising box", C::BOX}, {"lotus leaf", C::LOTUS},
    {"bounce pad", C::BUMPER},        {"speed-up pad", C::PAD},
};
constexpr size_t kObjectCount = sizeof(kObjects) / sizeof(kObjects[0]);

/// The pixels of the colour in the picture but the HUD's corners, and right
/// under the hero (the middle of the picture's lower edge).
struct Shown {
    int objects[kObjectCount] = {};
    int underHero[kObjectCount] = {};
    /// The hero's figure in the middle of the picture.
    int hero = 0;
};

Shown shownIn(const Picture& p)
{
    Shown s;
    const int rects[3][4] = {{200, 0, 370, 90}, {0, 90, 480, 180}, {130, 180, 330, 320}};
    for (const auto& r : rects)
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x) {
                const Rgb c = p.at(x, y);
                for (size_t i = 0; i < kObjectCount; ++i)
                    if (lit(c, kObjects[i].colour)) {
                        ++s.objects[i];
                        if (y >= 290 && x >= 180 && x < 300)
                            ++s.underHero[i];
                        break;
                    }
            }
    s.hero = p.count(200, 120, 280, 290, heroOrange);
    return s;
}

class PlatformsEndToEnd : public e2e::StagePlayTest {
protected:
    PlatformsEndToEnd() : StagePlayTest("platforms-e2e", "platforms/play-platforms.txt", 10) {}
};

TEST_F(PlatformsEndToEnd, TheHeroRidesThePlatformBouncesOnThePadAndRidesTheRaft)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE, false));

    // The hero in the log. He stops on the platform at its first way point;
    // when he runs again it has carried him exactly from one way point to
    // the other.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    auto find = [&](size_t from, int state, auto&& where) {
        for (size_t i = from; i < hero.size(); ++i)
            if (hero[i].state == state && where(hero[i]))
                return i;
        return hero.size();
    };
    const size_t onPlatform = find(0, WAIT, [](const HeroStep& s) {
        return s.x > L::PIT_X0 && s.x < L::PLATFORM_X0 + 400 && std::abs(s.y) < 1;
    });
    ASSERT_LT(onPlatform, hero.size()) << m_log;
    ASSERT_LT(onPlatform + 1, hero.size());
    EXPECT_EQ(RUN, hero[onPlatform + 1].state);
    EXPECT_NEAR(hero[onPlatform].x + (L::PLATFORM_X1 - L::PLATFORM_X0), hero[onPlatform + 1].x, 1.0f)
        << "carried from one way point to the other";
    // Running on, the bounce pad throws him up where it lies in the floor.
    const size_t bounce = find(onPlatform, JUMP, [](const HeroStep& s) { return std::abs(s.x - L::BUMPER_X) < 400; });
    ASSERT_LT(bounce, hero.size()) << m_log;
    EXPECT_NEAR(0.0f, hero[bounce].y, 1.0f);
    // He stops on the raft, its deck under the floor, and sets to push it
    // where he stands. The raft stays where it floats until he pushes: his
    // last strokes end more than 1000 down the river, still on its deck.
    const size_t onRaft = find(bounce, WAIT, [](const HeroStep& s) {
        return s.x > L::RIVER_X0 && s.x < L::RAFT_X && s.y < -20 && s.y > -300;
    });
    ASSERT_LT(onRaft, hero.size()) << m_log;
    const size_t push = e2e::findStep(hero, onRaft, PUSH);
    ASSERT_LT(push, hero.size()) << m_log;
    ASSERT_EQ(WAIT, hero[push - 1].state);
    EXPECT_NEAR(hero[push - 1].x, hero[push].x, 1.0f) << "the raft drifted while he stood on it";
    size_t lastPush = push;
    for (size_t i = push; i < hero.size() && hero[i].state == PUSH; ++i)
        lastPush = i;
    const HeroStep& last = hero[lastPush];
    EXPECT_GT(last.x, hero[push].x + 1000.0f);
    EXPECT_GT(last.y, -300.0f) << "not in the river";

    // Off the raft he jumps over a lotus leaf into the passive boat, which
    // takes him aboard and neither rocks nor moves; then into the sailing
    // boat, which rocks, sets off after its pause and arrives at its path's
    // end, where his last jump starts: it carried him the path's length.
    auto boat = [&](int mode, const std::string& what, size_t from = 0) {
        return m_log.find("boat mode " + std::to_string(mode) + " " + what, from);
    };
    const size_t passive = boat(1, "boarded");
    ASSERT_NE(std::string::npos, passive) << "never aboard the passive boat";
    EXPECT_EQ(std::string::npos, boat(1, "state")) << "the passive boat rocked or moved";
    const size_t sailing = boat(2, "boarded", passive);
    ASSERT_NE(std::string::npos, sailing) << "never aboard the sailing boat";
    const size_t rocks = boat(2, "state 1", sailing), sails = boat(2, "state 3", rocks);
    EXPECT_NE(std::string::npos, sails) << "the sailing boat never set off";
    char arrived[64];
    std::snprintf(arrived, sizeof(arrived), "state 4 at %d -200 %d", L::SAIL_X, L::SAIL_Z1);
    EXPECT_NE(std::string::npos, boat(2, arrived, sails)) << "the sailing boat never reached its path's end";
    ASSERT_GE(hero.size(), 2u);
    const HeroStep &inBoat = hero[hero.size() - 2], &jump = hero.back();
    EXPECT_EQ(WAIT, inBoat.state);
    EXPECT_EQ(JUMP, jump.state);
    EXPECT_NEAR(inBoat.x, jump.x, 5.0f);
    EXPECT_NEAR((float)(L::SAIL_Z1 - L::SAIL_Z0), jump.z - inBoat.z, 5.0f) << "the boat did not carry him";
    e2e::expectMadeInPlay(m_log, "platforms");
    for (const HeroStep& step : hero) {
        // A step off an edge onto a deck below logs the drop's ground for
        // the frame before the deck takes him; he never stands down there.
        if (step.state != JUMP) {
            EXPECT_GT(step.y, -300.0f) << "the hero fell at x " << step.x;
        }
        EXPECT_NE(HURT, step.state) << "at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The screenshots of the stage, in order: those whose lower half shows
    // the floor or the water.
    std::vector<Shown> shown;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 160, 480, 320, sand) + p.count(0, 160, 480, 320, water) > 10000)
            shown.push_back(shownIn(p));
    }));
    ASSERT_GT(shown.size(), 30u);

    // Every platform of the stage is drawn in some picture.
    for (size_t i = 0; i < kObjectCount; ++i) {
        int most = 0;
        for (const Shown& s : shown)
            most = std::max(most, s.objects[i]);
        EXPECT_GE(most, 100) << "the " << kObjects[i].what << " is never drawn";
    }
    // The hero stands on the moving platform, then on the raft, in several
    // pictures each: the platform's or the raft's colour right under him.
    auto ridden = [&](size_t object) {
        int n = 0;
        for (const Shown& s : shown)
            n += s.hero > 500 && s.underHero[object] > 1000 ? 1 : 0;
        return n;
    };
    EXPECT_GE(ridden(0), 4) << "no pictures of the hero on the moving platform";
    EXPECT_GE(ridden(1), 4) << "no pictures of the hero on the raft";

    // The kept picture of the hero at the river, before the raft, the lotus
    // leaves and the floating boards.
    expectGoldenShot(800, "platforms-800");
}

} // namespace platformsrun
