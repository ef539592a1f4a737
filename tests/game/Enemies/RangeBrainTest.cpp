// The throwing brain: waking, turning, the throw timer, one throw per attack
// animation, keeping still near the hero, the descent from a height, and
// the spread of the three witch lights.

#include "EnemyTestWorld.h"

#include "CEnemyAI_Range.h"

#include <gtest/gtest.h>

#include <functional>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

// Records what it throws; has an attack box while the test says so.
class Thrower : public BrainEnemy {
public:
    // The box is rebuilt at each call from the thrower's current position, 20 wide and centred 100
    // above it, so it follows a move. hasBox decides only whether the caller gets to see it.
    zoz::core::aabbox3df* GetAttackBox() override
    {
        m_AttackBox = zoz::core::aabbox3df(m_vPosition + vector3df(-10, 90, -10), m_vPosition + vector3df(10, 110, 10));
        return hasBox ? &m_AttackBox : nullptr;
    }
    // A null param is recorded as an empty vector, which keeps ids and params in step. Otherwise
    // six floats are copied at once, so param must point to at least six. The null result means
    // that no actor is made, and the tests judge a throw by the two lists alone.
    CActorBase* CreateCaster(int id, void* param) override
    {
        ids.push_back(id);
        const float* p = static_cast<const float*>(param);
        params.push_back(p ? std::vector<float>(p, p + 6) : std::vector<float>());
        return nullptr;
    }
    bool hasBox = false;
    std::vector<int> ids;
    std::vector<std::vector<float>> params;
};

struct RangeWorld {
    World w;
    Thrower e;
    Target hero;
    CEnemyAI_Range* brain = nullptr;

    // Wakes within property 5, throws within property 6, every property 7 x 15 ms.
    explicit RangeWorld(int mode = CEnemyAI_Range::THROW_STONE, int wake = 1000)
    {
        // Init reads e.m_pProperties and the brain comes from SetEnemyAI, so the wiring has to
        // come first. The list is indexed from 0, which puts wake at index 5, the reach of 3000 at
        // 6 and the 100 for the interval at 7.
        w.wire(e, {10, 0, 0, 0, 0, wake, 3000, 100});
        e.SetEnemyAI(ENEMY_AI_RANGE);
        brain = static_cast<CEnemyAI_Range*>(e.m_pEnemyAI);
        brain->Init(e.m_pProperties, mode);
        e.m_pTarget = &hero;
        heroAt(0, -2000); // straight ahead of facing 0
    }
    // frames() runs the brain alone, so the distance it judges by is set here by hand. A test that
    // moves the hero without this method leaves m_fDistanceToHero at its old value.
    void heroAt(float x, float z)
    {
        hero.m_vPosition.set(x, 0, z);
        e.m_fDistanceToHero = (hero.m_vPosition - e.m_vPosition).getLength();
    }
    // Only the brain is updated, not the enemy around it: the attack box and the end of a clip
    // change when the test sets their flags.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            brain->UpdateEnemyState();
    }
};

TEST(RangeBrain, InitReadsTheRadiusAndIntervalAndSleeps)
{
    RangeWorld r;
    EXPECT_EQ(3000.0f, r.e.m_fChaseRadius);
    // Property 7 is 100, and 100 x 15 ms gives 1500.
    EXPECT_EQ(1500, r.brain->m_nThrowInterval);
    EXPECT_EQ(0, r.e.m_nEnemyState);
}

