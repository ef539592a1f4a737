// The projectiles lobbed on an arc: the path each flies against the aim
// solver's launch, where they come down, what a hit in flight does (also in
// the update in which they come down), the blink of a lying projectile, the
// apple's burn, the lava stone's blast and the fireball's line of fires.

#include "CActor_AIMoves.h"
#include "CActor_WeaponParabola.h"
#include "ObjectTestWorld.h"
#include "SFX_ActorParticles.h"

namespace projtest {

using namespace objecttest;

/// A run-time actor of id made by the actors manager, as T.
template <class T>
T* Spawn(World& w, int id)
{
    T* actor = dynamic_cast<T*>(w.actors().CreateTempActor(id));
    EXPECT_NE(nullptr, actor);
    return actor;
}

/// An actor that any attack may touch: a body box of +-100 round its
/// position; it records the hits and answers them with `hurt`.
class Dummy : public CActorBase {
public:
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition - vector3df(100, 100, 100), m_vPosition + vector3df(100, 100, 100));
        return &box;
    }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        hits.push_back(*hit);
        return hurt;
    }
    zoz::core::aabbox3df box;
    bool hurt = true;
    std::vector<ATTACK_PARAM> hits;
};

Dummy* PlaceDummy(World& w, int type, vector3df at)
{
    Dummy* d = w.place(new Dummy, type, at);
    d->m_bActive = 1;
    return d;
}

