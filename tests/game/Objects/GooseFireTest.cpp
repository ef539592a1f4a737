// The fire-spitting goose: its states over frames as the hero comes and
// goes in both frame modes, the fan its balls leave along, the head that
// turns the fan towards the hero, the burn of its body, and a goose the
// camera does not see.

#include "CActor_GooseFire.h"
#include "CActor_WeaponLineFireStone.h"
#include "CGameCamera.h"
#include "ObjectTestWorld.h"

#include <cmath>

namespace projtest {

using namespace objecttest;

/// Whether the camera sees an actor: a camera route node of its own.
struct Sight {
    _CameraRouteNode node;
    int seen = 1;
    void watch(CActorBase& actor)
    {
        node.visible = &seen;
        actor.m_pCameraRouteNode[0] = &node;
    }
};

/// A goose at the origin whose record faces -z (the level file's +z),
/// with the interval in 1/15-s frames and the fan size, seen by the camera.
CActor_GooseFire& Goose(World& w, Sight& sight, int intervalFrames, int fanSize)
{
    CActor_GooseFire& goose = w.one<CActor_GooseFire>(Record(170, {0, 0, 0}, {0, intervalFrames, fanSize}));
    sight.watch(goose);
    w.listHero();
    return goose;
}

/// The balls spat so far, in order.
std::vector<CActor_WeaponLineFireStone*> Balls(World& w)
{
    std::vector<CActor_WeaponLineFireStone*> balls;
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (auto* ball = dynamic_cast<CActor_WeaponLineFireStone*>(w.actors().m_ppActors[i]))
            balls.push_back(ball);
    return balls;
}

/// The direction the goose's record gives it turned a quarter turn about y:
/// the way its beak points at rest.
vector3df RestingBeak(const CActor_GooseFire& goose)
{
    vector3df d = goose.m_vDirectionPoint - goose.m_vPosition;
    d.normalize();
    return vector3df(d.Z, d.Y, -d.X);
}

vector3df ShotDirection(const CActor_WeaponLineFireStone* ball)
{
    vector3df d = ball->m_vTarget - ball->m_vStart;
    return d.normalize();
}

TEST(GooseFire, ReadsItsIntervalAndFanFromItsRecord)
{
    struct Case {
        int frames, fan;
        int interval, fanSize;
    } cases[] = {{15, 3, 1000, 3}, {45, 0, 3000, 1}, {1, -4, 66, 1}, {0, 8, 0, 8}};
    for (const Case& c : cases) {
        World w;
        Sight sight;
        CActor_GooseFire& goose = Goose(w, sight, c.frames, c.fan);
        EXPECT_EQ(c.interval, goose.m_nInterval) << c.frames;
        EXPECT_EQ(c.interval, goose.m_nReloadTimer);
        EXPECT_EQ(c.fanSize, goose.m_nFanSize) << c.fan;
        EXPECT_EQ(CActor_GooseFire::STATE_WAITING, goose.m_nState);
        EXPECT_EQ(std::vector<std::string>{"Actors/goose.bdae"}, w.models);
    }
}

TEST(GooseFire, SpitsOneBallAnIntervalWhileTheHeroIsNearInBothFrameModes)
{
    // The hero stands 17999 away (near) or 18000 (too far) on the beak's
    // side; each update the situation and the state it leads to.
    struct Step {
        bool near;
        int updates;
        int state;
        size_t balls;
    };
    struct Case {
        int mode;
        float ms;
        /// Updates of reloading before the next ball, the ball's own update included.
        int period;
    } cases[] = {{0, 60.0f, 18}, {1, 30.0f, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Sight sight;
        CActor_GooseFire& goose = Goose(w, sight, 15, 3);
        const vector3df beak = RestingBeak(goose);
        const Step steps[] = {
            {false, 10, CActor_GooseFire::STATE_WAITING, 0},
            // The first ball at once: waiting, then firing.
            {true, 1, CActor_GooseFire::STATE_FIRING, 0},
            {true, 1, CActor_GooseFire::STATE_RELOADING, 1},
            {true, c.period - 2, CActor_GooseFire::STATE_RELOADING, 1},
            {true, 1, CActor_GooseFire::STATE_FIRING, 1},
            {true, 1, CActor_GooseFire::STATE_RELOADING, 2},
            // Gone while it reloads: it reloads on and fires once more, then waits.
            {false, c.period - 1, CActor_GooseFire::STATE_FIRING, 2},
            {false, 1, CActor_GooseFire::STATE_WAITING, 3},
            {false, 100, CActor_GooseFire::STATE_WAITING, 3},
        };
        int n = 0;
        for (const Step& s : steps) {
            w.hero->m_vPosition = beak * (s.near ? 17999.0f : 18000.0f);
            for (int i = 0; i < s.updates; ++i)
                World::frame(goose, c.ms);
            n += s.updates;
            EXPECT_EQ(s.state, goose.m_nState) << "after update " << n;
            EXPECT_EQ(s.balls, Balls(w).size()) << "after update " << n;
        }
        for (CActor_WeaponLineFireStone* ball : Balls(w)) {
            EXPECT_EQ(CActor_WeaponLineFireStone::MODE_STRAIGHT, ball->m_nMode);
            EXPECT_EQ(CActor_WeaponLineFireStone::STATE_TRAVELLING, ball->m_nState);
            EXPECT_NEAR(10000.0f, ball->m_vStart.getDistanceFrom(ball->m_vTarget), 0.5f);
        }
    }
}

/// The unit horizontal direction at degrees from beak about y, turned the
/// way the hero's bearing grows.
vector3df Aside(const vector3df& beak, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return vector3df(beak.X * std::cos(a) + beak.Z * std::sin(a), 0, beak.Z * std::cos(a) - beak.X * std::sin(a));
}

/// The balls of one goose after enough updates for two sweeps of its fan,
/// the hero 5000 away at degrees from the resting beak.
std::vector<vector3df> Shots(int fan, float degrees, vector3df* beakOut = nullptr)
{
    World w;
    Sight sight;
    CActor_GooseFire& goose = Goose(w, sight, 1, fan);
    const vector3df beak = RestingBeak(goose);
    if (beakOut)
        *beakOut = beak;
    w.hero->m_vPosition = Aside(beak, degrees) * 5000.0f;
    for (int i = 0; i < 6 * fan + 2; ++i)
        World::frame(goose, 60.0f);
    std::vector<vector3df> shots;
    for (CActor_WeaponLineFireStone* ball : Balls(w)) {
        // From the beak; this model has no beak node, so from the goose's place.
        EXPECT_EQ(goose.m_vPosition, ball->m_vStart);
        shots.push_back(ShotDirection(ball));
    }
    EXPECT_GE(shots.size(), (size_t)(2 * fan));
    return shots;
}

TEST(GooseFire, ItsBallsStepThroughAFanOf22AndAHalfDegrees)
{
    const float step = 22.5f * 3.14159265f / 180.0f;
    for (int fan : {1, 2, 3, 5}) {
        SCOPED_TRACE(fan);
        vector3df beak;
        const std::vector<vector3df> shots = Shots(fan, 0.0f, &beak);
        if (shots.size() < (size_t)(2 * fan))
            continue;
        // The shot of index fan / 2 leaves straight along the beak.
        EXPECT_NEAR(0.0f, shots[fan / 2].getDistanceFrom(beak), 1e-5f);
        for (int i = 0; i + 1 < fan; ++i)
            EXPECT_NEAR(std::cos(step), shots[i].dotProduct(shots[i + 1]), 1e-5f) << i;
        // The fan starts over after its last shot.
        for (int i = 0; i < fan; ++i)
            EXPECT_NEAR(0.0f, shots[i].getDistanceFrom(shots[i + fan]), 1e-5f) << i;
    }
}

TEST(GooseFire, ItsHeadTurnsTheBallsTowardsAHeroWithinSixtyDegrees)
{
    struct Case {
        float degrees;
        bool turns;
    } cases[] = {{30.0f, true}, {-45.0f, true}, {59.0f, true}, {-61.0f, false}, {61.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        vector3df beak;
        // A fan of one: every ball leaves along the beak, turned by the head.
        const std::vector<vector3df> single = Shots(1, c.degrees, &beak);
        ASSERT_FALSE(single.empty());
        const vector3df expected = c.turns ? Aside(beak, c.degrees) : beak;
        EXPECT_NEAR(0.0f, single[0].getDistanceFrom(expected), 1e-4f);
        // A fan of three leans to the hero's side, not the other.
        const std::vector<vector3df> fan = Shots(3, c.degrees);
        const vector3df hero = Aside(beak, c.degrees), mirror = Aside(beak, -c.degrees);
        for (const vector3df& shot : fan) {
            const vector3df level(shot.X, 0, shot.Z);
            if (c.turns)
                EXPECT_GT(level.dotProduct(hero), level.dotProduct(mirror));
            else
                EXPECT_NEAR(level.dotProduct(hero), level.dotProduct(mirror), 1e-4f);
        }
    }
}

TEST(GooseFire, ItsBodyBurnsTheHeroWhileItReloadsAndFires)
{
    World w;
    Sight sight;
    CActor_GooseFire& goose = Goose(w, sight, 15, 1);
    w.hero->m_vPosition = vector3df(0, -300, 89); // the body's box reaches 40 round the goose
    World::frame(goose, 60.0f);
    EXPECT_EQ(CActor_GooseFire::STATE_FIRING, goose.m_nState);
    EXPECT_TRUE(w.hero->hits.empty()) << "not while it waits";
    World::frame(goose, 60.0f);
    ASSERT_EQ(1u, w.hero->hits.size()) << "firing";
    EXPECT_EQ(8, w.hero->hits[0].kind);
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(&goose, w.hero->hits[0].attacker);
    World::frame(goose, 60.0f);
    EXPECT_EQ(2u, w.hero->hits.size()) << "reloading";
    w.hero->m_vPosition = vector3df(0, -300, 91);
    World::frame(goose, 60.0f);
    EXPECT_EQ(2u, w.hero->hits.size()) << "out of reach";
    w.hero->attackable = false;
    w.hero->m_vPosition = vector3df(0, -300, 0);
    World::frame(goose, 60.0f);
    EXPECT_EQ(2u, w.hero->hits.size()) << "not attackable";
}

TEST(GooseFire, AGooseTheCameraDoesNotSeeNeitherTurnsFiresNorBurns)
{
    World w;
    Sight sight;
    CActor_GooseFire& goose = Goose(w, sight, 1, 3);
    const zoz::core::quaternion rest = goose.m_pSceneNode->getRotation();
    sight.seen = 0;
    const vector3df beak = RestingBeak(goose);
    w.hero->m_vPosition = vector3df(beak.X * 1000 + beak.Z * 300, 0, beak.Z * 1000 - beak.X * 300);
    for (int i = 0; i < 20; ++i)
        World::frame(goose, 60.0f);
    EXPECT_EQ(CActor_GooseFire::STATE_WAITING, goose.m_nState);
    EXPECT_TRUE(Balls(w).empty());
    EXPECT_EQ(rest, goose.m_pSceneNode->getRotation());
    EXPECT_FALSE(goose.IsVisiable());
    sight.seen = 1;
    World::frame(goose, 60.0f);
    EXPECT_TRUE(goose.IsVisiable());
    EXPECT_FALSE(rest == goose.m_pSceneNode->getRotation()) << "the head turns to the hero";
    EXPECT_EQ(CActor_GooseFire::STATE_FIRING, goose.m_nState);
}

} // namespace projtest
