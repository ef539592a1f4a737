// Plays the built game headless with the input script kept beside this test:
// from the title through the level chooser's stage grid (the developer mode
// switched on in the information menu) into stage 1, the stage of the level
// objects. There the hero breaks a crate, collects coins and a heart, opens
// the chest and crosses the plank bridge over the ditch to the checkpoint.
// The log must show his punch, his pull at the chest and a crossing without
// a fall; the status save of the checkpoint and the settings save must hold
// what he broke, opened and collected; the screenshots must show every
// object, the crate gone, the chest open, the hero on the planks and the
// HUD's hearts and coin counter grown; and every file the game opened must
// be in the bundle.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"
#include "ObjectsStage.h"
#include "SampleObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace objectsrun {

using e2e::HeroStep;
using e2e::like;
using e2e::Picture;
using e2e::Rgb;
using L = fixtures::ObjectsStageLayout;
using C = fixtures::SampleObjectColours;

/// The hero's states the script goes through.
enum { WAIT = 1, RUN = 3, HIT = 5, DIE = 13, HURT = 15, HOLD_CHEST = 18 };

/// The floor's chequer, as the screen shows its two greens.
bool floorGreen(const Rgb& c)
{
    return like(c, {107, 170, 82, 255}) || like(c, {82, 142, 57, 255});
}

/// The objects' colours, as the screenshots are checked for them.
struct Drawn {
    const char* what;
    fixtures::BdaeColor colour;
};
const Drawn kObjects[] = {
    {"coin", C::COIN},
    {"heart", C::HEART},
    {"gift", C::GIFT},
    {"key", C::KEY},
    {"chest", C::CHEST},
    {"chest's gems", C::GEMS},
    {"crate", C::CRATE},
    {"barrel", C::BARREL},
    {"plank", C::PLANK},
    {"statue", C::STATUE},
    {"switch", C::SWITCH},
    {"rolling barrel", C::ROLL_BARREL},
    {"burning barrel", C::FIRE_BARREL},
    {"spike trap", C::SPIKE},
    {"flag", C::FLAG},
    {"trolley", C::CART},
    {"vase", C::VASE},
    {"candle holder", C::CANDLE},
    {"oil", C::OIL},
};
constexpr size_t kObjectCount = sizeof(kObjects) / sizeof(kObjects[0]);

/// What a screenshot of the stage shows: the pixels of each object's colour
/// but in the HUD (its top-left and top-right corners with life, lives and
/// coin counter, the pad and the buttons), and of the planks in the lower
/// half, where the hero stands.
struct Shown {
    int objects[kObjectCount] = {};
    int planksBelow = 0;

    /// The pixels of the object of that colour.
    int of(const fixtures::BdaeColor& k) const
    {
        for (size_t i = 0; i < kObjectCount; ++i)
            if (kObjects[i].colour.r == k.r && kObjects[i].colour.g == k.g && kObjects[i].colour.b == k.b)
                return objects[i];
        return 0;
    }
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
                    if (like(c, kObjects[i].colour)) {
                        ++s.objects[i];
                        break;
                    }
            }
    s.planksBelow = p.count(0, 160, 480, 320, [](const Rgb& c) { return like(c, C::PLANK); });
    return s;
}

/// Cream digit ink where the coin counter draws its second digit, which it
/// shows from ten coins on.
int coinCounterTens(const Picture& p)
{
    return p.count(452, 50, 475, 80, [](const Rgb& c) { return c.r > 240 && c.g > 225 && c.b > 170 && c.b < 200; });
}

class ObjectsEndToEnd : public e2e::StagePlayTest {
protected:
    ObjectsEndToEnd() : StagePlayTest("objects-e2e", "objects/play-objects.txt", 10) { m_audioSeconds = 60; }
};

