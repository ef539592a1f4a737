// The strong villager: its 133 attack rows and boxes, state entries, the
// death thud, the flight out of the scene, the cart hero's collision
// counted once, and its save record.

#include "EnemyTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// Counts the smoke calls and still runs the real effect, so the villager behaves as it does in the
// game.
class Strong : public Scripted<CEnemy_VillagerStrong> {
public:
    void AddDieSmokeEffect() override
    {
        ++smokes;
        CEnemy_VillagerStrong::AddDieSmokeEffect();
    }
    int smokes = 0;
};

struct StrongWorld {
    World w;
    Timeline timeline;
    Strong v;
    Target hero;

    StrongWorld()
    {
        // Life 30, dizzy twice, three charges at 80.
        w.wire(v, {30, 0, 0, 0, 0, 0, 2, 3, 80});
        v.m_pTimeline = &timeline;
        v.Initialize();
        v.m_pTarget = &hero;
        v.SetVisiable(true);
        // Far enough away that nothing touches by default; tests that need contact move him
        // closer.
        hero.m_vPosition.set(0, 0, 5000);
    }
    // The timeline is a plain member, so the villager must not hold a pointer to it when its own
    // destructor runs.
    ~StrongWorld() { v.m_pTimeline = nullptr; }
};

// Rows 0 to 16 cover frames 90 to 106 and rows 17 to 132 cover frames 400 to 515: 17 + 116 = 133.
// The time jumps from 106 to 400 between rows 16 and 17.
TEST(StrongVillager, TheAttackTableHas133RowsThroughTheGivenKeyRows)
{
    const SEnemyAttackTable& t = Villager_Strong_ATTACK();
    ASSERT_EQ(133, t.Rows());
    EXPECT_EQ(90.0f, t.time[0]);
    EXPECT_EQ(106.0f, t.time[16]);
    EXPECT_EQ(400.0f, t.time[17]);
    EXPECT_EQ(515.0f, t.time[132]);
    struct Key {
        int row;
        float angle, x, z;
    } keys[] = {
        {0, -0.075402f, 0.0f, 20.5516f},      {1, -9.90356f, 9.8439f, 21.7753f},
        {5, -111.606f, 59.6547f, 14.3635f}, {8, -179.017f, 26.4429f, -35.7187f},  {16, -0.25268f, 2.64085f, 19.3175f},
        {17, -0.075402f, 0.0f, 20.5516f},     {80, -87.7088f, 0.0f, 20.5516f},
        {132, -2.9585f, 0.0f, 20.5516f},
    };
    for (const Key& k : keys) {
        EXPECT_FLOAT_EQ(k.angle, t.rotate[k.row][3]) << k.row;
        EXPECT_FLOAT_EQ(k.x, t.position[k.row][0]) << k.row;
        EXPECT_FLOAT_EQ(239.264f, t.position[k.row][1]) << k.row;
        EXPECT_FLOAT_EQ(k.z, t.position[k.row][2]) << k.row;
    }
    for (int i = 0; i < t.Rows(); ++i) {
        EXPECT_FLOAT_EQ(2.47657f, t.scale[i][2]);
        EXPECT_LE(t.rotate[i][3], 0.0f);
        // In the second range the box keeps its z offset and only the angle swings it.
        if (i >= 17) {
            EXPECT_FLOAT_EQ(20.5516f, t.position[i][2]);
        }
    }
}