TEST(RangeBrain, SituationsLeadToTheNextState)
{
    // Each row forces a state, changes one thing and names the state after a single update. Rows
    // come in pairs on both sides of a limit: waking includes its distance (1000 wakes, 1001 does
    // not), while the throw timer must be past its interval (1501 throws, 1500 does not).
    struct Case {
        const char* name;
        int mode, wake, state;
        std::function<void(RangeWorld&)> setup;
        int next;
    } cases[] = {
        {"asleep, hero beyond property 5", 0, 1000, 0, [](RangeWorld& r) { r.heroAt(0, -1001); }, 0},
        {"asleep, hero at property 5", 0, 1000, 0, [](RangeWorld& r) { r.heroAt(0, -1000); }, 1},
        {"asleep, property 5 of 0 wakes at once", 0, 0, 0, [](RangeWorld& r) { r.heroAt(0, -20000); }, 1},
        {"idle, timer past the interval, hero in reach", 0, 0, 1,
         [](RangeWorld& r) { r.brain->m_nThrowTimer = 1501; }, 5},
        {"idle, timer at the interval", 0, 0, 1, [](RangeWorld& r) { r.brain->m_nThrowTimer = 1500; }, 1},
        {"idle, timer past, hero out of reach", 0, 0, 1,
         [](RangeWorld& r) {
             r.brain->m_nThrowTimer = 1501;
             r.heroAt(0, -3001);
         },
         1},
        {"idle, hero behind by more than 24576", 0, 0, 1,
         [](RangeWorld& r) {
             // Angles run to 65536 for a full turn, so 24576 is 135 degrees. The difference must
             // be greater than that before the brain turns on the spot.
             r.heroAt(-2000, 0); // heading 49152
             r.e.m_nRotY = 24575; // 49152 - 24575 = 24577
         },
         10},
        {"idle, turned by exactly 24576", 0, 0, 1,
         [](RangeWorld& r) {
             r.heroAt(-2000, 0);
             r.e.m_nRotY = 24576;
         },
         1},
        {"stone thrower, hero at 499: keeps still", 0, 0, 1, [](RangeWorld& r) { r.heroAt(0, -499); }, 11},
        {"witch, hero at 499: does not", 1, 0, 1, [](RangeWorld& r) { r.heroAt(0, -499); }, 1},
        {"still, hero at 500", 0, 0, 11, [](RangeWorld& r) { r.heroAt(0, -500); }, 11},
        {"still, hero at 501", 0, 0, 11, [](RangeWorld& r) { r.heroAt(0, -501); }, 1},
        {"turn done", 0, 0, 10,
         [](RangeWorld& r) {
             // The 1000 units left to turn fit into one update, so the turn ends in the same
             // frame.
             r.e.m_nRotY = 1000;
             r.e.m_nTargetRotY = 2000;
         },
         1},
        {"wait, clip ended", 0, 0, 2, [](RangeWorld& r) { r.e.clipEnded = true; }, 1},
        {"landing from a descent", 1, 0, 29, [](RangeWorld& r) { r.e.clipEnded = true; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangeWorld r(c.mode, c.wake);
        // The state is forced before the setup runs, so a setup that changes the facing or the
        // timer has the last word.
        r.e.m_nEnemyState = c.state;
        c.setup(r);
        r.frames(1);
        EXPECT_EQ(c.next, r.e.m_nEnemyState);
    }
}

TEST(RangeBrain, ThrowsOncePerAttackAndWaitsTheIntervalAfterIt)
{
    RangeWorld r;
    r.e.m_nEnemyState = 1;
    r.brain->m_nThrowTimer = 1501;
    r.frames(1);
    ASSERT_EQ(5, r.e.m_nEnemyState);
    r.frames(2); // no attack box yet: turns, throws nothing
    EXPECT_TRUE(r.e.ids.empty());
    // The box stays for three frames but only the first may throw; m_bThrown holds back the other
    // two until the clip has ended.
    r.e.hasBox = true;
    r.frames(3);
    ASSERT_EQ(1u, r.e.ids.size());
    EXPECT_EQ(9999, r.e.ids[0]);
    EXPECT_TRUE(r.brain->m_bThrown);
    r.e.clipEnded = true;
    r.frames(1);
    EXPECT_EQ(1, r.e.m_nEnemyState);
    EXPECT_FALSE(r.brain->m_bThrown);
    r.e.clipEnded = false;
    // Property 7 of 100: more than 1500 ms pass before the next attack (the
    // timer counts whole milliseconds, 66 per frame, from the ending frame on).
    r.frames(22);
    // The timer is compared before the frame's 66 ms are added. The ending frame leaves 66, so the
    // 22nd frame after it sees 22 x 66 = 1452, still short of 1500, and the 23rd sees 1518 and
    // attacks.
    EXPECT_EQ(1, r.e.m_nEnemyState);
    r.frames(1);
    EXPECT_EQ(5, r.e.m_nEnemyState);
}

TEST(RangeBrain, AHurtRestartsTheThrowTimer)
{
    RangeWorld r;
    r.e.m_nEnemyState = 12;
    r.brain->m_nThrowTimer = 1400;
    r.frames(1);
    // Without the restart the timer would read 1400 + 66 = 1466. It goes to 0 first and then takes
    // this frame's 66.
    EXPECT_EQ(66, r.brain->m_nThrowTimer);
    EXPECT_EQ(-10, r.e.m_nSpeed);
}

TEST(RangeBrain, TheFireBrandVillagerThrowsFireBrands)
{
    RangeWorld r(CEnemyAI_Range::THROW_FIRE_BRAND);
    r.e.m_nEnemyState = 5;
    r.e.hasBox = true;
    r.frames(1);
    ASSERT_EQ(1u, r.e.ids.size());
    EXPECT_EQ(9984, r.e.ids[0]);
}

TEST(RangeBrain, TheWitchThrowsThreeLightsSpreadByTwentyDegrees)
{
    RangeWorld r(CEnemyAI_Range::THROW_WITCH_LIGHTS);
    r.e.m_nEnemyState = 5;
    r.e.hasBox = true;
    // The hero is set to the height of the box's centre, 100, so the throw is level and the spread
    // shows in X and Z alone.
    r.hero.m_vPosition.set(0, 100, 1000);
    r.frames(1);
    ASSERT_EQ(3u, r.e.ids.size());
    // Turning the 1000 long throw by 20 degrees to either side gives X of about -342 and 342 with
    // Z at about 940; the middle light keeps X 0 and Z 1000.
    const float s = 1000.0f * std::sin(20.0f * 3.14159265f / 180.0f);
    const float c = 1000.0f * std::cos(20.0f * 3.14159265f / 180.0f);
    const float expectX[3] = {-s, 0.0f, s};
    const float expectZ[3] = {c, 1000.0f, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(9995, r.e.ids[i]);
        ASSERT_EQ(6u, r.e.params[i].size());
        // The first three floats are the starting point, here the centre of the attack box, and
        // the last three are the point aimed at.
        EXPECT_NEAR(0.0f, r.e.params[i][0], 1e-3f);
        EXPECT_NEAR(100.0f, r.e.params[i][1], 1e-3f);
        EXPECT_NEAR(expectX[i], r.e.params[i][3], 0.5f) << i;
        EXPECT_NEAR(100.0f, r.e.params[i][4], 1e-3f) << i;
        EXPECT_NEAR(expectZ[i], r.e.params[i][5], 0.5f) << i;
    }
}

TEST(RangeBrain, ADescentComesDownBy100PerUpdateToItsEnd)
{
    RangeWorld r(CEnemyAI_Range::THROW_WITCH_LIGHTS);
    r.e.m_nEnemyState = 28;
    // The height comes from m_nDescentHeight, less 100 per update: 1000 gives 900. The next step
    // would give 800, below the end height, so it stops at 850 and the state moves on to 29 in
    // that same update.
    r.e.m_nDescentHeight = 1000;
    r.e.m_nDescentEndHeight = 850;
    r.frames(1);
    EXPECT_EQ(900.0f, r.e.m_vPosition.Y);
    EXPECT_EQ(28, r.e.m_nEnemyState);
    r.frames(1);
    EXPECT_EQ(850.0f, r.e.m_vPosition.Y);
    EXPECT_EQ(29, r.e.m_nEnemyState);
}

} // namespace
