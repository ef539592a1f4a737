// The lava stone emitter: a stone in its first update, then one an
// interval in both frame modes, switched on again by its scripts, and the
// speed, gravity and size of the stones from its record.

#include "CActor_AIMoves.h"
#include "CActor_FireStoneEmitter.h"
#include "CActor_WeaponParabola.h"
#include "ObjectTestWorld.h"

#include <climits>

namespace projtest {

using namespace objecttest;

/// The lava stones thrown so far, in order.
std::vector<IActor_WeaponFireStone*> Stones(World& w)
{
    std::vector<IActor_WeaponFireStone*> stones;
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (auto* stone = dynamic_cast<IActor_WeaponFireStone*>(w.actors().m_ppActors[i]))
            stones.push_back(stone);
    return stones;
}

/// An emitter at (0, 1000, 0) throwing towards +x (its record's direction
/// point), with properties {0, speed, gravity, interval, size}.
CActor_FireStoneEmitter& Emitter(World& w, std::vector<int> properties)
{
    fixtures::LevelActor r = Record(190, {0, 1000, 0}, properties);
    r.direction = {1000, 1000, 0};
    return w.one<CActor_FireStoneEmitter>(r);
}

TEST(FireStoneEmitter, ThrowsAStoneAtOnceThenOneAnIntervalInBothFrameModes)
{
    struct Case {
        int mode;
        float ms;
        int interval;
        /// The updates that throw a stone, counted from 1.
        std::vector<int> throws;
    } cases[] = {
        {0, 60.0f, 1000, {1, 19, 37, 55}}, // 17 updates to 1020 ms, then the throw
        {1, 30.0f, 1000, {1, 36, 71}},     // 34 updates to 1020 ms
        {0, 60.0f, 60, {1, 3, 5, 7, 9}},
        {0, 60.0f, 0, {1, 2, 3, 4}},
        {0, 60.0f, -5, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        CActor_FireStoneEmitter& e = Emitter(w, {0, 10, 0, c.interval, 0});
        EXPECT_TRUE(w.models.empty()) << "no model of its own";
        std::vector<int> throws;
        size_t count = 0;
        for (int u = 1; u <= c.throws.back(); ++u) {
            World::frame(e, c.ms);
            if (Stones(w).size() != count) {
                count = Stones(w).size();
                throws.push_back(u);
            }
        }
        EXPECT_EQ(c.throws, throws);
    }
}

TEST(FireStoneEmitter, ItsScriptsStartItOverWithAStoneAtOnce)
{
    struct Case {
        int on;
        size_t stones; // after the call and one update
    } cases[] = {{0, 2}, {1, 2}, {2, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        World w;
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        CActor_FireStoneEmitter& e = Emitter(w, {0, 10, 0, 5000, 0});
        World::frame(e, 60.0f);
        World::frame(e, 60.0f);
        ASSERT_EQ(1u, Stones(w).size());
        int params[1] = {c.on};
        e.ExecuteMethod(0, 1, params);
        World::frame(e, 60.0f);
        EXPECT_EQ(c.stones, Stones(w).size());
        EXPECT_EQ(CActor_FireStoneEmitter::STATE_EMITTING, e.m_nState);
    }
}

TEST(FireStoneEmitter, ItsStonesTakeSpeedGravityAndSizeFromItsRecord)
{
    struct Case {
        const char* name;
        std::vector<int> properties;
        float speed, gravity, scale;
    } cases[] = {
        {"set", {0, 25, 49, 1000, 150}, 2.5f, 0.0049f, 1.5f},
        {"gravity and size left out", {0, 25, 0, 1000, 0}, 2.5f, 0.0098f, 1.0f},
        {"below zero", {0, 25, -3, 1000, -50}, 2.5f, 0.0098f, 1.0f},
        {"a short record", {0, 25}, 2.5f, 0.0098f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.hero->m_vPosition = vector3df(50000, 0, 50000);
        CActor_FireStoneEmitter& e = Emitter(w, c.properties);
        EXPECT_EQ(vector3df(1, 0, 0), e.m_vDirection);
        World::frame(e, 60.0f);
        ASSERT_EQ(1u, Stones(w).size());
        IActor_WeaponFireStone* stone = Stones(w)[0];
        EXPECT_EQ(IActor_WeaponParabola::STATE_FLYING, stone->m_nState);
        EXPECT_EQ(vector3df(0, 1000, 0), stone->m_vStart);
        EXPECT_EQ(vector3df(c.speed, 0, 0), stone->m_vVelocity);
        EXPECT_FLOAT_EQ(c.gravity, stone->m_pParabola->m_fGravity);
        EXPECT_EQ(vector3df(c.scale, c.scale, c.scale), stone->m_vScale);
        EXPECT_FLOAT_EQ(40.0f * c.scale, stone->m_LocalAttackBox.MaxEdge.X);
        // Thrown level, it comes down at once.
        World::frame(*stone, 60.0f);
        EXPECT_EQ(IActor_WeaponParabola::STATE_LANDED, stone->m_nState);
    }
}

TEST(FireStoneEmitter, AnIntervalNearTheLargestIntNeverWrapsItsClock)
{
    World w;
    w.hero->m_vPosition = vector3df(50000, 0, 50000);
    CActor_FireStoneEmitter& e = Emitter(w, {0, 10, 0, INT_MAX, 0});
    World::frame(e, 60.0f);
    ASSERT_EQ(1u, Stones(w).size());
    // The level file gives an interval up to the level bound; the clock
    // itself takes any int.
    e.m_Clock.interval = INT_MAX;
    e.m_Clock.timer = INT_MAX - 30;
    World::frame(e, 60.0f);
    EXPECT_EQ(INT_MAX, e.m_Clock.timer);
    EXPECT_EQ(1u, Stones(w).size());
    World::frame(e, 60.0f);
    EXPECT_EQ(2u, Stones(w).size()) << "the interval is reached";
}

} // namespace projtest
