// Barrels and crates: the pick-ups thrown bounce by bounce, all at once,
// which heroes bounce, the balloon crate hit from below, and the one award
// roll of a barrel smashed by a blow.

#include "CActor_Barrel.h"
#include "LevelValues.h"
#include "ObjectTestWorld.h"
#include "PickUpHelpers.h"

#include <climits>

using namespace objecttest;

namespace {

// Each test builds a barrel at the origin of its own world, moves the hero, runs single frames and
// compares the whole list of thrown awards, so an extra one fails as surely as a missing one. The
// properties hold two awards as kind and count: {100, 0, 3, 1, 1} is three of kind 0, then one of
// kind 1. The bounce helper needs two frames, one for the landing and one for the end of its clip.
struct Barrels {
    World w;
    CActor_Barrel* barrel = nullptr;
    Barrels(int type, std::vector<int> properties)
    {
        barrel = &w.one<CActor_Barrel>(Record(type, {0, 0, 0}, properties));
        World::inView(*barrel);
    }
    /// The hero lands on the barrel and the bounce's clip runs out.
    void bounce()
    {
        TestHero& hero = *w.hero;
        hero.groundActor = barrel;
        hero.state = HERO_STATE_WAIT;
        World::frame(*barrel);
        // The hero is off the barrel before the second frame, so that frame only finishes the
        // bounce.
        hero.groundActor = nullptr;
        barrel->m_bAnimEnded = 1;
        World::frame(*barrel);
    }
};

} // namespace

TEST(Barrel, ThrowsAPickUpABounceAndBreaksWhenBothAwardsAreOut)
{
    // Three coins, then one heart.
    Barrels b(28, {100, 0, 3, 1, 1});
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) {
        b.bounce();
        expected.push_back(0);
        EXPECT_EQ(expected, b.w.awards());
        EXPECT_TRUE(b.barrel->IsActivate());
        EXPECT_EQ(HERO_STATE_JUMP, b.w.hero->states.back().state) << "the hero bounces off";
    }
    // The fourth bounce takes the last of 3 + 1 awards, and the barrel breaks in that same bounce.
    b.bounce();
    expected.push_back(1);
    EXPECT_EQ(expected, b.w.awards()) << "the heart, and nothing more for breaking";
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, b.barrel->m_nDestoryState);
    EXPECT_FALSE(b.barrel->IsActivate());
}

TEST(Barrel, AwardCountsAtTheTopOfTheIntRangeAreThrownOneABounce)
{
    // Both slots hold the same kind here, so for kind 2 the stage total in slot 3 adds two counts.
    // Two plain INT_MAX counts would overflow an int; held at the bound first, they add up to
    // twice the bound.
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        Barrels b(28, {100, kind, INT_MAX, kind, INT_MAX});
        if (kind == 2) {
            const int* totals = pickup::StageTotals(b.barrel);
            ASSERT_NE(nullptr, totals);
            EXPECT_EQ(2 * LEVEL_VALUE_BOUND, totals[3]) << "each count is held at the level bound";
        }
        b.bounce();
        EXPECT_EQ(std::vector<int>({kind}), b.w.awards());
        EXPECT_TRUE(b.barrel->IsActivate()) << "more to come";
    }
}

TEST(Barrel, AllAtOnceThrowsEverythingOnTheFirstBounce)
{
    // The 1 at index 6 asks for everything at once: 3 + 1 awards leave on one bounce, the first
    // kind ahead of the second.
    Barrels b(28, {100, 0, 3, 1, 1, 0, 1});
    b.bounce();
    EXPECT_EQ(std::vector<int>({0, 0, 0, 1}), b.w.awards());
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, b.barrel->m_nDestoryState);
}

TEST(Barrel, WhichHeroesBounce)
{
    struct Case {
        const char* what;
        int state, subState;
        bool bounces;
    } cases[] = {
        {"standing on it", HERO_STATE_WAIT, 0, true},
        {"landing from a jump", HERO_STATE_JUMP, 2, true},
        {"still in the jump's rise", HERO_STATE_JUMP, 0, false},
        {"a hip attack", HERO_STATE_HIPATTACK, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Barrels b(28, {100, 0, 3, 1, 1});
        // The hero is set up by hand because bounce() would force the waiting state and run on
        // past the bounced state checked below.
        b.w.hero->groundActor = b.barrel;
        b.w.hero->state = c.state;
        b.w.hero->subState = c.subState;
        World::frame(*b.barrel);
        EXPECT_EQ(c.bounces ? CActor_Barrel::STATE_BOUNCED : CActor_Barrel::STATE_IDLE, b.barrel->m_nState);
        EXPECT_EQ(c.bounces ? 1u : 0u, b.w.awards().size());
    }
}

TEST(Barrel, ABlowThrowsOneRollOfAwards)
{
    struct Case {
        const char* what;
        int type;
        // Only one slot is rolled: {10, 0, 2, 1, 3} gives both of kind 0 and none of kind 1. Type
        // 43 gives a single pick-up although its count is 5.
        std::vector<int> properties;
        std::vector<int> thrown;
    } cases[] = {
        {"a barrel: the first award", 28, {10, 0, 2, 1, 3}, {0, 0}},
        {"a barrel without a first award: the second", 28, {10, 0, 0, 1, 3}, {1, 1, 1}},
        {"an arrow barrel: one of the first kind", 43, {10, 1, 5, 0, 3}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Barrels b(c.type, c.properties);
        ATTACK_PARAM blow;
        blow.kind = 1;
        blow.damage = 10;
        EXPECT_FALSE(b.barrel->BeAttacked(&blow)) << "false when the blow broke it";
        EXPECT_EQ(c.thrown, b.w.awards());
        EXPECT_EQ(1u, b.w.chips().size());
        EXPECT_FLOAT_EQ(300.0f, b.w.chips()[0].Y);
    }
}

TEST(Barrel, ABalloonCrateIsHitFromBelowOnlyWhenArmed)
{
    // Two awards are needed: the first hit takes one, and the one left keeps the crate whole for
    // the arming checks.
    Barrels b(68, {100, 0, 2, 0, 0});
    TestHero& hero = *b.w.hero;
    // The crate's body (180 high, raised 180) spans 0..360; the hero jumps up under it.
    hero.state = HERO_STATE_JUMP;
    hero.subState = 0;
    hero.m_vPosition = vector3df(0, -100, 0);
    World::frame(*b.barrel);
    EXPECT_EQ(1u, b.w.awards().size()) << "armed from the start";
    EXPECT_EQ(CActor_Barrel::STATE_BOUNCED, b.barrel->m_nState);
    b.barrel->m_bAnimEnded = 1;
    World::frame(*b.barrel);
    // Still overlapping: the crate's bottom lies more than 100 below the hero's top, so it disarms.
    hero.subState = 2;
    World::frame(*b.barrel);
    EXPECT_EQ(0, b.barrel->m_bArmed);
    // The same rising jump in the same place as the first hit, so only the cleared m_bArmed can
    // hold the award back.
    hero.subState = 0;
    World::frame(*b.barrel);
    EXPECT_EQ(1u, b.w.awards().size()) << "a disarmed crate is not hit";
    // Falling clear below it arms it again.
    hero.m_vPosition = vector3df(0, -500, 0);
    hero.subState = 2;
    World::frame(*b.barrel);
    EXPECT_EQ(1, b.barrel->m_bArmed);
}