TEST(StrongVillager, AttackBoxesFollowTheRowsAndTheFacing)
{
    // Both ends of each range are tried with the frame just outside, and 399 lies in the gap
    // between the ranges.
    struct Case {
        int frame;
        bool box;
    } cases[] = {{89, false}, {90, true}, {106, true}, {107, false}, {399, false}, {463, true}, {515, true}, {516, false}};
    for (const Case& c : cases) {
        StrongWorld s;
        // The division drops the fraction: frame 107 becomes 3566 ms, about frame 106.98, and must
        // still give no box.
        s.timeline.jumpTo(c.frame * 1000 / 30);
        EXPECT_EQ(c.box, s.v.GetAttackBox() != nullptr) << c.frame;
    }
    // Frame 90 at facing 32768 (no turn) and angle -0.075 (almost none):
    // the scaled box moved by the row's position.
    StrongWorld s;
    s.v.m_vPosition.set(100, 0, 0);
    s.v.m_nRotY = 32768;
    s.timeline.jumpTo(90 * 1000 / 30);
    aabbox3df* box = s.v.GetAttackBox();
    ASSERT_NE(nullptr, box);
    // 100 - 43.12 gives about 56.88; in the same way the lower Y edge is about 196.65 and the far
    // Z edge about 270.35.
    EXPECT_NEAR(100.0f - 52.8406f * 0.815951f, box->MinEdge.X, 0.2f);
    EXPECT_NEAR(239.264f - 52.5924f * 0.810267f, box->MinEdge.Y, 0.01f);
    EXPECT_NEAR(20.5516f + 100.865f * 2.47657f, box->MaxEdge.Z, 0.4f);
    // A half turn of the facing puts it behind.
    s.v.m_nRotY = 0;
    // The box is worked out from the facing at the time of the call, so it has to be fetched again
    // after the turn. Facing 0 looks along -z, which mirrors the far edge to about -270.35.
    box = s.v.GetAttackBox();
    EXPECT_NEAR(-20.5516f - 100.865f * 2.47657f, box->MinEdge.Z, 0.4f);
}

TEST(StrongVillager, StatesPlayTheirClips)
{
    // A speed of -999 means that the state leaves the speed alone; the villager starts at 17, so
    // 17 must remain. State 13 depends on its argument: 0 plays the fall in clip 4, while 5 plays
    // clip 8 in a loop and throws it back at -96.
    struct Case {
        int state, arg, clip, speed;
        bool loop;
    } cases[] = {
        {1, 0, 0, 0, false}, {5, 0, 5, 0, false}, {6, 1, 1, -999, false}, {6, 0, 6, -999, false},
        {9, 0, 2, -999, false}, {12, 0, 3, -999, false}, {13, 0, 4, -999, false}, {13, 5, 8, -96, true},
        {15, 0, 4, -10, false}, {17, 0, 7, -999, false},
    };
    for (const Case& c : cases) {
        StrongWorld s;
        s.v.m_nSpeed = 17;
        s.v.SetEnemyState(c.state, c.arg);
        EXPECT_EQ(c.clip, s.v.clips.back()) << c.state << "/" << c.arg;
        EXPECT_EQ(c.loop, s.v.m_bAnimLoop) << c.state << "/" << c.arg;
        EXPECT_EQ(c.speed == -999 ? 17 : c.speed, s.v.m_nSpeed) << c.state << "/" << c.arg;
    }
}

TEST(StrongVillager, AGroundedDeathThudsOnceOnTheTwentiethUpdate)
{
    StrongWorld s;
    ATTACK_PARAM hit;
    hit.kind = 1;
    // Equal to its whole life of 30, so one hit kills.
    hit.damage = 30;
    s.v.BeAttacked(&hit);
    EXPECT_EQ(13, s.v.m_nEnemyState);
    EXPECT_EQ(nullptr, s.v.m_pPhysicsGeom);
    EXPECT_EQ(1, s.w.play->m_nEnemyDefeated); // counted on entering the death
    for (int i = 0; i < 19; ++i)
        s.v.UpdateEffect();
    EXPECT_EQ(0, s.v.smokes);
    s.v.UpdateEffect();
    EXPECT_EQ(1, s.v.smokes);
    // Thirty more updates go well past the twentieth, so a counter that fired again would show
    // here.
    for (int i = 0; i < 30; ++i)
        s.v.UpdateEffect();
    EXPECT_EQ(1, s.v.smokes);
    // The brain's death handler makes no smoke of its own.
    s.v.clipEnded = false;
    for (int i = 0; i < 5; ++i)
        s.v.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(1, s.v.smokes);
}