TEST_F(ObjectsEndToEnd, TheHeroBreaksACrateCollectsCoinsAndAHeartOpensTheChestAndCrossesThePlank)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE));

    // The hero in the log: he punches (the crate stops him 200 short of its
    // point), holds the chest the same way, then runs over the ditch and
    // stands well past it, never lower than the floor and never hurt.
    const std::vector<HeroStep> hero = e2e::heroSteps(m_log);
    const size_t punch = e2e::findStep(hero, 0, HIT);
    ASSERT_LT(punch, hero.size()) << m_log;
    EXPECT_NEAR(L::CRATE_X - 200, hero[punch].x, 100.0f);
    const size_t chest = e2e::findStep(hero, punch, HOLD_CHEST);
    ASSERT_LT(chest, hero.size()) << m_log;
    EXPECT_NEAR(L::CHEST_X - 200, hero[chest].x, 100.0f);
    const size_t run = e2e::findStep(hero, chest, RUN);
    ASSERT_LT(run, hero.size()) << m_log;
    EXPECT_LT(hero[run].x, L::DITCH_X0);
    EXPECT_EQ(WAIT, hero.back().state);
    EXPECT_GT(hero.back().x, L::CHECKPOINT_X);
    EXPECT_NEAR(0.0f, hero.back().y, 1.0f);
    for (const HeroStep& step : hero) {
        EXPECT_GT(step.y, -1.0f) << "the hero fell at x " << step.x;
        EXPECT_NE(HURT, step.state) << "at x " << step.x;
        EXPECT_NE(DIE, step.state) << "at x " << step.x;
    }

    // The status save of the checkpoint: its route node; the hero's life
    // (40 and two hearts of 40, at most 100) and coins; then the records of
    // the stage's first actors in their order: the hero's (32 bytes), the
    // crate's {intact, thrown}, the chest's {closed, coins given, coins
    // left}, each plank's {in place, state}, each coin's {not taken}, the
    // heart's {not taken, x, y, z, letter} and the gift's {not taken}.
    const int coins = L::COINS + L::CRATE_COINS + L::CHEST_COINS;
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 340u);
    EXPECT_EQ(L::CHECKPOINT_NODE, e2e::intAt(status, 0));
    EXPECT_EQ(100, e2e::intAt(status, 4));
    EXPECT_EQ(coins, e2e::intAt(status, 8));
    size_t at = 220 + 32;
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the crate is not broken";
    at += 8;
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the chest is not open";
    EXPECT_EQ(L::CHEST_COINS, e2e::intAt(status, at + 4));
    EXPECT_EQ(0, e2e::intAt(status, at + 8));
    at += 12;
    for (int i = 0; i < L::PLANKS; ++i, at += 8) {
        EXPECT_EQ(1, e2e::intAt(status, at)) << "plank " << i;
        EXPECT_EQ(0, e2e::intAt(status, at + 4)) << "plank " << i;
    }
    for (int i = 0; i < L::COINS; ++i, at += 4)
        EXPECT_EQ(0, e2e::intAt(status, at)) << "coin " << i << " is still there";
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the heart is still there";
    at += 20;
    EXPECT_EQ(0, e2e::intAt(status, at)) << "the gift is still there";

    // The settings: the coins, and the stage's gift flag (its one gift taken).
    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(420u, settings.size());
    EXPECT_EQ(coins, e2e::intAt(settings, 8));
    EXPECT_EQ(1, settings[105 + L::STAGE]);

    // The screenshots of the stage, in order: those whose lower half is
    // mostly the floor's chequer.
    std::vector<Picture> pictures;
    std::vector<Shown> shown;
    ASSERT_TRUE(eachShot([&](Picture&& p) {
        if (p.count(0, 160, 480, 320, floorGreen) > 20000) {
            shown.push_back(shownIn(p));
            pictures.push_back(std::move(p));
        }
    }));
    ASSERT_GT(pictures.size(), 40u);

    // Every object is drawn in some picture.
    for (size_t i = 0; i < kObjectCount; ++i) {
        int most = 0;
        for (const Shown& s : shown)
            most = std::max(most, s.objects[i]);
        EXPECT_GE(most, 100) << "the " << kObjects[i].what << " is never drawn";
    }

    // The crate stands big before the hero, then is gone for good; the
    // chest shows shut before its gems show, which happens after the crate
    // broke; the hero stands on the planks in some picture.
    auto first = [&](const fixtures::BdaeColor& k, int least) {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].of(k) >= least)
                return static_cast<int>(i);
        return -1;
    };
    int lastCrate = -1, onPlanks = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].of(C::CRATE) > 20)
            lastCrate = static_cast<int>(i);
        onPlanks = std::max(onPlanks, shown[i].planksBelow);
    }
    const int crateClose = first(C::CRATE, 2000), chestShut = first(C::CHEST, 300), gems = first(C::GEMS, 300);
    ASSERT_GE(crateClose, 0) << "the hero never stood at the crate";
    ASSERT_GE(gems, 0) << "the chest never showed open";
    EXPECT_LE(crateClose, lastCrate);
    EXPECT_LT(lastCrate, gems) << "the crate still stands when the chest is open";
    EXPECT_GE(chestShut, 0);
    EXPECT_LT(chestShut, gems);
    EXPECT_GT(onPlanks, 5000) << "no picture of the hero on the bridge";

    // The HUD: two hearts at the start, all five at the end; the coin
    // counter shows one digit at the start and two once he has ten coins.
    const int heartsBefore = e2e::hudHearts(pictures.front()), heartsAfter = e2e::hudHearts(pictures.back());
    EXPECT_GT(heartsBefore, 100);
    EXPECT_GE(heartsAfter, heartsBefore * 2);
    EXPECT_EQ(0, coinCounterTens(pictures.front()));
    int tens = 0;
    for (const Picture& p : pictures)
        tens = std::max(tens, coinCounterTens(p));
    EXPECT_GT(tens, 5) << "the coin counter never reached ten";

    // The kept picture of the hero among the objects, his first coin
    // counted, and the saves byte for byte.
    expectGoldenShot(700, "objects-700");
    expectGoldenSaves("objects");

    // The title's music and the stage's music and sounds are heard, and
    // nothing clips.
    expectSoundInScenes({"menus", "stage 1"}, 300.0);
    e2e::expectMadeInPlay(m_log, "objects");
}

} // namespace objectsrun
