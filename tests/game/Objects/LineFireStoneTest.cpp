// The line fire stone: its run along a straight line in both frame modes,
// the hero it burns on the way, and its homing run after the hero.

#include "CActor_WeaponLineFireStone.h"
#include "ObjectTestWorld.h"
#include "SFX_ActorParticles.h"

#include <cmath>

namespace projtest {

using namespace objecttest;

/// A line stone made by the actors manager and sent from start to target.
CActor_WeaponLineFireStone* LineStone(World& w, vector3df start, vector3df target, int mode = 0)
{
    // The cast gives null both when no actor comes back and when it is of another class, so the
    // one check below covers both.
    CActor_WeaponLineFireStone* stone =
        dynamic_cast<CActor_WeaponLineFireStone*>(w.actors().CreateTempActor(9985));
    EXPECT_NE(nullptr, stone);
    stone->InitForCreate(start, target, vector3df(9, 9, 9));
    // The mode is set last, when the direction from start to target is already in place: the
    // homing test reads m_vDirection before any update. This is the stone's own mode, apart from
    // the frame mode given to World.
    stone->m_nMode = mode;
    return stone;
}

// endUpdate is the first update whose total travel passes the length of the line. The aslant line
// is about 1039 long: eight updates of 120 make 960, the ninth 1080.
TEST(LineFireStone, RunsTwoUnitsAMillisecondToTheEndOfItsLine)
{
    struct Case {
        const char* name;
        int mode;
        float ms;
        vector3df start, target;
        /// The update in which it ends.
        int endUpdate;
    } cases[] = {
        {"60 ms frames", 0, 60.0f, {0, 500, 0}, {0, 500, 1000}, 9},  // 960, then 1080
        {"30 ms frames", 1, 30.0f, {0, 500, 0}, {0, 500, 1000}, 17}, // 960, then 1020
        {"aslant, 60 ms", 0, 60.0f, {100, 700, 100}, {-500, 100, 700}, 9},
        {"start on its target", 0, 60.0f, {300, 300, 300}, {300, 300, 300}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.mode);
        // Far off the lines, so that no touch can end a run early; the empty hit list at the end
        // relies on it.
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        CActor_WeaponLineFireStone* stone = LineStone(w, c.start, c.target);
        EXPECT_EQ(std::vector<std::string>{"Actors/laveball.bdae"}, w.models);
        ASSERT_EQ(CActor_WeaponLineFireStone::STATE_TRAVELLING, stone->m_nState);
        EXPECT_TRUE(stone->m_pFireTail->m_bPlaying);
        const float length = c.start.getDistanceFrom(c.target);
        // A line of no length has no direction, and dividing by its length would give NaN.
        const vector3df direction = length > 0 ? (c.target - c.start) / length : vector3df();
        for (int u = 1; u < c.endUpdate; ++u) {
            World::frame(*stone, c.ms);
            ASSERT_EQ(CActor_WeaponLineFireStone::STATE_TRAVELLING, stone->m_nState) << u;
            // Measured from the start and not from the last position, so an error that adds up
            // over the updates would show.
            const vector3df expected = c.start + direction * (2.0f * c.ms * u);
            EXPECT_NEAR(0.0f, expected.getDistanceFrom(stone->m_vPosition), 0.01f) << u;
        }
        World::frame(*stone, c.ms);
        EXPECT_EQ(CActor_WeaponLineFireStone::STATE_ENDED, stone->m_nState);
        EXPECT_FALSE(stone->IsActivate());
        EXPECT_FALSE(stone->m_pFireTail->m_bPlaying);
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

// The first two targets lie on the model's own axis, one along it and one against it. For the one
// against it a half turn is needed, which has no single axis.
TEST(LineFireStone, ItsModelLiesAlongItsLine)
{
    struct Case {
        vector3df target;
    } cases[] = {{{-1000, 0, 0}}, {{1000, 0, 0}}, {{0, 0, 1000}}, {{300, -400, 0}}};
    for (const Case& c : cases) {
        World w;
        CActor_WeaponLineFireStone* stone = LineStone(w, vector3df(), c.target);
        // The model's length lies along -x.
        const vector3df along = stone->m_pSceneNode->getRotation() * stone->m_vDirection;
        // A result of length 1 also means m_vDirection is a unit vector: the target (300, -400, 0)
        // has to give (0.6, -0.8, 0).
        EXPECT_NEAR(-1.0f, along.X, 1e-5f) << c.target.X << " " << c.target.Z;
        EXPECT_NEAR(0.0f, along.Y, 1e-5f);
        EXPECT_NEAR(0.0f, along.Z, 1e-5f);
    }
}

// One 60 ms update takes the stone from z = 0 to z = 120. A hero at z = 150 is then within its
// reach, one at z = 400 still 280 ahead. With the target at z = 100 the same step also passes the
// end of the line, and the hit must still count.
TEST(LineFireStone, BurnsTheHeroItTouchesAndEnds)
{
    struct Case {
        const char* name;
        bool attackable;
        /// The hero's place, and where the line ends.
        vector3df hero, target;
        int state; // after one 60 ms update
        size_t hits;
    } cases[] = {
        {"on its way", true, {0, 0, 150}, {0, 200, 5000}, CActor_WeaponLineFireStone::STATE_ENDED, 1},
        {"not attackable", false, {0, 0, 150}, {0, 200, 5000}, CActor_WeaponLineFireStone::STATE_TRAVELLING, 0},
        // The touch and the end of the line in the same update.
        {"at the end of its line", true, {0, 0, 100}, {0, 200, 100}, CActor_WeaponLineFireStone::STATE_ENDED, 1},
        {"beside its way", true, {0, 0, 400}, {0, 200, 5000}, CActor_WeaponLineFireStone::STATE_TRAVELLING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_vPosition = c.hero;
        w.hero->attackable = c.attackable;
        CActor_WeaponLineFireStone* stone = LineStone(w, vector3df(0, 200, 0), c.target);
        World::frame(*stone, 60.0f);
        EXPECT_EQ(c.state, stone->m_nState);
        // Fatal on a mismatch, so hits[0] below is read only when it exists.
        ASSERT_EQ(c.hits, w.hero->hits.size());
        if (c.hits) {
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(stone, w.hero->hits[0].attacker);
            EXPECT_FALSE(stone->m_pFireTail->m_bPlaying);
        }
    }
}

// The limit lies between the first two cases: cos 36° is 0.809 and cos 37° is 0.799.
TEST(LineFireStone, AHomingStoneTurnsTowardsTheHeroAndEndsAfterTwoSeconds)
{
    // The hero's reference point lies along +z from the stone; the stone
    // starts off along a direction at an angle to it.
    struct Case {
        const char* name;
        float degrees;
        bool snaps;
    } cases[] = {
        {"within acos 0.8", 36.0f, true},
        {"wider", 37.0f, false},
        {"behind", 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_vPosition = vector3df(0, 0, 50000);
        w.hero->curPosition = vector3df(0, 0, 50000);
        const float a = c.degrees * 3.14159265f / 180.0f;
        CActor_WeaponLineFireStone* stone =
            LineStone(w, vector3df(0, 0, 0), vector3df(1000 * std::sin(a), 0, 1000 * std::cos(a)),
                      CActor_WeaponLineFireStone::MODE_HOMING);
        // A copy, since the update changes the stone's direction.
        const vector3df before = stone->m_vDirection;
        World::frame(*stone, 60.0f);
        if (c.snaps) {
            EXPECT_NEAR(0.0f, stone->m_vDirection.getDistanceFrom(vector3df(0, 0, 1)), 1e-5f);
            // The whole step of 150 runs along the new direction, so the stone turns before it
            // moves.
            EXPECT_NEAR(0.0f, stone->m_vPosition.getDistanceFrom(vector3df(0, 0, 150)), 1e-3f) << "2.5 a ms";
        } else {
            const vector3df t(0, 0, 1);
            // Compares cosines of the angle to the hero; a larger one means a smaller angle. For
            // the stone starting at 150 degrees it has to rise from -0.866.
            EXPECT_GT(stone->m_vDirection.dotProduct(t) / stone->m_vDirection.getLength(), before.dotProduct(t))
                << "turned towards him";
            EXPECT_NEAR(0.0f, stone->m_vDirection.Y, 1e-5f) << "in the plane of its way and the hero";
            // This holds only if the turned direction still has length 1.
            EXPECT_NEAR(0.0f, stone->m_vPosition.getDistanceFrom(stone->m_vDirection * 150.0f), 1e-2f);
        }
    }
    // Two seconds of homing, in both frame modes: it ends in the update
    // that takes its time past 2000 ms.
    struct Time {
        int mode;
        float ms;
        // 33 updates of 60 ms make 1980 ms and the 34th 2040; 66 of 30 ms make 1980 and the 67th
        // 2010.
        int endUpdate;
    } times[] = {{0, 60.0f, 34}, {1, 30.0f, 67}};
    for (const Time& t : times) {
        SCOPED_TRACE(t.ms);
        World w(t.mode);
        // Out of reach: in its two seconds the stone covers about 5100 units, so only the time can
        // end it.
        w.hero->m_vPosition = vector3df(0, 0, 900000);
        w.hero->curPosition = w.hero->m_vPosition;
        CActor_WeaponLineFireStone* stone =
            LineStone(w, vector3df(), vector3df(0, 0, 10), CActor_WeaponLineFireStone::MODE_HOMING);
        for (int u = 1; u < t.endUpdate; ++u) {
            World::frame(*stone, t.ms);
            ASSERT_EQ(CActor_WeaponLineFireStone::STATE_TRAVELLING, stone->m_nState) << u;
        }
        World::frame(*stone, t.ms);
        EXPECT_EQ(CActor_WeaponLineFireStone::STATE_ENDED, stone->m_nState);
        // The line is 10 long and the first update alone covers 75 or 150, so its end does not
        // stop a homing stone. The update that ends it still moves it: 34 steps of 150 give 5100.
        EXPECT_NEAR(2.5f * t.ms * t.endUpdate, stone->m_vPosition.Z, 0.5f) << "past the end of its line";
    }
}

} // namespace projtest
