// The rolling barrel and its emitter: the emitter's interval in both frame
// modes, the barrel's own hit points and awards, the hero it runs into or
// stands on, and the end of its path.

#include "CActor_RollBarrel.h"
#include "LevelValues.h"
#include "SaturatingMath.h"
#include "ObjectSoundTest.h"
#include "ObjectTestWorld.h"

#include <climits>

using namespace objecttest;

namespace {

// Point 0 links to point 1, 3000 along x, and point 1 is given no next, so the path ends there.
// The tests set wayPoint to 0 in their records before loading, which puts the actor on this path
// from its first point.
std::vector<fixtures::LevelWayPoint> Path()
{
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.position = {0, 0, 0};
    a.next = 1;
    b.id = 1;
    b.position = {3000, 0, 0};
    return {a, b};
}

/// A barrel of the properties at the start of the path, shown and set rolling.
CActor_RollBarrel& Rolling(World& w, std::vector<int> properties)
{
    // The properties go into the record as they are given; the seventh one is the damage that a
    // hit on the hero reports. The barrel is put in view before the script call, so the frames a
    // test runs afterwards find it shown and rolling.
    fixtures::LevelActor r = Record(87, {0, 0, 0}, properties);
    r.wayPoint = 0;
    CActor_RollBarrel& barrel = w.one<CActor_RollBarrel>(r, Path());
    World::inView(barrel);
    barrel.METHOD_ACTIVATE(1);
    return barrel;
}

int TempBarrels(World& w)
{
    // Type 9994 is tested together with the temp flag, so the emitter and barrels placed through a
    // level record (type 87 here) stay out of the count. The pointer test skips empty places in
    // the list.
    int n = 0;
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            n += a->m_bTempActor && a->m_nType == 9994 ? 1 : 0;
    return n;
}

} // namespace

