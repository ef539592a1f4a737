// The spike trap, the burning barrel, and the crashing carriage with the
// small carriages it throws: reach, one hurt per contact, which way
// BeAttacked answers, movement along their paths and the thrower's timing.

#include "CActor_CarriageWheel.h"
#include "CActor_CrashCarriage.h"
#include "CActor_FireBarrel.h"
#include "CActor_Spike.h"
#include "LevelValues.h"
#include "ObjectTestWorld.h"

#include <climits>

using namespace objecttest;

namespace {

/// The small carriages thrown so far.
int Wheels(World& w)
{
    int n = 0;
    // Slots can be null, so the pointer is tested before its type is read. No state is looked at:
    // a carriage that has already broken still counts for as long as it is listed.
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            n += a->m_nType == 9992 ? 1 : 0;
    return n;
}

} // namespace

TEST(Spike, ReachAlongItsFacingAndItsHeight)
{
    // The rows bracket each limit: the reach in front ends between 150 and 250, upwards between 50
    // and 100, and sideways between 800 and 820. Downwards 700 is still inside.
    struct Case {
        const char* what;
        vector3df offset;
        bool hurt;
    } cases[] = {
        {"150 in front, 50 above", {0, 50, -150}, true},
        {"250 in front", {0, 0, -250}, false},
        {"100 above", {0, 100, 0}, false},
        {"far below still counts", {0, -700, 0}, true},
        {"along the row, 800 out", {800, 0, 0}, true},
        {"along the row, 820 out", {820, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // The record's direction point lies along -z in the game (the file's z is reversed).
        CActor_Spike& spike = w.one<CActor_Spike>(Record(164, {0, 0, 0}, {30, 100}));
        // The spike stands at the origin, so the offset is the hero's place itself. The spike
        // tests move the hero through curPosition, the barrel and carriage tests through
        // m_vPosition; a new case has to set the one its actor reads.
        w.hero->curPosition = c.offset;
        World::frame(spike);
        EXPECT_EQ(c.hurt ? 1u : 0u, w.hero->hits.size());
        if (c.hurt) {
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, spike.m_nDestoryState) << "it breaks at once";
            // The hero has not moved and is still within reach, so a spike that stayed dangerous
            // would add a second hit here.
            World::frame(spike);
            EXPECT_EQ(1u, w.hero->hits.size()) << "only once";
            EXPECT_FALSE(spike.IsActivate());
        }
    }
}

// The record's first property, 30, is what a blow has to use up: 10 leaves the spike standing, 30
// in one blow breaks it.
TEST(Spike, AWeakBlowLeavesItFullyDangerous)
{
    World w;
    CActor_Spike& spike = w.one<CActor_Spike>(Record(164, {0, 0, 0}, {30, 100}));
    ATTACK_PARAM hit;
    hit.damage = 10;
    EXPECT_FALSE(spike.BeAttacked(&hit)) << "false while it stands";
    EXPECT_TRUE(spike.IsAttackAble(0));
    w.hero->curPosition = vector3df(0, 0, 0);
    World::frame(spike);
    EXPECT_EQ(1u, w.hero->hits.size());
    // The first spike has broken on the hero by now, so the destroying blow needs a fresh one.
    World w2;
    CActor_Spike& other = w2.one<CActor_Spike>(Record(164, {0, 0, 0}, {30, 100}));
    hit.damage = 30;
    EXPECT_TRUE(other.BeAttacked(&hit)) << "true when the blow broke it";
    EXPECT_TRUE(w2.awards().empty());
}

namespace {

// Numbers the points by their index and links each to the next; -1 ends the chain. Three points
// get the links 1, 2 and -1, and a single point gets -1 at once.
std::vector<fixtures::LevelWayPoint> Chain(std::vector<std::array<int, 3>> points)
{
    std::vector<fixtures::LevelWayPoint> out;
    for (size_t i = 0; i < points.size(); ++i) {
        fixtures::LevelWayPoint p;
        p.id = (int)i;
        p.position = points[i];
        p.next = i + 1 < points.size() ? (int)i + 1 : -1;
        out.push_back(p);
    }
    return out;
}

// A world with one barrel at the origin. In its record 5 is the damage it can take, 2000 the
// distance at which the hero sets it off, and the last value picks hopping (0) or gliding (1). The
// barrel pointer is good only while this struct's world lives.
struct Burning {
    World w;
    CActor_FireBarrel* barrel = nullptr;
    Burning(int mode, std::vector<std::array<int, 3>> points, int fpsMode = 0) : w(fpsMode)
    {
        fixtures::LevelActor r = Record(124, {0, 0, 0}, {5, 0, 0, 2000, mode});
        r.wayPoint = 0;
        barrel = &w.one<CActor_FireBarrel>(r, Chain(points));
    }
};

} // namespace

TEST(FireBarrel, HopsAndGlidesAlongItsSegments)
{
    struct Case {
        const char* what;
        int mode;
        float ms;
        // The x reached after one moving frame. Gliding covers 60 at 60 ms and at 30 ms alike, so
        // its step goes by the frame and not by the time passed.
        float step;
    } cases[] = {{"hopping, 60 ms", 0, 60.0f, 54.0f}, {"gliding, 60 ms", 1, 60.0f, 60.0f},
                 {"gliding, 30 ms", 1, 30.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Burning b(c.mode, {{0, 0, 0}, {1000, 0, 0}});
        b.barrel->METHOD_ACTIVATE(0);
        // The end of the animation is set by hand. The next frame then only switches the barrel to
        // moving, and the frame after it makes the first step.
        b.barrel->m_bAnimEnded = 1;
        World::frame(*b.barrel, c.ms);
        ASSERT_EQ(CActor_FireBarrel::STATE_MOVING, b.barrel->m_nState);
        World::frame(*b.barrel, c.ms);
        EXPECT_NEAR(c.step, b.barrel->m_vCurrent.X, 0.01f);
    }
    // The hop peaks half the segment's length above the line half way.
    Burning b(0, {{0, 0, 0}, {1000, 0, 0}});
    b.barrel->METHOD_ACTIVATE(0);
    b.barrel->m_bAnimEnded = 1;
    World::frame(*b.barrel, 66.6667f);
    float peak = 0.0f;
    // The limit of 30 frames ends the loop even if the barrel never stops moving. The height is
    // sampled once a frame and may miss the exact middle, hence the tolerance of 1 around 1000 / 2
    // = 500.
    for (int i = 0; i < 30 && b.barrel->m_nState == CActor_FireBarrel::STATE_MOVING; ++i) {
        World::frame(*b.barrel, 66.6667f);
        peak = std::max(peak, b.barrel->m_vPosition.Y);
    }
    EXPECT_NEAR(500.0f, peak, 1.0f);
}

TEST(FireBarrel, WaitsForTheHeroAndFinishesAtTheEndOfItsChain)
{
    Burning b(1, {{0, 0, 0}});
    World::frame(*b.barrel);
    EXPECT_EQ(CActor_FireBarrel::STATE_WAITING, b.barrel->m_nState);
    EXPECT_FALSE(b.barrel->IsVisiable()) << "hidden while it waits";
    b.w.hero->m_vPosition = vector3df(1999, 0, 0);
    World::frame(*b.barrel);
    EXPECT_EQ(CActor_FireBarrel::STATE_IGNITING, b.barrel->m_nState);
    b.barrel->m_bAnimEnded = 1;
    // Two frames: the first leaves the igniting state, the second finds no next point and
    // finishes. Only the frame after that switches the barrel off.
    World::frame(*b.barrel);
    World::frame(*b.barrel);
    EXPECT_EQ(CActor_FireBarrel::STATE_FINISHED, b.barrel->m_nState) << "a way point without a link: done at once";
    World::frame(*b.barrel);
    EXPECT_FALSE(b.barrel->IsActivate());
}

TEST(FireBarrel, TouchingTheHeroHurtsAndEndsIt)
{
    Burning b(1, {{0, 0, 0}, {5000, 0, 0}});
    b.barrel->METHOD_ACTIVATE(0);
    b.w.hero->m_vPosition = b.barrel->m_vPosition;
    // No animation end is set here, so contact counts even before the barrel starts to move.
    World::frame(*b.barrel);
    ASSERT_EQ(1u, b.w.hero->hits.size());
    EXPECT_EQ(10, b.w.hero->hits[0].damage);
    EXPECT_EQ(0, b.w.hero->asked.back());
    EXPECT_EQ(CActor_FireBarrel::STATE_FINISHED, b.barrel->m_nState);
    ATTACK_PARAM hit;
    hit.damage = 1;
    Burning other(1, {{0, 0, 0}});
    EXPECT_FALSE(other.barrel->BeAttacked(&hit)) << "false while it burns on";
    // 1 + 4 uses up the record's 5 exactly, which is enough to destroy it.
    hit.damage = 4;
    EXPECT_TRUE(other.barrel->BeAttacked(&hit)) << "true when it is destroyed";
}

TEST(CrashCarriage, CrashesNearTheHeroAndThrowsItsCarriagesOnTime)
{
    World w;
    fixtures::LevelWayPoint target;
    target.position = {4000, 0, 0};
    // In order from the second value: trigger distance 1500, size in percent, number of carriages
    // to throw, and milliseconds between throws.
    fixtures::LevelActor r = Record(125, {0, 0, 0}, {0, 1500, 100, 3, 1000, 0});
    r.wayPoint = 0;
    CActor_CrashCarriage& carriage = w.one<CActor_CrashCarriage>(r, {target});
    World::inView(carriage);
    World::frame(carriage);
    EXPECT_EQ(CActor_CrashCarriage::STATE_IDLE, carriage.m_nState);
    // The straight distance would be about 3354, well over 1500; across the ground it is 1499.
    w.hero->m_vPosition = vector3df(1499, 3000, 0); // the trigger measures across the ground only
    World::frame(carriage);
    EXPECT_EQ(CActor_CrashCarriage::STATE_CRASHING, carriage.m_nState);
    EXPECT_EQ(1, Wheels(w)) << "the first on the frame of the crash";
    for (int i = 0; i < 16; ++i)
        World::frame(carriage, 60.0f);
    EXPECT_EQ(1, Wheels(w)) << "16 x 60 ms: below 1000";
    World::frame(carriage, 60.0f);
    EXPECT_EQ(2, Wheels(w)) << "17 x 60 = 1020";
    // 3000 ms more: the third carriage is due after 17 of these frames and a fourth would be by
    // the 34th, so a total of 3 shows the record's number being kept.
    for (int i = 0; i < 50; ++i)
        World::frame(carriage, 60.0f);
    EXPECT_EQ(3, Wheels(w)) << "three in all";
}

TEST(CrashCarriage, AnIntervalAtTheTopOfTheIntRangeIsReachedByItsTimer)
{
    World w;
    fixtures::LevelActor r = Record(125, {0, 0, 0}, {0, 1500, 100, 2, INT_MAX, 0});
    CActor_CrashCarriage& carriage = w.one<CActor_CrashCarriage>(r);
    World::inView(carriage);
    w.hero->m_vPosition = vector3df(0, 0, 0);
    World::frame(carriage, 60.0f);
    EXPECT_EQ(1, Wheels(w)) << "the first on the frame of the crash";
    // A level file holds the interval at the level bound; the carriage
    // itself takes any int.
    EXPECT_EQ(LEVEL_VALUE_BOUND, carriage.m_nInterval);
    // Set directly on the actor, because loading has already cut the record's value down to the
    // bound.
    carriage.m_nInterval = INT_MAX;
    World::frame(carriage, 1.5e9f);
    EXPECT_EQ(1, Wheels(w));
    // The two frames add up to 3.0e9, more than an int holds. The timer stops at INT_MAX, so the
    // throw depends on a timer equal to the interval being enough.
    World::frame(carriage, 1.5e9f);
    EXPECT_EQ(2, Wheels(w)) << "the timer stops at the top, which is the interval";
}

TEST(CrashCarriage, HurtsTheHeroOnEveryFrameOfContactEvenIdle)
{
    World w;
    fixtures::LevelActor r = Record(125, {0, 0, 0}, {0, 0, 150, 0, 1000, 0});
    CActor_CrashCarriage& carriage = w.one<CActor_CrashCarriage>(r);
    World::inView(carriage);
    ASSERT_NE(nullptr, carriage.m_pPhysicsGeom);
    EXPECT_FLOAT_EQ(300.0f, carriage.m_pPhysicsGeom->GetSizeX()) << "scaled by 1.5";
    EXPECT_FLOAT_EQ(900.0f, carriage.m_pPhysicsGeom->GetSizeY());
    w.hero->attackable = false; // not asked
    // Half of 300 is 150, grown by 200 to 350; with the body's 50 contact reaches 400, so 395 is
    // just inside.
    w.hero->m_vPosition = vector3df(395, 0, 0); // grown box reaches 350; the body 50 more
    World::frame(carriage);
    World::frame(carriage);
    ASSERT_EQ(2u, w.hero->hits.size());
    EXPECT_EQ(6, w.hero->hits[0].kind);
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_TRUE(w.hero->asked.empty());
}

TEST(CarriageWheel, RollsToWithin420OrLandsTwoHundredAboveItsTarget)
{
    for (int type : {CActor_CarriageWheel::TYPE_ROLLING, CActor_CarriageWheel::TYPE_THROWN}) {
        SCOPED_TRACE(type);
        World w;
        w.load({});
        CActor_CarriageWheel* wheel = CActor_CarriageWheel::CreateTempWheel(w.game.get());
        ASSERT_NE(nullptr, wheel);
        wheel->SetType(type);
        vector3df start(0, 200, 0), target(3000, 0, 0);
        wheel->InitForCreate(start, target, 1.0f);
        // The cap of 1000 frames turns a wheel that never arrives into a failed assertion instead
        // of an endless loop.
        int frames = 0;
        while (wheel->m_nState != CActor_CarriageWheel::STATE_BREAKING && frames < 1000) {
            World::frame(*wheel, 60.0f);
            ++frames;
        }
        ASSERT_EQ(CActor_CarriageWheel::STATE_BREAKING, wheel->m_nState);
        // The thrown wheel also starts at height 200, so its height says something only together
        // with the breaking state asserted above.
        if (type == CActor_CarriageWheel::TYPE_ROLLING)
            EXPECT_LT(wheel->m_vPosition.getDistanceFrom(target), 420.0f);
        else
            EXPECT_FLOAT_EQ(200.0f, wheel->m_vPosition.Y);
        World::frame(*wheel);
        EXPECT_FALSE(wheel->IsActivate());
    }
}

TEST(CarriageWheel, TouchingTheHeroCostsTenAndBreaksIt)
{
    // A hero whose groundActor is the wheel is riding on it and is not hurt, though he is at the
    // same place in both passes.
    for (bool standing : {false, true}) {
        SCOPED_TRACE(standing);
        World w;
        w.load({});
        CActor_CarriageWheel* wheel = CActor_CarriageWheel::CreateTempWheel(w.game.get());
        vector3df start(0, 0, 0), target(3000, 0, 0);
        // SetType is not called, and the standing case expects the rolling state: a new wheel
        // rolls by default.
        wheel->InitForCreate(start, target, 1.0f);
        w.hero->m_vPosition = vector3df(100, 0, 0);
        if (standing)
            w.hero->groundActor = wheel;
        World::frame(*wheel);
        EXPECT_EQ(standing ? 0u : 1u, w.hero->hits.size());
        EXPECT_EQ(standing ? CActor_CarriageWheel::STATE_ROLLING : CActor_CarriageWheel::STATE_HIT, wheel->m_nState);
        w.hero->groundActor = nullptr;
    }
    World w;
    w.load({});
    CActor_CarriageWheel* wheel = CActor_CarriageWheel::CreateTempWheel(w.game.get());
    ATTACK_PARAM hit;
    hit.damage = 1;
    // Neither a type nor a path has been set, and the smallest blow is enough; unlike the spike
    // and the barrel, the wheel has no damage to use up first.
    EXPECT_TRUE(wheel->BeAttacked(&hit)) << "true: every hit destroys it";
}