TEST(ParabolaProjectiles, FlyTheSolversArcAndComeDownAtTheTarget)
{
    struct Case {
        const char* name;
        int id;
        float ms;
        vector3df start, target, spread;
        /// The gravity of the flight, and whether it is aimed a second time.
        float gravity;
        bool draws;
        int landedState;
    } cases[] = {
        {"fire brand, 60 ms, downhill", 9984, 60.0f, {0, 300, 0}, {3000, 0, 0}, {0, 0, 0}, 0.0098f, 0, 4},
        {"fire brand, 30 ms, downhill", 9984, 30.0f, {0, 300, 0}, {3000, 0, 0}, {0, 0, 0}, 0.0098f, 0, 4},
        {"fire brand, 60 ms, spread", 9984, 60.0f, {0, 300, 0}, {0, 0, 2500}, {200, 10, 200}, 0.0098f, 0, 4},
        {"apple, 60 ms", 9990, 60.0f, {500, 300, 0}, {3500, 0, 0}, {0, 0, 0}, 0.0196f, 1, 3},
        {"apple, 30 ms, spread", 9990, 30.0f, {500, 300, 0}, {3500, 0, 0}, {300, 10, 300}, 0.0196f, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.ms == 30.0f ? 1 : 0);
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        // The solver's launch, drawn from a generator that starts afresh as
        // the projectile's will; the apple aims twice and flies the second.
        vector3df launch;
        {
            CRandom fresh;
            const float unused = 500.0f;
            CActor_AIParabolaMove::CalcAimAt(c.start, c.target, c.spread, unused, launch, 0.0098f, true);
            if (c.draws)
                CActor_AIParabolaMove::CalcAimAt(c.start, c.target, c.spread, unused, launch, c.gravity, true);
        }
        CRandom replay;
        IActor_WeaponParabola* p = Spawn<IActor_WeaponParabola>(w, c.id);
        vector3df start = c.start, target = c.target;
        p->InitForCreate(start, target, c.spread);
        ASSERT_EQ(IActor_WeaponParabola::STATE_FLYING, p->m_nState);
        int t = 0;
        vector3df last = p->m_vPosition;
        while (p->m_nState == IActor_WeaponParabola::STATE_FLYING && t < 20000) {
            last = p->m_vPosition;
            World::frame(*p, c.ms);
            t += (int)c.ms;
            if (p->m_nState != IActor_WeaponParabola::STATE_FLYING)
                break;
            const vector3df expected(c.start.X + launch.X * t, c.start.Y + launch.Y * t - c.gravity * t * t / 2,
                                     c.start.Z + launch.Z * t);
            ASSERT_NEAR(expected.X, p->m_vPosition.X, 0.5f) << t;
            ASSERT_NEAR(expected.Y, p->m_vPosition.Y, 0.5f) << t;
            ASSERT_NEAR(expected.Z, p->m_vPosition.Z, 0.5f) << t;
        }
        EXPECT_EQ(c.landedState, p->m_nState);
        EXPECT_EQ(c.target.Y + 10.0f, p->m_vPosition.Y) << "set on the target's height";
        // Within the last update's travel of the aimed point, which the
        // spread moves by at most its size.
        const float travel = vector3df(p->m_vPosition.X - last.X, 0, p->m_vPosition.Z - last.Z).getLength();
        const float reach = travel + c.spread.X + c.spread.Z + 1.0f;
        EXPECT_LE(vector3df(p->m_vPosition.X - c.target.X, 0, p->m_vPosition.Z - c.target.Z).getLength(), reach);
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(ParabolaProjectiles, AThrowUphillComesDownInItsFirstUpdate)
{
    // A target above the thrower is reached while the arc still rises; the
    // flight counts as come down as soon as it is below the target's height,
    // which it is from the start.
    World w;
    w.hero->m_vPosition = vector3df(50000, 0, 50000);
    IActor_WeaponParabola* brand = Spawn<IActor_WeaponParabola>(w, 9984);
    vector3df start(0, 0, 0), target(-1000, 800, 1000);
    brand->InitForCreate(start, target, vector3df());
    World::frame(*brand, 60.0f);
    EXPECT_EQ(IActor_WeaponParabola::STATE_ENDED, brand->m_nState);
    EXPECT_EQ(810.0f, brand->m_vPosition.Y);
    // One update along an arc aimed 1414 away.
    EXPECT_LT(vector3df(brand->m_vPosition.X, 0, brand->m_vPosition.Z).getLength(), 707.0f);
}

TEST(ParabolaProjectiles, AHitInFlightEndsTheProjectileAndItsLandingInThatUpdateStillFollows)
{
    // Each projectile starts on the hero and falls 5 below its start in its
    // first update: a hit and a landing in the same update.
    struct Case {
        const char* name;
        int id;
        bool attackable;
        int state;     // after the first update
        bool active;   // after the first update
        float landedY; // the target's height + 10
        bool landingHurts; // the apple's burn or the stone's blast reach the hero afterwards
    } cases[] = {
        {"fire brand, hero hit", 9984, true, 4, false, 205, false},
        {"fire brand, hero not attackable", 9984, false, 4, false, 205, false},
        {"apple, hero hit: it still bursts", 9990, true, 3, false, 205, true},
        {"apple, hero not attackable: it bursts", 9990, false, 3, true, 205, true},
        {"lava stone, hero hit: it still explodes", 9986, true, 3, false, 210, true},
        {"lava stone, hero not attackable: it explodes", 9986, false, 3, true, 210, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_vPosition = vector3df(0, 0, 0);
        w.hero->attackable = c.attackable;
        IActor_WeaponParabola* p = Spawn<IActor_WeaponParabola>(w, c.id);
        vector3df start(0, 200, 0), target(0, 195, 0), none(0, 0, 0);
        if (c.id == 9986)
            p->InitForCreate(start, none, vector3df(0, 0.0098f, 0));
        else
            p->InitForCreate(start, target, none);
        w.stageFrame();
        EXPECT_EQ(c.state, p->m_nState);
        EXPECT_EQ(c.active, p->IsActivate() != 0);
        EXPECT_EQ(c.landedY, p->m_vPosition.Y) << "set on the target's height";
        if (c.attackable) {
            ASSERT_FALSE(w.hero->hits.empty()) << "the hit in flight comes first";
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(p, w.hero->hits[0].attacker);
        }
        // The apple lingers 100 frames and the stone's blast comes after
        // 100 ms; the brand has nothing after its landing.
        w.hero->attackable = true;
        const size_t flightHits = c.attackable ? 1 : 0;
        for (int i = 0; i < 40 && w.actors().m_nTempActorCount > 0; ++i)
            w.stageFrame();
        EXPECT_EQ(c.landingHurts, w.hero->hits.size() > flightHits);
    }
}

TEST(ParabolaProjectiles, ALyingProjectileBlinksForThreeSecondsAndEnds)
{
    World w;
    w.hero->m_vPosition = vector3df(50000, 0, 50000);
    IActor_WeaponParabola* p = Spawn<IActor_WeaponParabola>(w, 9984);
    p->m_nLandingKind = IActor_WeaponParabola::LAND_LIES;
    vector3df start(0, 200, 0), target(0, 195, 0);
    p->InitForCreate(start, target, vector3df());
    World::frame(*p, 60.0f);
    ASSERT_EQ(IActor_WeaponParabola::STATE_LYING, p->m_nState);
    struct Step {
        int ms;
        int lyingTime;
        bool visible;
        int state;
    } steps[] = {
        {300, 300, false, 2}, {1, 301, true, 2},   {298, 599, true, 2},  {1, 600, false, 2},
        {301, 901, true, 2},  {2099, 3000, false, 2}, {1, 3001, false, 4},
    };
    for (const Step& s : steps) {
        World::frame(*p, (float)s.ms);
        EXPECT_EQ(s.state, p->m_nState) << s.lyingTime;
        if (s.state == IActor_WeaponParabola::STATE_LYING) {
            EXPECT_EQ(s.lyingTime, p->m_nLyingTime);
        }
        EXPECT_EQ(s.visible, p->IsVisiable()) << s.lyingTime;
    }
    EXPECT_FALSE(p->IsActivate());
}

TEST(ParabolaProjectiles, TheApplesBurnHurtsTheHeroEveryUpdateUntilItsClipEnds)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.hero->m_vPosition = vector3df(60, 0, 0);
        IActor_WeaponApple* apple = Spawn<IActor_WeaponApple>(w, 9990);
        EXPECT_EQ(std::vector<std::string>{}, w.models) << "nothing loaded before it is thrown";
        vector3df start(0, 200, 0), target(0, 195, 0);
        w.hero->attackable = false;
        apple->InitForCreate(start, target, vector3df());
        EXPECT_EQ((std::vector<std::string>{"Actors/ball_s.bdae", "Actors/witch_apple_effect.bdae"}), w.models);
        EXPECT_EQ(100, apple->m_nRemoveDelay) << "it lingers 100 frames once it ends";
        w.stageFrame();
        ASSERT_EQ(IActor_WeaponParabola::STATE_LANDED, apple->m_nState);
        EXPECT_FALSE(apple->m_Effect.bFree);
        EXPECT_TRUE(apple->m_Effect.pNode->isVisible());
        EXPECT_FALSE(apple->m_pSceneNode->isVisible()) << "the ball is gone, the burst shows";
        EXPECT_EQ(vector3df(0, 205, 0), apple->m_Effect.pNode->getPosition());
        w.hero->attackable = true;
        for (int i = 0; i < 5; ++i)
            w.stageFrame();
        ASSERT_EQ(5u, w.hero->hits.size()) << "every update he stands in it";
        EXPECT_EQ(8, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(apple, w.hero->hits[0].attacker);
        w.hero->m_vPosition = vector3df(141, 0, 0);
        w.stageFrame();
        EXPECT_EQ(5u, w.hero->hits.size()) << "out of the burn's 40";
        // The burst's clip ends.
        zoz::scene::ITimelineController* timeline = apple->m_Effect.pTimeline;
        ASSERT_NE(nullptr, timeline);
        timeline->EndCallback(timeline, timeline->EndCallbackUserData);
        w.hero->m_vPosition = vector3df(0, 0, 0);
        w.stageFrame();
        EXPECT_EQ(IActor_WeaponParabola::STATE_ENDED, apple->m_nState);
        EXPECT_EQ(5u, w.hero->hits.size());
        EXPECT_FALSE(apple->m_Effect.pNode->isVisible());
        EXPECT_EQ(nullptr, apple->m_Effect.pNode->getParent());
        for (int i = 0; i < 99; ++i)
            w.stageFrame();
        EXPECT_EQ(1, w.actors().m_nTempActorCount) << "kept 100 frames";
        w.stageFrame();
        EXPECT_EQ(0, w.actors().m_nTempActorCount);
    }
}

/// A lava stone thrown from start with the velocity under gravity 0.0098.
IActor_WeaponFireStone* Stone(World& w, vector3df start, vector3df velocity)
{
    IActor_WeaponFireStone* stone = Spawn<IActor_WeaponFireStone>(w, 9986);
    stone->InitForCreate(start, velocity, vector3df(0, 0.0098f, 0));
    return stone;
}

TEST(ParabolaProjectiles, TheLavaStonesBlastHitsTheHeroOnceAfter100Ms)
{
    struct Case {
        int mode;
        float ms;
        bool near;
        /// Updates from the landing update (1) to the end, and the blast hits.
        int endUpdate;
        int hits;
    } cases[] = {
        {0, 60.0f, true, 2, 1},   // 60, 120: the blast
        {1, 30.0f, true, 4, 1},   // 30, 60, 90, 120
        {0, 60.0f, false, 17, 0}, // 1020 ms
        {1, 30.0f, false, 34, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        SCOPED_TRACE(c.near);
        World w(c.mode);
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        IActor_WeaponFireStone* stone = Stone(w, vector3df(0, 0, 0), vector3df(0.5f, 0.5f, 0));
        int update = 0;
        while (stone->m_nState == IActor_WeaponParabola::STATE_FLYING && update < 1000) {
            World::frame(*stone, c.ms);
            ++update;
        }
        ASSERT_EQ(IActor_WeaponParabola::STATE_LANDED, stone->m_nState);
        EXPECT_EQ(0.0f + 10.0f, stone->m_vPosition.Y) << "down at its start height";
        EXPECT_FALSE(stone->m_pSceneNode->isVisible());
        EXPECT_EQ(1, w.busySprites(81, 88)) << "the lava burst";
        // The hero comes next to the blast (499 or 500 away).
        w.hero->m_vPosition = stone->m_vPosition + vector3df(0, -10, c.near ? 499.0f : 500.0f);
        for (int u = 2; u <= c.endUpdate; ++u) {
            ASSERT_EQ(IActor_WeaponParabola::STATE_LANDED, stone->m_nState) << u;
            EXPECT_TRUE(w.hero->hits.empty()) << u;
            World::frame(*stone, c.ms);
        }
        EXPECT_EQ(IActor_WeaponParabola::STATE_ENDED, stone->m_nState);
        EXPECT_FALSE(stone->IsActivate());
        ASSERT_EQ((size_t)c.hits, w.hero->hits.size());
        if (c.hits) {
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(20, w.hero->hits[0].damage);
        }
    }
}

TEST(ParabolaProjectiles, TheLavaStoneEndsOnlyOnAnActorItHurts)
{
    struct Case {
        const char* name;
        bool hurt;
        int state;
        int bursts;
    } cases[] = {
        {"an actor it hurts", true, IActor_WeaponParabola::STATE_ENDED, 1},
        {"an actor it does not hurt", false, IActor_WeaponParabola::STATE_FLYING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        Dummy* dummy = PlaceDummy(w, 300, vector3df(0, 100, 0));
        dummy->hurt = c.hurt;
        IActor_WeaponFireStone* stone = Stone(w, vector3df(0, 0, 0), vector3df(0, 1, 0));
        World::frame(*stone, 60.0f);
        EXPECT_EQ(c.state, stone->m_nState);
        ASSERT_EQ(1u, dummy->hits.size());
        EXPECT_EQ(11, dummy->hits[0].kind);
        EXPECT_EQ(20, dummy->hits[0].damage);
        EXPECT_EQ(stone, dummy->hits[0].attacker);
        EXPECT_EQ(stone->m_AttackBox.getCenter(), vector3df(dummy->hits[0].x, dummy->hits[0].y, dummy->hits[0].z));
        EXPECT_EQ(c.bursts, w.busySprites(81, 88));
    }
}

TEST(ParabolaProjectiles, TheLavaStoneTakesItsSizeAndGravityFromItsThrower)
{
    World w;
    w.hero->m_vPosition = vector3df(50000, 0, 50000);
    IActor_WeaponFireStone* stone = Spawn<IActor_WeaponFireStone>(w, 9986);
    stone->m_vScale = vector3df(2, 2, 2);
    vector3df start(0, 0, 0), velocity(0, 3.75f, 0);
    stone->InitForCreate(start, velocity, vector3df(0, 0.0078125f, 0));
    EXPECT_EQ(zoz::core::aabbox3df(-80, -80, -80, 80, 80, 80), stone->m_LocalAttackBox);
    EXPECT_EQ(vector3df(2, 2, 2), stone->m_pSceneNode->getScale());
    EXPECT_EQ(0.0078125f, stone->m_pParabola->m_fGravity);
    EXPECT_TRUE(stone->m_pFireTail->m_bPlaying);
    // Up at 3.75 a ms under 1/128 a ms squared: back at its start height after 960 ms.
    int t = 0;
    while (stone->m_nState == IActor_WeaponParabola::STATE_FLYING && t < 5000) {
        World::frame(*stone, 60.0f);
        t += 60;
    }
    EXPECT_EQ(960, t);
    EXPECT_FALSE(stone->m_pFireTail->m_bPlaying) << "put out where it comes down";
}

TEST(ParabolaProjectiles, TheFireballsFiresSpreadThenWaitInBothFrameModes)
{
    struct Case {
        int mode;
        float ms;
        /// Updates in each spreading state, and in the wait.
        int perFire;
        int wait;
    } cases[] = {{0, 60.0f, 2, 51}, {1, 30.0f, 4, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        IActor_WeaponFireBall* ball = Spawn<IActor_WeaponFireBall>(w, 9991);
        vector3df start(100, 0, 200), target(100, 500, 1200);
        ball->InitForCreate(start, target, vector3df(7, 7, 7));
        EXPECT_EQ(vector3df(0, 0, 1), ball->m_vDirection) << "along the ground only";
        EXPECT_EQ(vector3df(100, 0, 700), ball->m_vPosition) << "500 beyond the caster";
        EXPECT_FALSE(ball->m_pSceneNode->isVisible()) << "it does not fly";
        std::vector<int> expected, seen;
        for (int state : {3, 6, 7, 8, 9})
            for (int i = 0; i < c.perFire; ++i)
                expected.push_back(state);
        for (int i = 0; i < c.wait; ++i)
            expected.push_back(10);
        expected.push_back(4);
        seen.push_back(ball->m_nState);
        for (size_t i = 1; i < expected.size(); ++i) {
            World::frame(*ball, c.ms);
            seen.push_back(ball->m_nState);
        }
        EXPECT_EQ(expected, seen);
        EXPECT_FALSE(ball->IsActivate());
        for (int i = 0; i < IActor_WeaponFireBall::FIRES; ++i) {
            EXPECT_FALSE(ball->m_pFires[i]->m_bPlaying) << i;
            EXPECT_FALSE(ball->m_Copies[i].pNode->isVisible()) << i;
            // Copy i showed where the first fire was when fire i was lit.
            EXPECT_EQ(vector3df(100, 0, 700 + 200.0f * i), ball->m_Copies[i].pNode->getPosition()) << i;
        }
    }
}

TEST(ParabolaProjectiles, TheFireLineBurnsTheHeroAndEveryActorButTheMages)
{
    World w;
    // The fires' burning boxes stand +-200 round their particle nodes; here
    // the particles have no nodes, so every fire burns round the origin.
    w.hero->m_vPosition = vector3df(0, 0, 0);
    Dummy* mage = PlaceDummy(w, 161, vector3df(0, 0, 0));
    Dummy* mage2 = PlaceDummy(w, 220, vector3df(100, 0, 0));
    Dummy* other = PlaceDummy(w, 26, vector3df(-100, 0, 0));
    IActor_WeaponFireBall* ball = Spawn<IActor_WeaponFireBall>(w, 9991);
    vector3df start(0, 0, -500), target(0, 0, 0);
    ball->InitForCreate(start, target, vector3df());
    World::frame(*ball, 60.0f);
    EXPECT_TRUE(mage->hits.empty());
    EXPECT_TRUE(mage2->hits.empty());
    ASSERT_EQ(1u, other->hits.size()) << "one fire burns in the first state";
    EXPECT_EQ(11, other->hits[0].kind);
    EXPECT_EQ(20, other->hits[0].damage);
    EXPECT_EQ(ball, other->hits[0].attacker);
    // The hero twice: by the fire's own test and as an actor of the list.
    ASSERT_EQ(2u, w.hero->hits.size());
    EXPECT_EQ(14, w.hero->hits[0].kind);
    EXPECT_EQ(11, w.hero->hits[1].kind);
    while (ball->m_nState != IActor_WeaponParabola::STATE_FIRE_OUT)
        World::frame(*ball, 60.0f);
    // Two updates of each state with one to five fires.
    EXPECT_EQ(2u * (1 + 2 + 3 + 4 + 5), other->hits.size());
    EXPECT_TRUE(mage->hits.empty());
    EXPECT_TRUE(mage2->hits.empty());
    const size_t burns = other->hits.size();
    World::frame(*ball, 60.0f);
    EXPECT_EQ(burns, other->hits.size()) << "the fires are out while it waits";
}

} // namespace projtest