TEST(RollBarrelEmitter, ThrowsABarrelEachIntervalInBothFrameModes)
{
    struct Case {
        int mode;
        float ms;
        // The interval of 2000 ms is first passed after 34 frames of 60 ms (2040) or 67 frames of
        // 30 ms (2010). The expected counts are one frame more in both modes, 35 and 68.
        int framesBetween; // from one barrel to the next
    } cases[] = {{0, 60.0f, 35}, {1, 30.0f, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        World w(c.mode);
        fixtures::LevelActor emitter = Record(88, {0, 0, 0}, {5, 0, 0, 0, 0, 30, 10, 10, 100});
        emitter.wayPoint = 0;
        w.load({emitter}, Path());
        CActor_RollBarrelEmitter& e = w.at<CActor_RollBarrelEmitter>(0);
        EXPECT_EQ(2000, e.m_Emitter.interval) << "30 frames of 66.6667 ms, truncated";
        World::frame(e, c.ms);
        EXPECT_EQ(0, TempBarrels(w)) << "off until a script switches it on";
        e.METHOD_ACTIVATE(1);
        World::frame(e, c.ms);
        EXPECT_EQ(1, TempBarrels(w)) << "the first barrel in the next frame";
        // Starting at 1 runs framesBetween - 1 frames. The check after the loop catches a barrel
        // that comes a frame early, and the single frame after that catches one that comes late.
        for (int i = 1; i < c.framesBetween; ++i)
            World::frame(e, c.ms);
        EXPECT_EQ(1, TempBarrels(w));
        World::frame(e, c.ms);
        EXPECT_EQ(2, TempBarrels(w));
        e.METHOD_ACTIVATE(0);
        // 200 frames are 12000 ms in the first mode and 6000 ms in the second, at least three
        // intervals, so an emitter that was still running would have thrown again.
        for (int i = 0; i < 200; ++i)
            World::frame(e, c.ms);
        EXPECT_EQ(2, TempBarrels(w));
    }
}

TEST(RollBarrelEmitter, ValuesAtTheEndsOfTheIntRangeAreHeldAtTheLevelBound)
{
    World w;
    // Hit points at the bottom, interval and speed at the top.
    fixtures::LevelActor emitter = Record(88, {0, 0, 0}, {INT_MIN, 0, 0, 0, 0, INT_MAX, INT_MAX, 10, 100});
    emitter.wayPoint = 0;
    w.load({emitter}, Path());
    CActor_RollBarrelEmitter& e = w.at<CActor_RollBarrelEmitter>(0);
    // INT_MAX frames turned into milliseconds would not fit an int. The value is held at the bound
    // first and converted afterwards, so the expected figure goes through the same conversion.
    EXPECT_EQ(FramesToMs(LEVEL_VALUE_BOUND), e.m_Emitter.interval);
    e.METHOD_ACTIVATE(1);
    // One frame is enough in spite of the huge interval, because the first barrel does not wait
    // for the interval to pass.
    World::frame(e);
    CActor_RollBarrel* barrel = nullptr;
    for (int i = 0; i < w.actors().m_nActorCount && !barrel; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            if (a->m_bTempActor && a->m_nType == 9994)
                barrel = dynamic_cast<CActor_RollBarrel*>(a);
    ASSERT_NE(nullptr, barrel);
    EXPECT_EQ(LEVEL_VALUE_BOUND, barrel->m_nSpeed);
    ATTACK_PARAM hit;
    // Taking 1 from INT_MIN would overflow. With the hit points held at the bound, the first hit
    // breaks the barrel and the count reads 0, not a negative number.
    hit.damage = 1;
    EXPECT_FALSE(barrel->BeAttacked(&hit)) << "breaks";
    EXPECT_EQ(0, barrel->m_nHP);
}

TEST(RollBarrel, OwnHitPointsNoShakeAndAwardsUpToTheirMaximum)
{
    // Kind 1 against 2 hit points leaves one, so nothing breaks; against 1 it breaks the barrel
    // with one chip effect and coins. Kinds 6 and 9 break it too, but leave neither chips nor
    // awards.
    struct Case {
        int kind;
        int hp;
        bool survives;
        size_t chips;
        bool awards;
    } cases[] = {{1, 2, true, 0, false}, {1, 1, false, 1, true}, {6, 1, false, 0, false}, {9, 1, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World w;
        fixtures::LevelActor r = Record(87, {0, 0, 0}, {c.hp, 0, 3, 1, 0, 100, 10, 0});
        r.wayPoint = 0;
        // Nothing sets this barrel rolling: it can be hit while at rest, and one that survives
        // still reports itself active.
        CActor_RollBarrel& barrel = w.one<CActor_RollBarrel>(r, Path());
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 1;
        EXPECT_EQ(c.survives, barrel.BeAttacked(&hit)) << "true while it survives";
        EXPECT_EQ(0, barrel.m_nDestoryState) << "no shake";
        EXPECT_EQ(c.chips, w.chips().size());
        const std::vector<int> thrown = w.awards();
        if (c.awards) {
            ASSERT_GE(thrown.size(), 1u);
            EXPECT_LE(thrown.size(), 3u) << "1 to 3 coins, no hearts (maximum 0)";
            for (int k : thrown)
                EXPECT_EQ(0, k);
        } else {
            EXPECT_TRUE(thrown.empty());
        }
        EXPECT_EQ(c.survives, barrel.IsActivate());
    }
}

TEST(RollBarrel, RunsIntoTheHeroOrBreaksUnderHim)
{
    for (bool standing : {false, true}) {
        SCOPED_TRACE(standing);
        World w;
        CActor_RollBarrel& barrel = Rolling(w, {1, 0, 2, 0, 0, 100, 15, 0});
        // The hero is at the barrel's own position in both rounds, so reach is not in question.
        // What he stands on alone decides between being hit and breaking the barrel.
        w.hero->m_vPosition = barrel.m_vPosition;
        if (standing)
            w.hero->groundActor = &barrel;
        World::frame(barrel);
        EXPECT_EQ(standing ? 0u : 1u, w.hero->hits.size());
        if (!standing) {
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(15, w.hero->hits[0].damage);
        }
        EXPECT_EQ(CActor_RollBarrel::STATE_BROKEN, barrel.m_nState);
        EXPECT_EQ(standing, !w.awards().empty()) << "awards only when it breaks under the hero";
        EXPECT_EQ(nullptr, barrel.m_pPhysicsGeom);
    }
}

TEST(RollBarrel, BreaksAtTheEndOfItsPathWithoutAwards)
{
    World w;
    CActor_RollBarrel& barrel = Rolling(w, {1, 0, 2, 0, 0, 4000, 15, 0});
    // The cap of 500 frames lets a barrel that fails to break show up in the state check below
    // instead of hanging the test.
    for (int i = 0; i < 500 && barrel.m_nState == CActor_RollBarrel::STATE_ROLLING; ++i)
        World::frame(barrel);
    EXPECT_EQ(CActor_RollBarrel::STATE_BROKEN, barrel.m_nState);
    EXPECT_TRUE(w.awards().empty());
    EXPECT_FALSE(barrel.IsActivate());
}

namespace {

// The real sound manager, with the roll sound written where it reads it.
class RollSound : public ObjectSoundTest {
protected:
    void SetUp() override { StartSounds({371}); }
};

} // namespace

TEST_F(RollSound, PlaysOnlyWithin8000OfTheHeroAndStopsWhenTheBarrelBreaks)
{
    // The checks below ask this fixture's manager, so it has to be the same one the game code gets
    // from GetPellix.
    ASSERT_EQ(sound.get(), CPellixManager::GetPellix());
    World w;
    CActor_RollBarrel& barrel = Rolling(w, {1, 0, 0, 0, 0, 100, 15, 0});
    // The distance is laid along z, across the path. The few steps the barrel rolls along x hardly
    // change it, so 8500 and 7000 stay clearly on either side of the limit.
    w.hero->m_vPosition = vector3df(0, 0, 8500);
    World::frame(barrel);
    EXPECT_FALSE(sound->IsSoundPlaying(371)) << "too far";
    w.hero->m_vPosition = vector3df(0, 0, 7000);
    World::frame(barrel);
    EXPECT_TRUE(sound->IsSoundPlaying(371));
    ATTACK_PARAM hit;
    hit.kind = 9;
    hit.damage = 1;
    barrel.BeAttacked(&hit);
    World::frame(barrel);
    sound->Update(0.0f);
    EXPECT_FALSE(sound->IsSoundPlaying(371)) << "stopped with the break";
}
