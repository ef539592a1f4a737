// The witch fights' bolts: the spiral bolt and its ground wave, the bolt
// mother's rings, the flying witch boss's lava ball, their starts from an
// enemy's caster record, and held pointers to run-time actors that the
// actors manager deletes.

#include "CActorClasses.h"
#include "CActor_WeaponBossWitch.h"
#include "CActor_WeaponGuitarSound.h"
#include "CActor_WeaponMother.h"
#include "CEnemy_VillagerRange.h"
#include "HeldActor.h"
#include "ObjectTestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bossprojtest {

using namespace objecttest;

/// The hero far from every path, unless a test puts him in the way.
void HeroAway(World& w) { w.hero->m_vPosition = vector3df(50000, 0, 50000); }

// The actors manager owns the bolt and the caller only borrows it. Tests that step the bolt alone
// with World::frame can still read it after its end; after w.stageFrame() the manager may have
// deleted it.
CActor_WeaponGuitarSound* NewBolt(World& w, vector3df start, vector3df velocity, vector3df spin, int kind,
                                  int lifeTime)
{
    auto* bolt = dynamic_cast<CActor_WeaponGuitarSound*>(w.actors().CreateTempActor(9989));
    EXPECT_NE(nullptr, bolt);
    bolt->InitForCreate(start, velocity, spin, kind);
    // InitForCreate takes no lifetime, so the test sets its own once the start is done.
    bolt->m_nLifeTime = lifeTime;
    return bolt;
}

bool Near(const vector3df& a, const vector3df& b, float tolerance = 0.05f)
{
    // The tolerance is on the distance between the points, not on each axis by itself.
    return (a - b).getLength() <= tolerance;
}

// ---------------------------------------------------------------------------
// Spiral bolt