TEST(StrongVillager, AKindSixKillFliesOutOfTheSceneWithoutBlinking)
{
    StrongWorld s;
    s.hero.m_vPosition.set(0, 0, 100);
    ATTACK_PARAM hit;
    hit.kind = 6;
    hit.damage = 30;
    hit.attacker = &s.hero;
    s.v.BeAttacked(&hit);
    ASSERT_EQ(13, s.v.m_nEnemyState);
    EXPECT_EQ(-96, s.v.m_nSpeed);
    EXPECT_FALSE(s.v.m_bClipWhenDead);
    // Only the brain is updated, and the flight must be over within ten of its updates.
    for (int i = 0; i < 10 && s.v.IsActivate(); ++i)
        s.v.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(16, s.v.m_nEnemyState);
    EXPECT_FALSE(s.v.IsActivate());
    EXPECT_FALSE(s.v.m_bVisible);
    EXPECT_GT(s.v.m_fFlyHeight, 800.0f);
    // Leaving the scene this way adds nothing to the defeat counter, unlike the grounded death,
    // which counts on entry.
    EXPECT_EQ(0, s.w.play->m_nEnemyDefeated);
}

TEST(StrongVillager, TheCartHeroFlingsItAwayAndItsDefeatCountsOnce)
{
    StrongWorld s;
    s.hero.m_nType = 174;
    // With this flag set, both the earlier hit and the cart could claim the defeat, yet it must be
    // counted once.
    s.v.m_bCountDefeat = true; // the hero hit it before
    s.v.m_nEnemyState = 1;
    s.hero.m_vPosition.set(0, 0, 499);
    s.v.Update();
    ASSERT_EQ(1u, s.hero.hits.size());
    EXPECT_EQ(5, s.hero.hits[0].kind);
    EXPECT_EQ(10, s.hero.hits[0].damage);
    EXPECT_EQ(13, s.v.m_nEnemyState);
    EXPECT_EQ(-96, s.v.m_nSpeed);
    EXPECT_EQ(1, s.w.play->m_nEnemyDefeated);
    // While it flies off within reach of the cart, nothing more happens.
    for (int i = 0; i < 5 && s.v.IsActivate(); ++i) {
        // The cart is moved along with the villager, so it stays in reach on every frame and a
        // repeated collision would show as a second hit.
        s.hero.m_vPosition = s.v.m_vPosition + vector3df(0, 0, 300);
        s.v.Update();
    }
    EXPECT_EQ(1u, s.hero.hits.size());
    EXPECT_EQ(1, s.w.play->m_nEnemyDefeated);
    EXPECT_EQ(1, s.w.achievementCounter(0));
}

// In state 6 the villager isn't flung away, so each of the two updates hits the cart hero once.
// The brain's own charge hit leaves out type 174, so these hits come from the collision in Update.
TEST(StrongVillager, ChargingItSurvivesTheCartAndHitsItEveryFrame)
{
    StrongWorld s;
    s.hero.m_nType = 174;
    s.v.m_nEnemyState = 6;
    s.hero.m_vPosition.set(0, 0, 300);
    s.v.Update();
    s.v.Update();
    EXPECT_EQ(2u, s.hero.hits.size());
    EXPECT_EQ(6, s.v.m_nEnemyState);
}

TEST(StrongVillager, TheSaveRecordKeepsLifeAZeroWordAndTheStart)
{
    unsigned char bytes[20];
    int size = 0;
    {
        StrongWorld s;
        // The record takes its position from m_vSavePos, the start, and not from where the
        // villager stands.
        s.v.m_vSavePos.set(0, 0, -2);
        s.v.PROPERTY_SET(0, 12);
        s.v.Save(bytes, &size);
    }
    EXPECT_EQ(20, size);
    // Life 12 comes first, then a zero word, then x, y and z as floats. Only z is not zero: -2.0
    // is 0xC0000000, whose high byte comes last in little-endian order.
    const unsigned char expected[20] = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 20));
    {
        StrongWorld dead;
        // Clearing the low byte makes the saved life 0, which must load as a villager that is
        // gone.
        bytes[0] = 0;
        dead.v.Load(bytes, &size);
        EXPECT_FALSE(dead.v.IsActivate());
        EXPECT_FALSE(dead.v.m_bVisible);
    }
    StrongWorld alive;
    bytes[0] = 12;
    // Switched off first, so that only Load can have made it active again.
    alive.v.m_bActive = 0;
    alive.v.Load(bytes, &size);
    EXPECT_TRUE(alive.v.IsActivate());
    EXPECT_EQ(12, alive.v.PROPERTY_GET(0));
    EXPECT_EQ(1, alive.v.m_nEnemyState);
}

} // namespace