TEST(SpiralBolt, WithoutSpinFliesStraightAndEndsAtItsLifetimeInBothFrameModes)
{
    for (float ms : {30.0f, 60.0f}) {
        SCOPED_TRACE(ms);
        World w;
        HeroAway(w);
        // Velocities are in units a millisecond: after 600 ms this bolt is 300 along x and 150
        // along z from its start.
        CActor_WeaponGuitarSound* bolt = NewBolt(w, {0, 1000, 0}, {0.5f, 0, 0.25f}, {}, 0, 600);
        EXPECT_EQ(std::vector<std::string>{"Actors/eff_light.bdae"}, w.models);
        EXPECT_EQ(vector3df(5, 5, 5), bolt->m_pSceneNode->getScale());
        EXPECT_TRUE(bolt->m_pSceneNode->isVisible());
        std::vector<int> times;
        int frames = 0;
        // The cap of 100 frames keeps a bolt that never ends from hanging the test; the frame
        // count below then fails instead.
        while (bolt->m_nState == CActor_WeaponGuitarSound::STATE_FLYING && frames < 100) {
            World::frame(*bolt, ms);
            ++frames;
            times.push_back(bolt->m_nTime);
            const float t = (float)bolt->m_nTime;
            // The expected place comes from the start and the total time, so an error that builds
            // up from step to step shows.
            EXPECT_TRUE(Near(vector3df(0.5f * t, 1000, 0.25f * t), bolt->m_vPosition)) << t;
            // The model faces along the velocity.
            vector3df facing(0, 0, 1);
            // The model's own forward is +z. Turned by the node's rotation, it has to match the
            // unit velocity, about (0.894, 0, 0.447).
            bolt->m_pSceneNode->getRotation().getMatrix().rotateVect(facing);
            EXPECT_TRUE(Near(vector3df(0.5f, 0, 0.25f).normalize(), facing, 1e-3f));
        }
        // Reaching the lifetime is enough: 20 x 30 and 10 x 60 are both exactly 600, and no
        // further update is needed.
        EXPECT_EQ(ms == 30.0f ? 20 : 10, frames) << "ends on the update that reaches 600 ms";
        EXPECT_EQ(CActor_WeaponGuitarSound::STATE_ENDED, bolt->m_nState);
        EXPECT_FALSE(bolt->IsActivate());
        EXPECT_FALSE(bolt->m_pSceneNode->isVisible());
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(SpiralBolt, TheMothersSpinTurnsTheSidewaysOffset18DegreesASecond)
{
    World w;
    HeroAway(w);
    const float pi = 3.14159265358979f;
    // Flying along x with a sideways speed along z, spun about x.
    CActor_WeaponGuitarSound* bolt = NewBolt(w, {0, 0, 0}, {1, 0, 0.5f}, {pi / 10000.0f, 0, 0}, 0, 10000);
    struct Step {
        int time;
        float degrees;
    };
    // One bolt flies through all three steps. The times are multiples of 30 ms, so the loop stops
    // right on them: 1020 ms at 0.018 degrees a ms is 18.36 degrees.
    for (Step s : {Step{1020, 18.36f}, Step{5010, 90.18f}, Step{9990, 179.82f}}) {
        while (bolt->m_nTime < s.time && bolt->m_nState == CActor_WeaponGuitarSound::STATE_FLYING)
            World::frame(*bolt, 30.0f);
        // The bolt started at the origin, so its position is the offset itself.
        const vector3df offset = bolt->m_vPosition;
        EXPECT_NEAR((float)s.time, offset.X, 0.5f) << "the path's own part stays";
        const float sideways = std::sqrt(offset.Y * offset.Y + offset.Z * offset.Z);
        // The spin turns the sideways part but must not stretch it: at 1020 ms it is still 510
        // long.
        EXPECT_NEAR(0.5f * (float)s.time, sideways, 0.5f);
        // The angle runs from +z, where the sideways velocity points, towards +y. atan2 gives -180
        // to 180, and the negative half is lifted so that the angles read as one growing turn.
        float angle = std::atan2(offset.Y, offset.Z) * 180.0f / pi;
        if (angle < 0)
            angle += 360.0f;
        EXPECT_NEAR(s.degrees, angle, 0.05f) << s.time;
    }
    World::frame(*bolt, 30.0f);
    EXPECT_EQ(CActor_WeaponGuitarSound::STATE_ENDED, bolt->m_nState) << "10020 ms is past the lifetime";
}

TEST(SpiralBolt, HitsTheHeroOnceOnContactUnlessHeIsNotAttackable)
{
    struct Case {
        const char* name;
        bool attackable;
        int lifeTime;
        int hits;
        int endState;
    };
    const Case cases[] = {
        {"hit ends it", true, 10000, 1, CActor_WeaponGuitarSound::STATE_ENDED},
        {"a lifetime ending in the touch still hurts", true, 60, 1, CActor_WeaponGuitarSound::STATE_ENDED},
        {"passed through", false, 10000, 0, CActor_WeaponGuitarSound::STATE_FLYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->attackable = c.attackable;
        w.hero->m_vPosition = vector3df(200, 0, 0);
        // Its box (140 about its point) reaches the hero's (x from 150) after 60 ms.
        CActor_WeaponGuitarSound* bolt = NewBolt(w, {-40, 100, 0}, {1, 0, 0}, {}, 0, c.lifeTime);
        w.stageFrame();
        // Read now, because the frames that follow may delete the bolt and leave the pointer
        // dangling.
        const bool ended = !bolt->IsActivate();
        for (int u = 0; u < 3; ++u)
            w.stageFrame();
        // Three more frames have passed since the contact, so a bolt that hurt the hero on each
        // frame of overlap would show more than one hit.
        ASSERT_EQ((size_t)c.hits, w.hero->hits.size());
        if (c.hits) {
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(0, w.hero->hits[0].kind);
        }
        // The bolt asks the hero with the argument 0, and the -1 stands for never having asked.
        // The bolt that passes through him has asked as well.
        EXPECT_EQ(0, w.hero->asked.empty() ? -1 : w.hero->asked[0]);
        EXPECT_EQ(c.endState == CActor_WeaponGuitarSound::STATE_ENDED, ended);
        if (ended)
            EXPECT_TRUE(Spawned<CActor_WeaponGuitarSound>(w).empty()) << "the manager deleted it";
        else
            EXPECT_EQ(c.endState, bolt->m_nState);
    }
}

/// A lightning witch that records what the ground wave asks of her patch:
/// the start argument, -1 once switched off, -2 before either.
struct WaveWitch : CEnemy_WitchAttack {
    void StartEleEffectOnGround(int start) override { m_nGroundEffect = start; }
    void StopEleEffectOnGround() override { m_nGroundEffect = -1; }
    int m_nGroundEffect = -2;
};

TEST(SpiralBolt, TheGroundWaveSwitchesItsWitchsEffectOnAtTheDistanceAndOffAtOneAndAHalf)
{
    struct Case {
        const char* name;
        bool dead;
        int onAfterFirstThreshold;
    };
    for (Case c : {Case{"living witch", false, 0}, Case{"dead witch", true, -1}}) {
        SCOPED_TRACE(c.name);
        World w;
        HeroAway(w);
        auto* witch = w.place(new WaveWitch, 240, {0, 0, 0});
        // She is dead before the wave sets out, so the wave has to look at her state when it
        // reaches the distance.
        if (c.dead)
            witch->m_nState = CEnemy_WitchAttack::Defeated;
        // At one unit a millisecond the wave's flight time equals the distance it has covered, so
        // 600 below is both.
        CActor_WeaponGuitarSound* wave = NewBolt(w, {0, 0, 0}, {0, 0, 1}, {}, 3, 4000);
        EXPECT_EQ(vector3df(3, 3, 1), wave->m_pSceneNode->getScale());
        EXPECT_EQ(std::vector<std::string>{"Actors/eff_light2.bdae"}, w.models);
        int distance = 600;
        wave->SetOwnerParam(witch, &distance);
        // Each list takes the first time its condition was seen and stays empty if it never was,
        // which tells "late" from "not at all".
        std::vector<int> effectAt, flagAt;
        while (wave->m_nState == CActor_WeaponGuitarSound::STATE_FLYING && wave->m_nTime < 2000) {
            World::frame(*wave, 60.0f);
            if (wave->m_bGroundEffect && flagAt.empty())
                flagAt.push_back(wave->m_nTime);
            if (witch->m_nGroundEffect == 0 && effectAt.empty())
                effectAt.push_back(wave->m_nTime);
        }
        EXPECT_EQ(std::vector<int>{600}, flagAt);
        // The wave's own flag goes up at 600 for both witches, but only the living one is told to
        // start her effect.
        EXPECT_EQ(c.dead ? std::vector<int>{} : std::vector<int>{600}, effectAt);
        // 1.5 x 600 is 900, the 15th update of 60 ms, well before the 4000 ms lifetime.
        EXPECT_EQ(900, wave->m_nTime) << "ends at 1.5 times the distance";
        EXPECT_EQ(CActor_WeaponGuitarSound::STATE_ENDED, wave->m_nState);
        // The stop reaches the dead witch too, although her effect was never started.
        EXPECT_EQ(-1, witch->m_nGroundEffect) << "switched off";
        EXPECT_FALSE(wave->m_bGroundEffect);
        // The wave's box trails 300 ms of its speed behind the front.
        EXPECT_EQ(zoz::core::aabbox3df(vector3df(-70, -70, 530), vector3df(70, 70, 670)), *wave->GetAttackBox());
    }
}

// ---------------------------------------------------------------------------
// Bolt mother

TEST(BoltMother, EmitsRingsOfTwelveAtItsIntervalUntilItsLifetime)
{
    struct Case {
        const char* name;
        float ms;
        int lifeTime, interval;
        // The interval is counted from the update that threw the last ring, not from a fixed
        // timetable. At 60 ms with interval 200 the rings come at 60, then at 300 (the first
        // update from 260 on), then at 540 (from 500 on). The update that reaches the lifetime
        // throws none, so lifetime 300 stops at 240.
        std::vector<int> ringsAt; // the mother's time at each ring
    };
    const Case cases[] = {
        {"interval 0: every update", 60, 300, 0, {60, 120, 180, 240}},
        {"interval 0 at 30 ms", 30, 120, 0, {30, 60, 90}},
        {"every 200 ms", 60, 1000, 200, {60, 300, 540, 780}},
        {"every 200 ms at 30 ms", 30, 500, 200, {30, 240, 450}},
        {"interval past the lifetime: one ring", 60, 500, 5000, {60}},
        {"the first update reaches the lifetime: none", 60, 60, 5000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        HeroAway(w);
        auto* mother = dynamic_cast<CActor_WeaponMother*>(w.actors().CreateTempActor(9988));
        ASSERT_NE(nullptr, mother);
        EXPECT_TRUE(w.models.empty()) << "no model";
        vector3df start(0, 500, 0), velocity(2, 0, 0);
        // The third vector carries numbers, not a direction: the lifetime in x and the interval in
        // y.
        mother->InitForCreate(start, velocity, vector3df((float)c.lifeTime, (float)c.interval, 99));
        std::vector<int> ringsAt;
        size_t bolts = 0;
        for (int u = 0; u < 100 && mother->m_nState == CActor_WeaponMother::STATE_FLYING; ++u) {
            // Only the mother is updated, so her bolts never move, end or get deleted, and the
            // count of spawned bolts can only grow.
            World::frame(*mother, c.ms);
            const size_t now = Spawned<CActor_WeaponGuitarSound>(w).size();
            if (now != bolts) {
                // A ring comes out whole, twelve bolts in one update.
                EXPECT_EQ(bolts + 12, now);
                ringsAt.push_back(mother->m_nTime);
                bolts = now;
            }
            // On the update that ends her the mother's position is not checked.
            if (mother->m_nState == CActor_WeaponMother::STATE_FLYING) {
                EXPECT_EQ(vector3df(2.0f * (float)mother->m_nTime, 500, 0), mother->m_vPosition);
            }
        }
        EXPECT_EQ(c.ringsAt, ringsAt);
        EXPECT_EQ(CActor_WeaponMother::STATE_ENDED, mother->m_nState);
        EXPECT_FALSE(mother->IsActivate());
    }
}

TEST(BoltMother, ARingFansOutSideways)
{
    struct Case {
        const char* name;
        vector3df velocity;
        // For a mother flying straight up the expected sideways part is zero: her twelve bolts all
        // keep her own velocity.
        float sideways; // the length of each bolt's velocity less the mother's
    };
    for (Case c : {Case{"flying along z", {0, 0, 3}, 0.5f}, Case{"flying straight up", {0, 3, 0}, 0.0f}}) {
        SCOPED_TRACE(c.name);
        World w;
        HeroAway(w);
        auto* mother = dynamic_cast<CActor_WeaponMother*>(w.actors().CreateTempActor(9988));
        vector3df start(100, 200, 300);
        mother->InitForCreate(start, c.velocity, vector3df(10000, 1000, 0));
        // The first update already throws a ring, so one frame is enough in spite of the interval
        // of 1000.
        World::frame(*mother, 60.0f);
        const std::vector<CActor_WeaponGuitarSound*> ring = Spawned<CActor_WeaponGuitarSound>(w);
        ASSERT_EQ(12u, ring.size());
        vector3df sum;
        for (size_t i = 0; i < ring.size(); ++i) {
            CActor_WeaponGuitarSound* b = ring[i];
            // The bolts start where the mother is after her move in this update, not where she was
            // started.
            EXPECT_EQ(mother->m_vPosition, b->m_vStart);
            EXPECT_EQ(10000, b->m_nLifeTime);
            EXPECT_EQ(CActor_WeaponGuitarSound::KIND_LIGHT, b->m_nKind);
            // Half a turn over 10000 ms, about her path as the axis; the velocity is 3 long, so
            // dividing by 3 gives the unit axis.
            EXPECT_NEAR(3.14159265f / 10000.0f, b->m_fSpinRate, 1e-9f);
            EXPECT_TRUE(Near(c.velocity / 3.0f, b->m_vSpinAxis, 1e-5f));
            // Taking away the mother's velocity leaves the bolt's own sideways part, which is what
            // fans out.
            const vector3df side = b->m_vVelocity - c.velocity;
            EXPECT_NEAR(c.sideways, side.getLength(), 1e-4f) << i;
            EXPECT_NEAR(0.0f, side.dotProduct(c.velocity), 1e-4f) << "at right angles to the path";
            sum += side;
            if (i > 0 && c.sideways > 0) {
                const vector3df prev = ring[i - 1]->m_vVelocity - c.velocity;
                // Both sideways parts are 0.5 long, so dividing their dot product by 0.25 leaves
                // the cosine of the angle between them. With no sideways part there is no angle,
                // hence the condition above.
                EXPECT_NEAR(std::cos(3.14159265f / 6.0f), prev.dotProduct(side) / 0.25f, 1e-4f) << "30 degrees apart";
            }
        }
        // Twelve equal steps of 30 degrees close the circle, so the sideways parts cancel out. A
        // gap or a doubled bolt would leave a remainder.
        EXPECT_TRUE(Near(vector3df(), sum, 1e-4f)) << "evenly round the path";
    }
}

// ---------------------------------------------------------------------------
// Lava ball

TEST(LavaBall, FliesAFirstLegThenDriftsSidewaysUntilItsLifetime)
{
    struct Case {
        const char* name;
        float ms;
        int firstLeg, lifeTime;
        // The end of the first leg takes an update of its own. With both times at 600 and 30 ms a
        // frame, the 20th update only ends the leg and the 21st ends the ball.
        int frames;
    };
    const Case cases[] = {
        {"drift after 300 ms", 60, 300, 900, 15},
        {"drift after 300 ms at 30 ms", 30, 300, 900, 30},
        {"first leg 0: drifts at once", 60, 0, 600, 10},
        {"first leg as long as the life: straight until the last update", 30, 600, 600, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        HeroAway(w);
        auto* ball = dynamic_cast<CActor_WeaponBossWitch*>(w.actors().CreateTempActor(9979));
        ASSERT_NE(nullptr, ball);
        EXPECT_EQ(std::vector<std::string>{"Actors/laveball.bdae"}, w.models);
        vector3df start(0, 3000, 0), first(1, 0, 0);
        ball->InitForCreate(start, first, vector3df(0, 0, 2), c.firstLeg, c.lifeTime);
        int frames = 0;
        while (ball->m_nState != CActor_WeaponBossWitch::STATE_ENDED && frames < 100) {
            World::frame(*ball, c.ms);
            ++frames;
            // The drift counts from the update that reached the first leg's end.
            const int step = (int)c.ms;
            // The leg's end is rounded up to a whole update and is at least one: 300 at 60 ms
            // stays 300, while 0 becomes 60, since the first update still flies the first leg.
            const int legEnd = std::max(step, (c.firstLeg + step - 1) / step * step);
            const int t = ball->m_nFlightTime;
            const int drift = t > legEnd ? t - legEnd : 0;
            // The second velocity is added to the first and does not replace it. With the leg
            // ending at 300, a ball at 900 ms is at x 900 and z 2 x 600 = 1200.
            EXPECT_EQ(vector3df((float)t, 3000, 2.0f * (float)drift), ball->m_vPosition) << t;
            EXPECT_EQ(ball->m_vPosition, ball->m_pSceneNode->getPosition());
        }
        EXPECT_EQ(c.frames, frames);
        EXPECT_FALSE(ball->m_pSceneNode->isVisible());
        EXPECT_TRUE(ball->IsActivate()) << "the ended state lets go on the next update";
        // Unlike the spiral bolt, which lets go in the update that ends it, the ball needs this
        // extra one.
        World::frame(*ball, c.ms);
        EXPECT_FALSE(ball->IsActivate());
    }
}

TEST(LavaBall, EndsOnItsFirstContactWithTheHero)
{
    // With 0 the ball meets the hero in its second leg, with 10000 still in its first; contact has
    // to end it in both.
    for (int firstLeg : {0, 10000}) {
        SCOPED_TRACE(firstLeg);
        World w;
        w.hero->m_vPosition = vector3df(500, 0, 0);
        auto* ball = dynamic_cast<CActor_WeaponBossWitch*>(w.actors().CreateTempActor(9979));
        vector3df start(0, 200, 0), first(1, 0, 0);
        // The second velocity is zero, so both cases fly the same line, and the lifetime of 20000
        // is far beyond the 20 frames. Only the contact can have ended the ball.
        ball->InitForCreate(start, first, vector3df(), firstLeg, 20000);
        for (int u = 0; u < 20; ++u)
            w.stageFrame();
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_TRUE(Spawned<CActor_WeaponBossWitch>(w).empty());
    }
}

// ---------------------------------------------------------------------------
// Starts from an enemy's caster record

TEST(BossBoltCasters, StartFromTheCasterRecord)
{
    World w;
    CEnemy_VillagerRange& enemy = w.one<CEnemy_VillagerRange>(Record(209, {0, 0, 0}, {10}));
    // The enemy stands away from each record's start, which shows whether a start came from the
    // record or from her place.
    enemy.m_vPosition = vector3df(7, 8, 9);

    // Three floats each for the start, the first velocity and the second velocity, then two slots
    // that hold whole numbers.
    float lava[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0};
    const int lifeTime = 5000, firstLeg = 700;
    // The ball reads these slots as ints, so the bytes of the int are copied in. Assigning 5000 to
    // the float would store a different bit pattern and give a wrong lifetime.
    std::memcpy(&lava[9], &lifeTime, sizeof lifeTime);
    std::memcpy(&lava[10], &firstLeg, sizeof firstLeg);
    auto* ball = dynamic_cast<CActor_WeaponBossWitch*>(enemy.CreateCaster(9979, lava));
    ASSERT_NE(nullptr, ball);
    EXPECT_EQ(CActor_WeaponBossWitch::STATE_FIRST_LEG, ball->m_nState);
    EXPECT_EQ(vector3df(1, 2, 3), ball->m_vStart);
    EXPECT_EQ(vector3df(4, 5, 6), ball->m_vFirstVelocity);
    EXPECT_EQ(vector3df(7, 8, 9), ball->m_vSecondVelocity);
    EXPECT_EQ(5000, ball->m_nLifeTime);
    EXPECT_EQ(700, ball->m_nFirstLeg);

    // In the mother's record the lifetime and the interval are true floats, 4000 and 250, unlike
    // the int slots of the other two records.
    float mother[9] = {10, 20, 30, 0, 0, 1, 4000, 250, 0};
    auto* m = dynamic_cast<CActor_WeaponMother*>(enemy.CreateCaster(9988, mother));
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(vector3df(10, 20, 30), m->m_vStart);
    EXPECT_EQ(4000, m->m_nLifeTime);
    EXPECT_EQ(250, m->m_nInterval);
    auto* idle = dynamic_cast<CActor_WeaponMother*>(enemy.CreateCaster(9988, nullptr));
    EXPECT_EQ(vector3df(7, 8, 9), idle->m_vStart) << "without a record: from the enemy";
    // The start falls back to the enemy's place, the velocity to one unit a millisecond along x
    // and the lifetime to 0.
    EXPECT_EQ(vector3df(1, 0, 0), idle->m_vVelocity);
    EXPECT_EQ(0, idle->m_nLifeTime);

    float bolt[10] = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
    const int kind = 1;
    // The kind is again an int stored in a float slot, the last of the ten.
    std::memcpy(&bolt[9], &kind, sizeof kind);
    auto* b = dynamic_cast<CActor_WeaponGuitarSound*>(enemy.CreateCaster(9989, bolt));
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1, b->m_nKind);
    EXPECT_EQ(CActor_WeaponGuitarSound::STATE_FLYING, b->m_nState);
    // The model is chosen by the kind, so the kind has to be known from the record before the
    // model is loaded: kind 1 loads this one, kind 0 the light.
    EXPECT_EQ("Actors/eff_fire.bdae", w.models.back());
}

// ---------------------------------------------------------------------------
// Held pointers to run-time actors

TEST(HeldActors, ADeletedActorLeavesItsHoldersPointingAtNothing)
{
    // Declared before the world so that it is destroyed after it. The world's end has to clear
    // this pointer, or its own destructor would reach into a manager that is gone.
    THeldActor<CActor_WeaponBossWitch> outlivesTheStage;
    {
        World w;
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        CActorsManager& actors = w.actors();
        auto* ball = dynamic_cast<CActor_WeaponBossWitch*>(actors.CreateTempActor(9979));
        auto* other = dynamic_cast<CActor_WeaponBossWitch*>(actors.CreateTempActor(9979));
        vector3df start(0, 0, 0), v(0, 0, 0);
        // Both balls stand still at the origin with the hero far away, so only the lifetime ends
        // one: 60 ms is over at once, 100000 ms is not reached here.
        ball->InitForCreate(start, v, v, 0, 60);
        other->InitForCreate(start, v, v, 0, 100000);
        THeldActor<CActor_WeaponBossWitch> first, second, third;
        first.Hold(&actors, ball);
        second.Hold(&actors, ball);
        third.Hold(&actors, other);
        outlivesTheStage.Hold(&actors, other);
        {
            // A holder that goes away first leaves the list.
            THeldActor<CActor_WeaponBossWitch> gone;
            // Its destructor at the end of this block takes the link out of the manager's list,
            // which is why four links are counted below and not five.
            gone.Hold(&actors, ball);
        }
        EXPECT_EQ(4u, actors.m_HeldLinks.size());
        // The ball ends past 60 ms, lets go on the next update and is
        // deleted an update later.
        for (int u = 0; u < 5; ++u)
            w.stageFrame();
        // The pointers are only compared here. The deleted ball must not be read any more, and the
        // other one has to be left alone.
        EXPECT_EQ(std::vector<CActor_WeaponBossWitch*>{other}, Spawned<CActor_WeaponBossWitch>(w));
        EXPECT_EQ(nullptr, first.Get());
        EXPECT_EQ(nullptr, second.Get());
        EXPECT_FALSE(first);
        EXPECT_EQ(other, third.Get());
        // Deleting the ball dropped the two links to it and kept those of third and
        // outlivesTheStage.
        EXPECT_EQ(2u, actors.m_HeldLinks.size());
        // Holding again moves the link; holding nothing lets go.
        third.Hold(&actors, nullptr);
        // Only the link of outlivesTheStage is left, and it is still in the list when the world
        // goes away.
        EXPECT_EQ(1u, actors.m_HeldLinks.size());
    }
    // The stage's end deleted the other ball.
    EXPECT_EQ(nullptr, outlivesTheStage.Get());
}

} // namespace bossprojtest
